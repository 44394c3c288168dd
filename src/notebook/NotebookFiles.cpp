// Listing the ink folder and telling its ink files.
#include "notebook/NotebookFiles.h"

#include "ink/InkRecordParser.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"

#include <algorithm>
#include <chrono>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace softkey {

namespace fs = std::filesystem;

FileTime ToFileTime(fs::file_time_type time)
{
    // The clock's own ticks, split into whole seconds (rounded down) and the rest.
    const auto system = fs::file_time_type::clock::to_sys(time).time_since_epoch();
    auto seconds = std::chrono::floor<std::chrono::seconds>(system);
    const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(system - seconds);
    return {seconds.count(), static_cast<int32_t>(rest.count())};
}

fs::file_time_type FromFileTime(FileTime time)
{
    using Ticks = fs::file_time_type::clock::duration;
    const std::chrono::sys_time<Ticks> system{
        std::chrono::duration_cast<Ticks>(std::chrono::seconds(time.seconds)) +
        std::chrono::duration_cast<Ticks>(std::chrono::nanoseconds(time.nanoseconds))};
    return fs::file_time_type::clock::from_sys(system);
}

namespace {

// The kind, size and time of the file at path, asked of the system once: a re-run with
// nothing changed looks at every file and does little else.
bool Look(const fs::directory_entry& entry, fs::file_status& status, FolderFile& file)
{
#ifndef _WIN32
    struct stat info { };
    if (::stat(entry.path().c_str(), &info) != 0) {
        return false;
    }
    status = fs::file_status(S_ISDIR(info.st_mode)   ? fs::file_type::directory
                             : S_ISREG(info.st_mode) ? fs::file_type::regular
                                                     : fs::file_type::unknown);
    file.size = static_cast<uint64_t>(info.st_size);
    file.mtime = {static_cast<int64_t>(info.st_mtim.tv_sec), static_cast<int32_t>(info.st_mtim.tv_nsec)};
    return true;
#else
    std::error_code ec;
    status = entry.status(ec);
    if (ec) {
        return false;
    }
    if (fs::is_regular_file(status)) {
        file.size = entry.file_size(ec);
        file.mtime = ToFileTime(entry.last_write_time(ec));
    }
    return !ec;
#endif
}

} // namespace

std::vector<FolderFile> ListFolderFiles(const fs::path& folder, const fs::path& skip, std::error_code& error)
{
    std::vector<FolderFile> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error) {
        return files;
    }
    std::error_code skipError;
    const fs::file_status skipStatus = fs::status(skip, skipError);
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            // An entry that went while it was read: go on with the next.
            ec.clear();
            continue;
        }
        const fs::path& path = it->path();
        const std::string name = PathToUtf8(path.filename());
        if (name.empty() || name[0] == '.') {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code statusError;
        fs::file_status status;
        FolderFile file;
        if (!Look(*it, status, file)) {
            continue; // gone meanwhile
        }
        if (fs::is_directory(status)) {
            if (fs::exists(skipStatus) && fs::equivalent(path, skip, statusError)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!fs::is_regular_file(status)) {
            continue;
        }
        for (const fs::path& part : path.lexically_relative(folder)) {
            if (!file.relative.empty()) {
                file.relative += '/';
            }
            file.relative += PathToUtf8(part);
        }
        files.push_back(std::move(file));
    }
    std::sort(files.begin(), files.end(),
              [](const FolderFile& a, const FolderFile& b) { return a.relative < b.relative; });
    return files;
}

bool NamedAsInkFile(std::string_view relative)
{
    if (relative.size() < 4) {
        return false;
    }
    std::string end(relative.substr(relative.size() - 4));
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return end == ".ink";
}

InkFileIdentity IdentifyInkFile(const std::string& utf8Path)
{
    InkFileIdentity identity;
    FilePtr file = OpenFileForReading(utf8Path, &identity.reason);
    if (!file) {
        return identity;
    }
    char chunk[64 * 1024];
    size_t n = std::fread(chunk, 1, INK_HEADER_SIZE, file.get());
    if (std::ferror(file.get())) {
        return identity;
    }
    if (!HasInkHeader({reinterpret_cast<const uint8_t*>(chunk), n})) {
        identity.kind = KIND_NOT_INK;
        return identity;
    }
    ContentHash hash;
    hash.Add({chunk, n});
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        hash.Add({chunk, n});
    }
    if (std::ferror(file.get())) {
        return identity;
    }
    identity.kind = KIND_INK;
    identity.hash = hash.Text();
    return identity;
}

} // namespace softkey
