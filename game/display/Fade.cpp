/*
 * Darkens or reveals the screen one step per call, and blends, rotates or tints colours. A step
 * draws the current angle first and moves it afterwards, so the end state has been drawn when the
 * call gives true. On Direct3D the angle becomes the alpha of a quad; on DirectDraw it becomes a
 * weight for palette entries or for pixels read from g_DDWorkSD, which is filled on the first step
 * and must stay untouched until the last. The angles live between calls, so a fade dropped halfway
 * goes on from there unless ResetFadeAngles runs first.
 */
#include "game/display/Fade.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Log.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/DrawQueue.h"
#include "game/display/QuadBatch.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"

namespace
{
// Pi / 180: the angles are kept in degrees and std::sin takes radians.
constexpr double kRadPerDegree = 0.017453292519943295;

// Fade angles in degrees, one per step function and drawing path.
double s_dOutD3D = 90.0;
// The start angle also marks a fade that has not begun: only at exactly this value is the unfaded
// picture kept for the DirectDraw steps.
double s_dOutDD = 90.0;
double s_dInD3D = 0.0;
double s_dInDD = 0.0;

// Tells the caller whether the step may advance, not whether something became visible. A missing
// device or texture counts as drawn too, since repeating the step would hold the fade for as long
// as it is missing.
enum QuadResult
{
    kQuadDrawn,   // drawn, or skipped because the vertex buffer could not be locked
    kQuadFailed,  // the scene or the render target failed: the step is tried again
};

// Lays one quad of the colour over the whole destination, textured from the source (or plain
// diffuse when lpSrc is null).
QuadResult DrawColourQuad(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, D3DCOLOR dwColour)
{
    // The texture size must be that of the surface being sampled; a plain quad samples none and
    // uses the destination's.
    DDSURFACEDATA* lpSizeOwner = lpSrc ? lpSrc : lpDest;
    if (!lpDevice || !lpDest->lpDT || !lpSizeOwner->lpDT)
        return kQuadDrawn;
    const int nTexW = lpSizeOwner->nTexWidth > 0 ? lpSizeOwner->nTexWidth : lpDest->nWidth;
    const int nTexH = lpSizeOwner->nTexHeight > 0 ? lpSizeOwner->nTexHeight : lpDest->nHeight;
    // The vertices go with the draw: locking a vertex buffer the device may still be drawing from
    // would wait for all the frame's drawing so far.
    QuadVertex quad[4];
    // The source rectangle equals the destination rectangle, so the texture is laid down without
    // scaling.
    BuildQuad(quad, 0, 0, lpDest->nWidth, lpDest->nHeight, 0, 0, lpDest->nWidth, lpDest->nHeight, nTexW, nTexH,
              dwColour);
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, lpDest))
        return kQuadFailed;
    // MODULATE multiplies texture and vertex colour; SELECTARG2 passes the vertex colour on alone,
    // so a plain quad needs no texture.
    const DWORD dwOp = lpSrc ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
    lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, dwOp);
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, dwOp);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    lpDevice->SetTexture(0, lpSrc ? lpSrc->lpDT->lpTexture : nullptr);
    DrawQuadStrip(quad);
    // The device goes back to its resting target so that later draws do not land in lpDest. A
    // failure here also makes the caller repeat the step.
    if (g_D3DContext->m_lpRestTarget && !D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget))
        return kQuadFailed;
    return kQuadDrawn;
}

// Direct3D: a black quad whose alpha hides the picture by 255 - 255 sin(angle).
bool D3DFadeDraw(double dAngle)
{
    // At 90 degrees alpha is 0 and the picture shows unchanged; at 0 it is 255 and the screen is
    // black. At 30 the sine of one half gives 255 - 127 = 128.
    const int nAlpha = 255 - static_cast<int>(255.0 * std::sin(dAngle * kRadPerDegree));
    DDSURFACEDATA* lpSD = &g_BackBufferSD;
    DDRedirectBackBuffer(&lpSD);
    // Only the alpha byte is set, so the colour arguments of the fade functions have no effect on
    // this path.
    return DrawColourQuad(lpSD, nullptr, static_cast<D3DCOLOR>(nAlpha) << 24) == kQuadDrawn;
}

// DirectDraw: the picture blended toward the colour by weight 256 sin(angle).
void DDFadeDraw(double dAngle, PALETTEENTRY* lpPalette, int nFirst, int nLast, BYTE r, BYTE g, BYTE b,
                const PALETTEENTRY* lpBase)
{
    // Weight 256 keeps the picture and weight 0 gives the plain colour. The scale is 256, not 255,
    // because the blends divide by shifting right 8 bits.
    const int nWeight = static_cast<int>(256.0 * std::sin(dAngle * kRadPerDegree));
    switch (g_Display.nBpp) {
    case 8:
        BlendPaletteRows(lpPalette, nFirst, nLast, nWeight, r, g, b, lpBase);
        // BlendPaletteRows clips its own copies of the bounds, so they are clipped again here
        // before they serve as index and count: a run of 250 to 300 uploads 6 entries from 250 on.
        nFirst = std::max(nFirst, 0);
        nLast = std::min(nLast, 255);
        if (lpDDPalette && nFirst <= nLast)
            lpDDPalette->SetEntries(0, static_cast<DWORD>(nFirst), static_cast<DWORD>(nLast - nFirst + 1),
                                    &lpPalette[nFirst]);
        break;
    case 16:
    case 24:
    case 32:
        DDFade_UnPal(&g_BackBufferSD, nWeight, r, g, b, &g_DDWorkSD);
        break;
    default:
        break;
    }
}

void KeepUnfaded()
{
    // Later steps overwrite the back buffer, and blending from it would fade an already faded
    // picture, so each step reads this copy instead. At 8 bits only the palette changes and no
    // copy is needed.
    if (g_Display.nBpp != 8)
        DDBlt(&g_DDWorkSD, 0, 0, g_DDWorkSD.nWidth, g_DDWorkSD.nHeight, &g_BackBufferSD, 0, 0, 0);
}

bool StepOut(double& dAngle, double dSpeed)
{
    // The angle has just been drawn. With speed 40 the calls draw 90, 50, 10 and 0, and the fourth
    // gives true: the cut to 0 makes sure the full colour is shown before the fade ends. The angle
    // then returns to 90 for the next fade.
    if (dAngle > 0) {
        dAngle = std::max(dAngle - dSpeed, 0.0);
        return false;
    }
    dAngle = 90.0;
    return true;
}

bool StepIn(double& dAngle, double dSpeed)
{
    // The mirror of StepOut: speed 40 draws 0, 40, 80 and 90, and the call that drew 90 gives true
    // and rewinds to 0.
    if (dAngle >= 90.0) {
        dAngle = 0.0;
        return true;
    }
    dAngle = std::min(dAngle + dSpeed, 90.0);
    return false;
}
}

void ResetFadeAngles()
{
    s_dOutD3D = s_dOutDD = 90.0;
    s_dInD3D = s_dInDD = 0.0;
}

bool FadeOutScreen(PALETTEENTRY* lpPalette, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dSpeed,
                   const PALETTEENTRY* lpBase, BYTE bFinishNow)
{
    if (g_D3DContext) {
        // Jumping to the end angle before the draw makes this call draw the end state and StepOut
        // give true.
        if (bFinishNow)
            s_dOutD3D = 0.0;
        // A failed draw leaves the angle alone, so the next call repeats the step.
        if (!D3DFadeDraw(s_dOutD3D))
            return false;
        return StepOut(s_dOutD3D, dSpeed);
    }
    // Must run before the finish-now jump, which changes the angle tested here. The exact
    // comparison works because 90.0 is assigned, not added up.
    if (s_dOutDD == 90.0)
        KeepUnfaded();
    if (bFinishNow)
        s_dOutDD = 0.0;
    DDFadeDraw(s_dOutDD, lpPalette, nFirst, nLast, bRed, bGreen, bBlue, lpBase);
    return StepOut(s_dOutDD, dSpeed);
}

bool FadeInScreen(PALETTEENTRY* lpPalette, int nFirst, int nLast, BYTE bRed, BYTE bGreen, BYTE bBlue, double dSpeed,
                  const PALETTEENTRY* lpBase, BYTE bFinishNow)
{
    if (g_D3DContext) {
        if (bFinishNow)
            s_dInD3D = 90.0;
        if (!D3DFadeDraw(s_dInD3D))
            return false;
        return StepIn(s_dInD3D, dSpeed);
    }
    // The back buffer must hold the complete new picture at the first step, as the later steps
    // blend from this copy.
    if (s_dInDD == 0.0)
        KeepUnfaded();
    if (bFinishNow)
        s_dInDD = 90.0;
    DDFadeDraw(s_dInDD, lpPalette, nFirst, nLast, bRed, bGreen, bBlue, lpBase);
    return StepIn(s_dInDD, dSpeed);
}

void BlendPaletteRows(PALETTEENTRY* lpDest, int nFirst, int nLast, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue,
                      const PALETTEENTRY* lpSrc)
{
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, 255);
    for (int i = nFirst; i <= nLast; ++i) {
        // The entry is copied first, so lpDest and lpSrc may be the same array. Colour 0, source
        // 200 and weight 128 give (0 + 25600) >> 8 = 100. Weights must stay within 0..256 for the
        // result to fit a byte.
        const PALETTEENTRY s = lpSrc[i];
        lpDest[i].peRed = static_cast<BYTE>((bRed * (256 - nWeight) + nWeight * s.peRed) >> 8);
        lpDest[i].peGreen = static_cast<BYTE>((bGreen * (256 - nWeight) + nWeight * s.peGreen) >> 8);
        lpDest[i].peBlue = static_cast<BYTE>((bBlue * (256 - nWeight) + nWeight * s.peBlue) >> 8);
        lpDest[i].peFlags = 1;
    }
}

int DDFade_UnPal(DDSURFACEDATA* lpDest, int nWeight, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrc)
{
    if (g_D3DContext) {
        WriteErrorLog("D3DではDDFade_UnPalは未対応");
        return 1;
    }
    cSurfaceLock dest;
    cSurfaceLock src;
    if (!dest.Lock(lpDest) || !src.Lock(lpSrc))
        return 0;
    const int nDepth = dest.Depth();
    if (nDepth != 16 && nDepth != 32)
        return 1;
    // Only the area both surfaces share is walked, so neither is accessed past its edge.
    const int w = std::min(dest.Surface()->nWidth, src.Surface()->nWidth);
    const int h = std::min(dest.Surface()->nHeight, src.Surface()->nHeight);
    auto blend = [nWeight](int nColour, int nSource) { return (nColour * (256 - nWeight) + nWeight * nSource) >> 8; };
    // Three tables cost 768 blends whatever the size of the surface, and a pixel is then three
    // lookups. The fourth byte of a destination pixel keeps its value.
    if (nDepth == 32) {
        // Each channel's 256 blends once, then the rows.
        std::uint8_t blue[256];
        std::uint8_t green[256];
        std::uint8_t red[256];
        for (int v = 0; v < 256; ++v) {
            blue[v] = static_cast<std::uint8_t>(blend(bBlue, v));
            green[v] = static_cast<std::uint8_t>(blend(bGreen, v));
            red[v] = static_cast<std::uint8_t>(blend(bRed, v));
        }
        for (int y = 0; y < h; ++y) {
            std::uint8_t* d = dest.Pixel(0, y);
            const std::uint8_t* s = src.Pixel(0, y);
            for (int x = 0; x < w; ++x, d += 4, s += 4) {
                d[0] = blue[s[0]];
                d[1] = green[s[1]];
                d[2] = red[s[2]];
            }
        }
        return 1;
    }
    const PixelLayout& l = g_TexLayout;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* d = dest.Pixel(x, y);
            const std::uint8_t* s = src.Pixel(x, y);
            const std::uint32_t v = ReadPixel(s, 16);
            // The channels are widened to 0..255 before the blend because the colour arrives in
            // that range.
            const int r = blend(bRed, ExpandChannel(RedOf(v, l), l.nRedMax));
            const int g = blend(bGreen, ExpandChannel(GreenOf(v, l), l.nGreenMax));
            const int b = blend(bBlue, ExpandChannel(BlueOf(v, l), l.nBlueMax));
            WritePixel(d, 16, MakePixelRgb(r, g, b, l, false));
        }
    }
    return 1;
}

void ShiftPaletteRows(PALETTEENTRY* lpDest, int nFirst, int nLast, int nCount, int nDirection,
                      const PALETTEENTRY* lpSrc)
{
    if (g_Display.nBpp == 24)
        return;
    // memmove also allows lpDest and lpSrc to be the same palette. The copy comes before the range
    // checks, so a refused run still delivers the unshifted palette.
    std::memmove(lpDest, lpSrc, 256 * sizeof(PALETTEENTRY));
    if (nFirst < 0 || nLast > 255 || nFirst > nLast)
        return;
    const int nLength = nLast - nFirst + 1;
    if (nCount < 0 || nCount > nLength)
        return;
    // With the run 10 to 13 and count 1, direction 0 moves entry 13 to 10 and the others up by
    // one; direction 1 moves entry 10 to 13 and the others down. Another direction leaves the
    // plain copy.
    PALETTEENTRY* lpBegin = lpDest + nFirst;
    PALETTEENTRY* lpEnd = lpDest + nLast + 1;
    if (nDirection == 0)
        std::rotate(lpBegin, lpEnd - nCount, lpEnd);
    else if (nDirection == 1)
        std::rotate(lpBegin, lpBegin + nCount, lpEnd);
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue)
{
    return DDChangeColor(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}

// The rectangle parameters have no names because they are not used: the quad covers the whole
// destination.
int DDChangeColor(DDSURFACEDATA* lpDstSD, int, int, int, int, DDSURFACEDATA* lpSrcSD, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue)
{
    if (!g_D3DContext) {
        if (g_DDContext)
            WriteErrorLog("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int "
                          "nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
        return 1;
    }
    if (!lpDstSD || !lpSrcSD)
        return 1;
    DDResolveSurface(&lpDstSD);
    DDResolveSurface(&lpSrcSD);
    DDRedirectBackBuffer(&lpDstSD);
    DDRedirectBackBuffer(&lpSrcSD);
    // nAlpha counts transparency and is turned round: 0 gives the quad alpha 255, 64 gives 191. It
    // is clamped first so that the result fits its byte.
    const D3DCOLOR dwColour = (static_cast<D3DCOLOR>(255 - std::clamp(nAlpha, 0, 255)) << 24) |
                              (static_cast<D3DCOLOR>(bRed) << 16) | (static_cast<D3DCOLOR>(bGreen) << 8) | bBlue;
    DrawColourQuad(lpDstSD, lpSrcSD, dwColour);
    return 1;
}
