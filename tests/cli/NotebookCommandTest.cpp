// softkey-notebook's command line read into options, its run in-process (the lines, the
// messages, the exit status, the layout file's part in what is converted again), and the
// program watching a folder: a new ink file reaches the index, and SIGINT ends it.
#include "CommandTestSupport.h"
#include "notebook/NotebookFixture.h"

#include "cli/Console.h"
#include "cli/NotebookCommand.h"
#include "notebook/Manifest.h"
#include "notebook/NotebookTexts.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::CommandResult;

std::string Describe(const ParsedCommand<NotebookOptions>& parsed)
{
    if (const auto* exit = std::get_if<CommandExit>(&parsed)) {
        return test::Describe(*exit);
    }
    const NotebookOptions& o = std::get<NotebookOptions>(parsed);
    std::string described;
    described += o.layoutPath.empty() ? "" : "-l=" + o.layoutPath + " ";
    described += o.pictures == PICTURE_PNG ? "png " : "";
    described += o.title.empty() ? "" : "title=" + o.title + " ";
    described += o.watch ? "watch " : "";
    described += o.quiet ? "quiet " : "";
    described += o.exports.markdownFolder.empty() ? "" : "md=" + o.exports.markdownFolder + " ";
    described += o.exports.pdfFile.empty() ? "" : "pdf=" + o.exports.pdfFile + " ";
    described += o.exports.paper == PAPER_LETTER ? "letter " : "";
    return described + "| " + o.inkFolder + " " + o.siteFolder;
}

CommandResult Notebook(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    CommandStreams streams{out, err};
    const int status = RunParsedCommand(NOTEBOOK_PROGRAM, ParseNotebookCommand(args), streams, RunNotebook);
    return {status, out.str(), err.str()};
}

TEST(NotebookCommandLine, ReadsOptionsOrTheEndWithoutARun)
{
    const std::string png = CanWritePictureFormat(PICTURE_PNG)
                                ? "png | ink site"
                                : "error: this build cannot write png pictures (it was built without libpng)";
    struct Case {
        std::vector<std::string> args;
        std::string read;
    } cases[] = {
        {{"ink", "site"}, "| ink site"},
        {{}, "error: needs the ink folder and the site folder"},
        {{"ink"}, "error: needs the ink folder and the site folder"},
        {{"ink", "site", "more"}, "error: too many folders: more"},
        {{"ink", "site", "--help"}, "help"},
        {{"-V", "--bogus"}, "version"},
        {{"--bogus", "ink", "site"}, "error: unknown option --bogus"},
        {{"--pictures", "jpeg", "ink", "site"}, "error: --pictures needs svg or png"},
        {{"--pictures"}, "error: --pictures needs svg or png"},
        {{"--pictures=png", "ink", "site"}, png},
        {{"--pictures", "svg", "--pictures", "png", "ink", "site"}, png},
        {{"--title", "My notes", "-l", "k.skb", "ink", "site"}, "-l=k.skb title=My notes | ink site"},
        {{"--title"}, "error: --title needs a text"},
        {{"--layout=k.skb", "-w", "-q", "ink", "site"}, "-l=k.skb watch quiet | ink site"},
        {{"--watch", "--quiet", "--", "-ink", "--site"}, "watch quiet | -ink --site"},
        {{"--markdown", "notes", "--paper", "letter", "ink", "site"}, "md=notes letter | ink site"},
        {{"--markdown"}, "error: --markdown needs a folder"},
        {{"--paper", "a5", "ink", "site"}, "error: --paper needs a4 or letter"},
        {{"--pdf", "nb.pdf", "ink", "site"},
         CanWriteNotebookPdf() ? "pdf=nb.pdf | ink site"
                               : "error: this build cannot write PDF (it was built without cairo and pango)"},
        {{"--pdf="}, "error: --pdf needs a file"},
    };
    for (const Case& c : cases) {
        std::string args;
        for (const std::string& arg : c.args) {
            args += "[" + arg + "]";
        }
        EXPECT_EQ(Describe(ParseNotebookCommand(c.args)), c.read) << args;
    }
}

class NotebookCommand : public test::CommandFolder {
protected:
    void SetUp() override
    {
        test::CommandFolder::SetUp();
        test::WriteNotebookFolder(); // replaces the key layout with the notebook's
    }
};

TEST_F(NotebookCommand, ReportsEachFileItChangedAndWhatFailed)
{
    CommandResult run = Notebook({"ink", "site"});
    EXPECT_EQ(run.status, 1); // bad.ink
    EXPECT_EQ(run.out, "不正ファイル\t" + Abs("ink/bad.ink") + "\t\n" + "変換済み\t" + Abs("ink/day1/old.ink") + "\t" +
                           Abs("site/day1/old.ink.html") + "\n" + "変換済み\t" + Abs("ink/new.ink") + "\t" +
                           Abs("site/new.ink.html") + "\n" + "変換済み\t" + Abs("ink/pic.ink") + "\t" +
                           Abs("site/pic.ink.html") + "\n");
    EXPECT_EQ(run.err, "softkey-notebook: " + PathToUtf8(fs::path("ink/bad.ink").make_preferred()) +
                           ": このTrelvoのインクファイルではない為、変換できません。\n");
    // The title is the ink folder's name by default.
    EXPECT_NE(test::ReadFile("site/index.html").find("<title>ink</title>"), std::string::npos);

    fs::remove("ink/bad.ink");
    run = Notebook({"-q", "ink", "site"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    run = Notebook({"ink", "site"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");

    // Another layout file converts every page again.
    test::WriteFile("softKB.skb", test::NotebookLayoutText() + "\"9000\",\"9000\",\"9500\",\"9500\",\"x\"\r\n");
    run = Notebook({"ink", "site"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);

    // The notes follow the site, their lines naming them in their own folder.
    run = Notebook({"ink", "site", "--markdown", "notes"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "変換済み\t" + Abs("ink/day1/old.ink") + "\t" + Abs("notes/day1/old.ink.md") + "\n" +
                           "変換済み\t" + Abs("ink/new.ink") + "\t" + Abs("notes/new.ink.md") + "\n" + "変換済み\t" +
                           Abs("ink/pic.ink") + "\t" + Abs("notes/pic.ink.md") + "\n");
    EXPECT_TRUE(fs::is_regular_file("notes/index.md"));
}

TEST_F(NotebookCommand, RefusesFoldersThatAreNone)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"missing", "site"}, "softkey-notebook: ink folder missing is not a folder\n"},
        {{"ink", "softKB.skb"}, "softkey-notebook: site folder softKB.skb is not a folder\n"},
        {{"ink", "ink/"}, "softkey-notebook: the site folder must not be the ink folder\n"},
        {{"ink", "site", "--markdown", "softKB.skb"}, "softkey-notebook: Markdown folder softKB.skb is not a folder\n"},
        {{"ink", "site", "--markdown", "./site"},
         "softkey-notebook: the Markdown folder must be neither the ink folder nor the site folder\n"},
        {{"ink", "site", "--markdown", "ink"},
         "softkey-notebook: the Markdown folder must be neither the ink folder nor the site folder\n"},
    };
    for (const Case& c : cases) {
        const CommandResult run = Notebook(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err + "Try 'softkey-notebook --help'.\n");
    }
    EXPECT_FALSE(fs::exists("site"));
}

// Exports that would replace an input or another notebook's records are refused before
// anything is written: a PDF over an ink file (wherever it lies and whatever its name) or
// over a state file, and notes into a folder that holds a site.
TEST_F(NotebookCommand, RefusesExportsThatWouldDestroyWhatTheyMustNot)
{
    ASSERT_EQ(Notebook({"ink", "othersite"}).status, 1); // bad.ink
    test::WriteFile("copy.pdf", test::ReadFile("ink/new.ink"));
    test::WriteFile("kept.pdf", test::ReadFile("othersite/.notebook-manifest"));
    const auto before = test::Snapshot(".");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--pdf", "ink/new.ink"}, "--pdf ink/new.ink is an ink file: the PDF must not replace it"},
        {{"--pdf", "copy.pdf"}, "--pdf copy.pdf is an ink file: the PDF must not replace it"},
        {{"--pdf", "othersite/.notebook-manifest"},
         "--pdf othersite/.notebook-manifest is a notebook's record: the PDF must not replace it"},
        {{"--pdf", "site/.notebook-journal"},
         "--pdf site/.notebook-journal is a notebook's record: the PDF must not replace it"},
        {{"--pdf", "kept.pdf"}, "--pdf kept.pdf is a notebook's record: the PDF must not replace it"},
        {{"--markdown", "othersite"}, "Markdown folder othersite holds a notebook's site: choose another folder"},
    };
    for (Case& c : cases) {
        if (!CanWriteNotebookPdf() && c.args[0] == "--pdf") {
            continue;
        }
        c.args.insert(c.args.end(), {"ink", "site"});
        const CommandResult run = Notebook(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "softkey-notebook: " + c.err + "\nTry 'softkey-notebook --help'.\n");
    }
    EXPECT_EQ(test::Changed(before, test::Snapshot(".")), std::vector<std::string>());
    EXPECT_FALSE(fs::exists("site"));
}

// Names in messages are escaped as softkey-convert escapes them, in the usage errors' texts
// as before a message: each message stays one line, its text as it is.
TEST_F(NotebookCommand, EachMessageIsOneLineWhateverTheNamesHold)
{
    fs::remove("ink/bad.ink");
    const std::string tryHelp = "Try 'softkey-notebook --help'.\n";
    for (const test::AwkwardName& awkward : test::AwkwardNames()) {
        const std::string& name = awkward.name;
        const std::string& shown = awkward.shown;
        SCOPED_TRACE(shown);
        test::WriteFile(name + ".txt", "no folder");
        test::WriteFile("ink/" + name + ".ink", "not an ink file");
        struct Case {
            std::vector<std::string> args;
            std::string err;
        } cases[] = {
            {{"ink", "site"},
             "softkey-notebook: " + PathToUtf8(fs::path("ink/").make_preferred()) + shown + ".ink: " +
                 (IsSafeRelativePath(name) ? std::string("このTrelvoのインクファイルではない為、変換できません。")
                                           : std::string(texts::NOTEBOOK_NAME_REFUSED)) +
                 "\n"},
            {{name + ".txt", "site"}, "softkey-notebook: ink folder " + shown + ".txt is not a folder\n" + tryHelp},
            {{"ink", name + ".txt"}, "softkey-notebook: site folder " + shown + ".txt is not a folder\n" + tryHelp},
            {{"ink", "site", "--markdown", name + ".txt"},
             "softkey-notebook: Markdown folder " + shown + ".txt is not a folder\n" + tryHelp},
            {{"ink", "site", name}, "softkey-notebook: too many folders: " + shown + "\n" + tryHelp},
            {{"--" + name, "ink", "site"}, "softkey-notebook: unknown option --" + shown + "\n" + tryHelp},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(Notebook(c.args).err, c.err);
        }
        fs::remove("ink/" + name + ".ink");
    }
}

#ifndef _WIN32
// The program as a process: started with --watch, it lists an ink file written after its
// first update (and writes its note), and ends on SIGINT with status 0, leaving no
// temporary file.
TEST_F(NotebookCommand, WatchListsNewFilesUntilInterrupted)
{
    using namespace std::chrono_literals;
    const auto waitFor = [](const std::function<bool()>& done) {
        for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return done();
    };
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {SOFTKEY_NOTEBOOK_PATH, "--watch", "--markdown", "notes", "ink", "site"};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SOFTKEY_NOTEBOOK_PATH, &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    const auto indexHas = [](const std::string& text) {
        return [text] {
            std::string index;
            return ReadWholeFile("site/index.html", index) && index.find(text) != std::string::npos;
        };
    };
    EXPECT_TRUE(waitFor(indexHas("new.ink.html")));
    fs::create_directory("ink/later");
    test::WriteFile("ink/later/late.ink", test::TypedInk({test::KEY_TEA}));
    EXPECT_TRUE(waitFor(indexHas("later/late.ink.html")));
    // The notes follow the site under the watch.
    EXPECT_TRUE(waitFor([] { return fs::exists("notes/later/late.ink.md"); }));

    kill(pid, SIGINT);
    int status = -1;
    const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const char* folder : {"site", "notes"}) {
        for (const std::string& name : test::FilesUnder(folder)) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        }
    }
    EXPECT_NE(test::ReadFile("stdout.txt")
                  .find("変換済み\t" + Abs("ink/later/late.ink") + "\t" + Abs("site/later/late.ink.html") + "\n"),
              std::string::npos);
}
#endif

} // namespace
} // namespace softkey
