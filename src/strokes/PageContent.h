// What a page says, apart from how it is written: one item per stroke in writing order,
// with what the stroke became. The page writer prints the items; the overlay of what was
// read draws them, so the two never disagree.
#pragma once

#include "keyboard/KeyLayout.h"
#include "strokes/Strokes.h"

#include <memory>
#include <string>
#include <vector>

namespace softkey {

enum PageItemKind {
    ITEM_TEXT,          // typed text, set in fontSize; empty for a key that types nothing
    ITEM_LINE_BREAK,    // a <BR> key
    ITEM_REUSE_MARK,    // a <REUSE> key: the next handwriting shows an earlier picture
    ITEM_BACKSPACE,     // a <BS> key; source is the key stroke it removed, if any
    ITEM_REMOVED,       // a key stroke that the <BS> key `source` removed
    ITEM_ALIGNMENT,     // one of the four corner taps that re-fitted the key grid
    ITEM_PICTURE,       // a handwriting group, shown as the new picture number `picture`
    ITEM_REUSE,         // a handwriting group showing picture `picture` of group source again
    ITEM_REUSE_MISSING, // a handwriting group marked for reuse that lies on no earlier picture
};

struct PageItem {
    PageItemKind kind = ITEM_TEXT;
    int stroke = 0;  // the stroke the item stands for, an index into the page's strokes
    int source = -1; // the other stroke it involves, or -1
    std::string text;
    int fontSize = 0;
    int picture = 0; // numbered from 1 in the order the pictures first show
    // Key strokes: the key hit (-1 for none), the gesture and that key's output, as the
    // stroke was read (a removed stroke as the backspaces read it).
    int key = -1;
    int gesture = GESTURE_NONE;
    std::string output;

    bool operator==(const PageItem&) const = default;
};

using PageContent = std::vector<PageItem>;

// Builds the content of a page's strokes, marking them on the way: a <BS> key and the
// key stroke it removes become inactive, and a group that shows an earlier picture
// becomes a reuse reference. Item i stands for stroke i. Key strokes are read twice,
// each time from hiragana: once for the backspaces, then for the text of what remains.
PageContent BuildPageContent(const CKeyLayout& layout, std::vector<std::unique_ptr<CStrokes>>& strokes);

} // namespace softkey
