#pragma once
// A 640 x 480 game window for the display tests, and a fixture that releases the display and the
// window after each test and checks that no context is left.
#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/display/Surface.h"
#include "tests/support/TempDir.h"

class DisplayDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateReportLog(m_Dir.File("Report_Game.txt").c_str()));
        m_hWnd = CreateWindowExA(0, "STATIC", "game", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        std::memset(g_Palette, 0, sizeof(g_Palette));
        g_ColorKey = 0;
    }
    void TearDown() override
    {
        DDRelease();
        EXPECT_EQ(g_D3DContext, nullptr);
        EXPECT_EQ(g_DDContext, nullptr);
        EXPECT_EQ(lpDevice, nullptr);
        EXPECT_EQ(lpDD, nullptr);
        EXPECT_TRUE(g_D3DSurfaceList.empty());
        g_DisplayReady = 0;
        DestroyWindow(m_hWnd);
    }

    bool Start(int bUseD3D, int nBpp = 32, int nWindowMode = 1)
    {
        return DDInit(bUseD3D, m_hWnd, 640, 480, nBpp, 0, nWindowMode, 1, 60, 0, nullptr, nullptr, 0, 0);
    }
    // A file in the test's folder holding the bytes.
    std::string Fixture(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_Dir.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    std::string ReportText() { return ReadFileBytes(m_Dir.File("Report_Game.txt")); }

    cTempDir m_Dir;
    HWND m_hWnd = nullptr;
};
