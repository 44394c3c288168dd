// Fuzz target of the overlay: a key layout and an ink file, drawn as the PNG of what the converter read.
#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "FuzzLayout.h"
#include "drawing/Overlay.h"
#include "ink/InkRecordParser.h"
#include "keyboard/KeyLayout.h"
#include "strokes/StrokePage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An overlay costs its pixels, up to 3000 a side, whatever the input; larger inputs only
// add points.
constexpr size_t INPUT_LIMIT = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto parts = fuzz::SplitOverlayInput(input);
    if (!parts) {
        return 0;
    }
    std::vector<InkPoint> points;
    const auto ink = reinterpret_cast<const uint8_t*>(parts->ink.data());
    if (!ParseInkBytes(std::span<const uint8_t>(ink, parts->ink.size()), points)) {
        return 0;
    }
    // Offsets applied, as the converter reads a layout; the page starts from its keys.
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(parts->layout, true);
    const CStrokePage page(points.data(), static_cast<int>(points.size()), layout->Clone());

    // Whatever the keys and strokes, the overlay is drawn, and no side passes the limit.
    const std::string png = OverlayPng(page, *layout);
    FUZZ_REQUIRE(png.starts_with(fuzz::PNG_SIGNATURE));
    const fuzz::PngSize picture = fuzz::PngSizeOf(png);
    FUZZ_REQUIRE(picture.width >= 1 && picture.width <= OVERLAY_MAX_SIDE);
    FUZZ_REQUIRE(picture.height >= 1 && picture.height <= OVERLAY_MAX_SIDE);
    return 0;
}
