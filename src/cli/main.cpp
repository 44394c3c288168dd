// softkey-convert: converts ink files into HTML pages without a window.
#include "cli/CommandLayout.h"
#include "cli/CommandOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "cli/Progress.h"
#include "convert/BatchConversion.h"
#include "keyboard/KeyLayout.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#ifdef SOFTKEY_HAVE_DRAWING
#include "drawing/Overlay.h"
#endif

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#ifndef SOFTKEY_VERSION
#define SOFTKEY_VERSION "0"
#endif

namespace {

constexpr const char* USAGE = "Usage: softkey-convert [OPTION]... FILE...\n"
                              "Converts ink files into HTML pages, one run over the files in the order given.\n"
                              "\n"
                              "  -o, --output-dir DIR  write the pages (and their picture folders) into DIR\n"
                              "                        (default: the current directory; made, with its\n"
                              "                        parents, when missing); a page is named after its ink\n"
                              "                        file: page1.ink gives DIR/page1.html\n"
                              "  -l, --layout FILE     the key layout to read (default: softKB.skb of the\n"
                              "                        folder chosen as told below)\n"
                              "      --overwrite       replace pages (and their pictures and overlays) that\n"
                              "                        already exist, removing pictures of the old page that\n"
                              "                        the new one does not show (otherwise such a page is\n"
                              "                        skipped and reported as cancelled)\n"
                              "      --pictures jpeg|png|svg\n"
                              "                        how to write the handwriting pictures: jpeg (the\n"
                              "                        default: DIR/<name>.files/<name>.1.JPG, ...), png\n"
                              "                        (lossless, one bit a pixel: <name>.1.png) or svg (the\n"
                              "                        strokes as lines, sharp at any zoom: <name>.1.svg)\n"
                              "      --page-style classic|modern\n"
                              "                        classic pages (the default: Shift_JIS, the markup of\n"
                              "                        their day) or modern ones (UTF-8 HTML5, each picture\n"
                              "                        with its size and a text, for today's browsers)\n"
                              "      --overlay         also draw what was read from each converted file as\n"
                              "                        DIR/<name>.overlay.png: the keys used and every stroke\n"
                              "                        coloured by what it became (10 sheet units a pixel, more\n"
                              "                        for pages whose strokes reach far: at most 3000 pixels)\n"
                              "  -q, --quiet           print no line per file, and no progress\n"
                              "  -h, --help            show this help and exit\n"
                              "  -V, --version         show the version and exit\n"
                              "\n"
                              "Prints one line per file as it finishes: the state, the ink file and the page,\n"
                              "separated by tabs. In the names, control characters are written as \\n, \\t, \\r\n"
                              "or \\xNN, bytes that are not UTF-8 as \\xNN and a backslash as \\\\ (on Windows,\n"
                              "where it separates folders, as it is), so that each file gives one line.\n"
                              "Messages go to stderr, each naming the file it is about; on a terminal, a run\n"
                              "that takes more than a second shows its progress there too.\n"
                              "Exit status: 0 when every file was converted (and, with --overlay, every\n"
                              "overlay written), 1 otherwise, 2 for a usage error.\n"
                              "\n";

// The overlay of a page beside it: DIR/<stem>.overlay.png, replacing one there only when
// existing says so. before holds the keys the page started from: those the run handed on
// from the page before it. False after a message when it was not written.
bool WriteOverlay(const std::string& pagePath, const softkey::CStrokePage& strokePage,
                  const softkey::CKeyLayout& before, softkey::ExistingFile existing, softkey::ConsolePlatform& platform)
{
#ifdef SOFTKEY_HAVE_DRAWING
    using namespace softkey;
    const std::string name = PageStem(pagePath) + ".overlay.png";
    const std::string path = PathToUtf8(PathFromUtf8(pagePath).parent_path() / PathFromUtf8(name));
    // Named in messages beside the page as the command line named its folder.
    platform.NameFile(path, PathToUtf8(PathFromUtf8(platform.ShownName(pagePath)).parent_path() / PathFromUtf8(name)));
    std::string error;
    if (!WriteOverlayPng(strokePage, before, path, existing, &error)) {
        platform.ShowFileMessage(error, path, MessageIcon::Warning);
        return false;
    }
    return true;
#else
    (void)platform;
    (void)pagePath;
    (void)strokePage;
    (void)before;
    (void)existing;
    return false;
#endif
}

int UsageError(const std::string& text)
{
    softkey::WriteText(stderr, "softkey-convert: " + text + "\nTry 'softkey-convert --help'.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace softkey;
    SetUpStandardStreams();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::string outputDir = ".";
    std::string layoutPath;
    bool overwrite = false;
    bool overlay = false;
    PageOptions options;
    bool quiet = false;
    std::vector<ConversionRow> rows;
    std::vector<std::string> named; // each ink file as the command line names it
    bool optionsDone = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsDone && (arg == "-h" || arg == "--help")) {
            WriteText(stdout, std::string(USAGE) + texts::KEY_FOLDER_HELP);
            return 0;
        }
        if (!optionsDone && (arg == "-V" || arg == "--version")) {
            WriteText(stdout, std::string("softkey-convert ") + SOFTKEY_VERSION + "\n");
            return 0;
        }
        bool missing = false;
        if (const auto name = optionsDone ? std::nullopt : OptionValue(args, i, {"--pictures"}, &missing)) {
            const std::optional<PictureFormat> format = PictureFormatFromName(*name);
            if (missing || !format) {
                return UsageError("--pictures needs jpeg, png or svg");
            }
            if (!CanWritePictureFormat(*format)) {
                return UsageError(std::string("this build cannot write ") + *name +
                                  " pictures (it was built without libpng)");
            }
            options.pictures = *format;
        } else if (const auto style = optionsDone ? std::nullopt : OptionValue(args, i, {"--page-style"}, &missing)) {
            const std::optional<PageStyle> pageStyle = PageStyleFromName(*style);
            if (missing || !pageStyle) {
                return UsageError("--page-style needs classic or modern");
            }
            options.style = *pageStyle;
        } else if (!optionsDone && arg == "--overwrite") {
            overwrite = true;
        } else if (!optionsDone && (arg == "-q" || arg == "--quiet")) {
            quiet = true;
        } else if (const auto layoutFile =
                       optionsDone ? std::nullopt : OptionValue(args, i, {"-l", "--layout"}, &missing)) {
            if (missing) {
                return UsageError(arg + " needs a file");
            }
            layoutPath = *layoutFile;
        } else if (!optionsDone && arg == "--overlay") {
#ifndef SOFTKEY_HAVE_DRAWING
            return UsageError("this build cannot draw overlays (it was built without cairo)");
#endif
            overlay = true;
        } else if (const auto folder =
                       optionsDone ? std::nullopt : OptionValue(args, i, {"-o", "--output-dir"}, &missing)) {
            if (missing) {
                return UsageError(arg + " needs a folder");
            }
            outputDir = *folder;
        } else if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg);
        } else {
            std::error_code ec;
            const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(arg), ec);
            rows.push_back({ec ? arg : PathToUtf8(full.lexically_normal()), ROW_NOT_CONVERTED, {}});
            named.push_back(arg);
        }
    }
    if (rows.empty()) {
        return UsageError("no ink file given");
    }
    // A missing output folder is made; something else by that name is a mistake.
    std::error_code ec;
    const std::filesystem::path outputFolder = PathFromUtf8(outputDir);
    if (std::filesystem::exists(outputFolder, ec) && !std::filesystem::is_directory(outputFolder, ec)) {
        return UsageError("output folder " + outputDir + " is not a folder");
    }
    if (!std::filesystem::is_directory(outputFolder, ec)) {
        std::error_code made;
        std::filesystem::create_directories(outputFolder, made);
        if (!std::filesystem::is_directory(outputFolder, ec)) {
            WriteText(stderr, "softkey-convert: " + outputDir +
                                  ": cannot make the folder: " + (made ? made : ec).message() + "\n");
            return 1;
        }
    }

    ConsolePlatform platform("softkey-convert", outputFolder, overwrite);
    Progress progress(stderr, !quiet && IsTerminal(stderr));
    platform.SetBeforeMessage([&progress] { progress.Hide(); });
    for (size_t i = 0; i < rows.size(); ++i) {
        platform.NameFile(rows[i].inkPath, named[i]);
    }
    const bool sharedTerminal = IsTerminal(stdout); // the lines would run into the progress line
    CKeyLayout layout;
    if (!LoadCommandLayout(layoutPath, layout, platform)) {
        return 1;
    }
    // Each page is let go once reported, so memory stays flat however many files there
    // are; the overlay of the next page needs the keys this one hands on.
    PageArray pages;
    std::unique_ptr<CKeyLayout> before = overlay ? layout.Clone() : nullptr;
    bool overlaysWritten = true;
    ConversionHooks hooks;
    hooks.releasePages = true;
    hooks.rowStarted = [&](size_t i) { progress.Update(i, rows.size(), named[i]); };
    hooks.rowFinished = [&](size_t i) {
        if (!quiet) {
            if (sharedTerminal) {
                progress.Hide();
            }
            WriteText(stdout, std::string(GetStateText(rows[i].state)) + "\t" + EscapeRecordField(rows[i].inkPath) +
                                  "\t" + EscapeRecordField(rows[i].pagePath) + "\n");
            std::fflush(stdout);
        }
        if (overlay && pages[i]) {
            if (rows[i].state == ROW_CONVERTED) {
                progress.Hide();
                const ExistingFile existing = overwrite ? REPLACE_EXISTING : KEEP_EXISTING;
                overlaysWritten =
                    WriteOverlay(rows[i].pagePath, *pages[i], *before, existing, platform) && overlaysWritten;
            }
            before = pages[i]->GetLayout().Clone();
        }
    };
    ConvertFiles(rows, layout, pages, platform, hooks, options);
    progress.Hide();

    for (const ConversionRow& row : rows) {
        if (row.state != ROW_CONVERTED) {
            return 1;
        }
    }
    return overlaysWritten ? 0 : 1;
}
