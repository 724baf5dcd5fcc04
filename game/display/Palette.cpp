/*
 * Loads the game palette, sets the transparent colour and converts between palette numbers and
 * pixel values. Each function branches on the active context, Direct3D being tested first, and on
 * g_Display.nBpp, because the stored form of a colour depends on both. Picture files pass through
 * a temporary system-memory surface so that their pixels are read in the display's format.
 * MakeTransmitData and PalNumToRGB read g_Palette, so it has to be filled before they are used,
 * and a map built earlier does not follow later palette changes.
 */
#include "game/display/Palette.h"

#include <cstring>
#include <unordered_map>

#include "common/Bitmap.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "game/display/Display.h"
#include "game/display/Surface.h"
#include "game/display/SurfaceLock.h"

PALETTEENTRY g_Palette[256];
PALETTEENTRY g_BasePalette[256];
std::uint32_t g_ColorKey = 0;

namespace {
// Gives 0x00RRGGBB, so (1, 2, 3) becomes 0x010203. Channels are not masked: a value above 255
// would spill into its neighbour.
std::uint32_t PackRgb(int nRed, int nGreen, int nBlue)
{
    return (static_cast<std::uint32_t>(nRed) << 16) | (static_cast<std::uint32_t>(nGreen) << 8) |
           static_cast<std::uint32_t>(nBlue);
}

// A system-memory surface holding the picture; released by the destructor.
struct TempSurface
{
    DDSURFACEDATA sd;
    // Cleared at once because the destructor releases the record even when Load failed or was
    // never called.
    TempSurface() { ClearSurfaceRecord(&sd); }
    ~TempSurface() { DDReleaseSurface(&sd); }
    int Load(const char* lpFile)
    {
        return DDCreateSurfaceFromFile(&sd, lpFile, 0, g_Display.nBpp, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_SYSTEM,
                                       nullptr, 0, 0, 0, 0);
    }
};

// Windows reserves the first and last ten entries of a 256-colour palette for its system colours.
// Those are flagged PC_EXPLICIT, and the 236 between them PC_RESERVED, which permits palette
// animation.
bool IsExplicitEntry(int n)
{
    return n < 10 || n >= 246;
}
} // namespace

bool DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFile, int)
{
    BmpPixels image;
    // Reading comes before any write, so an unreadable picture leaves the caller's palette
    // untouched.
    if (!ReadBmpPixels(lpFile, &image))
        return false;
    const int nBpp = g_Display.nBpp;
    // On Direct3D the colour table is taken at every display depth. At 16 and 32 bits the pixel
    // block read further down then overwrites it, and entries whose texel is transparent keep the
    // table's colour. The order of the two steps therefore matters.
    if (image.nBits == 8 && (g_D3DContext || (g_DDContext && nBpp == 8))) {
        for (int i = 0; i < 256; ++i) {
            lpPalette[i].peRed = image.Table[i].rgbRed;
            lpPalette[i].peGreen = image.Table[i].rgbGreen;
            lpPalette[i].peBlue = image.Table[i].rgbBlue;
            if (g_D3DContext)
                lpPalette[i].peFlags = 255;
            else
                lpPalette[i].peFlags = IsExplicitEntry(i) ? PC_EXPLICIT : PC_RESERVED;
        }
    }
    if (nBpp == 8 && g_DDContext && lpDDPalette)
        lpDDPalette->SetEntries(0, 0, 256, lpPalette);
    // A failure to make the temporary surface is not reported: the palette keeps what it has and
    // the result is still true.
    if (nBpp == 16 || nBpp == 24 || nBpp == 32) {
        TempSurface temp;
        if (temp.Load(lpFile) == SURFACE_OK)
            DDSetPalette_UnPal(lpPalette, &temp.sd);
    }
    return true;
}

int DDSetTransmitFromFile(const char* lpFile)
{
    TempSurface temp;
    if (!CheckSurfaceResult(temp.Load(lpFile))) {
        WriteErrorLogF("%s 作成失敗！", lpFile);
        return 0;
    }
    // Declared after temp, so it is destroyed first, before the surface it refers to is released.
    cSurfaceLock lock;
    if (!lock.Lock(&temp.sd)) {
        WriteErrorLogF("Lock 失敗！");
        return 0;
    }
    const int nBpp = g_Display.nBpp;
    const std::uint8_t* p = lock.Bits();
    if (g_D3DContext) {
        // The loader keys the current transparent colour: a top-left texel it made transparent has
        // that colour, which then stays the transparent colour.
        cD3DContext& con = *g_D3DContext;
        if (nBpp == 16) {
            std::uint32_t v = ReadPixel(p, 16);
            // A transparent texel no longer carries its colour, so the pixel is rebuilt from the
            // 16-bit transparent colour remembered by an earlier call.
            if (AlphaOf(v, g_TexLayout) == 0)
                v = MakePixelRgb(con.m_rgbTransmit16.rgbtRed, con.m_rgbTransmit16.rgbtGreen,
                                 con.m_rgbTransmit16.rgbtBlue, g_TexLayout, true);
            // Stored here because DDSetTransmit leaves g_ColorKey alone on Direct3D at 16 bits.
            g_ColorKey = v;
            BmpPixels image;
            // Remembers colour table entry 0 for the next call that meets a transparent texel. It
            // has to follow the computation of v, which still needs the previous colour.
            if (ReadBmpPixels(lpFile, &image) && image.nBits == 8) {
                g_D3DContext->m_rgbTransmit16.rgbtRed = image.Table[0].rgbRed;
                g_D3DContext->m_rgbTransmit16.rgbtGreen = image.Table[0].rgbGreen;
                g_D3DContext->m_rgbTransmit16.rgbtBlue = image.Table[0].rgbBlue;
            }
            // These are channel values in the texture format's own range, not 0..255.
            // DDSetTransmit packs them with MakePixel, which matches that.
            DDSetTransmit(static_cast<BYTE>(RedOf(v, g_TexLayout)), static_cast<BYTE>(GreenOf(v, g_TexLayout)),
                          static_cast<BYTE>(BlueOf(v, g_TexLayout)));
            WriteErrorLogF("SetTrans(%s) lpDTCon->wTransmit_16 = (%x)", lpFile, con.wTransmit_16);
        } else if (nBpp == 32) {
            // The bytes lie in the order blue, green, red, alpha. With alpha 0 the current
            // transparent colour is simply applied again.
            if (p[3] == 0)
                DDSetTransmit(con.rgbTransmit.rgbtRed, con.rgbTransmit.rgbtGreen, con.rgbTransmit.rgbtBlue);
            else
                DDSetTransmit(p[2], p[1], p[0]);
        }
    } else if (g_DDContext) {
        // DirectDraw takes the key straight from the pixel at any depth, without going through
        // DDSetTransmit.
        g_ColorKey = ReadPixel(p, nBpp);
        if (nBpp == 32) {
            g_DDContext->rgbTransmit.rgbtRed = p[2];
            g_DDContext->rgbTransmit.rgbtGreen = p[1];
            g_DDContext->rgbTransmit.rgbtBlue = p[0];
        }
    }
    return 1;
}

void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue)
{
    const int nBpp = g_Display.nBpp;
    if (g_D3DContext) {
        cD3DContext& con = *g_D3DContext;
        con.rgbTransmit.rgbtRed = cbRed;
        con.rgbTransmit.rgbtGreen = cbGreen;
        con.rgbTransmit.rgbtBlue = cbBlue;
        WriteErrorLogF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = "
                       "%d,lpDTCon->rgbTransmit.rgbtBlue = %d",
                       cbRed, cbGreen, cbBlue);
        if (nBpp == 16 || nBpp == 32) {
            // The clear colour is zero in all channels, alpha included, while the key colour is
            // the transparent colour with full alpha: (255, 0, 255) gives 0xFFFF00FF.
            con.m_dwClearColor = 0;
            con.m_dwKeyColor = 0xFF000000u | PackRgb(cbRed, cbGreen, cbBlue);
            con.m_wClear16 = 0;
        }
        if (nBpp == 16) {
            con.wTransmit_16 = static_cast<WORD>(MakePixel(cbRed, cbGreen, cbBlue, g_TexLayout, true));
        } else if (nBpp == 32) {
            con.wTransmit_16 = 0;
            // At 32 bits on Direct3D the key becomes the clear colour, 0, and not the colour
            // passed in.
            g_ColorKey = con.m_dwClearColor;
        }
    } else if (g_DDContext) {
        if (nBpp == 16) {
            // Here the channels are 0..255 and MakePixelRgb brings them to the display format,
            // unlike MakePixel in the Direct3D branch.
            g_ColorKey = MakePixelRgb(cbRed, cbGreen, cbBlue, g_TexLayout, false);
            WriteErrorLogF("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
            ShowDebugBox("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(g_ColorKey), cbRed, cbGreen,
                         cbBlue, ExpandChannel(RedOf(g_ColorKey, g_TexLayout), g_TexLayout.nRedMax),
                         ExpandChannel(GreenOf(g_ColorKey, g_TexLayout), g_TexLayout.nGreenMax),
                         ExpandChannel(BlueOf(g_ColorKey, g_TexLayout), g_TexLayout.nBlueMax));
        } else if (nBpp == 32) {
            g_ColorKey = PackRgb(cbRed, cbGreen, cbBlue);
            g_DDContext->rgbTransmit.rgbtRed = cbRed;
            g_DDContext->rgbTransmit.rgbtGreen = cbGreen;
            g_DDContext->rgbTransmit.rgbtBlue = cbBlue;
        }
    }
}

int MakeTransmitData(void*, DDSURFACEDATA* lpSD)
{
    if (!lpSD)
        return 0;
    std::uint8_t** lplpMap = nullptr;
    // The map belongs to the surface object of the active path, so the pointer's address is taken
    // in order to replace it in place.
    if (g_D3DContext && lpSD->lpDT)
        lplpMap = &lpSD->lpDT->lpPalIndexMap;
    else if (g_DDContext && lpSD->lpDDS)
        lplpMap = &lpSD->lpDDS->lpPalIndexMap;
    cSurfaceLock lock;
    // Failing here leaves an existing map as it was, since the old one is deleted only after the
    // lock succeeds.
    if (!lplpMap || !lock.Lock(lpSD)) {
        ReportOutOfMemory();
        return 0;
    }
    const DDSURFACEDATA* lpLocked = lock.Surface();
    const int nRowLength = lock.RowLength();
    const int nHeight = lpLocked->nHeight;
    // Limited to the row length so that x never runs into the next row of the map.
    const int nWidth = lpLocked->nWidth < nRowLength ? lpLocked->nWidth : nRowLength;
    const int nDepth = lock.Depth();
    delete[] *lplpMap;
    // Map rows are nRowLength entries apart, not nWidth, so readers must index with y x row length
    // + x. An empty surface still gets a one-byte map.
    const std::size_t nBytes = static_cast<std::size_t>(nHeight > 0 ? nHeight : 0) * (nRowLength > 0 ? nRowLength : 0);
    *lplpMap = new std::uint8_t[nBytes > 0 ? nBytes : 1]();
    std::uint8_t* lpMap = *lplpMap;

    // Pixel value -> first palette number with that colour.
    std::unordered_map<std::uint32_t, std::uint8_t> first;
    // Counting down lets lower numbers overwrite higher ones: if entries 3 and 7 share a colour, 3
    // remains.
    for (int n = 255; n >= 0; --n) {
        const PALETTEENTRY& e = g_Palette[n];
        std::uint32_t v;
        // The keys must have the same form as the pixel values looked up below: the raw 16-bit
        // pixel on DirectDraw, 0xRRGGBB otherwise.
        if (g_DDContext && nDepth == 16)
            v = DDPalToRGB16(e);
        else
            v = PackRgb(e.peRed, e.peGreen, e.peBlue);
        first[v] = static_cast<std::uint8_t>(n);
    }
    const bool bKeyedD3D16 = g_D3DContext && nDepth == 16 && lpSD->lpDT && lpSD->lpDT->bColorKey;
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            const std::uint8_t* p = lock.Pixel(x, y);
            std::uint32_t v;
            if (nDepth == 16) {
                const std::uint32_t raw = ReadPixel(p, 16);
                if (g_D3DContext) {
                    // On a keyed surface a zero texel is transparent, so it gets number 0 instead
                    // of being matched as black.
                    if (bKeyedD3D16 && raw == 0) {
                        lpMap[static_cast<std::size_t>(y) * nRowLength + x] = 0;
                        continue;
                    }
                    // DDSetPalette_UnPal expands channels the same way, so a palette read from
                    // 16-bit texels matches exactly.
                    v = PackRgb(ExpandChannel(RedOf(raw, g_TexLayout), g_TexLayout.nRedMax),
                                ExpandChannel(GreenOf(raw, g_TexLayout), g_TexLayout.nGreenMax),
                                ExpandChannel(BlueOf(raw, g_TexLayout), g_TexLayout.nBlueMax));
                } else {
                    v = raw;
                }
            } else if (nDepth == 24 || nDepth == 32) {
                v = PackRgb(p[2], p[1], p[0]);
            } else {
                continue;
            }
            auto it = first.find(v);
            // A pixel with no equal palette colour keeps the zero fill, so 0 in the map means
            // either entry 0 or no match.
            if (it != first.end())
                lpMap[static_cast<std::size_t>(y) * nRowLength + x] = it->second;
        }
    }
    return 1;
}

std::uint32_t PalNumToRGB(DWORD dwPalNum)
{
    if (dwPalNum > 255) {
        WriteErrorLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(dwPalNum));
        return 0;
    }
    const PALETTEENTRY& e = g_Palette[dwPalNum];
    const int nBpp = g_Display.nBpp;
    if (g_D3DContext) {
        switch (nBpp) {
        case 16:
        case 32:
            // Both depths return a 32-bit value with alpha on top. Number 0 is the transparent one
            // and gives the clear colour whatever its palette entry holds.
            return dwPalNum == 0 ? g_D3DContext->m_dwClearColor : 0xFF000000u | PackRgb(e.peRed, e.peGreen, e.peBlue);
        case 24:
            // Red goes into the low byte here, the reverse of PackRgb: (1, 2, 3) becomes 0x030201.
            return static_cast<std::uint32_t>(e.peRed) | (static_cast<std::uint32_t>(e.peGreen) << 8) |
                   (static_cast<std::uint32_t>(e.peBlue) << 16);
        default:
            return dwPalNum;
        }
    }
    switch (nBpp) {
    case 8:
        return dwPalNum;
    case 16:
        // At this depth the entries already hold raw channel values, so MakePixel is used and
        // nothing is scaled down from 0..255.
        return MakePixel(e.peRed, e.peGreen, e.peBlue, g_TexLayout, false);
    default:
        return PackRgb(e.peRed, e.peGreen, e.peBlue);
    }
}

WORD DDPalToRGB16(const PALETTEENTRY& entry)
{
    if (g_D3DContext) {
        WriteErrorLogF("DDPalToRGB16はDirect3Dでは未対応");
        return 0;
    }
    return static_cast<WORD>(MakePixel(entry.peRed, entry.peGreen, entry.peBlue, g_TexLayout, false));
}

int DDSetPalette_UnPal(PALETTEENTRY* lpPalette, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD)) {
        if (g_D3DContext)
            WriteErrorLogF("DDSetPalette_UnPal Lock Err");
        // A failed lock also returns 1, with the palette unchanged, so the result cannot be used
        // to detect it.
        return 1;
    }
    const DDSURFACEDATA* lpLocked = lock.Surface();
    const int nDepth = lock.Depth();
    for (int n = 0; n < 256; ++n) {
        // Entry 37 is read from column 5, row 10. A picture needs at least 16 columns and 24 rows
        // to supply all 256 entries.
        const int x = n % 16;
        const int y = 8 + n / 16;
        if (x >= lpLocked->nWidth || y >= lpLocked->nHeight || x >= lock.RowLength())
            continue;
        const std::uint8_t* p = lock.Pixel(x, y);
        PALETTEENTRY& e = lpPalette[n];
        if (nDepth == 16) {
            const std::uint32_t v = ReadPixel(p, 16);
            if (g_D3DContext) {
                // Skipping a transparent texel keeps the colour the entry had, such as the one
                // DDLoadPaletteFromFile took from the colour table.
                if (AlphaOf(v, g_TexLayout) == 0)
                    continue;
                e.peRed = static_cast<BYTE>(ExpandChannel(RedOf(v, g_TexLayout), g_TexLayout.nRedMax));
                e.peGreen = static_cast<BYTE>(ExpandChannel(GreenOf(v, g_TexLayout), g_TexLayout.nGreenMax));
                e.peBlue = static_cast<BYTE>(ExpandChannel(BlueOf(v, g_TexLayout), g_TexLayout.nBlueMax));
            } else {
                // Stored unexpanded, which is the form DDPalToRGB16 and PalNumToRGB pack back into
                // a pixel.
                e.peRed = static_cast<BYTE>(RedOf(v, g_TexLayout));
                e.peGreen = static_cast<BYTE>(GreenOf(v, g_TexLayout));
                e.peBlue = static_cast<BYTE>(BlueOf(v, g_TexLayout));
            }
        } else if (nDepth == 32) {
            if (g_D3DContext && p[3] == 0)
                continue;
            e.peRed = p[2];
            e.peGreen = p[1];
            e.peBlue = p[0];
            // The flags receive the pixel's fourth byte, replacing any flags set earlier. The
            // 16-bit branches leave them alone.
            e.peFlags = p[3];
        }
    }
    return 1;
}
