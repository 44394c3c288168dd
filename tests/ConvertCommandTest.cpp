// softkey-convert run as a process: its lines, messages and exit status, the folder its
// key layout comes from, and the progress line it shows on a terminal.
#include "TestSupport.h"

#include "cli/Progress.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// CTest starts this program in the converter's folder (tests/CMakeLists.txt); each
// test then moves to a scratch folder of its own.
const fs::path CONVERTER = fs::absolute(SOFTKEY_CONVERT_NAME);

struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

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

CommandResult Convert(const std::string& args)
{
    return RunProgram(CONVERTER, args);
}

// The user's settings folder of the programs started by a test: config/softkey in its
// scratch folder, never the real one.
void SetSettingsRoot(const fs::path& root)
{
#ifdef _WIN32
    _wputenv_s(L"APPDATA", root.wstring().c_str());
#else
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
#endif
}

class ConvertCommand : public testing::Test {
protected:
    void SetUp() override
    {
        SetSettingsRoot(dir.path() / "config");
        test::WriteFile("softKB.skb", "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\r\n"
                                      "\"1000\",\"1000\",\"3000\",\"5000\",\"A\"\r\n");
        test::WriteFile("page1.ink", test::InkBytes().TapAt(1500, 1500).str());
        test::WriteFile("bad.ink", "nothing");
        fs::create_directory("out");
    }
    // As the converter prints it: absolute, with the system's separators.
    std::string Abs(const std::string& name) const
    {
        return PathToUtf8((dir.path() / test::PathOf(name)).lexically_normal());
    }

    test::ScopedTempDir dir;
};

TEST_F(ConvertCommand, UsageAndItsErrors)
{
    struct Case {
        const char* args;
        int status;
        const char* out; // start of stdout
    } cases[] = {
        {"--help", 0, "Usage: softkey-convert"},
        {"--version", 0, "softkey-convert "},
        {"", 2, ""},
        {"--bogus page1.ink", 2, ""},
        {"--output-dir", 2, ""},
        {"--pictures gif page1.ink", 2, ""},
        {"--pictures=JPEG page1.ink", 2, ""},
        {"page1.ink --pictures", 2, ""},
        {"--page-style html5 page1.ink", 2, ""},
        {"--page-style", 2, ""},
        {"--output-dir page1.ink page1.ink", 2, ""}, // not a folder
        {"--layout", 2, ""},
    };
    for (const Case& c : cases) {
        const CommandResult run = Convert(c.args);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.args << ": " << run.out;
        if (c.status == 2) {
            EXPECT_NE(run.err.find("softkey-convert: "), std::string::npos) << c.args;
        }
    }
}

TEST_F(ConvertCommand, ConvertsInOrderAndReportsEachFile)
{
    const CommandResult run = Convert("--output-dir out page1.ink bad.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "変換済み\t" + Abs("page1.ink") + "\t" + Abs("out/page1.html") + "\n" + "不正ファイル\t" +
                           Abs("bad.ink") + "\t\n");
    EXPECT_EQ(run.err, "softkey-convert: bad.ink: このTrelvoのインクファイルではない為、変換できません。\n");
    EXPECT_EQ(test::ReadFile("out/page1.html"), test::PAGE_HEAD + "A" + test::PAGE_TAIL);
    EXPECT_TRUE(fs::is_directory("out/page1.files"));
}

TEST_F(ConvertCommand, ReplacesAPageOnlyWhenAsked)
{
    test::WriteFile("page1.html", "mine");
    CommandResult run = Convert("page1.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "キャンセル\t" + Abs("page1.ink") + "\t\n");
    EXPECT_EQ(run.err, "softkey-convert: page1.html: already exists; pass --overwrite to replace it\n");
    EXPECT_EQ(test::ReadFile("page1.html"), "mine");

    run = Convert("--overwrite page1.ink");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "変換済み\t" + Abs("page1.ink") + "\t" + Abs("page1.html") + "\n");
}

TEST_F(ConvertCommand, MessagesNameTheirFile)
{
    // Each message names the file it is about, as the command line named it: the ink
    // file while it is read, the page while it is written, the layout while it is read.
    fs::create_directories("out/page1.html"); // a folder where the page should go
    fs::create_directory("notes");
    test::WriteFile("notes/p1.ink", "");
    fs::create_directory("notes/p2.ink");
    const CommandResult run = Convert("--overwrite -o out page1.ink notes/p1.ink notes/p2.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "softkey-convert: " + PathToUtf8(fs::path("out") / "page1.html") +
                           ": 出力するHTMLファイルのOPENに失敗しました: Is a directory\n"
                           "softkey-convert: notes/p1.ink: このTrelvoのインクファイルではない為、変換できません。\n"
                           "softkey-convert: notes/p2.ink: ファイルのオープンで異常が発生しました。\n");

    EXPECT_EQ(Convert("--layout missing.skb page1.ink").err,
              "softkey-convert: missing.skb: ソフトＫＢ定義ファイルがオープンできません\n");
}

TEST_F(ConvertCommand, KeyLayoutFromTheCurrentFolderElseTheSettingsFolder)
{
    // The fixture's layout types "A" at the tap; the default layout of data/ does not.
    const std::string typedA = test::PAGE_HEAD + "A" + test::PAGE_TAIL;
    ASSERT_EQ(Convert("-o here page1.ink").status, 0);
    EXPECT_EQ(test::ReadFile("here/page1.html"), typedA);
    EXPECT_FALSE(fs::exists("config")); // the current folder wins; nothing is made

    fs::rename("softKB.skb", "mine.skb");
    ASSERT_EQ(Convert("--layout mine.skb -o named page1.ink").status, 0);
    EXPECT_EQ(test::ReadFile("named/page1.html"), typedA);
    EXPECT_FALSE(fs::exists("config"));

    // No layout here: the settings folder is made and given the default key files.
    CommandResult run = Convert("-o settings page1.ink");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const fs::path data = fs::path(SOFTKEY_SOURCE_DIR) / "data";
    EXPECT_EQ(test::ReadFile("config/softkey/softKB.skb"), test::ReadFile(data / "softKB.skb"));
    EXPECT_EQ(test::ReadFile("config/softkey/keydef.skb"), test::ReadFile(data / "keydef.skb"));
    EXPECT_NE(test::ReadFile("settings/page1.html"), typedA);

    // The user's own layout there is used and kept; only what is missing is copied again.
    fs::rename("mine.skb", "config/softkey/softKB.skb");
    fs::remove("config/softkey/keydef.skb");
    run = Convert("--overwrite -o settings page1.ink");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile("settings/page1.html"), typedA);
    EXPECT_EQ(test::ReadFile("config/softkey/keydef.skb"), test::ReadFile(data / "keydef.skb"));
}

TEST_F(ConvertCommand, MakesTheOutputFolderAndCanBeQuiet)
{
    CommandResult run = Convert("--output-dir \"new/deeper still\" page1.ink");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile(test::PathOf("new/deeper still/page1.html")), test::PAGE_HEAD + "A" + test::PAGE_TAIL);

    // Quiet: no line per file; messages and the exit status stay.
    run = Convert("-q -o out page1.ink bad.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "softkey-convert: bad.ink: このTrelvoのインクファイルではない為、変換できません。\n");
    EXPECT_TRUE(fs::exists("out/page1.html"));
}

TEST(ProgressLine, ShowsOnATerminalAfterAMomentAndGoesAway)
{
    struct Step {
        double at;          // seconds into the run
        const char* action; // "update N name" or "hide"
        const char* written;
    } steps[] = {
        {0.0, "update 0 a.ink", ""},  // too early
        {0.99, "update 1 b.ink", ""}, // still too early
        {1.0, "update 2 c.ink", "\r[3/40] c.ink"},
        {1.05, "update 3 d.ink", ""}, // too soon after the last
        {1.2, "update 4 notes/long.ink", "\r[5/40] notes/long.ink"},
        {1.4, "update 5 e.ink",
         "\r[6/40] e.ink"
         "         "
         "\r[6/40] e.ink"}, // the longer line blanked
        {1.41, "hide", "\r            \r"},
        {1.42, "update 6 f.ink", "\r[7/40] f.ink"}, // right back after a hide
        {1.43, "hide", "\r            \r"},
        {1.44, "hide", ""},
    };
    for (const bool terminal : {false, true}) {
        double now = 0;
        FILE* stream = std::tmpfile();
        ASSERT_NE(stream, nullptr);
        std::string expected;
        {
            Progress progress(stream, terminal, [&now] { return now; });
            for (const Step& step : steps) {
                now = step.at;
                const std::string action = step.action;
                if (action == "hide") {
                    progress.Hide();
                } else {
                    const size_t space = action.find(' ', 7);
                    progress.Update(std::stoul(action.substr(7, space - 7)), 40, action.substr(space + 1));
                }
                expected += step.written;
            }
        }
        std::string written(1000, '\0');
        std::rewind(stream);
        written.resize(std::fread(written.data(), 1, written.size(), stream));
        std::fclose(stream);
        EXPECT_EQ(written, terminal ? expected : "");
    }
}

TEST_F(ConvertCommand, NamesOutsideAsciiAndWithSpacesRoundTrip)
{
    // The ink file's folder and name, and the output folder, go through the command
    // line, the file system and the converter's lines unchanged; so do the picture's
    // folder and name, made from the ink file's.
    fs::create_directory(test::PathOf("インク 入力"));
    fs::create_directory(test::PathOf("出力 先"));
    const auto [a, b] = test::DeviceFromSheet(6000, 6000);
    const auto [c, d] = test::DeviceFromSheet(6400, 6300);
    test::WriteFile(test::PathOf("インク 入力/手書き メモ.ink"),
                    test::InkBytes().TapAt(1500, 1500).Stroke({{a, b}, {c, d}}).str());

    const CommandResult run = Convert("--output-dir \"出力 先\" \"インク 入力/手書き メモ.ink\"");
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

// The options reach the page writer, in either spelling; the default page is the classic
// one with JPEG pictures.
TEST_F(ConvertCommand, PageStyleAndPictureFormat)
{
    const auto [a, b] = test::DeviceFromSheet(6000, 6000);
    const auto [e, f] = test::DeviceFromSheet(6400, 6300);
    test::WriteFile("page1.ink", test::InkBytes().TapAt(1500, 1500).Stroke({{a, b}, {e, f}}).str());
    struct Case {
        const char* args;
        const char* pageStart;
        const char* picture;
    } cases[] = {
        {"", "<html>\r\n", "page1.1.JPG"},
        {"--pictures svg", "<html>\r\n", "page1.1.svg"},
        {"--page-style modern", "<!DOCTYPE html>\n", "page1.1.JPG"},
        {"--page-style=modern --pictures=svg", "<!DOCTYPE html>\n", "page1.1.svg"},
        {"--pictures svg --pictures jpeg", "<html>\r\n", "page1.1.JPG"},
    };
    for (const Case& c : cases) {
        fs::remove_all("out");
        fs::create_directory("out");
        const CommandResult run = Convert(std::string("--output-dir out ") + c.args + " page1.ink");
        EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
        const std::string page = test::ReadFile("out/page1.html");
        EXPECT_EQ(page.rfind(c.pageStart, 0), 0u) << c.args;
        EXPECT_NE(page.find(std::string("page1.files/") + c.picture), std::string::npos) << c.args;
        EXPECT_TRUE(fs::is_regular_file(std::string("out/page1.files/") + c.picture)) << c.args;
    }
}

#ifdef SOFTKEY_SHEET_PATH
// The overlay goes beside each converted page and changes nothing of the page.
TEST_F(ConvertCommand, OverlayBesideEachConvertedPage)
{
    ASSERT_EQ(Convert("--output-dir out page1.ink").status, 0);
    const std::string page = test::ReadFile("out/page1.html");
    fs::remove_all("out");
    fs::create_directory("out");
    const CommandResult run = Convert("--overlay --output-dir out page1.ink bad.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(test::ReadFile("out/page1.html"), page);
    EXPECT_EQ(test::ReadFile("out/page1.overlay.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists("out/bad.overlay.png"));
}

TEST_F(ConvertCommand, SheetToolExitStatus)
{
    struct Case {
        const char* args;
        int status;
        const char* err; // part of stderr
    } cases[] = {
        {"--help", 0, ""},
        {"--output sheet.pdf", 0, ""},
        {"--output sheet.svg --paper letter", 0, ""},
        {"--output sheet.pdf --unit-mm 0.1", 1, "mm too wide"},
        {"--layout missing.skb --output sheet.pdf", 1, "missing.skb"},
        {"--output sheet.pdf --paper a3", 2, "a4 or letter"},
        {"--output sheet.pdf --unit-mm -1", 2, "--unit-mm"},
        {"", 2, "no --output"},
    };
    for (const Case& c : cases) {
        const CommandResult run = RunProgram(SOFTKEY_SHEET_PATH, c.args);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << ": " << run.err;
    }
    EXPECT_EQ(test::ReadFile("sheet.pdf").substr(0, 5), "%PDF-");
}
#endif

} // namespace
} // namespace softkey
