/*
 * Keeps finished text pictures so that a repeated text need not be composed again. A caller asks
 * Find first and, on a miss, composes the text on the work surface and hands it to Add. The
 * picture then lives in a DirectDraw surface or, under Direct3D, in a pixel vector that DrawPixels
 * writes out. Find and Add stamp images from one shared counter, which decides the image to drop
 * when the cache is full.
 */
#include "game/display/TextImageCache.h"

#include <algorithm>
#include <cstring>

#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/PixelLayout.h"
#include "game/display/Surface.h"
#include "game/display/SurfaceLock.h"

namespace {
bool IsTransparent(std::uint32_t v, int nDepth)
{
    // Outside 16 bits only the top byte decides: 0x00FFFFFF is left out, while 0x01000000 is
    // drawn.
    return nDepth == 16 ? IsTransparentTexel16(static_cast<std::uint16_t>(v)) : (v >> 24) == 0;
}

// Reads the part of the rectangle inside the work surface; false when it cannot be locked.
bool ReadPixels(DDSURFACEDATA* lpWork, cTextImageCache::Image& image)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpWork))
        return false;
    // The size is clipped against the record actually locked, which may be a replacement for
    // lpWork. A text 300 wide on a 256-wide surface keeps 256 pixels per row, and the rows are
    // stored without padding, so the vector's stride is nPixelsW and not nWidth.
    const DDSURFACEDATA* lpLocked = lock.Surface();
    image.nPixelsW = std::min(image.nWidth, lpLocked->nWidth);
    image.nPixelsH = std::min(image.nHeight, lpLocked->nHeight);
    image.pixels.resize(static_cast<std::size_t>(image.nPixelsW) * static_cast<std::size_t>(image.nPixelsH));
    std::uint32_t* lpOut = image.pixels.data();
    for (int j = 0; j < image.nPixelsH; ++j)
        for (int k = 0; k < image.nPixelsW; ++k)
            *lpOut++ = ReadPixel(lock.Pixel(k, j), lock.Depth());
    return true;
}
} // namespace

cTextImageCache::~cTextImageCache()
{
    Clear();
}

// Searches linearly and leaves the string comparison for last. A hit also becomes the most
// recently used image. The pointer stays valid until that image is removed by Add, ForgetLost or
// Clear.
cTextImageCache::Image* cTextImageCache::Find(const char* lpText, unsigned nState, int nWidth, int nHeight)
{
    for (Image& image : m_Images) {
        if (image.nState == nState && image.nWidth == nWidth && image.nHeight == nHeight &&
            std::strcmp(image.text.c_str(), lpText) == 0) {
            image.nLastUse = ++m_nUses;
            return &image;
        }
    }
    return nullptr;
}

// Does not look for an image already held under the same key, so calling it without Find would
// store the text twice.
cTextImageCache::Image* cTextImageCache::Add(const char* lpText, unsigned nState, DDSURFACEDATA* lpWork,
                                                    int nWidth, int nHeight)
{
    // The limit is on area, not on either side: 512 x 128 is exactly 65536 and is accepted, 512 x
    // 129 is refused.
    if (nWidth <= 0 || nHeight <= 0 || !lpWork || nWidth * nHeight > kMaxPixels || (!g_D3DContext && !g_DDContext))
        return nullptr;
    // Room is made before the new image is built, so the oldest image is gone even if the build
    // then fails.
    if (static_cast<int>(m_Images.size()) >= kMaxImages) {
        auto oldest = m_Images.begin();
        for (auto it = m_Images.begin(); it != m_Images.end(); ++it)
            if (it->nLastUse < oldest->nLastUse)
                oldest = it;
        DDReleaseSurface(&oldest->surface);
        m_Images.erase(oldest);
    }
    m_Images.emplace_back();
    Image& image = m_Images.back();
    // Under Direct3D the record stays empty, so the failure path, eviction and Clear can release
    // every image alike on both paths.
    ClearSurfaceRecord(&image.surface);
    image.text = lpText;
    image.nState = nState;
    image.nWidth = nWidth;
    image.nHeight = nHeight;
    image.nLastUse = ++m_nUses;
    image.nPixelsW = 0;
    image.nPixelsH = 0;
    bool bMade = false;
    if (g_D3DContext) {
        bMade = ReadPixels(lpWork, image);
    } else {
        // A system-memory surface: the device copies from it with the colour key at once, where a
        // video-memory surface filled by a copy is prepared for the key again at every use.
        bMade = DDCreateOffScreen(&image.surface, nWidth, nHeight, 1, DDMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_RT,
                                  nullptr, 0) &&
                DDBlt(&image.surface, 0, 0, nWidth, nHeight, lpWork, 0, 0, 0) == DD_OK;
    }
    if (!bMade) {
        // The new image is still the last in the list, so pop_back removes exactly the one that
        // failed.
        DDReleaseSurface(&image.surface);
        m_Images.pop_back();
        return nullptr;
    }
    return &image;
}

// Writes the stored values without converting them, so an image fits only while the display depth
// is the one it was read at.
bool cTextImageCache::DrawPixels(DDSURFACEDATA* lpDest, int x, int y, const Image& image)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpDest))
        return false;
    const DDSURFACEDATA* lpLocked = lock.Surface();
    const int nDepth = lock.Depth();
    const std::uint32_t* lpRow = image.pixels.data();
    for (int j = 0; j < image.nPixelsH; ++j, lpRow += image.nPixelsW) {
        const int dy = y + j;
        if (dy < 0 || dy >= lpLocked->nHeight)
            continue;
        for (int k = 0; k < image.nPixelsW; ++k) {
            const int dx = x + k;
            // The range is tested before Pixel is called, since Pixel computes an address without
            // checking it.
            if (dx < 0 || dx >= lpLocked->nWidth || IsTransparent(lpRow[k], nDepth))
                continue;
            WritePixel(lock.Pixel(dx, dy), nDepth, lpRow[k]);
        }
    }
    return true;
}

void cTextImageCache::ForgetLost()
{
    for (auto it = m_Images.begin(); it != m_Images.end();) {
        IDirectDrawSurface7* lpSurface = it->surface.lpDDS ? it->surface.lpDDS->lpSurface : nullptr;
        // Images without a DirectDraw surface, such as those kept as pixels, stay. So do surfaces
        // for which IsLost returns any other code.
        if (!lpSurface || lpSurface->IsLost() != DDERR_SURFACELOST) {
            ++it;
            continue;
        }
        DDReleaseSurface(&it->surface);
        it = m_Images.erase(it);
    }
}

void cTextImageCache::Clear()
{
    // Image has no destructor that releases its surface, so this must happen before the list is
    // emptied.
    for (Image& image : m_Images)
        DDReleaseSurface(&image.surface);
    m_Images.clear();
}
