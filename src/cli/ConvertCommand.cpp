// softkey-convert's command line and its run.
#include "cli/ConvertCommand.h"

#include "cli/CommandLayout.h"
#include "cli/CommandOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePages.h"
#include "cli/ConsolePlatform.h"
#include "cli/Progress.h"
#include "convert/BatchConversion.h"
#include "convert/OutputFolder.h"
#include "keyboard/KeyLayout.h"
#include "platform/Features.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"

#if SOFTKEY_HAVE_DRAWING
#include "drawing/Overlay.h"
#endif

#include <optional>

namespace softkey {

namespace {

// The head and tail surround the option list that CommandHelp builds from OPTIONS for
// CONVERT_PROGRAM.
constexpr const char* HELP_HEAD = "Usage: softkey-convert [OPTION]... FILE...\n"
                                  "Converts ink files into HTML pages, one run over the files in the order given.\n"
                                  "\n";

constexpr const char* HELP_TAIL = "\n"
                                  "Prints one line per file as it finishes: the state, the ink file and the page,\n"
                                  "separated by tabs. In the names, control characters are written as \\n, \\t, \\r\n"
                                  "or \\xNN, bytes that are not UTF-8 as \\xNN and a backslash as \\\\ (on Windows,\n"
                                  "where it separates folders, as it is), so that each file gives one line.\n"
                                  "Messages go to stderr, one line each, naming the file it is about, the names\n"
                                  "in them written the same way; on a terminal, a run that takes more than a\n"
                                  "second shows its progress there too.\n"
                                  "Exit status: 0 when every file was converted (and, with --overlay, every\n"
                                  "overlay written), 1 otherwise, 2 for a usage error.\n"
                                  "\n";

// Each entry pairs an option's description with a lambda that stores its argument in
// ConvertOptions. The lambda returns an empty OptionRefusal to accept the option or a text to
// refuse it.
constexpr CommandOption<ConvertOptions> OPTIONS[] = {
    {{.shortName = 'o',
      .longName = "output-dir",
      .argument = "DIR",
      .needs = "a folder",
      .help = "write the pages (and their picture folders) into DIR\n"
              "(default: the current directory; made, with its\n"
              "parents, when missing); a page is named after its ink\n"
              "file: page1.ink gives DIR/page1.html"},
     [](ConvertOptions& options, const std::string& folder) -> OptionRefusal {
         // Nothing is checked here; RunConvert finds out whether the path names a folder and makes
         // it when missing.
         options.outputDir = folder;
         return {};
     }},
    {LAYOUT_OPTION, TakeLayoutPath<ConvertOptions>},
    {{.longName = "overwrite",
      .help = "replace pages (and their pictures and overlays) that\n"
              "already exist, removing pictures of the old page that\n"
              "the new one does not show (otherwise such a page is\n"
              "skipped and reported as cancelled)"},
     [](ConvertOptions& options, const std::string&) -> OptionRefusal {
         options.overwrite = true;
         return {};
     }},
    {{.longName = "pictures",
      .values = "jpeg|png|svg",
      .help = "how to write the handwriting pictures: jpeg (the\n"
              "default: DIR/<name>.files/<name>.1.JPG, ...), png\n"
              "(lossless, one bit a pixel: <name>.1.png) or svg (the\n"
              "strokes as lines, sharp at any zoom: <name>.1.svg)"},
     [](ConvertOptions& options, const std::string& name) -> OptionRefusal {
         // TakePictureFormat's refusal, if any, is passed on as this option's refusal.
         return TakePictureFormat(name, options.page.pictures);
     }},
    {{.longName = "page-style",
      .values = "classic|modern",
      .help = "classic pages (the default: Shift_JIS, the markup of\n"
              "their day) or modern ones (UTF-8 HTML5, each picture\n"
              "with its size and a text, for today's browsers)"},
     [](ConvertOptions& options, const std::string& name) -> OptionRefusal {
         options.page.style = PageStyleFromName(name).value();
         return {};
     }},
    {{.longName = "overlay",
      .help = "also draw what was read from each converted file as\n"
              "DIR/<name>.overlay.png: the keys used and every stroke\n"
              "coloured by what it became (10 sheet units a pixel, more\n"
              "for pages whose strokes reach far: at most 3000 pixels)"},
     [](ConvertOptions& options, const std::string&) -> OptionRefusal {
#if !SOFTKEY_HAVE_DRAWING
         (void)options;
         // Without drawing, --overlay is refused at parse time, so options.overlay is never set in
         // such a build.
         return "this build cannot draw overlays (it was built without cairo)";
#else
         options.overlay = true;
         return {};
#endif
     }},
    {{.shortName = 'q', .longName = "quiet", .help = "print no line per file, and no progress"},
     [](ConvertOptions& options, const std::string&) -> OptionRefusal {
         options.quiet = true;
         return {};
     }},
};

constexpr CommandSyntax SYNTAX;

// The overlay of a page beside it: DIR/<stem>.overlay.png, replacing one there only when
// existing says so. before holds the keys the page started from: those the run handed on
// from the page before it. False after a message when it was not written.
bool WriteOverlay(const std::string& pagePath, const CStrokePage& strokePage, const CKeyLayout& before,
                  ExistingFile existing, ConsolePlatform& platform)
{
#if SOFTKEY_HAVE_DRAWING
    // The overlay sits beside the page: a page whose stem is page1 gets page1.overlay.png in the
    // page's own folder.
    const std::string name = PageStem(pagePath) + ".overlay.png";
    const std::string path = PathToUtf8(PathFromUtf8(pagePath).parent_path() / PathFromUtf8(name));
    std::string error;
    // On failure the error text is reported against the overlay's path, not the page's.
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
    // This branch cannot be reached by a run, since --overlay was refused while parsing in a build
    // without drawing.
    return false;
#endif
}

} // namespace

// The help is built from the same table that ParseConvertCommand reads, so the help lists exactly
// the options that are parsed.
const CommandProgram CONVERT_PROGRAM = {"softkey-convert",
                                        CommandHelp(HELP_HEAD, SYNTAX, ConvertOptionTable(), HELP_TAIL)};

std::span<const CommandOption<ConvertOptions>> ConvertOptionTable()
{
    return OPTIONS;
}

ParsedCommand<ConvertOptions> ParseConvertCommand(const std::vector<std::string>& args)
{
    ConvertOptions options;
    // ReadCommandLine fills options and the file list. A returned CommandExit is the help, the
    // version or a usage error, and is handed back as it is.
    if (std::optional<CommandExit> end = ReadCommandLine(SYNTAX, ConvertOptionTable(), args, options, options.files)) {
        return *end;
    }
    // Options alone, with no file, are a usage error rather than an empty run.
    if (options.files.empty()) {
        return UsageError("no ink file given");
    }
    return options;
}

int RunConvert(const ConvertOptions& options, CommandStreams& streams)
{
    // A missing output folder is made; something else by that name is a mistake.
    std::error_code ec;
    const std::filesystem::path outputFolder = PathFromUtf8(options.outputDir);
    // Only an existing non-folder gives exit status 2. When exists itself fails, it reports false,
    // and the failure surfaces below as a failed MakeOutputFolder instead.
    if (std::filesystem::exists(outputFolder, ec) && !std::filesystem::is_directory(outputFolder, ec)) {
        return PrintUsageError(
            CONVERT_PROGRAM, "output folder " + EscapeRecordField(options.outputDir) + " is not a folder", streams.err);
    }
    // The platform is made only after the check, with the folder as the command line named it, so
    // messages about pages inside it name them that way.
    ConsolePlatform platform(CONVERT_PROGRAM.name, outputFolder, streams.err);
    // A folder that cannot be made ends the run with status 1 before any file is read.
    if (const std::error_code made = MakeOutputFolder(outputFolder)) {
        platform.ShowFileMessage("cannot make the folder: " + made.message(), options.outputDir, MessageIcon::Warning);
        return 1;
    }

    // The conversion knows each file by its full path; messages name it as the command
    // line did.
    std::vector<ConversionRow> rows;
    rows.reserve(options.files.size());
    for (const std::string& named : options.files) {
        std::error_code failed;
        // Full paths let files named relative to the current directory be compared and reported
        // alike. When absolute fails, the path is kept as it was named.
        const std::filesystem::path full = std::filesystem::absolute(PathFromUtf8(named), failed);
        // Every row starts as not converted with no page, so a file the conversion never reaches
        // still counts as a failure.
        rows.push_back({failed ? named : PathToUtf8(full.lexically_normal()), ROW_NOT_CONVERTED, {}});
    }
    // The rows are complete: their paths stay where they are while the platform names them.
    for (size_t i = 0; i < rows.size(); ++i) {
        // NameFile keeps views into rows[i].inkPath and options.files[i], so rows must not grow or
        // move after this loop and options must outlive the platform.
        platform.NameFile(rows[i].inkPath, options.files[i]);
    }
    // Progress is shown only when not quiet and stderr is a terminal; otherwise its calls print
    // nothing.
    Progress progress(streams.err, !options.quiet && streams.errIsTerminal);
    // Every message takes the progress line off first, so no warning is printed into the middle of
    // it.
    platform.SetBeforeMessage([&progress] { progress.Hide(); });
    CKeyLayout layout;
    // A layout that cannot be loaded stops the run with status 1 before any file.
    if (!LoadCommandLayout(options.layoutPath, layout, platform)) {
        return 1;
    }
    // Each page is let go once reported, so memory stays flat however many files there
    // are; the overlay of the next page needs the keys this one hands on.
    PageArray pages;
    // before holds the keys the next overlay starts from. It is made only for --overlay, and every
    // dereference below sits behind that same check.
    std::unique_ptr<CKeyLayout> before = options.overlay ? layout.Clone() : nullptr;
    // overlaysWritten starts true and only ever turns false, once any overlay fails.
    bool overlaysWritten = true;
    ConversionHooks hooks;
    hooks.releasePages = true;
    // Progress receives the index, the total and the file as the command line named it.
    hooks.rowStarted = [&](size_t i) { progress.Update(i, rows.size(), options.files[i]); };
    hooks.rowFinished = [&](size_t i) {
        if (!options.quiet) {
            if (streams.outIsTerminal) {
                progress.Hide(); // the line would run into the progress line
            }
            // The line holds the state, the full ink path and the page path, which is empty when
            // no page was written.
            streams.out << RecordLine(GetStateText(rows[i].state), rows[i].inkPath, rows[i].pagePath);
            streams.out.flush();
        }
        // When pages[i] is empty, nothing is drawn, and before keeps the keys of the last page
        // that was there.
        if (options.overlay && pages[i]) {
            if (rows[i].state == ROW_CONVERTED) {
                progress.Hide();
                const ExistingFile existing = options.overwrite ? REPLACE_EXISTING : KEEP_EXISTING;
                // WriteOverlay is called before the && so that every converted page gets its
                // overlay tried even after an earlier one failed.
                overlaysWritten =
                    WriteOverlay(rows[i].pagePath, *pages[i], *before, existing, platform) && overlaysWritten;
            }
            // The keys this page ends with start the next page's overlay, whatever this row's
            // state was.
            before = pages[i]->GetLayout().Clone();
        }
    };
    // ConsolePages replaces an existing page only with --overwrite; otherwise it skips the page
    // and names it in a message.
    ConsolePages intoFolder(platform, outputFolder, options.overwrite);
    // ConvertFiles works through the rows in order, calling rowStarted and rowFinished around each
    // file.
    ConvertFiles(rows, layout, pages, platform, intoFolder, hooks, options.page);
    // A last Hide leaves no progress line behind when the run ends.
    progress.Hide();

    // One row left unconverted makes the status 1. Only when every row converted does the overlay
    // result decide, so all converted with one overlay failed still gives 1.
    for (const ConversionRow& row : rows) {
        if (row.state != ROW_CONVERTED) {
            return 1;
        }
    }
    return overlaysWritten ? 0 : 1;
}

} // namespace softkey
