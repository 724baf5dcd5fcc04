// BMP file layout (little endian):
//   file header  14 bytes: "BM", u32 file size, u32 reserved, u32 offset of the pixels
//   info header  u32 header size (40 or more), i32 width, i32 height (negative: rows top-down),
//                u16 planes, u16 bits per pixel, u32 compression, u32 image size,
//                i32 x and y resolution, u32 colours used, u32 important colours
//   (three u32 colour masks after a 40-byte header when the compression is BI_BITFIELDS)
//   colour table: colours used x 4 bytes (blue, green, red, reserved)
//   pixels at the offset: rows padded to 4 bytes, bottom row first unless top-down
// Files come from users' projects: every field is checked against the file's size before
// anything is allocated or read. Accepted: 8, 24 and 32 bits, uncompressed (32 bits also with
// colour masks, read as blue, green, red, unused).
#include "common/Bitmap.h"

#include <shlwapi.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "common/MsgBox.h"

RGBQUAD g_SharedPalette[256];

const char kReadReasonMissing[] = "\nファイルが見つかりません。";
const char kReadReasonDamaged[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";

namespace {
int s_TransparentIndex = 0;
int s_MaskIndex = 0;
std::uint8_t s_TransparentColour[3] = {0, 0, 0}; // blue, green, red

const char kCannotRead[] = "%s が読み込めません！%s";
const char kFailed[] = "%s の読み込みに失敗しました！%s";
const char kReasonFormat[] = "\n256色と24bit色以外の形式には対応していません。";

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kCoreHeaderSize = 12;

// Largest pixel block of one DIB (the DIB section's own limit is near 2 GiB).
constexpr std::uint64_t kMaxImageBytes = 0x7FFFFFFF;

std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift; as an int, a top byte of 0x80 or more would
// be shifted into the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Rounds a row up to whole 32-bit units. Five pixels at 24 bits are 120 bits: (120 + 31) / 32 = 4
// units, so 16 bytes for 15 bytes of colour. The arithmetic is 64-bit so that a huge width from a
// file cannot wrap.
std::uint64_t RowBytes(std::uint64_t nWidth, int nBits)
{
    return ((nWidth * static_cast<std::uint64_t>(nBits) + 31) / 32) * 4;
}

// The result of checking a BMP file's headers against the size of the file.
enum class BmpCheck
{
    Ok,
    Damaged,
    Unsupported,
};

struct BmpLayout
{
    int nWidth;
    int nHeight; // rows, always positive
    bool bTopDown;
    int nBits;
    std::uint32_t nPixelOffset;
    std::uint32_t nRowBytes;
};

// Judges the first 54 bytes of a file against its size and fills lpOut only when the answer is Ok.
// The format tests come before the range tests, so a picture of an unaccepted depth or compression
// is reported as Unsupported even if its other fields are bad too.
BmpCheck CheckBmpHeaders(const std::uint8_t* lpHead, std::uint64_t nFileSize, BmpLayout* lpOut)
{
    if (nFileSize < kFileHeaderSize + kInfoHeaderSize || lpHead[0] != 'B' || lpHead[1] != 'M')
        return BmpCheck::Damaged;
    const std::uint8_t* info = lpHead + kFileHeaderSize;
    const std::uint32_t nOffset = ReadU32(lpHead + 10);
    const std::uint32_t nInfoSize = ReadU32(info);
    const std::int32_t nWidth = static_cast<std::int32_t>(ReadU32(info + 4));
    const std::int32_t nHeight = static_cast<std::int32_t>(ReadU32(info + 8));
    const int nBits = ReadU16(info + 14);
    const std::uint32_t nCompression = ReadU32(info + 16);
    const std::uint32_t nColours = ReadU32(info + 32);

    if (nInfoSize == kCoreHeaderSize)
        return BmpCheck::Unsupported; // the old core header
    if (nInfoSize < kInfoHeaderSize)
        return BmpCheck::Damaged;
    if (nBits != 8 && nBits != 24 && nBits != 32)
        return BmpCheck::Unsupported;
    const bool bMasks = nCompression == BI_BITFIELDS && nBits == 32;
    if (nCompression != BI_RGB && !bMasks)
        return BmpCheck::Unsupported;

    // INT32_MIN is refused because its row count, 2147483648, does not fit the int that BmpLayout
    // keeps. With it gone, the largest product of row bytes and rows below still fits 64 bits.
    if (nWidth <= 0 || nHeight == 0 || nHeight == INT32_MIN || nColours > 256)
        return BmpCheck::Damaged;
    const std::uint64_t nRows = nHeight < 0 ? -static_cast<std::int64_t>(nHeight) : nHeight;
    const std::uint64_t nRowBytes = RowBytes(static_cast<std::uint64_t>(nWidth), nBits);
    const std::uint64_t nPixelBytes = nRowBytes * nRows;
    // End of everything in front of the pixels. An 8-bit file with a 40-byte header and 256
    // counted colours gives 14 + 40 + 1024 = 1078, so its pixel offset must be at least 1078. The
    // 12 mask bytes count only after a 40-byte header, since a longer one already includes them in
    // its size.
    const std::uint64_t nTableEnd =
        kFileHeaderSize + std::uint64_t{nInfoSize} + (bMasks && nInfoSize == kInfoHeaderSize ? 12 : 0) +
        std::uint64_t{nColours} * 4;
    if (nPixelBytes > kMaxImageBytes || nTableEnd > nOffset ||
        std::uint64_t{nOffset} + nPixelBytes > nFileSize)
        return BmpCheck::Damaged;

    lpOut->nWidth = nWidth;
    lpOut->nHeight = static_cast<int>(nRows);
    lpOut->bTopDown = nHeight < 0;
    lpOut->nBits = nBits;
    lpOut->nPixelOffset = nOffset;
    // The cast loses nothing: there is at least one row, and the whole pixel block was held to
    // kMaxImageBytes.
    lpOut->nRowBytes = static_cast<std::uint32_t>(nRowBytes);
    return BmpCheck::Ok;
}

// Size of an open file, restoring the position to the start; -1 when it cannot be told.
std::int64_t FileSize(FILE* fp)
{
    if (_fseeki64(fp, 0, SEEK_END) != 0)
        return -1;
    const std::int64_t n = _ftelli64(fp);
    if (_fseeki64(fp, 0, SEEK_SET) != 0)
        return -1;
    return n;
}

// Closes the file on whichever return the owning function takes. It must not be copied, or the
// same FILE would be closed twice.
struct FileCloser
{
    FILE* fp;
    ~FileCloser()
    {
        if (fp)
            fclose(fp);
    }
};

// The headers of an open BMP file checked against the file's size.
BmpCheck ReadBmpHeaders(FILE* fp, BmpLayout* lpOut)
{
    const std::int64_t nFileSize = FileSize(fp);
    std::uint8_t head[kFileHeaderSize + kInfoHeaderSize];
    // The comparison is signed so that the -1 of FileSize counts as too short instead of turning
    // into a huge unsigned size. The file is left just behind the 54 bytes, so callers seek before
    // they read pixels.
    if (nFileSize < static_cast<std::int64_t>(sizeof(head)) || std::fread(head, 1, sizeof(head), fp) != sizeof(head))
        return BmpCheck::Damaged;
    return CheckBmpHeaders(head, static_cast<std::uint64_t>(nFileSize), lpOut);
}

// The error box of a picture that cannot be read: what is wrong with the file, as BmpFailureReason
// tells it (a missing file, or one that reads but cannot be made into an image, "が読み込めません").
void ShowLoadFailure(const char* lpPath)
{
    const std::string reason = BmpFailureReason(lpPath);
    if (reason.empty() || reason == kReadReasonMissing)
        ShowError(kCannotRead, lpPath, reason.c_str());
    else
        ShowError(kFailed, lpPath, reason.c_str());
}

bool SameColour(const std::uint8_t* p, const std::uint8_t* key)
{
    return p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
}
} // namespace

std::string ReadFailedText(const std::string& path, const char* lpReason)
{
    return path + " の読み込みに失敗しました！" + (lpReason ? lpReason : "");
}

// The members must be nulled before anything else runs, because Create and Destroy free whatever
// handles they find.
cBitmap::cBitmap()
{
    Clear();
}

cBitmap::~cBitmap()
{
    Destroy();
}

// Takes over the handles as raw bytes and then makes the source forget them, so that each one is
// freed once. This holds only while the members are plain handles, pointers and numbers; a member
// that manages its own memory would need a real move.
cBitmap::cBitmap(cBitmap&& other) noexcept
{
    std::memcpy(static_cast<void*>(this), &other, sizeof(cBitmap));
    other.Clear();
}

cBitmap& cBitmap::operator=(cBitmap&& other) noexcept
{
    if (this != &other) {
        Destroy();
        std::memcpy(static_cast<void*>(this), &other, sizeof(cBitmap));
        other.Clear();
    }
    return *this;
}

// Forgets the handles without freeing them. It is meant for a new object or one whose handles have
// passed to another owner; elsewhere call Destroy, or the GDI objects leak. A new member has to be
// reset here as well.
void cBitmap::Clear()
{
    m_hDC = nullptr;
    m_hBmp = nullptr;
    m_hOldBmp = nullptr;
    std::memset(&m_BmpInfo, 0, sizeof(m_BmpInfo));
    m_lpBits = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_hFont = nullptr;
    m_hMaskDC = nullptr;
    m_hMaskBmp = nullptr;
    m_hOldMaskBmp = nullptr;
    m_lpMaskBits = nullptr;
    m_hPen = nullptr;
    m_hOldPen = nullptr;
}

namespace {
// One DIB section selected into a new memory DC; false (nothing left behind) on failure.
bool MakeDib(int w, int h, int nBits, HDC* lpDC, HBITMAP* lpBmp, HGDIOBJ* lpOld, std::uint8_t** lpBits)
{
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } info;
    std::memset(&info, 0, sizeof(info));
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = w;
    // A negative height makes the section top-down, so row 0 of the pixel memory is the top row.
    // The loading and mask code index rows on that basis.
    info.header.biHeight = -h;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(nBits);
    info.header.biCompression = BI_RGB;
    // The palette is copied when the section is made, so loading another shared palette later does
    // not recolour this one. Entries 0 and 255 are forced to black and white whatever the palette
    // holds, as the white fill in Create and the value 255 in masks depend on them.
    if (nBits == 8) {
        info.header.biClrUsed = 256;
        std::memcpy(info.colours, g_SharedPalette, sizeof(info.colours));
        info.colours[0] = RGBQUAD{0, 0, 0, 0};
        info.colours[255] = RGBQUAD{255, 255, 255, 0};
    }
    void* lpPixels = nullptr;
    HBITMAP hBmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &lpPixels, nullptr, 0);
    if (!hBmp || !lpPixels) {
        if (hBmp)
            DeleteObject(hBmp);
        return false;
    }
    HDC hDC = CreateCompatibleDC(nullptr);
    if (!hDC) {
        DeleteObject(hBmp);
        return false;
    }
    *lpOld = SelectObject(hDC, hBmp);
    *lpDC = hDC;
    *lpBmp = hBmp;
    *lpBits = static_cast<std::uint8_t*>(lpPixels);
    return true;
}

// The old object goes back into the DC first, because GDI does not delete a bitmap properly while
// it is selected. The handles are nulled at the end, which makes a second call do nothing.
void FreeDib(HDC* lpDC, HBITMAP* lpBmp, HGDIOBJ* lpOld, std::uint8_t** lpBits)
{
    if (*lpDC) {
        if (*lpOld)
            SelectObject(*lpDC, *lpOld);
        DeleteDC(*lpDC);
    }
    if (*lpBmp)
        DeleteObject(*lpBmp);
    *lpDC = nullptr;
    *lpBmp = nullptr;
    *lpOld = nullptr;
    *lpBits = nullptr;
}
} // namespace

// Replaces the picture and, with bMask, adds a second section of the same size and depth. The old
// picture is released before the arguments are checked, so a refused call leaves the bitmap empty.
// The font survives.
int cBitmap::Create(int w, int h, int nBits, int bMask)
{
    // The pen goes first, while the DC it is selected into still exists.
    ReleasePen();
    Release();
    if (w <= 0 || h <= 0 || (nBits != 8 && nBits != 24 && nBits != 32))
        return 0;
    // 30000 x 20000 pixels at 32 bits need 120000 x 20000 = 2400000000 bytes, which is over the
    // limit of 2147483647 and is refused before GDI is asked.
    if (RowBytes(static_cast<std::uint64_t>(w), nBits) * static_cast<std::uint64_t>(h) > kMaxImageBytes)
        return 0;
    if (!MakeDib(w, h, nBits, &m_hDC, &m_hBmp, &m_hOldBmp, &m_lpBits))
        return 0;
    if (bMask && !MakeDib(w, h, nBits, &m_hMaskDC, &m_hMaskBmp, &m_hOldMaskBmp, &m_lpMaskBits)) {
        Release();
        return 0;
    }
    GetObjectA(m_hBmp, sizeof(m_BmpInfo), &m_BmpInfo);
    // White: index 255 of the 8-bit table, all colour bytes 255 at 24 and 32 bits.
    std::memset(m_lpBits, 0xFF, static_cast<std::size_t>(m_BmpInfo.bmWidthBytes) * h);
    m_nWidth = w;
    m_nHeight = h;
    return 1;
}

// Frees picture and mask but neither pen nor font. Callers run ReleasePen beforehand, since the
// pen has to leave the DC before the DC is deleted.
void cBitmap::Release()
{
    FreeDib(&m_hMaskDC, &m_hMaskBmp, &m_hOldMaskBmp, &m_lpMaskBits);
    FreeDib(&m_hDC, &m_hBmp, &m_hOldBmp, &m_lpBits);
    std::memset(&m_BmpInfo, 0, sizeof(m_BmpInfo));
    m_nWidth = 0;
    m_nHeight = 0;
}

void cBitmap::Destroy()
{
    ReleasePen();
    Release();
    if (m_hFont)
        DeleteObject(m_hFont);
    m_hFont = nullptr;
}

// Moves picture and mask over while this bitmap keeps its own font. The other bitmap must hold no
// pen or font, because the closing Clear would drop those handles without freeing them.
void cBitmap::TakeImage(cBitmap& other)
{
    ReleasePen();
    Release();
    m_hDC = other.m_hDC;
    m_hBmp = other.m_hBmp;
    m_hOldBmp = other.m_hOldBmp;
    m_BmpInfo = other.m_BmpInfo;
    m_lpBits = other.m_lpBits;
    m_nWidth = other.m_nWidth;
    m_nHeight = other.m_nHeight;
    m_hMaskDC = other.m_hMaskDC;
    m_hMaskBmp = other.m_hMaskBmp;
    m_hOldMaskBmp = other.m_hOldMaskBmp;
    m_lpMaskBits = other.m_lpMaskBits;
    other.Clear();
}

int cBitmap::LoadFile(const char* lpPath, int nBits, int bMask, int nMirrorW, int nMirrorH, int nWidth,
                      int nHeight)
{
    BitmapLoadDesc desc;
    std::memset(&desc, 0, sizeof(desc));
    lstrcpynA(desc.szPath, lpPath ? lpPath : "", sizeof(desc.szPath));
    desc.nBits = nBits;
    desc.bMask = bMask;
    desc.nMirrorW = nMirrorW;
    desc.nMirrorH = nMirrorH;
    desc.nWidth = nWidth;
    desc.nHeight = nHeight;
    return Load(desc);
}

// Builds the picture in a local bitmap and hands it over at the very end, so a failed load leaves
// the present picture as it was. The path "E" names no file: it gives a white bitmap of the
// requested size and depth. For a real file the size and depth come from its headers, and those
// fields of desc are not used.
int cBitmap::Load(const BitmapLoadDesc& desc)
{
    const char* lpPath = desc.szPath;
    cBitmap image;
    if (std::strcmp(lpPath, "E") == 0) {
        if (!image.Create(desc.nWidth, desc.nHeight, desc.nBits, desc.bMask)) {
            ShowError(kCannotRead, lpPath, "");
            return 0;
        }
        TakeImage(image);
        return 1;
    }

    FILE* fp = std::fopen(lpPath, "rb");
    if (!fp) {
        ShowLoadFailure(lpPath);
        return 0;
    }
    FileCloser closer{fp};
    BmpLayout layout;
    // Rows are read straight into the section's memory, so its pitch must equal the row size
    // worked out from the file; otherwise the rows would land shifted.
    if (ReadBmpHeaders(fp, &layout) != BmpCheck::Ok ||
        !image.Create(layout.nWidth, layout.nHeight, layout.nBits, desc.bMask) ||
        image.Pitch() != static_cast<int>(layout.nRowBytes) ||
        _fseeki64(fp, layout.nPixelOffset, SEEK_SET) != 0) {
        ShowLoadFailure(lpPath);
        return 0;
    }
    for (int i = 0; i < layout.nHeight; ++i) {
        // Bottom-up files deliver the last row first: with three rows, i = 0, 1, 2 fills rows 2,
        // 1, 0.
        const int nRow = layout.bTopDown ? i : layout.nHeight - 1 - i;
        if (std::fread(image.m_lpBits + static_cast<std::size_t>(nRow) * layout.nRowBytes, 1,
                       layout.nRowBytes, fp) != layout.nRowBytes) {
            ShowLoadFailure(lpPath);
            return 0;
        }
    }

    // The order matters. Mirroring before BuildMask turns the mask along with the picture, and the
    // key colour may be blackened only after BuildMask has searched for it.
    image.MirrorCells(desc.nMirrorW, desc.nMirrorH);
    if (image.m_lpMaskBits)
        image.BuildMask();
    // Pixels of the key colour become black so that the OR pass of a masked Blt adds nothing where
    // the mask keeps the background. This is done at 24 and 32 bits, with or without a mask.
    if (layout.nBits != 8) {
        const int nBytes = layout.nBits / 8;
        for (int y = 0; y < image.m_nHeight; ++y) {
            std::uint8_t* p = image.m_lpBits + static_cast<std::size_t>(y) * image.Pitch();
            for (int x = 0; x < image.m_nWidth; ++x, p += nBytes)
                if (SameColour(p, s_TransparentColour))
                    p[0] = p[1] = p[2] = 0;
        }
    }
    TakeImage(image);
    return 1;
}

// Turns each cell of the picture in place; an extent of 0 or less means no turning along that
// axis. With a width of 64 and cells of 32, the second cell has x = 32 and is drawn from dx = 63
// with width -32. Pixels beyond the last whole cell stay as they are: a width of 70 leaves the
// last 6 columns alone.
void cBitmap::MirrorCells(int nCellW, int nCellH)
{
    if (nCellW < 0)
        nCellW = 0;
    if (nCellH < 0)
        nCellH = 0;
    if (!nCellW && !nCellH)
        return;
    // A negative extent draws a turned image; the turned cell starts at its last pixel.
    const int nCols = nCellW ? m_nWidth / nCellW : 1;
    const int nRows = nCellH ? m_nHeight / nCellH : 1;
    const int w = nCellW ? nCellW : m_nWidth;
    const int h = nCellH ? nCellH : m_nHeight;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nCols; ++c) {
            const int x = c * w;
            const int y = r * h;
            const int dx = nCellW ? x + w - 1 : x;
            const int dw = nCellW ? -w : w;
            const int dy = nCellH ? y + h - 1 : y;
            const int dh = nCellH ? -h : h;
            ::StretchBlt(m_hDC, dx, dy, dw, dh, m_hDC, x, y, w, h, SRCCOPY);
        }
    }
    // GDI may still be holding back the drawing. It has to be finished before the pixel memory is
    // read directly, as Load does next.
    GdiFlush();
}

// Derives the mask from the picture: white where a pixel has the key, and black, or s_MaskIndex at
// 8 bits, elsewhere. Create must have made the mask section, which then has the same pitch as the
// picture. The keys are read now, so changing them later does not affect this mask.
void cBitmap::BuildMask()
{
    GdiFlush();
    const int nPitch = Pitch();
    std::memcpy(m_lpMaskBits, m_lpBits, static_cast<std::size_t>(nPitch) * m_nHeight);
    const int nBytes = BitCount() / 8;
    for (int y = 0; y < m_nHeight; ++y) {
        // The pointer is set anew for each row because rows can end in padding: 5 pixels at 24
        // bits use 15 of 16 bytes.
        std::uint8_t* p = m_lpMaskBits + static_cast<std::size_t>(y) * nPitch;
        for (int x = 0; x < m_nWidth; ++x, p += nBytes) {
            if (nBytes == 1) {
                *p = *p == s_TransparentIndex ? 255 : static_cast<std::uint8_t>(s_MaskIndex);
            } else {
                const std::uint8_t v = SameColour(p, s_TransparentColour) ? 255 : 0;
                p[0] = p[1] = p[2] = v;
            }
        }
    }
}

// Draws with transparency in two passes. The AND pass keeps the target under white mask pixels and
// clears it under black ones, then the OR pass puts the picture into the cleared places. For one
// colour byte: 0x5A AND 0xFF OR 0x00 stays 0x5A, while 0x5A AND 0x00 OR 0xC3 becomes 0xC3. The
// result is that of the second pass alone.
BOOL cBitmap::Blt(int x, int y, int w, int h, const cBitmap& src, int sx, int sy, int bNoMask)
{
    if (!m_hDC || !src.m_hDC)
        return FALSE;
    if (src.m_hMaskDC && !bNoMask) {
        BitBlt(m_hDC, x, y, w, h, src.m_hMaskDC, sx, sy, SRCAND);
        return BitBlt(m_hDC, x, y, w, h, src.m_hDC, sx, sy, SRCPAINT);
    }
    return BitBlt(m_hDC, x, y, w, h, src.m_hDC, sx, sy, SRCCOPY);
}

// The same two passes as Blt. Mask and picture are scaled with identical rectangles so that their
// edges stay aligned.
BOOL cBitmap::StretchBlt(int x, int y, int w, int h, const cBitmap& src, int sx, int sy, int sw, int sh,
                         int bNoMask)
{
    if (!m_hDC || !src.m_hDC)
        return FALSE;
    if (src.m_hMaskDC && !bNoMask) {
        ::StretchBlt(m_hDC, x, y, w, h, src.m_hMaskDC, sx, sy, sw, sh, SRCAND);
        return ::StretchBlt(m_hDC, x, y, w, h, src.m_hDC, sx, sy, sw, sh, SRCPAINT);
    }
    return ::StretchBlt(m_hDC, x, y, w, h, src.m_hDC, sx, sy, sw, sh, SRCCOPY);
}

// Fills by drawing one line per row, starting at row 0. LineTo leaves out its end point, so nRight
// is the first column not painted. The pen stays selected afterwards, and later lines use this
// colour until the pen is changed.
void cBitmap::FillRows(int x, int nRight, int nRows, COLORREF colour)
{
    SetPen(PS_SOLID, 1, colour);
    for (int i = 0; i < nRows; ++i) {
        MoveToEx(m_hDC, x, i, nullptr);
        LineTo(m_hDC, nRight, i);
    }
}

void cBitmap::Fill(COLORREF colour)
{
    FillRows(0, m_nWidth, m_nHeight, colour);
}

void cBitmap::FillRgb(const RGBQUAD& entry)
{
    Fill(RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
}

// The bitmap owns the returned font, so the caller must not delete it. A failed call keeps the
// earlier font. The earlier one can be deleted here because TextOut selects the font only while it
// draws.
HFONT cBitmap::CreateFont(const char* lpFace, int nWidth, int nHeight)
{
    HFONT hFont = ::CreateFontA(nHeight, nWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, lpFace);
    if (hFont) {
        if (m_hFont)
            DeleteObject(m_hFont);
        m_hFont = hFont;
    }
    return hFont;
}

void cBitmap::TextOut(int x, int y, const char* lpText, COLORREF colour, int nBkMode)
{
    if (!m_hDC || !lpText)
        return;
    SetTextColor(m_hDC, colour);
    SetBkMode(m_hDC, nBkMode);
    HGDIOBJ hOldFont = m_hFont ? SelectObject(m_hDC, m_hFont) : nullptr;
    for (const char* p = lpText;; y += 20) {
        const int n = LineLength(p);
        ::TextOutA(m_hDC, x, y, p, n);
        if (p[n] != '\n')
            break;
        p += n + 1;
    }
    if (hOldFont)
        SelectObject(m_hDC, hOldFont);
}

void cBitmap::TextOutF(int x, int y, const char* lpFormat, ...)
{
    char text[256];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(text, sizeof(text), lpFormat, args);
    va_end(args);
    TextOut(x, y, text, RGB(255, 255, 255), TRANSPARENT);
}

// Makes a pen, owned by the bitmap, the current one and remembers the pen it displaces. The
// earlier pen is released first, so that the remembered one is the DC's own and not a deleted pen.
// When creation fails, no pen is held.
int cBitmap::SetPen(int nStyle, int nWidth, COLORREF colour)
{
    ReleasePen();
    HPEN hPen = CreatePen(nStyle, nWidth, colour);
    if (!hPen)
        return 0;
    m_hPen = hPen;
    m_hOldPen = m_hDC ? SelectObject(m_hDC, hPen) : nullptr;
    if (nStyle == PS_DOT && m_hDC)
        SetBkMode(m_hDC, TRANSPARENT);
    return 1;
}

// The DC gets its old pen back before the deletion, as GDI does not free a pen that is still
// selected. Answers 0 when there was nothing to release.
int cBitmap::ReleasePen()
{
    if (!m_hPen)
        return 0;
    if (m_hDC && m_hOldPen)
        SelectObject(m_hDC, m_hOldPen);
    DeleteObject(m_hPen);
    m_hPen = nullptr;
    m_hOldPen = nullptr;
    return 1;
}

// LineTo does not draw its end point, so (x2, y2) itself stays unpainted.
void cBitmap::Line(int x1, int y1, int x2, int y2)
{
    MoveToEx(m_hDC, x1, y1, nullptr);
    LineTo(m_hDC, x2, y2);
}

// The sides run along x + w and y + h, so the outline covers one pixel more than w by h: a frame
// of 10 by 5 at the origin touches columns 0 to 10 and rows 0 to 5. Each side starts on the corner
// the previous one left out.
void cBitmap::Frame(int x, int y, int w, int h)
{
    MoveToEx(m_hDC, x, y, nullptr);
    LineTo(m_hDC, x + w, y);
    LineTo(m_hDC, x + w, y + h);
    LineTo(m_hDC, x, y + h);
    LineTo(m_hDC, x, y);
}

// Replaces any pen set before and leaves none set at the end. Cell sizes of zero or less are
// refused before they are divided by.
void cBitmap::Grid(int x, int y, int w, int h, int nCellW, int nCellH, COLORREF colour)
{
    if (nCellW <= 0 || nCellH <= 0)
        return;
    SetPen(PS_SOLID, 1, colour);
    for (int i = 0; i <= w / nCellW; ++i)
        Line(x + i * nCellW, y, x + i * nCellW, y + h);
    // With w = 64 and cells of 32, the loop draws at offsets 0, 32 and 64, the last of them just
    // outside the area. This extra line at offset 63 closes the grid on its last inner column; the
    // one after the next loop does the same for the rows.
    Line(x + w - 1, y, x + w - 1, y + h);
    for (int i = 0; i <= h / nCellH; ++i)
        Line(x, y + i * nCellH, x + w, y + i * nCellH);
    Line(x, y + h - 1, x + w, y + h - 1);
    ReleasePen();
}

// Copies a file's colour table to lpOut, which needs room for up to 256 entries. A depth without a
// palette, such as 24 bits, also answers 1 but leaves lpOut as it was. When the file has fewer
// colours, the remaining entries of lpOut keep their old values.
int GetBmpPalette(RGBQUAD* lpOut, const char* lpPath)
{
    if (!lpOut || !lpPath)
        return 0;
    char szFull[MAX_PATH];
    if (PathIsRelativeA(lpPath)) {
        const DWORD n = GetFullPathNameA(lpPath, sizeof(szFull), szFull, nullptr);
        if (n == 0 || n >= sizeof(szFull))
            return 0;
    } else {
        lstrcpynA(szFull, lpPath, sizeof(szFull));
    }
    FILE* fp = std::fopen(szFull, "rb");
    if (!fp)
        return 0;
    FileCloser closer{fp};
    std::uint8_t head[kFileHeaderSize + kInfoHeaderSize];
    if (std::fread(head, 1, sizeof(head), fp) != sizeof(head))
        return 0;
    const std::uint8_t* info = head + kFileHeaderSize;
    const std::uint32_t nInfoSize = ReadU32(info);
    const int nBits = ReadU16(info + 14);
    std::uint32_t nColours = ReadU32(info + 32);
    if (nInfoSize < kInfoHeaderSize)
        return 0;
    if (nBits != 1 && nBits != 4 && nBits != 8)
        return 1;
    // A count of 0 stands for the full table of the depth, for example 1 << 4 = 16 colours at 4
    // bits.
    if (nColours == 0)
        nColours = 1u << nBits;
    if (nColours > 256)
        nColours = 256;
    // The table follows the info header, whatever its size.
    RGBQUAD table[256];
    // Read into a local table first, so a file that ends too early does not leave lpOut half
    // replaced.
    if (_fseeki64(fp, static_cast<std::int64_t>(kFileHeaderSize) + nInfoSize, SEEK_SET) != 0 ||
        std::fread(table, sizeof(RGBQUAD), nColours, fp) != nColours)
        return 0;
    std::memcpy(lpOut, table, nColours * sizeof(RGBQUAD));
    return 1;
}

// Finds the reason by trying to read the whole file again: an empty string means that this worked.
// Otherwise the headers alone decide between an unaccepted format and damage. A file that exists
// but cannot be opened counts as damaged.
std::string BmpFailureReason(const char* lpPath)
{
    if (!lpPath || GetFileAttributesA(lpPath) == INVALID_FILE_ATTRIBUTES)
        return kReadReasonMissing;
    BmpPixels image;
    if (ReadBmpPixels(lpPath, &image))
        return std::string();
    FILE* fp = std::fopen(lpPath, "rb");
    if (!fp)
        return kReadReasonDamaged;
    FileCloser closer{fp};
    BmpLayout layout;
    return ReadBmpHeaders(fp, &layout) == BmpCheck::Unsupported ? kReasonFormat : kReadReasonDamaged;
}

// Reads a picture into plain memory without GDI, keeping the file's own colour table, whereas Load
// shows 8-bit pixels through the shared palette. Rows are stored top row first with their padding,
// and lpOut is written only once everything has been read.
int ReadBmpPixels(const char* lpPath, BmpPixels* lpOut)
{
    if (!lpPath || !lpOut)
        return 0;
    FILE* fp = std::fopen(lpPath, "rb");
    if (!fp)
        return 0;
    FileCloser closer{fp};
    const std::int64_t nFileSize = FileSize(fp);
    std::uint8_t head[kFileHeaderSize + kInfoHeaderSize];
    BmpLayout layout;
    if (nFileSize < static_cast<std::int64_t>(sizeof(head)) || std::fread(head, 1, sizeof(head), fp) != sizeof(head) ||
        CheckBmpHeaders(head, static_cast<std::uint64_t>(nFileSize), &layout) != BmpCheck::Ok)
        return 0;
    BmpPixels image;
    image.nWidth = layout.nWidth;
    image.nHeight = layout.nHeight;
    image.nBits = layout.nBits;
    image.nPitch = static_cast<int>(layout.nRowBytes);
    image.nColours = 0;
    std::memset(image.Table, 0, sizeof(image.Table));
    if (layout.nBits == 8) {
        const std::uint32_t nInfoSize = ReadU32(head + kFileHeaderSize);
        std::uint32_t nColours = ReadU32(head + kFileHeaderSize + 32);
        if (nColours == 0)
            nColours = 256;
        // CheckBmpHeaders placed the table before the pixels; a table the header leaves uncounted
        // (colours used 0) must still fit there.
        if (kFileHeaderSize + std::uint64_t{nInfoSize} + std::uint64_t{nColours} * 4 > layout.nPixelOffset ||
            _fseeki64(fp, static_cast<std::int64_t>(kFileHeaderSize) + nInfoSize, SEEK_SET) != 0 ||
            std::fread(image.Table, sizeof(RGBQUAD), nColours, fp) != nColours)
            return 0;
        image.nColours = static_cast<int>(nColours);
    }
    // The size is bounded by the file: CheckBmpHeaders made sure that the offset plus these bytes
    // lies within it, so a small file cannot ask for a huge block.
    image.Bits.resize(static_cast<std::size_t>(layout.nRowBytes) * layout.nHeight);
    if (_fseeki64(fp, layout.nPixelOffset, SEEK_SET) != 0)
        return 0;
    for (int i = 0; i < layout.nHeight; ++i) {
        const int nRow = layout.bTopDown ? i : layout.nHeight - 1 - i;
        if (std::fread(image.Bits.data() + static_cast<std::size_t>(nRow) * layout.nRowBytes, 1, layout.nRowBytes,
                       fp) != layout.nRowBytes)
            return 0;
    }
    *lpOut = std::move(image);
    return 1;
}

// Affects only what is made or looked up afterwards. Existing bitmaps keep their copied colours
// and the key indices are not searched again, so load the palette first, then set the keys, then
// load pictures.
int LoadSharedPalette(const char* lpPath)
{
    return GetBmpPalette(g_SharedPalette, lpPath);
}

namespace {
// Takes exact matches only, and the lowest index wins when a colour occurs twice. Without a match
// the caller's current index is returned, so the key stays unchanged.
int FindPaletteIndex(std::uint8_t b, std::uint8_t g, std::uint8_t r, int nCurrent)
{
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& e = g_SharedPalette[i];
        if (e.rgbBlue == b && e.rgbGreen == g && e.rgbRed == r)
            return i;
    }
    return nCurrent;
}
} // namespace

// Sets the index that BuildMask turns into 255 in 8-bit masks. Masks already built keep the old
// choice.
void SetPaletteKey1(const RGBQUAD& entry)
{
    s_TransparentIndex = FindPaletteIndex(entry.rgbBlue, entry.rgbGreen, entry.rgbRed, s_TransparentIndex);
}

// Expects the three bytes in the order blue, green, red. The index found is what BuildMask writes
// for the opaque pixels of 8-bit masks.
void SetPaletteKey2(const std::uint8_t* lpColour)
{
    s_MaskIndex = FindPaletteIndex(lpColour[0], lpColour[1], lpColour[2], s_MaskIndex);
}

// Stored in the byte order of the pixels so that SameColour can compare directly: RGB(255, 0, 128)
// becomes 128, 0, 255. It serves 24 and 32 bits; 8-bit pictures go by the index keys.
void SetPaletteKeyRgb(COLORREF colour)
{
    s_TransparentColour[0] = GetBValue(colour);
    s_TransparentColour[1] = GetGValue(colour);
    s_TransparentColour[2] = GetRValue(colour);
}

int GetTransparentIndex()
{
    return s_TransparentIndex;
}

int GetMaskIndex()
{
    return s_MaskIndex;
}

COLORREF GetTransparentColour()
{
    return RGB(s_TransparentColour[2], s_TransparentColour[1], s_TransparentColour[0]);
}

// Counts bytes up to, but not including, the newline or the closing zero, so lpText[n] tells the
// caller which of the two ended the line. The text must not be null.
int LineLength(const char* lpText)
{
    int n = 0;
    while (lpText[n] && lpText[n] != '\n')
        ++n;
    return n;
}
