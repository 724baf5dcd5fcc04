/*
 * Moves, draws and manages shots and swords, which share one class told apart by m_bShot. A new
 * object is taken from the spare nodes, filled by SetUp and entered into the group of its faction;
 * StepShots then runs every object through motion, gravity, movement and the removal tests once
 * per sub-step. Shots fly by velocity and a movement kind, while swords are placed beside their
 * user again each time. Characters hold links to their shots and shots point back, so removal has
 * to undo the group entry and the links before the node is put aside for reuse.
 */
#include "game/objects/ShotObj.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/display/DisplayContext.h"
#include "game/objects/CharaObj.h"
#include "game/objects/Formations.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatAutoScrollMove = 1; // aiming and homing shots during auto-scroll, as up to 2.12

// Under this kind SetUp builds a sword; every other kind becomes a shot.
constexpr int kKindSword = 12;
// System surfaces of the shot picture ("bmp\Shot.bmp"), facing left and right.
constexpr int kShotSurface = 20;
// Shot pictures per column of the shot bitmap; each column pair holds the two anime frames.
constexpr int kShotImagesPerColumn = 30;
// The stretchable copies of a sword type's surfaces lie two places further on.
constexpr int kSwordStretchOffset = 2;

// Sequence 0 (swords) stays on its last frame; sequence 1 (shots) repeats two frames.
const cVector<AnimeSequence> kShotAnimes = {
    {{0, 7, 0}, {1, 7, 0}, {2, 7, 0}, {-1, 0, 0}},
    {{0, 8, 0}, {1, 8, 0}, {-2, 0, 0}},
};

cStageScene& Scene() { return *g_pStageScene; }

// Removes every entry naming the object with the kind.
void RemoveObjLinks(cVector<cObjLink>& links, const cGameObj* lpObj, int nKind)
{
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const cObjLink& l) { return l.lpObj == lpObj && l.nKind == nKind; }),
                links.end());
}

// The character of the stage (the players, then the list) with the object number, or null.
cCharaObj* FindChara(int nNo)
{
    // Looking up by number instead of keeping a pointer lets a sword notice that its user is gone:
    // StepSword gets null and ends.
    for (const auto& p : g_Players) {
        if (p && p->m_nNo == nNo)
            return p.get();
    }
    for (const auto& c : g_Charas) {
        if (c && c->m_nNo == nNo)
            return c.get();
    }
    return nullptr;
}

bool DirectDrawStretch()
{
    // When this holds, enlarged drawing can use the normal surfaces; otherwise Draw picks the
    // stretchable copies.
    return g_DDContext && g_SystemIni.m_nDDVideoStretch;
}
} // namespace

void AddObjLinkOnce(cVector<cObjLink>& links, const cObjLink& link)
{
    // Object and kind together make a link, so one object may be linked twice under different
    // kinds.
    const bool bThere = std::any_of(links.begin(), links.end(), [&](const cObjLink& l) {
        return l.lpObj == link.lpObj && l.nKind == link.nKind;
    });
    if (!bThere)
        links.push_back(link);
}

cShotObj::~cShotObj()
{
    ClearLinks();
}

// Takes this shot out of the link lists of its target (kind 0) and its user, which would otherwise
// keep a pointer to it. Both pointers are then cleared, so a second call, such as the one from the
// destructor, does nothing. The two characters must still exist when this runs.
void cShotObj::ClearLinks()
{
    if (m_lpTarget)
        RemoveObjLinks(m_lpTarget->m_vObjLinks, this, 0);
    if (m_lpUser)
        RemoveObjLinks(m_lpUser->m_vObjLinks, this, cCharaObj::kLinkChild);
    m_lpTarget = nullptr;
    m_lpUser = nullptr;
}

// Gives a reused node the values of a new object while keeping the memory of its two containers.
// The links must already be undone, as EraseShotNode does, because the assignment overwrites both
// pointers without touching the characters' lists.
void cShotObj::Recycle()
{
    // The containers move out and back: assigned from a new object's empty ones, they would free
    // their memory.
    cAnimePlayer anime = std::move(m_anime);
    cVector<int32_t> hits = std::move(m_vHitCharas);
    *this = cShotObj();
    hits.clear();
    m_vHitCharas = std::move(hits);
    m_anime = std::move(anime);
}

bool cShotObj::HasHit(const cCharaObj& chara) const
{
    // Hits are remembered by object number, not by address, so a later character at the same
    // address does not count as already hit.
    return std::find(m_vHitCharas.begin(), m_vHitCharas.end(), chara.m_nNo) != m_vHitCharas.end();
}

void cShotObj::AddHit(const cCharaObj& chara)
{
    m_vHitCharas.push_back(chara.m_nNo);
}

// Fills the object from the command's record and its place in the formation. It stores pointers to
// target and user but adds no link on their side, and it does not enter a shot group; the caller
// does both afterwards, as SwordCommand shows for the user.
void cShotObj::SetUp(int nNo, cCharaObj& user, int nKind, cEdShot& record, const cFormationSlot& slot)
{
    // The minimum size is written into the caller's record itself, before the copy, so both hold
    // at least 1.
    if (record.m_bySize <= 0)
        record.m_bySize = 1;
    // Later changes to the faction or the movement kind touch this copy and leave the command's
    // record as it was.
    m_shot = record;
    // The direction of flight decides the facing; without horizontal speed the shot faces the way
    // its user does.
    const int bRight = slot.dVX > 0 ? 1 : slot.dVX == 0 ? (user.m_bRight ? 1 : 0) : 0;
    int w = 16;
    int h = 16;
    if (nKind == kKindSword) {
        // For a sword the movement type byte is an index into the sword types. Motion branches off
        // to StepSword before it could be read as a movement kind.
        const cDbSwordType& type = g_Database.m_SwordTypes.At(static_cast<uint8_t>(m_shot.m_byMoveType));
        const cDbSwordPos& pos = type.m_Positions.At(0);
        w = pos.m_nWidth;
        h = pos.m_nHeight;
        m_bShot = 0;
    } else {
        m_bShot = 1;
    }
    m_nUserNo = user.m_nNo;
    cGameObj::SetUp(nNo, user.m_nOperation, user.m_nPlayerNo, m_shot.m_byFaction, m_shot.m_sGraphic, &kShotAnimes,
                    m_bShot ? 1 : 0, 0, 0, w, h, 16, 16, bRight, 1, slot.nClone);
    // This follows the base set-up, which was given the record's own faction. The group must be
    // final before EnterShotGroup uses it as an index.
    if (m_shot.m_bFactionAsUser) {
        m_nGroup = user.m_Def.m_byFaction;
        m_shot.m_byFaction = user.m_Def.m_byFaction;
    }
    if (m_bShot) {
        const int32_t* lpBox = user.m_nOperation == 0 ? g_Stage.m_nHeroShotBox : g_Stage.m_nEnemyShotBox;
        m_nHitW = lpBox[0];
        m_nHitH = lpBox[1];
        // The box is centred in the 16-dot picture: a width of 10 gives an offset of 8 - 5 = 3.
        m_nHitOffX = 8 - m_nHitW / 2;
        m_nHitOffY = 8 - m_nHitH / 2;
    } else {
        m_nHitOffX = m_nHitOffY = 0;
        m_nHitW = w;
        m_nHitH = h;
    }
    // Unscaled values are kept so that ScaleHitBoxes multiplies from them and repeated size
    // changes do not build up.
    m_nBaseHitOffX = m_nHitOffX;
    m_nBaseHitOffY = m_nHitOffY;
    m_nBaseHitW = m_nHitW;
    m_nBaseHitH = m_nHitH;
    cGameObj::SetScale(m_shot.m_bySize, 1, 1);
    m_dX = slot.x;
    ClampGridX();
    m_dY = slot.y;
    cGameObj::ClampY(2);
    const double S = StepScale();
    // The formation gives speeds per frame; dividing by S turns them into speeds per sub-step.
    m_dBaseVX = slot.dVX / S;
    m_dBaseVY = slot.dVY / S;
    if (m_shot.m_bUseAccel) {
        // The record counts in tenths and may add an amount per clone. With 20 and 5 per clone,
        // clone 2 gets (20 + 10) * 0.1 = 3 before the division. SplitAccel reads m_dAccel, so it
        // is set first.
        m_dAccel = (m_shot.m_sAccel + static_cast<double>(m_nCloneValue) * m_shot.m_sAccelPerClone) * 0.1 / S;
        m_bAccel = 1;
        SplitAccel(slot.dVX, slot.dVY);
    } else {
        m_dAccel = 0;
        m_dMoveVX = m_dMoveVY = 0;
        m_bAccel = 0;
    }
    m_dVX = m_dVY = 0;
    m_bScrollSync = m_shot.m_bAutoScrollSync;
    if (m_shot.m_bUseLifetime)
        m_nLifeSteps = TruncToInt(static_cast<double>(slot.nLifetime) * StepsPerFrame() * 6);
    m_nRangeSteps = 0;
    if (m_shot.m_bUseRange) {
        // The range is in half blocks, less the shot's own width. Range 10 and width 16 leave 144
        // dots; at 8 dots a frame and S = 4, p is 2 and the flight takes 72 sub-steps.
        const double R = std::max(static_cast<double>(slot.nRange) * 16 - m_nW, 0.0);
        const double p = std::fabs(slot.dSpeed / S);
        if (R > 0 && p > 0) {
            m_nRangeSteps = TruncToInt(R / p);
        } else {
            m_nRangeSteps = TruncToInt(S);
            // There is no division by zero here: a speed of 0 makes S * p equal 0, which cannot
            // exceed the width.
            if (TruncToInt(S * p) > m_nW)
                m_nRangeSteps = TruncToInt(m_nW / p);
        }
        if (m_nRangeSteps < S) {
            // The range is covered within one frame: fly it in exactly one frame.
            const double sum = std::fabs(slot.dVX) + std::fabs(slot.dVY);
            if (sum > 0) {
                // The distance per sub-step, R / S, is shared between the axes by their part of
                // the summed speeds. With R = 24, S = 4 and 32 dots a frame to the right, the
                // count would be 3; the speed becomes 6 and 4 sub-steps cover the 24 dots.
                m_dBaseVX = (R / S) * slot.dVX / sum;
                m_dBaseVY = (R / S) * slot.dVY / sum;
            }
            m_nRangeSteps = TruncToInt(S);
        }
    }
    m_nTicks = m_nSwordPos = m_nTurnTick = m_nEndTick = m_bAimed = 0;
    const int nSlot = m_shot.m_byHomingTarget;
    // A target number beyond the user's list leaves the shot without a target.
    m_lpTarget = nSlot < user.m_vTargets.Size() ? user.m_vTargets.At(nSlot) : nullptr;
    m_lpUser = &user;
    m_bErasePending = 0;
    m_bAttack = m_shot.m_bAttack;
    m_cAttackFlowId = m_shot.m_byAttackFlowId;
}

// Splits the acceleration along the direction of (vx, vy); their length does not matter. For (3,
// 4) and an acceleration of 5 the parts are 3 and 4 before conversion to sub-steps. A zero vector
// has no direction and gives none, which also keeps the division by L away from 0.
void cShotObj::SplitAccel(double vx, double vy)
{
    const double A = m_dAccel;
    if (vx == 0 && vy == 0) {
        m_dMoveVX = m_dMoveVY = 0;
    } else if (vx == 0) {
        m_dMoveVX = 0;
        m_dMoveVY = std::copysign(PerSecondToPerStep(A), vy);
    } else if (vy == 0) {
        m_dMoveVX = std::copysign(PerSecondToPerStep(A), vx);
        m_dMoveVY = 0;
    } else {
        const double L = std::sqrt(vx * vx + vy * vy);
        m_dMoveVX = PerSecondToPerStep(vx / L * A);
        m_dMoveVY = PerSecondToPerStep(vy / L * A);
    }
}

void cShotObj::FollowScroll()
{
    const cScrollAxis& ax = Scene().m_axisX;
    const cScrollAxis& ay = Scene().m_axisY;
    // At the edge the scroll stands still, so nothing is added there. A shot that no longer flies
    // keeps its vertical speed, which belongs to its fall.
    m_dVX = ax.m_bAtEdge ? 0 : ax.m_dScrollSpeed;
    if (m_bFlying)
        m_dVY = ay.m_bAtEdge ? 0 : ay.m_dScrollSpeed;
}

// Works out the velocity for one sub-step and returns 1 when the object has to be removed.
// m_dBaseVX and m_dBaseVY hold the shot's own speed from one sub-step to the next; m_dVX is
// rebuilt from the scroll speed or 0 plus that base. The movement kind runs before the sum because
// it may change the base.
int cShotObj::Motion()
{
    if (!m_bShot)
        return StepSword();
    if (!g_SystemData.Compat(kCompatAutoScrollMove) && m_bScrollSync) {
        FollowScroll();
    } else {
        m_dVX = 0;
        // While flying, the vertical speed starts again from 0, as the base is added below. After
        // MoveFall it must survive from one sub-step to the next so that the fall can gather
        // speed.
        if (m_bFlying)
            m_dVY = 0;
    }
    const int nKind = m_shot.m_byMoveType;
    if (nKind > 0 && nKind < kMoveKindCount && ShotMoveTable[nKind])
        (this->*ShotMoveTable[nKind])();
    if (m_bAccel) {
        m_dBaseVX += m_dMoveVX;
        // A falling shot no longer adds m_dBaseVY, so its acceleration goes straight into the
        // running vertical speed.
        if (m_bFlying)
            m_dBaseVY += m_dMoveVY;
        else
            m_dVY += m_dMoveVY;
    }
    m_dVX += m_dBaseVX;
    if (m_bFlying)
        m_dVY += m_dBaseVY;
    if (m_shot.m_bUseLifetime) {
        // A count of n lets n sub-steps pass and removes the shot at the next one. This is tested
        // before the range, so a shot resting at the end of its range still runs out of lifetime.
        if (m_nLifeSteps <= 0)
            return 1;
        --m_nLifeSteps;
    }
    // Straight up or down, the shot keeps the facing it had.
    if (m_dVX != 0)
        m_bRight = m_dVX >= 0 ? 1 : 0;
    if (m_shot.m_bUseRange) {
        if (m_nRangeSteps > 0) {
            --m_nRangeSteps;
        } else {
            if (!m_shot.m_bNoVanishAtEnd)
                return 1;
            // Stops for good where the range ends.
            m_dBaseVX = m_dBaseVY = 0;
            // The count stays at 0, so this branch runs again on each later sub-step. Dropping the
            // movement kind keeps homing or waves from giving the shot new speed.
            m_shot.m_byMoveType = kMoveStraight;
            if (m_bScrollSync) {
                const cScrollAxis& ax = Scene().m_axisX;
                const cScrollAxis& ay = Scene().m_axisY;
                if (!ax.m_bAtEdge)
                    m_dVX = ax.m_dScrollSpeed;
                if (m_bFlying && !ay.m_bAtEdge)
                    m_dVY = ay.m_dScrollSpeed;
            } else {
                m_dVX = m_dVY = 0;
            }
        }
    }
    return 0;
}

void cShotObj::StepY()
{
    if (m_dMoveVY != 0)
        m_dVY += m_dMoveVY;
    if (m_dVY != 0) {
        cGameObj::MoveY(2);
        cGameObj::ClampY(2);
    }
}

void cShotObj::StepX()
{
    if (m_dMoveVX != 0)
        m_dVX += m_dMoveVX;
    if (m_dVX != 0) {
        const double dLimit = SpeedLimit();
        // The limit cuts the speed of this sub-step; the base speed keeps its full value for the
        // next one.
        m_dVX = std::clamp(m_dVX, -dLimit, dLimit);
        m_dX += m_dVX;
        ClampGridX();
    }
}

// Holds the shot inside the outer edges of the stage and refreshes everything derived from m_dX:
// right edge, hit box and cell columns. Code that sets m_dX calls it afterwards, since these would
// otherwise be out of date. It returns 3 when the shot was held at an edge, else 0.
int cShotObj::ClampGridX()
{
    const cScrollAxis& ax = Scene().m_axisX;
    // Objects as wide as the margin or wider are not held at the edges.
    const bool bHeld = m_nW < ax.m_nMargin * 32;
    int nCode = 0;
    if (m_dX < 0 && bHeld) {
        m_dX = 0;
        nCode = 3;
    } else if (m_dX + m_nW - 1 >= ax.m_nOuter && bHeld) {
        // Edges are inclusive. With an outer width of 3200, a shot 16 wide at 3190 would reach
        // 3205, so it is put back to 3184.
        m_dX = ax.m_nOuter - m_nW;
        nCode = 3;
    }
    m_dRight = m_dX + m_nW - 1;
    UpdateHitBoxA();
    m_nCellL = TruncToInt(m_dX) >> 5;
    m_nCellR = TruncToInt(m_dRight) >> 5;
    return nCode;
}

void cShotObj::UpdateHitBoxA()
{
    // The box uses whole dots, and its far edge is the last dot inside it, hence the - 1.
    const double left = static_cast<double>(TruncToInt(m_dX)) + m_nHitOffX;
    m_rcShotBox[0] = left;
    m_rcShotBox[2] = left + m_nHitW - 1;
}

void cShotObj::UpdateHitBoxB()
{
    const double top = static_cast<double>(TruncToInt(m_dY)) + m_nHitOffY;
    m_rcShotBox[1] = top;
    m_rcShotBox[3] = top + m_nHitH - 1;
}

void cShotObj::ScaleHitBoxes(int nNew)
{
    // Offset and size grow together, so the box stays centred. Offset 3 and width 10 at size 2
    // become 6 and 20, with the middle at 16 of 32 dots. The clamps then rebuild the box edges.
    m_nHitOffX = nNew * m_nBaseHitOffX;
    m_nHitOffY = nNew * m_nBaseHitOffY;
    m_nHitW = nNew * m_nBaseHitW;
    m_nHitH = nNew * m_nBaseHitH;
    ClampGridX();
    cGameObj::ClampY(2);
}

void cShotObj::KeepFootOnScale(int nNew, int nOld, int)
{
    if (nNew == nOld)
        return;
    // Moves up by half the base height per step of size, which keeps the vertical middle in place.
    // From size 1 to 3 with height 16 the shot rises 16 dots while it grows by 32.
    m_dY -= static_cast<double>(nNew - nOld) * (m_nBaseH >> 1);
    cGameObj::ClampY(2);
}

bool cShotObj::HitsBlock() const
{
    if (m_shot.m_bPierceBlock == 1)
        return false;
    if (m_nW <= 32)
        return HitsBlockAtCorners();
    const int nShift = Scene().m_axisX.m_nShift;
    const int x0 = TruncToInt(m_dX);
    const int y0 = TruncToInt(m_dY);
    // Rows and columns every 32 dots, the last one exactly at the far edge.
    for (int oy = 0;; oy += 32) {
        // Cells are 32 dots, so steps of 32 miss none between the edges. A height of 48 is tested
        // at offsets 0, 32 and 47.
        const int dy = std::min(oy, m_nH - 1);
        for (int ox = 0;; ox += 32) {
            const int dx = std::min(ox, m_nW - 1);
            // A block index is the row shifted by nShift plus the column.
            const int nCell = (((y0 + dy) >> 5) << nShift) + ((x0 + dx) >> 5);
            if (BlockHitAt(nCell, m_nGroup))
                return true;
            if (dx >= m_nW - 1)
                break;
        }
        if (dy >= m_nH - 1)
            break;
    }
    return false;
}

// Places the sword beside its user for the current position of its type and moves on to the next
// position when the time is over. Returns 1 when the user is gone, the type has no positions or
// the last one has finished.
int cShotObj::StepSword()
{
    cCharaObj* lpUser = FindChara(m_nUserNo);
    if (!lpUser)
        return 1;
    // The rectangle read below must match where the user stands now, not where it was last drawn.
    lpUser->UpdateScreenRect();
    m_bRight = lpUser->m_bRight ? 1 : 0;
    const cDbSwordType& type = g_Database.m_SwordTypes.At(static_cast<uint8_t>(m_shot.m_byMoveType));
    if (type.m_Positions.empty())
        return 1;
    const cDbSwordPos& P = type.m_Positions.At(m_nSwordPos);
    const int k = m_shot.m_bySize;
    // A tick count of 0 marks the first sub-step of a position, which loads its sizes. At size 2 a
    // position of 24 x 40 keeps that as its base and becomes 48 x 80 for picture and hit box.
    if (m_nTicks == 0) {
        m_nBaseImgW = m_nBaseW = m_nBaseHitW = P.m_nWidth;
        m_nBaseImgH = m_nBaseH = m_nBaseHitH = P.m_nHeight;
        m_nImgW = m_nW = m_nHitW = k * P.m_nWidth;
        m_nImgH = m_nH = m_nHitH = k * P.m_nHeight;
    }
    const int uL = lpUser->m_rcScreen[0];
    const int uT = lpUser->m_rcScreen[1];
    const int uR = lpUser->m_rcScreen[2];
    const int uB = lpUser->m_rcScreen[3];
    const int uW = lpUser->m_nImgW;
    const int uH = lpUser->m_nImgH;
    // The user's rectangle is in screen dots; adding the scroll position makes it a place on the
    // stage.
    const double sx = Scene().m_axisX.m_dPos;
    const double sy = Scene().m_axisY.m_dPos;
    const int w = m_nImgW;
    const int h = m_nImgH;
    const bool bUserLeft = !lpUser->m_bRight;
    // Direction 0 puts the sword in front of the user, 1 behind, 2 above and 3 below. The + 1
    // steps past the inclusive right or bottom edge so that the two do not overlap.
    switch (P.m_nDirection) {
    case 0:
        m_dX = bUserLeft ? uL + sx - w : uR + sx + 1;
        m_dY = uT + (uH >> 1) + sy - (h >> 1);
        break;
    case 1:
        // Behind the user the sword faces the other way. The facing is taken from the user again
        // at the top of each call, so this does not flip back and forth.
        m_bRight = m_bRight ? 0 : 1;
        m_dX = bUserLeft ? uR + sx + 1 : uL + sx - w;
        m_dY = uT + (uH >> 1) + sy - (h >> 1);
        break;
    case 2:
        m_dX = uL + (uW >> 1) + sx - (w >> 1);
        m_dY = uT + sy - h;
        break;
    case 3:
        m_dX = uL + (uW >> 1) + sx - (w >> 1);
        m_dY = uB + sy + 1;
        break;
    default:
        break;
    }
    // Facing right, an offset whose "右向きなら反転" is on is subtracted instead.
    const double ox = static_cast<double>(k) * P.m_nOffsetX;
    const double oy = static_cast<double>(k) * P.m_nOffsetY;
    m_dX += !bUserLeft && P.m_bMirrorX ? -ox : ox;
    m_dY += !bUserLeft && P.m_bMirrorY ? -oy : oy;
    ClampGridX();
    cGameObj::ClampY(2);
    ++m_nTicks;
    // The count is raised before the test, so a position lasts one sub-step more than its time:
    // time 1 with one sub-step a frame gives 6 returns here and moves on at the seventh.
    if (static_cast<int64_t>(m_nTicks) <= static_cast<int64_t>(P.m_nTime) * StepsPerFrame() * 6)
        return 0;
    // Going back to 0 makes the next call load the sizes of the new position.
    m_nTicks = 0;
    ++m_nSwordPos;
    return m_nSwordPos >= type.m_Positions.Size() ? 1 : 0;
}

void cShotObj::Draw(DDSURFACEDATA* lpTarget, int bHold)
{
    // Leaving this early also means the animation of a transparent shot does not advance.
    if (m_shot.m_bTransparent)
        return;
    const int x = m_rcScreen[0];
    const int y = m_rcScreen[1];
    const int k = m_shot.m_bySize;
    if (m_bShot) {
        // While held, the current frame is drawn again without stepping the animation.
        const int nFrame = bHold ? m_anime.Current() : m_anime.Step();
        const int nImage = m_nImage;
        if (nImage < 0)
            return;
        // Image 35 lies in the second column pair at row 5, so frame 0 is read from x 32 and frame
        // 1 from x 48, both at y 80.
        const int sx = (nFrame + 2 * (nImage / kShotImagesPerColumn)) * 16;
        const int sy = (nImage % kShotImagesPerColumn) * 16;
        const int nFace = m_bRight ? 1 : 0;
        if (k <= 1) {
            DDBlt(lpTarget, x, y, 16, 16, &g_SystemSurfaces[ShotImageIndex(kShotSurface + nFace, 0)], sx, sy, 1);
        } else {
            const int bAlternate = DirectDrawStretch() ? 0 : 1;
            DDSURFACEDATA* lpSrc = &g_SystemSurfaces[ShotImageIndex(kShotSurface + nFace, bAlternate)];
            D3DBlt(lpTarget, x, y, 16 * k, 16 * k, lpSrc, sx, sy, 16, 16, 1);
        }
        return;
    }
    const cDbSwordType& type = g_Database.m_SwordTypes.At(static_cast<uint8_t>(m_shot.m_byMoveType));
    if (m_nSwordPos >= type.m_Positions.Size())
        return;
    const cDbSwordPos& P = type.m_Positions.At(m_nSwordPos);
    // Every sword type takes four surfaces: left, right and the stretchable copies of both. Type 3
    // facing right uses 13, or 15 when a copy is needed. An index beyond the table draws nothing.
    int nSurface = static_cast<uint8_t>(m_shot.m_byMoveType) * 4 + (m_bRight ? 1 : 0);
    if (k <= 1) {
        if (nSurface < g_SwordSurfaces.Size())
            DDBlt(lpTarget, x, y, m_nImgW, m_nImgH, &g_SwordSurfaces.At(nSurface), P.m_nSrcX, P.m_nSrcY, 1);
    } else {
        if (!DirectDrawStretch())
            nSurface += kSwordStretchOffset;
        if (nSurface < g_SwordSurfaces.Size()) {
            D3DBlt(lpTarget, x, y, m_nImgW, m_nImgH, &g_SwordSurfaces.At(nSurface), P.m_nSrcX, P.m_nSrcY,
                   m_nBaseImgW, m_nBaseImgH, 1);
        }
    }
}

// Stores a copy of the shot and enters that copy, not the argument, into its group. Links naming
// the new object are left to the caller.
cShotObj& AddShot(std::list<cShotObj>& list, const cShotObj& shot)
{
    cShotObj& added = g_pStageScene->m_ShotSpares.Append(list);
    added = shot;
    EnterShotGroup(added);
    return added;
}

cShotObj& AppendNewShot(std::list<cShotObj>& list)
{
    cSpareNodes<cShotObj>& spares = g_pStageScene->m_ShotSpares;
    // This is read before Append uses up a spare. A reused node still holds its last shot and has
    // to be recycled; the caller then runs SetUp and EnterShotGroup.
    const bool bSpare = spares.SpareCount() != 0;
    cShotObj& added = spares.Append(list);
    if (bSpare)
        added.Recycle();
    return added;
}

void ReserveShotNodes(std::size_t n)
{
    cStageScene& scene = *g_pStageScene;
    // The sequences are set in advance on each reserved node, and Recycle keeps them. Group nodes
    // are reserved in the same number because each shot takes one of each.
    scene.m_ShotSpares.Reserve(n, [](cShotObj& shot) { shot.m_anime.Set(kShotAnimes); });
    scene.m_ShotGroupSpares.Reserve(n);
}

void EnterShotGroup(cShotObj& shot)
{
    cStageScene& scene = *g_pStageScene;
    // The group list holds the address of the shot, and EraseShotNode finds the entry through
    // m_nGroup, so the group must not change while the shot is in it.
    scene.m_ShotGroupSpares.Append(scene.m_vShotGroups.At(shot.m_nGroup)) = &shot;
}

// Removes a shot of the scene's list in a fixed order: group entry, links, then the node. Retired
// nodes are kept for reuse, so the links are undone here instead of being left to the destructor.
// Returns the node to go on with.
std::list<cShotObj>::iterator EraseShotNode(std::list<cShotObj>::iterator node)
{
    cStageScene& scene = *g_pStageScene;
    cShotObj* lpShot = &*node;
    std::list<cShotObj*>& group = scene.m_vShotGroups.At(lpShot->m_nGroup);
    auto it = std::find(group.begin(), group.end(), lpShot);
    if (it != group.end())
        scene.m_ShotGroupSpares.Retire(group, it);
    lpShot->ClearLinks();
    return scene.m_ShotSpares.Retire(scene.m_lShots, node);
}

// Runs one sub-step for every shot and sword. Motion sets the velocity before gravity and the two
// moves use it, and the block test comes last so that it sees the new place. An erased node hands
// back its successor, so those paths skip the increment.
void StepShots(int nStep)
{
    std::list<cShotObj>& shots = g_pStageScene->m_lShots;
    for (auto it = shots.begin(); it != shots.end();) {
        cShotObj& shot = *it;
        if (shot.Motion()) {
            it = EraseShotNode(it);
            continue;
        }
        shot.ApplyGravity();
        shot.StepY();
        shot.StepX();
        // The vanish area is tested in the first sub-step of a frame and never for swords.
        if (nStep == 1 && shot.m_bShot) {
            const int nSection = shot.m_nOperation == 0 ? cStage::kVanishHeroShot : cStage::kVanishEnemyShot;
            if (shot.IsOutsideVanishArea(g_Stage.m_Vanish[nSection])) {
                it = EraseShotNode(it);
                continue;
            }
        }
        if (shot.HitsBlock()) {
            it = EraseShotNode(it);
            continue;
        }
        ++it;
    }
}

bool ShotStepOn(const cVector<int32_t>& vFlags, int nAccuracy, int nPlayStep)
{
    if (nAccuracy == 0)
        return true;
    // Steps count from 1 and flags from 0. With flags {1, 0} step 1 is on and step 2 off; steps
    // outside the list are off.
    const int i = nPlayStep - 1;
    return i >= 0 && i < vFlags.Size() && vFlags.At(i) != 0;
}

void SwordCommand(cCharaObj& actor, cCmdState& state)
{
    cEdCmd& cmd = *state.m_lpCmd;
    // The sword appears on the first call of the command; later calls just count.
    if (state.m_nCalls == 0 && cmd.m_spShot) {
        if (!cmd.m_bSoundOnScreenOnly || actor.m_bOnScreen)
            PlaySoundEffect(cmd.m_sSound);
        cEdShot& r = *cmd.m_spShot;
        const cDbSwordType& type = g_Database.m_SwordTypes.At(static_cast<uint8_t>(r.m_byMoveType));
        const cDbSwordPos& pos = type.m_Positions.At(0);
        cFormationSlot slot;
        slot.nScale = static_cast<uint8_t>(r.m_bySize);
        slot.nW = pos.m_nWidth;
        slot.nH = pos.m_nHeight;
        cStageScene& scene = *g_pStageScene;
        cShotObj& added = AppendNewShot(scene.m_lShots);
        added.SetUp(scene.m_nShotSerial, actor, kKindSword, r, slot);
        // A sword does not aim, and no target link was made for it, so the pointer SetUp took from
        // the user is dropped.
        added.m_lpTarget = nullptr;
        EnterShotGroup(added);
        ++scene.m_nShotSerial;
        // The user's list now names the sword, which is the link that ClearLinks takes out again.
        AddObjLinkOnce(actor.m_vObjLinks, {&added, cCharaObj::kLinkChild});
    }
    // Stopping at the maximum keeps the count from wrapping, so it never returns to 0 and starts a
    // second sword.
    if (state.m_nCalls < INT32_MAX)
        ++state.m_nCalls;
}
