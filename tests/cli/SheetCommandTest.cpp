// softkey-sheet's command line read into options, and its run in-process: the exit
// status and the messages of each way a sheet is written or refused.
#include "CommandTestSupport.h"

#include "cli/SheetCommand.h"
#include "platform/Texts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;

// The command line as the sheet tool reads it: its end without a run, or the options,
// "LAYOUT > OUTPUT MM PAPER".
std::string Describe(const ParsedCommand<SheetCommandOptions>& parsed)
{
    // The parse ends either in a CommandExit (help, version or an error) or in options; testing
    // for the exit first means the std::get below always finds the options.
    if (const auto* exit = std::get_if<CommandExit>(&parsed)) {
        return test::Describe(*exit);
    }
    const SheetCommandOptions& options = std::get<SheetCommandOptions>(parsed);
    std::ostringstream described;
    // unitMm goes out with the stream's default precision, so the default reads "0.01" and a whole
    // 10 reads "10", as the expected strings spell them.
    described << options.layoutPath << " > " << options.output << " " << options.sheet.unitMm << " "
              << PaperName(options.sheet.paper);
    return described.str();
}

// Parses and runs the arguments as the program would, with both streams caught, so usage errors,
// help and version reach the result through RunParsedCommand just as a run does.
CommandResult Sheet(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    CommandStreams streams{out, err};
    const int status = RunParsedCommand(SHEET_PROGRAM, ParseSheetCommand(args), streams, RunSheet);
    return {status, out.str(), err.str()};
}

// The table also fixes the reading rules: a repeated option keeps its last value (b.png, a4), and
// among help, version and an error the first one met decides, so "-V -h" reads as version and
// "--bogus --version" as an error.
TEST(SheetCommandLine, ReadsOptionsOrTheEndWithoutARun)
{
    // Each unit error names the option as it was typed, so "--unit-mm=-1" keeps its value in the
    // message while "-u 0" names only "-u".
    const std::string unitError = " needs a number of millimetres above 0 and up to 10";
    struct Case {
        std::vector<std::string> args;
        std::string read;
    } cases[] = {
        {{}, "error: no --output file given"},
        {{"-o", "s.pdf"}, " > s.pdf 0.01 a4"},
        {{"--layout=k.skb", "--output=s.svg", "--unit-mm=0.5", "--paper=letter"}, "k.skb > s.svg 0.5 letter"},
        {{"-l", "k.skb", "-o", "a.svg", "-o", "b.png", "-u", "10", "-p", "letter", "-p", "a4"}, "k.skb > b.png 10 a4"},
        {{"-o", "s.pdf", "--help", "--bogus"}, "help"},
        {{"-h"}, "help"},
        {{"-V", "-h"}, "version"},
        {{"--bogus", "--version"}, "error: unknown argument --bogus"},
        {{"--"}, "error: unknown argument --"}, // no "--" here: every argument is an option
        {{"sheet.pdf"}, "error: unknown argument sheet.pdf"},
        {{"--output"}, "error: --output needs a file"},
        {{"-l"}, "error: -l needs a file"},
        {{"-o", "s.pdf", "--unit-mm"}, "error: --unit-mm" + unitError},
        {{"-o", "s.pdf", "-u", "0"}, "error: -u" + unitError},
        {{"-o", "s.pdf", "-u", "10.5"}, "error: -u" + unitError},
        {{"-o", "s.pdf", "-u", "0.1mm"}, "error: -u" + unitError},
        {{"-o", "s.pdf", "--unit-mm", "-1"}, "error: --unit-mm" + unitError},
        {{"-o", "s.pdf", "--unit-mm=-1"}, "error: --unit-mm=-1" + unitError},
        {{"-o", "s.pdf", "--paper", "a3"}, "error: --paper needs a4 or letter"},
        {{"-p"}, "error: -p needs a4 or letter"},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& arg : c.args) {
            // Brackets show where each argument starts and ends, so a failure's message makes an
            // empty argument or one with spaces visible.
            args += "[" + arg + "]";
        }
        EXPECT_EQ(Describe(ParseSheetCommand(c.args)), c.read) << args;
    }
}

class SheetCommand : public test::CommandFolder { };

TEST_F(SheetCommand, ExitStatusAndMessages)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // a part of stderr
    } cases[] = {
        {{"--output", "sheet.pdf"}, 0, ""},
        {{"--output", "sheet.svg", "--paper", "letter"}, 0, ""},
        {{"--output", "sheet.pdf", "--unit-mm", "0.1"}, 1, "mm too wide"},
        {{"--layout", "missing.skb", "--output", "sheet.pdf"},
         1,
         "softkey-sheet: missing.skb: ソフトＫＢ定義ファイルがオープンできません\n"},
#ifndef _WIN32
        {{"--layout", "/dev/zero", "--output", "sheet.pdf"},
         1,
         "/dev/zero: ソフトＫＢ定義ファイルがオープンできません。"},
#endif
        {{"--layout", "far.skb", "--output", "far.pdf"},
         1,
         "softkey-sheet: far.pdf: the layout's coordinates are too far out to print: its alignment marks would lie "
         "outside the sheet's range\n"},
        {{"--output", "sheet.pdf", "--paper", "a3"},
         2,
         "softkey-sheet: --paper needs a4 or letter\nTry 'softkey-sheet --help'.\n"},
        {{}, 2, "softkey-sheet: no --output file given\nTry 'softkey-sheet --help'.\n"},
    };
    // A key whose top-left mark would lie past the lowest coordinate.
    test::WriteFile("far.skb", "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\r\n"
                               "\"-2147483600\",\"0\",\"-2147482600\",\"1000\",\"A\"\r\n");
    // The far.skb case relies on the layout written just above; the cases share one folder, so
    // sheet.pdf and sheet.svg stay for the checks after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const CommandResult run = Sheet(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, "");
        // Successes and usage errors (status 2) must match stderr exactly; other failures need
        // only contain the expected part.
        if (c.err.empty() || c.status == 2) {
            EXPECT_EQ(run.err, c.err);
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
    }
    EXPECT_EQ(test::ReadFile("sheet.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(test::ReadFile("sheet.svg").substr(0, 5), "<?xml");
    // A layout refused as too far out leaves no output file behind.
    EXPECT_FALSE(fs::exists("far.pdf"));

    CommandResult run = Sheet({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: softkey-sheet [--layout FILE]", 0), 0u);
    const std::string folderHelp = texts::KEY_FOLDER_HELP;
    // Checked before the substr, whose start would otherwise lie past the end and throw.
    ASSERT_GT(run.out.size(), folderHelp.size());
    EXPECT_EQ(run.out.substr(run.out.size() - folderHelp.size()), folderHelp);
    run = Sheet({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version line only has to begin with the program's name and a space; the version itself
    // is not pinned.
    EXPECT_EQ(run.out.rfind("softkey-sheet ", 0), 0u);
}

} // namespace
} // namespace softkey
