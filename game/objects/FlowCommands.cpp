/*
 * Carries out the commands that steer flows, clear the stage, freeze the game, show messages and
 * warp a character. Settings are read by number through Param, a missing one counting as 0, except
 * for the warp, which uses the command's movement record. FlowOpCommand picks the flows and passes
 * them to ApplyFlowOp or removes them outright. The wait and message handlers put a message on the
 * scene's list, block during the pause and then look the message up again before removing it.
 */
#include "game/objects/FlowCommands.h"

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>

#include "common/MsgBox.h"
#include "common/Path.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/KeyConditions.h"
#include "game/objects/MessageObj.h"
#include "game/objects/MoveCommands.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "project/Cmd.h"
#include "project/CondList.h"
#include "project/Flow.h"
#include "project/Globals.h"
#include "project/Move.h"

namespace
{
constexpr int kCompatWarpInputDir = 10; // "入力方向" warps of walkers turn diagonals into left or right, as up to 7.20
constexpr int kCompatWarpAnchor = 29;   // "絶対座標" and "画面座標" warps, as up to 8.21
constexpr int kSoundMessageOpen = 11;   // "メッセージ表示"
// Restarts of a flow inside the restart of a flow (a flow timed before the stage start that
// restarts itself runs again at once): deeper ones are not made.
constexpr int kMaxRestartDepth = 16;

int Param(const cEdCmd& cmd, int i)
{
    return i < cmd.m_vParams.Size() ? cmd.m_vParams[static_cast<std::size_t>(i)] : 0;
}

// Saturates instead of wrapping, so callers form their sums and products in 64 bits first.
int32_t ClampToInt(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The start of an instance on its owner: the owner is the scene's actor meanwhile, so that its
// groups and a flow timed before the stage start run on it.
void StartOn(cCharaObj& owner, cFlowInst& inst)
{
    static int s_nDepth = 0;
    // Sixteen starts may be nested; a further one returns here and leaves the instance as the Stop
    // in ApplyFlowOp left it.
    if (s_nDepth >= kMaxRestartDepth)
        return;
    ++s_nDepth;
    cStageScene& scene = *g_pStageScene;
    cCharaObj* lpPrev = scene.m_lpCurActor;
    scene.m_lpCurActor = &owner;
    inst.Start();
    scene.m_lpCurActor = lpPrev;
    --s_nDepth;
}

// The message of the list at that address, when it is still listed.
std::list<cMessageObj>::iterator FindMessage(std::list<cMessageObj>& list, const cMessageObj* lpMsg)
{
    // Compares addresses without reading through lpMsg, so it can be asked about a message that
    // has already left the list.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&*it == lpMsg)
            return it;
    }
    return list.end();
}

// Takes a message off the list with its surface, when it is still listed.
void RemoveMessage(const cMessageObj* lpMsg)
{
    std::list<cMessageObj>& list = g_pStageScene->m_lMessages;
    auto it = FindMessage(list, lpMsg);
    if (it == list.end())
        return;
    it->ReleaseSurface();
    g_pStageScene->EraseMessage(it);
}

// The fixed direction of a warp's direction code; facing and flying state come from lpBy (the
// actor, or the target it warps from). The input direction is the one held now.
int WarpDirection(const cCharaObj& by, int nDir)
{
    if (nDir != kDirInput)
        return ResolveDirection(by, nDir);
    // Reads pad 0; without pads the input counts as 0. With the switch set, a walker whose input
    // resolves to up-left warps left, while a flying character keeps the diagonal.
    const int nInput = g_Pads.empty() ? 0 : CurrentDirection(g_Pads.At(0));
    const int nResolved = TargetSettingToGroup(nInput, 1, by.m_bRight);
    if (g_SystemData.Compat(kCompatWarpInputDir) && !by.m_bFlying) {
        if (nResolved == kDirUpLeft || nResolved == kDirDownLeft)
            return kDirLeft;
        if (nResolved == kDirUpRight || nResolved == kDirDownRight)
            return kDirRight;
    }
    return nResolved;
}

// The offset of distance l in a fixed direction; false for a code that is none of the eight.
bool DirectionOffset(int nDir, double l, double& dx, double& dy)
{
    // Diagonals split l over both axes, and y grows downwards. A distance of 32 to the left gives
    // (-32, 0); a negative distance points the opposite way.
    const double k = g_dInvSqrt2 * l;
    dx = dy = 0;
    switch (nDir) {
    case kDirLeft: dx = -l; break;
    case kDirRight: dx = l; break;
    case kDirUp: dy = -l; break;
    case kDirDown: dy = l; break;
    case kDirUpLeft: dx = -k; dy = -k; break;
    case kDirDownLeft: dx = -k; dy = k; break;
    case kDirUpRight: dx = k; dy = -k; break;
    case kDirDownRight: dx = k; dy = k; break;
    default: return false;
    }
    return true;
}
} // namespace

// Applies one operation to the flow and to the animations that carry its serial. bRunning matters
// to the removal alone: the running flow may finish its step, another one has its walk broken off.
void ApplyFlowOp(cCharaObj& owner, cFlowInst& inst, int nOp, bool bRunning)
{
    switch (nOp) {
    case kFlowOpStart:
        // Stop closes the old run, and its animations go before StartOn: a flow timed before the
        // stage start runs its commands inside that call, and removing by serial afterwards would
        // also hit the new run.
        inst.Stop(owner);
        owner.RemoveAnimesBySerial(inst.m_nSerial);
        StartOn(owner, inst);
        // Set after StartOn, since RunBeforeStageStart clears the flag; an outer walk of this same
        // flow then sees it and ends.
        inst.m_bBreakWalk = 1;
        break;
    case kFlowOpStop:
        inst.Stop(owner);
        owner.RemoveAnimesBySerial(inst.m_nSerial);
        inst.m_bBreakWalk = 1;
        break;
    case kFlowOpPause:
        inst.Pause();
        owner.PauseAnimesBySerial(inst.m_nSerial);
        inst.m_bBreakWalk = 1;
        break;
    case kFlowOpResume:
        inst.Resume();
        owner.ResumeAnimesBySerial(inst.m_nSerial);
        break;
    case kFlowOpRemove:
        owner.m_bFlowsRemoved = 1;
        inst.m_bRemove = 1;
        if (!bRunning)
            inst.m_bBreakWalk = 1;
        break;
    case kFlowOpHalt:
        inst.StopForever(owner);
        owner.RemoveAnimesBySerial(inst.m_nSerial);
        inst.m_bBreakWalk = 1;
        break;
    default:
        break;
    }
}

void FlowOpCommand(cCharaObj& actor, cCmdState& state)
{
    if (!state.m_lpCmd)
        return;
    cEdCmd& cmd = *state.m_lpCmd;
    cStageScene& scene = *g_pStageScene;
    if (cCondList* lpConds = cmd.GetCondList()) {
        if (lpConds->m_byEnabled && !scene.CheckCondList(lpConds->m_vConds, lpConds->m_byMode, actor))
            return;
    }
    const int nOp = Param(cmd, 0);
    const int nScope = Param(cmd, 1);
    const int nId = Param(cmd, 2);
    const int nWhose = Param(cmd, 3);
    if (nOp < kFlowOpStart || nOp > kFlowOpHalt || nWhose < 0 || nWhose > cCharaObj::kTargetCount)
        return;
    cCharaObj* lpOwner = &actor;
    if (nWhose > 0) {
        // Settled before the scope is looked at: an empty target slot cancels the command even for
        // scopes 0 and 1, which work on the actor. Value 1 means slot 0.
        lpOwner = nWhose - 1 < actor.m_vTargets.Size() ? actor.m_vTargets.At(nWhose - 1) : nullptr;
        if (!lpOwner)
            return;
    }
    cFlowInst* lpCur = scene.m_lpCurFlow;
    switch (nScope) {
    case 0:
        if (lpCur)
            ApplyFlowOp(actor, *lpCur, nOp, true);
        break;
    case 1:
        // By index: a restart of a flow timed before the stage start may run commands meanwhile.
        for (int i = 0; i < actor.m_vFlowInsts.Size(); ++i) {
            cFlowInst& inst = actor.m_vFlowInsts.At(i);
            if (&inst != lpCur)
                ApplyFlowOp(actor, inst, nOp, false);
        }
        break;
    case 2: {
        // An ID of 0 matches nothing, not even flows whose own ID is 0.
        if (nId == 0)
            break;
        cCharaObj& owner = *lpOwner;
        // The owner is compared by identity: a target slot may hold the actor itself, whose flows
        // are being walked and are only marked.
        const bool bAtOnce = nOp == kFlowOpRemove && &owner != &actor;
        for (int i = 0; i < owner.m_vFlowInsts.Size(); ++i) {
            cFlowInst& inst = owner.m_vFlowInsts.At(i);
            if (!inst.m_lpFlow || inst.m_lpFlow->m_byFlowId != nId)
                continue;
            if (bAtOnce) {
                // The following flow moves into slot i, so the index steps back. With matches at 1
                // and 2, removing 1 brings the other to 1, which is looked at next.
                owner.RemoveFlowAt(i);
                --i;
            } else {
                ApplyFlowOp(owner, inst, nOp, &inst == lpCur);
            }
        }
        break;
    }
    default:
        break;
    }
}

int StageClearCommand(cCharaObj&, cEdCmd& cmd, int)
{
    cStageScene& scene = *g_pStageScene;
    cStorySave& save = g_StorySave;
    switch (Param(cmd, 0)) {
    case 0:
        scene.m_nNextStage = ClampToInt(static_cast<int64_t>(save.m_nStageNo) + 1);
        scene.m_strNextStage.clear();
        break;
    case 1:
        // A stage number below 1 ends the world, as "ワールドクリア" does.
        scene.m_nNextStage = std::max(Param(cmd, 1), 0);
        scene.m_strNextStage.clear();
        break;
    case 2:
        scene.m_nNextStage = save.m_nStageNo;
        if (cmd.m_strText.empty()) {
            // The command names no file: the box says so instead of naming an empty one.
            ShowErrorText("ステージクリアの「パスで指定」にステージファイルが指定されていません！");
            scene.m_strNextStage.clear();
        } else {
            // Rewrites the command's own text, not a copy: the extension gives way to a bare dot.
            RemoveExtensionInPlace(cmd.m_strText);
            cmd.m_strText += '.';
            scene.m_strNextStage = cmd.m_strText;
        }
        break;
    case 3:
        scene.m_nNextStage = 0;
        scene.m_strNextStage.clear();
        break;
    default:
        break;
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. On a
    // map 20 wide, 25 becomes 19.
    if (Param(cmd, 2)) {
        // Held within the map on both sides.
        save.m_nMapX = std::clamp(Param(cmd, 3), 0, std::max(0, g_WorldMap.m_nWidth - 1));
        save.m_nMapY = std::clamp(Param(cmd, 4), 0, std::max(0, g_WorldMap.m_nHeight - 1));
        save.m_nMapDir = 0;
    }
    if (Param(cmd, 5)) {
        // Held within the cells the command's settings offer, and the facing left or right: the
        // story record (and its save) holds no other start.
        save.m_bNextStart = 1;
        save.m_nNextStartX = std::clamp(Param(cmd, 6), 0, cStorySave::kMaxNextStartCell);
        save.m_nNextStartY = std::clamp(Param(cmd, 7), 0, cStorySave::kMaxNextStartCell);
        int nDir = Param(cmd, 8);
        // Direction 2 takes the player's present facing, or left when there is no player; of the
        // other values, 0 is left and the rest are right.
        if (nDir == 2) {
            const cCharaObj* lpPlayer = ThePlayer();
            nDir = lpPlayer && lpPlayer->m_bRight ? 1 : 0;
        }
        save.m_nNextStartDir = nDir != 0 ? 1 : 0;
    } else {
        // Withdraws a start set by an earlier clear; the stored cells and facing are left as they
        // were.
        save.m_bNextStart = 0;
    }
    return 1;
}

int GameWaitCommand(cCharaObj&, cEdCmd& cmd, int)
{
    cStageScene& scene = *g_pStageScene;
    const int32_t nFrames = ClampToInt(static_cast<int64_t>(Param(cmd, 0)) * 6);
    cMessageParams params;
    params.lpText = "";
    params.nPosKind = cMessageObj::kPosCentre;
    params.bFollowScreen = 1;
    params.nDisplayKind = cMessageObj::kShowTimed;
    params.nFrames = nFrames;
    params.bPause = 1;
    // The textless message exists for the length of the pause. It is kept by address because it
    // may have ended before RunPause returns, which RemoveMessage allows for.
    const cMessageObj* lpMsg = &scene.AddMessage(scene.m_lMessages.end(), params);
    scene.RunPause(cStageScene::kPauseWait, 0, nFrames, 0, true);
    RemoveMessage(lpMsg);
    return 0;
}

// Works in three stages: settle what happens to a listed message of the same ID, set up or add the
// message, then, if it pauses, block until the pause thread is done and take the message off.
// Without a pause it returns at once and the message stays listed. Erasing needs an ID; without
// one, or with no match, nothing happens.
int MessageCommand(cCharaObj& actor, cEdCmd& cmd, int bMessageWait)
{
    cStageScene& scene = *g_pStageScene;
    if (scene.m_bExit)
        return 0;
    std::list<cMessageObj>& list = scene.m_lMessages;
    const bool bUseId = Param(cmd, 12) != 0;
    const bool bErase = Param(cmd, 15) != 0;
    auto found = list.end();
    auto insertAt = list.end();
    bool bInPlace = false;
    if (bUseId) {
        const int nId = Param(cmd, 13);
        found = std::find_if(list.begin(), list.end(),
                             [nId](const cMessageObj& msg) { return msg.m_bUseId && msg.m_nId == nId; });
        if (found != list.end()) {
            if (bErase) {
                found->ReleaseSurface();
                scene.EraseMessage(found);
                return 0;
            }
            // Expanded on a copy to measure the text as shown; the command's own text is passed on
            // unexpanded with the variables flag.
            std::string text = cmd.m_strText;
            if (Param(cmd, 9))
                ExpandMessageVars(text);
            int w = 0;
            int h = 0;
            MeasureTextWidth(text.c_str(), &w, &h);
            // With the same kind and measured size the message is set up anew in its node.
            // Otherwise it is taken out, and insertAt keeps its place in the list for the
            // replacement.
            if (found->m_nKind == cMessageObj::kKindText && w == found->m_nWidth && h == found->m_nHeight) {
                bInPlace = true;
            } else {
                found->ReleaseSurface();
                insertAt = scene.EraseMessage(found);
            }
        } else if (bErase) {
            return 0;
        }
    } else if (bErase) {
        return 0;
    }

    const int nPos = Param(cmd, 0);
    // Parameter 17 forces a single frame; otherwise 25 tenths of a second become 150 frames.
    const int32_t nFrames = Param(cmd, 17) ? 1 : ClampToInt(static_cast<int64_t>(Param(cmd, 7)) * 6);
    // Number of the character the position refers to; 0 for other positions and when there is no
    // player.
    int nAttached = 0;
    if (nPos >= cMessageObj::kPosAboveSelf && nPos <= cMessageObj::kPosCentreSelf) {
        nAttached = actor.m_nNo;
    } else if (nPos >= cMessageObj::kPosAbovePlayer && nPos <= cMessageObj::kPosCentrePlayer) {
        const cCharaObj* lpPlayer = ThePlayer();
        nAttached = lpPlayer ? lpPlayer->m_nNo : 0;
    }
    cMessageParams params;
    params.lpText = cmd.m_strText.c_str();
    params.nPosKind = nPos;
    params.nCoordX = Param(cmd, 1);
    params.nCoordY = Param(cmd, 2);
    params.nOffsetX = Param(cmd, 3);
    params.nOffsetY = Param(cmd, 4);
    params.bAutoFit = Param(cmd, 5);
    params.bFollowScreen = Param(cmd, 10);
    params.nDisplayKind = Param(cmd, 6);
    params.nFrames = nFrames;
    params.bPause = Param(cmd, 8);
    params.nAttached = nAttached;
    params.bMessageWait = bMessageWait;
    params.bVariables = Param(cmd, 9);
    params.bAutoUpdate = Param(cmd, 11);
    params.nUpdateInterval = Param(cmd, 16);
    params.bWindow = Param(cmd, 14);
    params.bUseId = Param(cmd, 12);
    params.nId = Param(cmd, 13);
    cMessageObj* lpMsg = nullptr;
    if (bInPlace) {
        found->SetUp(params, 1);
        lpMsg = &*found;
    } else {
        lpMsg = &scene.AddMessage(insertAt, params);
    }

    if (!params.bPause)
        return 0;
    switch (params.nDisplayKind) {
    case cMessageObj::kShowUntilKey:
        // The request is stored before the thread starts, as the call that starts it passes no
        // kind or time. The opening sound is left out when the flow was already in a message wait.
        scene.SetPauseRequest(cStageScene::kPauseMessage, 1, 0, bMessageWait);
        if (!bMessageWait)
            PlaySystemSound(kSoundMessageOpen);
        break;
    case cMessageObj::kShowTimed:
        scene.SetPauseRequest(cStageScene::kPauseMessage, 0, nFrames, bMessageWait);
        break;
    default:
        break;
    }
    scene.RunBlockingThread(thPause, &PauseThreadProc, true);
    // The frozen stage's redraw may have ended the message already.
    RemoveMessage(lpMsg);
    return 0;
}

// Places the actor by mode: 0 from its own position, 1 to kTargetCount from a target, 5 by
// coordinates. The new place is tried on the actor itself and taken back from adSaved if the tests
// refuse it. A missing movement record or target returns before anything is touched.
int WarpCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    const cEdMove* lpMove = cmd.GetMove();
    if (!lpMove)
        return 0;
    const cEdMove& move = *lpMove;
    cStageScene& scene = *g_pStageScene;
    const int nMode = move.m_byPosMode;
    cCharaObj* lpTarget = nullptr;
    if (nMode >= 1 && nMode <= cCharaObj::kTargetCount) {
        lpTarget = nMode - 1 < actor.m_vTargets.Size() ? actor.m_vTargets.At(nMode - 1) : nullptr;
        if (!lpTarget)
            return 0;
    }
    const double adSaved[4] = {actor.m_dX, actor.m_dY, actor.m_dRight, actor.m_dBottom};
    actor.m_dDrawHoldX = 0;
    actor.m_dDrawHoldY = 0;
    auto setX = [&actor](double x) {
        actor.m_dX = x;
        actor.ClampX(0);
    };
    auto setY = [&actor](double y) {
        actor.m_dY = y;
        actor.ClampY(0);
    };
    // Distance 4 with 2 per clone and clone value 3 gives (3 * 2 + 4) * 16 = 160 dots.
    const double l =
        (static_cast<double>(actor.m_nCloneValue) * move.m_sDistancePerClone + move.m_sDistance) * 16.0;
    double dx = 0;
    double dy = 0;
    bool bScreenCoords = false;
    if (nMode == 0) {
        if (DirectionOffset(WarpDirection(actor, move.m_byDirection), l, dx, dy)) {
            if (dx != 0)
                setX(actor.m_dX + dx);
            if (dy != 0)
                setY(actor.m_dY + dy);
        }
    } else if (lpTarget) {
        // Direction and facing are the target's. Centre is laid on centre: a target at 100 and 32
        // wide with an actor 48 wide gives 100 + 16 - 24 = 92 before the offset.
        if (DirectionOffset(WarpDirection(*lpTarget, move.m_byDirection), l, dx, dy)) {
            const cCharaObj& t = *lpTarget;
            setX(t.m_dX + (t.m_nW / 2) - (actor.m_nW / 2) + dx);
            setY(t.m_dY + (t.m_nH / 2) - (actor.m_nH / 2) + dy);
        }
    } else if (nMode == 5) {
        const bool bX = move.m_bUseTargetX != 0;
        const bool bY = move.m_bUseTargetY != 0;
        // Cell 3 and 8 dots give 3 * 32 + 8 = 104; an axis not in use is skipped further down.
        dx = bX ? static_cast<double>(move.m_sTargetX) * 32 + move.m_sTargetXDot : 0;
        dy = bY ? static_cast<double>(move.m_sTargetY) * 32 + move.m_sTargetYDot : 0;
        const bool bAnchor = g_SystemData.Compat(kCompatWarpAnchor) != 0;
        const double sx = scene.m_axisX.m_dPos;
        const double sy = scene.m_axisY.m_dPos;
        switch (move.m_byTargetCoord) {
        case 0:
            if (actor.m_bRight) {
                if (move.m_bMirrorX)
                    dx = -dx;
                if (move.m_bMirrorY)
                    dy = -dy;
            }
            if (bX)
                setX(actor.m_dX + dx);
            if (bY)
                setY(actor.m_dY + dy);
            break;
        case 1:
            if (bAnchor || !actor.m_bFlying) {
                if (bX) {
                    actor.PlaceAtCellX(move.m_sTargetX);
                    setX(actor.m_dX + move.m_sTargetXDot);
                }
                if (bY) {
                    actor.PlaceAtCellY(move.m_sTargetY, 1);
                    setY(actor.m_dY + move.m_sTargetYDot);
                }
            } else {
                // Flying actors are centred: margin 2, cell 3, no dots and width 48 give 64 + 96 -
                // 24 + 16.5 = 152.5.
                if (bX)
                    setX(scene.m_axisX.m_nMargin * 32.0 + dx - (actor.m_nW / 2) + 16.5);
                if (bY)
                    setY(scene.m_axisY.m_nMargin * 32.0 + dy - (actor.m_nH / 2) + 16.5);
            }
            break;
        case 2:
            bScreenCoords = true;
            if (bAnchor) {
                if (bX)
                    setX(dx + actor.m_nImgOffX + sx);
                if (bY)
                    setY(dy + actor.m_nImgOffY + sy);
            } else {
                if (bX)
                    setX(dx + sx - (actor.m_nW / 2) + 16.5);
                if (bY) {
                    // For a walker m_dY + m_nH comes out the same at every height, so tall and
                    // short ones share a bottom edge; a flying actor is moved up by half its
                    // height.
                    if (actor.m_bFlying)
                        setY(dy + sy - (actor.m_nH / 2) + 16.5);
                    else
                        setY(dy + sy - (actor.m_nH - 32) + 16.5);
                }
            }
            break;
        default:
            break;
        }
    }
    actor.UpdateScreenRect();
    // When the place is refused, the saved edges return too, and the clamps and screen rectangle
    // are redone to match the old position.
    if (!actor.IsInsideArea(0) || scene.IsBlocked(actor)) {
        actor.m_dX = adSaved[0];
        actor.m_dY = adSaved[1];
        actor.m_dRight = adSaved[2];
        actor.m_dBottom = adSaved[3];
        actor.ClampX(0);
        actor.ClampY(0);
        actor.UpdateScreenRect();
    } else if (!actor.m_bFlying) {
        // A walker arrives without vertical speed; a flying actor keeps its own.
        actor.m_dVY = 0;
    }
    if (bScreenCoords) {
        // Taken from the rectangle just updated, so this must stay after UpdateScreenRect; a
        // refused warp holds the old place.
        actor.m_dDrawHoldX = actor.m_rcScreen[0];
        actor.m_dDrawHoldY = actor.m_rcScreen[1];
    }
    return 0;
}
