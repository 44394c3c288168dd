// softkey-notebook's command line read into options, its run in-process (the lines, the
// messages, the exit status, the layout file's part in what is converted again, a run
// that finds its folders held by another), and the program as a process: watching a
// folder (a new ink file reaches the index, the ink folder gone and back is followed,
// the site held only while updating, SIGINT ends it) and waiting for another run.
#include "CommandTestSupport.h"
#include "notebook/NotebookFixture.h"

#include "cli/Console.h"
#include "cli/NotebookCommand.h"
#include "notebook/Manifest.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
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
    described += o.noWait ? "no-wait " : "";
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
        {{"--no-wait", "-w", "ink", "site"}, "watch no-wait | ink site"},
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
        test::WriteFile(test::PathOf(name + ".txt"), "no folder");
        test::WriteFile(test::PathOf("ink/" + name + ".ink"), "not an ink file");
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
        fs::remove(test::PathOf("ink/" + name + ".ink"));
    }
}

// Another run holding the site (or the notes): --no-wait ends at once with status 3 and
// a message naming the folder, leaving the folders as they were and unlocked.
TEST_F(NotebookCommand, NoWaitEndsAtOnceWhileAnotherRunHoldsAFolder)
{
    struct Case {
        std::string held;
        std::vector<std::string> args;
    } cases[] = {
        {"site", {"--no-wait", "ink", "site"}},
        {"notes", {"--no-wait", "--markdown", "notes", "ink", "site"}},
        {"site", {"--no-wait", "--watch", "ink", "site"}},
    };
    for (const Case& c : cases) {
        fs::create_directories(c.held);
        FolderLock other(c.held, LOCK_FILE);
        ASSERT_EQ(other.TryLock(), LockState::Held);
        const CommandResult run = Notebook(c.args);
        EXPECT_EQ(run.status, NOTEBOOK_BUSY_STATUS) << c.held;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "softkey-notebook: " + c.held + ": " + texts::NOTEBOOK_LOCK_BUSY + "\n");
        EXPECT_FALSE(fs::exists("site/index.html"));
        EXPECT_FALSE(fs::exists("notes/index.md"));
        other.Unlock();
        for (const char* folder : {"site", "notes"}) {
            EXPECT_EQ(FolderLock(folder, LOCK_FILE).TryLock(),
                      fs::exists(folder) ? LockState::Held : LockState::Failed);
        }
    }
    EXPECT_EQ(Notebook({"--no-wait", "-q", "ink", "site"}).status, 1); // bad.ink
    EXPECT_TRUE(fs::exists("site/index.html"));
}

#ifndef _WIN32
using namespace std::chrono_literals;

// Whether done came true within a generous while, asked every 20 milliseconds.
bool WaitFor(const std::function<bool()>& done)
{
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

// softkey-notebook started with args, its output in stdout.txt and stderr.txt.
pid_t StartNotebook(std::vector<std::string> args)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), SOFTKEY_NOTEBOOK_PATH);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, SOFTKEY_NOTEBOOK_PATH, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return started == 0 ? pid : -1;
}

// The raw status of the process once it ended; killed after a generous while when it
// does not end, which the test is told of.
int EndOf(pid_t pid)
{
    int status = -1;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ADD_FAILURE() << "the program did not end";
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    return status;
}

// Whether the file holds text, as often as it does.
auto Holds(const char* file, const std::string& text, size_t times = 1)
{
    return [=] {
        std::string content;
        size_t found = 0;
        ReadWholeFile(file, content);
        for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) {
            ++found;
        }
        return found >= times;
    };
}

// The program as a process: started with --watch, it lists an ink file written after its
// first update (and writes its note), and ends on SIGINT with status 0, leaving no
// temporary file.
TEST_F(NotebookCommand, WatchListsNewFilesUntilInterrupted)
{
    const pid_t pid = StartNotebook({"--watch", "--markdown", "notes", "ink", "site"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "new.ink.html")));
    fs::create_directory("ink/later");
    test::WriteFile("ink/later/late.ink", test::TypedInk({test::KEY_TEA}));
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "later/late.ink.html")));
    // The notes follow the site under the watch.
    EXPECT_TRUE(WaitFor([] { return fs::exists("notes/later/late.ink.md"); }));

    kill(pid, SIGINT);
    const int status = EndOf(pid);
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

// A run that finds the site held by another waits, saying so once, and goes on once it
// is let go; SIGINT ends a waiting run, having written nothing.
TEST_F(NotebookCommand, ASecondRunWaitsUntilTheFirstIsDone)
{
    const std::string waiting = "softkey-notebook: site: " + std::string(texts::NOTEBOOK_LOCK_WAITING) + "\n";
    fs::create_directories("site");
    FolderLock first("site", LOCK_FILE);
    ASSERT_EQ(first.TryLock(), LockState::Held);
    pid_t pid = StartNotebook({"-q", "ink", "site"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor(Holds("stderr.txt", waiting)));
    EXPECT_FALSE(fs::exists("site/index.html"));
    first.Unlock();
    int status = EndOf(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status; // bad.ink
    EXPECT_TRUE(fs::exists("site/index.html"));
    const std::string err = test::ReadFile("stderr.txt");
    EXPECT_EQ(err.rfind(waiting, 0), 0u) << err;
    EXPECT_EQ(err.find(waiting, 1), std::string::npos) << err;

    test::WriteFile("ink/more.ink", test::TypedInk({test::KEY_TEA}));
    ASSERT_EQ(first.TryLock(), LockState::Held);
    pid = StartNotebook({"-q", "ink", "site"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor(Holds("stderr.txt", waiting)));
    kill(pid, SIGINT);
    status = EndOf(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(test::ReadFile("stderr.txt"), waiting);
    EXPECT_FALSE(fs::exists("site/more.ink.html"));
}

// --watch holds the site only while it updates: idle, another run may take it; a change
// while another holds it waits for it, then is brought in.
TEST_F(NotebookCommand, WatchHoldsTheSiteOnlyWhileUpdating)
{
    const pid_t pid = StartNotebook({"--watch", "ink", "site"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "new.ink.html")));
    FolderLock other("site", LOCK_FILE);
    EXPECT_TRUE(WaitFor([&] { return other.TryLock() == LockState::Held; }));
    test::WriteFile("ink/later.ink", test::TypedInk({test::KEY_TEA}));
    EXPECT_TRUE(WaitFor(Holds("stderr.txt", texts::NOTEBOOK_LOCK_WAITING)));
    EXPECT_EQ(test::ReadFile("site/index.html").find("later.ink.html"), std::string::npos);
    other.Unlock();
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "later.ink.html")));

    kill(pid, SIGTERM);
    const int status = EndOf(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The ink folder deleted and made again, then moved away and back: each time the watch
// says once that it is gone, and brings in what the folder holds when it is back.
TEST_F(NotebookCommand, WatchFollowsItsInkFolderGoneAndBack)
{
    const pid_t pid = StartNotebook({"--watch", "ink", "site"});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "new.ink.html")));
    const std::string gone = "softkey-notebook: ink: " + std::string(texts::NOTEBOOK_INK_FOLDER_GONE) + "\n";

    fs::remove_all("ink");
    EXPECT_TRUE(WaitFor(Holds("stderr.txt", gone)));
    fs::create_directory("ink");
    test::WriteFile("ink/again.ink", test::TypedInk({test::KEY_TEA}));
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "again.ink.html")));

    fs::rename("ink", "away");
    EXPECT_TRUE(WaitFor(Holds("stderr.txt", gone, 2)));
    test::WriteFile("away/moved.ink", test::TypedInk({test::KEY_SHOP}));
    fs::rename("away", "ink");
    EXPECT_TRUE(WaitFor(Holds("site/index.html", "moved.ink.html")));
    EXPECT_NE(test::ReadFile("site/index.html").find("again.ink.html"), std::string::npos);

    kill(pid, SIGINT);
    const int status = EndOf(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(Holds("stderr.txt", gone, 3)());
    EXPECT_NE(
        test::ReadFile("stdout.txt").find("変換済み\t" + Abs("ink/moved.ink") + "\t" + Abs("site/moved.ink.html")),
        std::string::npos);
}
#endif

} // namespace
} // namespace softkey
