/*
 * Turns the shot and summon commands of a flow into objects on the stage. A command handler goes
 * through the firing rhythm to a routine that fills a cFormationSlot with size, direction, offset
 * and speed, and the record's formation code then picks a Form function from FormationTable. That
 * function has a Place function work out start, steps and velocity in the slot, moves the slot
 * from object to object and calls CreateSummonedObject for each. Placement reads screen rectangles
 * and the scroll position of g_pStageScene, so rectangles are refreshed before a formation runs.
 * Angles count clockwise from left, in degrees, throughout.
 */
#include "game/objects/Formations.h"

#include <algorithm>
#include <cmath>

#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/MoveCommands.h"
#include "game/objects/ShotObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatThunderInterval = 4; // "間隔" of lightning formations ignored, as up to 5.54

// Values of the command's m_byKind; CreateSummonedObject chooses by them what the slot becomes.
constexpr int kKindShot = 11;
constexpr int kKindSword = 12;
constexpr int kKindBlockSummon = 13;
constexpr int kKindCharaSummon = 14;
constexpr int kKindItemSummon = 15;

// Targets of "落雷" and "包囲" ("対象").
constexpr int kAimTarget = 0;
constexpr int kAimPlayer = 1;
constexpr int kAimSelf = 2;

constexpr double kDegToRad = 0.017453292519943278;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double K = 0.70710678118654752440; // 1 / sqrt(2)

// The limits of the editor's fields.
constexpr int kMaxClones = 20;
constexpr int kMaxCount = 127;
constexpr int kMaxColumns = 50;
constexpr int kFormationThunder = 3; // count x columns objects

int T(double v) { return TruncToInt(v); }

// At least 1, so that count - 1 is not negative in the row formulas and 360.0 / n has no zero
// divisor.
int CountOf(const cEdShot& r) { return std::clamp<int>(r.m_byCount, 1, kMaxCount); }

// The user's graphic in stage dots and its screen rectangle.
struct cGraphic
{
    // Takes a snapshot of the user's screen rectangle, so UpdateScreenRect has to come first where
    // the rectangle may be stale. Right and bottom are inclusive: the width is R - L + 1, and an
    // object on the right begins at GR + 1.
    explicit cGraphic(const cCharaObj& u)
    {
        L = u.m_rcScreen[0];
        Tp = u.m_rcScreen[1];
        R = u.m_rcScreen[2];
        B = u.m_rcScreen[3];
        IW = u.m_nImgW;
        IH = u.m_nImgH;
        // Kept unrounded as well, because some placements add the scroll position to a fractional
        // sum and truncate only once.
        SX = g_pStageScene->m_axisX.m_dPos;
        SY = g_pStageScene->m_axisY.m_dPos;
        GL = L + T(SX);
        GT = Tp + T(SY);
        GR = R + T(SX);
        GB = B + T(SY);
        // The centre comes from the image size, not from the middle of the rectangle, so the two
        // differ when the rectangle is not as wide as the image.
        CX = GL + (IW >> 1);
        CY = GT + (IH >> 1);
    }
    // L, Tp, R and B are screen dots; the G values and CX, CY are stage dots.
    int L, Tp, R, B, IW, IH;
    double SX, SY;
    int GL, GT, GR, GB, CX, CY;
};

// Codes 2, 3 and 6 to 11 place objects.
bool Places(int d)
{
    // Relative codes such as front, back or input fail this test; they must have gone through
    // ResolveFireDirection before.
    return d == kDirLeft || d == kDirRight || (d >= kDirUp && d <= kDirDownRight);
}

// Nothing can be placed: the slot holds no position or speed.
bool Refuse(cFormationSlot& slot)
{
    // Size, offset, direction and speed stay, since FireByFormation uses the same slot for the
    // next clone. The false result lets a Place function end with "return Refuse(slot)", upon
    // which the Form function creates nothing.
    slot.nStartX = slot.nStartY = slot.nStepX = slot.nStepY = 0;
    slot.nColX = slot.nColY = 0;
    slot.x = slot.y = 0;
    slot.dVX = slot.dVY = 0;
    return false;
}

// Angle 0 flies left and 90 flies up, because y grows downward and both parts are negated. Speed 5
// at 90 degrees gives about (0, -5). The speed is read here, so an AimAngle that replaces
// slot.dSpeed has to run before.
void SetVector(cFormationSlot& slot, double a)
{
    slot.dVX = -std::cos(a * kDegToRad) * slot.dSpeed;
    slot.dVY = -std::sin(a * kDegToRad) * slot.dSpeed;
}

// The speed vector of a direction.
void DirVector(cFormationSlot& slot, int d)
{
    const double v = slot.dSpeed;
    // Diagonals split the speed so that the total stays the same: speed 10 gives about 7.07 on
    // each axis.
    const double k = K * v;
    switch (d) {
    case kDirLeft: slot.dVX = -v; slot.dVY = 0; break;
    case kDirRight: slot.dVX = v; slot.dVY = 0; break;
    case kDirUp: slot.dVX = 0; slot.dVY = -v; break;
    case kDirDown: slot.dVX = 0; slot.dVY = v; break;
    case kDirUpLeft: slot.dVX = -k; slot.dVY = -k; break;
    case kDirDownLeft: slot.dVX = -k; slot.dVY = k; break;
    case kDirUpRight: slot.dVX = k; slot.dVY = -k; break;
    case kDirDownRight: slot.dVX = k; slot.dVY = k; break;
    default: slot.dVX = slot.dVY = 0; break;
    }
}

bool Aiming(const cEdShot& r) { return r.m_bAimAtTarget != 0; }

// The one place that adds the clone's offset for most placements; callers pass the point without
// it, or it would count twice.
void SetStart(cFormationSlot& slot, int x, int y)
{
    slot.nStartX = x + slot.nOffX;
    slot.nStartY = y + slot.nOffY;
}

// The angle of the line from the centre of the first object (its start with the offset).
double LineAngle(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    // Needs the start already placed, as the aim runs from there. The fixed angle offset is added
    // on top of the aimed angle too.
    const double c = Aiming(r) ? AimAngle(slot.nStartX + (slot.nW >> 1), slot.nStartY + (slot.nH >> 1), user, r, slot)
                               : DirectionAngle(slot.nDir);
    return c + slot.nAngle;
}

// The angle a0 of the ring placement: aimed from the user's graphic centre plus the offset.
double RingAngle(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    // The start is not known yet at this point, because the ring position itself depends on this
    // angle; hence the aim from the user's centre.
    const cGraphic g(user);
    const double c = Aiming(r) ? AimAngle(g.CX + slot.nOffX, g.CY + slot.nOffY, user, r, slot)
                               : DirectionAngle(slot.nDir);
    return c + slot.nAngle;
}

// The target of "落雷" and "包囲" by "対象"; null when the target slot is empty.
cCharaObj* FormationTarget(cCharaObj& user, const cEdShot& r)
{
    // A value outside the three cases also gives null, and the formations then create nothing.
    switch (r.m_byFormationAim) {
    case kAimTarget: return user.m_vTargets.At(r.m_byAimTarget);
    case kAimPlayer: return ThePlayer();
    case kAimSelf: return &user;
    default: return nullptr;
    }
}

// Makes n objects from the slot's start, one step apart.
void MakeLine(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    // Velocity is shared by the whole line and only the position moves: three objects from x 100
    // with a step of 32 stand at 100, 132 and 164.
    const int n = CountOf(r);
    slot.x = slot.nStartX;
    slot.y = slot.nStartY;
    for (int i = 0; i < n; ++i) {
        CreateSummonedObject(lpList, slot, user, state, r);
        slot.x += slot.nStepX;
        slot.y += slot.nStepY;
    }
}

// The firing sequence shared by the shot and summon commands: on the first call and every tenth
// of a second of the run.
template <class Fire>
void FireRhythm(cCharaObj& actor, cCmdState& state, Fire fire)
{
    cEdCmd& cmd = *state.m_lpCmd;
    // Fires while the counter is 0, that is before it is raised below. If StepCycle() gives 6,
    // calls 1, 7 and 13 fire.
    if (state.m_nCalls == 0 && cmd.m_spShot) {
        // Being off screen can silence the sound, but the objects are made all the same.
        if (!cmd.m_bSoundOnScreenOnly || actor.m_bOnScreen)
            PlaySoundEffect(cmd.m_sSound);
        fire(*cmd.m_spShot);
    }
    // Counts even when the command has no shot record; wrapping to 0 is what arms the next firing.
    if (++state.m_nCalls >= StepCycle())
        state.m_nCalls = 0;
}

// Refreshes the screen rectangle of the character in the user's target slot when it is
// computer-operated.
void RefreshTarget(cCharaObj& user, int nSlot)
{
    // The slot may be empty. The refresh matters because aiming and the target formations work
    // from the target's screen position.
    cCharaObj* lpTarget = user.m_vTargets.At(nSlot);
    if (lpTarget && lpTarget->m_nOperation == 1)
        lpTarget->UpdateScreenRect();
}

// The summon's definition list by its palette byte.
template <class V>
const typename V::value_type* SummonDef(const V& common, const V& stage, const cEdShot& r)
{
    const V& list = r.m_bySummonPalette == 0 ? common : stage;
    // Read as unsigned so that one comparison covers both ends: -1 becomes 65535 and fails the
    // range test unless the list is that long. The returned pointer leads into the palette list
    // itself.
    const unsigned nIndex = static_cast<uint16_t>(r.m_sSummonIndex);
    return nIndex < list.size() ? &list[nIndex] : nullptr;
}

const cEdChara* CharaDefOf(const cEdShot& r)
{
    return SummonDef(g_CommonPalette.m_vChara, g_Stage.m_vPalChara, r);
}
const cEdItem* ItemDefOf(const cEdShot& r)
{
    return SummonDef(g_CommonPalette.m_vItem, g_Stage.m_vPalItem, r);
}
const cEdBlock* BlockDefOf(const cEdShot& r)
{
    return SummonDef(g_CommonPalette.m_vBlock, g_Stage.m_vPalBlock, r);
}

// Slot of a summon: one object of the size at speed 1 with the summon offset.
void SummonSlot(cFormationSlot& slot, cCharaObj& user, const cEdShot& r, int nSize)
{
    // Starts from a fresh slot, so nothing of an earlier summon carries over. The speed only feeds
    // the placement formulas; for summons CreateSummonedObject passes on the position and not the
    // velocity.
    slot = cFormationSlot();
    slot.dSpeed = 1.0;
    slot.nW = slot.nH = nSize;
    slot.nDir = ResolveFireDirection(user, r.m_byDirection);
    slot.nOffX = r.FireOffsetX(0, user.m_bRight ? 1 : 0);
    slot.nOffY = r.FireOffsetY(0, user.m_bRight ? 1 : 0);
    // Must precede RunFormation, whose placements read this rectangle.
    user.UpdateScreenRect();
}

void RunFormation(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    // A code beyond the table creates nothing instead of reading past its end.
    if (r.m_byFormation < kFormationCount)
        FormationTable[r.m_byFormation](lpList, user, state, r, slot);
}
} // namespace

// Indexed by the record's m_byFormation, so the order is fixed by stored data. FormThunder has to
// stay at index 3, which kFormationThunder names for the column count in ShotsPerFiring.
const FormationFunc FormationTable[kFormationCount] = {
    FormStraightA, FormStraightB, FormSpread, FormThunder, FormExplosion, FormSurround,
};
static_assert(sizeof(FormationTable) / sizeof(FormationTable[0]) == kFormationCount, "one entry per formation");

// Matches SetVector: left 0, up 90, right 180, down 270, with the diagonals halfway between. An
// unknown code gives 0, the same as left, so callers that must reject it test Places first.
int DirectionAngle(int nDir)
{
    switch (nDir) {
    case kDirLeft: return 0;
    case kDirRight: return 180;
    case kDirUp: return 90;
    case kDirDown: return 270;
    case kDirUpLeft: return 45;
    case kDirDownLeft: return 315;
    case kDirUpRight: return 135;
    case kDirDownRight: return 225;
    default: return 0;
    }
}

// Turns codes relative to the user into fixed ones; fixed codes pass unchanged. The vertical pair
// also follows the left-right facing: its front is down for a user facing right and up for one
// facing left.
int ResolveFireDirection(const cCharaObj& user, int nDir)
{
    const bool bRight = user.m_bRight != 0;
    switch (nDir) {
    case kDirFront: return bRight ? kDirRight : kDirLeft;
    case kDirBack: return bRight ? kDirLeft : kDirRight;
    case kDirFrontY: return bRight ? kDirDown : kDirUp;
    case kDirBackY: return bRight ? kDirUp : kDirDown;
    case kDirInput: {
        // Reads the direction stored in the scene's current flow, so this has to run while the
        // firing flow is the current one. Without a current flow, 0 is converted instead.
        const cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow;
        return TargetSettingToGroup(lpFlow ? lpFlow->m_nStartDir : 0, 0, user.m_bRight);
    }
    default: return nDir;
    }
}

// Sets one object against the user's graphic on the side of the direction, centred on that side,
// and gives it the plain velocity of the direction.
bool PlaceSidePoint(cFormationSlot& slot, cEdShot&, const cCharaObj& user)
{
    const int d = slot.nDir;
    if (!Places(d))
        return Refuse(slot);
    const cGraphic g(user);
    const int w = slot.nW;
    const int h = slot.nH;
    // Diagonal positions shrink the centre-to-centre distance by K on each axis, so that the
    // object is about as far away as on a straight side. With CX 100, a graphic 32 wide and an
    // object of 16, xr is 100 + 0.707 x 24 - 8, about 108.97.
    const double xl = g.CX - K * ((g.IW >> 1) + (w >> 1) - 1) - (w >> 1);
    const double xr = g.CX + K * ((g.R - g.L + 1) - (g.IW >> 1) + (w >> 1)) - (w >> 1);
    const double yt = g.CY - K * ((g.IH >> 1) + (h >> 1)) - (h >> 1);
    const double yb = g.CY + K * ((g.B - g.Tp + 1) - (g.IH >> 1) + (h >> 1)) - (h >> 1);
    int x = 0;
    int y = 0;
    switch (d) {
    // On the left the object shares one dot column with the graphic: GL 84 and w 16 give x 69,
    // whose last column is 84. PlaceColumnB uses the same edge.
    case kDirLeft: x = g.GL - w + 1; y = g.CY - (h >> 1); break;
    case kDirRight: x = g.GR + 1; y = g.CY - (h >> 1); break;
    case kDirUp: x = g.CX - (w >> 1); y = g.GT - h; break;
    case kDirDown: x = g.CX - (w >> 1); y = g.GB + 1; break;
    case kDirUpLeft: x = T(xl); y = T(yt); break;
    case kDirDownLeft: x = T(xl); y = T(yb); break;
    case kDirUpRight: x = T(xr); y = T(yt); break;
    default: x = T(xr); y = T(yb); break;
    }
    SetStart(slot, x, y);
    DirVector(slot, d);
    return true;
}

// Used by the spread when an angle or an aim is set. The ring branch leaves the velocity alone, as
// FormSpread sets one for each object.
bool PlaceSidePointAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    // Without this option the angle turns only the flight, and the start stays at the side of the
    // plain direction.
    if (!r.m_bOffsetByAngle)
        return PlaceSidePoint(slot, r, user);
    // Tested before the angle is taken, because DirectionAngle would turn an unusable code into 0
    // and the object would be placed on the left.
    if (!Places(slot.nDir))
        return Refuse(slot);
    const cFormPoint q = PlaceOnRing(slot, user, RingAngle(slot, r, user));
    SetStart(slot, q.x, q.y);
    return true;
}

// Spreads the count across the flight direction, starting from the point of PlaceSidePoint and
// keeping the velocity set there.
bool PlaceRowA(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    const int d = slot.nDir;
    if (!PlaceSidePoint(slot, r, user))
        return false;
    // Takes the offset out again, since SetStart at the end adds it once more.
    const int px = slot.nStartX - slot.nOffX;
    const int py = slot.nStartY - slot.nOffY;
    const int n1 = CountOf(r) - 1;
    const int g = 16 * r.m_asFormationParam[0];
    const int g2 = 8 * r.m_asFormationParam[0];
    const int w = slot.nW;
    const int h = slot.nH;
    int x = px;
    int y = py;
    switch (d) {
    case kDirLeft:
    case kDirRight:
        // Backs up by half the row so that it is centred on the side point. Count 3, parameter 1
        // and h 16 give a step of 32 and a start 32 above, so the objects stand at -32, 0 and +32.
        y = py - n1 * (g2 + (h >> 1));
        slot.nStepX = 0;
        slot.nStepY = g + h;
        break;
    case kDirUp:
    case kDirDown:
        x = px - n1 * (g2 + (w >> 1));
        slot.nStepX = g + w;
        slot.nStepY = 0;
        break;
    case kDirUpLeft:
    case kDirDownRight:
        x = T(px - K * n1 * (g2 + (w >> 1)));
        y = T(py + K * n1 * (g2 + (h >> 1)));
        // A row across an up-left or down-right flight runs from lower left to upper right, hence
        // the opposite signs.
        slot.nStepX = g + w;
        slot.nStepY = -(g + h);
        break;
    default:
        x = T(px - K * n1 * (g2 + (w >> 1)));
        y = T(py - K * n1 * (g2 + (h >> 1)));
        slot.nStepX = g + w;
        slot.nStepY = g + h;
        break;
    }
    SetStart(slot, x, y);
    return true;
}

bool PlaceRowAAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    if (!r.m_bOffsetByAngle) {
        // The row is laid out for the plain direction, and only then does the aimed or offset
        // angle replace its velocity. All objects share the angle found from the first one.
        if (!PlaceRowA(slot, r, user))
            return false;
        SetVector(slot, LineAngle(slot, r, user));
        return true;
    }
    if (!Places(slot.nDir))
        return Refuse(slot);
    const double a0 = RingAngle(slot, r, user);
    const cFormPoint q = PlaceOnRing(slot, user, a0);
    const int w = slot.nW;
    const int h = slot.nH;
    // Aims a second time, now from the object's centre on the ring, because the line to the target
    // from there differs from the one from the user's centre. Without aiming, a0 already contains
    // the angle offset.
    const double a = Aiming(r) ? AimAngle(q.x + slot.nOffX + (w >> 1), q.y + slot.nOffY + (h >> 1), user, r, slot) +
                                     slot.nAngle
                               : a0;
    const double s = std::sin(a * kDegToRad);
    const double c = std::cos(a * kDegToRad);
    const int n1 = CountOf(r) - 1;
    const int g = 16 * r.m_asFormationParam[0];
    const int g2 = 8 * r.m_asFormationParam[0];
    int x = 0;
    int y = 0;
    // Both branches lay the row across the flight for square objects; they differ in the end at
    // which it begins. At 90 degrees with count 3, a gap of 16 and w 16, the row starts 32 left of
    // q and steps 32 to the right.
    if ((s >= 0 && c >= 0) || (s < 0 && c < 0)) {
        x = T(q.x - s * (g2 + (w >> 1)) * n1);
        y = T(q.y + c * (g2 + (h >> 1)) * n1);
        slot.nStepX = T(s * (g + w));
        slot.nStepY = T(c * -(g + h));
    } else {
        x = T(q.x + s * (g2 + (w >> 1)) * n1);
        y = T(q.y - c * (g2 + (h >> 1)) * n1);
        slot.nStepX = T(s * -(g + w));
        slot.nStepY = T(c * (g + h));
    }
    SetStart(slot, x, y);
    // Read after the aiming above, which may have replaced slot.dSpeed.
    slot.dVX = -c * slot.dSpeed;
    slot.dVY = -s * slot.dSpeed;
    return true;
}

// Stacks the objects upward from the bottom of the graphic. The direction picks only the side and
// the velocity; straight up and down have no side of their own and take the one the user faces.
bool PlaceColumnB(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    const int d = slot.nDir;
    if (!Places(d))
        return Refuse(slot);
    const cGraphic g(user);
    const int w = slot.nW;
    const int h = slot.nH;
    const int xLeft = g.GL - w + 1;
    const int xRight = g.GR + 1;
    int x = 0;
    switch (d) {
    case kDirLeft:
    case kDirUpLeft:
    case kDirDownLeft: x = xLeft; break;
    case kDirRight:
    case kDirUpRight:
    case kDirDownRight: x = xRight; break;
    default: x = user.m_bRight ? xRight : xLeft; break;
    }
    SetStart(slot, x, g.GB - h + 1);
    slot.nStepX = 0;
    // Negative, so the column grows upward: parameter 1 and h 16 give a step of -32.
    slot.nStepY = -(16 * r.m_asFormationParam[0] + h);
    DirVector(slot, d);
    return true;
}

bool PlaceColumnBAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user)
{
    // The column itself does not tilt. Only the velocity turns, and the aim is taken from the
    // lowest object, which is the first.
    if (!PlaceColumnB(slot, r, user))
        return false;
    SetVector(slot, LineAngle(slot, r, user));
    return true;
}

// Lays a line that passes through the target's centre and begins at the edge of the 640 x 480 view
// from which the flight comes, with further columns beside it.
bool PlaceThunderLine(cFormationSlot& slot, cEdShot& r, const cCharaObj&, const cCharaObj& target)
{
    const int d = slot.nDir;
    if (!Places(d))
        return Refuse(slot);
    const double SX = g_pStageScene->m_axisX.m_dPos;
    const double SY = g_pStageScene->m_axisY.m_dPos;
    // Screen dots; the scroll position is added only when the start is worked out.
    const int cx = target.m_rcScreen[0] + (target.m_nImgW >> 1);
    const int cy = target.m_rcScreen[1] + (target.m_nImgH >> 1);
    const int w = slot.nW;
    const int h = slot.nH;
    const int t = g_SystemData.Compat(kCompatThunderInterval) ? 0 : 16 * r.m_asFormationParam[0];
    const int m = std::clamp<int>(r.m_asFormationParam[1], 1, kMaxColumns);
    const int c = 16 * r.m_asFormationParam[2];
    const int e = ((m - 1) >> 1) * c;
    // Half the width from the first column to the last, which centres the columns on the target.
    // With a spacing of 32, three columns give 32 and four give 32 + 16 = 48.
    const int f = (m & 1) ? e : e + 8 * r.m_asFormationParam[2];
    const double v = slot.dSpeed;
    int x = 0;
    int y = 0;
    switch (d) {
    case kDirLeft:
        x = T(SX + 640 - w);
        y = T(SY) + cy - (h >> 1);
        slot.nStepX = -(w + t);
        slot.nStepY = 0;
        slot.dVX = -v;
        slot.dVY = 0;
        break;
    case kDirRight:
        x = T(SX);
        y = T(SY) + cy - (h >> 1);
        slot.nStepX = w + t;
        slot.nStepY = 0;
        slot.dVX = v;
        slot.dVY = 0;
        break;
    case kDirUp:
        x = T(SX) + cx - (w >> 1);
        y = T(SY + 480 - h);
        slot.nStepX = 0;
        slot.nStepY = -(h + t);
        slot.dVX = 0;
        slot.dVY = -v;
        break;
    case kDirDown:
        x = T(SX) + cx - (w >> 1);
        y = T(SY);
        slot.nStepX = 0;
        slot.nStepY = h + t;
        slot.dVX = 0;
        slot.dVY = v;
        break;
    // The line comes from the lower right and enters at whichever edge is nearer along the
    // diagonal. With cx 500 and cy 200 the right edge is 140 away and the bottom 280, so it starts
    // at the right edge, 140 below the target's centre.
    case kDirUpLeft: {
        const int G = 640 - cx;
        const int H = 480 - cy;
        if (G < H) {
            x = T(SX + 640 - w);
            y = T(SY + cy + G - h);
        } else {
            x = T(SX + cx + H - w);
            y = T(SY + 480 - h);
        }
        // Scaled by K so that the spacing measured along the diagonal is w + t, not 1.41 times
        // that.
        slot.nStepX = T(-(w + t) * K);
        slot.nStepY = T(-(h + t) * K);
        slot.dVX = -K * v;
        slot.dVY = -K * v;
        break;
    }
    // Comes from the upper right: F is the distance to the right edge and G the distance to the
    // top.
    case kDirDownLeft: {
        const int F = 640 - cx;
        const int G = cy;
        if (F < G) {
            x = T(SX + 640 - w);
            y = T(SY + cy - F);
        } else {
            x = T(SX + cx + G - w);
            y = T(SY);
        }
        slot.nStepX = T(-(w + t) * K);
        slot.nStepY = T((h + t) * K);
        slot.dVX = -K * v;
        slot.dVY = K * v;
        break;
    }
    // Comes from the lower left: E is the distance to the left edge and D the distance to the
    // bottom.
    case kDirUpRight: {
        const int E = cx;
        const int D = 480 - cy;
        if (E < D) {
            x = T(SX);
            y = T(SY + cy + E - h);
        } else {
            x = T(SX + E - D);
            y = T(SY + 480 - h);
        }
        slot.nStepX = T((w + t) * K);
        slot.nStepY = T(-(h + t) * K);
        slot.dVX = K * v;
        slot.dVY = -K * v;
        break;
    }
    // Down-right comes from the upper left. With cx 300 and cy 100 the top is nearer, so the line
    // starts at x 200 of the view and reaches the target after 100 dots on each axis.
    default: {
        const int E = cx;
        const int D = cy;
        if (E < D) {
            x = T(SX);
            y = T(SY + cy - E);
        } else {
            x = T(SX + E - D);
            y = T(SY);
        }
        slot.nStepX = T((w + t) * K);
        slot.nStepY = T((h + t) * K);
        slot.dVX = K * v;
        slot.dVY = K * v;
        break;
    }
    }
    // Cleared first because the slot is reused between clones and a single column sets no column
    // step below.
    slot.nColX = slot.nColY = 0;
    if (m >= 2) {
        switch (d) {
        case kDirLeft:
        case kDirRight:
            slot.nColY = c;
            y -= f;
            break;
        case kDirUp:
        case kDirDown:
            slot.nColX = c;
            x -= f;
            break;
        case kDirUpLeft:
        case kDirDownRight:
            // Columns stand across the flight, here from lower left to upper right, so the start
            // moves down-left by half their width.
            slot.nColX = T(c * K);
            slot.nColY = -T(c * K);
            x -= T(f * K);
            y += T(f * K);
            break;
        default:
            slot.nColX = T(c * K);
            slot.nColY = T(c * K);
            x -= T(f * K);
            y -= T(f * K);
            break;
        }
    }
    SetStart(slot, x, y);
    return true;
}

// Keeps the line where the plain direction puts it and turns only the flight. The aim setting
// plays no part, since the line already runs through the target.
bool PlaceThunderLineAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user, const cCharaObj& target)
{
    if (!PlaceThunderLine(slot, r, user, target))
        return false;
    SetVector(slot, DirectionAngle(slot.nDir) + slot.nAngle);
    return true;
}

void PlaceCentre(cFormationSlot& slot, const cCharaObj& user)
{
    const cGraphic g(user);
    SetStart(slot, T(g.L + (g.IW >> 1) + g.SX - (slot.nW >> 1)), T(g.Tp + (g.IH >> 1) + g.SY - (slot.nH >> 1)));
}

// Gives the top-left corner of an object set around the user at angle a, without the clone's
// offset, which callers add. The extra 225 degrees turns the diagonal vector built from l and m
// onto the shared angles. With a graphic of 32 x 32 and an object of 16, l and m are about 16.97;
// angle 0 then moves the centre 24 to the left and angle 90 moves it 24 up.
cFormPoint PlaceOnRing(const cFormationSlot& slot, const cCharaObj& user, double a)
{
    const cGraphic g(user);
    const int w = slot.nW;
    const int h = slot.nH;
    const double th = (a + 225) * kDegToRad;
    const double l = K * ((g.B - g.Tp + 1) + (h >> 1) - (g.IH >> 1));
    const double m = K * ((w >> 1) + (g.R - g.L + 1) - (g.IW >> 1));
    cFormPoint p;
    p.x = T(g.L + (g.IW >> 1) + g.SX + (l * std::sin(th) + m * std::cos(th)) - (w >> 1));
    p.y = T(g.Tp + (g.IH >> 1) + g.SY + (m * std::sin(th) - l * std::cos(th)) - (h >> 1));
    return p;
}

// Takes a point in stage dots and returns whole degrees in the convention of DirectionAngle. It
// can also write slot.dSpeed, so velocities have to be built after the call.
int AimAngle(double x, double y, const cCharaObj& user, cEdShot& r, cFormationSlot& slot)
{
    cCharaObj* lpTarget = user.m_vTargets.At(r.m_byAimTarget);
    // With no target the shot goes straight ahead: 180 is right, 0 is left.
    if (!lpTarget)
        return user.m_bRight ? 180 : 0;
    const cScrollAxis& ax = g_pStageScene->m_axisX;
    const cScrollAxis& ay = g_pStageScene->m_axisY;
    const double SX = ax.m_dPos;
    const double SY = ay.m_dPos;
    const bool bScrolls = (ax.m_dScrollSpeed != 0 && !ax.m_bAtEdge) || (ay.m_dScrollSpeed != 0 && !ay.m_bAtEdge);
    // Applies while an axis is scrolling and not at its edge, for a shot that does not follow the
    // scroll aimed at a target that does. SolveMotion then yields the motion, and its length
    // becomes the speed.
    if (bScrolls && !r.m_bAutoScrollSync && lpTarget->m_bScrollSync) {
        const double S = StepScale();
        // Worked out from the record and the clone number, so a speed left in the slot by an
        // earlier aim does not enter. Speed 50 with 10 per clone makes clone 2 fly at 7 before the
        // division by S.
        const double v = (r.m_sSpeed + static_cast<double>(slot.nClone) * r.m_sSpeedPerClone) * 0.1 / S;
        double dx = 0;
        double dy = 0;
        int nFace = 0;
        cGameObj::SolveMotion(dx, dy, nFace, lpTarget, x - T(SX), y - T(SY), lpTarget->ScreenCentreX(),
                              lpTarget->ScreenCentreY(), v, 0, 1, 0);
        slot.dSpeed = std::sqrt(dx * dx + dy * dy) * S;
        return T(std::atan2(dy, dx) * kRadToDeg + 180);
    }
    const double dx = T(SX) + lpTarget->ScreenCentreX() - x;
    const double dy = T(SY) + lpTarget->ScreenCentreY() - y;
    // Adding 180 makes left the zero direction: a target straight above gives -90 + 180 = 90. The
    // sum is not negative, so the 0.5 rounds it to the nearest degree.
    return T(std::atan2(dy, dx) * kRadToDeg + 180 + 0.5);
}

void FormStraightA(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    // The plain placement serves only a zero angle without aiming; otherwise the velocity has to
    // come from an angle.
    const bool bPlaced = slot.nAngle == 0 && !Aiming(r) ? PlaceRowA(slot, r, user) : PlaceRowAAngled(slot, r, user);
    if (bPlaced)
        MakeLine(lpList, user, state, r, slot);
}

void FormStraightB(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    // Chooses as FormStraightA does, but with the column that rises from the user's feet line.
    const bool bPlaced =
        slot.nAngle == 0 && !Aiming(r) ? PlaceColumnB(slot, r, user) : PlaceColumnBAngled(slot, r, user);
    if (bPlaced)
        MakeLine(lpList, user, state, r, slot);
}

void FormSpread(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    const bool bPlaced =
        slot.nAngle == 0 && !Aiming(r) ? PlaceSidePoint(slot, r, user) : PlaceSidePointAngled(slot, r, user);
    if (!bPlaced)
        return;
    const double c = Aiming(r) ? AimAngle(slot.nStartX + (slot.nW >> 1), slot.nStartY + (slot.nH >> 1), user, r, slot)
                               : DirectionAngle(slot.nDir);
    const int n = CountOf(r);
    const double b = r.m_asFormationParam[0];
    // Centres the fan on c plus the angle offset. With 15 degrees between objects, three fly at
    // -15, 0 and +15, and four at -22.5, -7.5, 7.5 and 22.5.
    double a = c + slot.nAngle - ((n & 1) ? b * (n >> 1) : b * ((n >> 1) - 0.5));
    slot.x = slot.nStartX;
    slot.y = slot.nStartY;
    for (int i = 0; i < n; ++i) {
        SetVector(slot, a);
        CreateSummonedObject(lpList, slot, user, state, r);
        a += b;
    }
}

void FormThunder(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    cCharaObj* lpTarget = FormationTarget(user, r);
    if (!lpTarget)
        return;
    const bool bPlaced = slot.nAngle == 0 ? PlaceThunderLine(slot, r, user, *lpTarget)
                                          : PlaceThunderLineAngled(slot, r, user, *lpTarget);
    if (!bPlaced)
        return;
    const int n = CountOf(r);
    // The same clamp as in PlaceThunderLine and ShotsPerFiring; all three have to agree, or the
    // centring and the shot count no longer fit.
    const int m = std::clamp<int>(r.m_asFormationParam[1], 1, kMaxColumns);
    int x = slot.nStartX;
    int y = slot.nStartY;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < m; ++k) {
            // Each column is counted from the row's own x and y, which stay untouched by the inner
            // loop and then advance by one step.
            slot.x = x + k * slot.nColX;
            slot.y = y + k * slot.nColY;
            CreateSummonedObject(lpList, slot, user, state, r);
        }
        x += slot.nStepX;
        y += slot.nStepY;
    }
}

void FormExplosion(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    // Needs no usable direction: an unknown code simply starts the circle at angle 0.
    PlaceCentre(slot, user);
    const int n = CountOf(r);
    double a = DirectionAngle(slot.nDir) + slot.nAngle;
    slot.x = slot.nStartX;
    slot.y = slot.nStartY;
    for (int i = 0; i < n; ++i) {
        SetVector(slot, a);
        CreateSummonedObject(lpList, slot, user, state, r);
        // Divided as a double so that counts such as 7 still close the full circle evenly.
        a += 360.0 / n;
    }
}

void FormSurround(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r, cFormationSlot& slot)
{
    cCharaObj* lpTarget = FormationTarget(user, r);
    if (!lpTarget)
        return;
    const double SX = g_pStageScene->m_axisX.m_dPos;
    const double SY = g_pStageScene->m_axisY.m_dPos;
    // Where an object's corner must be for it to be centred on the target, offset included;
    // SetStart is not used here, so the offset is added directly.
    const int x0 = T(lpTarget->m_rcScreen[0] + (lpTarget->m_nImgW >> 1) + SX - (slot.nW >> 1) + slot.nOffX);
    const int y0 = T(lpTarget->m_rcScreen[1] + (lpTarget->m_nImgH >> 1) + SY - (slot.nH >> 1) + slot.nOffY);
    slot.nStartX = x0;
    slot.nStartY = y0;
    const double rad = 16.0 * r.m_asFormationParam[0];
    const int n = CountOf(r);
    double a = DirectionAngle(slot.nDir) + slot.nAngle;
    for (int i = 0; i < n; ++i) {
        // Positions use plus cosine and sine while SetVector uses minus, so the objects fly
        // inward. At angle 0 an object stands to the right of the target by the radius and flies
        // left; parameter 4 makes that 64 dots.
        slot.x = T(rad * std::cos(a * kDegToRad) + 0.5) + x0;
        slot.y = T(rad * std::sin(a * kDegToRad) + 0.5) + y0;
        SetVector(slot, a);
        CreateSummonedObject(lpList, slot, user, state, r);
        a += 360.0 / n;
    }
}

// Fires the whole formation once for the shot and once more for each clone, with angle, offset,
// speed, range and lifetime changing from clone to clone.
void FireByFormation(std::list<cShotObj>& list, cCharaObj& user, cCmdState& state, cEdShot& r)
{
    if (r.m_bySize <= 0)
        r.m_bySize = 1;
    cFormationSlot slot;
    slot.nW = slot.nH = r.m_bySize * 16;
    slot.nDir = ResolveFireDirection(user, r.m_byDirection);
    if (user.m_nOperation == 1)
        user.UpdateScreenRect();
    RefreshTarget(user, r.m_byAimTarget);
    // Skips a second refresh when both settings name the same target slot.
    if (r.m_byHomingTarget != r.m_byAimTarget)
        RefreshTarget(user, r.m_byHomingTarget);
    const bool bMirror = r.m_bMirrorRotation && user.m_bRight == 1;
    auto angleOf = [&](int i) {
        const int a = r.m_sAngleOffset + i * r.m_sAngleOffsetPerClone;
        const int s = r.m_sSpread;
        // Mirroring turns 30 into 330: added to right (180) that flies at 150, up and to the
        // right, as 0 + 30 flies up and to the left. The random part is added after it, drawn once
        // per clone, and no random number is used when the spread is 0.
        return (bMirror ? 360 - a : a) + (s != 0 ? RandRange(-s, s) : 0);
    };
    // The record holds tenths, so 50 is a speed of 5.
    slot.dSpeed = r.m_sSpeed * 0.1;
    slot.nRange = r.m_sRange;
    slot.nLifetime = r.m_sLifetime;
    const int nClones = std::clamp<int>(r.m_byClones, 0, kMaxClones);
    const int nFacing = user.m_bRight ? 1 : 0;
    // Clone 0 is the shot itself, so a clone setting of 0 still fires once.
    for (int i = 0; i <= nClones; ++i) {
        slot.nAngle = angleOf(i);
        slot.nClone = static_cast<int16_t>(i);
        slot.nOffX = r.FireOffsetX(i, nFacing);
        slot.nOffY = r.FireOffsetY(i, nFacing);
        RunFormation(&list, user, state, r, slot);
        slot.dSpeed += r.m_sSpeedPerClone * 0.1;
        slot.nRange += r.m_sRangePerClone;
        slot.nLifetime += r.m_sLifetimePerClone;
    }
}

// Works out from the fields alone how many shots one firing may add. Two clones with count 3 and
// four lightning columns give 3 x 3 x 4 = 36. An unusable direction or an empty target slot makes
// the real number smaller.
int ShotsPerFiring(const cEdCmd& cmd)
{
    if (cmd.m_bySet != 0 || !cmd.m_spShot)
        return 0;
    if (cmd.m_byKind == kKindSword)
        return 1;
    if (cmd.m_byKind != kKindShot)
        return 0;
    const cEdShot& r = *cmd.m_spShot;
    const int nColumns =
        r.m_byFormation == kFormationThunder ? std::clamp<int>(r.m_asFormationParam[1], 1, kMaxColumns) : 1;
    return (std::clamp<int>(r.m_byClones, 0, kMaxClones) + 1) * CountOf(r) * nColumns;
}

// The definition is needed here for its size, 32 dots times m_byGiant, and CreateSummonedObject
// looks it up again for each object. The list is null because summons do not add shots.
void SummonCharaByFormation(cCharaObj& user, cCmdState& state, cEdShot& r)
{
    const cEdChara* lpDef = CharaDefOf(r);
    if (!lpDef || !lpDef->IsOccupied())
        return;
    cFormationSlot slot;
    SummonSlot(slot, user, r, 32 * lpDef->m_byGiant);
    RunFormation(nullptr, user, state, r, slot);
}

void SummonItemByFormation(cCharaObj& user, cCmdState& state, cEdShot& r)
{
    const cEdItem* lpDef = ItemDefOf(r);
    if (!lpDef)
        return;
    cFormationSlot slot;
    SummonSlot(slot, user, r, 32 * lpDef->m_byGiant);
    RunFormation(nullptr, user, state, r, slot);
}

void SummonBlockByFormation(cCharaObj& user, cCmdState& state, cEdShot& r)
{
    if (!BlockDefOf(r))
        return;
    cFormationSlot slot;
    SummonSlot(slot, user, r, 32);
    // Emptied once before the formation runs, not between its blocks.
    if (r.m_byBlockSummonMode == 2)
        g_pStageScene->m_vToggledCells.clear();
    RunFormation(nullptr, user, state, r, slot);
}

// Makes one object at the slot's current x and y. The kind of the running command decides what it
// is; other kinds, the sword among them, create nothing here. The result is 0 in every case.
int CreateSummonedObject(std::list<cShotObj>* lpList, cFormationSlot& slot, cCharaObj& user, cCmdState& state,
                         cEdShot& r)
{
    cStageScene& scene = *g_pStageScene;
    switch (state.m_lpCmd->m_byKind) {
    case kKindShot: {
        if (!lpList)
            break;
        // The links below keep the address of this shot, which works because elements of a
        // std::list do not move when others are added or removed.
        cShotObj& added = AppendNewShot(*lpList);
        added.SetUp(scene.m_nShotSerial, user, kKindShot, r, slot);
        EnterShotGroup(added);
        ++scene.m_nShotSerial;
        const int nMove = r.m_byMoveType;
        // Only the two moves that follow a target keep the pointer, and the target then receives a
        // link to the shot. For other moves the pointer is cleared, so no shot refers to a
        // character that holds no link to it.
        if ((nMove == cShotObj::kMoveAimTarget || nMove == cShotObj::kMoveHomeTarget) && added.m_lpTarget)
            AddObjLinkOnce(added.m_lpTarget->m_vObjLinks, {&added, 0});
        else
            added.m_lpTarget = nullptr;
        AddObjLinkOnce(user.m_vObjLinks, {&added, cCharaObj::kLinkChild});
        break;
    }
    case kKindBlockSummon:
        if (const cEdBlock* lpDef = BlockDefOf(r))
            scene.SummonBlock(slot.x, slot.y, &user, r, *lpDef);
        break;
    case kKindCharaSummon:
        if (const cEdChara* lpDef = CharaDefOf(r)) {
            // The reverse option flips the user's facing: right (1) with the option set gives 0,
            // left.
            const int nFacing = (user.m_bRight ? 1 : 0) ^ (r.m_bReverseFacing ? 1 : 0);
            int nGroup = lpDef->m_byFaction;
            // Mode 1 takes the user's faction and mode 2 the one in the record; otherwise the
            // definition's own faction stays.
            if (r.m_byFactionMode == 1)
                nGroup = user.m_Def.m_byFaction;
            else if (r.m_byFactionMode == 2)
                nGroup = r.m_byFaction;
            scene.SummonChara(g_Charas, slot.x, slot.y, nGroup, nFacing, r, *lpDef, scene.m_nCharaSerial, &user);
        }
        break;
    case kKindItemSummon:
        if (const cEdItem* lpDef = ItemDefOf(r))
            scene.SummonItem(g_Items, slot.x, slot.y, r, *lpDef, scene.m_nItemSerial);
        break;
    default:
        break;
    }
    return 0;
}

void ShotCommand(cCharaObj& actor, cCmdState& state)
{
    // Shots are the one kind that passes a list, the scene's own, for CreateSummonedObject to
    // append to.
    FireRhythm(actor, state, [&](cEdShot& r) { FireByFormation(g_pStageScene->m_lShots, actor, state, r); });
}

void BlockSummonCommand(cCharaObj& actor, cCmdState& state)
{
    FireRhythm(actor, state, [&](cEdShot& r) { SummonBlockByFormation(actor, state, r); });
}

void CharaSummonCommand(cCharaObj& actor, cCmdState& state)
{
    // Summons run their formation once per firing and do not read the clone setting, unlike
    // FireByFormation.
    FireRhythm(actor, state, [&](cEdShot& r) { SummonCharaByFormation(actor, state, r); });
}

void ItemSummonCommand(cCharaObj& actor, cCmdState& state)
{
    FireRhythm(actor, state, [&](cEdShot& r) { SummonItemByFormation(actor, state, r); });
}
