// The keys of the keyboard sheet, their nine outputs and the settings of softKB.skb.
#pragma once

#include "geometry/Rect.h"
#include "platform/Messages.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace softkey {

enum InputMode { MODE_HIRAGANA = 0, MODE_KATAKANA = 1, MODE_HANKAKU = 2 };
enum Gesture { GESTURE_NONE = 0, GESTURE_TAP = 1, GESTURE_UP = 2, GESTURE_DOWN = 3 };

constexpr int KEY_OUTPUT_COUNT = 9;
constexpr int MAX_KEYS = 200;
// A pen-down this close to the key area still starts a key stroke.
constexpr int KEY_AREA_MARGIN = 200;

// The modes and gestures a key has an output for, in the order the outputs are stored.
inline constexpr InputMode INPUT_MODES[] = {MODE_HIRAGANA, MODE_KATAKANA, MODE_HANKAKU};
inline constexpr Gesture KEY_GESTURES[] = {GESTURE_TAP, GESTURE_UP, GESTURE_DOWN};

// Where a key keeps its output for a mode and a gesture (not GESTURE_NONE): the tap,
// bottom-to-top and top-to-bottom outputs of hiragana mode first, then those of
// katakana, then those of half-width mode, as softKB.skb lists them.
constexpr int OutputIndex(int mode, int gesture)
{
    return 3 * mode + (gesture - 1);
}

// One key: its rectangle and nine outputs (Shift_JIS byte strings; control tokens such
// as "<BS>" stored verbatim; empty produces nothing).
struct KeyEntry {
    Rect rect;
    std::array<std::string, KEY_OUTPUT_COUNT> outputs;

    const std::string& Output(int mode, int gesture) const
    {
        return outputs[static_cast<size_t>(OutputIndex(mode, gesture))];
    }
    std::string& Output(int mode, int gesture) { return outputs[static_cast<size_t>(OutputIndex(mode, gesture))]; }

    bool operator==(const KeyEntry&) const = default;
};

inline constexpr const char* KEY_FILE_NAME = "softKB.skb";
inline constexpr const char* KEY_FILE_BACKUP = "softKB.skb.bak";

class CKeyLayout {
public:
    CKeyLayout() = default;
    virtual ~CKeyLayout() = default;
    CKeyLayout& operator=(const CKeyLayout&) = delete;

    // Reads softKB.skb from folder. False, after a warning, only when the file cannot
    // be opened, is no regular file or holds more than MAX_SETTINGS_FILE_BYTES; the
    // layout is then unchanged. With applyOffset the header offsets move
    // every key. Malformed content is never reported, but a file without keys, or with
    // key lines past the MAX_KEYS-th (which are ignored), is loaded after a warning.
    bool Load(const std::filesystem::path& folder, bool applyOffset, IMessages& messages);
    // The same for a layout file of any name.
    bool LoadFile(const std::filesystem::path& file, bool applyOffset, IMessages& messages);
    // The reading of the file's content, as Load does it. Returns how many key lines past
    // the MAX_KEYS-th were ignored.
    int LoadFromText(std::string_view content, bool applyOffset);

    // Writes keys 0 to keyCount - 1 and the header to a new file in folder, then puts it in
    // place of softKB.skb there with one rename, keeping the previous file as
    // softKB.skb.bak. False, after a warning with the system's reason, when the new file
    // cannot be written completely or put in place; softKB.skb then still holds its old
    // content.
    bool Save(const std::filesystem::path& folder, IMessages& messages) const;
    // The content Save writes: CR LF line ends, the comment lines that stood before the
    // header line first, as they were read.
    std::string SaveToText() const;

    // A new, independent plain layout equal in every field, all 200 slots included.
    std::unique_ptr<CKeyLayout> Clone() const;

    bool InKeyArea(int x, int y) const;
    // In the key area grown by KEY_AREA_MARGIN on every side (also when the area is empty).
    bool NearKeyArea(int x, int y) const;

    int32_t keyCount = 0;
    // The seven header values, in file order.
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t gridColumns = 0;
    int32_t gridRows = 0;
    int32_t keyPointRule = 0;
    int32_t fontSize = 0;
    int32_t imageDivisor = 10;
    std::array<KeyEntry, MAX_KEYS> keys; // the first keyCount are the keys of the file
    Rect keyArea;
    // The comment lines before the header line, each ended by CR LF; Save writes them back.
    std::string headerComments;

protected:
    // Copies only through Clone.
    CKeyLayout(const CKeyLayout&) = default;
};

} // namespace softkey
