// Locking a notebook's folders for one run.
#include "notebook/NotebookLock.h"

#include "notebook/NotebookSetup.h"
#include "notebook/NotebookTexts.h"
#include "notebook/SitePaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/Texts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace softkey {

namespace fs = std::filesystem;

NotebookLock LockNotebookFolders(const std::vector<std::string>& folders, IMessages& messages,
                                 const NotebookLockWaiting& how)
{
    NotebookLock lock;
    // Giving up drops every lock taken so far before the object is moved out, so a failed run
    // holds no folder.
    const auto giveUp = [&lock](NotebookLockState state, const std::string& folder) {
        lock.locks.clear();
        lock.state = state;
        lock.folder = folder;
        return std::move(lock);
    };

    // Each folder with the full path that gives the order.
    std::vector<std::pair<std::string, std::string>> places;
    for (const std::string& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        const fs::path path = PathFromUtf8(folder);
        std::error_code ec;
        // The error from making folders is not checked here; is_directory decides, and its ec, or
        // else not_a_directory, becomes the reason shown.
        fs::create_directories(path, ec);
        if (!fs::is_directory(path, ec)) {
            messages.ShowFileMessage(
                WithReason(texts::PAGE_FOLDER_FAILED, ec ? ec : std::make_error_code(std::errc::not_a_directory)),
                folder, MessageIcon::Warning);
            return giveUp(NOTEBOOK_LOCK_FAILED, folder);
        }
        // A folder is compared with the folders as given, so the same folder written two ways,
        // such as through a link, is locked once.
        if (std::any_of(places.begin(), places.end(),
                        [&](const auto& place) { return SameFolder(PathFromUtf8(place.second), path); })) {
            continue;
        }
        // When canonical fails, the absolute, normalized path serves as the sort key instead.
        fs::path full = fs::canonical(path, ec);
        if (ec) {
            full = fs::absolute(path, ec).lexically_normal();
        }
        places.emplace_back(PathToUtf8(full), folder);
    }
    // Pairs sort by full path first, so every run takes the same folders in the same order and no
    // two runs each wait for the other.
    std::sort(places.begin(), places.end());

    // told makes waiting called once for the whole run, even when several folders turn out busy.
    bool told = false;
    for (const auto& [full, folder] : places) {
        FolderLock folderLock(PathFromUtf8(folder), LOCK_FILE);
        LockState state = folderLock.TryLock();
        // A try comes first; the blocking Lock is used only when the folder is busy and how allows
        // a wait.
        if (state == LockState::Busy && how.wait) {
            if (!told && how.waiting) {
                how.waiting(folder);
            }
            told = true;
            state = folderLock.Lock(how.between);
        }
        switch (state) {
        case LockState::Held:
            lock.locks.push_back(std::move(folderLock));
            continue;
        case LockState::Busy:
            messages.ShowFileMessage(texts::NOTEBOOK_LOCK_BUSY, folder, MessageIcon::Warning);
            return giveUp(NOTEBOOK_LOCK_BUSY, folder);
        case LockState::Stopped:
            // A stop names no folder, so Folder() is empty, as for a lock that is held.
            return giveUp(NOTEBOOK_LOCK_STOPPED, {});
        case LockState::Failed:
            // The message names the lock file rather than the folder, with Refusal's text when
            // there is one, else the error code.
            messages.ShowFileMessage(folderLock.Refusal().empty()
                                         ? WithReason(texts::NOTEBOOK_LOCK_FAILED, folderLock.Error())
                                         : WithReason(texts::NOTEBOOK_LOCK_FAILED, folderLock.Refusal()),
                                     PathToUtf8(fs::path(folderLock.File()).make_preferred()), MessageIcon::Warning);
            return giveUp(NOTEBOOK_LOCK_FAILED, folder);
        }
    }
    lock.state = NOTEBOOK_LOCKED;
    return lock;
}

} // namespace softkey
