// The ranking name dialog run by the game window's procedure on this (the window) thread, typed into
// by a watcher thread with SendInput as a player would.
#include "game/scenes/GameDialogs.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "resources/GameResource.h"
#include "tests/support/DialogWatchdog.h"
#include "tests/support/PasteText.h"

namespace
{
LRESULT CALLBACK GameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return g_GameWindow.WndProc(hWnd, uMsg, wParam, lParam);
}

void Type(const std::wstring& text)
{
    for (wchar_t c : text) {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wScan = in[1].ki.wScan = c;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        Sleep(20);
    }
}

void PressEnter()
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_RETURN;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

// Waits on its own thread for the dialog of the test thread, reads its label, types the text and
// Enter.
class cTyper
{
public:
    // A typer that pastes the text (code page 932) instead.
    cTyper(std::wstring text, std::string pasted = std::string())
        : m_Text(std::move(text)), m_Pasted(std::move(pasted)), m_nThreadId(GetCurrentThreadId())
    {
        m_hThread = CreateThread(nullptr, 0, &cTyper::Run, this, 0, nullptr);
    }
    ~cTyper()
    {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
    }
    std::string m_Label;
    POINT m_ptDialog = {0, 0};

private:
    static DWORD WINAPI Run(void* lpArg)
    {
        cTyper* self = static_cast<cTyper*>(lpArg);
        HWND hDlg = nullptr;
        for (int i = 0; i < 1000 && !hDlg; ++i) {
            EnumThreadWindows(
                self->m_nThreadId,
                [](HWND h, LPARAM lp) -> BOOL {
                    char cls[16] = "";
                    GetClassNameA(h, cls, sizeof(cls));
                    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(h)) {
                        *reinterpret_cast<HWND*>(lp) = h;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&hDlg));
            if (!hDlg)
                Sleep(10);
        }
        if (!hDlg)
            return 0;
        Sleep(100);
        char buf[64] = "";
        GetDlgItemTextA(hDlg, IDC_NAME_LABEL, buf, sizeof(buf));
        self->m_Label = buf;
        RECT rc;
        GetWindowRect(hDlg, &rc);
        self->m_ptDialog = {rc.left, rc.top};
        SetForegroundWindow(hDlg);
        if (!self->m_Pasted.empty())
            PasteText(hDlg, self->m_Pasted.c_str());
        else
            Type(self->m_Text);
        PressEnter();
        for (int i = 0; i < 300 && IsWindow(hDlg); ++i)
            Sleep(10);
        return 0;
    }

    std::wstring m_Text;
    std::string m_Pasted;
    DWORD m_nThreadId;
    HANDLE m_hThread = nullptr;
};

class NameEntryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &GameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "NameEntryTestGame";
        RegisterClassA(&wc);
        m_hGame = CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 100, 50, 646, 509, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        ASSERT_NE(m_hGame, nullptr);
        m_hPrevMain = g_hMainWnd;
        g_hMainWnd = m_hGame;
        m_SavedOptions = g_OptionData;
        g_Windowed = 1;
    }
    void TearDown() override
    {
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions();
        g_hMainWnd = m_hPrevMain;
        DestroyWindow(m_hGame);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        g_OptionData = m_SavedOptions;
        g_SystemIni = cSystemIni();
        g_SceneManager.m_nTitleCmd = 0;
        g_Windowed = 0;
    }
    // The request as the option scene or the ranking sends it; the typer's view of the dialog.
    void Ask(cTyper& typer)
    {
        g_NameEntryDone = 0;
        SendMessageA(m_hGame, WM_GAME_NAMEENTRY, 0, 0);
        EXPECT_EQ(g_NameEntryDone, 1);
        (void)typer;
    }

    cDialogWatchdog m_Watchdog{10000};
    HWND m_hGame = nullptr;
    HWND m_hPrevMain = nullptr;
    cOptionData m_SavedOptions;
};
} // namespace

TEST_F(NameEntryDialogTest, TakesAtMostThreeCharactersIntoTheOptionsNameEvenWithAStage)
{
    // From the options the fixed name is edited, even while a stage scene exists.
    cStageScene stage;
    g_pStageScene = &stage;
    stage.m_strRegName = "zzz";
    g_SceneManager.m_nTitleCmd = 5;
    {
        cTyper typer(L"abcd");
        Ask(typer);
    }
    EXPECT_EQ(g_OptionData.m_strFixedName, "abc");
    EXPECT_EQ(stage.m_strRegName, "zzz");

    // Outside the options the stage's registration name; a double-byte character counts once.
    g_SceneManager.m_nTitleCmd = 0;
    {
        cTyper typer(L"\u3042\u3044\u3046\u3048");
        Ask(typer);
        EXPECT_EQ(typer.m_Label, "登録名(3文字まで)");
        RECT rc;
        GetWindowRect(m_hGame, &rc);
        EXPECT_EQ(typer.m_ptDialog.x, rc.left + 240);
        EXPECT_EQ(typer.m_ptDialog.y, rc.top + 220);
    }
    EXPECT_EQ(stage.m_strRegName, "あいう");
    g_pStageScene = nullptr;
}

TEST_F(NameEntryDialogTest, WithEnglishOnlyTheLabelChanges)
{
    g_SystemIni.m_nEnglish = 1;
    g_SceneManager.m_nTitleCmd = 5;
    cTyper typer(L"xy");
    Ask(typer);
    EXPECT_EQ(typer.m_Label, "     Name");
    EXPECT_EQ(g_OptionData.m_strFixedName, "xy");
}

// A paste brings in what no key types; what the dialog takes is still a name that the readers of
// the options, the rankings and the story saves take back.
TEST_F(NameEntryDialogTest, APastedNameIsTakenOnlyAsANameTheReadersTakeBack)
{
    g_SceneManager.m_nTitleCmd = 5;
    const struct
    {
        const char* label;
        std::string pasted;
        const char* expected;
    } kRows[] = {
        {"a tab", "\tb", "b"},
        {"control characters among letters", "a\x01" "b\x7F" "c\x1B", "abc"},
        {"three double-byte characters", "あいう", "あいう"},
        // Too long for the field: refused as a fourth typed character is, the name kept.
        {"100 KB", std::string(100000, 'x'), "zzz"},
        {"a double-byte character past the limit", "abあい", "zzz"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.label);
        g_OptionData.m_strFixedName = "zzz";
        {
            cTyper typer(L"", row.pasted);
            Ask(typer);
        }
        EXPECT_EQ(g_OptionData.m_strFixedName, row.expected);
        EXPECT_TRUE(IsRankName(g_OptionData.m_strFixedName));
    }
}

// The key that asked for the name (Z on the options' row, or a key pressed while the dialog was
// being opened) is the game's, not the field's: a press still queued when the dialog opens types
// nothing into it.
TEST_F(NameEntryDialogTest, AKeyPressedBeforeTheDialogOpensTypesNothingIntoIt)
{
    g_SceneManager.m_nTitleCmd = 5;
    g_OptionData.m_strFixedName = "";
    SetForegroundWindow(m_hGame);
    SetFocus(m_hGame);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = 'Z';
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(100);
    {
        cTyper typer(L"ab");
        Ask(typer);
    }
    EXPECT_EQ(g_OptionData.m_strFixedName, "ab");
}
