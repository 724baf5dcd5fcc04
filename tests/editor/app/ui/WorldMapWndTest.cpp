// The world map window as the main window opens it on a sample copy: real mouse input by
// SendInput, the popup menu answered through the popup hook, boxes recorded, the view read back.
#include "editor/app/WorldMapWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <string>

#include "editor/app/ProjectLoad.h"
#include "editor/app/WorldMapEdit.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "tests/editor/app/ui/MouseInput.h"
#include "tests/editor/app/ui/PopupRecorder.h"

namespace {

class WorldMapWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // The world event dialog is not part of the editor yet: both edit options off.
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

} // namespace
