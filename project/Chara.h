#pragma once
// cEdChara: one character definition, the player character (operation 0) or a computer-controlled
// one, with its flows. The same record serves the common palette, the stage palette, the stage's
// character grid and the project's default character; a record with graphic number 0 holds no
// character.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/CowVector.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/Cond.h"
#include "project/InheritFlags.h"
#include "project/Flow.h"
#include "project/RecordList.h"

class cEdChara : public cSerialObj
{
public:
    enum
    {
        kOperationPlayer = 0,
        kOperationComputer = 1,
    };

    // Registers for the current version and sets the defaults. Copies copy every member, the
    // flows as deep copies.
    cEdChara();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, the cell, the item ordinal, the inherit flags, the conditions and the
    // flows; converts older data, applies the inheritance and validates. 0 when the file is
    // damaged (it is marked failed).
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

    void SetDefaults();
    // Corrects inherit, database and player references and removes blank flows.
    void Validate();
    // The per-kind parameter check of every command of every flow (palette references).
    void ValidateCmdParams();
    // Copies the flagged groups from the parent entry (Inherit.h).
    void ApplyInherit();
    // Empties a grid cell: the character defaults.
    void ClearPlacement() { SetDefaults(); }

    bool IsOccupied() const { return m_sGraphicNo != 0; }
    bool IsPlayer() const { return m_byOperation == kOperationPlayer; }
    // Two empty cells are equal; otherwise every registered member, the inherit flags, the
    // conditions and the flows must be equal.
    static bool IsEqual(const cEdChara& a, const cEdChara& b);
    static bool IsDifferent(const cEdChara& a, const cEdChara& b) { return !IsEqual(a, b); }

    // Start offset of clone nClone (0: the character itself), dot: nClone x the X step + the X
    // offset, negated when nDirection is 1 (facing right) and the X mirror switch is set. B: the
    // same with the Y members.
    double GetMirroredOffsetA(int nClone, int nDirection) const;
    double GetMirroredOffsetB(int nClone, int nDirection) const;

    // Members lie widest first, so that the record has no padding (a stage's character grid holds
    // one per cell); RegisterMembers gives the file order, with the data version that first stores
    // a member in brackets. Those marked "own" are not registered: Load and Save write them
    // themselves.
    std::string m_strName;
    cCondVector m_vCond;            // own
    cCowVector<cEdFlow> m_vFlow;    // own; shared with copies until changed (CowVector.h)
    // Own: for a placed computer character holding the item of its own cell, that item's position
    // among the stage's placed items in file order; -1 otherwise (set by the stage writer).
    int32_t m_nItemOrdinal = 0;
    int32_t m_nHp = 0;
    int32_t m_nSp = 0;
    int32_t m_nBodyPower = 0;
    int32_t m_nDefence = 0;       // (168)
    int32_t m_nScore = 0;
    int16_t m_sCellX = 0;         // own
    int16_t m_sCellY = 0;         // own
    int16_t m_sInheritNo = 0;
    int16_t m_sOffsetX = 0;       // dot
    int16_t m_sCloneStepX = 0;
    int16_t m_sOffsetY = 0;
    int16_t m_sCloneStepY = 0;
    int16_t m_sGraphicNo = 0;     // 1 to 999; 0 = no character
    int16_t m_sGraphicShift = 0;
    int16_t m_sAnimeSet = 0;      // database anime sets
    int16_t m_sStartEffect = 0;   // database character effects
    int16_t m_sDeathEffect = 0;   // database character effects
    int16_t m_sMarkNo = 0;
    int16_t m_sStopEase = 0;
    int16_t m_sBodyEffect = 0;    // database effects
    int16_t m_sGroupNo = 0;
    uint8_t m_byInheritSrc = 0;
    uint8_t m_byCondJudge = 0;
    uint8_t m_bCondLatch = 0;
    uint8_t m_bFaceRight = 0;
    uint8_t m_byCloneCount = 0;
    uint8_t m_bMirrorX = 0;
    uint8_t m_bMirrorY = 0;
    uint8_t m_byGraphicKind = 0;  // 4 = a special character bitmap of the database
    uint8_t m_byZ = 0;
    uint8_t m_bTransparent = 0;
    uint8_t m_byStartEffectExec = 0; // (196)
    uint8_t m_bStartEffectLoop = 0;
    uint8_t m_byDeathEffectExec = 0; // (196)
    uint8_t m_byMarkDisp = 0;
    uint8_t m_byOperation = 0;    // 0 player, 1 computer
    uint8_t m_byPlayerNo = 0;
    uint8_t m_byFaction = 0;
    uint8_t m_byCharaId = 0;
    uint8_t m_byFlight = 0;
    uint8_t m_bDirFixed = 0;
    uint8_t m_byInvincible = 0;
    uint8_t m_byInvincibleEffect = 0; // (285) g_InvincibleColorNames
    uint8_t m_bBlock = 0;
    uint8_t m_byGiant = 0;        // 1 to 10
    uint8_t m_bScrollSync = 0;    // (210)
    uint8_t m_byViewShape = 0;
    uint8_t m_byViewRange = 0;    // hbl
    uint8_t m_byBodyHitRange = 0; // (201)
    int8_t m_cBodyImpact = 0;     // hbl
    uint8_t m_byImpactResist = 0;
    uint8_t m_bHoldItem = 0;
    uint8_t m_bHasGroup = 0;
    uint8_t m_byActRange = 0;
    uint8_t m_byActJudge = 0;
    cCharaInheritFlags m_bbInherit; // own (its bytes: alignment 1)
};

using cCharaVector = cVector<cEdChara>;

// u32 count, then each record. The vector is replaced only when every record loaded.
int LoadCharaList(cDataFile& file, cCharaVector& vCharas);
int SaveCharaList(cDataFile& file, cCharaVector& vCharas);
// Empties the vector and fills it with n default records.
void ResetCharaList(cCharaVector& vCharas, int n);
// The editor's data-move operation on a character list (MoveRecordRange).
void MoveCharaRange(const MoveRangeSettings& settings, cCharaVector& vCharas);
