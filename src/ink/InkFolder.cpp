// The ink files a folder holds.
#include "ink/InkFolder.h"

#include "ink/InkRecordParser.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace softkey {

namespace {

bool StartsWithInkHeader(const std::string& path)
{
    const FilePtr file = OpenFileForReading(path);
    if (!file) {
        return false;
    }
    uint8_t header[INK_HEADER_SIZE];
    const size_t read = std::fread(header, 1, sizeof header, file.get());
    return HasInkHeader({header, read});
}

} // namespace

std::vector<std::string> FindInkFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(PathFromUtf8(folder), fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // A link to a folder is not entered, so no folder is listed twice and a link
        // back up the tree ends nothing; a link to a file counts as the file.
        if (!it->is_regular_file(kind)) {
            continue;
        }
        const std::string path = PathToUtf8(it->path());
        if (StartsWithInkHeader(path)) {
            found.push_back(path);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace softkey
