// One run at a time in a notebook's folders: before an update, a run locks its site
// folder (and its notes' folder) through the file .notebook-lock in each, and lets go
// once done; the system lets go of the locks of a run that dies. A second run waits, or
// gives up at once when it is not to wait.
#pragma once

#include "platform/FolderLock.h"
#include "platform/Messages.h"

#include <functional>
#include <string>
#include <vector>

namespace softkey {

enum NotebookLockState {
    NOTEBOOK_LOCKED,       // every folder is this run's until the lock is let go
    NOTEBOOK_LOCK_BUSY,    // another run holds a folder, and this one was not to wait
    NOTEBOOK_LOCK_STOPPED, // the wait was stopped
    NOTEBOOK_LOCK_FAILED,  // a folder could not be made, or its lock file not be opened
};

// How a run waits for the folders.
struct NotebookLockWaiting {
    bool wait = true; // false: gives up at once when another run holds a folder
    // Told once, when the run starts to wait, of the folder it waits for (UTF-8).
    std::function<void(const std::string& folder)> waiting;
    LockWaiting between; // what stops the wait, and how the time between tries is spent
};

// The locks of a run's folders, held until Release or the end of the object.
class NotebookLock {
public:
    NotebookLockState State() const { return state; }
    bool Held() const { return state == NOTEBOOK_LOCKED; }
    // The folder that was busy or failed (UTF-8, as given); empty when held or stopped.
    const std::string& Folder() const { return folder; }
    // Lets go of every folder before the end of the object; it is then no longer held.
    void Release()
    {
        locks.clear();
        state = NOTEBOOK_LOCK_STOPPED;
    }

private:
    friend NotebookLock LockNotebookFolders(const std::vector<std::string>&, IMessages&, const NotebookLockWaiting&);
    NotebookLock() = default;

    std::vector<FolderLock> locks;
    NotebookLockState state = NOTEBOOK_LOCK_STOPPED;
    std::string folder;
};

// Locks folders (UTF-8 paths: the site folder, the notes' folder; empty ones are passed
// over, and one folder named twice is locked once), each made first when missing. They
// are locked in the order of their full paths whatever order they come in, so that two
// runs never each hold a folder the other waits for. A folder that another run holds is
// waited for as how says; what is held already is let go when the rest cannot be. A
// folder that cannot be made or locked (its lock file something else than a file, no
// permission), and a busy folder not waited for, are told in a message about it.
NotebookLock LockNotebookFolders(const std::vector<std::string>& folders, IMessages& messages,
                                 const NotebookLockWaiting& how);

} // namespace softkey
