// The walk over the stage editor: with a sample stage open, every item of the main menu and every
// toolbar button is chosen once. Each window a command opens is closed by its close box (Cancel
// for a dialog or sheet); each box is answered by the recorder with its safe button, and each file
// dialog and program start is answered by the test. One editor start serves the whole walk.
#include <set>
#include <string>
#include <vector>

#include "editor/app/TestPlay.h"
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/support/DialogRecorder.h"

namespace {

// The windows of the test thread that a command opened, closed by their close box as soon as they
// are enabled (a window that owns an open modal dialog is disabled until the dialog ends).
struct cCloser
{
    std::set<HWND> before;
    std::set<HWND> closed;
    std::vector<std::string> captions;
};
cCloser* s_lpCloser = nullptr;

std::set<HWND> ThreadWindows(bool bVisibleOnly)
{
    std::set<HWND> wnds;
    struct Arg
    {
        std::set<HWND>* lpSet;
        bool bVisibleOnly;
    } arg{&wnds, bVisibleOnly};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            Arg* lpArg = reinterpret_cast<Arg*>(l);
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpiA(cls, "IME") != 0 && (!lpArg->bVisibleOnly || IsWindowVisible(h)))
                lpArg->lpSet->insert(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&arg));
    return wnds;
}

// The windows the current command opened that are still shown.
std::vector<HWND> OpenedWindows()
{
    std::vector<HWND> opened;
    if (!s_lpCloser)
        return opened;
    // A stage switch makes a new stage editor window: it is no window of the command.
    const HWND hMain = g_MainWnd ? g_MainWnd->GetHwnd() : nullptr;
    for (HWND h : ThreadWindows(true)) {
        if (!s_lpCloser->before.count(h) && h != hMain)
            opened.push_back(h);
    }
    return opened;
}

void CALLBACK CloseOpened(HWND, UINT, UINT_PTR, DWORD)
{
    if (!s_lpCloser)
        return;
    for (HWND h : OpenedWindows()) {
        if (s_lpCloser->closed.count(h) || !IsWindowEnabled(h))
            continue;
        char caption[256] = "";
        GetWindowTextA(h, caption, sizeof caption);
        s_lpCloser->captions.push_back(caption);
        s_lpCloser->closed.insert(h);
        PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

std::vector<HINSTANCE> s_Starts;
HINSTANCE RecordStart(HWND, const char*, const char* lpFile, const char*, const char*, int)
{
    s_Starts.push_back(reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)));
    return lpFile ? reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33)) : nullptr;
}

// Every command item of the menu and its submenus, in menu order.
void MenuCommands(HMENU hMenu, std::vector<UINT>& ids, std::vector<std::string>& grayed)
{
    const int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        char text[128] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(hMenu, i, TRUE, &info));
        if (info.fType & MFT_SEPARATOR)
            continue;
        if (info.fState & MFS_GRAYED)
            grayed.push_back(text);
        if (info.hSubMenu)
            MenuCommands(info.hSubMenu, ids, grayed);
        else
            ids.push_back(info.wID);
    }
}

class EditorWalk : public MainWindow
{
protected:
    // Chooses the command, closes what it opens, and returns the captions of the windows closed.
    std::vector<std::string> Walk(UINT nId)
    {
        cCloser closer;
        closer.before = ThreadWindows(false);
        s_lpCloser = &closer;
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 30, &CloseOpened);
        // The stage editor may be replaced while a window runs in its place.
        SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
        const bool bClosed = Pump([] { return OpenedWindows().empty() && g_MainWnd && IsWindowVisible(g_MainWnd->GetHwnd()); }, 10000);
        KillTimer(nullptr, nTimer);
        s_lpCloser = nullptr;
        EXPECT_TRUE(bClosed) << "command " << nId << " left a window open";
        return closer.captions;
    }
};

// The texts the editor's boxes may show while the walk runs: the questions of the four clear items
// (answered No) and the save question of a stage changed by undo or redo (answered Cancel).
const char* const kWalkBoxTexts[] = {
    "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？",
    "全てのブロックをクリアしますか？",
    "全てのキャラをクリアしますか？",
    "全てのアイテムをクリアしますか？",
    "ステージが変更された可能性があります。\n保存しますか？",
};

TEST_F(EditorWalk, EveryMenuItemAndToolbarButtonRunsAndItsWindowsCloseByTheirCloseBox)
{
    // The test plays find a program with the game's mark; the hook records the start.
    ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    s_Starts.clear();
    const ShellExecuteHook previousStart = SetShellExecuteHook(&RecordStart);
    // The sample's first stage, given a history of three steps (it keeps one).
    {
        dialogs.Choose(m_Project.Path() + "data\\stgk\\Grass-1.stgk_890");
        const HWND hBefore = g_MainWnd->GetHwnd();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_MainWnd->GetHwnd() != hBefore; }, 3000));
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        g_Stage.m_nUndoCount = 3;
        SetupStageUndo();
        SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
        ASSERT_NE(g_MainWnd, nullptr);
    }

    // Two clears answered Yes and one undo: both undo and redo have a step.
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    Command(IDM_CLEAR_ITEMS);
    Command(IDM_CLEAR_ITEMS);
    Command(IDM_UNDO);

    // With a stage open nothing in the menu is grayed.
    std::vector<UINT> ids;
    std::vector<std::string> grayed;
    MenuCommands(g_MainWnd->GetMenuHandle(), ids, grayed);
    EXPECT_TRUE(grayed.empty()) << "grayed: " << grayed.front();
    ASSERT_FALSE(ids.empty());

    // The toolbar's buttons, all enabled.
    HWND hToolbar = FindWindowExA(g_MainWnd->GetHwnd(), nullptr, TOOLBARCLASSNAMEA, nullptr);
    ASSERT_NE(hToolbar, nullptr);
    std::vector<UINT> buttons;
    const int nButtons = static_cast<int>(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < nButtons; ++i) {
        TBBUTTON button = {};
        SendMessageA(hToolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & BTNS_SEP)
            continue;
        buttons.push_back(static_cast<UINT>(button.idCommand));
        EXPECT_TRUE(SendMessageA(hToolbar, TB_ISBUTTONENABLED, button.idCommand, 0)) << button.idCommand;
    }
    ASSERT_FALSE(buttons.empty());

    // The commands whose windows the walk names by caption.
    const struct
    {
        UINT nId;
        const char* lpCaption;
    } kWindows[] = {
        {IDM_STAGE_SETTINGS, "ステージの設定"},   {IDM_BMP_CONVERT, "ビットマップ変換ツール"},
        {IDM_PRJ_OPTION, "プロジェクトオプション"}, {IDM_DATABASE, "データベース"},
        {IDM_WORLD_MAP, "ワールドマップ"},         {IDM_STAGE_OPTIONS, "ステージオプション"},
        {IDM_SYSTEM, "システムの設定"},
    };

    // Closing the stage ends the walk; the program starts only record what they would start.
    std::vector<UINT> order;
    for (UINT nId : ids) {
        if (nId != IDM_STAGE_CLOSE)
            order.push_back(nId);
    }
    order.insert(order.end(), buttons.begin(), buttons.end());
    // Undo and redo left the stage changed: saved before it is closed.
    order.push_back(IDM_SAVE_ALL);
    order.push_back(IDM_STAGE_CLOSE);
    for (UINT nId : order) {
        SCOPED_TRACE(nId);
        // A test play needs the last one to be over.
        g_TestPlayRunning = 0;
        if (nId == IDM_TOGGLE_COMMON_PALETTE || nId == IDM_TOGGLE_STAGE_PALETTE || nId == IDM_TOGGLE_GROUP_INFO) {
            // The view toggles show or hide the editor's own tool windows: chosen twice, the view
            // is as before.
            const UINT nState = MenuState(nId) & MF_CHECKED;
            Command(nId);
            EXPECT_NE(MenuState(nId) & MF_CHECKED, nState);
            Command(nId);
            EXPECT_EQ(MenuState(nId) & MF_CHECKED, nState);
            continue;
        }
        const std::vector<std::string> captions = Walk(nId);
        for (const auto& w : kWindows) {
            if (w.nId == nId) {
                ASSERT_FALSE(captions.empty()) << "no window for " << nId;
                EXPECT_EQ(captions.front(), w.lpCaption);
            }
        }
        ASSERT_NE(g_MainWnd, nullptr);
    }
    EXPECT_EQ(g_StageDoc.g_StageOpen, 0);
    // The two test plays of the menu and the two of the toolbar started the game.
    EXPECT_EQ(s_Starts.size(), 4u);
    // Every box was seen (the clear questions at least).
    EXPECT_GE(boxes.Count(), 4u);

    for (const RecordedBox& box : boxes.Boxes()) {
        bool bKnown = false;
        for (const char* lpText : kWalkBoxTexts)
            bKnown = bKnown || box.text == lpText;
        EXPECT_TRUE(bKnown) << "box: " << box.text;
    }
    SetShellExecuteHook(previousStart);
}

} // namespace
