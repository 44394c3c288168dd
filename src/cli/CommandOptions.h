// Reading the options of a command line: an option and its value.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace softkey {

// The value of an option given as "NAME VALUE" or "NAME=VALUE" at args[i], for any of
// names, moving i past it; nothing when args[i] is none of them. *missing is set (and an
// empty value given) when the option ends the command line without its value.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, size_t& i,
                                       std::initializer_list<const char*> names, bool* missing);

} // namespace softkey
