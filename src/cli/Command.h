// What every command-line program shares: the streams a command writes to, the ends of a
// command line that run nothing (help, the version, a usage error), and their texts.
#pragma once

#include <ostream>
#include <string>
#include <variant>

namespace softkey {

// Where a command writes: its lines to out, its messages to err, and whether each is a
// terminal that a person watches (where the progress line may show).
struct CommandStreams {
    std::ostream& out;
    std::ostream& err;
    bool outIsTerminal = false;
    bool errIsTerminal = false;
};

// A program as its help and messages name it.
struct CommandProgram {
    const char* name;  // "softkey-convert": the start of each message
    std::string usage; // the help, before the text on the folder of the key files
};

// A command line that runs nothing: it asks for the help or the version, or it is
// wrong (usageError says how: "unknown option --bogus").
struct CommandExit {
    enum Kind { HELP, VERSION, USAGE_ERROR };
    Kind kind;
    std::string usageError;
};

// What a command line reads as: the options to run with, or an end without a run.
template <class Options> using ParsedCommand = std::variant<Options, CommandExit>;

// The help on out; 0.
int PrintHelp(const CommandProgram& program, std::ostream& out);
// "program VERSION" on out; 0.
int PrintVersion(const CommandProgram& program, std::ostream& out);
// "program: text" and where to find the help, on err; 2, the exit status of a usage error.
int PrintUsageError(const CommandProgram& program, const std::string& text, std::ostream& err);
// The help, the version or the usage error that exit asks for, and the exit status.
int FinishCommand(const CommandProgram& program, const CommandExit& exit, CommandStreams& streams);

// Runs a parsed command line: run(options, streams) when it gave options, else its help,
// version or usage error. The exit status.
template <class Options, class Run>
int RunParsedCommand(const CommandProgram& program, const ParsedCommand<Options>& parsed, CommandStreams& streams,
                     Run run)
{
    if (const auto* exit = std::get_if<CommandExit>(&parsed)) {
        return FinishCommand(program, *exit, streams);
    }
    return run(std::get<Options>(parsed), streams);
}

} // namespace softkey
