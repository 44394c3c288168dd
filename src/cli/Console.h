// The converter's command line and output as UTF-8 text, the same on every system.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {

// The program's arguments in UTF-8. Windows hands main its arguments in the ANSI code
// page, which has no room for most names (Japanese ones on a western system, accented
// ones on a Japanese system); there they come from the wide command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Makes stdout and stderr pass bytes unchanged (Windows would otherwise write "\n" as
// "\r\n"). Called once, before anything is written.
void SetUpStandardStreams();

// Whether stream is a terminal (a console on Windows) that a person watches.
bool IsTerminal(std::FILE* stream);

// A name as a field of a line the converter prints, so that the line stays one line
// whatever the name holds: control characters (C0, DEL, C1 and the Unicode line and
// paragraph separators) as \n, \t, \r or \xNN for each of their bytes, bytes that are
// not UTF-8 as \xNN, and a backslash doubled, except on Windows, where it separates
// folders and no name holds a C0 control character. Other UTF-8 text stays as it is.
std::string EscapeRecordField(std::string_view text);

// Writes UTF-8 text to stdout or stderr. A console gets it as characters, whatever its
// code page; a file or pipe gets the UTF-8 bytes, as on Linux.
void WriteText(std::FILE* stream, std::string_view utf8);

} // namespace softkey
