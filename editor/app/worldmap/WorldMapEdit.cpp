/*
 * Keeps one selection for each palette mode and the undo history of the world map. The history is
 * two pairs of parallel deques, one of chip grids and one of placed events, whose entries belong
 * together by position. BeginEdit holds copies of the map; when the edit ends, HeldDiffers tells
 * whether it changed something and CommitHeld turns the copies into an undo step. Undo and Redo
 * first end an open edit, then exchange the current state with the newest entry.
 */
#include "editor/app/worldmap/WorldMapEdit.h"

#include <utility>

#include "common/SerialObj.h"
#include "common/SysInfo.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "project/Globals.h"

cWorldMapEditState g_WorldMapEdit;

namespace {
// Estimate of one placed event and of each of its pages.
constexpr std::uint32_t kEventBytes = 76;
constexpr std::uint32_t kPageBytes = 16;
constexpr WorldMapModeSlot kInitialSlot = {0, 0, 0, 0, 1, 1};
} // namespace

namespace {
// The end of an edit of the world map: the map is marked changed when the edit changed it, and the
// open world map window's undo and redo enables follow.
void MapEditEnded(void*, bool bChanged)
{
    // The mark is only raised here, so an edit that changed nothing leaves an earlier mark
    // standing.
    if (bChanged)
        g_StageDoc.g_WorldMapModified = 1;
    if (cWorldMapWnd* lpWnd = cWorldMapWnd::Live()) {
        lpWnd->UpdateMenuUndo();
        lpWnd->UpdateToolbarUndo();
    }
}
} // namespace

cWorldMapEditState::cWorldMapEditState()
{
    SetEndNotice(&MapEditEnded, this);
    // Both slots are filled before Reset, which writes neither the chip slot nor the event slot's
    // tool and pick flag.
    m_aSlots[0] = kInitialSlot;
    m_aSlots[1] = kInitialSlot;
    Reset();
}

void cWorldMapEditState::Reset()
{
    m_lpPopupTarget = nullptr;
    m_nPaletteMode = kWorldModeChip;
    m_nTool = 0;
    m_bPicking = 0;
    m_nPaletteIndex = 0;
    m_nTemplateRow = 0;
    m_nSelW = 1;
    m_nSelH = 1;
    m_nAnchorX = -1;
    m_nAnchorY = -1;
    m_bDragging = 0;
    m_bClipValid = 0;
    // Written to the slot and not to the live fields, which now belong to chip mode;
    // RestoreModeSlot brings these values in on the switch to event mode.
    WorldMapModeSlot& slot = m_aSlots[kWorldModeEvent];
    if (!g_WorldMap.m_vTemplateEvents.empty()) {
        slot.nPaletteIndex = 0;
        slot.nTemplateRow = 0;
        slot.nSelW = 1;
        slot.nSelH = 1;
        m_PenEvent = g_WorldMap.m_vTemplateEvents.At(0);
    } else {
        slot.nPaletteIndex = -1;
        slot.nTemplateRow = -1;
        slot.nSelW = 0;
        slot.nSelH = 0;
    }
    ClearHistory();
}

void cWorldMapEditState::SetPaletteMode(int nMode)
{
    if (nMode != kWorldModeChip && nMode != kWorldModeEvent)
        return;
    if (nMode != m_nPaletteMode) {
        // Both modes share the live fields, so the save has to come before the restore. Choosing
        // the current mode again skips both, or its older slot would overwrite the live selection.
        SaveModeSlot(m_nPaletteMode);
        RestoreModeSlot(nMode);
    }
    m_nPaletteMode = nMode;
    if (cWorldMapWnd* lpWnd = cWorldMapWnd::Live())
        lpWnd->ShowPaletteMode(nMode);
}

void cWorldMapEditState::TogglePaletteMode()
{
    int nMode = m_nPaletteMode + 1;
    if (nMode > kWorldModeEvent)
        nMode = kWorldModeChip;
    SetPaletteMode(nMode);
}

void cWorldMapEditState::SetTool(int nTool)
{
    m_nTool = nTool;
    if (nTool == 0)
        m_bPicking = 0;
}

std::uint32_t cWorldMapEditState::HistoryBytes(const Grid& grid, const Events& placed)
{
    // For example, 100 cells and one event with 2 pages give 400 + 76 + 32 = 508 bytes.
    std::uint32_t nBytes = 4u * static_cast<std::uint32_t>(grid.size());
    for (const cWorldEvent& event : placed)
        nBytes += kEventBytes + kPageBytes * static_cast<std::uint32_t>(event.m_vPages.size());
    return nBytes;
}

bool cWorldMapEditState::Snapshot(std::deque<Grid>& grids, std::deque<Events>& events, const Grid& grid,
                                  const Events& placed)
{
    return Push(grids, events, grid, placed);
}

bool cWorldMapEditState::Push(std::deque<Grid>& grids, std::deque<Events>& events, Grid grid, Events placed)
{
    if (GetAvailPhysMem() <= HistoryBytes(grid, placed)) {
        ClearHistory();
        return false;
    }
    // Room is made before the append: with three entries stored, the fourth push first drops the
    // oldest.
    if (grids.size() >= static_cast<std::size_t>(kWorldMapUndoDepth)) {
        grids.pop_front();
        if (!events.empty())
            events.pop_front();
    }
    grids.push_back(std::move(grid));
    events.push_back(std::move(placed));
    return true;
}

bool cWorldMapEditState::Undo(Grid& grid, Events& placed)
{
    // Changes of an open edit become the newest undo step here, so they are what this call takes
    // back.
    EndEdit();
    if (m_UndoGrids.empty() || m_UndoEvents.empty())
        return false;
    // Must precede the reads of back(): a failed snapshot has emptied both pairs.
    if (!Snapshot(m_RedoGrids, m_RedoEvents, grid, placed))
        return false;
    grid = std::move(m_UndoGrids.back());
    m_UndoGrids.pop_back();
    placed = std::move(m_UndoEvents.back());
    m_UndoEvents.pop_back();
    return true;
}

bool cWorldMapEditState::Redo(Grid& grid, Events& placed)
{
    // An open edit that changed the map empties the redo pair as it ends, and the call then
    // returns false.
    EndEdit();
    if (m_RedoGrids.empty() || m_RedoEvents.empty())
        return false;
    if (!Snapshot(m_UndoGrids, m_UndoEvents, grid, placed))
        return false;
    grid = std::move(m_RedoGrids.back());
    m_RedoGrids.pop_back();
    placed = std::move(m_RedoEvents.back());
    m_RedoEvents.pop_back();
    return true;
}

bool cWorldMapEditState::UndoMap()
{
    // The pointer refers to an event inside the list that is about to be replaced, so it must not
    // outlive the exchange.
    m_lpPopupTarget = nullptr;
    return Undo(g_WorldMap.m_vGrid, g_WorldMap.m_vEvents);
}

bool cWorldMapEditState::RedoMap()
{
    m_lpPopupTarget = nullptr;
    return Redo(g_WorldMap.m_vGrid, g_WorldMap.m_vEvents);
}

void cWorldMapEditState::BeginEdit()
{
    Begin([this] {
        m_HeldGrid = g_WorldMap.m_vGrid;
        m_HeldEvents = g_WorldMap.m_vEvents;
        return true;
    });
}

bool cWorldMapEditState::HeldDiffers() const
{
    // The events are compared only when the grids match. A chip painted from 3 to 5 and back to 3
    // within one edit counts as no change.
    return m_HeldGrid != g_WorldMap.m_vGrid || !SameStoredValues(m_HeldEvents, g_WorldMap.m_vEvents);
}

void cWorldMapEditState::CommitHeld()
{
    // The held copies are the state before the edit. The redo entries no longer follow from the
    // edited map, so they go; when the push fails, ClearHistory has already removed them.
    if (Push(m_UndoGrids, m_UndoEvents, std::move(m_HeldGrid), std::move(m_HeldEvents))) {
        m_RedoGrids.clear();
        m_RedoEvents.clear();
    }
    m_HeldGrid.clear();
    m_HeldEvents.clear();
}

void cWorldMapEditState::ClearHistory()
{
    // Comes first so that a step committed by the open edit is cleared with the rest.
    EndEdit();
    m_UndoGrids.clear();
    m_UndoEvents.clear();
    m_RedoGrids.clear();
    m_RedoEvents.clear();
    m_HeldGrid.clear();
    m_HeldEvents.clear();
}

void cWorldMapEditState::SaveModeSlot(int nMode)
{
    if (nMode != kWorldModeChip && nMode != kWorldModeEvent)
        return;
    // The values follow the member order of WorldMapModeSlot. The anchor and the drag flag are not
    // kept per mode.
    m_aSlots[nMode] = {m_nTool, m_bPicking, m_nPaletteIndex, m_nTemplateRow, m_nSelW, m_nSelH};
}

void cWorldMapEditState::RestoreModeSlot(int nMode)
{
    if (nMode != kWorldModeChip && nMode != kWorldModeEvent)
        return;
    const WorldMapModeSlot& slot = m_aSlots[nMode];
    m_nTool = slot.nTool;
    m_bPicking = slot.bPicking;
    m_nPaletteIndex = slot.nPaletteIndex;
    m_nTemplateRow = slot.nTemplateRow;
    m_nSelW = slot.nSelW;
    m_nSelH = slot.nSelH;
}
