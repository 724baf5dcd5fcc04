/*
 * Ends frames on Direct3D and DirectDraw and brings back surfaces after the display has been lost.
 * On Direct3D a lost Present makes DDFlip return 0, and DDRestoreSurface then releases what
 * depends on the device, resets it and makes the surfaces again in that order. On DirectDraw,
 * DDRestore gives lost surfaces their memory back and then refills them. Both recoveries walk
 * shared surface lists and g_FontList, and the two hooks can replace or watch the device's
 * answers.
 */
#include "game/display/Present.h"

#include <cstring>

#include "common/Log.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/Font.h"
#include "game/display/FrameTiming.h"
#include "game/display/Palette.h"
#include "game/display/Scene.h"
#include "game/display/Surface.h"
#include "game/display/SurfaceLock.h"

namespace
{
DeviceAnswerHook s_PresentHook = nullptr;
DeviceAnswerHook s_CoopHook = nullptr;

template <typename T>
void ReleaseCom(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// The name "E" counts as no file, just like an empty one: such a surface has no picture on disk to
// reload.
bool IsEmptyFile(const char* lpFile)
{
    return lpFile[0] == '\0' || std::strcmp(lpFile, "E") == 0;
}

// Makes one listed surface again after the reset; false when it cannot be made.
bool RemakeSurface(DDSURFACEDATA* lpSD)
{
    DTEXTUREDATA* lpDT = lpSD->lpDT;
    if (!IsEmptyFile(lpSD->szFile)) {
        char szFile[sizeof(lpSD->szFile)];
        // The name is passed from a local copy because the call also receives lpSD, the structure
        // that holds the original.
        std::memcpy(szFile, lpSD->szFile, sizeof(szFile));
        return DDCreateSurfaceFromFile(lpSD, szFile, lpDT->bColorKey, g_Display.nBpp, lpSD->nMemoryType,
                                       lpDT->nMemoryType, lpSD->lpSubstitute, 0, lpSD->nMirrorW, lpSD->nMirrorH,
                                       1) == SURFACE_OK;
    }
    const bool bOk = DDCreateOffScreen(lpSD, lpSD->nWidth, lpSD->nHeight, lpDT->bColorKey, lpSD->nMemoryType,
                                       lpDT->nMemoryType, lpSD->lpSubstitute, 1);
    // Without a file the old picture cannot come back, so the surface is marked even when it was
    // made successfully.
    lpSD->bLost = 1;
    return bOk;
}

// Waits until the frame timer lets the next frame go.
void PaceFrame(int nFps)
{
    while (!FrameWait(nFps))
        Sleep(1);
}

bool IsLostDD(DDSURFACEDATA* lpSD)
{
    return lpSD->lpDDS && lpSD->lpDDS->lpSurface && lpSD->lpDDS->lpSurface->IsLost() == DDERR_SURFACELOST;
}

IDirectDrawSurface7* SurfaceOf(const DDSURFACEDATA& sd)
{
    return sd.lpDDS ? sd.lpDDS->lpSurface : nullptr;
}

// The answer of a present, seen by the hook.
void SeePresent(HRESULT hr)
{
    if (s_PresentHook)
        s_PresentHook(hr);
}

// Direct3D: waits until the device has done the drawing asked of it so far (at most about 200 ms).
void D3DWaitForDrawing()
{
    if (!g_D3DContext || !lpDevice)
        return;
    IDirect3DQuery9* lpQuery = nullptr;
    if (FAILED(lpDevice->CreateQuery(D3DQUERYTYPE_EVENT, &lpQuery)) || !lpQuery)
        return;
    // The event is reached once the device has worked through everything issued before it.
    // D3DGETDATA_FLUSH sends queued commands on, without which the wait could last until the time
    // limit. The unsigned tick difference stays right when GetTickCount wraps.
    if (SUCCEEDED(lpQuery->Issue(D3DISSUE_END))) {
        const DWORD dwStart = GetTickCount();
        while (lpQuery->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE && GetTickCount() - dwStart < 200)
            Sleep(0);
    }
    lpQuery->Release();
}
}

DeviceAnswerHook SetPresentHook(DeviceAnswerHook hook)
{
    DeviceAnswerHook old = s_PresentHook;
    s_PresentHook = hook;
    return old;
}

DeviceAnswerHook SetCooperativeLevelHook(DeviceAnswerHook hook)
{
    DeviceAnswerHook old = s_CoopHook;
    s_CoopHook = hook;
    return old;
}

int DDFlip(int nFps, int, int)
{
    if (!g_D3DContext || !lpDevice)
        return 1;
    if (g_D3DContext->m_bUseVirBackBuffer)
        D3DCopyVirBackBuffer(&g_BackBufferSD, &g_VirBackBufferSD);
    if (!g_Display.bVSync)
        PaceFrame(nFps);
    // Present is refused inside an open scene, so the scene is closed first.
    D3DEndScene();
    HRESULT hr = lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    if (s_PresentHook)
        hr = s_PresentHook(hr);
    // A present that should wait for the vertical blank may return at once (a driver that does
    // not wait, a display faster than the frame rate): the frame timer then holds the frame's time.
    if (g_Display.bVSync)
        PaceFrame(nFps);
    // Only a lost device counts as failure here; a Present that fails with another code still
    // gives 1, so no recovery is asked for.
    if (hr != D3DERR_DEVICELOST)
        return 1;
    if (g_Display.nWindowMode == 0)
        ShowWindow(g_Display.hWnd, SW_SHOWMINNOACTIVE);
    return 0;
}

void DDShowBackBuffer(bool bWaitBlank, bool bCopy)
{
    IDirectDrawSurface7* lpPrimary = SurfaceOf(g_PrimarySD);
    IDirectDrawSurface7* lpBack = SurfaceOf(g_BackBufferSD);
    if (!g_DDContext || !lpDD || !lpPrimary || !lpBack)
        return;
    HRESULT hr = DD_OK;
    if (g_Display.nWindowMode != 0) {
        if (bWaitBlank)
            lpDD->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
        hr = lpPrimary->Blt(&g_ScreenRect, lpBack, nullptr, DDBLT_WAIT, nullptr);
    } else if (bCopy) {
        // The full-screen copy uses a fixed 640 by 480 area for source and destination, unlike the
        // window copy, which goes to g_ScreenRect.
        RECT rect = {0, 0, 640, 480};
        hr = lpPrimary->Blt(&rect, lpBack, &rect, DDBLT_WAIT, nullptr);
    } else {
        hr = lpPrimary->Flip(nullptr, DDFLIP_WAIT);
    }
    SeePresent(hr);
}

void PresentAgain()
{
    if (g_D3DContext && lpDevice) {
        D3DEndScene();
        SeePresent(lpDevice->Present(nullptr, nullptr, nullptr, nullptr));
        return;
    }
    IDirectDrawSurface7* lpPrimary = SurfaceOf(g_PrimarySD);
    IDirectDrawSurface7* lpBack = SurfaceOf(g_BackBufferSD);
    if (g_DDContext && lpPrimary && lpBack)
        SeePresent(lpPrimary->Blt(&g_ScreenRect, lpBack, nullptr, DDBLT_WAIT, nullptr));
}

void WaitUntilShown()
{
    if (g_D3DContext) {
        D3DWaitForDrawing();
        return;
    }
    // A lock waits until the surface's copies and the flip that shows it are done.
    if (g_DisplayReady) {
        cSurfaceLock lock;
        lock.Lock(&g_BackBufferSD);
    }
}

int DDRestoreSurface()
{
    if (!g_D3DContext) {
        WriteErrorLog("DDではDDRestoreSurfaceは未対応");
        return 1;
    }
    // A context without a device cannot be tested or reset, so the caller gets the "not yet"
    // answer.
    if (!lpDevice)
        return 0;
    WriteErrorLog("Restore In");
    HRESULT hr = lpDevice->TestCooperativeLevel();
    if (s_CoopHook)
        hr = s_CoopHook(hr);
    if (hr == D3D_OK) {
        WriteErrorLog("Restore Out");
        return 1;
    }
    // Reset is tried only on D3DERR_DEVICENOTRESET. While the answer is still D3DERR_DEVICELOST
    // nothing has been released yet, and the caller may simply ask again later.
    if (hr != D3DERR_DEVICENOTRESET) {
        WriteErrorLog("復旧失敗…リセット可能な状態ではありません…");
        return 0;
    }
    // Closing the scene also clears m_bSceneOpen, so the next D3DBeginScene really opens a scene
    // on the reset device.
    D3DEndScene();
    // The device holds references to its current target and textures: let go of them first.
    if (g_BackBufferSD.lpDT && g_BackBufferSD.lpDT->lpSurface)
        lpDevice->SetRenderTarget(0, g_BackBufferSD.lpDT->lpSurface);
    lpDevice->SetTexture(0, nullptr);
    lpDevice->SetStreamSource(0, nullptr, 0, 0);
    lpDevice->SetIndices(nullptr);
    // Reset fails while resources in the default pool still exist, so each listed surface lets go
    // of its own here. The shown copy goes before the memory type is tested, because system-memory
    // textures have one too.
    for (DDSURFACEDATA* lpSD : g_D3DSurfaceList) {
        DTEXTUREDATA* lpDT = lpSD->lpDT;
        if (!lpDT)
            continue;
        // A system-memory texture keeps its pixels; only its drawable copy lives with the device.
        D3DReleaseShownCopy(lpDT);
        if (lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM)
            continue;
        ReleaseCom(lpDT->lpSurface);
        ReleaseCom(lpDT->lpTexture);
    }
    for (Font* lpFont : g_FontList)
        lpFont->OnLostDevice();
    // The reference to the back buffer blocks Reset as well; a new one is fetched after the reset.
    if (g_BackBufferSD.lpDT)
        ReleaseCom(g_BackBufferSD.lpDT->lpSurface);

    // Reset may write into the structure it gets, so it works on a copy and m_PresentParams stays
    // as it was.
    D3DPRESENT_PARAMETERS params = g_D3DContext->m_PresentParams;
    hr = lpDevice->Reset(&params);
    // The released pointers are null now and ReleaseCom skips nulls, so a later attempt can pass
    // through the same loops without releasing anything twice.
    if (FAILED(hr)) {
        WriteErrorLogF("Reset Err hr = %x", static_cast<unsigned>(hr));
        return 0;
    }
    // A reset puts the device's states back to Direct3D's own defaults, so the program's are set
    // again before anything is drawn.
    D3DSetDefaultStates();
    if (g_BackBufferSD.lpDT) {
        if (FAILED(lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &g_BackBufferSD.lpDT->lpSurface)))
            g_BackBufferSD.lpDT->lpSurface = nullptr;
    }
    // Makes again just what the release loop took away. A surface that fails is logged and the
    // loop goes on, so the result is still 1 with that surface missing.
    for (DDSURFACEDATA* lpSD : g_D3DSurfaceList) {
        if (!lpSD->lpDT || lpSD->lpDT->nMemoryType == DTMEMORYTYPE_SYSTEM)
            continue;
        if (!RemakeSurface(lpSD))
            WriteErrorLog("Err");
    }
    // This has to follow the remaking, because D3DSetRenderTarget refuses a surface whose
    // lpSurface is null.
    if (g_D3DContext->m_lpRestTarget)
        D3DSetRenderTarget(0, g_D3DContext->m_lpRestTarget);
    for (Font* lpFont : g_FontList)
        lpFont->OnResetDevice();
    // Undoes the minimising that DDFlip did in full screen when it saw the loss.
    if (g_Display.nWindowMode == 0)
        ShowWindow(g_Display.hWnd, SW_SHOWNORMAL);
    WriteErrorLog("Restore Out");
    return 1;
}

bool DDRestore()
{
    if (!g_DDContext) {
        if (g_D3DContext)
            WriteErrorLog("D3DではDDRestoreは未対応");
        return true;
    }
    // The primary surface is the trigger: while it is not lost, the others are not looked at.
    if (!IsLostDD(&g_PrimarySD))
        return true;
    // Restore gives a surface its memory back but not its pixels, which is why pictures are
    // reloaded below.
    g_PrimarySD.lpDDS->lpSurface->Restore();
    if (IsLostDD(&g_BackBufferSD))
        g_BackBufferSD.lpDDS->lpSurface->Restore();
    for (int i = 0; g_Display.lpSystemSurfaces && i < g_Display.nSystemCount; ++i) {
        DDSURFACEDATA* lpSD = &g_Display.lpSystemSurfaces[i];
        if (!IsLostDD(lpSD))
            continue;
        lpSD->lpDDS->lpSurface->Restore();
        // Surfaces outside video memory are only restored; reloading and marking are for
        // DDMEMORYTYPE_VIDEO.
        if (lpSD->nMemoryType != DDMEMORYTYPE_VIDEO)
            continue;
        // With no file to read, bLost tells the surface's user that the picture has to be drawn
        // again.
        if (IsEmptyFile(lpSD->szFile))
            lpSD->bLost = 1;
        else
            DDReloadSurfaceBitmap(lpSD, g_Display.nBpp);
    }
    if (g_Display.nBpp == 8 && lpDDPalette)
        lpDDPalette->SetEntries(0, 0, 256, g_BasePalette);
    for (Font* lpFont : g_FontList)
        lpFont->OnResetDevice();
    return true;
}
