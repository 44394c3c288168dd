// The description language of the sample tool: commands that become the strokes of
// an ink file, checked against the layout as the converter will read them.
#pragma once

#include "keyboard/KeyLayout.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace softkey {

// A mistake in a description; the text names the line.
struct DescriptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The bytes of the ink file that the description asks for. The layout is re-fitted
// when the description opens with corner taps. Throws DescriptionError.
std::string WriteInkFromDescription(CKeyLayout& layout, std::string_view description);

} // namespace softkey
