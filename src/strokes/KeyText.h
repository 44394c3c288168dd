// Key text: the key a key stroke hits, the gesture it makes, and what it types under
// the input mode, which a typing state carries from one key stroke to the next.
#pragma once

#include "geometry/Rect.h"
#include "keyboard/KeyLayout.h"
#include "keyboard/KeyToken.h"
#include "strokes/Strokes.h"

#include <optional>
#include <string>
#include <string_view>

namespace softkey {

// A stroke no larger than this either way is a tap.
constexpr int TAP_SIZE = 150;

// The input mode of the key strokes of a page, hiragana at its start.
struct TypingState {
    int inputMode = MODE_HIRAGANA;

    // Takes 0, 1 or 2; any other value is ignored.
    void SetInputMode(int mode);
    // <HIRA>, <KANA> and <HAN> switch the mode; true when the token was one of them.
    bool ApplyModeToken(std::optional<KeyToken> token);
    // The same for the text of an output.
    bool ApplyModeToken(std::string_view text) { return ApplyModeToken(TokenFromText(text)); }
};

// The gesture of a key stroke from its bounds and its first and last points.
Gesture GetGesture(const CStrokes& stroke);

// The point divisor-th of the way from the stroke's first point to its last,
// each division truncating toward zero.
Point GetDividedPoint(const CStrokes& stroke, int divisor);

// The point that decides which key a stroke hits, by the layout's key-point rule.
Point GetKeyPoint(const CKeyLayout& layout, const CStrokes& stroke);

// The first of the layout's keys that holds p (where keys overlap, the earlier one
// wins); -1 when none does.
int FindKey(const CKeyLayout& layout, Point p);

// How a key stroke was read: the key it hit (-1 for none), its gesture, and the output of
// that key for the gesture under the input mode, which lives in the layout.
struct KeyReading {
    int key = -1;
    Gesture gesture = GESTURE_NONE;
    const std::string* output = nullptr; // null when no key or no gesture
    std::optional<KeyToken> token;       // the token the output is, if it is one
    bool modeToken = false;              // the output switched the mode and types nothing

    std::string Output() const { return output ? *output : std::string(); }
    // The text the stroke types.
    std::string Text() const { return output && !modeToken ? *output : std::string(); }
};

// Reads a key stroke under the typing state's mode. A mode token switches the mode and
// types nothing; other outputs type themselves.
KeyReading ReadKey(const CKeyLayout& layout, TypingState& typing, const CKbStrokes& stroke);

// The text ReadKey gives.
std::string GetKeyText(const CKeyLayout& layout, TypingState& typing, const CKbStrokes& stroke);

} // namespace softkey
