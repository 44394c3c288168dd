// softkey-notebook: keeps a folder of ink files as a searchable site of pages.
#include "cli/Console.h"
#include "cli/NotebookCommand.h"
#include "platform/Allocator.h"

#include <csignal>

extern "C" void StopOnSignal(int)
{
    softkey::RequestNotebookStop();
}

int main(int argc, char** argv)
{
    using namespace softkey;
    KeepFreedMemoryForReuse();
    StandardStreams console;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    const ParsedCommand<NotebookOptions> parsed = ParseNotebookCommand(CommandArguments(argc, argv));
    return RunParsedCommand(NOTEBOOK_PROGRAM, parsed, console.Streams(), RunNotebook);
}
