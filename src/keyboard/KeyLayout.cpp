// Reading and writing softKB.skb, and the key-area tests.
//
// The file: comment lines start with "#"; the first other line is the header of seven
// quoted integers; each further line is a key: four quoted integers (left, top, right,
// bottom), then nine quoted outputs. Reading stops at the first line that does not
// start with a quoted number.
#include "keyboard/KeyLayout.h"

#include "keyboard/KeyLineParser.h"
#include "platform/AtomicFile.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <system_error>

namespace softkey {

namespace {

// An offset moves a key at most to the limits of the 32-bit coordinates: a key pushed
// past them stops there, flat, rather than wrapping round to the far side, where its
// rectangle would span the whole sheet and take every stroke for a key stroke.
int32_t ClampedAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

bool CKeyLayout::Load(const std::filesystem::path& folder, bool applyOffset, IMessages& messages)
{
    return LoadFile(folder / KEY_FILE_NAME, applyOffset, messages);
}

bool CKeyLayout::LoadFile(const std::filesystem::path& file, bool applyOffset, IMessages& messages)
{
    std::string content;
    std::string reason;
    if (!ReadWholeFile(PathToUtf8(file), content, MAX_SETTINGS_FILE_BYTES, &reason)) {
        messages.ShowMessage(WithReason(texts::LAYOUT_OPEN_FAILED, reason), MessageIcon::Warning);
        return false;
    }
    const int ignored = LoadFromText(content, applyOffset);
    if (ignored > 0) {
        messages.ShowMessage(FillIn(texts::KEYS_IGNORED, {std::to_string(MAX_KEYS), std::to_string(ignored)}),
                             MessageIcon::Warning);
    }
    // Every stroke of every page would be taken as handwriting.
    if (keyCount == 0) {
        messages.ShowMessage(texts::NO_KEYS, MessageIcon::Warning);
    }
    return true;
}

int CKeyLayout::LoadFromText(std::string_view content, bool applyOffset)
{
    const std::vector<std::string_view> lines = SplitLines(content);
    size_t next = 0;
    headerComments.clear();
    while (next < lines.size() && !lines[next].empty() && lines[next][0] == '#') {
        headerComments += lines[next];
        headerComments += "\r\n";
        ++next;
    }
    // End of file leaves an empty header line, which changes nothing.
    const std::string_view header = next < lines.size() ? lines[next++] : std::string_view();
    int32_t* headerValues[] = {&offsetX, &offsetY, &gridColumns, &gridRows, &keyPointRule, &fontSize, &imageDivisor};
    int32_t values[7];
    const int read = MatchQuotedNumbers(header, values, 7);
    for (int i = 0; i < read; ++i) {
        *headerValues[i] = values[i];
    }
    if (imageDivisor < 1 || imageDivisor > 20) {
        imageDivisor = 10;
    }

    keyArea = Rect{};
    int n = 0;
    int ignored = 0;
    for (; next < lines.size(); ++next) {
        const std::string_view line = lines[next];
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        const KeyLineMatch match = MatchKeyLine(line);
        if (match.numbers == 0) {
            break;
        }
        if (n == MAX_KEYS) {
            ++ignored;
            continue;
        }
        KeyEntry& key = keys[static_cast<size_t>(n)];
        SplitOutputs(match.outputs, key);
        Rect rect{match.rect[0], match.rect[1], match.rect[2], match.rect[3]};
        if (applyOffset) {
            rect.left = ClampedAdd(rect.left, offsetX);
            rect.right = ClampedAdd(rect.right, offsetX);
            rect.top = ClampedAdd(rect.top, offsetY);
            rect.bottom = ClampedAdd(rect.bottom, offsetY);
        }
        key.rect = rect.Normalized();
        keyArea = UnionRect(keyArea, key.rect);
        ++n;
    }
    keyCount = n;
    return ignored;
}

std::string CKeyLayout::SaveToText() const
{
    std::string text = headerComments;
    char line[256];
    std::snprintf(line, sizeof line, "\"%d\",\"%d\",\"%d\",\"%d\",\"%d\",\"%d\",\"%d\"\r\n", offsetX, offsetY,
                  gridColumns, gridRows, keyPointRule, fontSize, imageDivisor);
    text += line;
    for (int k = 0; k < keyCount && k < MAX_KEYS; ++k) {
        const KeyEntry& key = keys[static_cast<size_t>(k)];
        std::snprintf(line, sizeof line, "\"%d\",\"%d\",\"%d\",\"%d\"", key.rect.left, key.rect.top, key.rect.right,
                      key.rect.bottom);
        text += line;
        for (const std::string& output : key.outputs) {
            text += ',';
            text += QuoteField(output);
        }
        text += "\r\n";
    }
    return text;
}

bool CKeyLayout::Save(const std::filesystem::path& folder, IMessages& messages) const
{
    const std::filesystem::path current = folder / KEY_FILE_NAME;
    const std::filesystem::path backup = folder / KEY_FILE_BACKUP;
    PendingFile fresh;
    if (!fresh.Create(PathToUtf8(current))) {
        messages.ShowMessage(WithReason(texts::LAYOUT_WRITE_OPEN_FAILED, fresh.Error()), MessageIcon::Warning);
        return false;
    }
    if (!fresh.Sink().Write(SaveToText()) || !fresh.Finish()) {
        messages.ShowMessage(WithReason(texts::LAYOUT_WRITE_FAILED, fresh.Error()), MessageIcon::Warning);
        return false;
    }

    // softKB.skb never disappears: the backup is a second name (or a copy) of the old
    // file, and the new content takes the name in one atomic rename.
    std::error_code ec;
    RemoveWrittenFile(PathToUtf8(backup));
    if (std::filesystem::is_regular_file(current, ec)) {
        std::filesystem::create_hard_link(current, backup, ec);
        if (ec) {
            std::filesystem::copy_file(current, backup, std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    if (!fresh.Commit(REPLACE_EXISTING)) {
        messages.ShowMessage(WithReason(texts::LAYOUT_WRITE_FAILED, fresh.Error()), MessageIcon::Warning);
        return false;
    }
    SyncFileSystem(PathToUtf8(folder));
    return true;
}

std::unique_ptr<CKeyLayout> CKeyLayout::Clone() const
{
    return std::unique_ptr<CKeyLayout>(new CKeyLayout(*this));
}

bool CKeyLayout::InKeyArea(int x, int y) const
{
    return keyArea.Contains(x, y);
}

bool CKeyLayout::NearKeyArea(int x, int y) const
{
    return keyArea.ContainsWithin(x, y, KEY_AREA_MARGIN);
}

} // namespace softkey
