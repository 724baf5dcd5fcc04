#pragma once
// The main-window fixture of the editor's window tests: a sample project copy as the current
// folder, the editor started as AppInit starts it, and a stage opened in a fresh main window;
// every window, box and dialog is checked at the end of each test.
#include "editor/app/stage/MainWnd.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/DlgManager.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/EditorApp.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/DataWnd.h"
#include "project/DataPaths.h"
#include "project/Inherit.h"
#include "project/Stage.h"
#include "resources/EditorResource.h"
#include "resources/Resource.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogWatchdog.h"
#include "tests/support/WaitScale.h"

namespace {

[[maybe_unused]] bool Pump(const std::function<bool()>& done, DWORD nTimeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT || g_DlgManager.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start > nTimeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

[[maybe_unused]] void PumpFor(DWORD nMs)
{
    Pump([] { return false; }, nMs);
}

[[maybe_unused]] COLORREF Pixel(const cBitmap& bmp, int x, int y)
{
    GdiFlush();
    const std::uint8_t* p = bmp.Bits() + y * bmp.Pitch() + x * 4;
    return RGB(p[2], p[1], p[0]);
}

// The commands that reach the main window, recorded in front of its own procedure and kept from
// it (their actions open dialogs and start programs).
std::vector<UINT> s_Commands;
[[maybe_unused]] LRESULT CALLBACK RecordCommands(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (uMsg == WM_COMMAND) {
        s_Commands.push_back(LOWORD(wParam));
        return 0;
    }
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

[[maybe_unused]] void Key(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof(INPUT));
}

// A key pressed and released as a user types it, with Ctrl held around it when asked.
[[maybe_unused]] void PressKey(WORD vk, bool bCtrl)
{
    if (bCtrl)
        Key(VK_CONTROL, false);
    Key(vk, false);
    Key(vk, true);
    if (bCtrl)
        Key(VK_CONTROL, true);
}

class MainWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Project.Ready());
        SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V);
        g_hInstance = GetModuleHandleA(nullptr);
        ASSERT_NE(RegisterFrameClass(g_hInstance), 0);
        const std::string log = m_Project.Path() + "Report_Editor.txt";
        ASSERT_EQ(CreateReportLog(log.c_str()), 1);
        ASSERT_TRUE(AppInit());
        ASSERT_NE(g_MainWnd, nullptr);
        EXPECT_TRUE(Pump([] { return g_MainWnd->SheetRateSlot() == nullptr; }, 3000));
    }
    void TearDown() override
    {
        if (g_hMainWnd)
            DestroyWindow(g_hMainWnd);
        g_FrameWnd.DeleteMainWnd();
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(g_MainWnd, nullptr);
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions();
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
        EXPECT_NE(UnregisterClassA(kFrameClassName, g_hInstance), 0);
        UnhookKeyboard();
        g_StageDoc.Reset();
        g_StageDoc.m_Undo.Clear();
        g_EditCursor.Reset();
        g_TestPlayRunning = 0;
    }

    // A w x h stage held open under the path, with a history of three steps, shown in a new main
    // window (the stage switch of the frame).
    cMainWnd* OpenStage(int w, int h, const std::function<void()>& fill = nullptr)
    {
        g_Stage.ResetToDefault();
        g_Stage.SetSize(w, h, 0, 0);
        g_Stage.m_nUndoCount = 3;
        if (fill)
            fill();
        g_StageDoc.g_StageOpen = 1;
        g_StageDoc.m_strPath = "data\\stgk\\Test.stgk";
        SetupStageUndo();
        SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
        return g_MainWnd;
    }

    static void Command(UINT nId) { SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0); }

    // A stage file of the project (its path inside it) opened with Ctrl+O, its dialog answered with
    // the file; true once the main window shows it.
    bool OpenStageFile(const char* lpPath)
    {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + lpPath);
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(IDM_STAGE_OPEN_KEY);
        return Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, ScaledWait(5000)) &&
               g_StageDoc.g_StageOpen == 1;
    }

    static UINT MenuState(UINT nId) { return GetMenuState(g_MainWnd->GetMenuHandle(), nId, MF_BYCOMMAND); }

    cSampleCopy m_Project;
    cDialogWatchdog m_Watchdog{60000};
};

// The data window of a default record (kind: block, character or item) opened with its button on
// the project options' first page; the slot it sits in (null when it did not open).
[[maybe_unused]] cPropSheet** OpenDefaultRecordWindow(HWND hGeneral, int nKind)
{
    static const int kButtons[] = {IDC_PO_DEF_BLOCK, IDC_PO_DEF_CHARA, IDC_PO_DEF_ITEM};
    SendDlgItemMessageA(hGeneral, kButtons[nKind], BM_CLICK, 0, 0);
    cPropSheet** lpSlot = DataOwnerSlot(nKind, kEditProjectDefault);
    return lpSlot && *lpSlot && (*lpSlot)->GetHwnd() ? lpSlot : nullptr;
}

// One undo step of the stage, as an edit takes it: block n placed at (x, y). With bSaved the stage
// is then saved (unmarked), the history kept.
[[maybe_unused]] void TakeUndoStep(int x, int y, int n, bool bSaved)
{
    BeginStageEdit(kUndoAll);
    g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).m_sGraphicNo = static_cast<int16_t>(n);
    EndStageEdit();
    if (bSaved)
        g_StageDoc.g_StageModified = 0;
}

[[maybe_unused]] cEdChara Player()
{
    cEdChara chara;
    chara.m_sGraphicNo = 1;
    chara.m_byOperation = cEdChara::kOperationPlayer;
    return chara;
}

} // namespace
