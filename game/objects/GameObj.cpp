/*
 * Keeps a stage object's position, size, grid cells and screen rectangle in step, and works out
 * the steps that carry it toward a target, along a wave or away from an impact. MoveX and MoveY
 * cap the speed, add it to the position and go through ClampX and ClampY, which hold the object in
 * bounds and refresh its far edge, hit box and cells together. The SolveMove functions write their
 * step into the command state and place the object themselves on an exact arrival. Positions are
 * stage dots, and the scroll axes of g_pStageScene turn them into screen dots.
 */
#include "game/objects/GameObj.h"

#include <cmath>
#include <limits>

#include "common/Log.h"
#include "game/app/GameGlobals.h"
#include "game/display/DisplayContext.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockGrid.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"
#include "project/Move.h"

// Splits a diagonal speed evenly over two axes: 4 dots along the diagonal are about 2.83 on each.
const double g_dInvSqrt2 = 1.0 / std::sqrt(2.0);

namespace
{
// Compatibility switches by their check-box texts.
constexpr int kCompatAutoScrollMove = 1; // charge and homing moves during auto-scroll, as up to 2.12
constexpr int kCompatDistanceCond = 12;  // "縦", "前Y", "後Y" of distance conditions, as up to 7.32

// The stretchable copies of the character and shot pictures lie this many places further on.
constexpr int kAlternateSurfaceOffset = 18;

// The view in dots.
constexpr int kViewW = 640;
constexpr int kViewH = 480;

// Both accessors dereference the stage scene without a test, so the code that uses them needs a
// stage scene to be set.
const cScrollAxis& AxisX() { return g_pStageScene->m_axisX; }
const cScrollAxis& AxisY() { return g_pStageScene->m_axisY; }

// The axis scrolls by itself: an auto-scroll speed and not held at a limit.
bool Scrolls(const cScrollAxis& axis) { return axis.m_dScrollSpeed != 0 && !axis.m_bAtEdge; }

int Trunc(double v) { return TruncToInt(v); }
} // namespace

void cGameObj::Assign(const cGameObj& other)
{
    *this = other;
}

// Sizes and image offsets are stored twice: the base copies stay at scale 1 so that SetScale can
// multiply from them. The position is not set here, so edges and cells are not valid until the
// caller places the object.
void cGameObj::SetUp(int nNo, int nOperation, int nPlayerNo, int nGroup, int nImage,
                     const cVector<AnimeSequence>* lpAnimes, int nAnime, int nImgOffX, int nImgOffY, int nW, int nH,
                     int nImgW, int nImgH, int bRight, int nFlyType, int nCloneValue)
{
    m_nNo = nNo;
    m_nOperation = nOperation;
    m_nPlayerNo = nPlayerNo;
    m_nGroup = nGroup;
    m_nImage = nImage;
    // The largest count stands for an object without a lifetime until a caller sets a shorter one.
    m_nLifeSteps = std::numeric_limits<int32_t>::max();
    if (lpAnimes) {
        m_anime.Set(*lpAnimes);
        m_anime.SetAnime(nAnime, 1);
    }
    m_nImgOffX = m_nBaseImgOffX = nImgOffX;
    m_nImgOffY = m_nBaseImgOffY = nImgOffY;
    m_nImgW = m_nBaseImgW = nImgW;
    m_nImgH = m_nBaseImgH = nImgH;
    m_nW = m_nBaseW = nW;
    m_nH = m_nBaseH = nH;
    m_bRight = bRight;
    m_nCloneValue = static_cast<int16_t>(nCloneValue);
    m_dVX = m_dVY = m_dMoveVX = m_dMoveVY = 0;
    m_bAppeared = 0;
    m_bOnScreen = 0;
    m_cStepWalk = kStepWalkNone;
    m_cCollFlag = 0;
    SetFlyType(nFlyType);
}

// Splits one type code into two settings: whether gravity is skipped, and the block mode. Types 1
// to 3 all fly and differ in the block mode alone; another value leaves both settings as they
// were.
void cGameObj::SetFlyType(int nType)
{
    switch (nType) {
    case 0: m_bFlying = 0; m_cBlockMode = 1; break;
    case 1: m_bFlying = 1; m_cBlockMode = 0; break;
    case 2: m_bFlying = 1; m_cBlockMode = 1; break;
    case 3: m_bFlying = 1; m_cBlockMode = 2; break;
    default: break;
    }
}

// Multiplies the base sizes rather than the current ones, so repeated changes do not build up:
// base width 32 at scale 3 is 96, whatever the scale was before. nOld serves to detect a change
// and to shift the position.
void cGameObj::SetScale(int nNew, int nOld, int nFlag)
{
    if (nNew == nOld)
        return;
    m_nW = nNew * m_nBaseW;
    m_nH = nNew * m_nBaseH;
    m_nImgOffX = nNew * m_nBaseImgOffX;
    m_nImgOffY = nNew * m_nBaseImgOffY;
    m_nImgW = nNew * m_nBaseImgW;
    m_nImgH = nNew * m_nBaseImgH;
    // Must follow the new sizes, because the clamp inside works out the right edge from m_nW.
    ApplyScale(nNew, nOld, nFlag);
}

void cGameObj::ApplyScale(int nNew, int nOld, int nFlag)
{
    KeepCentreX(nNew, nOld);
    KeepFootOnScale(nNew, nOld, nFlag);
    ScaleHitBoxes(nNew);
}

void cGameObj::KeepCentreX(int nNew, int nOld)
{
    // Moves the left edge by half of the growth. With base width 32, going from scale 1 to 3
    // shifts it 32 dots left, and the centre stays at the old left edge plus 16.
    m_dX -= static_cast<double>(nNew - nOld) * (m_nBaseW >> 1);
    cGameObj::ClampX(2);
}

void cGameObj::SetCells()
{
    // A shift by 5 divides by the 32 dots of a cell. The far edges are inclusive: x 64 with width
    // 32 ends at 95, so both sides lie in column 2.
    m_nCellL = Trunc(m_dX) >> 5;
    m_nCellR = Trunc(m_dRight) >> 5;
    m_nCellT = Trunc(m_dY) >> 5;
    m_nCellB = Trunc(m_dBottom) >> 5;
}

// Mode 0 holds the object between m_nMin and m_nMax, mode 1 inside the stage area, mode 2 inside
// the whole grid. The code tells how far out it was: 1 beyond m_nMin or m_nMax, 2 beyond the stage
// area, 3 stopped at the grid edge. Mode 0 returns 0 even when it moved the object.
int cGameObj::ClampX(int nMode)
{
    const cScrollAxis& ax = AxisX();
    const int w = m_nW;
    // The right edge is the last dot covered, while the upper limits are exclusive: with a limit
    // of 640 and width 32 the object is put at 608 and ends at 639.
    const double right = m_dX + w - 1;
    int nCode = 0;
    switch (nMode) {
    case 0:
        if (m_dX < ax.m_nMin)
            m_dX = ax.m_nMin;
        else if (right >= ax.m_nMax)
            m_dX = ax.m_nMax - w;
        break;
    case 1:
        if (m_dX < ax.m_nStageMin)
            m_dX = ax.m_nStageMin;
        else if (right >= ax.m_nStageMax)
            m_dX = ax.m_nStageMax - w;
        else if (m_dX < ax.m_nMin || right >= ax.m_nMax)
            nCode = 1;
        break;
    case 2:
        if (m_dX < 0) {
            m_dX = 0;
            nCode = 3;
        } else if (right >= ax.m_nOuter) {
            m_dX = ax.m_nOuter - w;
            nCode = 3;
        } else if (m_dX < ax.m_nStageMin || right >= ax.m_nStageMax) {
            nCode = 2;
        } else if (m_dX < ax.m_nMin || right >= ax.m_nMax) {
            nCode = 1;
        }
        break;
    default:
        break;
    }
    // Refreshed in any mode, even an unknown one, so passing through here after a change of m_dX
    // brings the edge, hit box and columns up to date.
    m_dRight = m_dX + w - 1;
    UpdateHitBoxA();
    m_nCellL = Trunc(m_dX) >> 5;
    m_nCellR = Trunc(m_dRight) >> 5;
    return nCode;
}

// Works like ClampX, but the code also tells the side: 1 to 3 for the top and 4 to 6 for the
// bottom, growing with the distance out.
int cGameObj::ClampY(int nMode)
{
    const cScrollAxis& ax = AxisY();
    const int h = m_nH;
    const double bottom = m_dY + h - 1;
    // Only objects shorter than the margin are held inside the grid vertically.
    const bool bHeld = h < ax.m_nMargin * 32;
    int nCode = 0;
    switch (nMode) {
    case 0:
        if (m_dY < ax.m_nMin)
            m_dY = ax.m_nMin;
        else if (bottom >= ax.m_nMax)
            m_dY = ax.m_nMax - h;
        break;
    case 1:
        if (m_dY < ax.m_nStageMin)
            m_dY = ax.m_nStageMin;
        else if (bottom >= ax.m_nStageMax)
            m_dY = ax.m_nStageMax - h;
        else if (m_dY < ax.m_nMin)
            nCode = 1;
        else if (bottom >= ax.m_nMax)
            nCode = 4;
        break;
    case 2:
        if (m_dY < 0) {
            // An object too tall to be held keeps its position beyond the grid edge and gives code
            // 0, so its rows can lie outside the grid.
            if (bHeld) {
                m_dY = 0;
                nCode = 3;
            }
        } else if (bottom >= ax.m_nOuter) {
            if (bHeld) {
                m_dY = ax.m_nOuter - h;
                nCode = 6;
            }
        } else if (m_dY < ax.m_nStageMin) {
            nCode = 2;
        } else if (bottom >= ax.m_nStageMax) {
            nCode = 5;
        } else if (m_dY < ax.m_nMin) {
            nCode = 1;
        } else if (bottom >= ax.m_nMax) {
            nCode = 4;
        }
        break;
    default:
        break;
    }
    m_dBottom = m_dY + h - 1;
    UpdateHitBoxB();
    m_nCellT = Trunc(m_dY) >> 5;
    m_nCellB = Trunc(m_dBottom) >> 5;
    return nCode;
}

void cGameObj::UpdateScreenRect()
{
    const cScrollAxis& ax = AxisX();
    const cScrollAxis& ay = AxisY();
    const double sx = ax.m_dPos;
    const double sy = ay.m_dPos;
    const int nWalkLeft = Trunc((m_dX - m_nImgOffX) - Trunc(sx));
    const int nWalkTop = Trunc((m_dY - m_nImgOffY) - Trunc(sy));
    int nLeft = nWalkLeft;
    int nTop = nWalkTop;
    // Walking objects keep the first result; flying ones are rounded by whether the axis scrolls
    // by itself.
    if (m_bFlying) {
        // Subtracting before truncating keeps an object that moves with the scroll from trembling.
        // Object 100.6 and scroll 10.4 give 90, and after both gain 0.5 still 90; truncating each
        // first would give 90 and then 91.
        if (Scrolls(ax))
            nLeft = m_bScrollSync ? Trunc(m_dX - sx) - m_nImgOffX : nWalkLeft;
        else
            nLeft = Trunc(m_dX) - Trunc(sx) - m_nImgOffX;
        if (Scrolls(ay))
            nTop = Trunc(m_dY - sy) - m_nImgOffY + 1;
        else
            nTop = Trunc(m_dY) - Trunc(sy) - m_nImgOffY;
    }
    m_rcScreen[0] = nLeft;
    m_rcScreen[1] = nTop;
    m_rcScreen[2] = nLeft + m_nImgW - 1;
    m_rcScreen[3] = nTop + m_nImgH - 1;
}

bool cGameObj::IsOnScreen() const
{
    return IsOnScreenAxes(0, 0);
}

// A skipped axis counts as visible, so with both skipped the answer is true. One dot inside the
// view is enough.
bool cGameObj::IsOnScreenAxes(int bSkipX, int bSkipY) const
{
    const double sx = AxisX().m_dPos;
    const double sy = AxisY().m_dPos;
    if (!bSkipX && !(m_dRight >= sx && m_dX < sx + kViewW))
        return false;
    if (!bSkipY && !(m_dBottom >= sy && m_dY < sy + kViewH))
        return false;
    return true;
}

// The whole object must lie inside: the grid when bGrid is set, the stage area otherwise.
bool cGameObj::IsInsideArea(int bGrid) const
{
    const cScrollAxis& ax = AxisX();
    const cScrollAxis& ay = AxisY();
    if (bGrid)
        return m_dX >= 0 && m_dRight < ax.m_nOuter && m_dY >= 0 && m_dBottom < ay.m_nOuter;
    return m_dX >= ax.m_nStageMin && m_dRight < ax.m_nStageMax && m_dY >= ay.m_nStageMin &&
           m_dBottom < ay.m_nStageMax;
}

// The cap is written back to m_dVX, so the excess speed is lost for later steps too. Being stopped
// by the clamp does not clear the speed; the caller learns of it from the returned code.
int cGameObj::MoveX(int nMode)
{
    const double dLimit = SpeedLimit();
    if (m_dVX > dLimit)
        m_dVX = dLimit;
    else if (m_dVX < -dLimit)
        m_dVX = -dLimit;
    m_dX += m_dVX;
    const int nCode = cGameObj::ClampX(nMode);
    return nCode >= 1 && nCode <= 3 ? nCode : 0;
}

int cGameObj::MoveY(int nMode)
{
    const double dLimit = SpeedLimit();
    if (m_dVY > dLimit)
        m_dVY = dLimit;
    else if (m_dVY < -dLimit)
        m_dVY = -dLimit;
    m_dY += m_dVY;
    const int nCode = cGameObj::ClampY(nMode);
    return nCode >= 1 && nCode <= 6 ? nCode : 0;
}

// Changes the speed alone; the fall takes effect, and is capped, in the next MoveY.
void cGameObj::ApplyGravity()
{
    if (!m_bFlying)
        m_dVY += Gravity();
}

void cGameObj::Decelerate(double* lpSpeed, int bOn)
{
    if (!bOn)
        return;
    double& v = *lpSpeed;
    // Stops at zero instead of crossing it: speed 0.3 with a deceleration of 0.5 becomes 0, not
    // -0.2, so the object does not start to move backward.
    if (v > 0) {
        v -= m_dDecel;
        if (v < 0)
            v = 0;
    } else if (v < 0) {
        v += m_dDecel;
        if (v > 0)
            v = 0;
    }
}

// Reads the stored cells, so they must be current, as they are after SetCells or the clamps.
bool cGameObj::HitsBlockAtCorners() const
{
    const int nShift = AxisX().m_nShift;
    const int cells[4][2] = {{m_nCellL, m_nCellT}, {m_nCellL, m_nCellB}, {m_nCellR, m_nCellT}, {m_nCellR, m_nCellB}};
    for (const auto& cell : cells) {
        // Rows are a power of two long: with a shift of 8, row 3 and column 5 give index 773.
        if (BlockHitAt((cell[1] << nShift) + cell[0], m_nGroup))
            return true;
    }
    return false;
}

// An extension on one side alone makes the range start at the centre. For start 100 and length 32,
// 64 dots before give 36 to 116, and 64 after give 116 to 196. With both, the range spans the
// graphic and both extensions; with neither it is the centre point, or 100 to 132 if bWhole is
// set.
void cGameObj::JudgeRange(int nStart, int nLength, int nExtBefore, int nExtAfter, int bWhole, int& nLo,
                          int& nHi) const
{
    const int nHalf = nLength >> 1;
    const int nCentre = nStart + nHalf;
    nLo = (nExtBefore != 0 || (bWhole && nExtAfter == 0)) ? nStart - nExtBefore : nCentre;
    nHi = (nExtAfter != 0 || (bWhole && nExtBefore == 0)) ? nCentre + nHalf + nExtAfter : nCentre;
}

// The distance condition passes, for one axis, this object's screen start and graphic length, the
// target's screen start and end and its graphic offset, and its distance in dots as one or both
// extensions. True when the own range [lo, hi] meets the target's range.
bool cGameObj::OverlapsOnAxis(int nStart, int nLength, int nTargetStart, int nTargetEnd, int nTargetOffset,
                              int nExtBefore, int nExtAfter, int bWhole, int bVertical, const cGameObj& target) const
{
    int nLo = 0;
    int nHi = 0;
    JudgeRange(nStart, nLength, nExtBefore, nExtAfter, bWhole, nLo, nHi);
    if (m_nOperation == 1) {
        WriteErrorLogF("Addr = %u\nnJudgeLeft(Up) = %d, nJudgeRight(Down) = %d\nnTargetBltLeft(Up) = %d, "
                       "nTargetBltRight(Down) = %d, nTargetTrueToX(Y) = %d\nnLenghLeft(Up) = %d, nLenghRight(Down) = %d",
                       static_cast<unsigned>(m_nNo), nLo, nHi, nTargetStart, nTargetEnd, nTargetOffset, nExtBefore,
                       nExtAfter);
    }
    // Cuts the graphic's offset from both ends to approximate the hit box: a target from 200 to
    // 263 with offset 16 counts as 216 to 247.
    const int nRangeStart = nTargetStart + nTargetOffset;
    int nRangeEnd = nTargetEnd - nTargetOffset;
    // A walking character's hit box sits at its feet: its range reaches the bottom of its graphic.
    if (!g_SystemData.Compat(kCompatDistanceCond) && bVertical &&
        Trunc(target.m_dBottom - target.m_dY) + nTargetOffset + 1 >= target.m_nImgH)
        nRangeEnd = nTargetEnd;
    // Both ranges include their ends, so touching at a single dot counts as meeting.
    return nLo <= nRangeEnd && nHi >= nRangeStart;
}

// An object marked as on screen is kept. Otherwise it is outside once it lies wholly beyond a
// switched-on side by that side's distance in cells: with scroll 100 and 2 cells on the right,
// from x 804 onward.
bool cGameObj::IsOutsideVanishArea(const cStageSection& r) const
{
    if (m_bOnScreen)
        return false;
    const cScrollAxis& ax = AxisX();
    const cScrollAxis& ay = AxisY();
    const double sx = ax.m_dPos;
    const double sy = ay.m_dPos;
    if (r.m_bOn[cStageSection::kLeft] && Trunc(sx - r.m_nDist[cStageSection::kLeft] * 32.0) >= m_dRight)
        return true;
    if (r.m_bOn[cStageSection::kRight] && Trunc(sx + r.m_nDist[cStageSection::kRight] * 32.0 + kViewW) <= m_dX)
        return true;
    if (r.m_bOn[cStageSection::kBottom] && Trunc(sy + r.m_nDist[cStageSection::kBottom] * 32.0 + kViewH) <= m_dY)
        return true;
    if (r.m_bOn[cStageSection::kTop] && Trunc(sy - r.m_nDist[cStageSection::kTop] * 32.0) >= m_dBottom)
        return true;
    // Reaching the grid edge counts whatever sides are switched on. ClampX in mode 2 stops objects
    // exactly there, so they still meet this test.
    return m_dX <= 0 || ax.m_nOuter - 1 <= m_dRight || m_dY <= 0 || ay.m_nOuter - 1 <= m_dBottom;
}

namespace
{
// 1 is a step to the left, 2 to the right and 0 no sideways step.
int FaceCode(double dStepX)
{
    return dStepX < 0 ? 1 : (dStepX > 0 ? 2 : 0);
}
} // namespace

// Gives a step of length v from (x0, y0) toward (x1, y1), corrected for auto-scroll, and returns 1
// when bArrival is set and the target is within reach. It moves nothing itself.
int cGameObj::SolveMotion(double& dStepX, double& dStepY, int& nFace, const cGameObj* lpObj, double x0, double y0,
                          double x1, double y1, double v, int bReverseSync, int bNoRetreat, int bArrival)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    dStepX = 0;
    dStepY = 0;
    const cScrollAxis& ax = AxisX();
    const cScrollAxis& ay = AxisY();
    const bool bScrollX = Scrolls(ax);
    const bool bScrollY = Scrolls(ay);
    const double sxs = ax.m_dScrollSpeed;
    const double sys = ay.m_dScrollSpeed;
    const bool bCompat = g_SystemData.Compat(kCompatAutoScrollMove) != 0;

    // A negative speed retreats at 45 degrees whatever the true bearing, and cannot arrive. With
    // bNoRetreat set it falls through and becomes a straight step away from the target.
    if (!bNoRetreat && v < 0) {
        // Backing away diagonally from the target.
        const double u = -v * g_dInvSqrt2;
        dStepX = x0 >= x1 ? u : -u;
        dStepY = y0 >= y1 ? u : -u;
        // Taken before the scroll correction, so the facing follows the retreat itself and not the
        // scroll.
        nFace = FaceCode(dStepX);
        if (bCompat) {
            if (bScrollX)
                dStepX += sxs;
            if (bScrollY)
                dStepY += sys;
        } else if (lpObj && ((!bReverseSync && lpObj->m_bScrollSync) || (bReverseSync && !lpObj->m_bScrollSync))) {
            if (bScrollX)
                dStepX -= sxs;
            if (bScrollY)
                dStepY -= sys;
        }
        return 0;
    }

    double d = std::sqrt(dx * dx + dy * dy);
    // On the target itself both differences are 0, so any divisor gives a zero step and avoids
    // dividing by zero.
    if (d == 0)
        d = 1;
    dStepX = dx / d * v;
    dStepY = dy / d * v;
    if (bCompat) {
        if (bScrollX)
            dStepX += sxs;
        if (bScrollY)
            dStepY += sys;
    } else if (lpObj) {
        if (!lpObj->m_bScrollSync) {
            if (bScrollX)
                dStepX -= sxs;
            if (bScrollY)
                dStepY -= sys;
        } else if (!bReverseSync && (bScrollX || bScrollY)) {
            // Keep the step's length while the step less the scroll points along (dx, dy).
            const double sx = bScrollX ? sxs : 0.0;
            const double sy = bScrollY ? sys : 0.0;
            const double L2 = dStepX * dStepX + dStepY * dStepY;
            // Solves for the longer axis first, so the divisor is the larger difference. With (dx,
            // dy) = (0, 100), speed 5 and a sideways scroll of 3, the quadratic gives dStepY 4 and
            // the line then gives dStepX 3: the length is still 5, and less the scroll the step
            // points straight down.
            if (std::fabs(dx) <= std::fabs(dy)) {
                const double dy2 = dy * dy;
                if (dy2 == 0)
                    return 0;
                const double k = dx * dx / dy2 + 1;
                const double b = (2 * dx * dx * sy - 2 * sx * dy * dx) / dy2;
                const double c = (sx * sx * dy2 + sy * sy * dx * dx - 2 * sy * sx * dy * dx) / dy2 - L2;
                // A negative value means that no step of this length can make up for the scroll,
                // as with speed 5 against a sideways scroll of 6. The uncorrected straight step
                // then stays.
                const double disc = b * b - 4 * k * c;
                if (k == 0 || disc < 0)
                    return 0;
                dStepY = (b + std::sqrt(disc)) / (2 * k);
                if (dy < 0)
                    dStepY = -dStepY;
                const double div = sy - dStepY;
                if (div == 0)
                    return 0;
                const double t = (y0 - y1) / div;
                if (t == 0)
                    return 0;
                dStepX = (t * sx + dx) / t;
            } else {
                const double dx2 = dx * dx;
                if (dx2 == 0)
                    return 0;
                const double k = dy * dy / dx2 + 1;
                const double b = (2 * dy * dy * sx - 2 * sy * dx * dy) / dx2;
                const double c = (sx * sx * dy * dy + sy * sy * dx2 - 2 * sy * sx * dx * dy) / dx2 - L2;
                const double disc = b * b - 4 * k * c;
                if (k == 0 || disc < 0)
                    return 0;
                dStepX = (b + std::sqrt(disc)) / (2 * k);
                if (dx < 0)
                    dStepX = -dStepX;
                const double div = sx - dStepX;
                if (div == 0)
                    return 0;
                const double t = (x0 - x1) / div;
                if (t == 0)
                    return 0;
                dStepY = (t * sy + dy) / t;
            }
        }
    }
    nFace = FaceCode(dStepX);
    // Each axis is compared by itself, so at speed 5 a gap of 4 by 4 counts as arrival although
    // the distance is about 5.7.
    return bArrival && std::fabs(dx) <= std::fabs(v) && std::fabs(dy) <= std::fabs(v) ? 1 : 0;
}

// The facing points at the target even when a negative v moves the object away from it. The scroll
// is added under the compatibility switch alone, and for an object that follows the scroll.
int cGameObj::SolveMotionX(double& dStepX, double& dStepY, int& nFace, const cGameObj* lpObj, double x0, double x1,
                           double v, int bReverseSync, int bArrival)
{
    if (x0 >= x1) {
        nFace = 1;
        dStepX = -v;
    } else {
        nFace = 2;
        dStepX = v;
    }
    dStepY = 0;
    const cScrollAxis& ax = AxisX();
    if (!bReverseSync && lpObj && lpObj->m_bScrollSync && g_SystemData.Compat(kCompatAutoScrollMove) && Scrolls(ax))
        dStepX += ax.m_dScrollSpeed;
    // Unlike SolveMotion, a gap exactly equal to the speed is not yet an arrival; the ordinary
    // step covers it.
    return bArrival && std::fabs(v) > std::fabs(x0 - x1) ? 1 : 0;
}

int cGameObj::SolveMotionY(double& dStepX, double& dStepY, int& nFace, const cGameObj* lpObj, double y0, double y1,
                           double v, int bReverseSync, int bArrival)
{
    dStepY = y0 >= y1 ? -v : v;
    dStepX = 0;
    // A vertical move asks for no facing.
    nFace = 0;
    const cScrollAxis& ay = AxisY();
    if (!bReverseSync && lpObj && lpObj->m_bScrollSync && g_SystemData.Compat(kCompatAutoScrollMove) && Scrolls(ay))
        dStepY += ay.m_dScrollSpeed;
    return bArrival && std::fabs(v) > std::fabs(y0 - y1) ? 1 : 0;
}

// Fills a single coordinate when the move bars an axis, and the other keeps the caller's value, so
// both must be set before the call. The vertical bar is tested first and wins when both are set.
void cGameObj::GetMoveOrigin(double& x, double& y, const cCmdState& state) const
{
    const cEdMove* lpMove = state.m_lpCmd ? state.m_lpCmd->GetMove() : nullptr;
    const bool bNoX = lpMove && lpMove->m_bNoHorizontal;
    const bool bNoY = lpMove && lpMove->m_bNoVertical;
    const double cx = ScreenCentreX() + state.m_nOffsetX;
    const double cy = ScreenCentreY() + state.m_nOffsetY;
    if (bNoY) {
        x = cx;
        return;
    }
    if (bNoX) {
        y = cy;
        return;
    }
    x = cx;
    y = cy;
}

namespace
{
// After an arrival with "ブレを防止": true when the object is to stop exactly on its target; the
// screen rectangles (the object's and the other object's) are refreshed first unless the move has
// inertia.
bool StopsOnArrival(int bArrived, const cCmdState& state, cGameObj& self, cGameObj* lpObj)
{
    const cEdMove* lpMove = state.m_lpCmd ? state.m_lpCmd->GetMove() : nullptr;
    if (!bArrived || !lpMove || !lpMove->m_bNoJitter)
        return false;
    if (!lpMove->m_bInertia) {
        self.UpdateScreenRect();
        if (lpObj)
            lpObj->UpdateScreenRect();
    }
    return true;
}
} // namespace

// Without a stop on arrival, the step stays in the state. At speed 5 and a gap of 3 that step
// would pass the target by 2 and the next would turn back, which is the shaking that the exact
// stop prevents.
void cGameObj::SolveMoveToward(cCmdState& state, cGameObj* lpObj, double x1, double y1, int bReverseSync, int bArrival)
{
    const int bArrived = SolveMotion(state.m_dStepX, state.m_dStepY, state.m_nFaceReq, lpObj, ScreenCentreX(),
                                     ScreenCentreY(), x1, y1, state.m_dSpeed, bReverseSync, 0, bArrival);
    if (!StopsOnArrival(bArrived, state, *this, lpObj))
        return;
    SetPosStop(Trunc(x1), Trunc(y1), state);
    // The object is already in place, so a step left here could carry it off the target again.
    state.m_dStepX = 0;
    state.m_dStepY = 0;
}

void cGameObj::SolveMoveTowardX(cCmdState& state, cGameObj* lpObj, double x1, int bReverseSync, int bArrival)
{
    const int bArrived = SolveMotionX(state.m_dStepX, state.m_dStepY, state.m_nFaceReq, lpObj, ScreenCentreX(), x1,
                                      state.m_dSpeed, bReverseSync, bArrival);
    if (!StopsOnArrival(bArrived, state, *this, lpObj))
        return;
    // Sets the horizontal centre alone, so the height is left as it is.
    SetCentreXStop(Trunc(x1), state);
    state.m_dStepX = 0;
    state.m_dStepY = 0;
}

void cGameObj::SolveMoveTowardY(cCmdState& state, cGameObj* lpObj, double y1, int bReverseSync, int bArrival)
{
    const int bArrived = SolveMotionY(state.m_dStepX, state.m_dStepY, state.m_nFaceReq, lpObj, ScreenCentreY(), y1,
                                      state.m_dSpeed, bReverseSync, bArrival);
    if (!StopsOnArrival(bArrived, state, *this, lpObj))
        return;
    SetCentreYStop(Trunc(y1), state);
    state.m_dStepX = 0;
    state.m_dStepY = 0;
}

namespace
{
constexpr double kDegToRad = 0.017453292519943295;

// The phase is kept in steps scaled by StepScale, so a full round is 360 times that: 720 at a
// scale of 2. One subtraction is enough only while q stays below a round. The wrap is seamless for
// a whole f, as it then skips whole turns.
void AdvancePhase(double& p, double q)
{
    p += q;
    const double dWrap = 360.0 * StepScale();
    if (p >= dWrap)
        p -= dWrap;
}
} // namespace

// The speed per step of the wave a x sin(w x t), with t = p / S + o, found as its derivative. With
// a 32, f 6, scale 1 and zero phase and offset the first step is about 3.35 dots. The phase
// advances after use, so one phase variable allows one call per step.
double WaveSpeed(double a, double f, double& p, double q, double o)
{
    const double w = f * kDegToRad;
    const double S = StepScale();
    const double r = a * w * std::cos(w * (p / S + o)) / S;
    AdvancePhase(p, q);
    return r;
}

// The second derivative of the same wave, hence the square of S. It advances the phase as
// WaveSpeed does, so calling both on one variable would run it at double pace.
double WaveAccel(double a, double f, double& p, double q, double o)
{
    const double w = f * kDegToRad;
    const double S = StepScale();
    const double r = -(a * w * w * std::sin(w * (p / S + o))) / (S * S);
    AdvancePhase(p, q);
    return r;
}

namespace
{
// The positive root v of S x v x v + v = 32 x d, mirrored for a negative d. For d 1 and S 1 it is
// about 5.18, since 5.18 squared plus 5.18 is about 32. The square root makes the speed grow more
// slowly than the distance.
double ImpactComponent(double d, double S)
{
    if (d > 0)
        return (std::sqrt(1 + 128 * S * d) - 1) / (2 * S);
    if (d < 0)
        return -(std::sqrt(1 - 128 * S * d) - 1) / (2 * S);
    return 0;
}
} // namespace

// Shares the impact over the axes by the weights a and b: impact 4 with a 3 and b -1 gives
// distances 3 and -1. A negative impact reverses both. Impact 0 keeps the old speeds, whereas zero
// weights clear them and avoid dividing by zero.
void ImpactSpeed(double& dVX, double& dVY, int8_t nImpact, double a, double b)
{
    if (nImpact == 0)
        return;
    const double sum = std::fabs(a) + std::fabs(b);
    if (sum == 0) {
        dVX = 0;
        dVY = 0;
        return;
    }
    const double S = StepScale();
    dVX = ImpactComponent(nImpact * a / sum, S);
    dVY = ImpactComponent(nImpact * b / sum, S);
}

cCharaObj* cGameObj::FindNearestFrom(const std::list<cCharaObj*>& list) const
{
    return FindNearestHomingTarget(ScreenCentreX(), ScreenCentreY(), list);
}

// Picks between a picture and its stretchable copy by which surface is loaded, preferring the copy
// when bAlternate is set. Without a display context i comes back unchanged.
int ShotImageIndex(int i, int bAlternate)
{
    if (!g_DDContext)
        return i;
    auto exists = [](int n) { return n >= 0 && n < kSystemBmpCount && g_SystemSurfaces[n].lpDDS != nullptr; };
    if (bAlternate)
        return exists(i + kAlternateSurfaceOffset) ? i + kAlternateSurfaceOffset : i;
    // The copy's index is returned here without testing that it is loaded.
    return exists(i) ? i : i + kAlternateSurfaceOffset;
}

// Assumes 60 frames a second with StepScale steps in each: 120 dots a second at a scale of 2 is 1
// dot per step.
double PerSecondToPerStep(double v)
{
    return v / StepScale() / 60;
}
