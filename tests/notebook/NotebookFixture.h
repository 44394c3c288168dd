// A small notebook for the tests: a key layout of five keys and an ink folder whose files
// have times on three days, with typed text, a picture, a file that is no ink file and
// one that is not named as one.
#pragma once

#include "TestSupport.h"

#include "notebook/NotebookFiles.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace softkey::test {

// Keys along y on the band of x 1000 to 2000, each 1000 units wide; the second types
// full-width ＭＩＬＫ (Shift_JIS), the last text that HTML must escape.
inline const char* const NOTEBOOK_KEYS[] = {"Shop", "\x82\x6c\x82\x68\x82\x6b\x82\x6a", "<BR>", "tea", "a<b>&c"};
enum { KEY_SHOP, KEY_MILK, KEY_BR, KEY_TEA, KEY_MARKUP };

inline std::string NotebookLayoutText()
{
    std::string text = "\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"10\"\r\n";
    for (int k = 0; k < 5; ++k) {
        text += "\"1000\",\"" + std::to_string(1000 + 1000 * k) + "\",\"2000\",\"" + std::to_string(2000 + 1000 * k) +
                "\",\"" + NOTEBOOK_KEYS[k] + "\"\r\n";
    }
    return text;
}

// The taps on keys, in order.
inline std::string TypedInk(std::initializer_list<int> keys)
{
    InkBytes ink;
    for (const int k : keys) {
        ink.TapAt(1500, 1500 + 1000 * k);
    }
    return ink.str();
}

// A handwritten zigzag well above the keys: one picture.
inline std::string HandwrittenInk()
{
    std::vector<std::pair<int, int>> samples;
    for (int i = 0; i <= 8; ++i) {
        samples.push_back(DeviceFromSheet(5000 + (i % 2) * 600, 3000 + 300 * i));
    }
    return InkBytes().Stroke(samples).str();
}

// A time in UTC (the tests run with TZ=UTC).
inline FileTime UtcTime(int year, int month, int day, int hour, int minute)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
#ifdef _WIN32
    return {static_cast<int64_t>(_mkgmtime(&parts)), 0};
#else
    return {static_cast<int64_t>(timegm(&parts)), 0};
#endif
}

inline void WriteInkFile(const std::filesystem::path& path, const std::string& bytes, FileTime mtime)
{
    std::filesystem::create_directories(path.parent_path());
    WriteFile(path, bytes);
    std::filesystem::last_write_time(path, FromFileTime(mtime));
}

// Dates and day headings in UTC, whatever the machine's zone.
inline void UseUtc()
{
#ifdef _WIN32
    _putenv_s("TZ", "UTC");
    _tzset();
#else
    setenv("TZ", "UTC", 1);
    tzset();
#endif
}

// The ink folder "ink" of the current folder:
//   new.ink       2026-12-17 14:05  Shop, a line break, ＭＩＬＫ
//   pic.ink       2026-12-17 10:30  handwriting only
//   day1/old.ink  2026-12-16 09:00  tea, a<b>&c
//   bad.ink       2026-12-15 08:00  no ink file
//   notes.txt                       no ink file, not named as one: passed over
inline void WriteNotebookFolder()
{
    UseUtc();
    WriteInkFile("ink/new.ink", TypedInk({KEY_SHOP, KEY_BR, KEY_MILK}), UtcTime(2026, 12, 17, 14, 5));
    WriteInkFile("ink/pic.ink", HandwrittenInk(), UtcTime(2026, 12, 17, 10, 30));
    WriteInkFile("ink/day1/old.ink", TypedInk({KEY_TEA, KEY_MARKUP}), UtcTime(2026, 12, 16, 9, 0));
    WriteInkFile("ink/bad.ink", "not an ink file", UtcTime(2026, 12, 15, 8, 0));
    WriteFile("ink/notes.txt", "a shopping list");
    WriteFile("softKB.skb", NotebookLayoutText());
}

// Every file under folder with its bytes.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : FilesUnder(folder)) {
        if (name.back() != '/') {
            files[name] = ReadFile(folder / PathOf(name));
        }
    }
    return files;
}

// The names whose bytes differ between two snapshots, or that only one has.
inline std::vector<std::string> Changed(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after)
{
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes) {
            changed.push_back(name);
        }
    }
    for (const auto& [name, bytes] : before) {
        if (!after.contains(name)) {
            changed.push_back("-" + name);
        }
    }
    return changed;
}

} // namespace softkey::test
