// The progress line.
#include "cli/Progress.h"

#include "cli/Console.h"

#include <chrono>

namespace softkey {

namespace {

// Terminal columns of UTF-8 text, roughly: characters of three or four bytes (CJK among
// them) take two, the others one.
size_t Columns(const std::string& utf8)
{
    size_t n = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        n += byte < 0x80 ? 1 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    return n;
}

// The end of a path in at most columns columns, so that the line fits a terminal.
std::string Tail(const std::string& utf8, size_t columns)
{
    if (Columns(utf8) <= columns) {
        return utf8;
    }
    size_t start = utf8.size();
    while (start > 0 && Columns(utf8.substr(start - 1)) <= columns - 3) {
        --start;
    }
    while (start < utf8.size() && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) {
        ++start; // not in the middle of a character
    }
    std::string tail = "...";
    tail.append(utf8, start);
    return tail;
}

} // namespace

Progress::Progress(std::ostream& out, bool show, Clock time) : stream(out), enabled(show), clock(std::move(time))
{
    if (!clock) {
        const auto origin = std::chrono::steady_clock::now();
        clock = [origin] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count(); };
    }
    start = clock();
}

Progress::~Progress()
{
    Hide();
}

void Progress::Update(size_t done, size_t total, const std::string& name)
{
    if (!enabled) {
        return;
    }
    const double now = clock();
    if (now - start < DELAY_SECONDS || (shownWidth > 0 && now - shownAt < REFRESH_SECONDS)) {
        return;
    }
    std::string line = "[";
    line.append(std::to_string(done + 1)).append("/").append(std::to_string(total)).append("] ");
    line.append(Tail(EscapeRecordField(name), 48)); // a name never moves the cursor nor clears the line
    const size_t width = Columns(line);
    std::string text = "\r" + line;
    if (width < shownWidth) {
        text += std::string(shownWidth - width, ' ') + "\r" + line;
    }
    stream << text;
    stream.flush();
    shownAt = now;
    shownWidth = width;
}

void Progress::Hide()
{
    if (shownWidth == 0) {
        return;
    }
    std::string blank(shownWidth + 2, ' '); // the line's width of blanks between two returns
    blank.front() = '\r';
    blank.back() = '\r';
    stream << blank;
    stream.flush();
    shownWidth = 0;
}

} // namespace softkey
