// Where the programs find their files.
#include "platform/ProgramFolders.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace softkey {

namespace fs = std::filesystem;

namespace {

// Written by the build beside the programs of a build tree (cmake/SoftkeySetup.cmake).
constexpr const char* BUILD_TREE_DATA_FILE = "softkey-source-data.txt";

// An environment variable as a path; empty when it is unset or empty.
fs::path PathFromEnvironment(const char* name)
{
#ifdef _WIN32
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide.c_str());
    return value ? fs::path(value) : fs::path();
#else
    const char* value = std::getenv(name);
    return value ? PathFromUtf8(value) : fs::path();
#endif
}

// The source tree's data/ for a program run from its build tree: the build writes its
// path into BUILD_TREE_DATA_FILE beside the programs. Empty for an installed program.
fs::path SourceDataFolder(const fs::path& bin)
{
    std::string content;
    if (bin.empty() || !ReadWholeFile(PathToUtf8(bin / BUILD_TREE_DATA_FILE), content, 4096)) {
        return {};
    }
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) {
        content.pop_back();
    }
    return PathFromUtf8(content);
}

// The running program's own file; empty where the system does not tell it.
fs::path ProgramFile()
{
    std::error_code ec;
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size()) {
        return {};
    }
    buffer.resize(n);
    return fs::path(buffer);
#elif defined(__linux__)
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
#else
    return {};
#endif
}

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool IsFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

} // namespace

ProgramFolders ProgramFolders::InCurrentFolder()
{
    std::error_code ec;
    fs::path current = fs::current_path(ec);
    return {ec ? fs::path(".") : current, {}, KEY_FOLDER_CURRENT};
}

fs::path ProgramFolders::Find(const std::string& name) const
{
    const fs::path mine = keys / PathFromUtf8(name);
    if (IsFile(mine) || defaults.empty()) {
        return mine;
    }
    const fs::path installed = defaults / PathFromUtf8(name);
    return IsFile(installed) ? installed : mine;
}

fs::path UserSettingsFolder()
{
#ifdef _WIN32
    const fs::path appData = PathFromEnvironment("APPDATA");
    return appData.empty() ? fs::path() : appData / "softkey";
#else
    const fs::path config = PathFromEnvironment("XDG_CONFIG_HOME");
    if (config.is_absolute()) {
        return config / "softkey";
    }
    const fs::path home = PathFromEnvironment("HOME");
    return home.empty() ? fs::path() : home / ".config" / "softkey";
#endif
}

fs::path DefaultFilesFolder(const std::string& marker)
{
    const fs::path bin = ProgramFile().parent_path();
    std::vector<fs::path> candidates;
#ifdef _WIN32
    candidates.push_back(bin);
#endif
    // The data folder relative to the bin folder and the installed one come from the
    // build (src/CMakeLists.txt).
#ifdef SOFTKEY_DATA_FROM_BIN
    candidates.push_back(bin.empty() ? fs::path() : (bin / PathFromUtf8(SOFTKEY_DATA_FROM_BIN)).lexically_normal());
#endif
    candidates.push_back(SourceDataFolder(bin));
#ifdef SOFTKEY_INSTALL_DATA_DIR
    candidates.push_back(PathFromUtf8(SOFTKEY_INSTALL_DATA_DIR));
#endif
    for (const fs::path& candidate : candidates) {
        if (!candidate.empty() && IsFile(candidate / PathFromUtf8(marker))) {
            return candidate;
        }
    }
    return {};
}

FolderPlaces StandardPlaces(const std::string& marker)
{
    return {ProgramFolders::InCurrentFolder().keys, UserSettingsFolder(), DefaultFilesFolder(marker)};
}

bool CopyMissingFiles(const fs::path& from, const fs::path& to, std::span<const char* const> names, std::string* error)
{
    for (const char* name : names) {
        const fs::path source = from / PathFromUtf8(name);
        const fs::path target = to / PathFromUtf8(name);
        std::error_code ec;
        if (!IsFile(source) || fs::exists(fs::symlink_status(target, ec))) {
            continue;
        }
        // Copied under a temporary name and given its own only where none is there: a
        // half-made copy never stands as the user's file, nor replaces one made meanwhile.
        ec = WriteFileAtomically(PathToUtf8(target), KEEP_EXISTING, [&](IByteSink& out) {
            FilePtr in = OpenFileForReading(PathToUtf8(source));
            if (!in) {
                return false;
            }
            char buffer[64 * 1024];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
                if (!out.WriteBytes(buffer, n)) {
                    return false;
                }
            }
            return !std::ferror(in.get());
        });
        if (ec == std::errc::file_exists) {
            ec.clear();
        }
        if (ec) {
            if (error) {
                *error = PathToUtf8(target) + ": " + ec.message();
            }
            return false;
        }
    }
    return true;
}

ProgramFolders ChooseKeyFolder(const FolderPlaces& places, std::span<const char* const> keyFiles, std::string* problem)
{
    if (!keyFiles.empty() && IsFile(places.current / PathFromUtf8(keyFiles[0]))) {
        return {places.current, places.defaults, KEY_FOLDER_CURRENT};
    }
    std::string why;
    if (places.settings.empty()) {
        why = "no settings folder: neither XDG_CONFIG_HOME nor HOME is set";
    } else {
        std::error_code ec;
        fs::create_directories(places.settings, ec);
        if (!IsFolder(places.settings)) {
            why = PathToUtf8(places.settings) + ": " + (ec ? ec.message() : std::string("not a folder"));
        } else if (places.defaults.empty() || CopyMissingFiles(places.defaults, places.settings, keyFiles, &why)) {
            return {places.settings, places.defaults, KEY_FOLDER_SETTINGS};
        }
    }
    if (problem) {
        *problem = why;
    }
    // Without defaults the key layout is missing wherever it is looked for; the current
    // folder is where a user would put one.
    return {places.defaults.empty() ? places.current : places.defaults, places.defaults, KEY_FOLDER_DEFAULTS};
}

} // namespace softkey
