// Reading and writing the small settings files.
#include "platform/SettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"

#include <system_error>

namespace softkey {

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file, const char* notRead, IMessages& messages)
{
    std::string text;
    std::string reason;
    if (!ReadWholeFile(PathToUtf8(file), text, MAX_SETTINGS_FILE_BYTES, &reason)) {
        // An empty reason is taken as a missing file, which stays silent; any other reason gives
        // one warning before the same empty result.
        if (!reason.empty()) {
            messages.ShowMessage(WithReason(notRead, reason), MessageIcon::Warning);
        }
        return std::nullopt;
    }
    return text;
}

bool WriteSettingsFile(const std::filesystem::path& file, const std::string& text)
{
    std::error_code ec;
    // The error from making the folder is not checked here, so a folder that already exists is
    // fine and only the write's result decides the return.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (WriteFileAtomically(PathToUtf8(file), REPLACE_EXISTING, [&](IByteSink& out) { return out.Write(text); })) {
        return false;
    }
    // The folder is synced only after a write that went through, never after a failed one.
    SyncFileSystem(PathToUtf8(file.parent_path()));
    return true;
}

} // namespace softkey
