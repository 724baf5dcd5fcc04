#pragma once
// The arrange command ("アレンジ") and the loop command ("ループ"). An arrange entry edits, with
// the value of a variable, one parameter of the next command that its flow starts; the edit is
// made in the character's own copy of the command and stays there. Loops never run: they are
// expanded into plain commands when flows are attached to a character.
//
// Arrange entry: five i32 {target command kind (character kinds; item kind k is k + 15),
// parameter index in the kind's list of g_CmdParamTable, operator 0 "＝" 1 "＋" 2 "－" 3 "×" 4 "÷"
// 5 "÷ X の余り" 6 "X ％", variable kind 0 common 1 stage 2 character, variable number}.
#include <cstdint>

#include "common/List.h"
#include "common/Vector.h"
#include "project/Shot.h"

class cCharaObj;
class cEdCmd;
class cFlowInst;

struct cArrangeBound
{
    int32_t nMin = 0;
    int32_t nMax = 0;
};

// Bounds of the shot parameters whose range depends on the shot's movement type or formation.
struct cArrangeBoundTables
{
    cArrangeBound aMove[kShotOrbitCount][3];
    cArrangeBound aFormation[kShotFormationCount][3];
};

extern cArrangeBoundTables g_ArrangeBounds;
// Fills g_ArrangeBounds from the movement-type and formation parameter tables; called at start-up
// with the name and parameter tables.
void InitArrangeBounds();

// Applies one entry to the command: nothing when the kinds differ, the kind has no setter, the
// parameter index is outside the kind's list, the variable number is outside its list or the
// shot's movement type or formation is outside its table. Results are held in the parameter's
// range; products are taken in 64 bits.
void ApplyArrangeEntry(cEdCmd& cmd, const cVector<int32_t>& entry, const cCharaObj* lpActor);
// Applies every entry of the list, in order.
void ApplyArrangeList(cEdCmd& cmd, const cList<cVector<int32_t>>& list, const cCharaObj* lpActor);
// Applies the flow instance's pending entries (nothing for a null instance).
void ApplyPendingArranges(cEdCmd& cmd, const cCharaObj* lpActor, const cFlowInst* lpInst);

// The longest command list that loop expansion makes (a loop of 999 repeats over 99 commands fits).
// A loop whose expansion would pass it is removed without being repeated.
constexpr int kMaxUnrolledCmds = 131072;
// Expands every loop of the list in place, outer loops first: a loop of R repeats over its N
// following commands leaves them R times in a row (fewer when the list ends first).
void UnrollLoopCommands(cVector<cEdCmd>& vCmd);
