// What a notebook's output folder says of itself when an update starts: its manifest, and
// the journal an interrupted update left. Both are read as files from outside: a damaged
// line is told and passed over, and the state is then written anew.
#pragma once

#include "notebook/Manifest.h"
#include "notebook/NotebookFolder.h"
#include "notebook/NotebookOutput.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace softkey {

struct NotebookState {
    Manifest manifest;    // empty, of the output's kind, when there is none
    bool damaged = false; // a state file had lines passed over, or was no state file
    std::optional<std::filesystem::file_time_type> manifestTime; // when the manifest read was written
};

// Reads the manifest and the journal of folder, shows what was passed over through
// messages, hands the journal and the folders the notebook made to folder, removes the
// temporaries an interrupted update left (passing over inkFolder when it lies inside) and
// takes over the pages of a first-version manifest. stop, asked while reading, ends early.
NotebookState ReadNotebookState(NotebookFolder& folder, const INotebookOutput& output,
                                const std::filesystem::path& inkFolder, IMessages& messages,
                                const std::function<bool()>& stop);

} // namespace softkey
