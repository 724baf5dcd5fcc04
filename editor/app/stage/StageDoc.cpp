/*
 * Holds the state of the stage being edited (layer, tool, pens, palette selection, clipboard) and
 * its undo history. An edit runs from BeginStageEdit, which copies the affected grids to a held
 * slot, to EndStageEdit; the held grids are compared with the stage and can be committed as one
 * undo step. Undo and redo share one routine that moves a state from one ring to the other, with
 * slot 0 as the newest in both. Setup must size the slots before any edit can be recorded, and
 * again whenever the stage's pitch or height changes.
 */
#include "editor/app/stage/StageDoc.h"

#include <utility>

#include "common/MsgBox.h"
#include "common/SysInfo.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/palette/PaletteDlg.h"
#include "project/Globals.h"
#include "project/Stage.h"

cStageDoc g_StageDoc;

namespace {
// Per-cell estimates of one snapshot, in bytes.
constexpr std::uint64_t kBlockCellBytes = 459;
constexpr std::uint64_t kCharaCellBytes = 276 + 1137;
constexpr std::uint64_t kItemCellBytes = 453;

// Clearing first makes every cell a fresh default record; a resize alone would keep the old ones.
template <class T>
void SizeGrid(cVector<T>& grid, int nCells)
{
    grid.clear();
    grid.resize(static_cast<std::size_t>(nCells));
}

template <class T>
void ReleaseGrid(cVector<T>& grid)
{
    cVector<T>().swap(grid);
}

// The grids of a slot that its mask names, from one slot to another.
void CopySlot(cUndoHistory::Slot& dst, const cUndoHistory::Slot& src, const cStage& stage)
{
    // Grids the mask does not name keep whatever the slot held before, so a slot's grids may be
    // read only through its mask.
    dst.nMask = src.nMask;
    if (src.nMask & kUndoBlocks)
        cUndoHistory::CopyGrid(dst.vBlocks, src.vBlocks, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    if (src.nMask & kUndoCharas)
        cUndoHistory::CopyGrid(dst.vCharas, src.vCharas, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    if (src.nMask & kUndoItems)
        cUndoHistory::CopyGrid(dst.vItems, src.vItems, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
}

// True when every cell of the stage holds the same record in both grids (two empty cells are equal
// whatever else they hold: the history keeps an empty cell as empty only).
template <class T>
bool SameGrid(const cVector<T>& a, const cVector<T>& b, const cStage& stage)
{
    for (int y = 0; y < stage.m_nHeight; ++y) {
        for (int x = 0; x < stage.m_nWidth; ++x) {
            const int c = stage.CellIndex(x, y);
            // Cells beyond the end of either grid are passed over and so count as equal.
            if (c < a.Size() && c < b.Size() && T::IsDifferent(a.At(c), b.At(c)))
                return false;
        }
    }
    return true;
}

// The stage's grids that the mask names, into a slot that then holds them.
void TakeGrids(cUndoHistory::Slot& dst, int nMask, const cStage& stage)
{
    dst.nMask = nMask;
    if (nMask & kUndoBlocks)
        cUndoHistory::CopyGrid(dst.vBlocks, stage.m_vBlockGrid, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    if (nMask & kUndoCharas)
        cUndoHistory::CopyGrid(dst.vCharas, stage.m_vCharaGrid, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    if (nMask & kUndoItems)
        cUndoHistory::CopyGrid(dst.vItems, stage.m_vItemGrid, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
}

// Empty cells are skipped, as they may still carry leftover fields from an earlier record.
template <class T>
void ApplyInheritGrid(cVector<T>& grid, const cStage& stage)
{
    for (int y = 0; y < stage.m_nHeight; ++y) {
        for (int x = 0; x < stage.m_nWidth; ++x) {
            const int c = stage.CellIndex(x, y);
            if (c < grid.Size() && grid.At(c).IsOccupied())
                grid.At(c).ApplyInherit();
        }
    }
}
} // namespace

// Copies the cells inside the stage's width and height and never resizes dst, so the target must
// have its size beforehand.
template <class T>
void cUndoHistory::CopyGrid(cVector<T>& dst, const cVector<T>& src, int nWidth, int nHeight, int nPitchShift)
{
    for (int y = 0; y < nHeight; ++y) {
        for (int x = 0; x < nWidth; ++x) {
            // Rows are a power of two apart: with a shift of 5, column 3 of row 2 is cell 2 * 32 +
            // 3 = 67. Cells between the width and the pitch are not copied.
            const int c = (y << nPitchShift) + x;
            if (c >= dst.Size() || c >= src.Size())
                continue;
            if (src.At(c).IsOccupied())
                dst.At(c) = src.At(c);
            else
                dst.At(c).m_sGraphicNo = 0;
        }
    }
}

// The template body is in this source file, so other files can link only against these three
// instances.
template void cUndoHistory::CopyGrid(cBlockVector&, const cBlockVector&, int, int, int);
template void cUndoHistory::CopyGrid(cCharaVector&, const cCharaVector&, int, int, int);
template void cUndoHistory::CopyGrid(cItemVector&, const cItemVector&, int, int, int);

// The three estimates add up to 2325 bytes per cell. A pitch of 128 and a height of 64 give 8192
// cells, about 19 million bytes. The factors are widened before multiplying so the product cannot
// overflow an int.
std::uint64_t cUndoHistory::SnapshotSize(int nPitch, int nHeight)
{
    if (nPitch <= 0 || nHeight <= 0)
        return 0;
    return static_cast<std::uint64_t>(nPitch) * static_cast<std::uint64_t>(nHeight) *
           (kBlockCellBytes + kCharaCellBytes + kItemCellBytes);
}

// The history needs one snapshot for the held slot and two per step, one in each ring. Example:
// for 5 steps of size 10 the need is 10 + 100 = 110; with 75 available, (75 - 10) / 20 leaves 3
// steps.
int cUndoHistory::StepsThatFit(int nSteps, std::uint64_t nSnapshot, std::uint64_t nAvail)
{
    if (nSteps <= 0)
        return 0;
    if (nAvail >= nSnapshot + 2 * nSnapshot * static_cast<std::uint64_t>(nSteps))
        return nSteps;
    if (nAvail < nSnapshot || nSnapshot == 0)
        return 0;
    return static_cast<int>((nAvail - nSnapshot) / (2 * nSnapshot));
}

// The open edit is ended by Forget while the rings still exist. Swapping with an empty vector then
// returns the memory, which clear() would not do.
void cUndoHistory::Clear()
{
    Forget();
    cVector<Slot>().swap(m_UndoRing);
    cVector<Slot>().swap(m_RedoRing);
    m_Held = Slot();
    m_nSteps = 0;
}

void cUndoHistory::Forget()
{
    // Comes before the counts are zeroed, so a step that ending the edit adds is dropped with the
    // rest.
    EndEdit();
    m_nUndo = 0;
    m_nRedo = 0;
}

// Discards the old history and allocates all slots up front. Zero steps, asked for or forced by
// lack of memory, leaves the history off: m_nSteps stays 0 and the other methods test it.
void cUndoHistory::Setup(int nSteps, int nPitch, int nHeight)
{
    Clear();
    if (nSteps <= 0)
        return;
    // 64-bit arithmetic: 2 x S x N passes 32 bits on large stages.
    const int nFit = StepsThatFit(nSteps, SnapshotSize(nPitch, nHeight), GetAvailPhysMem());
    if (nFit < nSteps) {
        nSteps = nFit;
        // The reduced count is written back to the stage itself, so its setting matches what the
        // history can hold.
        g_Stage.m_nUndoCount = nSteps;
        ShowDebugBox("元に戻せる回数を %d回 に強制変更！", nSteps);
        if (nSteps == 0)
            return;
    }
    m_nSteps = nSteps;
    // Uses the pitch, not the width, because cell indexes step by the pitch from row to row.
    const int nCells = nPitch * nHeight;
    const auto size = [nCells](Slot& slot) {
        SizeGrid(slot.vBlocks, nCells);
        SizeGrid(slot.vCharas, nCells);
        SizeGrid(slot.vItems, nCells);
        slot.nMask = 0;
    };
    for (cVector<Slot>* ring : {&m_UndoRing, &m_RedoRing}) {
        ring->resize(static_cast<std::size_t>(nSteps));
        for (int i = 0; i < nSteps; ++i)
            size(ring->At(i));
    }
    size(m_Held);
}

// Takes the state before the edit. The function passed to Begin returns false, holding nothing,
// when the history is off, its rings are not sized or a test play is running.
void cUndoHistory::BeginEdit(int nMask, const cStage& stage)
{
    Begin([&] {
        if (m_nSteps <= 0 || g_TestPlayRunning || m_UndoRing.Size() < m_nSteps)
            return false;
        TakeGrids(m_Held, nMask, stage);
        // Only the address is kept, so the stage object must stay alive until the edit ends.
        m_lpHeldStage = &stage;
        return true;
    });
}

// Compares only the grids named when the edit began; a change to another grid goes unnoticed, so
// the mask must cover all that the edit may touch.
bool cUndoHistory::HeldDiffers() const
{
    if (!m_lpHeldStage)
        return false;
    const cStage& stage = *m_lpHeldStage;
    const int nMask = m_Held.nMask;
    return ((nMask & kUndoBlocks) && !SameGrid(m_Held.vBlocks, stage.m_vBlockGrid, stage)) ||
           ((nMask & kUndoCharas) && !SameGrid(m_Held.vCharas, stage.m_vCharaGrid, stage)) ||
           ((nMask & kUndoItems) && !SameGrid(m_Held.vItems, stage.m_vItemGrid, stage));
}

void cUndoHistory::CommitHeld()
{
    // Cleared before the early return, so HeldDiffers gives false from here on in either case.
    m_lpHeldStage = nullptr;
    if (m_nSteps <= 0 || m_UndoRing.Size() < m_nSteps)
        return;
    // The slots move down a place (the oldest falls off a full ring) and slot 0 takes the held
    // grids; all slots are of one size, so the grids change places without a copy.
    for (int n = m_nUndo < m_nSteps ? m_nUndo : m_nSteps - 1; n > 0; --n)
        std::swap(m_UndoRing.At(n), m_UndoRing.At(n - 1));
    // Example: with a full ring of three, A, B, C from newest to oldest, the loop leaves C, A, B.
    // This swap puts the held state in slot 0 and hands C's storage to m_Held, to be overwritten
    // by the next edit.
    std::swap(m_UndoRing.At(0), m_Held);
    if (m_nUndo < m_nSteps)
        ++m_nUndo;
    // A new edit makes the undone states unreachable.
    m_nRedo = 0;
}

// Puts the stage's present grids into slot 0 of a ring. The slots are moved from the last to the
// first, so none is overwritten before it was copied; in a full ring the oldest has no next place
// and is lost.
void cUndoHistory::Snapshot(int nMask, cVector<Slot>& ring, const cStage& stage, int& nCount)
{
    if (m_nSteps <= 0 || g_TestPlayRunning || ring.Size() < m_nSteps)
        return;
    for (int n = nCount - 1; n >= 0; --n) {
        if (n + 1 < m_nSteps)
            CopySlot(ring.At(n + 1), ring.At(n), stage);
    }
    TakeGrids(ring.At(0), nMask, stage);
    if (nCount < m_nSteps)
        ++nCount;
}

bool cUndoHistory::Restore(cStage& stage, cVector<Slot>& from, int& nFrom, cVector<Slot>& to, int& nTo)
{
    // An edit still open is ended first. nFrom is a reference to the ring's count, so the test
    // below already sees a step that was added by this.
    EndEdit();
    if (m_nSteps <= 0 || nFrom <= 0 || from.Size() < nFrom)
        return false;
    const int nMask = from.At(0).nMask;
    // The present state goes to the other ring before it is overwritten, with the same mask, so
    // the opposite command can bring back exactly these grids.
    Snapshot(nMask, to, stage, nTo);
    const Slot& top = from.At(0);
    if (nMask & kUndoBlocks)
        CopyGrid(stage.m_vBlockGrid, top.vBlocks, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    if (nMask & kUndoCharas)
        CopyGrid(stage.m_vCharaGrid, top.vCharas, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    if (nMask & kUndoItems)
        CopyGrid(stage.m_vItemGrid, top.vItems, stage.m_nWidth, stage.m_nHeight, stage.m_nPitchShift);
    // The snapshots hold no palettes, so inherited values are applied again to pick up palette
    // changes made since. This waits until all grids are back.
    if (nMask & kUndoBlocks)
        ApplyInheritGrid(stage.m_vBlockGrid, stage);
    if (nMask & kUndoCharas)
        ApplyInheritGrid(stage.m_vCharaGrid, stage);
    if (nMask & kUndoItems)
        ApplyInheritGrid(stage.m_vItemGrid, stage);
    // Closes the gap left by the used slot 0: slot 1 moves to 0, slot 2 to 1 and so on, in
    // ascending order so that each is copied before it is replaced.
    for (int i = 1; i < nFrom; ++i)
        CopySlot(from.At(i - 1), from.At(i), stage);
    --nFrom;
    stage.KeepOnePlayer();
    return true;
}

// Undo and Redo differ only in which ring gives and which receives. Unlike CommitHeld, neither
// clears the redo states.
bool cUndoHistory::Undo(cStage& stage)
{
    return Restore(stage, m_UndoRing, m_nUndo, m_RedoRing, m_nRedo);
}

bool cUndoHistory::Redo(cStage& stage)
{
    return Restore(stage, m_RedoRing, m_nRedo, m_UndoRing, m_nUndo);
}

namespace {
// The end of an edit of the document's stage: the stage is marked changed when the edit changed
// it, and the main window's undo button and menu item follow.
void StageEditEnded(void* lpDoc, bool bChanged)
{
    // The flag is only ever raised here; an edit without effect leaves an earlier mark in place.
    if (bChanged)
        static_cast<cStageDoc*>(lpDoc)->g_StageModified = 1;
    ShowStageUndoState();
}
} // namespace

cStageDoc::cStageDoc()
{
    m_Undo.SetEndNotice(&StageEditEnded, this);
    Reset();
}

// Returns the document to its starting state with no stage open. The undo history is not part of
// this; SetupStageUndo replaces it.
void cStageDoc::Reset()
{
    m_strPath.clear();
    g_StageOpen = 0;
    g_StageModified = 0;
    g_CommonPaletteModified = 0;
    g_WorldMapModified = 0;
    g_EditLayer = kLayerBlock;
    m_nReturnLayer = kLayerBlock;
    m_nTool = kToolPen;
    m_nDrawState = kDrawPoint;
    RightClickMode = 0;
    // The pens start with one default record, in line with the pen size of 1 by 1 set below.
    g_PenBlock.assign(1, cEdBlock());
    g_PenChara.assign(1, cEdChara());
    g_PenItem.assign(1, cEdItem());
    g_EditTarget = EditTargets();
    m_DataWnd = DataWindows();
    m_lpPickResult = nullptr;
    m_nPickKind = 0;
    ClearPaletteClipboard();
    PaletteClipboard.nSrcIndex = 0;
    PaletteClipboard.nSrcPalette = 0;
    PaletteSelection = Selection();
    m_ptAnchor = {-1, -1};
    m_nPenW = 1;
    m_nPenH = 1;
    m_nDragState = 0;
}

// Sets the tool and the drawing state that goes with it; fill and data share the area state. An
// unknown tool is stored but leaves the drawing state as it was.
void cStageDoc::SetTool(int nTool)
{
    m_nTool = nTool;
    switch (nTool) {
    case kToolPen:
        m_nDrawState = kDrawPoint;
        break;
    case kToolLine:
        m_nDrawState = kDrawLine;
        break;
    case kToolRect:
        m_nDrawState = kDrawRect;
        break;
    case kToolFill:
    case kToolData:
        m_nDrawState = kDrawArea;
        break;
    default:
        break;
    }
}

// Setting the mode drops the palette clipboard, even if the mode stays the same.
void cStageDoc::SetRightClickMode(int nMode)
{
    RightClickMode = nMode;
    ClearPaletteClipboard();
}

void cStageDoc::ClearPaletteClipboard()
{
    PaletteClipboard.bHasData = 0;
    PaletteClipboard.bCut = 0;
    PaletteClipboard.spBlock.reset();
    PaletteClipboard.spChara.reset();
    PaletteClipboard.spItem.reset();
}

// Setting the current layer again is allowed and refreshes the menus, buttons and tool windows. A
// number outside the range changes no layer and only clears the clipboard.
void cStageDoc::SetLayer(int nLayer)
{
    if (nLayer >= 0 && nLayer < kLayerCount) {
        // Selection and pen size are kept per layer: the old layer's are stored and the new
        // layer's loaded. Skipped for the same layer, where there is nothing to exchange.
        if (nLayer != g_EditLayer && g_EditLayer >= 0 && g_EditLayer < kLayerCount) {
            LayerState& from = m_Layers[g_EditLayer];
            from.nSelected = PaletteSelection.nIndex;
            from.nPenW = m_nPenW;
            from.nPenH = m_nPenH;
            const LayerState& to = m_Layers[nLayer];
            PaletteSelection.nIndex = to.nSelected;
            m_nPenW = to.nPenW;
            m_nPenH = to.nPenH;
        }
        // Set before the main window is updated, so its menu and buttons can read the new layer.
        g_EditLayer = nLayer;
        if (g_MainWnd) {
            g_MainWnd->UpdateLayerMenu();
            g_MainWnd->UpdateLayerButtons();
            g_MainWnd->ShowLayerTools(nLayer);
        }
        SetTool(m_nTool);
        for (int nPalette = 0; nPalette < 2; ++nPalette) {
            if (cPaletteDlg* lpPalette = cPaletteDlg::Instance(nPalette, nLayer))
                lpPalette->SyncToolButtons(m_nTool);
        }
        SetRightClickMode(RightClickMode);
        for (int nPalette = 0; nPalette < 2; ++nPalette) {
            if (cPaletteDlg* lpPalette = cPaletteDlg::Instance(nPalette, nLayer))
                lpPalette->SyncRightClickButtons(RightClickMode);
        }
    }
    ClearPaletteClipboard();
}

// A lasting choice: the return layer moves along, so closing a data window does not switch back.
void cStageDoc::SelectLayer(int nLayer)
{
    m_nReturnLayer = nLayer;
    SetLayer(nLayer);
}

void cStageDoc::SetLayerKeep(int nLayer)
{
    // Has to be read before SetLayer changes it.
    m_nReturnLayer = g_EditLayer;
    SetLayer(nLayer);
}

void cStageDoc::CycleLayer()
{
    SelectLayer((g_EditLayer + 1) % kLayerCount);
}

void SetupStageUndo()
{
    // An edit still open (a pen stroke held while a test play ends) ends with the old history and
    // goes on as an edit of the new one, so that nothing the stroke paints is left unmarked.
    const bool bOpen = g_StageDoc.m_Undo.EditOpen();
    g_StageDoc.m_Undo.Setup(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    // Setup has emptied the held slot and its mask, so the continued edit takes all three grids.
    if (bOpen)
        BeginStageEdit(kUndoAll);
    ShowStageUndoState();
}

void ShowStageUndoState()
{
    if (g_MainWnd) {
        g_MainWnd->UpdateUndoButtons();
        g_MainWnd->UpdateUndoMenu();
    }
}

// A stage without a file counts as changed; otherwise ChangedFor decides for its path.
bool StageChanged()
{
    const std::string& path = g_StageDoc.m_strPath;
    return path.empty() || ChangedFor(g_Stage, path.c_str());
}

void NoteStageFileHeld()
{
    if (!g_StageDoc.m_strPath.empty())
        NoteHeldRecord(g_Stage, g_StageDoc.m_strPath.c_str());
}

void BeginStageEdit(int nMask)
{
    g_StageDoc.m_Undo.BeginEdit(nMask, g_Stage);
}

bool EndStageEdit()
{
    return g_StageDoc.m_Undo.EndEdit();
}

// Copies the whole stage, so the object must be made before the change it is to detect.
cStageChangeCheck::cStageChangeCheck() : m_Before(g_Stage)
{
}

// Raises the modified flag on a difference and never lowers it, so marks made by other edits
// survive.
bool cStageChangeCheck::MarkIfChanged()
{
    if (!m_Before.Differs(g_Stage))
        return false;
    g_StageDoc.g_StageModified = 1;
    return true;
}
