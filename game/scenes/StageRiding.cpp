// Block characters ("ブロックキャラ") as moving solid blocks: the riding pass that pushes a character
// out of them, lets it land and ride, stops its head and reports crushes; the carry of a rider; and
// the player's pick-up of items. Positions in stage dots (y grows downward), speeds per sub-step.
// The carrier of a rider is always looked up by its number: triggers may change g_Charas.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/ItemObj.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/StepValues.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/BlockCharaIndex.h"
#include "game/scenes/PassTimes.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatBlockCharaImpact = 25; // upward impact against block characters, as up to 8.07
constexpr int kCompatBlockCharaFix = 26;    // position correction on block characters, as up to 8.16
constexpr int kCompatBlockCharaTouch = 34;  // contact of non-block characters with block characters, as up to 8.37
constexpr int kCompatCarrierFall = 39;      // carriers falling off blocks, as in 6.56 to 8.44

constexpr int kTriggerBlockCharaHit = 5;  // "ブロックキャラに当たった時"
constexpr int kTriggerOnBlockChara = 6;   // "ブロックキャラに乗っている時"
constexpr int kTriggerItemHit = 8;        // "アイテムに当たった時"
constexpr int kTriggerRiddenByPlayer = 16; // "主人公に乗られている時"
constexpr int kTriggerRiddenByChara = 17;  // "キャラに乗られている時"

constexpr int kTakeOnce = 0;
constexpr int kTakeRepeat = 1;
constexpr int kTakeNone = 2;

constexpr int kMaxFixSteps = 15;

cRideBox BoxOf(const cGameObj& obj)
{
    return {obj.m_dX, obj.m_dY, obj.m_dRight, obj.m_dBottom};
}

cRideBox PrevBoxOf(const cCharaObj& obj)
{
    return {obj.m_dPrevX, obj.m_dPrevY, obj.m_dPrevRight, obj.m_dPrevBottom};
}

bool Hits(const cNpcChara& c, double l, double t, double r, double b)
{
    return RideBoxesOverlap(BoxOf(c), {l, t, r, b});
}

// A block character for obj: flagged, appeared, not dying, not obj itself. The walks below test
// a candidate's box first: most candidates are near the box but not on it, and their box is on
// another line of their record than these flags.
bool IsBlockFor(const cNpcChara& c, const cGameObj& obj)
{
    return c.m_Def.m_bBlock && c.m_bAppeared && !c.m_bDying && static_cast<const cGameObj*>(&c) != &obj;
}

cNpcChara* FindByNo(int nNo)
{
    return g_BlockCharaIndex.FindByNo(nNo);
}

bool PlayerControlled(const cCharaObj& obj)
{
    return obj.m_nOperation == 0;
}

void ClearPlayerJumpLock()
{
    if (!g_Players.empty() && g_Players.At(0))
        g_Players.At(0)->m_bJumpLock = 0;
}

// The rider triggers on the carrier nNo with obj as partner; the carrier is looked up again after
// the first trigger.
void FireRiddenTriggers(int nNo, cCharaObj& obj)
{
    if (PlayerControlled(obj)) {
        if (cNpcChara* lpCarrier = FindByNo(nNo))
            lpCarrier->FireTrigger(kTriggerRiddenByPlayer, &obj, 0);
    }
    if (cNpcChara* lpCarrier = FindByNo(nNo))
        lpCarrier->FireTrigger(kTriggerRiddenByChara, &obj, 0);
}

// The head bump settings: speed of the block character above, pushed below it.
void ApplyHeadBump(cCharaObj& obj, double dY, double dVY)
{
    obj.m_dMoveVY = 0;
    obj.m_bAirborne = 1;
    obj.m_bJumping = 1;
    obj.m_bJumpBlocked = 1;
    if (!g_SystemData.Compat(kCompatBlockCharaImpact))
        obj.m_dPushY = 0;
    obj.m_dVY = dVY;
    obj.m_dY = dY;
    obj.ClampY(2);
}

// The broad phase of one riding pass. Every question the pass asks of the block characters only
// concerns those whose box overlaps a box q of the question; nothing the pass does moves a block
// character or changes g_Charas (its triggers only mark flows to start). So, taken once at the
// start of the pass, the block characters overlapping an area around the character, in list
// order, answer every question whose q lies inside the area exactly as the whole list does: a box
// overlapping q overlaps the area. The area is the character's box with a margin that holds the
// questions of a pass that moves nothing (the foot test reaches 5 dots below the box); a question
// outside it, after a push moved the character, takes the block characters overlapping its own q
// (or, with q not a box of numbers, walks the whole list).
constexpr double kNearMargin = 8; // dots around the character's box at the start of its pass

struct cNearBlocks
{
    cRideBox area;
    uint32_t nVersion = 0;
    cBlockCharaIndex::CharaPtrs v;
};
cNearBlocks s_Near;
bool s_bNearOn = false;
// The answer of a question outside the area, while a cBlocksFor holds it.
cBlockCharaIndex::CharaPtrs s_vOutside;
bool s_bOutsideHeld = false;

bool Inside(const cRideBox& q, const cRideBox& area)
{
    return area.l <= q.l && q.r <= area.r && area.t <= q.t && q.b <= area.b;
}

bool IsFiniteBox(const cRideBox& q)
{
    return std::isfinite(q.l) && std::isfinite(q.t) && std::isfinite(q.r) && std::isfinite(q.b) && q.l <= q.r &&
           q.t <= q.b;
}

// Takes the block characters near obj for the lifetime of the scope (the outermost scope only).
class cNearScope
{
public:
    explicit cNearScope(const cGameObj& obj)
    {
        if (s_bNearOn || !g_bRideNearBlocks)
            return;
        m_bOwner = true;
        s_Near.area = {obj.m_dX - kNearMargin, obj.m_dY - kNearMargin, obj.m_dRight + kNearMargin,
                       obj.m_dBottom + kNearMargin};
        s_Near.nVersion = g_nCharaListVersion;
        g_BlockCharaIndex.Near(s_Near.area.l, s_Near.area.t, s_Near.area.r, s_Near.area.b, s_Near.v);
        // The answers outside the area get the room of those inside it (the room the stage's
        // set-up reserved), so that the first of them makes no heap block in the play.
        s_vOutside.reserve(s_Near.v.capacity());
        s_bNearOn = true;
    }
    ~cNearScope()
    {
        if (m_bOwner)
            s_bNearOn = false;
    }
    cNearScope(const cNearScope&) = delete;
    cNearScope& operator=(const cNearScope&) = delete;

private:
    bool m_bOwner = false;
};

// The block characters to walk, in list order, for a question about the box q: every one whose
// box may overlap q.
class cBlocksFor
{
public:
    explicit cBlocksFor(const cRideBox& q)
    {
        if (s_bNearOn && s_Near.nVersion == g_nCharaListVersion && Inside(q, s_Near.area)) {
            m_lpList = &s_Near.v;
        } else if (s_bNearOn && !s_bOutsideHeld && IsFiniteBox(q)) {
            g_BlockCharaIndex.Near(q.l, q.t, q.r, q.b, s_vOutside);
            s_bOutsideHeld = m_bOutsideOwner = true;
            m_lpList = &s_vOutside;
        } else {
            m_lpAll = g_BlockCharaIndex.BlockCharas();
            m_lpList = m_lpAll.get();
        }
    }
    ~cBlocksFor()
    {
        if (m_bOutsideOwner)
            s_bOutsideHeld = false;
    }
    cBlocksFor(const cBlocksFor&) = delete;
    cBlocksFor& operator=(const cBlocksFor&) = delete;
    cBlockCharaIndex::CharaPtrs::const_iterator begin() const { return m_lpList->begin(); }
    cBlockCharaIndex::CharaPtrs::const_iterator end() const { return m_lpList->end(); }

private:
    std::shared_ptr<const cBlockCharaIndex::CharaPtrs> m_lpAll;
    const cBlockCharaIndex::CharaPtrs* m_lpList = nullptr;
    bool m_bOutsideOwner = false;
};

// The first block character in list order overlapping the box, or null.
cNpcChara* FirstBlockOver(const cCharaObj& obj, const cRideBox& box)
{
    for (cNpcChara* lpChara : cBlocksFor(box)) {
        if (RideBoxesOverlap(BoxOf(*lpChara), box) && IsBlockFor(*lpChara, obj))
            return lpChara;
    }
    return nullptr;
}

// Runs the test with obj's box moved to top y, then puts the box back.
template <class F> bool WithTopAt(cCharaObj& obj, double y, F test)
{
    const double dY = obj.m_dY, dBottom = obj.m_dBottom;
    obj.m_dBottom += y - obj.m_dY;
    obj.m_dY = y;
    const bool b = test();
    obj.m_dY = dY;
    obj.m_dBottom = dBottom;
    return b;
}
} // namespace

bool RideBoxesOverlap(const cRideBox& a, const cRideBox& b)
{
    return a.l <= b.r && b.l <= a.r && a.t <= b.b && b.t <= a.b;
}

void RideContactExtent(const cRideBox& a, const cRideBox& b, double& dW, double& dH)
{
    if (!RideBoxesOverlap(a, b)) {
        dW = dH = 0;
        return;
    }
    dW = (b.l > a.l && b.l <= a.r ? a.r - b.l : b.r - a.l) + 1;
    dH = (b.t > a.t && b.t <= a.b ? a.b - b.t : b.b - a.t) + 1;
}

int cStageScene::BlockCharaAtExcept(const cCharaObj& obj, NpcList&, int nExcept)
{
    if (obj.m_bFlying && obj.m_cBlockMode == 0)
        return 0;
    for (cNpcChara* lpChara : cBlocksFor(BoxOf(obj))) {
        if (RideBoxesOverlap(BoxOf(*lpChara), BoxOf(obj)) && IsBlockFor(*lpChara, obj) && lpChara->m_nNo != nExcept)
            return 1;
    }
    return 0;
}

int cStageScene::CarrierStillUnder(const cCharaObj& obj)
{
    const cNpcChara* lpCarrier = FindByNo(obj.m_nCarrierNo);
    return lpCarrier && IsBlockFor(*lpCarrier, obj) &&
                   Hits(*lpCarrier, obj.m_dX, obj.m_dBottom, obj.m_dRight, obj.m_dBottom + 5)
               ? 1
               : 0;
}

cNpcChara* cStageScene::BlockCharaUnder(const cCharaObj& obj)
{
    return FirstBlockOver(obj, {obj.m_dX, obj.m_dBottom, obj.m_dRight, obj.m_dBottom + 5});
}

int cStageScene::IsCrushedByBlockCharas(const cCharaObj& obj, const double adStart[4])
{
    if (obj.m_bFlying && obj.m_cBlockMode == 0)
        return 0;
    const cRideBox now = BoxOf(obj);
    const cRideBox start{adStart[0], adStart[1], adStart[2], adStart[3]};
    auto corners = [](const cRideBox& b, int i, double& x, double& y) {
        x = (i & 1) ? b.r : b.l;
        y = (i & 2) ? b.b - 1 : b.t;
    };
    // Every corner tested that is a number lies inside q (a corner that is not a number hits no
    // box; with q not a box of numbers, every block character is walked).
    const cRideBox q{std::min(std::min(now.l, now.r), std::min(start.l, start.r)),
                     std::min(std::min(now.t, now.b - 1), std::min(start.t, start.b - 1)),
                     std::max(std::max(now.l, now.r), std::max(start.l, start.r)),
                     std::max(std::max(now.t, now.b - 1), std::max(start.t, start.b - 1))};
    const cBlocksFor blocks(q);
    for (int i = 0; i < 4; ++i) {
        double x0, y0, x1, y1;
        corners(now, i, x0, y0);
        corners(start, i, x1, y1);
        bool bIn = false;
        for (cNpcChara* lpChara : blocks) {
            if ((Hits(*lpChara, x0, y0, x0, y0) || Hits(*lpChara, x1, y1, x1, y1)) && IsBlockFor(*lpChara, obj)) {
                bIn = true;
                break;
            }
        }
        if (!bIn)
            return 0;
    }
    return 1;
}

void cStageScene::PushOutOfBlockCharas(cCharaObj& obj, NpcList&, int bVertical)
{
    double a = -1, b = -1;
    int nA = 0, nB = 0;
    for (cNpcChara* lpChara : cBlocksFor(BoxOf(obj))) {
        cNpcChara& c = *lpChara;
        double w, h;
        RideContactExtent(BoxOf(obj), BoxOf(c), w, h);
        if (w == 0 || !IsBlockFor(c, obj))
            continue;
        if (bVertical) {
            if (Hits(c, obj.m_dX + 1, obj.m_dY, obj.m_dRight - 1, obj.m_dY)) {
                obj.m_bHitTop = 1;
                RideCandidateKeep(a, c.m_dBottom + 1, true);
            }
            if (Hits(c, obj.m_dX, obj.m_dBottom, obj.m_dRight, obj.m_dBottom)) {
                obj.m_bLanded = 1;
                RideCandidateKeep(b, c.m_dY - obj.m_nH, false);
            }
        } else {
            if (Hits(c, obj.m_dX, obj.m_dY + 1, obj.m_dX, obj.m_dBottom - 1)) {
                obj.m_bHitLeft = 1;
                if (RideCandidateKeep(a, c.m_dRight + 1, true))
                    nA = c.m_nNo;
            }
            if (Hits(c, obj.m_dRight, obj.m_dY, obj.m_dRight, obj.m_dBottom)) {
                obj.m_bHitRight = 1;
                if (RideCandidateKeep(b, c.m_dX - obj.m_nW, false))
                    nB = c.m_nNo;
            }
        }
    }
    if (bVertical) {
        for (double y : {a, b}) {
            if (y != -1) {
                obj.m_dY = y;
                obj.ClampY(2);
            }
        }
        return;
    }
    const struct
    {
        double x;
        int nNo;
    } pushes[] = {{a, nA}, {b, nB}};
    for (const auto& p : pushes) {
        if (p.x == -1)
            continue;
        if (!(obj.m_bRiding && p.nNo == obj.m_nCarrierNo))
            obj.m_bSidePushed = 1;
        obj.m_dX = p.x;
        obj.ClampX(2);
    }
}

int cStageScene::RidingPass(cCharaObj& obj, NpcList& charas)
{
    const cPassTimer timer(kPassCollision);
    if (obj.m_bFlying && obj.m_cBlockMode == 0)
        return 0;
    const cNearScope nearBlocks(obj);
    const double adStart[4] = {obj.m_dX, obj.m_dY, obj.m_dRight, obj.m_dBottom};
    double left = -1, right = -1, head = -1, land = -1;
    double leftV = 0, rightV = 0, headV = 0, landV = 0;
    int nLeftNo = 0, nRightNo = 0, nHeadNo = 0;
    bool bTouched = false;
    bool bLandedNow = false;
    const double dStep = StepScale();

    if (obj.m_bFlying) {
        for (cNpcChara* lpChara : cBlocksFor(BoxOf(obj))) {
            cNpcChara& c = *lpChara;
            double w, h;
            RideContactExtent(BoxOf(obj), BoxOf(c), w, h);
            if (w == 0 || !IsBlockFor(c, obj))
                continue;
            bTouched = true;
            if (w > h) {
                if (Hits(c, obj.m_dX + 1, obj.m_dY, obj.m_dRight - 1, obj.m_dY)) {
                    obj.m_bHitTop = 1;
                    if (RideCandidateKeep(head, c.m_dBottom + 1, true))
                        headV = c.m_dVY;
                }
                if (Hits(c, obj.m_dX + 1, obj.m_dBottom, obj.m_dRight - 1, obj.m_dBottom)) {
                    obj.m_bLanded = 1;
                    if (RideCandidateKeep(land, c.m_dY - obj.m_nH, false))
                        landV = c.m_dVY;
                }
            } else {
                if (Hits(c, obj.m_dX, obj.m_dY + 1, obj.m_dX, obj.m_dBottom - 1)) {
                    obj.m_bHitLeft = 1;
                    if (RideCandidateKeep(left, c.m_dRight + 1, true))
                        leftV = c.m_dVX;
                }
                if (Hits(c, obj.m_dRight, obj.m_dY + 1, obj.m_dRight, obj.m_dBottom - 1)) {
                    obj.m_bHitRight = 1;
                    if (RideCandidateKeep(right, c.m_dX - obj.m_nW, false))
                        rightV = c.m_dVX;
                }
            }
        }
        if (bTouched)
            obj.FireTriggerSimple(kTriggerBlockCharaHit);
        if (obj.m_cBlockMode == 2)
            return (left != -1 || right != -1 || head != -1 || land != -1) ? 2 : 0;
        // One side of the contacts (-1: none): the move along the side's axis stops; the object stands
        // against the block character, unless that moves away from the object while the object does
        // not move towards it: then the side's flag is cleared and the object is pushed out instead.
        // Left and head lie before the object on their axis, right and land after it: one rule,
        // mirrored by the sign. False when pushed out.
        auto resolveSide = [&](double dPos, double dV, bool bNear, bool bHorizontal, int32_t& bHitFlag) {
            if (dPos == -1)
                return true;
            (bHorizontal ? obj.m_dMoveVX : obj.m_dMoveVY) = 0;
            const double s = bNear ? 1 : -1;
            const double dObjV = bHorizontal ? obj.m_dVX : obj.m_dVY;
            if (s * dV >= 0 || s * dObjV < 0) {
                if (bHorizontal) {
                    obj.m_dX = dPos;
                    obj.m_bSidePushed = 1;
                    obj.ClampX(2);
                } else {
                    obj.m_dY = dPos;
                    obj.ClampY(2);
                }
                return true;
            }
            bHitFlag = 0;
            PushOutOfBlockCharas(obj, charas, bHorizontal ? 1 : 0);
            return false;
        };
        resolveSide(left, leftV, true, true, obj.m_bHitLeft);
        resolveSide(right, rightV, false, true, obj.m_bHitRight);
        resolveSide(head, headV, true, false, obj.m_bHitTop);
        if (!resolveSide(land, landV, false, false, obj.m_bLanded))
            return 0;
    } else {
        const int h = obj.m_nH;
        const cRideBox box = BoxOf(obj);
        const cRideBox upper{obj.m_dX, obj.m_dY, obj.m_dRight, obj.m_dY + h / 2};
        const cRideBox foot{obj.m_dX + 1, obj.m_dBottom - h / 3, obj.m_dRight - 1, obj.m_dBottom};
        const cRideBox prev = PrevBoxOf(obj);
        const bool bTouchCompat = g_SystemData.Compat(kCompatBlockCharaTouch) != 0;
        for (cNpcChara* lpChara : cBlocksFor(box)) {
            cNpcChara& c = *lpChara;
            const cRideBox cb = BoxOf(c);
            if (!RideBoxesOverlap(box, cb) || !IsBlockFor(c, obj))
                continue;
            bTouched = true;
            auto rightTest = [&]() {
                obj.m_bHitRight = 1;
                if (RideCandidateKeep(right, cb.l - obj.m_nW - 0.5, false))
                    nRightNo = c.m_nNo;
            };
            auto leftTest = [&]() {
                obj.m_bHitLeft = 1;
                if (RideCandidateKeep(left, cb.r + 1.5, true))
                    nLeftNo = c.m_nNo;
            };
            auto headRule = [&]() {
                if (c.m_dVY > 0)
                    obj.m_bHitTop = 1;
                if (RideCandidateKeep(head, cb.b + 1, true)) {
                    headV = c.m_dVY;
                    nHeadNo = c.m_nNo;
                }
                if (obj.m_bRiding && obj.m_dVY < 0)
                    obj.m_bLanded = 1;
            };
            auto landRule = [&]() {
                if (c.m_dVY < 0)
                    obj.m_bLanded = 1;
                const double v = cb.t - h;
                if (land != -1 && land <= v)
                    return;
                land = v;
                landV = c.m_dVY;
                obj.m_nCarrierNo = c.m_nNo;
                obj.m_rcCarrier[0] = cb.l;
                obj.m_rcCarrier[1] = cb.t;
                obj.m_rcCarrier[2] = cb.r;
                obj.m_rcCarrier[3] = cb.b;
            };
            auto sideRuleUpper = [&]() {
                const bool bRight = Hits(c, obj.m_dRight, obj.m_dY, obj.m_dRight, obj.m_dY + h / 2);
                const bool bLeft = Hits(c, obj.m_dX, obj.m_dY, obj.m_dX, obj.m_dY + h / 2);
                if (obj.m_dVX >= 0) {
                    if (bRight)
                        rightTest();
                    else if (bLeft)
                        leftTest();
                } else {
                    if (bLeft)
                        leftTest();
                    else if (bRight)
                        rightTest();
                }
            };
            double uw, uh;
            RideContactExtent(upper, cb, uw, uh);
            if (uw != 0) {
                double w1, w2, dummy;
                RideContactExtent({prev.l, obj.m_dY, prev.r, obj.m_dBottom}, PrevBoxOf(c), w1, dummy);
                RideContactExtent(prev, cb, w2, dummy);
                if (obj.m_dVY > 2 / dStep && w1 != 0 && prev.t < c.m_dPrevY &&
                    (bTouchCompat || prev.b < c.m_dPrevBottom))
                    landRule();
                else if (uw - uh > 0.4 / dStep && obj.m_dBottom > cb.b && (bTouchCompat || obj.m_dY > cb.t))
                    headRule();
                else if (w1 == 0 || !(prev.t > c.m_dPrevY) || w2 != 0)
                    sideRuleUpper();
                else
                    headRule();
            } else {
                double bw, bh;
                RideContactExtent(box, cb, bw, bh);
                if (bw < bh) {
                    if (Hits(c, obj.m_dRight, obj.m_dY, obj.m_dRight, obj.m_dBottom))
                        rightTest();
                    if (Hits(c, obj.m_dX, obj.m_dY, obj.m_dX, obj.m_dBottom))
                        leftTest();
                } else if (RideBoxesOverlap(foot, cb)) {
                    landRule();
                }
            }
        }

        // Resolution.
        if (head == -1 || land != -1) {
            if (left != -1 && right != -1 && land == -1) {
                if (cNpcChara* lpAbove = FirstBlockOver(obj, upper)) {
                    if (lpAbove->m_dVY > 0)
                        obj.m_bHitTop = 1;
                    head = lpAbove->m_dBottom + 1;
                    ApplyHeadBump(obj, head, lpAbove->m_dVY);
                }
                obj.m_bHitLeft = obj.m_bHitRight = 0;
                left = right = -1;
            }
            if (land != -1 && !(left != -1 && right != -1)) {
                // Landing on a carrier moving down: not into a block (the present corner cells).
                if (landV > 0 && obj.HitsBlockAtCorners()) {
                    obj.m_bRiding = 0;
                    land = -1;
                }
                if (land != -1) {
                    obj.m_dMoveVY = 0;
                    bLandedNow = true;
                    if (!obj.m_bRiding) {
                        obj.m_bRiding = 1;
                        FireRiddenTriggers(obj.m_nCarrierNo, obj);
                    }
                    obj.m_dY = land;
                    obj.ClampY(2);
                    obj.m_dVY = 0;
                    obj.m_bFalling = obj.m_bAirborne = obj.m_bJumping = 0;
                    obj.m_nGroundLoss = 0;
                    obj.m_bImpacted = 0;
                    if (PlayerControlled(obj))
                        ClearPlayerJumpLock();
                    else
                        obj.m_bJumpBlocked = 0;
                }
            }
        } else {
            if (headV < 0 && WithTopAt(obj, head, [&]() {
                    return obj.HitsBlockAtCorners() || BlockCharaAtExcept(obj, charas, nHeadNo);
                }))
                head = -1;
            if (head != -1) {
                ApplyHeadBump(obj, head, headV);
                BlockHitsY(obj);
            }
        }

        const struct
        {
            double x;
            int nNo;
        } pushes[] = {{left, nLeftNo}, {right, nRightNo}};
        for (const auto& p : pushes) {
            if (p.x == -1)
                continue;
            obj.m_dMoveVX = 0;
            if (!(obj.m_bRiding && p.nNo == obj.m_nCarrierNo))
                obj.m_bSidePushed = 1;
            obj.m_dX = p.x;
            obj.ClampX(2);
        }
        if (left != -1 && right != -1 && land == -1) {
            obj.m_dX = adStart[0];
            obj.ClampX(2);
            const cRideBox startUpper{adStart[0], adStart[1], adStart[2], adStart[1] + h / 2};
            if (cNpcChara* lpAbove = FirstBlockOver(obj, startUpper)) {
                if (lpAbove->m_dVY > 0)
                    obj.m_bHitTop = 1;
                head = lpAbove->m_dBottom + 1;
                ApplyHeadBump(obj, head, lpAbove->m_dVY);
                obj.m_bHitLeft = obj.m_bHitRight = 0;
            }
        }

        if (bTouched) {
            obj.FireTriggerSimple(kTriggerBlockCharaHit);
            if (obj.m_bRiding) {
                if (PlayerControlled(obj))
                    ClearPlayerJumpLock();
                obj.FireTriggerSimple(kTriggerOnBlockChara);
            }
        } else if (obj.m_bRiding) {
            if (PlayerControlled(obj))
                ClearPlayerJumpLock();
            obj.FireTriggerSimple(kTriggerBlockCharaHit);
            obj.FireTriggerSimple(kTriggerOnBlockChara);
        }
    }

    // Crush.
    if ((obj.m_bHitLeft && obj.m_bHitRight) || (obj.m_bHitTop && obj.m_bLanded) ||
        IsCrushedByBlockCharas(obj, adStart))
        return 2;

    // Back out of a block the push put the character into, 0.1 dot at a time.
    const bool bFixCompat = g_SystemData.Compat(kCompatBlockCharaFix) != 0;
    const bool abFix[4] = {bFixCompat ? obj.m_bHitLeft != 0 : left != -1, bFixCompat ? obj.m_bHitRight != 0 : right != -1,
                           bFixCompat ? obj.m_bHitTop != 0 : head != -1, bFixCompat ? obj.m_bLanded != 0 : land != -1};
    static constexpr double kFixStep[4] = {-0.1, 0.1, -0.1, 0.1}; // along x for the sides, y for head and feet
    for (int i = 0; i < 4; ++i) {
        for (int n = 0; abFix[i] && n < kMaxFixSteps && obj.HitsBlockAtCorners(); ++n) {
            if (i < 2) {
                obj.m_dX += kFixStep[i];
                obj.ClampX(2);
            } else {
                obj.m_dY += kFixStep[i];
                obj.ClampY(2);
            }
        }
    }

    // Riding upkeep.
    if (obj.m_bRiding && !bLandedNow) {
        if (obj.m_dPushY < 0) {
            obj.StopFall(1);
        } else if (CarrierStillUnder(obj)) {
            const cNpcChara* lpCarrier = FindByNo(obj.m_nCarrierNo);
            obj.m_rcCarrier[0] = lpCarrier->m_dX;
            obj.m_rcCarrier[1] = lpCarrier->m_dY;
            obj.m_rcCarrier[2] = lpCarrier->m_dRight;
            obj.m_rcCarrier[3] = lpCarrier->m_dBottom;
            obj.m_nGroundLoss = 0;
            obj.m_bImpacted = 0;
        } else if (cNpcChara* lpUnder = BlockCharaUnder(obj)) {
            obj.m_nCarrierNo = lpUnder->m_nNo;
            obj.m_rcCarrier[0] = lpUnder->m_dX;
            obj.m_rcCarrier[1] = lpUnder->m_dY;
            obj.m_rcCarrier[2] = lpUnder->m_dRight;
            obj.m_rcCarrier[3] = lpUnder->m_dBottom;
            obj.m_nGroundLoss = 0;
            obj.m_bImpacted = 0;
        } else {
            obj.StopFall(1);
        }
    }
    return 0;
}

int cStageScene::RiderTriggers(cCharaObj& obj, NpcList&)
{
    if (obj.m_bFlying)
        return 0;
    cNpcChara* lpCarrier = FindByNo(obj.m_nCarrierNo);
    if (!lpCarrier)
        return 0;
    obj.m_dVX += lpCarrier->m_dX - obj.m_rcCarrier[0];
    if (lpCarrier->m_bFlying || !g_SystemData.Compat(kCompatCarrierFall) || lpCarrier->m_bFalling)
        obj.m_dVY = lpCarrier->m_dY - obj.m_rcCarrier[1];
    FireRiddenTriggers(obj.m_nCarrierNo, obj);
    return 0;
}

int cStageScene::ItemPickups(cPlayerChara& player)
{
    const cPassTimer timer(kPassCollision);
    // Item commands and triggers may add or remove items: after either, the walk starts again from
    // the front, skipping the items already handled (by number), and the item in hand is found by
    // identity.
    auto listed = [](const cItemObj* lpItem) {
        for (auto it = g_Items.begin(); it != g_Items.end(); ++it) {
            if (it->get() == lpItem)
                return it;
        }
        return g_Items.end();
    };
    std::set<int32_t> handled;
    bool bRestart = true;
    while (bRestart) {
        bRestart = false;
        for (auto it = g_Items.begin(); it != g_Items.end(); ++it) {
            cItemObj* lpItem = it->get();
            const int nTake = lpItem->m_Item.m_byTakeType;
            const int32_t nNo = lpItem->m_nNo;
            if (!lpItem->m_bAppeared || lpItem->m_bHeld || nTake == kTakeNone || handled.count(nNo))
                continue;
            if (!RideBoxesOverlap({player.m_ItemBox.dLeft, player.m_ItemBox.dTop, player.m_ItemBox.dRight,
                                   player.m_ItemBox.dBottom},
                                  BoxOf(*lpItem))) {
                if (nTake == kTakeRepeat)
                    player.ForgetTouch(nNo);
                continue;
            }
            handled.insert(nNo);
            player.FireTriggerSimple(kTriggerItemHit);
            if (nTake == kTakeRepeat) {
                if (!player.NotTouching(nNo)) {
                    bRestart = true;
                    break;
                }
                player.m_lTouched.push_back(nNo);
            }
            if (listed(lpItem) == g_Items.end()) {
                bRestart = true;
                break;
            }
            const int r = ItemGetEffects(lpItem, *g_Players.At(0));
            if (nTake == kTakeOnce) {
                auto pos = listed(lpItem);
                if (pos != g_Items.end())
                    g_Items.Erase(pos);
            }
            if (r != 0)
                return r;
            bRestart = true;
            break;
        }
    }
    return 0;
}
