// The key layout of a command-line program: the file --layout names, or softKB.skb of
// the folder chosen as the window chooses it.
#pragma once

#include "cli/CommandOptions.h"
#include "cli/ConsolePlatform.h"
#include "keyboard/KeyLayout.h"

#include <string>

namespace softkey {

// --layout FILE of softkey-convert and softkey-notebook, and how it is taken into options
// that hold it as layoutPath.
inline constexpr OptionDeclaration LAYOUT_OPTION = {.shortName = 'l',
                                                    .longName = "layout",
                                                    .argument = "FILE",
                                                    .needs = "a file",
                                                    .help = "the key layout to read (default: softKB.skb of the\n"
                                                            "folder chosen as told below)"};
template <class Options> OptionRefusal TakeLayoutPath(Options& options, const std::string& file)
{
    options.layoutPath = file;
    return {};
}

// Loads the layout with its offsets applied: layoutOption when not empty, else
// softKB.skb of the key folder (texts::KEY_FOLDER_HELP). False after a message that
// names the file. *file, when given, gets the file it read (or tried to).
bool LoadCommandLayout(const std::string& layoutOption, CKeyLayout& layout, ConsolePlatform& platform,
                       std::filesystem::path* file = nullptr);

} // namespace softkey
