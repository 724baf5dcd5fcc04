#include "project/Item.h"

#include <algorithm>

#include "project/Inherit.h"
#include "project/RefSizes.h"
#include "project/VectorFile.h"

// Record layout, in file order (every data version):
//   u32 P = 17: u8 inherit source, i16 inherit index, u8 cond judge, u8 cond latch, i16 offset X,
//   i16 offset Y, i16 graphic no, u8 graphic kind, i16 graphic frame, u8 Z, u8 transparent,
//   u8 mark display, i16 mark no, u8 show over head, u8 take type, u8 giant, i16 sound;
//   u32 S = 1: the name;
//   i16 cell X, i16 cell Y; u32 count + inherit flags; u32 count + conditions; u32 count + commands.
// Conversions: below 219 a shot graphic (kind 3) moves up by one, at most 119. Below 88 the
// inherit flags get the group added then (as the project options convert theirs).

namespace {

constexpr uint8_t kGraphicKindShot = 3;
constexpr int16_t kMaxShotGraphic = 119;

using ItemHandler = void (*)(cEdItem&, const cEdItem&);

void CopyOffsetX(cEdItem& r, const cEdItem& p) { r.m_sOffsetX = p.m_sOffsetX; }
void CopyOffsetY(cEdItem& r, const cEdItem& p) { r.m_sOffsetY = p.m_sOffsetY; }
void CopyGraphic(cEdItem& r, const cEdItem& p)
{
    r.m_byGraphicKind = p.m_byGraphicKind;
    r.m_sGraphicNo = p.m_sGraphicNo;
    r.m_sGraphicFrame = p.m_sGraphicFrame;
}
void CopyZ(cEdItem& r, const cEdItem& p) { r.m_byZ = p.m_byZ; }
void CopyGiant(cEdItem& r, const cEdItem& p) { r.m_byGiant = p.m_byGiant; }
void CopyTakeType(cEdItem& r, const cEdItem& p) { r.m_byTakeType = p.m_byTakeType; }
void CopyShowOverHead(cEdItem& r, const cEdItem& p) { r.m_bShowOverHead = p.m_bShowOverHead; }
void CopySound(cEdItem& r, const cEdItem& p) { r.m_sSound = p.m_sSound; }
void CopyCmds(cEdItem& r, const cEdItem& p) { r.m_vCmd = p.m_vCmd; }

const ItemHandler kItemHandlers[] = {
    CopyGroupName<cEdItem>, CopyGroupCond<cEdItem>, CopyOffsetX, CopyOffsetY, CopyGraphic, CopyZ,
    CopyGroupTransparent<cEdItem>, CopyGroupMark<cEdItem>, CopyGiant, CopyTakeType, CopyShowOverHead,
    CopySound, CopyCmds,
};
static_assert(sizeof(kItemHandlers) / sizeof(kItemHandlers[0]) == kItemGroupCount,
              "one copy handler per item group");

}

cEdItem::cEdItem()
{
    SetDefaults();
}

void cEdItem::RegisterMembers(uint32_t)
{
    ClearRegistrations();
    Add(m_byInheritSrc);
    Add(m_sInheritNo);
    Add(m_strName);
    Add(m_byCondJudge);
    Add(m_bCondLatch);
    Add(m_sOffsetX);
    Add(m_sOffsetY);
    Add(m_sGraphicNo);
    Add(m_byGraphicKind);
    Add(m_sGraphicFrame);
    Add(m_byZ);
    Add(m_bTransparent);
    Add(m_byMarkDisp);
    Add(m_sMarkNo);
    Add(m_bShowOverHead);
    Add(m_byTakeType);
    Add(m_byGiant);
    Add(m_sSound);
}

void cEdItem::SetDefaults()
{
    Clear();
    m_bbInherit.assign(kItemGroupCount, 0);
    m_byGraphicKind = 2;
    m_sGraphicNo = 0;
    m_bShowOverHead = 1;
    m_byGiant = 1;
    m_byZ = 6;
}

int cEdItem::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cEdItem::LoadInPlace);
}

int cEdItem::LoadInPlace(cDataFile& file)
{
    if (!LoadRead(file))
        return 0;
    LoadFinish();
    return 1;
}

int cEdItem::LoadRead(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    uint16_t cell[2];
    if (!file.Read(cell, sizeof cell) || !ReadInheritFlags(m_bbInherit, file) || !LoadCondVector(m_vCond, file) ||
        !LoadCmdVector(m_vCmd, file)) {
        file.Fail();
        return 0;
    }
    m_sCellX = static_cast<int16_t>(cell[0]);
    m_sCellY = static_cast<int16_t>(cell[1]);
    const uint32_t v = g_FileDataVersion;
    if (v < kDataVersion) {
        if (v < 88)
            InsertInheritFlag(m_bbInherit, kItemGroupCount, 7, 1);
        if (v < 219 && m_byGraphicKind == kGraphicKindShot)
            m_sGraphicNo = static_cast<int16_t>(std::min<int>(m_sGraphicNo + 1, kMaxShotGraphic));
    }
    return 1;
}

void cEdItem::LoadFinish()
{
    ApplyInherit();
    Validate();
}

int cEdItem::Save(cDataFile& file)
{
    Validate();
    if (!cSerialObj::Save(file))
        return 0;
    const int16_t cell[2] = {m_sCellX, m_sCellY};
    return file.Write(cell, sizeof cell) && WriteInheritFlags(m_bbInherit, file) && SaveCondVector(m_vCond, file) &&
           SaveCmdVector(m_vCmd, file);
}

void cEdItem::Validate()
{
    cVector<cEdItem>* lpList = InheritItemList(m_byInheritSrc);
    if (lpList && IndexOutside(m_sInheritNo, lpList->size())) {
        m_byInheritSrc = 0;
        m_sInheritNo = 0;
    }
    if (static_cast<int8_t>(m_byGiant) <= 0)
        m_byGiant = 1;
    const int nSounds = GetDbTableSize(DbTable::Sound);
    if (IndexOutside(m_sSound, nSounds < 0 ? 0 : static_cast<std::size_t>(nSounds)))
        m_sSound = 0;
    ValidateCmds(m_vCmd);
}

void cEdItem::ValidateCmdParams()
{
    ValidateCmdsParams(m_vCmd);
}

void cEdItem::ApplyInherit()
{
    ApplyInheritGroups(*this, InheritItemList(m_byInheritSrc), kItemHandlers);
}

bool cEdItem::IsEqual(const cEdItem& a, const cEdItem& b)
{
    if (!a.IsOccupied() && !b.IsOccupied())
        return true;
    return a.cSerialObj::IsEqual(b) && a.m_bbInherit == b.m_bbInherit && IsEqualCondVector(a.m_vCond, b.m_vCond) &&
           a.m_vCmd == b.m_vCmd;
}

int LoadItemList(cDataFile& file, cItemVector& vItems)
{
    return LoadRecordVector(file, vItems);
}

int SaveItemList(cDataFile& file, cItemVector& vItems)
{
    return SaveRecordVector(file, vItems);
}

void ResetItemList(cItemVector& vItems, int n)
{
    ResetRecordList(vItems, n);
}

void MoveItemRange(const MoveRangeSettings& settings, cItemVector& vItems)
{
    MoveRecordRange(settings, vItems);
}

const cEdItem* GetItemPaletteEntry(int nSource, int nIndex)
{
    const cVector<cEdItem>* lpItems = InheritItemList(nSource);
    if (!lpItems || nIndex < 0 || nIndex >= lpItems->Size())
        return nullptr;
    return &(*lpItems)[static_cast<std::size_t>(nIndex)];
}
