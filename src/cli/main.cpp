// softkey-convert: converts ink files into HTML pages without a window.
#include "cli/Console.h"
#include "cli/ConvertCommand.h"
#include "platform/Allocator.h"

int main(int argc, char** argv)
{
    using namespace softkey;
    KeepFreedMemoryForReuse();
    StandardStreams console;
    const ParsedCommand<ConvertOptions> parsed = ParseConvertCommand(CommandArguments(argc, argv));
    return RunParsedCommand(CONVERT_PROGRAM, parsed, console.Streams(), RunConvert);
}
