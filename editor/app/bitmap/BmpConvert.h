#pragma once
// The conversion of users' own 256-colour bitmaps into the project's colours: every pixel becomes
// the nearest usable entry of the target table (the colours of "bmp\plt\Palette2.bmp"), and the
// output carries that table with the entries the game animates taken from the shared palette.
// Window-free: the nearest entry is asked of a GDI palette object, the failures go to error boxes.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cEditConfig;

// The choices of the conversion tool that change the pixels.
struct BmpConvOptions
{
    int bTransparent;  // the input uses a transparent colour: pixels of nTransColor become 0
    int nTransColor;   // 0 .. 255
    int bReplaceLine;  // pixels of nLineColor become nLineOutColor
    int nLineColor;    // 0 .. 255
    int nLineOutColor; // 0 .. 255
};

// The options as the editor configuration holds them.
BmpConvOptions BmpConvOptionsFrom(const cEditConfig& config);

// The output colour number of a nearest target entry: entry 0 (transparent) gives 52, the system
// entries 1 .. 15 and the animated entries 208 .. 254 give 16, entry 255 gives 31; the art entries
// 16 .. 207 stay.
int MapNearestEntry(int nEntry);

// The colour table of every output: the target table, except entries 10 .. 15 and 208 .. 239,
// which come from the same positions of the shared palette.
void BuildOutputTable(RGBQUAD* lpOut, const RGBQUAD* lpTarget, const RGBQUAD* lpShared);

// The output path of an input: the folder and the input's file name (its text after the last
// backslash, the whole text without one) joined by one backslash; an empty folder gives the name.
std::string BmpOutputPath(const std::string& folder, const std::string& input);

// An 8-bit bitmap as the tool reads it. The rows are stored in file order (bottom-up for a positive
// height, top-down for a negative one), each nStride bytes with its padding.
struct Bmp8
{
    unsigned char fileHeader[14];
    unsigned char infoHeader[40];
    RGBQUAD table[256];   // the stated entries, then zeros
    std::int32_t nWidth;  // above 0
    std::int32_t nHeight; // as stored; a negative height is a top-down picture
    std::uint32_t nRows;  // |nHeight|
    std::uint32_t nStride;
    std::vector<unsigned char> rows;
};

// How ParseBmp8 judged a file.
enum class BmpParse
{
    Ok,
    NotEightBit, // a readable header with another bit count
    Damaged,     // short, compressed, no width, a table or rows beyond the file, ...
};

// Checks the headers against the file's bytes before anything is copied: an information header of
// at least 40 bytes, bit count 8, no compression, width above 0, the colour table (its stated
// count, 256 for 0, at most 256) after the information header and the rows at the stated offset
// within the file. On Ok the picture is in *lpOut; otherwise *lpOut is unchanged.
BmpParse ParseBmp8(const unsigned char* lpData, std::size_t nSize, Bmp8* lpOut);

// The bytes of the converted file: 54 header bytes (the input's, with the file size, the data
// offset 1078, the information header size 40, and an image size and colour count that match),
// the 256 table entries and the rows.
std::vector<unsigned char> BuildBmpFile(const Bmp8& bmp, const RGBQUAD* lpTable);

// Converts the pixels in place (padding bytes untouched) by the options and the target table;
// 0 when the GDI palette cannot be made.
int ConvertBmpPixels(Bmp8& bmp, const RGBQUAD* lpTarget, const BmpConvOptions& options);

// Converts one file with the given tables and options. Failures show an error box and write
// nothing: "%s のロードに失敗！" (input), "%s は256色ではありません！" (input), "%s のオープンに
// 失敗！" (output; also for a failed write). The output is written aside and replaces its target
// only when complete, so the input may be its own output. 1 on success, 0 on failure.
int ConvertBmpWith(const char* lpOutput, const char* lpInput, const RGBQUAD* lpTarget, const RGBQUAD* lpShared,
                   const BmpConvOptions& options);

// The same with the editor's tables (g_SecondPalette, g_SharedPalette) and configuration.
int ConvertBmp(const char* lpOutput, const char* lpInput);
