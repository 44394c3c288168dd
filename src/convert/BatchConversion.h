// The conversion run over every listed ink file, shared by the window and the
// command line.
#pragma once

#include "keyboard/KeyLayout.h"
#include "platform/Platform.h"
#include "strokes/StrokePage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace softkey {

inline constexpr const char* STATE_NOT_CONVERTED = "未変換";
inline constexpr const char* STATE_CONVERTED = "変換済み";
inline constexpr const char* STATE_CANCELLED = "キャンセル";
inline constexpr const char* STATE_INVALID = "不正ファイル";
// The page writer failed after telling the user why.
inline constexpr const char* STATE_FAILED = "変換失敗";

// One row of the conversion list.
struct ConversionRow {
    std::string inkPath;  // full path of the ink file
    std::string state;    // one of the state texts
    std::string pagePath; // full path of the page written for it; empty until then
};

// Slot i belongs to row i of the last run: a page, or null for a file not read.
using PageArray = std::vector<std::unique_ptr<CStrokePage>>;

struct ConversionHooks {
    std::function<void(size_t row)> rowStarted;  // the window selects and repaints the row
    std::function<void(size_t row)> rowFinished; // the command line reports the row
};

// Converts every row in order. When hintShown is set or there are no rows, tells the
// user there is nothing to convert and returns false, leaving the pages of the last
// run. Otherwise the pages of the last run are deleted first. Each page starts from a
// copy of the layout as the page before it in the same run left it, so a key grid
// re-fitted in one file holds for the files after it.
bool OnConvert(std::vector<ConversionRow>& rows, bool hintShown, const CKeyLayout& layout, PageArray& pages,
               IPlatform& platform, const ConversionHooks& hooks = {});

void ClearPages(PageArray& pages);

inline constexpr const char* MSG_NOTHING_TO_CONVERT = "Trelvoのファイルをドラッグ＆ドロップし、変換ボタンを押してください。";

} // namespace softkey
