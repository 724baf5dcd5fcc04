// The display's start and end on both paths, in a real window under Xvfb.
#include <cstring>

#include "game/display/DisplayReport.h"
#include "game/display/Scene.h"
#include "game/display/SurfaceLock.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"

namespace {

using DisplayStart = DisplayDeviceTest;

// Start fills in a depth of 32 and window mode 1, so this is the plain windowed case. One start
// sets up one path only: the Direct3D context exists and the DirectDraw one stays null.
TEST_F(DisplayStart, Direct3DWindowAt32Bits)
{
    ASSERT_TRUE(Start(1));
    EXPECT_EQ(g_DisplayReady, 1);
    ASSERT_NE(g_D3DContext, nullptr);
    EXPECT_EQ(g_DDContext, nullptr);
    EXPECT_EQ(g_Display.nBytesPerPixel, 4);

    // Shifts 16, 8, 0 and 24 with maxima of 255 describe a pixel 0xAARRGGBB. The comparison covers
    // the whole record, so a field added to PixelLayout is compared too and needs its value here.
    const PixelLayout expected = {16, 8, 0, 24, 255, 255, 255, 255};
    EXPECT_EQ(0, std::memcmp(&g_TexLayout, &expected, sizeof(expected)));

    EXPECT_STREQ(g_BackBufferSD.szName, "BackBuffer");
    ASSERT_NE(g_BackBufferSD.lpDT, nullptr);
    EXPECT_EQ(g_BackBufferSD.lpDT->nId, 0);
    EXPECT_EQ(g_BackBufferSD.lpDT->bRenderTarget, 1);
    EXPECT_NE(g_BackBufferSD.lpDT->lpSurface, nullptr);
    EXPECT_EQ(g_BackBufferSD.nWidth, 640);
    EXPECT_EQ(g_BackBufferSD.nHeight, 480);
    // The ASSERT on lpDT ends the test before the lines below it would read through a null
    // pointer.
    for (const DDSURFACEDATA* lpSD : {&g_VirBackBufferSD, &g_WorkSD}) {
        SCOPED_TRACE(lpSD->szName);
        EXPECT_EQ(lpSD->nWidth, 640);
        EXPECT_EQ(lpSD->nHeight, 480);
        ASSERT_NE(lpSD->lpDT, nullptr);
        EXPECT_EQ(lpSD->lpDT->bRenderTarget, 1);
        EXPECT_NE(lpSD->lpDT->lpSystemSurface, nullptr);
    }
    EXPECT_STREQ(g_VirBackBufferSD.szName, "VirBackBuffer");
    EXPECT_STREQ(g_WorkSD.szName, "WorkSD");
    // Ids are handed out in order of creation: back buffer 0, virtual back buffer 1, work surface
    // 2, so the next is 3. The surface list still counts two entries, not three.
    EXPECT_EQ(g_VirBackBufferSD.lpDT->nId, 1);
    EXPECT_EQ(g_WorkSD.lpDT->nId, 2);
    EXPECT_EQ(g_D3DContext->m_nNextId, 3);
    EXPECT_EQ(g_D3DSurfaceList.size(), 2u);
    EXPECT_EQ(g_D3DContext->m_dwAlphaOp, static_cast<DWORD>(D3DTOP_SELECTARG1));
    EXPECT_EQ(g_D3DContext->m_lpRestTarget, &g_VirBackBufferSD);

    const std::string report = ReportText();
    EXPECT_NE(report.find("VSync : 0"), std::string::npos);
    EXPECT_NE(report.find("X8R8G8B8"), std::string::npos);
    EXPECT_NE(report.find("Device HAL-"), std::string::npos);
}

// A failed Direct3D start leaves its object and context; the release takes exactly those, and the
// DirectDraw start that follows succeeds.
TEST_F(DisplayStart, Direct3DRefusesOtherDepthsThenDirectDrawStarts)
{
    // D3DInit is called directly here, not through DDInit, so the test sets the depth in g_Display
    // itself. Each round must release before the next one, since the refused start leaves lpD3D
    // and the context behind.
    for (int nBpp : {24, 8}) {
        SCOPED_TRACE(nBpp);
        g_Display.nBpp = nBpp;
        EXPECT_EQ(D3DInit(m_hWnd, 640, 480, nBpp, 1), 0);
        EXPECT_NE(g_D3DContext, nullptr);
        EXPECT_NE(lpD3D, nullptr);
        EXPECT_EQ(lpDevice, nullptr);
        DDRelease();
        EXPECT_EQ(g_D3DContext, nullptr);
        EXPECT_EQ(lpD3D, nullptr);
    }
    // The same refusal through DDInit: the start reports false and the ready flag stays 0.
    EXPECT_FALSE(Start(1, 24));
    EXPECT_EQ(g_DisplayReady, 0);
    DDRelease();

    ASSERT_TRUE(Start(0));
    EXPECT_EQ(g_DisplayReady, 1);
    ASSERT_NE(g_DDContext, nullptr);
    EXPECT_EQ(g_D3DContext, nullptr);
    ASSERT_NE(g_PrimarySD.lpDDS, nullptr);
    EXPECT_NE(g_PrimarySD.lpDDS->lpSurface, nullptr);
    EXPECT_STREQ(g_BackBufferSD.szName, "BackBuffer");
    EXPECT_EQ(g_BackBufferSD.nWidth, 640);
    EXPECT_EQ(g_BackBufferSD.nHeight, 480);
    EXPECT_EQ(g_DDWorkSD.nMemoryType, DDMEMORYTYPE_SYSTEM);
    EXPECT_NE(lpDDClipper, nullptr);
    EXPECT_NE(lpDDPalette, nullptr);
    // The desktop is deeper than 8 bits: the layout comes from its masks.
    EXPECT_GT(g_DesktopBpp, 8);
    // Red sits in bits 16 to 23. An alpha maximum of 0 means the desktop format has no alpha bits,
    // unlike the Direct3D layout with its 255.
    EXPECT_EQ(g_TexLayout.nRedShift, 16);
    EXPECT_EQ(g_TexLayout.nRedMax, 255);
    EXPECT_EQ(g_TexLayout.nAlphaMax, 0);
    RECT rc;
    GetClientRect(m_hWnd, &rc);
    // GetClientRect gives a rectangle starting at 0, so rc.right is the client width. Only widths
    // are compared, because g_ScreenRect may start elsewhere.
    EXPECT_EQ(g_ScreenRect.right - g_ScreenRect.left, rc.right);

    // A second DirectDraw start releases the first.
    ASSERT_TRUE(Start(0));
    EXPECT_NE(g_DDContext, nullptr);
}

// Mode 2 is neither full screen (0) nor window (1). Unlike a refused Direct3D start, this one
// leaves no context or DirectDraw object, even before DDRelease runs.
TEST_F(DisplayStart, DirectDrawWindowModeOtherThanZeroOrOneFails)
{
    EXPECT_FALSE(Start(0, 32, 2));
    EXPECT_EQ(g_DDContext, nullptr);
    EXPECT_EQ(lpDD, nullptr);
    EXPECT_EQ(g_DisplayReady, 0);
}

// Full screen at 640 x 480 is not offered by the plain 1024 x 768 desktop: the start fails cleanly
// and leaves only what the release takes.
TEST_F(DisplayStart, FullScreenUnavailableFailsCleanly)
{
    // The capture has to exist before the start, or the error line would be missed.
    cErrorLogCapture log;
    if (Start(0, 32, 0)) {
        SUCCEED() << "this desktop offers 640 x 480";
        return;
    }
    EXPECT_TRUE(log.Has("SETDISPLAYMODE_ERR"));
    DDRelease();
    // Direct3D accepts 32 bits in a window, so it is the full-screen mode that is refused here.
    EXPECT_FALSE(Start(1, 32, 0));
}

TEST_F(DisplayStart, ReportLinesOnBothPaths)
{
    ASSERT_TRUE(Start(0));
    ASSERT_EQ(WriteDisplayReport(1), 1);
    std::string report = ReportText();
    EXPECT_NE(report.find("Mode : Window\r\nBpp : 32\r\nVRAM Total : "), std::string::npos) << report;
    const size_t nFree = report.find("VRAM Free : ");
    ASSERT_NE(nFree, std::string::npos);
    // In a line such as "VRAM Free : 12.345MB" the dot is followed by three digits, so the unit
    // begins four characters after the dot.
    const size_t nDot = report.find('.', nFree);
    EXPECT_EQ(report.compare(nDot + 4, 2, "MB"), 0) << "three decimals";
    EXPECT_NE(report.find("RR : "), std::string::npos);
    DWORD dwFree = 0, dwTotal = 0;
    GetVideoMemory(&dwFree, &dwTotal);
    EXPECT_LE(dwFree, dwTotal);

    DDRelease();
    ASSERT_TRUE(Start(1));
    ASSERT_EQ(WriteDisplayReport(1), 1);
    report = ReportText();
    EXPECT_NE(report.find("TextureMem : "), std::string::npos);
    // The search compares bytes, so the katakana must be encoded here as the report encodes it.
    EXPECT_NE(report.find("---デバイス0\r\nDescription : "), std::string::npos);
    EXPECT_NE(report.find("TextureMaxSize : ("), std::string::npos);
    EXPECT_NE(report.find("AU-SU"), std::string::npos);
    EXPECT_NE(report.find("WR-TE"), std::string::npos);
    // Both variables still hold the DirectDraw figures, so the zeros show that the call writes
    // them on the Direct3D path too.
    GetVideoMemory(&dwFree, &dwTotal);
    EXPECT_EQ(dwFree, 0u);
    EXPECT_EQ(dwTotal, 0u);
}

TEST_F(DisplayStart, ScenesAndRenderTargets)
{
    ASSERT_TRUE(Start(1));
    // Begins are not counted: after two of them a single D3DEndScene closes the scene.
    EXPECT_EQ(D3DBeginScene(), 1);
    EXPECT_EQ(D3DBeginScene(), 1) << "an open scene is reused";
    EXPECT_EQ(g_D3DContext->m_bSceneOpen, 1);
    D3DEndScene();
    EXPECT_EQ(g_D3DContext->m_bSceneOpen, 0);

    EXPECT_EQ(D3DSetRenderTarget(0, &g_WorkSD), 1);
    EXPECT_EQ(D3DSetRenderTarget(0, &g_BackBufferSD), 1);
    DDSURFACEDATA loaded;
    ClearSurfaceRecord(&loaded);
    const std::string file = Fixture("a.bmp", SolidBmp(8, 8, 24, {1, 2, 3}));
    // This loader returns 0 for success, the reverse of D3DSetRenderTarget.
    ASSERT_EQ(DDCreateSurfaceFromFile(&loaded, file.c_str(), 0, 32, 0, 0, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(D3DSetRenderTarget(0, &loaded), 0) << "a loaded picture is no render target";

    // The pointer is passed in and out: with redirection on, the back buffer's record is replaced
    // by the virtual one. The rest target is always the other of the two, so it changes with the
    // switch.
    DDSURFACEDATA* lpSD = &g_BackBufferSD;
    EXPECT_EQ(DDRedirectBackBuffer(&lpSD), 0);
    DDUseVirBackBuffer(1);
    EXPECT_EQ(g_D3DContext->m_lpRestTarget, &g_BackBufferSD);
    EXPECT_EQ(DDRedirectBackBuffer(&lpSD), 1);
    EXPECT_EQ(lpSD, &g_VirBackBufferSD);
    DDUseVirBackBuffer(0);
    EXPECT_EQ(g_D3DContext->m_lpRestTarget, &g_VirBackBufferSD);
    // The record is a local that no fixture list holds, so it is released here, while the display
    // still exists.
    DDReleaseSurface(&loaded);
}

} // namespace
