// softkey-sheet: prints the keyboard sheet of a key layout at true scale, with the
// alignment marks, as a PDF, SVG or PNG page.
#include "cli/CommandLayout.h"
#include "cli/CommandOptions.h"
#include "cli/Console.h"
#include "cli/ConsolePlatform.h"
#include "drawing/KeySheet.h"
#include "keyboard/KeyLayout.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifndef SOFTKEY_VERSION
#define SOFTKEY_VERSION "0"
#endif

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

int UsageError(const std::string& text)
{
    softkey::WriteText(stderr, "softkey-sheet: " + text + "\nTry 'softkey-sheet --help'.\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace softkey;
    SetUpStandardStreams();
    const std::vector<std::string> args = Utf8Arguments(argc, argv);
    std::string layoutPath;
    std::string output;
    SheetOptions options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool missing = false;
        if (arg == "-h" || arg == "--help") {
            WriteText(stdout, std::string(USAGE) + texts::KEY_FOLDER_HELP);
            return 0;
        }
        if (arg == "-V" || arg == "--version") {
            WriteText(stdout, std::string("softkey-sheet ") + SOFTKEY_VERSION + "\n");
            return 0;
        }
        if (const auto file = OptionValue(args, i, {"-l", "--layout"}, &missing)) {
            if (missing) {
                return UsageError(arg + " needs a file");
            }
            layoutPath = *file;
        } else if (const auto out = OptionValue(args, i, {"-o", "--output"}, &missing)) {
            if (missing) {
                return UsageError(arg + " needs a file");
            }
            output = *out;
        } else if (const auto mm = OptionValue(args, i, {"-u", "--unit-mm"}, &missing)) {
            char* end = nullptr;
            options.unitMm = std::strtod(mm->c_str(), &end);
            if (missing || *end != '\0' || !(options.unitMm > 0 && options.unitMm <= 10)) {
                return UsageError(arg + " needs a number of millimetres above 0 and up to 10");
            }
        } else if (const auto paper = OptionValue(args, i, {"-p", "--paper"}, &missing)) {
            if (missing || (*paper != "a4" && *paper != "letter")) {
                return UsageError(arg + " needs a4 or letter");
            }
            options.letter = *paper == "letter";
        } else {
            return UsageError("unknown argument " + arg);
        }
    }
    if (output.empty()) {
        return UsageError("no --output file given");
    }

    ConsolePlatform platform("softkey-sheet", ".", false);
    CKeyLayout layout;
    if (!LoadCommandLayout(layoutPath, layout, platform)) {
        return 1;
    }
    options.title = layoutPath.empty() ? KEY_FILE_NAME : PathToUtf8(PathFromUtf8(layoutPath).filename());

    std::string error;
    if (!WriteKeySheet(layout, options, output, &error)) {
        WriteText(stderr, "softkey-sheet: " + output + ": " + error + "\n");
        return 1;
    }
    return 0;
}
