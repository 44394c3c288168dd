// A page's content as every output reads it: runs of typed text, line breaks and pictures
// in writing order, without the strokes that show nothing.
#pragma once

#include "strokes/StrokePage.h"

#include <string_view>
#include <vector>

namespace softkey {

enum FlowKind {
    FLOW_RUN_START,  // a run of typed text opens
    FLOW_TEXT,       // what one key stroke typed
    FLOW_LINE_BREAK, // inside a run, or before the first text after a picture
    FLOW_RUN_END,    // the open run ends: a handwriting group follows, or the page ends
    FLOW_PICTURE,    // a handwriting group's picture, its own or an earlier group's
};

// The fields an item's kind does not name keep their defaults.
struct FlowItem {
    FlowKind kind = FLOW_TEXT;
    // FLOW_TEXT: the key layout's bytes (Shift_JIS), never empty; a view into the page's
    // content. Each key stroke's text is an item of its own, as outputs that convert text
    // piece by piece have always done.
    std::string_view text;
    // FLOW_RUN_START, FLOW_TEXT, FLOW_RUN_END: the size of the run, from the key layout.
    int fontSize = 0;
    // FLOW_RUN_END: the run is still open when the page ends, rather than ended by a group.
    bool pageEnd = false;
    // FLOW_PICTURE: the number shown, from 1 in the order the pictures first show; whether
    // the group shows an earlier group's picture again; the group whose picture is shown
    // (that earlier one for a reuse), as a stroke index and as the group itself.
    int picture = 0;
    bool reused = false;
    int stroke = -1;
    const CInkStrokes* group = nullptr;

    bool operator==(const FlowItem&) const = default;
};

using PageFlow = std::vector<FlowItem>;

// The flow of page, valid while page lives. A run opens at the first key stroke that types
// (or types nothing: a key stroke on no key still opens one) after the page's start or a
// handwriting group, holds the texts and line breaks up to the next group and ends there,
// whether that group shows a picture or lies on no earlier picture; every run that starts
// ends. Backspaces, the strokes they removed, the corner taps and the reuse keys are not
// in the flow.
PageFlow ReadPageFlow(const CStrokePage& page);

// How many pictures of its own the page has: the number of the last new one.
int CountPictures(const PageFlow& flow);

} // namespace softkey
