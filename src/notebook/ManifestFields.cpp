// Escaping, splitting and reading the fields of a notebook's state-file lines.
#include "notebook/ManifestFields.h"

#include "platform/ContentHash.h"

#include <algorithm>

namespace softkey {

namespace {

// The longest path an entry may name, and the longest name in it.
constexpr size_t MAX_PATH_BYTES = 4096;
// MAX_NAME_BYTES is the limit for each name between slashes, while MAX_PATH_BYTES is the limit for
// the whole path.
constexpr size_t MAX_NAME_BYTES = 255;

} // namespace

// Each backslash, tab, LF and CR becomes two characters, for example a, tab, b, backslash becomes
// a\tb\\. Because the backslash is escaped too, UnescapeField can turn the result back into
// exactly the input.
std::string EscapeField(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapeField(std::string_view text)
{
    if (text.find('\\') == std::string_view::npos) {
        return std::string(text); // most texts hold nothing escaped
    }
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // A backslash at the very end has nothing to escape, so the field is rejected.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            plain += '\\';
            break;
        case 't':
            plain += '\t';
            break;
        case 'n':
            plain += '\n';
            break;
        case 'r':
            plain += '\r';
            break;
        // Any other escape is rejected, so only text that EscapeField could have written is read
        // back.
        default:
            return std::nullopt;
        }
    }
    return plain;
}

bool IsSafeRelativePath(std::string_view relative)
{
    // The path is checked one name at a time between slashes. A leading slash, a double slash or a
    // trailing slash each produces an empty name and is rejected.
    if (relative.empty() || relative.size() > MAX_PATH_BYTES) {
        return false;
    }
    size_t start = 0;
    for (;;) {
        // std::min turns npos into the path's size, so the last name ends at the end of the text.
        const size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view name = relative.substr(start, slash - start);
        if (name.empty() || name.size() > MAX_NAME_BYTES || name.front() == '.') {
            return false; // also "." and ".."
        }
        for (const char ch : name) {
            const auto byte = static_cast<unsigned char>(ch);
#ifdef _WIN32
            if (ch == ':') {
                return false; // a drive
            }
#endif
            // Control bytes, DEL and backslashes are refused; bytes from 0x80 up pass, so UTF-8
            // names are allowed.
            if (byte < 0x20 || byte == 0x7F || ch == '\\') {
                return false;
            }
        }
        if (slash == relative.size()) {
            return true;
        }
        start = slash + 1;
    }
}

std::string FirstVersionHash(std::string_view bytes)
{
    // This is the 64-bit FNV-1a offset basis and prime: each byte is XORed in and then multiplied.
    uint64_t h = 14695981039346656037ull;
    for (const char ch : bytes) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i) {
        // The digits are written most significant first: the lowest nibble (i = 0) goes to
        // position 15.
        text[static_cast<size_t>(15 - i)] = hex[(h >> (4 * i)) & 0xF];
    }
    return text;
}

std::string HeaderHash(std::string_view header)
{
    return FirstVersionHash(header);
}

} // namespace softkey

namespace softkey::manifest_fields {

void SplitFields(std::string_view line, std::vector<std::string_view>& fields)
{
    // A line with n tabs gives n + 1 fields, and an empty line gives one empty field, so readers
    // can always look at fields[0]. The views point into line and last only as long as it does.
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) {
            return;
        }
        start = tab + 1;
    }
}

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    SplitFields(line, fields);
    return fields;
}

bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line)) {
        return false;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

std::string TimeText(FileTime time)
{
    std::string nanoseconds = std::to_string(time.nanoseconds);
    // The nanoseconds are padded to nine digits: seconds 5 and nanoseconds 42 give "5.000000042",
    // and seconds -2 and nanoseconds 500000000 give "-2.500000000".
    return std::to_string(time.seconds) + "." + std::string(9 - std::min<size_t>(9, nanoseconds.size()), '0') +
           nanoseconds;
}

bool ReadTime(std::string_view text, FileTime& time)
{
    const size_t dot = text.find('.');
    // Exactly nine digits must follow the dot, so no sign can appear there and the nanoseconds can
    // be at most 999999999; the seconds may carry a minus sign.
    return dot != std::string_view::npos && text.size() - dot - 1 == 9 &&
           text.find_first_not_of("0123456789", dot + 1) == std::string_view::npos &&
           ReadNumber(text.substr(0, dot), time.seconds) && ReadNumber(text.substr(dot + 1), time.nanoseconds);
}

bool ReadFirstVersionTime(std::string_view text, FileTime& time)
{
    int64_t nanoseconds = 0;
    if (!ReadNumber(text, nanoseconds)) {
        return false;
    }
    // Division truncates toward zero, so a negative remainder is moved into the seconds. For
    // example, -1500000000 gives -1 and -500000000, which becomes -2 and 500000000.
    time.seconds = nanoseconds / 1000000000;
    time.nanoseconds = static_cast<int32_t>(nanoseconds % 1000000000);
    if (time.nanoseconds < 0) {
        --time.seconds;
        time.nanoseconds += 1000000000;
    }
    return true;
}

bool IsRecordedHash(std::string_view text, bool firstVersion, bool emptyAllowed)
{
    if (text.empty()) {
        return emptyAllowed;
    }
    if (firstVersion) {
        // A first-version hash is exactly 16 lowercase hexadecimal digits, the form
        // FirstVersionHash writes.
        return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    }
    return IsHashText(text);
}

} // namespace softkey::manifest_fields
