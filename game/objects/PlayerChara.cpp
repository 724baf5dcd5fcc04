/*
 * Runs the player: its boxes, camera, motion, jumps and the items it takes. SetUp builds
 * everything from the definition and the stage's settings, and SetFlying rebuilds the boxes
 * whenever the flying state is set. Move is the sub-step: it steps the flows, then applies item
 * flow changes queued meanwhile, and resets the jump state if StartJump did not run. The motion
 * methods end by moving the camera, which also clamps the player. The scroll axes and the current
 * flow come from g_pStageScene, so the stage scene must exist first.
 */
#include "game/objects/PlayerChara.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameGlobals.h"
#include "game/objects/Arrange.h"
#include "game/objects/FlowInst.h"
#include "game/objects/ItemCmdHandlers.h"
#include "game/objects/KeyConditions.h"
#include "game/objects/StepValues.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Flow.h"
#include "project/FlowKey.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatOnBlockCond = 27;     // the player's on-a-block state in status condition 3, as up to 8.17
constexpr int kCompatPlayerJumpLoop = 36;  // a player jump followed by a very short last command, as up to 8.44

constexpr int kPosFoot = 1;                // box position "下"
constexpr int kScaleGrace = 2;             // sub-steps a squeeze is survived after a change
constexpr int kFirstBoxColor = 208;        // palette index of "赤"; each colour has four entries
constexpr int kBoxColorCount = 8;
constexpr int kItemCmdArrange = 23;        // "アレンジ"
constexpr int kJumpHeld = 0;               // "高さがキーで調節できない"
constexpr int kJumpBySpeed = 2;            // "慣性移動速度に応じて高さを決定(主人公のみ有効)"
constexpr double kHopBrake = 0.3;          // a short hop keeps this share of its rising speed
constexpr double kOldRideJump = 1.0199999809265137;

// Codes of the vertical move: MoveY turns the first two, from cGameObj::MoveY, into the third for
// a walker.
constexpr int kBelowStage = 5;
constexpr int kEdgeGridBottom = 6;
constexpr int kKilled = 7;

int BoxColor(int n)
{
    // Colour 2 gives entry 216; a number outside 0..7 falls back to the first colour, 208.
    return kFirstBoxColor + 4 * (n >= 0 && n < kBoxColorCount ? n : 0);
}

int Param(const cEdCmd& cmd, int i)
{
    // A parameter missing from a short list reads as 0; i must not be negative.
    return i < cmd.m_vParams.Size() ? cmd.m_vParams.At(i) : 0;
}
} // namespace

cPlayerChara::cPlayerChara(const cPlayerChara& other) : cCharaObj()
{
    AssignAll(other);
}

cPlayerChara& cPlayerChara::operator=(const cPlayerChara& other)
{
    AssignAll(other);
    return *this;
}

// The members are copied by hand after the base part, so a new member has to be added here too.
// The pad and foot block are copied as pointers and refer to the same objects as the other
// player's.
void cPlayerChara::AssignAll(const cPlayerChara& other)
{
    if (&other == this)
        return;
    CopyFrom(other);
    m_lpPad = other.m_lpPad;
    m_nJumpHold = other.m_nJumpHold;
    m_bJumpReady = other.m_bJumpReady;
    m_bJumpLock = other.m_bJumpLock;
    m_bJumpDone = other.m_bJumpDone;
    m_bPosSaved = other.m_bPosSaved;
    std::copy(other.m_adSavedPos, other.m_adSavedPos + 4, m_adSavedPos);
    m_bRestorePos = other.m_bRestorePos;
    m_lTouched = other.m_lTouched;
    m_ItemBox = other.m_ItemBox;
    m_lpPrevFootBlock = other.m_lpPrevFootBlock;
    m_nBlockAction = other.m_nBlockAction;
    m_dBlockAmount = other.m_dBlockAmount;
    m_nBlockActionTimer = other.m_nBlockActionTimer;
    m_nItemCooldown = other.m_nItemCooldown;
    m_vBoxViews = other.m_vBoxViews;
    m_vItemFlowQueue = other.m_vItemFlowQueue;
    m_lPendingArranges = other.m_lPendingArranges;
}

void cPlayerChara::SetUp(int nNo, cEdChara& def, double x, double y)
{
    // The scale is used as a factor on sizes, so 0 would shrink every box to nothing.
    if (def.m_byGiant == 0)
        def.m_byGiant = 1;
    cCharaObj::SetUp(&def, x, y, 0);
    // Has to come before cGameObj::SetUp, which is given the offsets and size worked out here.
    BuildBlockBox();
    cGameObj::SetUp(nNo, def.m_byOperation, def.m_byPlayerNo, def.m_byFaction, def.m_sGraphicNo, nullptr, 0, m_nImgOffX,
                    m_nImgOffY, m_nW, m_nH, 32, 32, 1, 0, 0);
    m_lpPad = PadOf(def.m_byPlayerNo);
    SetFlying(def.m_byFlight, 0, 0, 0);
    SetScale(m_Def.m_byGiant, 1, 1);
    m_bRight = def.m_bFaceRight;
    m_bPosSaved = 0;
    m_bRestorePos = 0;
    m_bJumpBlocked = 0;
    m_bJumpLock = 0;
    m_nJumpHold = 0;
    m_bJumpReady = 1;
    m_lpPrevFootBlock = nullptr;
    m_nBlockAction = 0;
    m_dBlockAmount = 0;
    m_nBlockActionTimer = 0;
    m_nItemCooldown = 0;
    // The views hold copies of the box sizes, so they are rebuilt after the scale is set.
    RebuildBoxViews();
    m_lTouched.clear();
    InsertFlows(m_Def.m_vFlow, 0, 0);
}

// The settings hold width and height for walking, then for flying. The image offset is the
// distance from the corner of the 32 x 32 image to the box: a 20 x 28 box gets 6 across, and 4
// down when it stands on the foot line or 2 when centred.
void cPlayerChara::BuildBlockBox()
{
    const cStage& st = g_Stage;
    const bool bFly = m_Def.m_byFlight != 0;
    const int w = st.m_nHeroBlockBox[bFly ? 2 : 0];
    const int h = st.m_nHeroBlockBox[bFly ? 3 : 1];
    m_nW = m_nBaseW = w;
    m_nH = m_nBaseH = h;
    m_nImgOffX = m_nBaseImgOffX = (32 - w) >> 1;
    m_nImgOffY = m_nBaseImgOffY = st.m_nHeroBlockPos[bFly ? 1 : 0] == kPosFoot ? 32 - h : (32 - h) >> 1;
    m_nImgW = m_nBaseImgW = 32;
    m_nImgH = m_nBaseImgH = 32;
}

void cPlayerChara::SetFlying(int nFlying, int bScaleNow, int bSave, int bRestore)
{
    // Both old states are read before they are overwritten, because the tests below compare them
    // with the new ones.
    const int nPrev = m_Def.m_byFlight;
    const int bWasFlying = m_bFlying;
    m_Def.m_byFlight = static_cast<uint8_t>(nFlying);
    SetFlyType(nFlying);
    // The position is saved before the boxes change size, so it belongs to the old box.
    if (bSave) {
        m_bPosSaved = 1;
        m_adSavedPos[0] = m_dX;
        m_adSavedPos[1] = m_dY;
        m_adSavedPos[2] = m_dRight;
        m_adSavedPos[3] = m_dBottom;
    }
    // Only a real change opens the squeeze grace; setting the same state again does not extend it.
    if (m_Def.m_byFlight != nPrev) {
        m_nScaleTimer = kScaleGrace;
        if (bRestore)
            m_bRestorePos = 1;
    }
    // Leaving flight drops all speed, so the walker does not carry on with the flyer's motion.
    if (bWasFlying && !m_bFlying)
        m_dVX = m_dVY = m_dMoveVX = m_dMoveVY = 0;
    if (m_bFlying && !g_SystemData.Compat(kCompatOnBlockCond)) {
        m_bFalling = 1;
        m_nJumpWord = FallDelay();
    }
    // Resets the size and offsets to their unscaled values, which the contact, shot and item boxes
    // below are placed against and which keeps repeated scaling from adding up.
    BuildBlockBox();

    const cStage& st = g_Stage;
    const bool bFly = m_Def.m_byFlight != 0;
    switch (m_Def.m_byBodyHitRange) {
    case 0: {
        const int32_t* lpBox = bFly ? st.m_nHeroCharaFly : st.m_nHeroCharaWalk;
        SetHitBox(st.m_nHeroCharaPos[bFly ? 1 : 0] == kPosFoot, lpBox[0], lpBox[1]);
        break;
    }
    case 1: SetHitBox(0, st.m_nHeroShotBox[0], st.m_nHeroShotBox[1]); break;
    case 2: SetHitBox(0, st.m_nHeroShotCharaBox[0], st.m_nHeroShotCharaBox[1]); break;
    default: SetHitBox(0, 32, 32); break;
    }
    const int sw = st.m_nHeroShotBox[0], sh = st.m_nHeroShotBox[1];
    // The box is centred on the image at (16, 16), then made relative to the corner of the hit
    // box. An 8 x 8 shot box with offsets 6 and 4 lands at (6, 8).
    m_ShotBox.Set(16 - (sw >> 1) - m_nImgOffX, 16 - (sh >> 1) - m_nImgOffY, sw, sh);
    const int iw = st.m_nHeroItemBox[0], ih = st.m_nHeroItemBox[1];
    m_ItemBox.Set(16 - (iw >> 1) - m_nImgOffX, 16 - (ih >> 1) - m_nImgOffY, iw, ih);

    if (bScaleNow) {
        const int s = m_Def.m_byGiant;
        m_nW *= s;
        m_nH *= s;
        m_nImgOffX *= s;
        m_nImgOffY *= s;
        m_nImgW *= s;
        m_nImgH *= s;
        m_ContactBox.Scale(s);
        m_ShotBox.Scale(s);
        m_ItemBox.Scale(s);
    }
    RebuildBoxViews();
}

void cPlayerChara::RebuildBoxViews()
{
    const cStage& st = g_Stage;
    // The stage lists the modes and colours of the hit, contact, shot and item boxes in this order.
    auto view = [&](int nKind, int nSetting, int w, int h) {
        cBoxView v;
        v.nKind = nKind;
        v.nMode = st.m_nHeroBoxShow[nSetting];
        v.nColor = BoxColor(st.m_nHeroBoxColor[nSetting]);
        v.nW = w;
        v.nH = h;
        return v;
    };
    m_vBoxViews.clear();
    m_vBoxViews.push_back(view(cBoxView::kHitBox, 0, m_nW, m_nH));
    m_vBoxViews.push_back(view(cBoxView::kItemBox, 3, m_ItemBox.anCur[2], m_ItemBox.anCur[3]));
    m_vBoxViews.push_back(view(cBoxView::kContactBox, 1, m_ContactBox.anCur[2], m_ContactBox.anCur[3]));
    m_vBoxViews.push_back(view(cBoxView::kShotBox, 2, m_ShotBox.anCur[2], m_ShotBox.anCur[3]));
    // Larger areas come first so that smaller boxes are drawn over them; equal areas keep the
    // order of insertion. The area is formed in 64 bits to avoid overflow.
    std::stable_sort(m_vBoxViews.begin(), m_vBoxViews.end(), [](const cBoxView& a, const cBoxView& b) {
        return static_cast<int64_t>(a.nW) * a.nH > static_cast<int64_t>(b.nW) * b.nH;
    });
}

void cPlayerChara::ScaleHitBoxes(int nScale)
{
    m_ContactBox.Scale(nScale);
    m_ShotBox.Scale(nScale);
    m_ItemBox.Scale(nScale);
    // The camera centres on the hit box, so it is placed again after a change of scale, and the
    // player is clamped with it.
    FollowCamera();
    FollowCameraY();
}

// Horizontal half of the box update; UpdateHitBoxB does the vertical half, so each axis can be
// refreshed by itself.
void cPlayerChara::UpdateHitBoxA()
{
    m_ContactBox.UpdateX(m_dX);
    m_ShotBox.UpdateX(m_dX);
    m_ItemBox.UpdateX(m_dX);
}

void cPlayerChara::UpdateHitBoxB()
{
    m_ContactBox.UpdateY(m_dY);
    m_ShotBox.UpdateY(m_dY);
    m_ItemBox.UpdateY(m_dY);
}

// Puts the middle of the hit box at screen column 320: x 1000 and width 20 give a scroll of 690,
// then held inside the axis limits. An axis that scrolls by itself keeps its position, but the
// player is clamped in either case.
int cPlayerChara::FollowCamera()
{
    cScrollAxis& ax = g_pStageScene->m_axisX;
    if (!ax.m_bAutoScroll) {
        ax.m_dPos = m_dX - (320 - m_nW / 2);
        if (ax.m_dPos < ax.m_nMin)
            ax.m_dPos = ax.m_nMin;
        else if (ax.m_dPos + 640 >= ax.m_nMax)
            ax.m_dPos = ax.m_nMax - 640;
    }
    return cGameObj::ClampX(m_bFlying ? 0 : 1);
}

// The same for the vertical axis, with the middle at row 240: y 500 and height 28 give a scroll of
// 274.
int cPlayerChara::FollowCameraY()
{
    cScrollAxis& ay = g_pStageScene->m_axisY;
    if (!ay.m_bAutoScroll) {
        ay.m_dPos = m_dY - (240 - m_nH / 2);
        if (ay.m_dPos < ay.m_nMin)
            ay.m_dPos = ay.m_nMin;
        else if (ay.m_dPos + 480 >= ay.m_nMax)
            ay.m_dPos = ay.m_nMax - 480;
    }
    return cGameObj::ClampY(m_bFlying ? 0 : 1);
}

void cPlayerChara::UpdateScreenRect()
{
    const cScrollAxis& ax = g_pStageScene->m_axisX;
    const cScrollAxis& ay = g_pStageScene->m_axisY;
    // With its own scroll, position and scroll are truncated separately: 100.2 and 10.7 give 90,
    // while truncating the difference would give 89. A following camera normally differs from the
    // player by a whole number, so there the difference is truncated. The right and bottom edges
    // below are inclusive.
    const int nLeft = ax.m_bAutoScroll ? TruncToInt(m_dX) - TruncToInt(ax.m_dPos) - m_nImgOffX
                                       : TruncToInt(m_dX - ax.m_dPos - m_nImgOffX);
    const int nTop = ay.m_bAutoScroll ? TruncToInt(m_dY) - TruncToInt(ay.m_dPos) - m_nImgOffY
                                      : TruncToInt(m_dY - ay.m_dPos - m_nImgOffY);
    m_rcScreen[0] = nLeft;
    m_rcScreen[1] = nTop;
    m_rcScreen[2] = nLeft + m_nImgW - 1;
    m_rcScreen[3] = nTop + m_nImgH - 1;
}

int cPlayerChara::MoveX()
{
    // A push replaces the speed outright; otherwise the carried motion is slowed first and then
    // added. The limit applies to the sum, before the position changes.
    if (m_dPushX != 0) {
        m_dVX = m_dPushX;
    } else if (m_dMoveVX != 0) {
        Decelerate(&m_dMoveVX, m_bDecelX);
        m_dVX += m_dMoveVX;
    }
    m_dVX = std::clamp(m_dVX, -SpeedLimit(), SpeedLimit());
    m_dX += m_dVX;
    FollowCamera();
    return 0;
}

int cPlayerChara::MoveY()
{
    ApplyPushY();
    if (m_bFlying && m_dPushY == 0 && m_dMoveVY != 0) {
        Decelerate(&m_dMoveVY, m_bDecelY);
        m_dVY += m_dMoveVY;
    }
    // The camera follows before the code is examined, so it is up to date even when the player is
    // killed.
    const int nCode = cGameObj::MoveY(m_bFlying ? 0 : 2);
    FollowCameraY();
    if (!m_bFlying && (nCode == kBelowStage || nCode == kEdgeGridBottom))
        return kKilled;
    return nCode;
}

int cPlayerChara::Move(int bDying)
{
    BeginStep();
    FollowScroll(1);
    // Cleared before the flows run and set by StartJump, so after them it tells whether a jump
    // command ran in this step.
    m_bJumpDone = 0;
    // When the grace runs out, an unused request to restore the position is dropped with it.
    if (m_nScaleTimer > 0 && --m_nScaleTimer == 0)
        m_bRestorePos = 0;
    UpdateFlowAnimes();
    const int bEnded = StepFlows(bDying, 0);
    // Closes the step even when the flows ended it, ahead of the early return.
    EndStep();
    if (bEnded)
        return 1;
    if (!m_vItemFlowQueue.empty()) {
        // The commands may be queued again only while this player is the current actor: not now.
        cVector<cEdCmd> vQueue;
        // The swap empties the member first, so anything queued during the loop goes into a fresh
        // list and cannot disturb the iteration.
        vQueue.swap(m_vItemFlowQueue);
        for (cEdCmd& cmd : vQueue)
            ItemFlowCommand(*this, cmd, 1);
    }
    FinishFlowStep();
    UpdateBasicAnime();
    // Without a jump command the key counts as released, so the next jump may start at once.
    if (!m_bJumpDone) {
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bJumpBlocked = 0;
    }
    return m_nHp <= 0 ? 1 : 0;
}

// Runs once per step for a walker; a second jump command in the same step is ignored. While the
// key counts as held, the hold counter starts the jump and ends it at full height. Letting go
// early cuts it short, and landing makes the command ready again.
void cPlayerChara::StartJump(cCmdState& state)
{
    if (m_bFlying || m_bJumpDone || !state.m_lpCmd)
        return;
    const cEdCmd& cmd = *state.m_lpCmd;
    const int nType = Param(cmd, 0);
    const cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow;
    const bool bKeys = lpFlow && !lpFlow->m_vKeys.empty();
    // k tells whether the key counts as held. The fixed-height type always does; the others ask
    // the last key entry of the current flow, and without keys or a pad k is 0.
    int k = 1;
    if (nType != kJumpHeld) {
        k = 0;
        if (bKeys && m_lpPad) {
            const cEdFlowKey* lpKey = lpFlow->m_vKeys.At(lpFlow->m_vKeys.Size() - 1);
            k = lpKey && MatchKeysNow(*m_lpPad, *lpKey) ? 1 : 0;
        }
    }
    if (nType == kJumpBySpeed) {
        // Speeds are given in tenths and converted to sub-steps: 60 with a step scale of 2 becomes
        // 3.
        const double u = 10 * StepScale();
        const double dFast = Param(cmd, 1) / u;
        const double dSlow = Param(cmd, 3) / u;
        const double v = std::fabs(m_dMoveVX);
        const int nMax = Param(cmd, 2);
        const int nMin = Param(cmd, 4);
        double dHeight = 0;
        if (v >= dFast)
            dHeight = nMax;
        else if (v <= dSlow)
            dHeight = nMin;
        else
            dHeight = TruncToInt(nMin + (static_cast<double>(nMax) - nMin) * v / dFast);
        state.m_dSpeed = InitialJumpSpeed(dHeight * 16, this);
    }

    if (k && !m_bJumpLock) {
        ++m_nJumpHold;
        const bool bFree = !m_bAirborne || m_bRiding;
        if (m_nJumpHold >= state.m_nFrames && (m_dVY < 0 || m_bRiding) && bFree && m_bJumpReady && !m_bJumpBlocked) {
            // Full height: the key must be released before the next jump.
            m_bAirborne = 1;
            m_bJumpReady = 0;
        } else if (!m_bFalling && m_nJumpHold <= StepsPerFrame() && bFree && m_bJumpReady && !m_bJumpBlocked
                   && !m_bImpacted && !state.m_bBegun) {
            const bool bLastStep = g_pStageScene->m_nPlayStep == StepsPerFrame();
            bool bJumped = false;
            if (!g_SystemData.Compat(kCompatPlayerJumpLoop)) {
                // While riding, the start waits for the last sub-step of the frame.
                if (!m_bJumping && (!m_bRiding || bLastStep)) {
                    m_bJumping = 1;
                    m_dVY = state.m_dSpeed;
                    m_bRiding = 0;
                    bJumped = true;
                }
            } else {
                m_bJumping = 1;
                if (m_bRiding && bLastStep) {
                    m_dVY = state.m_dSpeed * kOldRideJump;
                    m_bRiding = 0;
                } else {
                    m_dVY = state.m_dSpeed;
                }
                bJumped = true;
            }
            if (bJumped) {
                state.m_bBegun = 1;
                PlaySoundEffect(cmd.m_sSound);
            }
        }
    } else {
        // The key was let go before full height. Upward speed is negative, so -10 becomes -3 and
        // the player makes a short hop; a speed that is already downward is kept.
        if (m_nJumpHold > 0 && m_nJumpHold < state.m_nFrames && !m_bAirborne && !m_bJumpBlocked && !m_bJumpLock
            && !m_bImpacted) {
            m_bRiding = 0;
            if (m_dVY < 0)
                m_dVY *= kHopBrake;
            m_bAirborne = 1;
        }
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bJumpBlocked = 0;
    }

    // Landing: the speed test keeps a jump that has just left the ground from counting. With keys
    // the key must also be up, while a flow without keys leaves the remaining time of the command
    // alone.
    if (IsOnGround() && m_dVY >= 0 && (!bKeys || !k)) {
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bJumpBlocked = 0;
        m_bImpacted = 0;
        state.m_bBegun = 0;
        if (bKeys)
            state.m_nRemain = 0; // the command ends: the key was let go and the player landed
    }
    m_bJumpDone = 1;
}

int cPlayerChara::RunItemCommands(cVector<cEdCmd>& vCmds)
{
    g_pStageScene->m_bItemMsgShown = 0;
    // By index: a command may take another item, whose commands run on this player first.
    for (int i = 0; i < vCmds.Size(); ++i) {
        cEdCmd& cmd = vCmds.At(i);
        const int nKind = cmd.m_byKind;
        // Collected arrange entries change the next command of another kind and are then cleared,
        // so they affect that one only.
        if (nKind != kItemCmdArrange) {
            ApplyArrangeList(cmd, m_lPendingArranges, this);
            m_lPendingArranges.clear();
        }
        const int r = nKind >= 0 && nKind < kItemCmdKindCount ? ItemCmdHandlerTable[nKind](*this, cmd) : 0;
        // Death is tested before the command's result, so it wins over a stage clear from the same
        // command.
        if (m_nHp <= 0)
            return 2;
        if (r != 0)
            return r;
    }
    return m_nHp <= 0 ? 2 : 0;
}

int cPlayerChara::NotTouching(int nId) const
{
    return std::find(m_lTouched.begin(), m_lTouched.end(), nId) == m_lTouched.end() ? 1 : 0;
}

void cPlayerChara::ForgetTouch(int nId)
{
    // Removes every entry with this number; an absent number changes nothing.
    m_lTouched.remove(nId);
}

void cPlayerChara::LatchState()
{
    m_lpPrevFootBlock = m_lpFootBlock;
}

// Grants the grace without using it up, since only Move lowers the timer. The position is put back
// at most once per request, and 1 is returned even when nothing was saved.
int cPlayerChara::SqueezeGrace()
{
    if (m_nScaleTimer == 0)
        return 0;
    if (m_bRestorePos && m_bPosSaved) {
        m_bRestorePos = 0;
        m_dX = m_adSavedPos[0];
        m_dY = m_adSavedPos[1];
        m_dRight = m_adSavedPos[2];
        m_dBottom = m_adSavedPos[3];
    }
    return 1;
}

void cPlayerChara::ShowGetMessage(int nGraphicKind, int16_t nGraphicNo, int16_t nSub)
{
    cMessageParams params;
    params.nKind = cMessageObj::kKindGraphic;
    params.nGraphicKind = nGraphicKind;
    params.nGraphicNo = nGraphicNo;
    params.nGraphicSub = nSub;
    params.nPosKind = cMessageObj::kPosAbovePlayer;
    // The notice refers to the player by object number, not by pointer.
    params.nAttached = m_nNo;
    params.bFollowScreen = 1;
    params.nDisplayKind = cMessageObj::kShowTimed;
    params.nFrames = 30;
    g_pStageScene->AddMessage(g_pStageScene->m_lMessages.end(), params);
}
