// Placing the overlay's labels where they hide no stroke.
#include "drawing/OverlayLabels.h"

#include "drawing/CairoText.h"
#include "keyboard/KeyLabels.h"

#include <algorithm>

namespace softkey::overlay {

namespace {

// Place also takes the chosen box, so no later label can choose it as free.
Label PlaceLabel(CLabelPlaces& places, const std::string& text, double size, Colour colour, bool struck,
                 const std::vector<PixelBox>& candidates)
{
    return Label{text, places.Place(candidates), size, colour, struck};
}

// Any other gesture value gets no mark.
const char* GestureMark(int gesture)
{
    switch (gesture) {
    case GESTURE_UP:
        return "↗";
    case GESTURE_DOWN:
        return "↙";
    case GESTURE_TAP:
        return "・";
    default:
        return "";
    }
}

// What a key stroke typed, or the word of the control it was.
std::string KeyStrokeLabel(const PageItem& item)
{
    // A negative key means the stroke hit no key.
    if (item.key < 0) {
        return std::string(GestureMark(item.gesture)) + "キーなし";
    }
    return std::string(GestureMark(item.gesture)) + KeyLabel(item.output);
}

} // namespace

void TakeTrace(CLabelPlaces& places, const Frame& f, const CStrokes& stroke, double width)
{
    // Each line is taken with the width it is drawn in, plus the gap TakeLine adds.
    ForEachLine(f, stroke, [&](double x0, double y0, double x1, double y1) { places.TakeLine(x0, y0, x1, y1, width); });
}

void PlaceItemLabels(cairo_t* cr, const Frame& f, const CStrokePage& page, CLabelPlaces& places,
                     std::vector<Label>& labels)
{
    const auto& strokes = page.GetStrokes();
    // Alignment taps are numbered 1, 2 and so on in content order. A tap without bounds is skipped
    // before it takes a number.
    int alignment = 0;
    for (const PageItem& item : page.GetContent()) {
        const CStrokes& stroke = *strokes[static_cast<size_t>(item.stroke)];
        // An item whose stroke has no bounds gets no label.
        if (!stroke.HasBounds()) {
            continue;
        }
        std::string text;
        double size = LABEL_SIZE;
        Colour colour = StrokeColour(item.kind);
        // A label goes beside the stroke's drawn box by default. Alignment taps use their circle
        // instead, and picture kinds use their group box.
        PixelBox around = StrokeBox(f, stroke, StrokeWidth(item.kind));
        bool titleAbove = false;
        switch (item.kind) {
        case ITEM_TEXT:
        case ITEM_LINE_BREAK:
        case ITEM_REUSE_MARK:
        case ITEM_BACKSPACE:
        case ITEM_REMOVED:
            text = KeyStrokeLabel(item);
            break;
        case ITEM_ALIGNMENT:
            text = std::to_string(++alignment);
            size = NUMBER_SIZE;
            around = AlignmentCircle(f, stroke);
            break;
        case ITEM_PICTURE:
            text = "画像 " + std::to_string(item.picture);
            break;
        case ITEM_REUSE:
            text = "画像 " + std::to_string(item.picture) + " を再利用";
            break;
        case ITEM_REUSE_MISSING:
            text = "再利用する画像なし（表示されない）";
            break;
        }
        if (item.kind == ITEM_PICTURE || item.kind == ITEM_REUSE || item.kind == ITEM_REUSE_MISSING) {
            size = TITLE_SIZE;
            colour = item.kind == ITEM_REUSE_MISSING ? REMOVED : PICTURE_BOX;
            around = GroupBox(f, stroke);
            titleAbove = true;
        }
        // The text is measured with cairo at its size, so each candidate box matches what DrawText
        // will cover.
        const double width = TextWidth(cr, text, size);
        const double height = size * LABEL_HEIGHT;
        std::vector<PixelBox> candidates;
        if (titleAbove) {
            // A title reads best on its box's top edge, else under it.
            candidates.push_back(PixelBox{around.left, around.top - 1 - height, around.left + width, around.top - 1});
            candidates.push_back(
                PixelBox{around.left, around.bottom + 1, around.left + width, around.bottom + 1 + height});
        }
        const std::vector<PixelBox> beside = PlacesAround(around, width, height);
        candidates.insert(candidates.end(), beside.begin(), beside.end());
        // Only a stroke removed by backspace is struck through.
        labels.push_back(PlaceLabel(places, text, size, colour, item.kind == ITEM_REMOVED, candidates));
    }
}

// Each key with a rectangle that is at least partly in the picture gets its name as a candidate.
// The name is its hiragana tap output.
void PlaceKeyNames(cairo_t* cr, const Frame& f, const CKeyLayout& layout, CLabelPlaces& places,
                   std::vector<Label>& labels)
{
    for (int k = 0; k < layout.keyCount && k < MAX_KEYS; ++k) {
        const KeyEntry& key = layout.keys[static_cast<size_t>(k)];
        if (key.rect.IsEmpty()) {
            continue;
        }
        const PixelBox b = BoxOf(f, key.rect);
        // A key wholly off the picture is skipped. BoxOf's clamp keeps such a box outside the
        // picture's edges.
        if (b.right < 0 || b.bottom < 0 || b.left > f.PictureWidth() || b.top > f.PictureHeight()) {
            continue;
        }
        const std::string name = KeyLabel(key.Output(MODE_HIRAGANA, GESTURE_TAP));
        // The name is 30% of the key's pixel height, kept between 6 and 18. For example, a
        // 40-pixel key gives 12.
        const double size = std::clamp(b.Height() * 0.3, 6.0, 18.0);
        const double width = TextWidth(cr, name, size);
        const double height = size * LABEL_HEIGHT;
        const double left = (b.left + b.right - width) / 2;
        const double middle = (b.top + b.bottom - height) / 2;
        // The centred place comes first, so it is chosen when nothing is free. Then come up to six
        // places along the key's top and bottom edges (centred, 3 pixels from the left, 3 pixels
        // from the right), each kept only if it lies wholly inside the key.
        std::vector<PixelBox> candidates{PixelBox{left, middle, left + width, middle + height}};
        for (const double top : {b.top + 2, b.bottom - 2 - height}) {
            for (const double x : {left, b.left + 3, b.right - 3 - width}) {
                const PixelBox part{x, top, x + width, top + height};
                if (part.top >= b.top && part.bottom <= b.bottom && part.left >= b.left && part.right <= b.right) {
                    candidates.push_back(part);
                }
            }
        }
        labels.push_back(PlaceLabel(places, name, size, KEY_NAME, false, candidates));
    }
}

} // namespace softkey::overlay
