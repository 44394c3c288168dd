// Writing ink files.
#include "ink/InkWriter.h"

#include "ink/InkRecordParser.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace softkey {

namespace {
constexpr int DEVICE_MAX = 16383;

// The device value nearest the target among those around the inverse of the linear
// conversion; -1 when none converts to within one unit of it.
template <typename Convert>
int DeviceValue(int target, double offset, double scale, Convert convert)
{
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
    const int a = DeviceValue(sheet.y, 708, 1.248612652608213, [](int v) { return int{MakeInkPoint(1, v, 0).y}; });
    const int b = DeviceValue(sheet.x, -5139, 1.2387329384496524, [](int v) { return int{MakeInkPoint(1, 0, v).x}; });
    if (a < 0 || b < 0) {
        return std::nullopt;
    }
    return DeviceSample{a, b};
}

InkWriter::InkWriter() : bytes(INK_MAGIC)
{
    bytes.resize(INK_HEADER_SIZE, '\0');
}

void AppendInkStroke(std::string& bytes, std::span<const DeviceSample> samples)
{
    bytes += static_cast<char>(0x81);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (i > 0 && i + 1 == samples.size()) {
            bytes += static_cast<char>(0x80);
        }
        for (const int v : {samples[i].a, samples[i].b}) {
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
    if (sheet.size() < 2) {
        return false;
    }
    std::vector<DeviceSample> samples;
    samples.reserve(sheet.size());
    for (const Point& p : sheet) {
        const std::optional<DeviceSample> s = DeviceSampleFromSheet(p);
        if (!s) {
            return false;
        }
        samples.push_back(*s);
    }
    StrokeDevice(samples);
    return true;
}

} // namespace softkey
