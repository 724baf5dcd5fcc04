// The frame end and the device recovery on a real device (a lost device injected through the
// answers of Present and TestCooperativeLevel, the reset driven for real), the boxes of the display,
// the error-log close and the fades read back.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "common/FrameTimer.h"
#include "common/UiSeam.h"
#include "game/display/DialogMode.h"
#include "game/display/Fade.h"
#include "game/display/Fill.h"
#include "game/display/Font.h"
#include "game/display/FrameTiming.h"
#include "game/display/Present.h"
#include "tests/game/display/FontFixtures.h"
#include "tests/game/display/ui/DrawDeviceTest.h"

namespace {

Rgb Column(int x, int)
{
    return Rgb{static_cast<std::uint8_t>(x * 3), 100, 50};
}

HRESULT s_hrCoop = D3D_OK;
HRESULT CoopAnswer(HRESULT)
{
    return s_hrCoop;
}
HRESULT LostPresent(HRESULT)
{
    return D3DERR_DEVICELOST;
}

WNDPROC s_OldProc = nullptr;
LRESULT CALLBACK RestoreProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_RESTORE_DEVICE)
        return DDRestoreSurface();
    return CallWindowProcA(s_OldProc, hWnd, uMsg, wParam, lParam);
}

class Recovery : public DrawDeviceTest
{
protected:
    void TearDown() override
    {
        SetCooperativeLevelHook(nullptr);
        SetPresentHook(nullptr);
        SetMessageBoxHook(nullptr);
        m_Font.Release();
        DrawDeviceTest::TearDown();
    }
    std::vector<std::uint32_t> Pixels(DDSURFACEDATA* lpSD, int w, int h)
    {
        std::vector<std::uint32_t> out;
        cSurfaceLock lock;
        if (!lock.Lock(lpSD))
            return out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.push_back(ReadPixel(lock.Pixel(x, y), 32));
        return out;
    }
    Font m_Font;
};

TEST_F(Recovery, WindowThreadResetRemakesSurfacesAndRefillsTheGlyphCache)
{
    cErrorLogCapture log;
    ASSERT_TRUE(Start(1));
    DDSURFACEDATA* lpMirrored = Loaded(MakeBmp(72, 4, 24, Column), 0, 0, nullptr, 32);
    const FontSpec desc = TestFontDesc(16, 1);
    g_Palette[241] = PALETTEENTRY{255, 255, 255, 0};
    ASSERT_EQ(m_Font.Create(&desc), 1);
    m_Font.DrawText(&g_BackBufferSD, 0, 0, "漢");
    DDSURFACEDATA* lpCache = &m_Font.m_lpFastFont_FullAdd->m_Surface;
    const std::vector<std::uint32_t> before = Pixels(lpCache, 32 * 16, 9 * 16);
    ASSERT_FALSE(before.empty());
    EXPECT_GT(std::count_if(before.begin(), before.end(), [](std::uint32_t v) { return (v >> 24) != 0; }), 100);

    // The answer D3D_OK keeps every texture.
    SetCooperativeLevelHook(CoopAnswer);
    s_hrCoop = D3D_OK;
    IDirect3DTexture9* lpOldTexture = lpMirrored->lpDT->lpTexture;
    EXPECT_EQ(DDRestoreSurface(), 1);
    EXPECT_EQ(lpMirrored->lpDT->lpTexture, lpOldTexture);
    EXPECT_EQ(lpCache->lpDT->lpTexture != nullptr, true);

    // A device that cannot be reset yet: logged, 0, nothing released.
    s_hrCoop = D3DERR_DEVICELOST;
    EXPECT_EQ(DDRestoreSurface(), 0);
    EXPECT_TRUE(log.Has("復旧失敗…リセット可能な状態ではありません…"));
    EXPECT_EQ(lpMirrored->lpDT->lpTexture, lpOldTexture);

    // Present reports the loss; the drawing thread asks the window thread for the recovery.
    SetPresentHook(LostPresent);
    EXPECT_EQ(DDFlip(60, 0, 0), 0);
    SetPresentHook(nullptr);
    s_hrCoop = D3DERR_DEVICENOTRESET;
    s_OldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RestoreProc)));
    std::atomic<bool> bDone(false);
    LRESULT result = 0;
    std::thread drawing([&] {
        result = SendMessageA(m_hWnd, WM_RESTORE_DEVICE, 0, 0);
        bDone = true;
    });
    while (!bDone) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(1);
    }
    drawing.join();
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_OldProc));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(log.Has("Restore In"));
    EXPECT_TRUE(log.Has("Restore Out"));

    // The picture loaded with mirror cells reads back mirrored again.
    ASSERT_NE(lpMirrored->lpDT->lpTexture, nullptr);
    for (int x = 0; x < 72; ++x) {
        const int nSource = x < 32 ? 31 - x : x < 64 ? 95 - x : x;
        EXPECT_EQ(PixelOf(lpMirrored, x, 1), 0xFF000000u | Rgb32(Column(nSource, 0))) << x;
    }
    // The full-width cache holds the same characters in the same cells.
    EXPECT_EQ(m_Font.m_lpFastFont_FullAdd->m_nCount, 259);
    EXPECT_EQ(lpCache->bLost, 0);
    EXPECT_TRUE(Pixels(lpCache, 32 * 16, 9 * 16) == before);
    // The device draws again.
    EXPECT_EQ(DDFlip(60, 0, 0), 1);
}

DWORD s_dwClock = 0;
// A clock that moves on 1 ms each time it is read (the pacing sleeps 1 ms between its reads).
DWORD TickingClock()
{
    return s_dwClock++;
}

// The windowed device's present returns at once, as a full-screen present does where the driver
// does not wait for the vertical blank: with or without v-sync 60 frames take a second.
TEST_F(Recovery, FramesArePacedWhenThePresentReturnsAtOnce)
{
    ASSERT_TRUE(Start(1));
    for (int bVSync : {0, 1}) {
        SCOPED_TRACE(bVSync);
        g_Display.bVSync = bVSync;
        ResetFrameWait();
        s_dwClock = 1000;
        const MillisecondSource prev = SetMillisecondSource(TickingClock);
        for (int i = 0; i < 60; ++i)
            ASSERT_EQ(DDFlip(60, 0, 0), 1);
        SetMillisecondSource(prev);
        // Frame 59 is due 983.3 ms after frame 0.
        EXPECT_GE(s_dwClock - 1000, 984u);
        EXPECT_LT(s_dwClock - 1000, 1000u);
    }
    ResetFrameWait();
}

int s_nBoxes = 0;
HWND s_hBoxOwner = nullptr;
int AnswerNo(HWND hOwner, const char*, const char*, UINT)
{
    ++s_nBoxes;
    s_hBoxOwner = hOwner;
    return IDNO;
}

TEST_F(Recovery, WindowModeBoxIsOwnedByTheGameWindow)
{
    ASSERT_TRUE(Start(1));
    SetMessageBoxHook(AnswerNo);
    s_nBoxes = 0;
    EXPECT_EQ(DDMesBox("text", "caption", MB_YESNO), IDNO);
    EXPECT_EQ(s_nBoxes, 1);
    EXPECT_EQ(s_hBoxOwner, m_hWnd);
    EXPECT_EQ(D3DSetDialogBoxMode(1), 1);
}

TEST_F(Recovery, WriteEcLogAndCloseLogsAndPostsClose)
{
    cErrorLogCapture log;
    WriteEcLogAndClose(m_hWnd, "caught %s %d", "error", 3);
    EXPECT_TRUE(log.Has("caught error 3"));
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST_F(Recovery, FadeOutReachesBlackOnTheTenthCall)
{
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        g_Palette[5] = PALETTEENTRY{255, 255, 255, 0};
        ResetFadeAngles();
        DDFillSurfacePal(&g_BackBufferSD, 5);
        for (int i = 0; i < 9; ++i) {
            EXPECT_FALSE(FadeOutScreen(g_BasePalette, 0, 255, 0, 0, 0, 10.0, g_Palette, 0)) << i;
            if (i == 0) {
                EXPECT_EQ(PixelOf(&g_BackBufferSD, 10, 10) & 0xFFFFFF, 0xFFFFFFu);
            }
            // DirectDraw blends each channel toward black by 256 sin(angle): the fifth call's
            // angle is 50 degrees, weight 196.
            if (i == 4 && !bUseD3D) {
                EXPECT_EQ(PixelOf(&g_BackBufferSD, 10, 10) & 0xFFFFFF, 0xC3C3C3u);
            }
        }
        EXPECT_NE(PixelOf(&g_BackBufferSD, 10, 10) & 0xFFFFFF, 0u);
        EXPECT_TRUE(FadeOutScreen(g_BasePalette, 0, 255, 0, 0, 0, 10.0, g_Palette, 0));
        EXPECT_EQ(PixelOf(&g_BackBufferSD, 10, 10) & 0xFFFFFF, 0u);

        // The finish-now flag draws the final state on that very call.
        DDFillSurfacePal(&g_BackBufferSD, 5);
        EXPECT_TRUE(FadeOutScreen(g_BasePalette, 0, 255, 0, 0, 0, 10.0, g_Palette, 1));
        EXPECT_EQ(PixelOf(&g_BackBufferSD, 10, 10) & 0xFFFFFF, 0u);
        ResetFadeAngles();
        ReleaseMade();
        DDRelease();
    }
}

} // namespace
