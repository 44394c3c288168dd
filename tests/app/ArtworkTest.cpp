// The committed artwork: the window loads each bitmap by its exact size and expects a
// plain 24-bit picture, so a hand edit that changes either is caught here. The pixels
// are not compared: font rendering differs between machines.
#include "TestSupport.h"

#include "app/Artwork.h"

#include <gtest/gtest.h>

namespace softkey {
namespace {

uint32_t LittleEndian(const std::string& bytes, size_t offset, size_t count)
{
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) {
        value = value * 256 + static_cast<unsigned char>(bytes.at(offset + i));
    }
    return value;
}

void ExpectPlainBmp(const std::filesystem::path& path, int width, int height)
{
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::string bytes = test::ReadFile(path);
    ASSERT_GE(bytes.size(), 34u) << path;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << path;
    EXPECT_EQ(LittleEndian(bytes, 18, 4), static_cast<uint32_t>(width)) << path;
    EXPECT_EQ(LittleEndian(bytes, 22, 4), static_cast<uint32_t>(height)) << path;
    EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u) << path;
    EXPECT_EQ(LittleEndian(bytes, 30, 4), 0u) << path; // no compression
}

TEST(Artwork, EveryBitmapIsAPlainPictureOfItsSize)
{
    const std::filesystem::path root(SOFTKEY_SOURCE_DIR);
    for (const Bitmap& bitmap : BITMAPS) {
        ExpectPlainBmp(root / "res" / "bitmaps" / (std::to_string(bitmap.id) + ".bmp"), bitmap.width, bitmap.height);
    }
    for (const Background& skin : {MAIN_SKIN, SETUP_SKIN}) {
        ExpectPlainBmp(root / "data" / skin.file, skin.width, skin.height);
    }
}

} // namespace
} // namespace softkey
