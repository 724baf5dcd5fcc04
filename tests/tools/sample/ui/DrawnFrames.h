#pragma once
// The frames the game draws, read back as the player would see them: a frame-mark hook that hands
// each frame to the test once its picture is complete on the back buffer, before it is shown
// (kFrameDrawn), on whichever thread drew it (the game thread, or a pause or ranking thread), and
// the back buffer's pixels read there on either drawing path.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/display/SurfaceLock.h"
#include "game/scenes/SceneManager.h"

// While it lives, onMark gets every frame mark with whether a pause or ranking thread made it
// (a thread other than the one that made this object, which runs the game's frames).
class cDrawnFrames
{
public:
    explicit cDrawnFrames(std::function<void(FrameMark, bool)> onMark)
    {
        s_nGameThread = GetCurrentThreadId();
        s_OnMark = std::move(onMark);
        m_PrevHook = SetFrameMarkHook(&OnMark);
    }
    ~cDrawnFrames()
    {
        SetFrameMarkHook(m_PrevHook);
        s_OnMark = nullptr;
    }
    cDrawnFrames(const cDrawnFrames&) = delete;
    cDrawnFrames& operator=(const cDrawnFrames&) = delete;

private:
    static void OnMark(FrameMark nMark)
    {
        if (s_OnMark)
            s_OnMark(nMark, GetCurrentThreadId() != s_nGameThread);
    }
    static inline std::function<void(FrameMark, bool)> s_OnMark;
    static inline DWORD s_nGameThread = 0;
    FrameMarkHook m_PrevHook = nullptr;
};

// The back buffer's pixels in the rectangle as 0x00RRGGBB, row by row (the game runs at 32 bits in
// the tests); empty when it cannot be read. Called from the hook at kFrameDrawn.
inline std::vector<std::uint32_t> BackBufferPixels(int x, int y, int w, int h)
{
    std::vector<std::uint32_t> pixels;
    cSurfaceLock lock;
    if (!lock.Lock(&g_BackBufferSD))
        return pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            pixels.push_back(ReadPixel(lock.Pixel(i, j), lock.Depth()) & 0xFFFFFFu);
    return pixels;
}

// Palette entry n as the back buffer shows it, 0x00RRGGBB (the frames of the game's windows and
// boxes are drawn in entry 240).
inline std::uint32_t PaletteRgb(int n)
{
    const PALETTEENTRY& e = g_Palette[n];
    return (static_cast<std::uint32_t>(e.peRed) << 16) | (static_cast<std::uint32_t>(e.peGreen) << 8) | e.peBlue;
}
