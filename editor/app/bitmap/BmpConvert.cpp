/*
 * Turns one 8-bit BMP file into another whose pixels use the target colour table. ConvertBmpFile
 * is the core and runs in a fixed order: read the whole file, check and unpack it with ParseBmp8,
 * renumber the pixels in place, build the output table, lay out the new file in memory and only
 * then write it. Each step reports through a BmpConvFailure value, so nothing is written after a
 * failed step. ConvertBmpWith turns that value into one error box, and ConvertBmp supplies the
 * editor's palettes and settings. The pixel step needs the input's own colour table, which is why
 * the new table is kept apart until the file is built.
 */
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
#include "project/LoadFailure.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kTableEntries = 256;
constexpr std::uint32_t kOutputDataOffset = 14 + 40 + 4 * 256;
// Files above this size are refused as unreadable (an 8-bit picture of 8192 x 8192 is 64 MB).
constexpr std::uint64_t kMaxInputBytes = 256ull << 20;

// Put directly after a path, hence the leading space. The reason texts below start with a line
// break because they follow a complete first line.
const char kNot256[] = " は256色ではありません！";
const char kOpenFailed[] = " のオープンに失敗！";
const char kReasonUnreadable[] = "\nファイルを開けません（ほかのプログラムが使っているか、読む権限がありません）。";
const char kReasonTooLarge[] = "\nファイルが大きすぎます（256MBまで）。";
const char kReasonNotBitmap[] = "\nビットマップファイル(.bmp)ではありません。";
const char kReasonUnsupported[] = "\n圧縮されたビットマップや古い形式のビットマップには対応していません。";

std::uint16_t GetLE16(const unsigned char* p)
{
    // The bytes are joined by hand, so the result depends neither on the alignment of p nor on the
    // machine's byte order.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The whole file into data; None, or why it could not be read.
BmpConvFailure ReadWholeFile(const char* lpPath, std::unique_ptr<unsigned char[]>& data, std::size_t& nSize)
{
    // Sharing is for reading only: the open fails while another program has the file open for
    // writing, and this is then reported as Unreadable.
    HANDLE h = CreateFileA(lpPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Read at once, because the attribute query below may overwrite the last error. That query
        // separates a file that is gone from one that exists but refuses to open.
        const DWORD nError = GetLastError();
        if (nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND ||
            GetFileAttributesA(lpPath) == INVALID_FILE_ATTRIBUTES)
            return BmpConvFailure::Missing;
        return BmpConvFailure::Unreadable;
    }
    BmpConvFailure failure = BmpConvFailure::None;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size) || size.QuadPart < 0) {
        failure = BmpConvFailure::Unreadable;
    } else if (static_cast<std::uint64_t>(size.QuadPart) > kMaxInputBytes) {
        failure = BmpConvFailure::TooLarge;
    } else {
        nSize = static_cast<std::size_t>(size.QuadPart);
        // An empty file still gets one byte, so a null pointer can only mean that memory ran out.
        // ParseBmp8 later judges the size of 0 as Damaged.
        data.reset(new (std::nothrow) unsigned char[nSize ? nSize : 1]);
        if (!data)
            failure = BmpConvFailure::NoMemory;
    }
    // ReadFile may deliver less than was asked for, so the loop continues from done. The size
    // limit above keeps the remaining length within a DWORD. A read of 0 bytes sets a failure,
    // which also keeps the loop from running forever.
    for (std::size_t done = 0; failure == BmpConvFailure::None && done < nSize;) {
        DWORD got = 0;
        if (!ReadFile(h, data.get() + done, static_cast<DWORD>(nSize - done), &got, nullptr))
            failure = BmpConvFailure::Unreadable;
        else if (got == 0)
            failure = BmpConvFailure::Damaged; // shorter than its size said: cut while it was read
        done += got;
    }
    // Reached on success and failure alike. The handle must be closed before the output is
    // written, since the output may replace this very file.
    CloseHandle(h);
    return failure;
}

BmpConvFailure FailureOf(BmpParse parse)
{
    switch (parse) {
    case BmpParse::Ok:
        return BmpConvFailure::None;
    case BmpParse::NotBitmap:
        return BmpConvFailure::NotBitmap;
    case BmpParse::NotEightBit:
        return BmpConvFailure::NotEightBit;
    case BmpParse::Unsupported:
        return BmpConvFailure::Unsupported;
    case BmpParse::Damaged:
        break;
    }
    return BmpConvFailure::Damaged;
}

} // namespace

BmpConvOptions BmpConvOptionsFrom(const cEditConfig& config)
{
    return {config.m_bConvTransparent, config.m_nConvTransColor, config.m_bConvReplaceLine,
            config.m_nConvLineColor, config.m_nConvReplaceColor};
}

// Examples: 0 gives 52, 5 gives 16, 100 stays 100, 230 gives 16 and 255 gives 31. Every result
// lies in 16 .. 207, so it is never negative and cannot be confused with the -1 mark in
// ConvertBmpPixels.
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
        // Entry 12 or 220 comes from the shared palette, while 9, 16, 207 and 240 come from the
        // target. MapNearestEntry gives none of the shared positions; a pixel can get one only
        // through the line replacement colour.
        const bool bShared = (i >= 10 && i <= 15) || (i >= 208 && i <= 239);
        lpOut[i] = bShared ? lpShared[i] : lpTarget[i];
    }
}

std::string BmpOutputPath(const std::string& folder, const std::string& input)
{
    std::string name = input;
    StripToFileNameInPlace(name);
    // Drops a backslash left at the front of the name, so that joining does not produce two.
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
    // The signature comes first: the rest of the header means nothing in another kind of file.
    if (!lpData || nSize == 0)
        return BmpParse::Damaged;
    // A file of the single byte "B" passes here and is then called Damaged by the size test, as a
    // bitmap that was cut short.
    if (lpData[0] != 'B' || (nSize > 1 && lpData[1] != 'M'))
        return BmpParse::NotBitmap;
    if (nSize < kFileHeaderSize + kInfoHeaderSize)
        return BmpParse::Damaged;
    const unsigned char* info = lpData + kFileHeaderSize;
    // Held in 64 bits so that the table position computed from it below cannot wrap, even for a
    // size field near 4294967295.
    const std::uint64_t nInfoSize = GetLE32(info);
    if (nInfoSize == kCoreHeaderSize)
        return BmpParse::Unsupported;
    if (nInfoSize < kInfoHeaderSize)
        return BmpParse::Damaged;
    // Tested ahead of compression, width and table, so a 24-bit picture is reported as not having
    // 256 colours whatever its other fields hold.
    if (GetLE16(info + 14) != 8)
        return BmpParse::NotEightBit;
    const std::int32_t nWidth = static_cast<std::int32_t>(GetLE32(info + 4));
    const std::int32_t nHeight = static_cast<std::int32_t>(GetLE32(info + 8));
    const std::uint32_t nCompression = GetLE32(info + 16);
    std::uint64_t nCount = GetLE32(info + 32);
    if (nCompression != BI_RGB)
        return BmpParse::Unsupported;
    if (nWidth <= 0)
        return BmpParse::Damaged;
    // In the BMP format a count of 0 stands for the full table, 256 entries at 8 bits.
    if (nCount == 0)
        nCount = kTableEntries;
    if (nCount > kTableEntries)
        return BmpParse::Damaged;
    const std::uint64_t nTablePos = kFileHeaderSize + nInfoSize;
    if (nTablePos + 4 * nCount > nSize)
        return BmpParse::Damaged;
    // Widened before the sign is turned, because the lowest 32-bit height, -2147483648, has no
    // positive 32-bit counterpart. A height of 0 gives no rows and is accepted.
    const std::uint64_t nRows = nHeight < 0 ? -static_cast<std::int64_t>(nHeight) : nHeight;
    // Rows are padded to a multiple of 4 bytes. A width of 5 gives 40 + 31 = 71, rounded down to
    // 64 bits, so 8 bytes.
    const std::uint64_t nStride = ((8ull * static_cast<std::uint64_t>(nWidth) + 31) & ~31ull) / 8;
    const std::uint64_t nOffset = GetLE32(lpData + 10);
    // The offset is tested first so that the subtraction cannot go below zero. Rows and stride are
    // each at most 2147483648, so their product fits in 64 bits.
    if (nOffset > nSize || nRows * nStride > nSize - nOffset)
        return BmpParse::Damaged;

    std::memcpy(lpOut->fileHeader, lpData, kFileHeaderSize);
    std::memcpy(lpOut->infoHeader, info, kInfoHeaderSize);
    // Entries beyond the stated count become zeros (black), so a pixel that uses one still has a
    // defined colour.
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
    // For a 4 x 4 picture the rows take 16 bytes, and the file size written below is 1078 + 16 =
    // 1094.
    const std::uint32_t nImage = static_cast<std::uint32_t>(bmp.rows.size());
    std::vector<unsigned char> out(kOutputDataOffset + bmp.rows.size());
    unsigned char* p = out.data();
    std::memcpy(p, bmp.fileHeader, kFileHeaderSize);
    PutLE32(p + 2, kOutputDataOffset + nImage);
    PutLE32(p + 10, kOutputDataOffset);
    unsigned char* info = p + kFileHeaderSize;
    std::memcpy(info, bmp.infoHeader, kInfoHeaderSize);
    // The input's header may have been longer, but only its first 40 bytes were kept, so the size
    // field has to say 40 or readers would look for the table in the wrong place.
    PutLE32(info, kInfoHeaderSize);
    // Zero is a valid image size for uncompressed pictures and is left alone; only a stated size
    // is corrected.
    if (GetLE32(info + 20) != 0)
        PutLE32(info + 20, nImage);
    // A count of 0 already means 256, which is what gets written. A smaller stated count, say 16,
    // has to become 256 because the new table is full.
    if (GetLE32(info + 32) != 0)
        PutLE32(info + 32, kTableEntries);
    // The count of important colours cannot exceed the table; 0 means that all of them matter.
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
    // Leaves before any pixel is changed. ConvertBmpFile reports this as NoMemory.
    if (!hPal)
        return 0;

    std::int32_t nLineOut = options.nLineOutColor;
    // The replacement is written into a byte, so a configured value outside 0 .. 255 must not get
    // that far. The two compared colours need no such step: out of range, they simply match no
    // pixel.
    ClampInt(&nLineOut, 0, 255);
    // The nearest entry of each input colour number, asked once (-1: not asked yet).
    int nearest[kTableEntries];
    // A picture has at most 256 distinct colour numbers, so GDI is asked at most 256 times however
    // many pixels there are.
    std::fill(nearest, nearest + kTableEntries, -1);
    for (std::uint32_t r = 0; r < bmp.nRows; ++r) {
        unsigned char* row = bmp.rows.data() + static_cast<std::size_t>(r) * bmp.nStride;
        // Stops at the width and not at the stride, which leaves the padding bytes as they were.
        for (std::int32_t x = 0; x < bmp.nWidth; ++x) {
            const int p = row[x];
            // The order decides: when the transparent and the line colour are the same number, the
            // pixel becomes 0. Both replacements skip the nearest-colour search and
            // MapNearestEntry, so the line colour is written exactly as configured.
            if (options.bTransparent && p == options.nTransColor) {
                row[x] = 0;
            } else if (options.bReplaceLine && p == options.nLineColor) {
                row[x] = static_cast<unsigned char>(nLineOut);
            } else {
                if (nearest[p] < 0) {
                    const RGBQUAD& c = bmp.table[p];
                    const UINT n = GetNearestPaletteIndex(hPal, RGB(c.rgbBlue, c.rgbGreen, c.rgbRed));
                    // A failed query counts as entry 0, which MapNearestEntry turns into 52, so
                    // the pixel does not become the transparent 0.
                    nearest[p] = MapNearestEntry(n == CLR_INVALID ? 0 : static_cast<int>(n));
                }
                row[x] = static_cast<unsigned char>(nearest[p]);
            }
        }
    }
    DeleteObject(hPal);
    return 1;
}

std::string BmpConvFailureText(BmpConvFailure failure, const std::string& input, const std::string& output)
{
    const std::string in = ShownPath(input.c_str());
    switch (failure) {
    case BmpConvFailure::None:
    // NoMemory gives no text because ConvertBmpWith reports it through ReportOutOfMemory.
    case BmpConvFailure::NoMemory:
        return "";
    case BmpConvFailure::Missing:
        return ReadFailedText(in, kReadReasonMissing);
    case BmpConvFailure::Unreadable:
        return ReadFailedText(in, kReasonUnreadable);
    case BmpConvFailure::TooLarge:
        return ReadFailedText(in, kReasonTooLarge);
    case BmpConvFailure::NotBitmap:
        return ReadFailedText(in, kReasonNotBitmap);
    case BmpConvFailure::NotEightBit:
        return in + kNot256;
    case BmpConvFailure::Unsupported:
        return ReadFailedText(in, kReasonUnsupported);
    case BmpConvFailure::Damaged:
        return ReadFailedText(in, kReadReasonDamaged);
    case BmpConvFailure::WriteFailed:
        // The one write failure, so it names the output path; the read failures name the input.
        return ShownPath(output.c_str()) + kOpenFailed + "\n" + SaveFailureReason(output.c_str()) + "。";
    case BmpConvFailure::SameOutput:
        return in + " は変換しませんでした！\n出力先 " + ShownPath(output.c_str()) +
               " には、この変換で既にほかのファイルを書き出しました。";
    }
    return "";
}

BmpConvFailure ConvertBmpFile(const char* lpOutput, const char* lpInput, const RGBQUAD* lpTarget,
                              const RGBQUAD* lpShared, const BmpConvOptions& options)
{
    std::unique_ptr<unsigned char[]> data;
    std::size_t nSize = 0;
    const BmpConvFailure read = ReadWholeFile(lpInput ? lpInput : "", data, nSize);
    if (read != BmpConvFailure::None)
        return read;
    std::unique_ptr<Bmp8> bmp(new (std::nothrow) Bmp8);
    if (!bmp)
        return BmpConvFailure::NoMemory;
    const BmpConvFailure parse = FailureOf(ParseBmp8(data.get(), nSize, bmp.get()));
    if (parse != BmpConvFailure::None)
        return parse;
    // The rows and headers now live in bmp, so the raw file is released before the output is
    // built, which lowers the peak memory for large pictures.
    data.reset();

    // Uses the input's own table in bmp for matching; the new table is only needed when the file
    // is laid out below.
    if (!ConvertBmpPixels(*bmp, lpTarget, options))
        return BmpConvFailure::NoMemory;
    RGBQUAD table[kTableEntries];
    BuildOutputTable(table, lpTarget, lpShared);
    const std::vector<unsigned char> file = BuildBmpFile(*bmp, table);
    // Written aside first: the target is replaced only by a complete file.
    if (!WriteFileReplacing(lpOutput, file.data(), file.size()))
        return BmpConvFailure::WriteFailed;
    return BmpConvFailure::None;
}

int ConvertBmpWith(const char* lpOutput, const char* lpInput, const RGBQUAD* lpTarget, const RGBQUAD* lpShared,
                   const BmpConvOptions& options)
{
    // A null path is replaced by an empty text in the message below, since a std::string cannot be
    // made from a null pointer.
    const BmpConvFailure failure = ConvertBmpFile(lpOutput, lpInput, lpTarget, lpShared, options);
    if (failure == BmpConvFailure::None)
        return 1;
    if (failure == BmpConvFailure::NoMemory)
        ReportOutOfMemory();
    else
        ShowErrorText(BmpConvFailureText(failure, lpInput ? lpInput : "", lpOutput ? lpOutput : "").c_str());
    return 0;
}

int ConvertBmp(const char* lpOutput, const char* lpInput)
{
    // The options are taken from EditConfig anew for each file, so a run has no stored copy of
    // them.
    return ConvertBmpWith(lpOutput, lpInput, g_SecondPalette, g_SharedPalette, BmpConvOptionsFrom(EditConfig));
}

BmpConvSummary BmpConvSummaryFor(int nConverted, int nFailed)
{
    const std::string converted = std::to_string(nConverted) + " 個のファイルを変換しました。";
    // With 3 converted and 1 failed, the text gives both counts and bWarning is set, which makes
    // the dialog add the warning icon. Files skipped as SameOutput are among the failed ones.
    if (nFailed <= 0)
        return {"変換完了！", "変換完了\n" + converted, false};
    return {"変換結果", converted + "\n" + std::to_string(nFailed) + " 個のファイルは変換できませんでした。", true};
}
