#pragma once
// Scoped access to the pixel memory of a surface on either drawing path. Direct3D: the surface is
// first replaced by its substitute and, while the virtual back buffer is in use, the back buffer by
// the virtual back buffer; a render-target texture is read back into its system-memory copy at Lock
// and uploaded again at Unlock, so changes show only after Unlock. Unlock runs again, harmlessly,
// from the destructor, so every return path of a routine releases its locks.
#include <cstdint>

#include "game/display/PixelLayout.h"
#include "game/display/SurfaceData.h"

class cSurfaceLock
{
public:
    cSurfaceLock();
    ~cSurfaceLock();
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;

    // True when the memory is available; on false nothing is held.
    bool Lock(DDSURFACEDATA* lpSD);
    void Unlock();

    // The surface locked (after substitution and redirection); null while nothing is locked.
    DDSURFACEDATA* Surface() const { return m_lpSD; }
    std::uint8_t* Bits() const { return m_lpBits; }
    int Depth() const { return m_nDepth; }
    int BytesPerPixel() const { return m_nBytesPerPixel; }
    // Locked row pitch in bytes, and the same in pixels.
    long Pitch() const { return m_lPitch; }
    int RowLength() const { return m_nRowLength; }
    // The first byte of pixel (x, y); the caller keeps x and y inside the surface.
    std::uint8_t* Pixel(int x, int y) const { return PixelAt(m_lpBits, m_lPitch, m_nDepth, x, y); }

private:
    DDSURFACEDATA* m_lpSD;
    std::uint8_t* m_lpBits;
    int m_nDepth;          // display depth; 32 before a lock
    int m_nBytesPerPixel;  // 4 before a lock
    int m_nRowLength;      // pitch / bytes per pixel
    long m_lPitch;
    IDirectDrawSurface7* m_lpDDSurface; // what the DirectDraw path unlocks
};

// Direct3D: the locks of render targets (the back buffer included) so far. Each reads the target
// back from the device and, at its unlock, writes it again: a frame that makes none leaves its
// drawing to the device.
unsigned long long RenderTargetLockCount();

// True when the surface is the back-buffer record and the game runs full screen (whatever path).
bool IsFullScreenBackBuffer(const DDSURFACEDATA* lpSD);
