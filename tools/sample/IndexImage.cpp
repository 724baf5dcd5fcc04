/*
 * Draws into an array of palette indexes and turns the result into the bytes of a BMP file. The
 * shape and text operations all reach the pixels through Set, which does the clipping, so callers
 * may draw partly or wholly outside the picture. Colours play no part until BmpBytes, where the
 * caller's palette is written beside the indexes. SaveBmp passes those bytes to WriteBytesToFile,
 * which other code can use for any data.
 */
#include "tools/sample/IndexImage.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// 5 x 7 capitals, digits and punctuation: seven rows per character, bit 4 the leftmost dot.
struct Glyph
{
    char ch;
    std::uint8_t rows[7];
};

// Searched from the top by GlyphRows, so the order is free, but a character entered twice would
// show its first drawing.
const Glyph kFont[] = {
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'"', {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'#', {0x0A, 0x1F, 0x0A, 0x0A, 0x0A, 0x1F, 0x0A}},
    {'%', {0x19, 0x19, 0x02, 0x04, 0x08, 0x13, 0x13}},
    {'&', {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D}},
    {'\'', {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
    {'*', {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {';', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'[', {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}},
    {']', {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}},
};

const std::uint8_t kBox[7] = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// Never returns null: lower case is folded to capitals first, and what the table lacks gets kBox,
// so Text can read seven rows without a check.
const std::uint8_t* GlyphRows(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch = static_cast<char>(ch - 'a' + 'A');
    for (const Glyph& glyph : kFont)
        if (glyph.ch == ch)
            return glyph.rows;
    return kBox;
}

// Low byte first, whatever the machine's own byte order: 0x1234 is appended as 34 12. PutU32
// relies on this and sends its low half first.
void PutU16(std::string& s, std::uint16_t n)
{
    s += static_cast<char>(n & 0xFF);
    s += static_cast<char>(n >> 8);
}

void PutU32(std::string& s, std::uint32_t n)
{
    PutU16(s, static_cast<std::uint16_t>(n & 0xFFFF));
    PutU16(s, static_cast<std::uint16_t>(n >> 16));
}

} // namespace

// Both sizes are widened before the multiplication, so the product is not formed in int. Neither
// may be negative, since the cast would turn it into a huge count.
cIndexImage::cIndexImage(int nWidth, int nHeight, std::uint8_t byFill)
    : m_nWidth(nWidth), m_nHeight(nHeight),
      m_Pixels(static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight), byFill)
{
}

// The bounds test must stay ahead of the index: x equal to the width would otherwise land on the
// first pixel of the next row.
void cIndexImage::Set(int x, int y, std::uint8_t byIndex)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x] = byIndex;
}

// A 0 from outside cannot be told from a pixel that holds index 0.
std::uint8_t cIndexImage::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    return m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x];
}

// A width or height of zero or less draws nothing, because the loops do not start.
void cIndexImage::FillRect(int x, int y, int w, int h, std::uint8_t byIndex)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Set(i, j, byIndex);
}

void cIndexImage::FrameRect(int x, int y, int w, int h, std::uint8_t byIndex)
{
    FillRect(x, y, w, 1, byIndex);
    FillRect(x, y + h - 1, w, 1, byIndex);
    FillRect(x, y, 1, h, byIndex);
    FillRect(x + w - 1, y, 1, h, byIndex);
}

// Bresenham's line in integers, both end points included, for any direction. dy is kept zero or
// negative, so err balances the two axes. From (0,0) to (3,1), dx is 3, dy is -1 and err starts at
// 2; the pixels set are (0,0), (1,0), (2,1) and (3,1).
void cIndexImage::Line(int x1, int y1, int x2, int y2, std::uint8_t byIndex)
{
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y1 - y2 : y2 - y1;
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x1, y1, byIndex);
        if (x1 == x2 && y1 == y2)
            break;
        // Taken once, before either step: both tests must see the same error, and when both pass
        // the line moves diagonally.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void cIndexImage::FillEllipse(int x, int y, int w, int h, std::uint8_t byIndex)
{
    // Pixel centres inside the ellipse, in integer arithmetic (doubled coordinates).
    const long long rx = w, ry = h;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Doubling puts pixel centres on whole numbers: centre i lies at 2i + 1 and the middle
            // of the rectangle at w.
            const long long px = 2 * i + 1 - rx, py = 2 * j + 1 - ry;
            // The ellipse equation multiplied out to avoid division; the products are of fourth
            // degree, hence long long. In a 4 x 4 box the corner has px = py = -3, giving 288
            // against 256, so it stays empty, while px = -3, py = -1 gives 160 and is filled.
            if (px * px * ry * ry + py * py * rx * rx <= rx * rx * ry * ry)
                Set(x + i, y + j, byIndex);
        }
}

void cIndexImage::VerticalRamp(int x, int y, int w, int h, const std::vector<std::uint8_t>& vShades)
{
    // Guards the division by h and the lookup in an empty list.
    if (vShades.empty() || h <= 0)
        return;
    // As j stays below h, the index stays below the number of shades. Three shades over 8 rows
    // take 3, 3 and 2 rows from the top.
    for (int j = 0; j < h; ++j)
        FillRect(x, y + j, w, 1, vShades[static_cast<std::size_t>(j) * vShades.size() / h]);
}

// Unset dots are left alone, so the text lies over whatever was drawn before. The returned width
// includes the blank column after the last character and so equals TextWidth.
int cIndexImage::Text(int x, int y, const std::string& text, int nScale, std::uint8_t byIndex)
{
    int cx = x;
    for (char ch : text) {
        const std::uint8_t* lpRows = GlyphRows(ch);
        // 0x10 >> col walks from the leftmost dot, 0x10 at column 0, to 0x01 at column 4.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (lpRows[row] & (0x10 >> col))
                    FillRect(cx + col * nScale, y + row * nScale, nScale, nScale, byIndex);
        cx += 6 * nScale;
    }
    return cx - x;
}

// Each pixel is looked up once by its old value, so a table that exchanges two indexes works
// without a spare one. The table needs an entry for any index present in the picture.
void cIndexImage::Remap(const std::uint8_t* lpTable)
{
    for (std::uint8_t& by : m_Pixels)
        by = lpTable[by];
}

// lpPalette must hold 256 entries, as the whole table is written even if the picture uses few of
// them.
std::string cIndexImage::BmpBytes(const RGBQUAD* lpPalette) const
{
    // Rounds the width up to a multiple of 4: 5 becomes 8, and 8 stays 8. A 5 x 2 picture thus has
    // 16 pixel bytes and a file of 1078 + 16 = 1094.
    const std::uint32_t nStride = (static_cast<std::uint32_t>(m_nWidth) + 3u) & ~3u;
    const std::uint32_t nPixelBytes = nStride * static_cast<std::uint32_t>(m_nHeight);
    const std::uint32_t nOffset = 14 + 40 + 256 * 4;
    std::string s;
    s.reserve(nOffset + nPixelBytes);
    s += "BM";
    PutU32(s, nOffset + nPixelBytes);
    PutU32(s, 0);
    PutU32(s, nOffset);
    PutU32(s, 40);
    PutU32(s, static_cast<std::uint32_t>(m_nWidth));
    PutU32(s, static_cast<std::uint32_t>(m_nHeight));
    PutU16(s, 1);
    PutU16(s, 8);
    PutU32(s, BI_RGB);
    PutU32(s, nPixelBytes);
    PutU32(s, 2835);
    PutU32(s, 2835);
    PutU32(s, 256);
    PutU32(s, 256);
    for (int i = 0; i < 256; ++i) {
        s += static_cast<char>(lpPalette[i].rgbBlue);
        s += static_cast<char>(lpPalette[i].rgbGreen);
        s += static_cast<char>(lpPalette[i].rgbRed);
        s += '\0';
    }
    // The positive height in the header means the bottom row comes first, while m_Pixels starts at
    // the top, so the rows are walked backwards.
    for (int y = m_nHeight - 1; y >= 0; --y) {
        s.append(reinterpret_cast<const char*>(&m_Pixels[static_cast<std::size_t>(y) * m_nWidth]),
                 static_cast<std::size_t>(m_nWidth));
        s.append(nStride - static_cast<std::uint32_t>(m_nWidth), '\0');
    }
    return s;
}

bool cIndexImage::SaveBmp(const std::string& path, const RGBQUAD* lpPalette) const
{
    return WriteBytesToFile(path, BmpBytes(lpPalette));
}

bool WriteBytesToFile(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps Windows from expanding newline bytes inside the data. Opening empties an
    // existing file, so a later failure does not bring the old contents back.
    FILE* lpFile = std::fopen(path.c_str(), "wb");
    if (!lpFile)
        return false;
    const bool bWritten = std::fwrite(bytes.data(), 1, bytes.size(), lpFile) == bytes.size();
    // fclose stands first so that it runs even after a short write; its result counts because
    // buffered bytes may reach the disk only then.
    return std::fclose(lpFile) == 0 && bWritten;
}
