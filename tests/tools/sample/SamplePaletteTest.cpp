#include "tools/sample/SamplePalette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool SameColour(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

} // namespace

// The colour schemes follow the game's 8-bit rule: below 12 the art rows turn toward lower
// entries by n rows (row 1 shows master row 1 + n); from 12 every art row copies row n - 11.
// Entries outside 16 to 207 never change.
TEST(SamplePaletteTest, SchemesMoveOnlyTheArtRows)
{
    const SamplePalette master = BuildSamplePalette();
    const struct
    {
        int nScheme, nRow, nFrom;
    } rows[] = {{0, 1, 1}, {0, 12, 12}, {1, 1, 2}, {1, 12, 1}, {5, 8, 1}, {11, 1, 12}, {12, 1, 1}, {12, 7, 1}, {23, 4, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nScheme);
        const SamplePalette scheme = SchemePalette(master, row.nScheme);
        for (int s = 0; s < 16; ++s)
            EXPECT_TRUE(SameColour(scheme[16 * row.nRow + s], master[16 * row.nFrom + s])) << row.nRow << " " << s;
        for (int n : {0, 1, 15, 208, 239, 240, 241, 255})
            EXPECT_TRUE(SameColour(scheme[n], master[n])) << n;
    }
}

// The palette keeps its fixed places: a transparent colour that no art entry repeats, distinct
// font colours, and art rows running dark to light.
TEST(SamplePaletteTest, FixedEntries)
{
    const SamplePalette p = BuildSamplePalette();
    for (int n = 1; n < 256; ++n)
        EXPECT_FALSE(SameColour(p[n], p[pal::kKey])) << n;
    EXPECT_FALSE(SameColour(p[pal::kFontText], p[pal::kFontShadow]));
    for (int row = 1; row <= pal::kRowCount; ++row) {
        const auto sum = [&](int s) {
            const RGBQUAD& q = p[pal::Art(static_cast<pal::Row>(row), s)];
            return q.rgbRed + q.rgbGreen + q.rgbBlue;
        };
        for (int s = 1; s < 16; ++s)
            EXPECT_GT(sum(s), sum(s - 1)) << row << " " << s;
    }
}

// The blend table: symmetric, a colour blended with itself or with the transparent colour stays,
// black and white give a middle grey, and no blend lands on the animated or transparent entries.
TEST(SamplePaletteTest, BlendTable)
{
    const SamplePalette p = BuildSamplePalette();
    std::vector<std::uint8_t> t(65536);
    BuildBlendTable(p, t.data());
    for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(t[a * 256 + a], a);
        ASSERT_EQ(t[a], a);
        for (int b = 0; b < 256; ++b) {
            ASSERT_EQ(t[a * 256 + b], t[b * 256 + a]);
            const int r = t[a * 256 + b];
            if (a != b && a != 0 && b != 0) {
                ASSERT_TRUE(r != 0 && (r < 208 || r >= 240)) << a << " " << b;
            }
        }
    }
    const RGBQUAD& grey = p[t[pal::kBlack * 256 + pal::kWhite]];
    EXPECT_NEAR(grey.rgbRed, 128, 16);
    EXPECT_EQ(grey.rgbRed, grey.rgbGreen);
    EXPECT_EQ(grey.rgbRed, grey.rgbBlue);
}
