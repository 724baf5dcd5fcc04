#pragma once
// Sizes of the tables that commands and their parameter records refer to by index, as the
// validations of those records need them: the tables of g_Database and the palettes' lists.
//
// The palettes are records that build on the command records, so the palette code binds the
// palette query at start-up (tests bind their own). While it is not bound, a palette size is not
// known (-1) and the validations leave palette references as they are.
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

// Number of entries of a table of g_Database, reserved entry 0 included.
int GetDbTableSize(DbTable table);
// The time of a "ソード" command of that sword type of g_Database: SumEntryTimes of the display
// times of its positions; -1 for an index outside the SwordType table.
int GetSwordTypeTime(int nSwordType);

// Length of a list of the common (0) or the current stage's (1) palette; negative when unknown.
using PaletteSizeQuery = int (*)(int nPalette, PaletteList list);
// Binds the palette query (null unbinds it) and returns the query bound before.
PaletteSizeQuery SetPaletteSizeQuery(PaletteSizeQuery lpQuery);
// The answer of the bound query: -1 while it is unbound or does not know, and for a palette number
// other than 0 and 1.
int GetPaletteListSize(int nPalette, PaletteList list);

// The display times (1/10 s) added one by one, the running sum held at kMaxCmdTime whenever it
// exceeds it (the time of a "ソード" command); never below 0.
int SumEntryTimes(const std::vector<int32_t>& vTimes);
