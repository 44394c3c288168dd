// The fields of the lines of a notebook's state files: text with its escapes, times,
// numbers and hashes, and the relative paths an entry may name; and the manifest's
// version lines.
#pragma once

#include "notebook/NotebookFiles.h"

#include <charconv>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace softkey {

// A text field of the notebook's state files: backslash, tab, CR and LF escaped as \\, \t,
// \r and \n; nothing when an escape is none of those.
std::string EscapeField(std::string_view text);
std::optional<std::string> UnescapeField(std::string_view text);

// Whether relative can name a file under a folder and nothing else: not empty, not
// absolute, no "." or ".." or empty names, no name starting with a dot, no backslash or
// control character, and not longer than a path can be.
bool IsSafeRelativePath(std::string_view relative);

// What a page's header block is known by, to tell when it must be set anew: 64-bit
// FNV-1a, 16 hexadecimal digits. Cheap, for every page of every update; it proves nothing
// and is asked nothing else (the page itself is known by its SHA-256 hash).
std::string HeaderHash(std::string_view header);

// The hash of the first version's manifests (64-bit FNV-1a, 16 hexadecimal digits), by
// which a page it recorded is known.
std::string FirstVersionHash(std::string_view bytes);

} // namespace softkey

// What the manifest's reading and writing share.
namespace softkey::manifest_fields {

inline constexpr std::string_view FIRST_LINE = "softkey-notebook manifest 2";
inline constexpr std::string_view FIRST_VERSION_LINE = "softkey-notebook manifest 1";

// The tab-separated fields of line, into fields (kept from line to line, so that reading
// a manifest does not make a vector a line).
void SplitFields(std::string_view line, std::vector<std::string_view>& fields);
std::vector<std::string_view> Fields(std::string_view line);

// The next line without its line end (LF or CR LF); false at the end of the stream.
bool ReadLine(std::istream& in, std::string& line);

template <class Number> bool ReadNumber(std::string_view text, Number& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

template <class Number> bool ReadNumberIn(std::string_view text, Number& value, Number low, Number high)
{
    return ReadNumber(text, value) && value >= low && value <= high;
}

// A time as seconds since 1970, a dot and nine digits of nanoseconds: -1.500000000.
std::string TimeText(FileTime time);
bool ReadTime(std::string_view text, FileTime& time);

// A time of the first version: nanoseconds since 1970.
bool ReadFirstVersionTime(std::string_view text, FileTime& time);

// A recorded hash: 64 hexadecimal digits (16 in the first version), or nothing where
// empty is allowed.
bool IsRecordedHash(std::string_view text, bool firstVersion, bool emptyAllowed);

} // namespace softkey::manifest_fields
