// Keeping a file under a second name while new files take its name.
#include "platform/KeptFile.h"

#include "platform/FileOperations.h"
#include "platform/Files.h"
#include "platform/SystemError.h"
#include "platform/TemporaryNames.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace softkey {

namespace {

namespace fs = std::filesystem;

// A second name for the file from (a link itself, not what it points to).
std::error_code SecondName(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    return CreateHardLinkW(to.c_str(), from.c_str(), nullptr) ? std::error_code() : LastWindowsError();
#else
    return ::link(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastSystemError();
#endif
}

// Gives the file from the name to, over a file that has it.
std::error_code MoveReplacing(const fs::path& from, const fs::path& to)
{
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : LastWindowsError();
#else
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastSystemError();
#endif
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

KeptFile::~KeptFile()
{
    Restore();
}

KeptFile::KeptFile(KeptFile&& other) noexcept
    : target(std::move(other.target)), temporary(std::exchange(other.temporary, {})), error(other.error)
{
}

bool KeptFile::Keep(const std::string& utf8Path)
{
    const fs::path path = PathFromUtf8(utf8Path);
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(path, ec);
    if (!fs::is_regular_file(there) && !fs::is_symlink(there)) {
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path aside = path.parent_path() / TemporaryName();
        std::error_code why = SecondName(path, aside);
        if (why == std::errc::file_exists) {
            continue;
        }
        if (why) {
            // No second names here: the file itself moves, to a name nobody has.
            if (Exists(aside)) {
                continue;
            }
            why = MoveReplacing(path, aside);
        }
        if (why) {
            error = why;
            return false;
        }
        target = utf8Path;
        temporary = aside;
        FileOperationDone();
        return true;
    }
    error = std::make_error_code(std::errc::file_exists);
    return false;
}

bool KeptFile::Restore()
{
    if (temporary.empty()) {
        return true;
    }
    if (const std::error_code why = MoveReplacing(temporary, PathFromUtf8(target))) {
        error = why;
        return false;
    }
    // When the name still had the kept file, both names are one file and the move changes
    // nothing: the second name goes.
    if (Exists(temporary)) {
        std::error_code ec;
        fs::remove(temporary, ec);
    }
    temporary.clear();
    FileOperationDone();
    return true;
}

void KeptFile::Release()
{
    if (!temporary.empty()) {
        std::error_code ec;
        fs::remove(temporary, ec);
        temporary.clear();
        FileOperationDone();
    }
}

} // namespace softkey
