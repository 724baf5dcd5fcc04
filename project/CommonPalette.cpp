/*
 * Keeps the project's shared block, character and item lists usable through loading, checking and
 * saving. Load hands LoadInPlace to LoadAllOrNothing, and both LoadInPlace and Save run Validate,
 * so short lists are filled up on either path. Validate copies the defaults that g_PrjOption holds
 * at that moment. The free functions at the end apply all this to g_CommonPalette and its entry in
 * g_PathTable.
 */
#include "project/CommonPalette.h"

#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"

cCommonPalette::cCommonPalette()
{
    SetDefaults();
}

void cCommonPalette::RegisterMembers(uint32_t)
{
    ClearRegistrations();
}

void cCommonPalette::SetDefaults()
{
    Clear();
    ResetBlockList(m_vBlock, 1);
    ResetCharaList(m_vChara, 1);
    ResetItemList(m_vItem, 1);
}

int cCommonPalette::Load(cDataFile& file)
{
    // LoadInPlace is passed because Load itself would lead straight back here.
    return LoadAllOrNothing(*this, file, &cCommonPalette::LoadInPlace);
}

int cCommonPalette::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    // The lists are read into locals, so the members stay untouched until all three reads have
    // succeeded.
    cBlockVector vBlock;
    cCharaVector vChara;
    cItemVector vItem;
    if (!LoadBlockList(file, vBlock) || !LoadCharaList(file, vChara) || !LoadItemList(file, vItem)) {
        file.Fail();
        return 0;
    }
    m_vBlock.swap(vBlock);
    m_vChara.swap(vChara);
    m_vItem.swap(vItem);
    // A list in the file may have no entries; Validate below then brings it to two.
    if (!m_vBlock.empty())
        m_vBlock[0].SetDefaults();
    if (!m_vChara.empty())
        m_vChara[0].SetDefaults();
    if (!m_vItem.empty())
        m_vItem[0].SetDefaults();
    // Assigning the vector's own size keeps the number of flags and sets each to 0.
    for (cEdBlock& block : m_vBlock)
        block.m_bbInherit.assign(block.m_bbInherit.size(), 0);
    for (cEdChara& chara : m_vChara)
        chara.m_bbInherit.assign(chara.m_bbInherit.size(), 0);
    for (cEdItem& item : m_vItem)
        item.m_bbInherit.assign(item.m_bbInherit.size(), 0);
    Validate();
    return 1;
}

int cCommonPalette::Save(cDataFile& file)
{
    // Saving can therefore change the palette in memory, including the length of a list.
    Validate();
    return cSerialObj::Save(file) && SaveBlockList(file, m_vBlock) && SaveCharaList(file, m_vChara) &&
           SaveItemList(file, m_vItem);
}

void cCommonPalette::Validate()
{
    // All three lists get their minimum size before any entry is checked, so the added entries are
    // validated too. A list with one entry gets the project default as entry 1; one with two or
    // more is left as it is.
    EnsurePaletteMinimum(m_vBlock, g_PrjOption.m_DefBlock);
    EnsurePaletteMinimum(m_vChara, g_PrjOption.m_DefChara);
    EnsurePaletteMinimum(m_vItem, g_PrjOption.m_DefItem);
    for (cEdBlock& block : m_vBlock) {
        block.Validate();
        block.ValidateItemRef();
    }
    for (cEdChara& chara : m_vChara) {
        chara.Validate();
        chara.ValidateCmdParams();
    }
    for (cEdItem& item : m_vItem) {
        item.Validate();
        item.ValidateCmdParams();
    }
}

void cCommonPalette::ReapplyAllInherit(bool bValidate)
{
    for (cEdBlock& block : m_vBlock)
        block.ApplyInherit();
    for (cEdChara& chara : m_vChara)
        chara.ApplyInherit();
    for (cEdItem& item : m_vItem)
        item.ApplyInherit();
    // ValidateAll rather than Validate, so no list grows here.
    if (bValidate)
        ValidateAll(true);
}

void cCommonPalette::ValidateAll(bool bSecondary)
{
    for (cEdBlock& block : m_vBlock)
        block.Validate();
    for (cEdChara& chara : m_vChara)
        chara.Validate();
    for (cEdItem& item : m_vItem)
        item.Validate();
    // The secondary checks start only after the entries of all three lists have passed through
    // Validate.
    if (!bSecondary)
        return;
    for (cEdBlock& block : m_vBlock)
        block.ValidateItemRef();
    for (cEdChara& chara : m_vChara)
        chara.ValidateCmdParams();
    for (cEdItem& item : m_vItem)
        item.ValidateCmdParams();
}

int LoadCommonPaletteFile()
{
    const char* lpPath = g_PathTable[kPathCommonPalette];
    if (!g_CommonPalette.LoadFromPath(lpPath)) {
        ReportLoadFailure(lpPath);
        return 0;
    }
    return 1;
}

int SaveCommonPaletteFile()
{
    return g_CommonPalette.SaveToPath(g_PathTable[kPathCommonPalette]);
}

bool CommonPaletteChanged()
{
    // Uses the same object and path entry as SaveCommonPaletteFileIfChanged, so the question and
    // the write concern the same file.
    return ChangedFor(g_CommonPalette, g_PathTable[kPathCommonPalette]);
}

int SaveCommonPaletteFileIfChanged()
{
    return SaveToPathIfChanged(g_CommonPalette, g_PathTable[kPathCommonPalette]);
}
