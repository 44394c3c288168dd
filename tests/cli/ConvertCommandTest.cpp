// softkey-convert run as a process: its lines, messages and exit status, the folder its
// key layout comes from, and the progress line it shows on a terminal.
#include "TestSupport.h"

#include "cli/Console.h"
#include "cli/Progress.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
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

// What a hostile user tries: every run either writes a page whole or says why not, exits
// 1, and leaves what was there as it was.
TEST_F(ConvertCommand, FailedOrRefusedOutputIsNeverReportedAsWritten)
{
    const auto [a, b] = test::DeviceFromSheet(6000, 6000);
    const auto [c, d] = test::DeviceFromSheet(6400, 6300);
    const auto [e, f] = test::DeviceFromSheet(9000, 9000);
    const auto [g, h] = test::DeviceFromSheet(9400, 9300);
    const std::string onePicture = test::InkBytes().TapAt(1500, 1500).Stroke({{a, b}, {c, d}}).str();
    const std::string twoPictures =
        test::InkBytes().Stroke({{a, b}, {c, d}}).TapAt(1500, 1500).Stroke({{e, f}, {g, h}}).str();
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* args;
        int status;
        std::string out;
        std::string err;               // a part of stderr
        std::vector<std::string> left; // everything under out/ afterwards
        std::function<void()> check = [] {};
    } cases[] = {
        {"a plain file where the picture folder goes",
         [&] {
             test::WriteFile("page1.ink", onePicture);
             test::WriteFile("out/page1.files", "mine");
         },
         "-o out page1.ink",
         1,
         "変換失敗\t" + Abs("page1.ink") + "\t\n",
         "画像ファイル用ディレクトリの作成でエラーが発生しました: Not a directory",
         {"page1.files"},
         [] { EXPECT_EQ(test::ReadFile("out/page1.files"), "mine"); }},
        {"two inputs of one page name",
         [&] {
             fs::create_directories("a");
             fs::create_directories("b");
             test::WriteFile("a/notes.mon.ink", onePicture);
             test::WriteFile("b/notes.tue.ink", twoPictures);
         },
         "--overwrite -o out a/notes.mon.ink b/notes.tue.ink",
         1,
         "変換済み\t" + Abs("a/notes.mon.ink") + "\t" + Abs("out/notes.html") + "\n変換失敗\t" +
             Abs("b/notes.tue.ink") + "\t\n",
         "softkey-convert: b/notes.tue.ink: " + Abs("out/notes.html") + " は同じ変換で " + Abs("a/notes.mon.ink") +
             " から作ったページのため",
         {"notes.files/", "notes.files/notes.1.JPG", "notes.html"}},
        {"a picture name taken by a file of another page",
         [&] {
             test::WriteFile("page1.ink", onePicture);
             fs::create_directories("out/page1.files");
             test::WriteFile("out/page1.files/page1.1.JPG", "mine");
         },
         "-o out page1.ink",
         1,
         "変換失敗\t" + Abs("page1.ink") + "\t\n",
         "page1.1.JPG: 画像ファイルの出力に失敗しました: File exists",
         {"page1.files/", "page1.files/page1.1.JPG"},
         [] { EXPECT_EQ(test::ReadFile("out/page1.files/page1.1.JPG"), "mine"); }},
#ifndef _WIN32
        {"a name that fits a page but not its picture folder",
         [&] { test::WriteFile(std::string(250, 'n') + ".ink", onePicture); },
         "-o out nnnn*.ink",
         1,
         "変換失敗\t" + Abs(std::string(250, 'n') + ".ink") + "\t\n",
         "画像ファイル用ディレクトリの作成でエラーが発生しました: File name too long",
         {}},
        {"a picture name that is a link, replaced",
         [&] {
             test::WriteFile("page1.ink", onePicture);
             test::WriteFile("target.txt", "mine");
             fs::create_directories("out/page1.files");
             fs::create_symlink("../../target.txt", "out/page1.files/page1.1.JPG");
             test::WriteFile("out/page1.html", "an older page");
         },
         "--overwrite -o out page1.ink",
         0,
         "変換済み\t" + Abs("page1.ink") + "\t" + Abs("out/page1.html") + "\n",
         "",
         {"page1.files/", "page1.files/page1.1.JPG", "page1.html"},
         [] {
             EXPECT_EQ(test::ReadFile("target.txt"), "mine"); // never written through the link
             EXPECT_FALSE(fs::is_symlink("out/page1.files/page1.1.JPG"));
         }},
#endif
        {"an overwritten page takes its unused pictures with it, and only those",
         [&] {
             test::WriteFile("page1.ink", onePicture);
             fs::create_directories("out/page1.files");
             for (const char* old : {"page1.1.JPG", "page1.2.JPG", "page1.3.svg", "page1.x.JPG", "notes.txt"}) {
                 test::WriteFile(fs::path("out/page1.files") / old, "old");
             }
             fs::create_directories("out/page1.files/page1.4.png");
             test::WriteFile("out/page1.html", "an older page");
         },
         "--overwrite -o out page1.ink",
         0,
         "変換済み\t" + Abs("page1.ink") + "\t" + Abs("out/page1.html") + "\n",
         "",
         {"page1.files/", "page1.files/notes.txt", "page1.files/page1.1.JPG", "page1.files/page1.4.png/",
          "page1.files/page1.x.JPG", "page1.html"}},
    };
    for (const Case& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        fs::remove_all("out");
        fs::create_directory("out");
        hostile.prepare();
        const CommandResult run = Convert(hostile.args);
        EXPECT_EQ(run.status, hostile.status) << run.err;
        EXPECT_EQ(run.out, hostile.out);
        EXPECT_NE(run.err.find(hostile.err), std::string::npos) << run.err;
        EXPECT_EQ(test::FilesUnder("out"), hostile.left);
        hostile.check();
    }
}

#ifndef _WIN32
// Two runs at once write pages of one name into one folder: exactly one wins, the other
// reports the page as already there, and the page and its picture are all the winner's.
TEST_F(ConvertCommand, TwoRunsAtOnceNeverMixTheirPages)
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
    ASSERT_EQ(Convert("-o ref1 one/page.ink").status, 0);
    ASSERT_EQ(Convert("-o ref2 two/page.ink").status, 0);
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

#ifndef _WIN32
TEST_F(ConvertCommand, RefusesWhatIsNoFileWithoutWaiting)
{
    // Nobody writes into the FIFO: opened the ordinary way, it would hold the run for ever.
    ASSERT_EQ(mkfifo("fifo.ink", 0600), 0);
    CommandResult run = Convert("-o out fifo.ink page1.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "不正ファイル\t" + Abs("fifo.ink") + "\t\n" + "変換済み\t" + Abs("page1.ink") + "\t" +
                           Abs("out/page1.html") + "\n");
    EXPECT_EQ(run.err, "softkey-convert: fifo.ink: "
                       "ファイルのオープンで異常が発生しました。通常のファイルではなく名前付きパイプです。\n");

    // The layout of the settings folder is a name for a device that never ends.
    fs::remove("softKB.skb");
    fs::create_directories("config/softkey");
    fs::create_symlink("/dev/zero", "config/softkey/softKB.skb");
    run = Convert("-o settings page1.ink");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "softkey-convert: " + Abs("config/softkey/softKB.skb") +
                           ": ソフトＫＢ定義ファイルがオープンできません。通常のファイルではなくデバイスです。\n");
}
#endif

TEST(RecordField, EscapesWhatWouldBreakTheLineAndKeepsUtf8)
{
    struct Case {
        std::string name;
        std::string shown;
    } cases[] = {
        {"手書き メモ.ink", "手書き メモ.ink"},
        {"a\nb\tc\rd.ink", "a\\nb\\tc\\rd.ink"},
        {std::string("\0\x1b[2J\x7f", 6), "\\x00\\x1b[2J\\x7f"},
        {"\xff\xfe.ink", "\\xff\\xfe.ink"},                    // not UTF-8
        {"\xe3\x81.ink", "\\xe3\\x81.ink"},                    // a character cut short
        {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"}, // an overlong slash, a surrogate
        // NEL and the line separator are line ends to some readers; a no-break space is not.
        {"\xc2\x85|\xe2\x80\xa8|\xc2\xa0", "\\xc2\\x85|\\xe2\\x80\\xa8|\xc2\xa0"},
#ifdef _WIN32
        {"C:\\ink\\new.ink", "C:\\ink\\new.ink"},
#else
        {"back\\nslash", "back\\\\nslash"}, // not to be read as a line end
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeRecordField(c.name), c.shown) << c.shown;
    }
}

#ifndef _WIN32
TEST_F(ConvertCommand, EachFileGivesOneLineWhateverItsName)
{
    test::WriteFile("new\nline.ink", test::InkBytes().TapAt(1500, 1500).str());
    test::WriteFile("\xff.ink", test::InkBytes().TapAt(1500, 1500).str());
    const CommandResult run = Convert("-o out \"new\nline.ink\" \"\xff.ink\"");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string here = PathToUtf8(dir.path());
    EXPECT_EQ(run.out, "変換済み\t" + here + "/new\\nline.ink\t" + here + "/out/new\\nline.html\n" + "変換済み\t" +
                           here + "/\\xff.ink\t" + here + "/out/\\xff.html\n");
    EXPECT_EQ(test::ReadFile("out/new\nline.html"), test::PAGE_HEAD + "A" + test::PAGE_TAIL);
}
#endif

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
        std::ostringstream stream;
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
        EXPECT_EQ(stream.str(), terminal ? expected : "");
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

    // An overlay follows the pages' rule: one that is there is replaced only with
    // --overwrite, and one not written fails the run.
    fs::remove("out/page1.html");
    test::WriteFile("out/page1.overlay.png", "mine");
    const CommandResult again = Convert("--overlay --output-dir out page1.ink");
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "softkey-convert: " + PathToUtf8(fs::path("out") / "page1.overlay.png") +
                             ": already exists; pass --overwrite to replace it\n");
    EXPECT_EQ(test::ReadFile("out/page1.overlay.png"), "mine");
    EXPECT_EQ(Convert("--overwrite --overlay --output-dir out page1.ink").status, 0);
    EXPECT_EQ(test::ReadFile("out/page1.overlay.png").substr(1, 3), "PNG");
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
#ifndef _WIN32
        {"--layout /dev/zero --output sheet.pdf", 1, "/dev/zero: ソフトＫＢ定義ファイルがオープンできません。"},
#endif
        {"--layout far.skb --output far.pdf", 1,
         "far.pdf: the layout's coordinates are too far out to print: its alignment marks would lie outside the "
         "sheet's range\n"},
        {"--output sheet.pdf --paper a3", 2, "a4 or letter"},
        {"--output sheet.pdf --unit-mm -1", 2, "--unit-mm"},
        {"", 2, "no --output"},
    };
    // A key whose top-left mark would lie past the lowest coordinate.
    test::WriteFile("far.skb", "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\r\n"
                               "\"-2147483600\",\"0\",\"-2147482600\",\"1000\",\"A\"\r\n");
    for (const Case& c : cases) {
        const CommandResult run = RunProgram(SOFTKEY_SHEET_PATH, c.args);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << ": " << run.err;
    }
    EXPECT_EQ(test::ReadFile("sheet.pdf").substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists("far.pdf"));
}
#endif

} // namespace
} // namespace softkey
