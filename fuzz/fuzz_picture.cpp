// Fuzz target of the picture writers in memory: whole, in bands and into a sink that fills up.
#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "picture/HandwritingPicture.h"
#include "picture/HandwritingPictureInternal.h"
#include "platform/ByteSink.h"
#include "testing/FailingSink.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace softkey {
namespace {

constexpr size_t INPUT_LIMIT = 64 * 1024;

// A picture costs its pixels; larger ones reach no new code.
constexpr int64_t LARGEST_SIDE = 2000;

// The input: a header, then points of five bytes each (kind, x, y; little-endian).
//   byte 0      format (% 3: JPEG, PNG, SVG); bit 2 set: the frame is the points' own box
//   byte 1      the divisor, signed (below 1 counts as 1)
//   byte 2      rows a band (0: the encoder's own band)
//   bytes 3-4   where the filling sink fails, modulo the picture's length plus two
//   bytes 5-12  the frame: left, top, right, bottom, 16 bits each, signed
constexpr size_t HEADER_SIZE = 13;

int16_t Int16At(const uint8_t* data)
{
    return static_cast<int16_t>(data[0] | data[1] << 8);
}

// The box of the pen-down and move points, as the converter frames a group; an empty box
// when there are none.
Rect OwnBounds(const std::vector<InkPoint>& points)
{
    Rect box{1, 1, 0, 0};
    bool first = true;
    for (const InkPoint& p : points) {
        if (p.kind != INK_PEN_DOWN && p.kind != INK_PEN_MOVE) {
            continue;
        }
        if (first) {
            box = {p.x, p.y, p.x, p.y};
            first = false;
        }
        box.left = std::min<int>(box.left, p.x);
        box.top = std::min<int>(box.top, p.y);
        box.right = std::max<int>(box.right, p.x);
        box.bottom = std::max<int>(box.bottom, p.y);
    }
    return box;
}

// Each format's file is whole and has the size the frame gives.
void CheckFile(PictureFormat format, const std::string& bytes, PictureSize size)
{
    switch (format) {
    case PICTURE_JPEG:
        FUZZ_REQUIRE(bytes.size() >= 4 && bytes.starts_with("\xFF\xD8\xFF") && bytes.ends_with("\xFF\xD9"));
        break;
    case PICTURE_PNG: {
        FUZZ_REQUIRE(bytes.starts_with(fuzz::PNG_SIGNATURE) && bytes.ends_with(fuzz::PNG_END));
        const fuzz::PngSize png = fuzz::PngSizeOf(bytes);
        FUZZ_REQUIRE(png.width == size.width && png.height == size.height);
        break;
    }
    case PICTURE_SVG: {
        const std::string start = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size.width) +
                                  "\" height=\"" + std::to_string(size.height) + "\"";
        FUZZ_REQUIRE(bytes.starts_with(start) && bytes.ends_with("</svg>\n"));
        break;
    }
    }
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT || size < HEADER_SIZE) {
        return 0;
    }
    const auto format = static_cast<PictureFormat>(data[0] % 3);
    const bool ownBounds = (data[0] & 4) != 0;
    const int divisor = static_cast<int8_t>(data[1]);
    const int bandRows = data[2];
    const size_t failAt = static_cast<size_t>(data[3] | data[4] << 8);
    std::vector<InkPoint> points;
    for (size_t at = HEADER_SIZE; at + 5 <= size; at += 5) {
        points.push_back({static_cast<int16_t>(data[at] % 4), Int16At(data + at + 1), Int16At(data + at + 3)});
    }
    const Rect bounds = ownBounds ? OwnBounds(points)
                                  : Rect{Int16At(data + 5), Int16At(data + 7), Int16At(data + 9), Int16At(data + 11)};
    const PictureSize pictureSize = HandwritingPictureSize(bounds, divisor);
    if (pictureSize.width > LARGEST_SIDE || pictureSize.height > LARGEST_SIDE) {
        return 0;
    }

    // A frame of no pixels, or a format this build leaves out, is refused; any other is
    // written, since memory never runs short here.
    StringSink whole;
    const bool written = EncodeHandwritingPicture(format, points, bounds, divisor, whole);
    FUZZ_REQUIRE(written == (PictureFits(pictureSize.width, pictureSize.height) && CanWritePictureFormat(format)));
    FUZZ_REQUIRE(whole.Ok());
    if (!written) {
        return 0;
    }
    CheckFile(format, whole.bytes, pictureSize);

    // The bands the rows are painted in do not show in the bytes.
    if (bandRows > 0 && format != PICTURE_SVG) {
        StringSink banded;
        FUZZ_REQUIRE(EncodeHandwritingPictureInBands(format, points, bounds, divisor, banded, bandRows));
        FUZZ_REQUIRE(banded.bytes == whole.bytes);
    }

    // A sink that fills up fails the picture exactly when it is too small, after taking
    // the same bytes as far as it got.
    FailingSink filling(failAt % (whole.bytes.size() + 2));
    const bool fitted = EncodeHandwritingPicture(format, points, bounds, divisor, filling);
    FUZZ_REQUIRE(fitted == (filling.bytes.size() == whole.bytes.size() && filling.Ok()));
    FUZZ_REQUIRE(fitted == (failAt % (whole.bytes.size() + 2) >= whole.bytes.size()));
    FUZZ_REQUIRE(whole.bytes.starts_with(filling.bytes));
    return 0;
}
