// Grid editing of the stage editor main window with the mouse: the cursor cell, the five tools,
// the right-button rectangle with its keys, the drag outside the drawing area and the overlay that
// shows the cursor, the pen and the tool's preview.
#include "editor/app/stage/MainWnd.h"

#include <windowsx.h>

#include <new>

#include <boost/make_shared.hpp>

#include "common/MsgBox.h"
#include "common/Path.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/stage/EditCursor.h"
#include "editor/app/stage/GridEdit.h"
#include "editor/app/stage/StageDoc.h"
#include "project/Inherit.h"
#include "project/Globals.h"
#include "project/Stage.h"

namespace {
const COLORREF kPenColour = RGB(128, 0, 255);
const COLORREF kSelectColour = RGB(255, 0, 128);
constexpr int kOverlayPen = 2;
const char kFillPlayerText[] = "プレイヤーキャラは塗りつぶしモードで配置できません！";

// Read afresh from g_Stage at each call, so a caller gets the stage's present size. The result is
// a copy and does not follow a later resize.
GridShape StageShape()
{
    return {g_Stage.m_nWidth, g_Stage.m_nHeight, g_Stage.m_nPitchShift};
}

int Abs(int v)
{
    return v < 0 ? -v : v;
}

// The top record of the edit cursor (made when the stack is empty).
cHistoryStack::Record& CursorRecord()
{
    // A null top would be dereferenced by the return below, so the first use of the cursor makes a
    // record.
    if (!g_EditCursor.Top())
        g_EditCursor.Reset();
    return *g_EditCursor.Top();
}

// True when a character record takes its facing from a palette entry.
bool FacingInherited(const cEdChara& chara)
{
    // The size test must stand before the index: a flag list too short to reach the facing group
    // counts as not inherited.
    return chara.m_byInheritSrc != kInheritNone && chara.m_sInheritNo != 0 &&
           chara.m_bbInherit.size() > static_cast<std::size_t>(kCharaGroupFacing) &&
           chara.m_bbInherit[kCharaGroupFacing] != 0;
}

// The left button as the user sees it (whatever the left-handed setting), read at once.
bool LeftButtonHeld()
{
    // A local state is filled here rather than the shared one Tick reads through GetMouse, whose
    // pressed and released flags drive the drags.
    cMouseState buttons;
    buttons.Update(kMouseButtons);
    return buttons.bLeftDown != 0;
}

// True while the pointer is over the drawing area of the window.
bool PointerInView(HWND hWnd, const FrameLayout& f)
{
    // When Windows cannot give the position, the pointer counts as outside, so Tick then ends a
    // pen stroke whose button is up.
    POINT pt;
    if (!GetCursorPos(&pt) || !ScreenToClient(hWnd, &pt))
        return false;
    const int x = pt.x - f.nUsableX;
    const int y = pt.y - f.nUsableY;
    // The far edges are exclusive: with a width of 640, x = 639 is inside and x = 640 is outside.
    return x >= 0 && y >= 0 && x < f.nUsableW && y < f.nUsableH;
}

// Empty records are passed over, so a player flag left in an unoccupied one does not refuse a
// fill.
bool PenHoldsPlayer(const cCharaVector& pen)
{
    for (int i = 0; i < pen.Size(); ++i)
        if (pen.At(i).IsOccupied() && pen.At(i).IsPlayer())
            return true;
    return false;
}
} // namespace

// Covers the line, the rectangle and the right-button drag, which share m_nDragState. A pen stroke
// is not included: it has its own flag, bPenStroke, and Tick looks at that before asking here.
bool cMainWnd::IsDragging() const
{
    return g_StageDoc.g_StageOpen && g_StageDoc.m_nDragState != 0;
}

// Takes a point relative to the drawing area, not to the client area, and may be given one outside
// it, as Tick does. The top cursor record is changed in place; no new record is pushed.
void cMainWnd::UpdateCursorCell(int x, int y)
{
    cHistoryStack::Record& r = CursorRecord();
    // The cell starts from the stored values, so whatever CursorFromPoint leaves alone is written
    // back unchanged.
    CursorCell cell = {r.v[cEditCursor::kColumn], r.v[cEditCursor::kRow], r.v[cEditCursor::kViewX],
                       r.v[cEditCursor::kViewY]};
    CursorFromPoint(x, y, GetFrame().nUsableW, GetFrame().nUsableH, m_nViewX, m_nViewY, g_Stage.m_nWidth,
                    g_Stage.m_nHeight, cell);
    r.v[cEditCursor::kColumn] = cell.nColumn;
    r.v[cEditCursor::kRow] = cell.nRow;
    r.v[cEditCursor::kViewX] = cell.nViewX;
    r.v[cEditCursor::kViewY] = cell.nViewY;
}

// The cursor cell is updated first because the handlers take their position from g_EditCursor and
// never see lParam. The left-button tool runs next, then the right-button rectangle, so a right
// press changes the draw state only after the tool has seen the message.
void cMainWnd::OnMouse(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (!g_StageDoc.g_StageOpen)
        return;
    // A quick second click is a double click: for the tools it is a press like the first.
    if (uMsg == WM_LBUTTONDBLCLK)
        uMsg = WM_LBUTTONDOWN;
    UpdateCursorCell(GET_X_LPARAM(lParam) - GetFrame().nUsableX, GET_Y_LPARAM(lParam) - GetFrame().nUsableY);
    const int nTool = g_StageDoc.m_nTool;
    // While the right-button rectangle is drawn the tools get no messages, so a left press cannot
    // start an edit in the middle of it. The range test guards the index into the handler table.
    if (g_StageDoc.m_nDrawState != kDrawSelection && nTool >= 0 && nTool < 5)
        (this->*m_aTools[nTool])(uMsg, wParam);
    // The button-up that follows a right double click finds no drag under way, because this press
    // never reached OnSelectMouse, and so picks nothing.
    if (uMsg == WM_RBUTTONDBLCLK)
        OpenCellData();
    else
        OnSelectMouse(uMsg, wParam);
    // A left double click has been turned into a press above, so it takes the focus too; a right
    // double click does not.
    if ((uMsg == WM_LBUTTONDOWN || uMsg == WM_RBUTTONDOWN) && m_hWnd)
        SetFocus(m_hWnd);
}

// Press opens the edit and stamps, moves stamp along the way, and release closes the edit.
// BeginStageEdit here is paired with the EndStageEdit in EndPenStroke, which Tick can also reach.
void cMainWnd::ToolPen(UINT uMsg, WPARAM wParam)
{
    const int x = g_EditCursor.Column();
    const int y = g_EditCursor.Row();
    if (uMsg == WM_LBUTTONDOWN) {
        // The stroke is one edit: one undo step takes it back, taken when it ends (a click that
        // places what the cells hold already, the second press of a double click, takes none).
        BeginStageEdit(kUndoAll);
        StampPen(x, y);
        m_PerStage.bPenStroke = 1;
        m_PerStage.ptPenLast = {x, y};
        RepaintPalettes();
        return;
    }
    if (uMsg != WM_MOUSEMOVE || !(wParam & MK_LBUTTON)) {
        // A move without the button means the release was not seen here, so it closes the stroke
        // as a release would. Other messages, such as a right press, leave the stroke open.
        if (uMsg == WM_LBUTTONUP || uMsg == WM_MOUSEMOVE)
            EndPenStroke();
        return;
    }
    // Only a stroke pressed in the view paints (a drag that began over another window is no edit),
    // and only while its edit is open: an undo, a reset of the history or a save has ended it.
    if (!m_PerStage.bPenStroke || !g_StageDoc.m_Undo.EditOpen())
        return;
    // The moves of a quick hand come cells apart: the pen goes on every cell of the way.
    const std::vector<GridPoint> run = StrokeRun(m_PerStage.ptPenLast.x, m_PerStage.ptPenLast.y, x, y);
    for (const GridPoint& p : run)
        StampPen(p.x, p.y);
    // The next run starts from this cell; without the update each move would paint again from the
    // place of the press.
    m_PerStage.ptPenLast = {x, y};
    if (!run.empty())
        RepaintPalettes();
}

// May be called at any time: the flag lets EndStageEdit through once per stroke, whether the
// release, a move without the button or Tick comes first.
void cMainWnd::EndPenStroke()
{
    if (!m_PerStage.bPenStroke)
        return;
    m_PerStage.bPenStroke = 0;
    EndStageEdit();
}

// Puts the whole pen down with its corner at the given cell. PenStampCells is given the stage size
// along with the pen size, and nElem tells PlacePen which pen element goes on the cell. The caller
// must have opened the edit.
void cMainWnd::StampPen(int x, int y)
{
    for (const PenCell& c :
         PenStampCells(x, y, g_StageDoc.m_nPenW, g_StageDoc.m_nPenH, g_Stage.m_nWidth, g_Stage.m_nHeight))
        PlacePen(g_Stage.CellIndex(c.x, c.y), c.nElem);
}

// Nothing is written to the stage until the release. Between press and release the tool keeps just
// the anchor, and DrawOverlay works out the preview from it and the cursor.
void cMainWnd::ToolLine(UINT uMsg, WPARAM)
{
    if (uMsg == WM_LBUTTONDOWN) {
        g_StageDoc.m_ptAnchor = {g_EditCursor.Column(), g_EditCursor.Row()};
        g_StageDoc.m_nDragState = 1;
    } else if (uMsg == WM_LBUTTONUP && g_StageDoc.m_nDragState) {
        // A release with no drag, for example after a press in another window, falls through
        // without opening an edit.
        SetWaitCursor();
        BeginStageEdit(EditMask());
        const GridShape shape = StageShape();
        // LineCells is not told the stage size, so cells past the edge are dropped here, before an
        // index is made from them. Only the pen's width is used; its height plays no part in a
        // line.
        for (const PenCell& c : LineCells(g_StageDoc.m_ptAnchor.x, g_StageDoc.m_ptAnchor.y, g_EditCursor.Column(),
                                          g_EditCursor.Row(), g_StageDoc.m_nPenW))
            if (shape.Inside(c.x, c.y))
                PlacePen(shape.Cell(c.x, c.y), c.nElem);
        EndStageEdit();
        RepaintPalettes();
        g_StageDoc.m_nDragState = 0;
        SetArrowCursor();
    }
}

// Press sets the anchor, moves update the size, and release fills the rectangle between anchor and
// cursor with the pen. The name start is a reference, so assigning to it changes the document's
// anchor.
void cMainWnd::ToolRect(UINT uMsg, WPARAM wParam)
{
    POINT& start = g_StageDoc.m_ptAnchor;
    const int x = g_EditCursor.Column();
    const int y = g_EditCursor.Row();
    if (uMsg == WM_LBUTTONDOWN) {
        start = {x, y};
        g_StageDoc.m_nDragState = 1;
    }
    // The press runs through here as well and gives a size of 1 x 1. Both end cells count: from
    // column 5 to column 2 the width is 3 + 1 = 4.
    if ((uMsg == WM_LBUTTONDOWN || uMsg == WM_MOUSEMOVE) && (wParam & MK_LBUTTON) && g_StageDoc.m_nDragState) {
        m_PerStage.nRectW = Abs(x - start.x) + 1;
        m_PerStage.nRectH = Abs(y - start.y) + 1;
    } else if (uMsg == WM_LBUTTONUP && g_StageDoc.m_nDragState) {
        SetWaitCursor();
        BeginStageEdit(EditMask());
        // The cells are worked out before the anchor is moved below, while it is still the corner
        // where the drag began.
        const std::vector<PenCell> cells = RectCells(start.x, start.y, x, y, g_StageDoc.m_nPenW, g_StageDoc.m_nPenH,
                                                     g_Stage.m_nWidth, g_Stage.m_nHeight);
        m_PerStage.nRectW = Abs(x - start.x) + 1;
        m_PerStage.nRectH = Abs(y - start.y) + 1;
        // Leaves the anchor on the top left cell whatever way the drag went: pressed at (5, 3) and
        // released at (2, 7), it becomes (2, 3). The braces build a whole point first, so both
        // comparisons see the old anchor.
        start = {start.x < x ? start.x : x, start.y < y ? start.y : y};
        for (const PenCell& c : cells)
            PlacePen(g_Stage.CellIndex(c.x, c.y), c.nElem);
        EndStageEdit();
        RepaintPalettes();
        g_StageDoc.m_nDragState = 0;
        SetArrowCursor();
    }
}

// Works on the press alone, so holding the button and moving does not fill again. The refusals
// come first, then the memory, then the edit, which is therefore never left open by an early
// return.
void cMainWnd::ToolFill(UINT uMsg, WPARAM)
{
    if (uMsg != WM_LBUTTONDOWN)
        return;
    const int nLayer = g_StageDoc.g_EditLayer;
    if (nLayer < 0 || nLayer >= kLayerCount)
        return;
    // A refused fill changes nothing, the history included.
    if (nLayer == kLayerChara) {
        if (g_StageDoc.g_PenChara.empty())
            return;
        if (PenHoldsPlayer(g_StageDoc.g_PenChara)) {
            // The text goes through "%s" so that a percent sign in it would not be read as a
            // format.
            ShowErrorFor(m_hWnd, "%s", kFillPlayerText);
            return;
        }
    }
    SetWaitCursor();
    try {
        // One mark per cell, zeroed, for the fill to note where it has been. It is allocated
        // before BeginStageEdit, so running out of memory leaves no half-open edit.
        m_PerStage.vFillVisit.assign(static_cast<std::size_t>(g_Stage.CellCount()), 0);
    } catch (const std::bad_alloc&) {
        SetArrowCursor();
        ReportOutOfMemory();
        return;
    }
    BeginStageEdit(LayerMask(nLayer));
    const int x = g_EditCursor.Column();
    const int y = g_EditCursor.Row();
    if (nLayer == kLayerBlock) {
        FloodFill(x, y, 0, 0);
    } else if (nLayer == kLayerChara) {
        FloodFillCharas(x, y, 0, 0);
        // Runs inside the edit, so what it changes belongs to the same undo step as the fill.
        g_Stage.KeepOnePlayer();
    } else {
        FloodFillItems(x, y, 0, 0);
    }
    EndStageEdit();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity, one
    // byte per cell, until the next fill.
    std::vector<std::uint8_t>().swap(m_PerStage.vFillVisit);
    RepaintPalettes();
    SetArrowCursor();
}

// The three fills differ only in the grid and the pen they pass. They share vFillVisit, which must
// hold a zero for each cell of the stage before the call, as ToolFill arranges.
void cMainWnd::FloodFill(int x, int y, int p, int q)
{
    FloodFillGrid(g_Stage.m_vBlockGrid, StageShape(), x, y, p, q, g_StageDoc.g_PenBlock, g_StageDoc.m_nPenW,
                  g_StageDoc.m_nPenH, m_PerStage.vFillVisit);
}

void cMainWnd::FloodFillCharas(int x, int y, int p, int q)
{
    FloodFillGrid(g_Stage.m_vCharaGrid, StageShape(), x, y, p, q, g_StageDoc.g_PenChara, g_StageDoc.m_nPenW,
                  g_StageDoc.m_nPenH, m_PerStage.vFillVisit);
}

void cMainWnd::FloodFillItems(int x, int y, int p, int q)
{
    FloodFillGrid(g_Stage.m_vItemGrid, StageShape(), x, y, p, q, g_StageDoc.g_PenItem, g_StageDoc.m_nPenW,
                  g_StageDoc.m_nPenH, m_PerStage.vFillVisit);
}

void cMainWnd::ToolData(UINT uMsg, WPARAM)
{
    if (uMsg == WM_LBUTTONDOWN)
        OpenCellData();
}

// Turns two opposite corners, in any order, into a top left cell and a size that counts both ends.
// Anchor (5, 3) with cursor (2, 7) gives x = 2, y = 3, w = 4, h = 5. The rectangle tool's preview
// uses it too.
void cMainWnd::SelectionRect(int& x, int& y, int& w, int& h) const
{
    const POINT a = g_StageDoc.m_ptAnchor;
    const int cx = g_EditCursor.Column();
    const int cy = g_EditCursor.Row();
    x = a.x < cx ? a.x : cx;
    y = a.y < cy ? a.y : cy;
    w = Abs(cx - a.x) + 1;
    h = Abs(cy - a.y) + 1;
}

void cMainWnd::OnSelectMouse(UINT uMsg, WPARAM)
{
    cStageDoc& doc = g_StageDoc;
    // Taken before the switch, because the press below sets both values and could no longer tell a
    // new drag from a running one.
    const bool bDragging = doc.m_nDrawState == kDrawSelection && doc.m_nDragState;
    switch (uMsg) {
    case WM_RBUTTONDOWN:
        // The drag overwrites the pen size with the rectangle's. A second press during a drag must
        // not save that size, or EndDrag could not bring the user's own pen back.
        if (!bDragging) {
            m_PerStage.nSavedPenW = doc.m_nPenW;
            m_PerStage.nSavedPenH = doc.m_nPenH;
        }
        doc.m_ptAnchor = {g_EditCursor.Column(), g_EditCursor.Row()};
        doc.m_nDrawState = kDrawSelection;
        doc.PaletteSelection.nIndex = -1;
        doc.m_nDragState = 1;
        // Falling through gives the new rectangle its size of 1 x 1 at once, without waiting for a
        // move.
        [[fallthrough]];
    case WM_MOUSEMOVE:
        if (doc.m_nDrawState == kDrawSelection && doc.m_nDragState) {
            doc.m_nPenW = Abs(g_EditCursor.Column() - doc.m_ptAnchor.x) + 1;
            doc.m_nPenH = Abs(g_EditCursor.Row() - doc.m_ptAnchor.y) + 1;
        }
        break;
    case WM_RBUTTONUP:
        if (bDragging) {
            // Picking and copying both refuse to work outside the selection state, so they must
            // come before EndDrag leaves it.
            PickSelection();
            if (doc.RightClickMode == 1)
                CopyCellToClipboard(g_EditCursor.Column(), g_EditCursor.Row());
            // The pen keeps the size of the rectangle, which now matches the records just picked.
            EndDrag(false);
            RepaintPalettes();
        }
        break;
    default:
        break;
    }
}

// Ends a drag of either button without touching the stage. With bRestorePen the pen gets back the
// size saved at the right press, for a rectangle that is given up; without it the picked size
// stays.
void cMainWnd::EndDrag(bool bRestorePen)
{
    cStageDoc& doc = g_StageDoc;
    if (doc.m_nDrawState == kDrawSelection) {
        // Selecting the current tool again takes the draw state back from the rectangle to that
        // tool.
        doc.SetTool(doc.m_nTool);
        if (bRestorePen) {
            doc.m_nPenW = m_PerStage.nSavedPenW;
            doc.m_nPenH = m_PerStage.nSavedPenH;
        }
    }
    doc.m_nDragState = 0;
}

// Copies the rectangle from the stage into the pen. With all layers held the three pens are
// filled, otherwise just the pen of the edited layer, while the pen size is shared by the three.
// The stage is not changed.
void cMainWnd::PickSelection()
{
    if (g_StageDoc.m_nDrawState != kDrawSelection)
        return;
    SetWaitCursor();
    int x, y, w, h;
    SelectionRect(x, y, w, h);
    g_StageDoc.m_nPenW = w;
    g_StageDoc.m_nPenH = h;
    const bool bAll = AllLayersHeld();
    const int nLayer = g_StageDoc.g_EditLayer;
    const GridShape shape = StageShape();
    if (bAll || nLayer == kLayerBlock)
        PickRect(g_Stage.m_vBlockGrid, shape, x, y, w, h, g_StageDoc.g_PenBlock);
    if (bAll || nLayer == kLayerChara)
        PickRect(g_Stage.m_vCharaGrid, shape, x, y, w, h, g_StageDoc.g_PenChara);
    if (bAll || nLayer == kLayerItem)
        PickRect(g_Stage.m_vItemGrid, shape, x, y, w, h, g_StageDoc.g_PenItem);
    SetArrowCursor();
}

// Opens no undo step itself; OnSelectionKey puts the edit around it.
void cMainWnd::ClearSelection()
{
    if (g_StageDoc.m_nDrawState != kDrawSelection)
        return;
    int x, y, w, h;
    SelectionRect(x, y, w, h);
    const bool bAll = AllLayersHeld();
    const int nLayer = g_StageDoc.g_EditLayer;
    // The pen size stands for the rectangle's size here: OnSelectMouse sets it during the drag,
    // and PickSelection sets it again before a cut.
    ForRectCells(StageShape(), x, y, g_StageDoc.m_nPenW, g_StageDoc.m_nPenH, [&](int nCell) {
        if ((bAll || nLayer == kLayerBlock) && nCell < g_Stage.m_vBlockGrid.Size())
            g_Stage.m_vBlockGrid.At(nCell).SetDefaults();
        if ((bAll || nLayer == kLayerChara) && nCell < g_Stage.m_vCharaGrid.Size())
            g_Stage.m_vCharaGrid.At(nCell).ClearPlacement();
        if ((bAll || nLayer == kLayerItem) && nCell < g_Stage.m_vItemGrid.Size())
            g_Stage.m_vItemGrid.At(nCell).SetDefaults();
    });
}

// Turns characters only, so it does nothing while another single layer is edited. Turning the same
// rectangle twice brings the old facings back.
void cMainWnd::FlipSelection()
{
    if (g_StageDoc.m_nDrawState != kDrawSelection)
        return;
    if (!AllLayersHeld() && g_StageDoc.g_EditLayer != kLayerChara)
        return;
    int x, y, w, h;
    SelectionRect(x, y, w, h);
    ForRectCells(StageShape(), x, y, w, h, [](int nCell) {
        if (nCell >= g_Stage.m_vCharaGrid.Size())
            return;
        cEdChara& chara = g_Stage.m_vCharaGrid.At(nCell);
        // A facing that comes from a palette entry is left alone, since the record's own value is
        // not the one that decides it.
        if (chara.IsOccupied() && !FacingInherited(chara))
            chara.m_bFaceRight = chara.m_bFaceRight ? 0 : 1;
    });
}

void cMainWnd::CopyCellToClipboard(int x, int y)
{
    if (g_StageDoc.m_nDrawState != kDrawSelection || !StageShape().Inside(x, y))
        return;
    const int nCell = g_Stage.CellIndex(x, y);
    cStageDoc::Clipboard& clip = g_StageDoc.PaletteClipboard;
    // The clipboard holds one kind: the other kinds' copies go.
    switch (g_StageDoc.g_EditLayer) {
    case kLayerBlock:
        // An empty cell returns before the clipboard is cleared, so a right click on nothing keeps
        // the earlier copy. The other two layers do the same.
        if (nCell >= g_Stage.m_vBlockGrid.Size() || !g_Stage.m_vBlockGrid.At(nCell).IsOccupied())
            return;
        g_StageDoc.ClearPaletteClipboard();
        // The clipboard gets its own copy of the record, so later edits of the cell do not reach
        // it.
        clip.spBlock = boost::make_shared<cEdBlock>(g_Stage.m_vBlockGrid.At(nCell));
        break;
    case kLayerChara:
        if (nCell >= g_Stage.m_vCharaGrid.Size() || !g_Stage.m_vCharaGrid.At(nCell).IsOccupied())
            return;
        g_StageDoc.ClearPaletteClipboard();
        clip.spChara = boost::make_shared<cEdChara>(g_Stage.m_vCharaGrid.At(nCell));
        break;
    case kLayerItem:
        if (nCell >= g_Stage.m_vItemGrid.Size() || !g_Stage.m_vItemGrid.At(nCell).IsOccupied())
            return;
        g_StageDoc.ClearPaletteClipboard();
        clip.spItem = boost::make_shared<cEdItem>(g_Stage.m_vItemGrid.At(nCell));
        break;
    default:
        return;
    }
    // Reached only when a record was copied. The source index is -1 because the record comes from
    // the stage and not from a palette entry, and it is a copy, not a cut.
    clip.bHasData = 1;
    clip.nSrcIndex = -1;
    clip.nSrcPalette = g_StageDoc.PaletteSelection.nPalette;
    clip.bCut = 0;
}

// The keys work while the right button still holds the rectangle. Q and R leave it standing, so
// another key can follow on the same cells; D ends it.
void cMainWnd::OnSelectionKey(WPARAM wParam)
{
    if (g_StageDoc.m_nDrawState != kDrawSelection)
        return;
    // Other keys leave before BeginStageEdit, so they open no edit.
    if (wParam != 'D' && wParam != 'Q' && wParam != 'R')
        return;
    BeginStageEdit(EditMask());
    switch (wParam) {
    case 'D':
        // The rectangle is cut into the pen, and the drag ends with it.
        PickSelection();
        // Clearing must follow the pick, or the pen would receive the emptied cells. EndDrag comes
        // last because both steps need the selection state; the later release of the button then
        // finds no drag and picks nothing.
        ClearSelection();
        EndDrag(false);
        break;
    case 'Q':
        ClearSelection();
        break;
    default:
        FlipSelection();
        break;
    }
    EndStageEdit();
}

// Keeps a drag going while the pointer is outside the drawing area: it reads the mouse itself,
// hands the handlers messages of the usual form and scrolls the view. Inside the area it leaves
// the work to OnMouse.
void cMainWnd::Tick()
{
    // A pen stroke whose button went up outside the view, where no message tells it, ends there.
    if (m_PerStage.bPenStroke && m_hWnd && !LeftButtonHeld() && !PointerInView(m_hWnd, GetFrame()))
        EndPenStroke();
    if (!m_bCreated || !m_hWnd || !IsDragging())
        return;
    MouseState(1, kMouseAll);
    const cMouseState& m = GetMouse();
    const FrameLayout& f = GetFrame();
    if (m.x >= 0 && m.y >= 0 && m.x < f.nUsableW && m.y < f.nUsableH)
        return;
    // The point lies outside the area here; the cursor must still follow it before a handler reads
    // the cell.
    UpdateCursorCell(m.x, m.y);
    // Built like the wParam of a real mouse message, because ToolRect tests MK_LBUTTON in it.
    const WPARAM keys = (m.bLeftDown ? MK_LBUTTON : 0) | (m.bRightDown ? MK_RBUTTON : 0);
    cStageDoc& doc = g_StageDoc;
    if (doc.m_nDrawState == kDrawSelection) {
        if (m.bRightPressed) {
            // A new right press outside the view gives up the rectangle.
            EndDrag(true);
            OnPaint();
            return;
        }
        if (m.bRightDown)
            OnSelectMouse(WM_MOUSEMOVE, keys);
        else if (m.bRightReleased)
            OnSelectMouse(WM_RBUTTONUP, keys);
    } else if (doc.m_nTool == kToolLine || doc.m_nTool == kToolRect) {
        // The test above allows two tool numbers only, so the index needs no range check.
        const ToolHandler tool = m_aTools[doc.m_nTool];
        // A fresh left press outside gives the line or rectangle up: the drag ends with nothing
        // placed.
        if (m.bLeftPressed) {
            doc.m_nDragState = 0;
            OnPaint();
            return;
        }
        if (m.bLeftDown)
            (this->*tool)(WM_MOUSEMOVE, keys);
        else if (m.bLeftReleased)
            (this->*tool)(WM_LBUTTONUP, keys);
    }
    // Scrolling comes after the handler, so the cell used in this tick belongs to the old view;
    // the next tick works from the new origin. A release does not scroll.
    if (m.bLeftDown || m.bRightDown) {
        AutoScroll(&m_nViewX, &m_nViewY);
        ReadViewFromBars();
    }
    OnPaint();
}

void cMainWnd::DrawPenCell(cBitmap& bmp, int x, int y, int nElem)
{
    // A negative element means there is nothing of the pen to draw on this cell.
    if (nElem < 0)
        return;
    const bool bAll = AllLayersHeld();
    const int nLayer = g_StageDoc.g_EditLayer;
    // Each pen is checked for length because a pick may have filled one layer's pen and changed
    // the size shared by all three. With all layers held, blocks are drawn first, then characters,
    // then items over them.
    if ((bAll || nLayer == kLayerBlock) && nElem < g_StageDoc.g_PenBlock.Size())
        DrawBlockGraphic(bmp, x, y, g_StageDoc.g_PenBlock.At(nElem), 0);
    if ((bAll || nLayer == kLayerChara) && nElem < g_StageDoc.g_PenChara.Size())
        DrawRecordGraphic(bmp, x, y, &g_StageDoc.g_PenChara.At(nElem), 0);
    if ((bAll || nLayer == kLayerItem) && nElem < g_StageDoc.g_PenItem.Size())
        DrawItemGraphic(bmp, x, y, g_StageDoc.g_PenItem.At(nElem), 1);
}

// Draws on the bitmap only; the preview never writes to the stage. It uses the same LineCells and
// RectCells calls as the tools, so what is shown is what the release places.
void cMainWnd::DrawOverlay(cBitmap& bmp)
{
    const cStageDoc& doc = g_StageDoc;
    if (!doc.g_StageOpen)
        return;
    const int nState = doc.m_nDrawState;
    const int nCol = g_EditCursor.Column();
    const int nRow = g_EditCursor.Row();
    // Cell to pixel: column 12 in a view that starts at column 10 gives (12 - 10) * 32 = 64.
    const int cx = (nCol - m_nViewX) * kCellPixels;
    const int cy = (nRow - m_nViewY) * kCellPixels;
    const bool bDrag = doc.m_nDragState != 0;
    // The drag state is shared with the right button, so the tool previews also ask for the left
    // one.
    const bool bLeftDrag = bDrag && GetMouse().bLeftDown;
    const GridShape shape = StageShape();
    bmp.SetPen(PS_SOLID, kOverlayPen, nState == kDrawSelection ? kSelectColour : kPenColour);
    switch (nState) {
    case kDrawPoint:
        bmp.Frame(cx, cy, doc.m_nPenW * kCellPixels, doc.m_nPenH * kCellPixels);
        break;
    case kDrawLine:
        if (!bLeftDrag) {
            bmp.Frame(cx, cy, kCellPixels, kCellPixels);
            break;
        }
        for (const PenCell& c : LineCells(doc.m_ptAnchor.x, doc.m_ptAnchor.y, nCol, nRow, doc.m_nPenW)) {
            if (!shape.Inside(c.x, c.y))
                continue;
            const int px = (c.x - m_nViewX) * kCellPixels;
            const int py = (c.y - m_nViewY) * kCellPixels;
            DrawPenCell(bmp, px, py, c.nElem);
            bmp.Frame(px, py, kCellPixels, kCellPixels);
        }
        break;
    case kDrawRect: {
        if (!bLeftDrag) {
            bmp.Frame(cx, cy, kCellPixels, kCellPixels);
            break;
        }
        for (const PenCell& c : RectCells(doc.m_ptAnchor.x, doc.m_ptAnchor.y, nCol, nRow, doc.m_nPenW, doc.m_nPenH,
                                          g_Stage.m_nWidth, g_Stage.m_nHeight))
            DrawPenCell(bmp, (c.x - m_nViewX) * kCellPixels, (c.y - m_nViewY) * kCellPixels, c.nElem);
        int x, y, w, h;
        SelectionRect(x, y, w, h);
        // The frame is drawn after the cells so that their graphics do not cover it.
        bmp.Frame((x - m_nViewX) * kCellPixels, (y - m_nViewY) * kCellPixels, w * kCellPixels, h * kCellPixels);
        break;
    }
    case kDrawArea:
        bmp.Frame(cx, cy, kCellPixels, kCellPixels);
        break;
    case kDrawSelection:
        if (bDrag) {
            int x, y, w, h;
            SelectionRect(x, y, w, h);
            bmp.Frame((x - m_nViewX) * kCellPixels, (y - m_nViewY) * kCellPixels, w * kCellPixels, h * kCellPixels);
        }
        break;
    default:
        break;
    }
    // Pairs with SetPen above. The cases leave by break, not by return, so that this is reached.
    bmp.ReleasePen();
}
