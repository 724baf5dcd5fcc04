/*
 * Builds BMP files byte by byte, loads them with cBitmap and ReadBmpPixels, and compares pixels,
 * masks, palettes and message boxes with values worked out from the same formulas. MakeBmp lays
 * out a file and takes its pixels from a callback, often Pattern, which the checks call again for
 * the expected bytes; PixelAt and MaskAt read the bitmap's memory directly. Drawing tests call
 * GdiFlush before such reads, because GDI may still hold drawing calls in a batch. The shared
 * palette and the key colours are global to the module, so the fixture puts them back after each
 * test.
 */
#include "common/Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
// The three reasons must match the module's texts byte for byte. They begin with a line break
// because the box appends them to the sentence that names the file.
const char kUnsupportedReason[] = "\n256色と24bit色以外の形式には対応していません。";
const char kDamagedReason[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
const char kMissingReason[] = "\nファイルが見つかりません。";

// Writes the low byte first, as BMP files need, over bytes that already exist: s must reach at
// least to at + 1.
void PutU16(std::string& s, std::size_t at, std::uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// For example 60000, which is 0xEA60, becomes the bytes 60 EA 00 00.
void PutU32(std::string& s, std::size_t at, std::uint32_t v)
{
    PutU16(s, at, v & 0xFFFF);
    PutU16(s, at + 2, v >> 16);
}

// The bytes of a pixel at (x, y) of the picture as the file stores it (blue first).
typedef std::function<void(int x, int y, std::uint8_t* lpPixel)> PixelFn;

// The tests fill this by position, as in {33, 5, 24, true}, so a new field belongs at the end and
// the order must stay.
struct BmpShape
{
    int w;
    int h; // rows; the file stores -h when bTopDown
    int bits;
    bool bTopDown = false;
    // 40 is the size of a BITMAPINFOHEADER; a larger value leaves the additional header bytes
    // zero.
    std::uint32_t nInfoSize = 40;
    // Also written to the header's colour count, where 0 in an 8-bit file means the full 256
    // entries.
    std::uint32_t nColours = 0; // colour table entries written
    // With BI_BITFIELDS and a 40-byte header, a gap of 12 takes the place of the three colour
    // masks.
    std::uint32_t nGap = 0;     // bytes between the table and the pixels
    std::uint32_t nCompression = BI_RGB;
};

// Returns the whole file as a string. It starts out all zero, so row padding, the gap and the
// header fields not set below are 0.
std::string MakeBmp(const BmpShape& shape, const PixelFn& pixel)
{
    // Rows are padded to whole groups of four bytes: 33 pixels of 24 bits are 792 bits, (792 + 31)
    // / 32 = 25 groups, so 100 bytes for 99 bytes of pixels.
    const std::size_t nRow = ((shape.w * shape.bits + 31) / 32) * 4;
    // The 14 bytes are the file header. An 8-bit picture with 256 colours has its pixels at 14 +
    // 40 + 1024 = 1078.
    const std::size_t nOffset = 14 + shape.nInfoSize + shape.nColours * 4 + shape.nGap;
    std::string s(nOffset + nRow * shape.h, '\0');
    s[0] = 'B';
    s[1] = 'M';
    PutU32(s, 2, static_cast<std::uint32_t>(s.size()));
    // DamagedFilesLoadNothing patches these same positions: 10 pixel offset, 14 header size, 18
    // width, 22 height, 28 bits, 30 compression, 46 colour count.
    PutU32(s, 10, static_cast<std::uint32_t>(nOffset));
    PutU32(s, 14, shape.nInfoSize);
    PutU32(s, 18, static_cast<std::uint32_t>(shape.w));
    PutU32(s, 22, static_cast<std::uint32_t>(shape.bTopDown ? -shape.h : shape.h));
    // The number of planes, which is 1 in every BMP file.
    PutU16(s, 26, 1);
    PutU16(s, 28, static_cast<std::uint32_t>(shape.bits));
    PutU32(s, 30, shape.nCompression);
    PutU32(s, 46, shape.nColours);
    // Each entry can be told from its index: entry 3 is blue 3, green 6, red 252. Green wraps
    // above 127, so entry 200 has green 400 - 256 = 144.
    for (std::uint32_t i = 0; i < shape.nColours; ++i) {
        const std::size_t at = 14 + shape.nInfoSize + i * 4;
        s[at] = static_cast<char>(i);          // blue
        s[at + 1] = static_cast<char>(i * 2);  // green
        s[at + 2] = static_cast<char>(255 - i); // red
    }
    // Depths below 8 bits give 0 here; the callback is then not called and the pixels stay zero.
    const int nBytes = shape.bits / 8;
    for (int y = 0; y < shape.h; ++y) {
        // A file with a positive height stores the bottom row first: with 5 rows, row 0 of the
        // picture is row 4 of the file.
        const int nFileRow = shape.bTopDown ? y : shape.h - 1 - y;
        for (int x = 0; x < shape.w && nBytes > 0; ++x)
            pixel(x, y, reinterpret_cast<std::uint8_t*>(&s[nOffset + nFileRow * nRow + x * nBytes]));
    }
    return s;
}

// A picture whose every pixel differs from its neighbours, so that a shear or a swap shows.
void Pattern(int x, int y, std::uint8_t* p, int nBytes)
{
    // One step to the right adds 7, one down 31, one byte further 3, all modulo 256. Pixel (1, 1)
    // is 39, 42, 45, 48.
    std::uint8_t v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = static_cast<std::uint8_t>(x * 7 + y * 31 + k * 3 + 1);
    // Copies just the bytes of one pixel; four bytes for each would run into the next pixel and,
    // at the last one, past the buffer.
    std::memcpy(p, v, nBytes == 1 ? 1 : nBytes == 3 ? 3 : 4);
}

// Bits() points to the top row and rows follow downwards. The bitmap must have been created, and x
// and y must lie inside it, since nothing is checked here.
const std::uint8_t* PixelAt(const cBitmap& bmp, int x, int y)
{
    return bmp.Bits() + y * bmp.Pitch() + x * (bmp.BitCount() / 8);
}

// The mask has the picture's own depth and pitch. It exists only when LoadFile was asked for one;
// otherwise MaskBits() is null.
const std::uint8_t* MaskAt(const cBitmap& bmp, int x, int y)
{
    return bmp.MaskBits() + y * bmp.Pitch() + x * (bmp.BitCount() / 8);
}

// Takes the colour in memory order, blue first, the reverse of the RGB macro: a pixel filled with
// RGB(1, 2, 3) is matched by 3, 2, 1.
bool IsColour(const std::uint8_t* p, int b, int g, int r)
{
    return p[0] == b && p[1] == g && p[2] == r;
}

// Restores the module's palette state after a test that changes it.
class BitmapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::memcpy(m_Palette, g_SharedPalette, sizeof(m_Palette));
        m_Key = GetTransparentColour();
    }
    void TearDown() override
    {
        // The palette goes back before the keys, since SetPaletteKey1 and SetPaletteKey2 look
        // their colour up in it to find an index.
        std::memcpy(g_SharedPalette, m_Palette, sizeof(m_Palette));
        SetPaletteKeyRgb(m_Key);
        RGBQUAD zero = {0, 0, 0, 0};
        SetPaletteKey1(zero);
        SetPaletteKey2(reinterpret_cast<const std::uint8_t*>(&zero));
    }
    // A name used twice overwrites the earlier file, which the table-driven tests rely on. The
    // check is an EXPECT because ASSERT macros need a function that returns void.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_Dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    cTempDir m_Dir;
    RGBQUAD m_Palette[256];
    COLORREF m_Key = 0;
};
} // namespace

TEST_F(BitmapTest, EmptyBitmapIsWhite)
{
    for (int bits : {8, 24, 32}) {
        SCOPED_TRACE(bits);
        cBitmap bmp;
        // The name "E" asks for an empty bitmap instead of a file: then come the depth, whether to
        // make a mask, the two mirror cell sizes, and the width and height.
        ASSERT_EQ(bmp.LoadFile("E", bits, 1, 0, 0, 16, 8), 1);
        EXPECT_EQ(bmp.Width(), 16);
        EXPECT_EQ(bmp.Height(), 8);
        EXPECT_EQ(bmp.BitCount(), bits);
        ASSERT_NE(bmp.MaskBits(), nullptr);
        // An 8-bit pixel is one index, and 255 is the white end of the table. At 32 bits the
        // fourth byte is left out, as it holds no colour.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                for (int k = 0; k < (bits == 8 ? 1 : 3); ++k)
                    ASSERT_EQ(PixelAt(bmp, x, y)[k], 255) << x << "," << y;
    }
}

TEST_F(BitmapTest, EightBitTableUsesTheSharedPaletteWithBlackAndWhiteEnds)
{
    // Entries 0 and 255 become (0, 10, 20) and (255, 10, 20), neither black nor white, so the ends
    // checked below must have been set by Create.
    for (int i = 0; i < 256; ++i)
        g_SharedPalette[i] = RGBQUAD{static_cast<BYTE>(i), 10, 20, 0};
    cBitmap bmp;
    ASSERT_EQ(bmp.Create(4, 4, 8, 0), 1);
    RGBQUAD table[256];
    // Reads the table from the bitmap selected in the DC, which is what GDI draws with, and not
    // from g_SharedPalette.
    ASSERT_EQ(GetDIBColorTable(bmp.DC(), 0, 256, table), 256u);
    EXPECT_TRUE(table[0].rgbBlue == 0 && table[0].rgbGreen == 0 && table[0].rgbRed == 0);
    EXPECT_TRUE(table[255].rgbBlue == 255 && table[255].rgbGreen == 255 && table[255].rgbRed == 255);
    EXPECT_TRUE(table[7].rgbBlue == 7 && table[7].rgbGreen == 10 && table[7].rgbRed == 20);
}

TEST_F(BitmapTest, RowsLoadWithoutShearAtEveryDepthAndLayout)
{
    // The widths are chosen so that rows need padding: 33 pixels of 24 bits fill 99 of 100 bytes,
    // 7 of 8 bits fill 7 of 8. A reader that missed the padding would shift each further row.
    struct Row
    {
        const char* label;
        BmpShape shape;
    } rows[] = {
        {"24 bits, 33 wide (rows padded to 100 bytes)", {33, 5, 24}},
        {"24 bits top-down", {33, 5, 24, true}},
        {"8 bits, 7 wide", {7, 3, 8, false, 40, 256}},
        {"8 bits, short table", {5, 2, 8, false, 40, 16}},
        {"32 bits", {3, 4, 32}},
        {"32 bits with colour masks", {3, 2, 32, false, 40, 0, 12, BI_BITFIELDS}},
        {"larger info header and a gap", {9, 4, 24, false, 124, 0, 6}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const int nBytes = r.shape.bits / 8;
        const std::string path =
            Write("p.bmp", MakeBmp(r.shape, [&](int x, int y, std::uint8_t* p) { Pattern(x, y, p, nBytes); }));
        cBoxRecorder boxes;
        cBitmap bmp;
        // Depth 0 takes the depth from the file; the other zeros ask for no mask and no mirroring.
        ASSERT_EQ(bmp.LoadFile(path.c_str(), 0, 0, 0, 0), 1);
        EXPECT_EQ(boxes.Count(), 0u);
        ASSERT_EQ(bmp.Width(), r.shape.w);
        ASSERT_EQ(bmp.Height(), r.shape.h);
        ASSERT_EQ(bmp.BitCount(), r.shape.bits);
        // The plain reader gives the same rows, top first, and the file's colour table.
        BmpPixels raw;
        ASSERT_EQ(ReadBmpPixels(path.c_str(), &raw), 1);
        EXPECT_EQ(boxes.Count(), 0u);
        ASSERT_EQ(raw.nWidth, r.shape.w);
        ASSERT_EQ(raw.nHeight, r.shape.h);
        ASSERT_EQ(raw.nBits, r.shape.bits);
        // Pictures of 24 and 32 bits report no colours.
        EXPECT_EQ(raw.nColours, r.shape.bits == 8 ? static_cast<int>(r.shape.nColours) : 0);
        // Entry 3 exists only in a longer table; MakeBmp gave it red 255 - 3 and green 2 * 3.
        if (r.shape.nColours > 3) {
            EXPECT_EQ(raw.Table[3].rgbRed, 252);
            EXPECT_EQ(raw.Table[3].rgbGreen, 6);
        }
        for (int y = 0; y < r.shape.h; ++y) {
            for (int x = 0; x < r.shape.w; ++x) {
                std::uint8_t want[4];
                Pattern(x, y, want, nBytes);
                ASSERT_EQ(std::memcmp(PixelAt(bmp, x, y), want, nBytes), 0) << x << "," << y;
                // The plain reader's rows are stepped by its own nPitch, which need not equal the
                // pitch of the bitmap.
                ASSERT_EQ(std::memcmp(&raw.Bits[y * raw.nPitch + x * nBytes], want, nBytes), 0) << x << "," << y;
            }
        }
    }
}

TEST_F(BitmapTest, MirroringTurnsEachCellInPlace)
{
    struct Row
    {
        const char* label;
        int cw, ch;
        // sx and sy name the source pixel expected at a target pixel. With cells of 32, x = 5
        // comes from 31 - 5 = 26 and x = 40 from 32 + 31 - 8 = 55, so no pixel leaves its cell.
        int (*sx)(int x);
        int (*sy)(int y);
    } rows[] = {
        {"cell width 32: each half left to right", 32, 0, [](int x) { return (x / 32) * 32 + 31 - x % 32; },
         [](int y) { return y; }},
        {"cell height 16: each strip upside down", 0, 16, [](int x) { return x; },
         [](int y) { return (y / 16) * 16 + 15 - y % 16; }},
        {"both: each cell turned round", 32, 16, [](int x) { return (x / 32) * 32 + 31 - x % 32; },
         [](int y) { return (y / 16) * 16 + 15 - y % 16; }},
        {"cell wider than the picture: unchanged", 100, 0, [](int x) { return x; }, [](int y) { return y; }},
    };
    for (int bits : {8, 24}) {
        const int nBytes = bits / 8;
        // 64 x 32 holds two cells of 32 x 16 in each direction, so mirroring the whole picture at
        // once would give a different result from mirroring each cell.
        BmpShape shape{64, 32, bits, false, 40, bits == 8 ? 256u : 0u};
        const std::string path =
            Write("m.bmp", MakeBmp(shape, [&](int x, int y, std::uint8_t* p) { Pattern(x, y, p, nBytes); }));
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.label) + (bits == 8 ? " (8 bits)" : " (24 bits)"));
            cBitmap bmp;
            // The cell width turns on mirroring left to right, the cell height upside down; 0
            // leaves that direction alone.
            ASSERT_EQ(bmp.LoadFile(path.c_str(), 0, 0, r.cw, r.ch), 1);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 64; ++x) {
                    std::uint8_t want[4];
                    Pattern(r.sx(x), r.sy(y), want, nBytes);
                    ASSERT_EQ(std::memcmp(PixelAt(bmp, x, y), want, nBytes), 0) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(BitmapTest, MaskIsWhiteExactlyWhereTheTransparentColourWas)
{
    SetPaletteKeyRgb(RGB(255, 0, 255));
    // Magenta on a diagonal band, a near-magenta colour beside it that must stay opaque.
    auto transparent = [](int x, int y) { return (x + y) % 5 == 0; };
    const std::string path = Write("k.bmp", MakeBmp({6, 4, 24}, [&](int x, int y, std::uint8_t* p) {
        if (transparent(x, y)) {
            p[0] = 255, p[1] = 0, p[2] = 255;
        } else if ((x + y) % 5 == 1) {
            // Differs from the key by 1 in blue alone, so a comparison with tolerance would
            // wrongly make it transparent.
            p[0] = 254, p[1] = 0, p[2] = 255;
        } else {
            // Green and red are at least 20 and 30, so no opaque pixel is black; the check further
            // down can then tell opaque pixels from blacked-out ones.
            p[0] = 10, p[1] = static_cast<std::uint8_t>(20 + x), p[2] = static_cast<std::uint8_t>(30 + y);
        }
    }));
    cBitmap sprite;
    ASSERT_EQ(sprite.LoadFile(path.c_str(), 0, 1, 0, 0), 1);
    ASSERT_NE(sprite.MaskBits(), nullptr);

    cBitmap target;
    ASSERT_EQ(target.Create(6, 4, 24, 0), 1);
    target.Fill(RGB(40, 50, 60));
    ASSERT_TRUE(target.Blt(0, 0, 6, 4, sprite, 0, 0, 0));
    // The pixels are read from memory, not through GDI, so batched drawing must be finished first.
    GdiFlush();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // The pair works together in Blt: white mask over black picture keeps the destination,
            // black mask lets the picture's pixel replace it.
            if (transparent(x, y)) {
                EXPECT_TRUE(IsColour(MaskAt(sprite, x, y), 255, 255, 255));
                EXPECT_TRUE(IsColour(PixelAt(sprite, x, y), 0, 0, 0));
                EXPECT_TRUE(IsColour(PixelAt(target, x, y), 60, 50, 40)) << "the destination shows through";
            } else {
                EXPECT_TRUE(IsColour(MaskAt(sprite, x, y), 0, 0, 0));
                EXPECT_EQ(std::memcmp(PixelAt(target, x, y), PixelAt(sprite, x, y), 3), 0);
                // Guards the comparison before it: had the load blacked out opaque pixels too,
                // target and sprite would still agree.
                EXPECT_FALSE(IsColour(PixelAt(sprite, x, y), 0, 0, 0));
            }
        }
    }
}

TEST_F(BitmapTest, EightBitMaskUsesTheKeyIndexes)
{
    g_SharedPalette[3] = RGBQUAD{1, 2, 3, 0};
    g_SharedPalette[9] = RGBQUAD{7, 8, 9, 0};
    // The reserved byte 99 differs from the entry's 0, so the match must rest on the three colour
    // bytes alone.
    SetPaletteKey1(RGBQUAD{1, 2, 3, 99});
    // Blue, green, red, in the order of the first three bytes of an RGBQUAD.
    const std::uint8_t maskColour[3] = {7, 8, 9};
    SetPaletteKey2(maskColour);
    EXPECT_EQ(GetTransparentIndex(), 3);
    EXPECT_EQ(GetMaskIndex(), 9);
    SetPaletteKey1(RGBQUAD{250, 251, 252, 0}); // no such entry: the index stays
    EXPECT_EQ(GetTransparentIndex(), 3);

    const std::string path = Write("i.bmp", MakeBmp({5, 2, 8, false, 40, 256}, [](int x, int y, std::uint8_t* p) {
        *p = static_cast<std::uint8_t>(x == y ? 3 : 40 + x);
    }));
    cBitmap bmp;
    ASSERT_EQ(bmp.LoadFile(path.c_str(), 0, 1, 0, 0), 1);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Opaque mask pixels hold the mask index 9, not 0. The picture uses only 3 and 40 to
            // 44, so a 9 in the mask cannot have been copied from it.
            EXPECT_EQ(*MaskAt(bmp, x, y), x == y ? 255 : 9);
            EXPECT_EQ(*PixelAt(bmp, x, y), x == y ? 3 : 40 + x) << "8-bit images keep their indexes";
        }
    }
}

TEST_F(BitmapTest, DamagedFilesLoadNothing)
{
    // A row takes 24 bytes and the pixels start at 54, so the file has 54 + 4 * 24 = 150 bytes and
    // none to spare: one byte less, or an offset of 60, leaves too few.
    const BmpShape good{8, 4, 24};
    const std::string base = MakeBmp(good, [](int x, int y, std::uint8_t* p) { Pattern(x, y, p, 3); });
    // Several rows aim at arithmetic limits. Height 0x40000000 times 24 bytes is 0 in 32 bits,
    // 60000 x 60000 at 24 bits needs 10.8 billion bytes, and height 0x80000000 has no positive
    // counterpart in an int. Four colour entries would fill bytes 54 to 69, where the pixels
    // already begin.
    struct Row
    {
        const char* label;
        // Changes a fresh copy of the good file, so damage does not add up from row to row.
        std::function<void(std::string&)> damage;
        // Chooses the reason expected: a format that is well formed but not handled, or a file
        // that is broken.
        bool bUnsupported;
    } rows[] = {
        {"empty file", [](std::string& s) { s.clear(); }, false},
        {"cut in the file header", [](std::string& s) { s.resize(10); }, false},
        {"cut in the info header", [](std::string& s) { s.resize(53); }, false},
        {"cut in the pixels", [](std::string& s) { s.resize(s.size() - 1); }, false},
        {"not a BMP", [](std::string& s) { s[0] = 'X'; }, false},
        {"huge width", [](std::string& s) { PutU32(s, 18, 0x7FFFFFFF); }, false},
        {"huge height", [](std::string& s) { PutU32(s, 22, 0x40000000); }, false},
        {"60000 x 60000", [](std::string& s) { PutU32(s, 18, 60000); PutU32(s, 22, 60000); }, false},
        {"lowest height", [](std::string& s) { PutU32(s, 22, 0x80000000u); }, false},
        {"negative width", [](std::string& s) { PutU32(s, 18, static_cast<std::uint32_t>(-8)); }, false},
        {"zero height", [](std::string& s) { PutU32(s, 22, 0); }, false},
        {"offset past the end", [](std::string& s) { PutU32(s, 10, 0xFFFFFFF0u); }, false},
        {"offset inside the headers", [](std::string& s) { PutU32(s, 10, 20); }, false},
        {"offset leaves too few pixels", [](std::string& s) { PutU32(s, 10, 60); }, false},
        {"info header larger than the file", [](std::string& s) { PutU32(s, 14, 0xFFFFFF00u); }, false},
        {"colour table of 1000 entries", [](std::string& s) { PutU32(s, 46, 1000); }, false},
        {"colour table over the pixels", [](std::string& s) { PutU32(s, 46, 4); }, false},
        {"0 bits", [](std::string& s) { PutU16(s, 28, 0); }, true},
        {"1 bit", [](std::string& s) { PutU16(s, 28, 1); }, true},
        {"4 bits", [](std::string& s) { PutU16(s, 28, 4); }, true},
        {"16 bits", [](std::string& s) { PutU16(s, 28, 16); }, true},
        {"65535 bits", [](std::string& s) { PutU16(s, 28, 0xFFFF); }, true},
        {"run-length compressed", [](std::string& s) { PutU32(s, 30, BI_RLE8); }, true},
        {"core header", [](std::string& s) { PutU32(s, 14, 12); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        std::string bytes = base;
        r.damage(bytes);
        const std::string path = Write("bad.bmp", bytes);
        cBitmap bmp;
        // Gives the bitmap a known 3 x 2 image without a mask, so that anything a failed load
        // changes can be seen.
        ASSERT_EQ(bmp.LoadFile("E", 8, 0, 0, 0, 3, 2), 1);
        cBoxRecorder boxes;
        // Asks for a mask and mirroring as well, neither of which may touch the old image when the
        // load fails.
        EXPECT_EQ(bmp.LoadFile(path.c_str(), 0, 1, 32, 32), 0);
        ASSERT_EQ(boxes.Count(), 1u);
        // The box says what is wrong with the file, as BmpFailureReason does.
        const std::string reason = r.bUnsupported ? kUnsupportedReason : kDamagedReason;
        EXPECT_EQ(boxes.Last().text, path + " の読み込みに失敗しました！" + reason);
        EXPECT_EQ(BmpFailureReason(path.c_str()), reason);
        EXPECT_EQ(boxes.Last().caption, "エラー");
        EXPECT_EQ(bmp.Width(), 3) << "the previous image stays";
        EXPECT_EQ(bmp.BitCount(), 8);
        EXPECT_EQ(bmp.MaskBits(), nullptr);
        BmpPixels raw;
        // 77 marks the output, to show that a failed read leaves the caller's structure as it was.
        raw.nWidth = 77;
        EXPECT_EQ(ReadBmpPixels(path.c_str(), &raw), 0);
        EXPECT_EQ(raw.nWidth, 77);
        EXPECT_EQ(boxes.Count(), 1u) << "the plain reader shows nothing";
    }

    cBoxRecorder boxes;
    cBitmap bmp;
    const std::string missing = m_Dir.File("missing.bmp");
    EXPECT_EQ(bmp.LoadFile(missing.c_str(), 0, 0, 0, 0), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    // A missing file gets another opening sentence than a damaged one, as well as its own reason.
    EXPECT_EQ(boxes.Last().text, missing + " が読み込めません！" + kMissingReason);
    EXPECT_EQ(BmpFailureReason(missing.c_str()), kMissingReason);
    EXPECT_EQ(BmpFailureReason(Write("good.bmp", base).c_str()), "") << "a file that reads";
    EXPECT_EQ(bmp.Bits(), nullptr);
    EXPECT_EQ(bmp.LoadFile("E", 16, 0, 0, 0, 4, 4), 0) << "no 16-bit empty bitmaps";
    EXPECT_EQ(bmp.LoadFile("E", 24, 0, 0, 0, 0, 4), 0) << "no empty size";
    // One box each for the missing file, the 16-bit request and the empty size; BmpFailureReason
    // showed none.
    EXPECT_EQ(boxes.Count(), 3u);
}

TEST_F(BitmapTest, GetBmpPaletteReadsTheFilesTable)
{
    RGBQUAD table[256];
    // The fill shows which entries were written; MakeBmp's entries 0 to 2 do not contain blue
    // 0xEE.
    std::memset(table, 0xEE, sizeof(table));
    cScopedCurrentDir cwd;
    ASSERT_TRUE(WriteFileBytes("pal.bmp", MakeBmp({2, 2, 8, false, 40, 3}, [](int, int, std::uint8_t* p) { *p = 0; })));
    ASSERT_EQ(GetBmpPalette(table, "pal.bmp"), 1) << "a relative path is taken from the current folder";
    EXPECT_TRUE(table[2].rgbBlue == 2 && table[2].rgbGreen == 4 && table[2].rgbRed == 253);
    EXPECT_EQ(table[3].rgbBlue, 0xEE) << "only the file's entries are written";

    std::memset(table, 0xEE, sizeof(table));
    ASSERT_TRUE(WriteFileBytes("rgb.bmp", MakeBmp({2, 2, 24}, [](int, int, std::uint8_t*) {})));
    // A 24-bit file has no table, which counts as success and leaves the caller's entries alone.
    EXPECT_EQ(GetBmpPalette(table, "rgb.bmp"), 1);
    EXPECT_EQ(table[0].rgbBlue, 0xEE);

    std::string cut = MakeBmp({2, 2, 8, false, 40, 0}, [](int, int, std::uint8_t*) {});
    // 54 header bytes and 40 bytes of table. The colour count in the header is 0, which at 8 bits
    // stands for 256.
    cut.resize(54 + 10 * 4); // 256 entries announced, 10 present
    ASSERT_TRUE(WriteFileBytes("cut.bmp", cut));
    EXPECT_EQ(GetBmpPalette(table, "cut.bmp"), 0);
    // The ten entries that are present are not copied either: the table is written whole or not at
    // all.
    EXPECT_EQ(table[0].rgbBlue, 0xEE);
    EXPECT_EQ(GetBmpPalette(table, "none.bmp"), 0);

    // CreateDirectoryA makes one level at a time, so the parent has to come first.
    ASSERT_TRUE(CreateDirectoryA("bmp", nullptr) && CreateDirectoryA("bmp\\plt", nullptr));
    ASSERT_TRUE(WriteFileBytes("bmp\\plt\\Palette.bmp",
                               MakeBmp({2, 2, 8, false, 40, 256}, [](int, int, std::uint8_t* p) { *p = 0; })));
    // Overwrites the global palette, which TearDown puts back.
    ASSERT_EQ(LoadSharedPalette("bmp\\plt\\Palette.bmp"), 1);
    EXPECT_TRUE(g_SharedPalette[200].rgbBlue == 200 && g_SharedPalette[200].rgbRed == 55);
}

TEST_F(BitmapTest, GridSpacesEachLineFamilyByItsOwnCellSize)
{
    cBitmap bmp;
    ASSERT_EQ(bmp.Create(70, 40, 24, 0), 1);
    // Vertical lines follow the cell width 16, horizontal ones the cell height 8.
    bmp.Grid(0, 0, 64, 32, 16, 8, RGB(0, 0, 0));
    GdiFlush();
    auto black = [&](int x, int y) { return IsColour(PixelAt(bmp, x, y), 0, 0, 0); };
    for (int x : {0, 16, 32, 48, 63, 64})
        EXPECT_TRUE(black(x, 5)) << "vertical line at " << x;
    // These are multiples of 8 but not of 16, so they would be black if vertical lines were spaced
    // by the cell height.
    for (int x : {8, 24, 40})
        EXPECT_FALSE(black(x, 5)) << "no vertical line at " << x;
    for (int y : {0, 8, 16, 24, 31})
        EXPECT_TRUE(black(5, y)) << "horizontal line at " << y;
    EXPECT_FALSE(black(5, 4));
    EXPECT_FALSE(black(66, 5)) << "nothing right of the grid";

    ASSERT_EQ(bmp.Create(8, 8, 24, 0), 1);
    // As a step, a cell width of 0 would never advance to the right edge, so Grid must refuse it.
    // A new bitmap is white, which is what the check finds.
    bmp.Grid(0, 0, 8, 8, 0, 4, RGB(0, 0, 0));
    GdiFlush();
    EXPECT_TRUE(IsColour(PixelAt(bmp, 0, 0), 255, 255, 255)) << "a cell size of 0 draws nothing";
}

TEST_F(BitmapTest, FillFrameAndPens)
{
    cBitmap bmp;
    ASSERT_EQ(bmp.Create(10, 6, 32, 0), 1);
    bmp.Fill(RGB(1, 2, 3));
    GdiFlush();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_TRUE(IsColour(PixelAt(bmp, x, y), 3, 2, 1)) << x << "," << y;
    // ReleasePen returns 1 when it had a pen to give back and 0 when there was none, so the second
    // call shows that Fill left just one.
    EXPECT_EQ(bmp.ReleasePen(), 1) << "Fill leaves its pen selected";
    EXPECT_EQ(bmp.ReleasePen(), 0);

    ASSERT_EQ(bmp.SetPen(PS_SOLID, 1, RGB(200, 0, 0)), 1);
    bmp.Frame(1, 1, 5, 3);
    GdiFlush();
    // The far corner is at x + width and y + height, 1 + 5 = 6 and 1 + 3 = 4, so the frame covers
    // 6 x 4 pixels.
    for (auto xy : {std::make_pair(1, 1), std::make_pair(6, 1), std::make_pair(6, 4), std::make_pair(1, 4),
                    std::make_pair(3, 1)})
        EXPECT_TRUE(IsColour(PixelAt(bmp, xy.first, xy.second), 0, 0, 200)) << xy.first << "," << xy.second;
    EXPECT_TRUE(IsColour(PixelAt(bmp, 3, 2), 3, 2, 1)) << "the inside stays";

    // An RGBQUAD lists blue first, so its values come back from IsColour in the same order, unlike
    // those given to RGB.
    RGBQUAD entry = {30, 20, 10, 0};
    bmp.FillRgb(entry);
    GdiFlush();
    EXPECT_TRUE(IsColour(PixelAt(bmp, 9, 5), 30, 20, 10));
    bmp.Destroy();
    EXPECT_EQ(bmp.DC(), nullptr);
}

TEST_F(BitmapTest, TextOutDrawsEachLineTwentyPixelsLower)
{
    cBitmap bmp;
    ASSERT_EQ(bmp.Create(64, 48, 24, 0), 1);
    ASSERT_NE(bmp.CreateFont("ＭＳ ゴシック", 6, 12), nullptr);
    bmp.Fill(RGB(0, 0, 0));
    // The text is formatted first and then split at line breaks, with the second line drawn at y =
    // 20.
    bmp.TextOutF(0, 0, "%s\n%d", "WW", 88);
    GdiFlush();
    // Counts only fully white pixels in rows y0 up to but not including y1, against the black
    // fill.
    auto inkInRows = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 64; ++x)
                n += IsColour(PixelAt(bmp, x, y), 255, 255, 255);
        return n;
    };
    EXPECT_GT(inkInRows(0, 14), 0);
    EXPECT_GT(inkInRows(20, 34), 0);
    // The gap between the lines must stay empty: characters 12 high starting at 0 and 20 end well
    // before rows 14 and 34.
    EXPECT_EQ(inkInRows(14, 20), 0);
    EXPECT_EQ(inkInRows(34, 48), 0);
}

TEST(LineLength, CountsBytesBeforeTheLineEnd)
{
    struct Row
    {
        const char* text;
        // Bytes, not characters: the two kanji take two bytes each in Shift_JIS, so 4. In UTF-8
        // they would take 6, so the row depends on the encoding the literals are compiled to.
        int n;
    } rows[] = {{"", 0}, {"abc", 3}, {"ab\ncd", 2}, {"\n", 0}, {"日本\n語", 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(LineLength(r.text), r.n);
    }
}
