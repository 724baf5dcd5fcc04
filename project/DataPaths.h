#pragma once
// The one table of relative project paths and the table of file extensions. All paths are
// relative to the current folder, which is the project folder. kDataVersion, the data version of
// both programs, comes with the record layer (common/DataFile.h).
// The path and extension tables are constant arrays of C texts: they exist before any constructor
// runs, so global records of any translation unit may use them while they are built.
#include <string>

#include "common/DataFile.h"

// Positions in g_PathTable.
enum PathId : int
{
    kPathData,               // "data\\"
    kPathDefault,            // "default\\"
    kPathOldStages,          // "data\\stgk\\old_ver\\"
    kPathWork,               // "data\\work\\"
    kPathSheetSize,          // "e_data\\SheetSize.dat"
    kPathEditConfig,         // "e_data\\EditConfig.dat"
    kPathPrjOption,          // then the same file under "default\\" at the next position
    kPathPrjOptionDefault,
    kPathCommonPalette,
    kPathCommonPaletteDefault,
    kPathGValInfo,
    kPathGValInfoDefault,
    kPathDefaultStage,       // "data\\stgk\\Default.stgk_***"
    kPathDefaultStageDefault,
    kPathWorldMap,
    kPathWorldMapDefault,
    kPathDbFirst,            // 20 entries: for each database table its data path, then its template
    kPathSystem = kPathDbFirst + 20,
    kPathSystemDefault,
    kPathStageByNumber,      // "data\\stgk\\c": prefix of "%s%02d-1.%s"
    kPathRankStory,
    kPathRankChallenge,
    kPathRankFree,
    kPathStorySlot,          // "user_data\\story\\Story": prefix of the story save slots
    kPathChallenge,
    kPathOption,
    kPathUserData,
    kPathKeyConfig,
    kPathBoot,
    kPathWindow,
    kPathCount
};

// The ten tables of the database, in their load and save order.
enum DbTableId : int
{
    kDbAnimeSet,
    kDbAnime,
    kDbCharaBmp,
    kDbSwordType,
    kDbEffect,
    kDbCharaEffect,
    kDbScrEffect,
    kDbPicture,
    kDbSound,
    kDbBgm,
    kDbTableCount
};

extern const char* const g_PathTable[];

// The data path ("data\\database\\...") and the template path ("default\\database\\...") of a
// database table.
inline const char* DbDataPath(DbTableId table) { return g_PathTable[kPathDbFirst + 2 * table]; }
inline const char* DbDefaultPath(DbTableId table) { return g_PathTable[kPathDbFirst + 2 * table + 1]; }

// Named entries of the path table used by the editor's own files.
extern const char* const g_PathSheetSize;
extern const char* const g_PathEditConfig;

// The extension table, in its fixed order.
enum ExtId : int
{
    kExtCommonPalette,
    kExtStage,
    kExtStagePalette,
    kExtRanking,
    kExtCount
};
extern const char* const g_ExtTable[];
extern const char* const g_ExtCommonPalette; // "cpltk"
extern const char* const g_ExtStage;         // "stgk": stage files and the stage folders
extern const char* const g_ExtStagePalette;  // "pltk"
extern const char* const g_ExtRanking;       // "rkg": the game's ranking files
// The pattern that offers stage files in a file dialog: the stage extension with exactly the three
// digits of a data version after its "_", so that nothing else in a stage folder is offered (such as
// "<name>.stgk_890.tmp~", an aside file that an older program's cut save left there).
constexpr char kStageFilePattern[] = "*.stgk_???";

// Colours of the character definition's invincibility effect ("無敵エフェクト"); index = stored
// value; the list ends with an empty text.
constexpr int kInvincibleColorCount = 10;
extern const std::string g_InvincibleColorNames[];
