#pragma once
// The window-free tables of the project options window: the check boxes of the page
// "継承のデフォルト" (dialog 146) with the flag each one stands for, its combos of default inherit
// sources, and the lists of the page "全般" (dialog 193).
#include <windows.h>

#include <string>
#include <vector>

// Flags of each kind's inherit-flag vectors (cPrjOption::kBlock, kChara, kItem).
constexpr int kInheritGroupCounts[3] = {11, 37, 13};
// Boxes of the page: every group of every kind in each of the three contexts.
constexpr int kInheritDefaultIdCount = 3 * (11 + 37 + 13);

// The box ids of the page, kind by kind (block, character, item), within a kind context by
// context (cPrjOption::kForStagePalette, kForCommonPlaced, kForStagePlaced), within a context
// group by group; a 0 ends the table.
extern const WORD g_InheritDefaultIds[kInheritDefaultIdCount + 1];

// The ids before the terminator of a table of at most nMax entries (nMax when it has none).
int CountInheritDefaultIds(const WORD* lpIds, int nMax);

struct InheritBoxPlace
{
    int nKind;  // cPrjOption::kBlock ..
    int nFor;   // cPrjOption::kForStagePalette ..
    int nGroup; // element of the flag vector
};
// Where the entry nIndex of g_InheritDefaultIds belongs; false for an index outside the table.
bool InheritBoxPlaceOf(int nIndex, InheritBoxPlace& place);

// The combo of the default inherit source of a context and kind, indexed [for][kind].
extern const WORD g_InheritSourceCombos[3][3];
// The combo items of the contexts "ステージ" and "コモン→配置" (stored 0 and 1) and of
// "ステージ→配置" (stored 0 and 2), ended by an empty name, and the values the latter stores.
extern const std::string g_InheritSourceNamesCommon[3];
extern const std::string g_InheritSourceNamesStage[3];
extern const std::vector<int> g_InheritSourceStageValues;

// What the program chooser of "参照" offers.
extern const char kGameProgramTitle[];
extern const char kGameProgramDir[];
// Description and pattern pairs ended by two NULs.
std::string GameProgramFilter();

// The report of an id table that does not match the flag vectors.
extern const char kInheritCountMismatchText[];
extern const char kInheritCountMismatchLog[];
