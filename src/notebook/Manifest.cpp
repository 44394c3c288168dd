// Writing and reading a notebook's manifest.
#include "notebook/Manifest.h"

#include "notebook/NotebookTexts.h"
#include "platform/ContentHash.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <set>

namespace softkey {

namespace {

constexpr std::string_view FIRST_LINE = "softkey-notebook manifest 2";
constexpr std::string_view FIRST_VERSION_LINE = "softkey-notebook manifest 1";

// The longest path an entry may name, and the longest name in it.
constexpr size_t MAX_PATH_BYTES = 4096;
constexpr size_t MAX_NAME_BYTES = 255;
constexpr int MAX_SIDE = static_cast<int>(PICTURE_MAX_SIDE);

} // namespace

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
        default:
            return std::nullopt;
        }
    }
    return plain;
}

namespace {

// The tab-separated fields of line, into fields (kept from line to line, so that reading
// a manifest does not make a vector a line).
void SplitFields(std::string_view line, std::vector<std::string_view>& fields)
{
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

// The next line without its line end (LF or CR LF); false at the end of the stream.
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
std::string TimeText(FileTime time)
{
    std::string nanoseconds = std::to_string(time.nanoseconds);
    return std::to_string(time.seconds) + "." + std::string(9 - std::min<size_t>(9, nanoseconds.size()), '0') +
           nanoseconds;
}

bool ReadTime(std::string_view text, FileTime& time)
{
    const size_t dot = text.find('.');
    return dot != std::string_view::npos && text.size() - dot - 1 == 9 &&
           text.find_first_not_of("0123456789", dot + 1) == std::string_view::npos &&
           ReadNumber(text.substr(0, dot), time.seconds) && ReadNumber(text.substr(dot + 1), time.nanoseconds);
}

// A time of the first version: nanoseconds since 1970.
bool ReadFirstVersionTime(std::string_view text, FileTime& time)
{
    int64_t nanoseconds = 0;
    if (!ReadNumber(text, nanoseconds)) {
        return false;
    }
    time.seconds = nanoseconds / 1000000000;
    time.nanoseconds = static_cast<int32_t>(nanoseconds % 1000000000);
    if (time.nanoseconds < 0) {
        --time.seconds;
        time.nanoseconds += 1000000000;
    }
    return true;
}

// A recorded hash: 64 hexadecimal digits (16 in the first version), or nothing where
// empty is allowed.
bool IsRecordedHash(std::string_view text, bool firstVersion, bool emptyAllowed)
{
    if (text.empty()) {
        return emptyAllowed;
    }
    if (firstVersion) {
        return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    }
    return IsHashText(text);
}

// The comma-separated hashes of a field; false when one is no hash.
bool ReadHashes(std::string_view text, HashList& hashes)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view hash = text.substr(start, comma - start);
        if (!IsHashText(hash)) {
            return false;
        }
        hashes.push_back(hash);
        start = comma + 1;
    }
    return true;
}

// Reads an entry line's fields into e; the reason when the line is no entry to use.
const char* ReadEntry(const std::vector<std::string_view>& f, bool firstVersion, ManifestEntry& e)
{
    const size_t fields = firstVersion ? 13 : 15;
    if (f.size() != fields || f[0] != "entry") {
        return texts::MANIFEST_NOT_AN_ENTRY;
    }
    std::optional<std::string> ink = UnescapeField(f[1]);
    const std::optional<EntryState> state = EntryStateFromName(f[5]);
    std::optional<std::string> title = UnescapeField(f[11]);
    std::optional<std::string> typed = UnescapeField(f[12]);
    if (!ink || !state || !title || !typed) {
        return texts::MANIFEST_DAMAGED;
    }
    if (!IsSafeRelativePath(*ink)) {
        return texts::MANIFEST_UNSAFE_PATH;
    }
    const bool time = firstVersion ? ReadFirstVersionTime(f[3], e.mtime) : ReadTime(f[3], e.mtime);
    if (!ReadNumber(f[2], e.size) || !time || !ReadNumberIn(f[8], e.pictures, 0, MAX_PAGE_PICTURES) ||
        !ReadNumberIn(f[9], e.firstPicture.width, 0, MAX_SIDE) ||
        !ReadNumberIn(f[10], e.firstPicture.height, 0, MAX_SIDE)) {
        return texts::MANIFEST_OUT_OF_RANGE;
    }
    if (!IsRecordedHash(f[4], firstVersion, true) || !IsRecordedHash(f[6], firstVersion, true) ||
        !IsRecordedHash(f[7], true, true)) {
        return texts::MANIFEST_DAMAGED;
    }
    e.ink = std::move(*ink);
    e.inkHash = f[4];
    e.state = *state;
    e.pageHash = f[6];
    e.headerHash = f[7];
    e.title = std::move(*title);
    e.text = std::move(*typed);
    if (firstVersion) {
        return nullptr;
    }
    const std::optional<PictureFormat> format = PictureFormatFromName(f[13]);
    if (!format) {
        return texts::MANIFEST_DAMAGED;
    }
    e.pictureFormat = *format;
    if (f[14].size() > static_cast<size_t>(MAX_PAGE_PICTURES) * (HashList::DIGITS + 1)) {
        return texts::MANIFEST_OUT_OF_RANGE;
    }
    if (!ReadHashes(f[14], e.pictureHashes)) {
        return texts::MANIFEST_DAMAGED;
    }
    return nullptr;
}

// The first lines: the version, and in the second version the kind. Nothing when the
// stream holds no manifest of a version known here.
std::optional<Manifest> ReadHead(std::istream& in, std::string& line, size_t& number)
{
    if (!ReadLine(in, line)) {
        return std::nullopt;
    }
    ++number;
    Manifest manifest;
    if (line == FIRST_VERSION_LINE) {
        manifest.firstVersion = true;
        return manifest;
    }
    if (line != FIRST_LINE || !ReadLine(in, line)) {
        return std::nullopt;
    }
    ++number;
    const std::vector<std::string_view> kind = Fields(line);
    const std::optional<ManifestKind> known =
        kind.size() == 2 && kind[0] == "kind" ? ManifestKindFromName(kind[1]) : std::nullopt;
    if (!known) {
        return std::nullopt;
    }
    manifest.kind = *known;
    return manifest;
}

} // namespace

bool IsSafeRelativePath(std::string_view relative)
{
    if (relative.empty() || relative.size() > MAX_PATH_BYTES) {
        return false;
    }
    size_t start = 0;
    for (;;) {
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
    uint64_t h = 14695981039346656037ull;
    for (const char ch : bytes) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ull;
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 0; i < 16; ++i) {
        text[static_cast<size_t>(15 - i)] = hex[(h >> (4 * i)) & 0xF];
    }
    return text;
}

std::string HeaderHash(std::string_view header)
{
    return FirstVersionHash(header);
}

bool WriteManifest(const Manifest& manifest, IByteSink& out)
{
    std::string line = std::string(FIRST_LINE) + "\nkind\t" + ManifestKindName(manifest.kind) + "\nsettings\t" +
                       EscapeField(manifest.settings) + "\nindex\t" + manifest.indexHash + "\t" +
                       std::to_string(manifest.indexSize) + "\n";
    for (const std::string& folder : manifest.folders) {
        line += "folder\t" + EscapeField(folder) + "\n";
    }
    if (!out.Write(line)) {
        return false;
    }
    for (const ManifestEntry& e : manifest.entries) {
        line = "entry\t" + EscapeField(e.ink) + "\t" + std::to_string(e.size) + "\t" + TimeText(e.mtime) + "\t" +
               e.inkHash + "\t" + EntryStateName(e.state) + "\t" + e.pageHash + "\t" + e.headerHash + "\t" +
               std::to_string(e.pictures) + "\t" + std::to_string(e.firstPicture.width) + "\t" +
               std::to_string(e.firstPicture.height) + "\t" + EscapeField(e.title) + "\t" + EscapeField(e.text) + "\t" +
               PictureFormatName(e.pictureFormat) + "\t";
        for (size_t i = 0; i < e.pictureHashes.size(); ++i) {
            line += i > 0 ? "," : "";
            line += e.pictureHashes[i];
        }
        line += "\n";
        if (!out.Write(line)) {
            return false;
        }
    }
    return true;
}

std::optional<ManifestKind> ManifestKindOf(std::istream& in)
{
    std::string line;
    size_t number = 0;
    const std::optional<Manifest> head = ReadHead(in, line, number);
    if (!head || head->firstVersion) {
        return std::nullopt;
    }
    return head->kind;
}

std::optional<Manifest> ReadManifest(std::istream& in, const ManifestWarning& warn, const std::function<bool()>& stop)
{
    std::string line;
    size_t number = 0;
    std::optional<Manifest> manifest = ReadHead(in, line, number);
    if (!manifest) {
        return std::nullopt;
    }
    const auto passOver = [&](const char* why) {
        if (warn) {
            warn(number, why);
        }
    };
    std::set<std::string> folders;
    std::set<std::string, std::less<>> inks;
    bool inOrder = true;
    bool settingsRead = false;
    std::vector<std::string_view> f;
    while (ReadLine(in, line)) {
        if (++number % 4096 == 0 && stop && stop()) {
            return std::nullopt;
        }
        SplitFields(line, f);
        if (!settingsRead) {
            // The settings come first; without them nothing below can be trusted to match.
            std::optional<std::string> settings;
            if (f.size() != 2 || f[0] != "settings" || !(settings = UnescapeField(f[1]))) {
                return std::nullopt;
            }
            manifest->settings = *settings;
            settingsRead = true;
            continue;
        }
        if (f[0] == "index" && !manifest->firstVersion) {
            if (f.size() != 3 || !IsRecordedHash(f[1], false, true) || !ReadNumber(f[2], manifest->indexSize)) {
                passOver(texts::MANIFEST_DAMAGED);
            } else {
                manifest->indexHash = f[1];
            }
            continue;
        }
        if (f[0] == "folder" && !manifest->firstVersion) {
            const std::optional<std::string> folder = f.size() == 2 ? UnescapeField(f[1]) : std::nullopt;
            if (!folder || !IsSafeRelativePath(*folder)) {
                passOver(texts::MANIFEST_UNSAFE_PATH);
            } else {
                folders.insert(*folder);
            }
            continue;
        }
        ManifestEntry e;
        if (const char* why = ReadEntry(f, manifest->firstVersion, e)) {
            passOver(why);
            continue;
        }
        // Written in order, each entry follows the one before; only a manifest otherwise
        // needs a set to find a second entry of one ink file.
        if (inOrder && !manifest->entries.empty() && !(manifest->entries.back().ink < e.ink)) {
            inOrder = false;
            for (const ManifestEntry& before : manifest->entries) {
                inks.insert(before.ink);
            }
        }
        if (!inOrder && !inks.insert(e.ink).second) {
            passOver(texts::MANIFEST_SECOND_ENTRY);
            continue;
        }
        manifest->entries.push_back(std::move(e));
    }
    if (in.bad() || !settingsRead) {
        return std::nullopt;
    }
    manifest->folders.assign(folders.begin(), folders.end());
    return manifest;
}

} // namespace softkey
