// Block collisions of the stage in play: after each move along one axis a character is put back
// against the faces of the g_BlockGrid cells it ran into, gets its contact flags and fires the
// block triggers; blocks may kill on contact, act on the player standing on them (jump pad, no-jump
// floor, speed change, conveyor) and hand it their item. Positions are dots of the runtime grid;
// the cell of (x, y) is ((y >> 5) << the X axis's shift) + (x >> 5).
#include "game/scenes/StageScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include <emmintrin.h>

#include "game/app/GameGlobals.h"
#include "game/objects/FlowInst.h"
#include "game/objects/ItemObj.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/PassTimes.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatBlockRide = 7;          // standing on blocks, as up to 6.76
constexpr int kCompatBlockLeaveGravity = 23; // falling after leaving action or item blocks, as up to 7.92

constexpr int kTriggerBlock = 9;       // "ブロックに当たった時"
constexpr int kTriggerBlockSide = 10;  // "自分の左右にブロックが当たった時"
constexpr int kTriggerBlockLeft = 11;  // "自分の左にブロックが当たった時"
constexpr int kTriggerBlockRight = 12; // "自分の右にブロックが当たった時"

constexpr int kSoundJumpPad = 10;

enum
{
    kActionJump = 1,
    kActionNoJump = 2,
    kActionSpeed = 3,
    kActionLeft = 4,
    kActionRight = 5,
};

enum
{
    kHitNone = 0,
    kHitSolid = 1,
    kHitKillsPlayer = 2,
};

// Flying through blocks: no block collision at all.
bool PassesBlocks(const cCharaObj& obj)
{
    return obj.m_bFlying && obj.m_cBlockMode == 0;
}

bool FliesAndHits(const cCharaObj& obj)
{
    return obj.m_bFlying && obj.m_cBlockMode == 1;
}

// Flying in the mode "ON (ブロックに当たると即死)".
bool DiesOnBlocks(const cCharaObj& obj)
{
    return obj.m_bFlying && obj.m_cBlockMode == 2;
}

// The enlargement factor of the samples; a damaged 0 samples as 1.
int SampleScale(const cCharaObj& obj)
{
    return std::max<int>(obj.m_Def.m_byGiant, 1);
}

int HitValue(int nCell, int nGroup)
{
    if (nCell < 0 || nCell >= g_BlockGrid.Size())
        return kHitNone;
    return g_BlockHits.Test(nCell, nGroup);
}

// The answer of a cell whose record is asked (cBlockHitTable::Answer), out of line: it is rare,
// and inside the scans it would cost every scan the registers its call needs.
__attribute__((noinline)) int AskRecord(int nCell, int nGroup)
{
    return BlockHitTest(g_BlockGrid[static_cast<std::size_t>(nCell)], nGroup);
}

// The hit values of many cells in a row (the samples of one scan), kHitNone outside the grid.
class cHitValues
{
public:
    cHitValues() : m_lpCells(g_BlockHits.Cells()), m_nCells(g_BlockGrid.Size()) {}
    int operator()(int nCell, int nGroup) const
    {
        if (nCell < 0 || nCell >= m_nCells)
            return kHitNone;
        const cBlockHitTable::cCell c = m_lpCells[nCell];
        if (c.byType == cBlockHitTable::kAskRecord)
            return AskRecord(nCell, nGroup);
        return c.cNoHitGroup == nGroup ? 0 : c.byType;
    }
    // The cell's record is asked for its answer (it has conditions): asking again may differ.
    bool AsksRecord(int nCell) const
    {
        return nCell >= 0 && nCell < m_nCells && m_lpCells[nCell].byType == cBlockHitTable::kAskRecord;
    }

private:
    const cBlockHitTable::cCell* m_lpCells;
    int m_nCells;
};

int CellIndex(int x, int y)
{
    return ((y >> 5) << g_pStageScene->m_axisX.m_nShift) + (x >> 5);
}

// TruncToInt of a dot coordinate held in [0, nMax] (nMax >= 0), with one conversion in the common
// case: the converter gives INT32_MIN for NaN and for values outside the int32 range, which then
// go to the edge TruncToInt and the clamp would give them (NaN and the lowest values to 0).
int ClampedDot(double v, int nMax)
{
    int n = _mm_cvttsd_si32(_mm_set_sd(v));
    if (n == INT32_MIN)
        n = v > 0 ? nMax : 0;
    return std::clamp(n, 0, nMax);
}

// The cell a scan found and the hit value its samples gave it. The value is only final without
// bAsk: a cell whose record is asked (conditions) or that no sample asked must be asked through
// HitValue, as the callers of ScanBlockLine do (Settled).
struct cScanHit
{
    int nCell = 0;
    int nValue = kHitNone;
    bool bAsk = false;
};

// The block scans of one object (cStageScene::ScanBlockLine) on dots already held inside the
// runtime grid.
class cBlockScan
{
public:
    cBlockScan(const cStageScene& scene, const cCharaObj& obj)
        : m_nMaxX(std::max(scene.m_axisX.m_nOuter - 1, 0)), m_nMaxY(std::max(scene.m_axisY.m_nOuter - 1, 0)),
          m_obj(obj)
    {
    }

    int HoldX(double x) const { return ClampedDot(x, m_nMaxX); }
    int HoldY(double y) const { return ClampedDot(y, m_nMaxY); }

    // The segment (x1, y1) - (x2, y2) of held dots: a column when x1 == x2, else a row when
    // y1 == y2, else just the cell of (x1, y1).
    cScanHit Line(int x1, int y1, int x2, int y2) const
    {
        if (x1 == x2)
            return Column(x1, y1);
        if (y1 == y2)
            return Row(x1, x2, y1);
        cScanHit hit;
        hit.nCell = CellIndex(x1, y1);
        hit.bAsk = true;
        return hit;
    }

    // The hit value of the found cell, as HitValue of it gives.
    int Settled(const cScanHit& hit) const { return hit.bAsk ? HitValue(hit.nCell, m_obj.m_nGroup) : hit.nValue; }

    // Down from (x, y): the box's unscaled height apart, the strongest cell first met.
    cScanHit Column(int x, int y) const
    {
        const int nSamples = SampleScale(m_obj) + 1;
        const int nGroup = m_obj.m_nGroup;
        const int nStep = std::max(m_obj.m_nBaseH - 1, 1);
        const int nShift = g_pStageScene->m_axisX.m_nShift;
        const int nColumn = x >> 5;
        const cHitValues hitValue;
        const int nFirst = ((y >> 5) << nShift) + nColumn;
        int nBest = -1;
        int nBestValue = 0;
        for (int i = 0; i < nSamples; ++i) {
            const int nCell = ((y >> 5) << nShift) + nColumn;
            const int v = hitValue(nCell, nGroup);
            if (v > nBestValue) {
                nBestValue = v;
                nBest = nCell;
            }
            y = std::min(y + nStep, m_nMaxY);
        }
        return Found(hitValue, nBest, nBestValue, nFirst);
    }

    // Right from x1 on row y: the box's unscaled width apart, the strongest cell nearest the
    // middle of x1 and x2, the first met on ties.
    cScanHit Row(int x1, int x2, int y) const
    {
        const int nSamples = SampleScale(m_obj) + 1;
        const int nGroup = m_obj.m_nGroup;
        const int nStep = std::max(m_obj.m_nBaseW - 1, 1);
        const int nRow = (y >> 5) << g_pStageScene->m_axisX.m_nShift;
        const int nMid = (x1 + x2) >> 1;
        const cHitValues hitValue;
        const int nFirst = nRow + (x1 >> 5);
        int nBest = -1;
        int nBestValue = 0;
        int nBestDist = 0;
        int x = x1;
        for (int i = 0; i < nSamples; ++i) {
            const int nCell = nRow + (x >> 5);
            const int v = hitValue(nCell, nGroup);
            const int nDist = std::abs(x - nMid);
            if (v > nBestValue || (v == nBestValue && v > 0 && nDist < nBestDist)) {
                nBestValue = v;
                nBest = nCell;
                nBestDist = nDist;
            }
            x = std::min(x + nStep, m_nMaxX);
        }
        return Found(hitValue, nBest, nBestValue, nFirst);
    }

private:
    // The strongest cell, or the first sample when none hits (its value was 0 then).
    cScanHit Found(const cHitValues& hitValue, int nBest, int nBestValue, int nFirst) const
    {
        cScanHit hit;
        hit.nCell = nBest >= 0 ? nBest : nFirst;
        hit.nValue = nBest >= 0 ? nBestValue : kHitNone;
        hit.bAsk = hitValue.AsksRecord(hit.nCell);
        return hit;
    }

    int m_nMaxX;
    int m_nMaxY;
    const cCharaObj& m_obj;
};

// The cell's address for the standing-block members; null outside the grid.
const cEdBlock* CellPtr(int nCell)
{
    if (nCell < 0 || nCell >= g_BlockGrid.Size())
        return nullptr;
    return &g_BlockGrid.At(nCell);
}

// The side's own handling follows: the object meets a solid block.
constexpr int kContactSolid = -1;

// What the four side tests share: the cell the side's line meets and its hit value, and the result
// when the contact decides the pass by itself: 0 for an object passing through blocks (nCell -1)
// or no block, 2 for a kill block touched by the player or any block touched by a flyer that dies
// on blocks; otherwise kContactSolid.
struct cSideContact
{
    int nCell = -1;
    int nValue = kHitNone;
    int nResult = 0;
};

enum eBoxSide
{
    kSideLeft,
    kSideRight,
    kSideBelow,
    kSideAbove,
};

// The edges of the object's box held inside the grid, for the scans along its sides: a side is a
// column from the top edge down, the floor and the ceiling a row from the left edge. Valid while
// the object keeps its box (a contact that moves it, or runs its triggers, needs a new one).
class cBoxScan
{
public:
    cBoxScan(const cStageScene& scene, const cCharaObj& obj)
        : m_scan(scene, obj), m_obj(obj), m_nLeft(m_scan.HoldX(obj.m_dX)), m_nRight(m_scan.HoldX(obj.m_dRight)),
          m_nTop(m_scan.HoldY(obj.m_dY)), m_nBottom(m_scan.HoldY(obj.m_dBottom))
    {
    }

    template <eBoxSide side>
    cSideContact Contact() const
    {
        cSideContact c;
        if (PassesBlocks(m_obj))
            return c;
        cScanHit hit;
        if constexpr (side == kSideLeft)
            hit = m_scan.Column(m_nLeft, m_nTop);
        else if constexpr (side == kSideRight)
            hit = m_scan.Column(m_nRight, m_nTop);
        else if constexpr (side == kSideBelow)
            hit = m_scan.Line(m_nLeft, m_nBottom, m_nRight, m_nBottom);
        else
            hit = m_scan.Line(m_nLeft, m_nTop, m_nRight, m_nTop);
        c.nCell = hit.nCell;
        c.nValue = m_scan.Settled(hit);
        if (c.nValue == kHitKillsPlayer && m_obj.m_nOperation == 0)
            c.nResult = 2;
        else if (c.nValue == kHitNone)
            c.nResult = 0;
        else if (DiesOnBlocks(m_obj))
            c.nResult = 2;
        else
            c.nResult = kContactSolid;
        return c;
    }

private:
    cBlockScan m_scan;
    const cCharaObj& m_obj;
    int m_nLeft;
    int m_nRight;
    int m_nTop;
    int m_nBottom;
};

// The handling of a contact on one side (cStageScene::BlockHitLeft and the others): 0 or 2.
int HitLeft(cCharaObj& obj, const cSideContact& c)
{
    if (c.nResult != kContactSolid)
        return c.nResult;
    obj.m_bHitLeft = 1;
    obj.m_dPushX = 0;
    obj.m_dX += 32 - (TruncToInt(obj.m_dX) % 32);
    obj.ClampX(2);
    obj.m_nLastBlockSide = 0;
    obj.FireTriggerSimple(kTriggerBlock);
    obj.FireTriggerSimple(kTriggerBlockSide);
    obj.FireTriggerSimple(kTriggerBlockLeft);
    return 0;
}

int HitRight(cCharaObj& obj, const cSideContact& c)
{
    if (c.nResult != kContactSolid)
        return c.nResult;
    obj.m_bHitRight = 1;
    obj.m_dPushX = 0;
    obj.m_dX -= (TruncToInt(obj.m_dRight) % 32) + 1;
    obj.ClampX(2);
    obj.m_nLastBlockSide = 1;
    obj.FireTriggerSimple(kTriggerBlock);
    obj.FireTriggerSimple(kTriggerBlockSide);
    obj.FireTriggerSimple(kTriggerBlockRight);
    return 0;
}

// Without a contact (nCell -1 or no block) only the standing members, the ground-loss count and
// the falling flags change, nothing a scan reads.
int HitBelow(const cStageScene& scene, cCharaObj& obj, const cSideContact& c)
{
    if (c.nCell < 0)
        return 0;
    if (c.nValue == kHitNone) {
        // The ground is lost: the object falls once the fall delay has passed.
        obj.m_lpFootBlock = nullptr;
        ++obj.m_nGroundLoss;
        if (obj.m_nGroundLoss == FallDelay()) {
            if (obj.m_nOperation != 0) {
                obj.m_bFalling = 1;
            } else if (!obj.m_bRiding) {
                obj.m_bFalling = 1;
                if (cPlayerChara* lpPlayer = dynamic_cast<cPlayerChara*>(&obj))
                    lpPlayer->m_bJumpReady = 1;
            }
        }
        return 0;
    }
    obj.m_lpFootBlock = CellPtr(c.nCell);
    if (c.nValue == kHitKillsPlayer)
        obj.m_lpLandBlock = obj.m_lpFootBlock;
    if (c.nResult != kContactSolid)
        return c.nResult;
    if (obj.m_bFlying || obj.m_dVY >= 0 || g_SystemData.Compat(kCompatBlockRide)) {
        if (obj.m_nOperation == 0)
            obj.m_lpFootBlock = CellPtr(scene.FootBlockCell(obj));
        obj.m_lpLandBlock = obj.m_lpFootBlock;
        obj.m_nGroundLoss = 0;
        obj.OnBlockBelow();
    }
    return 0;
}

int HitAbove(cCharaObj& obj, const cSideContact& c)
{
    if (c.nResult != kContactSolid)
        return c.nResult;
    obj.OnBlockAbove();
    return 0;
}

template <eBoxSide side>
int HitSide(const cStageScene& scene, cCharaObj& obj, const cSideContact& c)
{
    if constexpr (side == kSideLeft)
        return HitLeft(obj, c);
    else if constexpr (side == kSideRight)
        return HitRight(obj, c);
    else if constexpr (side == kSideBelow)
        return HitBelow(scene, obj, c);
    else
        return HitAbove(obj, c);
}

// Two sides in turn, as two calls of their cStageScene::BlockHit functions: 2 when either kills.
// The second side is scanned on the first one's box unless the first was a solid contact, whose
// handling moves the object and runs its triggers.
template <eBoxSide first, eBoxSide second>
int HitSides(const cStageScene& scene, cCharaObj& obj)
{
    const cBoxScan box(scene, obj);
    const cSideContact c = box.Contact<first>();
    if (HitSide<first>(scene, obj, c) == 2)
        return 2;
    const cSideContact c2 =
        c.nResult == kContactSolid ? cBoxScan(scene, obj).Contact<second>() : box.Contact<second>();
    return HitSide<second>(scene, obj, c2) == 2 ? 2 : 0;
}
} // namespace

int cStageScene::ScanBlockLine(const cCharaObj& obj, double dX1, double dY1, double dX2, double dY2) const
{
    const cBlockScan scan(*this, obj);
    return scan.Line(scan.HoldX(dX1), scan.HoldY(dY1), scan.HoldX(dX2), scan.HoldY(dY2)).nCell;
}

int cStageScene::FootBlockCell(const cCharaObj& obj) const
{
    const int nMaxX = std::max(m_axisX.m_nOuter - 1, 0);
    const int nMaxY = std::max(m_axisY.m_nOuter - 1, 0);
    const int s = SampleScale(obj);
    const int nCount = (s % 2 != 0) ? s + 2 : s + 1;
    const int nStep = obj.m_nW / (nCount - 1);
    const int nLeft = TruncToInt(obj.m_dX);
    const int nRight = TruncToInt(obj.m_dRight);
    const int y = std::clamp(TruncToInt(obj.m_dBottom), 0, nMaxY);
    const int nMid = (nLeft + nRight) >> 1;
    const cHitValues hitValue;

    int nBest = -1;
    int nBestValue = -1;
    int nBestDist = 0;
    for (int i = 0; i < nCount; ++i) {
        const int x = std::clamp(i == nCount - 1 ? nRight : nLeft + nStep * i, 0, nMaxX);
        const int nCell = CellIndex(x, y);
        const int v = hitValue(nCell, obj.m_nGroup);
        const int nDist = std::abs(x - nMid);
        if (v > nBestValue || (v == nBestValue && nDist < nBestDist)) {
            nBestValue = v;
            nBest = nCell;
            nBestDist = nDist;
        }
    }
    return nBest;
}

int cStageScene::BlockCollideX(cCharaObj& obj)
{
    const cPassTimer timer(kPassCollision);
    if (PassesBlocks(obj))
        return 0;
    if (FliesAndHits(obj) || obj.m_dVX > 0)
        return HitSides<kSideRight, kSideLeft>(*this, obj);
    return HitSides<kSideLeft, kSideRight>(*this, obj);
}

int cStageScene::BlockSidesCheck(cCharaObj& obj)
{
    const cPassTimer timer(kPassCollision);
    if (PassesBlocks(obj))
        return 0;
    return HitSides<kSideRight, kSideLeft>(*this, obj);
}

int cStageScene::BlockHitLeft(cCharaObj& obj)
{
    return HitLeft(obj, cBoxScan(*this, obj).Contact<kSideLeft>());
}

int cStageScene::BlockHitRight(cCharaObj& obj)
{
    return HitRight(obj, cBoxScan(*this, obj).Contact<kSideRight>());
}

int cStageScene::BlockCollideY(cCharaObj& obj)
{
    const cPassTimer timer(kPassCollision);
    if (PassesBlocks(obj))
        return 0;
    obj.m_lpFootBlock = nullptr;
    if (FliesAndHits(obj) || obj.m_dVY > 0)
        return HitSides<kSideBelow, kSideAbove>(*this, obj);
    return HitSides<kSideAbove, kSideBelow>(*this, obj);
}

int cStageScene::BlockHitBelow(cCharaObj& obj)
{
    return HitBelow(*this, obj, cBoxScan(*this, obj).Contact<kSideBelow>());
}

int cStageScene::BlockHitAbove(cCharaObj& obj)
{
    return HitAbove(obj, cBoxScan(*this, obj).Contact<kSideAbove>());
}

int cStageScene::BlockHitsY(cCharaObj& obj, int* lpCeiling)
{
    const cPassTimer timer(kPassCollision);
    if (lpCeiling)
        *lpCeiling = 0;
    if (PassesBlocks(obj))
        return 0;
    const cBoxScan box(*this, obj);
    const cSideContact floor = box.Contact<kSideBelow>();
    const int nCell = floor.nCell;
    const int v = floor.nValue;
    if (v != kHitNone) {
        obj.m_lpFootBlock = CellPtr(nCell);
        if (v == kHitKillsPlayer) {
            obj.m_lpLandBlock = obj.m_lpFootBlock;
            if (obj.m_nOperation == 0)
                return 2;
        }
        if (DiesOnBlocks(obj))
            return 2;
        if (!(obj.m_bFlying || obj.m_dVY >= 0 || g_SystemData.Compat(kCompatBlockRide)))
            return 0;
        if (obj.m_nOperation == 0)
            obj.m_lpFootBlock = CellPtr(FootBlockCell(obj));
        obj.m_lpLandBlock = obj.m_lpFootBlock;
        obj.m_nGroundLoss = 0;
        obj.OnBlockBelow();
    }
    // Without a floor the object is as the floor's scan saw it.
    const int r = HitAbove(obj, v != kHitNone ? cBoxScan(*this, obj).Contact<kSideAbove>() : box.Contact<kSideAbove>());
    if (lpCeiling)
        *lpCeiling = r == 2 ? 1 : 0;
    return r;
}

int cStageScene::PlayerBlockPass(cPlayerChara& player)
{
    const cPassTimer timer(kPassCollision);
    if (player.m_bFlying)
        return 0;
    int r = 0;
    const cEdBlock* lpBlock = player.m_lpFootBlock;
    if (lpBlock && player.m_nBlockActionTimer == 0 && BlockHitOf(*lpBlock, player.m_nGroup) != 0) {
        switch (lpBlock->m_byAction) {
        case kActionJump:
            PlaySystemSound(kSoundJumpPad);
            player.m_dVY = JumpSpeedForHeight(static_cast<int8_t>(lpBlock->m_nActionX), &player);
            player.m_bAirborne = 1;
            player.m_bJumping = 1;
            player.m_bJumpReady = 0;
            if (lpBlock->m_byItemSrc != 0)
                r = TakeBlockItem(player);
            break;
        case kActionNoJump:
            player.m_bJumpLock = 1;
            break;
        case kActionSpeed:
            player.m_nBlockAction = kActionSpeed;
            player.m_dBlockAmount = lpBlock->m_nActionX * 0.01;
            player.m_nBlockActionTimer = StepsPerFrame();
            break;
        case kActionLeft:
        case kActionRight:
            player.m_nBlockAction = lpBlock->m_byAction;
            player.m_dBlockAmount = lpBlock->m_nActionX * 0.1 / StepScale();
            player.m_nBlockActionTimer = StepsPerFrame();
            break;
        default:
            break;
        }
        if (lpBlock->m_byAction != kActionNoJump)
            player.m_bJumpLock = 0;
    }
    if (player.m_nBlockActionTimer != 0) {
        switch (player.m_nBlockAction) {
        case kActionSpeed:
            player.m_dVX *= player.m_dBlockAmount;
            break;
        case kActionLeft:
            player.m_dVX -= player.m_dBlockAmount;
            if (player.m_dPushX > 0)
                player.m_dPushX = 0;
            break;
        case kActionRight:
            player.m_dVX += player.m_dBlockAmount;
            if (player.m_dPushX < 0)
                player.m_dPushX = 0;
            break;
        default:
            break;
        }
        if (--player.m_nBlockActionTimer == 0)
            ResumeFallAfterBlock(player);
    }
    return r;
}

int cStageScene::TakeBlockItem(cPlayerChara& player)
{
    const cPassTimer timer(kPassCollision);
    if (player.m_bFlying)
        return 0;
    bool bTaken = false;
    const cEdBlock* lpBlock = player.m_lpFootBlock;
    if (lpBlock && player.m_nItemCooldown == 0 && BlockHitOf(*lpBlock, player.m_nGroup) != 0
        && lpBlock->m_byItemSrc != 0) {
        cItemVector* lpList = lpBlock->m_byItemSrc == 1 ? &g_CommonPalette.m_vItem
                              : lpBlock->m_byItemSrc == 2 ? &g_Stage.m_vPalItem
                                                          : nullptr;
        if (lpList && lpBlock->m_sItemNo >= 0 && lpBlock->m_sItemNo < lpList->Size()) {
            cEdItem record = lpList->At(lpBlock->m_sItemNo);
            cItemObj item;
            item.SetUp(0, record, 1);
            item.m_bAppeared = 1;
            const int r = ItemGetEffects(&item, player);
            if (r != 0)
                return r;
            player.m_nItemCooldown = 60 * StepsPerFrame();
            bTaken = true;
        }
    }
    if (player.m_nItemCooldown != 0) {
        if (player.m_bFalling) {
            player.m_nItemCooldown = 0;
        } else {
            player.m_nItemCooldown = std::max(player.m_nItemCooldown - 1, 0);
            if (player.m_lpFootBlock && player.m_lpLandBlock && !bTaken) {
                player.m_nItemCooldown = 0;
                ResumeFallAfterBlock(player);
            }
        }
    }
    return 0;
}

void cStageScene::ResumeFallAfterBlock(cCharaObj& obj)
{
    if (g_SystemData.Compat(kCompatBlockLeaveGravity)) {
        if (obj.m_dVY >= 0)
            obj.m_dVY += 1;
        return;
    }
    if (obj.m_dVY >= 0 && obj.m_dVY <= 1.0 / StepsPerFrame() && !obj.m_bRiding && !obj.m_bFalling) {
        const double y = obj.m_dBottom + 4;
        const int nCell = ScanBlockLine(obj, obj.m_dX + obj.m_dVX, y, obj.m_dRight + obj.m_dVX, y);
        if (HitValue(nCell, obj.m_nGroup) != kHitNone)
            obj.m_dVY = 7.0 / StepsPerFrame();
    }
}

void cStageScene::KeepPlayerOnScreenX(cPlayerChara& player)
{
    if (!m_axisX.m_bAutoScroll && !player.m_bFlying)
        return;
    player.UpdateScreenRect();
    const double dLeft = player.m_dX - m_axisX.m_dPos;
    const double dRight = player.m_dRight - m_axisX.m_dPos;
    if (dLeft < 0) {
        player.m_bHitLeft = 1;
        player.m_dX = m_axisX.m_dPos;
        player.ClampX(2);
    } else if (dRight + 1 >= m_axisX.m_nView) {
        player.m_bHitRight = 1;
        player.m_dX = m_axisX.m_dPos + m_axisX.m_nView - player.m_nW - 1;
        player.ClampX(2);
    }
}

int cStageScene::KeepPlayerOnScreenY(cPlayerChara& player)
{
    if (!m_axisY.m_bAutoScroll && !player.m_bFlying)
        return 0;
    player.UpdateScreenRect();
    const double dTop = player.m_dY - m_axisY.m_dPos;
    const double dBottom = player.m_dBottom - m_axisY.m_dPos;
    if (dTop < 0) {
        player.m_bHitTop = 1;
        player.m_dY = m_axisY.m_dPos;
        player.ClampY(2);
    } else if (dBottom + 1 >= m_axisY.m_nView) {
        player.m_bLanded = 1;
        player.m_dY = m_axisY.m_dPos + m_axisY.m_nView - player.m_nH - 1;
        player.ClampY(2);
        if (!player.m_bFlying)
            return 2;
    }
    return 0;
}
