/*
 * Decides whether the key, status and distance conditions of a flow hold, answering 1 or 0. Keys
 * are read from a pad's run lists, where run 0 is the newest and higher indexes lie further back
 * in time. For each key a cursor holds a run and how many frames it had lasted at the moment being
 * looked at. MatchKeySequence resets the cursors, then matches from the last condition to the
 * first, shifting them into the past between conditions. The status and distance checks instead
 * read a character, one of its targets or the stage.
 */
#include "game/objects/KeyConditions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/DataFile.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/scenes/PadState.h"
#include "game/scenes/StageScene.h"
#include "project/Cond.h"
#include "project/Flow.h"
#include "project/FlowKey.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatKeyCond = 6;      // key conditions, as up to 6.68
constexpr int kCompatWarpScroll = 21;  // warps during scrolling, as up to 7.81
constexpr uint32_t kLastOldReplayVersion = 781; // replays up to this version measure distances unrefreshed

constexpr int kDirKeyCount = 10;
constexpr int kKeyPressed = 1;         // "押"
constexpr int kKeyReleased = 2;        // "離"

enum
{
    kJudgeAll = 0,
    kJudgeAny = 1,
    kJudgeOne = 2,
};

const cVector<PadRun>* RunsOf(const cPadState& pad, int nKey)
{
    // Keys 0 to 9 are directions and the rest buttons, so key 12 reads button list 2.
    const cVector<cVector<PadRun>>& lists = nKey < kDirKeyCount ? pad.m_vDirRuns : pad.m_vButtonRuns;
    const int n = nKey < kDirKeyCount ? nKey : nKey - kDirKeyCount;
    return n < lists.Size() ? &lists.At(n) : nullptr;
}

// The run at the cursor, or null past a short list.
const PadRun* RunAt(const cPadState& pad, int nKey, int nRun)
{
    const cVector<PadRun>* lpRuns = RunsOf(pad, nKey);
    return lpRuns && nRun >= 0 && nRun < lpRuns->Size() ? &lpRuns->At(nRun) : nullptr;
}

// The last run a cursor may reach: 31, or the end of a shorter list.
int LastRun(const cPadState& pad, int nKey)
{
    const cVector<PadRun>* lpRuns = RunsOf(pad, nKey);
    const int n = lpRuns ? lpRuns->Size() : 0;
    return std::min(n, cPadState::kRunCount) - 1;
}

int KeyByte(const cEdFlowKey& cond, int nKey)
{
    return nKey < cond.m_bbKeys.Size() ? cond.m_bbKeys.At(nKey) : 0;
}

// Swaps the keys that differ by horizontal side; 0, 3, 4 and 9 map to themselves.
int MirrorKey(int nKey)
{
    switch (nKey) {
    case 1: return 2;
    case 2: return 1;
    case 5: return 7;
    case 7: return 5;
    case 6: return 8;
    case 8: return 6;
    default: return nKey;
    }
}

// d is how long the run had lasted at the cursor. The press limits are inclusive and apply to
// pressed keys alone; a released key needs just one frame. A cursor beyond the recorded runs has d
// at 0 or below, which fails the unlimited press and the release.
bool KeyEntryMatches(const PadRun* lpRun, int64_t d, int b, const cEdFlowKey& cond)
{
    if (!lpRun)
        return false;
    if (b == kKeyPressed)
        return lpRun->nState == 1 && (cond.m_bPressUnlimited ? d > 0 : d >= cond.m_sPressMin && d <= cond.m_sPressMax);
    if (b == kKeyReleased)
        return lpRun->nState == 0 && d > 0;
    return false;
}

// With no keys set there are no hits and no misses, so "all" passes while "any" and "one" fail.
int Judge(int nType, int nHits, int nMisses)
{
    switch (nType) {
    case kJudgeAll: return nMisses == 0 ? 1 : 0;
    case kJudgeAny: return nHits >= 1 ? 1 : 0;
    case kJudgeOne: return nHits == 1 ? 1 : 0;
    default: return 0;
    }
}

// 0 is the character itself and 1 upward its target slots; the result is null for an empty slot or
// an unknown number.
cCharaObj* Subject(cCharaObj& chara, int nSubject)
{
    if (nSubject == 0)
        return &chara;
    if (nSubject >= 1 && nSubject <= cCharaObj::kTargetCount)
        return chara.m_vTargets.At(nSubject - 1);
    return nullptr;
}

bool ReplayBeforeDistanceFix()
{
    return IsReplayPlaying() && g_FileDataVersion <= kLastOldReplayVersion;
}
} // namespace

void ResetKeyCursors(const cPadState& pad, cKeyCursors& cursors)
{
    for (int k = 0; k < cKeyCursors::kKeyCount; ++k) {
        const PadRun* lpRun = RunAt(pad, k, 0);
        cursors.anRun[k] = 0;
        cursors.anRemain[k] = lpRun ? lpRun->nFrames : 0;
    }
}

// Moves the cursors by t frames, negative into the past. With runs of 3 and 5 frames, a shift of
// -4 from the start gives 3 - 4 = -1, then run 1 with -1 + 5 = 4 frames left. The sum is held in
// 64 bits so that a large shift cannot overflow before the clamp.
void ShiftKeyCursors(const cPadState& pad, cKeyCursors& cursors, int t)
{
    for (int k = 0; k < cKeyCursors::kKeyCount; ++k) {
        int32_t& c = cursors.anRun[k];
        int64_t r = static_cast<int64_t>(cursors.anRemain[k]) + t;
        const int nLast = LastRun(pad, k);
        if (t <= 0) {
            while (r < 0 && c < nLast) {
                ++c;
                r += RunAt(pad, k, c)->nFrames;
            }
            // A remainder of 0 means the run had not begun yet, so the cursor belongs at the end
            // of the next older run. At the last run it stays 0.
            if (r == 0) {
                if (c < nLast) {
                    ++c;
                    r = RunAt(pad, k, c)->nFrames;
                } else {
                    r = 0;
                }
            }
        } else {
            // Going forward, the surplus over a run's length carries into the newer run: 5 of 5
            // frames shifted by 1 becomes frame 1 of the run before it in the list.
            while (c > 0 && RunAt(pad, k, c) && RunAt(pad, k, c)->nFrames < r) {
                r -= RunAt(pad, k, c)->nFrames;
                --c;
            }
        }
        cursors.anRemain[k] = static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
    }
}

// Besides the verdict, m receives how many frames the match reaches back, which the caller uses as
// its next shift. It keeps its old value when no key hits, and may be written even when the
// verdict is 0.
int MatchKeyCondition(const cPadState& pad, const cKeyCursors& cursors, const cEdFlowKey& cond, int bMirror, int& m)
{
    int nHits = 0;
    int nMisses = 0;
    for (int x = 0; x < cKeyCursors::kKeyCount; ++x) {
        const int b = KeyByte(cond, x);
        if (b == 0)
            continue;
        // The condition's key is mirrored, not the pad's, and just for directions in a front/back
        // condition.
        const int nKey = bMirror && cond.m_bFrontBack && x < kDirKeyCount ? MirrorKey(x) : x;
        const int32_t d = cursors.anRemain[nKey];
        if (!KeyEntryMatches(RunAt(pad, nKey, cursors.anRun[nKey]), d, b, cond)) {
            ++nMisses;
            continue;
        }
        switch (cond.m_byKeyJudge) {
        // With two keys held for 5 and 8 frames, "all" gives 5, the time both were down together,
        // and "any" gives 8. "One" takes the last hit, which is the sole hit whenever it passes.
        case kJudgeAll: m = nHits == 0 ? d : std::min(m, static_cast<int>(d)); break;
        case kJudgeAny: m = nHits == 0 ? d : std::max(m, static_cast<int>(d)); break;
        default: m = d; break;
        }
        ++nHits;
    }
    return Judge(cond.m_byKeyJudge, nHits, nMisses);
}

int MatchKeySequence(const cPadState& pad, cFlowInst& inst)
{
    const int n = inst.m_vKeys.Size();
    if (n == 0 || !inst.m_lpFlow)
        return 0;
    const cEdFlow& flow = *inst.m_lpFlow;
    const cCharaObj* lpActor = g_pStageScene->m_lpCurActor;
    // Mirrors when the acting character faces left; without an actor, nothing is mirrored.
    const int bMirror = lpActor && !lpActor->m_bRight ? 1 : 0;
    const int e = flow.m_byKeyEase;
    cKeyCursors cursors;
    ResetKeyCursors(pad, cursors);
    int m = 0;
    auto match = [&](int j, int& mm) { return MatchKeyCondition(pad, cursors, *inst.m_vKeys.At(j), bMirror, mm); };
    for (int j = n - 1;; --j) {
        if (j == n - 1) {
            if (!match(j, m))
                return 0;
            // While repeating, a held last condition is enough and the earlier ones are not looked
            // at again.
            if (flow.m_bKeyHoldRepeat && inst.m_bKeyRepeat)
                return 1;
        } else if (!match(j, m)) {
            // The previous condition should end right where the later one began. Otherwise the
            // ease value allows a gap: with 3, the cursors step back 1, 2, then 3 frames until it
            // matches, and with 0 the sequence fails at once.
            if (e == 0)
                return 0;
            int nMoves = 0;
            bool bMatched = false;
            while (nMoves < e) {
                ShiftKeyCursors(pad, cursors, -1);
                ++nMoves;
                if (match(j, m)) {
                    bMatched = true;
                    break;
                }
            }
            if (!bMatched) {
                // No gap fitted, so the cursors return to where they started and go one frame
                // forward, letting the two conditions overlap by a frame.
                ShiftKeyCursors(pad, cursors, nMoves);
                ShiftKeyCursors(pad, cursors, 1);
                if (!match(j, m))
                    return 0;
                // One press may not serve this condition and the later one.
                int mCopy = m;
                if (!g_SystemData.Compat(kCompatKeyCond) && match(j + 1, mCopy))
                    return 0;
            }
        }
        if (j == 0)
            return 1;
        // Steps to just before this condition's keys began: with m = 5 on a 5-frame press, the
        // remainder reaches 0 and the cursor lands at the end of the preceding release.
        ShiftKeyCursors(pad, cursors, -m);
    }
}

// Tests the current state of the keys alone: durations, press limits and mirroring play no part.
int MatchKeysNow(const cPadState& pad, const cEdFlowKey& cond)
{
    int nHits = 0;
    int nMisses = 0;
    for (int x = 0; x < cKeyCursors::kKeyCount; ++x) {
        const int b = KeyByte(cond, x);
        if (b == 0)
            continue;
        const PadRun* lpRun = RunAt(pad, x, 0);
        const bool bHit = lpRun && ((b == kKeyPressed && lpRun->nState == 1) || (b == kKeyReleased && lpRun->nState == 0));
        if (!bHit) {
            ++nMisses;
            continue;
        }
        ++nHits;
        // One hit settles "any", while "one" must go on counting to notice a second.
        if (cond.m_byKeyJudge == kJudgeAny)
            break;
    }
    return Judge(cond.m_byKeyJudge, nHits, nMisses);
}

// The lowest pressed direction key wins. 0 also stands for no direction pressed, so callers cannot
// tell the two apart.
int CurrentDirection(const cPadState& pad)
{
    for (int k = 0; k < kDirKeyCount; ++k) {
        const PadRun* lpRun = RunAt(pad, k, 0);
        if (lpRun && lpRun->nState == 1)
            return k;
    }
    return 0;
}

// A player number out of range falls back to pad 0; null comes back only when there are no pads.
const cPadState* PadOf(int nPlayerNo)
{
    if (g_Pads.empty())
        return nullptr;
    return &g_Pads.At(nPlayerNo >= 0 && nPlayerNo < g_Pads.Size() ? nPlayerNo : 0);
}

int CheckCondStatus2(cCharaObj& chara, const cCond& cond)
{
    int32_t a = 0;
    // Subject 5 selects the stage's scroll kinds instead of a character.
    if (cond.m_bySubject == 5) {
        if (cond.m_byItem == 0)
            a = g_Stage.m_nScrollKindX;
        else if (cond.m_byItem == 1)
            a = g_Stage.m_nScrollKindY;
        else
            return 0;
    } else {
        const cCharaObj* lpSubject = Subject(chara, cond.m_bySubject);
        // A missing target fails the condition whatever the operator, "not equal" included.
        if (!lpSubject)
            return 0;
        const cEdChara& def = lpSubject->m_Def;
        switch (cond.m_byItem) {
        case 1: a = def.m_bTransparent; break;
        case 2: a = def.m_bDirFixed; break;
        case 3: a = def.m_byFlight; break;
        case 4: a = def.m_byInvincible; break;
        case 5: a = def.m_byGiant; break;
        case 6: a = def.m_bScrollSync; break;
        default: return 0;
        }
    }
    return CompareByOperator(a, cond.m_sNumber, cond.m_byCompare);
}

int CheckCondStatus3(cCharaObj& chara, const cCond& cond)
{
    if (cond.m_bySubject > cCharaObj::kTargetCount || cond.m_byCompare > 1)
        return 0;
    cCharaObj* lpSubject = Subject(chara, cond.m_bySubject);
    bool bState = false;
    // Item 4 asks whether the subject exists and is not dying, so a missing target is a valid
    // answer here: it gives 1 when the comparison is negated. The other items give 0 for a missing
    // target either way.
    if (cond.m_byItem == 4) {
        bState = cond.m_bySubject == 0 || (lpSubject && !lpSubject->m_bDying);
    } else {
        if (!lpSubject)
            return 0;
        const cCharaObj& s = *lpSubject;
        switch (cond.m_byItem) {
        case 0: bState = s.m_bRight == 0; break;
        case 1: bState = s.m_bRight == 1; break;
        // Standing means not flying and either riding or neither falling nor jumping.
        case 2: bState = !s.m_Def.m_byFlight && (s.m_bRiding || (!s.m_bFalling && !s.m_bJumping)); break;
        // Computer characters use their stored flag; others are tested afresh from their box.
        case 3: bState = s.m_nOperation == 1 ? s.m_bOnScreen != 0 : s.IsOnScreen(); break;
        default: return 0;
        }
    }
    return (cond.m_byCompare == 1 ? !bState : bState) ? 1 : 0;
}

int CheckCondDistance(cCharaObj& chara, const cCond& cond)
{
    const int nMode = cond.m_byDirection;
    if (nMode > 6 || cond.m_byCompare > 1)
        return 0;
    // Subject 0 means the player here, not the character itself as in the status checks.
    cCharaObj* lpOther = cond.m_bySubject == 0 ? ThePlayer() : Subject(chara, cond.m_bySubject);
    if (!lpOther)
        return 0;
    const cCharaObj& o = *lpOther;
    // The distance is in dots: a value of 3 with a right number of 8 gives 3 * 16 + 8 = 56.
    const int D = cond.m_nValue * 16 + cond.m_sRightNumber;
    chara.UpdateScreenRect();
    // The range tests below read the screen rectangles, so they must be current. The other
    // character's is left as last computed under the compatibility setting or in an old replay,
    // which keeps the outcome of those the same.
    if (!g_SystemData.Compat(kCompatWarpScroll) && !ReplayBeforeDistanceFix())
        lpOther->UpdateScreenRect();
    bool bInside = false;
    // Mode 6 is the straight-line distance between hit box centres, taken from positions and not
    // from the screen rectangles.
    if (nMode == 6) {
        const double dx = (chara.m_dX + chara.m_nW / 2) - (o.m_dX + o.m_nW / 2);
        const double dy = (chara.m_dY + chara.m_nH / 2) - (o.m_dY + o.m_nH / 2);
        bInside = std::sqrt(dx * dx + dy * dy) <= D;
    } else {
        const bool bVertical = nMode >= 3;
        // Modes 0 to 2 are horizontal and 3 to 5 vertical, so mode 4 is vertical with kind 1.
        const int nKind = nMode % 3; // 0 both sides, 1 front, 2 back
        const bool bRight = chara.m_bRight != 0;
        int nBefore = D;
        int nAfter = D;
        // One-sided kinds open the range on a single side chosen by facing: for kind 1 at D = 56,
        // facing right gives 0 before and 56 after, facing left the reverse.
        if (nKind == 1) {
            nBefore = bRight ? 0 : D;
            nAfter = bRight ? D : 0;
        } else if (nKind == 2) {
            nBefore = bRight ? D : 0;
            nAfter = bRight ? 0 : D;
        }
        if (bVertical)
            bInside = chara.OverlapsOnAxis(chara.m_rcScreen[1], chara.m_nImgH, o.m_rcScreen[1], o.m_rcScreen[3],
                                           o.m_nImgOffY, nBefore, nAfter, nKind == 0, 1, o);
        else
            bInside = chara.OverlapsOnAxis(chara.m_rcScreen[0], chara.m_nImgW, o.m_rcScreen[0], o.m_rcScreen[2],
                                           o.m_nImgOffX, nBefore, nAfter, nKind == 0, 0, o);
    }
    return (cond.m_byCompare == 0 ? bInside : !bInside) ? 1 : 0;
}
