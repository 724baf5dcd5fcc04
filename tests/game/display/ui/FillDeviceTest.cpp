// Palette fills, the fill queue, points, circles, frames, boxes, numbers and debug text on a real
// device, read back.
#include "game/display/Blit.h"
#include "game/display/DrawHelpers.h"
#include "game/display/Fill.h"
#include "tests/game/display/ui/DrawDeviceTest.h"

namespace {

using Fills = DrawDeviceTest;

const PALETTEENTRY kEntry5 = {10, 20, 30, 0};
const PALETTEENTRY kEntry6 = {200, 100, 50, 0};
const Rgb kMagenta = {255, 0, 255};

// Packs an entry as 0x00RRGGBB, so (10, 20, 30) gives 0x0A141E. The flags byte is left out, and
// pixels need their top byte masked off before they are compared with it.
std::uint32_t EntryRgb(const PALETTEENTRY& e)
{
    return (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
}

// The columns of row y whose pixel has the RGB, as a text of '#' and '.'.
std::string RowOf(DDSURFACEDATA* lpSD, int y, int nWidth, std::uint32_t rgb)
{
    // The whole row is read under one lock. A failed lock returns a word that matches no expected
    // row, so the caller's comparison fails and shows the reason.
    std::string row;
    cSurfaceLock lock;
    if (!lock.Lock(lpSD))
        return "unlocked";
    for (int x = 0; x < nWidth; ++x)
        row += (ReadPixel(lock.Pixel(x, y), 32) & 0xFFFFFF) == rgb ? '#' : '.';
    return row;
}

// Entries 5 and 6 get their colours after each start, because SetUp clears the palette to black.
// The return value tells whether any part of the rectangle was left after clipping.
TEST_F(Fills, RectanglesAreClippedAtBothEdgesOnBothPaths)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        g_Palette[5] = kEntry5;
        g_Palette[6] = kEntry6;
        DDSURFACEDATA* lpSD = Empty(640, 4);
        // Columns -10 to 39 are asked for and 0 to 39 remain, which makes 40.
        EXPECT_EQ(DDFillRectPal(lpSD, -10, 0, 50, 1, 5), 1);
        EXPECT_EQ(RowOf(lpSD, 0, 640, EntryRgb(kEntry5)), std::string(40, '#') + std::string(600, '.'));
        EXPECT_EQ(DDFillRectPal(lpSD, -10, 1, 700, 1, 5), 1) << "from left of 0 past the width";
        EXPECT_EQ(RowOf(lpSD, 1, 640, EntryRgb(kEntry5)), std::string(640, '#'));
        // Both directions are cut: columns 630 to 639 remain of 50, and rows 2 and 3 of five. Row
        // 3, the last one, is read.
        EXPECT_EQ(DDFillRectPal(lpSD, 630, 2, 50, 5, 6), 1);
        EXPECT_EQ(RowOf(lpSD, 3, 640, EntryRgb(kEntry6)), std::string(630, '.') + std::string(10, '#'));
        // Both rectangles only touch the surface: one starts at column 640, just past the last,
        // and the other ends just before column 0. Nothing is left, so the result is 0.
        EXPECT_EQ(DDFillRectPal(lpSD, 640, 0, 5, 5, 6), 0);
        EXPECT_EQ(DDFillRectPal(lpSD, -5, 0, 5, 5, 6), 0);

        // Points and a circle of radius 1: exactly its four neighbours.
        DDSURFACEDATA* lpSmall = Empty(9, 9);
        // The background is entry 6, so a '.' in the rows below is a pixel that entry 5 did not
        // reach.
        DDFillSurfacePal(lpSmall, 6);
        DrawCirclePal(lpSmall, 4, 4, 1, 5);
        DDSetPixelPal(lpSmall, 0, 0, 5);
        // These two points lie just outside the 9 x 9 surface and must be dropped. The expected
        // rows hold (0, 0) and the circle, and no other mark.
        DDSetPixelPal(lpSmall, -1, 0, 5);
        DDSetPixelPal(lpSmall, 9, 8, 5);
        const char* expect[9] = {"#........", ".........", ".........", "....#....", "...#.#...",
                                 "....#....", ".........", ".........", "........."};
        for (int y = 0; y < 9; ++y)
            EXPECT_EQ(RowOf(lpSmall, y, 9, EntryRgb(kEntry5)), expect[y]) << y;
        // A circle over the edge draws its inside part only.
        DrawCirclePal(lpSmall, 0, 8, 2, 5);
        // Row 6 is the top of the circle, 8 - 2. Its columns 0 and 1 are inside the surface, and
        // what falls left of column 0 is cut.
        EXPECT_EQ(RowOf(lpSmall, 6, 9, EntryRgb(kEntry5)), "##.......");
        // The surfaces go before the display, the same order as in TearDown. ReleaseMade also
        // empties its list, so TearDown does not release them a second time.
        ReleaseMade();
        DDRelease();
    }
}

// The transparent colour is set before the keyed surface is made. The fill with entry 5 comes
// first so that the later zeros are seen to come from the palette 0 fill and not from an empty
// surface.
TEST_F(Fills, PaletteZeroClearsAKeyedTextureAndNumbersAbove255FillWithIt)
{
    ASSERT_TRUE(Start(1));
    DDSetTransmit(255, 0, 255);
    g_Palette[5] = kEntry5;
    DDSURFACEDATA* lpKeyed = Empty(8, 2, 1);
    DDFillSurfacePal(lpKeyed, 5);
    ASSERT_EQ(PixelOf(lpKeyed, 0, 0), 0xFF000000u | EntryRgb(kEntry5));
    // Only columns 0 to 3 are cleared; column 4 keeps the opaque colour, so the clearing respects
    // the rectangle.
    EXPECT_EQ(DDFillRectPal(lpKeyed, 0, 0, 4, 1, 0), 1);
    EXPECT_EQ(PixelOf(lpKeyed, 0, 0), 0u) << "fully transparent";
    EXPECT_EQ(PixelOf(lpKeyed, 4, 0), 0xFF000000u | EntryRgb(kEntry5));
    cErrorLogCapture log;
    // 300 is outside the palette's 0 to 255. The fill still happens, with entry 0, which on a
    // keyed texture clears to full transparency, and the number is logged.
    DDFillRectPal(lpKeyed, 0, 1, 8, 1, 300);
    EXPECT_EQ(PixelOf(lpKeyed, 7, 1), 0u);
    EXPECT_TRUE(log.Has("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 300"));
}

TEST_F(Fills, QueuedFillsAreDrawnInRunsPerTarget)
{
    ASSERT_TRUE(Start(1));
    g_Palette[5] = kEntry5;
    g_Palette[6] = kEntry6;
    DDSURFACEDATA* lpT1 = Empty(8, 4);
    DDSURFACEDATA* lpT2 = Empty(8, 4);
    D3DBeginFillQueue();
    // The targets follow in the order T1, T1, T2, T1. A run ends where the target changes, so the
    // flush below reports 3 runs for 4 fills: they are not regrouped by target.
    DDFillRectPal(lpT1, 0, 0, 2, 1, 5);
    DDFillRectPal(lpT1, 2, 0, 2, 1, 6);
    DDFillRectPal(lpT2, 0, 0, 8, 1, 5);
    DDFillRectPal(lpT1, -4, 1, 6, 1, 5);
    ASSERT_EQ(FillQueue().size(), 4u);
    // The fill asked for columns -4 to 1, and the queue holds what was left of it: x 0, width 2.
    EXPECT_EQ(FillQueue()[3].x, 0) << "queued after clipping";
    EXPECT_EQ(FillQueue()[3].nWidth, 2);
    // Reading the surface back through a lock does not flush the queue.
    EXPECT_EQ(RowOf(lpT1, 0, 8, EntryRgb(kEntry5)), "........") << "nothing drawn before the flush";
    EXPECT_EQ(D3DFlushFillQueue(), 3);
    EXPECT_TRUE(FillQueue().empty());
    EXPECT_EQ(RowOf(lpT1, 0, 8, EntryRgb(kEntry5)), "##......");
    EXPECT_EQ(RowOf(lpT1, 0, 8, EntryRgb(kEntry6)), "..##....");
    EXPECT_EQ(RowOf(lpT1, 1, 8, EntryRgb(kEntry5)), "##......");
    EXPECT_EQ(RowOf(lpT2, 0, 8, EntryRgb(kEntry5)), "########");
    // Off again: fills are drawn at once.
    DDFillRectPal(lpT2, 0, 1, 1, 1, 6);
    EXPECT_TRUE(FillQueue().empty());
    EXPECT_EQ(RowOf(lpT2, 1, 8, EntryRgb(kEntry6)), "#.......");
}

TEST_F(Fills, FramesAndBoxes)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSetTransmit(255, 0, 255);
        g_Palette[5] = kEntry5;
        DDSURFACEDATA* lpSD = Empty(12, 24);
        // The thickness grows inwards from the 8 x 6 outline: with 2 on each side the hole is 4 x
        // 2, at columns 3 to 6 of rows 3 and 4.
        DrawFrameRect(lpSD, 1, 1, 8, 6, 2, 5);
        const char* frame[8] = {"............", ".########...", ".########...", ".##....##...",
                                ".##....##...", ".########...", ".########...", "............"};
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(RowOf(lpSD, y, 12, EntryRgb(kEntry5)), frame[y]) << y;
        // A thickness of half the height fills everything.
        DrawFrameRect(lpSD, 0, 8, 4, 4, 2, 5);
        for (int y = 8; y < 12; ++y)
            EXPECT_EQ(RowOf(lpSD, y, 12, EntryRgb(kEntry5)).substr(0, 5), "####.") << y;
        // A box: the picture (its transparent corner left out) inside a frame of 1.
        DDSURFACEDATA* lpPicture =
            Loaded(MakeBmp(3, 2, 24, [](int x, int y) { return x == 0 && y == 0 ? kMagenta : Rgb{0, 0, 250}; }), 1);
        // The position is the picture's, not the frame's. A 3 x 2 picture at (2, 16) with a border
        // of 1 gets a 5 x 4 frame from (1, 15), which is why the rows are read from 15. The
        // picture's corner at (2, 16) shows in neither pattern.
        DrawBorderBox(lpSD, 2, 16, 3, 2, lpPicture, 1, 5);
        const char* box[4] = {".#####", ".#...#", ".#...#", ".#####"};
        const char* blue[4] = {"......", "...##.", "..###.", "......"};
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(RowOf(lpSD, 15 + y, 12, EntryRgb(kEntry5)).substr(0, 6), box[y]) << y;
            EXPECT_EQ(RowOf(lpSD, 15 + y, 12, 0x0000FA).substr(0, 6), blue[y]) << y;
        }
        ReleaseMade();
        DDRelease();
    }
}

// The digit picture: digit d is a 4 x 6 cell at (4d, 2) of colour (d * 20, 50, 60).
Rgb DigitColour(int x, int)
{
    return Rgb{static_cast<std::uint8_t>(x / 4 * 20), 50, 60};
}

TEST_F(Fills, NumbersAlignedOrCentredInTheirField)
{
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpDigits = Loaded(MakeBmp(40, 8, 24, DigitColour), 0);
    DDSURFACEDATA* lpSD = Empty(64, 24);
    // Samples one pixel in each 4-wide cell. Green 50 and blue 60 (0x323C) mark a digit and red
    // divided by 20 names it: red 140 reads as '7'. Each character of the text stands for 4
    // pixels.
    auto digitsAt = [&](int y) {
        std::string text;
        for (int x = 0; x < 64; x += 4) {
            const std::uint32_t v = PixelOf(lpSD, x + 1, y + 1) & 0xFFFFFF;
            text += (v & 0xFFFF) == 0x323C ? static_cast<char>('0' + (v >> 16) / 20) : '.';
        }
        return text;
    };
    // The field is 3 digits of 4 pixels from x = 8, and 7 needs one, so 8 pixels are spare.
    // Centred, half of them go in front and the digit lands at 12; right-aligned, all of them do
    // and it lands at 16. A field of 0 digits starts at x itself and still draws all ten.
    DrawNumber(lpSD, 8, 0, 4, 6, lpDigits, 0, 2, 0, 7, 3, 1);
    DrawNumber(lpSD, 8, 8, 4, 6, lpDigits, 0, 2, 0, 7, 3, 0);
    DrawNumber(lpSD, 0, 16, 4, 6, lpDigits, 0, 2, 0, 1234567890, 0, 0);
    EXPECT_EQ(digitsAt(0), "...7............") << "centred: one digit width in";
    EXPECT_EQ(digitsAt(8), "....7...........") << "right-aligned: two digit widths in";
    EXPECT_EQ(digitsAt(16), "1234567890......");
    // Drawing a number does not erase what was there: only the first cell changes, and the other
    // nine digits are left from the call before.
    DrawNumber(lpSD, 0, 16, 4, 6, lpDigits, 0, 2, 0, -42, 0, 0);
    EXPECT_EQ(digitsAt(16), "0234567890......") << "a negative value draws 0";
}

// The debug font: cell (column, row) of 8 x 16 in colour (column * 16, row * 16, 200), its top-left
// pixel transparent.
Rgb FontColour(int x, int y)
{
    if (x % 8 == 0 && y % 16 == 0)
        return kMagenta;
    // The picture has 16 columns and 10 rows of cells, so the largest values are 240 and 144 and
    // fit in a byte. Each cell has its own colour, which tells exactly which one was drawn.
    return Rgb{static_cast<std::uint8_t>(x / 8 * 16), static_cast<std::uint8_t>(y / 16 * 16), 200};
}

TEST_F(Fills, DebugTextFromFontCells)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSetTransmit(255, 0, 255);
        DDSURFACEDATA* lpFont = Loaded(MakeBmp(128, 160, 24, FontColour), 1);
        DDSURFACEDATA* lpSD = Empty(64, 80);
        // The newline goes back to x = 16 and one cell height down, so B is at (16, 48) and the
        // character after it at (24, 48).
        DrawDebugTextF(lpSD, 16, 32, 8, 16, lpFont, "A\nB%c", 0xB1);
        // Samples three pixels into the cell, clear of the transparent corner. The expected
        // colours are taken at offset 1, which is the same since a cell has one colour apart from
        // that corner.
        auto cellAt = [&](int x, int y) { return PixelOf(lpSD, x + 3, y + 3) & 0xFFFFFF; };
        EXPECT_EQ(cellAt(16, 32), Rgb32(FontColour(1 * 8 + 1, 4 * 16 + 1))) << "A: column 1, row 4";
        EXPECT_EQ(cellAt(16, 48), Rgb32(FontColour(2 * 8 + 1, 4 * 16 + 1))) << "B";
        EXPECT_EQ(cellAt(24, 48), Rgb32(FontColour(1 * 8 + 1, 1 * 16 + 1))) << "katakana 0xB1: column 1, row 1";
        // (0, 0) lies outside the text, so it shows the untouched background whatever an empty
        // surface holds on this path.
        EXPECT_EQ(PixelOf(lpSD, 16, 32) & 0xFFFFFF, PixelOf(lpSD, 0, 0) & 0xFFFFFF) << "transparent corner";
        EXPECT_EQ(g_CurDrawGroup, nullptr);
        ReleaseMade();
        DDRelease();
    }
}

// Needs no display, as only the cell arithmetic is tested. The column is the low four bits. The
// row is the high four bits for ASCII, so 'A' (0x41) is at column 1, row 4. 0xA6 to 0xBF use rows
// 0 and 1, and 0xC0 to 0xDE rows 8 and 9.
TEST(DebugFont, CellsOfTextBytes)
{
    struct Case
    {
        unsigned char c;
        int column, row;
    } cases[] = {{'A', 1, 4}, {' ', 0, 2}, {0xA6, 6, 0}, {0xBF, 15, 1}, {0xC0, 0, 8}, {0xDD, 13, 9}, {0xDE, 14, 13}};
    for (const Case& c : cases) {
        int column = -1, row = -1;
        DebugFontCell(c.c, &column, &row);
        EXPECT_EQ(column, c.column) << static_cast<int>(c.c);
        EXPECT_EQ(row, c.row) << static_cast<int>(c.c);
    }
}

} // namespace
