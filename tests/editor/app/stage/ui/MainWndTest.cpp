/*
 * Drives the editor's main window in this process and checks what its messages and commands leave
 * behind in the window, the stage and the stored settings. The usual path is that OpenStage opens
 * a stage filled by a lambda, then a command, key or direct call acts on it. The results are read
 * from the shared globals g_Stage, g_StageDoc, EditConfig and g_MainWnd. Because these are shared,
 * flags such as g_TestPlayRunning are put back by the test that sets them. Where a message box is
 * expected, its answer is queued before the command that opens it.
 */
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include "project/Globals.h"
#include "tests/editor/app/ui/ModalWatcher.h"

// Uses the window as it stands with no stage open: first its size limits, then its empty picture
// and grayed commands, and last the placement record written when it is deleted.
TEST_F(MainWindow, OpensWithTheDefaultPlacementAndKeepsItsLimits)
{
    HWND hMain = g_MainWnd->GetHwnd();
    ASSERT_NE(hMain, nullptr);
    EXPECT_TRUE(IsWindowVisible(hMain));
    EXPECT_EQ(GetWindow(hMain, GW_OWNER), g_FrameWnd.GetHwnd());
    RECT rc;
    GetWindowRect(hMain, &rc);
    EXPECT_EQ(rc.left, 50);
    EXPECT_EQ(rc.top, 50);
    HWND hSurface = GetDlgItem(hMain, IDC_PICTURE);
    RECT surface;
    GetClientRect(hSurface, &surface);
    EXPECT_EQ(surface.right, 640);
    EXPECT_EQ(surface.bottom, 480);
    char title[256] = "";
    GetWindowTextA(hMain, title, sizeof(title));
    EXPECT_STREQ(title, "ケストレル");

    // The frame around the drawing area: sizing frame, caption, menu, toolbar, status bar and bars.
    const int nFrameW = 2 * GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXVSCROLL);
    const int nFrameH = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 2 * GetSystemMetrics(SM_CYFRAME) +
                        GetSystemMetrics(SM_CYHSCROLL) + g_MainWnd->GetToolbarHeight() +
                        g_MainWnd->GetStatusBarHeight();
    EXPECT_EQ(rc.right - rc.left, 640 + nFrameW);
    EXPECT_EQ(rc.bottom - rc.top, 480 + nFrameH);
    // w and h are the outer size asked for, nDrawW and nDrawH the drawing area that must result.
    // The first row lies above the upper limit and ends at 640 x 480, the second below the lower
    // one and ends at 384 x 160, and the third lies between them and is kept.
    const struct
    {
        int w, h, nDrawW, nDrawH;
    } sizes[] = {{2000, 2000, 640, 480}, {10, 10, 384, 160}, {500 + nFrameW, 300 + nFrameH, 500, 300}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.w);
        SetWindowPos(hMain, nullptr, 0, 0, s.w, s.h, SWP_NOMOVE | SWP_NOZORDER);
        GetWindowRect(hMain, &rc);
        EXPECT_EQ(rc.right - rc.left, s.nDrawW + nFrameW);
        EXPECT_EQ(rc.bottom - rc.top, s.nDrawH + nFrameH);
        // A narrow window may wrap its menu onto a second line, which the drawing area gives up.
        GetClientRect(hSurface, &surface);
        EXPECT_EQ(surface.right, s.nDrawW);
        if (s.nDrawW >= 500) {
            EXPECT_EQ(surface.bottom, s.nDrawH);
        }
    }

    // Without a stage: only colour 0, no tool window, the stage commands grayed.
    const cBitmap& bmp = g_MainWnd->Surface();
    ASSERT_EQ(bmp.Width(), 640);
    ASSERT_EQ(bmp.Height(), 480);
    g_MainWnd->OnPaint();
    // Sampling every third pixel both ways gives 160 rows of 214, or 34240 probes, enough to meet
    // any lit area of 3 x 3 pixels or more without reading the whole surface.
    int nLit = 0;
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3)
            nLit += Pixel(bmp, x, y) != 0;
    EXPECT_EQ(nLit, 0);
    for (UINT nId : {IDM_STAGE_CLOSE, IDM_UNDO, IDM_CLEAR_BLOCKS, IDM_SAVE_ALL, IDM_TEST_PLAY})
        EXPECT_TRUE(MenuState(nId) & MF_GRAYED) << nId;
    for (UINT nId : {IDM_SAVE_COMMON_PALETTE, IDM_STAGE_OPEN, IDM_STAGE_NEW, IDM_TEST_PLAY_GAME, IDM_DATABASE, IDM_WORLD_MAP,
                      IDM_SYSTEM})
        EXPECT_FALSE(MenuState(nId) & MF_GRAYED) << nId;
    HWND hToolbar = g_MainWnd->GetToolbar();
    // TB_BUTTONCOUNT counts separators as well as buttons, so adding either one changes this
    // number.
    EXPECT_EQ(SendMessageA(hToolbar, TB_BUTTONCOUNT, 0, 0), 13);
    EXPECT_FALSE(SendMessageA(hToolbar, TB_ISBUTTONENABLED, IDM_LAYER_ITEM_BUTTON, 0));

    cDlg* lpTool = g_MainWnd->ToolWndSlot(kToolCommonBlock);
    ASSERT_NE(lpTool, nullptr);
    // The tool window is shown by hand first, so that finding it hidden afterwards proves
    // ShowToolWnds hid it.
    lpTool->Show(1);
    g_MainWnd->ShowToolWnds();
    EXPECT_FALSE(IsWindowVisible(lpTool->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(hMain));

    // Closing stores the drawing area and where the window stood.
    SetWindowPos(hMain, nullptr, 70, 60, 500 + nFrameW, 300 + nFrameH, SWP_NOZORDER);
    // Deleting the window writes its placement and clears g_MainWnd, so hMain is no longer usable
    // from here.
    g_FrameWnd.DeleteMainWnd();
    // The record belongs to EditConfig and outlives the window. It holds the drawing area, not the
    // outer size: the window was set to 500 + nFrameW wide and 500 is stored.
    const cWndPlacementRec& place = EditConfig.m_aPlacements[cEditConfig::kWndMain];
    EXPECT_EQ(place.m_bValid, 1);
    EXPECT_EQ(place.m_nX, 70);
    EXPECT_EQ(place.m_nY, 60);
    EXPECT_EQ(place.m_nWidth, 500);
    EXPECT_EQ(place.m_nHeight, 300);
    EXPECT_EQ(g_MainWnd, nullptr);
}

// Checks the same pixels twice, first in the bitmap that OnPaint fills and then on the screen, so
// a fault in drawing can be told from one in copying the surface to the window.
TEST_F(MainWindow, DrawsGridCrossAndScrollLimits)
{
    cMainWnd* lpMain = OpenStage(40, 30, [] {
        const int on[4] = {1, 1, 1, 1};
        const int at[4] = {3, 10, 2, 5};
        for (int i = 0; i < 4; ++i) {
            g_Stage.m_bScrollLimit[i] = on[i];
            g_Stage.m_nScrollLimit[i] = at[i];
        }
    });
    ASSERT_NE(lpMain, nullptr);
    char title[256] = "";
    GetWindowTextA(lpMain->GetHwnd(), title, sizeof(title));
    EXPECT_STREQ(title, "ケストレル  data\\stgk\\Test.stgk");
    lpMain->OnPaint();
    const cBitmap& bmp = lpMain->Surface();
    const COLORREF white = RGB(255, 255, 255), cross = RGB(255, 64, 32), limit = RGB(32, 255, 64);
    // Cells are 32 pixels wide. The cross bounds a one-cell band around the centre: x 304 and 336
    // are 320 less and plus 16, y 224 and 256 enclose row 7 of 15. The limit probes lie just
    // outside the limiting cells: left 3 * 32 - 1 = 95, right (10 + 1) * 32 + 1 = 353, top 2 * 32
    // - 1 = 63, bottom (5 + 1) * 32 + 1 = 193.
    const struct
    {
        int x, y;
        COLORREF colour;
    } probes[] = {
        // Grid lines clear of the cursor cell (0, 0), whose frame the overlay draws over the grid.
        {128, 150, white}, {150, 128, white}, {64, 400, white}, {16, 16, 0}, {50, 50, 0},
        {304, 10, cross}, {336, 470, cross}, {10, 224, cross}, {630, 256, cross},
        // Limits 3, 10, 2 and 5 with the view at the top-left cell.
        {95, 10, limit}, {353, 10, limit}, {10, 63, limit}, {10, 193, limit},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(Pixel(bmp, p.x, p.y), p.colour);
    }
    // The surface reaches the screen, also when the system repaints the window.
    HWND hSurface = GetDlgItem(lpMain->GetHwnd(), IDC_PICTURE);
    // The second round reads the window's device context rather than the bitmap, so the window is
    // brought to the front, repainted at once and given time to settle before any pixel is read.
    SetForegroundWindow(lpMain->GetHwnd());
    RedrawWindow(lpMain->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(200);
    HDC hDC = GetDC(hSurface);
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << "screen " << p.x << "," << p.y);
        EXPECT_EQ(GetPixel(hDC, p.x, p.y), p.colour);
    }
    ReleaseDC(hSurface, hDC);
}

// The view shows 20 x 15 cells and opens at the player's cell less 10 columns and 7 rows, held
// within the stage. The scroll bars must agree with it.
TEST_F(MainWindow, ViewOpensOnThePlayer)
{
    const struct
    {
        int w, h, x, y, nViewX, nViewY;
    } rows[] = {{210, 20, 200, 5, 190, 0}, {210, 20, 3, 2, 0, 0}, {50, 100, 25, 60, 15, 53}};
    // Row 1: 200 - 10 = 190, which is also the last position 210 - 20, and 5 - 7 is raised to 0.
    // Row 2 is raised to 0 both ways. Row 3 meets no edge: 25 - 10 = 15 and 60 - 7 = 53.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.x);
        // The player is placed inside the lambda because the opening view depends on it. The
        // window pointer is fetched again for each stage opened.
        cMainWnd* lpMain = OpenStage(r.w, r.h, [&] { g_Stage.PlaceChara(g_Stage.CellIndex(r.x, r.y), Player()); });
        ASSERT_NE(lpMain, nullptr);
        EXPECT_EQ(lpMain->GetViewX(), r.nViewX);
        EXPECT_EQ(lpMain->GetViewY(), r.nViewY);
        EXPECT_EQ(lpMain->GetScrollHorz().GetPos(), r.nViewX);
        EXPECT_EQ(lpMain->GetScrollVert().GetPos(), r.nViewY);
    }
}

// Sends wheel messages straight to the window and follows the view from step to step, so each
// expected position builds on the one before it.
TEST_F(MainWindow, WheelScrollsByTheStageMode)
{
    cMainWnd* lpMain = OpenStage(100, 100);
    ASSERT_NE(lpMain, nullptr);
    HWND hMain = lpMain->GetHwnd();
    // The delta travels in the high word as a signed 16-bit value: -120 becomes 0xFF88, which the
    // receiver must read back as signed.
    auto wheel = [&](int nDelta, WORD nKeys) {
        SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(nKeys, static_cast<WORD>(static_cast<short>(nDelta))), 0);
    };
    g_Stage.m_nWheelDir = 1;
    // Twelve single notches down move the view from row 0 to row 12, well short of the last
    // position 100 - 15 = 85, so the edge plays no part in these steps.
    for (int i = 0; i < 12; ++i)
        wheel(-120, 0);
    EXPECT_EQ(lpMain->GetViewY(), 12);
    // Upward, the whole notches of 120 count: 240 moves 12 to 10, 60 moves nothing and 1200 moves
    // 11 to 1. Downward, one message moves one cell whatever its size: -600 moves 10 to 11.
    const struct
    {
        int nDelta;
        WORD nKeys;
        int nViewX, nViewY;
    } steps[] = {
        {240, 0, 0, 10}, {-600, 0, 0, 11}, {60, 0, 0, 11}, {1200, 0, 0, 1},
        {-120, MK_CONTROL, 1, 1}, // mode 1 with Ctrl: sideways
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.nDelta);
        wheel(s.nDelta, s.nKeys);
        EXPECT_EQ(lpMain->GetViewX(), s.nViewX);
        EXPECT_EQ(lpMain->GetViewY(), s.nViewY);
    }
    // Mode 0 scrolls sideways without Ctrl, from column 1 to 2. Mode 2 ignores the wheel, so both
    // positions stay.
    g_Stage.m_nWheelDir = 0;
    wheel(-120, 0);
    EXPECT_EQ(lpMain->GetViewX(), 2);
    g_Stage.m_nWheelDir = 2;
    wheel(-120, 0);
    EXPECT_EQ(lpMain->GetViewX(), 2);
    EXPECT_EQ(lpMain->GetViewY(), 1);
}

// Presses the keys with a recorder hooked in front of the window, so the command ids can be
// checked without the commands running. Afterwards Space is pressed once more with the recorder
// gone to see its real effect.
TEST_F(MainWindow, AcceleratorsReachTheCommandHandler)
{
    cEdBlock block;
    block.m_sGraphicNo = 4;
    cMainWnd* lpMain = OpenStage(30, 20, [&] { g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(2, 3)) = block; });
    ASSERT_NE(lpMain, nullptr);
    HWND hMain = lpMain->GetHwnd();
    // The recorder goes in before any key is pressed; otherwise keys such as Ctrl+N or F5 would
    // start their real actions in the middle of the test.
    ASSERT_TRUE(SetWindowSubclass(hMain, &RecordCommands, 1, 0));
    SetForegroundWindow(hMain);
    SetActiveWindow(hMain);
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == hMain; }, 2000));

    // Ctrl+G and F7 share one command id, while Ctrl+T and F5 have separate ones.
    const struct
    {
        const char* lpLabel;
        WORD vk;
        bool bCtrl;
        UINT nId;
    } keys[] = {
        {"Ctrl+C", 'C', true, IDM_KEY_COPY},        {"Ctrl+D", 'D', true, IDM_KEY_DUPLICATE},
        {"Ctrl+G", 'G', true, IDM_TEST_PLAY_GAME_KEY}, {"Ctrl+I", 'I', true, IDM_KEY_INSERT},
        {"Ctrl+N", 'N', true, IDM_STAGE_NEW_KEY},   {"Ctrl+O", 'O', true, IDM_STAGE_OPEN_KEY},
        {"Ctrl+S", 'S', true, IDM_SAVE_ALL_KEY},    {"Ctrl+T", 'T', true, IDM_TEST_PLAY_KEY},
        {"Ctrl+V", 'V', true, IDM_KEY_PASTE},       {"Delete", VK_DELETE, false, IDM_KEY_DELETE},
        {"F5", VK_F5, false, IDM_TEST_PLAY_F5},     {"F7", VK_F7, false, IDM_TEST_PLAY_GAME_KEY},
        {"Space", VK_SPACE, false, IDM_KEY_SPACE},
        {"Ctrl+X", 'X', true, IDM_KEY_CUT},         {"Ctrl+Y", 'Y', true, IDM_REDO_KEY},
        {"Ctrl+Z", 'Z', true, IDM_UNDO_KEY},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.lpLabel);
        // Emptied for each key, or the id recorded for Ctrl+G would already satisfy the wait for
        // F7.
        s_Commands.clear();
        PressKey(k.vk, k.bCtrl);
        EXPECT_TRUE(Pump([&] { return std::count(s_Commands.begin(), s_Commands.end(), k.nId) > 0; }, 2000));
    }
    // Commands still in the queue are handled while the recorder is in place; removed earlier, it
    // would let a late one run for real.
    PumpFor(100);
    RemoveWindowSubclass(hMain, &RecordCommands, 1);
    // None of them changed the stage: every key acts through its command, which the recorder kept.
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(2, 3)).m_sGraphicNo, 4);
    EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
    EXPECT_EQ(g_StageDoc.m_strPath, "data\\stgk\\Test.stgk");
    EXPECT_EQ(g_StageDoc.g_EditLayer, kLayerBlock);

    // Space's command moves on to the next layer.
    PressKey(VK_SPACE, false);
    EXPECT_TRUE(Pump([] { return g_StageDoc.g_EditLayer == kLayerChara; }, 2000));
    EXPECT_TRUE(MenuState(IDM_LAYER_CHARA) & MF_CHECKED);
    EXPECT_TRUE(SendMessageA(lpMain->GetToolbar(), TB_ISBUTTONCHECKED, IDM_LAYER_CHARA_BUTTON, 0));
}

// Answers the question with No and then with Yes, and compares the same three cells after each
// step, so clear, undo and redo are all judged by one snapshot function.
TEST_F(MainWindow, ClearingAsksAndUndoBringsTheGridsBack)
{
    cEdBlock block;
    block.m_sGraphicNo = 4;
    cEdItem item;
    item.m_sGraphicNo = 2;
    cMainWnd* lpMain = OpenStage(30, 20, [&] {
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(1, 1)) = block;
        g_Stage.m_vItemGrid.At(g_Stage.CellIndex(5, 6)) = item;
        g_Stage.PlaceChara(g_Stage.CellIndex(7, 8), Player());
    });
    ASSERT_NE(lpMain, nullptr);
    // Reads the graphic numbers in the order block, character, item; an emptied cell gives 0. The
    // starting state is therefore {4, 1, 2}, with 1 coming from the player.
    auto placed = [] {
        return std::vector<int>{g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(1, 1)).m_sGraphicNo,
                                g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(7, 8)).m_sGraphicNo,
                                g_Stage.m_vItemGrid.At(g_Stage.CellIndex(5, 6)).m_sGraphicNo};
    };
    const std::vector<int> before = placed();
    ASSERT_EQ(before, (std::vector<int>{4, 1, 2}));
    EXPECT_FALSE(MenuState(IDM_CLEAR_ALL) & MF_GRAYED);

    cBoxRecorder boxes;
    boxes.Answer(IDNO);
    Command(IDM_CLEAR_ALL);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？");
    EXPECT_EQ(boxes.Last().caption, "データクリアの確認");
    // The low four bits of the box type hold the button set; masking them leaves the icon and
    // default button out of the comparison.
    EXPECT_EQ(boxes.Last().uType & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(placed(), before);
    // A refused clear must leave neither an undo step nor the modified mark.
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);

    boxes.Answer(IDYES);
    Command(IDM_CLEAR_ALL);
    EXPECT_EQ(placed(), (std::vector<int>{0, 0, 0}));
    // Clearing empties the cells but keeps the grid at its full size, so cell indexes stay valid.
    EXPECT_EQ(g_Stage.m_vBlockGrid.Size(), g_Stage.CellCount());
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_FALSE(MenuState(IDM_UNDO) & MF_GRAYED);
    EXPECT_TRUE(SendMessageA(lpMain->GetToolbar(), TB_ISBUTTONENABLED, IDM_UNDO, 0));

    // Undo is sent here by its key id and redo below by its menu id; the window must handle both
    // kinds.
    Command(IDM_UNDO_KEY);
    EXPECT_EQ(placed(), before);
    EXPECT_EQ(g_StageDoc.m_Undo.GetRedoCount(), 1);
    EXPECT_TRUE(SendMessageA(lpMain->GetToolbar(), TB_ISBUTTONENABLED, IDM_REDO, 0));
    Command(IDM_REDO);
    EXPECT_EQ(placed(), (std::vector<int>{0, 0, 0}));

    // One layer: the block grid only.
    Command(IDM_UNDO);
    boxes.Answer(IDYES);
    Command(IDM_CLEAR_BLOCKS);
    EXPECT_EQ(boxes.Last().text, "全てのブロックをクリアしますか？");
    // The undo before this clear restored all three layers, so 1 and 2 remaining shows that just
    // the block grid was emptied.
    EXPECT_EQ(placed(), (std::vector<int>{0, 1, 2}));
}

// Calls the edit functions directly instead of using the mouse, first for blocks, then for
// characters, and last for the undo history during and after a test play.
TEST_F(MainWindow, EditStepsAndPenPlacement)
{
    cMainWnd* lpMain = OpenStage(30, 20);
    ASSERT_NE(lpMain, nullptr);
    const int nCell = g_Stage.CellIndex(4, 5);
    cEdBlock pen;
    pen.m_sGraphicNo = 9;
    g_StageDoc.g_PenBlock.assign(1, pen);

    // Placements between BeginStageEdit and EndStageEdit form one undo step: the single undo below
    // returns the cell to 0.
    BeginStageEdit(kUndoBlocks);
    lpMain->PlacePen(nCell, 0);
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo, 9);
    // Only the edited layer takes the pen; elements past the pen and cells past the grid do nothing.
    lpMain->PlacePen(nCell, 1);
    // The stage has 30 * 20 = 600 cells, so index 605 lies past the last one, 599. The call above
    // used pen element 1 of a pen holding just element 0.
    lpMain->PlacePen(g_Stage.CellCount() + 5, 0);
    EXPECT_FALSE(g_Stage.m_vCharaGrid.At(nCell).IsOccupied());
    EXPECT_TRUE(EndStageEdit());
    Command(IDM_UNDO_KEY);
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo, 0);

    // A character through the stage's placement rules: one player only.
    g_StageDoc.SelectLayer(kLayerChara);
    g_StageDoc.g_PenChara.assign(1, Player());
    lpMain->PlacePen(g_Stage.CellIndex(1, 1), 0);
    // Placing the second player takes the first away: the player is then found at column 2 and
    // cell (1, 1) is empty.
    lpMain->PlacePen(g_Stage.CellIndex(2, 2), 0);
    int x = -1, y = -1;
    ASSERT_TRUE(g_Stage.FindPlayer(x, y));
    EXPECT_EQ(x, 2);
    EXPECT_FALSE(g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(1, 1)).IsOccupied());

    // During a test play no snapshot is stored; the edit still counts as a change.
    const int nCount = g_StageDoc.m_Undo.GetUndoCount();
    // This global flag stands in for a running game. It must go back to 0 before the next
    // TakeUndoStep, which is expected to store a step again.
    g_TestPlayRunning = 1;
    g_StageDoc.g_StageModified = 0;
    TakeUndoStep(5, 5, 3, false);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nCount);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    g_TestPlayRunning = 0;
    TakeUndoStep(5, 5, 4, false);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nCount + 1);
    lpMain->ResetUndo();
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
    EXPECT_TRUE(MenuState(IDM_UNDO) & MF_GRAYED);
}

// Follows the palette flags through the menu ticks, the visible windows and the settings file,
// then checks that minimising and restoring respects them.
TEST_F(MainWindow, PaletteTogglesFlipEveryLayerAndShowTheEditedOne)
{
    cMainWnd* lpMain = OpenStage(30, 20);
    ASSERT_NE(lpMain, nullptr);
    cDlg* lpBlockTool = lpMain->ToolWndSlot(kToolCommonBlock);
    cDlg* lpItemTool = lpMain->ToolWndSlot(kToolCommonItem);
    ASSERT_NE(lpBlockTool, nullptr);
    ASSERT_NE(lpItemTool, nullptr);

    // Switching layers shows that layer's windows only.
    Command(IDM_LAYER_ITEM);
    EXPECT_EQ(g_StageDoc.g_EditLayer, kLayerItem);
    EXPECT_TRUE(IsWindowVisible(lpItemTool->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(lpBlockTool->GetHwnd()));
    EXPECT_TRUE(MenuState(IDM_TOGGLE_COMMON_PALETTE) & MF_CHECKED);

    Command(IDM_TOGGLE_COMMON_PALETTE);
    // One toggle clears the common palette flag of all three layers, though just the item layer is
    // being edited. The flag of kWndPalette2 must stay set.
    for (int nPlace : {cEditConfig::kWndPalette1, cEditConfig::kWndPalette3, cEditConfig::kWndPalette5})
        EXPECT_EQ(EditConfig.m_aPlacements[nPlace].m_nExtra, 0) << nPlace;
    EXPECT_EQ(EditConfig.m_aPlacements[cEditConfig::kWndPalette2].m_nExtra, 1);
    EXPECT_FALSE(IsWindowVisible(lpItemTool->GetHwnd()));
    EXPECT_FALSE(MenuState(IDM_TOGGLE_COMMON_PALETTE) & MF_CHECKED);
    // Loading into a separate object reads the file itself, which shows that the toggle writes the
    // settings at once and not at the editor's end.
    cEditConfig written;
    ASSERT_EQ(written.LoadFromPath(g_PathEditConfig), 1);
    EXPECT_EQ(written.m_aPlacements[cEditConfig::kWndPalette1].m_nExtra, 0);
    EXPECT_EQ(written.m_aPlacements[cEditConfig::kWndPalette5].m_nExtra, 0);

    // Back to blocks: its common palette stays hidden, as all three flags went off.
    Command(IDM_LAYER_BLOCK_BUTTON);
    EXPECT_FALSE(IsWindowVisible(lpBlockTool->GetHwnd()));
    // The second toggle sets the flags again, but a window appears for the edited block layer
    // alone; the item palette stays hidden.
    Command(IDM_TOGGLE_COMMON_PALETTE);
    EXPECT_TRUE(IsWindowVisible(lpBlockTool->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(lpItemTool->GetHwnd()));
    EXPECT_TRUE(MenuState(IDM_TOGGLE_COMMON_PALETTE) & MF_CHECKED);

    // The group info flag: written, ticked, no window shown off the character layer.
    Command(IDM_TOGGLE_GROUP_INFO);
    EXPECT_EQ(EditConfig.m_aPlacements[cEditConfig::kWndCharaGroup].m_nExtra, 0);
    EXPECT_FALSE(MenuState(IDM_TOGGLE_GROUP_INFO) & MF_CHECKED);

    // Minimising hides the window and its tool windows; another program's activation and
    // deactivation keep them hidden; the editor's activation restores them.
    lpMain->Minimize();
    EXPECT_EQ(lpMain->IsMinimized(), 1);
    EXPECT_FALSE(IsWindowVisible(lpMain->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(lpBlockTool->GetHwnd()));
    // With wParam 0 the message reports the program losing activation, and with 1, as sent below,
    // gaining it. Only the latter may bring the windows back.
    SendMessageA(g_FrameWnd.GetHwnd(), WM_ACTIVATEAPP, 0, 1);
    EXPECT_EQ(lpMain->IsMinimized(), 1);
    EXPECT_FALSE(IsWindowVisible(lpBlockTool->GetHwnd()));
    EXPECT_TRUE(IsIconic(g_FrameWnd.GetHwnd()));
    SendMessageA(g_FrameWnd.GetHwnd(), WM_ACTIVATEAPP, 1, 1);
    EXPECT_EQ(lpMain->IsMinimized(), 0);
    EXPECT_TRUE(IsWindowVisible(lpMain->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(lpBlockTool->GetHwnd()));
    EXPECT_EQ(g_FocusRequest, 1);
    // The restore leaves a focus request in a global, cleared here so that it does not carry over
    // into another test.
    g_FocusRequest = 0;
}

// Moves the cursor by writing into its top record, then calls the open and close callbacks
// directly and watches the edited layer, the edit mode and the pen.
TEST_F(MainWindow, CellDataFallsBackToTheNextLayerAndReturnsOnClose)
{
    cEdItem item;
    item.m_sGraphicNo = 3;
    cMainWnd* lpMain = OpenStage(30, 20, [&] { g_Stage.m_vItemGrid.At(g_Stage.CellIndex(6, 4)) = item; });
    ASSERT_NE(lpMain, nullptr);
    cEditCursor::Record* lpTop = g_EditCursor.Top();
    ASSERT_NE(lpTop, nullptr);

    // An empty cell on all three layers: nothing.
    lpTop->v[cEditCursor::kColumn] = 1;
    lpTop->v[cEditCursor::kRow] = 1;
    lpMain->OpenCellData();
    EXPECT_EQ(g_StageDoc.g_EditTarget.lpItem, nullptr);
    // Outside the stage: nothing.
    lpTop->v[cEditCursor::kColumn] = 30;
    // Columns run from 0 to 29, so 30 is the first one outside; the call must leave the layer
    // alone.
    lpMain->OpenCellData();
    EXPECT_EQ(g_StageDoc.g_EditLayer, kLayerBlock);

    // The block under the cursor is empty, the item is taken and its layer edited.
    lpTop->v[cEditCursor::kColumn] = 6;
    lpTop->v[cEditCursor::kRow] = 4;
    // Set to a different mode beforehand, so that the change to kEditPlaced can be seen.
    g_StageDoc.g_EditMode = kEditCommonPalette;
    lpMain->OpenCellData();
    EXPECT_EQ(g_StageDoc.g_EditLayer, kLayerItem);
    EXPECT_EQ(g_StageDoc.m_nReturnLayer, kLayerBlock);
    EXPECT_EQ(g_StageDoc.g_EditMode, kEditPlaced);
    // The target points at the grid's own cell, not at a copy, so it holds only as long as the
    // grid's storage stays in place.
    EXPECT_EQ(g_StageDoc.g_EditTarget.lpItem, &g_Stage.m_vItemGrid.At(g_Stage.CellIndex(6, 4)));

    // The data window closes: back to the block layer.
    lpMain->OnItemDataClosed();
    EXPECT_EQ(g_StageDoc.g_EditLayer, kLayerBlock);
    EXPECT_EQ(g_StageDoc.m_nReturnLayer, kLayerBlock);

    // A stage palette entry edited: the pen takes it, linked to the entry; an index past the list
    // leaves the pen.
    cEdBlock entry;
    entry.m_sGraphicNo = 7;
    g_Stage.m_vPalBlock.push_back(entry);
    g_StageDoc.g_EditMode = kEditStagePalette;
    // Selects the entry just added at the end of the list. The pen must then hold graphic 7 and
    // name this same index as its source.
    g_StageDoc.PaletteSelection.nIndex = g_Stage.m_vPalBlock.Size() - 1;
    lpMain->OnBlockDataClosed();
    EXPECT_EQ(g_StageDoc.g_PenBlock.At(0).m_sGraphicNo, 7);
    EXPECT_EQ(g_StageDoc.g_PenBlock.At(0).m_byInheritSrc, kInheritStage);
    EXPECT_EQ(g_StageDoc.g_PenBlock.At(0).m_sInheritNo, g_Stage.m_vPalBlock.Size() - 1);
    // An index of -1 selects no entry, so the pen keeps graphic 7 from the call before.
    g_StageDoc.PaletteSelection.nIndex = -1;
    lpMain->OnBlockDataClosed();
    EXPECT_EQ(g_StageDoc.g_PenBlock.At(0).m_sGraphicNo, 7);
}

// Asks the frame for a rebuild by message, then closes a modified stage; the first must keep the
// path and open flag, the second must drop both.
TEST_F(MainWindow, StageSwitchRenewsTheWindowKeepingPathAndOpenFlag)
{
    cMainWnd* lpMain = OpenStage(30, 20);
    ASSERT_NE(lpMain, nullptr);
    const HWND hOld = lpMain->GetHwnd();
    // The rectangle tool and the extra cursor record are there to be reset: after the rebuild the
    // tool is the pen again and one cursor record is left.
    g_StageDoc.SetTool(kToolRect);
    g_EditCursor.Push(1);
    SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
    ASSERT_NE(g_MainWnd, nullptr);
    // From here the test goes through g_MainWnd instead of lpMain, since the rebuild renews the
    // main window even though its handle stays the same.
    EXPECT_EQ(g_MainWnd, g_FrameWnd.GetMainWnd());
    // The window starts afresh where it stands.
    EXPECT_EQ(g_MainWnd->GetHwnd(), hOld);
    EXPECT_TRUE(IsWindowVisible(g_MainWnd->GetHwnd()));
    EXPECT_EQ(g_StageDoc.m_strPath, "data\\stgk\\Test.stgk");
    EXPECT_EQ(g_StageDoc.g_StageOpen, 1);
    EXPECT_EQ(g_StageDoc.m_nTool, kToolPen);
    EXPECT_EQ(g_EditCursor.Size(), 1);
    // Another request value changes nothing.
    const int nRebuilds = g_FrameWnd.Rebuilds();
    SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 0, 0);
    EXPECT_EQ(g_FrameWnd.Rebuilds(), nRebuilds);

    // Closing a modified stage asks first; No discards it and opens an empty main window.
    cBoxRecorder boxes;
    boxes.Answer(IDNO);
    g_StageDoc.g_StageModified = 1;
    Command(IDM_STAGE_CLOSE);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "ステージが変更された可能性があります。\n保存しますか？");
    EXPECT_EQ(boxes.Last().caption, "保存確認");
    EXPECT_EQ(boxes.Last().uType & 0xF, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(g_StageDoc.g_StageOpen, 0);
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    EXPECT_TRUE(g_StageDoc.m_strPath.empty());
    // The rebuild may come through the message queue, so messages are pumped until the counter
    // moves. g_MainWnd is tested too because it is null while no main window exists.
    ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nRebuilds; }, 3000));
    char title[256] = "";
    GetWindowTextA(g_MainWnd->GetHwnd(), title, sizeof(title));
    EXPECT_STREQ(title, "ケストレル");
    EXPECT_TRUE(MenuState(IDM_STAGE_CLOSE) & MF_GRAYED);
}

// Calls the callbacks directly after disabling the windows or spoiling a value by hand, so each
// effect can be put down to the callback.
TEST_F(MainWindow, CallbacksEnableTheWindowsAndFollowTheStage)
{
    cMainWnd* lpMain = OpenStage(30, 20);
    ASSERT_NE(lpMain, nullptr);
    HWND hMain = lpMain->GetHwnd();

    // The world map closed: the main window is in front again, every window enabled.
    g_FrameWnd.SetChildKind(cFrameWnd::kChildWorldMap);
    g_DlgManager.EnableAll(0);
    EXPECT_FALSE(IsWindowEnabled(hMain));
    lpMain->OnWorldMapClosed();
    EXPECT_EQ(g_FrameWnd.GetChildKind(), cFrameWnd::kChildMain);
    EXPECT_TRUE(IsWindowEnabled(hMain));

    // The database applied: palette and stage validated (a limit past the stage comes back).
    g_Stage.m_nScrollLimit[1] = 500;
    g_DlgManager.EnableAll(0);
    lpMain->OnDatabaseApplied();
    // The limit of 500 lies beyond the 30 columns; validation must bring it below 30.
    EXPECT_LT(g_Stage.m_nScrollLimit[1], 30);
    EXPECT_TRUE(IsWindowEnabled(hMain));

    // New stage settings: the bars take the new size and the history is set up again.
    TakeUndoStep(0, 0, 1, false);
    ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    ASSERT_EQ(g_Stage.SetSize(90, 20, 0, 0), 1);
    lpMain->OnStageSettingsApplied(1);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
    // With 90 columns and 20 in view, the last position is 90 - 20 = 70, and a request for 1000 is
    // held there. The wheel step to the right below must not pass it either.
    EXPECT_EQ(lpMain->GetScrollHorz().SetPos(1000), 70);
    g_Stage.m_nWheelDir = 0;
    SendMessageA(hMain, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(lpMain->GetViewX(), 70);
}

// Checks first that the conversion tool keeps its options, then that closing the editor stops a
// worker thread, and last that the options are in the settings file.
TEST_F(MainWindow, BitmapToolOpensAndTheEditorsEndSavesItsOptionsAndStopsTheStageReader)
{
    EXPECT_FALSE(MenuState(IDM_BMP_CONVERT) & MF_GRAYED);
    const HWND hMain = g_MainWnd->GetHwnd();
    // The three flags start at the opposite of what is expected, so the checks fail if the watcher
    // never finds the dialog.
    BOOL bMainEnabled = TRUE;
    BOOL bLineEnabled = FALSE;
    BOOL bTransEnabled = TRUE;
    {
        // The watcher must exist before the command, which does not return while the tool is open.
        // The inner block ends it before the flags it writes are read.
        cWatcher watcher([&] {
            HWND h = WaitForDialog("ビットマップ変換ツール");
            if (!h)
                return;
            bMainEnabled = IsWindowEnabled(hMain);
            // BM_SETCHECK changes the box without telling the dialog; the click that follows makes
            // the dialog enable or disable the dependent fields.
            SendDlgItemMessageA(h, IDC_BMP_REPLACE_LINE, BM_SETCHECK, BST_CHECKED, 0);
            ClickButton(h, IDC_BMP_REPLACE_LINE);
            SendDlgItemMessageA(h, IDC_BMP_USE_TRANS, BM_SETCHECK, BST_UNCHECKED, 0);
            ClickButton(h, IDC_BMP_USE_TRANS);
            SetDlgItemTextA(h, IDC_BMP_LINE_IN, "7");
            // 300 is above the largest 8-bit colour index and must be saved as 255, while the 7 in
            // the other field is kept as it is.
            SetDlgItemTextA(h, IDC_BMP_LINE_OUT, "300");
            SetDlgItemTextA(h, IDC_BMP_OUTPUT_PATH, "bmp\\picture");
            bLineEnabled = IsWindowEnabled(GetDlgItem(h, IDC_BMP_LINE_IN));
            bTransEnabled = IsWindowEnabled(GetDlgItem(h, IDC_BMP_TRANS_COLOR));
            PostMessageA(h, WM_CLOSE, 0, 0);
        });
        Command(IDM_BMP_CONVERT);
    }
    EXPECT_FALSE(bMainEnabled) << "the main window waits while the tool is open";
    EXPECT_TRUE(IsWindowEnabled(hMain));
    EXPECT_TRUE(bLineEnabled);
    EXPECT_FALSE(bTransEnabled);

    // A stage reader still running with a message kept for it: the end of the editor stops it.
    ASSERT_EQ(g_WorkerThread.Start(
                  [](void*) -> unsigned {
                      MSG m;
                      // GetMessageA returns 0 for WM_QUIT, so this thread runs until it is told to
                      // quit and cannot end by itself before the editor closes.
                      while (GetMessageA(&m, nullptr, 0, 0) > 0)
                          ;
                      return 0;
                  },
                  nullptr),
              1);
    // A message left waiting for the reader must be discarded with it; the list is expected to be
    // empty afterwards.
    g_WorkerThread.Pending().push_back(MSG{});

    cBoxRecorder boxes;
    boxes.Answer(IDYES);
    SendMessageA(g_FrameWnd.GetHwnd(), WM_CLOSE, 0, 0);
    MSG msg;
    // Proves that closing the frame posted WM_QUIT and also removes it, so that it does not end a
    // later message loop on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_FALSE(g_WorkerThread.Thread().IsRunning());
    EXPECT_EQ(g_WorkerThread.Thread().Handle(), nullptr);
    EXPECT_TRUE(g_WorkerThread.Pending().empty());
    // The settings file is read only after both parts of the shutdown, the frame's WM_CLOSE and
    // AppExit.
    AppExit();
    cEditConfig saved;
    ASSERT_EQ(saved.LoadFromPath(g_PathEditConfig), 1);
    EXPECT_EQ(saved.m_bConvReplaceLine, 1);
    EXPECT_EQ(saved.m_bConvTransparent, 0);
    EXPECT_EQ(saved.m_nConvLineColor, 7);
    EXPECT_EQ(saved.m_nConvReplaceColor, 255);
    EXPECT_EQ(saved.m_strConvOutput, "bmp\\picture");
}
