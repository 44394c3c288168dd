// A folder's lock: one holder at a time (two locks of one process exclude each other
// too), a wait that ends when the holder lets go or when it is stopped, lock files that
// are no regular file refused without being waited on, and (on POSIX) a lock let go by
// the system when its holder is killed.
#include "TestSupport.h"

#include "platform/FolderLock.h"
#include "platform/Messages.h"
#include "platform/Texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace softkey {
namespace {

namespace fs = std::filesystem;

constexpr const char* LOCK_NAME = ".lock";

TEST(FolderLock, OneHolderAtATime)
{
    test::ScopedTempDir dir;
    FolderLock first(dir.path(), LOCK_NAME);
    FolderLock second(dir.path(), LOCK_NAME);
    ASSERT_EQ(first.TryLock(), LockState::Held);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(first.TryLock(), LockState::Held); // already its own
    EXPECT_EQ(second.TryLock(), LockState::Busy);
    EXPECT_FALSE(second.Held());

    // The lock goes with the object it is moved to, and is let go with it.
    {
        FolderLock moved = std::move(first);
        EXPECT_TRUE(moved.Held());
        EXPECT_EQ(second.TryLock(), LockState::Busy);
    }
    EXPECT_EQ(second.TryLock(), LockState::Held);
    second.Unlock();
    EXPECT_FALSE(second.Held());
    // The file stays, empty, for every holder to come.
    EXPECT_EQ(test::FilesUnder(dir.path()), std::vector<std::string>{LOCK_NAME});
    EXPECT_EQ(test::ReadFile(LOCK_NAME), "");
    EXPECT_EQ(FolderLock(dir.path(), LOCK_NAME).TryLock(), LockState::Held);
}

// A wait asks its stop between tries and spends the time in between as told: it ends
// held once the holder lets go, or stopped.
TEST(FolderLock, WaitsUntilLetGoOrStopped)
{
    test::ScopedTempDir dir;
    FolderLock holder(dir.path(), LOCK_NAME);
    ASSERT_EQ(holder.TryLock(), LockState::Held);

    FolderLock waiter(dir.path(), LOCK_NAME);
    int asked = 0;
    std::vector<std::chrono::milliseconds> pauses;
    LockWaiting waiting;
    waiting.stop = [&] {
        if (++asked == 3) {
            holder.Unlock(); // as another run would end
        }
        return false;
    };
    waiting.pause = [&](std::chrono::milliseconds time) { pauses.push_back(time); };
    EXPECT_EQ(waiter.Lock(waiting), LockState::Held);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(3, FolderLock::RETRY));

    // Now the other way round, stopped after two tries: nothing held.
    asked = 0;
    waiting.stop = [&] { return ++asked == 2; };
    EXPECT_EQ(holder.Lock(waiting), LockState::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(holder.Held());
    EXPECT_TRUE(waiter.Held());
}

#ifndef _WIN32
// What has the lock file's name but is no regular file fails at once, never opened for a
// wait nor followed: a folder, a link (to a file or to nothing), a FIFO. A folder that
// is not there fails too. The reason says what it is.
TEST(FolderLock, RefusesWhatIsNoRegularFile)
{
    test::ScopedTempDir dir;
    test::WriteFile("target", "a file of the user");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* folder;
        std::error_code error;
        std::string refusal;
    } cases[] = {
        {"folder", [] { fs::create_directory(LOCK_NAME); }, ".", std::make_error_code(std::errc::is_a_directory), ""},
        {"link to a file", [] { fs::create_symlink("target", LOCK_NAME); }, ".",
         std::make_error_code(std::errc::too_many_symbolic_link_levels), ""},
        {"link to nothing", [] { fs::create_symlink("nothing", LOCK_NAME); }, ".",
         std::make_error_code(std::errc::too_many_symbolic_link_levels), ""},
        {"fifo",
         [] { ASSERT_EQ(mkfifo(LOCK_NAME, 0644), 0); },
         ".",
         {},
         FillIn(texts::NOT_A_REGULAR_FILE, {texts::FILE_KIND_FIFO})},
        {"missing folder", [] {}, "missing", std::make_error_code(std::errc::no_such_file_or_directory), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(LOCK_NAME, ec);
        c.make();
        FolderLock lock(c.folder, LOCK_NAME);
        EXPECT_EQ(lock.TryLock(), LockState::Failed);
        EXPECT_EQ(lock.Lock({}), LockState::Failed); // a wait does not wait on it
        EXPECT_FALSE(lock.Held());
        EXPECT_EQ(lock.Error(), c.error);
        EXPECT_EQ(lock.Refusal(), c.refusal);
    }
    EXPECT_EQ(test::ReadFile("target"), "a file of the user");
    EXPECT_FALSE(fs::exists("nothing"));
}

// A holder killed with SIGKILL runs no code of its own at its end: the system lets go of
// its lock, and the next one takes it.
TEST(FolderLock, AKilledHolderLetsGo)
{
    test::ScopedTempDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        FolderLock held(dir.path(), LOCK_NAME);
        const char told = held.TryLock() == LockState::Held ? 'y' : 'n';
        if (write(ready[1], &told, 1) != 1) {
            _exit(1);
        }
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char told = 0;
    ASSERT_EQ(read(ready[0], &told, 1), 1);
    close(ready[0]);
    EXPECT_EQ(told, 'y');

    FolderLock lock(dir.path(), LOCK_NAME);
    EXPECT_EQ(lock.TryLock(), LockState::Busy);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(lock.TryLock(), LockState::Held);
}
#endif

} // namespace
} // namespace softkey
