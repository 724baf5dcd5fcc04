/*
 * Reads, writes and edits inherit flags, and links a record to the palette entry it inherits from.
 * Setting a source goes through SetSource for each record kind: it looks up the palette list,
 * checks the index, stores source, index and flags, and then has the record copy the flagged
 * groups. The list lookups hand out the vectors inside g_CommonPalette and g_Stage, so what they
 * return follows whatever project is loaded. The same lookups answer the palette size queries once
 * BindPaletteSizeQuery has run.
 */
#include "project/Inherit.h"

#include "common/Log.h"
#include "common/MsgBox.h"
#include "project/Globals.h"
#include "project/RefSizes.h"

const std::string g_InheritSrcPlacedNames[4] = {"継承しない", "コモンパレット", "ステージパレット", ""};
const std::string g_InheritSrcStagePaletteNames[3] = {"継承しない", "コモンパレット", ""};
const std::string g_InheritSrcCommonNames[2] = {"継承しない", ""};
const std::string g_InheritSrcFromStageNames[3] = {"継承しない", "ステージパレット", ""};
// Position in the name list above to source value: position 1 is source 2, so a chosen position
// can't be stored as a source directly.
const int g_InheritSrcFromStageValues[2] = {kInheritNone, kInheritStage};

namespace {

template <class F>
int ReadFlags(F& vFlags, cDataFile& file)
{
    // A count of 0 keeps the flags; a negative count, or one the file cannot hold, is damage.
    uint32_t nCount = 0;
    if (!file.ReadCount(nCount, 1))
        return 0;
    if (nCount == 0)
        return 1;
    // Straight from the file's buffer into the flags (their storage is reused).
    const unsigned char* p = file.Peek(nCount);
    // The flags are untouched up to here, so a failed read leaves the record with its old ones.
    if (!p) {
        file.Fail();
        return 0;
    }
    vFlags.assign(p, p + nCount);
    file.Skip(nCount);
    return 1;
}

template <class F>
void InsertFlag(F& vFlags, std::size_t nLength, std::size_t nAt, uint8_t byValue)
{
    vFlags.resize(nLength, 0);
    // With nAt past the end only the length changes. This also covers nLength 0, where nLength - 1
    // below would wrap around.
    if (nAt >= nLength)
        return;
    // Runs from the end down so that each entry is read before it is overwritten. Flags 1,0,1 with
    // nLength 4, nAt 1 and byValue 1 are first 1,0,1,0 and end as 1,1,0,1.
    for (std::size_t i = nLength - 1; i > nAt; --i)
        vFlags[i] = vFlags[i - 1];
    vFlags[nAt] = byValue;
}

}

int ReadInheritFlags(std::vector<uint8_t>& vFlags, cDataFile& file)
{
    return ReadFlags(vFlags, file);
}

// The template bodies live in this file, so other source files can link only the sizes
// instantiated below; a new N needs its own lines there.
template <std::size_t N>
int ReadInheritFlags(cInheritFlagsOf<N>& vFlags, cDataFile& file)
{
    return ReadFlags(vFlags, file);
}

template <std::size_t N>
int WriteInheritFlags(const cInheritFlagsOf<N>& vFlags, cDataFile& file)
{
    return file.WriteU32(static_cast<uint32_t>(vFlags.size())) &&
           (vFlags.empty() || file.Write(vFlags.data(), vFlags.size()));
}

void InsertInheritFlag(std::vector<uint8_t>& vFlags, std::size_t nLength, std::size_t nAt, uint8_t byValue)
{
    InsertFlag(vFlags, nLength, nAt, byValue);
}

template <std::size_t N>
void InsertInheritFlag(cInheritFlagsOf<N>& vFlags, std::size_t nLength, std::size_t nAt, uint8_t byValue)
{
    InsertFlag(vFlags, nLength, nAt, byValue);
}

// The flags of the record kinds (blocks and items share one size).
template int ReadInheritFlags(cBlockInheritFlags&, cDataFile&);
template int ReadInheritFlags(cCharaInheritFlags&, cDataFile&);
template int WriteInheritFlags(const cBlockInheritFlags&, cDataFile&);
template int WriteInheritFlags(const cCharaInheritFlags&, cDataFile&);
template void InsertInheritFlag(cBlockInheritFlags&, std::size_t, std::size_t, uint8_t);
template void InsertInheritFlag(cCharaInheritFlags&, std::size_t, std::size_t, uint8_t);

cVector<cEdBlock>* InheritBlockList(int nSource)
{
    if (nSource == kInheritCommon)
        return &g_CommonPalette.m_vBlock;
    if (nSource == kInheritStage)
        return &g_Stage.m_vPalBlock;
    return nullptr;
}

cVector<cEdChara>* InheritCharaList(int nSource)
{
    if (nSource == kInheritCommon)
        return &g_CommonPalette.m_vChara;
    if (nSource == kInheritStage)
        return &g_Stage.m_vPalChara;
    return nullptr;
}

cVector<cEdItem>* InheritItemList(int nSource)
{
    if (nSource == kInheritCommon)
        return &g_CommonPalette.m_vItem;
    if (nSource == kInheritStage)
        return &g_Stage.m_vPalItem;
    return nullptr;
}

namespace {

template <class T>
void SetSource(T& record, const cVector<T>* lpList, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    const int16_t sIndex = static_cast<int16_t>(nIndex);
    // The cast index is compared as unsigned: -1 counts as 65535, and in an empty list even index
    // 0 is outside. Without a list (source 0) there is no check, and index and flags are stored as
    // given.
    if (lpList && IndexOutside(sIndex, lpList->size())) {
        record.m_byInheritSrc = kInheritNone;
        record.m_sInheritNo = 0;
        // Zeroes the flags but keeps their count, which is saved with the record.
        record.m_bbInherit.assign(record.m_bbInherit.size(), 0);
    } else {
        if (record.m_bbInherit.size() != vFlags.size())
            ShowDebugBox("lpData->m_bbInherit.size() != DefInheritCheck.size()\nデフォルトの継承設定がおかしい？");
        record.m_byInheritSrc = static_cast<uint8_t>(nSource);
        record.m_sInheritNo = sIndex;
        record.m_bbInherit = vFlags;
    }
    // Must come last, as inheriting works from the source, index and flags set above.
    record.ApplyInherit();
}

int QueryPaletteSize(int nPalette, PaletteList list)
{
    // Any palette but the common one counts as the stage's, so the lookups below never return
    // null.
    const int nSource = nPalette == kCommonPalette ? kInheritCommon : kInheritStage;
    switch (list) {
    case PaletteList::Block:
        return InheritBlockList(nSource)->Size();
    case PaletteList::Chara:
        return InheritCharaList(nSource)->Size();
    case PaletteList::Item:
        return InheritItemList(nSource)->Size();
    }
    return -1;
}

}

void SetInheritSource(cEdBlock& block, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    SetSource(block, InheritBlockList(nSource), nSource, nIndex, vFlags);
}

void SetInheritSourceChara(cEdChara& chara, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    SetSource(chara, InheritCharaList(nSource), nSource, nIndex, vFlags);
}

void SetInheritSourceItem(cEdItem& item, int nSource, int nIndex, const std::vector<uint8_t>& vFlags)
{
    SetSource(item, InheritItemList(nSource), nSource, nIndex, vFlags);
}

void BindPaletteSizeQuery()
{
    SetPaletteSizeQuery(QueryPaletteSize);
}
