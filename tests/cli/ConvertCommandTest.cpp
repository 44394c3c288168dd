// softkey-convert's command line read into options, and its run in-process on small
// folders: the exit status, the lines on stdout and the messages on stderr, the folder its
// key layout comes from, and the progress line it shows on a terminal.
#include "CommandTestSupport.h"

#include "cli/Console.h"
#include "cli/ConvertCommand.h"
#include "cli/Progress.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;

// The command line as the converter reads it, in a few words: its end without a run,
// or the options that differ from the defaults, then "|" and the files.
std::string Describe(const ParsedCommand<ConvertOptions>& parsed)
{
    if (const auto* exit = std::get_if<CommandExit>(&parsed)) {
        return test::Describe(*exit);
    }
    const ConvertOptions& options = std::get<ConvertOptions>(parsed);
    std::string described;
    if (options.outputDir != ConvertOptions().outputDir) {
        described += "-o=" + options.outputDir + " ";
    }
    if (!options.layoutPath.empty()) {
        described += "-l=" + options.layoutPath + " ";
    }
    if (options.page.pictures != PICTURE_JPEG) {
        described += options.page.pictures == PICTURE_PNG ? "png " : "svg ";
    }
    if (options.page.style != PAGE_CLASSIC) {
        described += "modern ";
    }
    for (const auto& [set, name] : {std::pair{options.overwrite, "overwrite "}, std::pair{options.overlay, "overlay "},
                                    std::pair{options.quiet, "quiet "}}) {
        described += set ? name : "";
    }
    described += "|";
    for (const std::string& file : options.files) {
        described += " " + file;
    }
    return described;
}

// Reads the command line and runs it, the program's streams caught.
CommandResult Convert(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    CommandStreams streams{out, err};
    const int status = RunParsedCommand(CONVERT_PROGRAM, ParseConvertCommand(args), streams, RunConvert);
    return {status, out.str(), err.str()};
}

class ConvertCommand : public test::CommandFolder { };

// Every spelling of every option, the first help, version or error winning, and "--"
// ending the options.
TEST(ConvertCommandLine, ReadsOptionsOrTheEndWithoutARun)
{
#ifdef SOFTKEY_HAVE_DRAWING
    const std::string overlay = "overlay | p.ink";
#else
    const std::string overlay = "error: this build cannot draw overlays (it was built without cairo)";
#endif
    const std::string png = CanWritePictureFormat(PICTURE_PNG)
                                ? "png | p.ink"
                                : "error: this build cannot write png pictures (it was built without libpng)";
    const std::string picturesError = "error: --pictures needs jpeg, png or svg";
    const std::string styleError = "error: --page-style needs classic or modern";
    struct Case {
        std::vector<std::string> args;
        std::string read;
    } cases[] = {
        {{}, "error: no ink file given"},
        {{"p.ink", "q.ink"}, "| p.ink q.ink"},
        {{"--help"}, "help"},
        {{"-h", "--bogus"}, "help"},
        {{"p.ink", "-V", "--bogus"}, "version"},
        {{"--version", "--help"}, "version"},
        {{"--bogus", "--help"}, "error: unknown option --bogus"},
        {{"p.ink", "-x"}, "error: unknown option -x"},
        {{"-qo", "out", "p.ink"}, "error: unknown option -qo"},
        {{"--overwrite=yes", "p.ink"}, "error: unknown option --overwrite=yes"},
        {{"--help=x"}, "error: unknown option --help=x"},
        {{"-", "--", "--help", "--", "-V"}, "| - --help -- -V"},
        {{"p.ink", "--"}, "| p.ink"},
        {{"--"}, "error: no ink file given"},
        {{"--output-dir"}, "error: --output-dir needs a folder"},
        {{"p.ink", "-o"}, "error: -o needs a folder"},
        {{"-o", "a", "--output-dir=b", "p.ink"}, "-o=b | p.ink"},
        {{"-o=", "p.ink"}, "-o= | p.ink"},
        {{"-o", "--help", "p.ink"}, "-o=--help | p.ink"}, // a value, whatever it looks like
        {{"-l"}, "error: -l needs a file"},
        {{"--layout", "k.skb", "p.ink"}, "-l=k.skb | p.ink"},
        {{"-l=k.skb", "p.ink"}, "-l=k.skb | p.ink"},
        {{"--pictures", "gif", "p.ink"}, picturesError},
        {{"--pictures=JPEG", "p.ink"}, picturesError},
        {{"p.ink", "--pictures"}, picturesError},
        {{"--pictures=svg", "p.ink"}, "svg | p.ink"},
        {{"--pictures", "svg", "--pictures", "jpeg", "p.ink"}, "| p.ink"},
        {{"--pictures", "png", "p.ink"}, png},
        {{"--page-style", "html5", "p.ink"}, styleError},
        {{"--page-style"}, styleError},
        {{"--page-style=modern", "p.ink"}, "modern | p.ink"},
        {{"--page-style", "modern", "--page-style", "classic", "p.ink"}, "| p.ink"},
        {{"-q", "--quiet", "--overwrite", "p.ink"}, "overwrite quiet | p.ink"},
        {{"--overlay", "p.ink"}, overlay},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& arg : c.args) {
            args += "[" + arg + "]";
        }
        EXPECT_EQ(Describe(ParseConvertCommand(c.args)), c.read) << args;
    }
}

// Help and version on stdout, usage errors on stderr with status 2, nothing converted;
// an output folder that is a file is a usage error too, one that cannot be made a failure.
TEST_F(ConvertCommand, EndsWithoutConverting)
{
    CommandResult run = Convert({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Usage: softkey-convert [OPTION]... FILE...\n", 0), 0u);
    const std::string folderHelp = texts::KEY_FOLDER_HELP;
    ASSERT_GT(run.out.size(), folderHelp.size());
    EXPECT_EQ(run.out.substr(run.out.size() - folderHelp.size()), folderHelp);
    EXPECT_EQ(run.err, "");

    run = Convert({"-V"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("softkey-convert ", 0), 0u);
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
    EXPECT_EQ(run.err, "");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // stderr, or its start when the system gives the reason
    } cases[] = {
        {{"--bogus", "page1.ink"}, 2, "softkey-convert: unknown option --bogus\nTry 'softkey-convert --help'.\n"},
        {{}, 2, "softkey-convert: no ink file given\nTry 'softkey-convert --help'.\n"},
        {{"--output-dir", "page1.ink", "page1.ink"},
         2,
         "softkey-convert: output folder page1.ink is not a folder\nTry 'softkey-convert --help'.\n"},
        {{"-o", "page1.ink/sub", "page1.ink"}, 1, "softkey-convert: page1.ink/sub: cannot make the folder: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        run = Convert(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        if (c.status == 2) {
            EXPECT_EQ(run.err, c.err);
        } else { // the system's reason, on one line
            EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
            EXPECT_EQ(run.err.find('\n', c.err.size()), run.err.size() - 1) << run.err;
        }
        EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"bad.ink", "out/", "page1.ink", "softKB.skb"}));
    }
}

TEST_F(ConvertCommand, ConvertsInOrderAndReportsEachFile)
{
    const CommandResult run = Convert({"--output-dir", "out", "page1.ink", "bad.ink"});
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
    CommandResult run = Convert({"page1.ink"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "キャンセル\t" + Abs("page1.ink") + "\t\n");
    EXPECT_EQ(run.err, "softkey-convert: page1.html: already exists; pass --overwrite to replace it\n");
    EXPECT_EQ(test::ReadFile("page1.html"), "mine");

    run = Convert({"--overwrite", "page1.ink"});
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
        std::vector<std::string> args;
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
         {"-o", "out", "page1.ink"},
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
         {"--overwrite", "-o", "out", "a/notes.mon.ink", "b/notes.tue.ink"},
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
         {"-o", "out", "page1.ink"},
         1,
         "変換失敗\t" + Abs("page1.ink") + "\t\n",
         "page1.1.JPG: 画像ファイルの出力に失敗しました: File exists",
         {"page1.files/", "page1.files/page1.1.JPG"},
         [] { EXPECT_EQ(test::ReadFile("out/page1.files/page1.1.JPG"), "mine"); }},
#ifndef _WIN32
        {"a name that fits a page but not its picture folder",
         [&] { test::WriteFile(std::string(250, 'n') + ".ink", onePicture); },
         {"-o", "out", std::string(250, 'n') + ".ink"},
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
         {"--overwrite", "-o", "out", "page1.ink"},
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
         {"--overwrite", "-o", "out", "page1.ink"},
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

TEST_F(ConvertCommand, MessagesNameTheirFile)
{
    // Each message names the file it is about, as the command line named it: the ink
    // file while it is read, the page while it is written, the layout while it is read.
    fs::create_directories("out/page1.html"); // a folder where the page should go
    fs::create_directory("notes");
    test::WriteFile("notes/p1.ink", "");
    fs::create_directory("notes/p2.ink");
    const CommandResult run = Convert({"--overwrite", "-o", "out", "page1.ink", "notes/p1.ink", "notes/p2.ink"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "softkey-convert: " + PathToUtf8(fs::path("out") / "page1.html") +
                           ": 出力するHTMLファイルのOPENに失敗しました: Is a directory\n"
                           "softkey-convert: notes/p1.ink: このTrelvoのインクファイルではない為、変換できません。\n"
                           "softkey-convert: notes/p2.ink: ファイルのオープンで異常が発生しました。\n");

    EXPECT_EQ(Convert({"--layout", "missing.skb", "page1.ink"}).err,
              "softkey-convert: missing.skb: ソフトＫＢ定義ファイルがオープンできません\n");
}

TEST_F(ConvertCommand, KeyLayoutFromTheCurrentFolderElseTheSettingsFolder)
{
    // The fixture's layout types "A" at the tap; the default layout of data/ does not.
    const std::string typedA = test::PAGE_HEAD + "A" + test::PAGE_TAIL;
    ASSERT_EQ(Convert({"-o", "here", "page1.ink"}).status, 0);
    EXPECT_EQ(test::ReadFile("here/page1.html"), typedA);
    EXPECT_FALSE(fs::exists("config")); // the current folder wins; nothing is made

    fs::rename("softKB.skb", "mine.skb");
    ASSERT_EQ(Convert({"--layout", "mine.skb", "-o", "named", "page1.ink"}).status, 0);
    EXPECT_EQ(test::ReadFile("named/page1.html"), typedA);
    EXPECT_FALSE(fs::exists("config"));

    // No layout here: the settings folder is made and given the default key files.
    CommandResult run = Convert({"-o", "settings", "page1.ink"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const fs::path data = fs::path(SOFTKEY_SOURCE_DIR) / "data";
    EXPECT_EQ(test::ReadFile("config/softkey/softKB.skb"), test::ReadFile(data / "softKB.skb"));
    EXPECT_EQ(test::ReadFile("config/softkey/keydef.skb"), test::ReadFile(data / "keydef.skb"));
    EXPECT_NE(test::ReadFile("settings/page1.html"), typedA);

    // The user's own layout there is used and kept; only what is missing is copied again.
    fs::rename("mine.skb", "config/softkey/softKB.skb");
    fs::remove("config/softkey/keydef.skb");
    run = Convert({"--overwrite", "-o", "settings", "page1.ink"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile("settings/page1.html"), typedA);
    EXPECT_EQ(test::ReadFile("config/softkey/keydef.skb"), test::ReadFile(data / "keydef.skb"));
}

TEST_F(ConvertCommand, MakesTheOutputFolderAndCanBeQuiet)
{
    CommandResult run = Convert({"--output-dir", "new/deeper still", "page1.ink"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::ReadFile(test::PathOf("new/deeper still/page1.html")), test::PAGE_HEAD + "A" + test::PAGE_TAIL);

    // Quiet: no line per file; messages and the exit status stay.
    run = Convert({"-q", "-o", "out", "page1.ink", "bad.ink"});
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
    CommandResult run = Convert({"-o", "out", "fifo.ink", "page1.ink"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "不正ファイル\t" + Abs("fifo.ink") + "\t\n" + "変換済み\t" + Abs("page1.ink") + "\t" +
                           Abs("out/page1.html") + "\n");
    EXPECT_EQ(run.err, "softkey-convert: fifo.ink: "
                       "ファイルのオープンで異常が発生しました。通常のファイルではなく名前付きパイプです。\n");

    // The layout of the settings folder is a name for a device that never ends.
    fs::remove("softKB.skb");
    fs::create_directories("config/softkey");
    fs::create_symlink("/dev/zero", "config/softkey/softKB.skb");
    run = Convert({"-o", "settings", "page1.ink"});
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
    const CommandResult run = Convert({"-o", "out", "new\nline.ink", "\xff.ink"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string here = PathToUtf8(dir.path());
    EXPECT_EQ(run.out, "変換済み\t" + here + "/new\\nline.ink\t" + here + "/out/new\\nline.html\n" + "変換済み\t" +
                           here + "/\\xff.ink\t" + here + "/out/\\xff.html\n");
    EXPECT_EQ(test::ReadFile("out/new\nline.html"), test::PAGE_HEAD + "A" + test::PAGE_TAIL);
}
#endif

// A message on stderr escapes the names it holds as the lines on stdout do, wherever it
// holds them (before its text, or in it), so that it stays one line and the terminal gets
// no commands from a file's name; the text itself stays as it is. So does the progress line.
TEST_F(ConvertCommand, EachMessageIsOneLineWhateverTheNamesHold)
{
    const std::string sep = PathToUtf8(fs::path("/").make_preferred());
    const std::string tryHelp = "Try 'softkey-convert --help'.\n";
    fs::create_directory("b");
    test::WriteFile("b/p.tue.ink", test::InkBytes().TapAt(1500, 1500).str());
    for (const test::AwkwardName& awkward : test::AwkwardNames()) {
        const std::string& name = awkward.name;
        const std::string& shown = awkward.shown;
        SCOPED_TRACE(shown);
        test::WriteFile(test::PathOf(name + ".ink"), "nothing");
        fs::create_directory(test::PathOf(name));
        test::WriteFile(test::PathOf(name + sep + "page1.html"), "mine");
        test::WriteFile(test::PathOf(name + sep + "p.mon.ink"), test::InkBytes().TapAt(1500, 1500).str());
        // The full path of a file in the folder of that name, as a message shows it.
        const auto shownAbs = [&](const std::string& file) {
            std::string path = Abs(name + "/" + file);
            return path.replace(path.rfind(name), name.size(), shown);
        };
        struct Case {
            std::vector<std::string> args;
            std::string err;
        } cases[] = {
            {{"-o", "out", name + ".ink"},
             "softkey-convert: " + shown + ".ink: このTrelvoのインクファイルではない為、変換できません。\n"},
            {{"-o", name, "page1.ink"},
             "softkey-convert: " + shown + sep + "page1.html: already exists; pass --overwrite to replace it\n"},
            {{"--overwrite", "-o", "out", name + "/p.mon.ink", "b/p.tue.ink"},
             "softkey-convert: b/p.tue.ink: " + Abs("out/p.html") + " は同じ変換で " + shownAbs("p.mon.ink") +
                 " から作ったページのため、書き込みませんでした。\n"},
            {{"-o", name + ".ink", "page1.ink"},
             "softkey-convert: output folder " + shown + ".ink is not a folder\n" + tryHelp},
            {{"--" + name}, "softkey-convert: unknown option --" + shown + "\n" + tryHelp},
        };
        for (const Case& c : cases) {
            fs::remove_all("out");
            EXPECT_EQ(Convert(c.args).err, c.err);
        }

        double now = 0;
        std::ostringstream line;
        {
            Progress progress(line, true, [&now] { return now; });
            now = Progress::DELAY_SECONDS;
            progress.Update(0, 1, name + ".ink");
        }
        const std::string shownLine = "\r[1/1] " + shown + ".ink\r"; // then it is blanked
        EXPECT_EQ(line.str().substr(0, shownLine.size()), shownLine);
    }
}

// A console gets text as characters, so a stream onto it hands on whole writes, when
// flushed, never a character cut in two.
TEST(ConsoleStreamOutput, WritesWhatWasWrittenWhenFlushed)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const auto written = [file] {
        std::string text(100, '\0');
        std::rewind(file);
        text.resize(std::fread(text.data(), 1, text.size(), file));
        return text;
    };
    {
        ConsoleStream stream(file);
        stream << "変換";
        stream.put('\n');
        EXPECT_EQ(written(), "");
        stream.flush();
        EXPECT_EQ(written(), "変換\n");
        stream << "済み";
    }
    EXPECT_EQ(written(), "変換\n済み"); // the rest when the stream goes
    std::fclose(file);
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

// The options reach the page writer, in either spelling; the default page is the classic
// one with JPEG pictures.
TEST_F(ConvertCommand, PageStyleAndPictureFormat)
{
    const auto [a, b] = test::DeviceFromSheet(6000, 6000);
    const auto [e, f] = test::DeviceFromSheet(6400, 6300);
    test::WriteFile("page1.ink", test::InkBytes().TapAt(1500, 1500).Stroke({{a, b}, {e, f}}).str());
    struct Case {
        const char* args; // between the output folder and the ink file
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
        std::vector<std::string> args = {"--output-dir", "out"};
        std::istringstream words(c.args);
        for (std::string word; words >> word;) {
            args.push_back(word);
        }
        args.push_back("page1.ink");
        const CommandResult run = Convert(args);
        EXPECT_EQ(run.status, 0) << c.args << ": " << run.err;
        const std::string page = test::ReadFile("out/page1.html");
        EXPECT_EQ(page.rfind(c.pageStart, 0), 0u) << c.args;
        EXPECT_NE(page.find(std::string("page1.files/") + c.picture), std::string::npos) << c.args;
        EXPECT_TRUE(fs::is_regular_file(std::string("out/page1.files/") + c.picture)) << c.args;
    }
}

#ifdef SOFTKEY_HAVE_DRAWING
// The overlay goes beside each converted page and changes nothing of the page.
TEST_F(ConvertCommand, OverlayBesideEachConvertedPage)
{
    ASSERT_EQ(Convert({"--output-dir", "out", "page1.ink"}).status, 0);
    const std::string page = test::ReadFile("out/page1.html");
    fs::remove_all("out");
    fs::create_directory("out");
    const CommandResult run = Convert({"--overlay", "--output-dir", "out", "page1.ink", "bad.ink"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(test::ReadFile("out/page1.html"), page);
    EXPECT_EQ(test::ReadFile("out/page1.overlay.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists("out/bad.overlay.png"));

    // An overlay follows the pages' rule: one that is there is replaced only with
    // --overwrite, and one not written fails the run.
    fs::remove("out/page1.html");
    test::WriteFile("out/page1.overlay.png", "mine");
    const CommandResult again = Convert({"--overlay", "--output-dir", "out", "page1.ink"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "softkey-convert: " + PathToUtf8(fs::path("out") / "page1.overlay.png") +
                             ": already exists; pass --overwrite to replace it\n");
    EXPECT_EQ(test::ReadFile("out/page1.overlay.png"), "mine");
    EXPECT_EQ(Convert({"--overwrite", "--overlay", "--output-dir", "out", "page1.ink"}).status, 0);
    EXPECT_EQ(test::ReadFile("out/page1.overlay.png").substr(1, 3), "PNG");
}

#endif

} // namespace
} // namespace softkey
