#pragma once
// The rules of the condition dialogs that need no window: the defaults of a new condition, the owner
// names that a condition's owner byte indexes, which controls of the status condition dialog take
// input and with which lists, the value range of a status, the lists of status condition 2, and the
// text of a condition's row in a condition list.
#include <string>
#include <vector>

#include "common/Vector.h"
#include "project/Cond.h"
#include "project/VarName.h"

struct CmdParamEntry;

// Which names a condition's owner byte indexes: none (no data window open), "主人公" and the
// targets (a block or item window), or "自分" and the targets (a character window, and an item's
// flow command dialog).
enum CondOwnerSet : int
{
    kCondOwnersNone = 0,
    kCondOwnersHero = 1,
    kCondOwnersSelf = 2,
};

// The owner set of the open data window kind (-1 none, else the layer number); bItemFlowDlg: the
// item window shows its flow command dialog.
int CondOwnerSetOf(int nOpenKind, bool bItemFlowDlg);
// The names of the set, in table order, with "システム" last when bWithSystem.
void CondOwnerNamesOf(std::vector<std::string>& names, int nSet, bool bWithSystem);

// The defaults a new condition of the record's kind takes when its dialog is built: the variable
// kinds and the status condition start on variable 1 (the status condition's right variable too),
// status condition 2 on "透明", the distance condition on 10 half blocks, 0 dots and both range
// flags set.
void SetNewCondDefaults(cCond& cond);

// The variable list a status condition's variable combo shows.
enum CondVarList : int
{
    kCondVarsNone = -1, // the combo is disabled; its items stay
    kCondVarsChara = 0, // "1 キャラ変数-1" ..
    kCondVarsCommon = 1,
    kCondVarsStage = 2,
};

// What the status condition dialog enables for a record (the record's stored values).
struct StatusCondEnables
{
    bool bOwner, bItem, bLeftScope, bLeftVar, bLeftRename, bLeftCoord;
    int nLeftVars;
    bool bConst, bRandLow, bRandHigh;
    bool bRightOwner, bRightItem, bRightScope, bRightVar, bRightRename, bRightCoord;
    int nRightVars;
    bool bPercent;
};
StatusCondEnables StatusCondEnablesOf(const cCond& cond);

// The range of the value edits of the status condition: the operand range of the left status (a
// variable on the left: -999999 .. 999999), whatever the owner.
void StatusCondValueRange(const cCond& cond, int* lpMin, int* lpMax);
// The left status whose entry allows "％で指定" (HP, SP); false for an index outside the table.
bool StatusAllowsPercent(int nStatus);

// Status condition 2: the entry of the switchable status (owner 0..4, item 1..6) or of the scroll
// axis (owner 5, item 0..1); null outside.
const CmdParamEntry* Status2Entry(int nOwner, int nItem);
// The item names of combo 1173 for an owner and the value of their first position.
const std::vector<std::string>& Status2ItemNames(int nOwner, int* lpFirst);

// The name sources of a condition's row.
struct CondLineNames
{
    const std::vector<std::string>* lpOwners; // the owner names with "システム"
    const cVector<cVarName>* lpCommonVars;
    const cVector<cVarName>* lpStageVars;
};

// The row of a condition: its kind name and the kind's pieces. Every stored index is checked
// against its table; an index outside names nothing (a damaged record still gives a row).
void FormatCondLine(std::string& line, const cCond& cond, const CondLineNames& names);
