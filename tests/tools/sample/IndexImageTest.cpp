#include "tools/sample/IndexImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/Bitmap.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tools/sample/SamplePalette.h"

namespace {

std::uint32_t U32(const std::string& s, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8 |
                                      static_cast<unsigned char>(s[at + 2]) << 16 |
                                      static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24);
}

} // namespace

// The 8-bit BMP layout: headers, colour table, rows bottom to top padded to 4 bytes.
TEST(IndexImageTest, BmpBytesGolden)
{
    const SamplePalette palette = BuildSamplePalette();
    cIndexImage img(3, 2);
    img.Set(0, 0, 7);
    img.Set(2, 0, 9);
    img.Set(1, 1, 200);
    const std::string bytes = img.BmpBytes(palette.data());
    ASSERT_EQ(bytes.size(), 1078u + 8u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(U32(bytes, 2), 1086u);
    EXPECT_EQ(U32(bytes, 10), 1078u);
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(U32(bytes, 18), 3u);
    EXPECT_EQ(U32(bytes, 22), 2u);           // positive: bottom-up rows
    EXPECT_EQ(U32(bytes, 26), 1u | 8u << 16); // 1 plane, 8 bits
    EXPECT_EQ(U32(bytes, 30), 0u);           // BI_RGB
    EXPECT_EQ(U32(bytes, 46), 256u);
    // Entry 0, the transparent colour, as blue, green, red, 0.
    EXPECT_EQ(bytes.substr(54, 4), std::string("\xFF\x00\xFF\x00", 4));
    EXPECT_EQ(bytes.substr(1078), std::string("\x00\xC8\x00\x00\x07\x00\x09\x00", 8));
}

// A written picture reads back through the programs' bitmap loader with the same indexes.
TEST(IndexImageTest, RoundTripThroughTheBitmapLoader)
{
    cTempDir dir;
    const SamplePalette palette = BuildSamplePalette();
    cIndexImage img(37, 5, pal::kWhite);
    img.FillRect(2, 1, 30, 3, pal::Art(pal::kGreen, 9));
    img.Text(3, 0, "A", 1, pal::kFontText);
    ASSERT_TRUE(img.SaveBmp(dir.File("a.bmp"), palette.data()));
    cBitmap bitmap;
    ASSERT_EQ(bitmap.LoadFile(dir.File("a.bmp").c_str(), 8, 0, 0, 0), 1);
    ASSERT_EQ(bitmap.Width(), 37);
    ASSERT_EQ(bitmap.Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(bitmap.Bits()[y * bitmap.Pitch() + x], img.Get(x, y)) << x << "," << y;
}

// Drawing clips at the picture's edges.
TEST(IndexImageTest, DrawingClipsAtTheEdges)
{
    cIndexImage img(4, 4, 1);
    img.FillRect(-2, -2, 4, 4, 5);
    img.FillEllipse(1, 1, 8, 8, 6);
    img.Line(-3, 3, 10, 3, 7);
    EXPECT_EQ(img.Get(0, 0), 5);
    EXPECT_EQ(img.Get(2, 0), 1);
    EXPECT_EQ(img.Get(3, 2), 6);
    EXPECT_EQ(img.Get(1, 1), 5); // the corner of the box lies outside the ellipse
    EXPECT_EQ(img.Get(0, 3), 7);
    EXPECT_EQ(img.Get(-1, 0), 0);
    EXPECT_EQ(img.Pixels().size(), 16u);
}
