#include "editor/app/bitmap/BmpConvert.h"

// The bitmap files the tool reads and writes (Windows BMP, little-endian):
//
//   offset  size  content
//   0       14    file header: "BM", u32 file size, two u16 reserved, u32 offset of the rows
//   14      40+   information header: u32 size, i32 width, i32 height (negative: top-down),
//                 u16 planes, u16 bit count, u32 compression, u32 image size, two i32
//                 resolutions, u32 colour count (0: 256), u32 important colours
//   14+size 4n    colour table: n entries of blue, green, red, reserved
//   offset  h*s   rows, stride s = ((8 * width + 31) & ~31) / 8 bytes, one byte per pixel
//
// Written files always hold the 40-byte information header, 256 table entries and the rows at
// 1078.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "common/Bitmap.h"
#include "common/DataFile.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/Util.h"
#include "editor/app/ProjectLoad.h"
#include "project/EditConfig.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kTableEntries = 256;
constexpr std::uint32_t kOutputDataOffset = 14 + 40 + 4 * 256;
// Files above this size are refused as unreadable (an 8-bit picture of 8192 x 8192 is 64 MB).
constexpr std::uint64_t kMaxInputBytes = 256ull << 20;

const char kLoadFailed[] = "%s のロードに失敗！";
const char kNot256[] = "%s は256色ではありません！";
const char kOpenFailed[] = "%s のオープンに失敗！";

std::uint16_t GetLE16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The whole file, or false when it cannot be opened or read or is too large.
bool ReadWholeFile(const char* lpPath, std::unique_ptr<unsigned char[]>& data, std::size_t& nSize)
{
    HANDLE h = CreateFileA(lpPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(h, &size) && size.QuadPart >= 0 &&
              static_cast<std::uint64_t>(size.QuadPart) <= kMaxInputBytes;
    if (ok) {
        nSize = static_cast<std::size_t>(size.QuadPart);
        data.reset(new (std::nothrow) unsigned char[nSize ? nSize : 1]);
        ok = data != nullptr;
    }
    for (std::size_t done = 0; ok && done < nSize;) {
        DWORD got = 0;
        ok = ReadFile(h, data.get() + done, static_cast<DWORD>(nSize - done), &got, nullptr) && got > 0;
        done += got;
    }
    CloseHandle(h);
    return ok;
}

} // namespace

BmpConvOptions BmpConvOptionsFrom(const cEditConfig& config)
{
    return {config.m_bConvTransparent, config.m_nConvTransColor, config.m_bConvReplaceLine,
            config.m_nConvLineColor, config.m_nConvReplaceColor};
}

int MapNearestEntry(int nEntry)
{
    if (nEntry == 0)
        return 52;
    if (nEntry == 255)
        return 31;
    if (nEntry >= 16 && nEntry <= 207)
        return nEntry;
    return 16;
}

void BuildOutputTable(RGBQUAD* lpOut, const RGBQUAD* lpTarget, const RGBQUAD* lpShared)
{
    for (std::size_t i = 0; i < kTableEntries; ++i) {
        const bool bShared = (i >= 10 && i <= 15) || (i >= 208 && i <= 239);
        lpOut[i] = bShared ? lpShared[i] : lpTarget[i];
    }
}

std::string BmpOutputPath(const std::string& folder, const std::string& input)
{
    std::string name = input;
    StripToFileNameInPlace(name);
    if (!name.empty() && name[0] == '\\')
        name.erase(0, 1);
    if (folder.empty())
        return name;
    std::string out = folder;
    // A real trailing separator (not the second byte of a double-byte character) is kept as the
    // one backslash.
    std::string probe = folder + "x";
    StripToFileNameInPlace(probe);
    if (probe != "x")
        out += '\\';
    return out + name;
}

BmpParse ParseBmp8(const unsigned char* lpData, std::size_t nSize, Bmp8* lpOut)
{
    if (!lpData || nSize < kFileHeaderSize + kInfoHeaderSize)
        return BmpParse::Damaged;
    const unsigned char* info = lpData + kFileHeaderSize;
    const std::uint64_t nInfoSize = GetLE32(info);
    if (nInfoSize < kInfoHeaderSize)
        return BmpParse::Damaged;
    if (GetLE16(info + 14) != 8)
        return BmpParse::NotEightBit;
    const std::int32_t nWidth = static_cast<std::int32_t>(GetLE32(info + 4));
    const std::int32_t nHeight = static_cast<std::int32_t>(GetLE32(info + 8));
    const std::uint32_t nCompression = GetLE32(info + 16);
    std::uint64_t nCount = GetLE32(info + 32);
    if (nCompression != BI_RGB || nWidth <= 0)
        return BmpParse::Damaged;
    if (nCount == 0)
        nCount = kTableEntries;
    if (nCount > kTableEntries)
        return BmpParse::Damaged;
    const std::uint64_t nTablePos = kFileHeaderSize + nInfoSize;
    if (nTablePos + 4 * nCount > nSize)
        return BmpParse::Damaged;
    const std::uint64_t nRows = nHeight < 0 ? -static_cast<std::int64_t>(nHeight) : nHeight;
    const std::uint64_t nStride = ((8ull * static_cast<std::uint64_t>(nWidth) + 31) & ~31ull) / 8;
    const std::uint64_t nOffset = GetLE32(lpData + 10);
    if (nOffset > nSize || nRows * nStride > nSize - nOffset)
        return BmpParse::Damaged;

    std::memcpy(lpOut->fileHeader, lpData, kFileHeaderSize);
    std::memcpy(lpOut->infoHeader, info, kInfoHeaderSize);
    std::memset(lpOut->table, 0, sizeof(lpOut->table));
    std::memcpy(lpOut->table, lpData + nTablePos, static_cast<std::size_t>(4 * nCount));
    lpOut->nWidth = nWidth;
    lpOut->nHeight = nHeight;
    lpOut->nRows = static_cast<std::uint32_t>(nRows);
    lpOut->nStride = static_cast<std::uint32_t>(nStride);
    lpOut->rows.assign(lpData + nOffset, lpData + nOffset + nRows * nStride);
    return BmpParse::Ok;
}

std::vector<unsigned char> BuildBmpFile(const Bmp8& bmp, const RGBQUAD* lpTable)
{
    const std::uint32_t nImage = static_cast<std::uint32_t>(bmp.rows.size());
    std::vector<unsigned char> out(kOutputDataOffset + bmp.rows.size());
    unsigned char* p = out.data();
    std::memcpy(p, bmp.fileHeader, kFileHeaderSize);
    PutLE32(p + 2, kOutputDataOffset + nImage);
    PutLE32(p + 10, kOutputDataOffset);
    unsigned char* info = p + kFileHeaderSize;
    std::memcpy(info, bmp.infoHeader, kInfoHeaderSize);
    PutLE32(info, kInfoHeaderSize);
    if (GetLE32(info + 20) != 0)
        PutLE32(info + 20, nImage);
    if (GetLE32(info + 32) != 0)
        PutLE32(info + 32, kTableEntries);
    if (GetLE32(info + 36) > kTableEntries)
        PutLE32(info + 36, 0);
    std::memcpy(p + kFileHeaderSize + kInfoHeaderSize, lpTable, 4 * kTableEntries);
    if (!bmp.rows.empty())
        std::memcpy(p + kOutputDataOffset, bmp.rows.data(), bmp.rows.size());
    return out;
}

int ConvertBmpPixels(Bmp8& bmp, const RGBQUAD* lpTarget, const BmpConvOptions& options)
{
    // The palette holds each table entry byte for byte with blue in the red place and red in the
    // blue place; the input colours are formed the same way, so the comparison is a fair one.
    alignas(LOGPALETTE) unsigned char buffer[offsetof(LOGPALETTE, palPalEntry) + kTableEntries * sizeof(PALETTEENTRY)];
    LOGPALETTE* lpPal = reinterpret_cast<LOGPALETTE*>(buffer);
    lpPal->palVersion = 0x300;
    lpPal->palNumEntries = kTableEntries;
    PALETTEENTRY* entries = reinterpret_cast<PALETTEENTRY*>(buffer + offsetof(LOGPALETTE, palPalEntry));
    for (std::size_t i = 0; i < kTableEntries; ++i)
        entries[i] = {lpTarget[i].rgbBlue, lpTarget[i].rgbGreen, lpTarget[i].rgbRed, lpTarget[i].rgbReserved};
    HPALETTE hPal = CreatePalette(lpPal);
    if (!hPal)
        return 0;

    std::int32_t nLineOut = options.nLineOutColor;
    ClampInt(&nLineOut, 0, 255);
    // The nearest entry of each input colour number, asked once (-1: not asked yet).
    int nearest[kTableEntries];
    std::fill(nearest, nearest + kTableEntries, -1);
    for (std::uint32_t r = 0; r < bmp.nRows; ++r) {
        unsigned char* row = bmp.rows.data() + static_cast<std::size_t>(r) * bmp.nStride;
        for (std::int32_t x = 0; x < bmp.nWidth; ++x) {
            const int p = row[x];
            if (options.bTransparent && p == options.nTransColor) {
                row[x] = 0;
            } else if (options.bReplaceLine && p == options.nLineColor) {
                row[x] = static_cast<unsigned char>(nLineOut);
            } else {
                if (nearest[p] < 0) {
                    const RGBQUAD& c = bmp.table[p];
                    const UINT n = GetNearestPaletteIndex(hPal, RGB(c.rgbBlue, c.rgbGreen, c.rgbRed));
                    nearest[p] = MapNearestEntry(n == CLR_INVALID ? 0 : static_cast<int>(n));
                }
                row[x] = static_cast<unsigned char>(nearest[p]);
            }
        }
    }
    DeleteObject(hPal);
    return 1;
}

int ConvertBmpWith(const char* lpOutput, const char* lpInput, const RGBQUAD* lpTarget, const RGBQUAD* lpShared,
                   const BmpConvOptions& options)
{
    const char* lpIn = lpInput ? lpInput : "";
    const char* lpOut = lpOutput ? lpOutput : "";
    std::unique_ptr<unsigned char[]> data;
    std::size_t nSize = 0;
    if (!ReadWholeFile(lpIn, data, nSize)) {
        ShowError(kLoadFailed, lpIn);
        return 0;
    }
    std::unique_ptr<Bmp8> bmp(new (std::nothrow) Bmp8);
    if (!bmp) {
        ReportOutOfMemory();
        return 0;
    }
    switch (ParseBmp8(data.get(), nSize, bmp.get())) {
    case BmpParse::Ok:
        break;
    case BmpParse::NotEightBit:
        ShowError(kNot256, lpIn);
        return 0;
    case BmpParse::Damaged:
        ShowError(kLoadFailed, lpIn);
        return 0;
    }
    data.reset();

    if (!ConvertBmpPixels(*bmp, lpTarget, options)) {
        ReportOutOfMemory();
        return 0;
    }
    RGBQUAD table[kTableEntries];
    BuildOutputTable(table, lpTarget, lpShared);
    const std::vector<unsigned char> file = BuildBmpFile(*bmp, table);
    if (!WriteFileReplacing(lpOut, file.data(), file.size())) {
        ShowError(kOpenFailed, lpOut);
        return 0;
    }
    return 1;
}

int ConvertBmp(const char* lpOutput, const char* lpInput)
{
    return ConvertBmpWith(lpOutput, lpInput, g_SecondPalette, g_SharedPalette, BmpConvOptionsFrom(EditConfig));
}
