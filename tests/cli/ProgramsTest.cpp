// The programs run as processes, through the shell: what only a real run shows (the
// arguments as the system hands them over, the exit status, two runs at once). The
// commands' behaviour in detail is tested in-process (ConvertCommandTest.cpp,
// SheetCommandTest.cpp).
#include "CommandTestSupport.h"

#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;

// CTest starts this program in the converter's folder (tests/CMakeLists.txt); each
// test then moves to a scratch folder of its own.
const fs::path CONVERTER = fs::absolute(SOFTKEY_CONVERT_NAME);

// Runs a program through the shell, args as typed there (double quotes serve both sh
// and cmd.exe), its output bytes collected from files.
CommandResult RunProgram(const fs::path& program, const std::string& args)
{
    const std::string command = "\"" + PathToUtf8(program) + "\" " + args + " >stdout.txt 2>stderr.txt";
    CommandResult run{-1, {}, {}};
#ifdef _WIN32
    // cmd.exe takes off the outermost quotes; the wide call keeps every character of the
    // names, in any code page.
    run.status = _wsystem(test::PathOf("\"" + command + "\"").c_str());
#else
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    run.out = test::ReadFile("stdout.txt");
    run.err = test::ReadFile("stderr.txt");
    return run;
}

class ConvertProgram : public test::CommandFolder { };

TEST_F(ConvertProgram, UsageErrorsExitWithTwo)
{
    const CommandResult run = RunProgram(CONVERTER, "--bogus page1.ink");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "softkey-convert: unknown option --bogus\nTry 'softkey-convert --help'.\n");
    EXPECT_EQ(RunProgram(CONVERTER, "--help").out.rfind("Usage: softkey-convert", 0), 0u);
}

TEST_F(ConvertProgram, NamesOutsideAsciiAndWithSpacesRoundTrip)
{
    // The ink file's folder and name, and the output folder, go through the command
    // line (on Windows, the wide one), the file system and the converter's lines unchanged; so do the picture's
    // folder and name, made from the ink file's.
    fs::create_directory(test::PathOf("インク 入力"));
    fs::create_directory(test::PathOf("出力 先"));
    const auto [a, b] = test::DeviceFromSheet(6000, 6000);
    const auto [c, d] = test::DeviceFromSheet(6400, 6300);
    test::WriteFile(test::PathOf("インク 入力/手書き メモ.ink"),
                    test::InkBytes().TapAt(1500, 1500).Stroke({{a, b}, {c, d}}).str());

    const CommandResult run = RunProgram(CONVERTER, "--output-dir \"出力 先\" \"インク 入力/手書き メモ.ink\"");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "変換済み\t" + Abs("インク 入力/手書き メモ.ink") + "\t" + Abs("出力 先/手書き メモ.html") + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test::ReadFile(test::PathOf("出力 先/手書き メモ.html")),
              test::PAGE_HEAD +
                  "A<img src=\"%E6%89%8B%E6%9B%B8%E3%81%8D%20%E3%83%A1%E3%83%A2.files/"
                  "%E6%89%8B%E6%9B%B8%E3%81%8D%20%E3%83%A1%E3%83%A2.1.JPG\">" +
                  test::PAGE_TAIL);
    EXPECT_TRUE(fs::is_regular_file(test::PathOf("出力 先/手書き メモ.files/手書き メモ.1.JPG")));
}

#ifndef _WIN32
// Two runs at once write pages of one name into one folder: exactly one wins, the other
// reports the page as already there, and the page and its picture are all the winner's.
TEST_F(ConvertProgram, TwoRunsAtOnceNeverMixTheirPages)
{
    fs::create_directories("one");
    fs::create_directories("two");
    // Zigzags over some 1200 x 1500 pixels: pictures of more than one write each.
    auto zigzag = [](int step) {
        std::vector<std::pair<int, int>> samples;
        for (int i = 0; i < 300; ++i) {
            samples.push_back(test::DeviceFromSheet(2000 + (i % 2) * 12000, 6000 + i * step));
        }
        return samples;
    };
    test::WriteFile("one/page.ink", test::InkBytes().TapAt(1500, 1500).Stroke(zigzag(50)).str());
    test::WriteFile("two/page.ink", test::InkBytes().Stroke(zigzag(45)).TapAt(1500, 1500).str());
    ASSERT_EQ(RunProgram(CONVERTER, "-o ref1 one/page.ink").status, 0);
    ASSERT_EQ(RunProgram(CONVERTER, "-o ref2 two/page.ink").status, 0);
    const std::string pages[2] = {test::ReadFile("ref1/page.html"), test::ReadFile("ref2/page.html")};
    const std::string pictures[2] = {test::ReadFile("ref1/page.files/page.1.JPG"),
                                     test::ReadFile("ref2/page.files/page.1.JPG")};
    ASSERT_GT(std::min(pictures[0].size(), pictures[1].size()), 65536u); // so a mix could show
    const std::string command = "\"" + PathToUtf8(CONVERTER) + "\"";
    for (int round = 0; round < 30; ++round) {
        fs::remove_all("out");
        const std::string both = "(" + command + " -q -o out one/page.ink; echo $? > one.status) & (" + command +
                                 " -q -o out two/page.ink; echo $? > two.status) & wait";
        ASSERT_EQ(std::system(both.c_str()), 0);
        const int statuses = std::stoi(test::ReadFile("one.status")) + 2 * std::stoi(test::ReadFile("two.status"));
        ASSERT_TRUE(statuses == 1 || statuses == 2) << "round " << round << ": one " << test::ReadFile("one.status")
                                                    << ", two " << test::ReadFile("two.status");
        const int winner = statuses == 2 ? 0 : 1;
        EXPECT_EQ(test::ReadFile("out/page.html"), pages[winner]) << round;
        EXPECT_EQ(test::ReadFile("out/page.files/page.1.JPG"), pictures[winner]) << round;
        EXPECT_EQ(test::FilesUnder("out"),
                  (std::vector<std::string>{"page.files/", "page.files/page.1.JPG", "page.html"}))
            << round;
    }
}
#endif

#ifdef SOFTKEY_SHEET_PATH
class SheetProgram : public test::CommandFolder { };

TEST_F(SheetProgram, WritesTheSheetOrExitsWithTwo)
{
    CommandResult run = RunProgram(SOFTKEY_SHEET_PATH, "--output sheet.pdf");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(test::ReadFile("sheet.pdf").substr(0, 5), "%PDF-");

    run = RunProgram(SOFTKEY_SHEET_PATH, "--output sheet.pdf --paper a3");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "softkey-sheet: --paper needs a4 or letter\nTry 'softkey-sheet --help'.\n");
}
#endif

} // namespace
} // namespace softkey
