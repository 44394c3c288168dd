// The command line and the standard streams of the programs as UTF-8 text, the same on
// every system.
#pragma once

#include "cli/Command.h"

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace softkey {

// The program's arguments in UTF-8. Windows hands main its arguments in the ANSI code
// page, which has no room for most names (Japanese ones on a western system, accented
// ones on a Japanese system); there they come from the wide command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The arguments after the program's name, in UTF-8.
std::vector<std::string> CommandArguments(int argc, char** argv);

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

// The line a program prints for a file it dealt with: the state, the ink file and the page
// (empty when there is none), separated by tabs, the names escaped as above.
std::string RecordLine(std::string_view state, std::string_view ink, std::string_view page);

// Writes UTF-8 text to stdout or stderr. A console gets it as characters, whatever its
// code page; a file or pipe gets the UTF-8 bytes, as on Linux.
void WriteText(std::FILE* stream, std::string_view utf8);

// An output stream onto stdout or stderr: what is written to it goes out through
// WriteText each time it is flushed, whole, so that a console shows every character.
class ConsoleStream : public std::ostream {
public:
    explicit ConsoleStream(std::FILE* file);
    ~ConsoleStream() override;
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::FILE* out) : file(out) { }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize n) override;
        int sync() override;

    private:
        std::FILE* file;
        std::string pending;
    };
    Buffer buffer;
};

// The streams of a program run from a shell: stdout for its lines, stderr, written at
// once as stderr is, for its messages, and whether each is a terminal. Made at the start
// of main, before anything is written (it calls SetUpStandardStreams).
class StandardStreams {
public:
    StandardStreams();
    CommandStreams& Streams() { return streams; }

private:
    ConsoleStream out;
    ConsoleStream err;
    CommandStreams streams;
};

} // namespace softkey
