/*
 * Creates, loads, reloads and releases the pictures the game draws, as Direct3D 9 textures while
 * g_D3DContext exists and otherwise as DirectDraw 7 surfaces while g_DDContext exists. The public
 * functions pick the path and pass the work to a helper for that path. On DirectDraw a file is
 * decoded, a surface of its size is made and the pixels are copied in; on Direct3D the decoded
 * file gives the size and D3DX loads the texels. The device objects hang on a holder owned by the
 * record, which DDReleaseSurface frees. g_D3DSurfaceList stores addresses of records that own
 * textures, so a listed record may not move or disappear without the list being corrected. With
 * bRestoring set, the Direct3D helpers keep the name, id, vertex buffer and list entry and remake
 * only the texture side.
 */
#include "game/display/Surface.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/Bitmap.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/display/PictureFailure.h"
#include "game/display/Scene.h"

namespace {
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Four vertices of 28 bytes: 16 for x, y, z and rhw, 4 for the diffuse colour and 8 for one pair
// of texture coordinates. This must agree with kQuadFvf.
constexpr UINT kQuadBytes = 4 * 28;

// The pointer is taken by reference and cleared, so releasing the same field twice does nothing
// the second time.
template <class T>
void ReleaseCom(T*& lpObj)
{
    if (lpObj) {
        lpObj->Release();
        lpObj = nullptr;
    }
}

// The copy is cut to MAX_PATH bytes including the terminator, so the destination must have at
// least that much room. A null text is stored as an empty one.
void SetText(char* lpDest, const char* lpText)
{
    lstrcpynA(lpDest, lpText ? lpText : "", MAX_PATH);
}

// Only forgets the pointers and releases nothing. A record that still owns objects has to go
// through DDReleaseSurface first, or they leak.
void ClearDeviceObjects(DTEXTUREDATA* lpDT)
{
    lpDT->lpSurface = nullptr;
    lpDT->lpSystemSurface = nullptr;
    lpDT->lpVB = nullptr;
    lpDT->lpTexture = nullptr;
}

// The managed pool keeps the buffer across a device reset, which is why restoring a surface does
// not make a new one. The result code goes back to the caller for its log line.
bool CreateQuadBuffer(DTEXTUREDATA* lpDT, HRESULT* lpResult)
{
    *lpResult = lpDevice->CreateVertexBuffer(kQuadBytes, D3DUSAGE_WRITEONLY, kQuadFvf, D3DPOOL_MANAGED, &lpDT->lpVB,
                                             nullptr);
    if (FAILED(*lpResult)) {
        lpDT->lpVB = nullptr;
        return false;
    }
    return true;
}

// How many times ReportTextureFailure showed its box: a picture that failed that way is told.
int s_nTextureFailuresTold = 0;

// Texture creation failed in system memory: the start-up's advice, then the game closes.
void ReportTextureFailure()
{
    // The counter rises only when a box was really shown. LoadSystemSurfaces compares it before
    // and after a load, so the player is not told twice about one picture.
    if (!g_D3DContext->m_TextureFailText.empty()) {
        ShowErrorText(g_D3DContext->m_TextureFailText.c_str());
        ++s_nTextureFailuresTold;
    }
    PostCloseMainWindow();
}

// Loaded texels that the colour key made transparent are written as 0 in every channel, so that
// the pixel routines can test them by value (Wine's loader keeps their colour).
void ZeroKeyedTexels(IDirect3DTexture9* lpTexture)
{
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT lock;
    if (FAILED(lpTexture->GetLevelDesc(0, &desc)) || FAILED(lpTexture->LockRect(0, &lock, nullptr, 0)))
        return;
    auto* lpBits = static_cast<std::uint8_t*>(lock.pBits);
    for (UINT y = 0; y < desc.Height; ++y) {
        // Rows are stepped by the pitch the lock returned, which may be larger than width times
        // pixel size.
        std::uint8_t* p = lpBits + static_cast<std::size_t>(y) * lock.Pitch;
        // In memory the bytes run blue, green, red, alpha, so p[3] is the alpha that the colour
        // key set to 0.
        if (desc.Format == D3DFMT_A8R8G8B8) {
            for (UINT x = 0; x < desc.Width; ++x, p += 4)
                if (p[3] == 0)
                    p[0] = p[1] = p[2] = 0;
        } else if (desc.Format == D3DFMT_A1R5G5B5) {
            // The one-bit alpha is the top bit of the 16-bit texel and so lies in its second byte.
            // Clearing both bytes also clears the colour bits that share that byte.
            for (UINT x = 0; x < desc.Width; ++x, p += 2)
                if ((p[1] & 0x80) == 0)
                    p[0] = p[1] = 0;
        }
    }
    lpTexture->UnlockRect(0);
}

bool CreateOffScreenD3D(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemoryType,
                        int nD3DMemoryType, DDSURFACEDATA* lpSubstitute, int bRestoring)
{
    cD3DContext& con = *g_D3DContext;
    if (!lpDevice)
        return false;
    EnsureSurfaceHolder(lpSD);
    DTEXTUREDATA* lpDT = lpSD->lpDT;
    // Identity is set up on first creation only: name, wanted memory type, id and quad buffer.
    // When restoring, these stay as they are, including a memory type that an earlier shortage
    // changed to system memory.
    if (!bRestoring) {
        SetText(lpSD->szName, "OffScreen");
        SetText(lpSD->szFile, "E");
        lpDT->nMemoryType = nD3DMemoryType;
        ClearDeviceObjects(lpDT);
        lpDT->bColorKey = bColorKey == 1 ? 1 : 0;
        lpSD->lpSubstitute = lpSubstitute;
        if (!lpSubstitute) {
            lpDT->nId = con.m_nNextId++;
            HRESULT hr;
            if (!CreateQuadBuffer(lpDT, &hr)) {
                ReportAndTrace("CreateVertexBuffer Err");
                return false;
            }
        }
    }
    // A record with a substitute owns no texture. It only takes on the sizes and never enters
    // g_D3DSurfaceList.
    if (lpSubstitute) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        lpSD->nMemoryType = nDDMemoryType;
        return true;
    }

    // The texture may have to be larger than the picture. The asked size stays in nWidth and
    // nHeight, the real one goes to nTexWidth and nTexHeight.
    int nTexW = nWidth;
    int nTexH = nHeight;
    AdjustTextureSize(&nTexW, &nTexH);
    // An oversized texture is only reported here; creation is still tried and decides the outcome.
    if (!CheckTextureSize(nTexW, nTexH))
        ReportAndTrace("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");

    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_NORT)
        lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
        lpDT->bRenderTarget = 1;
        // Render targets must live in the default pool, whose contents and objects do not survive
        // a device reset. Such a surface therefore has to be created again with bRestoring.
        const HRESULT hr = D3DXCreateTexture(lpDevice, static_cast<UINT>(nTexW), static_cast<UINT>(nTexH), 1,
                                             D3DUSAGE_RENDERTARGET, con.m_TextureFormat, D3DPOOL_DEFAULT,
                                             &lpDT->lpTexture);
        // Running out of video memory is the one failure that is not final: changing the memory
        // type lets the system memory branch below take over.
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            lpDT->lpTexture = nullptr;
            ReportAndTrace("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
            lpDT->nMemoryType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            return false;
        }
    }
    // Reached either because system memory was asked for or because video memory ran out. A
    // failure here has no further fallback, so it closes the game.
    if (lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM && !lpDT->lpTexture) {
        lpDT->bRenderTarget = 0;
        D3DReleaseShownCopy(lpDT);
        const HRESULT hr = D3DXCreateTexture(lpDevice, static_cast<UINT>(nTexW), static_cast<UINT>(nTexH), 1,
                                             D3DUSAGE_DYNAMIC, con.m_TextureFormat, D3DPOOL_SYSTEMMEM,
                                             &lpDT->lpTexture);
        if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            ReportAndTrace("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(hr));
            ReportTextureFailure();
            return false;
        }
    }
    // Catches a memory type that neither branch handles.
    if (!lpDT->lpTexture)
        return false;
    // While restoring, the field may still hold the old level surface, and GetSurfaceLevel would
    // overwrite the pointer without releasing it.
    ReleaseCom(lpDT->lpSurface);
    HRESULT hr = lpDT->lpTexture->GetSurfaceLevel(0, &lpDT->lpSurface);
    if (FAILED(hr)) {
        lpDT->lpSurface = nullptr;
        ReportAndTrace("GetSurfaceLevel Err hr = %x", static_cast<unsigned>(hr));
        return false;
    }
    lpDT->lpSurface->GetDesc(&lpDT->Desc);
    // A default-pool render target texture cannot be locked. GetRenderTargetData can copy one only
    // into a system memory surface of equal size and format, so both are taken from the texture's
    // own description.
    if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT && !lpDT->lpSystemSurface) {
        hr = lpDevice->CreateOffscreenPlainSurface(lpDT->Desc.Width, lpDT->Desc.Height, lpDT->Desc.Format,
                                                   D3DPOOL_SYSTEMMEM, &lpDT->lpSystemSurface, nullptr);
        if (FAILED(hr)) {
            lpDT->lpSystemSurface = nullptr;
            ReportAndTrace("CreateOffscreenPlainSurface Err hr = %x", static_cast<unsigned>(hr));
            ReportTextureFailure();
            return false;
        }
    }
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    // The size is read back from the created texture because D3DXCreateTexture may itself adjust
    // the size it was given.
    lpSD->nTexWidth = static_cast<int>(lpDT->Desc.Width);
    lpSD->nTexHeight = static_cast<int>(lpDT->Desc.Height);

    // A new render target has undefined contents, so it is filled with the key colour. The usual
    // target is then put back, or later drawing would land in this texture. If the surface is
    // refused as a target, both steps are skipped.
    if (D3DSetRenderTarget(0, lpSD)) {
        lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, con.m_dwKeyColor, 1.0f, 0);
        D3DSetRenderTarget(0, con.m_lpRestTarget);
    }
    // A restored surface is already in the list, and a second entry would make it appear there
    // twice.
    if (!bRestoring)
        g_D3DSurfaceList.push_back(lpSD);
    return true;
}

bool CreateOffScreenDD(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemoryType,
                       int bRestoring)
{
    if (!lpDD)
        return false;
    EnsureSurfaceHolder(lpSD);
    // Creating again on a used record replaces its surface, so the old one is released before its
    // pointer is overwritten.
    ReleaseCom(lpSD->lpDDS->lpSurface);
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(nWidth);
    desc.dwHeight = static_cast<DWORD>(nHeight);
    // Every type other than system memory is treated as a request for video memory.
    int nType = nDDMemoryType == DDMEMORYTYPE_SYSTEM ? DDMEMORYTYPE_SYSTEM : DDMEMORYTYPE_VIDEO;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN |
                          (nType == DDMEMORYTYPE_VIDEO ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    if (FAILED(lpDD->CreateSurface(&desc, &lpSD->lpDDS->lpSurface, nullptr))) {
        lpSD->lpDDS->lpSurface = nullptr;
        if (nType == DDMEMORYTYPE_SYSTEM) {
            ReportAndTrace("CreateSurface System Err");
            return false;
        }
        // A full video memory is not an error yet: the same description is tried once more in
        // system memory. nType follows, so the record ends up with the type it really got.
        nType = DDMEMORYTYPE_SYSTEM;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        if (FAILED(lpDD->CreateSurface(&desc, &lpSD->lpDDS->lpSurface, nullptr))) {
            lpSD->lpDDS->lpSurface = nullptr;
            ReportAndTrace("CreateSurface Video -> System Err");
            return false;
        }
    }
    IDirectDrawSurface7* lpSurface = lpSD->lpDDS->lpSurface;
    if (bColorKey == 1) {
        DDCOLORKEY key;
        // The low and high ends of the key range are equal, so exactly one colour is transparent.
        key.dwColorSpaceLowValue = g_ColorKey;
        key.dwColorSpaceHighValue = g_ColorKey;
        if (FAILED(lpSurface->SetColorKey(DDCKEY_SRCBLT, &key)))
            ReportAndTrace("SetColorKey Err");
    }
    // A new surface holds whatever was in that memory, so it is filled with palette colour 0
    // before anyone draws from it.
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = PalNumToRGB(0);
    lpSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    if (!bRestoring) {
        SetText(lpSD->szName, "OffScreen");
        SetText(lpSD->szFile, "E");
    }
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nMemoryType = nType;
    return true;
}

// The 0..255 colour of picture pixel (x, y): red, green, blue.
void PictureColour(const BmpPixels& image, int x, int y, int* lpRed, int* lpGreen, int* lpBlue)
{
    // nPitch includes the row padding, so rows are found through it and not through the width.
    const std::uint8_t* row = image.Bits.data() + static_cast<std::size_t>(y) * image.nPitch;
    if (image.nBits == 8) {
        const RGBQUAD& entry = image.Table[row[x]];
        *lpRed = entry.rgbRed;
        *lpGreen = entry.rgbGreen;
        *lpBlue = entry.rgbBlue;
        return;
    }
    // Deeper pictures store blue, green and red in the first three bytes of a pixel. A fourth
    // byte, if there is one, is skipped by the step and otherwise ignored.
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * (image.nBits / 8);
    *lpBlue = p[0];
    *lpGreen = p[1];
    *lpRed = p[2];
}

// A converted 16-bit pixel that happens to equal the transparent colour has its lowest field moved
// by one, so that no opaque pixel turns transparent.
std::uint32_t AvoidColorKey16(std::uint32_t nValue)
{
    if (nValue != g_ColorKey)
        return nValue;
    // The field with the smallest shift is looked for because layouts differ in which colour is
    // lowest, and a step there changes the 16-bit value least.
    const PixelLayout& l = g_TexLayout;
    std::int32_t nShift = l.nBlueShift;
    std::int32_t nMax = l.nBlueMax;
    if (l.nGreenShift < nShift) {
        nShift = l.nGreenShift;
        nMax = l.nGreenMax;
    }
    if (l.nRedShift < nShift) {
        nShift = l.nRedShift;
        nMax = l.nRedMax;
    }
    const std::int32_t nField = static_cast<std::int32_t>((nValue >> nShift) & static_cast<std::uint32_t>(nMax));
    // A full field steps down and any other steps up, so the result never spills into the next
    // field. In a 5-6-5 layout with blue lowest, a key of 0xF81F has blue 31, so the pixel becomes
    // 0xF81E.
    const std::int32_t nMoved = nField == nMax ? nField - 1 : nField + 1;
    return (nValue & ~(static_cast<std::uint32_t>(nMax) << nShift)) |
           (static_cast<std::uint32_t>(nMoved & nMax) << nShift);
}

// A span of one mirrored cell: destination columns [nDest, nDest + nCount) show picture columns
// read right to left from nSrcRight. Positions whose mirrored source lies outside the picture are
// left out.
struct MirrorSpan
{
    int nDest;
    int nCount;
    // On an axis without mirroring, CopyWithGdi stores the left (or top) source position here
    // instead and copies with a positive extent.
    int nSrcRight;
};

MirrorSpan SpanOfCell(int nCellStart, int nCell, int nExtent)
{
    // Only a cell cut off by the picture's edge loses positions. For extent 110 and cell 40, the
    // cell at 80 has 30 columns: destinations 90 to 109 show sources 109 down to 90, and 80 to 89
    // are left out. With extent 100 the same cell has 20 columns and nothing remains.
    const int nHave = std::min(nCell, nExtent - nCellStart);
    MirrorSpan span;
    span.nDest = nCellStart + std::max(0, nCell - nHave);
    span.nCount = std::max(0, nCellStart + nHave - span.nDest);
    span.nSrcRight = nCellStart + nHave - 1;
    return span;
}

// GDI copy of a picture onto a surface's device context (a deeper picture on an 8-bit display):
// GDI maps the colours to the palette. Mirrored cells are stretched with negative extents.
bool CopyWithGdi(IDirectDrawSurface7* lpSurface, const BmpPixels& image, int nMirrorW, int nMirrorH)
{
    // BITMAPINFO declares room for a single colour entry, so this layout supplies all 256 behind
    // the header.
    struct
    {
        BITMAPINFOHEADER header;
        RGBQUAD table[256];
    } info;
    std::memset(&info, 0, sizeof(info));
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = image.nWidth;
    // A negative height asks for rows stored top to bottom, the order in which image.Bits is
    // copied in below.
    info.header.biHeight = -image.nHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(image.nBits);
    info.header.biCompression = BI_RGB;
    void* lpBits = nullptr;
    HBITMAP hBmp = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &lpBits,
                                    nullptr, 0);
    if (!hBmp || !lpBits) {
        if (hBmp)
            DeleteObject(hBmp);
        return false;
    }
    // The block is copied whole, so the rows of image.Bits must have the same DWORD padding as the
    // section's rows.
    std::memcpy(lpBits, image.Bits.data(), image.Bits.size());
    HDC hSrc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hSrc, hBmp);
    HDC hDest = nullptr;
    bool bOk = false;
    // GetDC keeps a DirectDraw surface locked until ReleaseDC, so every successful call must reach
    // the ReleaseDC below.
    if (SUCCEEDED(lpSurface->GetDC(&hDest))) {
        // A cell size of 0 means no mirroring on that axis, and the whole picture then counts as
        // one cell. This also keeps the loop steps above 0.
        const int nCellW = nMirrorW > 0 ? nMirrorW : image.nWidth;
        const int nCellH = nMirrorH > 0 ? nMirrorH : image.nHeight;
        for (int cy = 0; cy < image.nHeight; cy += nCellH) {
            for (int cx = 0; cx < image.nWidth; cx += nCellW) {
                MirrorSpan sx = {cx, std::min(nCellW, image.nWidth - cx), cx};
                MirrorSpan sy = {cy, std::min(nCellH, image.nHeight - cy), cy};
                if (nMirrorW > 0)
                    sx = SpanOfCell(cx, nMirrorW, image.nWidth);
                if (nMirrorH > 0)
                    sy = SpanOfCell(cy, nMirrorH, image.nHeight);
                if (sx.nCount <= 0 || sy.nCount <= 0)
                    continue;
                // A negative extent reads leftwards (upwards) from the given source column (row).
                StretchBlt(hDest, sx.nDest, sy.nDest, sx.nCount, sy.nCount, hSrc, sx.nSrcRight, sy.nSrcRight,
                           nMirrorW > 0 ? -sx.nCount : sx.nCount, nMirrorH > 0 ? -sy.nCount : sy.nCount, SRCCOPY);
            }
        }
        lpSurface->ReleaseDC(hDest);
        bOk = true;
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(hSrc, hOld);
    DeleteDC(hSrc);
    DeleteObject(hBmp);
    return bOk;
}

void FreeMap(std::uint8_t*& lpMap)
{
    delete[] lpMap;
    lpMap = nullptr;
}

bool CopyPicture(DDSURFACEDATA* lpSD, const BmpPixels& image, const char* lpFile, int nBpp, int bPalMap,
                 int nMirrorW, int nMirrorH)
{
    if (!lpSD->lpDDS || !lpSD->lpDDS->lpSurface)
        return false;
    IDirectDrawSurface7* lpSurface = lpSD->lpDDS->lpSurface;
    // Negative cell sizes are treated as no mirroring, and the cleaned values are the ones stored
    // in the record for later reloads.
    nMirrorW = std::max(0, nMirrorW);
    nMirrorH = std::max(0, nMirrorH);
    // GDI skips positions whose mirrored source lies outside the picture. Filling the surface with
    // the key colour first leaves those transparent.
    if (nBpp == 8 && image.nBits != 8) {
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = g_ColorKey;
        lpSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        if (!CopyWithGdi(lpSurface, image, nMirrorW, nMirrorH))
            return false;
    } else {
        DDSURFACEDESC2 desc;
        void* lpVoid = nullptr;
        if (!DDLock(lpSD, &desc, &lpVoid, nBpp))
            return false;
        // DDLock succeeds with null bits for a depth it does not handle. The surface is locked all
        // the same and must be unlocked before leaving.
        if (!lpVoid) {
            lpSurface->Unlock(nullptr);
            return false;
        }
        auto* lpBits = static_cast<std::uint8_t*>(lpVoid);
        const int nSurfW = static_cast<int>(desc.dwWidth);
        const int nSurfH = static_cast<int>(desc.dwHeight);
        // At 8 bits the sizes must agree exactly; the other depths copy just the part that surface
        // and picture share.
        if (nBpp == 8 && (nSurfW != image.nWidth || nSurfH != image.nHeight)) {
            WriteErrorLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", lpFile, nSurfW, nSurfH, image.nWidth,
                           image.nHeight);
            lpSurface->Unlock(nullptr);
            return false;
        }
        const int nW = std::min(nSurfW, image.nWidth);
        const int nH = std::min(nSurfH, image.nHeight);
        const RGBTRIPLE key16 = g_DDContext->m_rgbTransmit16;
        for (int y = 0; y < nH; ++y) {
            const int sy = MirrorSource(y, nMirrorH);
            for (int x = 0; x < nW; ++x) {
                const int sx = MirrorSource(x, nMirrorW);
                std::uint8_t* p = PixelAt(lpBits, desc.lPitch, nBpp, x, y);
                // In a cell cut off by the edge, the mirrored position can fall past the picture.
                // Such pixels become transparent: with width 110 and cell 40, column 80 would read
                // column 119.
                if (sx >= image.nWidth || sy >= image.nHeight) {
                    WritePixel(p, nBpp, g_ColorKey);
                    continue;
                }
                if (nBpp == 8) {
                    *p = image.Bits[static_cast<std::size_t>(sy) * image.nPitch + sx];
                    continue;
                }
                int r, g, b;
                PictureColour(image, sx, sy, &r, &g, &b);
                std::uint32_t v;
                // At 16 bits the picture's transparent colour is recognised before conversion.
                // Several 24-bit colours can round to the key's 16-bit value, so the others pass
                // through AvoidColorKey16 to stay opaque.
                if (nBpp == 16) {
                    if (r == key16.rgbtRed && g == key16.rgbtGreen && b == key16.rgbtBlue)
                        v = g_ColorKey;
                    else
                        v = AvoidColorKey16(MakePixelRgb(r, g, b, g_TexLayout, false));
                } else {
                    // Depths of 24 and 32 bits lose no colour precision, so the value is written
                    // unchanged as red, green, blue from high to low.
                    v = (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
                        static_cast<std::uint32_t>(b);
                }
                WritePixel(p, nBpp, v);
            }
        }
        lpSurface->Unlock(nullptr);
    }
    lpSD->nWidth = lpSD->nTexWidth = image.nWidth;
    lpSD->nHeight = lpSD->nTexHeight = image.nHeight;
    lpSD->nMirrorW = nMirrorW;
    lpSD->nMirrorH = nMirrorH;
    SetText(lpSD->szFile, lpFile);
    // The index map belongs to the picture just copied. It is either built anew or freed, so a map
    // of the previous picture never stays behind.
    if (bPalMap && nBpp != 8)
        return MakeTransmitData(nullptr, lpSD) != 0;
    FreeMap(lpSD->lpDDS->lpPalIndexMap);
    return true;
}

int CreateFromFileDD(DDSURFACEDATA* lpSD, const char* lpFile, int bColorKey, int nBpp, int nDDMemoryType,
                     int bPalMap, int nMirrorW, int nMirrorH, int bRestoring)
{
    BmpPixels image;
    // The file is decoded before any surface is touched, so an unreadable file leaves the record
    // as it was.
    if (!ReadBmpPixels(lpFile, &image)) {
        WriteErrorLog(lpFile);
        return SURFACE_LOADIMAGE_ERR;
    }
    if (!DDCreateOffScreen(lpSD, image.nWidth, image.nHeight, bColorKey, nDDMemoryType, 0, nullptr, bRestoring))
        return SURFACE_CREATE_ERR;
    // Creation may have fallen back to system memory. The type it really got is noted here and
    // written again after the copy.
    const int nType = lpSD->nMemoryType;
    if (!CopyPicture(lpSD, image, lpFile, nBpp, bPalMap, nMirrorW, nMirrorH))
        return SURFACE_LOADIMAGE_ERR;
    // Replaces the name that DDCreateOffScreen has just given the record.
    if (!bRestoring)
        SetText(lpSD->szName, "OffScreenFromFile");
    lpSD->nMemoryType = nType;
    return SURFACE_OK;
}

HRESULT LoadTexture(const char* lpFile, int nTexW, int nTexH, DWORD dwUsage, D3DPOOL pool, D3DCOLOR key,
                    IDirect3DTexture9** lplpTexture)
{
    // D3DX_FILTER_NONE keeps the picture at its own size in the top left corner of a larger
    // texture, with transparent black around it. One mip level is made, and texels equal to key
    // become transparent.
    return D3DXCreateTextureFromFileExA(lpDevice, lpFile, static_cast<UINT>(nTexW), static_cast<UINT>(nTexH), 1,
                                        dwUsage, g_D3DContext->m_TextureFormat, pool, D3DX_FILTER_NONE,
                                        D3DX_DEFAULT, key, nullptr, nullptr, lplpTexture);
}

// Loads the file once more into a temporary surface and draws it mirrored into the surface.
bool DrawMirroredCopy(DDSURFACEDATA* lpSD, const char* lpFile, int bColorKey, int nBpp, int nDDMemoryType,
                      int nD3DMemoryType, int nMirrorW, int nMirrorH)
{
    DDSURFACEDATA loaded;
    // The record lives on the stack and starts with random contents, so it has to be cleared
    // before a creation function tests its pointers.
    ClearSurfaceRecord(&loaded);
    // The temporary picture is loaded with mirror sizes of 0, which stops CreateFromFileD3D from
    // coming back here endlessly.
    bool bOk = DDCreateSurfaceFromFile(&loaded, lpFile, bColorKey, nBpp, nDDMemoryType, nD3DMemoryType, nullptr, 0, 0,
                                       0, 0) == SURFACE_OK &&
               CreateMirror(lpSD, &loaded, nMirrorW, nMirrorH);
    // Needed on failure as well: a successful load put the address of this local record into
    // g_D3DSurfaceList, and it must be gone before the function returns.
    DDReleaseSurface(&loaded);
    return bOk;
}

int CreateFromFileD3D(DDSURFACEDATA* lpSD, const char* lpFile, int bColorKey, int nBpp, int nDDMemoryType,
                      int nD3DMemoryType, DDSURFACEDATA* lpSubstitute, int bPalMap, int nMirrorW, int nMirrorH,
                      int bRestoring)
{
    cD3DContext& con = *g_D3DContext;
    if (!lpDevice)
        return SURFACE_CREATE_ERR;
    EnsureSurfaceHolder(lpSD);
    DTEXTUREDATA* lpDT = lpSD->lpDT;
    // Only a first load sets up name, id, memory type and quad buffer; a restore reuses them. The
    // pointers are cleared without a release, so a first load expects a record that owns nothing.
    if (!bRestoring) {
        SetText(lpSD->szName, "OffScreenFromFile");
        SetText(lpSD->szFile, lpFile);
        lpDT->nMemoryType = nD3DMemoryType;
        ClearDeviceObjects(lpDT);
        lpDT->bColorKey = bColorKey == 1 ? 1 : 0;
        lpSD->lpSubstitute = lpSubstitute;
        if (!lpSubstitute) {
            lpDT->nId = con.m_nNextId++;
            HRESULT hr;
            if (!CreateQuadBuffer(lpDT, &hr)) {
                ReportAndTrace("CreateVertexBuffer Err %x", static_cast<unsigned>(hr));
                return SURFACE_CREATE_ERR;
            }
        }
    }
    int nResult = SURFACE_OK;
    BmpPixels image;
    // Decoding the file here supplies its size and, with bPalMap unset, nothing else; LoadTexture
    // reads the file again for the texels. An empty name fails without a log line.
    if (!ReadBmpPixels(lpFile, &image)) {
        if (lpFile && *lpFile)
            ReportAndTrace("LoadImage Err %s", lpFile);
        return SURFACE_LOADIMAGE_ERR;
    }
    // A record with a substitute takes on the size of its own file but loads no texture and is not
    // listed.
    if (lpSubstitute) {
        lpSD->nWidth = lpSD->nTexWidth = image.nWidth;
        lpSD->nHeight = lpSD->nTexHeight = image.nHeight;
    } else {
        int nTexW = image.nWidth;
        int nTexH = image.nHeight;
        AdjustTextureSize(&nTexW, &nTexH);
        if (!CheckTextureSize(nTexW, nTexH))
            ReportAndTrace("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", lpFile);
        const RGBTRIPLE& t = nBpp == 16 ? con.m_rgbTransmit16 : con.rgbTransmit;
        // D3DX compares alpha as well, and a picture without alpha loads as opaque, so the key
        // needs alpha 0xFF. Red 255, green 0 and blue 255 give 0xFFFF00FF.
        const D3DCOLOR key = 0xFF000000u | (static_cast<D3DCOLOR>(t.rgbtRed) << 16) |
                             (static_cast<D3DCOLOR>(t.rgbtGreen) << 8) | t.rgbtBlue;
        if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
            WriteErrorLog("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。"
                          "DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
            lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
        }
        if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT) {
            // Despite the type, a loaded picture is a plain managed texture and no render target,
            // so Direct3D can bring it back by itself after a device reset.
            lpDT->bRenderTarget = 0;
            const HRESULT hr = LoadTexture(lpFile, nTexW, nTexH, 0, D3DPOOL_MANAGED, key, &lpDT->lpTexture);
            if (hr == D3DERR_OUTOFVIDEOMEMORY) {
                lpDT->lpTexture = nullptr;
                ReportAndTrace("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", lpFile);
                lpDT->nMemoryType = DTMEMORYTYPE_SYSTEM;
            } else if (FAILED(hr)) {
                lpDT->lpTexture = nullptr;
                ReportAndTrace("テクスチャの作成に失敗。(%s)", lpFile);
                // The failed HRESULT itself is returned, a negative number and not one of the
                // SURFACE codes. Callers have to test for both.
                return static_cast<int>(hr);
            }
        }
        if (lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM && !lpDT->lpTexture) {
            lpDT->bRenderTarget = 0;
            D3DReleaseShownCopy(lpDT);
            const HRESULT hr =
                LoadTexture(lpFile, nTexW, nTexH, D3DUSAGE_DYNAMIC, D3DPOOL_SYSTEMMEM, key, &lpDT->lpTexture);
            if (FAILED(hr)) {
                lpDT->lpTexture = nullptr;
                ReportAndTrace("D3DXCreateTextureFromFileEx Err %x %s", static_cast<unsigned>(hr), lpFile);
                ReportTextureFailure();
                return static_cast<int>(hr);
            }
        }
        if (!lpDT->lpTexture)
            return SURFACE_CREATE_ERR;
        // Must come before the texture is drawn or examined, since later tests by value expect
        // keyed texels to be 0.
        ZeroKeyedTexels(lpDT->lpTexture);
        // The device takes a managed picture in now, while its scene sets itself up, rather than
        // in the first frame that draws it.
        if (lpDT->nMemoryType == DTMEMORYTYPE_VIDEO_RT)
            lpDT->lpTexture->PreLoad();
        ReleaseCom(lpDT->lpSurface);
        if (FAILED(lpDT->lpTexture->GetSurfaceLevel(0, &lpDT->lpSurface))) {
            lpDT->lpSurface = nullptr;
            return SURFACE_CREATE_ERR;
        }
        lpDT->lpSurface->GetDesc(&lpDT->Desc);
        // Drawing sizes come from the file and texture sizes from the device, so a 300 pixel wide
        // picture may sit in a 512 pixel wide texture.
        lpSD->nWidth = image.nWidth;
        lpSD->nHeight = image.nHeight;
        lpSD->nTexWidth = static_cast<int>(lpDT->Desc.Width);
        lpSD->nTexHeight = static_cast<int>(lpDT->Desc.Height);
        // A failed mirror copy does not undo the load. The unmirrored texture stays in the record
        // and in the list, and only the result tells the caller.
        if ((nMirrorW > 0 || nMirrorH > 0) && !DrawMirroredCopy(lpSD, lpFile, bColorKey, nBpp, nDDMemoryType,
                                                                 nD3DMemoryType, nMirrorW, nMirrorH)) {
            ReportAndTrace("CreateMirror Err");
            nResult = SURFACE_MIRROR_ERR;
        }
        if (!bRestoring)
            g_D3DSurfaceList.push_back(lpSD);
    }
    lpSD->nMirrorW = nMirrorW;
    lpSD->nMirrorH = nMirrorH;
    lpSD->nMemoryType = nDDMemoryType;
    // The outcome of building the index map is not part of nResult; without bPalMap an older map
    // is freed.
    if (bPalMap && nBpp != 8)
        MakeTransmitData(nullptr, lpSD);
    else
        FreeMap(lpDT->lpPalIndexMap);
    return nResult;
}

DDSURFACEDATA MakeEmptyRecord()
{
    DDSURFACEDATA sd;
    ClearSurfaceRecord(&sd);
    return sd;
}

SystemBmpRecord MakeDesc(int nWidth, int nHeight, int bColorKey, int nDDMemoryType, int nD3DMemoryType,
                         DDSURFACEDATA* lpSubstitute)
{
    SystemBmpRecord desc;
    std::memset(&desc, 0, sizeof(desc));
    // The file name "E" marks a blank surface. LoadSystemSurfaces tests for it and creates such a
    // surface instead of loading a file.
    SetText(desc.szFile, "E");
    desc.bColorKey = bColorKey;
    desc.nDDMemoryType = nDDMemoryType;
    desc.nD3DMemoryType = nD3DMemoryType;
    desc.lpSubstitute = lpSubstitute;
    desc.nWidth = nWidth;
    desc.nHeight = nHeight;
    return desc;
}
} // namespace

// Makes the holder once and keeps an existing one, so it can be called before every creation. Its
// pointers start as null because the creation and release functions test them. With neither
// context open no holder is made.
void EnsureSurfaceHolder(DDSURFACEDATA* lpSD)
{
    if (g_D3DContext) {
        if (!lpSD->lpDT) {
            lpSD->lpDT = new DTEXTUREDATA;
            std::memset(lpSD->lpDT, 0, sizeof(DTEXTUREDATA));
        }
    } else if (g_DDContext) {
        if (!lpSD->lpDDS) {
            lpSD->lpDDS = new DDSURFACEHOLDER;
            lpSD->lpDDS->lpSurface = nullptr;
            lpSD->lpDDS->lpPalIndexMap = nullptr;
        }
    }
}

bool DDCreateOffScreen(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemoryType,
                       int nD3DMemoryType, DDSURFACEDATA* lpSubstitute, int bRestoring)
{
    if (!lpSD)
        return false;
    // Direct3D is tested first, so it wins if both contexts exist. The DirectDraw path takes no
    // Direct3D memory type or substitute, and both are ignored there.
    if (g_D3DContext)
        return CreateOffScreenD3D(lpSD, nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType, lpSubstitute,
                                  bRestoring);
    if (g_DDContext)
        return CreateOffScreenDD(lpSD, nWidth, nHeight, bColorKey, nDDMemoryType, bRestoring);
    return false;
}

// Besides the SURFACE codes, the Direct3D path can hand back a failed HRESULT when the texture
// could not be made. A caller that checks only the codes misses that case.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFile, int bColorKey, int nBpp, int nDDMemoryType,
                            int nD3DMemoryType, DDSURFACEDATA* lpSubstitute, int bPalMap, int nMirrorW,
                            int nMirrorH, int bRestoring)
{
    if (!lpSD || !lpFile)
        return SURFACE_LOADIMAGE_ERR;
    if (g_D3DContext)
        return CreateFromFileD3D(lpSD, lpFile, bColorKey, nBpp, nDDMemoryType, nD3DMemoryType, lpSubstitute,
                                 bPalMap, nMirrorW, nMirrorH, bRestoring);
    if (g_DDContext)
        return CreateFromFileDD(lpSD, lpFile, bColorKey, nBpp, nDDMemoryType, bPalMap, nMirrorW, nMirrorH,
                                bRestoring);
    return SURFACE_CREATE_ERR;
}

// Anything the switch does not name counts as success, including failed HRESULTs.
// LoadSystemSurfaces therefore also tests for a negative result.
bool CheckSurfaceResult(int nResult)
{
    switch (nResult) {
    case SURFACE_CREATE_ERR:
        WriteErrorLog("CREATESURFACE_ERR");
        return false;
    case SURFACE_LOADIMAGE_ERR:
        WriteErrorLog("LOADIMAGE_ERR");
        return false;
    case SURFACE_SETCOLORKEY_ERR:
        WriteErrorLog("SETCOLORKEY_ERR");
        return false;
    default:
        return true;
    }
}

bool LoadSystemSurfaces(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount)
{
    const SystemBmpRecord* lpDescs = g_Display.lpSystemBmps;
    for (int i = 0; i < nCount; ++i) {
        // The same number selects the record in lpTable and its description, so the caller's table
        // must be laid out like g_Display.lpSystemBmps.
        const int n = lpIndices[i];
        if (!lpTable || !lpDescs || n < 0 || n >= g_Display.nSystemCount)
            return false;
        const SystemBmpRecord& desc = lpDescs[n];
        DDSURFACEDATA* lpSD = &lpTable[n];
        // Whatever the record held before is released first, so pictures can be loaded again
        // without leaking. The creation functions then start from a cleared record.
        DDReleaseSurface(lpSD);
        // A picture the project may leave out stays empty without a word; one that is there but
        // cannot be read is told (once a run), and the game goes on without it.
        if (desc.bOptional && GetFileAttributesA(desc.szFile) == INVALID_FILE_ATTRIBUTES)
            continue;
        if (std::strcmp(desc.szFile, "E") != 0) {
            const int nTold = s_nTextureFailuresTold;
            const int nResult = DDCreateSurfaceFromFile(lpSD, desc.szFile, desc.bColorKey, g_Display.nBpp,
                                                        desc.nDDMemoryType, desc.nD3DMemoryType, desc.lpSubstitute,
                                                        desc.bPalMap, desc.nMirrorW, desc.nMirrorH, 0);
            // A texture the device refused is a failure too; its own box may have told it already.
            const bool bFailed = !CheckSurfaceResult(nResult) || nResult < 0;
            if (bFailed && s_nTextureFailuresTold == nTold)
                TellPictureFailure(desc.szFile, desc.bOptional != 0);
            // A required picture that fails ends the whole call. Those loaded before it stay
            // loaded, and releasing them is left to the caller.
            if (bFailed && !desc.bOptional)
                return false;
        } else if (!DDCreateOffScreen(lpSD, desc.nWidth, desc.nHeight, desc.bColorKey, desc.nDDMemoryType,
                                      desc.nD3DMemoryType, desc.lpSubstitute, 0) &&
                   !desc.bOptional) {
            ReportOutOfMemory();
            return false;
        }
    }
    return true;
}

bool DDAddOffScreen(cVector<DDSURFACEDATA>& surfaces, cVector<SystemBmpRecord>& descs, int nWidth, int nHeight,
                    int bColorKey, int nDDMemoryType, int nD3DMemoryType, DDSURFACEDATA* lpSubstitute)
{
    // Growing the vector moves its records: the list of Direct3D surfaces follows them.
    DDSURFACEDATA* lpOldBegin = surfaces.data();
    // The old start and count are noted before push_back, since afterwards they are the only way
    // to tell which listed addresses pointed into the moved block.
    const std::size_t nOld = surfaces.size();
    surfaces.push_back(MakeEmptyRecord());
    // Each moved entry keeps its index: the address of record 2 in the old block becomes data() +
    // 2 in the new one. Without this, the list would point into freed memory.
    if (surfaces.data() != lpOldBegin) {
        for (DDSURFACEDATA*& lpEntry : g_D3DSurfaceList)
            if (lpEntry >= lpOldBegin && lpEntry < lpOldBegin + nOld)
                lpEntry = surfaces.data() + (lpEntry - lpOldBegin);
    }
    descs.push_back(MakeDesc(nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType, lpSubstitute));
    // Creation comes last because it puts the record's address into the Direct3D surface list, and
    // that address is final only once the vector has grown. If it fails, both new records stay.
    return DDCreateOffScreen(&surfaces.back(), nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType,
                             lpSubstitute, 0);
}

bool DDAppendOffScreen(DDSurfaceList& surfaces, SystemBmpList& descs, int nWidth, int nHeight, int bColorKey,
                       int nDDMemoryType, int nD3DMemoryType, DDSURFACEDATA* lpSubstitute)
{
    // The record is placed in the list before its surface is created, because creation registers
    // the record's address. A failure leaves both records in place.
    surfaces.push_back(MakeEmptyRecord());
    descs.push_back(MakeDesc(nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType, lpSubstitute));
    return DDCreateOffScreen(&surfaces.back(), nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType,
                             lpSubstitute, 0);
}

bool DDInsertOffScreen(DDSurfaceList& surfaces, SystemBmpList& descs, int nPos, int nWidth, int nHeight,
                       int bColorKey, int nDDMemoryType, int nD3DMemoryType, DDSURFACEDATA* lpSubstitute)
{
    // A position at or past the end appends, and a negative one is taken as the front.
    if (nPos >= surfaces.Size())
        return DDAppendOffScreen(surfaces, descs, nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType,
                                 lpSubstitute);
    if (nPos < 0)
        nPos = 0;
    surfaces.insert(std::next(surfaces.begin(), nPos), MakeEmptyRecord());
    const SystemBmpRecord desc = MakeDesc(nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType, lpSubstitute);
    // The descriptions may be fewer than the surfaces. The new one then goes at their end instead
    // of at an iterator past it.
    if (nPos >= descs.Size())
        descs.push_back(desc);
    else
        descs.insert(std::next(descs.begin(), nPos), desc);
    return DDCreateOffScreen(&surfaces.At(nPos), nWidth, nHeight, bColorKey, nDDMemoryType, nD3DMemoryType,
                             lpSubstitute, 0);
}

bool DDRemoveOffScreen(DDSurfaceList& surfaces, SystemBmpList& descs, DDSURFACEDATA* lpSD)
{
    int nPos = 0;
    for (auto it = surfaces.begin(); it != surfaces.end(); ++it, ++nPos) {
        // The record is found by its address, not its contents. The position counted alongside
        // then picks the matching description.
        if (&*it != lpSD)
            continue;
        // The release must come before the erase: it takes the address off g_D3DSurfaceList and
        // needs the record to exist.
        DDReleaseSurface(lpSD);
        surfaces.erase(it);
        if (nPos < descs.Size())
            descs.erase(std::next(descs.begin(), nPos));
        return true;
    }
    return false;
}

void DDReleaseSurface(DDSURFACEDATA* lpSD)
{
    if (!lpSD)
        return;
    if (DTEXTUREDATA* lpDT = lpSD->lpDT) {
        // A record that uses a substitute does not own device objects and is not listed, so only
        // its holder is deleted.
        if (!lpSD->lpSubstitute) {
            D3DReleaseShownCopy(lpDT);
            ReleaseCom(lpDT->lpTexture);
            ReleaseCom(lpDT->lpVB);
            ReleaseCom(lpDT->lpSystemSurface);
            ReleaseCom(lpDT->lpSurface);
            g_D3DSurfaceList.remove(lpSD);
            FreeMap(lpDT->lpPalIndexMap);
        }
        delete lpDT;
    }
    if (DDSURFACEHOLDER* lpHolder = lpSD->lpDDS) {
        ReleaseCom(lpHolder->lpSurface);
        FreeMap(lpHolder->lpPalIndexMap);
        delete lpHolder;
    }
    // Both holders have just been deleted, so the record must not keep their addresses. Clearing
    // it also lets the same record be created again.
    ClearSurfaceRecord(lpSD);
}

void DDSettleSurface(DDSURFACEDATA* lpSD)
{
    if (g_D3DContext || !lpSD || !lpSD->lpDDS || !lpSD->lpDDS->lpSurface)
        return;
    HDC hDC = nullptr;
    // GetDC locks the surface internally, so taking and returning the context touches it without
    // changing a pixel. If GetDC fails there is nothing to give back.
    if (SUCCEEDED(lpSD->lpDDS->lpSurface->GetDC(&hDC)))
        lpSD->lpDDS->lpSurface->ReleaseDC(hDC);
}

void DDReleaseSurfaces(cVector<DDSURFACEDATA>& surfaces)
{
    // The records themselves stay in the vector, cleared, so indices into it remain valid.
    for (DDSURFACEDATA& sd : surfaces)
        DDReleaseSurface(&sd);
}

void DDReleaseSurfaceArray(DDSurfaceList& surfaces)
{
    for (DDSURFACEDATA& sd : surfaces)
        DDReleaseSurface(&sd);
}

bool DDReloadSurfaceBitmap(DDSURFACEDATA* lpSD, int nBpp)
{
    if (g_D3DContext || !lpSD)
        return true;
    // An existing index map shows that the picture was loaded with one, so the reload builds it
    // again.
    const int bPalMap = lpSD->lpDDS && lpSD->lpDDS->lpPalIndexMap ? 1 : 0;
    char szFile[MAX_PATH];
    // CopyPicture writes the file name back into lpSD->szFile. Passing that same buffer as the
    // source would make the copy overlap itself.
    SetText(szFile, lpSD->szFile);
    return CopyBitmap(lpSD, szFile, nBpp, bPalMap, lpSD->nMirrorW, lpSD->nMirrorH);
}

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFile, int nBpp, int bPalMap, int nMirrorW, int nMirrorH)
{
    // With Direct3D open, or without a file name, there is nothing to copy and that counts as
    // success. This test comes before the check of lpSD.
    if (g_D3DContext || !lpFile || !*lpFile)
        return true;
    if (!g_DDContext || !lpSD)
        return false;
    BmpPixels image;
    if (!ReadBmpPixels(lpFile, &image))
        return false;
    return CopyPicture(lpSD, image, lpFile, nBpp, bPalMap, nMirrorW, nMirrorH);
}

void AdjustTextureSizeFor(int bPow2, int bSquareOnly, int* lpWidth, int* lpHeight)
{
    if (bPow2) {
        for (int* lpSize : {lpWidth, lpHeight}) {
            const unsigned n = static_cast<unsigned>(std::max(*lpSize, 1));
            // A power of two has a single bit set, so n & (n - 1) is 0 and the size stays. For
            // 300, nTop climbs to 256, the highest power not above it, and the result is 512.
            if (n & (n - 1)) {
                unsigned nTop = 1;
                while (nTop <= n / 2)
                    nTop <<= 1;
                *lpSize = static_cast<int>(nTop * 2);
            }
        }
    }
    // Squaring comes after the rounding, so the larger side is already a power of two if one is
    // needed: 512 by 256 becomes 512 by 512.
    if (bSquareOnly) {
        const int n = std::max(*lpWidth, *lpHeight);
        *lpWidth = *lpHeight = n;
    }
}

void AdjustTextureSize(int* lpWidth, int* lpHeight)
{
    // Without Direct3D the sizes are left as they are.
    if (g_D3DContext)
        AdjustTextureSizeFor(g_D3DContext->m_bPow2, g_D3DContext->m_bSquareOnly, lpWidth, lpHeight);
}

bool CheckTextureSize(int nWidth, int nHeight)
{
    if (!g_D3DContext)
        return true;
    const D3DCAPS9& caps = g_D3DContext->m_Caps;
    // Both sides are tested even if the first fails, so the log names each limit exceeded. The
    // callers here only log a warning and carry on.
    bool bOk = true;
    if (static_cast<DWORD>(nWidth) > caps.MaxTextureWidth) {
        ReportAndTrace("このビデオカードでは横幅%dを超える画像はサポートされていません！",
                       static_cast<int>(caps.MaxTextureWidth));
        bOk = false;
    }
    if (static_cast<DWORD>(nHeight) > caps.MaxTextureHeight) {
        ReportAndTrace("このビデオカードでは縦幅%dを超える画像はサポートされていません！",
                       static_cast<int>(caps.MaxTextureHeight));
        bOk = false;
    }
    return bOk;
}

int IsBitmapLargerThan(int* lpLarger, const char* lpFile, int nWidth, int nHeight)
{
    // The return value tells whether the question could be answered, not the answer. On Direct3D
    // it is 1 while *lpLarger is left unwritten, so the caller must set it beforehand.
    if (g_D3DContext)
        return 1;
    BmpPixels image;
    if (!ReadBmpPixels(lpFile, &image)) {
        *lpLarger = 0;
        return 0;
    }
    *lpLarger = image.nWidth > nWidth || image.nHeight > nHeight ? 1 : 0;
    return 1;
}

// After true the whole surface is locked and the caller must unlock it, even when *lpBits is null.
// On false nothing is locked and *lpBits is null.
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, void** lpBits, int nBpp)
{
    *lpBits = nullptr;
    if (g_D3DContext) {
        WriteErrorLogF("D3DではDDLockは未対応");
        return false;
    }
    if (!lpSD || !lpSD->lpDDS || !lpSD->lpDDS->lpSurface)
        return false;
    std::memset(lpDesc, 0, sizeof(*lpDesc));
    lpDesc->dwSize = sizeof(*lpDesc);
    if (FAILED(lpSD->lpDDS->lpSurface->Lock(nullptr, lpDesc, DDLOCK_WAIT, nullptr)))
        return false;
    // Other depths get no pointer, since the pixel access used with this lock has to know the
    // pixel size.
    if (nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32)
        *lpBits = lpDesc->lpSurface;
    return true;
}

int MirrorSource(int x, int nCell)
{
    if (nCell <= 0)
        return x;
    // Finds the cell that holds x and counts back from its end. With cells of 40, x = 0 reads 39
    // and x = 85 reads 40 * 3 - 5 - 1 = 114. In a last, incomplete cell the result can pass the
    // picture's edge, so callers check it.
    return nCell * (x / nCell + 1) - (x % nCell) - 1;
}
