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
    NotBitmap,   // no "BM" at its start: another kind of file
    NotEightBit, // a readable header with another bit count
    Unsupported, // a compressed picture, or the old header of 12 bytes
    Damaged,     // short, no width, a table or rows beyond the file, ...
};

// Checks the headers against the file's bytes before anything is copied: the "BM" signature, an
// information header of at least 40 bytes, bit count 8, no compression, width above 0, the colour
// table (its stated count, 256 for 0, at most 256) after the information header and the rows at
// the stated offset within the file. On Ok the picture is in *lpOut; otherwise *lpOut is unchanged.
BmpParse ParseBmp8(const unsigned char* lpData, std::size_t nSize, Bmp8* lpOut);

// The bytes of the converted file: 54 header bytes (the input's, with the file size, the data
// offset 1078, the information header size 40, and an image size and colour count that match),
// the 256 table entries and the rows.
std::vector<unsigned char> BuildBmpFile(const Bmp8& bmp, const RGBQUAD* lpTable);

// Converts the pixels in place (padding bytes untouched) by the options and the target table;
// 0 when the GDI palette cannot be made.
int ConvertBmpPixels(Bmp8& bmp, const RGBQUAD* lpTarget, const BmpConvOptions& options);

// Why a file was not converted.
enum class BmpConvFailure
{
    None,
    Missing,     // the input is not there (deleted after it was listed)
    Unreadable,  // the input is there but cannot be opened or read
    TooLarge,    // the input is larger than the tool reads (256 MB)
    NotBitmap,   // BmpParse::NotBitmap
    NotEightBit, // BmpParse::NotEightBit
    Unsupported, // BmpParse::Unsupported
    Damaged,     // BmpParse::Damaged
    WriteFailed, // the output could not be written (its folder is missing, it is read-only, ...)
    SameOutput,  // an earlier file of the same run was written to the same output
    NoMemory,
};

// The box text of a failure (the paths as the reports show them): the input's "の読み込みに失敗しました！"
// with the reason line of the editor's damaged-file rule where one fits, "%s は256色ではありません！",
// or the output's "%s のオープンに失敗！". Empty for None and NoMemory (the common out-of-memory
// report tells that one).
std::string BmpConvFailureText(BmpConvFailure failure, const std::string& input, const std::string& output);

// Converts one file with the given tables and options and writes nothing on failure. The output is
// written aside and replaces its target only when complete, so a failure never leaves a half-written
// file in place of a good one and the input may be its own output. None on success.
BmpConvFailure ConvertBmpFile(const char* lpOutput, const char* lpInput, const RGBQUAD* lpTarget,
                              const RGBQUAD* lpShared, const BmpConvOptions& options);

// ConvertBmpFile with its failure told in one error box (BmpConvFailureText, or the out-of-memory
// report). 1 on success, 0 on failure.
int ConvertBmpWith(const char* lpOutput, const char* lpInput, const RGBQUAD* lpTarget, const RGBQUAD* lpShared,
                   const BmpConvOptions& options);

// The same with the editor's tables (g_SecondPalette, g_SharedPalette) and configuration.
int ConvertBmp(const char* lpOutput, const char* lpInput);

// The closing box of a run of the tool: the caption and the text with the number of files
// converted and, when some were not, their number. "変換完了！" / "変換完了" and the count when
// every file was converted.
struct BmpConvSummary
{
    std::string caption;
    std::string text;
    bool bWarning;
};
BmpConvSummary BmpConvSummaryFor(int nConverted, int nFailed);
