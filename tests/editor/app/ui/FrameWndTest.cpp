/*
 * Runs the editor's real start-up, frame window and exit, and the check of a stored sheet rate,
 * each on a fresh sample copy of a project. The fixture registers the frame class before a test
 * and afterwards clears the process-wide state: windows, sheet slot, message queue and keyboard
 * hook. Sheets end while messages go through the registry's filter, so a test has to run PumpUntil
 * with the matching manager before it can expect a sheet's slot to be null.
 */
#include "editor/app/FrameWnd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Hook.h"
#include "common/Log.h"
#include "editor/app/EditorApp.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/SheetRate.h"
#include "project/DataPaths.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogWatchdog.h"

namespace {

// Dispatches this thread's messages through the registry's filter until the condition holds.
bool PumpUntil(bool (*done)(), DWORD nTimeoutMs, cDlgManager* lpManager)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit message is taken and dropped, so it neither ends the wait nor stays for a
            // later look at the queue.
            if (msg.message == WM_QUIT)
                continue;
            if (lpManager && lpManager->PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > nTimeoutMs)
            return false;
        // Sleeps until input comes, but at most 10 ms, since the condition may change without a
        // message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

bool LogHas(const std::string& path, const std::string& prefix)
{
    for (const std::string& line : ReadFileLines(path))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

class EditorWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        g_hInstance = GetModuleHandleA(nullptr);
        ASSERT_NE(RegisterFrameClass(g_hInstance), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions();
        if (g_hMainWnd)
            DestroyWindow(g_hMainWnd);
        g_FrameWnd.DeleteMainWnd();
        delete g_FrameWnd.SheetRateSlot();
        g_FrameWnd.SheetRateSlot() = nullptr;
        MSG msg;
        // Empties the queue, a posted quit message included, so that the next test starts without
        // leftovers.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(g_hMainWnd, nullptr);
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM) -> BOOL {
                char cls[64] = "";
                GetClassNameA(h, cls, sizeof cls);
                if (lstrcmpiA(cls, "IME") != 0) {
                    ADD_FAILURE() << "window left behind, class " << cls;
                    DestroyWindow(h);
                }
                return TRUE;
            },
            0);
        // Fails while a window of the class exists, so it must follow the clean-up above.
        EXPECT_NE(UnregisterClassA(kFrameClassName, g_hInstance), 0);
        EXPECT_FALSE(IsKeyboardHooked());
        // Removed even after a failed check, so one test's hook doesn't reach the next.
        UnhookKeyboard();
    }
    cDialogWatchdog m_Watchdog{30000};
};

} // namespace

TEST_F(EditorWindow, StartUpOpensTheFrameOffScreenAndClosesOnConfirmation)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    const std::string log = project.Path() + "Report_Editor.txt";
    ASSERT_EQ(CreateReportLog(log.c_str()), 1);
    cBoxRecorder boxes;
    ASSERT_TRUE(AppInit());
    EXPECT_EQ(boxes.Count(), 0u);

    HWND hFrame = FindWindowA(kFrameClassName, "ケストレル");
    ASSERT_NE(hFrame, nullptr);
    EXPECT_EQ(hFrame, g_hMainWnd);
    EXPECT_TRUE(g_FrameWnd.IsCreated());
    // Placing the frame counts as an activation: the loop runs its idle step.
    EXPECT_EQ(g_AppActive, 1);
    RECT rc;
    GetWindowRect(hFrame, &rc);
    EXPECT_EQ(rc.left, 9999);
    EXPECT_EQ(rc.top, 9999);
    EXPECT_TRUE(LogHas(log, "Sheet Rate = ("));
    // The stage editor main window follows the frame and owns the measuring sheet, which was asked
    // to close; the loop's filter ends it.
    ASSERT_NE(g_MainWnd, nullptr);
    EXPECT_EQ(g_MainWnd, g_FrameWnd.GetMainWnd());
    EXPECT_TRUE(IsWindowVisible(g_MainWnd->GetHwnd()));
    EXPECT_TRUE(PumpUntil([] { return g_MainWnd->SheetRateSlot() == nullptr; }, 3000, &g_DlgManager));

    // The game's notifications: only code 0 lets the next test play start.
    const struct
    {
        ULONG_PTR code;
        int nRunning;
    } notes[] = {{1, 1}, {7, 1}, {0, 0}};
    // Set once for all rows: codes 1 and 7 must leave it at 1 and code 0 then clears it, so the
    // row with 0 has to stay last.
    g_TestPlayRunning = 1;
    for (const auto& note : notes) {
        SCOPED_TRACE(note.code);
        DWORD value = 1;
        COPYDATASTRUCT cds{note.code, sizeof(value), &value};
        // Sent, not posted: the frame has handled it on return, so the flag can be read at once
        // and the data may live on the stack.
        SendMessageA(hFrame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        EXPECT_EQ(g_TestPlayRunning, note.nRunning);
    }

    // Esc asks the quit question; No keeps the editor.
    boxes.Answer(IDNO);
    SendMessageA(hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
    // The condition never holds, so this simply pumps for about 100 ms and lets anything that Esc
    // posted run.
    PumpUntil([] { return false; }, 100, &g_DlgManager);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "終了しますか？\n");
    EXPECT_EQ(boxes.Last().caption, "終了確認");
    EXPECT_TRUE(IsWindow(hFrame));

    // Yes destroys the frame, which ends the loop with 0.
    boxes.Answer(IDYES);
    SendMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hFrame));
    EXPECT_EQ(g_hMainWnd, nullptr);
    MSG msg;
    // Taken straight from the queue, because PumpUntil would drop it; wParam carries the exit
    // code.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);

    AppExit();
    cEditConfig saved;
    ASSERT_EQ(saved.LoadFromPath(g_PathEditConfig), 1);
    EXPECT_EQ(saved.m_nNewPaletteChoice, 1);
    EXPECT_EQ(saved.m_strConvOutput, "bmp\\convert");
    EXPECT_TRUE(FileExists(g_PathSheetSize));
}

TEST_F(EditorWindow, StoredSheetRateIsTakenOnlyUnderTheSameSystem)
{
    struct Row
    {
        const char* lpLabel;
        int nHeightDelta;
        bool bOldVersion;
        bool bTrusted;
    };
    // Each untrusted row differs from the running system or the file version in one point, so a
    // refusal has one cause.
    const Row rows[] = {
        {"same system", 0, false, true},
        {"other font height", 1, false, false},
        {"measured by version 873", 0, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cSampleCopy project;
        ASSERT_TRUE(project.Ready());
        const std::string log = project.Path() + "Report_Editor.txt";
        ASSERT_EQ(CreateReportLog(log.c_str()), 1);
        ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));

        const SheetSystemFacts facts = CurrentSheetSystemFacts();
        cSheetSize stored;
        stored.m_nOsMajor = facts.nOsMajor;
        stored.m_nOsMinor = facts.nOsMinor;
        stored.m_strFontFace = facts.fontFace;
        stored.m_nFontWidth = facts.nFontWidth;
        stored.m_nFontHeight = facts.nFontHeight + row.nHeightDelta;
        stored.m_dScaleX = 1.25;
        stored.m_dScaleY = 0.75;
        ASSERT_EQ(stored.SaveToPath(g_PathSheetSize), 1);
        if (row.bOldVersion) {
            std::string bytes = ReadFileBytes(g_PathSheetSize);
            // The first four bytes hold the version, low byte first: 0x69 + 3 * 256 = 105 + 768 =
            // 873. The explicit length keeps the two zero bytes, at which a plain literal would
            // end.
            bytes.replace(0, 4, std::string("\x69\x03\0\0", 4)); // 873
            ASSERT_TRUE(WriteFileBytes(g_PathSheetSize, bytes));
        }

        cDlgManager manager;
        cPropSheet* lpSheet = nullptr;
        EXPECT_EQ(CheckSheetRate(nullptr, &lpSheet, &manager), row.bTrusted ? 1 : 0);
        EXPECT_EQ(LogHas(log, "Sheet Rate : OK"), row.bTrusted);
        cSheetSize saved;
        ASSERT_EQ(saved.LoadFromPath(g_PathSheetSize), 1);
        // In the font height row this proves a rewrite: the file was stored one higher than the
        // system's value.
        EXPECT_EQ(saved.m_nFontHeight, facts.nFontHeight);
        if (row.bTrusted) {
            EXPECT_EQ(lpSheet, nullptr);
            EXPECT_DOUBLE_EQ(GetDlgUnitRateHorz(), 1.25);
            EXPECT_DOUBLE_EQ(GetDlgUnitRateVert(), 0.75);
        } else {
            // Measured anew from a sheet of the reference page, and stored.
            ASSERT_NE(lpSheet, nullptr);
            EXPECT_GT(GetDlgUnitRateHorz(), 0.5);
            EXPECT_LT(GetDlgUnitRateHorz(), 2.0);
            EXPECT_DOUBLE_EQ(saved.m_dScaleX, GetDlgUnitRateHorz());
            EXPECT_DOUBLE_EQ(saved.m_dScaleY, GetDlgUnitRateVert());
            // PumpUntil takes a plain function pointer, so its lambda can't capture; the static
            // carries the address of this row's lpSheet and is set anew for each untrusted row.
            static cPropSheet** s_lpSlot;
            s_lpSlot = &lpSheet;
            EXPECT_TRUE(PumpUntil([] { return *s_lpSlot == nullptr; }, 3000, &manager));
            // Does nothing after a successful wait, which left the pointer null; after a timeout
            // it frees the sheet.
            delete lpSheet;
        }
        // The page's keyboard hook stays until the editor's exit removes it.
        UnhookKeyboard();
    }
}
