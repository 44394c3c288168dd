// The small settings files the window remembers (page options, notebook folders): read
// whole with a size limit, written whole through the atomic write.
#pragma once

#include "platform/Messages.h"

#include <filesystem>
#include <optional>
#include <string>

namespace softkey {

// The text of file; nothing when it is missing, and also nothing after a warning built
// from notRead and the reason when it is there but cannot be read or is refused (no
// regular file, more than MAX_SETTINGS_FILE_BYTES).
std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file, const char* notRead,
                                            IMessages& messages);

// Writes text as file, making its folder first; false when it was not written whole.
bool WriteSettingsFile(const std::filesystem::path& file, const std::string& text);

} // namespace softkey
