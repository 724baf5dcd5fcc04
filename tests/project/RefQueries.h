#pragma once
// Binds fixed table sizes to the reference queries for the life of the object, so that the
// validations of commands and shots see a known database and known palettes.
#include <map>
#include <utility>

#include "project/RefSizes.h"

class cScopedRefSizes
{
public:
    // A fresh database's sizes; palettes of 3 blocks, 4 characters and 5 items in the common
    // palette and 2 of each in the stage palette; every sword type 12 (1/10 s).
    cScopedRefSizes()
    {
        s_Db = {{DbTable::AnimeSet, 1}, {DbTable::Anime, 2},       {DbTable::CharaBmp, 2},
                {DbTable::SwordType, 1}, {DbTable::Effect, 2},     {DbTable::CharaEffect, 2},
                {DbTable::ScrEffect, 2}, {DbTable::Picture, 2},    {DbTable::Sound, 2},
                {DbTable::Bgm, 2}};
        s_Palette = {{{0, PaletteList::Block}, 3}, {{0, PaletteList::Chara}, 4}, {{0, PaletteList::Item}, 5},
                     {{1, PaletteList::Block}, 2}, {{1, PaletteList::Chara}, 2}, {{1, PaletteList::Item}, 2}};
        s_nSwordTime = 12;
        m_lpDb = SetDbTableSizeQuery([](DbTable t) { return s_Db[t]; });
        m_lpSword = SetSwordTimeQuery([](int n) { return n >= 0 && n < s_Db[DbTable::SwordType] ? s_nSwordTime : -1; });
        m_lpPalette = SetPaletteSizeQuery([](int p, PaletteList l) { return s_Palette[{p, l}]; });
    }
    ~cScopedRefSizes()
    {
        SetDbTableSizeQuery(m_lpDb);
        SetSwordTimeQuery(m_lpSword);
        SetPaletteSizeQuery(m_lpPalette);
    }
    cScopedRefSizes(const cScopedRefSizes&) = delete;
    cScopedRefSizes& operator=(const cScopedRefSizes&) = delete;

    void SetDb(DbTable table, int nSize) { s_Db[table] = nSize; }
    void SetPalette(int nPalette, PaletteList list, int nSize) { s_Palette[{nPalette, list}] = nSize; }
    void SetSwordTime(int nTime) { s_nSwordTime = nTime; }

private:
    static inline std::map<DbTable, int> s_Db;
    static inline std::map<std::pair<int, PaletteList>, int> s_Palette;
    static inline int s_nSwordTime = 0;
    DbTableSizeQuery m_lpDb;
    SwordTimeQuery m_lpSword;
    PaletteSizeQuery m_lpPalette;
};
