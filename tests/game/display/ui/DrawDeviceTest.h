#pragma once
// A display test that makes surfaces from pictures it writes and releases them afterwards, and
// reads pixels back.
#include <cstdint>
#include <string>
#include <vector>

#include "game/display/SurfaceLock.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"

class DrawDeviceTest : public DisplayDeviceTest
{
protected:
    void TearDown() override
    {
        ReleaseMade();
        DisplayDeviceTest::TearDown();
    }
    DDSURFACEDATA* Loaded(const std::string& bytes, int bColorKey, int nD3DMemoryType = 0,
                          DDSURFACEDATA* lpSubstitute = nullptr, int nMirrorW = 0)
    {
        DDSURFACEDATA* lpSD = NewRecord();
        const std::string file = Fixture("p" + std::to_string(m_Made.size()) + ".bmp", bytes);
        EXPECT_EQ(DDCreateSurfaceFromFile(lpSD, file.c_str(), bColorKey, 32, 0, nD3DMemoryType, lpSubstitute, 0,
                                          nMirrorW, 0, 0),
                  0);
        return lpSD;
    }
    DDSURFACEDATA* Empty(int w, int h, int bColorKey = 0)
    {
        DDSURFACEDATA* lpSD = NewRecord();
        EXPECT_TRUE(DDCreateOffScreen(lpSD, w, h, bColorKey, 0, 0, nullptr, 0));
        return lpSD;
    }
    DDSURFACEDATA* NewRecord()
    {
        auto* lpSD = new DDSURFACEDATA;
        ClearSurfaceRecord(lpSD);
        m_Made.push_back(lpSD);
        return lpSD;
    }
    // Releases every surface made so far (before a restart of the display).
    void ReleaseMade()
    {
        for (DDSURFACEDATA* lpSD : m_Made) {
            DDReleaseSurface(lpSD);
            delete lpSD;
        }
        m_Made.clear();
    }
    std::vector<DDSURFACEDATA*> m_Made;
};

// Pixel (x, y) of a surface read back, as 0xAARRGGBB (DirectDraw: alpha as the surface holds it).
inline std::uint32_t PixelOf(DDSURFACEDATA* lpSD, int x, int y)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD))
        return 0xDEADBEEF;
    return ReadPixel(lock.Pixel(x, y), 32);
}

// The pixels of the w x h area at the surface's top left corner, row by row, as PixelOf gives them,
// read back under one lock (a lock of a display surface copies it back from the device); empty
// when the surface cannot be locked.
inline std::vector<std::uint32_t> PixelsOf(DDSURFACEDATA* lpSD, int w, int h)
{
    std::vector<std::uint32_t> pixels;
    cSurfaceLock lock;
    if (!lock.Lock(lpSD))
        return pixels;
    pixels.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(ReadPixel(lock.Pixel(x, y), 32));
    return pixels;
}

inline std::uint32_t Rgb32(Rgb c)
{
    return (static_cast<std::uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
}
