// Grid editing in the real main window with real mouse input: the tools (chosen on the palette
// windows' toolbars), the right-button rectangle and its keys, the drag beyond the view and the
// overlay, read back from the stage's grids and the drawing surface.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <prsht.h>

#include <string>
#include <vector>

#include "common/PropSheet.h"
#include "editor/app/palette/PaletteList.h"

namespace {
const COLORREF kPenFrame = RGB(128, 0, 255);
const COLORREF kSelectFrame = RGB(255, 0, 128);

cEdBlock Block(int n)
{
    cEdBlock b;
    b.m_sGraphicNo = static_cast<int16_t>(n);
    return b;
}

cEdChara Chara(int n, int bFaceRight)
{
    cEdChara c;
    c.m_sGraphicNo = static_cast<int16_t>(n);
    c.m_bFaceRight = static_cast<uint8_t>(bFaceRight);
    return c;
}

int BlockAt(int x, int y)
{
    return g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).m_sGraphicNo;
}

// The block numbers of a row from column x0 on, n cells.
std::vector<int> BlockRow(int x0, int y, int n)
{
    std::vector<int> row;
    for (int x = x0; x < x0 + n; ++x)
        row.push_back(BlockAt(x, y));
    return row;
}

void SetPen(std::initializer_list<int> blocks, int w, int h)
{
    g_StageDoc.g_PenBlock.clear();
    for (int n : blocks)
        g_StageDoc.g_PenBlock.push_back(Block(n));
    g_StageDoc.m_nPenW = w;
    g_StageDoc.m_nPenH = h;
}

// The overlay's frame: the 2-pixel pen covers the frame line's own pixel column or row.
bool FrameAt(const cBitmap& bmp, int x, int y, COLORREF colour)
{
    return Pixel(bmp, x, y) == colour;
}

class MouseEditing : public MainWindow
{
protected:
    // Opens a stage and brings its window to the front for the mouse and the keys.
    cMainWnd* Open(int w, int h, const std::function<void()>& fill = nullptr)
    {
        cMainWnd* lpMain = OpenStage(w, h, fill);
        if (!lpMain)
            return nullptr;
        HWND hMain = lpMain->GetHwnd();
        SetForegroundWindow(hMain);
        SetActiveWindow(hMain);
        Pump([&] { return GetActiveWindow() == hMain; }, 2000);
        return lpMain;
    }
};
} // namespace

TEST_F(MouseEditing, RightDragCutsWithDAndTurnsCharactersWithR)
{
    cMainWnd* lpMain = Open(30, 20, [] {
        for (int y = 3; y <= 7; ++y)
            for (int x = 1; x <= 5; ++x)
                g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)) = Block(10 * y + x);
    });
    ASSERT_NE(lpMain, nullptr);
    const cBitmap& bmp = lpMain->Surface();
    SetPen({77}, 1, 1);

    // Right press on (4, 4), drag to (2, 6): the rectangle shows in its own colour.
    ASSERT_TRUE(MouseOnCell(*lpMain, 4, 4, MOUSEEVENTF_RIGHTDOWN, [] { return g_StageDoc.m_nDragState != 0; }));
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawSelection);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, -1);
    ASSERT_TRUE(MouseOnCell(*lpMain, 2, 6, 0, [] { return g_StageDoc.m_nPenH == 3; }));
    EXPECT_EQ(g_StageDoc.m_nPenW, 3);
    EXPECT_TRUE(FrameAt(bmp, 2 * 32, 5 * 32, kSelectFrame));
    EXPECT_TRUE(FrameAt(bmp, 5 * 32, 5 * 32, kSelectFrame));
    EXPECT_TRUE(FrameAt(bmp, 3 * 32, 4 * 32, kSelectFrame));
    EXPECT_TRUE(FrameAt(bmp, 3 * 32, 7 * 32, kSelectFrame));
    EXPECT_FALSE(FrameAt(bmp, 3 * 32 + 8, 5 * 32 + 8, kSelectFrame));

    // 'D' before the release: the 3 x 3 rectangle from (2, 4) is cut into the pen at once.
    PressKey('D', false);
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_nDrawState != kDrawSelection; }, 2000));
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawPoint);
    EXPECT_EQ(g_StageDoc.m_nDragState, 0);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    ASSERT_EQ(g_StageDoc.g_PenBlock.Size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(g_StageDoc.g_PenBlock.At(i).m_sGraphicNo, 10 * (4 + i / 3) + 2 + i % 3) << i;
    for (int y = 4; y <= 6; ++y)
        EXPECT_EQ(BlockRow(1, y, 5), (std::vector<int>{10 * y + 1, 0, 0, 0, 10 * y + 5})) << y;
    EXPECT_EQ(BlockRow(1, 3, 5), (std::vector<int>{31, 32, 33, 34, 35}));
    // The release afterwards picks nothing more: the pen keeps the cut cells.
    MouseEvent(CellPoint(*lpMain, 2, 6), MOUSEEVENTF_RIGHTUP);
    PumpIdle([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 50);
    EXPECT_EQ(g_StageDoc.g_PenBlock.At(4).m_sGraphicNo, 53);
    EXPECT_EQ(g_StageDoc.m_nPenW, 3);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);

    // Ctrl+Z brings the cells back.
    PressKey('Z', true);
    ASSERT_TRUE(PumpIdle([] { return BlockAt(3, 5) == 53; }, 2000));
    for (int y = 4; y <= 6; ++y)
        EXPECT_EQ(BlockRow(1, y, 5), (std::vector<int>{10 * y + 1, 10 * y + 2, 10 * y + 3, 10 * y + 4, 10 * y + 5}));

    // 'R' on the character layer: facings 0 and 1 swap, an inherited facing stays; with the
    // right-click mode 1 the release copies the cursor cell into the palette clipboard.
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(1, 10)) = Chara(5, 0);
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(2, 10)) = Chara(6, 1);
    cEdChara inherited = Chara(7, 1);
    inherited.m_byInheritSrc = kInheritStage;
    inherited.m_sInheritNo = 1;
    inherited.m_bbInherit.assign(kCharaGroupCount, 0);
    inherited.m_bbInherit[kCharaGroupFacing] = 1;
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(3, 10)) = inherited;
    g_StageDoc.SelectLayer(kLayerChara);
    g_StageDoc.RightClickMode = 1;
    ASSERT_TRUE(MouseOnCell(*lpMain, 1, 10, MOUSEEVENTF_RIGHTDOWN, [] { return g_StageDoc.m_nDragState != 0; }));
    ASSERT_TRUE(MouseOnCell(*lpMain, 3, 10, 0));
    PressKey('R', false);
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_Undo.GetUndoCount() == 1 && g_StageDoc.m_Undo.GetRedoCount() == 0; },
                         2000));
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawSelection);
    auto facing = [](int x) { return static_cast<int>(g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(x, 10)).m_bFaceRight); };
    EXPECT_EQ(facing(1), 1);
    EXPECT_EQ(facing(2), 0);
    EXPECT_EQ(facing(3), 1);
    MouseEvent(CellPoint(*lpMain, 3, 10), MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_nDragState == 0; }, 2000));
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawPoint);
    ASSERT_EQ(g_StageDoc.g_PenChara.Size(), 3);
    EXPECT_EQ(g_StageDoc.g_PenChara.At(2).m_sGraphicNo, 7);
    const cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    EXPECT_EQ(clip.bHasData, 1);
    EXPECT_EQ(clip.nSrcIndex, -1);
    EXPECT_EQ(clip.bCut, 0);
    ASSERT_TRUE(clip.spChara);
    EXPECT_EQ(clip.spChara->m_sGraphicNo, 7);
    EXPECT_FALSE(clip.spBlock);
}

TEST_F(MouseEditing, PenRectangleAndFillPlaceThePenAndShowTheCursorFrame)
{
    cMainWnd* lpMain = Open(12, 10);
    ASSERT_NE(lpMain, nullptr);
    const cBitmap& bmp = lpMain->Surface();
    SetPen({1, 2, 3, 4}, 2, 2);

    // The cursor frame: pen width x 32 by pen height x 32 at the cursor cell.
    ASSERT_TRUE(MouseOnCell(*lpMain, 3, 2, 0));
    EXPECT_TRUE(FrameAt(bmp, 3 * 32, 2 * 32 + 40, kPenFrame));
    EXPECT_TRUE(FrameAt(bmp, 5 * 32, 2 * 32 + 40, kPenFrame));
    EXPECT_TRUE(FrameAt(bmp, 3 * 32 + 40, 2 * 32, kPenFrame));
    EXPECT_TRUE(FrameAt(bmp, 3 * 32 + 40, 4 * 32, kPenFrame));
    EXPECT_FALSE(FrameAt(bmp, 4 * 32, 2 * 32 + 40, kPenFrame));
    EXPECT_FALSE(FrameAt(bmp, 6 * 32, 2 * 32 + 40, kPenFrame));

    // A 2 x 2 pen pressed on the last column and row places one cell.
    ASSERT_TRUE(DragCells(*lpMain, {{11, 9}}, false));
    EXPECT_EQ(BlockAt(11, 9), 1);
    EXPECT_EQ(BlockAt(10, 9), 0);
    EXPECT_EQ(BlockAt(11, 8), 0);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    // One press and drag is one undo step.
    ASSERT_TRUE(DragCells(*lpMain, {{1, 1}, {2, 1}, {3, 1}}, false));
    EXPECT_EQ(BlockRow(1, 1, 4), (std::vector<int>{1, 1, 1, 2}));
    EXPECT_EQ(BlockRow(1, 2, 4), (std::vector<int>{3, 3, 3, 4}));
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 2);
    Command(IDM_UNDO_KEY);
    EXPECT_EQ(BlockRow(1, 1, 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(BlockAt(11, 9), 1);

    // A rectangle dragged from (6, 5) to (2, 3) with a 2 x 1 pen A B.
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_RECT, kToolRect));
    SetPen({5, 6}, 2, 1);
    ASSERT_TRUE(DragCells(*lpMain, {{6, 5}, {4, 4}, {2, 3}}, false));
    for (int y = 3; y <= 5; ++y)
        EXPECT_EQ(BlockRow(1, y, 7), (std::vector<int>{0, 5, 6, 5, 6, 5, 0})) << y;
    EXPECT_EQ(BlockRow(1, 2, 7), (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_StageDoc.m_nDragState, 0);

    // A right double click opens the cell's data instead of leaving a rectangle; so does a left
    // click with the data tool.
    const auto target = [] { return g_StageDoc.g_EditTarget.lpBlock; };
    g_StageDoc.g_EditTarget = {};
    for (DWORD nButton : {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP})
        MouseEvent(CellPoint(*lpMain, 2, 3), nButton);
    ASSERT_TRUE(PumpIdle([&] { return target() != nullptr; }, 2000));
    EXPECT_EQ(target(), &g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(2, 3)));
    PumpIdle([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 30);
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawRect);
    EXPECT_EQ(g_StageDoc.m_nDragState, 0);
    // The block data window that opened is closed again (it keeps the other windows disabled).
    const auto closeData = [] {
        cPropSheet*& lpSlot = cPaletteDlg::Instance(1, kLayerBlock)->DataWndSlot(kLayerBlock);
        if (!lpSlot)
            return false;
        PostMessageA(lpSlot->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return PumpIdle(
            [&lpSlot] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return lpSlot == nullptr;
            },
            3000);
    };
    ASSERT_TRUE(closeData());
    g_StageDoc.g_EditTarget = {};
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_DATA, kToolData));
    ASSERT_TRUE(DragCells(*lpMain, {{6, 4}}, false));
    EXPECT_EQ(target(), &g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(6, 4)));
    ASSERT_TRUE(closeData());
    g_StageDoc.g_EditTarget = {};

    // A character fill whose pen holds the player is refused with a box and no undo step.
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(0, kLayerBlock), IDM_TOOL_FILL, kToolFill));
    g_StageDoc.SelectLayer(kLayerChara);
    g_StageDoc.g_PenChara.assign(1, Player());
    g_StageDoc.m_nPenW = g_StageDoc.m_nPenH = 1;
    const int nUndo = g_StageDoc.m_Undo.GetUndoCount();
    const int nRedo = g_StageDoc.m_Undo.GetRedoCount();
    {
        cBoxRecorder boxes;
        ASSERT_TRUE(DragCells(*lpMain, {{0, 0}}, false));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "プレイヤーキャラは塗りつぶしモードで配置できません！");
    }
    EXPECT_FALSE(g_Stage.HasPlayer());
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nUndo);
    EXPECT_EQ(g_StageDoc.m_Undo.GetRedoCount(), nRedo);
}

TEST_F(MouseEditing, FillCoversALargeRegionAndSurvivesAPenLargerThanItsRecords)
{
    cMainWnd* lpMain = Open(120, 100);
    ASSERT_NE(lpMain, nullptr);
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_FILL, kToolFill));
    SetPen({1, 2, 3, 4}, 2, 2);
    ASSERT_TRUE(DragCells(*lpMain, {{5, 5}}, false));
    int nWrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            nWrong += BlockAt(x, y) != 1 + ((y - 5) % 2 + 2) % 2 * 2 + ((x - 5) % 2 + 2) % 2;
    EXPECT_EQ(nWrong, 0);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);

    // Back to empty, then a pen of one record that says 2 x 2: a quarter of the cells take it.
    Command(IDM_UNDO_KEY);
    ASSERT_EQ(BlockAt(5, 5), 0);
    SetPen({9}, 2, 2);
    ASSERT_TRUE(DragCells(*lpMain, {{6, 6}}, false));
    int nFilled = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            nFilled += BlockAt(x, y) == 9;
    EXPECT_EQ(nFilled, 3000);
    EXPECT_EQ(BlockAt(6, 6), 9);
    EXPECT_EQ(BlockAt(7, 6), 0);
}

TEST_F(MouseEditing, DragsPastTheViewScrollItAndEndOutsideIt)
{
    cMainWnd* lpMain = Open(60, 20);
    ASSERT_NE(lpMain, nullptr);
    ASSERT_EQ(lpMain->GetViewX(), 0);
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_LINE, kToolLine));
    SetPen({3}, 1, 1);

    ASSERT_TRUE(MouseOnCell(*lpMain, 15, 3, MOUSEEVENTF_LEFTDOWN, [] { return g_StageDoc.m_nDragState != 0; }));
    ASSERT_TRUE(lpMain->IsDragging());
    // The preview: a 32 x 32 frame at each cell of the line so far, none beyond its end.
    const cBitmap& bmp = lpMain->Surface();
    ASSERT_TRUE(MouseOnCell(*lpMain, 17, 3, 0));
    EXPECT_TRUE(FrameAt(bmp, 16 * 32 + 10, 3 * 32, kPenFrame));
    EXPECT_TRUE(FrameAt(bmp, 18 * 32, 3 * 32 + 10, kPenFrame));
    EXPECT_FALSE(FrameAt(bmp, 19 * 32, 3 * 32 + 10, kPenFrame));
    EXPECT_EQ(BlockAt(16, 3), 0);
    // Far beyond the right edge of the drawing area (past the window): the view scrolls.
    const int nAreaW = lpMain->GetFrame().nUsableW;
    MouseEvent(ViewPoint(*lpMain, nAreaW + 80, 3 * 32 + 16), 0);
    ASSERT_TRUE(PumpIdle([&] { return lpMain->GetViewX() >= 6; }, 5000));
    EXPECT_EQ(g_StageDoc.m_nDragState, 1);
    // Released outside: the line ends at the cursor cell held within the view.
    MouseEvent(ViewPoint(*lpMain, nAreaW + 80, 3 * 32 + 16), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_nDragState == 0; }, 2000));
    const int nEnd = lpMain->GetViewX() + (nAreaW - 1) / 32;
    EXPECT_EQ(g_EditCursor.Column(), nEnd);
    EXPECT_EQ(g_EditCursor.Row(), 3);
    EXPECT_EQ(BlockAt(14, 3), 0);
    EXPECT_EQ(BlockAt(15, 3), 3);
    EXPECT_EQ(BlockAt(nEnd, 3), 3);
    EXPECT_EQ(BlockAt(nEnd + 1, 3), 0);
    int nPlaced = 0;
    for (int x = 0; x < 60; ++x)
        nPlaced += BlockAt(x, 3) == 3;
    EXPECT_EQ(nPlaced, nEnd - 15 + 1);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    EXPECT_FALSE(lpMain->IsDragging());

    // A right drag taken outside the view and given up there by a new right press (a press the
    // window has not seen, as after a release over another window): the drawing state and the pen
    // size from before the drag come back, and nothing is picked.
    const int nCol = lpMain->GetViewX() + 5;
    ASSERT_TRUE(MouseOnCell(*lpMain, nCol, 5, MOUSEEVENTF_RIGHTDOWN, [] { return g_StageDoc.m_nDragState != 0; }));
    ASSERT_TRUE(MouseOnCell(*lpMain, nCol + 1, 6, 0, [] { return g_StageDoc.m_nPenW == 2; }));
    // Left of the window, where no other window of the editor lies.
    MouseEvent(ViewPoint(*lpMain, -40, 6 * 32 + 16), 0);
    ASSERT_TRUE(PumpIdle([&] { return g_StageDoc.m_nPenW > 2; }, 2000));
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawSelection);
    ResetMousePressLatches();
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_nDragState == 0; }, 2000));
    EXPECT_EQ(g_StageDoc.m_nDrawState, kDrawLine);
    EXPECT_EQ(g_StageDoc.m_nPenW, 1);
    EXPECT_EQ(g_StageDoc.m_nPenH, 1);
    ASSERT_EQ(g_StageDoc.g_PenBlock.Size(), 1);
    EXPECT_EQ(g_StageDoc.g_PenBlock.At(0).m_sGraphicNo, 3);
    MouseEvent(ViewPoint(*lpMain, -40, 6 * 32 + 16), MOUSEEVENTF_RIGHTUP);
    PumpIdle([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 30);
    EXPECT_EQ(g_StageDoc.m_nPenW, 1);
    EXPECT_FALSE(lpMain->IsDragging());
}

namespace {
SHORT ShiftHeld(int nVirtKey)
{
    return nVirtKey == VK_SHIFT ? static_cast<SHORT>(0x8000) : 0;
}

// The graphic numbers of a cell's block, character and item.
std::vector<int> Layers(int x, int y)
{
    const int nCell = g_Stage.CellIndex(x, y);
    return {g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo, g_Stage.m_vCharaGrid.At(nCell).m_sGraphicNo,
            g_Stage.m_vItemGrid.At(nCell).m_sGraphicNo};
}

std::vector<int> PenLayers()
{
    return {g_StageDoc.g_PenBlock.At(0).m_sGraphicNo, g_StageDoc.g_PenChara.At(0).m_sGraphicNo,
            g_StageDoc.g_PenItem.At(0).m_sGraphicNo};
}
} // namespace

// With Shift held the pen, line and rectangle place, the right button picks, 'D' cuts and the undo
// step restores on all three layers at once; the fill stays on the edited layer.
TEST_F(MouseEditing, ShiftHeldToolsWorkOnAllThreeLayersButTheFill)
{
    cMainWnd* lpMain = Open(12, 10);
    ASSERT_NE(lpMain, nullptr);
    SetPen({1}, 1, 1);
    g_StageDoc.g_PenChara.assign(1, Chara(2, 1));
    cEdItem item;
    item.m_sGraphicNo = 3;
    g_StageDoc.g_PenItem.assign(1, item);
    struct ShiftGuard
    {
        EditorKeyStateSource old = SetEditorKeyStateSource(ShiftHeld);
        ~ShiftGuard() { SetEditorKeyStateSource(old); }
    } shift;
    const std::vector<int> all = {1, 2, 3};
    const std::vector<int> none = {0, 0, 0};

    ASSERT_TRUE(DragCells(*lpMain, {{1, 1}}, false));
    EXPECT_EQ(Layers(1, 1), all);
    Command(IDM_UNDO_KEY);
    EXPECT_EQ(Layers(1, 1), none);

    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_LINE, kToolLine));
    ASSERT_TRUE(DragCells(*lpMain, {{1, 3}, {2, 3}, {4, 3}}, false));
    for (int x = 1; x <= 4; ++x)
        EXPECT_EQ(Layers(x, 3), all) << x;
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_RECT, kToolRect));
    ASSERT_TRUE(DragCells(*lpMain, {{6, 5}, {7, 6}}, false));
    for (int y = 5; y <= 6; ++y)
        for (int x = 6; x <= 7; ++x)
            EXPECT_EQ(Layers(x, y), all) << x << "," << y;

    // A right click picks the cell's three records into the three pens.
    g_StageDoc.g_PenBlock.At(0).m_sGraphicNo = 9;
    g_StageDoc.g_PenChara.At(0).m_sGraphicNo = 9;
    g_StageDoc.g_PenItem.At(0).m_sGraphicNo = 9;
    ASSERT_TRUE(DragCells(*lpMain, {{6, 5}}, true));
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_nDragState == 0; }, 2000));
    EXPECT_EQ(PenLayers(), all);

    // 'D' during a right drag cuts the rectangle from all three grids.
    ASSERT_TRUE(MouseOnCell(*lpMain, 1, 3, MOUSEEVENTF_RIGHTDOWN, [] { return g_StageDoc.m_nDragState != 0; }));
    ASSERT_TRUE(MouseOnCell(*lpMain, 2, 3, 0, [] { return g_StageDoc.m_nPenW == 2; }));
    PressKey('D', false);
    ASSERT_TRUE(PumpIdle([] { return g_StageDoc.m_nDrawState != kDrawSelection; }, 2000));
    MouseEvent(CellPoint(*lpMain, 2, 3), MOUSEEVENTF_RIGHTUP);
    PumpIdle([] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0; }, 2000);
    PumpIdle([] { return false; }, 30);
    EXPECT_EQ(Layers(1, 3), none);
    EXPECT_EQ(Layers(2, 3), none);
    EXPECT_EQ(Layers(3, 3), all);
    EXPECT_EQ(PenLayers(), all);

    // The fill covers the empty blocks only.
    ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(1, kLayerBlock), IDM_TOOL_FILL, kToolFill));
    ASSERT_TRUE(DragCells(*lpMain, {{10, 8}}, false));
    EXPECT_EQ(Layers(10, 8), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Layers(1, 3), (std::vector<int>{1, 0, 0}));
}

namespace {
// The first w x h cells of a layer as text, one row a line: the graphic number of each cell ('.'
// for an empty one).
std::vector<std::string> LayerPicture(int nLayer, int w, int h)
{
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += static_cast<char>(Layers(x, y)[static_cast<std::size_t>(nLayer)] == 0
                                         ? '.'
                                         : '0' + Layers(x, y)[static_cast<std::size_t>(nLayer)]);
        rows.push_back(row);
    }
    return rows;
}
} // namespace

// A quick hand: the moves of a pen stroke come several cells apart (one message for a jump of five
// cells). Every cell of the straight run between two moves takes the pen, with its width and
// height, on each layer; one undo takes the whole stroke back.
TEST_F(MouseEditing, AQuickPenStrokeLeavesNoCellOfItsWayEmpty)
{
    cMainWnd* lpMain = Open(14, 11);
    ASSERT_NE(lpMain, nullptr);
    const struct
    {
        const char* lpLabel;
        int nLayer;
        std::vector<int> pen;
        int nPenW;
        int nPenH;
        std::vector<POINT> path;
        std::vector<std::string> expected;
    } cases[] = {
        {"blocks: five to the right, the diagonal, four down",
         kLayerBlock,
         {1},
         1,
         1,
         {{1, 1}, {6, 1}, {9, 4}, {9, 8}},
         {"............", ".111111.....", ".......1....", "........1...", ".........1..", ".........1..",
          ".........1..", ".........1..", ".........1..", "............"}},
        {"characters: a 2 x 1 pen",
         kLayerChara,
         {3, 4},
         2,
         1,
         {{1, 1}, {6, 1}, {9, 4}},
         {"............", ".3333334....", ".......34...", "........34..", ".........34.", "............",
          "............", "............", "............", "............"}},
        {"items: a 1 x 2 pen, down and then to the left",
         kLayerItem,
         {5, 6},
         1,
         2,
         {{7, 1}, {7, 6}, {2, 6}},
         {"............", ".......5....", ".......5....", ".......5....", ".......5....", ".......5....",
          "..555555....", "..666666....", "............", "............"}},
    };
    const std::vector<std::string> empty(10, "............");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        g_StageDoc.SelectLayer(c.nLayer);
        // The layer's palette windows open over the view: out of the mouse's way.
        for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
            if (cDlg* lpTool = lpMain->ToolWndSlot(nSlot))
                ShowWindow(lpTool->GetHwnd(), SW_HIDE);
        }
        g_StageDoc.m_nPenW = c.nPenW;
        g_StageDoc.m_nPenH = c.nPenH;
        g_StageDoc.g_PenBlock.clear();
        g_StageDoc.g_PenChara.clear();
        g_StageDoc.g_PenItem.clear();
        for (int n : c.pen) {
            if (c.nLayer == kLayerBlock) {
                g_StageDoc.g_PenBlock.push_back(Block(n));
            } else if (c.nLayer == kLayerChara) {
                g_StageDoc.g_PenChara.push_back(Chara(n, 0));
            } else {
                cEdItem item;
                item.m_sGraphicNo = static_cast<int16_t>(n);
                g_StageDoc.g_PenItem.push_back(item);
            }
        }
        const int nUndo = g_StageDoc.m_Undo.GetUndoCount();
        MouseOnCell(*lpMain, c.path.front().x, c.path.front().y, 0);
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            const DWORD nButtons = i == 0 ? MOUSEEVENTF_LEFTDOWN : (i + 1 == c.path.size() ? MOUSEEVENTF_LEFTUP : 0);
            ASSERT_TRUE(MouseOnCell(*lpMain, c.path[i].x, c.path[i].y, nButtons)) << i;
        }
        PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
        PumpIdle([] { return false; }, 30);
        EXPECT_EQ(LayerPicture(c.nLayer, 12, 10), c.expected);
        EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nUndo + 1);
        Command(IDM_UNDO_KEY);
        EXPECT_EQ(LayerPicture(c.nLayer, 12, 10), empty);
    }

    // Two strokes from one cell one after the other, the second press within the double-click
    // time: each paints its way and is its own undo step.
    g_StageDoc.SelectLayer(kLayerBlock);
    SetPen({7}, 1, 1);
    const int nUndo = g_StageDoc.m_Undo.GetUndoCount();
    const UINT nDoubleClick = GetDoubleClickTime();
    SetDoubleClickTime(5000);
    EXPECT_TRUE(DragCells(*lpMain, {{2, 9}, {7, 9}}, false));
    EXPECT_TRUE(DragCells(*lpMain, {{2, 9}, {2, 6}}, false));
    SetDoubleClickTime(nDoubleClick);
    const std::vector<std::string> picture = LayerPicture(kLayerBlock, 12, 10);
    EXPECT_EQ(picture[9], "..777777....");
    EXPECT_EQ(picture[6], "..7.........");
    EXPECT_EQ(picture[7], "..7.........");
    EXPECT_EQ(picture[8], "..7.........");
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nUndo + 2);
}

namespace {
// The three placement grids of the stage as they are now.
struct StageGrids
{
    cBlockVector blocks = g_Stage.m_vBlockGrid;
    cCharaVector charas = g_Stage.m_vCharaGrid;
    cItemVector items = g_Stage.m_vItemGrid;
};

template <class T>
int DifferentCells(const cVector<T>& a, const cVector<T>& b)
{
    int n = 0;
    for (int y = 0; y < g_Stage.m_nHeight; ++y)
        for (int x = 0; x < g_Stage.m_nWidth; ++x)
            n += T::IsDifferent(a.At(g_Stage.CellIndex(x, y)), b.At(g_Stage.CellIndex(x, y))) ? 1 : 0;
    return n;
}

// The cells of the stage whose block, character or item differs between the two.
int DifferentCells(const StageGrids& a, const StageGrids& b)
{
    return DifferentCells(a.blocks, b.blocks) + DifferentCells(a.charas, b.charas) +
           DifferentCells(a.items, b.items);
}

// One edit of the maker's, and whether it changes the stage.
struct EditRow
{
    const char* lpLabel;
    bool bChanges;
    std::function<void(cMainWnd&)> act;
};
} // namespace

// Every kind of edit of the stage through the real windows, as a maker makes it one after the
// other: an edit that changes the stage is exactly one undo step, which restores the grids as they
// were before it, and its redo brings the edit back; an action that changes nothing takes no step,
// keeps the redo step there was and leaves the stage unmarked.
TEST_F(MouseEditing, EveryEditIsOneUndoStepAndAnEditThatChangesNothingIsNone)
{
    cMainWnd* lpMain = Open(20, 12, [] {
        g_Stage.m_nUndoCount = 40;
        g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(12, 9)) = Chara(5, 0);
        g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(13, 9)) = Chara(6, 1);
    });
    ASSERT_NE(lpMain, nullptr);
    SetPen({1}, 1, 1);
    // The tool windows out of the mouse's way, the main window in front for the mouse and the keys.
    const auto front = [lpMain] {
        for (int nSlot = 0; nSlot < kToolWndCount; ++nSlot) {
            if (cDlg* lpTool = lpMain->ToolWndSlot(nSlot))
                ShowWindow(lpTool->GetHwnd(), SW_HIDE);
        }
        SetForegroundWindow(lpMain->GetHwnd());
        SetActiveWindow(lpMain->GetHwnd());
        Pump([&] { return GetActiveWindow() == lpMain->GetHwnd(); }, 2000);
    };
    front();
    // A tool chosen on the stage block palette.
    const auto tool = [&front](UINT nId, int nTool) {
        ASSERT_TRUE(ClickPaletteTool(cPaletteDlg::Instance(kPaletteStage, kLayerBlock), nId, nTool));
        front();
    };
    const auto layer = [&front](int nLayer) {
        g_StageDoc.SelectLayer(nLayer);
        front();
    };
    // Two clicks on one cell within the double-click time.
    const auto doubleClick = [](cMainWnd& main, int x, int y) {
        const UINT nDoubleClick = GetDoubleClickTime();
        SetDoubleClickTime(5000);
        EXPECT_TRUE(DragCells(main, {{x, y}}, false));
        EXPECT_TRUE(DragCells(main, {{x, y}}, false));
        SetDoubleClickTime(nDoubleClick);
    };
    // A right drag over a rectangle and a key while it is held ('D' cut, 'Q' empty, 'R' turn).
    const auto selectionKey = [](cMainWnd& main, POINT from, POINT to, WORD vk) {
        ASSERT_TRUE(MouseOnCell(main, from.x, from.y, MOUSEEVENTF_RIGHTDOWN, [] { return g_StageDoc.m_nDragState != 0; }));
        ASSERT_TRUE(MouseOnCell(main, to.x, to.y, 0));
        // The release comes after the key: once the drag has ended, the key has been served.
        PressKey(vk, false);
        MouseEvent(CellPoint(main, to.x, to.y), MOUSEEVENTF_RIGHTUP);
        EXPECT_TRUE(PumpIdle(
            [] { return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0 && g_StageDoc.m_nDragState == 0; }, 2000));
    };
    // The data tool on a placed block; its window left with OK, after a new name when bRename.
    const auto dataOk = [](cMainWnd& main, int x, int y, bool bRename) {
        cPropSheet*& lpSlot = cPaletteDlg::Instance(kPaletteStage, kLayerBlock)->DataWndSlot(kLayerBlock);
        ASSERT_TRUE(DragCells(main, {{x, y}}, false));
        ASSERT_TRUE(PumpIdle([&] { return lpSlot && lpSlot->GetHwnd(); }, 5000));
        if (bRename) {
            PropSheet_SetCurSel(lpSlot->GetHwnd(), nullptr, 0);
            SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(lpSlot->GetHwnd()), 1002, "renamed");
        }
        PostMessageA(lpSlot->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        EXPECT_TRUE(PumpIdle(
            [&] {
                PostMessageA(main.GetHwnd(), WM_NULL, 0, 0);
                return lpSlot == nullptr;
            },
            5000));
    };
    const auto clearBlocks = [](cMainWnd&) {
        cBoxRecorder boxes(IDYES);
        Command(IDM_CLEAR_BLOCKS);
        EXPECT_EQ(boxes.Count(), 1u);
    };
    const EditRow rows[] = {
        {"pen: a click on an empty cell", true, [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{2, 2}}, false)); }},
        {"pen: a click on the pen's own block", false, [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{2, 2}}, false)); }},
        {"pen: a double click on an empty cell", true, [&](cMainWnd& m) { doubleClick(m, 3, 2); }},
        {"pen: a double click on the pen's own block", false, [&](cMainWnd& m) { doubleClick(m, 3, 2); }},
        {"pen: a stroke", true, [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{2, 4}, {3, 4}, {4, 4}}, false)); }},
        {"pen: a stroke over the pen's own blocks", false,
         [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{2, 4}, {3, 4}, {4, 4}}, false)); }},
        {"line", true,
         [&](cMainWnd& m) {
             tool(IDM_TOOL_LINE, kToolLine);
             EXPECT_TRUE(DragCells(m, {{2, 6}, {6, 6}}, false));
         }},
        {"line over the pen's own blocks", false, [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{2, 6}, {6, 6}}, false)); }},
        {"rectangle", true,
         [&](cMainWnd& m) {
             tool(IDM_TOOL_RECT, kToolRect);
             EXPECT_TRUE(DragCells(m, {{8, 2}, {9, 3}}, false));
         }},
        {"rectangle over the pen's own blocks", false,
         [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{8, 2}, {9, 3}}, false)); }},
        {"fill", true,
         [&](cMainWnd& m) {
             tool(IDM_TOOL_FILL, kToolFill);
             SetPen({2}, 1, 1);
             EXPECT_TRUE(DragCells(m, {{8, 2}}, false));
         }},
        {"fill of a region of the pen's own block", false, [](cMainWnd& m) { EXPECT_TRUE(DragCells(m, {{9, 3}}, false)); }},
        {"selection: 'D' cuts", true, [&](cMainWnd& m) { selectionKey(m, {2, 4}, {4, 4}, 'D'); }},
        {"selection: 'D' over empty cells", false, [&](cMainWnd& m) { selectionKey(m, {10, 8}, {11, 8}, 'D'); }},
        {"selection: 'Q' empties", true, [&](cMainWnd& m) { selectionKey(m, {2, 6}, {3, 6}, 'Q'); }},
        {"selection: 'Q' over empty cells", false, [&](cMainWnd& m) { selectionKey(m, {10, 8}, {11, 8}, 'Q'); }},
        {"selection: 'R' turns the characters", true,
         [&](cMainWnd& m) {
             layer(kLayerChara);
             selectionKey(m, {12, 9}, {13, 9}, 'R');
         }},
        {"selection: 'R' where no character stands", false,
         [&](cMainWnd& m) {
             selectionKey(m, {10, 8}, {11, 8}, 'R');
             layer(kLayerBlock);
         }},
        {"data window of a placed block: a new name, OK", true,
         [&](cMainWnd& m) {
             tool(IDM_TOOL_DATA, kToolData);
             dataOk(m, 2, 2, true);
         }},
        {"data window of a placed block: OK after looking", false, [&](cMainWnd& m) { dataOk(m, 2, 2, false); }},
        {"all blocks cleared", true, clearBlocks},
        {"all blocks cleared again", false, clearBlocks},
    };
    cUndoHistory& undo = g_StageDoc.m_Undo;
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        if (!row.bChanges) {
            // A redo step that an action changing nothing must keep: an edit of a cell no row
            // uses, taken back.
            TakeUndoStep(19, 11, 9, false);
            Command(IDM_UNDO_KEY);
            ASSERT_EQ(undo.GetRedoCount(), 1);
        }
        g_StageDoc.g_StageModified = 0;
        const StageGrids before;
        const int nUndo = undo.GetUndoCount();
        const int nRedo = undo.GetRedoCount();
        row.act(*lpMain);
        ASSERT_FALSE(HasFatalFailure());
        const StageGrids after;
        if (!row.bChanges) {
            EXPECT_EQ(DifferentCells(before, after), 0);
            EXPECT_EQ(undo.GetUndoCount(), nUndo);
            EXPECT_EQ(undo.GetRedoCount(), nRedo);
            EXPECT_EQ(g_StageDoc.g_StageModified, 0);
            continue;
        }
        EXPECT_GT(DifferentCells(before, after), 0);
        EXPECT_EQ(undo.GetUndoCount(), nUndo + 1);
        EXPECT_EQ(undo.GetRedoCount(), 0);
        EXPECT_EQ(g_StageDoc.g_StageModified, 1);
        Command(IDM_UNDO_KEY);
        EXPECT_EQ(DifferentCells(before, StageGrids()), 0);
        EXPECT_EQ(undo.GetUndoCount(), nUndo);
        Command(IDM_REDO_KEY);
        EXPECT_EQ(DifferentCells(after, StageGrids()), 0);
        EXPECT_EQ(undo.GetUndoCount(), nUndo + 1);
    }
}

// A save question while a pen stroke is still held (a key or the close box before the release):
// the stroke ends there as an edit of its own, one undo step, and its cells count as a change, so
// the question is asked rather than the stroke dropped unasked with the stage.
TEST_F(MouseEditing, ASaveQuestionWhileAStrokeIsHeldAsksForTheStroke)
{
    cMainWnd* lpMain = Open(12, 10);
    ASSERT_NE(lpMain, nullptr);
    SetPen({1}, 1, 1);
    struct QuestionRow
    {
        const char* lpLabel;
        std::function<void()> ask;
    };
    const QuestionRow rows[] = {
        {"ステージを閉じる", [] { Command(IDM_STAGE_CLOSE); }},
        {"the editor closed", [] { EXPECT_FALSE(g_MainWnd->ConfirmSave()); }},
    };
    int x = 1;
    for (const QuestionRow& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        g_StageDoc.g_StageModified = 0;
        const int nUndo = g_StageDoc.m_Undo.GetUndoCount();
        ASSERT_TRUE(MouseOnCell(*lpMain, x, 2, MOUSEEVENTF_LEFTDOWN, [x] { return BlockAt(x, 2) == 1; }));
        {
            cBoxRecorder boxes(IDCANCEL);
            row.ask();
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Last().caption, "保存確認");
        }
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        EXPECT_EQ(g_StageDoc.g_StageModified, 1);
        EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nUndo + 1);
        // The release afterwards changes nothing more.
        MouseEvent(CellPoint(*lpMain, x, 2), MOUSEEVENTF_LEFTUP);
        EXPECT_TRUE(PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000));
        PumpIdle([] { return false; }, 30);
        EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nUndo + 1);
        EXPECT_EQ(BlockAt(x, 2), 1);
        ++x;
    }
    // The stroke's step takes it back.
    Command(IDM_UNDO_KEY);
    EXPECT_EQ(BlockAt(2, 2), 0);
    EXPECT_EQ(BlockAt(1, 2), 1);
}

// The game's end emptying the history while a pen stroke is held (the stroke began during the test
// play): the stroke is not dropped with the history; what it painted before and after stays marked
// as a change, and its part after the end is a step of the new history.
TEST_F(MouseEditing, AStrokeHeldWhenATestPlayEndsStaysMarked)
{
    cMainWnd* lpMain = Open(12, 10);
    ASSERT_NE(lpMain, nullptr);
    SetPen({1}, 1, 1);
    g_StageDoc.g_StageModified = 0;
    g_TestPlayRunning = 1;
    ASSERT_TRUE(MouseOnCell(*lpMain, 1, 2, MOUSEEVENTF_LEFTDOWN, [] { return BlockAt(1, 2) == 1; }));
    // The game has ended.
    int nValue = 0;
    COPYDATASTRUCT data = {0, sizeof nValue, &nValue};
    SendMessageA(g_FrameWnd.GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(g_TestPlayRunning, 0);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
    ASSERT_TRUE(MouseOnCell(*lpMain, 3, 2, 0, [] { return BlockAt(3, 2) == 1; }));
    MouseEvent(CellPoint(*lpMain, 3, 2), MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpIdle([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000));
    PumpIdle([] { return false; }, 30);
    EXPECT_EQ(BlockRow(1, 2, 3), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    Command(IDM_UNDO_KEY);
    EXPECT_EQ(BlockRow(1, 2, 3), (std::vector<int>{1, 0, 0}));
}
