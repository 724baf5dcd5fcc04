#pragma once
// The drawing library's context on each path. Exactly one of g_D3DContext and g_DDContext is set
// while a display runs (both null before DDInit and after DDRelease); every operation of the library
// takes the Direct3D path while g_D3DContext is set and the DirectDraw path while g_DDContext is
// set, and does nothing on the path it does not serve. The log texts call the Direct3D context
// "lpDTCon".
#include <windows.h>

#include <d3d9.h>

#include <string>

struct DDSURFACEDATA;

class cD3DContext
{
public:
    cD3DContext();

    D3DFORMAT m_BackBufferFormat;
    D3DFORMAT m_TextureFormat;
    // Made by D3DInit and kept for the device reset.
    D3DPRESENT_PARAMETERS m_PresentParams;
    UINT m_nAdapter;                  // 0
    D3DDEVTYPE m_DevType;             // D3DDEVTYPE_HAL
    D3DFORMAT m_CreatedBackBufferFormat;
    D3DCAPS9 m_Caps;
    int m_bPow2;                      // textures need power-of-two sizes
    int m_bSquareOnly;                // textures need to be square
    int m_bDynamicTextures;

    // Virtual back buffer: in use (drawing that names g_BackBufferSD goes to g_VirBackBufferSD,
    // see DDRedirectBackBuffer), the resting render target made current again after each draw
    // (DDUseVirBackBuffer), and the flag set while the virtual back buffer is copied onto the
    // real one.
    int m_bUseVirBackBuffer;
    DDSURFACEDATA* m_lpRestTarget;
    int m_bCopyingVirBackBuffer;

    // Transparent colour (all 0 until DDSetTransmit): the 8-bit triple, the triple at 16 bits, the
    // texture clear colour (ARGB), the key colour (0xFF000000 | the colour), the transparent
    // texture value and the transparent colour as a texture value at 16 bits.
    RGBTRIPLE rgbTransmit;
    RGBTRIPLE m_rgbTransmit16;
    D3DCOLOR m_dwClearColor;
    D3DCOLOR m_dwKeyColor;
    WORD m_wClear16;
    WORD wTransmit_16;

    // A scene is open (D3DBeginScene); the frame's end closes it.
    int m_bSceneOpen;

    // Per-draw settings that every quad takes: diffuse colour (ARGB), texture-stage colour and
    // alpha operations. Their reset values are 0xFFFFFFFF, D3DTOP_MODULATE and D3DTOP_SELECTARG1
    // (D3DInit resets them; callers set, draw and reset around each special copy).
    D3DCOLOR m_dwDiffuse;
    DWORD m_dwColorOp;
    DWORD m_dwAlphaOp;

    // Id of the next surface made (the back buffer has 0).
    int m_nNextId;
    // Creation number of the next font (Font::Create).
    int m_nFontCount;

    // Shown when a texture cannot be made in system memory; stored by the start-up.
    std::string m_TextureFailText;
};

class cDDContext
{
public:
    cDDContext();

    // The transparent colour at 32 bits (blue, green, red) and the triple used at 16 bits.
    RGBTRIPLE rgbTransmit;
    RGBTRIPLE m_rgbTransmit16;
    // Running id for the fonts' surfaces.
    int m_nId;
};

extern cD3DContext* g_D3DContext;
extern cDDContext* g_DDContext;
