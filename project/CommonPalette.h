#pragma once
// cCommonPalette: the block, character and item definitions shared by every stage of a project,
// file data\CommonPalette.cpltk.
//
// File layout (little-endian):
//   u32 data version (890)
//   u32 P = 0, u32 S = 0     the record's registered part, which holds nothing
//   u32 N + N cEdBlock       block list
//   u32 N + N cEdChara       character list
//   u32 N + N cEdItem        item list
// Entry 0 of each list is the empty default (reset on every load), entry 1 the first real
// definition; the stage's records point into the lists by index, so positions are kept. Common
// palette entries never inherit: their flags are cleared on every load.
#include <cstdint>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Item.h"

class cCommonPalette : public cSerialObj
{
public:
    // Each list holds one default record.
    cCommonPalette();

    // Registers nothing.
    void RegisterMembers(uint32_t nVersion) override;
    // Reads the three lists, resets entry 0 of each, clears every inherit flag and validates.
    // 0 when the file is damaged; the palette then keeps its previous lists.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    // Validates, then writes the empty registered part and the three lists.
    int Save(cDataFile& file) override;

    // Clear, then each list emptied and given one default record.
    void SetDefaults();
    // Every list gets at least 2 entries (entry 1 a copy of the project's default record), then
    // every entry is validated with its secondary check.
    void Validate();
    // Validate of every entry; with bSecondary also the secondary checks (item references,
    // command parameters) afterwards.
    void ValidateAll(bool bSecondary);
    // ApplyInherit of every entry (common entries name no parent, so this only drops stale
    // links), then with bValidate ValidateAll with the secondary checks.
    void ReapplyAllInherit(bool bValidate);

    cBlockVector m_vBlock;
    cCharaVector m_vChara;
    cItemVector m_vItem;
};

// The project load of data\CommonPalette.cpltk into g_CommonPalette. 1, or 0 after reporting the
// failure (ReportLoadFailure); the palette then keeps its previous lists.
int LoadCommonPaletteFile();
// Writes g_CommonPalette to data\CommonPalette.cpltk; 0 when it cannot be written (the previous
// file then stays).
int SaveCommonPaletteFile();
// True when g_CommonPalette holds a change of the editor's own for data\CommonPalette.cpltk
// (ChangedFor): the test before its save question.
bool CommonPaletteChanged();
// SaveCommonPaletteFile, only with such a change (SaveToPathIfChanged); 1 when nothing needed
// writing or the file was written.
int SaveCommonPaletteFileIfChanged();

// Grows a palette list to 2 entries when it is shorter (new entries default records) and makes a
// new entry 1 a copy of the given record. True when the list grew.
template <class T>
bool EnsurePaletteMinimum(cVector<T>& list, const T& firstEntry)
{
    if (list.size() >= 2)
        return false;
    list.resize(2);
    list[1] = firstEntry;
    return true;
}
