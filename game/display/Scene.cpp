/*
 * Tracks whether a Direct3D scene is open, chooses the render target and switches the virtual back
 * buffer. The state lives in g_D3DContext: m_bSceneOpen keeps BeginScene and EndScene paired,
 * m_bUseVirBackBuffer decides whether DDRedirectBackBuffer swaps pointers, and m_lpRestTarget
 * remembers the target to return to.
 */
#include "game/display/Scene.h"

#include "common/Log.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"

void DDResolveSurface(DDSURFACEDATA** lplpSD)
{
    // Only one step is followed: a substitute's own substitute is not looked up.
    if (*lplpSD && (*lplpSD)->lpSubstitute)
        *lplpSD = (*lplpSD)->lpSubstitute;
}

int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD)
{
    if (g_D3DContext && g_D3DContext->m_bUseVirBackBuffer && *lplpSD == &g_BackBufferSD) {
        *lplpSD = &g_VirBackBufferSD;
        return 1;
    }
    return 0;
}

int D3DBeginScene()
{
    if (!g_D3DContext || !lpDevice)
        return 0;
    if (g_D3DContext->m_bSceneOpen)
        return 1;
    const HRESULT hr = lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportAndTrace("BeginScene Err %x", static_cast<unsigned>(hr));
        return 0;
    }
    g_D3DContext->m_bSceneOpen = 1;
    return 1;
}

void D3DEndScene()
{
    if (g_D3DContext && g_D3DContext->m_bSceneOpen) {
        if (lpDevice)
            lpDevice->EndScene();
        // The flag is cleared even without a device, so a later D3DBeginScene does not take an old
        // scene for an open one.
        g_D3DContext->m_bSceneOpen = 0;
    }
}

int D3DSetRenderTarget(int, DDSURFACEDATA* lpSD)
{
    if (!lpDevice || !lpSD || !lpSD->lpDT || !lpSD->lpDT->bRenderTarget || !lpSD->lpDT->lpSurface)
        return 0;
    // Setting the current target again would only queue work for the device (the viewport it
    // resets is the whole target already: nothing here sets another).
    IDirect3DSurface9* lpCurrent = nullptr;
    // GetRenderTarget adds a reference, which must be released whether or not the target matches.
    if (SUCCEEDED(lpDevice->GetRenderTarget(0, &lpCurrent)) && lpCurrent) {
        const bool bCurrent = lpCurrent == lpSD->lpDT->lpSurface;
        lpCurrent->Release();
        if (bCurrent)
            return 1;
    }
    const HRESULT hr = lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        ReportAndTrace("SetRenderTarget Err %x (%s)", static_cast<unsigned>(hr), lpSD->szFile);
        return 0;
    }
    return 1;
}

void DDUseVirBackBuffer(int bOn)
{
    if (!g_D3DContext)
        return;
    cD3DContext& con = *g_D3DContext;
    // Decided before the flag changes, as it needs the old state: switching off when already off
    // copies nothing.
    const bool bCopy = !bOn && con.m_bUseVirBackBuffer && g_VirBackBufferSD.lpDT && g_VirBackBufferSD.lpDT->lpTexture;
    // Off before the copy, so that a pixel-by-pixel copy locks the real back buffer.
    con.m_bUseVirBackBuffer = bOn;
    if (bCopy)
        D3DCopyVirBackBuffer(&g_BackBufferSD, &g_VirBackBufferSD);
    con.m_lpRestTarget = bOn ? &g_BackBufferSD : &g_VirBackBufferSD;
    if (con.m_lpRestTarget->lpDT && con.m_lpRestTarget->lpDT->lpSurface)
        D3DSetRenderTarget(0, con.m_lpRestTarget);
}
