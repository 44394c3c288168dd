// The names of the temporaries the atomic writes make beside their targets: hidden,
// short whatever the target's length, and easy to recognise should a crash leave one.
#pragma once

#include <string>
#include <string_view>

namespace softkey {

// A new name for a temporary, .softkey-<process>-<number>.tmp; a caller that finds it
// taken asks again.
std::string TemporaryName();

// Whether name is that of a temporary this writer makes (.softkey-<number>-<number>.tmp),
// as a crash may leave one behind.
bool IsTemporaryName(std::string_view name);

} // namespace softkey
