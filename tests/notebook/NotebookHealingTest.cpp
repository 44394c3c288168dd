// An update stopped at any moment (killed after its N-th change to the disk, or out of
// room after N bytes) leaves what the next update heals: the next update's site is byte
// for byte the site a clean build of the same ink folder makes.
#include "NotebookFixture.h"

#include "keyboard/KeyLayout.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookTexts.h"
#include "platform/FileOperations.h"
#include "platform/Texts.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

// Every name under folder (folders with a '/' after them) and each file's bytes.
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const std::string& name : test::FilesUnder(folder)) {
        tree[name] = name.back() == '/' ? std::string() : test::ReadFile(folder / test::PathOf(name));
    }
    return tree;
}

enum Start {
    FIRST_BUILD, // an empty site
    CHANGES,     // a site of the ink folder, which then changed: a file edited, one gone, two new, a time
    TIMES,       // a site of the ink folder whose files then only got new times: headers set anew
};

struct Case {
    const char* name;
    Start start;
    bool notes; // the Markdown notes rather than the site
};

class NotebookHealing : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        layout.LoadFromText(test::NotebookLayoutText(), true);
        settings.inkFolder = "ink";
        settings.title = "ノート";
        settings.layoutHash = "layout-1";
        Prepare();
        settings.siteFolder = "clean";
        Run();
        clean = Tree("clean");
        settings.siteFolder = "site";
    }

    // The ink folder and the site as the update to stop finds them.
    void Prepare()
    {
        std::error_code ec;
        fs::remove_all("ink", ec);
        fs::remove_all("site", ec);
        test::WriteNotebookFolder();
        if (GetParam().start == FIRST_BUILD) {
            return;
        }
        settings.siteFolder = "site";
        Run();
        if (GetParam().start == TIMES) {
            fs::last_write_time("ink/day1/old.ink", FromFileTime(test::UtcTime(2026, 12, 18, 9, 30)));
            fs::last_write_time("ink/pic.ink", FromFileTime(test::UtcTime(2026, 12, 15, 9, 30)));
            return;
        }
        test::WriteInkFile("ink/new.ink", test::TypedInk({test::KEY_TEA}), test::UtcTime(2026, 12, 17, 14, 5));
        fs::remove("ink/pic.ink");
        test::WriteInkFile("ink/day2/drawn.ink", test::HandwrittenInk(), test::UtcTime(2026, 12, 18, 8, 0));
        test::WriteInkFile("ink/day2/more.ink", test::TypedInk({test::KEY_SHOP}), test::UtcTime(2026, 12, 18, 9, 0));
        fs::last_write_time("ink/day1/old.ink", FromFileTime(test::UtcTime(2026, 12, 16, 9, 30)));
    }

    NotebookUpdate Run(std::vector<std::string>* lines = nullptr)
    {
        NotebookHooks hooks;
        hooks.changed = [lines](const NotebookChange& change) {
            if (lines != nullptr) {
                lines->push_back(std::string(ChangeStateLabel(change.state)) + " " + change.ink);
            }
        };
        platform.messages.clear();
        return GetParam().notes ? UpdateNotes(settings, settings.siteFolder, layout, platform, hooks)
                                : UpdateNotebook(settings, layout, platform, hooks);
    }

    // After whatever the stopped update left: the next one makes the clean site, keeps no
    // page as the user's, and the one after it finds nothing to do.
    void ExpectHealed(const std::string& what)
    {
        std::vector<std::string> lines;
        Run(&lines);
        for (const std::string& line : lines) {
            EXPECT_NE(line.rfind(texts::STATE_CANCELLED, 0), 0u) << what << ": " << line;
        }
        for (const ShownMessage& message : platform.messages) {
            EXPECT_EQ(message.text.find(texts::NOTEBOOK_PAGE_NOT_OURS), std::string::npos) << what;
        }
        EXPECT_EQ(test::Changed(clean, Tree("site")), std::vector<std::string>()) << what;
        lines.clear();
        Run(&lines);
        EXPECT_EQ(lines, std::vector<std::string>()) << what << ": the run after";
    }

    test::ScopedTempDir dir;
    CKeyLayout layout;
    NotebookSettings settings;
    ScriptedPlatform platform;
    std::map<std::string, std::string> clean;
};

#ifndef _WIN32
TEST_P(NotebookHealing, AKillAfterAnyFileOperationHeals)
{
    for (int stopAfter = 1;; ++stopAfter) {
        Prepare();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int done = 0;
            SetFileOperationHook([&done, stopAfter] {
                if (++done == stopAfter) {
                    _exit(9); // as a kill would: no destructor, no flush
                }
            });
            Run();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ExpectHealed("killed after operation " + std::to_string(stopAfter));
        if (WEXITSTATUS(status) == 0) {
            EXPECT_GT(stopAfter, 10) << "the update changes the disk more than a few times";
            break; // the update ended before that operation: every stop was tried
        }
    }
}
#endif

TEST_P(NotebookHealing, AFullDiskAtAnyByteHeals)
{
    // How many bytes a whole update writes, then updates that run out of room along them
    // (every file of the update is cut somewhere: pages, pictures, header patches, the
    // journal, the index and the manifest).
    constexpr uint64_t PLENTY = uint64_t{1} << 40;
    Prepare();
    SetWriteRoom(PLENTY);
    Run();
    const uint64_t total = PLENTY - WriteRoom().value_or(0);
    SetWriteRoom(std::nullopt);
    ASSERT_GT(total, 1000u);
    for (uint64_t room = 0; room < total; room += 1 + total / 61) {
        Prepare();
        SetWriteRoom(room);
        Run();
        SetWriteRoom(std::nullopt);
        ExpectHealed("out of room after " + std::to_string(room) + " of " + std::to_string(total) + " bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(, NotebookHealing,
                         testing::Values(Case{"FirstBuild", FIRST_BUILD, false}, Case{"Changes", CHANGES, false},
                                         Case{"Times", TIMES, false}, Case{"MarkdownChanges", CHANGES, true}),
                         [](const testing::TestParamInfo<Case>& tried) { return tried.param.name; });

} // namespace
} // namespace softkey
