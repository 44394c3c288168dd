// softkey-notebook: keeps a folder of ink files as a searchable site of pages.
#include "cli/Console.h"
#include "cli/NotebookCommand.h"
#include "platform/Allocator.h"

#include <atomic>
#include <csignal>

namespace {

// Set by SIGINT or SIGTERM: a watching run ends, its files whole.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is set in a signal handler");

} // namespace

extern "C" void StopOnSignal(int)
{
    stopRequested.store(true);
}

int main(int argc, char** argv)
{
    using namespace softkey;
    KeepFreedMemoryForReuse();
    StandardStreams console;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    const ParsedCommand<NotebookOptions> parsed = ParseNotebookCommand(CommandArguments(argc, argv));
    return RunParsedCommand(NOTEBOOK_PROGRAM, parsed, console.Streams(),
                            [](const NotebookOptions& options, CommandStreams& streams) {
                                return RunNotebookUntil(options, streams, stopRequested);
                            });
}
