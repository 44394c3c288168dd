// Writing the generator's pictures and reading its inputs.
#include "ArtworkFiles.h"

#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace softkey::art {

namespace fs = std::filesystem;

// Creates the parent folders first, then hands the whole string to the sink in one Write call; a
// non-zero error code becomes a runtime_error carrying its reason.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    const std::error_code error =
        WriteFileAtomically(PathToUtf8(path), REPLACE_EXISTING, [&](IByteSink& out) { return out.Write(bytes); });
    if (error) {
        throw std::runtime_error(WithReason("cannot write " + path.string(), error));
    }
    std::printf("wrote %s\n", path.string().c_str());
}

// Written by hand rather than through QImage::save: the window loads these as plain
// 24-bit pictures, and Qt's writer picks the bit depth from the image format.
void WriteBmp24(const QImage& source, const fs::path& path)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const auto width = static_cast<uint32_t>(image.width());
    const auto height = static_cast<uint32_t>(image.height());
    // Each BMP row is padded to a multiple of four bytes: width 5 gives 15 bytes, and (15 + 3) &
    // ~3 is 16.
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * height;
    // A 14-byte file header followed by a 40-byte info header, so the pixels start at byte 54.
    constexpr uint32_t HEADER_BYTES = 14 + 40;
    constexpr uint32_t PIXELS_PER_METRE = 2835; // 72 dpi

    std::string out;
    out.reserve(HEADER_BYTES + pixelBytes);
    auto put16 = [&out](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>((v >> 8) & 0xff));
    };
    auto put32 = [&put16](uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    out += "BM";
    // Whole file size, then two reserved zero fields, then the offset of the pixel data.
    put32(HEADER_BYTES + pixelBytes);
    put32(0);
    put32(HEADER_BYTES);
    put32(40);
    put32(width);
    put32(height); // positive: rows bottom to top, as every reader expects
    // One colour plane at 24 bits a pixel.
    put16(1);
    put16(24);
    put32(0); // no compression
    put32(pixelBytes);
    put32(PIXELS_PER_METRE);
    put32(PIXELS_PER_METRE);
    // Zero colours in a palette and zero important colours, since 24-bit pixels need no palette.
    put32(0);
    put32(0);
    // The last scanline is written first, to match the positive height above.
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (uint32_t x = 0; x < width; ++x) {
            // RGB888 stores red, green and blue in that order, while BMP wants blue, green and
            // red, so each pixel's bytes are reversed.
            out.push_back(static_cast<char>(line[3 * x + 2]));
            out.push_back(static_cast<char>(line[3 * x + 1]));
            out.push_back(static_cast<char>(line[3 * x]));
        }
        // Zero bytes fill the row out to rowBytes.
        out.append(rowBytes - 3 * width, '\0');
    }
    WriteBytes(path, out);
}

// Creates the parent folders and lets Qt's PNG writer encode the image; a failed save throws.
void WritePng(const QImage& image, const fs::path& path)
{
    fs::create_directories(path.parent_path());
    if (!image.save(QString::fromStdString(path.string()), "PNG")) {
        throw std::runtime_error("cannot write " + path.string());
    }
    std::printf("wrote %s\n", path.string().c_str());
}

// Reads the whole file as binary and throws when it cannot be opened.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace softkey::art
