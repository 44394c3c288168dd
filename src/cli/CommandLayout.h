// The key layout of a command-line program: the file --layout names, or softKB.skb of
// the folder chosen as the window chooses it.
#pragma once

#include "cli/ConsolePlatform.h"
#include "keyboard/KeyLayout.h"

#include <string>

namespace softkey {

// Loads the layout with its offsets applied: layoutOption when not empty, else
// softKB.skb of the key folder (texts::KEY_FOLDER_HELP). False after a message that
// names the file. *file, when given, gets the file it read (or tried to).
bool LoadCommandLayout(const std::string& layoutOption, CKeyLayout& layout, ConsolePlatform& platform,
                       std::filesystem::path* file = nullptr);

} // namespace softkey
