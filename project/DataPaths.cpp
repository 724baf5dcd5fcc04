/*
 * Fills the path and extension tables that the enums in the header index, and takes the single
 * named paths and extensions from them by the same enums. An entry's position is its only link to
 * its enum value, so both sides must change together.
 */
#include "project/DataPaths.h"

#include <iterator>

// Defined constexpr (the header's declaration gives them external linkage) so that the tables and
// the names taken from them are filled before any code runs.

constexpr const char* g_PathTable[] = {
    "data\\",
    "default\\",
    "data\\stgk\\old_ver\\",
    "data\\work\\",
    "e_data\\SheetSize.dat",
    "e_data\\EditConfig.dat",
    "data\\PrjOption.dat",
    "default\\PrjOption.dat",
    "data\\CommonPalette.cpltk",
    "default\\CommonPalette.cpltk",
    "data\\GValInfo.dat",
    "default\\GValInfo.dat",
    "data\\stgk\\Default.stgk_***",
    "default\\stgk\\Default.stgk_***",
    "data\\WorldMap.dat",
    "default\\WorldMap.dat",
    "data\\database\\AnimeSet.dat",
    "default\\database\\AnimeSet.dat",
    "data\\database\\Anime.dat",
    "default\\database\\Anime.dat",
    "data\\database\\Bmp_CharaExc.dat",
    "default\\database\\Bmp_CharaExc.dat",
    "data\\database\\SwordType.dat",
    "default\\database\\SwordType.dat",
    "data\\database\\Effect.dat",
    "default\\database\\Effect.dat",
    "data\\database\\CharaEffect.dat",
    "default\\database\\CharaEffect.dat",
    "data\\database\\ScrEffect.dat",
    "default\\database\\ScrEffect.dat",
    "data\\database\\Picture.dat",
    "default\\database\\Picture.dat",
    "data\\database\\Sound.dat",
    "default\\database\\Sound.dat",
    "data\\database\\Bgm.dat",
    "default\\database\\Bgm.dat",
    "data\\System.dat",
    "default\\System.dat",
    "data\\stgk\\c",
    "user_data\\story\\",
    "user_data\\challenge\\",
    "user_data\\free\\",
    "user_data\\story\\Story",
    "user_data\\challenge\\Challenge.dat",
    "user_data\\Option.dat",
    "user_data\\",
    "user_data\\KeyConfig.dat",
    "user_data\\Boot.dat",
    "user_data\\Window.dat",
};
// The array takes its size from its initializers, so a path added or dropped without its enum
// value stops the build. Two swapped paths still pass.
static_assert(std::size(g_PathTable) == kPathCount && kPathCount == 49,
              "the path table has 49 entries");
// DbDataPath and DbDefaultPath compute positions from this layout: kDbSound is 8, so its data path
// is at 16 + 2 * 8 = 32 and its template at 33.
static_assert(kPathDbFirst + 2 * kDbTableCount == kPathSystem, "two paths per database table");

constexpr const char* g_PathSheetSize = g_PathTable[kPathSheetSize];
constexpr const char* g_PathEditConfig = g_PathTable[kPathEditConfig];

// Must keep the order of ExtId, since the check below compares only the count.
constexpr const char* g_ExtTable[] = {"cpltk", "stgk", "pltk", "rkg"};
static_assert(std::size(g_ExtTable) == kExtCount, "one text per extension");
constexpr const char* g_ExtCommonPalette = g_ExtTable[kExtCommonPalette];
constexpr const char* g_ExtStage = g_ExtTable[kExtStage];
constexpr const char* g_ExtStagePalette = g_ExtTable[kExtStagePalette];
constexpr const char* g_ExtRanking = g_ExtTable[kExtRanking];

// Unlike the C texts above, these strings may be constructed at run time, so constructors of
// globals in other translation units must not rely on them.
const std::string g_InvincibleColorNames[] = {
    "なし", "白", "黒", "赤", "緑", "青", "黄", "赤紫", "青紫", "4色", "",
};
// The header declares this table without a bound, so a wrong entry count would not conflict there.
static_assert(std::size(g_InvincibleColorNames) == kInvincibleColorCount + 1,
              "ten colours and the end");
