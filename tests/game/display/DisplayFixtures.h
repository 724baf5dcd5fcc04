#pragma once
// Test pictures written as BMP bytes, and the error log of a test read back as lines.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/Log.h"
#include "tests/support/TempDir.h"

struct Rgb
{
    std::uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A bottom-up BMP of w x h at 8, 24 or 32 bits. 8 bits: the colour of each pixel is looked up in
// (and added to) a colour table of up to 256 entries, padded with entries of rgb (n, n, 0).
inline std::string MakeBmp(int w, int h, int nBits, const std::function<Rgb(int x, int y)>& colour)
{
    std::vector<Rgb> table;
    auto indexOf = [&](const Rgb& c) {
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i] == c)
                return static_cast<int>(i);
        table.push_back(c);
        return static_cast<int>(table.size() - 1);
    };
    const int nRow = ((w * nBits + 31) / 32) * 4;
    std::string pixels(static_cast<size_t>(nRow) * h, '\0');
    for (int y = 0; y < h; ++y) {
        char* row = &pixels[static_cast<size_t>(h - 1 - y) * nRow];
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            if (nBits == 8) {
                row[x] = static_cast<char>(indexOf(c));
            } else {
                char* p = row + x * (nBits / 8);
                p[0] = static_cast<char>(c.b);
                p[1] = static_cast<char>(c.g);
                p[2] = static_cast<char>(c.r);
            }
        }
    }
    std::string colours;
    if (nBits == 8) {
        for (int i = 0; i < 256; ++i) {
            const Rgb c = i < static_cast<int>(table.size()) ? table[i]
                                                             : Rgb{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), 0};
            colours += static_cast<char>(c.b);
            colours += static_cast<char>(c.g);
            colours += static_cast<char>(c.r);
            colours += '\0';
        }
    }
    auto u16 = [](std::string& s, unsigned v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string bmp = "BM";
    const std::uint32_t nOffset = 14 + 40 + static_cast<std::uint32_t>(colours.size());
    u32(bmp, nOffset + static_cast<std::uint32_t>(pixels.size()));
    u32(bmp, 0);
    u32(bmp, nOffset);
    u32(bmp, 40);
    u32(bmp, static_cast<std::uint32_t>(w));
    u32(bmp, static_cast<std::uint32_t>(h));
    u16(bmp, 1);
    u16(bmp, static_cast<unsigned>(nBits));
    u32(bmp, 0);
    u32(bmp, static_cast<std::uint32_t>(pixels.size()));
    u32(bmp, 2835);
    u32(bmp, 2835);
    u32(bmp, nBits == 8 ? 256 : 0);
    u32(bmp, 0);
    return bmp + colours + pixels;
}

inline std::string SolidBmp(int w, int h, int nBits, Rgb c)
{
    return MakeBmp(w, h, nBits, [c](int, int) { return c; });
}

// Switches the error log on into a file of its own for the life of the object.
class cErrorLogCapture
{
public:
    cErrorLogCapture() : m_Path(m_Dir.File("EC.txt")) { SetErrorLog(1, m_Path.c_str()); }
    ~cErrorLogCapture() { SetErrorLog(0, "EC_Test.txt"); }
    std::vector<std::string> Lines() const { return ReadFileLines(m_Path); }
    bool Has(const std::string& line) const
    {
        for (const std::string& l : Lines())
            if (l == line)
                return true;
        return false;
    }

private:
    cTempDir m_Dir;
    std::string m_Path;
};
