// Writing a handwriting picture as SVG: the painter's lines, joined into runs, as one path.
#include "picture/SvgWriter.h"

#include "picture/LineRaster.h"

#include <charconv>
#include <string>
#include <vector>

namespace softkey {
namespace {

// Every path attribute but the data, which follows them; the stroke's width is PEN_WIDTH.
constexpr const char* PATH_START = "<path fill=\"none\" stroke=\"#000\" stroke-width=\"2\" "
                                   "stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"";
constexpr const char* TEXT_COLOUR_PATH_START = "<path fill=\"none\" stroke=\"currentColor\" stroke-width=\"2\" "
                                               "stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"";
// The colours of SVG_TEXT_COLOUR: those of the notebook's pages, light and dark. A picture
// shown by an image tag does not inherit the page's colour, so it sets its own.
constexpr const char* TEXT_COLOUR_STYLE =
    "<style>svg{color:#111}@media (prefers-color-scheme:dark){svg{color:#e8e8e8}}</style>\n";

// Appends numbers as path data wants them, short: a space between two numbers, none
// before a minus sign or after a command letter.
class PathText {
public:
    explicit PathText(IByteSink& out) : output(out) { }

    bool Command(char letter)
    {
        afterNumber = false;
        return output.Write(std::string_view(&letter, 1));
    }

    bool Number(int64_t value)
    {
        char text[24];
        char* start = text;
        if (afterNumber && value >= 0) {
            *start++ = ' ';
        }
        const auto end = std::to_chars(start, text + sizeof text, value).ptr;
        afterNumber = true;
        return output.WriteBytes(text, static_cast<size_t>(end - text));
    }

private:
    IByteSink& output;
    bool afterNumber = false;
};

} // namespace

struct SvgPictureWriter::Job {
    int64_t width;
    int64_t height;
    std::vector<Segment> segments; // in drawing order
    SvgInk ink;
};

SvgPictureWriter::SvgPictureWriter(std::span<const InkPoint> points, const Rect& bounds, int divisor, SvgInk ink)
    : job(std::make_unique<Job>())
{
    job->ink = ink;
    job->width = PictureWidth(bounds, divisor);
    job->height = PictureHeight(bounds, divisor);
    if (PictureFits(job->width, job->height)) {
        PixelSegments(points, bounds, divisor, job->width, job->height, job->segments);
    }
}

SvgPictureWriter::~SvgPictureWriter() = default;

bool SvgPictureWriter::Encode(IByteSink& sink)
{
    if (!PictureFits(job->width, job->height)) {
        return false;
    }
    BufferedSink out(sink);
    const std::string width = std::to_string(job->width);
    const std::string height = std::to_string(job->height);
    out.Write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" + height +
              "\" viewBox=\"0 0 " + width + " " + height + "\">\n");
    if (job->ink == SVG_TEXT_COLOUR) {
        out.Write(TEXT_COLOUR_STYLE);
    } else {
        out.Write("<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n");
    }
    if (!job->segments.empty()) {
        out.Write(job->ink == SVG_TEXT_COLOUR ? TEXT_COLOUR_PATH_START : PATH_START);
        // A line that starts where the last one ended goes on the same run, which joins
        // them round; any other starts a run of its own, one a text line.
        PathText path(out);
        const Segment* last = nullptr;
        for (const Segment& s : job->segments) {
            if (last == nullptr || s.c0 != last->c1 || s.r0 != last->r1) {
                if (last != nullptr) {
                    out.Write("\n");
                }
                path.Command('M');
                path.Number(s.c0 + PEN_CENTRE);
                path.Number(s.r0 + PEN_CENTRE);
                path.Command('l');
            }
            // A line of no length still draws a dot: its round ends meet.
            path.Number(int64_t{s.c1} - s.c0);
            path.Number(int64_t{s.r1} - s.r0);
            last = &s;
        }
        out.Write("\"/>\n");
    }
    out.Write("</svg>\n");
    return out.Flush();
}

} // namespace softkey
