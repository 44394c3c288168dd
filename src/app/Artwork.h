// The window's artwork as the window and its generator both know it: the bitmaps by id,
// their sizes and the words on them, and the panel colour. Plain data, without Qt, so
// that the generator, the window and the tests read one table.
#pragma once

#include <array>
#include <cstdint>

namespace softkey {

enum BitmapId {
    IDB_EXIT = 133,
    IDB_HELP = 134,
    IDB_SETTINGS = 135,
    IDB_CONVERT = 136,
    IDB_REMOVE = 137,
    IDB_EDIT = 139,
    IDB_SETUP_CANCEL = 140,
    IDB_SAVE = 141,
    IDB_CONFIRM = 143,
    IDB_EDIT_CANCEL = 144,
    IDB_MARK_TAP = 146, // the gesture marks: tap, bottom to top, top to bottom
    IDB_MARK_UP = 147,
    IDB_MARK_DOWN = 148,
    IDB_HEADER_FIRST = 149, // 149 to 157: the headers of the nine outputs, in output order
    IDB_MODE_HIRAGANA = 158,
    IDB_MODE_KATAKANA = 159,
    IDB_MODE_HANKAKU = 160,
};

struct Bitmap {
    int id;
    int width;
    int height;
    // The words on a button or label, which are also the button's text and accessible
    // name; null for the pictures that carry no words of their own.
    const char* text;
};

inline constexpr std::array<Bitmap, 25> BITMAPS{{
    {IDB_EXIT, 87, 34, "終了"},
    {IDB_HELP, 87, 34, "ヘルプ"},
    {IDB_SETTINGS, 86, 34, "キー設定"},
    {IDB_CONVERT, 86, 34, "HTML変換"},
    {IDB_REMOVE, 140, 34, "リストから除く"},
    {IDB_EDIT, 87, 34, "編集"},
    {IDB_SETUP_CANCEL, 87, 34, "キャンセル"},
    {IDB_SAVE, 87, 34, "保存・終了"},
    {IDB_CONFIRM, 87, 34, "変更確定"},
    {IDB_EDIT_CANCEL, 87, 34, "キャンセル"},
    {IDB_MARK_TAP, 24, 24, nullptr},
    {IDB_MARK_UP, 24, 25, nullptr},
    {IDB_MARK_DOWN, 24, 24, nullptr},
    {149, 69, 33, nullptr},
    {150, 69, 33, nullptr},
    {151, 68, 33, nullptr},
    {152, 69, 33, nullptr},
    {153, 69, 33, nullptr},
    {154, 68, 33, nullptr},
    {155, 69, 33, nullptr},
    {156, 69, 33, nullptr},
    {157, 68, 33, nullptr},
    {IDB_MODE_HIRAGANA, 162, 26, "ひらがな モード"},
    {IDB_MODE_KATAKANA, 161, 26, "カタカナ モード"},
    {IDB_MODE_HANKAKU, 162, 26, "半角 モード"},
}};

// The entry of a bitmap id; the generator and the tests only ask for ids of the table.
constexpr const Bitmap& FindBitmap(int id)
{
    for (const Bitmap& bitmap : BITMAPS) {
        if (bitmap.id == id) {
            return bitmap;
        }
    }
    return BITMAPS[0];
}

// The backgrounds in the working folder, drawn 1:1.
struct Background {
    const char* file;
    int width;
    int height;
};
inline constexpr Background MAIN_SKIN{"skin.bmp", 600, 600};
inline constexpr Background SETUP_SKIN{"skinsetup.bmp", 800, 600};

// The light blue of the lists, the key edit panels and the pictures beside them.
struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
inline constexpr Rgb PANEL_RGB{173, 230, 255};

} // namespace softkey
