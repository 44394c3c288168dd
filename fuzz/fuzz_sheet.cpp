// Fuzz target of the key sheet: a key layout drawn as PDF, SVG and PNG in memory.
#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "drawing/KeySheet.h"
#include "keyboard/KeyLayout.h"
#include "platform/ByteSink.h"
#include "testing/FailingSink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace softkey {
namespace {

// Every input draws three whole pages; a longer layout only adds key lines past the 200th.
constexpr size_t INPUT_LIMIT = 64 * 1024;

// A first line "# sheet WORD..." chooses the options; the layout reader takes it for a
// comment, so the input stays a softKB.skb. Words: "letter", "unit-mm=MM" (taken in
// 0 < MM <= 10, as softkey-sheet takes it), "fail=N" (a sink that fails after N bytes,
// modulo the drawing's length plus two), "no-offsets" (as the window reads the layout),
// "title=TEXT" (the rest of the line).
struct FuzzOptions {
    SheetOptions sheet{DEFAULT_UNIT_MM, Paper::A4, "softKB.skb"};
    bool applyOffset = true;
    bool fail = false;
    size_t failAt = 0;
};

FuzzOptions ReadOptions(std::string_view text)
{
    FuzzOptions options;
    constexpr std::string_view start = "# sheet ";
    if (!text.starts_with(start)) {
        return options;
    }
    std::string_view line = text.substr(start.size(), text.find('\n') - start.size());
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    while (!line.empty()) {
        if (line.starts_with("title=")) {
            options.sheet.title = line.substr(6);
            break;
        }
        const size_t blank = line.find(' ');
        const std::string word(line.substr(0, blank));
        line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
        if (word == "letter") {
            options.sheet.paper = Paper::Letter;
        } else if (word == "no-offsets") {
            options.applyOffset = false;
        } else if (word.starts_with("unit-mm=")) {
            const double mm = std::strtod(word.c_str() + 8, nullptr);
            if (mm > 0 && mm <= 10) {
                options.sheet.unitMm = mm;
            }
        } else if (word.starts_with("fail=")) {
            options.fail = true;
            options.failAt = std::strtoull(word.c_str() + 5, nullptr, 10);
        }
    }
    return options;
}

// Each format's file is whole; the PNG is the page the way the plan turned it.
void CheckFile(SheetFormat format, const std::string& bytes, const SheetPlan& plan)
{
    switch (format) {
    case SHEET_PDF:
        FUZZ_REQUIRE(bytes.starts_with("%PDF-") && bytes.ends_with("%%EOF\n"));
        break;
    case SHEET_SVG:
        FUZZ_REQUIRE(bytes.starts_with("<?xml") && bytes.ends_with("</svg>\n"));
        break;
    case SHEET_PNG: {
        FUZZ_REQUIRE(bytes.starts_with(fuzz::PNG_SIGNATURE) && bytes.ends_with(fuzz::PNG_END));
        const fuzz::PngSize png = fuzz::PngSizeOf(bytes);
        FUZZ_REQUIRE((png.width > png.height) == plan.landscape);
        break;
    }
    }
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FuzzOptions options = ReadOptions(text);
    auto layout = std::make_unique<CKeyLayout>();
    layout->LoadFromText(text, options.applyOffset);

    // Drawn exactly when there are keys and they fit the paper; refused with a reason.
    const SheetPlan plan = PlanKeySheet(*layout, options.sheet);
    const bool drawable = !layout->keyArea.IsEmpty() && plan.fits;
    for (const SheetFormat format : {SHEET_PDF, SHEET_SVG, SHEET_PNG}) {
        StringSink out;
        std::string error;
        const bool drawn = DrawKeySheet(*layout, options.sheet, format, out, &error);
        FUZZ_REQUIRE(drawn == drawable);
        FUZZ_REQUIRE(drawn == error.empty());
        if (!drawn) {
            return 0;
        }
        CheckFile(format, out.bytes, plan);

        // A sink that fills up fails the drawing, with a reason, exactly when it is too
        // small. (PDF files carry the time they were made, so only their length repeats.)
        if (options.fail) {
            const size_t limit = options.failAt % (out.bytes.size() + 2);
            FailingSink filling(limit);
            std::string fillingError;
            const bool fitted = DrawKeySheet(*layout, options.sheet, format, filling, &fillingError);
            FUZZ_REQUIRE(fitted == (limit >= out.bytes.size()));
            FUZZ_REQUIRE(fitted == fillingError.empty());
        }
    }
    return 0;
}
