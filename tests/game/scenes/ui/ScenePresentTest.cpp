#include "game/scenes/SceneManager.h"

#include "game/display/Fade.h"
#include "game/display/Present.h"
#include "game/display/SurfaceLock.h"
#include "game/scenes/GameScene.h"

#include "tests/game/display/ui/DisplayDeviceTest.h"

namespace {

// Fills the DirectDraw back buffer with one pixel value.
void FillBackBuffer(DWORD dwColor)
{
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = dwColor;
    g_BackBufferSD.lpDDS->lpSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// A pixel of the primary surface (screen coordinates).
COLORREF ScreenPixel(int x, int y)
{
    IDirectDrawSurface7* lpPrimary = g_PrimarySD.lpDDS->lpSurface;
    HDC hDC = nullptr;
    if (FAILED(lpPrimary->GetDC(&hDC)))
        return CLR_INVALID;
    const COLORREF color = GetPixel(hDC, x, y);
    lpPrimary->ReleaseDC(hDC);
    return color;
}

HRESULT LostPresent(HRESULT)
{
    return D3DERR_DEVICELOST;
}

int s_nRestoreAsks = 0;
WNDPROC s_OldProc = nullptr;
LRESULT CALLBACK CountingProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_RESTORE_DEVICE) {
        ++s_nRestoreAsks;
        return 1;
    }
    return CallWindowProcA(s_OldProc, hWnd, uMsg, wParam, lParam);
}

class FadingScene : public cGameScene
{
public:
    using cGameScene::StepFadeIn;
    using cGameScene::StepFadeOut;
};

class ScenePresentTest : public DisplayDeviceTest
{
protected:
    void TearDown() override
    {
        SetPresentHook(nullptr);
        ResetFadeAngles();
        g_SceneManager.m_nCurScene = kSceneTitle;
        DisplayDeviceTest::TearDown();
    }
};

} // namespace

TEST_F(ScenePresentTest, DirectDrawWindowFrameShowsTheBackBuffer)
{
    ASSERT_TRUE(Start(0, 32, 1));
    g_SceneManager.m_nCurScene = 7; // no scene: the frame paces, polls and presents
    FillBackBuffer(0x00FF0000);
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(ScreenPixel(20, 20), RGB(255, 0, 0));
    FillBackBuffer(0x000000FF);
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(ScreenPixel(600, 400), RGB(0, 0, 255));
}

TEST_F(ScenePresentTest, Direct3DLostDeviceInAWindowAsksTheWindowForTheRecovery)
{
    ASSERT_TRUE(Start(1, 32, 1));
    g_SceneManager.m_nCurScene = 7;
    s_OldProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
    s_nRestoreAsks = 0;
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(s_nRestoreAsks, 0);
    SetPresentHook(LostPresent);
    ASSERT_TRUE(g_SceneManager.Frame());
    ASSERT_TRUE(g_SceneManager.Frame());
    EXPECT_EQ(s_nRestoreAsks, 2);
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_OldProc));
}

TEST_F(ScenePresentTest, SceneFadesTakeTheirStepsWhileTheDisplayIsUp)
{
    ASSERT_TRUE(Start(1, 32, 1));
    ResetFadeAngles();
    g_SceneManager.m_nFadeSpeed = 10;
    g_Palette[16] = PALETTEENTRY{0, 0, 255, 0};
    FadingScene scene;
    int nCalls = 1;
    while (!scene.StepFadeIn() && nCalls < 20)
        ++nCalls;
    EXPECT_EQ(nCalls, 10);
    EXPECT_EQ(scene.State(), 1);
    g_SceneManager.m_nNextScene = kSceneWorldMap;
    nCalls = 1;
    while (!scene.StepFadeOut(kSceneTitle) && nCalls < 20)
        ++nCalls;
    EXPECT_EQ(nCalls, 10);
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneWorldMap);
    // The finished fade-out leaves the back buffer in palette colour 16.
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&g_BackBufferSD));
    EXPECT_EQ(ReadPixel(lock.Pixel(5, 5), 32) & 0xFFFFFF, 0x0000FFu);
}
