// Listing the ink folder and telling its ink files.
#include "notebook/NotebookFiles.h"

#include "ink/InkRecordParser.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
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

#ifndef _WIN32
std::error_code LastError()
{
    return {errno, std::generic_category()};
}
#endif

// The kind, size and time of the file at path, asked of the system once: a re-run with
// nothing changed looks at every file and does little else. A link is followed; one to
// nothing, or a path too long to look at, gives an error.
std::error_code Look(const fs::path& path, fs::file_type& type, FolderFile& file)
{
#ifndef _WIN32
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        return LastError();
    }
    type = S_ISDIR(info.st_mode)   ? fs::file_type::directory
           : S_ISREG(info.st_mode) ? fs::file_type::regular
                                   : fs::file_type::unknown;
    file.size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    file.mtime = {static_cast<int64_t>(info.st_mtim.tv_sec), static_cast<int32_t>(info.st_mtim.tv_nsec)};
    return {};
#else
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) {
        return ec;
    }
    type = status.type();
    if (fs::is_regular_file(status)) {
        file.size = fs::file_size(path, ec);
    }
    file.mtime = ToFileTime(fs::last_write_time(path, ec));
    return ec;
#endif
}

} // namespace

std::vector<FolderFile> ListFolderFiles(const fs::path& folder, const fs::path& skip, std::error_code& error)
{
    std::vector<FolderFile> files;
    std::error_code skipError;
    const fs::file_status skipStatus = fs::status(skip, skipError);
    // The folders still to read, each with its path under folder.
    std::vector<std::pair<fs::path, std::string>> folders{{folder, std::string()}};
    while (!folders.empty()) {
        const auto [path, relative] = std::move(folders.back());
        folders.pop_back();
        const auto problem = [&](const std::string& name, std::error_code why) {
            FolderFile file;
            file.relative = name;
            file.error = why;
            files.push_back(std::move(file));
        };
        std::error_code ec;
        fs::directory_iterator it(path, ec);
        if (ec && relative.empty()) {
            error = ec;
            return {};
        }
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            const std::string name = PathToUtf8(it->path().filename());
            if (name.empty() || name[0] == '.') {
                continue;
            }
            const std::string under = relative.empty() ? name : relative + "/" + name;
            // What the folder's listing says the entry is, without asking the system again.
            std::error_code typeError;
            const bool link = it->is_symlink(typeError);
            if (!link && it->is_directory(typeError)) {
                if (!fs::exists(skipStatus) || !fs::equivalent(it->path(), skip, typeError)) {
                    folders.emplace_back(it->path(), under);
                }
                continue;
            }
            FolderFile file;
            file.relative = under;
            fs::file_type type = fs::file_type::unknown;
            if (const std::error_code why = Look(it->path(), type, file)) {
                if (why == std::errc::no_such_file_or_directory && !link) {
                    continue; // gone meanwhile
                }
                problem(under, why);
                continue;
            }
            if (type == fs::file_type::directory) {
                continue; // a link to a folder is not followed, so a loop of links ends
            }
            // A FIFO, a device or a socket is listed too, and told as what it is.
            files.push_back(std::move(file));
        }
        if (ec) {
            problem(relative, ec); // a folder that cannot be read (further)
        }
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

InkFileIdentity IdentifyInkFile(const std::string& utf8Path, bool withHash)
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
    if (!withHash) {
        identity.kind = KIND_INK;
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
