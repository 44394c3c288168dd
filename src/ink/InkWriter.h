// Writing ink files: the inverse of the reader, for the sample, benchmark and test tools.
#pragma once

#include "keyboard/Rect.h"

#include <optional>
#include <span>
#include <string>

namespace softkey {

// The device coordinates of one sample (seven bits per byte, 0 to 16383).
struct DeviceSample {
    int a = 0; // becomes sheet y
    int b = 0; // becomes sheet x
};

// The device sample whose conversion lands nearest the sheet point, within one unit;
// nothing when the point lies outside the notepad (x -5139 to 15155, y 708 to 21164).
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
