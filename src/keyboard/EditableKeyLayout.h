// The layout as the settings dialog edits it: keys plus the editability flags of
// keydef.skb and a record of whether a key was changed.
#pragma once

#include "keyboard/KeyLayout.h"

#include <array>
#include <string_view>

namespace softkey {

inline constexpr const char* KEY_FLAGS_FILE_NAME = "keydef.skb";
// The key files, the layout first; they live in one folder.
inline constexpr const char* KEY_FILES[] = {KEY_FILE_NAME, KEY_FLAGS_FILE_NAME};

class CEditableKeyLayout : public CKeyLayout {
public:
    CEditableKeyLayout();

    // Reads keydef.skb from folder. False, after a warning, only when the file cannot
    // be opened, is no regular file or holds more than MAX_SETTINGS_FILE_BYTES; the
    // flags are then unchanged.
    bool LoadEditFlags(const std::filesystem::path& folder, IMessages& messages);
    void LoadEditFlagsFromText(std::string_view content);

    // The nine flag characters of a key; "1" locks an output. The caller keeps the
    // index within 0 to 199.
    std::string_view GetEditFlags(int index) const
    {
        return {editFlags[static_cast<size_t>(index)].data(), KEY_OUTPUT_COUNT};
    }
    static bool IsLocked(char flag) { return flag == '1'; }

    // Writes softKB.skb into folder (through Save) only when a key was edited.
    bool SaveIfModified(const std::filesystem::path& folder, IMessages& messages) const;

    // Whether softKB.skb can hold output (Shift_JIS bytes) and give it back as it was:
    // a field is written between double quotes as it stands, so a double quote can only
    // be the whole output.
    static bool CanStoreOutput(std::string_view output);

    // Set each time the key edit dialog closes with OK; never cleared.
    bool modified = false;
    // Flags that no line of keydef.skb sets are "0" (editable).
    std::array<std::array<char, KEY_OUTPUT_COUNT>, MAX_KEYS> editFlags;
};

// The keys of edited as the converter places them: edited written out and read back
// with the header's offsets added to every key, as Load with applyOffset reads the file
// once it is saved. edited itself is left as it is.
std::unique_ptr<CKeyLayout> WithHeaderOffsets(const CKeyLayout& edited);

} // namespace softkey
