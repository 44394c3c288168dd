// The window's ノートを作成…: the site made from a folder of ink files through the list's
// menu, the folders remembered and proposed again, the progress dialog's stop, the wait
// for another run under it, and the one message at the end for what went wrong.
#include "GuiTestSupport.h"

#include "app/SoftKeyDlg.h"
#include "cli/NotebookCommand.h"
#include "notebook/NotebookFixture.h"
#include "notebook/NotebookFoldersFile.h"
#include "notebook/NotebookRun.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/Features.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/ProgramFolders.h"
#include "platform/Texts.h"
#include "testing/ScriptedDestination.h"
#include "testing/ScriptedPlatform.h"

#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace softkey {
namespace {

namespace fs = std::filesystem;

class NotebookMaker : public testing::Test {
protected:
    void SetUp() override { fs::remove(Remembered()); }
    void TearDown() override { fs::remove(Remembered()); }

    static fs::path Remembered() { return UserSettingsFolder() / NOTEBOOK_FOLDERS_FILE_NAME; }
    std::string Abs(const char* name) const { return PathToUtf8((folder.path() / name).make_preferred()); }

    // notes/a.ink types "A", notes/b.ink holds one handwritten picture, notes/day/c.ink
    // types "A" twice.
    void WriteNotes()
    {
        fs::create_directories("notes/day");
        test::WriteFile("notes/a.ink", test::InkBytes().TapAt(1500, 1500).str());
        test::WriteFile("notes/b.ink", test::HandwrittenInk());
        test::WriteFile("notes/day/c.ink", test::InkBytes().TapAt(1500, 1500).TapAt(1500, 1500).str());
    }

    // The texts of the list menu's entries.
    static std::vector<std::string> MenuEntries(CSoftKeyDlg& window)
    {
        QMenu menu;
        window.List().addMenuEntries(menu);
        std::vector<std::string> entries;
        for (QAction* action : menu.actions()) {
            entries.push_back(action->text().toStdString());
        }
        return entries;
    }

    // Chooses entry (ノートを作成… unless told) in the list's menu, the folders answered
    // ink and site, and an export's folder notes.
    void MakeNotebook(CSoftKeyDlg& window, const std::string& ink, const std::string& site,
                      const char* entry = texts::MAKE_NOTEBOOK, const std::string& notes = {})
    {
        platform.QueueFolderAnswer(ink);
        platform.QueueFolderAnswer(site);
        if (!notes.empty()) {
            platform.QueueFolderAnswer(notes);
        }
        QMenu menu;
        window.List().addMenuEntries(menu);
        for (QAction* action : menu.actions()) {
            if (action->text() == QString::fromUtf8(entry)) {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                return;
            }
        }
        FAIL() << "no menu entry " << entry;
    }

    test::WorkFolder folder;
    ScriptedPlatform platform;
    ScriptedDestination savePages{platform};
};

// The site is the one softkey-notebook makes of the same folders with the same layout,
// which then finds nothing to do; the index is opened and the folders are remembered.
TEST_F(NotebookMaker, MakesTheSiteOpensItsIndexAndRemembersTheFolders)
{
    WriteNotes();
    CSoftKeyDlg window(platform, savePages);
    MakeNotebook(window, Abs("notes"), Abs("site"));
    EXPECT_EQ(platform.folderTitles,
              (std::vector<std::string>{texts::NOTEBOOK_INK_FOLDER_QUESTION, texts::NOTEBOOK_SITE_FOLDER_QUESTION}));
    EXPECT_EQ(platform.proposedFolders, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(platform.messages, std::vector<ShownMessage>{});
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{Abs("site/index.html")});
    // The window's JPEG choice gives the notebook's SVG pictures.
    EXPECT_EQ(
        test::FilesUnder("site"),
        (std::vector<std::string>{".notebook-lock", ".notebook-manifest", "a.ink.html", "b.ink.files/",
                                  "b.ink.files/b.ink.1.svg", "b.ink.html", "day/", "day/c.ink.html", "index.html"}));
    const std::string index = test::ReadFile("site/index.html");
    EXPECT_NE(index.find("<title>notes</title>"), std::string::npos);
    EXPECT_NE(index.find("href=\"day/c.ink.html\""), std::string::npos);
    EXPECT_EQ(test::ReadFile(Remembered()), "ink-folder=" + Abs("notes") + "\nsite-folder=" + Abs("site") + "\n");

    std::ostringstream out;
    std::ostringstream err;
    CommandStreams streams{out, err};
    NotebookOptions options;
    options.inkFolder = Abs("notes");
    options.siteFolder = Abs("site");
    EXPECT_EQ(RunNotebook(options, streams), 0) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(test::ReadFile("site/index.html"), index);
}

// The progress dialog's stop ends the update between files, with an index of what was
// done, told rather than opened; the next time proposes the same folders and goes on.
TEST_F(NotebookMaker, StopEndsBetweenFilesAndTheNextTimeGoesOn)
{
    WriteNotes();
    CSoftKeyDlg window(platform, savePages);
    // Once the update runs, the stop is pressed as the second file is about to start.
    QTimer::singleShot(0, &window, [&window] {
        auto* progress = window.findChild<QProgressDialog*>("notebookProgress");
        ASSERT_NE(progress, nullptr);
        QObject::connect(progress->findChild<QProgressBar*>(), &QProgressBar::valueChanged, progress,
                         [progress](int value) {
                             if (value == 1) {
                                 progress->cancel();
                             }
                         });
    });
    MakeNotebook(window, Abs("notes"), Abs("site"));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{FillIn(texts::NOTEBOOK_STOPPED, {"1"}) + "\n\n" + texts::NOTEBOOK_INDEX_AT +
                                              "\n" + Abs("site/index.html"),
                                          MessageIcon::Warning}}));
    EXPECT_TRUE(platform.openedDocuments.empty());
    EXPECT_EQ(test::FilesUnder("site"),
              (std::vector<std::string>{".notebook-lock", ".notebook-manifest", "a.ink.html", "index.html"}));
    EXPECT_EQ(test::ReadFile("site/index.html").find("b.ink.html"), std::string::npos);
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);

    // Another window proposes the folders of the last time, and converts the rest.
    platform.messages.clear();
    CSoftKeyDlg next(platform, savePages);
    MakeNotebook(next, Abs("notes"), Abs("site"));
    EXPECT_EQ(platform.proposedFolders, (std::vector<std::string>{"", "", Abs("notes"), Abs("site")}));
    EXPECT_EQ(platform.messages, std::vector<ShownMessage>{});
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{Abs("site/index.html")});
    EXPECT_TRUE(fs::exists("site/day/c.ink.html"));
}

// Another run holding the site: the progress dialog says so, naming the folder, and the
// window's events go on meanwhile (the test's own look at the dialog is one of them); the
// site is made once the other lets go. A stop while it waits ends it without a word,
// nothing made.
TEST_F(NotebookMaker, WaitsUnderTheDialogWhileAnotherRunHoldsTheSite)
{
    WriteNotes();
    fs::create_directories("site");
    FolderLock other(PathFromUtf8(Abs("site")), LOCK_FILE);
    const QString waiting =
        QString::fromUtf8(texts::NOTEBOOK_LOCK_WAITING) + "\n" + QString::fromStdString(Abs("site"));
    CSoftKeyDlg window(platform, savePages);
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "let go");
        ASSERT_EQ(other.TryLock(), LockState::Held);
        platform.openedDocuments.clear();
        QString seen;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &window, [&] {
            auto* progress = window.findChild<QProgressDialog*>("notebookProgress");
            if (progress != nullptr && progress->isVisible() && progress->labelText() == waiting) {
                seen = progress->labelText();
                look.stop();
                if (stop) {
                    progress->cancel();
                } else {
                    other.Unlock();
                }
            }
        });
        look.start(20);
        // Should the dialog never say so, the other run ends after a generous while all the same.
        QTimer::singleShot(20000, &window, [&other] { other.Unlock(); });
        MakeNotebook(window, Abs("notes"), Abs("site"));
        EXPECT_EQ(seen.toStdString(), waiting.toStdString());
        EXPECT_EQ(platform.messages, std::vector<ShownMessage>{});
        EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
        if (stop) {
            EXPECT_TRUE(platform.openedDocuments.empty());
            EXPECT_EQ(test::FilesUnder("site"), std::vector<std::string>{".notebook-lock"});
        } else {
            EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{Abs("site/index.html")});
            fs::remove_all("site");
            fs::create_directories("site");
        }
    }
}

// Whatever went wrong is told once at the end, and the index is opened only when there
// is one to open; what was not written is never said to be done.
TEST_F(NotebookMaker, ProblemsAreToldInOneMessageAtTheEnd)
{
    struct Case {
        const char* name;
        std::function<void()> prepare; // after the notes are written
        const char* ink;
        const char* site;
        bool openResult;
        std::string message;
        bool opened; // whether the index was handed to the desktop to open
    } cases[] = {
        {"no ink folder", [] {}, "missing", "site", true,
         texts::NOTEBOOK_INK_NOT_A_FOLDER + std::string("\n") + Abs("missing"), false},
        {"the site is the ink folder", [] {}, "notes", "notes", true,
         texts::NOTEBOOK_SITE_IS_INK + std::string("\n") + Abs("notes"), false},
        {"a file that is no ink file", [] { test::WriteFile("notes/bad.ink", "not ink"); }, "notes", "site", true,
         texts::NOTEBOOK_PROBLEMS + std::string("\n\n") + texts::INK_NOT_INK + Abs("notes/bad.ink"), true},
        {"a page that was there before",
         [] {
             fs::create_directory("site");
             test::WriteFile("site/a.ink.html", "my own page");
         },
         "notes", "site", true,
         texts::NOTEBOOK_PROBLEMS + std::string("\n\n") + texts::NOTEBOOK_PAGE_NOT_OURS + "\n" + Abs("site/a.ink.html"),
         true},
        {"an index that cannot be opened", [] {}, "notes", "site", false,
         texts::OPEN_DOCUMENT_FAILED + std::string("\n") + Abs("site/index.html"), true},
    };
    for (const Case& c : cases) {
        fs::remove_all("notes");
        fs::remove_all("site");
        WriteNotes();
        c.prepare();
        platform.messages.clear();
        platform.openedDocuments.clear();
        platform.openResult = c.openResult;
        CSoftKeyDlg window(platform, savePages);
        MakeNotebook(window, Abs(c.ink), Abs(c.site));
        EXPECT_EQ(platform.messages, (std::vector<ShownMessage>{{c.message, MessageIcon::Warning}})) << c.name;
        EXPECT_EQ(platform.openedDocuments.size(), c.opened ? 1u : 0u) << c.name;
    }
}

// The exports sit next to ノートを作成… (the PDF where this build writes PDF). Markdown
// asks for the notes' folder after the two of the notebook, writes the site and the notes,
// opens the notes' index and remembers the folder; a folder that is the site's is refused.
TEST_F(NotebookMaker, ExportsMarkdownNotesBesideTheSite)
{
    WriteNotes();
    CSoftKeyDlg window(platform, savePages);
    const std::vector<std::string> entries = MenuEntries(window);
    const auto at = std::find(entries.begin(), entries.end(), texts::MAKE_NOTEBOOK);
    ASSERT_NE(at, entries.end());
    std::vector<std::string> exports = {texts::EXPORT_NOTEBOOK_MARKDOWN};
    if (SOFTKEY_HAVE_DRAWING) {
        exports.insert(exports.begin(), texts::EXPORT_NOTEBOOK_PDF);
    }
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + static_cast<std::ptrdiff_t>(exports.size())), exports);

    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_MARKDOWN, Abs("md"));
    EXPECT_EQ(platform.folderTitles,
              (std::vector<std::string>{texts::NOTEBOOK_INK_FOLDER_QUESTION, texts::NOTEBOOK_SITE_FOLDER_QUESTION,
                                        texts::NOTEBOOK_MARKDOWN_FOLDER_QUESTION}));
    EXPECT_EQ(platform.messages, std::vector<ShownMessage>{});
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{Abs("md/index.md")});
    EXPECT_TRUE(fs::is_regular_file("site/index.html"));
    EXPECT_EQ(test::FilesUnder("md"),
              (std::vector<std::string>{".notebook-lock", ".notebook-manifest", "a.ink.md", "b.ink.files/",
                                        "b.ink.files/b.ink.1.svg", "b.ink.md", "day/", "day/c.ink.md", "index.md"}));
    EXPECT_EQ(test::ReadFile(Remembered()),
              "ink-folder=" + Abs("notes") + "\nsite-folder=" + Abs("site") + "\nmarkdown-folder=" + Abs("md") + "\n");

    platform.openedDocuments.clear();
    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_MARKDOWN, Abs("site"));
    EXPECT_EQ(platform.proposedFolders.back(), Abs("md"));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {texts::NOTEBOOK_MARKDOWN_FOLDER_TAKEN + std::string("\n") + Abs("site"), MessageIcon::Warning}}));
    EXPECT_TRUE(platform.openedDocuments.empty());
    EXPECT_FALSE(fs::exists("site/a.ink.md"));

    // A folder that holds another site is refused before anything is written.
    platform.messages.clear();
    fs::create_directory("othersite");
    fs::copy_file("site/.notebook-manifest", "othersite/.notebook-manifest");
    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_MARKDOWN, Abs("othersite"));
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {texts::NOTEBOOK_NOTES_HOLD_A_SITE + std::string("\n") + Abs("othersite"), MessageIcon::Warning}}));
    EXPECT_EQ(test::FilesUnder("othersite"), std::vector<std::string>{".notebook-manifest"});
}

// PDFに書き出す… asks where the PDF goes (proposing one in the site folder, then the last
// one), writes the site and the PDF, opens the PDF and remembers it.
TEST_F(NotebookMaker, ExportsThePdfAndOpensIt)
{
    if (!SOFTKEY_HAVE_DRAWING) {
        GTEST_SKIP() << "this build writes no PDF";
    }
    WriteNotes();
    CSoftKeyDlg window(platform, savePages);
    platform.QueueFileAnswer(Abs("notes.pdf"));
    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_PDF);
    EXPECT_EQ(platform.proposedFileNames, std::vector<std::string>{Abs("site/notebook.pdf")});
    EXPECT_EQ(platform.messages, std::vector<ShownMessage>{});
    EXPECT_EQ(platform.openedDocuments, std::vector<std::string>{Abs("notes.pdf")});
    EXPECT_TRUE(fs::is_regular_file("site/index.html"));
    EXPECT_EQ(test::ReadFile("notes.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(test::ReadFile(Remembered()),
              "ink-folder=" + Abs("notes") + "\nsite-folder=" + Abs("site") + "\npdf-file=" + Abs("notes.pdf") + "\n");

    // A PDF no program opens is named in a message.
    platform.openedDocuments.clear();
    platform.openResult = false;
    platform.QueueFileAnswer(Abs("notes.pdf"));
    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_PDF);
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {texts::NOTEBOOK_PDF_NOT_OPENED + std::string("\n") + Abs("notes.pdf"), MessageIcon::Warning}}));
    platform.messages.clear();
    platform.openResult = true;

    // A PDF that would replace an ink file is refused before anything is written.
    const std::string ink = test::ReadFile("notes/a.ink");
    platform.QueueFileAnswer(Abs("notes/a.ink"));
    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_PDF);
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{
                  {texts::NOTEBOOK_PDF_IS_INK + std::string("\n") + Abs("notes/a.ink"), MessageIcon::Warning}}));
    EXPECT_EQ(test::ReadFile("notes/a.ink"), ink);
    platform.messages.clear();

    // Cancelled, it writes nothing and says nothing; the next question proposes the last PDF.
    platform.openedDocuments.clear();
    MakeNotebook(window, Abs("notes"), Abs("site"), texts::EXPORT_NOTEBOOK_PDF);
    EXPECT_EQ(platform.proposedFileNames.back(), Abs("notes.pdf"));
    EXPECT_TRUE(platform.openedDocuments.empty());
    EXPECT_EQ(platform.messages, std::vector<ShownMessage>{});
}

} // namespace
} // namespace softkey
