// The help page the window opens names what the window shows: its buttons, menu entries,
// columns and row states, and the words of the sheet's control keys, in the texts the
// window itself uses, so that a renamed entry shows here before it leaves the help behind.
#include "TestSupport.h"

#include "app/Artwork.h"
#include "keyboard/KeyLabels.h"
#include "platform/Texts.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

TEST(HelpPage, NamesWhatTheWindowShows)
{
    const std::string help = test::ReadFile(std::string(SOFTKEY_SOURCE_DIR) + "/data/help.html");
    std::vector<std::string> named;
    for (const Bitmap& bitmap : BITMAPS) {
        if (bitmap.text && bitmap.id < IDB_MODE_HIRAGANA) { // the buttons, not the mode labels
            named.push_back(bitmap.text);
        }
    }
    for (const char* text :
         {texts::ADD_FILES, texts::SHOW_READ_RESULT_ACTION, texts::PRINT_SHEET_ACTION, texts::PAGE_STYLE_MENU,
          texts::PAGE_STYLE_CLASSIC, texts::PAGE_STYLE_MODERN, texts::PICTURES_MENU, texts::LIST_COLUMN_FILE,
          texts::LIST_COLUMN_STATE, texts::STATE_NOT_CONVERTED, texts::STATE_CONVERTED, texts::STATE_CANCELLED,
          texts::STATE_INVALID, texts::STATE_FAILED, texts::CONVERT_INTO_FOLDER, texts::MAKE_NOTEBOOK,
          texts::NOTEBOOK_STOP, texts::EXPORT_NOTEBOOK_PDF, texts::EXPORT_NOTEBOOK_MARKDOWN}) {
        named.push_back(text);
    }
    for (const char* token : {"<HIRA>", "<KANA>", "<HAN>", "<REUSE>", "<BS>", "<BR>", " "}) {
        named.push_back("<kbd>" + KeyLabel(token) + "</kbd>");
    }
    named.push_back("<kbd>Ctrl</kbd>+<kbd>O</kbd>");
    named.push_back("<kbd>Delete</kbd>");
    for (const char* option : {"--pictures", "--page-style", "--overlay", "--unit-mm", "--paper"}) {
        named.push_back(option);
    }
    for (const std::string& text : named) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    // The mode key is called what the sheet prints on it.
    EXPECT_EQ(help.find("<kbd>かな</kbd>"), std::string::npos);
}

} // namespace
} // namespace softkey
