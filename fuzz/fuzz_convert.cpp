// Fuzz target of the whole conversion of one ink file: reading, strokes, key text, pictures and the HTML page.
#include "FuzzCheck.h"
#include "FuzzLayout.h"
#include "ink/InkRecordParser.h"
#include "keyboard/KeyLayout.h"
#include "page/HtmlPageWriter.h"
#include "picture/HandwritingPictureInternal.h"
#include "platform/Files.h"
#include "strokes/StrokePage.h"
#include "testing/ScriptedPlatform.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace softkey {
namespace {

constexpr size_t INPUT_LIMIT = 64 * 1024;

// Encoding a picture costs time in proportion to its pixels and reaches no new code once
// a few large ones were made; pages above this many pixels in all are passed over so
// that slow inputs do not drown real findings in timeouts. Eight of the largest
// pictures (about 3300 pixels square at divisor 20) still fit.
constexpr int64_t PIXEL_BUDGET = int64_t{8} * 3300 * 3300;

const CKeyLayout& FuzzLayout()
{
    static const std::unique_ptr<CKeyLayout> layout = [] {
        auto loaded = std::make_unique<CKeyLayout>();
        loaded->LoadFromText(fuzz::LAYOUT_TEXT, false);
        FUZZ_REQUIRE(loaded->keyCount == 12 && loaded->imageDivisor == 20);
        return loaded;
    }();
    return *layout;
}

std::filesystem::path& WorkFolderPath()
{
    static std::filesystem::path path;
    return path;
}

void RemoveWorkFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(WorkFolderPath(), ec);
}

// One folder per process, so that parallel runs and the replay tests do not meet.
const std::filesystem::path& WorkFolder()
{
    std::filesystem::path& path = WorkFolderPath();
    if (path.empty()) {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (;;) {
            const std::filesystem::path candidate = base / ("softkey-fuzz-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                path = candidate;
                break;
            }
        }
        std::atexit(RemoveWorkFolder);
    }
    return path;
}

int64_t PicturePixels(const CStrokePage& page)
{
    int64_t pixels = 0;
    for (const auto& stroke : page.GetStrokes()) {
        if (const CInkStrokes* group = AsHandwriting(*stroke)) {
            const PictureSize size = HandwritingPictureSize(group->GetBounds(), group->scaleDivisor);
            pixels += int64_t{size.width} * size.height;
        }
    }
    return pixels;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::string content;
    FUZZ_REQUIRE(ReadWholeFile(PathToUtf8(path), content));
    return content;
}

// The sources of the page's image tags. The fuzzing layout yields no text that looks
// like one, so every match is a picture.
std::set<std::string> ImageSources(std::string_view page)
{
    constexpr std::string_view open = "<img src=\"";
    std::set<std::string> sources;
    for (size_t at = page.find(open); at != std::string_view::npos; at = page.find(open, at)) {
        at += open.size();
        const size_t end = page.find('"', at);
        FUZZ_REQUIRE(end != std::string_view::npos);
        sources.emplace(page.substr(at, end - at));
    }
    return sources;
}

// The page was written to its end in its style, and its image tags and the pictures in
// its folder match one to one: nothing is missing, nothing is left unlinked, and each
// picture is a whole file of its format.
void CheckOutput(const std::filesystem::path& folder, const PageOptions& options)
{
    const std::string page = ReadAll(folder / "page.html");
    if (options.style == PAGE_MODERN) {
        FUZZ_REQUIRE(page.starts_with("<!DOCTYPE html>\n"));
        FUZZ_REQUIRE(page.ends_with("</body>\n</html>\n"));
    } else {
        FUZZ_REQUIRE(page.starts_with("<html>\r\n"));
        FUZZ_REQUIRE(page.ends_with("</body>\r\n</html>\r\n"));
    }

    std::set<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "page.files")) {
        pictures.insert("page.files/" + PathToUtf8(entry.path().filename()));
        FUZZ_REQUIRE(entry.path().extension() == PictureExtension(options.pictures));
        const std::string bytes = ReadAll(entry.path());
        switch (options.pictures) {
        case PICTURE_JPEG:
            FUZZ_REQUIRE(bytes.size() >= 4 && bytes.starts_with("\xFF\xD8\xFF") && bytes.ends_with("\xFF\xD9"));
            break;
        case PICTURE_PNG:
            FUZZ_REQUIRE(bytes.starts_with("\x89PNG\r\n\x1A\n") &&
                         bytes.ends_with(std::string("IEND\xAE\x42\x60\x82")));
            break;
        case PICTURE_SVG:
            FUZZ_REQUIRE(bytes.starts_with("<svg ") && bytes.ends_with("</svg>\n"));
            break;
        }
    }
    FUZZ_REQUIRE(ImageSources(page) == pictures);
}

} // namespace
} // namespace softkey

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace softkey;
    if (size > INPUT_LIMIT) {
        return 0;
    }
    std::vector<InkPoint> points;
    if (!ParseInkBytes(std::span<const uint8_t>(data, size), points)) {
        return 0;
    }

    // Three header bytes that the reader passes over choose the key point rule, whether
    // the text gets font tags, and the page style and picture format; zeros, as in real
    // files, keep the layout as written and the classic page with JPEG pictures.
    std::unique_ptr<CKeyLayout> layout = FuzzLayout().Clone();
    PageOptions options;
    if (size > 7) {
        layout->keyPointRule = data[6] % 3;
        layout->fontSize = data[7] % 2 == 0 ? 12 : 0;
    }
    if (size > 8) {
        options.style = data[8] % 2 == 0 ? PAGE_CLASSIC : PAGE_MODERN;
        const auto format = static_cast<PictureFormat>(data[8] / 2 % 3);
        options.pictures = CanWritePictureFormat(format) ? format : PICTURE_JPEG;
    }
    CStrokePage page(points.data(), static_cast<int>(points.size()), std::move(layout));
    if (PicturePixels(page) > PIXEL_BUDGET) {
        return 0;
    }

    const std::filesystem::path& folder = WorkFolder();
    ScriptedPlatform platform;
    const bool written =
        WriteHtmlPage(page, PathToUtf8(folder / "page.html"), "page", platform, options) == PAGE_WRITTEN;
    // Every picture of a 16-bit sheet at divisor 20 is within the encoder's limits and
    // the folder is writable, so nothing may fail or be reported.
    FUZZ_REQUIRE(written);
    FUZZ_REQUIRE(platform.messages.empty());
    CheckOutput(folder, options);

    std::error_code ec;
    std::filesystem::remove(folder / "page.html", ec);
    std::filesystem::remove_all(folder / "page.files", ec);
    return 0;
}
