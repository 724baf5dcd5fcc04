#pragma once
// cEdBlock: one block definition (a 32 x 32 dot cell of the block layer). The same record serves
// the common palette, the stage palette, the stage's block grid and the project's default block; a
// record with graphic number 0 holds no block.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/Cond.h"
#include "project/InheritFlags.h"
#include "project/RecordList.h"

class cEdBlock : public cSerialObj
{
public:
    // Registers for the current version and sets the defaults. Copies copy every member.
    cEdBlock();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, the cell, the inherit flags and the conditions; converts older data,
    // applies the inheritance and validates. 0 when the file is damaged (it is marked failed).
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    // The two halves of LoadInPlace: LoadRead reads the stored parts and converts older data (0 when
    // the file is damaged, which is then marked failed); LoadFinish applies the inheritance and
    // validates. A stage reads its grids' records with the first and finishes them on worker threads
    // (the finish reads only the record, the palettes and the database sizes).
    int LoadRead(cDataFile& file);
    void LoadFinish();
    // Validates, then writes the same parts. 0 when a write failed.
    int Save(cDataFile& file) override;

    // Clear, 11 inherit flags of 0, block type 1 ("当たる"), no ignored faction (255).
    void SetDefaults();
    // Clears an inherit reference outside its palette and, for an empty cell, the block type and
    // the block-summon switch.
    void Validate();
    // Clears an obtained item that lies outside its palette's item list.
    void ValidateItemRef();
    // Copies the flagged groups from the parent entry (Inherit.h).
    void ApplyInherit();

    bool IsOccupied() const { return m_sGraphicNo != 0; }
    // Two empty cells are equal whatever they hold; otherwise every registered member, the inherit
    // flags and the conditions must be equal.
    static bool IsEqual(const cEdBlock& a, const cEdBlock& b);
    static bool IsDifferent(const cEdBlock& a, const cEdBlock& b) { return !IsEqual(a, b); }

    // Members lie widest first, so that the record has no padding (a stage's block grid holds one
    // per cell); RegisterMembers gives the file order. Those marked "own" are not registered: Load
    // and Save write them themselves.
    std::string m_strName;
    cCondVector m_vCond;          // own
    cBlockInheritFlags m_bbInherit; // own
    int32_t m_nActionX = 0;
    int16_t m_sCellX = 0;         // own
    int16_t m_sCellY = 0;         // own
    int16_t m_sInheritNo = 0;
    int16_t m_sGraphicNo = 0;     // 1 to 999; 0 = no block
    int16_t m_sGraphicFrame = 0;
    int16_t m_sMarkNo = 0;
    int16_t m_sItemNo = 0;
    uint8_t m_byInheritSrc = 0;
    uint8_t m_byCondJudge = 0;
    uint8_t m_bCondLatch = 0;
    uint8_t m_byGraphicKind = 0;  // g_GraphicKindNames
    uint8_t m_bFront = 0;
    uint8_t m_bTransparent = 0;
    uint8_t m_byMarkDisp = 0;     // g_MarkDispNames
    uint8_t m_byBlockType = 0;    // g_BlockTypeNames
    uint8_t m_byIgnoreFaction = 0; // 255 none, 0 to 7
    uint8_t m_byAction = 0;       // g_BlockActionNames
    uint8_t m_byItemSrc = 0;      // 0 none, 1 common palette, 2 stage palette
    uint8_t m_bNoSummon = 0;

    // Run time, never stored: the condition latch of a cell of the game's block grid (set once its
    // conditions were found true). Copies of the record copy it.
    mutable uint8_t m_bCondLatched = 0;
};

using cBlockVector = cVector<cEdBlock>;

// u32 count, then each record (each applies its inheritance and validates while loading). The
// vector is replaced only when every record loaded.
int LoadBlockList(cDataFile& file, cBlockVector& vBlocks);
int SaveBlockList(cDataFile& file, cBlockVector& vBlocks);
// Empties the vector and fills it with n default records.
void ResetBlockList(cBlockVector& vBlocks, int n);
