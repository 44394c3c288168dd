// The page of one ink file: its points split into key strokes and handwriting groups
// in writing order, with its own copy of the key layout.
#pragma once

#include "ink/InkPoint.h"
#include "keyboard/KeyLayout.h"
#include "platform/Messages.h"
#include "strokes/Strokes.h"

#include <memory>
#include <string>
#include <vector>

namespace softkey {

class CStrokePage {
public:
    // Takes the layout copy, builds the strokes from the points (each stroke keeps its
    // own copy of its points, so the caller's may go once this returns), applies the
    // four-corner rule and sets the layout copy to hiragana.
    CStrokePage(const InkPoint* points, int count, std::unique_ptr<CKeyLayout> layout);

    CKeyLayout& GetLayout() { return *layout; }
    const CKeyLayout& GetLayout() const { return *layout; }
    const std::vector<std::unique_ptr<CStrokes>>& GetStrokes() const { return strokes; }
    int GetPointCount() const { return pointCount; }

    // Writes the HTML page and, in a folder beside it named after imageStem, the
    // pictures of its handwriting. True when the page was written to its end (also
    // when a picture failed and the page was cut short there); false after a warning
    // when the page or the folder cannot be made or writing the page fails.
    bool WriteHtmlPage(const std::string& pagePath, const std::string& imageStem, IMessages& messages);

    // Whether a pen-down at p, away from the keys, starts a new line of the open group.
    static bool IsLineAdvance(const CStrokes& group, const InkPoint& p);

    static constexpr int LINE_ADVANCE_DX = 423;
    static constexpr int LINE_ADVANCE_DY = 6674;

    static constexpr const char* MSG_PAGE_OPEN_FAILED = "出力するHTMLファイルのOPENに失敗しました";
    static constexpr const char* MSG_FOLDER_FAILED = "画像ファイル用ディレクトリの作成でエラーが発生しました";
    static constexpr const char* MSG_PICTURES_FAILED = "画像ファイルの出力中でエラーが発生しました";
    static constexpr const char* MSG_PAGE_WRITE_FAILED = "HTMLファイルの出力中でエラーが発生しました";

private:
    void BuildStrokes(const InkPoint* points, int count);
    void CheckLeadingFour();
    void ResetImageFlags();
    void ApplyBackspaces();
    CInkStrokes* FindReuseTarget(size_t index) const;

    std::unique_ptr<CKeyLayout> layout;
    int pointCount = 0;
    std::vector<std::unique_ptr<CStrokes>> strokes;
};

} // namespace softkey
