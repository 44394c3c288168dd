// The key layout of a command-line program.
#include "cli/CommandLayout.h"

#include "cli/Console.h"
#include "keyboard/EditableKeyLayout.h"
#include "platform/FileMessages.h"
#include "platform/Files.h"
#include "platform/ProgramFolders.h"

namespace softkey {

bool LoadCommandLayout(const std::string& layoutOption, CKeyLayout& layout, ConsolePlatform& platform,
                       std::filesystem::path* chosen)
{
    std::filesystem::path file = PathFromUtf8(layoutOption);
    if (layoutOption.empty()) {
        std::string problem;
        const ProgramFolders folders = ChooseKeyFolder(StandardPlaces(KEY_FILE_NAME), KEY_FILES, &problem);
        if (!problem.empty()) {
            // The problem starts with the folder's name, and the rest (the system's reason)
            // has nothing to escape.
            platform.ShowMessage("cannot use the settings folder (" + EscapeRecordField(problem) +
                                     "); reading the installed defaults",
                                 MessageIcon::Warning);
        }
        file = folders.keys / KEY_FILE_NAME;
    }
    if (chosen != nullptr) {
        *chosen = file;
    }
    MessagesAboutFile aboutLayout(platform, PathToUtf8(file));
    return layout.LoadFile(file, true, aboutLayout);
}

} // namespace softkey
