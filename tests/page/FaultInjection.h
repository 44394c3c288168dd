// A layout for the fault tests: one key, at sheet units 1000..2000, that types
// "abcdefghij" at 12 points; pictures at divisor 1.
#pragma once

#include "keyboard/KeyLayout.h"

#include <memory>

namespace softkey::test {

inline std::unique_ptr<CKeyLayout> TypingLayout()
{
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText("\"0\",\"0\",\"0\",\"0\",\"0\",\"12\",\"1\"\n"
                         "\"1000\",\"1000\",\"2000\",\"2000\",\"abcdefghij\"\n",
                         false);
    return layout;
}

} // namespace softkey::test
