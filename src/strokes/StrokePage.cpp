// Splitting the points of a page into key strokes and handwriting groups, and the
// four corner taps that may open it.
//
// A pen-down on the key area or within KEY_AREA_MARGIN units of it starts a key stroke, which is
// exactly one trace. A pen-down elsewhere starts a handwriting group, or joins the
// group that is open; the group stays open across pen-ups until the next key stroke.
#include "strokes/StrokePage.h"

#include "strokes/KeyGrid.h"

#include <span>
#include <stdexcept>
#include <string>

namespace softkey {

CStrokePage::CStrokePage(const InkPoint* inkPoints, int count, std::unique_ptr<CKeyLayout> pageLayout)
    : layout(std::move(pageLayout)), pointCount(inkPoints && count > 0 ? count : 0)
{
    BuildStrokes(inkPoints, pointCount);
    CheckLeadingFour();
    content = BuildPageContent(*layout, strokes);
}

const CInkStrokes& CStrokePage::GetHandwriting(int stroke) const
{
    const CInkStrokes* group = nullptr;
    if (stroke >= 0 && static_cast<size_t>(stroke) < strokes.size()) {
        group = AsHandwriting(*strokes[static_cast<size_t>(stroke)]);
    }
    if (group == nullptr) {
        throw std::out_of_range("stroke " + std::to_string(stroke) + " is no handwriting group of the page");
    }
    return *group;
}

bool CStrokePage::IsLineAdvance(const CStrokes& group, const InkPoint& p)
{
    const Rect& b = group.GetBounds();
    // Taken unsigned, the difference is also huge when p lies right of the group's
    // right edge, so such a pen-down counts as far enough to the left.
    const auto leftOfRightEdge = static_cast<uint32_t>(static_cast<int64_t>(b.bottom) - p.y);
    const bool justBelow = int64_t{b.left} - LINE_ADVANCE_DX < p.x && p.x < b.left;
    return leftOfRightEdge > LINE_ADVANCE_MIN_RETURN && justBelow;
}

void CStrokePage::BuildStrokes(const InkPoint* points, int count)
{
    std::unique_ptr<CStrokes> current;
    bool groupOpen = false; // the current stroke is a group that stays open across pen-ups
    int dx = 0;
    int dy = 0;
    auto close = [&] {
        if (current) {
            strokes.push_back(std::move(current));
        }
    };

    for (const InkPoint& p : std::span(points, static_cast<size_t>(count))) {
        switch (p.kind) {
        case INK_PEN_DOWN:
            if (layout->InKeyArea(p.x, p.y) || layout->NearKeyArea(p.x, p.y)) {
                close();
                current = std::make_unique<CKbStrokes>();
                current->AddPoint(p);
                groupOpen = false;
            } else {
                if (!current) {
                    auto group = std::make_unique<CInkStrokes>();
                    if (layout->imageDivisor > 0) {
                        group->scaleDivisor = layout->imageDivisor;
                    }
                    current = std::move(group);
                    dx = 0;
                    dy = 0;
                } else if (IsLineAdvance(*current, p)) {
                    // The offsets stay for the rest of the group; they do not add up.
                    dx = LINE_ADVANCE_DX;
                    dy = LINE_ADVANCE_DY;
                }
                current->AddPointOffset(p, dx, dy);
                groupOpen = true;
            }
            break;
        case INK_PEN_MOVE:
            if (current) {
                current->AddPointOffset(p, dx, dy);
            }
            break;
        case INK_PEN_UP:
            if (current) {
                current->AddPoint(p); // pen-up points are never shifted
                if (!groupOpen) {
                    close();
                }
            }
            break;
        default:
            break;
        }
    }
    close();
}

// Four key strokes that open the page around the key area re-fit its keys (KeyGrid.h)
// and type nothing themselves.
void CStrokePage::CheckLeadingFour()
{
    // The rule needs the four strokes and at least one more.
    if (strokes.size() <= 4) {
        return;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (!strokes[i]->IsKeyStroke()) {
            return;
        }
    }
    if (RegridKeys(*layout, *strokes[0], *strokes[1], *strokes[2], *strokes[3])) {
        for (size_t i = 0; i < 4; ++i) {
            strokes[i]->active = false;
        }
    }
}

} // namespace softkey
