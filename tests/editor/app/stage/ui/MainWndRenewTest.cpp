// The stage switch of the editor (the frame window's rebuild of the main window and its tool
// windows) on a sample copy with Grass-1 open: a click on the main window's close box that arrives
// while the switch is still to be done is served after it, and the windows then show what windows
// made anew for the same stage document show.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/WaitScale.h"

// The other window tests share this program's unity build: these names stay apart from theirs.
namespace renewtest {
namespace {

const char kStageQuestion[] = "ステージが変更された可能性があります。\n保存しますか？";
const char kCommonQuestion[] = "コモンパレットが変更された可能性があります。\n保存しますか？";
const char kGrass[] = "data\\stgk\\Grass-1.stgk_890";
const char kShortPalette[] = "data\\pltk\\Short.pltk";

std::string Text(HWND hWnd)
{
    char sz[512] = "";
    GetWindowTextA(hWnd, sz, sizeof sz);
    return sz;
}

std::string Rect(HWND hWnd)
{
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    char sz[64];
    std::snprintf(sz, sizeof sz, "(%ld,%ld)-(%ld,%ld)", rc.left, rc.top, rc.right, rc.bottom);
    return sz;
}

std::string Bar(HWND hBar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!hBar || !GetScrollInfo(hBar, SB_CTL, &si))
        return "none";
    char sz[64];
    std::snprintf(sz, sizeof sz, "%d..%d page %u at %d", si.nMin, si.nMax, si.nPage, si.nPos);
    return sz;
}

std::string StatusText(HWND hStatus)
{
    char sz[256] = "";
    if (hStatus)
        SendMessageA(hStatus, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(sz));
    return sz;
}

std::string ToolbarStates(HWND hToolbar)
{
    std::string text;
    const int n = hToolbar ? static_cast<int>(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) {
        TBBUTTON b{};
        SendMessageA(hToolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
        text += " " + std::to_string(b.idCommand) + ":" +
                std::to_string(b.fsState & (TBSTATE_CHECKED | TBSTATE_ENABLED | TBSTATE_HIDDEN));
    }
    return text;
}

void MenuStates(HMENU hMenu, std::string& text)
{
    const int n = hMenu ? GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < n; ++i) {
        if (HMENU hSub = GetSubMenu(hMenu, i)) {
            MenuStates(hSub, text);
            continue;
        }
        const UINT nState = GetMenuState(hMenu, i, MF_BYPOSITION);
        text += " " + std::to_string(GetMenuItemID(hMenu, i)) + ":" +
                std::to_string(nState & (MF_GRAYED | MF_DISABLED | MF_CHECKED));
    }
}

// A digest of the pixels of a drawing surface.
std::string Pixels(cBitmap& bmp)
{
    GdiFlush();
    const std::uint8_t* lpBits = bmp.Bits();
    if (!lpBits)
        return "none";
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < static_cast<std::size_t>(bmp.Pitch()) * static_cast<std::size_t>(bmp.Height()); ++i)
        h = (h ^ lpBits[i]) * 1099511628211ull;
    return std::to_string(h);
}

// What the main window and its tool windows show, line by line. Of a hidden tool window only what
// it keeps while hidden (its place, list position and buttons): its cells and status line are
// drawn again when it is shown.
std::string Shown()
{
    std::string text;
    cMainWnd* lpMain = g_MainWnd;
    if (!lpMain || !lpMain->GetHwnd())
        return "no main window";
    const HWND hMain = lpMain->GetHwnd();
    text += "main: \"" + Text(hMain) + "\" " + Rect(hMain) + " visible " + std::to_string(IsWindowVisible(hMain)) +
            " enabled " + std::to_string(IsWindowEnabled(hMain)) + " focus " + std::to_string(GetFocus() == hMain) +
            "\n";
    text += "  view " + std::to_string(lpMain->GetViewX()) + "," + std::to_string(lpMain->GetViewY()) + " bars " +
            Bar(lpMain->GetScrollHorz().GetHwnd()) + " / " + Bar(lpMain->GetScrollVert().GetHwnd()) + "\n";
    text += "  status \"" + StatusText(lpMain->GetStatusBar()) + "\" pixels " + Pixels(lpMain->Surface()) + "\n";
    text += "  toolbar" + ToolbarStates(lpMain->GetToolbar()) + "\n";
    std::string menu;
    MenuStates(lpMain->GetMenuHandle(), menu);
    text += "  menu" + menu + "\n";
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        cDlg* lpTool = lpMain->ToolWndSlot(nSlot);
        text += "tool " + std::to_string(nSlot) + ": ";
        if (!lpTool || !lpTool->GetHwnd()) {
            text += "none\n";
            continue;
        }
        const HWND hTool = lpTool->GetHwnd();
        const bool bVisible = IsWindowVisible(hTool) != 0;
        text += Rect(hTool) + " visible " + std::to_string(bVisible) + " enabled " +
                std::to_string(IsWindowEnabled(hTool)) + " bar " + Bar(lpTool->GetScrollVert().GetHwnd()) +
                " toolbar" + ToolbarStates(lpTool->GetToolbar());
        if (cPaletteDlg* lpPalette = dynamic_cast<cPaletteDlg*>(lpTool))
            text += " top " + std::to_string(lpPalette->GetTop());
        if (bVisible)
            text += " status \"" + StatusText(lpTool->GetStatusBar()) + "\" pixels " +
                    Pixels(lpTool->GetBmpCtrl().GetBitmap());
        text += "\n";
    }
    return text;
}

// The point of the main window's close box on the screen.
POINT CloseBoxPoint(HWND hWnd)
{
    RECT rc = {};
    GetWindowRect(hWnd, &rc);
    const int y = rc.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    for (int x = rc.right - 1; x > rc.right - 80; --x) {
        if (SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE)
            return {x - 3, y};
    }
    return {rc.right - 12, y};
}

// A click on the close box queued for the window as it stands: the press and the release wait in
// the queue behind whatever was asked before them, and go with the window if it goes.
void QueueCloseBoxClick(HWND hWnd)
{
    const POINT pt = CloseBoxPoint(hWnd);
    POINT client = pt;
    ScreenToClient(hWnd, &client);
    PostMessageA(hWnd, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(pt.x, pt.y));
    PostMessageA(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

class MainWindowRenew : public MainWindow
{
protected:
    // The windows made anew for the same stage document, as the start-up makes them.
    static void MakeAnew()
    {
        g_FrameWnd.DeleteMainWnd();
        g_FrameWnd.CreateMainWnd();
        g_MainWnd = g_FrameWnd.GetMainWnd();
        ASSERT_NE(g_MainWnd, nullptr);
        g_MainWnd->CreatePaletteWnds();
        SetFocus(g_MainWnd->GetHwnd());
        PumpFor(200);
    }

    // Changes that live in the windows rather than in the stage document: another layer and tool,
    // the menu of the right click, the view and the item palettes scrolled, the cursor moved.
    static void Unsettle()
    {
        cMainWnd* lpMain = g_MainWnd;
        const HWND hMain = lpMain->GetHwnd();
        SendMessageA(hMain, WM_COMMAND, IDM_LAYER_ITEM, 0);
        cPaletteDlg* lpItems = cPaletteDlg::Instance(kPaletteStage, kPaletteKindItem);
        ASSERT_NE(lpItems, nullptr);
        SendMessageA(lpItems->GetHwnd(), WM_COMMAND, IDM_TOOL_RECT, 0);
        SendMessageA(lpItems->GetHwnd(), WM_COMMAND, IDM_RCLICK_MENU, 0);
        for (int i = 0; i < 3; ++i) {
            SendMessageA(hMain, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(lpMain->GetScrollHorz().GetHwnd()));
            SendMessageA(lpItems->GetHwnd(), WM_VSCROLL, SB_LINEDOWN,
                         reinterpret_cast<LPARAM>(lpItems->GetScrollVert().GetHwnd()));
        }
        SendMessageA(hMain, WM_MOUSEMOVE, 0,
                     MAKELPARAM(lpMain->GetFrame().nUsableX + 5 * 32 + 3, lpMain->GetFrame().nUsableY + 2 * 32 + 3));
        PumpFor(50);
        EXPECT_GT(lpMain->GetViewX(), 0);
        EXPECT_GT(lpItems->GetTop(), 0);
        EXPECT_EQ(g_StageDoc.m_nTool, kToolRect);
    }
};

} // namespace

TEST_F(MainWindowRenew, ACloseClickDuringTheStageSwitchIsServedAndTheWindowsShowWhatNewOnesShow)
{
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    dialogs.Choose(m_Project.Path() + kGrass);
    int nRebuilds = g_FrameWnd.Rebuilds();
    Command(IDM_STAGE_OPEN_KEY);
    ASSERT_TRUE(Pump([&] { return g_FrameWnd.Rebuilds() != nRebuilds; }, ScaledWait(5000)));
    ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
    // Grass-1 with a stage palette three times as long as the sample's, so that the palettes
    // scroll; the sample's own palette in a palette file.
    ASSERT_EQ(g_Stage.SavePalette(kShortPalette), 1);
    const cStage sample = g_Stage;
    for (int i = 0; i < 2; ++i) {
        g_Stage.m_vPalBlock.insert(g_Stage.m_vPalBlock.end(), sample.m_vPalBlock.begin() + 1, sample.m_vPalBlock.end());
        g_Stage.m_vPalChara.insert(g_Stage.m_vPalChara.end(), sample.m_vPalChara.begin() + 1, sample.m_vPalChara.end());
    }
    while (g_Stage.m_vPalItem.Size() < 40)
        g_Stage.m_vPalItem.push_back(sample.m_vPalItem.At(1));
    ASSERT_EQ(g_Stage.SaveToPath(kGrass), 1);
    dialogs.Choose(m_Project.Path() + kGrass);
    nRebuilds = g_FrameWnd.Rebuilds();
    Command(IDM_STAGE_OPEN_KEY);
    ASSERT_TRUE(Pump([&] { return g_FrameWnd.Rebuilds() != nRebuilds; }, ScaledWait(5000)));
    ASSERT_EQ(g_Stage.m_vPalItem.Size(), 40);
    // A changed common palette: every close asks for it, and every stage switch keeps it.
    g_CommonPalette.m_vBlock.At(1).m_strName = "changed";
    g_StageDoc.g_CommonPaletteModified = 1;

    struct Row
    {
        const char* lpName;
        UINT nCommand;
        const char* lpFile;          // the file the command's dialog chooses
        const char* lpCloseQuestion; // the first question of the close, answered Cancel
    };
    const Row rows[] = {
        {"stage closed", IDM_STAGE_CLOSE, nullptr, kCommonQuestion},
        {"stage opened", IDM_STAGE_OPEN, kGrass, kCommonQuestion},
        {"stage palette loaded", IDM_LOAD_STAGE_PALETTE, kShortPalette, kStageQuestion},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpName);
        if (g_StageDoc.g_StageOpen) {
            ASSERT_NO_FATAL_FAILURE(Unsettle());
        }
        if (row.lpFile)
            dialogs.Choose(m_Project.Path() + row.lpFile);
        boxes.Clear();
        nRebuilds = g_FrameWnd.Rebuilds();
        // The command asks for the switch (asking nothing itself); the click comes before the
        // switch is done.
        Command(row.nCommand);
        ASSERT_EQ(g_FrameWnd.Rebuilds(), nRebuilds);
        ASSERT_EQ(boxes.Count(), 0u);
        QueueCloseBoxClick(g_MainWnd->GetHwnd());
        boxes.Answer(IDCANCEL);
        EXPECT_TRUE(Pump([&] { return boxes.Count() > 0; }, ScaledWait(5000))) << "the click on the close box was lost";
        EXPECT_EQ(g_FrameWnd.Rebuilds(), nRebuilds + 1);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, row.lpCloseQuestion);
        ASSERT_TRUE(IsWindow(g_FrameWnd.GetHwnd()));
        PumpFor(200);

        const std::string renewed = Shown();
        ASSERT_NO_FATAL_FAILURE(MakeAnew());
        EXPECT_EQ(renewed, Shown());
    }

    // The close questions answered: the editor ends once the switch is done.
    boxes.Clear();
    boxes.Answer(IDNO);
    boxes.Answer(IDNO);
    nRebuilds = g_FrameWnd.Rebuilds();
    PostMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
    QueueCloseBoxClick(g_MainWnd->GetHwnd());
    const HWND hFrame = g_FrameWnd.GetHwnd();
    EXPECT_TRUE(Pump([&] { return !IsWindow(hFrame); }, ScaledWait(5000))) << "the click on the close box was lost";
    EXPECT_EQ(g_FrameWnd.Rebuilds(), nRebuilds + 1);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, kStageQuestion);
    EXPECT_EQ(boxes.Boxes()[1].text, kCommonQuestion);
}

// What a stage switch starts afresh in the windows it renews, as new windows start: a palette
// scrolled down shows its first row again, and a main window minimised before the switch no longer
// counts as minimised (its tool windows would stay hidden at the next activation of another
// program, and the editor would be minimised with them).
TEST_F(MainWindowRenew, AStageSwitchStartsTheWindowsOwnStateAfresh)
{
    cEdBlock block;
    block.m_sGraphicNo = 1;
    ASSERT_NE(OpenStage(30, 20, [&] {
                  while (g_Stage.m_vPalBlock.Size() < 80)
                      g_Stage.m_vPalBlock.push_back(block);
              }),
              nullptr);
    cPaletteDlg* lpBlocks = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
    ASSERT_NE(lpBlocks, nullptr);
    for (int i = 0; i < 3; ++i)
        SendMessageA(lpBlocks->GetHwnd(), WM_VSCROLL, SB_LINEDOWN,
                     reinterpret_cast<LPARAM>(lpBlocks->GetScrollVert().GetHwnd()));
    ASSERT_GT(lpBlocks->GetTop(), 0);
    g_MainWnd->Minimize();
    ASSERT_EQ(g_MainWnd->IsMinimized(), 1);

    const int nRebuilds = g_FrameWnd.Rebuilds();
    PostMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
    ASSERT_TRUE(Pump([&] { return g_FrameWnd.Rebuilds() != nRebuilds; }, ScaledWait(5000)));
    ASSERT_EQ(cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock), lpBlocks);
    EXPECT_EQ(lpBlocks->GetTop(), 0);
    EXPECT_EQ(g_MainWnd->IsMinimized(), 0);
}

namespace {
int BlockAt(int x, int y)
{
    return g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).m_sGraphicNo;
}

// The tool windows out of the mouse's way, the main window in front.
void MainInFront()
{
    for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
        if (cDlg* lpTool = g_MainWnd->ToolWndSlot(nSlot))
            ShowWindow(lpTool->GetHwnd(), SW_HIDE);
    }
    const HWND hMain = g_MainWnd->GetHwnd();
    SetForegroundWindow(hMain);
    SetActiveWindow(hMain);
    Pump([&] { return GetActiveWindow() == hMain; }, 2000);
}
} // namespace

// A stage switch that comes while a pen stroke is in progress (the left button still down after a
// pen press, the pointer gone past the view's edge) ends the stroke: when the pointer comes back,
// the button still held, nothing is painted.
TEST_F(MainWindowRenew, AStageSwitchEndsAPenStrokeInProgress)
{
    ASSERT_NE(OpenStage(20, 12), nullptr);
    cEdBlock pen;
    pen.m_sGraphicNo = 4;
    g_StageDoc.g_PenBlock.assign(1, pen);
    MainInFront();
    ASSERT_TRUE(MouseOnCell(*g_MainWnd, 1, 1, MOUSEEVENTF_LEFTDOWN, [] { return BlockAt(1, 1) == 4; }));
    ASSERT_TRUE(MouseOnCell(*g_MainWnd, 2, 1, 0, [] { return BlockAt(2, 1) == 4; }));
    // Left of the window, where no other window of the editor lies.
    const POINT outside = ViewPoint(*g_MainWnd, -40, 32 + 16);
    MouseEvent(outside, 0);
    ASSERT_TRUE(PumpIdle([&] {
        POINT pt;
        return GetCursorPos(&pt) && pt.x == outside.x && pt.y == outside.y;
    }, 2000));

    // The switch, the button held; the window starts afresh where it stands.
    const int nRebuilds = g_FrameWnd.Rebuilds();
    PostMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
    ASSERT_TRUE(Pump([&] { return g_FrameWnd.Rebuilds() != nRebuilds; }, ScaledWait(5000)));
    g_StageDoc.g_PenBlock.assign(1, pen);
    MainInFront();
    ASSERT_TRUE(MouseOnCell(*g_MainWnd, 6, 1, 0));
    ASSERT_TRUE(MouseOnCell(*g_MainWnd, 6, 1, MOUSEEVENTF_LEFTUP,
                            [] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }));
    EXPECT_EQ(BlockAt(1, 1), 4);
    EXPECT_EQ(BlockAt(2, 1), 4);
    for (int x = 3; x <= 6; ++x)
        EXPECT_EQ(BlockAt(x, 1), 0) << x;
}

} // namespace renewtest
