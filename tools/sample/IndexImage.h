#pragma once
// cIndexImage: an 8-bit picture in memory (one palette index per pixel, rows top to bottom) with
// the few drawing operations the sample art needs, and the writer of 8-bit BMP files.
//
// BMP file written by SaveBmp (little-endian):
//   BITMAPFILEHEADER  14 bytes  "BM", file size, 0, 0, pixel offset 1078
//   BITMAPINFOHEADER  40 bytes  width, height (positive: rows bottom to top), 1 plane, 8 bits,
//                               BI_RGB, pixel bytes, 2835 x 2835 pixels per metre, 256 colours
//   colour table      1024 bytes 256 x {blue, green, red, 0}
//   pixels            rows bottom to top, each padded with zeros to a multiple of 4 bytes
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class cIndexImage
{
public:
    cIndexImage(int nWidth, int nHeight, std::uint8_t byFill = 0);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // Pixels outside the picture are ignored when set and read as 0.
    void Set(int x, int y, std::uint8_t byIndex);
    std::uint8_t Get(int x, int y) const;
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }

    void FillRect(int x, int y, int w, int h, std::uint8_t byIndex);
    void FrameRect(int x, int y, int w, int h, std::uint8_t byIndex);
    void Line(int x1, int y1, int x2, int y2, std::uint8_t byIndex);
    // A filled ellipse inside the rectangle.
    void FillEllipse(int x, int y, int w, int h, std::uint8_t byIndex);
    // Vertical ramp: row i of the rectangle takes the index of the shade list at i * n / h.
    void VerticalRamp(int x, int y, int w, int h, const std::vector<std::uint8_t>& vShades);
    // Text in the built-in 5 x 7 capital font, each font dot nScale x nScale pixels, 6 font dots
    // per character. Lower-case letters are drawn as capitals; a character the font lacks is a
    // hollow box. Returns the width drawn in pixels.
    int Text(int x, int y, const std::string& text, int nScale, std::uint8_t byIndex);
    static int TextWidth(const std::string& text, int nScale) { return static_cast<int>(text.size()) * 6 * nScale; }
    // Swaps indexes by a 256-entry table (for recoloured copies of a drawing).
    void Remap(const std::uint8_t* lpTable);

    // Writes the picture as an 8-bit BMP with the given colour table. False when the file
    // cannot be written.
    bool SaveBmp(const std::string& path, const RGBQUAD* lpPalette) const;
    // The bytes SaveBmp writes.
    std::string BmpBytes(const RGBQUAD* lpPalette) const;

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<std::uint8_t> m_Pixels;
};

// Writes bytes to a file, replacing it. False when the file cannot be written.
bool WriteBytesToFile(const std::string& path, const std::string& bytes);
