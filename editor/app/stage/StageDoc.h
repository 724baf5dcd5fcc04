#pragma once
// The stage document: the editor's one record of the editing state around g_Stage (which file is
// open, what was changed, the edited layer and tool, the pen, the palette selection and clipboard)
// and the undo and redo history of the stage's three placement grids. The windows read and write
// its members directly; only the user-interface thread touches it.
#include <windows.h>

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "common/SerialObj.h"
#include "common/Vector.h"
#include "editor/app/EditStep.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Item.h"

class cDlg;
class cStage;

// Layers of the stage.
enum EditLayer : int
{
    kLayerBlock = 0,
    kLayerChara = 1,
    kLayerItem = 2,
    kLayerCount = 3,
};

// Tools.
enum EditTool : int
{
    kToolPen = 0,
    kToolLine = 1,
    kToolRect = 2,
    kToolFill = 3,
    kToolData = 4,
};

// Drawing states (5 while a rectangular selection is active).
enum DrawState : int
{
    kDrawPoint = 0,
    kDrawLine = 1,
    kDrawRect = 2,
    kDrawArea = 3,
    kDrawSelection = 5,
};

// How a data window writes its record back.
enum EditModeKind : int
{
    kEditPlaced = 0,
    kEditStagePalette = 1,
    kEditCommonPalette = 2,
    kEditProjectDefault = 3,
};

// Undo masks: which grids a slot holds.
enum UndoMask : int
{
    kUndoBlocks = 1,
    kUndoCharas = 2,
    kUndoItems = 4,
    kUndoAll = 7,
};

// The undo and redo rings of the three placement grids. All memory is taken by Setup; an edit
// only copies records between preallocated grids. An edit of the grids is one step when it changed
// them (cEditStep): BeginEdit holds the grids it may change in a slot of their own, the one
// snapshot that the memory rule keeps beside the two rings.
class cUndoHistory : public cEditStep
{
public:
    struct Slot
    {
        cBlockVector vBlocks;
        cCharaVector vCharas;
        cItemVector vItems;
        int nMask = 0; // kUndoBlocks | kUndoCharas | kUndoItems: the grids the slot holds
    };

    // The estimated bytes of one snapshot of a pitch x height stage (459 per block cell, 1413 per
    // character cell, 453 per item cell).
    static std::uint64_t SnapshotSize(int nPitch, int nHeight);
    // The step count that fits: nSteps when nAvail holds one snapshot in reserve and two rings
    // of nSteps snapshots of nSnapshot bytes, else (nAvail - nSnapshot) / (2 nSnapshot), 0 when
    // nAvail is below one snapshot. 64-bit throughout.
    static int StepsThatFit(int nSteps, std::uint64_t nSnapshot, std::uint64_t nAvail);

    // Empties the history and sizes both rings for up to nSteps snapshots, fewer when the
    // available physical memory cannot hold them with one snapshot more, the held grids of an
    // edit (the lowered count is written to g_Stage's undo step count; 0 leaves no history).
    void Setup(int nSteps, int nPitch, int nHeight);
    // Empties both rings and releases their memory.
    void Clear();
    // Empties both rings, keeping their memory.
    void Forget();
    // The snapshots whose memory the history holds: both rings and the held grids of an edit.
    int SnapshotsHeld() const { return m_nSteps > 0 ? 2 * m_nSteps + 1 : 0; }
    // Begins an edit of the stage's grids that the mask names: they are held as they are now,
    // unless the history keeps no steps or a test play runs. EndEdit (cEditStep) then takes them
    // as the newest undo step when a held grid differs from the stage's. The stage must outlive
    // the edit.
    void BeginEdit(int nMask, const cStage& stage);
    // Takes the current grids into the redo (undo) ring and restores the newest undo (redo) slot
    // into the stage, re-applies the palette inheritance of the restored cells and keeps one
    // player character. Nothing, and false, when the ring is empty.
    bool Undo(cStage& stage);
    bool Redo(cStage& stage);

    // Copies a grid cell by cell: occupied cells in full, an empty source cell only empties the
    // destination (its other fields stay).
    template <class T>
    static void CopyGrid(cVector<T>& dst, const cVector<T>& src, int nWidth, int nHeight, int nPitchShift);

    int GetSteps() const { return m_nSteps; }
    int GetUndoCount() const { return m_nUndo; }
    int GetRedoCount() const { return m_nRedo; }

protected:
    bool HeldDiffers() const override;
    void CommitHeld() override;

private:
    // Stores the grids of the stage that the mask names into slot 0 of the ring, the older slots
    // moving down (the oldest falls off a full ring); count grows up to the step count. Nothing
    // without a history or while a test play runs.
    void Snapshot(int nMask, cVector<Slot>& ring, const cStage& stage, int& nCount);
    bool Restore(cStage& stage, cVector<Slot>& from, int& nFrom, cVector<Slot>& to, int& nTo);

    // The grids held by the open edit, of the stage it edits.
    Slot m_Held;
    const cStage* m_lpHeldStage = nullptr;
    int m_nSteps = 0;
    int m_nUndo = 0;
    int m_nRedo = 0;
    cVector<Slot> m_UndoRing;
    cVector<Slot> m_RedoRing;
};

class cStageDoc
{
public:
    struct EditTargets
    {
        cEdBlock* lpBlock = nullptr;
        cEdChara* lpChara = nullptr;
        cEdItem* lpItem = nullptr;
    };
    struct DataWindows
    {
        cDlg* lpBlock = nullptr;
        cDlg* lpChara = nullptr;
        cDlg* lpItem = nullptr;
    };
    struct Clipboard
    {
        boost::shared_ptr<cEdBlock> spBlock;
        boost::shared_ptr<cEdChara> spChara;
        boost::shared_ptr<cEdItem> spItem;
        int bHasData = 0;
        int nSrcIndex = 0;
        int nSrcPalette = 0; // 0 common, 1 stage
        int bCut = 0;
    };
    struct Selection
    {
        int nPalette = 0; // 0 common, 1 stage
        int nIndex = 0;
    };
    struct LayerState
    {
        int nSelected = 0;
        int nPenW = 1;
        int nPenH = 1;
    };

    // The history's edits mark this document's stage changed when they change it.
    cStageDoc();

    // Every member to its reset value; the per-layer states and the history stay.
    void Reset();
    // The tool and the drawing state it starts with (0, 1, 2, then 3 for fill and data); another
    // tool value leaves the drawing state.
    void SetTool(int nTool);
    void SetRightClickMode(int nMode);
    void ClearPaletteClipboard();
    // Switches to layer L (0 to 2), keeping each layer's selected entry and pen size; the palette
    // clipboard is emptied for every L, also one outside 0 to 2.
    void SetLayer(int nLayer);
    // The layer commands: the return layer becomes L.
    void SelectLayer(int nLayer);
    // A data window on another layer's cell: the return layer is the layer edited now.
    void SetLayerKeep(int nLayer);
    // Blocks, characters, items, blocks.
    void CycleLayer();

    std::string m_strPath;
    int g_StageOpen = 0;
    int g_StageModified = 0;
    int g_CommonPaletteModified = 0;
    int g_WorldMapModified = 0;
    int g_EditLayer = 0;
    int m_nReturnLayer = 0;
    int m_nTool = 0;
    int m_nDrawState = 0;
    int RightClickMode = 0;
    cBlockVector g_PenBlock;
    cCharaVector g_PenChara;
    cItemVector g_PenItem;
    EditTargets g_EditTarget;
    int g_EditMode = 0;
    DataWindows m_DataWnd;
    // The graphic picker's result field and the picture kind it shows.
    int16_t* m_lpPickResult = nullptr;
    int m_nPickKind = 0;
    Clipboard PaletteClipboard;
    Selection PaletteSelection;
    POINT m_ptAnchor = {-1, -1};
    int m_nPenW = 1;
    int m_nPenH = 1;
    int m_nDragState = 0;
    LayerState m_Layers[kLayerCount];
    cUndoHistory m_Undo;
};

extern cStageDoc g_StageDoc;

// The stored values of g_Stage when a window's or a tool's work begins, so that the work marks
// the stage changed only when a stored value differs afterwards (looking is not changing). The
// stage is compared by the bytes its file would hold (cStoredValues: from a copy, so the check
// neither validates nor applies inheritance to the stage).
class cStageChangeCheck
{
public:
    // Takes the stage's stored values now.
    cStageChangeCheck();
    // True when a stored value of the stage differs from those taken; sets g_StageModified then.
    bool MarkIfChanged();

private:
    cStoredValues m_Before;
};

// True when g_Stage holds a change of the editor's own for its file (g_StageDoc.m_strPath): its
// stored values differ from those the editor last read from the file or wrote there (ChangedFor;
// another program's change on disk is none of the editor's); always for a stage never saved. The
// test before a save question and before a write over the stage's own file.
bool StageChanged();
// Notes the stage's file as held by the editor with g_Stage's stored values now (NoteHeldRecord):
// right after the stage was read from it or written there.
void NoteStageFileHeld();

// Sets up the history for g_Stage's undo step count and size (it is emptied); the main window's
// undo button and menu item follow. An edit open meanwhile goes on as an edit of all three grids
// in the new history.
void SetupStageUndo();
// The main window's undo and redo buttons and menu items as the history's counts are now: after
// every change of the history that is no edit's end (set up, emptied, forgotten).
void ShowStageUndoState();

// One edit of g_Stage's grids, one undo step of g_StageDoc's history (cEditStep): BeginStageEdit
// before the first change, with the grids the mask names; EndStageEdit after the last. Wherever an
// edit ends, the stage is marked changed when it changed it (a step was taken); an edit that
// changed nothing leaves the history and the mark as they were. The main window's undo button and
// menu item follow. EndStageEdit gives true when the stage changed; it also settles the marks
// before a save reads them (an edit still open, a pen stroke held, counts).
void BeginStageEdit(int nMask);
bool EndStageEdit();
