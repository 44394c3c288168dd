// softkey-sheet: the keyboard sheet of a key layout as a page to print, as a parse step
// (the arguments to options) and a run step (the options to the page and an exit status).
#pragma once

#include "cli/Command.h"
#include "cli/CommandOptions.h"
#include "drawing/KeySheet.h"

#include <span>
#include <string>
#include <vector>

namespace softkey {

extern const CommandProgram SHEET_PROGRAM;

struct SheetCommandOptions {
    std::string layoutPath; // empty: softKB.skb of the key folder
    std::string output;
    SheetOptions sheet; // its title is the layout's file name, set by the run
};

// The options softkey-sheet takes, in the order of its help.
std::span<const CommandOption<SheetCommandOptions>> SheetOptionTable();

// The options of args, the arguments after the program's name, or the help, the version
// or a usage error, whichever the arguments reach first.
ParsedCommand<SheetCommandOptions> ParseSheetCommand(const std::vector<std::string>& args);

// Writes the sheet, with messages on err. 0 when it was written, 1 when the layout
// cannot be read or the sheet cannot be written.
int RunSheet(const SheetCommandOptions& options, CommandStreams& streams);

} // namespace softkey
