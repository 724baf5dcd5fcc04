// Keys as a user types them (SendInput, every key pressed and released by itself) through the real
// windows of the editor: a menu's letters reach the menu alone, the main window's keys act alike
// from each of its tool windows (the world map window's from its two palettes) except the keys that
// the focused control takes itself, and a dialog's Enter acts once.
#include "tests/editor/app/ui/MainWndFixture.h"

#include <prsht.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/PropSheet.h"
#include "editor/app/InputDlg.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteRules.h"
#include "editor/app/settings/StageBasicPage.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/MapChipPaletteDlg.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/CharaGroupDlg.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/WaitScale.h"

namespace {

// The window active and ready for keys (shown first when its flags hide it).
bool ActivateForKeys(HWND hWnd)
{
    if (!IsWindowVisible(hWnd))
        ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    SetForegroundWindow(hWnd);
    SetActiveWindow(hWnd);
    return Pump([&] { return GetActiveWindow() == hWnd; }, ScaledWait(3000));
}

// The world map window closed (a question about saving answered No).
void CloseWorldMap(cWorldMapWnd* lpMap)
{
    cBoxRecorder boxes(IDNO);
    SendMessageA(lpMap->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(lpMap->GetHwnd() && IsWindow(lpMap->GetHwnd()));
}

// No key event waits in the thread's queue: every one sent has been taken (or dropped).
bool KeysTaken()
{
    return (HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY) == 0;
}

// Polls a condition from a second thread, up to about 10 s (scaled).
template <class F>
bool WaitFromThread(F done)
{
    const DWORD nStart = GetTickCount();
    while (!done()) {
        if (GetTickCount() - nStart > ScaledWait(10000))
            return false;
        Sleep(5);
    }
    return true;
}

// The keyboard messages that the thread takes from its queue while counting is on, the keyboard
// hook's copies of special keys among them.
std::atomic<bool> s_bCountKeys{false};
std::vector<MSG> s_KeyMessages;
LRESULT CALLBACK CountKeyMessages(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* lpMsg = reinterpret_cast<const MSG*>(lParam);
    if (nCode >= 0 && wParam == PM_REMOVE && s_bCountKeys &&
        ((lpMsg->message >= WM_KEYFIRST && lpMsg->message <= WM_KEYLAST) || lpMsg->message == kMsgHookSpecialKey))
        s_KeyMessages.push_back(*lpMsg);
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// A menu item with its letters: the menu bar's, then those of the submenus down to the item's.
struct MenuPath
{
    std::string label;
    std::string letters;
    UINT nId;
};

// The letter after the '&' of a menu text (upper case), 0 without one.
char MenuLetter(HMENU hMenu, UINT nPos)
{
    char text[256] = "";
    GetMenuStringA(hMenu, nPos, text, sizeof text, MF_BYPOSITION);
    const char* lpAmp = std::strchr(text, '&');
    return lpAmp && std::isalpha(static_cast<unsigned char>(lpAmp[1]))
               ? static_cast<char>(std::toupper(static_cast<unsigned char>(lpAmp[1])))
               : 0;
}

// Every item of the menu (submenus walked) that its letters reach, with every item enabled: the
// letters are under test here, not which commands a state allows.
void CollectMenuPaths(HMENU hMenu, const std::string& letters, const std::string& label, std::vector<MenuPath>& out)
{
    const int n = GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        const char c = MenuLetter(hMenu, static_cast<UINT>(i));
        if (!c)
            continue;
        EnableMenuItem(hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
        char text[256] = "";
        GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const std::string path = label.empty() ? text : label + " / " + text;
        if (HMENU hSub = GetSubMenu(hMenu, i))
            CollectMenuPaths(hSub, letters + c, path, out);
        else
            out.push_back({path, letters + c, GetMenuItemID(hMenu, i)});
    }
}

// The open menus of the thread (visible popup windows).
int OpenMenus(DWORD nThread)
{
    int n = 0;
    EnumThreadWindows(
        nThread,
        [](HWND h, LPARAM lp) -> BOOL {
            char cls[16] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (lstrcmpA(cls, "#32768") == 0 && IsWindowVisible(h))
                ++*reinterpret_cast<int*>(lp);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

// Types Alt with the first letter, then the other letters, as a user does, from a second thread
// while the window thread runs the menu: each key goes down and up by itself, a letter that opens
// a submenu comes up once the submenu shows, and the last letter comes up only once its item's
// window is open (bOpened). A menu left open (its letter missed) is closed with Esc. False when a
// menu or the window did not come.
bool TypeMenuLetters(const std::string& letters, DWORD nThread, const std::atomic<bool>& bOpened)
{
    bool bOk = true;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const WORD vk = static_cast<WORD>(letters[i]);
        const int nOpen = OpenMenus(nThread);
        if (i == 0)
            Key(VK_MENU, false);
        Key(vk, false);
        if (i + 1 < letters.size())
            bOk = WaitFromThread([&] { return OpenMenus(nThread) > nOpen; }) && bOk;
        else
            bOk = WaitFromThread([&] { return bOpened.load(); }) && bOk;
        Key(vk, true);
        if (i == 0)
            Key(VK_MENU, true);
    }
    for (int i = 0; i < 4 && OpenMenus(nThread) > 0; ++i) {
        const int nOpen = OpenMenus(nThread);
        Key(VK_ESCAPE, false);
        Key(VK_ESCAPE, true);
        WaitFromThread([&] { return OpenMenus(nThread) < nOpen; });
    }
    return bOk;
}

// What the menu commands of one window do while a test types its letters: each is recorded and
// kept from the window, and the first opens a small window with a selected text in an edit box
// (the string input dialog, modeless) in place of the window that the item opens.
struct MenuRun
{
    std::vector<UINT> commands;
    std::atomic<bool> bOpened{false};
    cStringInputDlg* lpProbe = nullptr;
    std::string text = "Name";
    cDlg* lpOwner = nullptr;
};
MenuRun* s_lpMenuRun = nullptr;

LRESULT CALLBACK RecordMenuCommands(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    MenuRun* r = s_lpMenuRun;
    if (uMsg != WM_COMMAND || !r || HIWORD(wParam) != 0 || lParam != 0)
        return DefSubclassProc(hWnd, uMsg, wParam, lParam);
    r->commands.push_back(LOWORD(wParam));
    if (!r->lpProbe) {
        r->lpProbe = new cStringInputDlg(r->lpOwner, &g_DlgManager, &r->text, 32, 0, "Probe", nullptr, 0);
        r->lpProbe->CreateModeless(0, 1);
        // Counted from here on: no key may reach any window now.
        s_bCountKeys = true;
        r->bOpened = true;
    }
    return 0;
}

class MenuLetters : public MainWindow
{
protected:
    // Types the letters of every item of the window's menu and checks the item's command and the
    // window it opened.
    void TypeEveryItem(cDlg* lpWnd, const char* lpWhat)
    {
        ASSERT_NE(lpWnd, nullptr);
        const HWND hWnd = lpWnd->GetHwnd();
        std::vector<MenuPath> items;
        CollectMenuPaths(GetMenu(hWnd), "", "", items);
        ASSERT_FALSE(items.empty()) << lpWhat;
        const HHOOK hHook = SetWindowsHookExA(WH_GETMESSAGE, &CountKeyMessages, nullptr, GetCurrentThreadId());
        ASSERT_TRUE(SetWindowSubclass(hWnd, &RecordMenuCommands, 7, 0));
        const DWORD nThread = GetCurrentThreadId();
        for (const MenuPath& item : items) {
            SCOPED_TRACE(std::string(lpWhat) + ": " + item.label + " (" + item.letters + ")");
            ASSERT_TRUE(ActivateForKeys(hWnd));
            MenuRun run;
            run.lpOwner = lpWnd;
            s_lpMenuRun = &run;
            s_KeyMessages.clear();
            std::atomic<bool> bTyped{false}, bTypedOk{false};
            std::thread typist([&] {
                bTypedOk = TypeMenuLetters(item.letters, nThread, run.bOpened);
                bTyped = true;
            });
            const bool bDone = Pump([&] { return bTyped && KeysTaken(); }, ScaledWait(30000));
            typist.join();
            PumpFor(0);
            s_bCountKeys = false;
            s_lpMenuRun = nullptr;
            EXPECT_TRUE(bDone && bTypedOk);
            // The item named by the letters, once; nothing else.
            EXPECT_EQ(run.commands, std::vector<UINT>{item.nId});
            if (run.lpProbe) {
                // The window that opened saw no key of them, and its text is as it came.
                char text[64] = "";
                GetDlgItemTextA(run.lpProbe->GetHwnd(), IDC_INPUT_EDIT, text, sizeof text);
                EXPECT_STREQ(text, "Name");
                EXPECT_EQ(SendDlgItemMessageA(run.lpProbe->GetHwnd(), IDC_INPUT_EDIT, EM_GETMODIFY, 0, 0), 0);
                run.lpProbe->DestroyWnd();
                delete run.lpProbe;
            }
            for (const MSG& m : s_KeyMessages)
                ADD_FAILURE() << "key message " << std::hex << m.message << " key " << m.wParam << " reached a window";
        }
        RemoveWindowSubclass(hWnd, &RecordMenuCommands, 7);
        UnhookWindowsHookEx(hHook);
    }
};

} // namespace

TEST_F(MenuLetters, EachItemOfTheMainWindowsMenuOpensAloneAndItsWindowGetsNoKey)
{
    ASSERT_NE(OpenStage(30, 20), nullptr);
    TypeEveryItem(g_MainWnd, "main window");
}

TEST_F(MenuLetters, EachItemOfThePaletteWindowsMenusOpensAloneAndItsWindowGetsNoKey)
{
    ASSERT_NE(OpenStage(30, 20), nullptr);
    for (int nPalette : {kPaletteCommon, kPaletteStage}) {
        for (int nKind : {kPaletteKindBlock, kPaletteKindChara, kPaletteKindItem})
            TypeEveryItem(cPaletteDlg::Instance(nPalette, nKind), PaletteTitle(nPalette, nKind));
    }
}

TEST_F(MenuLetters, EachItemOfTheWorldMapWindowsMenuOpensAloneAndItsWindowGetsNoKey)
{
    ASSERT_NE(OpenStage(30, 20), nullptr);
    Command(IDM_WORLD_MAP);
    cWorldMapWnd* lpMap = cWorldMapWnd::Live();
    ASSERT_NE(lpMap, nullptr);
    TypeEveryItem(lpMap, "world map window");
    CloseWorldMap(lpMap);
}

// The maker's own road: Alt+S, then E, the E let go once the stage settings show. The name is the
// stage's, no key reached the sheet, and OK leaves the stage as it was.
TEST_F(MenuLetters, StageSettingsByTheirLettersShowTheStageAsItIs)
{
    ASSERT_NE(OpenStage(30, 20), nullptr);
    g_Stage.m_strName = "Name";
    g_StageDoc.g_StageModified = 0;
    const HWND hMain = g_MainWnd->GetHwnd();
    ASSERT_TRUE(ActivateForKeys(hMain));
    const HHOOK hHook = SetWindowsHookExA(WH_GETMESSAGE, &CountKeyMessages, nullptr, GetCurrentThreadId());
    s_KeyMessages.clear();
    std::atomic<bool> bOpened{false}, bTyped{false}, bTypedOk{false};
    const DWORD nThread = GetCurrentThreadId();
    std::thread typist([&] {
        bTypedOk = TypeMenuLetters("SE", nThread, bOpened);
        bTyped = true;
    });
    const auto sheetShown = [] {
        cPropSheet* lpSheet = g_MainWnd->StageSettingsSlot();
        return lpSheet && lpSheet->GetHwnd() && IsWindowVisible(lpSheet->GetHwnd()) && cStageBasicPage::s_lpInstance &&
               cStageBasicPage::s_lpInstance->GetHwnd();
    };
    const bool bDone = Pump(
        [&] {
            if (!bOpened && sheetShown()) {
                s_bCountKeys = true;
                bOpened = true;
            }
            return bTyped && KeysTaken();
        },
        ScaledWait(30000));
    typist.join();
    PumpFor(0);
    s_bCountKeys = false;
    UnhookWindowsHookEx(hHook);
    EXPECT_TRUE(bDone && bTypedOk);
    ASSERT_TRUE(sheetShown());
    char text[64] = "";
    GetDlgItemTextA(cStageBasicPage::s_lpInstance->GetHwnd(), IDC_SB_NAME, text, sizeof text);
    EXPECT_STREQ(text, "Name");
    for (const MSG& m : s_KeyMessages)
        ADD_FAILURE() << "key message " << std::hex << m.message << " key " << m.wParam << " reached a window";

    PropSheet_PressButton(g_MainWnd->StageSettingsSlot()->GetHwnd(), PSBTN_OK);
    PostMessageA(hMain, WM_NULL, 0, 0);
    EXPECT_TRUE(Pump([] { return g_MainWnd->StageSettingsSlot() == nullptr; }, ScaledWait(3000)));
    EXPECT_EQ(g_Stage.m_strName, "Name");
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
}

namespace {

// The keys of the main window's accelerator table (the world map window carries the same table),
// each with the command it gives.
struct WindowKey
{
    const char* lpLabel;
    WORD vk;
    bool bCtrl;
    UINT nId;
};
const WindowKey kWindowKeys[] = {
    {"F5", VK_F5, false, IDM_TEST_PLAY_F5},
    {"F7", VK_F7, false, IDM_TEST_PLAY_GAME_KEY},
    {"Space", VK_SPACE, false, IDM_KEY_SPACE},
    {"Delete", VK_DELETE, false, IDM_KEY_DELETE},
    {"Ctrl+C", 'C', true, IDM_KEY_COPY},
    {"Ctrl+D", 'D', true, IDM_KEY_DUPLICATE},
    {"Ctrl+G", 'G', true, IDM_TEST_PLAY_GAME_KEY},
    {"Ctrl+I", 'I', true, IDM_KEY_INSERT},
    {"Ctrl+N", 'N', true, IDM_STAGE_NEW_KEY},
    {"Ctrl+O", 'O', true, IDM_STAGE_OPEN_KEY},
    {"Ctrl+S", 'S', true, IDM_SAVE_ALL_KEY},
    {"Ctrl+T", 'T', true, IDM_TEST_PLAY_KEY},
    {"Ctrl+V", 'V', true, IDM_KEY_PASTE},
    {"Ctrl+X", 'X', true, IDM_KEY_CUT},
    {"Ctrl+Y", 'Y', true, IDM_REDO_KEY},
    {"Ctrl+Z", 'Z', true, IDM_UNDO_KEY},
};

class WorldMapKeys : public MainWindow
{
protected:
    // A stage opened and the world map window over it in its event mode, with its event palette.
    cWorldMapWnd* OpenWorldMapForEvents()
    {
        if (!OpenStage(30, 20))
            return nullptr;
        Command(IDM_WORLD_MAP);
        cWorldMapWnd* lpMap = cWorldMapWnd::Live();
        if (lpMap)
            SendMessageA(lpMap->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
        return lpMap && lpMap->GetEventPalette() ? lpMap : nullptr;
    }
};

// What holds the focus in a tool window: the window's own drawing surface, or one of its
// controls.
enum class Focus
{
    View,
    List,
    Button,
    Check,
};

// A tool window with the focus on one of its controls (or on its view).
struct FocusRow
{
    std::string label;
    HWND hWnd;
    Focus focus;
    WORD nCtrlId; // the focused control (not for View)
};

// The commands that reach a tool window, recorded in front of its own procedure and kept from it
// (a button clicked, a template deleted): menu and accelerator commands, and the clicks of its
// buttons and check boxes. {wParam, from a control}.
std::vector<std::pair<WPARAM, bool>> s_ToolCommands;
LRESULT CALLBACK RecordToolCommands(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (uMsg == WM_COMMAND && (lParam == 0 || HIWORD(wParam) == BN_CLICKED)) {
        s_ToolCommands.push_back({wParam, lParam != 0});
        return 0;
    }
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

// The command by which the focused control answers a key of the owner's table that it takes
// itself, in its own window; 0 when the control leaves the key to the owner. A button or check box
// takes Space (a click); the template list takes the keys of its own table (cut, copy, paste,
// insert, delete a template).
std::pair<WPARAM, bool> ControlAnswer(const FocusRow& row, const WindowKey& k)
{
    switch (row.focus) {
    case Focus::Button:
    case Focus::Check:
        if (k.vk == VK_SPACE)
            return {MAKEWPARAM(row.nCtrlId, BN_CLICKED), true};
        break;
    case Focus::List: {
        const std::pair<WORD, bool> own[] = {{VK_DELETE, false}, {'C', true}, {'I', true}, {'V', true}, {'X', true}};
        const WORD ids[] = {IDM_LIST1_KEY_DELETE, IDM_KEY_COPY, IDM_LIST1_KEY_INSERT, IDM_KEY_PASTE, IDM_KEY_CUT};
        for (std::size_t i = 0; i < std::size(own); ++i) {
            if (own[i].first == k.vk && own[i].second == k.bCtrl)
                return {MAKEWPARAM(ids[i], 1), false};
        }
        break;
    }
    case Focus::View:
        break;
    }
    return {0, false};
}

class ToolWindowKeys : public WorldMapKeys
{
protected:
    // Each key of the owner's table pressed in each tool window with the focus as the row gives it:
    // the focused control gets the keys it takes itself and the owner gets none of them; every
    // other key reaches hOwner as exactly the command it gives there. The commands of the owner and
    // of the tool windows are recorded and kept from them (their actions open dialogs and start
    // programs).
    static void EveryKeyReaches(HWND hOwner, const std::vector<FocusRow>& rows)
    {
        ASSERT_TRUE(SetWindowSubclass(hOwner, &RecordCommands, 1, 0));
        for (const FocusRow& row : rows) {
            ASSERT_TRUE(ActivateForKeys(row.hWnd)) << row.label;
            const bool bOwnerRecords = row.hWnd == hOwner;
            if (!bOwnerRecords) {
                ASSERT_TRUE(SetWindowSubclass(row.hWnd, &RecordToolCommands, 2, 0));
            }
            const HWND hFocus = row.focus == Focus::View ? cDlg::FromHwnd(row.hWnd)->GetBmpCtrl().GetHwnd()
                                                         : GetDlgItem(row.hWnd, row.nCtrlId);
            if (row.focus == Focus::View)
                SetFocus(hFocus);
            else
                SendMessageA(row.hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFocus), TRUE);
            ASSERT_EQ(GetFocus(), hFocus) << row.label;
            for (const WindowKey& k : kWindowKeys) {
                SCOPED_TRACE(row.label + ", " + k.lpLabel);
                const std::pair<WPARAM, bool> answer = ControlAnswer(row, k);
                s_Commands.clear();
                s_ToolCommands.clear();
                PressKey(k.vk, k.bCtrl);
                Pump([&] { return (!s_Commands.empty() || !s_ToolCommands.empty()) && KeysTaken(); },
                     ScaledWait(3000));
                PumpFor(0);
                if (answer.first) {
                    EXPECT_TRUE(s_Commands.empty());
                    EXPECT_EQ(s_ToolCommands, (std::vector<std::pair<WPARAM, bool>>{answer}));
                } else {
                    EXPECT_EQ(s_Commands, std::vector<UINT>{k.nId});
                    EXPECT_TRUE(s_ToolCommands.empty());
                }
                EXPECT_EQ(GetActiveWindow(), row.hWnd);
                EXPECT_EQ(GetFocus(), hFocus);
            }
            if (!bOwnerRecords)
                RemoveWindowSubclass(row.hWnd, &RecordToolCommands, 2);
        }
        RemoveWindowSubclass(hOwner, &RecordCommands, 1);
    }
};

} // namespace

TEST_F(ToolWindowKeys, TheMainWindowsKeysActAlikeFromEachOfItsToolWindowsButNotOnTheirFocusedControls)
{
    ASSERT_NE(OpenStage(30, 20), nullptr);
    std::vector<FocusRow> rows = {{"main window", g_MainWnd->GetHwnd(), Focus::View, 0}};
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        cDlg* lpTool = g_MainWnd->ToolWndSlot(nSlot);
        ASSERT_NE(lpTool, nullptr) << nSlot;
        char title[128] = "";
        GetWindowTextA(lpTool->GetHwnd(), title, sizeof title);
        if (nSlot == kToolGroupInfo)
            rows.push_back({std::string(title) + ", its box 0", lpTool->GetHwnd(), Focus::Check, CharaGroupBoxId(0)});
        else
            rows.push_back({title, lpTool->GetHwnd(), Focus::View, 0});
    }
    EveryKeyReaches(g_MainWnd->GetHwnd(), rows);
}

TEST_F(ToolWindowKeys, TheWorldMapWindowsKeysActAlikeFromItsPalettesButNotOnTheirFocusedControls)
{
    cWorldMapWnd* lpMap = OpenWorldMapForEvents();
    ASSERT_NE(lpMap, nullptr);
    const HWND hMap = lpMap->GetHwnd();
    const HWND hEvents = lpMap->GetEventPalette()->GetHwnd();
    EveryKeyReaches(hMap, {{"world map window", hMap, Focus::View, 0},
                           {"event palette, its template list", hEvents, Focus::List, IDC_EP_LIST},
                           {"event palette, its button 削除", hEvents, Focus::Button, IDC_EP_DELETE},
                           {"event palette, its box 配置済みなら編集", hEvents, Focus::Check, IDC_EP_EDIT_PLACED}});
    // The chip palette, in the map's chip mode.
    SendMessageA(hMap, WM_COMMAND, IDM_WORLD_CHIP_MODE, 0);
    ASSERT_NE(lpMap->GetChipPalette(), nullptr);
    EveryKeyReaches(hMap, {{"map chip palette", lpMap->GetChipPalette()->GetHwnd(), Focus::View, 0}});
    CloseWorldMap(lpMap);
}

namespace {

class DialogKeys : public WorldMapKeys
{
};

} // namespace

// Enter on a button that has the focus (reached as the user reaches it, which makes it the default
// button) clicks it once: "削除" in the world map's event palette takes away one template event.
TEST_F(DialogKeys, EnterOnAFocusedButtonClicksItOnce)
{
    cWorldMapWnd* lpMap = OpenWorldMapForEvents();
    ASSERT_NE(lpMap, nullptr);
    cEventPaletteDlg* lpPalette = lpMap->GetEventPalette();
    const HWND hPalette = lpPalette->GetHwnd();
    ASSERT_TRUE(lpPalette->List().SetCount(4));
    const HWND hList = GetDlgItem(hPalette, IDC_EP_LIST);
    SendMessageA(hList, LB_SETCURSEL, 1, 0);
    SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_EP_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    ASSERT_EQ(g_WorldMap.m_vTemplateEvents.Size(), 4);

    ASSERT_TRUE(ActivateForKeys(hPalette));
    SendMessageA(hPalette, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hPalette, IDC_EP_DELETE)), TRUE);
    ASSERT_EQ(GetFocus(), GetDlgItem(hPalette, IDC_EP_DELETE));
    PressKey(VK_RETURN, false);
    Pump([] { return g_WorldMap.m_vTemplateEvents.Size() < 4 && KeysTaken(); }, ScaledWait(3000));
    PumpFor(100);
    EXPECT_EQ(g_WorldMap.m_vTemplateEvents.Size(), 3);
    CloseWorldMap(lpMap);
}
