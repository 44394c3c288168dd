// The watch of the ink folder when the folder itself goes: deleted, moved away, or another
// folder put at its path. It says so once, waits, and watches what is at the path again.
#include "NotebookFixture.h"

#include "notebook/FolderWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace softkey {
namespace {

namespace fs = std::filesystem;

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

} // namespace
} // namespace softkey
