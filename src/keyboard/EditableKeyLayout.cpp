// The editability file keydef.skb: one line per key, nine single characters separated
// by commas; "1" locks the output of that position.
#include "keyboard/EditableKeyLayout.h"

#include "keyboard/KeyLineParser.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

namespace softkey {

CEditableKeyLayout::CEditableKeyLayout()
{
    for (auto& flags : editFlags) {
        flags.fill('0');
    }
}

bool CEditableKeyLayout::LoadEditFlags(const std::filesystem::path& folder, IMessages& messages)
{
    std::string content;
    std::string reason;
    if (!ReadWholeFile(PathToUtf8(folder / KEY_FLAGS_FILE_NAME), content, MAX_SETTINGS_FILE_BYTES, &reason)) {
        messages.ShowMessage(WithReason(texts::FLAGS_OPEN_FAILED, reason), MessageIcon::Warning);
        return false;
    }
    LoadEditFlagsFromText(content);
    return true;
}

void CEditableKeyLayout::LoadEditFlagsFromText(std::string_view content)
{
    const std::vector<std::string_view> lines = SplitLines(content);
    for (size_t k = 0; k < lines.size() && k < MAX_KEYS; ++k) {
        // A short line sets only the flags it holds; an empty line ends the reading.
        if (MatchFlagLine(lines[k], editFlags[k].data()) == 0) {
            break;
        }
    }
}

bool CEditableKeyLayout::CanStoreOutput(std::string_view output)
{
    return output.size() <= 1 || output.find('"') == std::string_view::npos;
}

std::unique_ptr<CKeyLayout> WithHeaderOffsets(const CKeyLayout& edited)
{
    auto placed = std::make_unique<CKeyLayout>();
    placed->LoadFromText(edited.SaveToText(), true);
    return placed;
}

bool CEditableKeyLayout::SaveIfModified(const std::filesystem::path& folder, IMessages& messages) const
{
    return modified ? Save(folder, messages) : true;
}

} // namespace softkey
