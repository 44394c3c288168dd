// Helpers shared by the tests: a scratch folder that becomes the current directory,
// whole-file reads and writes, and a writer of ink file bytes.
#pragma once

#include "ink/InkPoint.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace softkey::test {

// Makes a fresh folder, enters it, and on destruction goes back and removes it.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path previous;
    std::filesystem::path dir;
};

// The fixed head and tail of every HTML page, with CR LF line ends.
extern const std::string PAGE_HEAD;
extern const std::string PAGE_TAIL;

// A path from UTF-8 text.
std::filesystem::path PathOf(const std::string& utf8);

void WriteFile(const std::filesystem::path& path, const std::string& content);
std::string ReadFile(const std::filesystem::path& path);

// Every file and folder under folder, as paths relative to it with / between names (a
// folder's with a / at its end), sorted: what a run left behind, temporaries included.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder);

// Whether a folder without write permission keeps new files out. It does not for root,
// nor on Windows, where a folder's read-only attribute means nothing to its files.
bool ReadOnlyFoldersRefuseNewFiles();

// Writes the bytes of an ink file: the 40-byte header, then records.
class InkBytes {
public:
    InkBytes();                                        // header with the magic
    explicit InkBytes(const std::string& headerStart); // header starting with other bytes

    // A whole stroke in device coordinates (a, b): pen down at the first, moves to the
    // others, the last move announced by 0x80. Needs at least two samples.
    InkBytes& Stroke(const std::vector<std::pair<int, int>>& samples);
    InkBytes& Raw(const std::vector<uint8_t>& bytes);
    // A tap (pen down and one move at one place) at a sheet point.
    InkBytes& TapAt(int x, int y);
    InkBytes& Sample(int a, int b); // four coordinate bytes, seven bits each

    const std::string& str() const { return bytes; }

private:
    std::string bytes;
};

// Points of a page in sheet units, for building stroke pages directly.
class PointList : public std::vector<InkPoint> {
public:
    // Pen down, one move and pen up at one place.
    PointList& Tap(int x, int y);
    // Pen down at the first position, moves to the others, pen up at the last.
    PointList& Trace(const std::vector<std::pair<int, int>>& positions);
    PointList& Raw(const std::vector<InkPoint>& points);
};

// Device coordinates that land on a sheet point, or within one unit of it (the inverse
// of the reader's conversion).
std::pair<int, int> DeviceFromSheet(int x, int y);

} // namespace softkey::test
