// softkey-convert: ink files into HTML pages without a window, as a parse step (the
// arguments to options) and a run step (the options to pages, lines and an exit status).
#pragma once

#include "cli/Command.h"
#include "cli/CommandOptions.h"
#include "page/HtmlPageWriter.h"

#include <span>
#include <string>
#include <vector>

namespace softkey {

extern const CommandProgram CONVERT_PROGRAM;

struct ConvertOptions {
    std::string outputDir = ".";
    std::string layoutPath; // empty: softKB.skb of the key folder
    bool overwrite = false;
    bool overlay = false;
    bool quiet = false;
    PageOptions page;
    std::vector<std::string> files; // each ink file as the command line names it, in its order
};

// The options softkey-convert takes, in the order of its help.
std::span<const CommandOption<ConvertOptions>> ConvertOptionTable();

// The options of args, the arguments after the program's name, or the help, the version
// or a usage error, whichever the arguments reach first. After "--" every argument is a
// file.
ParsedCommand<ConvertOptions> ParseConvertCommand(const std::vector<std::string>& args);

// Converts the files in one run, printing a line per file on out (none when quiet) and
// the messages on err. 0 when every file was converted (and every overlay written), 1
// otherwise, 2 when the output folder names something that is not a folder.
int RunConvert(const ConvertOptions& options, CommandStreams& streams);

} // namespace softkey
