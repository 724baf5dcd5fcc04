#pragma once
// Palette inheritance of block, character and item definitions.
//
// A record may name a parent: its inherit source (0 none, 1 the common palette g_CommonPalette, 2
// the stage palette of g_Stage) and its inherit index into the parent palette's list of the same
// kind (0 means no parent: entry 0 of every palette list is the empty default). One flag per field
// group says which groups are taken from the parent; ApplyInherit copies the flagged groups into
// the record itself, so readers never look the parent up. Copies are eager: after a parent changed
// the stage's re-apply passes (cStage::ReapplyInherit...) bring the children up to date.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/Vector.h"
#include "project/InheritFlags.h"

class cEdBlock;
class cEdChara;
class cEdItem;

// Inherit sources.
constexpr uint8_t kInheritNone = 0;
constexpr uint8_t kInheritCommon = 1;
constexpr uint8_t kInheritStage = 2;

// Field groups of each kind (one inherit flag each).
constexpr int kBlockGroupCount = 11;
constexpr int kCharaGroupCount = 37;
constexpr int kItemGroupCount = 13;
static_assert(kBlockGroupCount <= cBlockInheritFlags::kInline && kCharaGroupCount <= cCharaInheritFlags::kInline &&
                  kItemGroupCount <= cItemInheritFlags::kInline,
              "a record's flags live inside it");

// Character groups that other code refers to by number.
constexpr int kCharaGroupOperation = 1;
constexpr int kCharaGroupFacing = 5;
constexpr int kCharaGroupFlows = 36;

// The source choices the editor offers, index = source value, each list ended by an empty text:
// records placed on the stage; stage palette entries; common palette entries and the project's
// default records.
extern const std::string g_InheritSrcPlacedNames[4];
extern const std::string g_InheritSrcStagePaletteNames[3];
extern const std::string g_InheritSrcCommonNames[2];
// The project options' default source of records placed from the stage palette: the texts and the
// source value each one stands for.
extern const std::string g_InheritSrcFromStageNames[3];
extern const int g_InheritSrcFromStageValues[2];

// Reads a record's inherit flags: u32 count, then that many bytes. A count of 0 leaves the flags
// as they were. 0 (damage) for a count that is negative as a signed number or that the file
// cannot hold.
int ReadInheritFlags(std::vector<uint8_t>& vFlags, cDataFile& file);
template <std::size_t N>
int ReadInheritFlags(cInheritFlagsOf<N>& vFlags, cDataFile& file);
// Writes a record's inherit flags: u32 count, then the bytes. 0 when a write failed.
template <std::size_t N>
int WriteInheritFlags(const cInheritFlagsOf<N>& vFlags, cDataFile& file);
// Inserts a flag for a group added by a later data version: the vector is made nLength long (new
// entries 0), the entries from nAt move up by one (the last one drops) and entry nAt becomes
// byValue.
void InsertInheritFlag(std::vector<uint8_t>& vFlags, std::size_t nLength, std::size_t nAt, uint8_t byValue);
template <std::size_t N>
void InsertInheritFlag(cInheritFlagsOf<N>& vFlags, std::size_t nLength, std::size_t nAt, uint8_t byValue);

// The palette list a source names: 1 the common palette's, 2 the stage palette's (of g_Stage);
// null for any other source.
cVector<cEdBlock>* InheritBlockList(int nSource);
cVector<cEdChara>* InheritCharaList(int nSource);
cVector<cEdItem>* InheritItemList(int nSource);

// True when an index (the i16 taken as unsigned) names no entry of a list of nSize entries.
inline bool IndexOutside(int16_t sIndex, std::size_t nSize)
{
    return static_cast<uint16_t>(sIndex) >= nSize;
}

// Copy handlers of the groups that blocks, characters and items share (same member names).
template <class T>
void CopyGroupName(T& r, const T& p)
{
    r.m_strName = p.m_strName;
}
template <class T>
void CopyGroupCond(T& r, const T& p)
{
    r.m_vCond = p.m_vCond;
    r.m_byCondJudge = p.m_byCondJudge;
    r.m_bCondLatch = p.m_bCondLatch;
}
template <class T>
void CopyGroupTransparent(T& r, const T& p)
{
    r.m_bTransparent = p.m_bTransparent;
}
template <class T>
void CopyGroupMark(T& r, const T& p)
{
    r.m_byMarkDisp = p.m_byMarkDisp;
    r.m_sMarkNo = p.m_sMarkNo;
}

// ApplyInherit of every kind: nothing when the index is 0, the source is 0 or names no list
// (lpList null); a source whose list has no entry at the index becomes 0 (the index stays) and
// nothing is copied; otherwise handler i copies group i from the parent for every set flag i, in
// ascending order. Flags beyond the handler table are ignored.
template <class T, std::size_t N>
void ApplyInheritGroups(T& record, const cVector<T>* lpList, void (*const (&handlers)[N])(T&, const T&))
{
    if (record.m_sInheritNo == 0 || record.m_byInheritSrc == kInheritNone || !lpList)
        return;
    if (IndexOutside(record.m_sInheritNo, lpList->size())) {
        record.m_byInheritSrc = kInheritNone;
        return;
    }
    const T& parent = (*lpList)[static_cast<uint16_t>(record.m_sInheritNo)];
    if (&parent == &record)
        return;
    const std::size_t nGroups = record.m_bbInherit.size() < N ? record.m_bbInherit.size() : N;
    for (std::size_t i = 0; i < nGroups; ++i) {
        if (record.m_bbInherit[i])
            handlers[i](record, parent);
    }
}

// Sets a record's source, index and flags, then applies its inheritance. A source 1 or 2 whose
// list has no entry at the index clears source, index and every flag instead. Flags of another
// length than the record's are taken as given (a debug box tells while the error log is on).
void SetInheritSource(cEdBlock& block, int nSource, int nIndex, const std::vector<uint8_t>& vFlags);
void SetInheritSourceChara(cEdChara& chara, int nSource, int nIndex, const std::vector<uint8_t>& vFlags);
void SetInheritSourceItem(cEdItem& item, int nSource, int nIndex, const std::vector<uint8_t>& vFlags);

// Binds the palette sizes that the command validations ask for (RefSizes.h) to g_CommonPalette
// and the palette of g_Stage. Done once during static initialisation of the globals.
void BindPaletteSizeQuery();
