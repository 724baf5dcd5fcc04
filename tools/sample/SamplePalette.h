#pragma once
// The one 256-colour palette of the sample project and the colour blend tables made from it.
//
// Layout: 0 the transparent colour; 1 black, 2 white, 3 to 15 greys; 16 to 207 twelve rows of
// sixteen shades (dark to light) that the art uses and the 8-bit colour schemes move; 208 to 239
// the invincibility colours, eight groups of four (red, green, blue, yellow, magenta, violet,
// black, rainbow) that the palette animation rotates; 240 and 241 the font colours (shadow and
// text); 242 to 255 greys.
#include <windows.h>

#include <array>
#include <cstdint>

using SamplePalette = std::array<RGBQUAD, 256>;

namespace pal {
constexpr std::uint8_t kKey = 0;
constexpr std::uint8_t kBlack = 1;
constexpr std::uint8_t kWhite = 2;
constexpr std::uint8_t kFontShadow = 240;
constexpr std::uint8_t kFontText = 241;
// Art rows 1 to 12 (entries 16 x row + shade).
enum Row
{
    kBrown = 1,
    kGreen,
    kSky,
    kRed,
    kYellow,
    kSkin,
    kPurple,
    kStone,
    kBlue,
    kPink,
    kTeal,
    kOlive,
};
constexpr int kRowCount = 12;
constexpr int kSchemeCount = 24;
// Entry of shade 0 (dark) to 15 (light) of an art row.
constexpr std::uint8_t Art(Row row, int nShade)
{
    return static_cast<std::uint8_t>(16 * row + nShade);
}
// A grey from 0 (black) to 12 (light grey): entries 3 to 15.
constexpr std::uint8_t Grey(int n)
{
    return static_cast<std::uint8_t>(3 + n);
}
} // namespace pal

// The master palette.
SamplePalette BuildSamplePalette();

// The palette of 8-bit colour scheme n (0 to 23): for n below 12 the art rows turned toward lower
// entries by n rows; from 12 on every art row is a copy of master row n - 11.
SamplePalette SchemePalette(const SamplePalette& master, int nScheme);

// The blend table of a palette: 65,536 bytes, entry (a, b) at a x 256 + b, the art, grey or font
// entry nearest to the average of colours a and b (a itself when a == b; entry 0 blends to the
// other colour unchanged, as the transparent colour stands for no colour).
void BuildBlendTable(const SamplePalette& palette, std::uint8_t* lpTable);
