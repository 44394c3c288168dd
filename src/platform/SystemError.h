// The reason the system gave for a failed call, as a std::error_code in the C library's
// terms on every system, so that a message reads the same wherever the program runs.
#pragma once

#include <system_error>

namespace softkey {

// The reason in errno.
std::error_code LastSystemError();

#ifdef _WIN32
// The reason in GetLastError(), told as the C library would where it has a word for it.
std::error_code LastWindowsError();
#endif

} // namespace softkey
