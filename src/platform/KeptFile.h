// A file kept under a second name while new files take its name, to be given its name
// back when they fail.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace softkey {

// A file kept under a second name beside it (a temporary, .softkey-<number>.tmp) while
// new files take its name, so that it can have its name back when they fail. Where the
// file system has no second names (FAT), the file is moved to the temporary instead, and
// its own name stays free until it is replaced or given back. Destroying it before
// Release gives the kept file its name back.
class KeptFile {
public:
    KeptFile() = default;
    ~KeptFile();
    KeptFile(KeptFile&& other) noexcept;
    KeptFile& operator=(KeptFile&&) = delete;

    // Keeps the regular file or link named utf8Path, when there is one; anything else is
    // left alone. False when it could not be kept (Error() says why).
    bool Keep(const std::string& utf8Path);
    // Gives the kept file its name back, over whatever has it now.
    bool Restore();
    // Lets the kept file go: what has its name now stays.
    void Release();

    std::error_code Error() const { return error; }
    // The name of the kept file; empty when nothing was kept.
    const std::string& Target() const { return target; }

private:
    std::string target;
    std::filesystem::path temporary; // empty once restored or released
    std::error_code error;
};

} // namespace softkey
