#include "project/WorldMap.h"

#include <algorithm>

#include "common/DataFile.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/StrUtil.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/VectorFile.h"

// File data\WorldMap.dat (little-endian):
//   u32 data version
//   u32 8; i32 width, height, pitch, pitch shift, start X, start Y, background colour, image flag;
//   u32 2; label text, background image path
//   u32 N chip types, each: u32 3, i32 index, impassable, graphic; u32 2, name, second text
//   u32 pitch x height, then the grid's i32 chip numbers row by row
//   u32 N events, each with its pages (project/WorldEvent.h)
//   u32 N template events, the same layout
// Version rule: files below 812 carry no chip types of their own; they are given the ten chip
// types of that time (0 to 4 impassable "移動不可", 5 to 9 "移動可", graphics 0 to 9).

namespace {

constexpr uint32_t kChipTypesFrom = 812;
constexpr int kOldChipTypeCount = 10;
constexpr int kMaxWorldNumber = 999;

} // namespace

cDbWorldChip::cDbWorldChip()
{
    SetDefaults();
}

void cDbWorldChip::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    Add(m_nIndex);
    Add(m_bImpassable);
    Add(m_nGraphic);
    Add(m_strName);
    Add(m_strText2);
}

void cDbWorldChip::SetDefaults()
{
    Clear();
}

int32_t WorldPitchShift(int32_t nWidth)
{
    int32_t nShift = 0;
    if (nWidth <= 1)
        return 0;
    for (uint32_t n = static_cast<uint32_t>(nWidth) - 1; n != 0; n >>= 1)
        ++nShift;
    return nShift;
}

cWorldMap::cWorldMap()
{
    SetDefaults();
}

void cWorldMap::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    Add(m_nWidth);
    Add(m_nHeight);
    Add(m_nPitch);
    Add(m_nPitchShift);
    Add(m_nStartX);
    Add(m_nStartY);
    Add(m_nBgColor);
    Add(m_bBgImage);
    Add(m_strLabel);
    Add(m_strBgImage);
}

void cWorldMap::SetDefaults()
{
    Clear();
    m_strLabel = "ワールド";
    m_nStartX = 9;
    m_nStartY = 7;
    m_nBgColor = 16;
    m_bBgImage = 0;
    m_vGrid.clear();
    SetSize(20, 15);
    // Chip 0 fills the grid of a new map, so chip type 0 must exist for every reader.
    m_vChipTypes.assign(1, cDbWorldChip());
    m_vEvents.clear();
    m_vTemplateEvents.assign(1, cWorldEvent());
    m_vTemplateEvents.At(0).m_strName = "デフォルト";
}

int cWorldMap::Load(cDataFile& file)
{
    cWorldMap loaded(*this);
    if (!loaded.LoadParts(file)) {
        file.Fail();
        return 0;
    }
    *this = loaded;
    return 1;
}

int cWorldMap::LoadParts(cDataFile& file)
{
    if (!cSerialObj::Load(file) || !LoadRecordVector(file, m_vChipTypes))
        return 0;
    std::vector<int32_t> grid;
    if (!ReadIntVector(grid, file))
        return 0;
    m_vGrid = grid;
    if (!LoadRecordVector(file, m_vEvents) || !LoadRecordVector(file, m_vTemplateEvents))
        return 0;
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nPitchShift != WorldPitchShift(m_nWidth) ||
        m_nPitch != (1 << m_nPitchShift))
        return 0;
    // A width near the top of the range gives a pitch of 1 << 31, a negative number: the cell
    // count is bounded before the grid is sized by it.
    const int64_t nCells = static_cast<int64_t>(m_nPitch) * m_nHeight;
    if (nCells <= 0 || nCells > kMaxCells || static_cast<int64_t>(m_vGrid.size()) < nCells)
        return 0;
    m_vGrid.resize(static_cast<size_t>(nCells));

    if (g_FileDataVersion < kChipTypesFrom) {
        m_vChipTypes.resize(kOldChipTypeCount);
        for (int i = 0; i < kOldChipTypeCount; ++i) {
            cDbWorldChip& chip = m_vChipTypes.At(i);
            chip.m_nGraphic = i;
            chip.m_bImpassable = i < 5 ? 1 : 0;
            chip.m_strName = i < 5 ? "移動不可" : "移動可";
            chip.m_strText2.clear();
        }
    }
    Validate();
    return 1;
}

int cWorldMap::Save(cDataFile& file)
{
    Validate();
    return cSerialObj::Save(file) && SaveRecordVector(file, m_vChipTypes) && WriteIntVector(m_vGrid, file) &&
           SaveRecordVector(file, m_vEvents) && SaveRecordVector(file, m_vTemplateEvents);
}

bool cWorldMap::GridMatchesSize() const
{
    return m_nWidth > 0 && m_nHeight > 0 && m_nPitchShift == WorldPitchShift(m_nWidth) &&
           m_nPitch == (1 << m_nPitchShift) &&
           static_cast<int64_t>(m_vGrid.size()) == static_cast<int64_t>(m_nPitch) * m_nHeight;
}

void cWorldMap::Validate()
{
    if (!GridMatchesSize()) {
        const int32_t nWidth = m_nWidth > 0 ? m_nWidth : 1;
        const int32_t nHeight = m_nHeight > 0 ? m_nHeight : 1;
        if (!SetSize(nWidth, nHeight)) {
            m_vGrid.clear();
            SetSize(20, 15);
        }
    }
    if (m_vChipTypes.empty())
        m_vChipTypes.resize(1);

    m_nStartX = std::clamp(m_nStartX, 0, m_nWidth - 1);
    m_nStartY = std::clamp(m_nStartY, 0, m_nHeight - 1);

    const uint32_t nChipTypes = static_cast<uint32_t>(m_vChipTypes.size());
    for (int32_t y = 0; y < m_nHeight; ++y) {
        for (int32_t x = 0; x < m_nWidth; ++x) {
            int32_t& nChip = ChipAt(x, y);
            if (static_cast<uint32_t>(nChip) >= nChipTypes)
                nChip = 0;
        }
    }

    auto outside = [this](const cWorldEvent& event) {
        return event.m_nX < 0 || event.m_nX >= m_nWidth || event.m_nY < 0 || event.m_nY >= m_nHeight;
    };
    m_vEvents.erase(std::remove_if(m_vEvents.begin(), m_vEvents.end(), outside), m_vEvents.end());
}

int cWorldMap::SetSize(int32_t nWidth, int32_t nHeight)
{
    if (nWidth <= 0 || nHeight <= 0) {
        if (nWidth == 0 || nHeight == 0)
            ShowDebugBox("SetSize()で 0 を指定しました！");
        return 0;
    }
    const int32_t nShift = WorldPitchShift(nWidth);
    if ((static_cast<int64_t>(1) << nShift) * nHeight > kMaxCells)
        return 0;

    cVector<int32_t> old;
    const int32_t nOldWidth = m_nWidth;
    const int32_t nOldHeight = m_nHeight;
    const int32_t nOldShift = m_nPitchShift;
    const bool bKeep = !m_vGrid.empty();
    if (bKeep) {
        old.swap(m_vGrid);
        ShowDebugBox("nBeforeWidth = %d,nBeforePitch = %d,nBeforePitch_Shift = %d", nOldWidth, m_nPitch,
                     nOldShift);
    }

    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPitchShift = nShift;
    m_nPitch = 1 << nShift;
    ClearGrid(m_nPitch * m_nHeight);

    if (bKeep) {
        const int32_t nRows = std::min(nOldHeight, nHeight);
        const int32_t nCols = std::min(nOldWidth, nWidth);
        for (int32_t y = 0; y < nRows; ++y) {
            for (int32_t x = 0; x < nCols; ++x) {
                const int64_t nOldCell = (static_cast<int64_t>(y) << nOldShift) + x;
                // A grid that did not match its old size keeps what it really holds.
                if (nOldShift >= 0 && nOldShift < 31 && nOldCell < static_cast<int64_t>(old.size()))
                    ChipAt(x, y) = old[static_cast<size_t>(nOldCell)];
            }
        }
    }
    return 1;
}

void cWorldMap::ClearGrid(int32_t nCells)
{
    cVector<int32_t> fresh(nCells > 0 ? static_cast<size_t>(nCells) : 0, 0);
    m_vGrid.swap(fresh);
}

void cWorldMap::ClearChips()
{
    std::fill(m_vGrid.begin(), m_vGrid.end(), 0);
}

int cWorldMap::HasEventAt(int32_t x, int32_t y) const
{
    return const_cast<cWorldMap*>(this)->FindEvent(x, y) != nullptr ? 1 : 0;
}

cWorldEvent* cWorldMap::FindEvent(int32_t x, int32_t y)
{
    for (cWorldEvent& event : m_vEvents) {
        if (event.m_nX == x && event.m_nY == y)
            return &event;
    }
    return nullptr;
}

void cWorldMap::PlaceEvent(const cWorldEvent& event, int32_t x, int32_t y)
{
    // The copy is taken first: the event may be one of the placed events that is removed below.
    cWorldEvent placed(event);
    RemoveEventAt(x, y);
    placed.m_nX = x;
    placed.m_nY = y;
    m_vEvents.push_back(placed);
}

int cWorldMap::RemoveEventAt(int32_t x, int32_t y)
{
    const size_t nBefore = m_vEvents.size();
    m_vEvents.erase(std::remove_if(m_vEvents.begin(), m_vEvents.end(),
                                   [x, y](const cWorldEvent& event) { return event.m_nX == x && event.m_nY == y; }),
                    m_vEvents.end());
    return m_vEvents.size() != nBefore ? 1 : 0;
}

int cWorldMap::RemoveEvent(const cWorldEvent* lpEvent)
{
    for (auto it = m_vEvents.begin(); it != m_vEvents.end(); ++it) {
        if (&*it == lpEvent) {
            m_vEvents.erase(it);
            return 1;
        }
    }
    return 0;
}

int cWorldMap::FreeWorldNumber(const cWorldEvent* lpExcluded) const
{
    bool abUsed[kMaxWorldNumber + 1] = {};
    for (const cWorldEvent& event : m_vEvents) {
        if (&event == lpExcluded)
            continue;
        for (const cWorldEventPage& page : event.m_vPages) {
            if (page.m_nType == kWorldEventWorld && page.m_nWorldNo >= 1 && page.m_nWorldNo <= kMaxWorldNumber)
                abUsed[page.m_nWorldNo] = true;
        }
    }
    for (int n = 1; n <= kMaxWorldNumber; ++n) {
        if (!abUsed[n])
            return n;
    }
    return 0;
}

void cWorldMap::NextFreeWorldNumber(cWorldEvent& event, const cWorldEvent* lpExcluded) const
{
    for (cWorldEventPage& page : event.m_vPages) {
        if (page.m_nType == kWorldEventWorld)
            page.m_nWorldNo = FreeWorldNumber(lpExcluded);
    }
}

int cWorldMap::FindWorldStage(const char* lpKey, int bVariation, int32_t nVar, int32_t nValue) const
{
    const char* lpSafeKey = lpKey ? lpKey : "";
    for (const cWorldEvent& event : m_vEvents) {
        for (const cWorldEventPage& page : event.m_vPages) {
            if (page.m_nType != kWorldEventWorld)
                continue;
            std::string stage = page.m_strStartStage;
            RemoveExtensionInPlace(stage);
            // The "-1" rule names the stages of one world; it applies to the file name only, so a
            // folder named like "Area-1" does not cut the path.
            std::string name = stage;
            StripToFileNameInPlace(name);
            const size_t nNameStart = stage.size() - name.size();
            const size_t nHyphen = name.rfind("-1");
            if (nHyphen != std::string::npos)
                stage.resize(nNameStart + nHyphen);
            stage += '.';
            if (!StrEqual(stage, lpSafeKey))
                continue;
            const bool bMatch = bVariation ? (page.m_bVariation && page.m_nVariationVar == nVar &&
                                              page.m_nVariationValue == nValue)
                                           : page.m_bVariation == 0;
            if (bMatch)
                return 1;
        }
    }
    return 0;
}

int LoadWorldMapFile()
{
    const char* lpPath = g_PathTable[kPathWorldMap];
    if (!g_WorldMap.LoadFromPath(lpPath)) {
        ReportLoadFailure(lpPath);
        return 0;
    }
    return 1;
}

int SaveWorldMapFile()
{
    return g_WorldMap.SaveToPath(g_PathTable[kPathWorldMap]);
}

int SaveWorldMapFileIfChanged()
{
    return SaveToPathIfChanged(g_WorldMap, g_PathTable[kPathWorldMap]);
}

bool WorldMapChanged()
{
    return ChangedFor(g_WorldMap, g_PathTable[kPathWorldMap]);
}
