// softkey-sheet: prints the keyboard sheet of a key layout at true scale, with the
// alignment marks, as a PDF, SVG or PNG page.
#include "cli/Console.h"
#include "cli/SheetCommand.h"

int main(int argc, char** argv)
{
    using namespace softkey;
    StandardStreams console;
    const ParsedCommand<SheetCommandOptions> parsed = ParseSheetCommand(CommandArguments(argc, argv));
    return RunParsedCommand(SHEET_PROGRAM, parsed, console.Streams(), RunSheet);
}
