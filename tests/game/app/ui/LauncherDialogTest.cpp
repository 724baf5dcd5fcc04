/*
 * Checks the launcher dialog and the start-up step that opens it. RunLauncherStep blocks the test
 * thread while the dialog is open, so a second thread, cWatcher, finds the dialog, fills a Seen
 * record and then presses the controls. The watcher must be created before the step runs and
 * joined before its findings are read. LauncherWindow resets the shared globals and the boot file
 * before each of its tests, and checks afterwards that no window is left. The tests then compare
 * the step's result, g_SystemIni.m_nDirect3D, g_BootData and the bytes on disk.
 */
#include "game/app/LauncherDialog.h"

#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/Hook.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/app/BootData.h"
#include "game/app/GameGlobals.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "resources/GameResource.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogWatchdog.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace {
// What the watcher saw of the open launcher.
struct Seen
{
    RECT rc = {0, 0, 0, 0};
    POINT cursor = {0, 0};
    std::string title;
    // BM_GETCHECK never returns -1, so a launcher that was not read cannot pass for one with an
    // unchecked button, which reads as 0.
    LRESULT d3d = -1;
    LRESULT ddraw = -1;
    LRESULT noShow = -1;
    std::string texts[5]; // group, start, cancel, note, box
    // Each text's width in its control's font, and the room the control gives it (a check box
    // less its box and the gap after it, a group box less its frame's corners), in pixels.
    int widths[5] = {};
    int rooms[5] = {};
};

// The width of the control's text in the control's font, and the room the control gives it.
void Measure(HWND hCtrl, int& nWidth, int& nRoom)
{
    char text[256] = "";
    GetWindowTextA(hCtrl, text, sizeof(text));
    HDC hDC = GetDC(hCtrl);
    // A fresh DC holds the system font, so without this the width would be measured in a font the
    // control does not draw with. The old object goes back in before the DC is released.
    HGDIOBJ hOld = SelectObject(hDC, reinterpret_cast<HFONT>(SendMessageA(hCtrl, WM_GETFONT, 0, 0)));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(hDC, text, lstrlenA(text), &size);
    SelectObject(hDC, hOld);
    ReleaseDC(hCtrl, hDC);
    nWidth = size.cx;
    RECT rc = {};
    GetClientRect(hCtrl, &rc);
    nRoom = rc.right;
    // The low style bits name a button type only for the Button class; in a static control the
    // same bits mean something else. That is why the class name is compared below before the style
    // is trusted.
    const LONG style = GetWindowLongA(hCtrl, GWL_STYLE) & BS_TYPEMASK;
    char cls[16] = "";
    GetClassNameA(hCtrl, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Button") == 0 && (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX))
        nRoom -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
    else if (lstrcmpiA(cls, "Button") == 0 && style == BS_GROUPBOX)
        nRoom -= 2 * GetSystemMetrics(SM_CXEDGE) + 8;
}

// A thread that waits for the launcher of the test thread to open, looks at it, then acts on it as
// a player would (from outside: clicks and messages) and waits for it to go.
class cWatcher
{
public:
    // Takes the id of the constructing thread as the one to search, so it must be built on the
    // thread that will run the launcher. The members declared below are all initialised before the
    // body starts the thread, so Run never sees them half set.
    explicit cWatcher(std::function<void(HWND)> act)
        : m_Act(std::move(act)), m_nThreadId(GetCurrentThreadId())
    {
        m_hThread = CreateThread(nullptr, 0, &cWatcher::Run, this, 0, nullptr);
    }
    // The thread works through a raw pointer to this object, so the object may not go before the
    // thread ends. After an explicit Stop and Join both calls are harmless repeats: Join returns
    // at once on the cleared handle.
    ~cWatcher()
    {
        Stop();
        Join();
    }
    // Ends only the search for a dialog. Once one is found, the reading, the action and the wait
    // for it to close run to their end.
    void Stop() { InterlockedExchange(&m_bStop, 1); }
    // Call this after the launcher step has returned: the wait handles no messages, while the
    // watcher's calls into the dialog need the test thread to answer them.
    void Join()
    {
        if (!m_hThread)
            return;
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    // Meaningful after Join, since the watcher thread sets the handle while it searches.
    bool Found() const { return m_hDlg != nullptr; }
    // Written by the watcher thread without a lock; read it only after Join.
    Seen seen;

private:
    static DWORD WINAPI Run(void* lpArg)
    {
        cWatcher* self = static_cast<cWatcher*>(lpArg);
        // Looks up to 1000 times with 10 ms between, so it gives up after some ten seconds if no
        // dialog appears and nobody calls Stop.
        for (int i = 0; i < 1000 && !self->m_hDlg && !self->m_bStop; ++i) {
            EnumThreadWindows(
                self->m_nThreadId,
                [](HWND h, LPARAM lp) -> BOOL {
                    char cls[16] = "";
                    GetClassNameA(h, cls, sizeof(cls));
                    // "#32770" is the system's class for dialogs, so the fixture's own game window
                    // is passed over. A dialog that is not yet visible is left for a later round.
                    // Returning FALSE ends the enumeration at the first match.
                    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(h)) {
                        reinterpret_cast<cWatcher*>(lp)->m_hDlg = h;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(self));
            if (!self->m_hDlg)
                Sleep(10);
        }
        HWND h = self->m_hDlg;
        if (!h)
            return 0;
        // Let the dialog finish opening.
        Sleep(100);
        // Everything is read before the action runs, since the action may close the dialog. The
        // messages sent here are answered on the test thread, by the message loop of the open
        // dialog.
        Seen& s = self->seen;
        GetWindowRect(h, &s.rc);
        GetCursorPos(&s.cursor);
        char buf[256];
        GetWindowTextA(h, buf, sizeof(buf));
        s.title = buf;
        s.d3d = SendDlgItemMessageA(h, IDC_LAUNCH_D3D, BM_GETCHECK, 0, 0);
        s.ddraw = SendDlgItemMessageA(h, IDC_LAUNCH_DDRAW, BM_GETCHECK, 0, 0);
        s.noShow = SendDlgItemMessageA(h, IDC_LAUNCH_NOSHOW, BM_GETCHECK, 0, 0);
        // The order must match the one noted at Seen::texts, because the tests pick texts, widths
        // and rooms by index.
        const int ids[5] = {IDC_LAUNCH_GROUP, IDC_LAUNCH_START, IDC_LAUNCH_CANCEL, IDC_LAUNCH_NOTE, IDC_LAUNCH_NOSHOW};
        for (int i = 0; i < 5; ++i) {
            GetDlgItemTextA(h, ids[i], buf, sizeof(buf));
            s.texts[i] = buf;
            Measure(GetDlgItem(h, ids[i]), s.widths[i], s.rooms[i]);
        }
        self->m_Act(h);
        // Waits up to about five seconds for the window to go, then ends anyway, so a launcher
        // that stays open does not hold Join forever.
        for (int i = 0; i < 500 && IsWindow(h); ++i)
            Sleep(10);
        return 0;
    }

    std::function<void(HWND)> m_Act;
    DWORD m_nThreadId;
    HANDLE m_hThread = nullptr;
    HWND m_hDlg = nullptr;
    volatile LONG m_bStop = 0;
};

// The player's click where the mouse is.
void ClickHere(HWND)
{
    // No position is given, so the click lands wherever the cursor already is; it starts the game
    // only if the launcher has put the cursor over its start button. Press and release go in one
    // call so that no other input comes between them.
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// The message is sent, not posted, so the control has handled one click before the next is made.
// Sequences such as radio, tick, start therefore run in order.
void Click(HWND hDlg, int nId)
{
    SendDlgItemMessageA(hDlg, nId, BM_CLICK, 0, 0);
}

// Lets g_GameWindow follow the test's window through its messages. TearDown relies on this when it
// expects GetHwnd to be null once the window is destroyed.
LRESULT CALLBACK GameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    g_GameWindow.OnMessage(hWnd, uMsg, wParam, lParam);
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// The whole expected boot file, for byte by byte comparison. In nChoice 1 is Direct3D and 0 is
// DirectDraw; nNoShow is 1 when the "do not ask" box was ticked.
std::string BootBytes(std::int32_t nChoice, std::int32_t nNoShow)
{
    return cFileBytes::File(890).U32(2).I32(nChoice).I32(nNoShow).U32(0).Str();
}

class LauncherWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateDirectoryA("user_data", nullptr);
        // A record left with the tick set would keep the launcher from opening.
        DeleteFileA(g_PathTable[kPathBoot]);
        g_BootData = cBootData();
        g_SystemIni = cSystemIni();
        // With 2 the step asks the player; the values 1, 0 and -3 are tested below and open
        // nothing.
        g_SystemIni.m_nDirect3D = 2;
        g_SystemData.m_strTitle = "テストゲーム";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &GameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "LauncherTestGame";
        // The class outlives each test, so later registrations fail because it exists already. The
        // result is ignored for that reason; the window creation below is what gets checked.
        RegisterClassA(&wc);
        // The corner at 100, 50 is the one the first fixture test hands to LauncherPosition, so
        // the two must change together.
        m_hGame = CreateWindowExA(0, "LauncherTestGame", "テストゲーム", WS_OVERLAPPEDWINDOW, 100, 50,
                                  646, 509, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(m_hGame, nullptr);
        g_hMainWnd = m_hGame;
    }
    void TearDown() override
    {
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a launcher was left open: " << m_Watchdog.EndedCaptions();
        g_hMainWnd = nullptr;
        DestroyWindow(m_hGame);
        MSG msg;
        // Handles what is still queued for this thread before the checks below count its windows.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        EXPECT_EQ(g_GameWindow.GetHwnd(), nullptr);
        int left = 0;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND h, LPARAM lp) -> BOOL {
                char cls[16] = "";
                GetClassNameA(h, cls, sizeof(cls));
                // Windows creates IME helper windows for a thread by itself, so they do not count
                // as left behind.
                if (lstrcmpiA(cls, "IME") != 0)
                    ++*reinterpret_cast<int*>(lp);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&left));
        EXPECT_EQ(left, 0) << "a window was left behind";
        EXPECT_TRUE(g_DlgManager.GetWindows().empty());
        EXPECT_FALSE(IsKeyboardHooked());
        DeleteFileA(g_PathTable[kPathBoot]);
    }

    // Runs the start-up step while a watcher acts on the launcher; what the watcher saw.
    Seen RunStep(std::function<void(HWND)> act, int* lpResult, bool* lpShown)
    {
        // Must come before the step, which does not return while the launcher is open.
        cWatcher watcher(std::move(act));
        *lpResult = RunLauncherStep();
        return Finish(watcher, lpShown);
    }
    static Seen Finish(cWatcher& watcher, bool* lpShown)
    {
        // The step has returned: a watcher still looking finds nothing more.
        watcher.Stop();
        watcher.Join();
        *lpShown = watcher.Found();
        return watcher.seen;
    }

    cDialogWatchdog m_Watchdog{10000};
    HWND m_hGame = nullptr;
};
} // namespace

// The dialog lies 133, 104 from the game window's corner: 100 + 133 = 233 and 50 + 104 = 154. The
// cursor lies 181, 198 and a fraction further: 233 + 181 = 414 and 154 + 198 = 352. The fraction
// shows only in the negative row, where -236 + 198 alone would give -38 but the expected value is
// -37.
TEST(Launcher, PlacedToCentreOnTheGameWindowWithTheCursorOverStart)
{
    struct Row
    {
        POINT game;
        POINT dialog;
        POINT cursor;
    } rows[] = {
        {{100, 50}, {233, 154}, {414, 352}},
        {{0, 0}, {133, 104}, {314, 302}},
        // Truncation toward zero: -400 + 181.9 is -218.
        {{-533, -340}, {-400, -236}, {-218, -37}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.game.x << "," << r.game.y);
        POINT d = LauncherPosition(r.game);
        POINT c = LauncherCursor(d);
        EXPECT_EQ(d.x, r.dialog.x);
        EXPECT_EQ(d.y, r.dialog.y);
        EXPECT_EQ(c.x, r.cursor.x);
        EXPECT_EQ(c.y, r.cursor.y);
    }
}

// With no stored record the launcher opens with Direct3D chosen. Starting turns the setting from 2
// into 1 and writes the record without the tick.
TEST_F(LauncherWindow, DefaultStartAsksAndAClickWhereTheCursorIsStartsWithDirect3D)
{
    int result = -1;
    bool shown = false;
    Seen seen = RunStep(&ClickHere, &result, &shown);
    ASSERT_TRUE(shown);
    POINT want = LauncherPosition({100, 50});
    EXPECT_EQ(seen.rc.left, want.x);
    EXPECT_EQ(seen.rc.top, want.y);
    // The resource decides the size (222 x 171 dialog units, more in pixels).
    EXPECT_GT(seen.rc.right - seen.rc.left, 222);
    EXPECT_GT(seen.rc.bottom - seen.rc.top, 171);
    EXPECT_EQ(seen.cursor.x, want.x + 181);
    EXPECT_EQ(seen.cursor.y, want.y + 198);
    EXPECT_EQ(seen.title, "テストゲーム");
    EXPECT_EQ(seen.d3d, BST_CHECKED);
    EXPECT_EQ(seen.ddraw, BST_UNCHECKED);
    EXPECT_EQ(seen.noShow, BST_UNCHECKED);
    EXPECT_EQ(seen.texts[1], "ゲーム開始");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 1);
    EXPECT_EQ(ReadFileBytes(g_PathTable[kPathBoot]), BootBytes(1, 0));
}

TEST_F(LauncherWindow, DirectDrawWithTheTickIsKeptAndTheNextStartAsksNothing)
{
    int result = -1;
    bool shown = false;
    RunStep(
        [](HWND h) {
            Click(h, IDC_LAUNCH_DDRAW);
            Click(h, IDC_LAUNCH_NOSHOW);
            Click(h, IDC_LAUNCH_START);
        },
        &result, &shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 0);
    EXPECT_EQ(ReadFileBytes(g_PathTable[kPathBoot]), BootBytes(0, 1));

    // The next start: the record comes from the file and no dialog opens.
    g_BootData = cBootData();
    g_SystemIni.m_nDirect3D = 2;
    // If a dialog did open, this action would close it and the test would fail on shown and result
    // instead of hanging.
    RunStep([](HWND h) { Click(h, IDC_LAUNCH_CANCEL); }, &result, &shown);
    EXPECT_FALSE(shown);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 0);
    EXPECT_EQ(ReadFileBytes(g_PathTable[kPathBoot]), BootBytes(0, 1));
}

// DirectDraw is pressed first so that the dialog differs from the defaults. The choice still being
// 1, the setting still 2 and the file still absent then prove that the press was dropped.
TEST_F(LauncherWindow, CancelAndCloseStoreNothingAndFailTheStart)
{
    struct Row
    {
        const char* label;
        std::function<void(HWND)> act;
    } rows[] = {
        {"ゲーム中止", [](HWND h) { Click(h, IDC_LAUNCH_CANCEL); }},
        {"Alt+F4", [](HWND h) { PostMessageA(h, WM_CLOSE, 0, 0); }},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.label);
        g_SystemIni.m_nDirect3D = 2;
        int result = -1;
        bool shown = false;
        // Capturing the row by reference is sound because RunStep joins the watcher before it
        // returns.
        RunStep(
            [&](HWND h) {
                Click(h, IDC_LAUNCH_DDRAW);
                r.act(h);
            },
            &result, &shown);
        EXPECT_TRUE(shown);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g_BootData.m_nDrawChoice, 1);
        EXPECT_EQ(g_SystemIni.m_nDirect3D, 2);
        EXPECT_FALSE(FileExists(g_PathTable[kPathBoot]));
    }
}

TEST_F(LauncherWindow, AChoiceThatCannotBeSavedIsToldAndTheStartGoesOn)
{
    // A file where the user_data folder should be: the choice cannot be written.
    cScopedCurrentDir dir;
    ASSERT_TRUE(WriteFileBytes("user_data", "x"));
    cBoxRecorder boxes(IDOK);
    int result = -1;
    bool shown = false;
    RunStep(
        [](HWND h) {
            Click(h, IDC_LAUNCH_DDRAW);
            Click(h, IDC_LAUNCH_START);
        },
        &result, &shown);
    ASSERT_TRUE(shown);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "user_data\\Boot.dat の保存に失敗しました！\nファイルに書き込めません。");
    EXPECT_EQ(result, 1);
    // The choice holds for this run although it could not be written.
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 0);
}

// A stored choice the launcher never writes is refused: the launcher asks as on a first start, and
// its start button keeps the refused file beside the new one and tells it once.
TEST_F(LauncherWindow, AStoredChoiceOfAnotherValueIsRefusedKeptAndAskedAgain)
{
    cScopedCurrentDir dir;
    CreateDirectoryA("user_data", nullptr);
    ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
    // 5 is neither of the two choices, 0 and 1, that the start button stores.
    ASSERT_TRUE(WriteFileBytes(g_PathTable[kPathBoot], BootBytes(5, 0)));
    cBoxRecorder boxes(IDOK);
    int result = -1;
    bool shown = false;
    Seen seen = RunStep([](HWND h) { Click(h, IDC_LAUNCH_START); }, &result, &shown);
    ASSERT_TRUE(shown);
    EXPECT_EQ(seen.d3d, BST_CHECKED);
    EXPECT_EQ(seen.ddraw, BST_UNCHECKED);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 1);
    EXPECT_EQ(ReadFileBytes(g_PathTable[kPathBoot]), BootBytes(1, 0));
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA("user_data\\Boot.damaged-*.dat", &found);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE);
    // The name is copied first because the next search call may write over found.
    const std::string kept = std::string("user_data\\") + found.cFileName;
    EXPECT_FALSE(FindNextFileA(hFind, &found)) << "one kept file";
    FindClose(hFind);
    EXPECT_EQ(ReadFileBytes(kept), BootBytes(5, 0));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "user_data\\Boot.dat は使えないファイルでした（ゲームが書かない値 m_nDrawChoice = 5）。\n上書きする前に " +
                                     kept + " として残しました。");
    DeleteFileA(g_PathTable[kPathBoot]);
}

// The file holds DirectDraw, 0, while the default in memory is 1. The choice staying at 1 shows
// that the step did not load the record, and the setting passes through unchanged.
TEST_F(LauncherWindow, SettingBelowTwoNeitherAsksNorTouchesTheFile)
{
    ASSERT_TRUE(WriteFileBytes(g_PathTable[kPathBoot], BootBytes(0, 0)));
    for (int setting : {1, 0, -3}) {
        SCOPED_TRACE(setting);
        g_SystemIni.m_nDirect3D = setting;
        int result = -1;
        bool shown = false;
        RunStep([](HWND h) { Click(h, IDC_LAUNCH_CANCEL); }, &result, &shown);
        EXPECT_FALSE(shown);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(g_SystemIni.m_nDirect3D, setting);
        EXPECT_EQ(g_BootData.m_nDrawChoice, 1);
    }
    EXPECT_EQ(ReadFileBytes(g_PathTable[kPathBoot]), BootBytes(0, 0));
}

TEST_F(LauncherWindow, EnglishSwitchReplacesTheTextsButNotTheTitleOrTheRadios)
{
    int result = -1;
    bool shown = false;
    // The Japanese run comes first to give the widths to compare with. Both runs cancel, so
    // nothing is stored that could keep the second launcher from opening.
    const Seen japanese = RunStep([](HWND h) { Click(h, IDC_LAUNCH_CANCEL); }, &result, &shown);
    ASSERT_TRUE(shown);
    g_SystemIni.m_nEnglish = 1;
    Seen seen = RunStep([](HWND h) { Click(h, IDC_LAUNCH_CANCEL); }, &result, &shown);
    ASSERT_TRUE(shown);
    // Each English text fits where the Japanese one fits: within its control, or no wider than the
    // Japanese text.
    for (int i = 0; i < 5; ++i) {
        // With a room of 100 and a Japanese width of 120, for example, an English text may be up
        // to 120 pixels wide.
        EXPECT_LE(seen.widths[i], std::max(seen.rooms[i], japanese.widths[i])) << seen.texts[i];
    }
    EXPECT_EQ(seen.texts[0], "Drawing mode");
    EXPECT_EQ(seen.texts[1], "Start");
    EXPECT_EQ(seen.texts[2], "Cancel");
    EXPECT_EQ(seen.texts[3], "Configure the detail settings at \"System.ini\".");
    EXPECT_EQ(seen.texts[4], "Do not ask this dialog again");
    EXPECT_EQ(seen.title, "テストゲーム");
    EXPECT_EQ(result, 0);
}
