// Collecting a stroke page's body from its flow and laying it out with pango.
#include "drawing/PdfBody.h"

#include "drawing/CairoText.h"
#include "page/PageMarkup.h"
#include "picture/PictureGeometry.h"
#include "platform/ShiftJis.h"
#include "strokes/PageFlow.h"

#include <algorithm>

namespace softkey::pdf {

namespace {

// The deepest descent of a line of text below its baseline, in ems of its size: a picture
// leaves that much of a page for the text beside it.
constexpr double DESCENT_EMS = 0.3;
// The placeholder of a picture in the laid-out text, the object replacement character.
constexpr char PICTURE_CHARACTER[] = "\xEF\xBF\xBC";
constexpr size_t PICTURE_CHARACTER_BYTES = sizeof PICTURE_CHARACTER - 1;

// Typed text as the page shows it: a control character (a key can type one) is a space,
// as HTML shows white space; only the line break key breaks a line.
void AppendTyped(std::string& utf8, std::string_view shiftJis)
{
    std::string text = ShiftJisToUtf8(shiftJis);
    std::replace_if(
        text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f; }, ' ');
    utf8 += text;
}

double RunPoints(int fontSize)
{
    return fontSize >= SMALLEST_FONT_SIZE ? fontSize : BODY_POINTS;
}

// The picture of group in line with the text, where it stands in the flow.
void AppendPicture(BodyText& body, const CInkStrokes& group)
{
    BodyPicture picture;
    picture.group = &group;
    picture.width = PictureWidth(group.GetBounds(), group.scaleDivisor);
    picture.height = PictureHeight(group.GetBounds(), group.scaleDivisor);
    if (!PictureFits(picture.width, picture.height)) {
        return; // no page shows it either
    }
    picture.at = body.utf8.size();
    body.utf8 += PICTURE_CHARACTER;
    body.pictures.push_back(picture);
}

} // namespace

BodyText CollectBody(const CStrokePage& page)
{
    BodyText body;
    for (const FlowItem& item : ReadPageFlow(page)) {
        switch (item.kind) {
        case FLOW_RUN_START:
            body.runs.push_back({body.utf8.size(), body.utf8.size(), item.fontSize});
            body.largestSize = std::max(body.largestSize, RunPoints(item.fontSize));
            break;
        case FLOW_TEXT:
            AppendTyped(body.utf8, item.text);
            break;
        case FLOW_LINE_BREAK:
            body.utf8 += '\n';
            break;
        case FLOW_RUN_END: // of the run started last
            body.runs.back().end = body.utf8.size();
            break;
        case FLOW_PICTURE:
            AppendPicture(body, *item.group);
            break;
        }
    }
    return body;
}

PangoLayout* LayOutBody(cairo_t* cr, BodyText& body, double width, double textHeight)
{
    PangoLayout* layout = MakeTextLayout(cr, body.utf8, BODY_POINTS);
    pango_layout_set_width(layout, ToPango(width));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoAttrList* attributes = pango_attr_list_new();
    for (const TextRun& run : body.runs) {
        PangoAttribute* size = pango_attr_size_new_absolute(ToPango(RunPoints(run.fontSize)));
        size->start_index = static_cast<guint>(run.start);
        size->end_index = static_cast<guint>(run.end);
        pango_attr_list_insert(attributes, size);
    }
    // A picture fits the column and, with room for the descent of the text beside it, a
    // page.
    const double tallest = textHeight - DESCENT_EMS * body.largestSize;
    for (BodyPicture& picture : body.pictures) {
        const double pictureWidth = static_cast<double>(picture.width) * POINTS_PER_PICTURE_PIXEL;
        const double pictureHeight = static_cast<double>(picture.height) * POINTS_PER_PICTURE_PIXEL;
        picture.scale = POINTS_PER_PICTURE_PIXEL * std::min({1.0, width / pictureWidth, tallest / pictureHeight});
        const int shownWidth = ToPango(static_cast<double>(picture.width) * picture.scale);
        const int shownHeight = ToPango(static_cast<double>(picture.height) * picture.scale);
        PangoRectangle place{0, -shownHeight, shownWidth, shownHeight};
        PangoAttribute* shape = pango_attr_shape_new_with_data(&place, &place, &picture, nullptr, nullptr);
        shape->start_index = static_cast<guint>(picture.at);
        shape->end_index = static_cast<guint>(picture.at + PICTURE_CHARACTER_BYTES);
        pango_attr_list_insert(attributes, shape);
    }
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    return layout;
}

} // namespace softkey::pdf
