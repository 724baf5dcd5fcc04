#pragma once
// Sizes of the tables that commands and their parameter records refer to by index, as the
// validations of those records need them: the database tables and the palettes' lists.
//
// The database and the palettes are records of their own that build on the command records, so
// their code binds these queries at start-up (and tests bind their own). While a query is not
// bound, the size it answers is not known (-1) and the validations leave the reference as it is.
#include <cstdint>
#include <vector>

// The database tables, in the order of the database container.
enum class DbTable
{
    AnimeSet,
    Anime,
    CharaBmp,
    SwordType,
    Effect,
    CharaEffect,
    ScrEffect,
    Picture,
    Sound,
    Bgm,
};

// The lists of a palette.
enum class PaletteList
{
    Block,
    Chara,
    Item,
};

// Palettes as the commands number them: 0 the common palette, 1 the palette of the current stage.
constexpr int kCommonPalette = 0;
constexpr int kStagePalette = 1;

// Longest time a command can run, in 1/10 s.
constexpr int kMaxCmdTime = 9999;

// Number of entries of a table of g_Database (reserved entry 0 included); negative when unknown.
using DbTableSizeQuery = int (*)(DbTable table);
// SumEntryTimes of the display times of a sword type's positions; negative when unknown.
using SwordTimeQuery = int (*)(int nSwordType);
// Length of a list of the common (0) or the current stage's (1) palette; negative when unknown.
using PaletteSizeQuery = int (*)(int nPalette, PaletteList list);

// Each binds its query (null unbinds it) and returns the query bound before.
DbTableSizeQuery SetDbTableSizeQuery(DbTableSizeQuery lpQuery);
SwordTimeQuery SetSwordTimeQuery(SwordTimeQuery lpQuery);
PaletteSizeQuery SetPaletteSizeQuery(PaletteSizeQuery lpQuery);

// The answers of the bound queries: -1 while a query is unbound or does not know, and for a palette
// number other than 0 and 1.
int GetDbTableSize(DbTable table);
int GetSwordTypeTime(int nSwordType);
int GetPaletteListSize(int nPalette, PaletteList list);

// The display times (1/10 s) added one by one, the running sum held at kMaxCmdTime whenever it
// exceeds it (the time of a "ソード" command); never below 0.
int SumEntryTimes(const std::vector<int32_t>& vTimes);
