#include "project/Block.h"

#include <algorithm>

#include "project/Inherit.h"
#include "project/Item.h"
#include "project/VectorFile.h"

// Record layout, in file order (every data version):
//   u32 P = 18: u8 inherit source, i16 inherit index, u8 cond judge, u8 cond latch, i16 graphic no,
//   u8 graphic kind, i16 graphic frame, u8 front, u8 transparent, u8 mark display, i16 mark no,
//   u8 block type, u8 ignored faction, u8 action, i32 action X, u8 item source, i16 item no,
//   u8 no summon; u32 S = 1: the name;
//   i16 cell X, i16 cell Y; u32 count + inherit flags; u32 count + conditions.
// Conversions: below 219 a shot graphic (kind 3) moves up by one, at most 119. Below 88 and 92 the
// inherit flags get the groups added then (as the project options convert theirs).

namespace {

constexpr uint8_t kGraphicKindShot = 3;
constexpr int16_t kMaxShotGraphic = 119;

using BlockHandler = void (*)(cEdBlock&, const cEdBlock&);

void CopyGraphic(cEdBlock& r, const cEdBlock& p)
{
    r.m_byGraphicKind = p.m_byGraphicKind;
    r.m_sGraphicNo = p.m_sGraphicNo;
    r.m_sGraphicFrame = p.m_sGraphicFrame;
}
void CopyFront(cEdBlock& r, const cEdBlock& p) { r.m_bFront = p.m_bFront; }
void CopyBlockType(cEdBlock& r, const cEdBlock& p) { r.m_byBlockType = p.m_byBlockType; }
void CopyIgnoreFaction(cEdBlock& r, const cEdBlock& p) { r.m_byIgnoreFaction = p.m_byIgnoreFaction; }
void CopyAction(cEdBlock& r, const cEdBlock& p)
{
    r.m_byAction = p.m_byAction;
    r.m_nActionX = p.m_nActionX;
}
void CopyItem(cEdBlock& r, const cEdBlock& p)
{
    r.m_byItemSrc = p.m_byItemSrc;
    r.m_sItemNo = p.m_sItemNo;
}
void CopyNoSummon(cEdBlock& r, const cEdBlock& p) { r.m_bNoSummon = p.m_bNoSummon; }

const BlockHandler kBlockHandlers[] = {
    CopyGroupName<cEdBlock>, CopyGroupCond<cEdBlock>, CopyGraphic, CopyFront,
    CopyGroupTransparent<cEdBlock>, CopyGroupMark<cEdBlock>, CopyBlockType, CopyIgnoreFaction, CopyAction,
    CopyItem, CopyNoSummon,
};
static_assert(sizeof(kBlockHandlers) / sizeof(kBlockHandlers[0]) == kBlockGroupCount,
              "one copy handler per block group");

}

cEdBlock::cEdBlock()
{
    SetDefaults();
}

void cEdBlock::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    Add(m_byInheritSrc);
    Add(m_sInheritNo);
    Add(m_strName);
    Add(m_byCondJudge);
    Add(m_bCondLatch);
    Add(m_sGraphicNo);
    Add(m_byGraphicKind);
    Add(m_sGraphicFrame);
    Add(m_bFront);
    Add(m_bTransparent);
    Add(m_byMarkDisp);
    Add(m_sMarkNo);
    Add(m_byBlockType);
    Add(m_byIgnoreFaction);
    Add(m_byAction);
    Add(m_nActionX);
    Add(m_byItemSrc);
    Add(m_sItemNo);
    Add(m_bNoSummon);
}

void cEdBlock::SetDefaults()
{
    Clear();
    m_bbInherit.assign(kBlockGroupCount, 0);
    m_byBlockType = 1;
    m_byIgnoreFaction = 255;
    m_sGraphicNo = 0;
}

int cEdBlock::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cEdBlock::LoadInPlace);
}

int cEdBlock::LoadInPlace(cDataFile& file)
{
    if (!LoadRead(file))
        return 0;
    LoadFinish();
    return 1;
}

int cEdBlock::LoadRead(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    uint16_t cell[2];
    if (!file.Read(cell, sizeof cell) || !ReadInheritFlags(m_bbInherit, file) ||
        !LoadCondVector(m_vCond, file)) {
        file.Fail();
        return 0;
    }
    m_sCellX = static_cast<int16_t>(cell[0]);
    m_sCellY = static_cast<int16_t>(cell[1]);
    const uint32_t v = g_FileDataVersion;
    if (v < kDataVersion) {
        if (v < 88)
            InsertInheritFlag(m_bbInherit, 11, 5, 1);
        if (v < 92)
            m_bbInherit.resize(kBlockGroupCount, 0);
        if (v < 219 && m_byGraphicKind == kGraphicKindShot)
            m_sGraphicNo = static_cast<int16_t>(std::min<int>(m_sGraphicNo + 1, kMaxShotGraphic));
    }
    return 1;
}

void cEdBlock::LoadFinish()
{
    ApplyInherit();
    Validate();
}

int cEdBlock::Save(cDataFile& file)
{
    Validate();
    if (!cSerialObj::Save(file))
        return 0;
    const int16_t cell[2] = {m_sCellX, m_sCellY};
    return file.Write(cell, sizeof cell) && WriteInheritFlags(m_bbInherit, file) &&
           SaveCondVector(m_vCond, file);
}

void cEdBlock::Validate()
{
    cVector<cEdBlock>* lpList = InheritBlockList(m_byInheritSrc);
    if (lpList && IndexOutside(m_sInheritNo, lpList->size())) {
        m_byInheritSrc = 0;
        m_sInheritNo = 0;
    }
    if (!IsOccupied()) {
        m_byBlockType = 0;
        m_bNoSummon = 0;
    }
}

void cEdBlock::ValidateItemRef()
{
    if (m_byItemSrc != kInheritCommon && m_byItemSrc != kInheritStage)
        return;
    cVector<cEdItem>* lpItems = InheritItemList(m_byItemSrc);
    if (lpItems && IndexOutside(m_sItemNo, lpItems->size())) {
        m_byItemSrc = 0;
        m_sItemNo = 0;
    }
}

void cEdBlock::ApplyInherit()
{
    ApplyInheritGroups(*this, InheritBlockList(m_byInheritSrc), kBlockHandlers);
}

bool cEdBlock::IsEqual(const cEdBlock& a, const cEdBlock& b)
{
    if (!a.IsOccupied() && !b.IsOccupied())
        return true;
    return a.cSerialObj::IsEqual(b) && a.m_bbInherit == b.m_bbInherit && IsEqualCondVector(a.m_vCond, b.m_vCond);
}

int LoadBlockList(cDataFile& file, cBlockVector& vBlocks)
{
    return LoadRecordVector(file, vBlocks);
}

int SaveBlockList(cDataFile& file, cBlockVector& vBlocks)
{
    return SaveRecordVector(file, vBlocks);
}

void ResetBlockList(cBlockVector& vBlocks, int n)
{
    ResetRecordList(vBlocks, n);
}
