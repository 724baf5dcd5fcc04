#pragma once
// Gives g_Database the sizes of a fresh database and binds fixed palette sizes for the life of the
// object, so that the validations of commands and shots see known tables; everything is restored
// afterwards.
#include <map>
#include <utility>

#include "project/Globals.h"
#include "project/RefSizes.h"

class cScopedRefSizes
{
public:
    // A fresh database (one sword type of one position of 1/10 s); palettes of 3 blocks, 4
    // characters and 5 items in the common palette and 2 of each in the stage palette.
    cScopedRefSizes() : m_SavedDb(g_Database)
    {
        g_Database.SetDefaults();
        s_Palette = {{{0, PaletteList::Block}, 3}, {{0, PaletteList::Chara}, 4}, {{0, PaletteList::Item}, 5},
                     {{1, PaletteList::Block}, 2}, {{1, PaletteList::Chara}, 2}, {{1, PaletteList::Item}, 2}};
        m_lpPalette = SetPaletteSizeQuery([](int p, PaletteList l) { return s_Palette[{p, l}]; });
    }
    ~cScopedRefSizes()
    {
        g_Database = m_SavedDb;
        SetPaletteSizeQuery(m_lpPalette);
    }
    cScopedRefSizes(const cScopedRefSizes&) = delete;
    cScopedRefSizes& operator=(const cScopedRefSizes&) = delete;

    void SetPalette(int nPalette, PaletteList list, int nSize) { s_Palette[{nPalette, list}] = nSize; }

private:
    static inline std::map<std::pair<int, PaletteList>, int> s_Palette;
    cDatabase m_SavedDb;
    PaletteSizeQuery m_lpPalette;
};
