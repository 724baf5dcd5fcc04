/*
 * Runs the pixel routines on small pictures in memory and compares single pixels with values
 * worked out by hand. Picture owns the guarded memory and hands out a PixelView of it, and D3D and
 * DD build the rules that select the Direct3D or the DirectDraw path. A typical test fills a
 * source and a destination, calls one routine, reads the result back with At and then asks Intact
 * whether anything outside the pixels was written. Expected numbers mostly come from fractions
 * rounded down, so a change in rounding shows up here as well as a change in clipping.
 */
#include "game/display/PixelEffects.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A picture in memory with padded rows and guard bytes on both sides, so a write outside the
// picture shows.
class Picture
{
public:
    // The three extra bytes make the pitch differ from the row's own size. A 3 x 2 picture at 16
    // bits has a pitch of 9 and takes 18 + 128 = 146 bytes. Code that steps by width instead of by
    // pitch lands in the wrong place.
    Picture(int w, int h, int nDepth, std::uint32_t nFill = 0)
        : m_lPitch(w * (nDepth / 8) + 3), m_Mem(static_cast<size_t>(m_lPitch) * h + 2 * kGuard, kGuardByte)
    {
        // The view holds a raw pointer into m_Mem, so the vector must not be resized afterwards. A
        // copied Picture would still point into the memory of the one it was copied from.
        m_View = PixelView{m_Mem.data() + kGuard, m_lPitch, nDepth, w, h};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(x, y, nFill);
    }
    const PixelView& View() const { return m_View; }
    std::uint32_t At(int x, int y) const { return ReadPixel(m_View.Pixel(x, y), m_View.nDepth); }
    void Set(int x, int y, std::uint32_t v) { WritePixel(m_View.Pixel(x, y), m_View.nDepth, v); }
    // True when no byte outside the rows' pixels (guards and row padding) changed.
    bool Intact() const
    {
        // One index walks both guards, forwards from the start of the memory and backwards from
        // its end.
        for (size_t k = 0; k < kGuard; ++k)
            if (m_Mem[k] != kGuardByte || m_Mem[m_Mem.size() - 1 - k] != kGuardByte)
                return false;
        // The padding of a row runs from its last pixel byte to the pitch, which is three bytes
        // here at each depth.
        const int nRowBytes = m_View.nWidth * (m_View.nDepth / 8);
        for (int y = 0; y < m_View.nHeight; ++y)
            for (long b = nRowBytes; b < m_lPitch; ++b)
                if (m_View.lpBits[y * m_lPitch + b] != kGuardByte)
                    return false;
        return true;
    }

private:
    static constexpr size_t kGuard = 64;
    static constexpr std::uint8_t kGuardByte = 0xA5;
    // Must stay declared before m_Mem. Members are initialised in declaration order, and the size
    // of m_Mem is computed from this pitch.
    long m_lPitch;
    std::vector<std::uint8_t> m_Mem;
    PixelView m_View;
};

// The running path's rules. DirectDraw at 16 bits runs R5G6B5; Direct3D textures A1R5G5B5 and the
// full-screen back buffer R5G6B5.
PixelRules D3D(int nDepth, bool bBackBuffer = false)
{
    // Zeroing first leaves the colour key at 0 and the blend table null, so a test that needs a
    // key sets it on the returned rules.
    PixelRules r = {};
    r.bDirect3D = true;
    r.texLayout = nDepth == 16 ? kLayoutA1R5G5B5 : kLayoutA8R8G8B8;
    r.backLayout = nDepth == 16 ? kLayoutR5G6B5 : kLayoutA8R8G8B8;
    // On the back buffer at 16 bits the source is still A1R5G5B5 while the destination is R5G6B5,
    // so green has five bits on one side and six on the other.
    r.bDestBackBuffer = bBackBuffer;
    return r;
}
PixelRules DD(int nDepth, std::uint32_t nKey, const std::uint8_t* lpTable = nullptr)
{
    // Zeroing leaves bDirect3D false, which is what selects DirectDraw. Both layouts are the same
    // on this path. At 8 bits the pixels are palette indexes and the blend goes through the table
    // instead.
    PixelRules r = {};
    r.texLayout = nDepth == 16 ? kLayoutR5G6B5 : kLayoutA8R8G8B8;
    r.backLayout = r.texLayout;
    r.nColorKey = nKey;
    r.lpBlendTable = lpTable;
    return r;
}

// Reads the source from (0, 0) without mirroring.
const SourceMap kPlain = {0, 0, false, false};

// Takes raw channel values of 0..31, not 0..255. The alpha bit is set so that the texel does not
// count as transparent.
std::uint32_t Tex16(int r, int g, int b) { return MakePixel(r, g, b, kLayoutA1R5G5B5, true); }
// Raw values again, but green runs to 63.
std::uint32_t Rgb565(int r, int g, int b) { return MakePixel(r, g, b, kLayoutR5G6B5, false); }

TEST(PixelEffects, BlendIsHalfAndHalfOnEveryPathAndHonoursTheTransparentColour)
{
    // An 8-bit table whose entry is a recognisable function of both indexes.
    std::vector<std::uint8_t> table(65536);
    // For 7 and 9 the entry is 7 ^ 9 ^ 0x40 = 78. Xor is symmetric, so this holds whichever of the
    // two indexes selects the row of the table.
    for (int i = 0; i < 65536; ++i)
        table[static_cast<size_t>(i)] = static_cast<std::uint8_t>((i >> 8) ^ (i & 0xFF) ^ 0x40);
    struct Case
    {
        const char* label;
        PixelRules rules;
        int nDepth;
        // Destination, source and result. In the first row (10 + 20) / 2 = 15, (20 + 0) / 2 = 10
        // and (30 + 31) / 2 = 30, rounded down. On the back buffer the five-bit green of the
        // source is doubled first: (40 + 2 * 10) / 2 = 30.
        std::uint32_t d, s, expected;
    } cases[] = {
        {"D3D 16 texture", D3D(16), 16, Tex16(10, 20, 30), Tex16(20, 0, 31), Tex16(15, 10, 30)},
        {"D3D 16 back buffer: green (d + 2 s) / 2", D3D(16, true), 16, Rgb565(10, 40, 30), Tex16(20, 10, 31),
         Rgb565(15, 30, 30)},
        {"D3D 32", D3D(32), 32, 0x00102030, 0x80305070, 0xFF203850},
        {"DD 16", DD(16, 0), 16, Rgb565(31, 0, 0), Rgb565(0, 63, 0), MakePixelRgb(127, 127, 0, kLayoutR5G6B5, false)},
        {"DD 16 onto the transparent colour", DD(16, 0x1234), 16, 0x1234, Rgb565(3, 4, 5), Rgb565(3, 4, 5)},
        {"DD 32 keeps the fourth byte", DD(32, 0), 32, 0x77102030, 0x00305070, 0x77203850},
        {"DD 32 onto the transparent colour", DD(32, 0x00FF00FF), 32, 0x00FF00FF, 0x11223344, 0x00223344},
        {"DD 8 through the table", DD(8, 0, table.data()), 8, 7, 9, static_cast<std::uint32_t>(7 ^ 9 ^ 0x40)},
        {"DD 8 onto index 0", DD(8, 0, table.data()), 8, 0, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Picture dest(3, 2, c.nDepth, c.d);
        Picture src(3, 2, c.nDepth, c.s);
        // The 5 x 5 rectangle at (1, 1) is larger than what is left of the 3 x 2 pictures, so it
        // has to be clipped to the two pixels (1, 1) and (2, 1). Flags 0 draws every source pixel.
        BlendPixels(dest.View(), 1, 1, 5, 5, src.View(), kPlain, 0, c.rules);
        EXPECT_EQ(dest.At(1, 1), c.expected);
        EXPECT_EQ(dest.At(2, 1), c.expected);
        EXPECT_EQ(dest.At(0, 1), c.d) << "left of the rectangle";
        EXPECT_EQ(dest.At(1, 0), c.d) << "above the rectangle";
        EXPECT_TRUE(dest.Intact());
    }
    // Flags 1 leave transparent source pixels out on each path.
    struct Keyed
    {
        const char* label;
        PixelRules rules;
        int nDepth;
        // 0x5FFF has neither bit 15 nor bit 13 set. In the 8-bit row the colour key is 5, yet
        // index 0 is the one left out, so the key plays no part at that depth.
        std::uint32_t s;
    } keyed[] = {
        {"D3D 16: neither bit of 0xA000", D3D(16), 16, 0x5FFF},
        {"D3D 32: fourth byte 0", D3D(32), 32, 0x00FFFFFF},
        {"DD 16: the colour key", DD(16, 0xF81F), 16, 0xF81F},
        {"DD 8: index 0", DD(8, 5, table.data()), 8, 0},
    };
    for (const Keyed& k : keyed) {
        SCOPED_TRACE(k.label);
        Picture dest(2, 2, k.nDepth, 0x3C);
        Picture src(2, 2, k.nDepth, k.s);
        // With flags 1 the whole source is transparent, so the 0x3C filled in beforehand has to
        // survive.
        BlendPixels(dest.View(), 0, 0, 2, 2, src.View(), kPlain, 1, k.rules);
        EXPECT_EQ(dest.At(1, 1), 0x3Cu);
    }
}

TEST(PixelEffects, ColorChangeLevelsOnEachPath)
{
    const PALETTEENTRY white = {255, 255, 255, 0};
    std::vector<std::uint8_t> table(65536);
    // The entry depends on the high index alone and is one more than it, so three passes take 10
    // to 11, 12 and 13. If the 200 passed below chose the row, the result would be 201.
    for (int i = 0; i < 65536; ++i)
        table[static_cast<size_t>(i)] = static_cast<std::uint8_t>((i >> 8) + 1);
    // Adds 0x20 to blue before the tint is mixed in: (32 + 255) / 2 = 143 = 0x8F, while red and
    // green stay at 0x7F.
    const ModulateSettings add = {0x00000020, kColorOpAdd};
    struct Case
    {
        const char* label;
        PixelRules rules;
        int nDepth;
        // Level 2 on Direct3D gives 255 - 64 = 191 = 0xBF from a black source, and 31 * 191 / 255
        // = 23 at 16 bits. DirectDraw keeps a quarter of the source there, and 255 * 3 / 4 also
        // comes to 191.
        int nLevel;
        const ModulateSettings* lpSetting;
        std::uint32_t s, expected;
    } cases[] = {
        // Level 1: (source + tint) / 2; level 2 keeps 64/255 of the picture.
        {"D3D 32 level 1", D3D(32), 32, 1, nullptr, 0xFF000000, 0xFF7F7F7F},
        {"D3D 32 level 2", D3D(32), 32, 2, nullptr, 0xFF000000, 0xFFBFBFBF},
        {"D3D 32 level 1, blue added first", D3D(32), 32, 1, &add, 0xFF000000, 0xFF7F7F8F},
        {"D3D 16 level 2", D3D(16), 16, 2, nullptr, Tex16(0, 0, 0), Tex16(23, 23, 23)},
        {"D3D 16 back buffer, level 1: green unhalved", D3D(16, true), 16, 1, nullptr, Tex16(0, 0, 0),
         Rgb565(15, 31, 15)},
        {"D3D 16 level 0: nothing", D3D(16), 16, 0, nullptr, Tex16(0, 0, 0), 0x1111},
        // DirectDraw: 1 / 2^level of the picture is left.
        {"DD 32 level 2", DD(32, 1), 32, 2, nullptr, 0x99000000, 0x77BFBFBF},
        {"DD 16 level 1", DD(16, 1), 16, 1, nullptr, Rgb565(0, 0, 0), MakePixelRgb(127, 127, 127, kLayoutR5G6B5, false)},
        {"DD 8 level 3: the table three times", DD(8, 0, table.data()), 8, 3, nullptr, 10, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The 0x77 in the fourth byte tells the destination's byte from the source's 0x99, and
        // DirectDraw at 32 bits must keep the former.
        Picture dest(2, 1, c.nDepth, c.nDepth == 32 ? 0x77000000u : 0x11u);
        // The level 0 case expects this value back unchanged.
        if (c.nDepth == 16)
            dest.Set(0, 0, 0x1111);
        Picture src(2, 1, c.nDepth, c.s);
        // At 16 bits on DirectDraw the tint is the palette entry's raw channel values.
        PALETTEENTRY tint = white;
        // Halving the raw values gives 15, 31 and 15, the same pixel that 127 in each channel
        // makes in R5G6B5.
        if (!c.rules.bDirect3D && c.nDepth == 16)
            tint = PALETTEENTRY{31, 63, 31, 0};
        ColorChangePixels(dest.View(), 0, 0, 1, 1, src.View(), kPlain, 0, tint, 200, c.nLevel, c.lpSetting, c.rules);
        EXPECT_EQ(dest.At(0, 0), c.expected);
        EXPECT_TRUE(dest.Intact());
    }
}

// A picture whose every pixel is its own number, at 32 bits (fourth byte 255).
Picture Numbered(int w, int h)
{
    // Pixel (2, 1) gets 1 * 100 + 2 + 1 = 103. The added 1 keeps pixel (0, 0) apart from an empty
    // 0 in the destination, and the numbers stay unique up to a width of 100.
    Picture p(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Set(x, y, 0xFF000000u | static_cast<std::uint32_t>(y * 100 + x + 1));
    // Returning the local by value keeps the view valid, because the vector's buffer stays at the
    // same address when it is moved or built in place.
    return p;
}

TEST(PixelEffects, RotationByZeroCopiesOneToOneAndByNinetyTurnsExactly)
{
    int S = 0;
    int C = 0;
    // Sine and cosine come back as integers scaled by 1024, so 1024 stands for 1.0.
    RotationFactors(0, &S, &C);
    EXPECT_EQ(S, 0);
    EXPECT_EQ(C, 1024);
    RotationFactors(90, &S, &C);
    EXPECT_EQ(S, 1024);
    EXPECT_EQ(C, 0);

    const Picture src = Numbered(6, 4);
    for (bool bD3D : {true, false}) {
        SCOPED_TRACE(bD3D ? "Direct3D" : "DirectDraw");
        const PixelRules rules = bD3D ? D3D(32) : DD(32, 0);
        Picture dest(12, 12, 32, 0);
        // Pivot (3, 2) lands on (5, 6): the picture's corner goes to (2, 4).
        RotatePixels(dest.View(), 5, 6, 6, 4, 3, 2, 0, src.View(), kPlain, 0, rules);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // The 6 x 4 picture covers columns 2..7 and rows 4..7, and everything around it
                // must still be 0.
                const bool bInside = x >= 2 && x < 8 && y >= 4 && y < 8;
                EXPECT_EQ(dest.At(x, y), bInside ? src.At(x - 2, y - 4) : 0u) << x << "," << y;
            }
        EXPECT_TRUE(dest.Intact());
    }
    // 90 degrees about the middle of a 4 x 4 picture: every pixel lands once, none is left empty.
    const Picture square = Numbered(4, 4);
    Picture turned(8, 8, 32, 0);
    RotatePixels(turned.View(), 4, 4, 4, 4, 2, 2, 90, square.View(), kPlain, 0, D3D(32));
    // Counts how often each source pixel appears in the turned picture. A gap or a duplicate from
    // rounding gives a count other than 1.
    std::vector<int> seen(4 * 4, 0);
    int nEmpty = 0;
    // Turned about pixel (2, 2), the picture covers columns 3..6 and rows 2..5.
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 7; ++x) {
            // Drops the fourth byte, which leaves the pixel's number, or 0 where nothing was
            // drawn.
            const std::uint32_t v = turned.At(x, y) & 0xFFFF;
            if (v == 0) {
                ++nEmpty;
                continue;
            }
            // Turns the number back into a place in the 4 x 4 tally: 204 gives row 2 and column 3,
            // so index 2 * 4 + 3 = 11.
            ++seen[(v - 1) / 100 * 4 + (v - 1) % 100];
        }
    EXPECT_EQ(nEmpty, 0);
    for (int n : seen)
        EXPECT_EQ(n, 1);
    // The lower left corner of the source arrives at the upper left, so a positive angle turns
    // clockwise on the screen.
    EXPECT_EQ(turned.At(3, 2), square.At(0, 3));
    EXPECT_EQ(turned.At(6, 5), square.At(3, 0));
}

TEST(PixelEffects, RotationLeavesTheColourKeyOutAndReadsAMirroredSourceInItsCells)
{
    Picture src = Numbered(4, 1);
    // The fourth byte is 255, so the Direct3D test for transparent texels would let this pixel
    // through and it is the colour key that has to drop it.
    src.Set(1, 0, 0xFF00FF00u);
    Picture dest(4, 1, 32, 0);
    PixelRules rules = D3D(32);
    rules.nColorKey = 0xFF00FF00u;
    RotatePixels(dest.View(), 2, 0, 4, 1, 2, 0, 0, src.View(), kPlain, 1, rules);
    EXPECT_EQ(dest.At(1, 0), 0u);
    EXPECT_EQ(dest.At(2, 0), src.At(2, 0));
    // A mirrored source rectangle (mapped start 4, negative width) reads right to left.
    const Picture plain = Numbered(4, 1);
    Picture mirrored(4, 1, 32, 0);
    // Flags 0 here, so the key still set in the rules does not matter. Column 0 shows source
    // column 3, column 3 shows source column 0.
    RotatePixels(mirrored.View(), 2, 0, 4, 1, 2, 0, 0, plain.View(), MapSource(4, 0, -4, 1), 0, rules);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(mirrored.At(x, 0), plain.At(3 - x, 0)) << x;
}

EffectLensArgs Lens(int nRadius, int nDepth)
{
    // Zeroing leaves bClearOutside at 0. The lens sits at (8, 8), the middle of the 16 x 16
    // destinations, and looks at (5, 4) in the source, so mixing up the two centres shows.
    EffectLensArgs a = {};
    a.nCenterX = 8;
    a.nCenterY = 8;
    a.nRadius = nRadius;
    a.nDepth = nDepth;
    a.nSrcCenterX = 5;
    a.nSrcCenterY = 4;
    return a;
}

TEST(PixelEffects, LensShowsTheSourceCentreInTheMiddleAndIsRefusedWhenFlat)
{
    const Picture src = Numbered(12, 12);
    Picture dest(16, 16, 32, 0x12345678);
    ASSERT_TRUE(LensPixels(dest.View(), src.View(), Lens(4, 1), D3D(32)));
    EXPECT_EQ(dest.At(8, 8), src.At(5, 4));
    // Five rows above the centre, with a radius of 4.
    EXPECT_EQ(dest.At(8, 3), 0x12345678u) << "outside the circle";
    // Near the middle the picture is magnified: a step of one pixel moves less than one in the source.
    EXPECT_EQ(dest.At(9, 8), src.At(5, 4));
    EXPECT_TRUE(dest.Intact());
    // Clear-outside empties the rest of the square.
    Picture cleared(16, 16, 32, 0x12345678);
    EffectLensArgs a = Lens(4, 3);
    a.bClearOutside = 1;
    ASSERT_TRUE(LensPixels(cleared.View(), src.View(), a, D3D(32)));
    // (4, 4) is the corner of the square, 8 - 4 on each axis, and lies about 5.7 pixels from the
    // centre, so it is inside the square but outside the circle.
    EXPECT_EQ(cleared.At(4, 4), 0u);
    EXPECT_EQ(cleared.At(3, 3), 0x12345678u) << "outside the square";

    struct Refused
    {
        const char* label;
        int nRadius, nDepth;
    } refused[] = {{"radius 0", 0, 5}, {"flat", 1, 100}, {"negative radius", -3, 2}, {"negative depth", 3, -2}};
    // A refused lens returns false and must leave the destination alone.
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.label);
        Picture untouched(16, 16, 32, 7);
        EXPECT_FALSE(LensPixels(untouched.View(), src.View(), Lens(r.nRadius, r.nDepth), D3D(32)));
        EXPECT_EQ(untouched.At(8, 8), 7u);
    }
}

TEST(PixelEffects, BlurAveragesThePixelAndItsUpperLeftNeighboursInsideTheRectangle)
{
    struct Case
    {
        const char* label;
        PixelRules rules;
        int nDepth;
    } cases[] = {{"D3D 16", D3D(16), 16}, {"D3D 32", D3D(32), 32}, {"DD 16", DD(16, 1), 16}, {"DD 32", DD(32, 1), 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PixelLayout& l = c.rules.texLayout;
        Picture src(3, 3, c.nDepth);
        // Red channel values 0..8 in reading order (times 3 at 32 bits), green and blue 0.
        const int nScale = c.nDepth == 32 ? 3 : 1;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                src.Set(x, y, MakePixel((y * 3 + x) * nScale, 0, 0, l, true));
        Picture dest(3, 3, c.nDepth);
        BlurPixels(dest.View(), 0, 0, 3, 3, 1, 1, src.View(), kPlain, 0, nullptr, c.rules);
        // (1, 1): pixels 4, 3, 1, 0 -> 8 / 4 = 2. (0, 1): only 3 and 0 (nothing left of the rectangle).
        EXPECT_EQ(RedOf(dest.At(1, 1), l), 2 * nScale);
        EXPECT_EQ(RedOf(dest.At(0, 1), l), 3 * nScale / 2);
        EXPECT_EQ(RedOf(dest.At(0, 0), l), 0);
        EXPECT_TRUE(dest.Intact());
    }
    // A tint of mode 7 with red at its maximum clamps red on a mid-grey blur.
    for (int nDepth : {16, 32}) {
        SCOPED_TRACE(nDepth);
        const PixelRules rules = D3D(nDepth);
        const PixelLayout& l = rules.texLayout;
        const int nMid = l.nRedMax / 2;
        // A source of one colour comes out of the blur unchanged, so any difference in the result
        // is due to the tint. Green and blue must stay at the middle value.
        Picture src(2, 2, nDepth, MakePixel(nMid, nMid, nMid, l, true));
        Picture dest(2, 2, nDepth);
        const ModulateSettings red = {0x00FF0000, kColorOpAdd};
        BlurPixels(dest.View(), 0, 0, 2, 2, 1, 1, src.View(), kPlain, 0, &red, rules);
        EXPECT_EQ(dest.At(1, 1), MakePixel(l.nRedMax, nMid, nMid, l, true));
    }
    // 8 bits: nothing changes.
    Picture src8(2, 2, 8, 9);
    Picture dest8(2, 2, 8, 3);
    BlurPixels(dest8.View(), 0, 0, 2, 2, 1, 1, src8.View(), kPlain, 0, nullptr, DD(8, 0));
    EXPECT_EQ(dest8.At(1, 1), 3u);
}

TEST(PixelEffects, PaletteBlurBlendsTheBoxPairwiseThroughTheBlendTable)
{
    // A table whose blend of a and b is their mean index.
    std::vector<std::uint8_t> table(65536);
    // The first index selects a row of 256 entries, the second the entry in it.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            table[a * 256 + b] = static_cast<std::uint8_t>((a + b) / 2);
    Picture src(3, 2, 8);
    const std::uint8_t values[2][3] = {{0, 40, 80}, {120, 160, 200}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.Set(x, y, values[y][x]);
    Picture dest(3, 2, 8, 7);
    BlurPalettePixels(dest.View(), 0, 0, 3, 2, 1, 1, src.View(), kPlain, 0, DD(8, 0, table.data()));
    // (1, 1): blend(blend(0, 40), blend(120, 160)) = (20 + 140) / 2.
    EXPECT_EQ(dest.At(1, 1), 80u);
    EXPECT_EQ(dest.At(0, 0), 0u) << "a box of one pixel";
    EXPECT_EQ(dest.At(2, 0), 60u) << "(40 + 80) / 2: only the pixels inside the rectangle";
    EXPECT_TRUE(dest.Intact());
    // With the transparent colour honoured, index 0 is neither written nor summed.
    Picture keyed(3, 2, 8, 7);
    // The first pixel of the box is index 0 and drops out. Then (40 + 120) / 2 = 80 and (80 + 160)
    // / 2 = 120. Blending 120 with 160 first would give 90, so the order of the pairs matters.
    BlurPalettePixels(keyed.View(), 0, 0, 3, 2, 1, 1, src.View(), kPlain, 1, DD(8, 0, table.data()));
    EXPECT_EQ(keyed.At(0, 0), 7u);
    EXPECT_EQ(keyed.At(1, 1), 120u) << "blend(blend(40, 120), 160)";
    // No table, or another depth: nothing.
    Picture untouched(3, 2, 8, 7);
    BlurPalettePixels(untouched.View(), 0, 0, 3, 2, 1, 1, src.View(), kPlain, 0, DD(8, 0));
    EXPECT_EQ(untouched.At(1, 1), 7u);
}

TEST(PixelEffects, MosaicBlocksAndTheirTransparentPixels)
{
    // Block 8 on 20 x 20: blocks of 8, 8 and 4 on each axis, each the colour of its origin.
    const Picture src = Numbered(20, 20);
    Picture dest(20, 20, 32);
    // x / 8 * 8 rounds down to the block's origin, so columns 16..19 of the short last block show
    // column 16.
    MosaicPixels(dest.View(), 0, 0, 20, 20, 8, src.View(), kPlain, 0, nullptr, D3D(32));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(dest.At(x, y), src.At(x / 8 * 8, y / 8 * 8)) << x << "," << y;
    EXPECT_TRUE(dest.Intact());

    // A transparent block origin: Direct3D leaves the block; DirectDraw at 16 bits averages the rest.
    const std::uint32_t kKey = Rgb565(31, 0, 31);
    Picture keyed16(2, 2, 16, Rgb565(10, 20, 30));
    keyed16.Set(0, 0, kKey);
    Picture dd(2, 2, 16, 0x0101);
    // The three remaining pixels have the same colour, so their average is that colour. The
    // expected value is built through 0..255 because that conversion truncates.
    MosaicPixels(dd.View(), 0, 0, 2, 2, 2, keyed16.View(), kPlain, 1, nullptr, DD(16, kKey));
    EXPECT_EQ(dd.At(0, 0), MakePixelRgb(ExpandChannel(10, 31), ExpandChannel(20, 63), ExpandChannel(30, 31),
                                        kLayoutR5G6B5, false));
    Picture tex(2, 2, 16, Tex16(1, 2, 3));
    // 0x1F has neither bit 15 nor bit 13 set, so the block's origin is transparent for Direct3D.
    tex.Set(0, 0, 0x1F);
    Picture d3d(2, 2, 16, 0x0101);
    MosaicPixels(d3d.View(), 0, 0, 2, 2, 2, tex.View(), kPlain, 1, nullptr, D3D(16));
    EXPECT_EQ(d3d.At(1, 1), 0x0101u);
}

// Values that would keep a loop from advancing, and rectangles far outside both pictures, end at
// once and write nothing outside the pictures.
TEST(PixelEffects, DegenerateArgumentsEndWithoutWritingOutside)
{
    const Picture src = Numbered(5, 5);
    const PixelRules rules = DD(32, 0);
    struct Case
    {
        const char* label;
        // nArg serves in turn as blur box, mosaic block, angle, lens radius and colour level.
        int x, y, w, h, nArg;
    } cases[] = {
        {"zero", 0, 0, 5, 5, 0},          {"negative", 0, 0, 5, 5, -4},
        {"negative size", 2, 2, -7, -3, 2}, {"far outside", -100000, 90000, 5, 5, 3},
        {"huge argument", 0, 0, 5, 5, 1 << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The same picture goes through all six routines. What they draw inside it is not
        // compared: the case passes when each call returns and the guards and padding are
        // unchanged.
        Picture dest(5, 5, 32, 9);
        BlurPixels(dest.View(), c.x, c.y, c.w, c.h, c.nArg, c.nArg, src.View(), kPlain, 0, nullptr, rules);
        MosaicPixels(dest.View(), c.x, c.y, c.w, c.h, c.nArg, src.View(), kPlain, 0, nullptr, rules);
        RotatePixels(dest.View(), c.x, c.y, c.w, c.h, 2, 2, c.nArg, src.View(), kPlain, 0, rules);
        // The lens centre (8, 8) lies outside this 5 x 5 picture, so a lens that is drawn must be
        // clipped. The result is ignored because some of these radii are refused.
        LensPixels(dest.View(), src.View(), Lens(c.nArg, 1), rules);
        BlendPixels(dest.View(), c.x, c.y, c.w, c.h, src.View(), kPlain, 0, rules);
        ColorChangePixels(dest.View(), c.x, c.y, c.w, c.h, src.View(), kPlain, 0, PALETTEENTRY{}, 0, c.nArg, nullptr,
                          rules);
        EXPECT_TRUE(dest.Intact());
    }
}

} // namespace
