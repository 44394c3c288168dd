// Writing ink files: the inverse of the reader, for the sample, benchmark and test tools.
#pragma once

#include "geometry/Rect.h"
#include "ink/InkPoint.h"
#include "ink/Notepad.h"

#include <optional>
#include <span>
#include <string>

namespace softkey {

// The device coordinates of one sample (seven bits per byte, 0 to 16383).
struct DeviceSample {
    int a = 0; // becomes sheet y
    int b = 0; // becomes sheet x
};

// The 40-byte header of an ink file: the magic, then zeros.
std::string InkHeader();

// The device sample whose conversion lands nearest the sheet point, within one unit;
// nothing when the point lies outside the notepad (NotepadCorner(false) to
// NotepadCorner(true)).
std::optional<DeviceSample> DeviceSampleFromSheet(Point sheet);

// Appends one stroke of device samples to the bytes of an ink file: 0x81 and the
// pen-down sample, the moves, the last announced by 0x80.
void AppendInkStroke(std::string& bytes, std::span<const DeviceSample> samples);

class InkWriter {
public:
    InkWriter(); // the 40-byte header with the magic

    // One stroke: 0x81 and the pen-down sample, the moves, the last announced by 0x80.
    // Needs at least two samples.
    void StrokeDevice(std::span<const DeviceSample> samples);
    // The same from sheet points; false, writing nothing, when a point lies outside the
    // notepad or there are fewer than two.
    bool Stroke(std::span<const Point> sheet);

    const std::string& Bytes() const { return bytes; }

private:
    std::string bytes;
};

} // namespace softkey
