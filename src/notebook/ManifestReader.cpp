// Reading a notebook's manifest, a line at a time, as a file from outside.
#include "notebook/Manifest.h"

#include "notebook/NotebookTexts.h"
#include "platform/ContentHash.h"

#include <algorithm>
#include <climits>
#include <set>

namespace softkey {

using namespace manifest_fields;

namespace {

// The largest side of a picture an entry may record.
constexpr int MAX_SIDE = static_cast<int>(PICTURE_MAX_SIDE);

// The comma-separated hashes of a field; false when one is no hash.
bool ReadHashes(std::string_view text, HashList& hashes)
{
    // An empty field reads as no hashes. The hashes are appended, so the list starts out empty
    // here because ReadEntry is given a new entry.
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
    // A first-version line has thirteen fields, without a picture format or picture hashes; a line
    // of the current version has the fifteen that WriteManifest writes.
    const size_t fields = firstVersion ? 13 : 15;
    if (f.size() != fields || f[0] != "entry") {
        return texts::MANIFEST_NOT_AN_ENTRY;
    }
    std::optional<std::string> ink = UnescapeField(f[1]);
    const std::optional<EntryState> state = EntryStateFromName(f[5]);
    std::optional<std::string> title = UnescapeField(f[11]);
    std::optional<std::string> typed = UnescapeField(f[12]);
    // A bad escape in any text field, or a state word that is not in ENTRY_STATES, counts as
    // damage.
    if (!ink || !state || !title || !typed) {
        return texts::MANIFEST_DAMAGED;
    }
    if (!IsSafeRelativePath(*ink)) {
        return texts::MANIFEST_UNSAFE_PATH;
    }
    // The time is read in the form of its version: nanoseconds alone, or seconds, a dot and nine
    // digits.
    const bool time = firstVersion ? ReadFirstVersionTime(f[3], e.mtime) : ReadTime(f[3], e.mtime);
    // The picture count is bounded by MAX_PAGE_PICTURES and each side of the first picture by
    // PICTURE_MAX_SIDE; the size must be a non-negative number that fits.
    if (!ReadNumber(f[2], e.size) || !time || !ReadNumberIn(f[8], e.pictures, 0, MAX_PAGE_PICTURES) ||
        !ReadNumberIn(f[9], e.firstPicture.width, 0, MAX_SIDE) ||
        !ReadNumberIn(f[10], e.firstPicture.height, 0, MAX_SIDE)) {
        return texts::MANIFEST_OUT_OF_RANGE;
    }
    // The header hash is checked as a 16-digit hash in both versions, because HeaderHash uses
    // FirstVersionHash.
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
    // First-version entries stop here with the default PICTURE_SVG format and no picture hashes.
    if (firstVersion) {
        return nullptr;
    }
    const std::optional<PictureFormat> format = PictureFormatFromName(f[13]);
    if (!format) {
        return texts::MANIFEST_DAMAGED;
    }
    e.pictureFormat = *format;
    // The field length is capped before the hashes are read, at one hash and a comma per picture:
    // 65000 × 65 = 4225000 bytes.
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
    // A first-version manifest has no kind line, so its kind stays at the default MANIFEST_SITE.
    if (!ReadLine(in, line)) {
        return std::nullopt;
    }
    ++number;
    Manifest manifest;
    if (line == FIRST_VERSION_LINE) {
        manifest.firstVersion = true;
        return manifest;
    }
    // The current version must follow its first line with exactly "kind", a tab and a known kind
    // word.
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

std::optional<ManifestKind> ManifestKindOf(std::istream& in)
{
    std::string line;
    size_t number = 0;
    const std::optional<Manifest> head = ReadHead(in, line, number);
    // A first-version manifest returns nothing here even though its head was read, because it
    // never stored a kind.
    if (!head || head->firstVersion) {
        return std::nullopt;
    }
    return head->kind;
}

std::optional<Manifest> ReadManifest(std::istream& in, const ManifestWarning& warn, const std::function<bool()>& stop)
{
    std::string line;
    // The number counts every line read, including the head's, so each warning names the line as
    // it appears in the file.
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
        // The stop callback is asked only on every 4096th line, to keep the cost low.
        if (++number % 4096 == 0 && stop && stop()) {
            return std::nullopt;
        }
        SplitFields(line, f);
        if (!settingsRead) {
            // The settings come first; without them nothing below can be trusted to match.
            std::optional<std::string> settings;
            // The first line after the head must be the settings line; without it the whole
            // manifest is rejected.
            if (f.size() != 2 || f[0] != "settings" || !(settings = UnescapeField(f[1]))) {
                return std::nullopt;
            }
            manifest->settings = *settings;
            settingsRead = true;
            continue;
        }
        // Index and folder lines exist only in the current version; in a first-version manifest
        // these words fall through to ReadEntry and are passed over as not being entries.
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
                // Folders go into a set, which sorts them and drops duplicates before they are
                // copied into manifest->folders.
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
    // Reaching the end of the stream is normal; a read error, or a manifest that ended before its
    // settings line, returns nothing.
    if (in.bad() || !settingsRead) {
        return std::nullopt;
    }
    manifest->folders.assign(folders.begin(), folders.end());
    return manifest;
}

} // namespace softkey
