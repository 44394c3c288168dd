// Key text: which key a key stroke hits, its gesture, and the output under the
// current input mode; the mode tokens and the font tags of the page text.
#include "keyboard/KeyLayout.h"
#include "strokes/Strokes.h"

#include <string>

namespace softkey {

namespace {
constexpr int TAP_SIZE = 150; // a stroke no larger than this either way is a tap
}

Gesture CKbStrokes::GetGesture() const
{
    if (GetCount() == 0) {
        return GESTURE_NONE;
    }
    const StrokeBounds& b = GetBounds();
    if (int64_t{b.maxX} - b.minX <= TAP_SIZE && int64_t{b.maxY} - b.minY <= TAP_SIZE) {
        return GESTURE_TAP;
    }
    const Point first = GetFirstPoint();
    const Point last = GetLastPoint();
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

Point CKeyLayout::GetDividedPoint(const CKbStrokes& stroke, int divisor) const
{
    const Point first = stroke.GetFirstPoint();
    const Point last = stroke.GetLastPoint();
    return {first.x + (last.x - first.x) / divisor, first.y + (last.y - first.y) / divisor};
}

std::string CKeyLayout::GetKeyText(const CKbStrokes& stroke)
{
    // Rule 1 takes the point a quarter of the way along the stroke, rule 2 the middle;
    // any other rule counts as rule 0, the first point.
    Point keyPoint;
    switch (keyPointRule) {
    case 1:
        keyPoint = GetDividedPoint(stroke, 4);
        break;
    case 2:
        keyPoint = GetDividedPoint(stroke, 2);
        break;
    default:
        keyPoint = stroke.GetFirstPoint();
        break;
    }

    const KeyEntry* hit = nullptr;
    for (int k = 0; k < keyCount && k < MAX_KEYS; ++k) {
        if (keys[static_cast<size_t>(k)].rect.Contains(keyPoint.x, keyPoint.y)) {
            hit = &keys[static_cast<size_t>(k)]; // where keys overlap, the earlier one wins
            break;
        }
    }
    if (!hit) {
        return {};
    }
    const Gesture gesture = stroke.GetGesture();
    if (gesture == GESTURE_NONE) {
        return {};
    }
    const std::string& text = hit->outputs[static_cast<size_t>(OutputIndex(inputMode, gesture))];
    if (text == "<HIRA>") {
        inputMode = MODE_HIRAGANA;
    } else if (text == "<KANA>") {
        inputMode = MODE_KATAKANA;
    } else if (text == "<HAN>") {
        inputMode = MODE_HANKAKU;
    } else {
        return text;
    }
    return {};
}

std::string CKeyLayout::GetFontOpenTag() const
{
    if (fontSize < 5) {
        return {};
    }
    return "<font style=\"font-size:" + std::to_string(fontSize) + "pt\">";
}

std::string CKeyLayout::GetFontCloseTag() const
{
    return fontSize >= 5 ? "</font>" : "";
}

} // namespace softkey
