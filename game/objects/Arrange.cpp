/*
 * Edits command parameters from variables and flattens loops in command lists. A flow instance's
 * entries go one by one to ApplyArrangeEntry, which checks the kind, finds the parameter's range,
 * reads the variable, computes in 64 bits and stores the result through the kind's setter. Any
 * check that fails leaves the command untouched. The ranges of some parameters come from
 * g_ArrangeBounds, so InitArrangeBounds must run before the first entry is applied. Loop expansion
 * is independent of this and works on a whole command vector.
 */
#include "game/objects/Arrange.h"

#include <cmath>
#include <iterator>
#include <list>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/Cmd.h"
#include "project/CmdParamTable.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "project/Shot.h"

cArrangeBoundTables g_ArrangeBounds;

namespace
{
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

enum
{
    kVarCommon = 0,
    kVarStage = 1,
    kVarChara = 2,
};

constexpr int kCmdShot = 11;
constexpr int kCmdBlockSummon = 13;
constexpr int kCmdCharaSummon = 14;
constexpr int kCmdItemSummon = 15;
constexpr int kCmdGraphic = 26;
constexpr int kGraphicSpecialBmp = 4;
// Compared directly with m_byKind of an item command, so it does not include the offset that
// ApplyArrangeEntry adds.
constexpr int kItemCmdLoop = 24;

cArrangeBound BoundOf(const cShotParamDesc& desc)
{
    cArrangeBound bound;
    bound.nMin = desc.nMin;
    bound.nMax = desc.nMax;
    return bound;
}

// The variable of the entry, or false when its number is outside its list.
bool ReadVariable(int nKind, int nNo, const cCharaObj* lpActor, int64_t& f)
{
    const cVector<int32_t>* lpVars = nullptr;
    // Common and stage variables are numbered from 1, so number 0 is refused for them; character
    // variables start at 0. The number is used directly as the index in each list, so the last
    // valid one is Size() - 1. A missing stage scene or actor counts as having no variable.
    int nFirst = 1;
    switch (nKind) {
    case kVarCommon: lpVars = &g_StorySave.m_vCommonVars; break;
    case kVarStage: lpVars = g_pStageScene ? &g_pStageScene->m_vStageVars : nullptr; break;
    case kVarChara:
        lpVars = lpActor ? &lpActor->m_vVars : nullptr;
        nFirst = 0;
        break;
    default: break;
    }
    if (!lpVars || nNo < nFirst || nNo >= lpVars->Size())
        return false;
    f = lpVars->At(nNo);
    return true;
}

// The bounds of parameter nIndex of kind k for this command, or false when there are none.
bool ParamBounds(const cEdCmd& cmd, int k, int nIndex, int64_t& lo, int64_t& hi)
{
    const cCmdParamList& list = g_CmdParamTable.At(k);
    if (nIndex < 0 || nIndex >= list.Size())
        return false;
    // The kind's general range is the starting point; the cases below replace it where the range
    // depends on the shot's own settings.
    lo = list.At(nIndex).nMin;
    hi = list.At(nIndex).nMax;
    const cEdShot* lpShot = cmd.GetShot();
    // Maps the parameter index to one of the three formation columns, whose place differs by kind:
    // column 1 is index 3 for kinds 11 and 14, index 1 for kind 13 and index 2 for kind 15. It
    // stays -1 for parameters that do not depend on the formation.
    int nFormationPos = -1;
    if ((k == kCmdShot || k == kCmdCharaSummon) && nIndex >= 2 && nIndex <= 4)
        nFormationPos = nIndex - 2;
    else if (k == kCmdBlockSummon && nIndex <= 2)
        nFormationPos = nIndex;
    else if (k == kCmdItemSummon && nIndex >= 1 && nIndex <= 3)
        nFormationPos = nIndex - 1;
    if (k == kCmdShot && nIndex >= 15 && nIndex <= 17) {
        // Without a shot, or with a movement type outside the table, there is no range to hold the
        // result in, so the entry is dropped instead of using the general range.
        if (!lpShot || lpShot->m_byMoveType < 0 || lpShot->m_byMoveType >= kShotOrbitCount)
            return false;
        const cArrangeBound& bound = g_ArrangeBounds.aMove[lpShot->m_byMoveType][nIndex - 15];
        lo = bound.nMin;
        hi = bound.nMax;
    } else if (nFormationPos >= 0) {
        if (!lpShot || lpShot->m_byFormation >= kShotFormationCount)
            return false;
        const cArrangeBound& bound = g_ArrangeBounds.aFormation[lpShot->m_byFormation][nFormationPos];
        lo = bound.nMin;
        hi = bound.nMax;
    }
    return true;
}

int64_t RoundHalfAway(double v)
{
    return static_cast<int64_t>(std::round(v));
}
} // namespace

// Until this has run, each entry of the tables is 0 to 0, and every parameter that uses them would
// be forced to 0.
void InitArrangeBounds()
{
    for (int t = 0; t < kShotOrbitCount; ++t) {
        for (int i = 0; i < 3; ++i)
            g_ArrangeBounds.aMove[t][i] = BoundOf(g_ShotOrbitParams[t][i]);
    }
    for (int t = 0; t < kShotFormationCount; ++t) {
        for (int i = 0; i < 3; ++i)
            g_ArrangeBounds.aFormation[t][i] = BoundOf(g_ShotFormationParams[t][i]);
    }
}

void ApplyArrangeEntry(cEdCmd& cmd, const cVector<int32_t>& entry, const cCharaObj* lpActor)
{
    const int k = cmd.m_bySet == 0 ? cmd.m_byKind : cmd.m_byKind + kItemCmdKindOffset;
    // The range test comes before the table lookups because k indexes both tables. The getter is
    // needed as well as the setter, since the old value is read for every operator.
    if (entry.At(0) != k || k < 0 || k >= kCmdParamKindCount || !g_CmdParamSetters[k] || !g_CmdParamGetters[k])
        return;
    const int nIndex = entry.At(1);
    int64_t lo = 0;
    int64_t hi = 0;
    if (!ParamBounds(cmd, k, nIndex, lo, hi))
        return;
    int64_t f = 0;
    if (!ReadVariable(entry.At(3), entry.At(4), lpActor, f))
        return;
    int32_t nValue = 0;
    g_CmdParamGetters[k](&nValue, nIndex, cmd);
    int64_t v = nValue;
    bool bClamp = true;
    switch (entry.At(2)) {
    case kOpSet: v = f; break;
    case kOpAdd: v += f; break;
    case kOpSub: v -= f; break;
    case kOpMul: {
        // Both factors come from 32-bit values, so the 64-bit product cannot overflow. 100000 x
        // 100000 passes INT32_MAX and gives the upper bound; a product below INT32_MIN gives the
        // lower of the two bounds, which needs no further clamping.
        const int64_t p = v * f;
        if (p > INT32_MAX) {
            v = hi;
        } else if (p < INT32_MIN) {
            v = hi < lo ? hi : lo;
            bClamp = false;
        } else {
            v = p;
        }
        break;
    }
    // Division and remainder truncate toward zero: -7 and 2 give -3 and -1. With a zero variable
    // the old value is kept, though it is still clamped below.
    case kOpDiv:
        if (f != 0)
            v /= f;
        break;
    case kOpMod:
        if (f != 0)
            v %= f;
        break;
    // Takes f percent of the old value: 15 at 50 percent is 7.5 and becomes 8, and -15 becomes -8.
    case kOpPercent: v = RoundHalfAway(static_cast<double>(v) * static_cast<double>(f) * 0.01); break;
    default: break;
    }
    if (bClamp) {
        // The order matters if a table holds lo above hi: the result is then always hi.
        if (v < lo)
            v = lo;
        if (v > hi)
            v = hi;
    }
    // The parameter's fixed range does not know how many entries m_CharaBmps holds, so a number
    // past its end falls back to 1 after the clamp.
    if (k == kCmdGraphic && nIndex == 0 && cmd.m_vParams.At(0) == kGraphicSpecialBmp &&
        v >= g_Database.m_CharaBmps.Size())
        v = 1;
    g_CmdParamSetters[k](static_cast<int32_t>(v), nIndex, cmd);
}

void ApplyArrangeList(cEdCmd& cmd, const cList<cVector<int32_t>>& list, const cCharaObj* lpActor)
{
    // Each entry sees the result of those before it: add 5, then multiply by 2, turns 10 into 30,
    // while the reverse order gives 25, if the range allows both.
    for (const cVector<int32_t>& entry : list)
        ApplyArrangeEntry(cmd, entry, lpActor);
}

void ApplyPendingArranges(cEdCmd& cmd, const cCharaObj* lpActor, const cFlowInst* lpInst)
{
    // The entries are only read here; the instance still holds them afterwards.
    if (lpInst)
        ApplyArrangeList(cmd, lpInst->m_lArranges, lpActor);
}

namespace
{
bool IsLoop(const cEdCmd& cmd)
{
    return cmd.m_bySet == 0 ? cmd.m_byKind == kCmdLoop : cmd.m_byKind == kItemCmdLoop;
}
} // namespace

void UnrollLoopCommands(cVector<cEdCmd>& vCmd)
{
    bool bAny = false;
    for (const cEdCmd& cmd : vCmd)
        bAny = bAny || IsLoop(cmd);
    if (!bAny)
        return;
    // Expanded in a list so that each loop costs only the commands it adds; everything before the
    // current loop holds no loop any more, so the search goes on from there.
    std::list<cEdCmd> work(vCmd.begin(), vCmd.end());
    int64_t nSize = static_cast<int64_t>(work.size());
    auto it = work.begin();
    for (;;) {
        while (it != work.end() && !IsLoop(*it))
            ++it;
        if (it == work.end())
            break;
        // The first parameter is the number of repeats, the second the number of following
        // commands. For {loop 3 x 2, A, B, C} the block is A B, nAdded is (3 - 1) * 2 = 4, and the
        // list ends as A B A B A B C, 7 commands from 4. With R of 1 or less the block simply
        // stays once.
        const int64_t R = it->m_vParams.At(0);
        const int64_t N = it->m_vParams.At(1);
        auto first = std::next(it);
        auto last = first;
        int64_t nBlock = 0;
        while (nBlock < N && last != work.end()) {
            ++last;
            ++nBlock;
        }
        const int64_t nAdded = R > 1 ? (R - 1) * nBlock : 0;
        if (nAdded > 0 && nSize - 1 + nAdded <= kMaxUnrolledCmds) {
            // A separate copy, because the range from first to last grows with each insertion.
            // Inserting before last puts the repeats straight after the original block.
            const std::list<cEdCmd> block(first, last);
            for (int64_t r = 1; r < R; ++r)
                work.insert(last, block.begin(), block.end());
            nSize += nAdded;
        }
        // The search resumes at the first command of the block, so inner loops, including those in
        // the new copies, are expanded in turn.
        it = work.erase(it);
        --nSize;
    }
    vCmd.assign(work.begin(), work.end());
}
