/*
 * Copies rectangles between surfaces for both drawing paths. DDBlt and DDStretchBlt go to D3DBlt
 * when a Direct3D context exists and otherwise use DirectDraw. D3DBlt settles the real surfaces,
 * then either copies pixels, draws a quad at once or queues a record in the current draw group.
 * DDEndDrawGroup later draws the queued records in batches. Colour and operation settings live in
 * g_D3DContext and are read at the time of the copy, so they have to be set before it and reset
 * after it.
 */
#include "game/display/Blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "common/Log.h"
#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/display/PixelLayout.h"
#include "game/display/QuadBatch.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"

// Used as a stack: Begin adds at the back and End takes from there. g_CurDrawGroup points at the
// back element or is null, so whatever changes the list must update it too.
cList<cDrawGroup> g_DrawGroups;
cDrawGroup* g_CurDrawGroup = nullptr;

namespace {
// Groups ended, kept with their memory for the next ones: a frame's groups make no heap blocks.
cList<cDrawGroup> s_SpareGroups;
// Begins refused while kMaxDrawGroups groups were open; their Ends close nothing.
int s_nRefusedGroups = 0;

// Checks the whole chain, since a queued record may name a surface whose texture is gone by the
// time it is drawn.
bool HasTexture(const DDSURFACEDATA* lpSD)
{
    return lpSD && lpSD->lpDT && lpSD->lpDT->lpTexture;
}

// Sets a state of texture stage 0 unless it holds the value already: every set, even of the same
// value, has the device look at the stage again on the next draw.
void SetStageState(D3DTEXTURESTAGESTATETYPE nType, DWORD dwValue)
{
    // A failed query counts as a difference, so the state is set anyway on a device that cannot
    // report it.
    DWORD dwNow = 0;
    if (FAILED(lpDevice->GetTextureStageState(0, nType, &dwNow)) || dwNow != dwValue)
        lpDevice->SetTextureStageState(0, nType, dwValue);
}

// Texture stage 0 of a quad copy and the source's texture.
void SetQuadStage(DWORD dwColorOp, DWORD dwAlphaOp, IDirect3DTexture9* lpTexture)
{
    SetStageState(D3DTSS_COLOROP, dwColorOp);
    SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetStageState(D3DTSS_ALPHAOP, dwAlphaOp);
    SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // GetTexture adds a reference to what it returns. It is released after the comparison, whether
    // or not the texture matches; otherwise each copy would leak one.
    IDirect3DBaseTexture9* lpNow = nullptr;
    const bool bBound = SUCCEEDED(lpDevice->GetTexture(0, &lpNow)) && lpNow == lpTexture;
    if (lpNow)
        lpNow->Release();
    if (!bBound)
        lpDevice->SetTexture(0, lpTexture);
}

// Makes the resting render target current again; its result.
int RestoreRestTarget()
{
    // Each drawing routine here switches the target to its destination and ends with this, so code
    // that draws without choosing a target finds the usual one.
    return D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
}

// Draws one copy at once.
int DrawQuadNow(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
                DWORD dwFlags)
{
    cD3DContext& con = *g_D3DContext;
    QuadVertex quad[4];
    BuildQuad(quad, x, y, w, h, sx, sy, sw, sh, lpSrc->nTexWidth, lpSrc->nTexHeight, con.m_dwDiffuse);
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, lpDest))
        return 0;
    // A copy without flags is opaque: the source's transparent pixels must replace what was there.
    // The rectangle is therefore first set to the target's transparent colour, and the quad is
    // drawn over it.
    if (dwFlags == 0 && lpSrc->lpDT->bColorKey)
        ClearTargetRect(x, y, w, h, TransparentTargetColour(lpDest));
    SetQuadStage(con.m_dwColorOp, con.m_dwAlphaOp, lpSrc->lpDT->lpTexture);
    DrawQuadStrip(quad);
    return RestoreRestTarget();
}

// The source pixel that destination offset k of n shows for a source start s and length l
// (nearest pixel; a negative length reads leftwards from s).
int StretchSource(int s, int l, int k, int n)
{
    if (l == n)
        return s + k;
    // The product is formed in 64 bits so large sizes do not overflow. Doubling 4 pixels to 8 maps
    // offset 5 to 5 * 4 / 8 = 2. With s = 32, l = -32 and n = 32, offset 0 reads pixel 31 and
    // offset 31 reads pixel 0, because a mirrored range starts one past its first pixel.
    const int nStep = static_cast<int>(static_cast<long long>(k) * l / n);
    return l < 0 ? s + nStep - 1 : s + nStep;
}

// The part of an unscaled copy of w x h pixels that lies inside both surfaces: destination pixel
// (x + k, y + j) takes source pixel (sx + k, sy + j) for k in [k0, k1) and j in [j0, j1).
struct UnscaledSpan
{
    int k0, k1, j0, j1;
    bool Empty() const { return k0 >= k1 || j0 >= j1; }
};
UnscaledSpan SpanInBoth(const DDSURFACEDATA* lpTo, int x, int y, int w, int h, const DDSURFACEDATA* lpFrom, int sx,
                        int sy)
{
    // The offsets count from the uncut rectangle, so source and destination are cut by the same
    // amount. For x = -5, w = 20 and a wide enough source from sx = 0, k runs from 5 to 20: 15
    // pixels, the first landing at destination 0.
    return {std::max({0, -x, -sx}), std::min({w, lpTo->nWidth - x, lpFrom->nWidth - sx}), std::max({0, -y, -sy}),
            std::min({h, lpTo->nHeight - y, lpFrom->nHeight - sy})};
}

// The unscaled copy of CopyPixels between two locked surfaces of 16 or 32 bits, row by row: the
// rectangle is cut once to both surfaces, and each row is copied whole, or pixel by pixel leaving
// out the transparent ones (alpha 0) with the key. The pixels are those of the pixel-by-pixel copy.
void CopyRows(const cSurfaceLock& to, int x, int y, int w, int h, const cSurfaceLock& from, int sx, int sy, bool bKey)
{
    // Expects two different surfaces of equal depth: memcpy does not allow overlapping rows, and
    // pixel sizes are taken from the destination alone. CopyPixels sends a surface copied onto
    // itself through its slower loop.
    const UnscaledSpan span = SpanInBoth(to.Surface(), x, y, w, h, from.Surface(), sx, sy);
    if (span.Empty())
        return;
    const int nBytes = to.Depth() / 8;
    const int n = span.k1 - span.k0;
    for (int j = span.j0; j < span.j1; ++j) {
        std::uint8_t* d = to.Pixel(x + span.k0, y + j);
        const std::uint8_t* s = from.Pixel(sx + span.k0, sy + j);
        if (!bKey) {
            std::memcpy(d, s, static_cast<std::size_t>(n) * static_cast<std::size_t>(nBytes));
        } else if (nBytes == 4) {
            for (int k = 0; k < n; ++k)
                if (!IsTransparentTexel32(s + 4 * k))
                    std::memcpy(d + 4 * k, s + 4 * k, 4);
        } else {
            for (int k = 0; k < n; ++k) {
                std::uint16_t v;
                // Reading through memcpy asks no alignment of the row pointer.
                std::memcpy(&v, s + 2 * k, 2);
                if (!IsTransparentTexel16(v))
                    std::memcpy(d + 2 * k, &v, 2);
            }
        }
    }
}

// Copies pixel by pixel through locks; every pixel is checked against both surfaces.
int CopyPixels(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
               DWORD dwFlags)
{
    // Negative source sizes are let through because they mean a mirrored read; a zero would leave
    // nothing to sample.
    if (w <= 0 || h <= 0 || sw == 0 || sh == 0)
        return 0;
    cSurfaceLock destLock;
    cSurfaceLock srcLock;
    if (!destLock.Lock(lpDest))
        return 0;
    // A surface copied onto itself is locked once, and that lock serves as both source and
    // destination. From here on the surface reported by the lock is used instead of lpDest.
    const bool bSame = destLock.Surface() == lpSrc;
    if (!bSame && !srcLock.Lock(lpSrc))
        return 0;
    const cSurfaceLock& from = bSame ? destLock : srcLock;
    const DDSURFACEDATA* lpTo = destLock.Surface();
    const DDSURFACEDATA* lpFrom = from.Surface();
    const int nDepth = destLock.Depth();
    // The full-screen back buffer can arrange its 16 bits differently from the textures, so its
    // pixels are rebuilt channel by channel. Such copies cannot take the row path, which moves
    // bytes unchanged.
    const bool bConvert = nDepth == 16 && IsFullScreenBackBuffer(lpTo);
    if (!bSame && !bConvert && sw == w && sh == h && (nDepth == 16 || nDepth == 32)) {
        CopyRows(destLock, x, y, w, h, from, sx, sy, (dwFlags & DDBLTFAST_SRCCOLORKEY) != 0);
        return 1;
    }
    for (int j = 0; j < h; ++j) {
        const int dy = y + j;
        const int ry = StretchSource(sy, sh, j, h);
        // Rows and columns outside are skipped rather than cut off beforehand, so the scale still
        // comes from the full sizes and the remaining pixels keep their source positions.
        if (dy < 0 || dy >= lpTo->nHeight || ry < 0 || ry >= lpFrom->nHeight)
            continue;
        for (int k = 0; k < w; ++k) {
            const int dx = x + k;
            const int rx = StretchSource(sx, sw, k, w);
            if (dx < 0 || dx >= lpTo->nWidth || rx < 0 || rx >= lpFrom->nWidth)
                continue;
            const std::uint8_t* p = from.Pixel(rx, ry);
            std::uint32_t v = ReadPixel(p, nDepth);
            if (dwFlags & DDBLTFAST_SRCCOLORKEY) {
                // The key is tested on the source value before any conversion, since the
                // transparency mark belongs to the texture layout.
                if (nDepth == 16 ? IsTransparentTexel16(static_cast<std::uint16_t>(v)) : IsTransparentTexel32(p))
                    continue;
            }
            if (bConvert) {
                // Green is doubled when the back buffer has the finer green channel: with maxima
                // of 31 and 63, a green of 20 becomes 40. Red and blue are passed on unscaled.
                const int g = GreenOf(v, g_TexLayout) * (g_BackBufferLayout.nGreenMax > g_TexLayout.nGreenMax ? 2 : 1);
                v = MakePixel(RedOf(v, g_TexLayout), g, BlueOf(v, g_TexLayout), g_BackBufferLayout, true);
            }
            WritePixel(destLock.Pixel(dx, dy), nDepth, v);
        }
    }
    return 1;
}

// The drawable copy of a system-memory texture, brought up to date when the texture was locked
// since; null when it cannot be made.
IDirect3DTexture9* ShownTexture(DTEXTUREDATA* lpDT)
{
    if (!lpDT->lpShownTexture) {
        // UpdateTexture needs matching formats and sizes, so the copy takes both from the
        // original's description. It has one level and lives in the default pool, where it can be
        // drawn from.
        const D3DSURFACE_DESC& desc = lpDT->Desc;
        if (FAILED(lpDevice->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_DEFAULT,
                                           &lpDT->lpShownTexture, nullptr))) {
            lpDT->lpShownTexture = nullptr;
            return nullptr;
        }
        // A new texture has no contents yet, so the update below must run.
        lpDT->bShownStale = 1;
    }
    if (lpDT->bShownStale) {
        // After a failed update the flag stays set, and the next call tries again with the texture
        // already made.
        if (FAILED(lpDevice->UpdateTexture(lpDT->lpTexture, lpDT->lpShownTexture)))
            return nullptr;
        lpDT->bShownStale = 0;
    }
    return lpDT->lpShownTexture;
}

// The pixels of a copy from a system-memory texture into a render target, as CopyPixels gives them
// for equal sizes: each destination pixel (x + k, y + j) inside the destination takes the source
// pixel (sx + k, sy + j) inside the source as it is, alpha included; with the colour key flag the
// pixels whose alpha is 0 are left out. Drawn as one quad without blending from the texture's
// drawable copy. False (nothing drawn) when the copy cannot be made this way.
bool CopySystemTexture(DDSURFACEDATA* lpDest, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                       DWORD dwFlags)
{
    // Nothing inside both surfaces counts as done, so D3DBlt does not go on to lock the surfaces
    // for an empty copy.
    const UnscaledSpan span = SpanInBoth(lpDest, x, y, w, h, lpSrc, sx, sy);
    if (span.Empty())
        return true;
    IDirect3DTexture9* lpTexture = ShownTexture(lpSrc->lpDT);
    if (!lpTexture)
        return false;
    const int nW = span.k1 - span.k0;
    const int nH = span.j1 - span.j0;
    QuadVertex quad[4];
    // Source and destination sizes are the same cut size, which keeps one texel per pixel.
    BuildQuad(quad, x + span.k0, y + span.j0, nW, nH, sx + span.k0, sy + span.j0, nW, nH, lpSrc->nTexWidth,
              lpSrc->nTexHeight, 0xFFFFFFFFu);
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, lpDest))
        return false;
    const bool bKey = (dwFlags & DDBLTFAST_SRCCOLORKEY) != 0;
    // With blending on, the source alpha would mix the colours instead of being stored along with
    // them.
    lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    if (bKey) {
        // Passing only alpha above 0 leaves out the same pixels as IsTransparentTexel32 does in
        // the pixel copy.
        lpDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        lpDevice->SetRenderState(D3DRS_ALPHAREF, 0);
        lpDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    }
    // Selecting the first argument takes colour and alpha from the texture alone, so the current
    // draw colour has no effect.
    SetQuadStage(D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, lpTexture);
    const bool bDrawn = DrawQuadStrip(quad);
    // The other quad routines here set neither blending nor the alpha test. Both must be put back
    // even when the draw failed, or later copies would come out differently.
    if (bKey)
        lpDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    RestoreRestTarget();
    return bDrawn;
}

// Draws one batch of records [first, first + count) with one call.
bool DrawRecordBatch(const cVector<cDrawRecord>& records, const DrawBatch& batch)
{
    // Source, destination, flags and stage operations are taken from the first record for the
    // whole batch. Grouping must therefore only join records that agree in these; position, size
    // and diffuse colour may differ, as they go into the vertices.
    const cDrawRecord& first = records[static_cast<std::size_t>(batch.nFirst)];
    DDSURFACEDATA* lpSrc = first.lpSrc;
    if (!HasTexture(lpSrc))
        return false;
    const UINT nQuads = static_cast<UINT>(batch.nCount);
    // Four vertices for each quad, so record k starts at vertex 4k.
    QuadVertex* lpQuads = QuadScratch(nQuads);
    for (UINT k = 0; k < nQuads; ++k) {
        const cDrawRecord& r = records[static_cast<std::size_t>(batch.nFirst) + k];
        BuildQuad(lpQuads + k * 4, r.x, r.y, r.nWidth, r.nHeight, r.sx, r.sy, r.sw, r.sh, lpSrc->nTexWidth,
                  lpSrc->nTexHeight, r.dwDiffuse);
    }
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, first.lpDest))
        return false;
    if (first.dwFlags == 0 && lpSrc->lpDT->bColorKey) {
        const D3DCOLOR dwClear = TransparentTargetColour(first.lpDest);
        // All rectangles are cleared before the single draw call, so a clear cannot wipe out a
        // quad of the same batch.
        for (UINT k = 0; k < nQuads; ++k) {
            const cDrawRecord& r = records[static_cast<std::size_t>(batch.nFirst) + k];
            ClearTargetRect(r.x, r.y, r.nWidth, r.nHeight, dwClear);
        }
    }
    SetQuadStage(first.dwColorOp, first.dwAlphaOp, lpSrc->lpDT->lpTexture);
    const bool bOk = DrawQuadList(lpQuads, nQuads);
    RestoreRestTarget();
    return bOk;
}
} // namespace

D3DCOLOR TransparentTargetColour(const DDSURFACEDATA* lpTarget)
{
    if (!g_D3DContext)
        return 0;
    // Surfaces other than the back buffer use the context's clear colour as their transparent
    // background; the back buffer uses the key colour.
    if (lpTarget != &g_BackBufferSD)
        return g_D3DContext->m_dwClearColor;
    if (g_Display.nBpp != 16)
        return g_D3DContext->m_dwKeyColor;
    // At 16 bits the key is kept as a texture value; the device clears with an ARGB colour.
    const std::uint32_t w = g_D3DContext->wTransmit_16;
    const PixelLayout& l = g_TexLayout;
    // Each channel is widened from its texture range before it is placed in the ARGB value, and
    // alpha is set to full.
    return 0xFF000000u | (static_cast<D3DCOLOR>(ExpandChannel(RedOf(w, l), l.nRedMax)) << 16) |
           (static_cast<D3DCOLOR>(ExpandChannel(GreenOf(w, l), l.nGreenMax)) << 8) |
           static_cast<D3DCOLOR>(ExpandChannel(BlueOf(w, l), l.nBlueMax));
}

void ClearTargetRect(int x, int y, int nWidth, int nHeight, D3DCOLOR dwColour)
{
    // Empty rectangles stop here, so callers may pass cut sizes unchecked.
    if (!lpDevice || nWidth <= 0 || nHeight <= 0)
        return;
    // The right and bottom edges are exclusive: x = 10 with width 32 gives 10 to 42.
    const D3DRECT rect = {x, y, x + nWidth, y + nHeight};
    lpDevice->Clear(1, &rect, D3DCLEAR_TARGET, dwColour, 1.0f, 0);
}

bool ClipBltRect(DDSURFACEDATA* lpDest, int* x, int* y, int* w, int* h, DDSURFACEDATA* lpSrc, int* sx, int* sy,
                 int* sw, int* sh)
{
    if (!lpDest || !lpSrc)
        return false;
    return ClipCopyRect(lpDest->nWidth, lpDest->nHeight, x, y, w, h, lpSrc->nWidth, lpSrc->nHeight, sx, sy, sw, sh,
                        g_D3DContext != nullptr);
}

void ApplyMirrorToRect(DDSURFACEDATA* lpSrc, int* sx, int* sy, int* sw, int* sh)
{
    // Only a linked surface under Direct3D is mirrored by its coordinates. Under DirectDraw the
    // mirrored picture is a surface of its own, and turning the rectangle would mirror it twice.
    if (!g_D3DContext || !lpSrc || !lpSrc->lpSubstitute)
        return;
    MirrorRectInCells(lpSrc->nMirrorW, lpSrc->nMirrorH, sx, sy, sw, sh);
}

int D3DBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
           int sh, DWORD dwFlags)
{
    if (!g_D3DContext || !lpDevice || !lpDest || !lpSrc)
        return 0;
    cD3DContext& con = *g_D3DContext;
    // The mirror has to be applied before the surfaces are resolved: the cell sizes belong to the
    // linked surface passed in, not to the one it is drawn through.
    ApplyMirrorToRect(lpSrc, &sx, &sy, &sw, &sh);
    DDResolveSurface(&lpDest);
    DDResolveSurface(&lpSrc);
    // During D3DCopyVirBackBuffer both ends are fixed, bypassing the redirection the other copies
    // go through.
    if (con.m_bCopyingVirBackBuffer) {
        lpDest = &g_BackBufferSD;
        lpSrc = &g_VirBackBufferSD;
    } else {
        DDRedirectBackBuffer(&lpDest);
        DDRedirectBackBuffer(&lpSrc);
    }
    if (!lpDest->lpDT || !lpSrc->lpDT)
        return 0;
    // A quad needs a target that can be drawn to and a source texture outside system memory;
    // everything else goes through the pixel routines.
    const bool bQuad = lpDest->lpDT->bRenderTarget && lpSrc->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM &&
                       lpSrc->lpDT->lpTexture;
    if (!bQuad) {
        // The pixel copy would read the whole render target back and write it again.
        const bool bSystemToTarget = lpDest->lpDT->bRenderTarget && lpDest->lpDT->lpSurface &&
                                     lpSrc->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM && lpSrc->lpDT->lpTexture &&
                                     g_Display.nBpp == 32 && sw == nWidth && sh == nHeight && nWidth > 0 &&
                                     nHeight > 0;
        // A false result means the quad could not be made, and the pixel copy takes over with the
        // same uncut values.
        if (bSystemToTarget && CopySystemTexture(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, dwFlags))
            return 1;
        return CopyPixels(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, sw, sh, dwFlags);
    }
    // Quads are clipped beforehand, unlike pixel copies, which test positions themselves. A
    // rejected rectangle returns 0, though nothing may have gone wrong.
    if (!ClipCopyRect(lpDest->nWidth, lpDest->nHeight, &x, &y, &nWidth, &nHeight, lpSrc->nWidth, lpSrc->nHeight, &sx,
                      &sy, &sw, &sh, true))
        return 0;
    if (g_CurDrawGroup && g_CurDrawGroup->m_bActive) {
        cDrawRecord record;
        std::memset(&record, 0, sizeof(record));
        record.lpDest = lpDest;
        record.lpSrc = lpSrc;
        record.x = x;
        record.y = y;
        record.nWidth = nWidth;
        record.nHeight = nHeight;
        record.sx = sx;
        record.sy = sy;
        record.sw = sw;
        record.sh = sh;
        record.dwFlags = dwFlags;
        // Colour and operations are stored with the record because the caller resets them right
        // after the copy, long before the group is drawn. The surfaces are stored as pointers, so
        // they must stay alive until the group ends.
        record.dwDiffuse = con.m_dwDiffuse;
        record.dwColorOp = con.m_dwColorOp;
        record.dwAlphaOp = con.m_dwAlphaOp;
        g_CurDrawGroup->Queue(record);
        // Success here means queued; a failure while drawing shows up in the result of
        // DDEndDrawGroup.
        return 1;
    }
    return DrawQuadNow(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, sw, sh, dwFlags);
}

int DDBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
          DWORD dwFlags)
{
    if (g_D3DContext)
        return D3DBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, nWidth, nHeight, dwFlags);
    if (!g_DDContext || !lpDest || !lpSrc || !lpDest->lpDDS || !lpSrc->lpDDS || !lpDest->lpDDS->lpSurface ||
        !lpSrc->lpDDS->lpSurface)
        return 0;
    int sw = nWidth;
    int sh = nHeight;
    // BltFast does no clipping of its own, so the rectangle must already lie inside both surfaces.
    if (!ClipBltRect(lpDest, &x, &y, &nWidth, &nHeight, lpSrc, &sx, &sy, &sw, &sh))
        return 0;
    RECT rect = {sx, sy, sx + sw, sy + sh};
    // This path returns the DirectDraw result, where DD_OK is 0, while the Direct3D path returns 1
    // for success. DDStretchBlt translates between the two.
    return static_cast<int>(lpDest->lpDDS->lpSurface->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y),
                                                              lpSrc->lpDDS->lpSurface, &rect,
                                                              dwFlags | DDBLTFAST_WAIT));
}

int DDStretchBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                 int sw, int sh, DWORD dwFlags)
{
    if (g_D3DContext)
        return D3DBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, sw, sh, dwFlags) ? 1 : 0;
    // Negative source sizes are refused here, so mirrored stretching exists only on the Direct3D
    // path.
    if (!g_DDContext || !lpDest || !lpSrc || nWidth <= 0 || nHeight <= 0 || sw <= 0 || sh <= 0)
        return 0;
    // Equal sizes need no sampling and go through the faster BltFast.
    if (nWidth == sw && nHeight == sh)
        return DDBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, dwFlags) == DD_OK ? 1 : 0;
    // Nearest pixel, as the Direct3D path samples, rather than the filtered stretch of Blt.
    if (!ClipBltRect(lpDest, &x, &y, &nWidth, &nHeight, lpSrc, &sx, &sy, &sw, &sh) || nWidth <= 0 || nHeight <= 0 ||
        sw <= 0 || sh <= 0)
        return 0;
    cSurfaceLock destLock;
    cSurfaceLock srcLock;
    if (!destLock.Lock(lpDest))
        return 0;
    const bool bSame = destLock.Surface() == lpSrc;
    if (!bSame && !srcLock.Lock(lpSrc))
        return 0;
    const cSurfaceLock& from = bSame ? destLock : srcLock;
    const int nDepth = destLock.Depth();
    // At 32 bits the top byte holds no colour, so it is left out of the comparison with the key;
    // lower depths compare the whole pixel.
    const std::uint32_t nMask = nDepth >= 32 ? 0xFFFFFFu : nDepth == 16 ? 0xFFFFu : 0xFFu;
    for (int j = 0; j < nHeight; ++j) {
        const int ry = StretchSource(sy, sh, j, nHeight);
        for (int k = 0; k < nWidth; ++k) {
            const int rx = StretchSource(sx, sw, k, nWidth);
            // No bounds test per pixel is needed, because the rectangles were clipped above.
            const std::uint32_t v = ReadPixel(from.Pixel(rx, ry), nDepth);
            if ((dwFlags & DDBLTFAST_SRCCOLORKEY) && (v & nMask) == (g_ColorKey & nMask))
                continue;
            WritePixel(destLock.Pixel(x + k, y + j), nDepth, v);
        }
    }
    return 1;
}

int DDBltModulate(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                  DWORD dwFlags, const ModulateSettings& settings)
{
    if (g_D3DContext)
        return D3DBltModulate(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, nWidth, nHeight, dwFlags, settings);
    // DirectDraw copies without the colour settings, so the picture appears unmodulated.
    return DDBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, dwFlags);
}

int D3DBltModulate(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                   int sw, int sh, DWORD dwFlags, const ModulateSettings& settings)
{
    if (!g_D3DContext)
        return D3DBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, sw, sh, dwFlags);
    // D3DBlt reads these from the context, whether it draws or queues, so they must be in place
    // before the call.
    DDSetDrawColor(settings.dwDiffuse);
    DDSetColorOp(settings.dwColorOp);
    const int nResult = D3DBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, sw, sh, dwFlags);
    // The reset goes to white and MODULATE, not to the earlier values, so a caller's own colour or
    // operation does not survive this call.
    DDResetDrawColor();
    DDResetColorOp();
    return nResult;
}

void DDReserveDrawGroups(std::size_t nRecords)
{
    if (!g_D3DContext)
        return;
    // One spare group is made in advance, so the first Begin has one with memory to take.
    if (s_SpareGroups.empty())
        s_SpareGroups.emplace_back(0);
    for (cDrawGroup& group : s_SpareGroups)
        group.Reserve(nRecords);
    // The quad buffers are reserved for at most kMaxBatchQuads, however many records are asked
    // for.
    ReserveQuadBuffers(static_cast<UINT>(std::min<std::size_t>(nRecords, kMaxBatchQuads)));
}

void DDBeginDrawGroup(int bSort)
{
    if (!g_D3DContext)
        return;
    // The current group stays current after a refusal, so copies meant for the refused group are
    // queued there instead.
    if (g_DrawGroups.Size() >= kMaxDrawGroups) {
        ++s_nRefusedGroups;
        return;
    }
    if (s_SpareGroups.empty()) {
        g_DrawGroups.emplace_back(bSort);
    } else {
        // Splicing moves the list node itself, so the group keeps its memory and nothing is
        // allocated. Reset then gives it the new sort setting.
        g_DrawGroups.splice(g_DrawGroups.end(), s_SpareGroups, s_SpareGroups.begin());
        g_DrawGroups.back().Reset(bSort);
    }
    g_CurDrawGroup = &g_DrawGroups.back();
}

int DDEndDrawGroup()
{
    if (!g_D3DContext)
        return 0;
    // Begins and Ends pair from the inside out, and refused groups are the innermost, so their
    // Ends are used up first. With one refusal, the next End lowers the count to 0 and the one
    // after it closes a real group.
    if (s_nRefusedGroups > 0) {
        --s_nRefusedGroups;
        return 1;
    }
    if (g_DrawGroups.empty())
        return 0;
    cDrawGroup& group = g_DrawGroups.back();
    int nResult = 1;
    if (lpDevice) {
        // A failed batch does not stop the others; it only turns the result to 0. Without a device
        // the records are dropped and the result stays 1.
        for (const DrawBatch& batch : group.Prepare())
            if (!DrawRecordBatch(group.m_Records, batch))
                nResult = 0;
    }
    // Placed at the front, where Begin takes its next group, so the one used last is reused first.
    s_SpareGroups.splice(s_SpareGroups.begin(), g_DrawGroups, std::prev(g_DrawGroups.end()));
    // The enclosing group becomes current again and goes on collecting.
    g_CurDrawGroup = g_DrawGroups.empty() ? nullptr : &g_DrawGroups.back();
    return nResult;
}

void DDDiscardDrawGroups()
{
    // Drops the queued records undrawn and forgets refused Begins as well; a leftover count would
    // swallow the End of a later group. Spare groups are kept.
    g_DrawGroups.clear();
    g_CurDrawGroup = nullptr;
    s_nRefusedGroups = 0;
}

void DDPauseDrawGroup()
{
    // Copies made while paused are drawn at once, ahead of the records already queued. Only the
    // current group is paused, so Resume has to come while that same group is current.
    if (g_CurDrawGroup)
        g_CurDrawGroup->m_bActive = 0;
}

void DDResumeDrawGroup()
{
    if (g_CurDrawGroup)
        g_CurDrawGroup->m_bActive = 1;
}

void AddDeferredLayer(DDSURFACEDATA* lpSrc, int bMatchPos, int sx, int sy)
{
    // Layers matter only to a group that sorts; elsewhere the call has no effect.
    if (!g_D3DContext || !g_CurDrawGroup || !g_CurDrawGroup->m_bActive || !g_CurDrawGroup->m_bSort)
        return;
    // Queued records hold resolved surfaces, so the layer must be resolved too if the two are to
    // match.
    DDResolveSurface(&lpSrc);
    g_CurDrawGroup->AddLayer(lpSrc, bMatchPos, sx, sy);
}

void DDDeferSurface(DDSURFACEDATA* lpSrc)
{
    AddDeferredLayer(lpSrc, 0, 0, 0);
}

void DDDeferSurfaceAt(DDSURFACEDATA* lpSrc, int sx, int sy)
{
    AddDeferredLayer(lpSrc, 1, sx, sy);
}

void DDSetDrawColor(D3DCOLOR dwColour)
{
    if (g_D3DContext)
        g_D3DContext->m_dwDiffuse = dwColour;
}

void DDResetDrawColor()
{
    // Under MODULATE, white leaves the texture's colours as they are.
    DDSetDrawColor(0xFFFFFFFFu);
}

void DDSetColorOp(DWORD dwOp)
{
    if (g_D3DContext)
        g_D3DContext->m_dwColorOp = dwOp;
}

void DDResetColorOp()
{
    DDSetColorOp(D3DTOP_MODULATE);
}

void DDSetAlphaOp(DWORD dwOp)
{
    if (g_D3DContext)
        g_D3DContext->m_dwAlphaOp = dwOp;
}

void DDResetAlphaOp()
{
    // The resting setting takes alpha from the texture alone, so the alpha of the draw colour
    // counts only after DDSetAlphaOp.
    DDSetAlphaOp(D3DTOP_SELECTARG1);
}

void D3DReleaseShownCopy(DTEXTUREDATA* lpDT)
{
    if (!lpDT || !lpDT->lpShownTexture)
        return;
    // Only the drawable copy goes; the system-memory texture keeps the pixels, and ShownTexture
    // rebuilds the copy on its next use.
    lpDT->lpShownTexture->Release();
    lpDT->lpShownTexture = nullptr;
    lpDT->bShownStale = 1;
}

void D3DCopyVirBackBuffer(DDSURFACEDATA* lpBackBuffer, DDSURFACEDATA* lpVirBackBuffer)
{
    if (!g_D3DContext || !lpBackBuffer || !lpVirBackBuffer)
        return;
    // Must be cleared again below: while it is set, D3DBlt ignores the surfaces it is given and
    // copies the virtual back buffer to the real one.
    g_D3DContext->m_bCopyingVirBackBuffer = 1;
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBlt(lpBackBuffer, 0, 0, lpVirBackBuffer->nWidth, lpVirBackBuffer->nHeight, lpVirBackBuffer, 0, 0, 0);
    DDResetAlphaOp();
    g_D3DContext->m_bCopyingVirBackBuffer = 0;
}

bool CreateMirror(DDSURFACEDATA* lpSD, DDSURFACEDATA* lpLoaded, int nCellW, int nCellH)
{
    // A mirror is made only for a cell width without a cell height; having nothing to make counts
    // as success.
    if (!g_D3DContext || nCellW <= 0 || nCellH != 0)
        return true;
    if (!lpSD || !lpLoaded)
        return false;
    if (D3DSetRenderTarget(0, lpSD)) {
        // Zero rectangles clear the whole target, so a strip on the right narrower than a cell
        // ends up in the clear colour instead of undefined.
        lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, g_D3DContext->m_dwClearColor, 1.0f, 0);
        RestoreRestTarget();
    }
    bool bOk = true;
    // Each cell is turned in place by starting at its right edge with a negative width. For cells
    // of 32 in a width of 128, the second one goes to 32 and reads from 64 leftwards, pixels 63 to
    // 32.
    for (int cx = 0; cx + nCellW <= lpLoaded->nWidth; cx += nCellW)
        if (!D3DBlt(lpSD, cx, 0, nCellW, lpLoaded->nHeight, lpLoaded, cx + nCellW, 0, -nCellW, lpLoaded->nHeight, 0))
            bOk = false;
    return bOk;
}
