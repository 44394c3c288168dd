// The watch of the ink folder when the folder itself goes: deleted, moved away, or another
// folder put at its path. It says so once, waits, and watches what is at the path again.
#include "FolderActs.h"
#include "NotebookFixture.h"

#include "notebook/FolderWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::Hand;
using test::Step;
using enum test::Act;

// What the watch saw, other than nothing, until it saw wanted (or a generous while
// passed without it: the last one is then not wanted).
std::vector<FolderChange> WaitUntil(FolderWatcher& watcher, FolderChange wanted)
{
    std::vector<FolderChange> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        const FolderChange change = watcher.Wait(std::chrono::milliseconds(100));
        if (change != FOLDER_STILL) {
            seen.push_back(change);
        }
        if (change == wanted) {
            break;
        }
    }
    return seen;
}

TEST(FolderWatcher, FollowsTheFolderAtItsPath)
{
    test::ScopedTempDir dir;
    struct Case {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    } cases[] = {
        {"deleted and made again", [] { fs::remove_all("ink"); },
         [] {
             fs::create_directory("ink");
             test::WriteFile("ink/b.ink", test::TypedInk({test::KEY_TEA}));
         }},
        {"moved away and back", [] { fs::rename("ink", "away"); }, [] { fs::rename("away", "ink"); }},
        {"moved away, another folder moved in", [] { fs::rename("ink", "away"); },
         [] {
             fs::create_directories("other/sub");
             fs::rename("other", "ink");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {"ink", "away", "other"}) {
            fs::remove_all(folder);
        }
        fs::create_directories("ink/day");
        test::WriteFile("ink/day/a.ink", test::TypedInk({test::KEY_SHOP}));
        FolderWatcher watcher("ink", "site");
        EXPECT_TRUE(watcher.FolderThere());

        c.away();
        std::vector<FolderChange> seen = WaitUntil(watcher, FOLDER_GONE);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), FOLDER_GONE);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), FOLDER_BACK), 0);
        EXPECT_FALSE(watcher.FolderThere());
        // Said once: while it is missing, nothing more is seen.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(watcher.Wait(std::chrono::milliseconds(10)), FOLDER_STILL);
        }

        c.back();
        EXPECT_EQ(WaitUntil(watcher, FOLDER_BACK), std::vector<FolderChange>{FOLDER_BACK});
        EXPECT_TRUE(watcher.FolderThere());
        // What is at the path now is watched, and the folders made in it.
        test::WriteFile("ink/c.ink", test::TypedInk({test::KEY_MILK}));
        seen = WaitUntil(watcher, FOLDER_CHANGED);
        EXPECT_EQ(seen, std::vector<FolderChange>{FOLDER_CHANGED});
        fs::create_directories("ink/made");
        EXPECT_EQ(WaitUntil(watcher, FOLDER_CHANGED), std::vector<FolderChange>{FOLDER_CHANGED});
        test::WriteFile("ink/made/d.ink", test::TypedInk({test::KEY_MILK}));
        EXPECT_EQ(WaitUntil(watcher, FOLDER_CHANGED), std::vector<FolderChange>{FOLDER_CHANGED});
    }
}

// Another folder put at the path before the watch looked again: it is watched from then
// on, without a word of the folder missing. (Polling cannot tell one folder from another
// by its name, and lists it anew at every look anyway.)
TEST(FolderWatcher, FollowsAFolderReplacedAtOnce)
{
    test::ScopedTempDir dir;
    fs::create_directories("ink");
    fs::create_directories("other");
    FolderWatcher watcher("ink", "site");
    if (!watcher.UsesEvents()) {
        GTEST_SKIP() << "the folder is polled here";
    }
    fs::rename("ink", "old");
    fs::rename("other", "ink");
    EXPECT_EQ(WaitUntil(watcher, FOLDER_BACK), std::vector<FolderChange>{FOLDER_BACK});
    test::WriteFile("ink/a.ink", test::TypedInk({test::KEY_TEA}));
    EXPECT_EQ(WaitUntil(watcher, FOLDER_CHANGED), std::vector<FolderChange>{FOLDER_CHANGED});
}

// What each wait says as the folder changes, comes and goes, with waits that take no time.
TEST(FolderWatcher, SaysWhatChangedWithoutWaiting)
{
    struct Look {
        Step step;
        FolderChange events;  // what a watch told by the system says
        FolderChange polling; // what a polling watch says
    };
    const Step nothing{MAKE, "."};
    struct Case {
        const char* name;
        bool folderFirst; // whether ink is there when the watch begins
        std::vector<Look> looks;
    } cases[] = {
        {"changes in the folder",
         true,
         {{nothing, FOLDER_STILL, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/a.ink"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{MAKE, "ink/sub"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/sub/b.ink"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{REMOVE, "ink/sub"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/.hidden"}, FOLDER_STILL, FOLDER_CHANGED},
          {{MAKE, "ink/.cache"}, FOLDER_STILL, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/.cache/c.ink"}, FOLDER_STILL, FOLDER_CHANGED},
          // The site folder inside the ink folder, made after the watch began: its
          // making is a change, what is written in it is not.
          {{MAKE, "ink/site"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/site/index.html"}, FOLDER_STILL, FOLDER_CHANGED},
          {{WRITE_ALL, "elsewhere.ink"}, FOLDER_STILL, FOLDER_CHANGED},
          // A folder moved out of the ink folder is no longer watched.
          {{MAKE, "ink/day"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{RENAME, "ink/day", "day"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{WRITE_ALL, "day/d.ink"}, FOLDER_STILL, FOLDER_CHANGED},
          // One renamed under it is watched under its new name, with its own folders.
          {{MAKE, "ink/one/deep"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{RENAME, "ink/one", "ink/two"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/two/deep/e.ink"}, FOLDER_CHANGED, FOLDER_CHANGED}}},
        {"the folder goes and comes back",
         true,
         {{{REMOVE, "ink"}, FOLDER_GONE, FOLDER_GONE},
          {nothing, FOLDER_STILL, FOLDER_STILL},
          {{MAKE, "ink"}, FOLDER_BACK, FOLDER_BACK},
          {{WRITE_ALL, "ink/a.ink"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{RENAME, "ink", "away"}, FOLDER_GONE, FOLDER_GONE},
          {{WRITE_ALL, "away/b.ink"}, FOLDER_STILL, FOLDER_STILL},
          {{RENAME, "away", "ink"}, FOLDER_BACK, FOLDER_BACK},
          {{MAKE, "other"}, FOLDER_STILL, FOLDER_CHANGED},
          // Another folder put at the path between two waits: polling cannot tell.
          {{SWAP, "ink", "other"}, FOLDER_BACK, FOLDER_CHANGED},
          {nothing, FOLDER_STILL, FOLDER_CHANGED},
          {{WRITE_ALL, "other/c.ink"}, FOLDER_STILL, FOLDER_CHANGED},
          {{WRITE_ALL, "ink/c.ink"}, FOLDER_CHANGED, FOLDER_CHANGED}}},
        {"the folder is not there at first",
         false,
         {{nothing, FOLDER_STILL, FOLDER_STILL},
          {{WRITE_ALL, "ink.ink"}, FOLDER_STILL, FOLDER_STILL},
          {{MAKE, "ink/day"}, FOLDER_BACK, FOLDER_BACK},
          {{WRITE_ALL, "ink/day/a.ink"}, FOLDER_CHANGED, FOLDER_CHANGED},
          {{REMOVE, "ink"}, FOLDER_GONE, FOLDER_GONE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedTempDir dir;
        if (c.folderFirst) {
            fs::create_directories("ink");
        }
        FolderWatcher watcher("ink", "ink/site");
        EXPECT_EQ(watcher.FolderThere(), c.folderFirst);
        Hand hand;
        bool there = c.folderFirst;
        int step = 0;
        for (const Look& look : c.looks) {
            SCOPED_TRACE(step++);
            hand.Do(look.step);
            const FolderChange change = watcher.Wait(std::chrono::milliseconds(0));
            EXPECT_EQ(change, watcher.UsesEvents() ? look.events : look.polling);
            there = change == FOLDER_GONE ? false : change == FOLDER_BACK ? true : there;
            EXPECT_EQ(watcher.FolderThere(), there);
        }
    }
}

} // namespace
} // namespace softkey
