// UTF-8 arguments and output for the command-line converter.
#include "cli/Console.h"

#ifdef _WIN32
#include <windows.h>
// Needs windows.h first.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace softkey {

namespace {

// The length of the UTF-8 sequence at text[i], 0 when the bytes there are none: a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate, or a code
// point past U+10FFFF.
size_t Utf8Length(std::string_view text, size_t i)
{
    // Bytes past the end read as 0, which fails every continuation range, so a sequence cut short
    // at the end returns 0 without reading out of bounds.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(i + k < text.size() ? text[i + k] : '\0'); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // For example, ED A0 80 would be U+D800, a surrogate, so after ED only 80 to 9F are
        // allowed; after E0, values below A0 would be overlong.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0, values below 90 would be overlong; after F4, values above 8F would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    // The third and fourth bytes only need to be continuation bytes, 80 to BF.
    for (size_t k = 2; k < length; ++k) {
        if (byte(k) < 0x80 || byte(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void AppendHex(std::string& out, unsigned char byte)
{
    constexpr char DIGITS[] = "0123456789abcdef";
    out += "\\x";
    // The high four bits come first, then the low four: byte 0xFF becomes "\xff".
    out += DIGITS[byte >> 4];
    out += DIGITS[byte & 0xF];
}

} // namespace

std::string EscapeRecordField(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = Utf8Length(text, i);
        // A bad byte is escaped alone and the scan resumes at the next byte, so it never swallows
        // a valid character that follows.
        if (length == 0) {
            AppendHex(out, c);
            ++i;
            continue;
        }
        const std::string_view character = text.substr(i, length);
        i += length;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
#ifndef _WIN32
        } else if (c == '\\') {
            out += "\\\\";
#endif
        } else if (c < 0x20 || c == 0x7F || character == "\xE2\x80\xA8" || character == "\xE2\x80\xA9" ||
                   (c == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0)) {
            // The line and paragraph separators (U+2028, U+2029), and the C1 controls,
            // U+0080 to U+009F: C2 80 to C2 9F.
            for (const char byte : character) {
                AppendHex(out, static_cast<unsigned char>(byte));
            }
        } else {
            out += character;
        }
    }
    return out;
}

std::string RecordLine(std::string_view state, std::string_view ink, std::string_view page)
{
    // The state is written as given, while ink and page are escaped, so a tab or newline inside
    // them cannot split the tab-separated record.
    return std::string(state) + "\t" + EscapeRecordField(ink) + "\t" + EscapeRecordField(page) + "\n";
}

#ifdef _WIN32

namespace {

std::string Utf8FromWide(const wchar_t* wide)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // n counts the terminating null, so 1 means an empty string and 0 a failure; both give "".
    if (n <= 1) {
        return {};
    }
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), n, nullptr, nullptr);
    utf8.pop_back(); // the terminating null
    return utf8;
}

} // namespace

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) {
        // When the wide command line cannot be split, the narrow argv is used as it is.
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> args;
    for (int i = 0; i < count; ++i) {
        args.push_back(Utf8FromWide(wide[i]));
    }
    LocalFree(wide);
    return args;
}

void SetUpStandardStreams()
{
    // Binary mode keeps "\n" from becoming "\r\n" and lets the UTF-8 bytes through unchanged.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool IsTerminal(std::FILE* stream)
{
    return _isatty(_fileno(stream)) != 0;
}

void WriteText(std::FILE* stream, std::string_view utf8)
{
    const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // A redirected file or pipe is not a console and gets the raw UTF-8 bytes; empty text also
    // skips the conversion.
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode) || utf8.empty()) {
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        return;
    }
    // A console shows bytes in its own code page; characters it shows as they are.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    // The C stream is flushed first, so bytes it already holds appear before this console text.
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

#else

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

void SetUpStandardStreams()
{
}

bool IsTerminal(std::FILE* stream)
{
    return isatty(fileno(stream)) != 0;
}

void WriteText(std::FILE* stream, std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

#endif

std::vector<std::string> CommandArguments(int argc, char** argv)
{
    std::vector<std::string> args = Utf8Arguments(argc, argv);
    if (!args.empty()) {
        // The first element is the program's own name, which the argument readers do not expect.
        args.erase(args.begin());
    }
    return args;
}

ConsoleStream::ConsoleStream(std::FILE* file) : std::ostream(nullptr), buffer(file)
{
    // std::ostream is built before the member buffer exists, so it starts with no buffer and is
    // given it here.
    rdbuf(&buffer);
}

ConsoleStream::~ConsoleStream()
{
    // The destructor's flush sends the text still pending through sync.
    flush();
}

ConsoleStream::Buffer::int_type ConsoleStream::Buffer::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        // EOF alone adds nothing; not_eof reports success either way.
        pending += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
}

std::streamsize ConsoleStream::Buffer::xsputn(const char* text, std::streamsize n)
{
    // Text is held until sync, so WriteText converts whole pieces, and a character split across
    // two insertions is never converted in halves.
    pending.append(text, static_cast<size_t>(n));
    return n;
}

int ConsoleStream::Buffer::sync()
{
    if (!pending.empty()) {
        WriteText(file, pending);
        pending.clear();
    }
    // A failed fflush returns -1, which makes flush set badbit on the stream.
    return std::fflush(file) == 0 ? 0 : -1;
}

StandardStreams::StandardStreams() : out(stdout), err(stderr), streams{out, err, IsTerminal(stdout), IsTerminal(stderr)}
{
    SetUpStandardStreams();
    // With unitbuf, err flushes after every insertion, so each message passes through sync and
    // WriteText at once.
    err << std::unitbuf; // each message goes out as it is written, as on stderr itself
}

} // namespace softkey
