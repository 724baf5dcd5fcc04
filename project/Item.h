#pragma once
// cEdItem: one item definition: its graphic, how it is taken and the effect commands (the item
// command set) that run when it is taken. The same record serves the common palette, the stage
// palette, the stage's item grid and the project's default item; a record with graphic number 0
// holds no item.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/CowVector.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/Cmd.h"
#include "project/Cond.h"
#include "project/InheritFlags.h"
#include "project/RecordList.h"

class cEdItem : public cSerialObj
{
public:
    // Registers for the current version and sets the defaults. Copies copy every member, the
    // commands as deep copies.
    cEdItem();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, the cell, the inherit flags, the conditions and the commands; converts
    // older data, applies the inheritance and validates. 0 when the file is damaged (it is marked
    // failed).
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

    // Clear, 13 inherit flags of 0, graphic kind 2 ("アイテム"), shown over the head, giant size
    // 1, Z coordinate 6.
    void SetDefaults();
    // Corrects inherit and database references and validates every condition and command.
    void Validate();
    // cEdCmd::ValidateParams on every effect command (palette references).
    void ValidateCmdParams();
    // Copies the flagged groups from the parent entry (Inherit.h).
    void ApplyInherit();

    bool IsOccupied() const { return m_sGraphicNo != 0; }
    // Two empty cells are equal; otherwise every registered member, the inherit flags, the
    // conditions and the commands must be equal.
    static bool IsEqual(const cEdItem& a, const cEdItem& b);
    static bool IsDifferent(const cEdItem& a, const cEdItem& b) { return !IsEqual(a, b); }

    // Members lie widest first, so that the record has no padding (a stage's item grid holds one
    // per cell); RegisterMembers gives the file order. Those marked "own" are not registered: Load
    // and Save write them themselves.
    std::string m_strName;
    cCondVector m_vCond;           // own
    cItemInheritFlags m_bbInherit; // own
    cCowVector<cEdCmd> m_vCmd;     // own; shared with copies until changed (CowVector.h)
    int16_t m_sCellX = 0;          // own
    int16_t m_sCellY = 0;          // own
    int16_t m_sInheritNo = 0;
    int16_t m_sOffsetX = 0;       // dot
    int16_t m_sOffsetY = 0;
    int16_t m_sGraphicNo = 0;     // 1 to 999; 0 = no item
    int16_t m_sGraphicFrame = 0;
    int16_t m_sMarkNo = 0;
    int16_t m_sSound = 0;         // database sounds
    uint8_t m_byInheritSrc = 0;
    uint8_t m_byCondJudge = 0;
    uint8_t m_bCondLatch = 0;
    uint8_t m_byGraphicKind = 0;
    uint8_t m_byZ = 0;
    uint8_t m_bTransparent = 0;
    uint8_t m_byMarkDisp = 0;
    uint8_t m_bShowOverHead = 0;
    uint8_t m_byTakeType = 0;     // 0 once, 1 any number of times, 2 cannot be taken
    uint8_t m_byGiant = 0;        // 1 to 10
};

using cItemVector = cVector<cEdItem>;

// u32 count, then each record. The vector is replaced only when every record loaded.
int LoadItemList(cDataFile& file, cItemVector& vItems);
int SaveItemList(cDataFile& file, cItemVector& vItems);
// Empties the vector and fills it with n default records.
void ResetItemList(cItemVector& vItems, int n);
// The editor's data-move operation on an item list (MoveRecordRange).
void MoveItemRange(const MoveRangeSettings& settings, cItemVector& vItems);

// The item entry of a palette: source 1 the common palette's item list, 2 the stage palette's
// (of g_Stage). Null for another source or an index (taken as unsigned) outside the list.
const cEdItem* GetItemPaletteEntry(int nSource, int nIndex);
