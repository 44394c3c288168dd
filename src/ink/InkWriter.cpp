// Writing ink files.
#include "ink/InkWriter.h"

#include "ink/InkRecordParser.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace softkey {

namespace {

// The device value nearest the target among those around the inverse of the linear
// conversion; -1 when none converts to within one unit of it.
template <typename Convert> int DeviceValue(int target, double offset, double scale, Convert convert)
{
    // Rounding the inverse of the conversion gives a first guess, and the two values on each side
    // are also tried because MakeInkPoint truncates. A guess outside 0 to DEVICE_MAX tries
    // nothing, and -1 comes back.
    const auto guess = static_cast<int>(std::lround((target - offset) / scale));
    int best = -1;
    int bestError = 0;
    for (int v = std::max(0, guess - 2); v <= std::min(DEVICE_MAX, guess + 2); ++v) {
        const int error = std::abs(convert(v) - target);
        if (best < 0 || error < bestError) {
            best = v;
            bestError = error;
        }
    }
    return bestError <= 1 ? best : -1;
}
} // namespace

std::optional<DeviceSample> DeviceSampleFromSheet(Point sheet)
{
    // Sheet y depends only on a and sheet x only on b, so each is searched with the other held at
    // zero. The lambdas go through MakeInkPoint so that they match the reader exactly.
    const int a =
        DeviceValue(sheet.y, DEVICE_A_OFFSET, DEVICE_A_SCALE, [](int v) { return int{MakeInkPoint(1, v, 0).y}; });
    const int b =
        DeviceValue(sheet.x, DEVICE_B_OFFSET, DEVICE_B_SCALE, [](int v) { return int{MakeInkPoint(1, 0, v).x}; });
    if (a < 0 || b < 0) {
        return std::nullopt;
    }
    return DeviceSample{a, b};
}

std::string InkHeader()
{
    std::string header(INK_MAGIC, INK_MAGIC_SIZE);
    header.resize(INK_HEADER_SIZE, '\0');
    return header;
}

InkWriter::InkWriter() : bytes(InkHeader())
{
}

void AppendInkStroke(std::string& bytes, std::span<const DeviceSample> samples)
{
    bytes += static_cast<char>(0x81);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i > 0 && i + 1 == samples.size()) {
            bytes += static_cast<char>(0x80);
        }
        for (const int v : {samples[i].a, samples[i].b}) {
            // Low seven bits first: 300 gives 44 then 2, and the reader forms 44 + 128 * 2 = 300.
            bytes += static_cast<char>(v % 128);
            bytes += static_cast<char>(v / 128);
        }
    }
}

void InkWriter::StrokeDevice(std::span<const DeviceSample> samples)
{
    AppendInkStroke(bytes, samples);
}

bool InkWriter::Stroke(std::span<const Point> sheet)
{
    // Returning here leaves bytes untouched.
    if (sheet.size() < 2) {
        return false;
    }
    std::vector<DeviceSample> samples;
    samples.reserve(sheet.size());
    for (const Point& p : sheet) {
        const std::optional<DeviceSample> s = DeviceSampleFromSheet(p);
        // One unreachable point stops the stroke before StrokeDevice, so nothing is appended.
        if (!s) {
            return false;
        }
        samples.push_back(*s);
    }
    StrokeDevice(samples);
    return true;
}

} // namespace softkey
