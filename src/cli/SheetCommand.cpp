// softkey-sheet's command line and its run.
#include "cli/SheetCommand.h"

#include "cli/CommandLayout.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "keyboard/KeyLayout.h"
#include "platform/Files.h"

#include <cstdlib>

namespace softkey {

namespace {

constexpr const char* HELP_HEAD =
    "Usage: softkey-sheet [--layout FILE] [--unit-mm MM] [--paper a4|letter] --output FILE\n"
    "Draws the keyboard sheet of a key layout at true scale, to print and lay on the\n"
    "notepad: every key with its outputs, and four alignment marks to tap at the start of\n"
    "a page when the sheet may have moved.\n"
    "\n";

constexpr const char* HELP_TAIL = "\n"
                                  "Print at 100 % (\"actual size\") and check the 50 mm scale bar with a ruler.\n"
                                  "Exit status: 0 when the sheet was written, 1 when the layout cannot be read or the\n"
                                  "sheet does not fit the paper, 2 for a usage error.\n"
                                  "\n";

// The millimetres of a sheet unit that value gives, when it is a number above 0 and up to 10.
std::optional<double> UnitMm(const std::string& value)
{
    // strtod leaves end just past what it parsed, so requiring *end to be '\0' refuses trailing
    // text: "2mm" stops at 'm' and is refused. An empty string parses nothing and gives 0, which
    // the range check then refuses.
    char* end = nullptr;
    const double mm = std::strtod(value.c_str(), &end);
    // The range test is negated as a whole so that "nan" fails too, since every comparison with
    // NaN is false. Examples: "0.5" gives 0.5, "10" is kept, "10.1" and "-1" are refused.
    if (*end != '\0' || !(mm > 0 && mm <= 10)) {
        return std::nullopt;
    }
    return mm;
}

// Each entry pairs an option's description, used for parsing and for the help, with the setter
// that stores its value in the options.
constexpr CommandOption<SheetCommandOptions> OPTIONS[] = {
    {{.shortName = 'l',
      .longName = "layout",
      .argument = "FILE",
      .needs = "a file",
      .help = "the key layout (default: softKB.skb of the folder chosen\n"
              "as told below)"},
     [](SheetCommandOptions& options, const std::string& file) -> OptionRefusal {
         options.layoutPath = file;
         return {};
     }},
    {{.shortName = 'u',
      .longName = "unit-mm",
      .argument = "MM",
      .needs = "a number of millimetres above 0 and up to 10",
      .accepts = [](const std::string& value) { return UnitMm(value).has_value(); },
      .help = "millimetres a sheet unit (default 0.01, the notepad's scale)"},
     [](SheetCommandOptions& options, const std::string& value) -> OptionRefusal {
         // This is the same UnitMm parse as the accepts test above, so a value that test passed
         // gives its number again here.
         options.sheet.unitMm = UnitMm(value).value();
         return {};
     }},
    {{.shortName = 'p',
      .longName = "paper",
      .argument = "PAPER",
      .values = "a4|letter",
      .help = "a4 (default) or letter; portrait or landscape, whichever holds\n"
              "the sheet; it is never shrunk to fit"},
     [](SheetCommandOptions& options, const std::string& paper) -> OptionRefusal {
         options.sheet.paper = PaperFromName(paper).value();
         return {};
     }},
    {{.shortName = 'o',
      .longName = "output",
      .argument = "FILE",
      .needs = "a file",
      .help = "the page to write: FILE.pdf, FILE.svg or FILE.png"},
     [](SheetCommandOptions& options, const std::string& file) -> OptionRefusal {
         options.output = file;
         return {};
     }},
};

// Every argument is an option, and a refused value is named as it was written in full.
constexpr CommandSyntax SYNTAX = {.operands = false, .namesWholeArgument = true, .helpColumn = 22};

} // namespace

// The help is HELP_HEAD, then what CommandHelp makes of SYNTAX and the option table, then
// HELP_TAIL.
const CommandProgram SHEET_PROGRAM = {"softkey-sheet", CommandHelp(HELP_HEAD, SYNTAX, SheetOptionTable(), HELP_TAIL)};

std::span<const CommandOption<SheetCommandOptions>> SheetOptionTable()
{
    return OPTIONS;
}

ParsedCommand<SheetCommandOptions> ParseSheetCommand(const std::vector<std::string>& args)
{
    SheetCommandOptions options;
    std::vector<std::string> none; // the syntax takes no operand
    // A CommandExit (help, version or a usage error) ends parsing before the check for --output.
    if (std::optional<CommandExit> end = ReadCommandLine(SYNTAX, SheetOptionTable(), args, options, none)) {
        return *end;
    }
    // --output is the only option that must be given; the others keep their defaults.
    if (options.output.empty()) {
        return UsageError("no --output file given");
    }
    return options;
}

int RunSheet(const SheetCommandOptions& options, CommandStreams& streams)
{
    // Messages about the layout and the output go through this platform to err.
    ConsolePlatform platform(SHEET_PROGRAM.name, ".", streams.err);
    CKeyLayout layout;
    // On a failed load the status is 1, with no message written here.
    if (!LoadCommandLayout(options.layoutPath, layout, platform)) {
        return 1;
    }
    // The options are copied so that the title can be set while the caller's options stay
    // unchanged.
    SheetOptions sheet = options.sheet;
    // For example, --layout /keys/my.skb titles the sheet my.skb; with no --layout the title is
    // KEY_FILE_NAME.
    sheet.title = options.layoutPath.empty() ? KEY_FILE_NAME : PathToUtf8(PathFromUtf8(options.layoutPath).filename());

    std::string error;
    // On failure, error holds the reason, which is shown as a warning naming the output file; a
    // sheet that does not fit the paper ends here with status 1.
    if (!WriteKeySheet(layout, sheet, options.output, &error)) {
        platform.ShowFileMessage(error, options.output, MessageIcon::Warning);
        return 1;
    }
    return 0;
}

} // namespace softkey
