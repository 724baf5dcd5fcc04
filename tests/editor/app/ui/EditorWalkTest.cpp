// The walk over the stage editor: with a sample stage open, every item of the main menu and every
// toolbar button is chosen once. Each window a command opens is closed by its close box (Cancel
// for a dialog or sheet); each box is answered by the recorder with its safe button, and each file
// dialog and program start is answered by the test. One editor start serves the whole walk.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/MapChipPaletteDlg.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/WaitScale.h"

namespace {

// The windows of the test thread that a command opened. Each is walked as soon as it is enabled
// (a window that owns an open modal dialog is disabled until the dialog ends): down to the walk's
// depth every enabled push button other than OK and Cancel is pressed, on each page of a property
// sheet, and whatever a press opens is walked in turn; then the window is closed by its close box.
// A window a press opened is recorded with the button that opened it.
struct cOpened
{
    int nDepth;
    std::string opener;   // "caption of the window / text of the button" that opened it
    std::string caption;
};

struct cFrame
{
    HWND hWnd;
    int nDepth;
    bool bWalk;
    HWND hTab = nullptr;      // the tab control of a property sheet
    int nPage = 0;
    bool bListed = false;
    std::vector<HWND> buttons;
    size_t nNext = 0;
    int nQuiet = 0;
    bool bClosing = false;
    std::string pressed;      // the last button pressed, for the record of what it opens
};

struct cCloser
{
    std::set<HWND> before;
    std::set<HWND> closed;
    std::set<HWND> companions;
    std::vector<cFrame> stack;
    std::vector<std::string> captions;   // first-level windows, in the order they opened
    std::vector<cOpened> opened;         // the windows presses opened
    int nWalkDepth = 0;
    int nPresses = 0;
    bool bBusy = false;
    // The window whose command is walked (null: the stage editor), and the windows that stay open
    // with it once walked (a palette that goes only with its window's mode).
    HWND hBase = nullptr;
    std::function<bool(HWND)> stays;
    std::set<HWND> kept;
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
        if (!s_lpCloser->before.count(h) && !s_lpCloser->kept.count(h) && h != hMain && h != s_lpCloser->hBase)
            opened.push_back(h);
    }
    return opened;
}

std::string Text(HWND h)
{
    char text[256] = "";
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// A button that ends its window by another number than OK or Cancel.
bool IsEndButton(const char* lpText)
{
    for (const char* lpEnd : {"OK", "キャンセル", "ｷｬﾝｾﾙ", "閉じる"}) {
        if (lstrcmpA(lpText, lpEnd) == 0)
            return true;
    }
    return false;
}

// The push buttons under a window (a sheet's page or a dialog), OK and Cancel left out.
std::vector<HWND> PushButtons(HWND hParent)
{
    std::vector<HWND> buttons;
    EnumChildWindows(
        hParent,
        [](HWND h, LPARAM l) -> BOOL {
            char cls[32] = "";
            GetClassNameA(h, cls, sizeof cls);
            const LONG nType = GetWindowLongA(h, GWL_STYLE) & BS_TYPEMASK;
            const int nId = GetDlgCtrlID(h);
            char text[32] = "";
            GetWindowTextA(h, text, sizeof text);
            if (lstrcmpiA(cls, "Button") == 0 && (nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON) &&
                nId != IDOK && nId != IDCANCEL && !IsEndButton(text) && IsWindowVisible(h))
                reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&buttons));
    return buttons;
}

// The next button of the frame's window to press; null when all were pressed.
HWND NextButton(cFrame& frame)
{
    for (;;) {
        if (!frame.bListed) {
            HWND hParent = frame.hWnd;
            if (frame.hTab) {
                if (frame.nPage >= TabCtrl_GetItemCount(frame.hTab))
                    return nullptr;
                SendMessageA(frame.hWnd, PSM_SETCURSEL, frame.nPage, 0);
                hParent = reinterpret_cast<HWND>(SendMessageA(frame.hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
            }
            frame.buttons = hParent ? PushButtons(hParent) : std::vector<HWND>();
            frame.nNext = 0;
            frame.bListed = true;
        }
        while (frame.nNext < frame.buttons.size()) {
            HWND h = frame.buttons[frame.nNext++];
            if (IsWindow(h) && IsWindowVisible(h) && IsWindowEnabled(h))
                return h;
        }
        if (!frame.hTab)
            return nullptr;
        ++frame.nPage;
        frame.bListed = false;
    }
}

void CALLBACK CloseOpened(HWND, UINT, UINT_PTR, DWORD)
{
    cCloser* lpCloser = s_lpCloser;
    if (!lpCloser || lpCloser->bBusy)
        return;
    lpCloser->bBusy = true;
    auto& stack = lpCloser->stack;
    // Windows that went away end their walk; one that hides while a window of its own runs in its
    // place stays on the stack, and one told to close may hide instead of going.
    while (!stack.empty() &&
           (!IsWindow(stack.back().hWnd) || (stack.back().bClosing && !IsWindowVisible(stack.back().hWnd))))
        stack.pop_back();
    // A window just opened is walked first; one that is disabled owns a modal dialog still to show.
    bool bFresh = false;
    std::vector<HWND> fresh;
    for (HWND h : OpenedWindows()) {
        bool bKnown = lpCloser->closed.count(h) != 0 || lpCloser->companions.count(h) != 0;
        for (const cFrame& frame : stack)
            bKnown = bKnown || frame.hWnd == h;
        if (!bKnown)
            fresh.push_back(h);
    }
    for (HWND h : fresh) {
        // A tool window opens with its owner: the owner is walked first, and the tool window
        // closes with it.
        const HWND hOwner = GetWindow(h, GW_OWNER);
        if (!stack.empty() && stack.back().hWnd == hOwner && stack.back().pressed.empty()) {
            lpCloser->companions.insert(h);
            continue;
        }
        bFresh = true;
        if (!IsWindowEnabled(h) || std::find(fresh.begin(), fresh.end(), hOwner) != fresh.end())
            continue;
        cFrame frame;
        frame.hWnd = h;
        frame.nDepth = static_cast<int>(stack.size()) + 1;
        frame.bWalk = frame.nDepth <= lpCloser->nWalkDepth;
        HWND hTab = GetDlgItem(h, 0x3020);
        char cls[32] = "";
        if (hTab)
            GetClassNameA(hTab, cls, sizeof cls);
        if (lstrcmpiA(cls, WC_TABCONTROLA) == 0)
            frame.hTab = hTab;
        if (stack.empty())
            lpCloser->captions.push_back(Text(h));
        else
            lpCloser->opened.push_back({frame.nDepth, Text(stack.back().hWnd) + " / " + stack.back().pressed, Text(h)});
        stack.push_back(frame);
        break;
    }
    if (!bFresh && !stack.empty()) {
        cFrame& top = stack.back();
        // Two quiet ticks after a press: a window it opens is shown by then.
        if (!top.bClosing && IsWindowEnabled(top.hWnd) && ++top.nQuiet > 2) {
            HWND hButton = top.bWalk ? NextButton(top) : nullptr;
            if (hButton) {
                top.nQuiet = 0;
                top.pressed = Text(hButton);
                ++lpCloser->nPresses;
                PostMessageA(GetParent(hButton), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hButton), BN_CLICKED),
                             reinterpret_cast<LPARAM>(hButton));
            } else if (lpCloser->stays && lpCloser->stays(top.hWnd)) {
                lpCloser->kept.insert(top.hWnd);
                stack.pop_back();
            } else {
                top.bClosing = true;
                lpCloser->closed.insert(top.hWnd);
                PostMessageA(top.hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
        }
    }
    lpCloser->bBusy = false;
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

// The command of each button of a toolbar, in order; each is expected enabled.
std::vector<UINT> ToolbarCommands(HWND hToolbar)
{
    std::vector<UINT> buttons;
    EXPECT_NE(hToolbar, nullptr);
    const int nButtons = hToolbar ? static_cast<int>(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0)) : 0;
    for (int i = 0; i < nButtons; ++i) {
        TBBUTTON button = {};
        SendMessageA(hToolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (button.fsStyle & BTNS_SEP)
            continue;
        buttons.push_back(static_cast<UINT>(button.idCommand));
        EXPECT_TRUE(SendMessageA(hToolbar, TB_ISBUTTONENABLED, button.idCommand, 0)) << button.idCommand;
    }
    return buttons;
}

// The commands of a walk: every menu item but the one that closes the window, then every toolbar
// button. The closing item is left for the caller to add at the end.
std::vector<UINT> WalkOrder(const std::vector<UINT>& items, const std::vector<UINT>& buttons, UINT nClose)
{
    std::vector<UINT> order;
    std::copy_if(items.begin(), items.end(), std::back_inserter(order), [nClose](UINT nId) { return nId != nClose; });
    order.insert(order.end(), buttons.begin(), buttons.end());
    return order;
}

class EditorWalk : public MainWindow
{
protected:
    // Runs the action, walks what it opens down to nWalkDepth (0: closes it at once) and returns
    // the captions of the windows it opened first. The action is a command of hBase (null: the
    // stage editor), which is shown again at the end unless the command closed it; a window for
    // which stays() holds is walked but left open.
    std::vector<std::string> Walk(const std::function<void()>& action, int nWalkDepth, const char* lpWhat,
                                  HWND hBase = nullptr, const std::function<bool(HWND)>& stays = nullptr)
    {
        cCloser closer;
        closer.before = ThreadWindows(false);
        closer.nWalkDepth = nWalkDepth;
        closer.hBase = hBase;
        closer.stays = stays;
        s_lpCloser = &closer;
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 15, &CloseOpened);
        // The stage editor may be replaced while a window runs in its place.
        action();
        const auto shown = [hBase] {
            if (hBase && IsWindow(hBase))
                return IsWindowVisible(hBase) != 0;
            return g_MainWnd && IsWindowVisible(g_MainWnd->GetHwnd());
        };
        const bool bClosed = Pump([&] { return OpenedWindows().empty() && shown(); }, ScaledWait(20000));
        KillTimer(nullptr, nTimer);
        std::string left;
        for (HWND h : OpenedWindows())
            left += " \"" + Text(h) + "\"";
        s_lpCloser = nullptr;
        EXPECT_TRUE(bClosed) << lpWhat << " left a window open:" << left << (shown() ? "" : " (its window hidden)");
        m_nPresses += closer.nPresses;
        m_Opened.insert(m_Opened.end(), closer.opened.begin(), closer.opened.end());
        return closer.captions;
    }
    std::vector<std::string> Walk(UINT nId, int nWalkDepth)
    {
        return Walk([nId] { SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0); }, nWalkDepth, "a command");
    }

    // The sample's first stage through the open command, given a history of three steps (it
    // keeps one).
    void OpenSample(cDialogRecorder& dialogs)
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

    // Each {"window / button", caption} was seen opened by a press, and every window a press opened
    // has a caption.
    void ExpectOpened(std::initializer_list<std::pair<const char*, const char*>> opens) const
    {
        for (const auto& open : opens) {
            const bool bSeen = std::any_of(m_Opened.begin(), m_Opened.end(), [&](const cOpened& opened) {
                return opened.opener == open.first && opened.caption == open.second;
            });
            EXPECT_TRUE(bSeen) << open.first << " opened no " << open.second;
        }
        for (const cOpened& opened : m_Opened)
            EXPECT_FALSE(opened.caption.empty()) << opened.opener << " opened a window without a caption";
    }

    int m_nPresses = 0;
    std::vector<cOpened> m_Opened;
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
    ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));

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
    const std::vector<UINT> buttons = ToolbarCommands(FindWindowExA(g_MainWnd->GetHwnd(), nullptr, TOOLBARCLASSNAMEA, nullptr));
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
    std::vector<UINT> order = WalkOrder(ids, buttons, IDM_STAGE_CLOSE);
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
        // The database window's pages have a walk of their own.
        const std::vector<std::string> captions = Walk(nId, nId == IDM_DATABASE ? 0 : 1);
        for (const auto& w : kWindows) {
            if (w.nId == nId) {
                ASSERT_FALSE(captions.empty()) << "no window for " << nId;
                EXPECT_NE(std::find(captions.begin(), captions.end(), w.lpCaption), captions.end()) << captions.front();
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

// The second level: in the database window, on each of its pages, and in the block, character and
// item data windows of the common palettes' entry 1, on each of their pages, every button that is
// not OK or Cancel is pressed; whatever it opens (an input, a picker, a chooser, a command dialog,
// a file dialog) is closed by its close box or cancelled, and no box is shown.
TEST_F(EditorWalk, EveryButtonOfTheDatabaseAndDataWindowsOpensItsWindowAndItCloses)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));
    const size_t nOpenDialogs = dialogs.Dialogs().size();

    const std::vector<std::string> database = Walk(IDM_DATABASE, 1);
    ASSERT_FALSE(database.empty());
    EXPECT_EQ(database.front(), "データベース");
    const char* const kDataWindows[] = {"ブロックデータ", "キャラデータ", "アイテムデータ"};
    for (int nKind = 0; nKind < 3; ++nKind) {
        cPaletteDlg* lpPalette = cPaletteDlg::Instance(0, nKind);
        ASSERT_NE(lpPalette, nullptr);
        const std::vector<std::string> captions = Walk([lpPalette] { lpPalette->EditEntry(1); }, 1, "a data window");
        ASSERT_FALSE(captions.empty()) << "no data window of kind " << nKind;
        EXPECT_EQ(captions.front(), kDataWindows[nKind]);
    }
    EXPECT_GT(m_nPresses, 0);

    // What some of the buttons open, by the window, the button and the caption of what opened.
    ExpectOpened({
        {"データベース / データ数", "データ数"},
        {"データベース / 一覧", "グラフィック"},
        {"データベース / 編集", "アニメパターン"},
        {"データベース / 編集", "ソードの位置"},
        {"データベース / 編集", "アニメ"},
        {"キャラデータ / 一覧", "グラフィック"},
        {"キャラデータ / 挿入", "条件"},
        {"キャラデータ / 編集", "キー条件"},
        {"キャラデータ / 挿入", "コマンド"},
        {"アイテムデータ / 挿入", "コマンド"},
        {"ブロックデータ / 挿入", "条件"},
    });
    // The file dialogs of the pages' browse buttons went through the seam, each with its title.
    EXPECT_GT(dialogs.Dialogs().size(), nOpenDialogs);
    for (const RecordedDialog& dialog : dialogs.Dialogs())
        EXPECT_FALSE(dialog.title.empty());
    for (const RecordedBox& box : boxes.Boxes())
        ADD_FAILURE() << "box: " << box.text;
}

// The world map window's own walk: with the window open on the sample's map, every item of its
// menu and every toolbar button is chosen once, the quit last; every window a command opens (the
// settings dialog, the palette of the mode chosen) has its buttons pressed, and so has each window
// those open (the event dialog of a template, the data count); each is closed by its close box,
// the palettes stay with their mode. Boxes go through the recorder, file dialogs are cancelled.
TEST_F(EditorWalk, EveryWorldMapMenuItemAndToolbarButtonRunsAndWhatItOpensIsWalked)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    ASSERT_NO_FATAL_FAILURE(OpenSample(dialogs));
    const size_t nOpenDialogs = dialogs.Dialogs().size();
    Command(IDM_WORLD_MAP);
    cWorldMapWnd* lpMap = cWorldMapWnd::Live();
    ASSERT_NE(lpMap, nullptr);
    const HWND hMap = lpMap->GetHwnd();
    ASSERT_TRUE(IsWindowVisible(hMap));
    const auto palette = [](HWND h) {
        const cWorldMapWnd* lpWnd = cWorldMapWnd::Live();
        return lpWnd && ((lpWnd->GetChipPalette() && lpWnd->GetChipPalette()->GetHwnd() == h) ||
                         (lpWnd->GetEventPalette() && lpWnd->GetEventPalette()->GetHwnd() == h));
    };

    // Both clears answered Yes and one undo: both undo and redo have a step.
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_CHIPS, 0);
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_UNDO, 0);

    // Nothing in the menu is grayed; every toolbar button is enabled.
    std::vector<UINT> ids;
    std::vector<std::string> grayed;
    MenuCommands(lpMap->GetMenuHandle(), ids, grayed);
    EXPECT_TRUE(grayed.empty()) << "grayed: " << grayed.front();
    ASSERT_FALSE(ids.empty());
    const std::vector<UINT> buttons = ToolbarCommands(lpMap->GetToolbar());
    ASSERT_FALSE(buttons.empty());

    // The windows the commands open first, by command.
    const struct
    {
        UINT nId;
        const char* lpCaption;
    } kWindows[] = {
        {IDM_WORLD_SETTINGS, "ワールドマップの設定"},
        {IDM_WORLD_EVENT_MODE, "イベントパレット"},
        {IDM_WORLD_EVENT_BUTTON, "イベントパレット"},
        {IDM_WORLD_CHIP_BUTTON, "マップチップパレット"},
    };
    std::vector<UINT> order = WalkOrder(ids, buttons, IDM_WORLD_QUIT);
    order.push_back(IDM_WORLD_QUIT);
    for (UINT nId : order) {
        SCOPED_TRACE(nId);
        ASSERT_EQ(cWorldMapWnd::Live(), lpMap);
        // The quit asks about the changed map: No drops the changes.
        if (nId == IDM_WORLD_QUIT)
            boxes.Answer(IDNO);
        const std::vector<std::string> captions =
            Walk([hMap, nId] { SendMessageA(hMap, WM_COMMAND, nId, 0); }, 2, "a world map command", hMap, palette);
        for (const auto& w : kWindows) {
            if (w.nId == nId) {
                ASSERT_FALSE(captions.empty()) << "no window for " << nId;
                EXPECT_EQ(captions.front(), w.lpCaption);
            }
        }
        // A mode's palette replaces the other one.
        if (nId == IDM_WORLD_EVENT_MODE || nId == IDM_WORLD_EVENT_BUTTON) {
            EXPECT_NE(lpMap->GetEventPalette(), nullptr);
            EXPECT_EQ(lpMap->GetChipPalette(), nullptr);
        } else if (nId == IDM_WORLD_CHIP_MODE || nId == IDM_WORLD_CHIP_BUTTON) {
            EXPECT_NE(lpMap->GetChipPalette(), nullptr);
            EXPECT_EQ(lpMap->GetEventPalette(), nullptr);
        }
    }
    EXPECT_FALSE(IsWindow(hMap));
    ASSERT_NE(g_MainWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(g_MainWnd->GetHwnd()));
    EXPECT_TRUE(IsWindowEnabled(g_MainWnd->GetHwnd()));
    EXPECT_GT(m_nPresses, 0);

    // What the palette's buttons opened.
    ExpectOpened({
        {"イベントパレット / 挿入", "イベント"},
        {"イベントパレット / 編集", "イベント"},
        {"イベントパレット / ﾃﾞｰﾀ数", "データ数"},
    });

    // The browse buttons of the settings and of the event dialog asked through the seam.
    std::set<std::string> titles;
    for (size_t i = nOpenDialogs; i < dialogs.Dialogs().size(); ++i)
        titles.insert(dialogs.Dialogs()[i].title);
    EXPECT_EQ(titles, (std::set<std::string>{"背景画像の選択", "ステージファイルの選択"}));

    // The boxes: the two clear questions (Yes, then No in the walk) and the save question of the
    // quit, each with its caption.
    const struct
    {
        const char* lpText;
        const char* lpCaption;
    } kBoxes[] = {
        {"全てのマップチップをクリアしますか？", "データクリアの確認"},
        {"全てのイベントをクリアしますか？", "データクリアの確認"},
        {"ワールドマップが変更された可能性があります。\n保存しますか？", "保存確認"},
    };
    for (const auto& known : kBoxes) {
        EXPECT_TRUE(std::any_of(boxes.Boxes().begin(), boxes.Boxes().end(),
                                [&](const RecordedBox& box) { return box.text == known.lpText; }))
            << "no box: " << known.lpText;
    }
    for (const RecordedBox& box : boxes.Boxes()) {
        const bool bKnown = std::any_of(std::begin(kBoxes), std::end(kBoxes), [&](const auto& known) {
            return box.text == known.lpText && box.caption == known.lpCaption;
        });
        EXPECT_TRUE(bKnown) << "box: " << box.text << " / " << box.caption;
    }
}

} // namespace
