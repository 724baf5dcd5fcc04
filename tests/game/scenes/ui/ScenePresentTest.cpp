#include "game/scenes/SceneManager.h"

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

class ScenePresentTest : public DisplayDeviceTest
{
protected:
    void TearDown() override
    {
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
