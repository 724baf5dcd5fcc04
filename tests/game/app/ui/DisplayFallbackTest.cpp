// The game's display start when Direct3D cannot make its device: CreateDevice is refused through
// the start's hook and the display must end on DirectDraw at the depth System.ini asked for.
#include "game/app/GameInit.h"

#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"

namespace {

HRESULT RefuseDevice(HRESULT)
{
    return D3DERR_NOTAVAILABLE;
}

class DisplayFallback : public DisplayDeviceTest
{
protected:
    void TearDown() override
    {
        SetCreateDeviceHook(nullptr);
        g_SystemIni = m_SavedIni;
        g_Windowed = m_nSavedWindowed;
        DisplayDeviceTest::TearDown();
    }
    cSystemIni m_SavedIni = g_SystemIni;
    int m_nSavedWindowed = g_Windowed;
};

TEST_F(DisplayFallback, RefusedDirect3DDeviceEndsOnDirectDrawAtTheSameDepth)
{
    SetCreateDeviceHook(RefuseDevice);
    g_Windowed = 1;
    g_SystemIni.m_nDirect3D = 1;
    g_SystemIni.m_nBpp = 32;
    g_SystemIni.m_nVSync = 0;
    ASSERT_TRUE(OpenDisplay(m_hWnd, SW_SHOWNORMAL));
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 0);
    EXPECT_EQ(g_D3DContext, nullptr);
    EXPECT_EQ(lpDevice, nullptr);
    EXPECT_NE(g_DDContext, nullptr);
    EXPECT_NE(lpDD, nullptr);
    EXPECT_EQ(g_Display.nBpp, 32);
}

} // namespace
