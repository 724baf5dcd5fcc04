#include "game/scenes/SceneManager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/SystemBmpTable.h"
#include "game/display/Fade.h"
#include "game/display/Font.h"
#include "game/display/FontCache.h"
#include "game/display/Present.h"
#include "game/display/SurfaceLock.h"
#include "game/display/Surface.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StorySave.h"

#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/display/FontFixtures.h"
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

namespace {

// Text drawing recorded instead of read back: the first character of each record at its place.
class SceneTextTest : public ScenePresentTest
{
protected:
    void SetUp() override
    {
        ScenePresentTest::SetUp();
        m_lpPrevRecorder = SetFontDrawRecorder(&m_Draws);
    }
    void TearDown() override
    {
        SetFontDrawRecorder(m_lpPrevRecorder);
        Font16.Release();
        Font10.Release();
        DDReleaseSurface(&g_SystemSurfaces[kSystemBmpLoading]);
        g_SystemIni.m_nShowFps = 0;
        ScenePresentTest::TearDown();
    }
    // Every character drawn, in order, spaces left out (the renders go through the font's work
    // surface, so their places are not the screen's).
    std::string DrawnText() const
    {
        std::string text;
        for (const FontDrawRecord& r : m_Draws)
            text += r.szChar;
        return text;
    }

    cVector<FontDrawRecord> m_Draws;
    cVector<FontDrawRecord>* m_lpPrevRecorder = nullptr;
};

} // namespace

TEST_F(SceneTextTest, StorySlotsShowNumbersTimesOfUsedSlotsAndSeparators)
{
    ASSERT_TRUE(Start(0, 32, 1));
    const FontSpec desc = TestFontDesc(16, 0);
    ASSERT_EQ(Font16.Create(&desc), 1);
    g_Palette[240] = PALETTEENTRY{0, 255, 0, 0};
    cStorySlotList list(3, cStorySlotInfo());
    list.At(1).m_bUsed = 1;
    list.At(1).m_stSaved.wYear = 2026;
    list.At(1).m_stSaved.wMonth = 12;
    list.At(1).m_stSaved.wDay = 14;
    DrawStorySlots(&g_BackBufferSD, 100, 50, list, 1, 4);

    // Slot index 1 is numbered 2 and shows its time; slot 3 is unused; rows past the list stay empty.
    EXPECT_EQ(DrawnText(), "2" "2026/12/1400:00" "3");

    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&g_BackBufferSD));
    EXPECT_EQ(ReadPixel(lock.Pixel(150, 65), 32) & 0xFFFFFF, 0x00FF00u) << "separator under row 0";
    EXPECT_EQ(ReadPixel(lock.Pixel(150, 81), 32) & 0xFFFFFF, 0x00FF00u) << "drawn before the list ends";
    EXPECT_NE(ReadPixel(lock.Pixel(150, 113), 32) & 0xFFFFFF, 0x00FF00u) << "none under the last row";
}

TEST_F(SceneTextTest, FrameRateTextFollowsTheShowFpsSetting)
{
    ASSERT_TRUE(Start(0, 32, 1));
    // With glyph caches, as the game makes its fonts: the half-width cells are copied onto the
    // back buffer at their screen places.
    const FontSpec desc16 = TestFontDesc(16, 1);
    const FontSpec desc10 = TestFontDesc(10, 1);
    ASSERT_EQ(Font16.Create(&desc16), 1);
    ASSERT_EQ(Font10.Create(&desc10), 1);
    const struct
    {
        int nShowFps;
        int nFps;
        const char* lpExpected;
        int nCellW;
    } rows[] = {{0, 60, "", 0}, {2, 60, "FPS60", 10}, {2, 100, "FPS100", 10}, {2, 1000, "FPS1000", 10},
                {1, 60, "FPS60", 16}, {1, 100, "FPS100", 16}, {1, 1000, "FPS1000", 16}};
    // The average in brackets is that of the frames the manager has run so far, in this program.
    const std::string average = "(" + std::to_string(g_SceneManager.FpsAverage()) + ")";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpExpected);
        m_Draws.clear();
        g_SystemIni.m_nShowFps = row.nShowFps;
        g_SceneManager.DrawFrameRate(row.nFps);
        EXPECT_EQ(DrawnText(), *row.lpExpected ? row.lpExpected + average : std::string());
        // However many digits, the text ends where the two-digit one at (549, 469) or (495, 463)
        // does, inside the screen.
        int nEnd = 0;
        for (const FontDrawRecord& r : m_Draws)
            if (r.lpTarget == &g_BackBufferSD)
                nEnd = std::max(nEnd, r.x + row.nCellW);
        EXPECT_EQ(nEnd, row.nShowFps ? 639 : 0);
    }
}

TEST_F(SceneTextTest, LoadingPictureCoversTheScreenOnlyWhenItWasMade)
{
    ASSERT_TRUE(Start(0, 32, 1));
    FillBackBuffer(0x000000FF);
    DrawLoadingPicture();
    EXPECT_NE(ScreenPixel(20, 20), RGB(0, 0, 255)) << "nothing made: nothing drawn or presented";
    const std::string file = Fixture("Loading.bmp", SolidBmp(640, 480, 24, Rgb{255, 0, 0}));
    ASSERT_EQ(DDCreateSurfaceFromFile(&g_SystemSurfaces[kSystemBmpLoading], file.c_str(), 0, 32, 0, 0, nullptr, 0,
                                      0, 0, 0),
              0);
    DrawLoadingPicture();
    EXPECT_EQ(ScreenPixel(20, 20), RGB(255, 0, 0)) << "drawn and presented at once";
}
