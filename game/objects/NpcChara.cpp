/*
 * Sets up a non-player character and carries it through each sub-step of a stage. SetUp derives
 * the boxes, scale, action range and flows from the definition and the settings in g_Stage.
 * CheckAppear records whether the character is in range and raises its group's switch; TryActivate
 * reads those switches, so the range tests of a whole group must come before it. Move steps the
 * flows, which can reach StartJump, while MoveX and MoveY apply the velocities and translate the
 * grid's result codes into vanishing or being killed.
 */
#include "game/objects/NpcChara.h"

#include "game/objects/FlowInst.h"
#include "game/objects/StepValues.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatNpcJump = 14;       // jumps of computer-controlled characters, as up to 7.47
constexpr int kCompatEnemyJumpLoop = 37; // an enemy jump followed by a very short last command, as up to 8.44

constexpr int kPosFoot = 1;              // box position "下"
constexpr int kJudgeOnce = 1;            // "一度範囲かグループが真になると、以後無条件で成立"
constexpr int kJumpWaitFrames = 4;       // a jump waits this long for a falling character to land

// Horizontal and vertical codes are separate sets, so 3 means a side edge from MoveX but the top
// edge from MoveY.
constexpr int kEdgeGridX = 3;            // ClampX at the grid's left or right end
constexpr int kVanishX = 4;
constexpr int kEdgeGridTop = 3;          // ClampY at the grid's top, below the stage, at the grid's bottom
constexpr int kBelowStage = 5;
constexpr int kEdgeGridBottom = 6;
constexpr int kKilled = 7;
constexpr int kVanishY = 8;
} // namespace

cNpcChara::cNpcChara(const cNpcChara& other) : cCharaObj()
{
    CopyFrom(other);
    m_bInRange = other.m_bInRange;
    m_CarriedItem.CopyFrom(other.m_CarriedItem);
    m_nMarkerCount = other.m_nMarkerCount;
    m_bRangeFreeX = other.m_bRangeFreeX;
    m_bRangeFreeY = other.m_bRangeFreeY;
    m_bActivated = other.m_bActivated;
}

void cNpcChara::SetUp(int nNo, cEdChara& def, const cItemObj* lpItem, double x, double y, int nCloneValue)
{
    // Raised before the base SetUp receives def, because m_Def.m_byGiant is the scale applied
    // further down.
    if (def.m_byGiant == 0)
        def.m_byGiant = 1;
    cCharaObj::SetUp(&def, x, y, nCloneValue);
    const cStage& st = g_Stage;
    const bool bFly = def.m_byFlight != 0;
    const bool bBlock = def.m_bBlock != 0;
    int w = 32, h = 32, ox = 0, oy = 0;
    if (!bBlock) {
        w = st.m_nEnemyBlockBox[bFly ? 2 : 0];
        h = st.m_nEnemyBlockBox[bFly ? 3 : 1];
        // The box is centred in the 32-dot cell, or set on its bottom edge for "下": a 20 x 24 box
        // gets ox 6, and oy 8 at the foot or 4 centred.
        ox = (32 - w) >> 1;
        oy = st.m_nEnemyBlockPos[bFly ? 1 : 0] == kPosFoot ? 32 - h : (32 - h) >> 1;
    }
    cGameObj::SetUp(nNo, def.m_byOperation, def.m_byPlayerNo, def.m_byFaction, def.m_sGraphicNo, nullptr, 0, ox, oy, w,
                    h, 32, 32, def.m_bFaceRight, def.m_byFlight, nCloneValue);
    if (bBlock) {
        m_ContactBox.Set(0, 0, 32, 32);
        m_ShotBox.Set(0, 0, 32, 32);
    } else {
        switch (def.m_byBodyHitRange) {
        case 0: {
            const int32_t* lpBox = bFly ? st.m_nEnemyCharaFly : st.m_nEnemyCharaWalk;
            SetHitBox(st.m_nEnemyCharaPos[bFly ? 1 : 0] == kPosFoot, lpBox[0], lpBox[1]);
            break;
        }
        case 1: SetHitBox(0, st.m_nEnemyShotBox[0], st.m_nEnemyShotBox[1]); break;
        case 2: SetHitBox(0, st.m_nEnemyShotCharaBox[0], st.m_nEnemyShotCharaBox[1]); break;
        default: SetHitBox(0, 32, 32); break;
        }
        const int sw = st.m_nEnemyShotBox[0];
        const int sh = st.m_nEnemyShotBox[1];
        // Centres the shot box in the cell, then makes it relative to the movement box: width 16
        // with an image offset of 6 gives 16 - 8 - 6 = 2. It comes after the switch so that it
        // holds for every body range.
        m_ShotBox.Set(16 - (sw >> 1) - m_nImgOffX, 16 - (sh >> 1) - m_nImgOffY, sw, sh);
    }
    SetScale(m_Def.m_byGiant, 1, 1);
    m_nMarkerCount = 0;
    if (lpItem) {
        m_CarriedItem.CopyFrom(*lpItem);
    } else {
        m_CarriedItem.m_nImage = 0;
        m_CarriedItem.m_bHeld = 0;
    }
    // 0 tests both axes, 1 frees the vertical one, 2 the horizontal one and 3 both.
    const int nRange = def.m_byActRange;
    m_bRangeFreeX = nRange == 2 || nRange == 3;
    m_bRangeFreeY = nRange == 1 || nRange == 3;
    m_bActivated = 0;
    m_anime.SetAnime(m_bFlying ? 0 : 1, 1);
    InsertFlows(m_Def.m_vFlow, 0, 0);
}

void cNpcChara::PlaceAtCell(int nColumn, int nRow)
{
    // The margin is counted in cells: column 5 with a margin of 2 and an image offset of 6 gives 7
    // * 32 + 6 + 0.5 = 230.5.
    m_dX = (static_cast<double>(nColumn) + g_pStageScene->m_axisX.m_nMargin) * 32 + m_nBaseImgOffX + 0.5;
    m_dY = (static_cast<double>(nRow) + g_pStageScene->m_axisY.m_nMargin) * 32 + m_nBaseImgOffY;
    ApplyScale(m_Def.m_byGiant, 1, 1);
    ClampX(2);
    ClampY(2);
}

void cNpcChara::ScaleHitBoxes(int nScale)
{
    // A block character's boxes always cover its whole current size, so they are taken from m_nW
    // and m_nH instead of being scaled.
    if (m_Def.m_bBlock) {
        m_ContactBox.SetCur(0, 0, m_nW, m_nH);
        m_ShotBox.SetCur(0, 0, m_nW, m_nH);
    } else {
        m_ContactBox.Scale(nScale);
        m_ShotBox.Scale(nScale);
    }
    ClampX(2);
    ClampY(2);
}

void cNpcChara::UpdateHitBoxA()
{
    m_ContactBox.UpdateX(m_dX);
    m_ShotBox.UpdateX(m_dX);
}

void cNpcChara::UpdateHitBoxB()
{
    m_ContactBox.UpdateY(m_dY);
    m_ShotBox.UpdateY(m_dY);
}

int cNpcChara::ClampX(int)
{
    return cGameObj::ClampX(2);
}

int cNpcChara::ClampY(int)
{
    return cGameObj::ClampY(2);
}

int cNpcChara::MoveX()
{
    // A push replaces the speed outright, and the inertia velocity neither acts nor decays until
    // the push is over.
    if (m_dPushX != 0) {
        m_dVX = m_dPushX;
    } else if (m_dMoveVX != 0) {
        Decelerate(&m_dMoveVX, m_bDecelX);
        m_dVX += m_dMoveVX;
    }
    const int nCode = cGameObj::MoveX(2);
    ClampX(2);
    return nCode == kEdgeGridX ? kVanishX : nCode;
}

int cNpcChara::MoveY()
{
    ApplyPushY();
    // Only flyers have vertical inertia; a walker's m_dMoveVY is left untouched here.
    if (m_dPushY == 0 && m_bFlying && m_dMoveVY != 0) {
        Decelerate(&m_dMoveVY, m_bDecelY);
        m_dVY += m_dMoveVY;
    }
    const int nCode = cGameObj::MoveY(2);
    ClampY(2);
    // A flyer vanishes at the top or bottom of the grid. A walker is killed below the stage or at
    // the bottom, but keeps the plain code 3 at the top, so a high jump does not remove it.
    if (m_bFlying)
        return nCode == kEdgeGridTop || nCode == kEdgeGridBottom ? kVanishY : nCode;
    return nCode == kBelowStage || nCode == kEdgeGridBottom ? kKilled : nCode;
}

int cNpcChara::Move(int bDying)
{
    BeginStep();
    FollowScroll(0);
    if (m_nScaleTimer > 0)
        --m_nScaleTimer;
    UpdateFlowAnimes();
    const int bGone = StepFlows(bDying, 1);
    // Closes the sub-step even when the character has vanished; only the flow finishing and the
    // basic anime are skipped then.
    EndStep();
    if (bGone)
        return 1;
    FinishFlowStep();
    UpdateBasicAnime();
    return m_nHp <= 0 ? 1 : 0;
}

void cNpcChara::StartJump(cCmdState& state)
{
    const cEdCmd& cmd = *state.m_lpCmd;
    // Under this compatibility setting a refused jump returns without setting m_bBegun or counting
    // calls, so it has no time limit, and the sound ignores the on-screen option.
    if (g_SystemData.Compat(kCompatNpcJump)) {
        if (m_bFalling || m_bJumpBlocked || m_bImpacted || m_nJumpWord)
            return;
        state.m_bBegun = 1;
        PlaySoundEffect(cmd.m_sSound);
    } else if (state.m_bBegun) {
        if (IsOnGround()) {
            m_bJumpBlocked = 0;
            m_bImpacted = 0;
            state.m_nRemain = 0;
        }
        return;
    } else if (m_bFalling || m_bJumpBlocked || m_bImpacted
               || (g_SystemData.Compat(kCompatEnemyJumpLoop) ? m_nJumpWord != 0 : m_bJumping != 0)) {
        // The jump waits a few frames for the character to come down, then ends without a jump.
        if (state.m_nCalls++ < kJumpWaitFrames * StepsPerFrame())
            return;
        // With 2 sub-steps per frame, eight calls wait and the ninth gives up here. Clearing the
        // blocked and impacted flags keeps them from holding back the next jump.
        state.m_bBegun = 1;
        m_bJumpBlocked = 0;
        m_bImpacted = 0;
        state.m_nRemain = 0;
        return;
    } else {
        state.m_bBegun = 1;
        if (!cmd.m_bSoundOnScreenOnly || m_bOnScreen)
            PlaySoundEffect(cmd.m_sSound);
    }
    m_dVY = state.m_dSpeed;
    m_bAirborne = 1;
    m_bJumping = 1;
    m_bRiding = 0;
}

int cNpcChara::ActGroup(int nSwitches) const
{
    if (!m_Def.m_bHasGroup || m_Def.m_sGroupNo < 0 || m_Def.m_sGroupNo >= nSwitches)
        return -1;
    return m_Def.m_sGroupNo;
}

int cNpcChara::CheckAppear(cVector<uint8_t>& vActGroups)
{
    if (!IsOnScreenAxes(m_bRangeFreeX, m_bRangeFreeY)) {
        m_bInRange = 0;
        return 0;
    }
    m_bInRange = 1;
    const int g = ActGroup(vActGroups.Size());
    // Switches are only raised here, never lowered, so one member in range is enough for its
    // group.
    if (g >= 0)
        vActGroups.At(g) = 1;
    return 1;
}

int cNpcChara::TryActivate(const cVector<uint8_t>& vActGroups)
{
    const int g = ActGroup(vActGroups.Size());
    // A walker that leaves the range in mid-jump goes on acting instead of hanging in the air.
    // Falling counts only after a first activation, so one placed in mid-air waits until it is in
    // range.
    const bool bActive = m_bInRange || (g >= 0 && vActGroups.At(g) != 0) || (!m_bFlying && m_bJumping)
                         || (!m_bFlying && m_bActivated && m_bFalling);
    if (!bActive)
        return 0;
    m_bActivated = 1;
    // Freeing both axes makes later range tests skip the screen check, which keeps the character
    // active for good.
    if (m_Def.m_byActJudge == kJudgeOnce)
        m_bRangeFreeX = m_bRangeFreeY = 1;
    UpdateScreenRect();
    return 1;
}

int cNpcChara::OverlapsRect(double x1, double y1, double x2, double y2) const
{
    return m_dX <= x2 && m_dRight >= x1 && m_dY <= y2 && m_dBottom >= y1;
}
