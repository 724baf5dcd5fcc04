// The screen colour at 8 bits tints the DirectDraw palette. The plain test desktop has no 8-bit
// mode, so the launcher test starts this executable again inside a Wine virtual desktop, runs the
// ScreenTintInDesktop suite there and reads its result; outside it that suite skips itself.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/display/Display.h"
#include "game/display/Palette.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "tests/game/display/ui/DisplayDeviceTest.h"
#include "tests/support/BoxRecorder.h"

namespace
{
const char kInDesktopVar[] = "KESTREL_TINT_IN_DESKTOP";

bool InVirtualDesktop()
{
    const char* lpValue = std::getenv(kInDesktopVar);
    return lpValue && std::strcmp(lpValue, "1") == 0;
}

TEST(ScreenTintDesktop, RunInsideAWineVirtualDesktop)
{
    if (InVirtualDesktop())
        GTEST_SKIP() << "already inside the virtual desktop";
    char szSelf[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, szSelf, sizeof(szSelf)), 0u);
    cTempDir dir;
    const std::string xml = dir.File("desktop.xml");
    std::string command = "explorer.exe /desktop=KestrelTint" + std::to_string(GetCurrentProcessId()) +
                          ",1024x768 \"" + szSelf + "\" --gtest_filter=ScreenTintInDesktop.* \"--gtest_output=xml:" +
                          xml + "\"";
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    // The desktop and the run inside it belong to one job, so a run that does not end is ended
    // with everything it started instead of holding the test's output open.
    HANDLE hJob = CreateJobObjectA(nullptr, nullptr);
    SetEnvironmentVariableA(kInDesktopVar, "1");
    const BOOL bStarted = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                         nullptr, &si, &pi);
    SetEnvironmentVariableA(kInDesktopVar, nullptr);
    ASSERT_TRUE(bStarted) << command;
    if (hJob)
        AssignProcessToJobObject(hJob, pi.hProcess);
    ResumeThread(pi.hThread);
    const DWORD dwWait = WaitForSingleObject(pi.hProcess, 120000);
    if (dwWait != WAIT_OBJECT_0) {
        if (hJob)
            TerminateJobObject(hJob, 1);
        TerminateProcess(pi.hProcess, 1);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    if (hJob)
        CloseHandle(hJob);
    ASSERT_EQ(dwWait, WAIT_OBJECT_0) << "the virtual desktop run did not end";
    const std::string result = ReadFileBytes(xml);
    ASSERT_NE(result.find("<testsuites tests=\""), std::string::npos) << "no result from " << command;
    EXPECT_EQ(result.find("<testsuites tests=\"0\""), std::string::npos);
    EXPECT_EQ(result.find("<failure"), std::string::npos) << result;
}

class ScreenTintInDesktop : public DisplayDeviceTest
{
protected:
    void SetUp() override
    {
        if (!InVirtualDesktop())
            GTEST_SKIP() << "runs inside the virtual desktop only";
        DisplayDeviceTest::SetUp();
        m_lpBoxes.reset(new cBoxRecorder());
    }
    void TearDown() override
    {
        if (!InVirtualDesktop())
            return;
        DisplayDeviceTest::TearDown();
        for (const RecordedBox& box : m_lpBoxes->Boxes())
            ADD_FAILURE() << "box: " << box.text;
        m_lpBoxes.reset();
    }

    static cEdCmd Change(int r, int g, int b, int nPercent, int bRestore, int nTime, int bFlash, int nCount)
    {
        cEdCmd cmd;
        cmd.m_vParams.assign(8, 0);
        const int p[8] = {r, g, b, nPercent, bRestore, nTime, bFlash, nCount};
        for (int i = 0; i < 8; ++i)
            cmd.m_vParams[i] = p[i];
        return cmd;
    }

    // The palette the display shows, entry n (red, green, blue).
    static std::string Shown(int n)
    {
        PALETTEENTRY shown[256];
        if (!lpDDPalette || lpDDPalette->GetEntries(0, 0, 256, shown) != DD_OK)
            return "none";
        return std::to_string(shown[n].peRed) + "," + std::to_string(shown[n].peGreen) + "," +
               std::to_string(shown[n].peBlue);
    }

    // Every box is answered (a failing display start must not wait for a person) and reported.
    std::unique_ptr<cBoxRecorder> m_lpBoxes;
};

TEST_F(ScreenTintInDesktop, TheTintBlendsThePaletteAndRestoresIt)
{
    ASSERT_TRUE(Start(0, 8, 0));
    for (int n = 0; n < 256; ++n) {
        g_Palette[n] = PALETTEENTRY{static_cast<BYTE>(n), 100, static_cast<BYTE>(255 - n), 0};
        g_BasePalette[n] = g_Palette[n];
    }
    ASSERT_EQ(lpDDPalette->SetEntries(0, 0, 256, g_BasePalette), DD_OK);
    cStageScene scene;
    scene.m_scrColor.Reset();

    // A red tint to 100 % over one tenth (6 frames): held frames leave the palette alone.
    scene.m_scrColor.Set(Change(255, 0, 0, 100, 0, 1, 0, 0));
    scene.ScreenFlash(1);
    EXPECT_EQ(Shown(40), "40,100,215");
    EXPECT_EQ(scene.m_scrColor.m_nCounter, 0);
    scene.ScreenFlash(0);
    EXPECT_EQ(Shown(40), "40,100,215") << "the first frame is untinted";
    for (int f = 0; f < 3; ++f)
        scene.ScreenFlash(0);
    // Level 127 of 255: (255 x 129 + 40 x 127) >> 8 and so on.
    EXPECT_EQ(Shown(40), "148,49,106");
    for (int f = 0; f < 3; ++f)
        scene.ScreenFlash(0);
    EXPECT_EQ(Shown(40), "255,0,0");
    EXPECT_EQ(scene.m_scrColor.m_bActive, 0) << "the palette keeps the final tint";

    // A restore of time 0 gives the game palette back at once.
    scene.m_scrColor.Set(Change(0, 0, 0, 0, 1, 0, 0, 0));
    ASSERT_EQ(scene.m_scrColor.m_bActive, 1);
    scene.ScreenFlash(0);
    EXPECT_EQ(Shown(40), "40,100,215");
    EXPECT_EQ(scene.m_scrColor.m_bActive, 0);

    // Two flashes of two tinted frames (levels 255 and 127) and an untinted one.
    scene.m_scrColor.Set(Change(0, 0, 255, 100, 0, 0, 1, 2));
    scene.m_scrColor.m_nFrames = 2;
    std::string shown;
    for (int f = 0; f < 6; ++f) {
        scene.ScreenFlash(0);
        shown += Shown(200) + " ";
    }
    EXPECT_EQ(shown, "200,100,55 99,49,155 200,100,55 200,100,55 99,49,155 200,100,55 ");
    EXPECT_EQ(scene.m_scrColor.m_bActive, 0);
}
} // namespace
