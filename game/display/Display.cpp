/*
 * Starts and releases the display on one of two paths, Direct3D 9 or DirectDraw. DDInit stores the
 * request in g_Display and then runs D3DInit, DDInitFullScreen or DDInitWindow, which read part of
 * their settings back from there and leave their objects in the globals below. The DirectDraw
 * starts answer with a number that LogDDInitError turns into a log line and a result. DDRelease
 * takes down whatever those globals hold, so it also serves a start that stopped halfway. Surfaces
 * go before the device or DirectDraw object that made them.
 */
#include "game/display/Display.h"

#include <cstring>

#include "common/Log.h"
#include "common/MsgBox.h"
#include "game/display/Blit.h"
#include "game/display/DialogMode.h"
#include "game/display/DisplayReport.h"
#include "game/display/Fill.h"
#include "game/display/Scene.h"
#include "game/display/Surface.h"

DisplayParams g_Display;
int g_DisplayReady = 0;

IDirect3D9* lpD3D = nullptr;
IDirect3DDevice9* lpDevice = nullptr;
IDirectDraw7* lpDD = nullptr;
IDirectDrawClipper* lpDDClipper = nullptr;
IDirectDrawPalette* lpDDPalette = nullptr;

cD3DContext* g_D3DContext = nullptr;
cDDContext* g_DDContext = nullptr;

DDSURFACEDATA g_PrimarySD;
DDSURFACEDATA g_BackBufferSD;
DDSURFACEDATA g_DDWorkSD;
DDSURFACEDATA g_VirBackBufferSD;
DDSURFACEDATA g_WorkSD;

RECT g_ScreenRect;
int g_DesktopBpp = 0;

namespace {
// A display was started once: a later DirectDraw start releases it first.
int s_bStartedOnce = 0;

// Frees a context still alive at exit.
struct ContextReaper
{
    // Runs when the program's static objects are destroyed. It frees only the context objects;
    // after DDRelease both pointers are null and the deletes do nothing.
    ~ContextReaper()
    {
        delete g_D3DContext;
        g_D3DContext = nullptr;
        delete g_DDContext;
        g_DDContext = nullptr;
    }
} s_Reaper;

// ShowCursor moves a display count; these stop after a bounded number of steps so that a count
// held by someone else can never hang the start.
constexpr int kMaxCursorSteps = 64;

void HideCursorFully()
{
    // ShowCursor returns the new count, so the loop ends on the first negative answer: from a
    // count of 2 it makes three calls, answering 1, 0 and -1.
    for (int i = 0; i < kMaxCursorSteps && ShowCursor(FALSE) >= 0; ++i) {
    }
}

void ShowCursorFully()
{
    for (int i = 0; i < kMaxCursorSteps && ShowCursor(TRUE) < 0; ++i) {
    }
}

// Takes the pointer by reference so that the global itself becomes null; a second release of the
// same pointer then does nothing.
template <class T>
void ReleaseCom(T*& lpObj)
{
    if (lpObj) {
        lpObj->Release();
        lpObj = nullptr;
    }
}

// Only records sizes and memory type; no surface is made here. The texture size starts out equal
// to the picture size.
void SetSurfaceSize(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nMemoryType)
{
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nMemoryType = nMemoryType;
}

// Gives the address of the pointer inside the holder, so that DirectDraw writes the new surface
// straight into it. The holder has to exist first, because lpDDS is followed on the next line.
IDirectDrawSurface7** HolderSurface(DDSURFACEDATA* lpSD)
{
    EnsureSurfaceHolder(lpSD);
    return &lpSD->lpDDS->lpSurface;
}

bool CreateDirectDraw()
{
    if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&lpDD), IID_IDirectDraw7, nullptr))) {
        // DDRelease tests lpDD to decide whether there is a DirectDraw side to take down, so it
        // must be null after a failure.
        lpDD = nullptr;
        ReportAndTrace("DirectDrawCreateEx Err");
        return false;
    }
    return true;
}

// The placeholder palette until the game's palette is loaded. bWindow: entries 0 to 9 and 246 to
// 255 refer to the system palette.
bool CreatePlaceholderPalette(bool bWindow)
{
    PALETTEENTRY pal[256];
    for (int i = 0; i < 256; ++i) {
        const bool bSystem = bWindow && (i < 10 || i >= 246);
        pal[i].peRed = static_cast<BYTE>(i);
        // With PC_EXPLICIT, Windows reads red and green together as a 16-bit system palette index,
        // red being the low byte. Green must therefore be 0: in window mode entry 250 becomes red
        // 250, green 0, which is index 250. Entry 100 is an ordinary colour, red 100 and green
        // 100, marked PC_RESERVED.
        pal[i].peGreen = bSystem ? 0 : static_cast<BYTE>(i);
        pal[i].peBlue = 0;
        pal[i].peFlags = bSystem ? PC_EXPLICIT : PC_RESERVED;
    }
    // The loop leaves entry 0 black; in full screen it becomes pure blue (0, 0, 255).
    if (!bWindow)
        pal[0].peBlue = 255;
    // Without DDPCAPS_ALLOW256 DirectDraw keeps entries 0 and 255 for black and white, which would
    // override the blue entry 0 set for full screen.
    const DWORD dwCaps = bWindow ? DDPCAPS_8BIT : (DDPCAPS_8BIT | DDPCAPS_ALLOW256);
    if (FAILED(lpDD->CreatePalette(dwCaps, pal, &lpDDPalette, nullptr))) {
        lpDDPalette = nullptr;
        ReportAndTrace("CreatePalette Err");
        return false;
    }
    return true;
}

// The named formats are the ones D3DInit picks for the back buffer; another format gives an empty
// string.
const char* FormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8:
        return "X8R8G8B8";
    case D3DFMT_R5G6B5:
        return "R5G6B5";
    case D3DFMT_A1R5G5B5:
        return "A1R5G5B5";
    default:
        return "";
    }
}

// Window mode with v-sync: asks for a 60 Hz desktop, then clears v-sync when the rate is not 60.
void RequestRefresh60()
{
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof(mode));
    mode.dmSize = sizeof(mode);
    // Only the frequency is marked as set, so the desktop keeps its size and colour depth.
    mode.dmFields = DM_DISPLAYFREQUENCY;
    mode.dmDisplayFrequency = 60;
    // CDS_TEST asks whether the mode would work without switching to it; the real change follows
    // only on a yes.
    if (ChangeDisplaySettingsA(&mode, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) {
        ReportAndTrace("ChangeDisplaySettings != DISP_CHANGE_SUCCESSFUL");
    } else {
        const LONG nResult = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
        if (nResult != DISP_CHANGE_SUCCESSFUL)
            ReportAndTrace("ChangeDisplaySettings Err = %x", static_cast<unsigned>(nResult));
    }
    D3DDISPLAYMODE current;
    std::memset(&current, 0, sizeof(current));
    lpD3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &current);
    ReportAndTrace("RefreshRate : %d", static_cast<int>(current.RefreshRate));
    // The rate read back decides, not the result of the change. At 75 Hz, for example, bVSync
    // becomes 0 and D3DInit then picks immediate presentation.
    if (current.RefreshRate != 60) {
        g_Display.bVSync = 0;
        ReportAndTrace("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！");
    }
}

CreateDeviceHook s_CreateDeviceHook = nullptr;

// The answer of CreateDevice as the start acts on it; a device made but refused is released.
HRESULT AnswerOfCreateDevice(HRESULT hr)
{
    if (!s_CreateDeviceHook)
        return hr;
    // The hook may turn a success into a failure. The device already made is then released here,
    // since the next CreateDevice would overwrite the only pointer to it. A failure turned into a
    // success leaves lpDevice null, which D3DInit tests separately.
    hr = s_CreateDeviceHook(hr);
    if (FAILED(hr) && lpDevice) {
        lpDevice->Release();
        lpDevice = nullptr;
    }
    return hr;
}
} // namespace

// Gives back the previous hook so that a caller can put it back afterwards; null means the real
// answers of CreateDevice count.
CreateDeviceHook SetCreateDeviceHook(CreateDeviceHook hook)
{
    CreateDeviceHook old = s_CreateDeviceHook;
    s_CreateDeviceHook = hook;
    return old;
}

cD3DContext::cD3DContext()
    : m_BackBufferFormat(D3DFMT_UNKNOWN),
      m_TextureFormat(D3DFMT_UNKNOWN),
      m_nAdapter(0),
      m_DevType(D3DDEVTYPE_HAL),
      m_CreatedBackBufferFormat(D3DFMT_UNKNOWN),
      m_bPow2(0),
      m_bSquareOnly(0),
      m_bDynamicTextures(0),
      m_bUseVirBackBuffer(0),
      m_lpRestTarget(nullptr),
      m_bCopyingVirBackBuffer(0),
      m_dwClearColor(0),
      m_dwKeyColor(0),
      m_wClear16(0),
      wTransmit_16(0),
      m_bSceneOpen(0),
      m_dwDiffuse(0xFFFFFFFF),
      m_dwColorOp(D3DTOP_MODULATE),
      m_dwAlphaOp(D3DTOP_MODULATE),
      m_nNextId(0),
      m_nFontCount(0)
{
    std::memset(&m_PresentParams, 0, sizeof(m_PresentParams));
    std::memset(&m_Caps, 0, sizeof(m_Caps));
    std::memset(&rgbTransmit, 0, sizeof(rgbTransmit));
    std::memset(&m_rgbTransmit16, 0, sizeof(m_rgbTransmit16));
}

cDDContext::cDDContext() : m_nId(0)
{
    std::memset(&rgbTransmit, 0, sizeof(rgbTransmit));
    std::memset(&m_rgbTransmit16, 0, sizeof(m_rgbTransmit16));
}

// g_Display is filled before anything else because the start functions take window mode, sync and,
// for Direct3D, the colour depth from it. A failed start returns false at once and leaves what it
// had made in the globals for DDRelease.
bool DDInit(int bUseD3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int nWindowMode,
            int nBackBuffers, int nFrameRate, int bCallerVSync, DDSURFACEDATA* lpSystemSurfaces,
            SystemBmpRecord* lpSystemBmps, int nSystemCount, int)
{
    g_Display.bUseD3D = bUseD3D;
    g_Display.hWnd = hWnd;
    g_Display.nWidth = nWidth;
    g_Display.nHeight = nHeight;
    g_Display.nBpp = nBpp;
    g_Display.nBytesPerPixel = nBpp / 8;
    g_Display.nWindowMode = nWindowMode;
    g_Display.nBackBuffers = nBackBuffers;
    g_Display.bVSync = bVSync;
    g_Display.nFrameRate = nFrameRate;
    g_Display.bCallerVSync = bCallerVSync;
    g_Display.lpSystemSurfaces = lpSystemSurfaces;
    g_Display.lpSystemBmps = lpSystemBmps;
    g_Display.nSystemCount = nSystemCount;
    ReportAndTrace("VSync : %d", bVSync);

    if (bUseD3D) {
        if (!D3DInit(hWnd, nWidth, nHeight, nBpp, nBackBuffers))
            return false;
    } else {
        if (nWindowMode != 0 && nWindowMode != 1)
            return false;
        if (s_bStartedOnce) {
            // The desktop mode has to be restored before DDRelease, which sets lpDD to null.
            if (nWindowMode == 1 && lpDD)
                lpDD->RestoreDisplayMode();
            DDRelease();
        }
        // Made after DDRelease, which deletes the context, and before the start functions, because
        // ComputeColorMasks does nothing without it.
        g_DDContext = new cDDContext();
        int nCode;
        if (nWindowMode == 0) {
            SetWindowLongPtrA(hWnd, GWL_EXSTYLE, WS_EX_TOPMOST);
            SetWindowLongPtrA(hWnd, GWL_STYLE, static_cast<LONG_PTR>(WS_POPUP));
            nCode = DDInitFullScreen(hWnd, nWidth, nHeight, nBpp, nBackBuffers);
        } else {
            nCode = DDInitWindow(hWnd);
        }
        if (!LogDDInitError(nCode))
            return false;
    }
    InstallFullScreenBox();
    g_DisplayReady = 1;
    // Set on both paths, so a DirectDraw start that follows a Direct3D one releases that display
    // too.
    s_bStartedOnce = 1;
    return true;
}

// Gives 1 on success and 0 on failure. The order is fixed by what each step needs: the
// capabilities choose the presentation settings, these create the device, and the back buffer
// record and the off-screen targets need the device. The last two parameters are unused; the depth
// comes from g_Display.
int D3DInit(HWND hWnd, int nWidth, int nHeight, int, int)
{
    const int nDdi = GetDdiVersion();
    if (nDdi < 9) {
        ReportAndTrace("ビデオカードのドライバがDirectX9をサポートしていません！ %d", nDdi);
        return 0;
    }
    lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!lpD3D) {
        ReportAndTrace("ビデオカードがDirectX9をサポートしていません！");
        return 0;
    }
    g_D3DContext = new cD3DContext();
    cD3DContext& con = *g_D3DContext;

    const bool bWindow = g_Display.nWindowMode == 1;
    D3DPRESENT_PARAMETERS& pp = con.m_PresentParams;
    std::memset(&pp, 0, sizeof(pp));
    if (bWindow) {
        pp.Windowed = TRUE;
        // With a size of 0 in window mode Direct3D takes the client area of the window. The back
        // buffer record below is still given nWidth x nHeight, so the client area is expected to
        // have that size.
        pp.BackBufferWidth = 0;
        pp.BackBufferHeight = 0;
        pp.FullScreen_RefreshRateInHz = 0;
        // Has to come before the presentation interval is chosen, because it may clear bVSync.
        if (g_Display.bVSync)
            RequestRefresh60();
    } else {
        pp.Windowed = FALSE;
        pp.BackBufferWidth = static_cast<UINT>(nWidth);
        pp.BackBufferHeight = static_cast<UINT>(nHeight);
        pp.FullScreen_RefreshRateInHz = 60;
    }
    pp.PresentationInterval = g_Display.bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;

    std::memset(&con.m_Caps, 0, sizeof(con.m_Caps));
    // A failure is only logged and the start goes on; the structure was zeroed just before.
    if (FAILED(lpD3D->GetDeviceCaps(con.m_nAdapter, con.m_DevType, &con.m_Caps)))
        WriteErrorLogF("GetDeviceCaps Err");
    // Discard leaves the back buffer's contents undefined after each Present. The copy effect
    // keeps them but allows just one back buffer, which is the count set below.
    pp.SwapEffect = (con.m_Caps.Caps3 & D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD) ? D3DSWAPEFFECT_DISCARD
                                                                                   : D3DSWAPEFFECT_COPY;
    con.m_bPow2 = (con.m_Caps.TextureCaps & D3DPTEXTURECAPS_POW2) ? 1 : 0;
    con.m_bSquareOnly = (con.m_Caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) ? 1 : 0;
    con.m_bDynamicTextures = (con.m_Caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) ? 1 : 0;

    // Picks the back buffer and texture formats together with the pixel layouts that describe
    // them. Textures carry alpha at both depths, one bit at 16 and eight bits at 32, while the
    // R5G6B5 and X8R8G8B8 back buffers have none. Another depth fails before a device is made.
    switch (g_Display.nBpp) {
    case 16:
        con.m_BackBufferFormat = bWindow ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
        g_BackBufferLayout = bWindow ? kLayoutA1R5G5B5 : kLayoutR5G6B5;
        con.m_TextureFormat = D3DFMT_A1R5G5B5;
        g_TexLayout = kLayoutA1R5G5B5;
        break;
    case 32:
        con.m_BackBufferFormat = D3DFMT_X8R8G8B8;
        con.m_TextureFormat = D3DFMT_A8R8G8B8;
        g_TexLayout = kLayoutA8R8G8B8;
        break;
    default:
        return 0;
    }

    pp.BackBufferFormat = con.m_BackBufferFormat;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.MultiSampleQuality = 0;
    // With no device window named, Direct3D presents to the focus window, which is the hWnd given
    // to CreateDevice.
    pp.hDeviceWindow = nullptr;
    pp.EnableAutoDepthStencil = FALSE;
    // Has no effect while EnableAutoDepthStencil is FALSE.
    pp.AutoDepthStencilFormat = con.m_BackBufferFormat;
    // Needed to lock the back buffer's pixels, and also by SetDialogBoxMode, which refuses a
    // device without this flag or with multisampling.
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    con.m_CreatedBackBufferFormat = pp.BackBufferFormat;

    // CreateDevice writes the values it settled on into the structure it is given, such as the
    // real size in place of 0. Each attempt therefore gets a fresh copy of pp, and the copy that
    // worked is kept in the context.
    D3DPRESENT_PARAMETERS params = pp;
    HRESULT hr = AnswerOfCreateDevice(
        lpD3D->CreateDevice(con.m_nAdapter, con.m_DevType, hWnd, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                            &lpDevice));
    if (SUCCEEDED(hr)) {
        ReportAndTrace("Device HAL-HARD");
    } else {
        // Hardware vertex processing was refused, so the same device is tried again with vertices
        // processed by the CPU.
        lpDevice = nullptr;
        params = pp;
        hr = AnswerOfCreateDevice(lpD3D->CreateDevice(con.m_nAdapter, con.m_DevType, hWnd,
                                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &lpDevice));
        if (SUCCEEDED(hr))
            ReportAndTrace("Device HAL-SOFT");
    }
    if (FAILED(hr) || !lpDevice) {
        lpDevice = nullptr;
        WriteErrorLogF("CreateDevice Err");
        return 0;
    }
    ReportAndTrace("%s", FormatName(con.m_CreatedBackBufferFormat));
    con.m_PresentParams = params;

    D3DSetDefaultStates();
    con.m_dwDiffuse = 0xFFFFFFFF;
    con.m_dwColorOp = D3DTOP_MODULATE;
    // The constructor starts the alpha operation at D3DTOP_MODULATE; from here on it has the reset
    // value of the per-draw settings.
    con.m_dwAlphaOp = D3DTOP_SELECTARG1;

    // The back buffer: id 0, the device's own surface.
    EnsureSurfaceHolder(&g_BackBufferSD);
    DTEXTUREDATA* lpDT = g_BackBufferSD.lpDT;
    SetSurfaceSize(&g_BackBufferSD, nWidth, nHeight, 0);
    lpDT->nMemoryType = DTMEMORYTYPE_VIDEO_RT;
    lstrcpynA(g_BackBufferSD.szName, "BackBuffer", sizeof(g_BackBufferSD.szName));
    lpDT->nId = 0;
    lpDT->bRenderTarget = 1;
    lpDT->bColorKey = 0;
    // Room for one quad: a vertex is 16 bytes of position with RHW, 4 of diffuse colour and 8 of
    // texture coordinates, so 4 x 28 = 112. A managed buffer survives a device reset.
    hr = lpDevice->CreateVertexBuffer(112, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                      D3DPOOL_MANAGED, &lpDT->lpVB, nullptr);
    if (FAILED(hr)) {
        lpDT->lpVB = nullptr;
        ReportAndTrace("Back CreateVertexBuffer Err %x", static_cast<unsigned>(hr));
        return 0;
    }
    // GetBackBuffer adds a reference to the surface. It must be released before the device can be
    // reset or fully freed, so DDRelease releases this record before lpDevice.
    if (FAILED(lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &lpDT->lpSurface))) {
        lpDT->lpSurface = nullptr;
        ReportAndTrace("GetBackBuffer Err");
        return 0;
    }
    lpDT->lpSurface->GetDesc(&lpDT->Desc);
    // Id 0 belongs to the back buffer, so counting starts at 1 before the off-screen targets are
    // made.
    con.m_nNextId = 1;

    // The virtual back buffer and the fills' work texture. Without them every screen effect and
    // fill would draw through a null texture, so their failure fails the start.
    EnsureSurfaceHolder(&g_VirBackBufferSD);
    DDUseVirBackBuffer(0);
    con.m_bCopyingVirBackBuffer = 0;
    if (!DDCreateOffScreen(&g_VirBackBufferSD, nWidth, nHeight, 0, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_RT,
                           nullptr, 0) ||
        !DDCreateOffScreen(&g_WorkSD, nWidth, nHeight, 0, DDMEMORYTYPE_VIDEO, DTMEMORYTYPE_VIDEO_RT, nullptr, 0))
        return 0;
    lstrcpynA(g_VirBackBufferSD.szName, "VirBackBuffer", sizeof(g_VirBackBufferSD.szName));
    lstrcpynA(g_WorkSD.szName, "WorkSD", sizeof(g_WorkSD.szName));

    if (!bWindow)
        HideCursorFully();
    return 1;
}

// Sets what 2D drawing needs on a device that starts from Direct3D's own defaults, which a device
// reset also brings back. Does nothing without a device.
void D3DSetDefaultStates()
{
    if (!lpDevice)
        return;
    // Quads are drawn whichever way round their vertices run.
    lpDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    lpDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The result is source x alpha + target x (1 - alpha). Alpha 0 leaves the target as it was,
    // 255 replaces it, and 128 over a target of 100 with a source of 200 gives about 150.
    lpDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    lpDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    lpDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    lpDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    for (DWORD nSampler = 0; nSampler < 2; ++nSampler) {
        lpDevice->SetSamplerState(nSampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        lpDevice->SetSamplerState(nSampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        // Point sampling takes one texel as it is. Linear filtering could mix neighbouring texels
        // and smear the edges between opaque and transparent pixels.
        lpDevice->SetSamplerState(nSampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        lpDevice->SetSamplerState(nSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
}

// Gives 0 on success or the number of the failed step, as listed in LogDDInitError. Exclusive mode
// has to be granted before the flipping primary surface can be made.
int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers)
{
    SetSurfaceSize(&g_PrimarySD, nWidth, nHeight, DDMEMORYTYPE_VIDEO);
    SetSurfaceSize(&g_BackBufferSD, nWidth, nHeight, DDMEMORYTYPE_VIDEO);
    SetSurfaceSize(&g_DDWorkSD, nWidth, nHeight, DDMEMORYTYPE_SYSTEM);

    if (!CreateDirectDraw())
        return 1;
    if (FAILED(lpDD->SetCooperativeLevel(hWnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT))) {
        ReportAndTrace("SetCooperativeLevel Err");
        return 2;
    }
    HRESULT hr;
    // First asks for the wanted frame rate as refresh rate; if the display refuses it, a rate of 0
    // lets the driver choose.
    if (g_Display.bCallerVSync) {
        hr = lpDD->SetDisplayMode(nWidth, nHeight, nBpp, static_cast<DWORD>(g_Display.nFrameRate), 0);
        if (FAILED(hr))
            hr = lpDD->SetDisplayMode(nWidth, nHeight, nBpp, 0, 0);
    } else {
        hr = lpDD->SetDisplayMode(nWidth, nHeight, nBpp, 0, 0);
    }
    if (FAILED(hr)) {
        ReportAndTrace("SetDisplayMode Err");
        return 3;
    }

    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    // One back buffer only when exactly 1 is asked for; other counts, such as 0 or 3, give 2.
    desc.dwBackBufferCount = nBackBuffers == 1 ? 1 : 2;
    IDirectDrawSurface7** lplpPrimary = HolderSurface(&g_PrimarySD);
    if (FAILED(lpDD->CreateSurface(&desc, lplpPrimary, nullptr))) {
        *lplpPrimary = nullptr;
        ReportAndTrace("Primary CreateSurface Err");
        return 4;
    }
    DDSCAPS2 caps;
    std::memset(&caps, 0, sizeof(caps));
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7** lplpBack = HolderSurface(&g_BackBufferSD);
    // The back buffer was made along with the primary surface as one flipping chain, so it is
    // fetched from there instead of being created.
    if (FAILED((*lplpPrimary)->GetAttachedSurface(&caps, lplpBack))) {
        *lplpBack = nullptr;
        ReportAndTrace("GetAttachedSurface Err");
        return 5;
    }
    lstrcpynA(g_BackBufferSD.szName, "BackBuffer", sizeof(g_BackBufferSD.szName));
    if (!DDCreateOffScreen(&g_DDWorkSD, nWidth, nHeight, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr, 0))
        return 4;

    if (!CreatePlaceholderPalette(false))
        return 6;
    // Above 8 bits a pixel holds its colour directly, so the layout is read from the primary
    // surface; the palette is attached only in 8-bit modes.
    if (nBpp > 8) {
        ComputeColorMasks(&g_TexLayout);
    } else if (FAILED((*lplpPrimary)->SetPalette(lpDDPalette))) {
        ReportAndTrace("SetPalette Err");
        return 7;
    }
    HideCursorFully();
    return 0;
}

// Gives the same numbers as DDInitFullScreen, plus 10 to 12 for the clipper. Sizes come from the
// window's client area, not from g_Display.
int DDInitWindow(HWND hWnd)
{
    RECT rc = {0, 0, 0, 0};
    GetClientRect(hWnd, &rc);
    POINT pt = {0, 0};
    ClientToScreen(hWnd, &pt);
    // GetClientRect starts at (0, 0), so the rectangle is moved to its place on the screen: a 640
    // x 480 client area at (100, 130) gives (100, 130, 740, 610).
    OffsetRect(&rc, pt.x, pt.y);
    g_ScreenRect = rc;
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    SetSurfaceSize(&g_PrimarySD, nWidth, nHeight, DDMEMORYTYPE_VIDEO);
    SetSurfaceSize(&g_BackBufferSD, nWidth, nHeight, DDMEMORYTYPE_VIDEO);
    SetSurfaceSize(&g_DDWorkSD, nWidth, nHeight, DDMEMORYTYPE_SYSTEM);
    HDC hScreen = GetDC(nullptr);
    // Window mode keeps the desktop's depth, so this value, not the requested one, decides between
    // colour masks and palette below.
    g_DesktopBpp = GetDeviceCaps(hScreen, BITSPIXEL);
    ReleaseDC(nullptr, hScreen);

    if (!CreateDirectDraw())
        return 1;
    if (FAILED(lpDD->SetCooperativeLevel(hWnd, DDSCL_NORMAL))) {
        ReportAndTrace("SetCooperativeLevel Err");
        return 2;
    }
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7** lplpPrimary = HolderSurface(&g_PrimarySD);
    if (FAILED(lpDD->CreateSurface(&desc, lplpPrimary, nullptr))) {
        *lplpPrimary = nullptr;
        ReportAndTrace("Primary CreateSurface Err");
        return 4;
    }
    // A window cannot flip pages, so the back buffer is an ordinary off-screen surface here,
    // separate from the primary.
    if (!DDCreateOffScreen(&g_BackBufferSD, nWidth, nHeight, 0, DDMEMORYTYPE_VIDEO, 0, nullptr, 0))
        return 4;
    lstrcpynA(g_BackBufferSD.szName, "BackBuffer", sizeof(g_BackBufferSD.szName));
    if (!DDCreateOffScreen(&g_DDWorkSD, nWidth, nHeight, 0, DDMEMORYTYPE_SYSTEM, 0, nullptr, 0))
        return 4;

    if (!CreatePlaceholderPalette(true))
        return 6;
    if (g_DesktopBpp > 8) {
        ComputeColorMasks(&g_TexLayout);
    } else if (FAILED((*lplpPrimary)->SetPalette(lpDDPalette))) {
        ReportAndTrace("SetPalette Err");
        return 7;
    }

    // The primary surface is the whole desktop. A clipper tied to the window limits Blt to the
    // window's visible part, so other windows are not drawn over. BltFast refuses a target that
    // has a clipper.
    if (FAILED(lpDD->CreateClipper(0, &lpDDClipper, nullptr))) {
        lpDDClipper = nullptr;
        ReportAndTrace("CreateClipper Err");
        return 10;
    }
    if (FAILED(lpDDClipper->SetHWnd(0, hWnd))) {
        ReportAndTrace("SetHWnd Err");
        return 11;
    }
    if (FAILED((*lplpPrimary)->SetClipper(lpDDClipper))) {
        ReportAndTrace("SetClipper Err");
        return 12;
    }
    ShowCursorFully();
    return 0;
}

// True for a number that is not in the table, which is how 0 passes as success. A new error number
// needs an entry here, or DDInit would take that failure for a working display.
bool LogDDInitError(int nCode)
{
    static const struct
    {
        int nCode;
        const char* lpName;
    } kNames[] = {
        {1, "CREATEEX_ERR"},        {2, "SETCOOPLEVEL_ERR"},       {3, "SETDISPLAYMODE_ERR"},
        {4, "CREATESURFACE_ERR"},   {5, "GETATTACHEDSURFACE_ERR"}, {6, "CREATEPALETTE_ERR"},
        {7, "SETPALETTE_ERR"},      {10, "CLIPPER_ERR"},           {11, "SETHWND_ERR"},
        {12, "SETCLIPPER_ERR"},
    };
    for (const auto& entry : kNames) {
        if (entry.nCode == nCode) {
            WriteErrorLog(entry.lpName);
            return false;
        }
    }
    return true;
}

// Leaves the layout unchanged when there is no DirectDraw context, no primary surface or no answer
// from it.
void ComputeColorMasks(PixelLayout* lpLayout)
{
    if (!g_DDContext || !g_PrimarySD.lpDDS || !g_PrimarySD.lpDDS->lpSurface)
        return;
    DDPIXELFORMAT format;
    std::memset(&format, 0, sizeof(format));
    // DirectDraw checks this size and rejects the structure when it is not set.
    format.dwSize = sizeof(format);
    if (FAILED(g_PrimarySD.lpDDS->lpSurface->GetPixelFormat(&format)))
        return;
    LayoutFromMasks(format, lpLayout);
}

// Each side is taken down only if its main object exists, so a second call or a call after a
// partial start is allowed.
void DDRelease()
{
    // Without an array of system surfaces the count is 0 and both loops are skipped.
    const int nCount = g_Display.lpSystemSurfaces ? g_Display.nSystemCount : 0;
    if (lpDD) {
        for (int i = 0; i < nCount; ++i)
            DDReleaseSurface(&g_Display.lpSystemSurfaces[i]);
        ReleaseCom(lpDDClipper);
        ReleaseCom(lpDDPalette);
        DDReleaseSurface(&g_BackBufferSD);
        DDReleaseSurface(&g_PrimarySD);
        DDReleaseSurface(&g_DDWorkSD);
        // Release returns the references still held. By now the clipper, palette and surfaces have
        // been released, so a count above 0 means that something else still holds the object, and
        // the box reports it.
        if (lpDD->Release() != 0)
            MsgBox(nullptr, "解放漏れがあります", "DirectDraw", MB_OK | MB_ICONERROR);
        lpDD = nullptr;
    }
    // A DirectDraw context without its object (a start that failed early) goes as well.
    delete g_DDContext;
    g_DDContext = nullptr;

    // Queued copies and fills name surfaces that go now: nothing queued outlives the display.
    DDDiscardDrawGroups();
    D3DReleaseFillQueue();
    if (lpD3D) {
        for (int i = 0; i < nCount; ++i)
            DDReleaseSurface(&g_Display.lpSystemSurfaces[i]);
        // The surfaces go first, then the device, then lpD3D, because each was made by the one
        // released after it.
        DDReleaseSurface(&g_WorkSD);
        DDReleaseSurface(&g_VirBackBufferSD);
        DDReleaseSurface(&g_BackBufferSD);
        ReleaseCom(lpDevice);
        ReleaseCom(lpD3D);
    }
    delete g_D3DContext;
    g_D3DContext = nullptr;
}

void DDReleaseAll()
{
    DDRelease();
}
