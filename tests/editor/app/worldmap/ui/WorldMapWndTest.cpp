// The world map window as the main window opens it on a sample copy: real mouse input by
// SendInput, the popup menu answered through the popup hook, boxes recorded, the view read back.
#include "editor/app/worldmap/WorldMapWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/UiSeam.h"
#include "editor/app/EditorApp.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/worldmap/MapChipPaletteDlg.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/worldmap/WorldEventDlg.h"
#include "editor/app/worldmap/WorldMapEdit.h"
#include "editor/app/worldmap/WorldMapRules.h"
#include "project/DataPaths.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/VarName.h"
#include "project/WorldMap.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/editor/app/ui/MouseInput.h"
#include "tests/editor/app/ui/PopupRecorder.h"
#include "tests/support/DialogRecorder.h"

namespace {

class WorldMapWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // The tests draw and click on a map of 20 x 15 with the three worlds at (5, 7), (10, 7) and
        // (15, 7): the sample's map is laid out so, on disk too (a test may read it again).
        for (int i = 0; i < g_WorldMap.m_vEvents.Size(); ++i) {
            g_WorldMap.m_vEvents.At(i).m_nX = 5 + 5 * i;
            g_WorldMap.m_vEvents.At(i).m_nY = 7;
        }
        g_WorldMap.SetSize(20, 15);
        ASSERT_EQ(SaveWorldMapFile(), 1);
        // Placing in event mode places the pen event at once unless a test asks for the dialog.
        EditConfig.m_abEventPalette[0] = 0;
        EditConfig.m_abEventPalette[1] = 0;
        EditConfig.m_abEventPalette[2] = 1;
    }
    void TearDown() override
    {
        SetFileAttributesA(g_PathTable[kPathWorldMap], FILE_ATTRIBUTE_NORMAL);
        MainWindow::TearDown();
        EXPECT_EQ(cWorldMapWnd::Live(), nullptr);
    }

    static cWorldMapWnd* Open()
    {
        Command(IDM_WORLD_MAP);
        cWorldMapWnd* lpWnd = cWorldMapWnd::Live();
        if (!lpWnd || !lpWnd->GetHwnd())
            return nullptr;
        SetForegroundWindow(lpWnd->GetHwnd());
        SetActiveWindow(lpWnd->GetHwnd());
        PumpIdle([&] { return GetActiveWindow() == lpWnd->GetHwnd(); }, 2000);
        return lpWnd;
    }

    // The map's chips all made chip 0, then the window opened with a 1 x 1 pen of chip 6.
    static cWorldMapWnd* OpenOnBlankChips()
    {
        for (int y = 0; y < g_WorldMap.m_nHeight; ++y)
            for (int x = 0; x < g_WorldMap.m_nWidth; ++x)
                g_WorldMap.ChipAt(x, y) = 0;
        cWorldMapWnd* lpWnd = Open();
        g_WorldMapEdit.m_nSelW = 1;
        g_WorldMapEdit.m_nSelH = 1;
        g_WorldMapEdit.Pen(0, 0) = 6;
        return lpWnd;
    }

    // The screen point in the middle of a map cell as the view shows it now.
    static POINT Cell(const cWorldMapWnd* lpWnd, int x, int y)
    {
        POINT pt = {lpWnd->GetFrame().nUsableX + (x - lpWnd->GetPosH()) * 32 + 16,
                    lpWnd->GetFrame().nUsableY + (y - lpWnd->GetPosV()) * 32 + 16};
        ClientToScreen(lpWnd->GetHwnd(), &pt);
        return pt;
    }

    // A mouse event over a cell, pumped until the cursor is there and the buttons are as sent.
    static bool OnCell(const cWorldMapWnd* lpWnd, int x, int y, DWORD nButtons)
    {
        MouseEvent(Cell(lpWnd, x, y), nButtons);
        return PumpIdle(
            [&] {
                const bool bLeft = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
                const bool bRight = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
                // Only the buttons that the event presses or releases are waited for.
                bool bButtons = true;
                if (nButtons & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP))
                    bButtons = bButtons && bLeft == ((nButtons & MOUSEEVENTF_LEFTDOWN) != 0);
                if (nButtons & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP))
                    bButtons = bButtons && bRight == ((nButtons & MOUSEEVENTF_RIGHTDOWN) != 0);
                return bButtons && g_EditCursor.Column() == x && g_EditCursor.Row() == y;
            },
            2000);
    }

    static void Click(const cWorldMapWnd* lpWnd, int x, int y, bool bRight)
    {
        EXPECT_TRUE(OnCell(lpWnd, x, y, bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN));
        EXPECT_TRUE(OnCell(lpWnd, x, y, bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP));
        PumpIdle([] { return false; }, 30);
    }

    static void Keys(std::initializer_list<WORD> keys)
    {
        for (WORD vk : keys)
            Key(vk, false);
        for (auto it = keys.end(); it != keys.begin();)
            Key(*--it, true);
        PumpIdle([] { return false; }, 60);
    }

    static COLORREF ViewPixel(cWorldMapWnd* lpWnd, int x, int y)
    {
        lpWnd->Draw();
        return Pixel(lpWnd->Surface(), x, y);
    }

    static std::string Status(cWorldMapWnd* lpWnd)
    {
        char buf[128] = "";
        SendMessageA(lpWnd->GetStatusBar(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
        return buf;
    }

    static bool Closed() { return !cWorldMapWnd::Live() || !cWorldMapWnd::Live()->GetHwnd(); }
};

const COLORREF kViolet = RGB(128, 0, 255);
const COLORREF kRose = RGB(255, 0, 128);

TEST_F(WorldMapWindow, PaintsPicksAndDrawsTheMap)
{
    // A map wider and higher than the view, so that the view scrolls.
    g_WorldMap.SetSize(30, 20);
    cWorldEventPage& page = g_WorldMap.m_vEvents.At(2).m_vPages.At(0); // the world at (15, 7)
    page.m_nWorldNo = 0;
    page.m_nGraphic = 0;
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(lpWnd->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(g_MainWnd->GetHwnd()));
    EXPECT_EQ(g_FrameWnd.GetChildKind(), cFrameWnd::kChildWorldMap);
    EXPECT_EQ(GetMenuState(lpWnd->GetMenuHandle(), IDM_WORLD_CHIP_MODE, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(GetMenuState(lpWnd->GetMenuHandle(), IDM_WORLD_UNDO, MF_BYCOMMAND) & MF_GRAYED);

    // A right drag from (5, 5) to (2, 7): the rose pick frame while dragging, then the 4 x 3 block.
    cWorldMapEditState& s = g_WorldMapEdit;
    ASSERT_TRUE(OnCell(lpWnd, 5, 5, MOUSEEVENTF_RIGHTDOWN));
    ASSERT_TRUE(OnCell(lpWnd, 2, 7, 0));
    EXPECT_EQ(ViewPixel(lpWnd, 2 * 32, 5 * 32 + 40), kRose);
    EXPECT_EQ(ViewPixel(lpWnd, 6 * 32, 5 * 32 + 40), kRose);
    ASSERT_TRUE(OnCell(lpWnd, 2, 7, MOUSEEVENTF_RIGHTUP));
    PumpIdle([] { return false; }, 30);
    EXPECT_EQ(s.m_nSelW, 4);
    EXPECT_EQ(s.m_nSelH, 3);
    EXPECT_EQ(s.m_nPaletteIndex, -1);
    EXPECT_EQ(s.m_bPicking, 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(s.Pen(i, j), g_WorldMap.ChipAt(2 + j, 5 + i)) << i << "," << j;

    // The view scrolled 10 cells right; a 3 x 2 pen on the map's last column paints its first
    // column only, and a pen entry that is no chip type leaves its cell.
    SendMessageA(lpWnd->GetHwnd(), WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(lpWnd->GetScrollHorz().GetHwnd()));
    ASSERT_EQ(lpWnd->GetPosH(), 10);
    s.m_nSelW = 3;
    s.m_nSelH = 2;
    const int nTypes = g_WorldMap.m_vChipTypes.Size();
    s.Pen(0, 0) = 6;
    s.Pen(1, 0) = nTypes;
    s.Pen(0, 1) = s.Pen(0, 2) = s.Pen(1, 1) = s.Pen(1, 2) = 5;
    const int nBelow = g_WorldMap.ChipAt(29, 11);
    const int nBeside = g_WorldMap.ChipAt(28, 10);
    Click(lpWnd, 29, 10, false);
    EXPECT_EQ(g_WorldMap.ChipAt(29, 10), 6);
    EXPECT_EQ(g_WorldMap.ChipAt(29, 11), nBelow);
    EXPECT_EQ(g_WorldMap.ChipAt(28, 10), nBeside);
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 1);
    EXPECT_FALSE(GetMenuState(lpWnd->GetMenuHandle(), IDM_WORLD_UNDO, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(Status(lpWnd), "座標 (29,10)");

    // The violet pen frame at the cursor, 3 x 2 cells.
    const int fx = (29 - 10) * 32;
    const int fy = 10 * 32;
    EXPECT_EQ(ViewPixel(lpWnd, fx, fy + 20), kViolet);
    EXPECT_EQ(ViewPixel(lpWnd, fx + 10, fy + 2 * 32), kViolet);

    // The painted cell shows chip 6's cell of the chip picture (graphic 6: column 1, row 1).
    const cBitmap& chips = g_EditorBitmaps[kEdBmpWorldChip];
    const int nGraphic = g_WorldMap.m_vChipTypes.At(6).m_nGraphic;
    const int sx = nGraphic % 5 * 32, sy = nGraphic / 5 * 32;
    EXPECT_EQ(ViewPixel(lpWnd, fx + 16, fy + 12), GetPixel(chips.DC(), sx + 16, sy + 12));

    // The world at (15, 7) without a number: a 16 x 16 icon from column 1, framed in yellow.
    const int ix = (15 - 10) * 32 + 15;
    const int iy = 7 * 32 + 1;
    const cBitmap& icons = g_EditorBitmaps[kEdBmpWorldEvent];
    EXPECT_EQ(ViewPixel(lpWnd, ix - 1, iy + 8), RGB(255, 255, 0));
    EXPECT_EQ(ViewPixel(lpWnd, ix + 16, iy + 8), RGB(255, 255, 0));
    // The icon goes through its mask and is laid over what lies below (SRCPAINT).
    const COLORREF nIcon = GetPixel(icons.DC(), 32 + 16, 8);
    EXPECT_EQ(ViewPixel(lpWnd, ix + 8, iy + 4) & nIcon, nIcon);
    EXPECT_NE(GetPixel(icons.DC(), 32 + 16, 8), GetPixel(icons.DC(), 16, 8));

    // Undo and redo by their keys.
    Keys({VK_CONTROL, 'Z'});
    EXPECT_NE(g_WorldMap.ChipAt(29, 10), 6);
    Keys({VK_CONTROL, 'Y'});
    EXPECT_EQ(g_WorldMap.ChipAt(29, 10), 6);

    // Closing without saving: No reads the file again.
    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(g_WorldMap.m_nWidth, 20);
}

TEST_F(WorldMapWindow, EventModePopupKeysAndMinimise)
{
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    cWorldMapEditState& s = g_WorldMapEdit;
    s.m_nPaletteIndex = 7;

    // Space switches modes, each keeping its selection; a mode outside the two changes nothing.
    Keys({VK_SPACE});
    ASSERT_EQ(s.m_nPaletteMode, kWorldModeEvent);
    EXPECT_EQ(GetMenuState(lpWnd->GetMenuHandle(), IDM_WORLD_EVENT_MODE, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_TRUE(SendMessageA(lpWnd->GetToolbar(), TB_ISBUTTONCHECKED, IDM_WORLD_EVENT_BUTTON, 0));
    s.SetPaletteMode(2);
    EXPECT_EQ(s.m_nPaletteMode, kWorldModeEvent);
    Keys({VK_SPACE});
    ASSERT_EQ(s.m_nPaletteMode, kWorldModeChip);
    EXPECT_EQ(s.m_nPaletteIndex, 7);
    EXPECT_EQ(s.m_nSelW, 1);
    EXPECT_EQ(s.m_nSelH, 1);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_BUTTON, 0);
    ASSERT_EQ(s.m_nPaletteMode, kWorldModeEvent);

    // Minimising is refused.
    SendMessageA(lpWnd->GetHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(IsIconic(lpWnd->GetHwnd()));

    // The editor restored by another program's thread: the next idle step gives the keys back to
    // the map window in front.
    SetFocus(nullptr);
    SendMessageA(g_FrameWnd.GetHwnd(), WM_ACTIVATEAPP, 1, static_cast<LPARAM>(GetCurrentThreadId() + 1));
    EXPECT_EQ(g_FocusRequest, 1);
    PostMessageA(lpWnd->GetHwnd(), WM_NULL, 0, 0);
    EXPECT_EQ(OnIdle(), 1);
    EXPECT_EQ(g_FocusRequest, 0);
    const HWND hFocus = GetFocus();
    EXPECT_TRUE(hFocus == lpWnd->GetHwnd() || IsChild(lpWnd->GetHwnd(), hFocus));

    const UINT kTargetItems[] = {IDM_WORLD_EVENT_EDIT, IDM_WORLD_EVENT_CUT, IDM_WORLD_EVENT_COPY,
                                 IDM_WORLD_EVENT_DELETE};
    {
        // Right click on an empty cell: nothing to edit, cut, copy or delete, nothing to paste.
        cPopupRecorder popup(0);
        Click(lpWnd, 2, 4, true);
        ASSERT_EQ(popup.Shown(), 1);
        const std::vector<UINT> on = popup.Enabled();
        for (UINT nId : kTargetItems)
            EXPECT_EQ(std::count(on.begin(), on.end(), nId), 0) << nId;
        EXPECT_EQ(std::count(on.begin(), on.end(), IDM_WORLD_EVENT_PASTE), 0);
    }
    {
        // Copy the world at (5, 7).
        cPopupRecorder popup(IDM_WORLD_EVENT_COPY);
        Click(lpWnd, 5, 7, true);
        ASSERT_EQ(popup.Shown(), 1);
        PumpIdle([&] { return s.m_bClipValid != 0; }, 2000);
        EXPECT_EQ(s.m_ClipEvent.m_vPages.At(0).m_nWorldNo, 1);
    }
    {
        // Pasted on an empty cell: numbered afresh, the first free world number.
        cPopupRecorder popup(IDM_WORLD_EVENT_PASTE);
        Click(lpWnd, 2, 4, true);
        ASSERT_EQ(popup.Shown(), 1);
        const std::vector<UINT> on = popup.Enabled();
        EXPECT_EQ(std::count(on.begin(), on.end(), IDM_WORLD_EVENT_PASTE), 1);
        PumpIdle([] { return g_WorldMap.HasEventAt(2, 4) != 0; }, 2000);
        ASSERT_NE(g_WorldMap.FindEvent(2, 4), nullptr);
        EXPECT_EQ(g_WorldMap.FindEvent(2, 4)->m_vPages.At(0).m_nWorldNo, 4);
        EXPECT_EQ(g_WorldMap.FindEvent(2, 4)->m_vPages.At(0).m_strWorldName, "草原");
    }
    {
        // Deleted again, and the deletion undone.
        cPopupRecorder popup(IDM_WORLD_EVENT_DELETE);
        Click(lpWnd, 2, 4, true);
        PumpIdle([] { return !g_WorldMap.HasEventAt(2, 4); }, 2000);
        EXPECT_FALSE(g_WorldMap.HasEventAt(2, 4));
    }
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
    EXPECT_TRUE(g_WorldMap.HasEventAt(2, 4));

    // A left click in event mode places the pen event (the template), numbered.
    Click(lpWnd, 8, 9, false);
    ASSERT_NE(g_WorldMap.FindEvent(8, 9), nullptr);
    EXPECT_EQ(g_WorldMap.FindEvent(8, 9)->m_strName, g_WorldMap.m_vTemplateEvents.At(0).m_strName);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_QUIT, 0);
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(g_WorldMap.HasEventAt(8, 9));
}

TEST_F(WorldMapWindow, CloseQuestionSaveAndFailedWrite)
{
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    g_WorldMapEdit.Pen(0, 0) = 6;
    Click(lpWnd, 1, 3, false);
    cWorldEvent event;
    event.m_strName = "town";
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    g_WorldMapEdit.m_PenEvent = event;
    Click(lpWnd, 4, 10, false);
    ASSERT_NE(g_WorldMap.FindEvent(4, 10), nullptr);

    {
        // Cancel keeps the window; the question names the map.
        cBoxRecorder boxes(IDCANCEL);
        SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "ワールドマップが変更された可能性があります。\n保存しますか？");
        EXPECT_EQ(boxes.Last().caption, "保存確認");
        EXPECT_FALSE(Closed());
    }
    {
        // A read-only file: the failure is shown, the changes stay unsaved and the window open.
        ASSERT_TRUE(SetFileAttributesA(g_PathTable[kPathWorldMap], FILE_ATTRIBUTE_READONLY));
        cBoxRecorder boxes(IDYES);
        SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
        ASSERT_EQ(boxes.Count(), 2u);
        EXPECT_NE(boxes.Last().text.find("data\\WorldMap.dat"), std::string::npos) << boxes.Last().text;
        EXPECT_EQ(g_StageDoc.g_WorldMapModified, 1);
        EXPECT_FALSE(Closed());
        ASSERT_TRUE(SetFileAttributesA(g_PathTable[kPathWorldMap], FILE_ATTRIBUTE_NORMAL));
    }

    // Ctrl+S writes the file; read back with the loader it holds the chip and the event.
    Keys({VK_CONTROL, 'S'});
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 0);
    g_WorldMap = cWorldMap();
    ASSERT_EQ(LoadWorldMapFile(), 1);
    EXPECT_EQ(g_WorldMap.ChipAt(1, 3), 6);
    ASSERT_NE(g_WorldMap.FindEvent(4, 10), nullptr);
    EXPECT_EQ(g_WorldMap.FindEvent(4, 10)->m_strName, "town");

    // One more chip, and Yes saves it as the window closes, which stores its placement and gives
    // the stage editor back.
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_CHIP_MODE, 0);
    Click(lpWnd, 2, 3, false);
    cBoxRecorder boxes(IDYES);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(EditConfig.m_aPlacements[cEditConfig::kWndWorldMap].m_bValid, 1);
    EXPECT_EQ(EditConfig.m_aPlacements[cEditConfig::kWndWorldMap].m_nWidth, 640);
    EXPECT_TRUE(IsWindowVisible(g_MainWnd->GetHwnd()));
    EXPECT_TRUE(IsWindowEnabled(g_MainWnd->GetHwnd()));
    EXPECT_EQ(g_FrameWnd.GetChildKind(), cFrameWnd::kChildMain);
    EXPECT_FALSE(g_WorldMapEdit.CanUndo());
    g_WorldMap = cWorldMap();
    ASSERT_EQ(LoadWorldMapFile(), 1);
    EXPECT_EQ(g_WorldMap.ChipAt(2, 3), 6);
}

namespace {
// The steps of the writes of the editor's settings file.
int s_nConfigSteps = 0;
bool CountConfigSteps(WriteStep, const char* lpTarget)
{
    if (lstrcmpiA(lpTarget, g_PathEditConfig) == 0)
        ++s_nConfigSteps;
    return true;
}
} // namespace

// The window's close stores its place in e_data\EditConfig.dat only when something there changed:
// a window closed where it opened leaves the file as it is.
TEST_F(WorldMapWindow, ACloseWhereTheWindowStoodRewritesNoSettings)
{
    ASSERT_NE(Open(), nullptr);
    SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed());
    const std::string stored = ReadFileBytes(g_PathEditConfig);
    ASSERT_FALSE(stored.empty());
    s_nConfigSteps = 0;
    const WriteStepHook previous = SetWriteStepHook(&CountConfigSteps);

    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed());
    EXPECT_EQ(s_nConfigSteps, 0);
    EXPECT_EQ(ReadFileBytes(g_PathEditConfig), stored);

    // Moved, the window's new place is written.
    lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    RECT rc = {};
    GetWindowRect(lpWnd->GetHwnd(), &rc);
    SetWindowPos(lpWnd->GetHwnd(), nullptr, rc.left + 16, rc.top + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed());
    SetWriteStepHook(previous);
    EXPECT_GT(s_nConfigSteps, 0);
    EXPECT_NE(ReadFileBytes(g_PathEditConfig), stored);
}

// The beeps of refused operations, counted.
std::atomic<int> s_nBeeps{0};
BOOL CountBeep(UINT)
{
    ++s_nBeeps;
    return TRUE;
}

// A left click at a palette's client point (x, y) by SendInput, pumped until the window saw the
// press and then the release.
void ClickClient(cWnd* lpWnd, int x, int y, const std::function<bool()>& pressed)
{
    POINT pt = {lpWnd->GetFrame().nUsableX + x, lpWnd->GetFrame().nUsableY + y};
    ClientToScreen(lpWnd->GetHwnd(), &pt);
    MouseEvent(pt, MOUSEEVENTF_LEFTDOWN);
    EXPECT_TRUE(PumpIdle(pressed, 2000));
    MouseEvent(pt, MOUSEEVENTF_LEFTUP);
    PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 30);
}

std::string StatusText(HWND hStatus)
{
    char buf[128] = "";
    SendMessageA(hStatus, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
    return buf;
}

TEST_F(WorldMapWindow, MapChipPaletteShowsRowsScrollsAndChoosesAChip)
{
    g_WorldMap.m_vChipTypes.resize(12);
    g_WorldMap.m_vChipTypes.At(10).m_strName = "chip10";
    EditConfig.m_aPlacements[cEditConfig::kWndMapChips].m_bValid = 0;
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    cMapChipPaletteDlg* lpPalette = lpWnd->GetChipPalette();
    ASSERT_NE(lpPalette, nullptr);
    // Without a stored place: right of the world map window, 10 pixels below its top.
    RECT rcMap{}, rcPalette{};
    GetWindowRect(lpWnd->GetHwnd(), &rcMap);
    GetWindowRect(lpPalette->GetHwnd(), &rcPalette);
    EXPECT_EQ(rcPalette.left, rcMap.right);
    EXPECT_EQ(rcPalette.top, rcMap.top + 10);
    EXPECT_EQ(lpWnd->GetEventPalette(), nullptr);
    EXPECT_TRUE(IsWindowVisible(lpPalette->GetHwnd()));
    // Three rows (5, 5, 2): 96 pixels; the view stops after chip 11.
    EXPECT_EQ(lpPalette->GetFrame().nUsableW, 160);
    EXPECT_EQ(lpPalette->GetFrame().nUsableH, 96);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(lpPalette->GetScrollVert().GetHwnd(), SB_CTL, &si);
    EXPECT_EQ(si.nMax, 2);
    lpPalette->Draw();
    EXPECT_EQ(Pixel(lpPalette->Surface(), 2 * 32 + 16, 2 * 32 + 16), [] {
        const RGBQUAD q = g_SharedPalette[53];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }());

    // One row high and scrolled down two rows: the top-left chip is chip 10.
    lpPalette->MoveTo(700, 100);
    lpPalette->ResizeKeepPos(160, 32);
    PumpIdle([] { return false; }, 30);
    for (int i = 0; i < 2; ++i)
        SendMessageA(lpPalette->GetHwnd(), WM_VSCROLL, SB_LINEDOWN,
                     reinterpret_cast<LPARAM>(lpPalette->GetScrollVert().GetHwnd()));
    ASSERT_EQ(lpPalette->GetTopRow(), 2);
    SetForegroundWindow(lpPalette->GetHwnd());
    cWorldMapEditState& s = g_WorldMapEdit;
    ClickClient(lpPalette, 5, 5, [&] { return s.m_nPaletteIndex == 10; });
    EXPECT_EQ(s.m_nPaletteIndex, 10);
    EXPECT_EQ(s.Pen(0, 0), 10);
    EXPECT_EQ(StatusText(lpPalette->GetStatusBar()), "11 : chip10");
    EXPECT_EQ(Pixel(lpPalette->Surface(), 0, 16), RGB(127, 0, 255));

    // Right of the last chip: chip 13, which paints nothing; the status line is empty.
    ClickClient(lpPalette, 3 * 32 + 5, 5, [&] { return s.m_nPaletteIndex == 13; });
    EXPECT_EQ(s.m_nPaletteIndex, 13);
    EXPECT_EQ(StatusText(lpPalette->GetStatusBar()), "");
    SetForegroundWindow(lpWnd->GetHwnd());
    const int nBefore = g_WorldMap.ChipAt(1, 3);
    Click(lpWnd, 1, 3, false);
    EXPECT_EQ(g_WorldMap.ChipAt(1, 3), nBefore);

    // The palette cannot be closed; it goes with the mode, its place stored.
    SendMessageA(lpPalette->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(lpPalette->GetHwnd()));
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    EXPECT_EQ(lpWnd->GetChipPalette(), nullptr);
    EXPECT_NE(lpWnd->GetEventPalette(), nullptr);
    EXPECT_EQ(EditConfig.m_aPlacements[cEditConfig::kWndMapChips].m_bValid, 1);
    EXPECT_EQ(EditConfig.m_aPlacements[cEditConfig::kWndMapChips].m_nX, 700);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

TEST_F(WorldMapWindow, EventPaletteEditsTemplatesAndSharesTheClipboard)
{
    g_WorldMap.m_vTemplateEvents.resize(2);
    g_WorldMap.m_vTemplateEvents.At(1).m_strName = "castle";
    EditConfig.m_aPlacements[cEditConfig::kWndEvents].m_bValid = 0;
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    cEventPaletteDlg* lpPalette = lpWnd->GetEventPalette();
    ASSERT_NE(lpPalette, nullptr);
    HWND hPalette = lpPalette->GetHwnd();
    // Without a stored place: right of the stage editor main window, 10 pixels below its top.
    RECT rcMain{}, rcPalette{};
    GetWindowRect(g_MainWnd->GetHwnd(), &rcMain);
    GetWindowRect(hPalette, &rcPalette);
    EXPECT_EQ(rcPalette.left, rcMain.right);
    EXPECT_EQ(rcPalette.top, rcMain.top + 10);
    HWND hList = GetDlgItem(hPalette, IDC_EP_LIST);
    cWorldMapEditState& s = g_WorldMapEdit;
    // Opening the palette changes nothing; choosing a template does, and makes it the pen.
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 0);
    EXPECT_EQ(ListLines(hList), (std::vector<std::string>{"1 デフォルト", "2 castle"}));
    SendMessageA(hList, LB_SETCURSEL, 1, 0);
    SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_EP_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 1);
    EXPECT_EQ(s.m_nPaletteIndex, 1);
    EXPECT_EQ(s.m_PenEvent.m_strName, "castle");

    // "挿入" and a cancelled dialog leave the templates as they were.
    WhenDialogOpens([] {
        if (cWorldEventDlg::Live())
            ClickButton(cWorldEventDlg::Live()->GetHwnd(), IDC_CANCEL);
    });
    ClickButton(hPalette, IDC_EP_INSERT);
    EXPECT_EQ(g_WorldMap.m_vTemplateEvents.Size(), 2);
    EXPECT_EQ(ListLines(hList).size(), 2u);

    // "編集" with OK on a template changes the template; the map's history, which holds the chips
    // and the placed events, takes no step that would change nothing.
    ASSERT_FALSE(s.CanUndo());
    WhenDialogOpens([] {
        if (cWorldEventDlg* lpDlg = cWorldEventDlg::Live()) {
            SetDlgItemTextA(lpDlg->GetHwnd(), IDC_WE_NAME, "fort");
            ClickButton(lpDlg->GetHwnd(), IDC_OK);
        }
    });
    ClickButton(hPalette, IDC_EP_EDIT);
    EXPECT_EQ(g_WorldMap.m_vTemplateEvents.At(1).m_strName, "fort");
    EXPECT_EQ(s.m_PenEvent.m_strName, "fort");
    EXPECT_FALSE(s.CanUndo());

    // Ctrl+C in the list, then "貼り付け" in the map's popup: a copy of the template is placed.
    SetForegroundWindow(hPalette);
    PumpIdle([&] { return GetActiveWindow() == hPalette; }, 2000);
    SetFocus(hList);
    Keys({VK_CONTROL, 'C'});
    EXPECT_EQ(s.m_bClipValid, 1);
    EXPECT_EQ(s.m_ClipEvent.m_strName, "fort");
    SetForegroundWindow(lpWnd->GetHwnd());
    PumpIdle([&] { return GetActiveWindow() == lpWnd->GetHwnd(); }, 2000);
    {
        cPopupRecorder popup(IDM_WORLD_EVENT_PASTE);
        Click(lpWnd, 2, 4, true);
        ASSERT_EQ(popup.Shown(), 1);
        PumpIdle([] { return g_WorldMap.HasEventAt(2, 4) != 0; }, 2000);
    }
    ASSERT_NE(g_WorldMap.FindEvent(2, 4), nullptr);
    EXPECT_EQ(g_WorldMap.FindEvent(2, 4)->m_strName, "fort");

    // The other way: a placed event copied on the map goes into the list's copy buffer.
    {
        cPopupRecorder popup(IDM_WORLD_EVENT_COPY);
        Click(lpWnd, 5, 7, true);
        PumpIdle([&] { return !lpPalette->List().GetCopyBuffer().empty() &&
                              lpPalette->List().GetCopyBuffer().At(0).m_strName != "fort"; },
                 2000);
    }
    ASSERT_EQ(lpPalette->List().GetCopyBuffer().Size(), 1);
    EXPECT_EQ(lpPalette->List().GetCopyBuffer().At(0).m_nX, 5);

    // A cut refused (the last template) leaves the map's clipboard as it was.
    lpPalette->List().SetCount(1);
    s.m_ClipEvent.m_strName = "kept";
    SetForegroundWindow(hPalette);
    PumpIdle([&] { return GetActiveWindow() == hPalette; }, 2000);
    SetFocus(hList);
    s_nBeeps = 0;
    const MessageBeepHook prev = SetMessageBeepHook(&CountBeep);
    SendMessageA(hPalette, WM_COMMAND, 40009, 0);
    SetMessageBeepHook(prev);
    EXPECT_EQ(s_nBeeps, 1);
    EXPECT_EQ(g_WorldMap.m_vTemplateEvents.Size(), 1);
    EXPECT_EQ(s.m_ClipEvent.m_strName, "kept");

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(cEventPaletteDlg::Live(), nullptr);
}

TEST_F(WorldMapWindow, WorldEventDialogPagesEnablesAndARenameThatOutlivesCancel)
{
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    ASSERT_GT(g_GValInfo.Size(), 2);
    // 98 pages: the dialog's first insert makes 99.
    g_WorldMap.FindEvent(5, 7)->m_vPages.resize(98);
    const cWorldEvent before = *g_WorldMap.FindEvent(5, 7);
    struct Seen
    {
        bool bValueOff = false, bCompareOff = false, bValueOn = false;
        std::vector<std::string> lines;
        int nBeepsAt99 = -1, nPages = 0;
        bool bRoadZero = false;
    } seen;
    {
        cWatcher w([&] {
            HWND h = WaitForDialog("イベント");
            if (!h)
                return;
            // "変数条件なし" disables the value and the comparison.
            Choose(h, IDC_WE_COND_VAR, 0);
            seen.bValueOff = !IsWindowEnabled(GetDlgItem(h, IDC_WE_COND_VALUE));
            seen.bCompareOff = !IsWindowEnabled(GetDlgItem(h, IDC_WE_COND_COMPARE));
            Choose(h, IDC_WE_COND_VAR, 2);
            seen.bValueOn = IsWindowEnabled(GetDlgItem(h, IDC_WE_COND_VALUE)) != 0;
            // The page's line follows the world number as it is typed.
            SetDlgItemTextA(h, IDC_WE_WORLD_NO, "12");
            seen.lines = ListLines(GetDlgItem(h, IDC_WE_PAGES));
            // A road has no world number.
            ClickButton(h, IDC_WE_INSERT);
            Choose(h, IDC_WE_TYPE, 1);
            seen.bRoadZero = GetDlgItemInt(h, IDC_WE_WORLD_NO, nullptr, TRUE) == 0 &&
                             !IsWindowEnabled(GetDlgItem(h, IDC_WE_WORLD_NO));
            // Up to 99 pages; the 100th is refused with a beep.
            s_nBeeps = 0;
            const MessageBeepHook prev = SetMessageBeepHook(&CountBeep);
            ClickButton(h, IDC_WE_INSERT);
            SetMessageBeepHook(prev);
            seen.nBeepsAt99 = s_nBeeps;
            seen.nPages = static_cast<int>(SendDlgItemMessageA(h, IDC_WE_PAGES, LB_GETCOUNT, 0, 0));
            // Variable 2 renamed; the string dialog is answered while the click waits for it.
            Choose(h, IDC_WE_COND_VAR, 2);
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_WE_COND_RENAME, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_WE_COND_RENAME)));
            if (HWND hInput = WaitForDialog("変数名の入力")) {
                SetDlgItemTextA(hInput, IDC_INPUT_EDIT, "Hard");
                ClickButton(hInput, IDC_OK);
            }
            for (int i = 0; i < 200 && FindWindowA("#32770", "変数名の入力"); ++i)
                Sleep(10);
            ClickButton(h, IDC_CANCEL);
        });
        cPopupRecorder popup(IDM_WORLD_EVENT_EDIT);
        Click(lpWnd, 5, 7, true);
        PumpIdle([] { return FindWindowA("#32770", "イベント") == nullptr && cWorldEventDlg::Live() == nullptr; },
                 30000);
    }
    EXPECT_TRUE(seen.bValueOff);
    EXPECT_TRUE(seen.bCompareOff);
    EXPECT_TRUE(seen.bValueOn);
    ASSERT_FALSE(seen.lines.empty());
    EXPECT_EQ(seen.lines[0], "01 ワールド番号 12");
    EXPECT_TRUE(seen.bRoadZero);
    EXPECT_EQ(seen.nBeepsAt99, 1);
    EXPECT_EQ(seen.nPages, 99);

    // Cancel dropped every change of the event, but the new name is in the file already.
    const cWorldEvent& after = *g_WorldMap.FindEvent(5, 7);
    EXPECT_EQ(after.m_vPages.Size(), before.m_vPages.Size());
    EXPECT_EQ(after.m_vPages.At(0).m_nWorldNo, before.m_vPages.At(0).m_nWorldNo);
    EXPECT_FALSE(g_WorldMapEdit.CanUndo());
    EXPECT_EQ(g_GValInfo.At(2).m_Name, "Hard");
    cVector<cVarName> names;
    ASSERT_EQ(LoadGValInfo(names, g_PathTable[kPathGValInfo]), 1);
    ASSERT_GT(names.Size(), 2);
    EXPECT_EQ(names.At(2).m_Name, "Hard");

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

TEST_F(WorldMapWindow, SettingsAndAnEventEditedOnTheMapAreSaved)
{
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    cWorldEventPage& page = g_WorldMap.FindEvent(5, 7)->m_vPages.At(0);
    // Stored values that the lists cannot show: kept as they are. The edit is a step of the history.
    lpWnd->EditMap([&] {
        page.m_nGraphic = 50;
        page.m_nVariationVar = 5000;
    });
    ASSERT_TRUE(g_WorldMapEdit.CanUndo());

    // The settings: a size typed below the range is held at 20, the colour set to 40; OK validates
    // the map and empties the history.
    bool bHidden = false;
    {
        cWatcher w([&] {
            HWND h = WaitForDialog("ワールドマップの設定");
            if (!h)
                return;
            bHidden = !IsWindowVisible(lpWnd->GetHwnd());
            SetDlgItemTextA(h, IDC_WS_WIDTH, "10");
            SetDlgItemTextA(h, IDC_WS_HEIGHT, "18");
            SetDlgItemTextA(h, IDC_WS_START_X, "199");
            SetDlgItemTextA(h, IDC_WS_COLOUR, "40");
            ClickButton(h, IDC_OK);
        });
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_SETTINGS, 0);
    }
    EXPECT_TRUE(bHidden);
    EXPECT_TRUE(IsWindowVisible(lpWnd->GetHwnd()));
    EXPECT_TRUE(IsWindowEnabled(lpWnd->GetHwnd()));
    EXPECT_EQ(g_WorldMap.m_nWidth, 20);
    EXPECT_EQ(g_WorldMap.m_nHeight, 18);
    EXPECT_EQ(g_WorldMap.m_nStartX, 19);
    EXPECT_EQ(g_WorldMap.m_nBgColor, 40);
    EXPECT_FALSE(g_WorldMapEdit.CanUndo());
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 1);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE;
    GetScrollInfo(lpWnd->GetScrollVert().GetHwnd(), SB_CTL, &si);
    EXPECT_EQ(si.nMax, 17);

    // The world at (5, 7) edited through the map's popup; a stage file chosen outside the project
    // folder is not taken, one inside it is, relative to it.
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    SetForegroundWindow(lpWnd->GetHwnd());
    PumpIdle([&] { return GetActiveWindow() == lpWnd->GetHwnd(); }, 2000);
    cDialogRecorder files;
    files.Choose("C:\\elsewhere\\Far-1.stgk_890");
    files.Choose(m_Project.Path() + "data\\stgk\\Hill-1.stgk_890");
    std::string afterOutside;
    {
        cWatcher w([&] {
            HWND h = WaitForDialog("イベント");
            if (!h)
                return;
            ClickButton(h, IDC_WE_BROWSE);
            char buf[MAX_PATH] = "";
            GetDlgItemTextA(h, IDC_WE_START_STAGE, buf, sizeof buf);
            afterOutside = buf;
            ClickButton(h, IDC_WE_BROWSE);
            SetDlgItemTextA(h, IDC_WE_WORLD_NAME, "森");
            SetDlgItemTextA(h, IDC_WE_WORLD_NO, "7");
            ClickButton(h, IDC_OK);
        });
        cPopupRecorder popup(IDM_WORLD_EVENT_EDIT);
        Click(lpWnd, 5, 7, true);
        PumpIdle([] { return cWorldEventDlg::Live() == nullptr && g_WorldMapEdit.CanUndo(); }, 10000);
    }
    EXPECT_TRUE(g_WorldMapEdit.CanUndo());
    ASSERT_EQ(files.Dialogs().size(), 2u);
    EXPECT_EQ(files.Last().title, "ステージファイルの選択");
    EXPECT_EQ(files.Last().initialDir, "data\\stgk");
    EXPECT_EQ(afterOutside, "data\\stgk\\Grass-1.stgk_890");

    SetForegroundWindow(lpWnd->GetHwnd());
    PumpIdle([&] { return GetActiveWindow() == lpWnd->GetHwnd(); }, 2000);
    Keys({VK_CONTROL, 'S'});
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 0);
    g_WorldMap = cWorldMap();
    ASSERT_EQ(LoadWorldMapFile(), 1);
    EXPECT_EQ(g_WorldMap.m_nBgColor, 40);
    EXPECT_EQ(g_WorldMap.m_nWidth, 20);
    ASSERT_NE(g_WorldMap.FindEvent(5, 7), nullptr);
    const cWorldEventPage& saved = g_WorldMap.FindEvent(5, 7)->m_vPages.At(0);
    EXPECT_EQ(saved.m_strWorldName, "森");
    // In the form the project names its files, as the sample's events name their stages.
    EXPECT_EQ(saved.m_strStartStage, "data\\stgk\\Hill-1.stgk_890");
    EXPECT_EQ(saved.m_nWorldNo, 7);
    EXPECT_EQ(saved.m_nGraphic, 50);
    EXPECT_EQ(saved.m_nVariationVar, 5000);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

// The size typed key by key into the settings: every value of the range can be typed digit by
// digit (a width of 30 reads "3", then "30"), and a value below the range is raised when its field
// is left (a height of 8 becomes 15) and at OK.
TEST_F(WorldMapWindow, TheSizeIsTypedDigitByDigitAndRaisedWhenItsFieldIsLeft)
{
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    std::vector<std::string> shown;
    bool bLeft = false;
    {
        cWatcher w([&] {
            const HWND h = WaitForDialog("ワールドマップの設定");
            if (!h)
                return;
            const auto text = [](HWND hEdit) {
                char buf[32] = "";
                GetWindowTextA(hEdit, buf, sizeof buf);
                return std::string(buf);
            };
            // The field entered as the maker enters it (its text selected), then the keys.
            const auto type = [&](int nId, const char* lpKeys) {
                const HWND hEdit = GetDlgItem(h, nId);
                SendMessageA(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hEdit), TRUE);
                for (const char* p = lpKeys; *p; ++p) {
                    const std::string before = text(hEdit);
                    Key(static_cast<WORD>(*p), false);
                    Key(static_cast<WORD>(*p), true);
                    const DWORD nStart = GetTickCount();
                    while (text(hEdit) == before && GetTickCount() - nStart < ScaledWait(5000))
                        Sleep(10);
                    shown.push_back(text(hEdit));
                }
            };
            type(IDC_WS_WIDTH, "30");
            type(IDC_WS_HEIGHT, "8");
            // Leaving the height for the next field.
            SendMessageA(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(h, IDC_WS_START_X)), TRUE);
            shown.push_back(text(GetDlgItem(h, IDC_WS_WIDTH)));
            shown.push_back(text(GetDlgItem(h, IDC_WS_HEIGHT)));
            bLeft = true;
            ClickToClose(h, IDC_OK);
        });
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_SETTINGS, 0);
    }
    ASSERT_TRUE(bLeft);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "30", "8", "30", "15"}));
    EXPECT_EQ(g_WorldMap.m_nWidth, 30);
    EXPECT_EQ(g_WorldMap.m_nHeight, 15);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

// A world event placed with "配置直前に編集" opens its dialog with the focus in the name field and
// the template's name ("デフォルト") selected in it, so that what the maker types replaces it.
TEST_F(WorldMapWindow, ANewWorldEventOpensWithItsNameSelected)
{
    EditConfig.m_abEventPalette[1] = 1;
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
    SetForegroundWindow(lpWnd->GetHwnd());
    PumpIdle([&] { return GetActiveWindow() == lpWnd->GetHwnd(); }, 2000);
    ASSERT_FALSE(g_WorldMap.HasEventAt(2, 2));
    std::string text;
    bool bFocus = false;
    DWORD nStart = 0, nEnd = 0, nChars = 0;
    {
        cWatcher w([&] {
            const HWND h = WaitForDialog("イベント");
            if (!h)
                return;
            const HWND hName = GetDlgItem(h, IDC_WE_NAME);
            const DWORD nThread = GetWindowThreadProcessId(h, nullptr);
            const DWORD nWaitStart = GetTickCount();
            while (!bFocus && GetTickCount() - nWaitStart < ScaledWait(5000)) {
                GUITHREADINFO info{};
                info.cbSize = sizeof info;
                bFocus = GetGUIThreadInfo(nThread, &info) && info.hwndFocus == hName;
                if (!bFocus)
                    Sleep(10);
            }
            char buf[64] = "";
            GetWindowTextA(hName, buf, sizeof buf);
            text = buf;
            nChars = static_cast<DWORD>(GetWindowTextLengthW(hName));
            SendMessageA(hName, EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
            ClickToClose(h, IDC_CANCEL);
        });
        Click(lpWnd, 2, 2, false);
    }
    EXPECT_EQ(text, "デフォルト");
    EXPECT_TRUE(bFocus);
    EXPECT_EQ(nStart, 0u);
    EXPECT_EQ(nEnd, nChars);
    EXPECT_FALSE(g_WorldMap.HasEventAt(2, 2));

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

} // namespace

// A quick hand: the moves of a pen stroke come several cells apart. In chip mode every cell of the
// straight run between two moves takes the chip block, in event mode the pen event; one undo takes
// the stroke back. A quick second press on the same cell (a double click) paints as the first did.
TEST_F(WorldMapWindow, AQuickPenStrokeLeavesNoCellOfItsWayEmpty)
{
    cWorldMapWnd* lpWnd = OpenOnBlankChips();
    ASSERT_NE(lpWnd, nullptr);
    cWorldMapEditState& s = g_WorldMapEdit;
    const auto stroke = [&](std::initializer_list<POINT> path) {
        const POINT* lpLast = path.end() - 1;
        for (const POINT* p = path.begin(); p != path.end(); ++p) {
            const DWORD nButtons = p == path.begin() ? MOUSEEVENTF_LEFTDOWN : (p == lpLast ? MOUSEEVENTF_LEFTUP : 0);
            EXPECT_TRUE(OnCell(lpWnd, p->x, p->y, nButtons));
        }
        PumpIdle([] { return false; }, 30);
    };
    // The map's chips as text, one row a line: '6' for the pen's chip, '.' for chip 0.
    const auto picture = [] {
        std::vector<std::string> rows;
        for (int y = 0; y < 14; ++y) {
            std::string row;
            for (int x = 0; x < 14; ++x)
                row += g_WorldMap.ChipAt(x, y) == 6 ? '6' : '.';
            rows.push_back(row);
        }
        return rows;
    };
    // A row's placed events: 'E' where one is.
    const auto events = [](int y) {
        std::string row;
        for (int x = 0; x < 14; ++x)
            row += g_WorldMap.HasEventAt(x, y) ? 'E' : '.';
        return row;
    };
    const std::vector<std::string> none(14, "..............");

    // Five to the right, the diagonal, four down.
    ASSERT_TRUE(OnCell(lpWnd, 1, 1, 0));
    stroke({{1, 1}, {6, 1}, {9, 4}, {9, 8}});
    EXPECT_EQ(picture(), (std::vector<std::string>{"..............", ".666666.......", ".......6......",
                                                   "........6.....", ".........6....", ".........6....",
                                                   ".........6....", ".........6....", ".........6....",
                                                   "..............", "..............", "..............",
                                                   "..............", ".............."}));
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
    EXPECT_EQ(picture(), none);

    // Two strokes from one cell one after the other, the second press within the double-click
    // time: each paints its way.
    const UINT nDoubleClick = GetDoubleClickTime();
    SetDoubleClickTime(5000);
    stroke({{2, 11}, {7, 11}});
    stroke({{2, 11}, {2, 13}});
    SetDoubleClickTime(nDoubleClick);
    EXPECT_EQ(picture()[11], "..666666......");
    EXPECT_EQ(picture()[12], "..6...........");
    EXPECT_EQ(picture()[13], "..6...........");
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
    EXPECT_EQ(picture(), none);

    // Event mode: the pen event on every cell of a jump, the ones already placed elsewhere kept.
    Keys({VK_SPACE});
    ASSERT_EQ(s.m_nPaletteMode, kWorldModeEvent);
    ASSERT_NE(s.m_nPaletteIndex, -1);
    const int nEvents = g_WorldMap.m_vEvents.Size();
    stroke({{3, 2}, {8, 2}, {8, 4}});
    EXPECT_EQ(events(2), "...EEEEEE.....");
    EXPECT_EQ(events(3), "........E.....");
    EXPECT_EQ(events(4), "........E.....");
    EXPECT_EQ(g_WorldMap.m_vEvents.Size(), nEvents + 8);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
    EXPECT_EQ(g_WorldMap.m_vEvents.Size(), nEvents);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

// A quick hand in the map chip palette: the chip where the click happened is chosen, not the one
// under the pointer by the time the editor takes the click.
TEST_F(WorldMapWindow, AChipPaletteClickIsTakenWhereItHappened)
{
    g_WorldMap.m_vChipTypes.resize(12);
    cWorldMapWnd* lpWnd = Open();
    ASSERT_NE(lpWnd, nullptr);
    cMapChipPaletteDlg* lpPalette = lpWnd->GetChipPalette();
    ASSERT_NE(lpPalette, nullptr);
    SetForegroundWindow(lpPalette->GetHwnd());
    const auto screen = [&](int nChip) {
        POINT pt = {lpPalette->GetFrame().nUsableX + nChip % 5 * 32 + 10,
                    lpPalette->GetFrame().nUsableY + nChip / 5 * 32 + 10};
        ClientToScreen(lpPalette->GetHwnd(), &pt);
        return pt;
    };
    const POINT at = screen(7);
    const POINT then = screen(2);
    SetCursorPos(at.x, at.y);
    PumpIdle([] { return false; }, 30);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    SetCursorPos(then.x, then.y);
    PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 50);
    EXPECT_EQ(g_WorldMapEdit.m_nPaletteIndex, 7);
    EXPECT_EQ(g_WorldMapEdit.Pen(0, 0), 7);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

namespace {
// The chips and placed events of the map as they are now.
struct MapState
{
    cWorldMapEditState::Grid grid = g_WorldMap.m_vGrid;
    cWorldMapEditState::Events events = g_WorldMap.m_vEvents;

    bool operator==(const MapState& other) const
    {
        return grid == other.grid && SameStoredValues(events, other.events);
    }
};

// One edit of the maker's on the world map, and whether it changes the map.
struct MapEditRow
{
    const char* lpLabel;
    bool bChanges;
    std::function<void()> act;
};
} // namespace

// Every kind of edit of the world map through the real windows, one after the other: an edit that
// changes the chips or the placed events is exactly one undo step, which restores the map as it was
// before it, and its redo brings the edit back; an action that changes nothing takes no step, keeps
// the redo step there was and leaves the map unmarked. A world event dialog on the way (the
// options "配置直前に編集" and "配置済みなら編集", the popup's "新規作成" and "編集") is part of the
// edit that shows it.
TEST_F(WorldMapWindow, EveryEditIsOneUndoStepAndAnEditThatChangesNothingIsNone)
{
    cWorldMapWnd* lpWnd = OpenOnBlankChips();
    ASSERT_NE(lpWnd, nullptr);
    cWorldMapEditState& s = g_WorldMapEdit;

    const auto click = [lpWnd](int x, int y) { Click(lpWnd, x, y, false); };
    // Two clicks on one cell within the double-click time.
    const auto doubleClick = [lpWnd](int x, int y) {
        const UINT nDoubleClick = GetDoubleClickTime();
        SetDoubleClickTime(5000);
        Click(lpWnd, x, y, false);
        Click(lpWnd, x, y, false);
        SetDoubleClickTime(nDoubleClick);
    };
    const auto stroke = [lpWnd](int x0, int x1, int y) {
        EXPECT_TRUE(OnCell(lpWnd, x0, y, MOUSEEVENTF_LEFTDOWN));
        EXPECT_TRUE(OnCell(lpWnd, x1, y, 0));
        EXPECT_TRUE(OnCell(lpWnd, x1, y, MOUSEEVENTF_LEFTUP));
    };
    // The world event dialog, when it shows, left with OK (after a new name when lpName is set) or
    // キャンセル.
    const auto answerEvent = [](const char* lpName, int nButton) {
        return [lpName, nButton] {
            HWND h = WaitForDialog("イベント");
            if (!h)
                return;
            if (lpName)
                SetDlgItemTextA(h, IDC_WE_NAME, lpName);
            ClickToClose(h, nButton);
        };
    };
    // A left click whose press shows the world event dialog, answered so.
    const auto clickWithDialog = [&](int x, int y, const char* lpName, int nButton) {
        cWatcher w(answerEvent(lpName, nButton));
        click(x, y);
    };
    // A command of the event popup on a cell; the popup's record of the cursor is dropped when the
    // command has been served.
    const auto popup = [lpWnd](UINT nCommand, int x, int y) {
        cPopupRecorder recorder(nCommand);
        Click(lpWnd, x, y, true);
        EXPECT_TRUE(PumpIdle([&] { return recorder.Shown() == 1 && g_EditCursor.Size() == 1; }, ScaledWait(10000)));
    };
    const auto popupWithDialog = [&](UINT nCommand, int x, int y, const char* lpName, int nButton) {
        cWatcher w(answerEvent(lpName, nButton));
        popup(nCommand, x, y);
    };
    const auto clearChips = [lpWnd] {
        cBoxRecorder boxes(IDYES);
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_CLEAR_CHIPS, 0);
        EXPECT_EQ(boxes.Count(), 1u);
    };
    const auto options = [](int bEditPlaced, int bEditBefore) {
        EditConfig.m_abEventPalette[0] = bEditPlaced;
        EditConfig.m_abEventPalette[1] = bEditBefore;
    };
    const MapEditRow rows[] = {
        {"chip pen: a click on another chip", true, [&] { click(1, 1); }},
        {"chip pen: a click on the pen's own chip", false, [&] { click(1, 1); }},
        {"chip pen: a double click on another chip", true, [&] { doubleClick(2, 1); }},
        {"chip pen: a double click on the pen's own chip", false, [&] { doubleClick(2, 1); }},
        {"chip pen: a stroke", true, [&] { stroke(1, 4, 3); }},
        {"chip pen: a stroke over the pen's own chips", false, [&] { stroke(1, 4, 3); }},
        {"event pen: a click on an empty cell", true,
         [&] {
             Keys({VK_SPACE});
             ASSERT_EQ(s.m_nPaletteMode, kWorldModeEvent);
             click(1, 9);
         }},
        {"event pen, edit before placing: OK without an edit places the event", true,
         [&] {
             options(0, 1);
             clickWithDialog(3, 9, nullptr, IDC_OK);
             EXPECT_TRUE(g_WorldMap.HasEventAt(3, 9));
         }},
        {"event pen, edit before placing: キャンセル", false,
         [&] {
             clickWithDialog(4, 9, nullptr, IDC_CANCEL);
             EXPECT_FALSE(g_WorldMap.HasEventAt(4, 9));
         }},
        {"event pen, edit when placed: OK after looking", false,
         [&] {
             options(1, 0);
             clickWithDialog(1, 9, nullptr, IDC_OK);
         }},
        {"event pen, edit when placed: a new name, OK", true,
         [&] {
             clickWithDialog(1, 9, "renamed", IDC_OK);
             options(0, 0);
         }},
        {"popup 新規作成, OK", true, [&] { popupWithDialog(IDM_WORLD_EVENT_NEW, 6, 9, nullptr, IDC_OK); }},
        {"popup 新規作成, キャンセル", false, [&] { popupWithDialog(IDM_WORLD_EVENT_NEW, 7, 9, nullptr, IDC_CANCEL); }},
        {"popup 編集, OK after looking", false, [&] { popupWithDialog(IDM_WORLD_EVENT_EDIT, 6, 9, nullptr, IDC_OK); }},
        {"popup コピー", false, [&] { popup(IDM_WORLD_EVENT_COPY, 6, 9); }},
        {"popup 切り取り", true, [&] { popup(IDM_WORLD_EVENT_CUT, 6, 9); }},
        {"popup 貼り付け elsewhere (the event moved)", true, [&] { popup(IDM_WORLD_EVENT_PASTE, 8, 11); }},
        {"popup 削除", true, [&] { popup(IDM_WORLD_EVENT_DELETE, 8, 11); }},
        {"all chips cleared", true, clearChips},
        {"all chips cleared again", false, clearChips},
    };
    for (const MapEditRow& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        if (!row.bChanges) {
            // A redo step that an action changing nothing must keep: a chip no row uses, taken
            // back.
            g_WorldMapEdit.BeginEdit();
            g_WorldMap.ChipAt(19, 14) = 9;
            EXPECT_TRUE(g_WorldMapEdit.EndEdit());
            SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
            ASSERT_EQ(s.m_RedoGrids.size(), 1u);
        }
        g_StageDoc.g_WorldMapModified = 0;
        const MapState before;
        const std::size_t nUndo = s.m_UndoGrids.size();
        const std::size_t nRedo = s.m_RedoGrids.size();
        row.act();
        ASSERT_FALSE(HasFatalFailure());
        const MapState after;
        if (!row.bChanges) {
            EXPECT_TRUE(after == before);
            EXPECT_EQ(s.m_UndoGrids.size(), nUndo);
            EXPECT_EQ(s.m_RedoGrids.size(), nRedo);
            EXPECT_EQ(g_StageDoc.g_WorldMapModified, 0);
            continue;
        }
        EXPECT_FALSE(after == before);
        EXPECT_EQ(s.m_UndoGrids.size(), std::min<std::size_t>(nUndo + 1, kWorldMapUndoDepth));
        EXPECT_EQ(s.m_RedoGrids.size(), 0u);
        EXPECT_EQ(g_StageDoc.g_WorldMapModified, 1);
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
        EXPECT_TRUE(MapState() == before);
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_REDO, 0);
        EXPECT_TRUE(MapState() == after);
    }

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}

// The window closed while a pen stroke is still held (before its release): the stroke ends there
// as an edit of its own, one undo step, and the save question is asked for it rather than the
// painted chips dropped unasked.
TEST_F(WorldMapWindow, ClosingWhileAStrokeIsHeldAsksForTheStroke)
{
    cWorldMapWnd* lpWnd = OpenOnBlankChips();
    ASSERT_NE(lpWnd, nullptr);
    // The blank chips are the file's: the map as it opened is unchanged.
    ASSERT_TRUE(lpWnd->SaveWorldMap());
    g_StageDoc.g_WorldMapModified = 0;
    ASSERT_TRUE(OnCell(lpWnd, 1, 1, MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(PumpIdle([] { return g_WorldMap.ChipAt(1, 1) == 6; }, 2000));
    {
        cBoxRecorder boxes(IDCANCEL);
        SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
        EXPECT_EQ(boxes.Count(), 1u);
    }
    ASSERT_FALSE(Closed());
    EXPECT_EQ(g_StageDoc.g_WorldMapModified, 1);
    EXPECT_EQ(g_WorldMapEdit.m_UndoGrids.size(), 1u);
    EXPECT_TRUE(OnCell(lpWnd, 1, 1, MOUSEEVENTF_LEFTUP));
    EXPECT_EQ(g_WorldMapEdit.m_UndoGrids.size(), 1u);
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_UNDO, 0);
    EXPECT_EQ(g_WorldMap.ChipAt(1, 1), 0);

    cBoxRecorder boxes(IDNO);
    SendMessageA(lpWnd->GetHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed());
}
