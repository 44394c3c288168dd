// Reading a page's items as runs of text, line breaks and pictures.
#include "strokes/PageFlow.h"

#include <algorithm>

namespace softkey {

namespace {

FlowItem Item(FlowKind kind, int fontSize = 0)
{
    FlowItem item;
    item.kind = kind;
    item.fontSize = fontSize;
    return item;
}

} // namespace

PageFlow ReadPageFlow(const CStrokePage& page)
{
    PageFlow flow;
    // A run's size is fixed by the text item that opens it; later texts in the run carry that
    // size, not their own. -1 marks no open run, since any size from the layout is taken as it
    // comes.
    int openFont = -1; // the size of the run that is open, or -1
    // Ends only an open run, so consecutive groups add no extra ends; only the final call marks
    // the end as the page's.
    const auto endRun = [&](bool pageEnd) {
        if (openFont >= 0) {
            FlowItem& end = flow.emplace_back(Item(FLOW_RUN_END, openFont));
            end.pageEnd = pageEnd;
            openFont = -1;
        }
    };
    const auto picture = [&](const PageItem& item, int stroke, bool reused) {
        FlowItem& shown = flow.emplace_back(Item(FLOW_PICTURE));
        shown.picture = item.picture;
        shown.reused = reused;
        shown.stroke = stroke;
        // Throws std::out_of_range when the stroke index names no handwriting group.
        shown.group = &page.GetHandwriting(stroke);
    };
    for (const PageItem& item : page.GetContent()) {
        switch (item.kind) {
        case ITEM_TEXT:
            if (openFont < 0) {
                openFont = item.fontSize;
                flow.push_back(Item(FLOW_RUN_START, openFont));
            }
            // Empty texts still open the run but add no item, so FLOW_TEXT never holds an empty
            // view.
            if (!item.text.empty()) {
                flow.emplace_back(Item(FLOW_TEXT, openFont)).text = item.text;
            }
            break;
        // Opens no run: after a picture it comes before the next run's start.
        case ITEM_LINE_BREAK:
            flow.push_back(Item(FLOW_LINE_BREAK));
            break;
        case ITEM_REUSE_MARK:
        case ITEM_BACKSPACE:
        case ITEM_REMOVED:
        case ITEM_ALIGNMENT:
            break;
        case ITEM_REUSE_MISSING:
            endRun(false);
            break;
        case ITEM_REUSE:
            endRun(false);
            picture(item, item.source, true);
            break;
        case ITEM_PICTURE:
            endRun(false);
            picture(item, item.stroke, false);
            break;
        }
    }
    endRun(true);
    return flow;
}

int CountPictures(const PageFlow& flow)
{
    int pictures = 0;
    for (const FlowItem& item : flow) {
        // Reuses repeat earlier numbers and are skipped. New pictures are numbered 1, 2, 3 in
        // turn, so the largest is their count: pictures 1 and 2 plus a reuse of 1 give 2.
        if (item.kind == FLOW_PICTURE && !item.reused) {
            pictures = std::max(pictures, item.picture);
        }
    }
    return pictures;
}

} // namespace softkey
