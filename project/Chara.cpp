#include "project/Chara.h"

#include <algorithm>

#include "project/Inherit.h"
#include "project/RefSizes.h"
#include "project/VectorFile.h"

// Record layout, in file order (first storing data version in brackets):
//   u32 P (53 at 890): u8 inherit source, i16 inherit index, u8 cond judge, u8 cond latch,
//   u8 face right, u8 clone count, i16 offset X, i16 clone step X, i16 offset Y, i16 clone step Y,
//   u8 mirror X, u8 mirror Y, i16 graphic no, u8 graphic kind, i16 graphic shift, i16 anime set,
//   u8 Z, u8 transparent, i16 start effect, u8 start effect exec (196), u8 start effect loop,
//   i16 death effect, u8 death effect exec (196), u8 mark display, i16 mark no, u8 operation,
//   u8 player no, u8 faction, u8 chara ID, u8 flight, u8 direction fixed, u8 invincible,
//   u8 invincible effect (285), u8 block, u8 giant, u8 scroll sync (210), u8 view shape,
//   u8 view range, i32 HP, i32 SP, i16 stop ease, u8 body hit range (201), i32 body power,
//   i8 body impact, i16 body effect, i32 defence (168), u8 impact resist, i32 score, u8 hold item,
//   u8 has group, i16 group no, u8 act range, u8 act judge; u32 S = 1: the name;
//   i16 cell X, i16 cell Y, i32 item ordinal; u32 count + inherit flags; u32 count + conditions;
//   u32 count + flows.
// Conversions of older files: see Load. The inherit flags get the groups that later versions added
// in the inherited state, so stored flags keep their groups.

namespace {

constexpr uint8_t kGraphicKindShot = 3;
constexpr uint8_t kGraphicKindSpecial = 4;
constexpr int16_t kMaxShotGraphic = 119;

using CharaHandler = void (*)(cEdChara&, const cEdChara&);

#define KESTREL_COPY1(name, m1) \
    void name(cEdChara& r, const cEdChara& p) { r.m1 = p.m1; }
#define KESTREL_COPY2(name, m1, m2) \
    void name(cEdChara& r, const cEdChara& p) { r.m1 = p.m1; r.m2 = p.m2; }
#define KESTREL_COPY3(name, m1, m2, m3) \
    void name(cEdChara& r, const cEdChara& p) { r.m1 = p.m1; r.m2 = p.m2; r.m3 = p.m3; }

KESTREL_COPY2(CopyOperation, m_byOperation, m_byPlayerNo)
KESTREL_COPY1(CopyFaction, m_byFaction)
KESTREL_COPY1(CopyCharaId, m_byCharaId)
KESTREL_COPY1(CopyFaceRight, m_bFaceRight)
KESTREL_COPY1(CopyCloneCount, m_byCloneCount)
KESTREL_COPY3(CopyOffsetX, m_sOffsetX, m_sCloneStepX, m_bMirrorX)
KESTREL_COPY3(CopyOffsetY, m_sOffsetY, m_sCloneStepY, m_bMirrorY)
KESTREL_COPY3(CopyGraphic, m_byGraphicKind, m_sGraphicNo, m_sGraphicShift)
KESTREL_COPY1(CopyAnimeSet, m_sAnimeSet)
KESTREL_COPY1(CopyZ, m_byZ)
KESTREL_COPY3(CopyStartEffect, m_sStartEffect, m_byStartEffectExec, m_bStartEffectLoop)
KESTREL_COPY2(CopyDeathEffect, m_sDeathEffect, m_byDeathEffectExec)
KESTREL_COPY1(CopyDirFixed, m_bDirFixed)
KESTREL_COPY1(CopyFlight, m_byFlight)
KESTREL_COPY2(CopyInvincible, m_byInvincible, m_byInvincibleEffect)
KESTREL_COPY1(CopyBlock, m_bBlock)
KESTREL_COPY1(CopyGiant, m_byGiant)
KESTREL_COPY1(CopyScrollSync, m_bScrollSync)
KESTREL_COPY2(CopyView, m_byViewShape, m_byViewRange)
KESTREL_COPY1(CopyHp, m_nHp)
KESTREL_COPY1(CopySp, m_nSp)
KESTREL_COPY1(CopyBodyHitRange, m_byBodyHitRange)
KESTREL_COPY1(CopyBodyPower, m_nBodyPower)
KESTREL_COPY1(CopyBodyImpact, m_cBodyImpact)
KESTREL_COPY1(CopyBodyEffect, m_sBodyEffect)
KESTREL_COPY1(CopyDefence, m_nDefence)
KESTREL_COPY1(CopyImpactResist, m_byImpactResist)
KESTREL_COPY1(CopyStopEase, m_sStopEase)
KESTREL_COPY2(CopyActCond, m_byActRange, m_byActJudge)
KESTREL_COPY2(CopyGroup, m_sGroupNo, m_bHasGroup)
KESTREL_COPY1(CopyScore, m_nScore)
KESTREL_COPY1(CopyHoldItem, m_bHoldItem)

#undef KESTREL_COPY1
#undef KESTREL_COPY2
#undef KESTREL_COPY3

// A character that inherits its flows always has at least one.
void CopyFlows(cEdChara& r, const cEdChara& p)
{
    r.m_vFlow = p.m_vFlow;
    if (r.m_vFlow.empty())
        r.m_vFlow.Edit().emplace_back();
}

const CharaHandler kCharaHandlers[] = {
    CopyGroupName<cEdChara>, CopyOperation, CopyFaction, CopyCharaId, CopyGroupCond<cEdChara>,
    CopyFaceRight, CopyCloneCount, CopyOffsetX, CopyOffsetY, CopyGraphic, CopyAnimeSet, CopyZ,
    CopyGroupTransparent<cEdChara>, CopyStartEffect, CopyDeathEffect, CopyGroupMark<cEdChara>, CopyDirFixed,
    CopyFlight, CopyInvincible, CopyBlock, CopyGiant, CopyScrollSync, CopyView, CopyHp, CopySp,
    CopyBodyHitRange, CopyBodyPower, CopyBodyImpact, CopyBodyEffect, CopyDefence, CopyImpactResist,
    CopyStopEase, CopyActCond, CopyGroup, CopyScore, CopyHoldItem, CopyFlows,
};
static_assert(sizeof(kCharaHandlers) / sizeof(kCharaHandlers[0]) == kCharaGroupCount,
              "one copy handler per character group");

bool IsBlankFlow(const cEdFlow& flow)
{
    return flow.m_strMemo.empty() && flow.m_byFlowId == 0 && flow.m_byTrigger == 0 && flow.m_byGroup == 0 &&
           flow.m_vCond.empty() && flow.m_vKey.empty() && flow.m_vCmd.empty();
}

// True when an index names no entry of a database table of nSize entries.
bool OutsideTable(int16_t sIndex, int nSize)
{
    return static_cast<uint16_t>(sIndex) >= static_cast<unsigned>(nSize < 0 ? 0 : nSize);
}

}

cEdChara::cEdChara()
{
    SetDefaults();
}

void cEdChara::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    Add(m_byInheritSrc);
    Add(m_sInheritNo);
    Add(m_strName);
    Add(m_byCondJudge);
    Add(m_bCondLatch);
    Add(m_bFaceRight);
    Add(m_byCloneCount);
    Add(m_sOffsetX);
    Add(m_sCloneStepX);
    Add(m_sOffsetY);
    Add(m_sCloneStepY);
    Add(m_bMirrorX);
    Add(m_bMirrorY);
    Add(m_sGraphicNo);
    Add(m_byGraphicKind);
    Add(m_sGraphicShift);
    Add(m_sAnimeSet);
    Add(m_byZ);
    Add(m_bTransparent);
    Add(m_sStartEffect);
    if (v >= 196)
        Add(m_byStartEffectExec);
    Add(m_bStartEffectLoop);
    Add(m_sDeathEffect);
    if (v >= 196)
        Add(m_byDeathEffectExec);
    Add(m_byMarkDisp);
    Add(m_sMarkNo);
    Add(m_byOperation);
    Add(m_byPlayerNo);
    Add(m_byFaction);
    Add(m_byCharaId);
    Add(m_byFlight);
    Add(m_bDirFixed);
    Add(m_byInvincible);
    if (v >= 285)
        Add(m_byInvincibleEffect);
    Add(m_bBlock);
    Add(m_byGiant);
    if (v >= 210)
        Add(m_bScrollSync);
    Add(m_byViewShape);
    Add(m_byViewRange);
    Add(m_nHp);
    Add(m_nSp);
    Add(m_sStopEase);
    if (v >= 201)
        Add(m_byBodyHitRange);
    Add(m_nBodyPower);
    Add(m_cBodyImpact);
    Add(m_sBodyEffect);
    if (v >= 168)
        Add(m_nDefence);
    Add(m_byImpactResist);
    Add(m_nScore);
    Add(m_bHoldItem);
    Add(m_bHasGroup);
    Add(m_sGroupNo);
    Add(m_byActRange);
    Add(m_byActJudge);
}

void cEdChara::SetDefaults()
{
    m_nItemOrdinal = 0;
    Clear();
    m_bbInherit.assign(kCharaGroupCount, 0);
    m_byOperation = kOperationComputer;
    m_byFaction = 1;
    m_byZ = 3;
    m_bStartEffectLoop = 1;
    m_nHp = 10;
    m_nDefence = 0;
    m_byGraphicKind = 1;
    m_sGraphicNo = 0;
    m_byGiant = 1;
    m_sStopEase = 10;
    m_bDirFixed = 1;
    m_bHoldItem = 1;
}

int cEdChara::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cEdChara::LoadInPlace);
}

int cEdChara::LoadInPlace(cDataFile& file)
{
    if (!LoadRead(file))
        return 0;
    LoadFinish();
    return 1;
}

int cEdChara::LoadRead(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    uint16_t cell[2];
    int32_t nOrdinal = 0;
    if (!file.Read(cell, sizeof cell) || !file.ReadI32(nOrdinal) || !ReadInheritFlags(m_bbInherit, file) ||
        !LoadCondVector(m_vCond, file) || !LoadFlowVector(m_vFlow, file)) {
        file.Fail();
        return 0;
    }
    m_sCellX = static_cast<int16_t>(cell[0]);
    m_sCellY = static_cast<int16_t>(cell[1]);
    m_nItemOrdinal = nOrdinal;

    const uint32_t v = g_FileDataVersion;
    if (v < kDataVersion) {
        // Groups added before version 168 (the project options convert their flags alike).
        if (v < 81)
            m_bbInherit.resize(kCharaGroupCount, 0);
        if (v < 88)
            InsertInheritFlag(m_bbInherit, kCharaGroupCount, 14, 1);
        if (v < 105)
            InsertInheritFlag(m_bbInherit, kCharaGroupCount, 3, 1);
        if (v < 168) {
            m_nDefence = 0;
            InsertInheritFlag(m_bbInherit, kCharaGroupCount, 27, 1);
        }
        if (v < 196) {
            m_byStartEffectExec = 0;
            m_byDeathEffectExec = 0;
        }
        if (v < 201) {
            m_byBodyHitRange = 0;
            InsertInheritFlag(m_bbInherit, kCharaGroupCount, 24, 1);
        }
        // "ショット対キャラの当たり判定範囲" was inserted as value 2.
        if (v < 206 && m_byBodyHitRange >= 2)
            m_byBodyHitRange += 1;
        if (v < 210) {
            m_bScrollSync = 0;
            InsertInheritFlag(m_bbInherit, kCharaGroupCount, 21, 1);
        }
        if (v < 219 && m_byGraphicKind == kGraphicKindShot)
            m_sGraphicNo = static_cast<int16_t>(std::min<int>(m_sGraphicNo + 1, kMaxShotGraphic));
        if (v < 285)
            m_byInvincibleEffect = 1;
    }
    return 1;
}

void cEdChara::LoadFinish()
{
    ApplyInherit();
    Validate();
}

int cEdChara::Save(cDataFile& file)
{
    Validate();
    if (!cSerialObj::Save(file))
        return 0;
    const int16_t cell[2] = {m_sCellX, m_sCellY};
    return file.Write(cell, sizeof cell) && file.WriteI32(m_nItemOrdinal) && WriteInheritFlags(m_bbInherit, file) &&
           SaveCondVector(m_vCond, file) && SaveFlowVector(m_vFlow, file);
}

void cEdChara::Validate()
{
    cVector<cEdChara>* lpList = InheritCharaList(m_byInheritSrc);
    if (lpList && IndexOutside(m_sInheritNo, lpList->size())) {
        m_byInheritSrc = 0;
        m_sInheritNo = 0;
    }
    if (m_byGraphicKind == kGraphicKindSpecial && OutsideTable(m_sGraphicNo, GetDbTableSize(DbTable::CharaBmp)))
        m_sGraphicNo = 1;
    if (static_cast<int8_t>(m_byGiant) <= 0)
        m_byGiant = 1;
    if (OutsideTable(m_sAnimeSet, GetDbTableSize(DbTable::AnimeSet)))
        m_sAnimeSet = 0;
    const int nCharaEffects = GetDbTableSize(DbTable::CharaEffect);
    if (OutsideTable(m_sStartEffect, nCharaEffects))
        m_sStartEffect = 0;
    if (OutsideTable(m_sDeathEffect, nCharaEffects))
        m_sDeathEffect = 0;
    if (OutsideTable(m_sBodyEffect, GetDbTableSize(DbTable::Effect)))
        m_sBodyEffect = 0;
    if (m_byOperation == kOperationPlayer) {
        m_bBlock = 0;
        m_byCloneCount = 0;
    }
    ValidateFlows(m_vFlow);

    // Blank flows go; a character that inherits its flows keeps one, as the inheritance gave it.
    const bool bInheritsFlows = m_byInheritSrc != kInheritNone && m_sInheritNo != 0 &&
                                m_bbInherit.size() > static_cast<std::size_t>(kCharaGroupFlows) &&
                                m_bbInherit[kCharaGroupFlows] != 0;
    if (std::any_of(m_vFlow.cbegin(), m_vFlow.cend(), IsBlankFlow)) {
        cVector<cEdFlow>& flows = m_vFlow.Edit();
        flows.erase(std::remove_if(flows.begin(), flows.end(), IsBlankFlow), flows.end());
        if (bInheritsFlows && flows.empty())
            flows.emplace_back();
    }
}

void cEdChara::ValidateCmdParams()
{
    ValidateFlowsCmdParams(m_vFlow);
}

void cEdChara::ApplyInherit()
{
    ApplyInheritGroups(*this, InheritCharaList(m_byInheritSrc), kCharaHandlers);
}

bool cEdChara::IsEqual(const cEdChara& a, const cEdChara& b)
{
    if (!a.IsOccupied() && !b.IsOccupied())
        return true;
    return a.cSerialObj::IsEqual(b) && a.m_bbInherit == b.m_bbInherit && IsEqualCondVector(a.m_vCond, b.m_vCond) &&
           a.m_vFlow == b.m_vFlow;
}

int LoadCharaList(cDataFile& file, cCharaVector& vCharas)
{
    return LoadRecordVector(file, vCharas);
}

int SaveCharaList(cDataFile& file, cCharaVector& vCharas)
{
    return SaveRecordVector(file, vCharas);
}

void ResetCharaList(cCharaVector& vCharas, int n)
{
    ResetRecordList(vCharas, n);
}

void MoveCharaRange(const MoveRangeSettings& settings, cCharaVector& vCharas)
{
    MoveRecordRange(settings, vCharas);
}

namespace {

double MirroredOffset(int nClone, int16_t sStep, int16_t sOffset, bool bMirror, int nDirection)
{
    // 64-bit: a clone index beyond the stored count cannot overflow.
    const int64_t n = static_cast<int64_t>(nClone) * sStep + sOffset;
    const double d = static_cast<double>(n);
    return nDirection == 1 && bMirror ? -d : d;
}

} // namespace

double cEdChara::GetMirroredOffsetA(int nClone, int nDirection) const
{
    return MirroredOffset(nClone, m_sCloneStepX, m_sOffsetX, m_bMirrorX != 0, nDirection);
}

double cEdChara::GetMirroredOffsetB(int nClone, int nDirection) const
{
    return MirroredOffset(nClone, m_sCloneStepY, m_sOffsetY, m_bMirrorY != 0, nDirection);
}
