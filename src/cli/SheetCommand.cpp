// softkey-sheet's command line and its run.
#include "cli/SheetCommand.h"

#include "cli/CommandLayout.h"
#include "cli/CommandOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "keyboard/KeyLayout.h"
#include "platform/Files.h"

#include <cstdlib>

namespace softkey {

namespace {

constexpr const char* USAGE = "Usage: softkey-sheet [--layout FILE] [--unit-mm MM] [--paper a4|letter] --output FILE\n"
                              "Draws the keyboard sheet of a key layout at true scale, to print and lay on the\n"
                              "notepad: every key with its outputs, and four alignment marks to tap at the start of\n"
                              "a page when the sheet may have moved.\n"
                              "\n"
                              "  -l, --layout FILE   the key layout (default: softKB.skb of the folder chosen\n"
                              "                      as told below)\n"
                              "  -u, --unit-mm MM    millimetres a sheet unit (default 0.01, the notepad's scale)\n"
                              "  -p, --paper PAPER   a4 (default) or letter; portrait or landscape, whichever holds\n"
                              "                      the sheet; it is never shrunk to fit\n"
                              "  -o, --output FILE   the page to write: FILE.pdf, FILE.svg or FILE.png\n"
                              "  -h, --help          show this help and exit\n"
                              "  -V, --version       show the version and exit\n"
                              "\n"
                              "Print at 100 % (\"actual size\") and check the 50 mm scale bar with a ruler.\n"
                              "Exit status: 0 when the sheet was written, 1 when the layout cannot be read or the\n"
                              "sheet does not fit the paper, 2 for a usage error.\n"
                              "\n";

CommandExit UsageError(std::string text)
{
    return {CommandExit::USAGE_ERROR, std::move(text)};
}

} // namespace

const CommandProgram SHEET_PROGRAM = {"softkey-sheet", USAGE};

ParsedCommand<SheetCommandOptions> ParseSheetCommand(const std::vector<std::string>& args)
{
    SheetCommandOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool missing = false;
        if (const std::optional<CommandExit> end = HelpOrVersion(arg)) {
            return *end;
        }
        if (const auto file = OptionValue(args, i, {"-l", "--layout"}, &missing)) {
            if (missing) {
                return UsageError(arg + " needs a file");
            }
            options.layoutPath = *file;
        } else if (const auto out = OptionValue(args, i, {"-o", "--output"}, &missing)) {
            if (missing) {
                return UsageError(arg + " needs a file");
            }
            options.output = *out;
        } else if (const auto mm = OptionValue(args, i, {"-u", "--unit-mm"}, &missing)) {
            char* end = nullptr;
            options.sheet.unitMm = std::strtod(mm->c_str(), &end);
            if (missing || *end != '\0' || !(options.sheet.unitMm > 0 && options.sheet.unitMm <= 10)) {
                return UsageError(arg + " needs a number of millimetres above 0 and up to 10");
            }
        } else if (const auto paper = OptionValue(args, i, {"-p", "--paper"}, &missing)) {
            if (missing || (*paper != "a4" && *paper != "letter")) {
                return UsageError(arg + " needs a4 or letter");
            }
            options.sheet.paper = *PaperFromName(*paper);
        } else {
            return UsageError("unknown argument " + EscapeRecordField(arg));
        }
    }
    if (options.output.empty()) {
        return UsageError("no --output file given");
    }
    return options;
}

int RunSheet(const SheetCommandOptions& options, CommandStreams& streams)
{
    ConsolePlatform platform(SHEET_PROGRAM.name, ".", streams.err);
    CKeyLayout layout;
    if (!LoadCommandLayout(options.layoutPath, layout, platform)) {
        return 1;
    }
    SheetOptions sheet = options.sheet;
    sheet.title = options.layoutPath.empty() ? KEY_FILE_NAME : PathToUtf8(PathFromUtf8(options.layoutPath).filename());

    std::string error;
    if (!WriteKeySheet(layout, sheet, options.output, &error)) {
        platform.ShowFileMessage(error, options.output, MessageIcon::Warning);
        return 1;
    }
    return 0;
}

} // namespace softkey
