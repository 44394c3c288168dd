// The page options the window remembers: a small text file of "name=value" lines in the
// user's settings folder ("page-style=modern", "pictures=svg").
#pragma once

#include "page/HtmlPageWriter.h"
#include "platform/Messages.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace softkey {

inline constexpr const char* PAGE_OPTIONS_FILE_NAME = "page-options.conf";

// The options a file's text names; lines it does not know, and values a name does not
// take (or a picture format this build cannot write), leave the default.
PageOptions ParsePageOptions(std::string_view text);
std::string PageOptionsText(const PageOptions& options);

// The options of the file, the defaults when it is missing or unreadable. A file that is
// there but refused (no regular file, more than MAX_SETTINGS_FILE_BYTES) is also told
// through messages, with a warning; a missing file is the usual case and says nothing.
PageOptions ReadPageOptions(const std::filesystem::path& file, IMessages& messages);
// Writes the file (its folder made when missing) through a temporary name, so that it
// is always whole. False when it cannot be written.
bool WritePageOptions(const std::filesystem::path& file, const PageOptions& options);

} // namespace softkey
