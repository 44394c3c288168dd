// Small file helpers.
#include "platform/Files.h"

#include <cerrno>

namespace softkey {

std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

FilePtr OpenFile(const std::string& utf8Path, const char* mode)
{
    std::error_code ec;
    if (std::filesystem::is_directory(PathFromUtf8(utf8Path), ec)) {
        errno = EISDIR;
        return nullptr;
    }
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(PathFromUtf8(utf8Path).c_str(), wmode.c_str()));
#else
    return FilePtr(std::fopen(utf8Path.c_str(), mode));
#endif
}

bool ReadWholeFile(const std::string& utf8Path, std::string& content)
{
    FilePtr file = OpenFile(utf8Path, "rb");
    if (!file) {
        return false;
    }
    content.clear();
    char buffer[64 * 1024];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        content.append(buffer, n);
    }
    return !std::ferror(file.get());
}

std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace softkey
