// The lock of a notebook's folders: each folder locked once in the order of its full path,
// what was held let go when another folder is busy, a wait told once and ended by the
// holder or by a stop, and folders that cannot be locked told in a message.
#include "TestSupport.h"

#include "notebook/NotebookLock.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/Texts.h"
#include "testing/ScriptedPlatform.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

namespace fs = std::filesystem;

NotebookLockWaiting NoWait()
{
    NotebookLockWaiting how;
    how.wait = false;
    return how;
}

// Whether another run could lock folder now.
bool Free(const std::string& folder)
{
    return FolderLock(folder, LOCK_FILE).TryLock() == LockState::Held;
}

TEST(NotebookLock, LocksEachFolderOnceAndNothingWhenOneIsBusy)
{
    test::ScopedTempDir dir;
    ScriptedPlatform platform;
    // One folder under two names, and no notes' folder: locked once, made first.
    NotebookLock lock = LockNotebookFolders({"site", "./site/", ""}, platform, NoWait());
    EXPECT_EQ(lock.State(), NOTEBOOK_LOCKED);
    EXPECT_EQ(test::FilesUnder("."), (std::vector<std::string>{"site/", "site/.notebook-lock"}));
    EXPECT_FALSE(Free("site"));

    // Another run of the notes and the site: notes (first by its path) is let go again.
    const NotebookLock second = LockNotebookFolders({"site", "notes"}, platform, NoWait());
    EXPECT_EQ(second.State(), NOTEBOOK_LOCK_BUSY);
    EXPECT_EQ(second.Folder(), "site");
    EXPECT_EQ(platform.messages,
              (std::vector<ShownMessage>{{texts::NOTEBOOK_LOCK_BUSY + std::string("\nsite"), MessageIcon::Warning}}));
    EXPECT_TRUE(Free("notes"));

    lock.Release();
    EXPECT_FALSE(lock.Held());
    EXPECT_TRUE(Free("site"));
    EXPECT_EQ(LockNotebookFolders({"site", "notes"}, platform, NoWait()).State(), NOTEBOOK_LOCKED);
}

// A run waits for a busy folder, saying so once, holding the folders before it in the
// order of their paths (so two runs cannot each hold what the other waits for), until the
// holder lets go; or until it is stopped, holding nothing.
TEST(NotebookLock, WaitsInTheOrderOfThePathsUntilLetGoOrStopped)
{
    test::ScopedTempDir dir;
    fs::create_directories("b");
    FolderLock holder("b", LOCK_FILE);
    ASSERT_EQ(holder.TryLock(), LockState::Held);

    ScriptedPlatform platform;
    std::vector<std::string> told;
    int asked = 0;
    bool aHeld = true;
    NotebookLockWaiting how;
    how.waiting = [&told](const std::string& folder) { told.push_back(folder); };
    how.between.stop = [&] {
        aHeld = aHeld && !Free("a");
        if (++asked == 3) {
            holder.Unlock();
        }
        return false;
    };
    how.between.pause = [](std::chrono::milliseconds) {};
    NotebookLock lock = LockNotebookFolders({"b", "a"}, platform, how);
    EXPECT_EQ(lock.State(), NOTEBOOK_LOCKED);
    EXPECT_EQ(told, std::vector<std::string>{"b"});
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(aHeld);
    EXPECT_TRUE(platform.messages.empty());

    how.between.stop = [] { return true; };
    const NotebookLock stopped = LockNotebookFolders({"a"}, platform, how);
    EXPECT_EQ(stopped.State(), NOTEBOOK_LOCK_STOPPED);
    EXPECT_EQ(stopped.Folder(), "");
    EXPECT_EQ(told, (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(platform.messages.empty());
    lock.Release();
    EXPECT_TRUE(Free("a"));
    EXPECT_TRUE(Free("b"));
}

TEST(NotebookLock, TellsWhatCannotBeLocked)
{
    test::ScopedTempDir dir;
    test::WriteFile("file", "");
    fs::create_directories("site/.notebook-lock");
    struct Case {
        std::vector<std::string> folders;
        std::string failed;  // the folder
        std::string message; // how the message starts
        std::string named;   // the path it names
    } cases[] = {
        {{"notes", "file"}, "file", texts::PAGE_FOLDER_FAILED, "file"},
        {{"notes", "site"},
         "site",
         WithReason(texts::NOTEBOOK_LOCK_FAILED, std::make_error_code(std::errc::is_a_directory)),
         PathToUtf8(fs::path("site/.notebook-lock").make_preferred())},
    };
    for (const Case& c : cases) {
        ScriptedPlatform platform;
        const NotebookLock lock = LockNotebookFolders(c.folders, platform, {});
        EXPECT_EQ(lock.State(), NOTEBOOK_LOCK_FAILED) << c.failed;
        EXPECT_EQ(lock.Folder(), c.failed);
        ASSERT_EQ(platform.messages.size(), 1u) << c.failed;
        EXPECT_EQ(platform.messages[0].text.rfind(c.message, 0), 0u) << platform.messages[0].text;
        EXPECT_TRUE(platform.messages[0].text.ends_with("\n" + c.named)) << platform.messages[0].text;
        EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
        EXPECT_TRUE(Free("notes")) << c.failed;
    }
}

} // namespace
} // namespace softkey
