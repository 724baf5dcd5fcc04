#pragma once
// GDI memory bitmaps of the editor: a top-down DIB section selected into its own memory DC, an
// optional mask DIB of the same size and depth, and a pen and a font for drawing on it.
// 8-bit bitmaps all use the shared 256-colour palette (entry 0 forced to black, 255 to white);
// 24-bit and 32-bit bitmaps mark transparency with one colour.
// Note: <windows.h> maps TextOut and CreateFont to their ANSI names, so the members below are
// compiled as TextOutA and CreateFontA wherever this header is seen; callers write them as usual.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/StrUtil.h"

// The shared palette in BMP colour-table order (blue, green, red, reserved).
extern RGBQUAD g_SharedPalette[256];

// The report of a file that cannot be read, as the editor's reports of pictures and data files
// word it: "<path> の読み込みに失敗しました！" and a reason line, which starts with '\n' (the
// missing and damaged ones below, or a reason of the caller's).
std::string ReadFailedText(const std::string& path, const char* lpReason);
extern const char kReadReasonMissing[];
extern const char kReadReasonDamaged[];

// What cBitmap::Load makes. The path "E" asks for an empty (white) bitmap of nWidth x nHeight at
// nBits instead of a file.
struct BitmapLoadDesc
{
    char szPath[MAX_PATH];
    int nBits;        // 8, 24 or 32: only for "E"; a file brings its own depth
    int bMask;        // also build the transparency mask
    int nMirrorW;     // mirror cell width (0: none)
    int nMirrorH;     // mirror cell height (0: none)
    int nWidth;       // only for "E"
    int nHeight;      // only for "E"
};

class cBitmap
{
public:
    cBitmap();
    ~cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;
    cBitmap(cBitmap&& other) noexcept;
    cBitmap& operator=(cBitmap&& other) noexcept;

    // Forgets every handle and pointer without releasing anything.
    void Clear();
    // Makes a white bitmap (and a mask when bMask) of w x h at 8, 24 or 32 bits, replacing the
    // image held. 0 on failure (bad size or depth, or GDI refused); the bitmap then holds nothing.
    int Create(int w, int h, int nBits, int bMask);
    // Load with a descriptor made of the arguments (the size is only used by "E").
    int LoadFile(const char* lpPath, int nBits, int bMask, int nMirrorW, int nMirrorH, int nWidth = 0,
                 int nHeight = 0);
    // Reads a BMP file (8, 24 or 32 bits, uncompressed) or makes an empty bitmap for "E";
    // mirrors cell by cell and builds the mask as the descriptor asks. On failure an error box
    // names the file and what is wrong with it (BmpFailureReason), 0 is returned and the bitmap
    // keeps what it held before.
    int Load(const BitmapLoadDesc& desc);
    // Deselects and deletes the image and mask DIBs and their DCs.
    void Release();
    // ReleasePen, Release, and deletes the font.
    void Destroy();

    // Copies from the source: through its mask (SRCAND, then the image with SRCPAINT) when it has
    // one and bNoMask is 0, otherwise the image alone (SRCCOPY). The result of the last BitBlt.
    BOOL Blt(int x, int y, int w, int h, const cBitmap& src, int sx, int sy, int bNoMask);
    BOOL StretchBlt(int x, int y, int w, int h, const cBitmap& src, int sx, int sy, int sw, int sh,
                    int bNoMask);

    // Fills the whole bitmap with horizontal lines of a 1-pixel pen of the colour.
    void Fill(COLORREF colour);
    // Fill with the colour of a shared-palette entry.
    void FillRgb(const RGBQUAD& entry);
    // Draws rows 0 to nRows - 1 from x to nRight with a solid 1-pixel pen of the colour; the pen
    // stays selected.
    void FillRows(int x, int nRight, int nRows, COLORREF colour);

    // Creates the bitmap's font (Shift-JIS character set), replacing the one held; null on failure.
    HFONT CreateFont(const char* lpFace, int nWidth, int nHeight);
    // Draws the text line by line ('\n'), each line 20 pixels below the previous one.
    void TextOut(int x, int y, const char* lpText, COLORREF colour, int nBkMode);
    // Formats (cut to 255 bytes) and draws in white on a transparent background.
    void TextOutF(int x, int y, const char* lpFormat, ...) KESTREL_PRINTF(4, 5);

    // Replaces the pen held with a new one, selected into the image DC; 0 when it cannot be made.
    // A PS_DOT pen also makes the background mode transparent.
    int SetPen(int nStyle, int nWidth, COLORREF colour);
    // Selects the previous pen back and deletes the pen; 1 when a pen was released.
    int ReleasePen();
    void Line(int x1, int y1, int x2, int y2);
    // The outline of the rectangle x, y, w, h with the current pen.
    void Frame(int x, int y, int w, int h);
    // Grid lines over x, y, w, h: vertical lines every nCellW pixels and one at the right edge,
    // horizontal lines every nCellH pixels and one at the bottom edge. Nothing when a cell size is
    // 0 or less.
    void Grid(int x, int y, int w, int h, int nCellW, int nCellH, COLORREF colour);

    HDC DC() const { return m_hDC; }
    HDC MaskDC() const { return m_hMaskDC; }
    HBITMAP Handle() const { return m_hBmp; }
    HFONT Font() const { return m_hFont; }
    // Pixel memory, top row first (GdiFlush before reading after drawing).
    std::uint8_t* Bits() const { return m_lpBits; }
    std::uint8_t* MaskBits() const { return m_lpMaskBits; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int BitCount() const { return m_BmpInfo.bmBitsPixel; }
    // Bytes per row, padded to a multiple of 4.
    int Pitch() const { return m_BmpInfo.bmWidthBytes; }

private:
    void TakeImage(cBitmap& other);
    void MirrorCells(int nCellW, int nCellH);
    void BuildMask();

    HDC m_hDC;
    HBITMAP m_hBmp;
    HGDIOBJ m_hOldBmp;
    BITMAP m_BmpInfo;
    std::uint8_t* m_lpBits;
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    HFONT m_hFont;
    HDC m_hMaskDC;
    HBITMAP m_hMaskBmp;
    HGDIOBJ m_hOldMaskBmp;
    std::uint8_t* m_lpMaskBits;
    HPEN m_hPen;
    HGDIOBJ m_hOldPen;
};

// A BMP file's picture as stored: rows top first, each nPitch bytes (padded to 4), 8 bits with its
// colour table (nColours entries, the rest zero), 24 or 32 bits as blue, green, red (, unused).
struct BmpPixels
{
    int nWidth;
    int nHeight;
    int nBits;
    int nPitch;
    int nColours;
    RGBQUAD Table[256];
    std::vector<std::uint8_t> Bits;
};
// Why a BMP file cannot be read, as a line that starts with '\n': the file is missing ("ファイルが
// 見つかりません。"), of a format that is not read, or damaged (cut short, or a header whose values
// the file cannot hold); "" when the file reads (ReadBmpPixels).
std::string BmpFailureReason(const char* lpPath);
// Reads a BMP file with the header checks of cBitmap::Load (an 8-bit file must also hold its whole
// colour table), showing nothing. 1 on success; 0 when the file is missing, damaged or of another
// format, and then *lpOut is unchanged.
int ReadBmpPixels(const char* lpPath, BmpPixels* lpOut);

// Reads the colour table of a BMP file into lpOut (256 entries; only the file's entries are
// written). A relative path is taken from the current folder. 1 also for a file without a colour
// table (more than 8 bits: nothing is written); 0 when the file cannot be read or is damaged, and
// then lpOut is unchanged.
int GetBmpPalette(RGBQUAD* lpOut, const char* lpPath);
// GetBmpPalette into g_SharedPalette (the project uses "bmp\plt\Palette.bmp").
int LoadSharedPalette(const char* lpPath);

// The transparent index of 8-bit bitmaps becomes the first shared-palette index with the entry's
// colour (unchanged without a match).
void SetPaletteKey1(const RGBQUAD& entry);
// The same for the index that 8-bit masks hold on opaque pixels; lpColour is blue, green, red.
void SetPaletteKey2(const std::uint8_t* lpColour);
// The transparent colour of 24-bit and 32-bit bitmaps.
void SetPaletteKeyRgb(COLORREF colour);
int GetTransparentIndex();
int GetMaskIndex();
COLORREF GetTransparentColour();

// Bytes before the first '\n' or the end of the text.
int LineLength(const char* lpText);
