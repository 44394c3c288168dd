// The conversion benchmark: the whole conversion of a corpus of pages against the
// yardstick of libjpeg compressing the same pictures' RGB rows, with the time split by
// stage, and the PNG and SVG pictures against the JPEG ones.
//   softkey-bench [--pages N] [--repeat R] [--whole-sheet]
#include "Corpus.h"

#include "ink/InkFile.h"
#include "ink/InkRecordParser.h"
#include "page/HtmlPageWriter.h"
#include "picture/HandwritingPictureInternal.h"
#include "platform/Files.h"
#include "strokes/StrokePage.h"
#include "testing/ScriptedPlatform.h"

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace softkey;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The best of repeat runs, in seconds; prepare runs before each, untimed.
double Best(int repeat, const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    // Starting this high lets the first run set the best time. main keeps repeat at 1 or more, so
    // a measured time always replaces it.
    double best = 1e300;
    for (int r = 0; r < repeat; ++r) {
        if (prepare) {
            prepare();
        }
        // Only run sits between the two clock readings. Folder clearing and other work in prepare
        // are left out of the figure.
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// A handwriting group's points, bounds and divisor, copied out of a page so it can be drawn and
// encoded again without the page.
struct Picture {
    std::vector<InkPoint> points;
    Rect bounds;
    int divisor;
};

// The standard way to write a picture: libjpeg's RGB path, quality 75, baseline.
size_t CompressRgb(const std::vector<unsigned char>& rgb, PictureSize size)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // jpeg_mem_dest allocates and grows the buffer itself and sets length when compression
    // finishes. The bytes are then freed and only their count is kept.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = static_cast<JDIMENSION>(size.width);
    info.image_height = static_cast<JDIMENSION>(size.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Rows are packed RGB with no padding: a picture 100 pixels wide takes 300 bytes a row.
    const size_t stride = static_cast<size_t>(size.width) * 3;
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is a non-const pointer type, which is why the const is cast away here.
        JSAMPROW row = const_cast<unsigned char*>(rgb.data()) + info.next_scanline * stride;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return length;
}

// The pages stay alive after the timed run, so that PicturesOf can read their groups later.
// pictures counts the picture items on all pages.
struct Run {
    std::vector<std::unique_ptr<CStrokePage>> pages;
    int pictures = 0;
};

// The whole conversion of every file, as the batch run does it: read, segment on a copy
// of the layout, write the page and its pictures.
Run ConvertAll(const std::vector<std::string>& inks, const CKeyLayout& layout, const fs::path& out,
               const PageOptions& options = {})
{
    Run run;
    // Messages from ScriptedPlatform are collected rather than shown. They are checked only once,
    // after every file has been converted.
    ScriptedPlatform quiet;
    for (const std::string& path : inks) {
        CInkFile ink;
        ink.SetPath(path);
        if (!ink.DoParse(quiet)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            std::exit(1);
        }
        const std::string stem = ink.GetBaseName();
        // Each page takes its own clone of the layout, so no page can change the layout that the
        // others use.
        run.pages.push_back(std::make_unique<CStrokePage>(ink.GetPoints(), ink.GetPointCount(), layout.Clone()));
        // Into an empty folder, as a first conversion: new names, none replaced.
        if (WriteHtmlPage(*run.pages.back(), PathToUtf8(out / (stem + ".html")), stem, quiet, options, KEEP_EXISTING) !=
            PAGE_WRITTEN) {
            std::fprintf(stderr, "cannot write the page of %s\n", path.c_str());
            std::exit(1);
        }
    }
    if (!quiet.messages.empty()) {
        std::fprintf(stderr, "unexpected message: %s\n", quiet.messages.front().text.c_str());
        std::exit(1);
    }
    for (const auto& page : run.pages) {
        for (const PageItem& item : page->GetContent()) {
            run.pictures += item.kind == ITEM_PICTURE ? 1 : 0;
        }
    }
    return run;
}

std::vector<Picture> PicturesOf(const Run& run)
{
    std::vector<Picture> pictures;
    for (const auto& page : run.pages) {
        for (const PageItem& item : page->GetContent()) {
            if (item.kind == ITEM_PICTURE) {
                // This relies on the stroke behind each picture item being a handwriting group,
                // since AsHandwriting's result is dereferenced without a check.
                const auto& group = *AsHandwriting(*page->GetStrokes()[static_cast<size_t>(item.stroke)]);
                pictures.push_back({group.GetPoints(), group.GetBounds(), group.scaleDivisor});
            }
        }
    }
    return pictures;
}

// The two main figures. Measure prints their ratio, (a)/(b), as the cost of the whole conversion
// measured against plain JPEG compression.
struct Figures {
    double conversion = 0; // (a)
    double yardstick = 0;  // (b)
};

// Only the folder's own entries are counted, with no recursion, which suits the flat picture
// folders.
uintmax_t FolderBytes(const fs::path& folder)
{
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        bytes += entry.file_size();
    }
    return bytes;
}

// Each picture on its own in a format, into an empty folder, as the page writer writes it:
// the best time of repeat runs, and the bytes of the files.
std::pair<double, uintmax_t> WritePictures(const std::vector<Picture>& pictures, PictureFormat format, int repeat,
                                           const fs::path& folder)
{
    // prepare deletes and recreates the folder before each repeat, so every run writes new files.
    // The byte count is taken from what the last run left.
    const double seconds = Best(
        repeat,
        [&] {
            int n = 0;
            for (const Picture& p : pictures) {
                // Files are named by index, 0, 1, 2 and so on, each followed by the format's
                // extension.
                const std::string name = std::to_string(n++) + PictureExtension(format);
                if (!WriteHandwritingPicture(format, p.points, p.bounds, p.divisor, PathToUtf8(folder / name))) {
                    std::fprintf(stderr, "cannot write picture %s\n", name.c_str());
                    std::exit(1);
                }
            }
        },
        [&] {
            fs::remove_all(folder);
            fs::create_directories(folder);
        });
    return {seconds, FolderBytes(folder)};
}

Figures Measure(const char* title, const std::vector<bench::CorpusFile>& corpus, const CKeyLayout& layout, int repeat,
                const fs::path& work)
{
    const fs::path in = work / "in";
    const fs::path out = work / "out";
    // This also wipes what an earlier Measure call may have left in work.
    fs::remove_all(work);
    fs::create_directories(in);
    std::vector<std::string> inks;
    size_t points = 0;
    // The corpus goes to disk because the conversion reads real files. Each file is also parsed
    // once here only to count its points for the report.
    for (const bench::CorpusFile& file : corpus) {
        inks.push_back(PathToUtf8(in / file.name));
        FilePtr f = OpenFile(inks.back(), "wb");
        std::fwrite(file.bytes.data(), 1, file.bytes.size(), f.get());
        std::vector<InkPoint> parsed;
        ParseInkBytes({reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()}, parsed);
        points += parsed.size();
    }

    // Each run writes into an empty folder, as a first conversion does; clearing the
    // last run's pages and files is not part of it.
    Run run;
    Figures figures;
    figures.conversion = Best(
        repeat, [&] { run = ConvertAll(inks, layout, out); },
        [&] {
            // The previous run's pages are released here, outside the timing. The assignment at
            // the end of the run then only replaces an empty Run.
            run = Run();
            fs::remove_all(out);
            fs::create_directories(out);
        });
    // The pictures are taken from the pages of the last timed repetition.
    const std::vector<Picture> pictures = PicturesOf(run);
    size_t pixels = 0;
    for (const Picture& p : pictures) {
        // Each picture adds width times height: a 400 by 300 picture adds 120000 pixels.
        const PictureSize size = HandwritingPictureSize(p.bounds, p.divisor);
        pixels += static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    }

    // The stages on their own.
    const double parse = Best(repeat, [&] {
        for (const bench::CorpusFile& file : corpus) {
            std::vector<InkPoint> parsed;
            ParseInkBytes({reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()}, parsed);
        }
    });
    // The files are parsed once, untimed, so that the segment stage below measures page building
    // alone.
    std::vector<std::vector<InkPoint>> parsedFiles;
    for (const bench::CorpusFile& file : corpus) {
        parsedFiles.emplace_back();
        ParseInkBytes({reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()}, parsedFiles.back());
    }
    const double segment = Best(repeat, [&] {
        for (const auto& parsed : parsedFiles) {
            // The page is built and destroyed inside the timed loop, so its destruction counts
            // toward the segment time.
            CStrokePage page(parsed.data(), static_cast<int>(parsed.size()), layout.Clone());
        }
    });
    const double draw = Best(repeat, [&] {
        for (const Picture& p : pictures) {
            PaintHandwritingBands(p.points, p.bounds, p.divisor);
        }
    });
    const fs::path alone = work / "pictures";
    const auto [writePictures, jpegBytes] = WritePictures(pictures, PICTURE_JPEG, repeat, alone);

    // The other formats against the JPEG path: the pictures alone, and the whole conversion
    // into modern pages with such pictures.
    struct FormatFigures {
        PictureFormat format;
        double pictures;
        uintmax_t bytes;
        double conversion;
    };
    std::vector<FormatFigures> formats;
    // A format the build cannot write is skipped, so formats can be empty and its report lines
    // then print nothing.
    for (const PictureFormat format : {PICTURE_PNG, PICTURE_SVG}) {
        if (!CanWritePictureFormat(format)) {
            continue;
        }
        // The same picture folder as the JPEG run is reused; WritePictures clears it before each
        // repetition.
        const auto [seconds, bytes] = WritePictures(pictures, format, repeat, alone);
        const double conversion = Best(
            repeat,
            [&] {
                run = ConvertAll(inks, layout, out, {PAGE_MODERN, format});
            },
            [&] {
                run = Run();
                fs::remove_all(out);
                fs::create_directories(out);
            });
        formats.push_back({format, seconds, bytes, conversion});
    }

    // The yardstick: libjpeg compressing the same pictures' RGB rows, drawn beforehand.
    figures.yardstick = 0;
    for (const Picture& p : pictures) {
        PictureSize size;
        const std::vector<unsigned char> rgb = DrawHandwritingRgb(p.points, p.bounds, p.divisor, &size);
        figures.yardstick += Best(repeat, [&] { CompressRgb(rgb, size); });
    }

    const double a = figures.conversion;
    const double b = figures.yardstick;
    std::printf("== %s: %zu pages, %zu points, %zu pictures, %.1f Mpixels\n", title, corpus.size(), points,
                pictures.size(), static_cast<double>(pixels) / 1e6);
    std::printf("  (a) whole conversion     %9.1f ms  %8.1f pages/s  %8.1f pictures/s\n", a * 1e3,
                static_cast<double>(corpus.size()) / a, static_cast<double>(pictures.size()) / a);
    std::printf("  (b) libjpeg RGB yardstick %8.1f ms\n", b * 1e3);
    std::printf("  (a)/(b)                  %9.3f\n", a / b);
    // The rest subtracts parse, segment and writePictures from (a). draw is not subtracted because
    // writePictures already includes drawing.
    std::printf("  stages: parse %.1f ms, segment %.1f ms, draw %.1f ms, pictures (draw+encode+file) %.1f ms,\n"
                "          the rest (reading files, page text, folders) %.1f ms\n",
                parse * 1e3, segment * 1e3, draw * 1e3, writePictures * 1e3,
                (a - parse - segment - writePictures) * 1e3);
    // With no pictures the per-picture figures print 0 rather than dividing by zero.
    const double perPicture = pictures.empty() ? 0.0 : 1.0 / static_cast<double>(pictures.size());
    std::printf("  pictures alone (draw+encode+file), against the JPEG path:\n");
    std::printf("    %-4s %9.1f ms            %10.0f bytes, %8.0f a picture\n", "jpeg", writePictures * 1e3,
                static_cast<double>(jpegBytes), static_cast<double>(jpegBytes) * perPicture);
    for (const FormatFigures& f : formats) {
        // The size ratio divides by at least 1 byte, so a JPEG total of zero cannot cause a
        // division by zero.
        std::printf("    %-4s %9.1f ms  %6.2f x   %10.0f bytes, %8.0f a picture, %6.3f x\n",
                    PictureFormatName(f.format), f.pictures * 1e3, f.pictures / writePictures,
                    static_cast<double>(f.bytes), static_cast<double>(f.bytes) * perPicture,
                    static_cast<double>(f.bytes) / static_cast<double>(std::max<uintmax_t>(jpegBytes, 1)));
    }
    std::printf("  whole conversion, modern pages, against (a):\n");
    for (const FormatFigures& f : formats) {
        std::printf("    %-4s %9.1f ms  %6.2f x\n", PictureFormatName(f.format), f.conversion * 1e3, f.conversion / a);
    }
    // The work folder is removed after each measurement; a second Measure call creates it again.
    fs::remove_all(work);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    int pages = 300;
    int repeat = 3;
    bool wholeSheet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag that needs a value but comes last on the command line falls through to the usage
        // message.
        if (arg == "--pages" && i + 1 < argc) {
            pages = std::atoi(argv[++i]);
        } else if (arg == "--repeat" && i + 1 < argc) {
            // A repeat count of 0, a negative one or one that is not a number becomes 1, so Best
            // always times at least once.
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--whole-sheet") {
            wholeSheet = true;
        } else {
            std::fprintf(stderr, "usage: softkey-bench [--pages N] [--repeat R] [--whole-sheet]\n");
            return 2;
        }
    }
    std::string layoutText;
    if (!ReadWholeFile(SOFTKEY_DATA_DIR "/softKB.skb", layoutText)) {
        std::fprintf(stderr, "cannot read the layout in " SOFTKEY_DATA_DIR "\n");
        return 1;
    }
    CKeyLayout layout;
    layout.LoadFromText(layoutText, true);
    // The process id in the name keeps simultaneous benchmark runs out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("softkey-bench-" + std::to_string(getpid()));

    const auto corpus = bench::MakeCorpus(layout, pages, 2026);
    Measure("corpus", corpus, layout, repeat, work);

    if (wholeSheet) {
        // At divisor 1 a picture has as many pixels as its group has sheet units. The sheet is
        // measured once, whatever --repeat says.
        auto wholeLayout = layout.Clone();
        wholeLayout->imageDivisor = 1;
        Measure("whole sheet at divisor 1", {bench::MakeWholeSheetFile(7)}, *wholeLayout, 1, work);
    }
    return 0;
}
