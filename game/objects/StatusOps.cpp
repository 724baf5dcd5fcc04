/*
 * Runs the commands that change the status of characters, the variables and the system values of a
 * running stage, and checks the conditions that compare them. A command or condition first
 * resolves its right side to one number through ReadOperand, then finds the left side as a
 * variable, a system value or a character status. Plain statuses are written in place through
 * cStatusRef, with the operator worked in 64 bits and bounded by the two tables; HP, SP and
 * coordinates go through ChangeHp, ChangeSp and a warp instead. Writes that other state depends on
 * are followed by AfterStatusWrite or RearmScrollAxis. The system time and the scroll axes live in
 * the stage scene, so it must exist when they are used.
 */
#include "game/objects/StatusOps.h"

#include <algorithm>
#include <climits>

#include <boost/make_shared.hpp>

#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowCommands.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/StepValues.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/Cmd.h"
#include "project/Cond.h"
#include "project/Globals.h"
#include "project/Move.h"

// Indexed directly by the status number, so the row order must follow the kStatus constants. The
// maxima of the one-byte rows stay below 128 because conditions compare these statuses as signed
// 8-bit values, where a larger one would turn negative.
const cStatusInfo g_CharaStatusTable[kCharaStatusCount] = {
    {4, -kValueLimit, kValueLimit}, // character variable
    {4, 0, kValueLimit},            // HP (held by its maximum through ChangeHp)
    {4, 0, kValueLimit},            // SP
    {4, 0, kValueLimit},            // maximum HP
    {4, 0, kValueLimit},            // maximum SP
    {1, 0, 99},                     // character ID
    {4, -kCoordLimit, kCoordLimit}, // X
    {4, -kCoordLimit, kCoordLimit}, // Y
    {1, 0, 7},                      // Z (drawing layer)
    {2, 0, 119},                    // mark number
    {1, 0, 40},                     // sight range (half blocks)
    {4, -kValueLimit, kValueLimit}, // body-attack power
    {1, -20, 20},                   // body-attack impact
    {4, 0, kValueLimit},            // defence
    {1, 0, 20},                     // impact resistance
    {2, 0, 200},                    // stopping ease
    {4, -kValueLimit, kValueLimit}, // score for defeating it
};

// Indexed by the kSys constants in the order of SystemStoreOf. The 99 bounds counted lives only:
// ApplySystemValue leaves infinite lives alone before it gets to this row.
const cStatusInfo g_SystemValueTable[kSystemValueCount] = {
    {4, 0, 999},                    // remaining time
    {4, -480, 480},                 // horizontal auto-scroll speed
    {4, -480, 480},                 // vertical auto-scroll speed
    {4, 0, kValueLimit},            // score
    {4, 0, 99},                     // lives
};

namespace
{
constexpr int kCompatInfiniteLives = 28;     // remaining lives while infinite read as 0, as up to 8.18
constexpr int kCompatGiantFlyingChange = 31; // no scale-change grace, as up to 8.29
constexpr int kScaleGrace = 2;               // sub-steps a squeeze is survived after a scale change
constexpr int kReadInfiniteLives = 100;

// Values of parameter 1 of Status2Command when its subject is a character. For the system subject
// the same parameter picks the scroll axis instead, 0 horizontal and 1 vertical.
enum
{
    kFlagVanish = 0,
    kFlagTransparent = 1,
    kFlagDirFixed = 2,
    kFlagFlying = 3,
    kFlagInvincible = 4,
    kFlagGiant = 5,
    kFlagScrollSync = 6,
};

int Param(const cEdCmd& cmd, int i)
{
    // A parameter past the end of the list reads as 0, so a command with a shorter list behaves as
    // if the rest were zeros.
    return i < cmd.m_vParams.Size() ? cmd.m_vParams.At(i) : 0;
}

int64_t Bound(int64_t v, int64_t lo, int64_t hi)
{
    // When lo is greater than hi the result is lo, since the lower bound is applied last.
    return std::max(lo, std::min(v, hi));
}

// The operator on 64-bit values; bDone false when nothing is to change.
int64_t Operate(int64_t v, int64_t w, int nOp, bool& bDone)
{
    bDone = true;
    // Both operands come from 32-bit or narrower values, so no sum or product can overflow here,
    // nor can the lowest int32 divided by -1. Division truncates toward zero and the remainder
    // takes the sign of v: -7 / 2 gives -3 and -7 % 3 gives -1.
    switch (nOp) {
    case kOpSet: return w;
    case kOpAdd: return v + w;
    case kOpSub: return v - w;
    case kOpMul: return v * w;
    case kOpDiv:
        // A zero divisor leaves the loop of cases with bDone false, so the target keeps its value,
        // as it does with an unknown operator.
        if (w == 0)
            break;
        return v / w;
    case kOpMod:
        if (w == 0)
            break;
        return v % w;
    // The target is the percentage and the operand the base: v = 20 with w = 50 gives 10. Both are
    // brought into the int32 range that PercentOf takes.
    case kOpPercent: return PercentOf(static_cast<int32_t>(Bound(w, INT32_MIN, INT32_MAX)),
                                      static_cast<int32_t>(Bound(v, INT32_MIN, INT32_MAX)));
    default: break;
    }
    bDone = false;
    return v;
}

// Bounds the result before narrowing it to the type of the target, so a byte field with the range
// -20 to 20 that gets 15 + 10 ends at 20. The return value is the unbounded result, 25 here. When
// the operator does nothing the target is not bounded either.
template <class T>
int64_t ApplyOperatorT(T& v, int32_t w, int nOp, int32_t lo, int32_t hi)
{
    bool bDone = false;
    const int64_t r = Operate(v, w, nOp, bDone);
    if (bDone)
        v = static_cast<T>(Bound(r, lo, hi));
    return r;
}

cStageScene& Scene()
{
    // There is no null test, so callers need a live stage scene; VariableList tests the pointer
    // itself.
    return *g_pStageScene;
}

// The scroll speed value and its axis of system value 1 or 2.
void RearmAxisOf(int nIndex)
{
    // An axis is given automatic scrolling only while its kind is 1. Any other index does nothing,
    // which lets ApplySystemValue call this after each write.
    if (nIndex == kSysScrollX)
        Scene().m_axisX.SetAutoScroll(g_Stage.m_nScrollKindX == 1, g_Stage.m_nAutoSpeedX);
    else if (nIndex == kSysScrollY)
        Scene().m_axisY.SetAutoScroll(g_Stage.m_nScrollKindY == 1, g_Stage.m_nAutoSpeedY);
}

int32_t* SystemStoreOf(int nIndex)
{
    // The pointer leads to the live value, so a write takes effect at once, but a new scroll speed
    // reaches its axis only through RearmAxisOf. An unknown index gives null, which callers use as
    // their range check.
    switch (nIndex) {
    case kSysTime: return &Scene().m_nTimeLeft;
    case kSysScrollX: return &g_Stage.m_nAutoSpeedX;
    case kSysScrollY: return &g_Stage.m_nAutoSpeedY;
    case kSysScore: return &g_StorySave.m_nScore;
    case kSysLives: return &g_StorySave.m_nLives;
    default: return nullptr;
    }
}

// The box-centre coordinate of the character on screen in the kind, relative to itself for the
// relative kind (so that writing it back leaves the character where it is).
int32_t CurrentCoord(const cCharaObj& chara, int bVertical, int nKind)
{
    // Stays 0 when the kind is unknown and GetCoord writes nothing. For the relative kind the
    // character is measured against itself, which gives 0 too.
    int32_t v = 0;
    if (bVertical)
        GetCoordY(v, &chara, nKind, &chara);
    else
        GetCoordX(v, &chara, nKind, &chara);
    return v;
}

void WarpTo(int32_t nValue, cCharaObj& chara, int nKind, int bVertical)
{
    // Relies on the coordinate kinds being consecutive from kCoordRelative to kCoordScreen;
    // another kind moves nothing.
    if (nKind < kCoordRelative || nKind > kCoordScreen)
        return;
    const int32_t v = static_cast<int32_t>(Bound(nValue, -kCoordLimit, kCoordLimit));
    // The move is done by building a temporary warp command and running it, so the character is
    // placed by the same code as with an ordinary warp. Only the axis asked for is enabled. The
    // whole distance goes into the dot fields, with the coarser target fields at 0 and mirroring
    // off.
    cEdCmd cmd;
    cmd.m_spMove = boost::make_shared<cEdMove>();
    cEdMove& move = *cmd.m_spMove;
    move.m_byPosMode = 5; // "目標座標で指定"
    move.m_bUseTargetX = bVertical ? 0 : 1;
    move.m_bUseTargetY = bVertical ? 1 : 0;
    move.m_bMirrorX = 0;
    move.m_bMirrorY = 0;
    move.m_sTargetX = 0;
    move.m_sTargetY = 0;
    // A relative value is passed on as it is, while the stage and screen kinds are lowered by 16
    // dots: 100 stays 100 for the relative kind and becomes 84 for the others.
    const int32_t dots = nKind == kCoordRelative ? v : v - 16;
    if (bVertical)
        move.m_sTargetYDot = static_cast<int16_t>(dots);
    else
        move.m_sTargetXDot = static_cast<int16_t>(dots);
    move.m_byTargetCoord = static_cast<uint8_t>(nKind);
    WarpCommand(chara, cmd, 0);
}

// Gives 1 when the coordinate was written and 0 when the character is missing, the kind is unknown
// or a relative coordinate has no actor to be measured from. On 0 the output keeps its old value,
// so callers must set it first or test the result.
int GetCoord(int32_t& out, const cCharaObj* lpChara, int nKind, const cCharaObj* lpActor, int bVertical)
{
    if (!lpChara)
        return 0;
    const int c = bVertical ? lpChara->ScreenCentreY() : lpChara->ScreenCentreX();
    switch (nKind) {
    case kCoordRelative:
        if (!lpActor)
            return 0;
        out = c - (bVertical ? lpActor->ScreenCentreY() : lpActor->ScreenCentreX());
        return 1;
    case kCoordStage: {
        const cScrollAxis& axis = bVertical ? Scene().m_axisY : Scene().m_axisX;
        // Adds the scroll position to the screen position and takes off the margin of the grid at
        // 32 dots per unit. With a position of 640, a centre of 100 and a margin of 5 this is 640
        // + 100 - 160 = 580.
        out = TruncToInt(axis.m_dPos + c - axis.m_nMargin * 32.0);
        return 1;
    }
    case kCoordScreen:
        out = c;
        return 1;
    default:
        return 0;
    }
}

// The store of a character status other than HP, SP, X and Y (statuses 0 and 3 to 16).
struct cStatusRef
{
    // StatusStore sets one of the pointers, by the type of the field, and the width from the
    // table. The pointers lead into the character, so a reference must be used up before the
    // character goes or its variable list is resized.
    int nWidth = 0;
    int32_t* lp32 = nullptr;
    int16_t* lp16 = nullptr;
    int8_t* lp8s = nullptr;
    uint8_t* lp8u = nullptr;

    int32_t Get() const
    {
        if (lp32) return *lp32;
        if (lp16) return *lp16;
        if (lp8s) return *lp8s;
        if (lp8u) return *lp8u;
        return 0;
    }
    void Apply(int32_t w, int nOp, int32_t lo, int32_t hi)
    {
        if (lp32) ApplyOperator(*lp32, w, nOp, lo, hi);
        else if (lp16) ApplyOperatorI16(*lp16, w, nOp, lo, hi);
        else if (lp8s) ApplyOperatorI8(*lp8s, w, nOp, lo, hi);
        else if (lp8u) ApplyOperatorT(*lp8u, w, nOp, lo, hi);
    }
    int Compare(int32_t b, int nCompare) const
    {
        // The width picks the comparison, and the narrow ones cut the operand down as well as the
        // status. See CompareI8.
        if (nWidth == 1) return CompareI8(Get(), b, nCompare);
        if (nWidth == 2) return CompareI16(Get(), b, nCompare);
        return CompareByOperator(Get(), b, static_cast<uint8_t>(nCompare));
    }
};

// False for HP, SP, X, Y, an index outside the table and a variable number outside the list.
bool StatusStore(cCharaObj& chara, int nStatus, int nVar, cStatusRef& ref)
{
    // Only finds the field and writes nothing to the character, which is why ReadCharaStatus may
    // use it on a const one.
    cEdChara& d = chara.m_Def;
    switch (nStatus) {
    case kStatusVar:
        if (nVar < 0 || nVar >= chara.m_vVars.Size())
            return false;
        ref.lp32 = &chara.m_vVars.At(nVar);
        break;
    case kStatusMaxHp: ref.lp32 = &d.m_nHp; break;
    case kStatusMaxSp: ref.lp32 = &d.m_nSp; break;
    case kStatusCharaId: ref.lp8u = &d.m_byCharaId; break;
    case kStatusZ: ref.lp8u = &d.m_byZ; break;
    case kStatusMark: ref.lp16 = &d.m_sMarkNo; break;
    case kStatusSight: ref.lp8u = &d.m_byViewRange; break;
    case kStatusPower: ref.lp32 = &d.m_nBodyPower; break;
    case kStatusImpact: ref.lp8s = &d.m_cBodyImpact; break;
    case kStatusDefence: ref.lp32 = &d.m_nDefence; break;
    case kStatusImpactResist: ref.lp8u = &d.m_byImpactResist; break;
    case kStatusStopEase: ref.lp16 = &d.m_sStopEase; break;
    case kStatusScore: ref.lp32 = &d.m_nScore; break;
    default: return false;
    }
    // Reached only for the statuses handled above, so the table index is in range without a test
    // of its own.
    ref.nWidth = g_CharaStatusTable[nStatus].nWidth;
    return true;
}

void AfterStatusWriteOf(cCharaObj& chara, int nStatus)
{
    // Brings the values derived from a status back in line after a write. Other statuses have
    // nothing derived here.
    switch (nStatus) {
    case kStatusMaxHp:
        // A lower maximum pulls the current value down with it, while a higher one does not refill
        // it: 80 HP become 50 when the maximum drops to 50, and stay 50 when it goes back to 100.
        chara.m_nHp = std::min(chara.m_nHp, chara.m_Def.m_nHp);
        break;
    case kStatusMaxSp:
        chara.m_nSp = std::min(chara.m_nSp, chara.m_Def.m_nSp);
        break;
    case kStatusSight:
        // The range is held in half blocks and the sight in dots, so a range of 10 gives 160. The
        // work surfaces are sized again after the sight has changed.
        chara.m_nSight = chara.m_Def.m_byViewRange * 16;
        ResizeWorkSurfaces(&g_SystemSurfaces[66], &g_SystemSurfaces[67]);
        break;
    case kStatusStopEase: {
        const double dSq = StepScaleSq();
        // The ease is in hundredths and is divided by the square of the step scale, as a
        // deceleration per sub-step needs: an ease of 100 at a squared scale of 4 gives 0.25. A
        // scale of 0 gives no deceleration instead of a division by zero.
        chara.m_dDecel = dSq != 0 ? chara.m_Def.m_sStopEase * 0.01 / dSq : 0.0;
        break;
    }
    default:
        break;
    }
}
} // namespace

void AfterStatusWrite(cCharaObj& chara, int nStatus)
{
    AfterStatusWriteOf(chara, nStatus);
}

int32_t* SystemValueStore(int nIndex)
{
    return SystemStoreOf(nIndex);
}

void RearmScrollAxis(int nIndex)
{
    RearmAxisOf(nIndex);
}

int32_t PercentOf(int32_t base, int32_t p)
{
    // Multiplies in 64 bits and rounds the magnitude, so halves go away from zero on both sides:
    // 50 percent of 5 is (250 + 50) / 100 = 3, and of -5 it is -3. A result outside int32 is held
    // at its limit.
    const int64_t prod = static_cast<int64_t>(base) * p;
    const int64_t mag = (prod < 0 ? -prod : prod);
    int64_t r = (mag + 50) / 100;
    if (prod < 0)
        r = -r;
    return static_cast<int32_t>(Bound(r, INT32_MIN, INT32_MAX));
}

void ClampInt(int32_t& v, int32_t lo, int32_t hi)
{
    v = std::max(lo, std::min(v, hi));
}

void ClampI8(int8_t& v, int8_t lo, int8_t hi)
{
    v = std::max(lo, std::min(v, hi));
}

int64_t ApplyOperator(int32_t& v, int32_t w, int nOp, int32_t lo, int32_t hi)
{
    return ApplyOperatorT(v, w, nOp, lo, hi);
}

int64_t ApplyOperatorI8(int8_t& v, int32_t w, int nOp, int32_t lo, int32_t hi)
{
    return ApplyOperatorT(v, w, nOp, lo, hi);
}

int64_t ApplyOperatorI16(int16_t& v, int32_t w, int nOp, int32_t lo, int32_t hi)
{
    return ApplyOperatorT(v, w, nOp, lo, hi);
}

int CompareI8(int32_t a, int32_t b, int nCompare)
{
    // An operator that does not fit a byte fails the comparison; the cast below would otherwise
    // turn 256 into operator 0.
    if (nCompare < 0 || nCompare > 255)
        return 0;
    // Both sides wrap to signed 8 bits before they are compared, so 300 counts as 44 and 200 as
    // -56.
    return CompareByOperator(static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<uint8_t>(nCompare));
}

int CompareI16(int32_t a, int32_t b, int nCompare)
{
    if (nCompare < 0 || nCompare > 255)
        return 0;
    return CompareByOperator(static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<uint8_t>(nCompare));
}

int ComparePercentI32(int32_t a, int32_t base, int32_t w, int bPercent, int nCompare, int32_t lo, int32_t hi)
{
    // With the percent flag the right side becomes w percent of the base, held within lo and hi: a
    // base of 300 and w = 50 compare a with 150. Without the flag w is compared as it is, with no
    // bounds applied.
    int32_t b = w;
    if (bPercent) {
        b = PercentOf(base, w);
        b = b >= lo ? std::min(b, hi) : lo;
    }
    if (nCompare < 0 || nCompare > 255)
        return 0;
    return CompareByOperator(a, b, static_cast<uint8_t>(nCompare));
}

int ComparePercentI16(int16_t a, int32_t base, int32_t w, int bPercent, int nCompare, int32_t lo, int32_t hi)
{
    int32_t b = w;
    if (bPercent) {
        b = PercentOf(base, w);
        b = b >= lo ? std::min(b, hi) : lo;
    }
    // The right side is narrowed to 16 bits there, and the operator range is tested there too.
    return CompareI16(a, b, nCompare);
}

int GetCoordX(int32_t& out, const cCharaObj* lpChara, int nKind, const cCharaObj* lpActor)
{
    return GetCoord(out, lpChara, nKind, lpActor, 0);
}

int GetCoordY(int32_t& out, const cCharaObj* lpChara, int nKind, const cCharaObj* lpActor)
{
    return GetCoord(out, lpChara, nKind, lpActor, 1);
}

void SetCharaCoordByWarp(int32_t nValue, cCharaObj& chara, int nKind)
{
    WarpTo(nValue, chara, nKind, 0);
}

void SetCharaCoordByWarpY(int32_t nValue, cCharaObj& chara, int nKind)
{
    WarpTo(nValue, chara, nKind, 1);
}

cVector<int32_t>* VariableList(int nScope)
{
    // Scope 0 is the common list kept in the story save, scope 1 the list of the current stage,
    // which is null while no stage scene exists. The caller gets the live list, so writes through
    // it last.
    if (nScope == 0)
        return &g_StorySave.m_vCommonVars;
    if (nScope == 1 && g_pStageScene)
        return &g_pStageScene->m_vStageVars;
    return nullptr;
}

cCharaObj* StatusOwner(cCharaObj& actor, int nWhose)
{
    // 0 is the actor itself and 1 upward its target slots, so 1 reads entry 0. The system subject
    // is not a character and has to be handled before this call. Callers test the result for null.
    if (nWhose == 0)
        return &actor;
    if (nWhose < 1 || nWhose > cCharaObj::kTargetCount || nWhose > actor.m_vTargets.Size())
        return nullptr;
    return actor.m_vTargets.At(nWhose - 1);
}

int32_t ReadSystemValue(int nIndex, int bTimeLimit)
{
    // With bTimeLimit set, a stage without a time limit reads as 0; conditions pass 0 and get the
    // stored time.
    if (nIndex == kSysTime)
        return bTimeLimit && Scene().m_bNoTimeLimit ? 0 : Scene().m_nTimeLeft;
    // Infinite lives are stored as a marker value that must not leak into calculations. They read
    // as 100, one more than the highest countable number, or as 0 under the compatibility setting.
    if (nIndex == kSysLives && g_StorySave.m_nLives == kInfiniteLivesValue)
        return g_SystemData.Compat(kCompatInfiniteLives) ? 0 : kReadInfiniteLives;
    const int32_t* lp = SystemValueStore(nIndex);
    return lp ? *lp : 0;
}

void ApplySystemValue(int nIndex, int32_t w, int nOp, int bPercent)
{
    // The null test also keeps an index outside the system values away from the table lookup
    // below.
    int32_t* lp = SystemValueStore(nIndex);
    if (!lp)
        return;
    // Infinite lives cannot be changed by an operation, since arithmetic on the marker would turn
    // it into an ordinary count.
    if (nIndex == kSysLives && *lp == kInfiniteLivesValue)
        return;
    // The percentage is taken of the current value before the operator runs: adding 10 percent to
    // a time of 200 adds 20 and gives 220.
    if (bPercent)
        w = PercentOf(*lp, w);
    const cStatusInfo& info = g_SystemValueTable[nIndex];
    ApplyOperator(*lp, w, nOp, info.nMin, info.nMax);
    RearmScrollAxis(nIndex);
}

int ReadCharaStatus(int32_t& out, const cCharaObj& chara, int nStatus, int nVar, int nCoordKind,
                    const cCharaObj* lpActor)
{
    switch (nStatus) {
    case kStatusHp: out = chara.m_nHp; return 1;
    case kStatusSp: out = chara.m_nSp; return 1;
    case kStatusX: return GetCoordX(out, &chara, nCoordKind, lpActor);
    case kStatusY: return GetCoordY(out, &chara, nCoordKind, lpActor);
    case kStatusSight:
        // The sight range exists only for a player-controlled character; for another one the read
        // fails and the output is left alone.
        if (!chara.IsPlayerControlled())
            return 0;
        break;
    default:
        break;
    }
    cStatusRef ref;
    if (!StatusStore(const_cast<cCharaObj&>(chara), nStatus, nVar, ref))
        return 0;
    out = ref.Get();
    return 1;
}

int ReadOperand(int32_t& out, cCharaObj& actor, int nKind, int32_t nConst, int32_t nRandA, int32_t nRandB, int nScope,
                int nVar, int nWhose, int nStatus, int nCoordKind)
{
    // Gives 0 when the operand cannot be read, and callers then drop the whole operation or
    // condition. nVar serves two kinds: the number in a common or stage list, and the character's
    // own variable when the operand is a status.
    switch (nKind) {
    case kOperandConst:
        out = nConst;
        return 1;
    case kOperandRandom:
        out = RandRange(nRandA, nRandB);
        return 1;
    case kOperandStatus: {
        if (nWhose == kWhoseSystem) {
            if (nStatus < 0 || nStatus >= kSystemValueCount)
                return 0;
            out = ReadSystemValue(nStatus, 1);
            return 1;
        }
        const cCharaObj* lpChara = StatusOwner(actor, nWhose);
        return lpChara ? ReadCharaStatus(out, *lpChara, nStatus, nVar, nCoordKind, &actor) : 0;
    }
    case kOperandVariable: {
        const cVector<int32_t>* lpVars = VariableList(nScope);
        // A missing list or a number outside it counts as 0 and still succeeds, unlike a missing
        // character, which makes the read fail.
        out = lpVars && nVar >= 0 && nVar < lpVars->Size() ? lpVars->At(nVar) : 0;
        return 1;
    }
    default:
        return 0;
    }
}

int ExecStatusOperation(cCharaObj& actor, cEdCmd& cmd, int)
{
    int32_t w = 0;
    // The right side is resolved before the left is looked at: parameter 6 is its kind, 7 to 13
    // its details and 19 its coordinate kind. The result is 0 on each path, whether or not
    // something changed.
    if (!ReadOperand(w, actor, Param(cmd, 6), Param(cmd, 7), Param(cmd, 8), Param(cmd, 9), Param(cmd, 10),
                     Param(cmd, 11), Param(cmd, 12), Param(cmd, 13), Param(cmd, 19)))
        return 0;
    const int nOp = Param(cmd, 5);
    const int bPercent = Param(cmd, 14);
    const int nLeftKind = Param(cmd, 0);
    if (nLeftKind == 1) {
        cVector<int32_t>* lpVars = VariableList(Param(cmd, 1));
        const int n = Param(cmd, 2);
        if (!lpVars || n < 0 || n >= lpVars->Size())
            return 0;
        int32_t& v = lpVars->At(n);
        // The percentage refers to the variable's own value before the change.
        if (bPercent)
            w = PercentOf(v, w);
        ApplyOperator(v, w, nOp, -kValueLimit, kValueLimit);
        return 0;
    }
    if (nLeftKind != 0)
        return 0;
    const int nWhose = Param(cmd, 3);
    const int nStatus = Param(cmd, 4);
    if (nWhose == kWhoseSystem) {
        ApplySystemValue(nStatus, w, nOp, bPercent);
        return 0;
    }
    cCharaObj* lpChara = StatusOwner(actor, nWhose);
    if (!lpChara)
        return 0;
    cCharaObj& chara = *lpChara;
    // With parameter 17 set, an invincible character is left out of the operation, whatever the
    // status.
    if (Param(cmd, 17) && chara.m_Def.m_byInvincible != 0)
        return 0;
    switch (nStatus) {
    case kStatusHp:
    case kStatusSp: {
        const bool bHp = nStatus == kStatusHp;
        const int32_t nCur = bHp ? chara.m_nHp : chara.m_nSp;
        const int32_t nMax = bHp ? chara.m_Def.m_nHp : chara.m_Def.m_nSp;
        // HP and SP choose their percent base here instead of by the general percent flag: 0 takes
        // the operand as it is, 1 takes it of the maximum, 2 of the current value.
        switch (Param(cmd, 15)) {
        case 0: break;
        case 1: w = PercentOf(nMax, w); break;
        case 2: w = PercentOf(nCur, w); break;
        default: return 0;
        }
        // The operator runs on a copy and only the difference is handed on, so ChangeHp and
        // ChangeSp make the actual change. With 80 of 200 HP, subtracting 25 percent of the
        // maximum gives w = 50, v = 30 and a change of -50.
        int32_t v = nCur;
        ApplyOperator(v, w, nOp, 0, kValueLimit);
        const int64_t d = static_cast<int64_t>(v) - nCur;
        const int nDelta = static_cast<int>(Bound(d, INT32_MIN, INT32_MAX));
        if (bHp)
            chara.ChangeHp(nDelta, 1, Param(cmd, 16));
        else
            chara.ChangeSp(nDelta, Param(cmd, 16));
        break;
    }
    case kStatusX:
    case kStatusY: {
        const int bVertical = nStatus == kStatusY;
        const int nKind = Param(cmd, 18);
        // For the relative kind this starts at 0, so adding 32 moves the character by 32 dots,
        // while a percentage or a multiplication has only 0 to work on.
        int32_t v = CurrentCoord(chara, bVertical, nKind);
        if (bPercent)
            w = PercentOf(v, w);
        ApplyOperator(v, w, nOp, -kCoordLimit, kCoordLimit);
        WarpTo(v, chara, nKind, bVertical);
        break;
    }
    default: {
        if (nStatus == kStatusSight && !chara.IsPlayerControlled())
            return 0;
        cStatusRef ref;
        if (!StatusStore(chara, nStatus, Param(cmd, 2), ref))
            return 0;
        if (bPercent)
            w = PercentOf(ref.Get(), w);
        // The lookup comes after StatusStore has accepted the status, which keeps a bad number
        // from the command out of the table.
        const cStatusInfo& info = g_CharaStatusTable[nStatus];
        ref.Apply(w, nOp, info.nMin, info.nMax);
        AfterStatusWrite(chara, nStatus);
        break;
    }
    }
    // Lowering the maximum can bring HP to 0 as well through AfterStatusWrite, so both statuses
    // are tested, after the write. The flag is raised only when the character is not the one
    // running the command.
    if ((nStatus == kStatusHp || nStatus == kStatusMaxHp) && &chara != &actor && chara.m_nHp < 1)
        Scene().m_bPendingDefeat = 1;
    return 0;
}

int Status2Command(cCharaObj& actor, cEdCmd& cmd, int)
{
    const int nWhose = Param(cmd, 0);
    const int nFlag = Param(cmd, 1);
    const int nValue = Param(cmd, 2);
    if (nWhose == kWhoseSystem) {
        if (nFlag == 0) {
            // The axis holds its own scroll setting, so the new kind has no effect on it until it
            // is rearmed.
            g_Stage.m_nScrollKindX = nValue;
            RearmScrollAxis(kSysScrollX);
        } else if (nFlag == 1) {
            g_Stage.m_nScrollKindY = nValue;
            RearmScrollAxis(kSysScrollY);
        }
        return 0;
    }
    // Unlike StatusOwner, a subject outside the target slots falls back to the actor; only an
    // empty or missing target slot ends the command.
    cCharaObj* lpChara = &actor;
    if (nWhose >= 1 && nWhose <= cCharaObj::kTargetCount) {
        lpChara = StatusOwner(actor, nWhose);
        if (!lpChara)
            return 0;
    }
    cCharaObj& chara = *lpChara;
    cEdChara& d = chara.m_Def;
    switch (nFlag) {
    case kFlagVanish:
        // A player-controlled character vanishes by losing its HP, another one by being marked as
        // removed. The object itself is not destroyed here, so the references to it stay usable
        // for the rest of the call.
        if (chara.IsPlayerControlled())
            chara.m_nHp = 0;
        else
            chara.m_bRemoved = 1;
        if (&chara != &actor)
            Scene().m_bPendingDefeat = 1;
        break;
    case kFlagTransparent: d.m_bTransparent = static_cast<uint8_t>(nValue); break;
    case kFlagDirFixed: d.m_bDirFixed = static_cast<uint8_t>(nValue); break;
    case kFlagInvincible: d.m_byInvincible = static_cast<uint8_t>(nValue); break;
    case kFlagScrollSync:
        // The setting is held both in the definition and in the character, and the two have to be
        // changed together.
        d.m_bScrollSync = static_cast<uint8_t>(nValue);
        chara.m_bScrollSync = nValue;
        break;
    case kFlagFlying:
        if (chara.IsPlayerControlled() && nValue >= 0 && nValue <= 3) {
            if (cPlayerChara* lpPlayer = g_Players.empty() ? nullptr : g_Players.At(0).get())
                lpPlayer->SetFlying(nValue, 1, Param(cmd, 3), Param(cmd, 4));
        }
        break;
    case kFlagGiant: {
        // Linear factors 1 to 10; another value would make a box of no size or beyond the grid.
        if (nValue < 1 || nValue > 10)
            break;
        // The old scale must be read before the change, because SetScale needs both. The grace is
        // started only by a real change of scale, so setting the same scale again does not renew
        // it.
        const int nOld = chara.DrawScale();
        if (!g_SystemData.Compat(kCompatGiantFlyingChange) && nValue != nOld)
            chara.m_nScaleTimer = kScaleGrace;
        chara.SetScale(nValue, nOld, 0);
        d.m_byGiant = static_cast<uint8_t>(nValue);
        if (chara.IsPlayerControlled()) {
            // The player's box views are rebuilt last, once the new scale is in place.
            if (cPlayerChara* lpPlayer = dynamic_cast<cPlayerChara*>(&chara))
                lpPlayer->RebuildBoxViews();
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

int CheckCondStatus(cCond& cond, cCharaObj& chara)
{
    // Gives 0 as soon as either side cannot be read, so such a condition is not met whatever its
    // operator, even "not equal".
    int32_t w = 0;
    if (!ReadOperand(w, chara, cond.m_byRightKind, cond.m_nValue, cond.m_nRandLow, cond.m_nRandHigh,
                     cond.m_byRightScope, cond.m_sRightNumber, cond.m_byRightSubject, cond.m_byRightItem,
                     cond.m_byRightCoord))
        return 0;
    // The resolved operand is kept in the condition itself. For a constant this changes nothing,
    // since ReadOperand returned that same field.
    cond.m_nValue = w;
    const int nCompare = cond.m_byCompare;
    const int bPercent = cond.m_byPercent;
    // Only HP and SP have a percent base, their maximum, and they use w directly. The other left
    // sides use b, which is 0 when the percent flag is set.
    const int32_t b = bPercent ? 0 : w;
    if (cond.m_byLeftKind == 1) {
        const cVector<int32_t>* lpVars = VariableList(cond.m_byLeftScope);
        const int n = cond.m_sNumber;
        if (!lpVars || n < 0 || n >= lpVars->Size())
            return 0;
        return CompareByOperator(lpVars->At(n), b, static_cast<uint8_t>(nCompare));
    }
    if (cond.m_byLeftKind != 0)
        return 0;
    const int nStatus = cond.m_byItem;
    if (cond.m_bySubject == kWhoseSystem) {
        if (nStatus >= kSystemValueCount)
            return 0;
        // Under the compatibility setting infinite lives meet no condition at all, instead of
        // being compared as 0.
        if (nStatus == kSysLives && g_StorySave.m_nLives == kInfiniteLivesValue
            && g_SystemData.Compat(kCompatInfiniteLives))
            return 0;
        return CompareByOperator(ReadSystemValue(nStatus, 0), b, static_cast<uint8_t>(nCompare));
    }
    cCharaObj* lpOwner = StatusOwner(chara, cond.m_bySubject);
    if (!lpOwner)
        return 0;
    cCharaObj& owner = *lpOwner;
    switch (nStatus) {
    case kStatusHp:
        return ComparePercentI32(owner.m_nHp, owner.m_Def.m_nHp, w, bPercent, nCompare, 0, kValueLimit);
    case kStatusSp:
        return ComparePercentI32(owner.m_nSp, owner.m_Def.m_nSp, w, bPercent, nCompare, 0, kValueLimit);
    case kStatusX:
    case kStatusY: {
        int32_t a = 0;
        // The checked character is the reference point for the relative kind, so a target 40 dots
        // to its right compares as 40.
        if (!ReadCharaStatus(a, owner, nStatus, 0, cond.m_byLeftCoord, &chara))
            return 0;
        return CompareByOperator(a, b, static_cast<uint8_t>(nCompare));
    }
    default: {
        if (nStatus == kStatusSight && !owner.IsPlayerControlled())
            return 0;
        cStatusRef ref;
        if (!StatusStore(owner, nStatus, cond.m_sNumber, ref))
            return 0;
        return ref.Compare(b, nCompare);
    }
    }
}
