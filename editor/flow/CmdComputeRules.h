#pragma once
// The rules of the dialogs of the commands that compute ("ステータスの操作", "ステータスの操作2",
// "コードの実行", "アレンジ", "ループ") that need no window: the defaults of a new command, which
// list a variable combo shows, the value ranges and enables a left status gives, the entry of a
// switchable status, the settings a target kind offers for arranging, and the code text cut to its
// stored length. Every stored index is checked against its table: a value outside indexes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class cEdCmd;
struct CmdParamEntry;

// Parameters of "ステータスの操作" (kind 22), by index.
enum StatusCmdParam : int
{
    kStLeftKind = 0,   // 0 status, 1 variable
    kStLeftScope,      // 0 common, 1 stage
    kStLeftVar,        // variable number, or character variable 1 .. 8
    kStLeftOwner,      // 0 self, 1 .. 4 targets, 5 system
    kStLeftStatus,     // character status, or system value of owner 5
    kStOperator,
    kStRightKind,      // 0 constant, 1 random, 2 status, 3 variable
    kStConst,
    kStRandMin,
    kStRandMax,
    kStRightScope,
    kStRightVar,
    kStRightOwner,
    kStRightStatus,
    kStPercent,
    kStCalcMode,
    kStBar,
    kStInvincible,
    kStLeftCoord,
    kStRightCoord,
    kStatusCmdParams,
};
constexpr int kStatus2CmdParams = 5;
constexpr int kArrangeCmdParams = 5;
constexpr int kLoopCmdParams = 2;
// Owner 5 of a status operation is the system.
constexpr int kStatusOwnerSystem = 5;
// Bytes of the code text a command keeps.
constexpr std::size_t kCodeTextBytes = 100;

// The values a new command of the kind (22, 23, 37, 38 or 39) takes when its dialog is built: time
// 0, run in parallel, and the kind's parameter defaults (the vector must already hold them).
void SetNewComputeCmd(cEdCmd& cmd, int nKind);

// What a variable combo of these dialogs lists.
enum CmdVarList : int
{
    kCmdVarsNone = -1, // the combo is disabled; its items stay
    kCmdVarsChara = 0, // "1 キャラ変数-1" .. "8 キャラ変数-8"
    kCmdVarsCommon = 1,
    kCmdVarsStage = 2,
    kCmdVarsEmpty = 3, // a stored kind outside its table: no items
};

// One side of a status operation: the list of its variable combo. A character variable when the
// side's kind is the status kind (left 0, right 2), the owner is not the system and the status is 0
// ("キャラ変数"); the common or stage variables when the kind is the variable kind (left 1, right 3)
// by the scope; none otherwise (a scope outside 0 .. 1 too).
int StatusCmdVarList(int nKind, int nStatusKind, int nVarKind, int nOwner, int nStatus, int nScope);
// Whether the side's rename button takes input: a common or stage variable list.
bool StatusCmdRenameOn(int nVarList);
// The operand range of character status s (also read for a system owner); false for an index
// outside the table (the ranges then stay as they are).
bool StatusCmdOperandRange(int nStatus, int* lpMin, int* lpMax);
// Whether the coordinate type of a side takes input: a status side of a character's "X座標" or
// "Y座標".
bool StatusCmdCoordOn(int nKind, int nStatusKind, int nOwner, int nStatus);

// The enables that a left status gives "％で指定" (1175), the calculation mode (11180) and the bar
// check (1398): HP and SP of a character take the calculation mode and the bar instead of percent;
// any other status allows percent by its entry. bValid false for a status outside the table.
struct StatusPercentEnables
{
    bool bValid;
    bool bPercent, bCalcMode, bBar;
};
StatusPercentEnables StatusCmdPercentEnables(int nOwner, int nStatus);

// The status names (owner 0 .. 4: the 17 character statuses; owner 5: the 5 system values); an
// owner outside 0 .. 5 has none. Returns false then.
bool StatusCmdItemNames(std::vector<std::string>& names, int nOwner);

// "ステータスの操作2": the entry of state i (owner 0 .. 4: g_StatusFlagNames 0 .. 6; owner 5:
// g_ScrollNames 0 .. 1); null outside.
const CmdParamEntry* Status2CmdEntry(int nOwner, int nItem);
// The state names of combo 1173 for an owner: the 7 states, the 2 scroll axes, or none (false).
bool Status2CmdItemNames(std::vector<std::string>& names, int nOwner);
// The flight notes and checks (1492 .. 1495) take input for "飛行" of a character only.
bool Status2CmdFlightOn(int nOwner, int nItem);

// "アレンジ": the labels of the arrangeable settings of target kind K (1 .. 39) in row order, or the
// single line "×　非対応" when it has none (a kind outside 1 .. 39 too). Returns the row count.
int ArrangeParamNames(std::vector<std::string>& names, int nKind);
// The list of the variable combo 1472 for the variable kind (0 common, 1 stage, 2 character).
int ArrangeVarList(int nVarKind);

// The code text as stored: at most nBytes bytes, never ending in the first half of a double-byte
// character.
std::string CutCodeText(const std::string& text, std::size_t nBytes);
