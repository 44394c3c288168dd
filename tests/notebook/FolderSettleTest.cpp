// When the watch counts a file under the ink folder as written whole: closed after its
// last write (or moved in), or still for a second by a clock the tests move themselves.
#include "FolderActs.h"
#include "TestSupport.h"

#include "notebook/FolderWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

namespace softkey {
namespace {

namespace fs = std::filesystem;
using test::Hand;
using test::Step;
using enum test::Act;

// A clock that moves only when the test moves it.
struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    WatchClock Reader()
    {
        return [this] { return now; };
    }
};

// The time rule, the only one when polling: a file is settled once its size and time
// were seen unchanged a second apart. Files are described, not written: nothing is told
// of them, so only the rule of time can settle them.
TEST(FolderWatcher, SettlesAFileStillForASecond)
{
    using std::chrono::milliseconds;
    test::ScopedTempDir dir;
    fs::create_directories("ink");
    struct Look {
        int after;        // milliseconds since the look before
        const char* file; // its path under the folder
        uint64_t size;
        FileTime mtime;
        bool settled;
    };
    const FileTime t1{1797516309, 0}, t2{1797516309, 1}, t3{1797516310, 0};
    struct Case {
        const char* name;
        std::vector<Look> looks;
    } cases[] = {
        {"a new file waits a second from when it is first seen",
         {{0, "a.ink", 100, t1, false},
          {999, "a.ink", 100, t1, false},
          {1, "a.ink", 100, t1, true},
          {60000, "a.ink", 100, t1, true}}},
        {"a file that keeps growing waits a second after its last change",
         {{0, "a.ink", 10, t1, false},
          {800, "a.ink", 20, t2, false},
          {800, "a.ink", 30, t3, false},
          {999, "a.ink", 30, t3, false},
          {1, "a.ink", 30, t3, true}}},
        {"a new time alone is a change, even by a nanosecond",
         {{0, "a.ink", 10, t1, false},
          {900, "a.ink", 10, t2, false},
          {900, "a.ink", 10, t2, false},
          {100, "a.ink", 10, t2, true}}},
        {"a file cut short and written again",
         {{0, "a.ink", 500, t1, false},
          {2000, "a.ink", 500, t1, true},
          {0, "a.ink", 0, t2, false},
          {1000, "a.ink", 0, t2, true},
          {0, "a.ink", 200, t3, false},
          {1000, "a.ink", 200, t3, true}}},
        // Each look is compared with the one before, not with the first.
        {"a file changed back to its first size and time",
         {{0, "a.ink", 10, t1, false},
          {500, "a.ink", 20, t2, false},
          {500, "a.ink", 10, t1, false},
          {999, "a.ink", 10, t1, false},
          {1, "a.ink", 10, t1, true}}},
        {"a settled file that changes waits again",
         {{0, "a.ink", 10, t1, false},
          {1000, "a.ink", 10, t1, true},
          {0, "a.ink", 11, t2, false},
          {1000, "a.ink", 11, t2, true}}},
        {"files are timed each on its own",
         {{0, "a.ink", 10, t1, false},
          {600, "day/b.ink", 10, t1, false},
          {400, "a.ink", 10, t1, true},
          {0, "day/b.ink", 10, t1, false},
          {600, "day/b.ink", 10, t1, true}}},
        // A file that went and came back as it was (moved out and back in whole) is not
        // told from one not looked at for a while: its first look stands. One that came
        // back changed waits anew.
        {"a file that went and came back unchanged", {{0, "a.ink", 10, t1, false}, {5000, "a.ink", 10, t1, true}}},
        {"a file that went and came back changed",
         {{0, "a.ink", 10, t1, false},
          {5000, "a.ink", 12, t2, false},
          {999, "a.ink", 12, t2, false},
          {1, "a.ink", 12, t2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        FolderWatcher watcher("ink", "site", {}, clock.Reader());
        int step = 0;
        for (const Look& look : c.looks) {
            SCOPED_TRACE(step++);
            clock.now += milliseconds(look.after);
            EXPECT_EQ(watcher.Settled({look.file, look.size, look.mtime, {}}), look.settled);
        }
    }
}

// The rule of events: a file is settled once it was closed after its last write, or moved
// in whole, at once. The clock never moves here, so the rule of time never settles one.
// Each wait takes no time: the system has queued its events by the time an act returns.
TEST(FolderWatcher, SettlesAFileClosedAfterWriting)
{
    struct Case {
        const char* name;
        const char* file;                         // under ink/
        std::vector<std::pair<Step, bool>> steps; // each with whether the file is settled after it
    } cases[] = {
        {"written and closed", "a.ink", {{{WRITE, "ink/a.ink"}, false}, {{CLOSE, "ink/a.ink"}, true}}},
        {"written again after its close",
         "a.ink",
         {{{WRITE_ALL, "ink/a.ink"}, true}, {{WRITE, "ink/a.ink"}, false}, {{CLOSE, "ink/a.ink"}, true}}},
        {"moved in whole", "a.ink", {{{MOVE_IN, "ink/a.ink"}, true}}},
        {"renamed in the folder",
         "b.ink",
         {{{WRITE_ALL, "ink/a.ink"}, false}, {{RENAME, "ink/a.ink", "ink/b.ink"}, true}}},
        {"moved away, and another being written at its name",
         "a.ink",
         {{{WRITE_ALL, "ink/a.ink"}, true}, {{RENAME, "ink/a.ink", "away.ink"}, false}, {{WRITE, "ink/a.ink"}, false}}},
        {"removed, and another being written at its name",
         "a.ink",
         {{{WRITE_ALL, "ink/a.ink"}, true}, {{REMOVE, "ink/a.ink"}, false}, {{WRITE, "ink/a.ink"}, false}}},
        {"in a folder made after the watch began",
         "new/deep/a.ink",
         {{{MAKE, "ink/new/deep"}, false},
          {{WRITE, "ink/new/deep/a.ink"}, false},
          {{CLOSE, "ink/new/deep/a.ink"}, true}}},
        // Its files were written before the folder came: nothing told of their close.
        {"in a folder moved in whole",
         "moved/a.ink",
         {{{MAKE, "outside/moved"}, false},
          {{WRITE_ALL, "outside/moved/a.ink"}, false},
          {{RENAME, "outside/moved", "ink/moved"}, false}}},
        {"in a folder renamed in the folder",
         "two/b.ink",
         {{{MAKE, "ink/one"}, false},
          {{RENAME, "ink/one", "ink/two"}, false},
          {{WRITE, "ink/two/b.ink"}, false},
          {{CLOSE, "ink/two/b.ink"}, true}}},
        // The close of a file in the folder that went says nothing of one in the folder
        // at its path now.
        {"in a folder that went and came back",
         "a.ink",
         {{{WRITE_ALL, "ink/a.ink"}, true},
          {{RENAME, "ink", "old"}, false},
          {{MAKE, "ink"}, false},
          {{MOVE_IN, "ink/a.ink"}, true},
          {{RENAME, "ink", "older"}, false},
          {{RENAME, "old", "ink"}, false}}},
        // A folder moved out of the ink folder: a file closed in it is none of the ink
        // folder's, not even the one being written at the same path in a new folder.
        {"at the path of a file closed in a folder moved out",
         "day/a.ink",
         {{{MAKE, "ink/day"}, false},
          {{RENAME, "ink/day", "day"}, false},
          {{MAKE, "ink/day"}, false},
          {{WRITE, "ink/day/a.ink"}, false},
          {{WRITE_ALL, "day/a.ink"}, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedTempDir dir;
        fs::create_directories("ink");
        FakeClock clock;
        FolderWatcher watcher("ink", "site", {}, clock.Reader());
        if (!watcher.UsesEvents()) {
            GTEST_SKIP() << "the folder is polled here: only the rule of time settles a file";
        }
        Hand hand;
        int step = 0;
        for (const auto& [act, settled] : c.steps) {
            SCOPED_TRACE(step++);
            hand.Do(act);
            watcher.Wait(std::chrono::milliseconds(0));
            EXPECT_EQ(watcher.Settled({c.file, 0, {}, {}}), settled);
        }
    }
}

} // namespace
} // namespace softkey
