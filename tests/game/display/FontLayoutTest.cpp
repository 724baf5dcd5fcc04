// Cell layout, measure, cache grids and cache entries of the game fonts, without a device.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "game/display/Font.h"
#include "game/display/FontCache.h"

namespace {

// Checks how text is laid out in cells and measured, how the glyph cache arranges and finds its
// entries, and how a box is centred. The layout tests pass text to LayoutTextCells and compare the
// returned cells, with CharOf cutting each character to its byte count. The cache tests add glyphs
// without drawing and look them up again.
std::string CharOf(const TextCell& cell)
{
    return std::string(cell.szChar, static_cast<std::size_t>(cell.nCount));
}

// Blanks take a cell but return none: A is at 0, あ at 16, the blank passes over 32, and B is at
// 48. The wide blank after the line feed likewise puts ｱ at 16, one cell height of 18 down.
TEST(FontLayout, EveryCharacterAdvancesOneCellAndLineFeedsOneCellHeight)
{
    const std::vector<TextCell> cells = LayoutTextCells("Aあ B\n　ｱ漢", 16, 18, false, 0);
    struct Expected
    {
        const char* lpChar;
        int x, y;
    } const expected[] = {{"A", 0, 0}, {"あ", 16, 0}, {"B", 48, 0}, {"ｱ", 16, 18}, {"漢", 32, 18}};
    ASSERT_EQ(cells.size(), std::size(expected));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(expected[i].lpChar);
        EXPECT_EQ(cells[i].nWhat, TextCell::kGlyph);
        EXPECT_EQ(CharOf(cells[i]), expected[i].lpChar);
        EXPECT_EQ(cells[i].x, expected[i].x);
        EXPECT_EQ(cells[i].y, expected[i].y);
        EXPECT_EQ(cells[i].nCount, static_cast<int>(std::strlen(expected[i].lpChar)));
    }
}

TEST(FontLayout, SymbolsAndBrackets)
{
    // With symbols on, letters are symbol cells one cell apart; other letters stay glyphs.
    std::vector<TextCell> cells = LayoutTextCells("abZ", 10, 10, true, 0);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].nWhat, TextCell::kSymbol);
    EXPECT_EQ(cells[1].nWhat, TextCell::kSymbol);
    EXPECT_EQ(cells[1].x, 10);
    EXPECT_EQ(cells[2].nWhat, TextCell::kGlyph);
    cells = LayoutTextCells("ab", 10, 10, false, 0);
    EXPECT_EQ(cells[0].nWhat, TextCell::kGlyph);
    EXPECT_EQ(cells[1].nWhat, TextCell::kGlyph);

    // Only brackets take the shift.
    cells = LayoutTextCells("（x)ｘ{", 16, 16, false, 4);
    // Wide and narrow brackets both carry the shift of 4, while the letters between them keep 0.
    ASSERT_EQ(cells.size(), 5u);
    const int shifts[] = {4, 0, 4, 0, 4};
    for (std::size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].nShift, shifts[i]) << i;
}

// The width is the longest line in characters times the cell width, whatever the byte count.
// "ab\nあいう\n" gives 3 x 16 = 48 across, and the line feed at its end opens a third line, so it is
// 48 high. Empty text still counts as one line.
TEST(FontLayout, CellMeasure)
{
    const std::string longLine(5119, 'x');
    struct Case
    {
        const char* lpLabel;
        std::string text;
        int w, h;
    } const cases[] = {
        {"empty", "", 0, 16},
        {"mixed widths", "Aあ", 32, 16},
        {"widest line", "ab\nあいう\n", 48, 48},
        {"long line", longLine, 5119 * 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        int w = -1;
        int h = -1;
        MeasureTextCells(c.text.c_str(), 16, 16, &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// With Direct3D the grid is 32 x 32 for these cell sizes. Otherwise it is at most 32 x 30 and
// shrinks to fit 640 x 480: cells of 32 give 640 / 32 = 20 columns and 480 / 32 = 15 rows.
TEST(FontCache, FullCacheGrids)
{
    struct Case
    {
        bool bD3D;
        int nCell;
        int nColumns, nRows;
    } const cases[] = {{true, 10, 32, 32}, {true, 16, 32, 32}, {false, 10, 32, 30}, {false, 16, 32, 30},
                       {true, 32, 32, 32}, {false, 32, 20, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bD3D << " " << c.nCell);
        int nColumns = 0;
        int nRows = 0;
        FullCacheGrid(c.bD3D, c.nCell, c.nCell, 640, 480, &nColumns, &nRows);
        EXPECT_EQ(nColumns, c.nColumns);
        EXPECT_EQ(nRows, c.nRows);
    }
}

TEST(FontCache, EntriesFillCellsInOrderUntilFull)
{
    // Cells of 10 x 12 in 3 columns and 2 rows give room for six glyphs. The fourth has index 3
    // and starts the second row at (0, 12); a seventh is refused and the count stays 6.
    cFontCache cache(cFontCache::kFull, 10, 12, 3, 2);
    const char* chars[] = {"あ", "い", "う", "え", "お", "か"};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(cache.AddGlyph(chars[i]), 1) << i;
    EXPECT_EQ(cache.AddGlyph("き"), 0);
    EXPECT_EQ(cache.m_nCount, 6);
    const cFontCache::Entry* lpEntry = cache.Find("え");
    ASSERT_NE(lpEntry, nullptr);
    EXPECT_EQ(lpEntry->nIndex, 3);
    EXPECT_EQ(lpEntry->x, 0);
    EXPECT_EQ(lpEntry->y, 12);
    EXPECT_EQ(cache.Find("き"), nullptr);
    // A character not cached draws nothing.
    EXPECT_EQ(cache.DrawFull(nullptr, 0, 0, "き"), 0);
}

TEST(FontCache, FixedGlyphListHas258Characters)
{
    const std::size_t nBytes = std::strlen(kFullCacheGlyphs);
    EXPECT_EQ(nBytes, 516u);
    int nTo = 0;
    // The step of 2 keeps to whole characters, so the comparison cannot match the second byte of
    // one and the first of the next. 516 bytes make 258 characters.
    for (std::size_t i = 0; i + 1 < nBytes; i += 2) {
        EXPECT_TRUE(IsDbcsPair(kFullCacheGlyphs + i)) << i;
        if (std::memcmp(kFullCacheGlyphs + i, "ト", 2) == 0)
            ++nTo;
    }
    EXPECT_EQ(nTo, 2);
}

// 10000 asks for centring on that axis, and other values pass through. x becomes (640 - 200) / 2 =
// 220. For y each half is rounded by itself, 240 - 50 = 190, where (480 - 101) / 2 would give 189.
TEST(FontBoxes, TenThousandCentresOnTheFramePicture)
{
    int x = 10000;
    int y = 10000;
    CentreBox(640, 480, 200, 101, &x, &y);
    EXPECT_EQ(x, 220);
    EXPECT_EQ(y, 240 - 50);
    x = 5;
    y = 7;
    CentreBox(640, 480, 200, 100, &x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);
}

} // namespace
