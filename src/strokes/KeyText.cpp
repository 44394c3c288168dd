// Key text: which key a key stroke hits, its gesture, and the output under the
// current input mode.
#include "strokes/KeyText.h"

namespace softkey {

void TypingState::SetInputMode(int mode)
{
    if (mode == MODE_HIRAGANA || mode == MODE_KATAKANA || mode == MODE_HANKAKU) {
        inputMode = mode;
    }
}

bool TypingState::ApplyModeToken(std::optional<KeyToken> token)
{
    if (token == KeyToken::Hiragana) {
        inputMode = MODE_HIRAGANA;
    } else if (token == KeyToken::Katakana) {
        inputMode = MODE_KATAKANA;
    } else if (token == KeyToken::Hankaku) {
        inputMode = MODE_HANKAKU;
    } else {
        return false;
    }
    return true;
}

Gesture GetGesture(const CStrokes& stroke)
{
    if (stroke.GetCount() == 0) {
        return GESTURE_NONE;
    }
    const Rect& b = stroke.GetBounds();
    if (int64_t{b.right} - b.left <= TAP_SIZE && int64_t{b.bottom} - b.top <= TAP_SIZE) {
        return GESTURE_TAP;
    }
    const Point first = stroke.GetFirstPoint();
    const Point last = stroke.GetLastPoint();
    const int dx = last.x - first.x;
    const int dy = last.y - first.y;
    // x grows upward and y to the right: an upward stroke ends higher and further right.
    if (dx > 0 && dy > 0) {
        return GESTURE_UP;
    }
    if (dx < 0 && dy < 0) {
        return GESTURE_DOWN;
    }
    return GESTURE_TAP;
}

Point GetDividedPoint(const CStrokes& stroke, int divisor)
{
    const Point first = stroke.GetFirstPoint();
    const Point last = stroke.GetLastPoint();
    return {first.x + (last.x - first.x) / divisor, first.y + (last.y - first.y) / divisor};
}

Point GetKeyPoint(const CKeyLayout& layout, const CStrokes& stroke)
{
    // Rule 1 takes the point a quarter of the way along the stroke, rule 2 the middle;
    // any other rule counts as rule 0, the first point.
    switch (layout.keyPointRule) {
    case 1:
        return GetDividedPoint(stroke, 4);
    case 2:
        return GetDividedPoint(stroke, 2);
    default:
        return stroke.GetFirstPoint();
    }
}

int FindKey(const CKeyLayout& layout, Point p)
{
    for (int k = 0; k < layout.keyCount && k < MAX_KEYS; ++k) {
        if (layout.keys[static_cast<size_t>(k)].rect.Contains(p.x, p.y)) {
            return k;
        }
    }
    return -1;
}

KeyReading ReadKey(const CKeyLayout& layout, TypingState& typing, const CKbStrokes& stroke)
{
    KeyReading reading;
    reading.key = FindKey(layout, GetKeyPoint(layout, stroke));
    if (reading.key < 0) {
        return reading;
    }
    reading.gesture = GetGesture(stroke);
    if (reading.gesture == GESTURE_NONE) {
        return reading;
    }
    const KeyEntry& hit = layout.keys[static_cast<size_t>(reading.key)];
    reading.output = &hit.Output(typing.inputMode, reading.gesture);
    reading.token = TokenFromText(*reading.output);
    reading.modeToken = typing.ApplyModeToken(reading.token);
    return reading;
}

std::string GetKeyText(const CKeyLayout& layout, TypingState& typing, const CKbStrokes& stroke)
{
    return ReadKey(layout, typing, stroke).Text();
}

} // namespace softkey
