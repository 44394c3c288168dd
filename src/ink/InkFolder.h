// The ink files a folder holds: what a folder dropped on the window or chosen in its
// file dialog adds to the list.
#pragma once

#include <string>
#include <vector>

namespace softkey {

// The paths (UTF-8) of the ink files in folder and in the folders under it, sorted by
// path. A file counts whatever its name when it is a regular file (or a link to one)
// that starts with a whole ink header; nothing else is opened, so a FIFO or a device is
// never waited on. Links to folders are not followed, and folders that cannot be read
// are passed over. A folder that cannot be read at all, or a path that is no folder,
// gives nothing.
std::vector<std::string> FindInkFiles(const std::string& folder);

} // namespace softkey
