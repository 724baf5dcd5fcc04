/*
 * Gives direct access to surface pixels through either Direct3D or DirectDraw. Lock settles which
 * record is really meant, obtains its memory and stores the pointer, pitch and depth; Unlock uses
 * the stored record and DirectDraw surface to undo exactly that lock. A non-null m_lpSD is the
 * sign that a lock is held, so it is set only after every step that can fail.
 */
#include "game/display/SurfaceLock.h"

#include <cstring>

#include "common/Log.h"
#include "common/MsgBox.h"
#include "game/display/Display.h"
#include "game/display/Scene.h"
#include "game/display/Surface.h"

namespace {
unsigned long long s_nTargetLocks = 0;
}

unsigned long long RenderTargetLockCount()
{
    return s_nTargetLocks;
}

cSurfaceLock::cSurfaceLock()
    : m_lpSD(nullptr), m_lpBits(nullptr), m_nDepth(32), m_nBytesPerPixel(4), m_nRowLength(0), m_lPitch(0),
      m_lpDDSurface(nullptr)
{
}

cSurfaceLock::~cSurfaceLock()
{
    Unlock();
}

bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD)
{
    // One object holds one lock at a time: a second Lock first ends the earlier one, which may
    // upload its pixels, even when the new request then fails.
    Unlock();
    if (!lpSD)
        return false;
    if (g_D3DContext) {
        // Both calls may replace the local pointer, so everything below, Unlock included, works on
        // the resulting record. Its size can differ from that of the record passed in; callers
        // take it from Surface().
        DDResolveSurface(&lpSD);
        DDRedirectBackBuffer(&lpSD);
        const int nDepth = g_Display.nBpp;
        DTEXTUREDATA* lpDT = lpSD->lpDT;
        if (!lpDT || !lpDevice)
            return false;
        D3DLOCKED_RECT lock;
        // A render target other than the back buffer is not locked itself: the device copies it
        // into lpSystemSurface and that copy is locked. The back buffer and plain textures are
        // locked directly through lpSurface.
        if (lpDT->bRenderTarget && lpSD != &g_BackBufferSD) {
            if (!lpDT->lpSurface || !lpDT->lpSystemSurface ||
                FAILED(lpDevice->GetRenderTargetData(lpDT->lpSurface, lpDT->lpSystemSurface))) {
                WriteErrorLogF("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
                return false;
            }
            if (FAILED(lpDT->lpSystemSurface->LockRect(&lock, nullptr, 0))) {
                WriteErrorLogF("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
                return false;
            }
        } else {
            if (!lpDT->lpSurface)
                return false;
            if (FAILED(lpDT->lpSurface->LockRect(&lock, nullptr, 0))) {
                ShowDebugBox("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
                return false;
            }
            // The pixels may change: the drawable copy of a system-memory texture is made again
            // before its next use.
            lpDT->bShownStale = 1;
        }
        // Counted only once the lock has succeeded, so failed attempts do not raise the number.
        if (lpDT->bRenderTarget)
            ++s_nTargetLocks;
        m_lpSD = lpSD;
        m_nDepth = nDepth;
        m_nBytesPerPixel = nDepth / 8;
        m_lpBits = static_cast<std::uint8_t*>(lock.pBits);
        m_lPitch = lock.Pitch;
    } else if (g_DDContext) {
        DDSURFACEDESC2 desc;
        void* lpBits = nullptr;
        if (!DDLock(lpSD, &desc, &lpBits, g_Display.nBpp))
            return false;
        m_lpDDSurface = lpSD->lpDDS->lpSurface;
        // m_lpSD is still null here, so a later Unlock would return at once and leave the surface
        // locked. It is therefore unlocked on the spot.
        if (!lpBits) {
            m_lpDDSurface->Unlock(nullptr);
            m_lpDDSurface = nullptr;
            return false;
        }
        m_lpSD = lpSD;
        m_nDepth = g_Display.nBpp;
        m_nBytesPerPixel = m_nDepth / 8;
        m_lpBits = static_cast<std::uint8_t*>(lpBits);
        m_lPitch = desc.lPitch;
    } else {
        return false;
    }
    // Pitch counts bytes, row length counts pixels: a pitch of 2560 gives 1280 at 16 bits and 640
    // at 32 bits. A depth below 8 makes the bytes per pixel 0, and the test avoids dividing by it.
    m_nRowLength = m_nBytesPerPixel > 0 ? static_cast<int>(m_lPitch / m_nBytesPerPixel) : 0;
    return true;
}

void cSurfaceLock::Unlock()
{
    if (!m_lpSD)
        return;
    if (m_lpDDSurface) {
        m_lpDDSurface->Unlock(nullptr);
    } else if (DTEXTUREDATA* lpDT = m_lpSD->lpDT) {
        // The back buffer is tested before bRenderTarget, matching the choice in Lock: it may
        // carry that flag too, yet its own surface was locked and not a system copy.
        if (m_lpSD == &g_BackBufferSD) {
            if (lpDT->lpSurface && FAILED(lpDT->lpSurface->UnlockRect()))
                WriteErrorLogF("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        } else if (lpDT->bRenderTarget) {
            // The upload waits until the system copy is unlocked and is skipped if that fails. It
            // covers the whole surface and happens even when the caller only read pixels.
            if (FAILED(lpDT->lpSystemSurface->UnlockRect())) {
                WriteErrorLogF("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
            } else if (!lpDevice ||
                       FAILED(lpDevice->UpdateSurface(lpDT->lpSystemSurface, nullptr, lpDT->lpSurface, nullptr))) {
                ShowDebugBox("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, "
                             "m_lpSD->lpDT->lpSurface, NULL)");
            }
        } else if (lpDT->lpSurface && FAILED(lpDT->lpSurface->UnlockRect())) {
            WriteErrorLogF("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
        }
    }
    // Cleared even after a failed unlock or upload, so the destructor does not try again. Depth,
    // pitch and row length keep their last values and mean nothing until the next Lock.
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    m_lpDDSurface = nullptr;
}

bool IsFullScreenBackBuffer(const DDSURFACEDATA* lpSD)
{
    // Compares the record's address only, without following substitutes or the virtual back
    // buffer. Every window mode other than 1 counts as full screen.
    return lpSD == &g_BackBufferSD && g_Display.nWindowMode != 1;
}
