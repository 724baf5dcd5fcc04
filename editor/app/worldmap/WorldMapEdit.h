#pragma once
// The memory of the world map editor: palette mode, pen (a block of chip numbers or one template
// event), the right-button pick, the event clipboard, one saved selection per palette mode and the
// undo and redo history of the chip grid and the placed events of g_WorldMap. One instance,
// g_WorldMapEdit, lives for the whole editor run; the world map window and its dialogs read and
// write it directly. User-interface thread only.
#include <cstdint>
#include <deque>

#include "common/Vector.h"
#include "editor/app/EditStep.h"
#include "project/WorldEvent.h"

// The pen block covers the largest world map: 200 chips wide, 150 high.
constexpr int kWorldPenRows = 150;
constexpr int kWorldPenColumns = 200;
// Entries of each history pair.
constexpr int kWorldMapUndoDepth = 3;

// The palette modes.
enum WorldPaletteMode : int
{
    kWorldModeChip = 0,  // the map chip pen
    kWorldModeEvent = 1, // the event pen
};

// The per-mode part of the state, kept while the other mode is in use.
struct WorldMapModeSlot
{
    int nTool;
    int bPicking;
    int nPaletteIndex;
    int nTemplateRow;
    int nSelW;
    int nSelH;
};

// The history follows the rule of cEditStep: an edit of the map is one undo step when it changed
// the chips or the placed events, none when it changed neither.
class cWorldMapEditState : public cEditStep
{
public:
    // The chip grid and the placed events as cWorldMap stores them.
    typedef cVector<std::int32_t> Grid;
    typedef cVector<cWorldEvent> Events;

    cWorldMapEditState();

    // Prepares the state for a new world map window: chip mode, tool 0, no pick, a 1 x 1 selection
    // of chip 0, an empty clipboard and no history. The event mode slot chooses template event 0
    // (the pen event becomes its copy) when g_WorldMap has one, else no template (index -1, 0 x 0,
    // the pen event kept). The map chip mode slot, the pen block and the clipboard event keep theirs.
    void Reset();
    // Switches to mode m (0 or 1; any other value changes nothing), saving the current mode's
    // selection and restoring m's when they differ; then the open world map window shows m
    // (menu and toolbar checks, its palette), also when m is the current mode.
    void SetPaletteMode(int nMode);
    void TogglePaletteMode();
    // Tool 0 also ends the picking.
    void SetTool(int nTool);

    // The memory estimate of one snapshot: 4 bytes per stored grid cell and 76 bytes per event plus
    // 16 per page, in unsigned 32-bit arithmetic.
    static std::uint32_t HistoryBytes(const Grid& grid, const Events& placed);
    // Appends copies of the grid and the placed events to that pair (the oldest entry goes beyond
    // kWorldMapUndoDepth). When the available physical memory (GetAvailPhysMem) is not above the
    // estimate, the whole history is dropped instead and false returned.
    bool Snapshot(std::deque<Grid>& grids, std::deque<Events>& events, const Grid& grid, const Events& placed);
    // Exchange the current state with the newest entry of the undo (redo) pair; nothing, and false,
    // when that pair is empty. When the snapshot of the current state fails the history is empty
    // and the state stays as it was (false).
    bool Undo(Grid& grid, Events& placed);
    bool Redo(Grid& grid, Events& placed);
    // The same on g_WorldMap's grid and placed events.
    bool UndoMap();
    bool RedoMap();
    // Begins an edit of g_WorldMap: its chip grid and placed events are held as they are now.
    // EndEdit (cEditStep) then takes them into the undo pair, the redo pair emptied, when either
    // differs from the map's; a snapshot that finds too little memory drops the whole history
    // instead (the edit stays, without a step). Wherever an edit ends, the map is marked changed
    // when it changed it (g_StageDoc's world map mark), and the open window's undo and redo enables
    // follow.
    void BeginEdit();
    // Empties all four lists.
    void ClearHistory();
    bool CanUndo() const { return !m_UndoGrids.empty(); }
    bool CanRedo() const { return !m_RedoGrids.empty(); }

    void SaveModeSlot(int nMode);
    void RestoreModeSlot(int nMode);

    // The pen block entry of row i, column j (0 <= i < kWorldPenRows, 0 <= j < kWorldPenColumns).
    std::int32_t& Pen(int i, int j) { return m_aPen[i][j]; }

    int m_nPaletteMode = kWorldModeChip;
    int m_nTool = 0;
    int m_bPicking = 0;
    std::int32_t m_aPen[kWorldPenRows][kWorldPenColumns] = {};
    cWorldEvent m_PenEvent;
    // The placed event under the cursor when the event popup opened, or null.
    cWorldEvent* m_lpPopupTarget = nullptr;
    int m_bClipValid = 0;
    cWorldEvent m_ClipEvent;
    // Chip mode: the chip chosen in the palette; event mode: the template chosen; -1: none.
    int m_nPaletteIndex = 0;
    int m_nTemplateRow = 0;
    int m_nAnchorX = -1;
    int m_nAnchorY = -1;
    int m_nSelW = 1;
    int m_nSelH = 1;
    int m_bDragging = 0;
    WorldMapModeSlot m_aSlots[2];

    std::deque<Grid> m_UndoGrids;
    std::deque<Events> m_UndoEvents;
    std::deque<Grid> m_RedoGrids;
    std::deque<Events> m_RedoEvents;

protected:
    bool HeldDiffers() const override;
    void CommitHeld() override;

private:
    // Snapshot with the copies already made.
    bool Push(std::deque<Grid>& grids, std::deque<Events>& events, Grid grid, Events placed);

    // The chips and placed events held by the open edit.
    Grid m_HeldGrid;
    Events m_HeldEvents;
};

extern cWorldMapEditState g_WorldMapEdit;
