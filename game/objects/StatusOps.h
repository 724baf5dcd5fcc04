#pragma once
// Statuses of characters, the system values and the common and stage variables as the status
// commands "ステータスの操作" (kind 22) and "ステータスの操作2" (23), the status condition (condition
// kind 4) and the code evaluator read and change them: the status table, the operand reader, the
// operators with their bounds, the comparisons and the coordinate readers and writers.
//
// Arithmetic: every operator and percentage is computed in 64 bits and then held within the
// bounds of the value written, so a product beyond the range gives the bound of its sign. Values
// of an index outside its table (status, operator, scope, whose, comparison) change nothing and
// make a condition false.
#include <cstdint>

#include "common/Vector.h"
#include "project/CmdTables.h"

class cCharaObj;
class cCond;
class cEdCmd;

// Character statuses (g_CharaStatusNames).
enum
{
    kStatusVar = 0,
    kStatusHp = 1,
    kStatusSp = 2,
    kStatusMaxHp = 3,
    kStatusMaxSp = 4,
    kStatusCharaId = 5,
    kStatusX = 6,
    kStatusY = 7,
    kStatusZ = 8,
    kStatusMark = 9,
    kStatusSight = 10,
    kStatusPower = 11,
    kStatusImpact = 12,
    kStatusDefence = 13,
    kStatusImpactResist = 14,
    kStatusStopEase = 15,
    kStatusScore = 16,
};

// System values (g_SystemValueNames).
enum
{
    kSysTime = 0,
    kSysScrollX = 1,
    kSysScrollY = 2,
    kSysScore = 3,
    kSysLives = 4,
};

// Whose status (g_StatusTargetSysNames): 0 the actor, 1..4 its targets, 5 the system.
constexpr int kWhoseSystem = 5;
// Operand kinds (g_OperandKindNames).
enum
{
    kOperandConst = 0,
    kOperandRandom = 1,
    kOperandStatus = 2,
    kOperandVariable = 3,
};
// Operators (g_OperatorNames).
enum
{
    kOpSet = 0,
    kOpAdd = 1,
    kOpSub = 2,
    kOpMul = 3,
    kOpDiv = 4,
    kOpMod = 5,
    kOpPercent = 6,
};
// Coordinate kinds (g_CoordKindNames).
enum
{
    kCoordRelative = 0,
    kCoordStage = 1,
    kCoordScreen = 2,
};

// Width (bytes of its store: 1, 2 or 4) and the bounds a write keeps a status in.
struct cStatusInfo
{
    int nWidth;
    int32_t nMin;
    int32_t nMax;
};
extern const cStatusInfo g_CharaStatusTable[kCharaStatusCount];
extern const cStatusInfo g_SystemValueTable[kSystemValueCount];

// Lives of 999999 are infinite.
constexpr int32_t kInfiniteLivesValue = 999999;
// The bound of variables and most statuses.
constexpr int32_t kValueLimit = 999999;
// The bound of coordinates written through a status.
constexpr int32_t kCoordLimit = 16384;

// base x p / 100, rounded half away from zero, held within the int32 range.
int32_t PercentOf(int32_t base, int32_t p);
// v held within lo..hi.
void ClampInt(int32_t& v, int32_t lo, int32_t hi);
void ClampI8(int8_t& v, int8_t lo, int8_t hi);
// The operator applied to v with the operand w, then v held within lo..hi. Division and remainder
// by 0 and an operator outside the table leave v as it was. The value before the bounds (64 bits).
int64_t ApplyOperator(int32_t& v, int32_t w, int nOp, int32_t lo, int32_t hi);
int64_t ApplyOperatorI8(int8_t& v, int32_t w, int nOp, int32_t lo, int32_t hi);
int64_t ApplyOperatorI16(int16_t& v, int32_t w, int nOp, int32_t lo, int32_t hi);
// The comparisons in 8 and 16 bits: both sides cut to the width first.
int CompareI8(int32_t a, int32_t b, int nCompare);
int CompareI16(int32_t a, int32_t b, int nCompare);
// A status against the condition's operand: with bPercent, b = PercentOf(base, w) held to
// lo..hi (b below lo gives lo); without it b = w. 1 when a stands in the relation to b.
int ComparePercentI32(int32_t a, int32_t base, int32_t w, int bPercent, int nCompare, int32_t lo, int32_t hi);
int ComparePercentI16(int16_t a, int32_t base, int32_t w, int bPercent, int nCompare, int32_t lo, int32_t hi);

// The horizontal (vertical) centre of the character on screen in the coordinate kind: relative to
// lpActor, in stage dots, or on screen. 0 when the character (or, for relative, the actor) is
// missing or the kind is unknown.
int GetCoordX(int32_t& out, const cCharaObj* lpChara, int nKind, const cCharaObj* lpActor);
int GetCoordY(int32_t& out, const cCharaObj* lpChara, int nKind, const cCharaObj* lpActor);
// Warps the character so that its coordinate of the kind becomes the value (held within
// -16384..16384), with every check of the warp command.
void SetCharaCoordByWarp(int32_t nValue, cCharaObj& chara, int nKind);
void SetCharaCoordByWarpY(int32_t nValue, cCharaObj& chara, int nKind);

// The list of variable scope 0 (common C0..C1000) or 1 (stage S0..S999); null for another scope.
cVector<int32_t>* VariableList(int nScope);
// The character of whose 0..4 for the actor (itself or a target slot); null for an empty slot or
// a value outside 0..4.
cCharaObj* StatusOwner(cCharaObj& actor, int nWhose);
// A system value as read: infinite lives read 100, or 0 with the old rule; the time reads 0
// without a time limit when bTimeLimit is set. 0 for an index outside the table.
int32_t ReadSystemValue(int nIndex, int bTimeLimit);
// The store of a system value, or null outside the table.
int32_t* SystemValueStore(int nIndex);
// After a write of system value 1 or 2: its axis's auto-scroll is set again from the stage record.
void RearmScrollAxis(int nIndex);
// The follow-up of a write to a character status of 3 to 16 (HP within a lower maximum, the
// sight's extent and view mask, the slow-down of the stopping ease).
void AfterStatusWrite(cCharaObj& chara, int nStatus);
// A system value written by the operator (see ApplyOperator) and its follow-up (a scroll speed
// re-arms its axis); infinite lives stay. With bPercent the operand is a percentage of the value.
void ApplySystemValue(int nIndex, int32_t w, int nOp, int bPercent);
// A character status as read, with the chara variable number nVar and the coordinate kind
// (relative to lpActor); 0 when it cannot be read (index or variable outside its table, the sight
// of a computer character).
int ReadCharaStatus(int32_t& out, const cCharaObj& chara, int nStatus, int nVar, int nCoordKind,
                    const cCharaObj* lpActor);

// The operand of a status operation or condition: 0 when it names an empty target slot or a
// status that cannot be read.
int ReadOperand(int32_t& out, cCharaObj& actor, int nKind, int32_t nConst, int32_t nRandA, int32_t nRandB, int nScope,
                int nVar, int nWhose, int nStatus, int nCoordKind);

// Kind 22: the status or variable of the left side changed by the operator. 0.
int ExecStatusOperation(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Kind 23: the switches of a character or the auto-scroll switches. 0.
int Status2Command(cCharaObj& actor, cEdCmd& cmd, int bMessageWait);
// Condition kind 4 for the character: 1 when it holds. The computed operand is kept in the
// condition's constant.
int CheckCondStatus(cCond& cond, cCharaObj& chara);
