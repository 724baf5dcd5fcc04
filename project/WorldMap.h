#pragma once
// The world map: the overworld of a game, a grid of 32 x 32-pixel chips with a start position,
// a background colour and image, a table of chip types, the events placed on it and the event
// templates of the editor's event palette. One global instance, g_WorldMap, in each program
// (data\WorldMap.dat).
#include <cstdint>
#include <string>

#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/WorldEvent.h"

// One chip type; a chip number of the grid is an index into the map's chip types.
// Layout: u32 3, i32 index, impassable flag, graphic; u32 2, name, second text.
class cDbWorldChip : public cSerialObj
{
public:
    cDbWorldChip();

    void RegisterMembers(uint32_t nVersion) override;
    void SetDefaults();

    int32_t m_nIndex = 0;      // its own position in the table; written by the editor, read by nobody
    int32_t m_bImpassable = 0; // 1: the player cannot move onto it ("移動不可")
    int32_t m_nGraphic = 0;    // cell g of the chip bitmap (5 cells wide): column g % 5, row g / 5
    std::string m_strName;     // at most 8 bytes in the editor
    std::string m_strText2;    // stored and copied; no meaning
};

class cWorldMap : public cSerialObj
{
public:
    // Largest number of grid cells (pitch x height) SetSize accepts; the editor's largest map,
    // 200 x 150 chips, takes 256 x 150 cells.
    static constexpr int64_t kMaxCells = 1 << 24;

    // The map of a new project: 20 x 15 chips of chip 0, one chip type, no events, one template
    // event named "デフォルト".
    cWorldMap();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, the chip types, the grid, the events and the template events; files
    // below version 812 get the ten chip types of that time; then Validate. A map whose size is not
    // positive, whose pitch and pitch shift do not follow from its width or whose grid holds fewer
    // than pitch x height cells is damaged: 0, and the map is unchanged.
    int Load(cDataFile& file) override;
    // Validate, then the same parts in the same order.
    int Save(cDataFile& file) override;

    void SetDefaults();

    // Makes the map consistent: the start position inside the grid, every chip number inside the
    // chip types (there is at least one), no event outside the grid. A grid that does not match
    // the size is rebuilt from the width with chip 0. Template events are not changed.
    void Validate();
    // Resizes the grid, keeping the chips that lie inside both sizes at their column and row; new
    // cells hold chip 0. Events are not moved (Validate removes those outside). Returns 1, or 0
    // when a value is 0 or below or the grid would exceed kMaxCells; nothing changes then.
    int SetSize(int32_t nWidth, int32_t nHeight);
    // Frees the grid storage and makes the grid nCells cells of chip 0.
    void ClearGrid(int32_t nCells);
    // Sets every cell to chip 0.
    void ClearChips();

    // The cell of column x, row y in the grid storage: (y << pitch shift) + x.
    int CellIndex(int32_t x, int32_t y) const { return (y << m_nPitchShift) + x; }
    // The chip number at column x, row y (checked access of the grid).
    int32_t& ChipAt(int32_t x, int32_t y) { return m_vGrid.At(CellIndex(x, y)); }

    // Placed events (the template events are never searched).
    // 1 when an event lies at (x, y).
    int HasEventAt(int32_t x, int32_t y) const;
    // The first event at (x, y), or null.
    cWorldEvent* FindEvent(int32_t x, int32_t y);
    // Removes every event at (x, y), then appends a copy of the event placed at (x, y). The given
    // event itself is not changed; it may be one of the placed events.
    void PlaceEvent(const cWorldEvent& event, int32_t x, int32_t y);
    // Removes every event at (x, y); 1 when one was removed.
    int RemoveEventAt(int32_t x, int32_t y);
    // Removes the event that is this object (a pointer into the placed events); 1 when found.
    int RemoveEvent(const cWorldEvent* lpEvent);
    // The smallest world number from 1 to 999 that no world page of any placed event other than
    // lpExcluded uses; 0 when all are taken.
    int FreeWorldNumber(const cWorldEvent* lpExcluded) const;
    // Gives every world page of the event the number FreeWorldNumber (lpExcluded).
    void NextFreeWorldNumber(cWorldEvent& event, const cWorldEvent* lpExcluded) const;
    // 1 when a world page of a placed event starts a stage of the key. The key of a stage is its
    // path without extension, with the file name cut at its last "-1" (the "-" becomes ".") or, when
    // the file name has none, with "." appended: "data\stgk\Sky-1.stgk_890" gives "data\stgk\Sky.".
    // With bVariation the page must set variable nVar to nValue before the world starts; without
    // it the page must have no variation.
    int FindWorldStage(const char* lpKey, int bVariation, int32_t nVar, int32_t nValue) const;

    // Registered members 1 to 10 in file order.
    int32_t m_nWidth = 0;       // in chips
    int32_t m_nHeight = 0;      // in chips
    int32_t m_nPitch = 0;       // row pitch of the grid storage: smallest power of two >= width
    int32_t m_nPitchShift = 0;  // log2 of the pitch
    int32_t m_nStartX = 0;      // "初期位置 X"
    int32_t m_nStartY = 0;      // "初期位置 Y"
    int32_t m_nBgColor = 0;     // colour number of the background
    int32_t m_bBgImage = 0;     // 1: the background image is drawn over the colour
    std::string m_strLabel;     // stored and copied; no meaning
    std::string m_strBgImage;   // path of the background image

    cVector<cDbWorldChip> m_vChipTypes;
    // pitch x height chip numbers, row by row; the cells from the width to the pitch are padding.
    cVector<int32_t> m_vGrid;
    cVector<cWorldEvent> m_vEvents;
    cVector<cWorldEvent> m_vTemplateEvents;

private:
    int LoadParts(cDataFile& file);
    // 1 when the pitch, the pitch shift and the grid length follow from the width and height.
    bool GridMatchesSize() const;
};

// The pitch shift of a grid width: the number of bits needed to write width - 1.
int32_t WorldPitchShift(int32_t nWidth);

// Reads data\WorldMap.dat into g_WorldMap. When it cannot be read (missing, newer or damaged) the
// failure is reported (ReportLoadFailure) and 0 returned; g_WorldMap keeps its values.
int LoadWorldMapFile();
// Writes g_WorldMap to data\WorldMap.dat; 0 when it cannot be written (the previous file stays).
int SaveWorldMapFile();
// The same, only with a change of the editor's own (SaveToPathIfChanged); 1 when nothing needed
// writing or the file was written.
int SaveWorldMapFileIfChanged();
// True when g_WorldMap holds a change of the editor's own for data\WorldMap.dat (ChangedFor): the
// test before its save question.
bool WorldMapChanged();
