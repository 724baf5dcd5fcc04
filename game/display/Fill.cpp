/*
 * Fills rectangles, single pixels and circle outlines with one colour, and draws debug text from a
 * font picture. Palette numbers become colours first; DDFillRectLocked then picks the way: a
 * DirectDraw colour blit, a write through a lock, a clear, a queued record or a quad drawn at
 * once. Between D3DBeginFillQueue and D3DFlushFillQueue the records wait in one shared list, so
 * their pixels do not exist before the flush. The clear and the quads set the resting render
 * target again after drawing.
 */
#include "game/display/Fill.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "common/Log.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/display/PixelLayout.h"
#include "game/display/QuadBatch.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"

namespace {
// Records hold a pointer to the target surface, not a copy, so the surface must stay alive until
// the flush.
std::vector<FillRecord> s_FillQueue;
int s_bFillQueueOn = 0;

// Cuts [p, p + l) to [0, nMax); false when nothing is left.
bool ClipAxis(int* p, int* l, int nMax)
{
    // With p = -3, l = 10 and nMax = 5 the start moves to 0 and the length drops to 7, then to 5.
    // A start beyond nMax makes the length negative, which the last test reports as empty.
    if (*p < 0) {
        *l += *p;
        *p = 0;
    }
    if (*p + *l > nMax)
        *l = nMax - *p;
    return *l > 0;
}

bool ClipToSurface(const DDSURFACEDATA* lpSD, int* x, int* y, int* w, int* h)
{
    // The second axis is not clipped when the first is already empty, so the values are usable
    // only after true.
    return ClipAxis(x, w, lpSD->nWidth) && ClipAxis(y, h, lpSD->nHeight);
}

// DirectDraw: a colour-fill blit of a rectangle already inside the surface.
int ColourFillDD(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD dwColour)
{
    if (!lpSD->lpDDS || !lpSD->lpDDS->lpSurface)
        return 0;
    // DirectDraw wants dwSize set, and zeroing keeps stray values out of the other fields. The
    // right and bottom of a RECT are exclusive, hence x + w. DDBLT_WAIT waits for a busy blitter
    // instead of failing.
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = dwColour;
    RECT rect = {x, y, x + w, y + h};
    return SUCCEEDED(lpSD->lpDDS->lpSurface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx)) ? 1 : 0;
}

int FillRectDD(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD dwColour)
{
    if (!lpSD || !ClipToSurface(lpSD, &x, &y, &w, &h))
        return 0;
    return ColourFillDD(lpSD, x, y, w, h, dwColour);
}

// n pixels of nBytes bytes from p on, each the value v written as WritePixel writes it.
void FillRow(std::uint8_t* p, int n, int nBytes, std::uint32_t v)
{
    // memcpy needs no aligned address. Pixel sizes without a case of their own, such as 3 bytes,
    // go through WritePixel.
    switch (nBytes) {
    case 4: {
        const std::uint32_t w = v;
        for (int i = 0; i < n; ++i)
            std::memcpy(p + 4 * i, &w, 4);
        break;
    }
    case 2: {
        const std::uint16_t w = static_cast<std::uint16_t>(v);
        for (int i = 0; i < n; ++i)
            std::memcpy(p + 2 * i, &w, 2);
        break;
    }
    case 1:
        std::memset(p, static_cast<int>(v & 0xFF), static_cast<std::size_t>(n));
        break;
    default:
        for (int i = 0; i < n; ++i)
            WritePixel(p + nBytes * i, nBytes * 8, v);
        break;
    }
}

// Direct3D, a texture that is not a render target: the pixels through a lock.
int FillLocked(DDSURFACEDATA* lpSD, int x, int y, int w, int h, D3DCOLOR dwColour)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD))
        return 0;
    const int nDepth = lock.Depth();
    const int a = static_cast<int>(dwColour >> 24);
    const int r = static_cast<int>((dwColour >> 16) & 0xFF);
    const int g = static_cast<int>((dwColour >> 8) & 0xFF);
    const int b = static_cast<int>(dwColour & 0xFF);
    // At 32 bits the ARGB colour is already the pixel value; 16 bits needs the packing below.
    std::uint32_t v = dwColour;
    if (nDepth == 16) {
        // The back buffer and the textures may differ in their 16-bit layout. In a six-bit green
        // field the five-bit value 31 becomes 62, the lowest bit staying 0.
        if (IsFullScreenBackBuffer(lock.Surface())) {
            const PixelLayout& l = g_BackBufferLayout;
            // Green narrowed to five bits like the textures, then doubled into the six-bit field.
            const int g5 = NarrowChannel(g, 31);
            v = MakePixel(NarrowChannel(r, l.nRedMax), l.nGreenMax > 31 ? g5 * 2 : g5, NarrowChannel(b, l.nBlueMax), l,
                          false);
        } else {
            const PixelLayout& l = g_TexLayout;
            // Texture pixels carry alpha as well, so it is narrowed and put into its own field.
            v = MakePixel(NarrowChannel(r, l.nRedMax), NarrowChannel(g, l.nGreenMax), NarrowChannel(b, l.nBlueMax), l,
                          false) |
                (static_cast<std::uint32_t>(NarrowChannel(a, l.nAlphaMax)) << l.nAlphaShift);
        }
    }
    if (nDepth != 8 && nDepth != 16 && nDepth != 24 && nDepth != 32)
        return 1;
    // The rectangle cut to the surface once, then filled row by row (a whole screen is 300 000
    // pixels: a redrawn list must not pay a call for each).
    if (!ClipToSurface(lock.Surface(), &x, &y, &w, &h))
        return 1;
    const int nBytes = nDepth / 8;
    for (int j = y; j < y + h; ++j)
        FillRow(lock.Pixel(x, j), w, nBytes, v);
    return 1;
}

// Draws one fill at once, coloured by the texture factor.
int FillQuadNow(DDSURFACEDATA* lpSD, int x, int y, int w, int h, D3DCOLOR dwColour)
{
    QuadVertex quad[4];
    BuildFillQuad(quad, x, y, w, h, dwColour);
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, lpSD))
        return 0;
    // Both stage operations select the texture factor alone, so neither a texture nor the vertex
    // colour takes part.
    lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, dwColour);
    lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    lpDevice->SetTexture(0, nullptr);
    DrawQuadStrip(quad);
    D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
    return 1;
}

// Draws one run of queued fills into one target.
bool DrawFillRun(const DrawBatch& run)
{
    // A run is a stretch of the queue given by first index and count. Its fills share one target,
    // so the first record speaks for all of them.
    const FillRecord& first = s_FillQueue[static_cast<std::size_t>(run.nFirst)];
    const UINT nQuads = static_cast<UINT>(run.nCount);
    QuadVertex* lpQuads = QuadScratch(nQuads);
    for (UINT k = 0; k < nQuads; ++k) {
        const FillRecord& r = s_FillQueue[static_cast<std::size_t>(run.nFirst) + k];
        // Four vertices per fill: the quad of fill k begins at vertex 4k.
        BuildFillQuad(lpQuads + k * 4, r.x, r.y, r.nWidth, r.nHeight, r.dwColour);
    }
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, first.lpTarget))
        return false;
    // Fills in one run may differ in colour, so the colour travels in the vertices; a texture
    // factor would be the same for the whole draw.
    lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    // A texture is bound for drivers that want one with TEX1 vertices; it is not sampled.
    const bool bWorkIsTarget = first.lpTarget == &g_WorkSD;
    // A texture cannot be sampled while it is the render target, so none is bound when the run
    // draws into g_WorkSD.
    lpDevice->SetTexture(0, g_WorkSD.lpDT && !bWorkIsTarget ? g_WorkSD.lpDT->lpTexture : nullptr);
    const bool bOk = DrawQuadList(lpQuads, nQuads);
    // Unbound so that g_WorkSD can become a render target later without still being set as a
    // texture.
    lpDevice->SetTexture(0, nullptr);
    D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
    return bOk;
}
} // namespace

int DDFillRectPal(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwPalNum)
{
    if (g_D3DContext)
        return DDFillRectLocked(lpSD, x, y, nWidth, nHeight, PalNumToRGB(dwPalNum));
    if (g_DDContext)
        return FillRectDD(lpSD, x, y, nWidth, nHeight, PalNumToRGB(dwPalNum));
    return 0;
}

int DDFillSurfacePal(DDSURFACEDATA* lpSD, DWORD dwPalNum)
{
    return lpSD ? DDFillRectPal(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwPalNum) : 0;
}

int DDFillRectLocked(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwColour)
{
    if (!lpSD)
        return 0;
    if (g_DDContext)
        return FillRectDD(lpSD, x, y, nWidth, nHeight, dwColour);
    if (!g_D3DContext || !lpDevice)
        return 0;
    DDResolveSurface(&lpSD);
    DDRedirectBackBuffer(&lpSD);
    DTEXTUREDATA* lpDT = lpSD->lpDT;
    if (!lpDT)
        return 0;
    // A texture that is not a render target cannot be drawn into by the device, so the processor
    // writes its pixels. FillLocked does its own clipping.
    if (!lpDT->bRenderTarget)
        return FillLocked(lpSD, x, y, nWidth, nHeight, dwColour);
    // Clipping comes before queueing, so each record is non-empty and inside its target.
    if (!ClipToSurface(lpSD, &x, &y, &nWidth, &nHeight))
        return 0;
    const int nBpp = g_Display.nBpp;
    // The transparent colour must arrive in the pixels exactly as given. A clear writes it
    // straight, while a quad would pass through the texture stages and blending.
    if (lpDT->bColorKey && (nBpp == 16 || nBpp == 32) && dwColour == TransparentTargetColour(lpSD)) {
        if (!D3DBeginScene() || !D3DSetRenderTarget(0, lpSD))
            return 0;
        ClearTargetRect(x, y, nWidth, nHeight, dwColour);
        D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
        return 1;
    }
    if (s_bFillQueueOn) {
        // The result 1 means accepted here, not yet drawn.
        s_FillQueue.push_back({lpSD, x, y, nWidth, nHeight, dwColour});
        return 1;
    }
    return FillQuadNow(lpSD, x, y, nWidth, nHeight, dwColour);
}

int DDFillSurfaceLocked(DDSURFACEDATA* lpSD, DWORD dwColour)
{
    return lpSD ? DDFillRectLocked(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwColour) : 0;
}

void D3DBeginFillQueue()
{
    // Records of a queue that was never flushed are dropped, not drawn.
    s_FillQueue.clear();
    s_bFillQueueOn = 1;
}

int D3DFlushFillQueue()
{
    // The queue is emptied and switched off even without a device or after a failed run: such
    // fills are not kept for another try and are missing from the count.
    int nDrawn = 0;
    if (g_D3DContext && lpDevice)
        for (const DrawBatch& run : CutFillRuns(s_FillQueue))
            if (DrawFillRun(run))
                ++nDrawn;
    s_FillQueue.clear();
    s_bFillQueueOn = 0;
    return nDrawn;
}

const std::vector<FillRecord>& FillQueue()
{
    return s_FillQueue;
}

void D3DReleaseFillQueue()
{
    // clear() would keep the capacity; swapping with an empty vector gives the memory back.
    std::vector<FillRecord>().swap(s_FillQueue);
    s_bFillQueueOn = 0;
}

void DDSetPixelPal(DDSURFACEDATA* lpSD, int x, int y, DWORD dwPalNum)
{
    if (!lpSD || x < 0 || y < 0 || x >= lpSD->nWidth || y >= lpSD->nHeight)
        return;
    DDFillRectPal(lpSD, x, y, 1, 1, dwPalNum);
}

void DrawCirclePal(DDSURFACEDATA* lpSD, int cx, int cy, int nRadius, DWORD dwPalNum)
{
    if (!lpSD)
        return;
    // Points may lie outside the surface when the circle crosses an edge; the Direct3D branch
    // leaves them to the fill's clipping. Each point is a fill of its own, so on a render target a
    // running fill queue lets them share a draw.
    for (const POINT& p : CirclePoints(nRadius)) {
        const int x = cx + p.x;
        const int y = cy + p.y;
        if (g_D3DContext)
            DDFillRectPal(lpSD, x, y, 1, 1, dwPalNum);
        else if (x >= 0 && y >= 0 && x < lpSD->nWidth && y < lpSD->nHeight)
            FillRectDD(lpSD, x, y, 1, 1, PalNumToRGB(dwPalNum));
    }
}

void DebugFontCell(unsigned char c, int* lpColumn, int* lpRow)
{
    *lpColumn = c & 0x0F;
    int nRow = c >> 4;
    // The katakana rows move up in the picture: 0xB1 goes from row 11 to 1, 0xC0 from 12 to 8 and
    // 0xDD from 13 to 9, while 'A' (0x41) stays at column 1, row 4.
    if (c >= 0xA6 && c <= 0xBF)
        nRow -= 10;
    else if (c >= 0xC0 && c <= 0xDD)
        nRow -= 4;
    *lpRow = nRow;
}

int DrawDebugText(DDSURFACEDATA* lpTarget, int x, int y, int nCellW, int nCellH, DDSURFACEDATA* lpFont,
                  const char* lpText)
{
    DDBeginDrawGroup(0);
    int nOffset = 0;
    for (const char* p = lpText ? lpText : ""; *p; ++p) {
        // In a signed char the bytes from 0x80 on would be negative and miss the katakana ranges.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            nOffset = 0;
            y += nCellH;
            continue;
        }
        int nColumn = 0;
        int nRow = 0;
        DebugFontCell(c, &nColumn, &nRow);
        // With cells of 8 x 16, 'A' is read from (8, 64) of the font picture.
        DDBlt(lpTarget, x + nOffset, y, nCellW, nCellH, lpFont, nColumn * nCellW, nRow * nCellH, DDBLTFAST_SRCCOLORKEY);
        nOffset += nCellW;
        // nOffset counts from x, not from the screen's edge: at a width of 640 with cells of 8 the
        // break comes after 80 characters wherever the line starts.
        if (nOffset >= g_Display.nWidth) {
            nOffset = 0;
            y += nCellH;
        }
    }
    return DDEndDrawGroup();
}

int DrawDebugTextF(DDSURFACEDATA* lpTarget, int x, int y, int nCellW, int nCellH, DDSURFACEDATA* lpFont,
                   const char* lpFormat, ...)
{
    char szText[256];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(szText, sizeof(szText), lpFormat, args);
    va_end(args);
    return DrawDebugText(lpTarget, x, y, nCellW, nCellH, lpFont, szText);
}
