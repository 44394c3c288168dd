// Writing and reading a notebook's manifest.
#include "notebook/Manifest.h"

#include <charconv>

namespace softkey {

namespace {

constexpr std::string_view FIRST_LINE = "softkey-notebook manifest 1";

std::string Escape(std::string_view text)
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

std::optional<std::string> Unescape(std::string_view text)
{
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

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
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
    return error == std::errc() && end == text.data() + text.size();
}

const char* StateName(EntryState state)
{
    switch (state) {
    case ENTRY_CONVERTED:
        return "converted";
    case ENTRY_INVALID:
        return "invalid";
    case ENTRY_FAILED:
        return "failed";
    }
    return "";
}

std::optional<EntryState> StateFromName(std::string_view name)
{
    for (const EntryState state : {ENTRY_CONVERTED, ENTRY_INVALID, ENTRY_FAILED}) {
        if (name == StateName(state)) {
            return state;
        }
    }
    return std::nullopt;
}

} // namespace

bool WriteManifest(const Manifest& manifest, IByteSink& out)
{
    std::string line = std::string(FIRST_LINE) + "\nsettings\t" + Escape(manifest.settings) + "\n";
    if (!out.Write(line)) {
        return false;
    }
    for (const ManifestEntry& e : manifest.entries) {
        line = "entry\t" + Escape(e.ink) + "\t" + std::to_string(e.size) + "\t" + std::to_string(e.mtime) + "\t" +
               e.inkHash + "\t" + StateName(e.state) + "\t" + e.pageHash + "\t" + e.headerHash + "\t" +
               std::to_string(e.pictures) + "\t" + std::to_string(e.firstPicture.width) + "\t" +
               std::to_string(e.firstPicture.height) + "\t" + Escape(e.title) + "\t" + Escape(e.text) + "\n";
        if (!out.Write(line)) {
            return false;
        }
    }
    return true;
}

std::optional<Manifest> ReadManifest(std::istream& in)
{
    std::string line;
    if (!ReadLine(in, line) || line != FIRST_LINE || !ReadLine(in, line)) {
        return std::nullopt;
    }
    Manifest manifest;
    const std::vector<std::string_view> settings = Fields(line);
    std::optional<std::string> settingsText;
    if (settings.size() != 2 || settings[0] != "settings" || !(settingsText = Unescape(settings[1]))) {
        return std::nullopt;
    }
    manifest.settings = *settingsText;
    while (ReadLine(in, line)) {
        const std::vector<std::string_view> f = Fields(line);
        if (f.size() != 13 || f[0] != "entry") {
            return std::nullopt;
        }
        ManifestEntry e;
        const std::optional<std::string> ink = Unescape(f[1]);
        const std::optional<EntryState> state = StateFromName(f[5]);
        const std::optional<std::string> title = Unescape(f[11]);
        const std::optional<std::string> typed = Unescape(f[12]);
        if (!ink || ink->empty() || !state || !title || !typed || !ReadNumber(f[2], e.size) ||
            !ReadNumber(f[3], e.mtime) || !ReadNumber(f[8], e.pictures) || !ReadNumber(f[9], e.firstPicture.width) ||
            !ReadNumber(f[10], e.firstPicture.height) || e.pictures < 0) {
            return std::nullopt;
        }
        e.ink = *ink;
        e.inkHash = f[4];
        e.state = *state;
        e.pageHash = f[6];
        e.headerHash = f[7];
        e.title = *title;
        e.text = *typed;
        manifest.entries.push_back(std::move(e));
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return manifest;
}

} // namespace softkey
