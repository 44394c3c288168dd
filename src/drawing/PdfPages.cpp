// Drawing stroke pages into a PDF with cairo, their text laid out by pango.
#include "drawing/PdfPages.h"

#include "drawing/CairoSink.h"
#include "drawing/CairoText.h"
#include "drawing/PdfBody.h"
#include "picture/LineRaster.h"
#include "picture/SvgWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace softkey {

// The body of a page as drawing/PdfBody.h collects and lays it out.
using namespace pdf;

namespace {

// Sizes in points, as the notebook's pages set them in a browser: the title 1.35 times
// the body's size, the date 0.9 times.
constexpr double TITLE_POINTS = 16.2;
constexpr double DATE_POINTS = 10.8;
constexpr double PAGE_NUMBER_POINTS = 9.0;
// Below the title, below the date, and from the heading's rule to the text.
constexpr double TITLE_GAP = 3.0;
constexpr double DATE_GAP = 6.0;
constexpr double RULE_GAP = 12.0;
constexpr double RULE_WIDTH = 0.75;
// The middle of the page number, above the paper's bottom edge.
constexpr double PAGE_NUMBER_MM = 10.0;

struct Colour {
    double red, green, blue;
};
constexpr Colour INK{0, 0, 0};
constexpr Colour MUTED{0x5f / 255.0, 0x63 / 255.0, 0x68 / 255.0};
constexpr Colour RULE{0xda / 255.0, 0xdc / 255.0, 0xe0 / 255.0};

void SetColour(cairo_t* cr, const Colour& colour)
{
    cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// Text that is UTF-8 for cairo's metadata and outline, which refuse anything else.
std::string ValidUtf8(const std::string& text)
{
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

// 2026-12-17T14:05:00Z, the creation date as cairo's metadata takes it.
std::string IsoTime(int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
#ifdef _WIN32
    gmtime_s(&parts, &time);
#else
    gmtime_r(&time, &parts);
#endif
    char text[80]; // room for any int in every field
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace

struct PdfPages::State {
    IByteSink& out;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    double paperWidth = 0; // points
    double paperHeight = 0;
    double margin = PDF_MARGIN_MM * POINTS_PER_MM;
    int pdfPages = 0;
    bool pageOpen = false;
    int outlineEntries = 0;
    std::vector<Segment> segments; // of the picture being drawn, kept for the next

    explicit State(IByteSink& sink) : out(sink) { }

    double Column() const { return paperWidth - 2 * margin; }
    double BodyBottom() const { return paperHeight - margin; }
    bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && out.Ok(); }

    void BeginPdfPage()
    {
        EndPdfPage();
        ++pdfPages;
        pageOpen = true;
    }

    // The page number in the footer, then the page goes out.
    void EndPdfPage()
    {
        if (!pageOpen) {
            return;
        }
        SetColour(cr, MUTED);
        DrawText(cr, std::to_string(pdfPages), paperWidth / 2, paperHeight - PAGE_NUMBER_MM * POINTS_PER_MM,
                 PAGE_NUMBER_POINTS, TextAlign::CENTRE);
        cairo_show_page(cr);
        pageOpen = false;
    }

    // Draws text from its top at y, wrapped at the column; returns the y below it.
    double DrawBlock(const std::string& utf8, double y, double size, bool bold, const Colour& colour)
    {
        PangoLayout* layout = MakeTextLayout(cr, utf8, size);
        if (bold) {
            PangoFontDescription* font = pango_font_description_copy(pango_layout_get_font_description(layout));
            pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
            pango_layout_set_font_description(layout, font);
            pango_font_description_free(font);
        }
        pango_layout_set_width(layout, ToPango(Column()));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        SetColour(cr, colour);
        cairo_move_to(cr, margin, y);
        pango_cairo_show_layout(cr, layout);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        g_object_unref(layout);
        return y + FromPango(logical.y + logical.height);
    }

    // The heading at the top of a new PDF page: the title, the date under it and a rule;
    // returns where the text starts.
    double DrawHeading(const std::string& title, const std::string& date)
    {
        double y = DrawBlock(title, margin, TITLE_POINTS, true, INK) + TITLE_GAP;
        if (!date.empty()) {
            y = DrawBlock(date, y, DATE_POINTS, false, MUTED) + DATE_GAP;
        }
        SetColour(cr, RULE);
        cairo_set_line_width(cr, RULE_WIDTH);
        cairo_move_to(cr, margin, y);
        cairo_line_to(cr, paperWidth - margin, y);
        cairo_stroke(cr);
        return y + RULE_GAP;
    }

    void DrawPicture(const BodyPicture& picture);
    void DrawBody(const CStrokePage& page, double top);

    // pango's call for each picture it sets, data the state: the current point is the
    // left end of the picture's place on the baseline.
    static void RenderPicture(cairo_t*, PangoAttrShape* attr, gboolean doPath, gpointer data)
    {
        if (!doPath) {
            static_cast<State*>(data)->DrawPicture(*static_cast<const BodyPicture*>(attr->data));
        }
    }
};

// The lines of the SVG picture on its frame, in picture pixels: each line from where the
// pen stands on its pixels, a line that starts where the last ended going on with it, so
// that the joins are those of the SVG path.
void PdfPages::State::DrawPicture(const BodyPicture& picture)
{
    double x = 0;
    double y = 0;
    cairo_get_current_point(cr, &x, &y);
    cairo_save(cr);
    cairo_translate(cr, x, y - static_cast<double>(picture.height) * picture.scale);
    cairo_scale(cr, picture.scale, picture.scale);
    cairo_rectangle(cr, 0, 0, static_cast<double>(picture.width), static_cast<double>(picture.height));
    cairo_clip(cr);
    cairo_new_path(cr);
    const CInkStrokes& group = *picture.group;
    PixelSegments(group.GetPoints(), group.GetBounds(), group.scaleDivisor, picture.width, picture.height, segments);
    const Segment* last = nullptr;
    for (const Segment& s : segments) {
        if (last == nullptr || s.c0 != last->c1 || s.r0 != last->r1) {
            cairo_move_to(cr, static_cast<double>(s.c0 + PEN_CENTRE), static_cast<double>(s.r0 + PEN_CENTRE));
        }
        cairo_line_to(cr, static_cast<double>(s.c1 + PEN_CENTRE), static_cast<double>(s.r1 + PEN_CENTRE));
        last = &s;
    }
    SetColour(cr, INK);
    cairo_set_line_width(cr, PEN_WIDTH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Lays the page's text and pictures out in the column, then sets them line by line from
// top down, a line that would pass the bottom of the text starting a new PDF page.
void PdfPages::State::DrawBody(const CStrokePage& page, double top)
{
    BodyText body = CollectBody(page);
    PangoLayout* layout = LayOutBody(cr, body, Column(), BodyBottom() - margin);
    pango_cairo_context_set_shape_renderer(pango_layout_get_context(layout), RenderPicture, this, nullptr);

    SetColour(cr, INK);
    // The page's y of the layout's top. A line too tall for a whole page stands at the top
    // of its own and runs into the bottom margin.
    double origin = top;
    PangoLayoutIter* line = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(line, nullptr, &logical);
        const double lineTop = FromPango(logical.y);
        const double lineBottom = FromPango(logical.y + logical.height);
        if (origin + lineBottom > BodyBottom()) {
            BeginPdfPage();
            SetColour(cr, INK);
            origin = margin - lineTop;
        }
        cairo_move_to(cr, margin + FromPango(logical.x), origin + FromPango(pango_layout_iter_get_baseline(line)));
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(line));
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
    g_object_unref(layout);
}

PdfPages::PdfPages(IByteSink& out, const PdfDocumentInfo& info) : state(std::make_unique<State>(out))
{
    state->paperWidth = info.paper.shortSide * POINTS_PER_MM;
    state->paperHeight = info.paper.longSide * POINTS_PER_MM;
    state->surface = cairo_pdf_surface_create_for_stream(WriteUntilFailed, &out, state->paperWidth, state->paperHeight);
    if (!info.title.empty()) {
        cairo_pdf_surface_set_metadata(state->surface, CAIRO_PDF_METADATA_TITLE, ValidUtf8(info.title).c_str());
    }
    cairo_pdf_surface_set_metadata(state->surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                   IsoTime(info.createdSeconds).c_str());
    state->cr = cairo_create(state->surface);
}

PdfPages::~PdfPages()
{
    cairo_destroy(state->cr);
    cairo_surface_destroy(state->surface);
}

bool PdfPages::AddPage(const CStrokePage& page, const std::string& title, const std::string& date)
{
    if (!state->Ok()) {
        return false;
    }
    state->BeginPdfPage();
    const std::string name = "entry" + std::to_string(++state->outlineEntries);
    // Whole points: cairo reads the attributes in the C locale, whatever the program's is.
    const std::string destination = "name='" + name + "' x=0 y=" + std::to_string(static_cast<int>(state->margin));
    cairo_tag_begin(state->cr, CAIRO_TAG_DEST, destination.c_str());
    cairo_tag_end(state->cr, CAIRO_TAG_DEST);
    cairo_pdf_surface_add_outline(state->surface, CAIRO_PDF_OUTLINE_ROOT, ValidUtf8(title).c_str(),
                                  ("dest='" + name + "'").c_str(), static_cast<cairo_pdf_outline_flags_t>(0));
    state->DrawBody(page, state->DrawHeading(title, date));
    return state->Ok();
}

bool PdfPages::AddNotePage(const std::string& title, const std::string& text)
{
    if (!state->Ok()) {
        return false;
    }
    state->BeginPdfPage();
    state->DrawBlock(text, state->DrawHeading(title, {}), BODY_POINTS, false, INK);
    return state->Ok();
}

bool PdfPages::Finish()
{
    state->EndPdfPage();
    // The last pages, the fonts and the trailer are written when the surface is finished,
    // and only its status after that tells whether every write went through.
    cairo_surface_finish(state->surface);
    return state->Ok();
}

std::error_code PdfPages::Error() const
{
    if (!state->out.Ok()) {
        return state->out.Error();
    }
    switch (cairo_surface_status(state->surface)) {
    case CAIRO_STATUS_SUCCESS:
        return {};
    case CAIRO_STATUS_NO_MEMORY:
        return std::make_error_code(std::errc::not_enough_memory);
    default:
        return std::make_error_code(std::errc::io_error);
    }
}

int PdfPages::PdfPageCount() const
{
    return state->pdfPages;
}

std::unique_ptr<IPageDocument> MakePdfDocument(IByteSink& out, const DocumentInfo& info)
{
    return std::make_unique<PdfPages>(out, PdfDocumentInfo{SidesOf(info.paper), info.title, info.createdSeconds});
}

} // namespace softkey
