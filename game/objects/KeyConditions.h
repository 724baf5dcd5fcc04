#pragma once
// The key conditions of flows, matched against the run histories of an input record, and the
// three condition kinds that the character itself answers.
//
// Keys: 0 direction neutral, 1 "←", 2 "→", 3 "↑", 4 "↓", 5 "←↑", 6 "←↓", 7 "→↑", 8 "→↓", 9 any
// direction (the input record's direction runs 0 to 9); 10 action neutral, 11 "Z", 12 "X",
// 13 "C", 14 "V", 15 "A", 16 "S", 17 "D", 18 "F" (its button runs 0 to 8). Each run list holds the
// newest run first; run 0 is the present state and still grows.
#include <cstdint>

class cCharaObj;
class cCond;
class cEdFlowKey;
class cFlowInst;
class cPadState;

// Per key a cursor on its run list and the frames left at the cursor toward the older end of
// that run.
struct cKeyCursors
{
    static constexpr int kKeyCount = 19;
    int32_t anRun[kKeyCount] = {};
    int32_t anRemain[kKeyCount] = {};
};

// Cursors of every key on its newest run with that run's frame count.
void ResetKeyCursors(const cPadState& pad, cKeyCursors& cursors);
// Moves every cursor by t frames: back into the past for t <= 0, toward the present for t > 0.
void ShiftKeyCursors(const cPadState& pad, cKeyCursors& cursors, int t);
// One key condition at the cursors; m receives the matched duration (judge type 0 the shortest
// of the keys that matched, 1 the longest, 2 the last). bMirror swaps left and right ("→" is
// the front of a character facing left).
int MatchKeyCondition(const cPadState& pad, const cKeyCursors& cursors, const cEdFlowKey& cond, int bMirror, int& m);
// The key conditions of the flow instance in order, the last one against the present and each
// earlier one where the later one's match began, with the flow's ease.
int MatchKeySequence(const cPadState& pad, cFlowInst& inst);
// One key condition against the present states only (no durations, no mirroring).
int MatchKeysNow(const cPadState& pad, const cEdFlowKey& cond);
// The first direction state (0 to 9) held now, or 0.
int CurrentDirection(const cPadState& pad);
// The input record of a player number; record 0 for a number outside the records. Null when
// there are no records.
const cPadState* PadOf(int nPlayerNo);

// Condition kinds 5 "ステータス条件2", 6 "ステータス条件3" and 7 "距離条件" for the character: 1 when
// the condition holds.
int CheckCondStatus2(cCharaObj& chara, const cCond& cond);
int CheckCondStatus3(cCharaObj& chara, const cCond& cond);
int CheckCondDistance(cCharaObj& chara, const cCond& cond);
