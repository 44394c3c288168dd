// Writing and reading a notebook's manifest.
#include "notebook/Manifest.h"

#include "platform/Files.h"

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

std::string ManifestText(const Manifest& manifest)
{
    std::string text = std::string(FIRST_LINE) + "\nsettings\t" + Escape(manifest.settings) + "\n";
    for (const ManifestEntry& e : manifest.entries) {
        text += "entry\t" + Escape(e.ink) + "\t" + std::to_string(e.size) + "\t" + std::to_string(e.mtime) + "\t" +
                e.inkHash + "\t" + StateName(e.state) + "\t" + e.pageHash + "\t" + e.headerHash + "\t" +
                std::to_string(e.pictures) + "\t" + std::to_string(e.firstPicture.width) + "\t" +
                std::to_string(e.firstPicture.height) + "\t" + Escape(e.title) + "\t" + Escape(e.text) + "\n";
    }
    return text;
}

std::optional<Manifest> ParseManifest(std::string_view text)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.size() < 2 || lines[0] != FIRST_LINE) {
        return std::nullopt;
    }
    Manifest manifest;
    const std::vector<std::string_view> settings = Fields(lines[1]);
    std::optional<std::string> settingsText;
    if (settings.size() != 2 || settings[0] != "settings" || !(settingsText = Unescape(settings[1]))) {
        return std::nullopt;
    }
    manifest.settings = *settingsText;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string_view> f = Fields(lines[i]);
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
    return manifest;
}

} // namespace softkey
