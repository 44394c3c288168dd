// The system's reason for a failed call as a std::error_code.
#include "platform/SystemError.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

namespace softkey {

std::error_code LastSystemError()
{
    return {errno, std::generic_category()};
}

#ifdef _WIN32
// The reasons a message shows are the C library's, as on other systems.
std::error_code LastWindowsError()
{
    const DWORD code = GetLastError();
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::make_error_code(std::errc::file_exists);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return std::make_error_code(std::errc::no_such_file_or_directory);
    default:
        return {static_cast<int>(code), std::system_category()};
    }
}
#endif

} // namespace softkey
