// The help, version and usage-error texts of the command-line programs.
#include "cli/Command.h"

#include "platform/Texts.h"
#include "platform/Version.h"

namespace softkey {

int PrintHelp(const CommandProgram& program, std::ostream& out)
{
    out << program.usage << texts::KEY_FOLDER_HELP;
    // The flush sends the text out before the status is returned, whatever buffering the stream
    // has.
    out.flush();
    return 0;
}

int PrintVersion(const CommandProgram& program, std::ostream& out)
{
    out << program.name << " " << VERSION << "\n";
    out.flush();
    return 0;
}

int PrintUsageError(const CommandProgram& program, const std::string& text, std::ostream& err)
{
    // The message is built into one string and written with a single insertion, for example
    // "softkey-convert: unknown option --bogus\nTry 'softkey-convert --help'.\n".
    err << std::string(program.name) + ": " + text + "\nTry '" + program.name + " --help'.\n";
    err.flush();
    return 2;
}

int FinishCommand(const CommandProgram& program, const CommandExit& exit, CommandStreams& streams)
{
    // USAGE_ERROR breaks out of the switch instead of returning, so it, and any value outside the
    // three kinds, reaches the usage error printed below.
    switch (exit.kind) {
    case CommandExit::HELP:
        return PrintHelp(program, streams.out);
    case CommandExit::VERSION:
        return PrintVersion(program, streams.out);
    case CommandExit::USAGE_ERROR:
        break;
    }
    return PrintUsageError(program, exit.usageError, streams.err);
}

} // namespace softkey
