/*
 * Renders Shift-JIS text onto surfaces and draws windows around it. Create builds the font from
 * its specification, a screen-sized work surface and, when asked, two glyph caches. DrawText
 * passes the text to DrawLayoutText, which copies cached glyphs straight to the destination and
 * renders the others on the target or on the work surface; that surface is then copied over with
 * the colour key. DrawSymbols adds the letters that stand for pictures. Composed texts can be kept
 * as images for reuse. After a device loss OnResetDevice renders the caches again.
 */
#include "game/display/Font.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/DrawHelpers.h"
#include "game/display/Fill.h"
#include "game/display/Palette.h"
#include "game/display/Scene.h"
#include "game/display/Surface.h"

// Fonts enter themselves in Create and leave in Release. The list must stay above g_Fonts: globals
// of one source file are destroyed in reverse order, so it still exists when the fonts'
// destructors remove themselves.
cList<Font*> g_FontList;
Font g_Fonts[kGameFonts];
Font& Font10 = g_Fonts[0];
Font& Font16 = g_Fonts[1];

// Read two bytes at a time, so each character must be double-byte; a single-byte one would shift
// all that follow. The order decides which glyphs get a cell when the cache is too small for the
// whole list.
const char kFullCacheGlyphs[] =
    "０１２３４５６７８９ー～、。．！？「」（）｛｝・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめ"
    "もやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソ"
    "タチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペポァィゥェォ"
    "ッャュョ□■☆★％＆＜＞：";

namespace
{
// Direct3D sprite flags of text drawing: alpha blending, sorted by texture.
constexpr DWORD kSpriteFlags = D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE;

bool SameChar(const char* a, const char* b)
{
    return a[0] == b[0] && a[1] == b[1];
}

bool IsBracket(const char* p, int nCount)
{
    if (nCount == 1)
        return *p == '(' || *p == ')' || *p == '{' || *p == '}';
    return SameChar(p, "（") || SameChar(p, "）") || SameChar(p, "｛") || SameChar(p, "｝");
}

// A picture number outside the table gives null, which the font treats as having no such picture.
DDSURFACEDATA* SystemSurface(int nIndex)
{
    if (!g_Display.lpSystemSurfaces || nIndex < 0 || nIndex >= g_Display.nSystemCount)
        return nullptr;
    return &g_Display.lpSystemSurfaces[nIndex];
}

bool HasPicture(const DDSURFACEDATA* lpSD)
{
    if (!lpSD)
        return false;
    // When a substitute is set, its picture is the one that counts; one step is followed.
    if (lpSD->lpSubstitute)
        lpSD = lpSD->lpSubstitute;
    return (lpSD->lpDT && lpSD->lpDT->lpTexture) || (lpSD->lpDDS && lpSD->lpDDS->lpSurface);
}

void RestTarget()
{
    if (g_D3DContext && g_D3DContext->m_lpRestTarget)
        D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
}

// The lines of a text, split at '\n'.
std::vector<std::string> SplitLines(const char* lpText)
{
    // Starting with one line makes an empty text count as one, and a closing '\n' adds an empty
    // line, as MeasureTextCells counts too. Splitting by bytes works because no Shift-JIS trail
    // byte has the value of '\n'.
    std::vector<std::string> lines(1);
    for (const char* p = lpText; *p; ++p) {
        if (*p == '\n')
            lines.emplace_back();
        else
            lines.back() += *p;
    }
    return lines;
}

template <typename T>
void ReleaseCom(T*& p)
{
    // Clearing the pointer lets Release and a repeated Create come here again without releasing
    // twice.
    if (p) {
        p->Release();
        p = nullptr;
    }
}
}

std::vector<TextCell> LayoutTextCells(const char* lpText, int nCellW, int nCellH, bool bSymbols, int nBracketShift)
{
    std::vector<TextCell> cells;
    LayoutTextCells(lpText, nCellW, nCellH, bSymbols, nBracketShift, cells);
    return cells;
}

void LayoutTextCells(const char* lpText, int nCellW, int nCellH, bool bSymbols, int nBracketShift,
                     std::vector<TextCell>& cells)
{
    // Emptying keeps the capacity, so a vector reused between calls seldom allocates.
    cells.clear();
    int c = 0;
    int l = 0;
    for (const char* p = lpText; *p;) {
        TextCell cell;
        std::memset(&cell, 0, sizeof(cell));
        cell.x = c;
        cell.y = l;
        // Pairs are tested first: a trail byte may equal a letter such as 'a' and, read alone,
        // would become a symbol. A double-byte character advances by one cell width, the same as a
        // single byte.
        if (IsDbcsPair(p)) {
            // Spaces of both kinds make no cell and only advance: with cells 8 wide, "a b" gives
            // cells at x 0 and 16.
            if (!SameChar(p, "　")) {
                cell.nWhat = TextCell::kGlyph;
                cell.szChar[0] = p[0];
                cell.szChar[1] = p[1];
                cell.nCount = 2;
                cell.nShift = IsBracket(p, 2) ? nBracketShift : 0;
                cells.push_back(cell);
            }
            c += nCellW;
            p += 2;
            continue;
        }
        const char ch = *p++;
        if (ch == '\n') {
            c = 0;
            l += nCellH;
            continue;
        }
        if (ch != ' ') {
            // With symbols on, 'a' to 'z' stand for pictures; the mark makes the glyph pass skip
            // them and DrawSymbols draw them.
            cell.nWhat = (bSymbols && ch >= 'a' && ch <= 'z') ? TextCell::kSymbol : TextCell::kGlyph;
            cell.szChar[0] = ch;
            cell.nCount = 1;
            cell.nShift = IsBracket(&ch, 1) ? nBracketShift : 0;
            cells.push_back(cell);
        }
        c += nCellW;
    }
}

void MeasureTextCells(const char* lpText, int nCellW, int nCellH, int* lpWidth, int* lpHeight)
{
    // Counts the way LayoutTextCells advances, spaces included. "ab\nc" in cells of 8 x 16
    // measures 16 x 32; an empty text is 0 wide and one line high.
    int nLines = 1;
    int nChars = 0;
    int nWidest = 0;
    for (const char* p = lpText; *p;) {
        if (*p == '\n') {
            ++nLines;
            nChars = 0;
            ++p;
            continue;
        }
        p += IsDbcsPair(p) ? 2 : 1;
        nWidest = std::max(nWidest, ++nChars);
    }
    *lpWidth = nWidest * nCellW;
    *lpHeight = nLines * nCellH;
}

int WidestLineChars(const char* lpText)
{
    int nChars = 0;
    int nLines = 0;
    // With cells of 1 x 1 the width in pixels is the number of characters.
    MeasureTextCells(lpText, 1, 1, &nChars, &nLines);
    return nChars;
}

void CentreBox(int nFrameW, int nFrameH, int nWidth, int nHeight, int* x, int* y)
{
    // The value 10000 asks for centring on that axis: a box 200 wide in a frame 640 wide gets x =
    // 320 - 100 = 220. Other values pass unchanged.
    if (*x == 10000)
        *x = nFrameW / 2 - nWidth / 2;
    if (*y == 10000)
        *y = nFrameH / 2 - nHeight / 2;
}

void MeasureTextBlock(const Font* lpFont, const char* lpText, int* lpWidth, int* lpHeight)
{
    MeasureTextCells(lpText, lpFont->m_nCellW, lpFont->m_nCellH, lpWidth, lpHeight);
}

Font::Font()
    : m_nNumber(0),
      m_hFont(nullptr),
      m_lpD3DXFont(nullptr),
      m_lpSprite(nullptr),
      m_lpFace(""),
      m_nGdiWidth(0),
      m_nHeight(0),
      m_nCellW(0),
      m_nCellH(0),
      m_nColorIndex(0),
      m_dwColor(0),
      m_bCentre(0),
      m_lpFrameBmp(nullptr),
      m_nFrameThickness(0),
      m_nFrameColor(0),
      m_lpSymbolBmp(nullptr),
      m_bSymbols(0),
      m_bCaches(0),
      m_bListed(false)
{
    // Create looks at the pointers in m_WorkSD to see whether a surface exists, so the record must
    // be empty from the start.
    ClearSurfaceRecord(&m_WorkSD);
}

Font::~Font()
{
    Release();
}

void Font::Release()
{
    // The destructor runs this too, so after an explicit call the owned pointers must be null and
    // the list flag off.
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    m_lpTextImages.reset();
    DDReleaseSurface(&m_WorkSD);
    ReleaseCom(m_lpSprite);
    ReleaseCom(m_lpD3DXFont);
    if (m_hFont) {
        DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
    if (m_bListed) {
        g_FontList.remove(this);
        m_bListed = false;
    }
}

int Font::Create(const FontSpec* lpSpec)
{
    // Only the pointer to the face name is kept, and BracketShift reads it later: the name must
    // outlive the font.
    m_lpFace = lpSpec->szFace;
    m_nGdiWidth = lpSpec->nCharWidth;
    m_nHeight = lpSpec->nHeight;
    m_nCellW = lpSpec->nCellWidth;
    m_nCellH = lpSpec->nCellHeight;
    // The index is clamped once here because it addresses g_Palette below and again in
    // RenderIntoFullCache.
    m_nColorIndex = std::clamp(lpSpec->nTextColor, 0, 255);
    const PALETTEENTRY& e = g_Palette[m_nColorIndex];
    if (g_D3DContext) {
        m_dwColor = 0xFF000000u | (static_cast<DWORD>(e.peRed) << 16) | (static_cast<DWORD>(e.peGreen) << 8) | e.peBlue;
    } else {
        int r = e.peRed;
        int g = e.peGreen;
        int b = e.peBlue;
        // At 16 bits the palette channels are in the range of the texture layout, while GDI's RGB
        // takes 0..255.
        if (g_Display.nBpp == 16) {
            r = ExpandChannel(r, g_TexLayout.nRedMax);
            g = ExpandChannel(g, g_TexLayout.nGreenMax);
            b = ExpandChannel(b, g_TexLayout.nBlueMax);
        }
        m_dwColor = RGB(r, g, b);
    }
    m_lpFrameBmp = SystemSurface(lpSpec->nWindowBmp);
    m_nFrameThickness = static_cast<DWORD>(lpSpec->nFrameThickness);
    m_nFrameColor = static_cast<DWORD>(lpSpec->nFrameColor);
    m_lpSymbolBmp = SystemSurface(lpSpec->nSymbolBmp);
    // Symbols are switched on for each font but take effect only when the symbol picture is
    // loaded. SymbolsLoaded is asked at drawing time, so the picture may arrive after this call.
    m_bSymbols = 1;
    m_bCaches = lpSpec->nCache != 0;

    if (g_D3DContext && lpDevice) {
        // Create may run again on the same font, so the old objects go first. An existing work
        // surface is kept.
        ReleaseCom(m_lpSprite);
        ReleaseCom(m_lpD3DXFont);
        D3DXFONT_DESCA desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.Height = m_nHeight;
        desc.Width = 0;
        desc.Weight = 400;
        desc.MipLevels = 1;
        desc.Italic = FALSE;
        desc.CharSet = SHIFTJIS_CHARSET;
        desc.OutputPrecision = OUT_DEFAULT_PRECIS;
        desc.Quality = DEFAULT_QUALITY;
        desc.PitchAndFamily = DEFAULT_PITCH;
        std::memcpy(desc.FaceName, m_lpFace, sizeof(desc.FaceName) - 1);
        if (FAILED(D3DXCreateFontIndirectA(lpDevice, &desc, &m_lpD3DXFont)))
            m_lpD3DXFont = nullptr;
        if (FAILED(D3DXCreateSprite(lpDevice, &m_lpSprite)))
            m_lpSprite = nullptr;
        if (!m_WorkSD.lpDT || !m_WorkSD.lpDT->lpTexture)
            DDCreateOffScreen(&m_WorkSD, g_Display.nWidth, g_Display.nHeight, 1, DDMEMORYTYPE_VIDEO,
                              DTMEMORYTYPE_VIDEO_RT, nullptr, 0);
        m_nNumber = static_cast<unsigned>(g_D3DContext->m_nFontCount++);
        m_lpTextImages.reset(new cTextImageCache());
    } else if (g_DDContext) {
        if (m_hFont)
            DeleteObject(m_hFont);
        m_hFont = CreateFontA(m_nHeight, m_nGdiWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, m_lpFace);
        if (!m_WorkSD.lpDDS || !m_WorkSD.lpDDS->lpSurface) {
            if (!DDCreateOffScreen(&m_WorkSD, g_Display.nWidth, g_Display.nHeight, 1, DDMEMORYTYPE_VIDEO,
                                   DTMEMORYTYPE_VIDEO_RT, nullptr, 0)) {
                // DirectDraw composes uncached text on this surface, so without it the program is
                // asked to close and the font stays out of the list.
                WriteErrorLog("DDCreateSurface Font::Work");
                PostCloseMainWindow();
                return 0;
            }
        }
        m_nNumber = static_cast<unsigned>(g_DDContext->m_nId++);
        // At 8 bits a text takes the colours of the palette shown when it is composed.
        m_lpTextImages.reset(g_Display.nBpp != 8 ? new cTextImageCache() : nullptr);
    }
    // The flag keeps a repeated Create from listing the font twice.
    if (!m_bListed) {
        g_FontList.push_back(this);
        m_bListed = true;
    }
    // Comes last because rendering the caches needs the font, the colour and the cell size set
    // above.
    MakeCaches();
    return 1;
}

void Font::MakeCaches()
{
    // The old caches are dropped first, so switching them off or failing leaves null pointers,
    // which the drawing code takes as no cache.
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    if (!m_bCaches)
        return;
    // The caches are grids and need both cell sizes. A width of 0 stands for the font's own
    // spacing, where whole lines are drawn instead.
    if (m_nCellW == 0 || m_nCellH == 0) {
        WriteErrorLog("※フォントクラスで文字間が未設定！");
        return;
    }
    // One cell for each of the 256 byte values, 16 to a row.
    m_lpFastFont_Half.reset(new cFontCache(cFontCache::kHalf, m_nCellW, m_nCellH, 16, 16));
    if (!m_lpFastFont_Half->CreateSurface()) {
        WriteErrorLog("m_lpFastFont_Half Err");
        PostCloseMainWindow();
        m_lpFastFont_Half.reset();
    }
    int nColumns = 0;
    int nRows = 0;
    // The grid follows from the cell and screen sizes, so the number of double-byte glyphs that
    // fit can differ between fonts.
    FullCacheGrid(g_D3DContext != nullptr, m_nCellW, m_nCellH, g_Display.nWidth, g_Display.nHeight, &nColumns,
                  &nRows);
    m_lpFastFont_FullAdd.reset(new cFontCache(cFontCache::kFull, m_nCellW, m_nCellH, nColumns, nRows));
    if (!m_lpFastFont_FullAdd->CreateSurface()) {
        WriteErrorLog("m_lpFastFont_FullAdd Err");
        PostCloseMainWindow();
        m_lpFastFont_FullAdd.reset();
    }
    // Both fills return at once when their cache could not be made.
    FillHalfCache(0);
    FillFullCache(0);
}

// Each code from 0x10 to 0xFF is rendered on its own into its cell: laid out as one text, a lead
// byte followed by a trail byte of the next code would pair into one double-byte glyph and shift
// every later cell of its row.
void Font::FillHalfCache(int)
{
    if (!m_lpFastFont_Half)
        return;
    DDSURFACEDATA* lpSurface = &m_lpFastFont_Half->m_Surface;
    DDFillSurfacePal(lpSurface, 0);
    std::vector<TextCell> cells;
    for (int code = 0x10; code <= 0xFF; ++code) {
        if (code == ' ')
            continue;
        TextCell cell;
        std::memset(&cell, 0, sizeof(cell));
        cell.nWhat = TextCell::kGlyph;
        // The code itself gives the place, so no entry has to be recorded: 'A' (0x41) goes to
        // column 1, row 4.
        cell.x = (code % 16) * m_nCellW;
        cell.y = (code / 16) * m_nCellH;
        cell.szChar[0] = static_cast<char>(code);
        cell.nCount = 1;
        cells.push_back(cell);
    }
    RenderGlyphs(lpSurface, cells);
}

void Font::FillFullCache(int bRefill)
{
    cFontCache* lpCache = m_lpFastFont_FullAdd.get();
    if (!lpCache)
        return;
    // The first fill assigns cells from the list until the cache is full. A refill keeps the
    // entries, including those added while drawing, and renders them again at the same places.
    if (!bRefill) {
        for (const char* p = kFullCacheGlyphs; p[0] && p[1]; p += 2) {
            if (!lpCache->AddGlyph(p))
                break;
        }
    }
    // Palette number 0 is the transparent colour, so only the strokes are copied from a cell
    // later.
    DDFillSurfacePal(&lpCache->m_Surface, 0);
    std::vector<TextCell> cells;
    for (const cFontCache::Entry& entry : lpCache->m_Entries) {
        TextCell cell;
        std::memset(&cell, 0, sizeof(cell));
        cell.nWhat = TextCell::kGlyph;
        cell.x = entry.x;
        cell.y = entry.y;
        std::memcpy(cell.szChar, entry.szChar, sizeof(cell.szChar));
        cell.nCount = 2;
        cells.push_back(cell);
    }
    RenderGlyphs(&lpCache->m_Surface, cells);
}

bool Font::OnLostDevice()
{
    // The sprite is told even when the font fails, because an object that still holds device
    // memory would make the device's reset fail.
    bool bOk = true;
    if (m_lpD3DXFont) {
        const HRESULT hr = m_lpD3DXFont->OnLostDevice();
        if (FAILED(hr)) {
            WriteErrorLogF("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
            bOk = false;
        }
    }
    if (m_lpSprite) {
        const HRESULT hr = m_lpSprite->OnLostDevice();
        if (FAILED(hr)) {
            WriteErrorLogF("lpFont->OnLostDevice hr = %d", static_cast<int>(hr));
            bOk = false;
        }
    }
    return bOk;
}

void Font::OnResetDevice()
{
    if (g_D3DContext) {
        if (m_lpD3DXFont)
            m_lpD3DXFont->OnResetDevice();
        if (m_lpSprite)
            m_lpSprite->OnResetDevice();
        // The picture of a lost surface is gone although the places of its glyphs are still known,
        // so they are rendered again before the mark is removed.
        if (m_lpFastFont_Half && m_lpFastFont_Half->m_Surface.bLost) {
            FillHalfCache(1);
            m_lpFastFont_Half->m_Surface.bLost = 0;
        }
        if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->m_Surface.bLost) {
            FillFullCache(1);
            m_lpFastFont_FullAdd->m_Surface.bLost = 0;
        }
        return;
    }
    auto restoreIfLost = [](DDSURFACEDATA& sd) {
        // Restore gives the surface its memory back but not its picture; true tells the caller to
        // render it again.
        if (!sd.lpDDS || !sd.lpDDS->lpSurface || sd.lpDDS->lpSurface->IsLost() != DDERR_SURFACELOST)
            return false;
        sd.lpDDS->lpSurface->Restore();
        return true;
    };
    // The work surface needs no redraw, as a text clears its rectangle before it is composed
    // there.
    restoreIfLost(m_WorkSD);
    if (m_lpTextImages)
        m_lpTextImages->ForgetLost();
    if (m_lpFastFont_Half && restoreIfLost(m_lpFastFont_Half->m_Surface))
        FillHalfCache(1);
    if (m_lpFastFont_FullAdd && restoreIfLost(m_lpFastFont_FullAdd->m_Surface))
        FillFullCache(1);
}

int Font::BracketShift() const
{
    // A quarter cell, 4 pixels for a width of 16, for this one face. Centred fonts need none,
    // since they place a glyph by its measured width.
    return (!m_bCentre && std::strcmp(m_lpFace, "ＭＳ Ｐゴシック") == 0) ? m_nCellW / 4 : 0;
}

bool Font::SymbolsLoaded() const
{
    return HasPicture(m_lpSymbolBmp);
}

bool Font::ComposesOnWork(const char* lpText) const
{
    // Without a cell width the caches are not used, so a text that is not empty has to be
    // composed.
    if (m_nCellW == 0)
        return *lpText != '\0';
    thread_local std::vector<TextCell> t_Cells;
    // Uses the same layout as DrawLayoutText, and the cache tests below belong together with the
    // ones there: change both or neither.
    LayoutTextCells(lpText, m_nCellW, m_nCellH, m_bSymbols && SymbolsLoaded(), BracketShift(), t_Cells);
    const cFontCache* lpFull = m_bCaches ? m_lpFastFont_FullAdd.get() : nullptr;
    const cFontCache* lpHalf = m_bCaches ? m_lpFastFont_Half.get() : nullptr;
    for (const TextCell& cell : t_Cells) {
        if (cell.nWhat != TextCell::kGlyph)
            continue;
        if (cell.nCount == 2) {
            // A character not yet cached is added to the cache while there is room.
            if (!lpFull || (!lpFull->Find(cell.szChar) && lpFull->m_nCount >= lpFull->m_nCapacity))
                return true;
        } else if (!lpHalf) {
            return true;
        }
    }
    return false;
}

unsigned Font::ComposeState() const
{
    // The state is part of an image's key: loading the symbol picture takes 'a' to 'z' out of the
    // glyphs, so an image made before must not match. Symbols and centring together give 3.
    return (m_bSymbols && SymbolsLoaded() ? 1u : 0u) | (m_bCentre ? 2u : 0u);
}

void Font::RenderGlyphs(DDSURFACEDATA* lpSurface, const std::vector<TextCell>& cells)
{
    if (cells.empty())
        return;
    if (g_D3DContext) {
        if (!m_lpD3DXFont || !D3DBeginScene() || !D3DSetRenderTarget(0, lpSurface))
            return;
        // One batch holds the glyphs of this call. The caller must have none open, as Begin cannot
        // be nested.
        if (m_lpSprite)
            m_lpSprite->Begin(kSpriteFlags);
        for (const TextCell& cell : cells)
            DrawChars(lpSurface, nullptr, cell.x + cell.nShift, cell.y, cell.szChar, cell.nCount);
        if (m_lpSprite)
            m_lpSprite->End();
        RestTarget();
        return;
    }
    if (!lpSurface->lpDDS || !lpSurface->lpDDS->lpSurface)
        return;
    HDC hDC = nullptr;
    if (FAILED(lpSurface->lpDDS->lpSurface->GetDC(&hDC)))
        return;
    // The previous font is kept so that it can be selected again before the context is released;
    // m_hFont must not stay selected in it.
    HGDIOBJ hOld = SelectObject(hDC, m_hFont);
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, m_dwColor);
    for (const TextCell& cell : cells)
        DrawChars(lpSurface, hDC, cell.x + cell.nShift, cell.y, cell.szChar, cell.nCount);
    SelectObject(hDC, hOld);
    lpSurface->lpDDS->lpSurface->ReleaseDC(hDC);
}

void Font::RenderIntoFullCache(const cFontCache::Entry& entry)
{
    TextCell cell;
    std::memset(&cell, 0, sizeof(cell));
    cell.nWhat = TextCell::kGlyph;
    cell.x = entry.x;
    cell.y = entry.y;
    std::memcpy(cell.szChar, entry.szChar, sizeof(cell.szChar));
    cell.nCount = 2;
    // At 8 bits GDI renders in the shown palette, which a fade may have changed: the glyph takes
    // the loaded colour of its entry.
    const bool bPal = !g_D3DContext && g_Display.nBpp == 8 && lpDDPalette;
    if (bPal)
        lpDDPalette->SetEntries(0, static_cast<DWORD>(m_nColorIndex), 1, &g_Palette[m_nColorIndex]);
    RenderGlyphs(&m_lpFastFont_FullAdd->m_Surface, {cell});
    if (bPal)
        lpDDPalette->SetEntries(0, static_cast<DWORD>(m_nColorIndex), 1, &g_BasePalette[m_nColorIndex]);
}

void Font::DrawChars(DDSURFACEDATA* lpSurface, HDC hDC, int x, int y, const char* lpChars, int nCount)
{
    RecordFontDraw(FontDrawRecord::kRender, lpSurface, x, y, lpChars, nCount);
    // Centring goes by the measured glyph: 10 pixels wide in a cell of 16 it moves by 8 - 5 = 3.
    // Otherwise a single byte gets a fixed nudge, 4 right and 1 down in a cell of 32 x 32, and a
    // double-byte character stays at the corner.
    if (m_bCentre) {
        SIZE extent = {0, 0};
        if (g_D3DContext && m_lpD3DXFont) {
            RECT rc = {0, 0, 0, 0};
            m_lpD3DXFont->DrawTextA(nullptr, lpChars, nCount, &rc, DT_CALCRECT, m_dwColor);
            extent.cx = rc.right - rc.left;
            extent.cy = rc.bottom - rc.top;
        } else if (hDC) {
            GetTextExtentPoint32A(hDC, lpChars, nCount, &extent);
        }
        x += m_nCellW / 2 - extent.cx / 2;
        y += m_nCellH / 2 - extent.cy / 2;
    } else if (nCount == 1) {
        x += m_nCellW / 8;
        y += m_nCellH / 16 - 1;
    }
    if (g_D3DContext) {
        if (m_lpD3DXFont) {
            // DT_NOCLIP lets the text run beyond the rectangle, so an empty one serves as a
            // position.
            RECT rc = {x, y, x, y};
            m_lpD3DXFont->DrawTextA(m_lpSprite, lpChars, nCount, &rc, DT_NOCLIP, m_dwColor);
        }
    } else if (hDC) {
        TextOutA(hDC, x, y, lpChars, nCount);
    }
}

// Works with two targets: glyphs rendered now go to lpS at (x, y), cached ones are copied to lpD
// at (dx, dy). They differ when the text is composed on the work surface and are the same when it
// is drawn directly.
void Font::DrawLayoutText(DDSURFACEDATA* lpS, HDC hDC, int x, int y, DDSURFACEDATA* lpD, int dx, int dy,
                          const char* lpText, int bSymbols)
{
    DDBeginDrawGroup(1);
    // Without a cell width the font spaces the characters itself, so whole lines are drawn,
    // m_nCellH apart.
    if (m_nCellW == 0) {
        const std::vector<std::string> lines = SplitLines(lpText);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int ly = y + static_cast<int>(i) * m_nCellH;
            const int nLen = static_cast<int>(lines[i].size());
            if (g_D3DContext && m_lpD3DXFont) {
                RECT rc = {x, ly, x, ly};
                m_lpD3DXFont->DrawTextA(m_lpSprite, lines[i].c_str(), nLen, &rc, DT_NOCLIP, m_dwColor);
            } else if (hDC) {
                TextOutA(hDC, x, ly, lines[i].c_str(), nLen);
            }
        }
        DDEndDrawGroup();
        return;
    }
    // Direct3D with caches on opens the scene and the sprite per rendered glyph.
    auto renderDirect = [&](const TextCell& cell, int nShift) {
        // With caches on DrawText opens no sprite batch, so the glyph goes through RenderGlyphs,
        // which opens its own. Without caches it joins the batch DrawText began.
        if (g_D3DContext && m_bCaches) {
            TextCell moved = cell;
            moved.x = x + cell.x;
            moved.y = y + cell.y;
            moved.nShift = nShift;
            RenderGlyphs(lpS, {moved});
        } else {
            DrawChars(lpS, hDC, x + cell.x + nShift, y + cell.y, cell.szChar, cell.nCount);
        }
    };
    // The layout of the text drawn last on this thread holds the memory for this one: a status line
    // drawn every frame makes no heap block.
    thread_local std::vector<TextCell> t_Cells;
    std::vector<TextCell>& cells = t_Cells;
    LayoutTextCells(lpText, m_nCellW, m_nCellH, bSymbols && SymbolsLoaded(), BracketShift(), cells);
    for (const TextCell& cell : cells) {
        if (cell.nWhat != TextCell::kGlyph)
            continue;
        if (cell.nCount == 2) {
            cFontCache* lpFull = m_lpFastFont_FullAdd.get();
            if (m_bCaches && lpFull && lpD) {
                // Three tries in order: copy from the cache, give the glyph a free cell and copy
                // it from there, or render it directly when the cache is full.
                if (lpFull->DrawFull(lpD, dx + cell.x, dy + cell.y, cell.szChar))
                    continue;
                if (lpFull->AddGlyph(cell.szChar)) {
                    // The new entry is the last one. Its cell must be rendered before the copy
                    // below can show anything.
                    RenderIntoFullCache(lpFull->m_Entries.back());
                    lpFull->DrawFull(lpD, dx + cell.x, dy + cell.y, cell.szChar);
                } else {
                    // No shift, because glyphs in the cache are rendered without the bracket shift
                    // too.
                    renderDirect(cell, 0);
                }
            } else {
                renderDirect(cell, cell.nShift);
            }
            continue;
        }
        if (m_bCaches && m_lpFastFont_Half && lpD)
            m_lpFastFont_Half->DrawHalf(lpD, dx + cell.x, dy + cell.y, static_cast<unsigned char>(cell.szChar[0]),
                                        DDBLTFAST_SRCCOLORKEY);
        else
            renderDirect(cell, cell.nShift);
    }
    DDEndDrawGroup();
}

void Font::DrawSymbols(DDSURFACEDATA* lpSurface, int x, int y, const char* lpText)
{
    if (!m_bSymbols || !SymbolsLoaded() || m_nCellW == 0)
        return;
    // The same layout as in the glyph pass puts the symbols into the gaps left there. Shift 0 will
    // do, as symbol cells have none.
    const std::vector<TextCell> cells = LayoutTextCells(lpText, m_nCellW, m_nCellH, true, 0);
    DDBeginDrawGroup(0);
    for (const TextCell& cell : cells) {
        if (cell.nWhat != TextCell::kSymbol)
            continue;
        RecordFontDraw(FontDrawRecord::kSymbol, lpSurface, x + cell.x, y + cell.y, cell.szChar, 1);
        // The picture is a row of cells beginning with 'a': 'c' is taken from x = 2 x m_nCellW.
        DDBlt(lpSurface, x + cell.x, y + cell.y, m_nCellW, m_nCellH, m_lpSymbolBmp, m_nCellW * (cell.szChar[0] - 'a'),
              0, DDBLTFAST_SRCCOLORKEY);
    }
    DDEndDrawGroup();
}

void Font::MeasureGdi(HDC hDC, const char* lpText, int* lpWidth, int* lpHeight)
{
    const std::vector<std::string> lines = SplitLines(lpText);
    int nWidest = 0;
    for (const std::string& line : lines) {
        SIZE size = {0, 0};
        // Without a context the width stays 0, while the height still follows from the number of
        // lines.
        if (hDC && !line.empty() && GetTextExtentPoint32A(hDC, line.c_str(), static_cast<int>(line.size()), &size))
            nWidest = std::max(nWidest, static_cast<int>(size.cx));
    }
    *lpWidth = nWidest;
    *lpHeight = static_cast<int>(lines.size()) * m_nCellH;
}

void Font::Measure(const char* lpText, int* lpWidth, int* lpHeight)
{
    // A fixed cell width makes the size plain arithmetic; only free spacing has to ask the font
    // line by line.
    if (m_nCellW) {
        MeasureTextBlock(this, lpText, lpWidth, lpHeight);
        return;
    }
    if (g_D3DContext) {
        const std::vector<std::string> lines = SplitLines(lpText);
        int nWidest = 0;
        for (const std::string& line : lines) {
            RECT rc = {0, 0, 0, 0};
            // DT_CALCRECT fills in the rectangle and draws nothing, so no sprite is needed. An
            // empty line keeps width 0.
            if (m_lpD3DXFont && !line.empty())
                m_lpD3DXFont->DrawTextA(nullptr, line.c_str(), static_cast<int>(line.size()), &rc, DT_CALCRECT,
                                        m_dwColor);
            nWidest = std::max(nWidest, static_cast<int>(rc.right - rc.left));
        }
        *lpWidth = nWidest;
        *lpHeight = static_cast<int>(lines.size()) * m_nCellH;
        return;
    }
    HDC hDC = nullptr;
    IDirectDrawSurface7* lpSurface = m_WorkSD.lpDDS ? m_WorkSD.lpDDS->lpSurface : nullptr;
    // The context is borrowed just for measuring and must be given back before DrawText takes one
    // from the same surface.
    if (lpSurface && SUCCEEDED(lpSurface->GetDC(&hDC))) {
        HGDIOBJ hOld = SelectObject(hDC, m_hFont);
        MeasureGdi(hDC, lpText, lpWidth, lpHeight);
        SelectObject(hDC, hOld);
        lpSurface->ReleaseDC(hDC);
    } else {
        MeasureGdi(nullptr, lpText, lpWidth, lpHeight);
    }
}

int Font::DrawText(DDSURFACEDATA* lpDest, int x, int y, const char* lpText)
{
    if (!lpDest || !lpText)
        return 1;
    if (g_D3DContext) {
        DDResolveSurface(&lpDest);
        DDRedirectBackBuffer(&lpDest);
        // A render target is drawn into directly. For any other destination the text is composed
        // at (0, 0) of the work surface, hence sx and sy of 0.
        const bool bTarget =
            lpDest->lpDT && lpDest->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM && lpDest->lpDT->bRenderTarget;
        DDSURFACEDATA* lpS = bTarget ? lpDest : &m_WorkSD;
        const int sx = bTarget ? x : 0;
        const int sy = bTarget ? y : 0;
        int w = 0;
        int h = 0;
        // A destination that is not a render target takes the composed rectangle of the work
        // surface pixel by pixel; a text composed before (without glyph caches) is taken from its
        // image instead of the device.
        cTextImageCache* lpImages = !bTarget && !m_bCaches ? m_lpTextImages.get() : nullptr;
        if (!bTarget) {
            Measure(lpText, &w, &h);
            const cTextImageCache::Image* lpImage = lpImages ? lpImages->Find(lpText, ComposeState(), w, h) : nullptr;
            if (lpImage) {
                cTextImageCache::DrawPixels(lpDest, x, y, *lpImage);
                return 1;
            }
            // Only the rectangle the text will cover is cleared; the rest may hold remains of
            // longer texts and is not copied.
            DDFillRectPal(&m_WorkSD, 0, 0, w, h, 0);
        }
        const bool bSprite = !m_bCaches;
        if (bSprite) {
            if (!D3DBeginScene())
                return 0;
            D3DSetRenderTarget(0, lpS);
            if (m_lpSprite)
                m_lpSprite->Begin(kSpriteFlags);
        }
        DrawLayoutText(lpS, nullptr, sx, sy, lpDest, x, y, lpText, m_bSymbols);
        // Batched glyphs reach the target by End at the latest, so it must come before the symbols
        // and before the work surface is read.
        if (bSprite && m_lpSprite)
            m_lpSprite->End();
        DrawSymbols(lpS, sx, sy, lpText);
        RestTarget();
        if (!bTarget) {
            const cTextImageCache::Image* lpImage =
                lpImages ? lpImages->Add(lpText, ComposeState(), &m_WorkSD, w, h) : nullptr;
            // With no image, because caches are on or none was kept, the rectangle is copied from
            // the work surface itself.
            if (lpImage)
                cTextImageCache::DrawPixels(lpDest, x, y, *lpImage);
            else
                DDBlt(lpDest, x, y, w, h, &m_WorkSD, 0, 0, DDBLTFAST_SRCCOLORKEY);
        }
        return 1;
    }
    if (!g_DDContext)
        return 1;
    int w = 0;
    int h = 0;
    Measure(lpText, &w, &h);
    // Cached glyphs are copied onto the destination as the layout is walked; the others are
    // composed on the work surface, whose rectangle is then copied over them with the colour key.
    // Nothing to compose: no work surface. Composed before: its image.
    const bool bCompose = ComposesOnWork(lpText);
    cTextImageCache::Image* lpImage =
        bCompose && m_lpTextImages ? m_lpTextImages->Find(lpText, ComposeState(), w, h) : nullptr;
    if (!bCompose || lpImage) {
        // Without a context DrawChars draws nothing, so this walk only copies the cached glyphs;
        // the image then supplies the composed ones.
        DrawLayoutText(&m_WorkSD, nullptr, 0, 0, lpDest, x, y, lpText, m_bSymbols);
        if (lpImage)
            DDBlt(lpDest, x, y, w, h, &lpImage->surface, 0, 0, DDBLTFAST_SRCCOLORKEY);
        DrawSymbols(lpDest, x, y, lpText);
        return 1;
    }
    // The rectangle must be transparent first, or remains of the last text would be copied along.
    DDFillRectPal(&m_WorkSD, 0, 0, w, h, 0);
    IDirectDrawSurface7* lpWork = m_WorkSD.lpDDS ? m_WorkSD.lpDDS->lpSurface : nullptr;
    HDC hDC = nullptr;
    if (lpWork && SUCCEEDED(lpWork->GetDC(&hDC))) {
        HGDIOBJ hOld = SelectObject(hDC, m_hFont);
        SetBkMode(hDC, TRANSPARENT);
        SetTextColor(hDC, m_dwColor);
        DrawLayoutText(&m_WorkSD, hDC, 0, 0, lpDest, x, y, lpText, m_bSymbols);
        SelectObject(hDC, hOld);
        // The context goes back before the surface is read: DirectDraw cannot copy from it while
        // GDI holds it.
        lpWork->ReleaseDC(hDC);
        if (m_lpTextImages && w > 0 && h > 0)
            m_lpTextImages->Add(lpText, ComposeState(), &m_WorkSD, w, h);
    }
    if (w > 0 && h > 0)
        DDBlt(lpDest, x, y, w, h, &m_WorkSD, 0, 0, DDBLTFAST_SRCCOLORKEY);
    // On this path symbols go onto the destination after the text, so they are not part of a kept
    // image.
    DrawSymbols(lpDest, x, y, lpText);
    return 1;
}

int Font::DrawTextF(DDSURFACEDATA* lpDest, int x, int y, const char* lpFormat, ...)
{
    char szText[256];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(szText, sizeof(szText), lpFormat, args);
    va_end(args);
    return DrawText(lpDest, x, y, szText);
}

void Font::DrawWindow(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight)
{
    // The size of the frame picture is the area in which a coordinate of 10000 is centred.
    CentreBox(m_lpFrameBmp ? m_lpFrameBmp->nWidth : 0, m_lpFrameBmp ? m_lpFrameBmp->nHeight : 0, nWidth, nHeight,
              &x, &y);
    DrawBorderBox(lpDest, x, y, nWidth, nHeight, m_lpFrameBmp, static_cast<int>(m_nFrameThickness), m_nFrameColor);
}

void Font::DrawTextBox(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, const char* lpText, int nIndent)
{
    // A size of 0 means fitted to the text: indent 8 and a text 80 wide give 88. A given size is
    // kept even when the text is larger.
    if (nWidth == 0 || nHeight == 0) {
        int w = 0;
        int h = 0;
        Measure(lpText, &w, &h);
        if (nWidth == 0)
            nWidth = nIndent + w;
        if (nHeight == 0)
            nHeight = h;
    }
    DrawWindow(lpDest, x, y, nWidth, nHeight);
    // DrawWindow centres its own copies of x and y, so the position is worked out again for the
    // text. The arguments must match those there, or text and window drift apart.
    CentreBox(m_lpFrameBmp ? m_lpFrameBmp->nWidth : 0, m_lpFrameBmp ? m_lpFrameBmp->nHeight : 0, nWidth, nHeight,
              &x, &y);
    DrawText(lpDest, x + nIndent, y, lpText);
}

void DrawTextBoxF(Font* lpFont, DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, const char* lpFormat, ...)
{
    char szText[512];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(szText, sizeof(szText), lpFormat, args);
    va_end(args);
    lpFont->DrawTextBox(lpDest, x, y, nWidth, nHeight, szText, 0);
}

int CreateGameFonts(Font* lpFonts, const FontSpec* lpSpecs, int nCount)
{
    // Fonts and specifications are paired by index, so both arrays need nCount elements.
    for (int i = 0; i < nCount; ++i)
        lpFonts[i].Create(&lpSpecs[i]);
    return 1;
}

int CreateFontWorkSurfaces(DDSURFACEDATA* lpSurfaces, SystemBmpRecord* lpRecords, int nCount, Font* lpFonts,
                           const FontSpec* lpSpecs)
{
    int nResult = 1;
    for (int i = 0; i < nCount; ++i) {
        // Ten cells in a row, one for each digit: cells of 8 x 16 make a surface of 80 x 16, and
        // the record takes that size.
        const int w = lpSpecs[i].nCellWidth * 10;
        const int h = lpSpecs[i].nCellHeight;
        lpRecords[i].nWidth = w;
        lpRecords[i].nHeight = h;
        if (!DDCreateOffScreen(&lpSurfaces[i], w, h, lpRecords[i].bColorKey, lpRecords[i].nDDMemoryType,
                               lpRecords[i].nD3DMemoryType, nullptr, 0)) {
            // One failure makes the result 0, but the remaining surfaces are still made.
            nResult = 0;
            continue;
        }
        // Draws with the font, so the fonts must have been created before this function runs.
        WarmFontDigits(&lpSurfaces[i], &lpFonts[i]);
    }
    return nResult;
}

void WarmFontDigits(DDSURFACEDATA* lpSurface, Font* lpFont)
{
    // Clearing to the transparent colour leaves only the strokes of the digits. With a fixed cell
    // width, digit d takes the cell at d x m_nCellW.
    DDFillSurfacePal(lpSurface, 0);
    lpFont->DrawText(lpSurface, 0, 0, "0123456789");
}
