#pragma once
// The game's fonts: fixed-cell text on either drawing path. Every character, single-byte or
// double-byte, advances the pen by one cell width; '\n' starts a new line one cell height lower;
// with symbols on, 'a' to 'z' stand for the 26 images of the symbol picture (one row of cells).
// Glyphs come from D3DX (font and sprite) on Direct3D and from a GDI font on DirectDraw, or from
// the two glyph caches when they are on. Texts are Shift-JIS.
#include <windows.h>

#include <d3dx9.h>

#include <memory>
#include <vector>

#include "common/List.h"
#include "common/StrUtil.h"
#include "game/display/FontCache.h"
#include "game/display/FontSpec.h"
#include "game/display/SurfaceData.h"
#include "game/display/TextImageCache.h"

// One placed character of a text's cell layout: a glyph (one or two bytes) or a symbol image.
struct TextCell
{
    enum
    {
        kGlyph,
        kSymbol,
    };
    int nWhat;
    int x, y;      // pen position in pixels from the text's origin
    int nShift;    // bracket shift to the right (rendered glyphs only)
    char szChar[3];
    int nCount;    // bytes of the character (1 or 2)
};

// The cell layout of a text. Spaces (half and full width) and '\n' place nothing; with bSymbols
// 'a' to 'z' are symbol cells; nBracketShift is given to the brackets "（）｛｝" and "(){}".
std::vector<TextCell> LayoutTextCells(const char* lpText, int nCellW, int nCellH, bool bSymbols, int nBracketShift);
// The same into cells (emptied first; its memory serves the next layout).
void LayoutTextCells(const char* lpText, int nCellW, int nCellH, bool bSymbols, int nBracketShift,
                     std::vector<TextCell>& cells);
// Cell measure of a text: width = the largest number of characters of a line (a double-byte
// character counts once) x cell width, height = lines x cell height. Lines may be of any length;
// an empty text is 0 wide and one cell high.
void MeasureTextCells(const char* lpText, int nCellW, int nCellH, int* lpWidth, int* lpHeight);
// The largest number of characters of a line of the text (MeasureTextCells with one-pixel cells).
int WidestLineChars(const char* lpText);
// The box position of DrawWindow and the text boxes: 10000 centres the box on the frame picture.
void CentreBox(int nFrameW, int nFrameH, int nWidth, int nHeight, int* x, int* y);

class Font
{
public:
    Font();
    // Releases what Release releases.
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Creates the font objects and the work surface, registers the font in g_FontList and makes
    // (or deletes) the caches. 1 on success, 0 when the work surface cannot be made (the main
    // window is asked to close).
    int Create(const FontSpec* lpSpec);
    // Releases the caches, the work surface and the device objects and leaves g_FontList.
    void Release();

    // Render the cache contents: bRefill 0 at creation, 1 after a loss (the same characters in
    // the same cells).
    void FillHalfCache(int bRefill);
    void FillFullCache(int bRefill);
    // Direct3D: tells the D3DX objects that the device is lost; false when one of them fails.
    bool OnLostDevice();
    // After a device reset or a surface loss: resets the D3DX objects and refills the lost caches.
    void OnResetDevice();

    // Draws the text with its top-left at (x, y). 0 when the Direct3D scene cannot be begun.
    int DrawText(DDSURFACEDATA* lpDest, int x, int y, const char* lpText);
    // The same with a text formatted into 256 bytes (cut, never inside a double-byte character).
    int DrawTextF(DDSURFACEDATA* lpDest, int x, int y, const char* lpFormat, ...) KESTREL_PRINTF(5, 6);
    // An empty window box (x or y 10000: centred on the frame picture).
    void DrawWindow(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight);
    // A window box with the text in it; a zero w becomes indent + text width, a zero h the text
    // height.
    void DrawTextBox(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, const char* lpText, int nIndent);
    // The layout of one text: glyphs rendered onto S (through the context on DirectDraw) at
    // (x, y), cached cells copied onto D at (dx, dy).
    void DrawLayoutText(DDSURFACEDATA* lpS, HDC hDC, int x, int y, DDSURFACEDATA* lpD, int dx, int dy,
                        const char* lpText, int bSymbols);
    // Renders one character (count 1 or 2) with the system renderer.
    void DrawChars(DDSURFACEDATA* lpSurface, HDC hDC, int x, int y, const char* lpChars, int nCount);
    // The symbol images of the text.
    void DrawSymbols(DDSURFACEDATA* lpSurface, int x, int y, const char* lpText);
    // GDI extent of the text: the widest non-zero line, lines x cell height.
    void MeasureGdi(HDC hDC, const char* lpText, int* lpWidth, int* lpHeight);
    // The text's size as DrawText lays it out.
    void Measure(const char* lpText, int* lpWidth, int* lpHeight);

    unsigned int m_nNumber;
    HFONT m_hFont;
    ID3DXFont* m_lpD3DXFont;
    ID3DXSprite* m_lpSprite;
    const char* m_lpFace;
    int m_nGdiWidth;
    int m_nHeight;
    int m_nCellW;
    int m_nCellH;
    int m_nColorIndex;
    DWORD m_dwColor;
    DWORD m_bCentre;
    DDSURFACEDATA m_WorkSD;
    DDSURFACEDATA* m_lpFrameBmp;
    DWORD m_nFrameThickness;
    DWORD m_nFrameColor;
    DDSURFACEDATA* m_lpSymbolBmp;
    int m_bSymbols;
    int m_bCaches;
    std::unique_ptr<cFontCache> m_lpFastFont_Half;
    std::unique_ptr<cFontCache> m_lpFastFont_FullAdd;
    // DirectDraw above 8 bits: the texts composed on the work surface, for the frames that draw
    // them again (null otherwise).
    std::unique_ptr<cTextImageCache> m_lpTextImages;

private:
    int BracketShift() const;
    // In g_FontList; a font released at shutdown no longer touches the list when destroyed.
    bool m_bListed;

    bool SymbolsLoaded() const;
    // DirectDraw: true when some glyph of the text is rendered on the work surface (one the caches
    // do not hold and cannot take), false when the caches give every glyph.
    bool ComposesOnWork(const char* lpText) const;
    // What a composed text depends on beside its bytes: the symbol images and the centring.
    unsigned ComposeState() const;
    // Draws a list of glyphs onto a surface through the system renderer: the Direct3D scene,
    // render target and sprite, or the surface's device context with the font selected.
    void RenderGlyphs(DDSURFACEDATA* lpSurface, const std::vector<TextCell>& cells);
    // Renders a new full-width glyph into its cache cell.
    void RenderIntoFullCache(const cFontCache::Entry& entry);
    void MakeCaches();
};

// Formats into a 512-byte buffer, then the box and the text at (x, y) (a zero w or h becomes the
// text's width or height, no indent).
void DrawTextBoxF(Font* lpFont, DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, const char* lpFormat,
                  ...) KESTREL_PRINTF(7, 8);
// The cell measure with the font's cell sizes (the DirectDraw measure and the message boxes').
void MeasureTextBlock(const Font* lpFont, const char* lpText, int* lpWidth, int* lpHeight);

// Every created font, in creation order; the restore code walks it.
extern cList<Font*> g_FontList;

// The game's three fonts (10-, 16- and 32-pixel cells), made by the start-up with CreateGameFonts
// from g_FontSpecs and released by it at shutdown.
constexpr int kGameFonts = 3;
extern Font g_Fonts[kGameFonts];
extern Font& Font10;
extern Font& Font16;

// Font::Create for each font with its description; 1.
int CreateGameFonts(Font* lpFonts, const FontSpec* lpSpecs, int nCount);
// For each font an off-screen surface of 10 cells by 1 cell holding the digits 0 to 9; 1, or 0 when
// one cannot be made.
int CreateFontWorkSurfaces(DDSURFACEDATA* lpSurfaces, SystemBmpRecord* lpRecords, int nCount, Font* lpFonts,
                           const FontSpec* lpSpecs);
// Clears the surface to palette colour 0 and draws "0123456789" at (0, 0).
void WarmFontDigits(DDSURFACEDATA* lpSurface, Font* lpFont);

// The fixed list of full-width characters a full-width cache starts with (258 characters).
extern const char kFullCacheGlyphs[];
