/*
 * Draws blended, tinted, rotated, lens, blurred and mosaic copies of one surface onto another. An
 * effect first maps its surfaces and source rectangle for Direct3D; blend, colour change and
 * rotation then draw one textured quad if both surfaces allow it, and otherwise lock both surfaces
 * and hand them to a pixel routine. Lens, blur and mosaic go through the pixel routines in every
 * case. The quad path needs a scene and a render target set before its stage states, and puts the
 * resting target back afterwards.
 */
#include "game/display/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "game/display/DisplayContext.h"
#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/display/QuadBatch.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"

// EffectBlur reads this table directly for 8-bit destinations, while the blend and colour change
// effects use the table their caller passes.
std::uint8_t g_BlendTable[kBlendTableSize];

namespace {
// Degrees to radians for the rotation (a little smaller than the wave's constant).
constexpr float kTurnRadiansF = 0.017453292519943278f;

// The surfaces and source rectangle an effect works on after the Direct3D mapping: the source
// rectangle mirrored inside the mirror substitute's cells, both surfaces replaced by their
// substitutes and the back buffer by the virtual back buffer while it is in use.
struct EffectTarget
{
    DDSURFACEDATA* lpDest;
    DDSURFACEDATA* lpSrc;
    int sx, sy, sw, sh;
    bool bQuad; // Direct3D can draw it as a quad
};

// Without a Direct3D context the arguments come back unchanged and bQuad stays false, which sends
// the caller to the pixel path.
EffectTarget Resolve(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, int sx, int sy, int nWidth, int nHeight)
{
    EffectTarget t = {lpDest, lpSrc, sx, sy, nWidth, nHeight, false};
    if (!g_D3DContext)
        return t;
    // Has to run before the source is replaced, because the mirroring is looked up from the
    // surface the caller named.
    ApplyMirrorToRect(lpSrc, &t.sx, &t.sy, &t.sw, &t.sh);
    DDResolveSurface(&t.lpDest);
    DDResolveSurface(&t.lpSrc);
    DDRedirectBackBuffer(&t.lpDest);
    DDRedirectBackBuffer(&t.lpSrc);
    // A quad needs a destination that can be a render target and a source that has a texture
    // outside system memory.
    t.bQuad = lpDevice && t.lpDest->lpDT && t.lpDest->lpDT->bRenderTarget && t.lpSrc->lpDT &&
              t.lpSrc->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM && t.lpSrc->lpDT->lpTexture;
    return t;
}

// The destination and source locked together (one lock when they are the same surface); the
// source is unlocked first.
class cLockPair
{
public:
    // False leaves nothing locked: when the source fails, the destination is released again.
    bool Lock(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc)
    {
        if (!m_Dest.Lock(lpDest))
            return false;
        // The source goes through the same replacement as in Resolve before the comparison, since
        // EffectLens passes its surfaces unresolved and two different arguments may end at one
        // surface.
        DDSURFACEDATA* lpFrom = lpSrc;
        if (g_D3DContext && lpFrom) {
            DDResolveSurface(&lpFrom);
            DDRedirectBackBuffer(&lpFrom);
        }
        m_bSame = lpFrom == m_Dest.Surface();
        if (!m_bSame && !m_Src.Lock(lpSrc)) {
            m_Dest.Unlock();
            return false;
        }
        return true;
    }
    PixelView Dest() const { return ViewOf(m_Dest); }
    // When both are one surface m_Src was never locked, so the source view must come from the
    // destination's lock.
    PixelView Src() const { return ViewOf(m_bSame ? m_Dest : m_Src); }
    // Gathers the settings the pixel routines need. Call it after Lock, as it looks at the locked
    // destination; lpTable may be null for effects that use no blend table.
    PixelRules Rules(const std::uint8_t* lpTable) const
    {
        PixelRules r;
        r.bDirect3D = g_D3DContext != nullptr;
        r.texLayout = g_TexLayout;
        r.backLayout = g_BackBufferLayout;
        r.bDestBackBuffer = r.bDirect3D && IsFullScreenBackBuffer(m_Dest.Surface());
        r.nColorKey = g_ColorKey;
        r.lpBlendTable = lpTable;
        return r;
    }

private:
    static PixelView ViewOf(const cSurfaceLock& lock)
    {
        return PixelView{lock.Bits(), lock.Pitch(), lock.Depth(), lock.Surface()->nWidth, lock.Surface()->nHeight};
    }
    // Members are destroyed in reverse order, so declaring the destination first is what releases
    // the source first.
    cSurfaceLock m_Dest;
    cSurfaceLock m_Src;
    bool m_bSame = false;
};

// Draws four prepared vertices into the destination with the texture stage set by setStage; the
// result of making the resting render target current again (0 when nothing was drawn).
int DrawEffectQuad(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSrc, const QuadVertex* lpQuad,
                   const std::function<void()>& setStage)
{
    // Setting the stage only after both calls succeed means a failed draw leaves the texture stage
    // as it was.
    if (!D3DBeginScene() || !D3DSetRenderTarget(0, lpDest))
        return 0;
    setStage();
    lpDevice->SetTexture(0, lpSrc->lpDT->lpTexture);
    DrawQuadStrip(lpQuad);
    return D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
}

// The texture is the first argument for colour and alpha, and alpha's second is always the diffuse
// colour; only the operations and the second colour argument vary.
void SetStage(DWORD dwColorOp, DWORD dwColorArg2, DWORD dwAlphaOp)
{
    lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, dwColorOp);
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, dwColorArg2);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, dwAlphaOp);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}
} // namespace

bool LoadBlendTable(std::uint8_t* lpTable, const char* lpPath)
{
    // With Direct3D the table is not read at all, and the call succeeds even with null arguments.
    if (g_D3DContext)
        return true;
    if (!lpTable || !lpPath)
        return false;
    std::FILE* fp = std::fopen(lpPath, "rb");
    if (!fp)
        return false;
    // The file is read here first, so one that is too short leaves the caller's table untouched. A
    // longer file is accepted and its first kBlendTableSize bytes are used. The buffer is static
    // and thus shared by all calls.
    static std::uint8_t s_Read[kBlendTableSize];
    const std::size_t nRead = std::fread(s_Read, 1, sizeof(s_Read), fp);
    std::fclose(fp);
    if (nRead != sizeof(s_Read))
        return false;
    std::memcpy(lpTable, s_Read, sizeof(s_Read));
    return true;
}

// Null surfaces count as success with nothing drawn, and so does a quad that could not be drawn;
// false means only that locking failed. nTransparency acts on the quad alone, while dwFlags and
// lpTable reach only the pixel path.
bool DDBlendBlt(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx, int sy,
                DWORD dwFlags, const std::uint8_t* lpTable, int nTransparency)
{
    if (!lpDest || !lpSrc)
        return true;
    const EffectTarget t = Resolve(lpDest, lpSrc, sx, sy, nWidth, nHeight);
    if (t.bQuad) {
        // Transparency runs opposite to alpha: 0 gives 255 (opaque) and 128 gives 127. Clamping
        // keeps the value within the top byte of the diffuse colour.
        const DWORD dwAlpha = static_cast<DWORD>(255 - std::clamp(nTransparency, 0, 255));
        QuadVertex quad[4];
        // The diffuse colour is white, so modulating changes only the alpha and leaves the
        // texture's colours alone.
        BuildQuad(quad, x, y, nWidth, nHeight, t.sx, t.sy, t.sw, t.sh, t.lpSrc->nTexWidth, t.lpSrc->nTexHeight,
                  (dwAlpha << 24) | 0x00FFFFFFu);
        // The alpha operation goes back to plain texture alpha once the resting target is current
        // again, so the modulated alpha does not carry over into later draws.
        if (DrawEffectQuad(t.lpDest, t.lpSrc, quad, [] { SetStage(D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTOP_MODULATE); }))
            lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        return true;
    }
    cLockPair locks;
    if (!locks.Lock(t.lpDest, t.lpSrc))
        return false;
    BlendPixels(locks.Dest(), x, y, nWidth, nHeight, locks.Src(), MapSource(t.sx, t.sy, t.sw, t.sh), dwFlags,
                locks.Rules(lpTable));
    return true;
}

bool EffectHalfTransparent(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx,
                           int sy, DWORD dwFlags, const std::uint8_t* lpTable)
{
    return DDBlendBlt(lpDest, x, y, nWidth, nHeight, lpSrc, sx, sy, dwFlags, lpTable, 128);
}

bool EffectColorChange(DDSURFACEDATA* lpDest, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrc, int sx,
                       int sy, int bKey, const PALETTEENTRY* lpPalette, const std::uint8_t* lpTable, int nTintIndex,
                       int nLevel, const ModulateSettings* lpSetting)
{
    // Checked before the palette is indexed; a level of 0 or less, a missing argument or an index
    // outside 0..255 draws nothing and still reports success.
    if (nLevel <= 0 || !lpDest || !lpSrc || !lpPalette || nTintIndex < 0 || nTintIndex > 255)
        return true;
    const PALETTEENTRY& tint = lpPalette[nTintIndex];
    const EffectTarget t = Resolve(lpDest, lpSrc, sx, sy, nWidth, nHeight);
    if (t.bQuad) {
        // The weight is the share of the texture, out of 255, and the tint gets the rest: level 1
        // keeps about half the picture (128 / 255), level 4 about 6 % (16 / 255), and higher
        // levels show the tint alone.
        static const DWORD kQuadWeights[4] = {128, 80, 48, 16};
        const DWORD dwWeight = nLevel <= 4 ? kQuadWeights[nLevel - 1] : 0;
        const D3DCOLOR dwFactor = (dwWeight << 24) | (static_cast<DWORD>(tint.peRed) << 16) |
                                  (static_cast<DWORD>(tint.peGreen) << 8) | tint.peBlue;
        QuadVertex quad[4];
        BuildQuad(quad, x, y, nWidth, nHeight, t.sx, t.sy, t.sw, t.sh, t.lpSrc->nTexWidth, t.lpSrc->nTexHeight,
                  0xFFFFFFFFu);
        DrawEffectQuad(t.lpDest, t.lpSrc, quad, [dwFactor] {
            lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, dwFactor);
            // BLENDFACTORALPHA mixes texture and factor colour by the factor's alpha byte, which
            // is why weight and tint are packed into one value. Alpha comes from the texture, so
            // its transparent parts stay transparent.
            SetStage(D3DTOP_BLENDFACTORALPHA, D3DTA_TFACTOR, D3DTOP_SELECTARG1);
        });
        return true;
    }
    cLockPair locks;
    if (!locks.Lock(t.lpDest, t.lpSrc))
        return false;
    ColorChangePixels(locks.Dest(), x, y, nWidth, nHeight, locks.Src(), MapSource(t.sx, t.sy, t.sw, t.sh), bKey, tint,
                      nTintIndex, nLevel, lpSetting, locks.Rules(lpTable));
    return true;
}

// Turns the four corners about the pivot, clockwise on screen for a positive angle as y runs
// downwards. The corners come in the same order as in BuildQuad, so the result fits the same
// strip.
void BuildRotatedQuad(QuadVertex* lpOut, const EffectRotateArgs& a, int sx, int sy, int sw, int sh, int nTexWidth,
                      int nTexHeight, D3DCOLOR dwDiffuse)
{
    const float fTheta = static_cast<float>(a.nAngle) * kTurnRadiansF;
    const float s = std::sin(fTheta);
    const float c = std::cos(fTheta);
    // The base is the pivot's place on the destination when the unturned picture is centred on
    // (nCenterX, nCenterY). Example: centre 100, width 40, pivot 0 gives 80, so at angle 0 the
    // corners lie at 80 and 120, less the half pixel; pivot 20 gives 100 and the same corners.
    const float fBaseX = static_cast<float>(a.nCenterX + (a.nPivotX - (a.nWidth >> 1)));
    const float fBaseY = static_cast<float>(a.nCenterY + (a.nPivotY - (a.nHeight >> 1)));
    const float fTexW = nTexWidth > 0 ? static_cast<float>(nTexWidth) : 1.0f;
    const float fTexH = nTexHeight > 0 ? static_cast<float>(nTexHeight) : 1.0f;
    const int corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        const float X = static_cast<float>(corners[k][0] * a.nWidth - a.nPivotX);
        const float Y = static_cast<float>(corners[k][1] * a.nHeight - a.nPivotY);
        QuadVertex& v = lpOut[k];
        v.x = fBaseX + X * c - Y * s - 0.5f;
        v.y = fBaseY + X * s + Y * c - 0.5f;
        v.z = 0.0f;
        v.rhw = 1.0f;
        v.diffuse = dwDiffuse;
        // Uses the mapped source size and not a.nWidth, because sw is negative for a mirrored
        // source and then swaps the texture's sides.
        v.u = static_cast<float>(sx + corners[k][0] * sw) / fTexW;
        v.v = static_cast<float>(sy + corners[k][1] * sh) / fTexH;
    }
}

bool EffectRotate(const EffectRotateArgs& a)
{
    if (!a.lpDest || !a.lpSrc)
        return true;
    const EffectTarget t = Resolve(a.lpDest, a.lpSrc, a.sx, a.sy, a.nWidth, a.nHeight);
    if (t.bQuad) {
        const cD3DContext& con = *g_D3DContext;
        QuadVertex quad[4];
        BuildRotatedQuad(quad, a, t.sx, t.sy, t.sw, t.sh, t.lpSrc->nTexWidth, t.lpSrc->nTexHeight, con.m_dwDiffuse);
        // Unlike the other quad effects, rotation follows the context's current draw settings: its
        // diffuse colour and its colour and alpha operations.
        const DWORD dwColorOp = con.m_dwColorOp;
        const DWORD dwAlphaOp = con.m_dwAlphaOp;
        DrawEffectQuad(t.lpDest, t.lpSrc, quad, [=] { SetStage(dwColorOp, D3DTA_DIFFUSE, dwAlphaOp); });
        return true;
    }
    cLockPair locks;
    if (!locks.Lock(t.lpDest, t.lpSrc))
        return false;
    RotatePixels(locks.Dest(), a.nCenterX, a.nCenterY, a.nWidth, a.nHeight, a.nPivotX, a.nPivotY, a.nAngle,
                 locks.Src(), MapSource(t.sx, t.sy, t.sw, t.sh), a.dwFlags, locks.Rules(nullptr));
    return true;
}

bool EffectLens(const EffectLensArgs& a)
{
    // Negative values and null surfaces are failures here, whereas the blend, colour change and
    // rotation effects report success for null surfaces.
    if (a.nRadius < 0 || a.nDepth < 0)
        return false;
    if (!a.lpDest || !a.lpSrc)
        return false;
    // No Resolve here: the lock pair replaces the surfaces itself, and the source rectangle is not
    // mirrored.
    cLockPair locks;
    if (!locks.Lock(a.lpDest, a.lpSrc))
        return false;
    return LensPixels(locks.Dest(), locks.Src(), a, locks.Rules(nullptr));
}

bool EffectBlur(DDSURFACEDATA* lpDest, int dx, int dy, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
                DDSURFACEDATA* lpSrc, int sx, int sy, int bUseKey, const ModulateSettings* lpTint)
{
    // A radius of 0 or less on either axis draws nothing and succeeds, even with null surfaces, as
    // this test comes first.
    if (nRadiusX <= 0 || nRadiusY <= 0)
        return true;
    if (!lpDest || !lpSrc)
        return false;
    // Needed for the mirrored source rectangle and the replaced surfaces; bQuad is ignored because
    // blur has no quad path.
    const EffectTarget t = Resolve(lpDest, lpSrc, sx, sy, nWidth, nHeight);
    cLockPair locks;
    if (!locks.Lock(t.lpDest, t.lpSrc))
        return false;
    // The locked destination's depth chooses the routine: 8-bit pixels are palette indices and are
    // mixed through g_BlendTable, without lpTint; other depths get the tint and no table.
    if (locks.Dest().nDepth == 8)
        BlurPalettePixels(locks.Dest(), dx, dy, nWidth, nHeight, nRadiusX, nRadiusY, locks.Src(),
                          MapSource(t.sx, t.sy, t.sw, t.sh), bUseKey, locks.Rules(g_BlendTable));
    else
        BlurPixels(locks.Dest(), dx, dy, nWidth, nHeight, nRadiusX, nRadiusY, locks.Src(),
                   MapSource(t.sx, t.sy, t.sw, t.sh), bUseKey, lpTint, locks.Rules(nullptr));
    return true;
}

bool EffectMosaic(DDSURFACEDATA* lpDest, int dx, int dy, int nWidth, int nHeight, int nBlock, DDSURFACEDATA* lpSrc,
                  int sx, int sy, int bUseKey, const ModulateSettings* lpTint)
{
    // As in EffectBlur, the size test precedes the null test, so a block of 0 or less succeeds
    // whatever the surfaces are.
    if (nBlock <= 0)
        return true;
    if (!lpDest || !lpSrc)
        return false;
    const EffectTarget t = Resolve(lpDest, lpSrc, sx, sy, nWidth, nHeight);
    cLockPair locks;
    if (!locks.Lock(t.lpDest, t.lpSrc))
        return false;
    // One routine serves all depths here, and it is given no blend table.
    MosaicPixels(locks.Dest(), dx, dy, nWidth, nHeight, nBlock, locks.Src(), MapSource(t.sx, t.sy, t.sw, t.sh),
                 bUseKey, lpTint, locks.Rules(nullptr));
    return true;
}
