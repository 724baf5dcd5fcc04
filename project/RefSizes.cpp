/*
 * Answers how many entries the database tables and the palette lists hold, and adds up entry
 * times. Table sizes come straight from g_Database, whereas palette sizes go through a callback
 * that has to be installed first. Unknown palettes and sword types give -1, which keeps them apart
 * from an empty list.
 */
#include "project/RefSizes.h"

#include "project/Globals.h"

namespace {
// Null until SetPaletteSizeQuery installs a query; until then each palette size is -1.
PaletteSizeQuery s_lpPaletteSize = nullptr;
}

int GetDbTableSize(DbTable table)
{
    const cDatabase& db = g_Database;
    switch (table) {
    case DbTable::AnimeSet:
        return db.m_AnimeSets.Size();
    case DbTable::Anime:
        return db.m_Animes.Size();
    case DbTable::CharaBmp:
        return db.m_CharaBmps.Size();
    case DbTable::SwordType:
        return db.m_SwordTypes.Size();
    case DbTable::Effect:
        return db.m_Effects.Size();
    case DbTable::CharaEffect:
        return db.m_CharaEffects.Size();
    case DbTable::ScrEffect:
        return db.m_ScrEffects.Size();
    case DbTable::Picture:
        return db.m_Pictures.Size();
    case DbTable::Sound:
        return db.m_Sounds.Size();
    case DbTable::Bgm:
        return db.m_Bgms.Size();
    }
    // Reached only by a value that is none of the listed tables.
    return 0;
}

int GetSwordTypeTime(int nSwordType)
{
    const cVector<cDbSwordType>& types = g_Database.m_SwordTypes;
    if (nSwordType < 0 || nSwordType >= types.Size())
        return -1;
    std::vector<int32_t> vTimes;
    for (const cDbSwordPos& pos : types[nSwordType].m_Positions)
        vTimes.push_back(pos.m_nTime);
    return SumEntryTimes(vTimes);
}

// Returns the previous query so that a caller can put it back later; passing null uninstalls the
// current one.
PaletteSizeQuery SetPaletteSizeQuery(PaletteSizeQuery lpQuery)
{
    PaletteSizeQuery lpOld = s_lpPaletteSize;
    s_lpPaletteSize = lpQuery;
    return lpOld;
}

int GetPaletteListSize(int nPalette, PaletteList list)
{
    if (!s_lpPaletteSize || (nPalette != kCommonPalette && nPalette != kStagePalette))
        return -1;
    const int nSize = s_lpPaletteSize(nPalette, list);
    // Folds every negative answer into -1, so callers have one value to test.
    return nSize < 0 ? -1 : nSize;
}

int SumEntryTimes(const std::vector<int32_t>& vTimes)
{
    // Wide enough that no stored time overflows it; a damaged negative time never makes the
    // result negative.
    int64_t nSum = 0;
    for (int32_t nTime : vTimes) {
        // The upper cap applies after each entry, the floor of 0 only at the end: 5, -8, 4 gives
        // 1, and 5, -8 gives 0.
        nSum += nTime;
        if (nSum > kMaxCmdTime)
            nSum = kMaxCmdTime;
    }
    return nSum < 0 ? 0 : static_cast<int>(nSum);
}
