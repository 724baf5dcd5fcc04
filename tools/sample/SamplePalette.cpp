/*
 * Computes the master palette, derives the colour scheme palettes from it by moving whole art
 * rows, and works out which palette entry best stands for the mix of two others. The steps chain:
 * a scheme palette is made from the master, and a blend table belongs to the palette it was built
 * from, because its entries are indices whose colours change with the scheme. Nothing is shared
 * between calls.
 */
#include "tools/sample/SamplePalette.h"

#include <algorithm>

namespace {

RGBQUAD Rgb(int r, int g, int b)
{
    RGBQUAD q;
    q.rgbRed = static_cast<BYTE>(std::clamp(r, 0, 255));
    q.rgbGreen = static_cast<BYTE>(std::clamp(g, 0, 255));
    q.rgbBlue = static_cast<BYTE>(std::clamp(b, 0, 255));
    q.rgbReserved = 0;
    return q;
}

// Base colours of the twelve art rows, in row order.
const int kRowBase[pal::kRowCount][3] = {
    {150, 96, 48},   // brown
    {56, 168, 64},   // green
    {96, 168, 240},  // sky
    {216, 48, 40},   // red
    {240, 200, 40},  // yellow
    {240, 160, 112}, // skin
    {136, 72, 192},  // purple
    {128, 128, 144}, // stone
    {48, 72, 200},   // blue
    {240, 112, 176}, // pink
    {40, 168, 160},  // teal
    {144, 144, 56},  // olive
};

// Shade s of a base colour: 0 to 9 from 15 % of the base up to the base, 10 to 15 on toward white.
RGBQUAD Shade(const int* lpBase, int s)
{
    // Integer arithmetic throughout. For a base value of 150, shade 0 gives 150 * 15 / 100 = 22,
    // shade 9 gives 150 itself, and shade 15 gives 150 + 105 * 6 / 8 = 228, three quarters of the
    // way to white.
    int c[3];
    for (int k = 0; k < 3; ++k) {
        if (s <= 9)
            c[k] = lpBase[k] * (15 + 85 * s / 9) / 100;
        else
            c[k] = lpBase[k] + (255 - lpBase[k]) * (s - 9) / 8;
    }
    return Rgb(c[0], c[1], c[2]);
}

// Entries the blend may give: greys, art rows, font colours and the last greys; never the
// transparent colour or the animated invincibility colours.
bool IsBlendTarget(int n)
{
    return n >= 1 && (n < 208 || n >= 240);
}

} // namespace

SamplePalette BuildSamplePalette()
{
    SamplePalette p{};
    p[pal::kKey] = Rgb(255, 0, 255);
    p[pal::kBlack] = Rgb(0, 0, 0);
    p[pal::kWhite] = Rgb(255, 255, 255);
    for (int n = 0; n <= 12; ++n)
        p[pal::Grey(n)] = Rgb(16 + 16 * n, 16 + 16 * n, 16 + 16 * n);
    // Art rows count from 1, as entries 0 to 15 come before them, while kRowBase counts from 0.
    for (int row = 1; row <= pal::kRowCount; ++row)
        for (int s = 0; s < 16; ++s)
            p[static_cast<std::size_t>(16 * row + s)] = Shade(kRowBase[row - 1], s);
    // In the first seven groups the fourth colour repeats the second, so a rotation swings from
    // light to dark and back without a jump. The last group has four different colours.
    const int kGroups[8][4][3] = {
        {{255, 64, 64}, {224, 32, 32}, {192, 0, 0}, {224, 32, 32}},
        {{64, 255, 64}, {32, 224, 32}, {0, 192, 0}, {32, 224, 32}},
        {{64, 128, 255}, {32, 96, 224}, {0, 64, 192}, {32, 96, 224}},
        {{255, 255, 96}, {240, 224, 48}, {224, 192, 0}, {240, 224, 48}},
        {{255, 96, 255}, {224, 48, 224}, {192, 0, 192}, {224, 48, 224}},
        {{176, 128, 255}, {144, 96, 240}, {112, 64, 224}, {144, 96, 240}},
        {{64, 64, 64}, {40, 40, 40}, {16, 16, 16}, {40, 40, 40}},
        {{255, 64, 64}, {255, 240, 64}, {64, 224, 96}, {64, 128, 255}},
    };
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < 4; ++i)
            p[static_cast<std::size_t>(208 + 4 * g + i)] = Rgb(kGroups[g][i][0], kGroups[g][i][1], kGroups[g][i][2]);
    p[pal::kFontShadow] = Rgb(24, 24, 40);
    p[pal::kFontText] = Rgb(255, 255, 255);
    for (int n = 242; n < 256; ++n)
        p[static_cast<std::size_t>(n)] = Rgb(18 * (n - 242), 18 * (n - 242), 18 * (n - 242));
    // Must follow the loop, which leaves 18 * 13 = 234 in this entry.
    p[255] = Rgb(255, 255, 255);
    return p;
}

SamplePalette SchemePalette(const SamplePalette& master, int nScheme)
{
    SamplePalette p = master;
    for (int row = 1; row <= pal::kRowCount; ++row) {
        // Scheme 0 keeps the master. In scheme 1, row 1 takes row 2 and row 12 wraps to row 1;
        // scheme 12 fills every row from row 1 and scheme 23 from row 12. Reading from the master,
        // not from p, keeps rows already replaced out of the result.
        const int nFrom = nScheme < pal::kRowCount ? (row - 1 + nScheme) % pal::kRowCount + 1 : nScheme - 11;
        for (int s = 0; s < 16; ++s)
            p[static_cast<std::size_t>(16 * row + s)] = master[static_cast<std::size_t>(16 * nFrom + s)];
    }
    return p;
}

void BuildBlendTable(const SamplePalette& palette, std::uint8_t* lpTable)
{
    for (int a = 0; a < 256; ++a)
        for (int b = a; b < 256; ++b) {
            // Stands when a equals b, so even an animated colour blends with itself to itself,
            // though the search would never pick it.
            int nBest = a;
            if (a == 0 || b == 0)
                nBest = a == 0 ? b : a;
            else if (a != b) {
                const int r = (palette[a].rgbRed + palette[b].rgbRed) / 2;
                const int g = (palette[a].rgbGreen + palette[b].rgbGreen) / 2;
                const int bl = (palette[a].rgbBlue + palette[b].rgbBlue) / 2;
                // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first
                // allowed entry is taken.
                int nBestDist = 1 << 30;
                for (int n = 0; n < 256; ++n) {
                    if (!IsBlendTarget(n))
                        continue;
                    const int dr = palette[n].rgbRed - r, dg = palette[n].rgbGreen - g, db = palette[n].rgbBlue - bl;
                    const int nDist = dr * dr + dg * dg + db * db;
                    // The strict comparison gives ties to the lower entry: black is found at 1,
                    // not at its duplicate 242.
                    if (nDist < nBestDist) {
                        nBestDist = nDist;
                        nBest = n;
                    }
                }
            }
            lpTable[a * 256 + b] = static_cast<std::uint8_t>(nBest);
            lpTable[b * 256 + a] = static_cast<std::uint8_t>(nBest);
        }
}
