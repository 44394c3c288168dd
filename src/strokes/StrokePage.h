// The page of one ink file: its points split into key strokes and handwriting groups
// in writing order, with its own copy of the key layout.
#pragma once

#include "ink/InkPoint.h"
#include "keyboard/KeyLayout.h"
#include "strokes/PageContent.h"
#include "strokes/Strokes.h"

#include <memory>
#include <vector>

namespace softkey {

class CStrokePage {
public:
    // Takes the layout copy, builds the strokes from the points (each stroke keeps its
    // own copy of its points, so the caller's may go once this returns), applies the
    // four-corner rule and builds the page's content.
    CStrokePage(const InkPoint* points, int count, std::unique_ptr<CKeyLayout> layout);

    CKeyLayout& GetLayout() { return *layout; }
    const CKeyLayout& GetLayout() const { return *layout; }
    const std::vector<std::unique_ptr<CStrokes>>& GetStrokes() const { return strokes; }
    int GetPointCount() const { return pointCount; }

    // The handwriting group of stroke index `stroke`, as a picture item names it. Throws
    // std::out_of_range when the index is past the strokes or names a key stroke: an item
    // that does is a fault of the content, not of the ink file.
    const CInkStrokes& GetHandwriting(int stroke) const;

    // The page's items in writing order.
    const PageContent& GetContent() const { return content; }

    // Whether a pen-down at p, away from the keys, starts a new line of the open group:
    // just below the group (less than LINE_ADVANCE_DX under its lowest point) and more
    // than LINE_ADVANCE_MIN_RETURN to the left of its right edge. The rest of the group is
    // then shifted by LINE_ADVANCE_DX and LINE_ADVANCE_DY.
    static bool IsLineAdvance(const CStrokes& group, const InkPoint& p);

    static constexpr int LINE_ADVANCE_DX = 423;
    static constexpr int LINE_ADVANCE_DY = 6674;
    // How far back toward the start of the line, at least, a new line begins: a pen-down
    // just below the group but nearer its right edge goes on with the same line.
    static constexpr int LINE_ADVANCE_MIN_RETURN = 5875;

private:
    void BuildStrokes(const InkPoint* points, int count);
    void CheckLeadingFour();

    std::unique_ptr<CKeyLayout> layout;
    int pointCount = 0;
    std::vector<std::unique_ptr<CStrokes>> strokes;
    PageContent content;
};

} // namespace softkey
