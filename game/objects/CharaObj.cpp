/*
 * Sets up and copies characters and keeps what ties them together: links to other characters and
 * shots, flow instances and the queue of animes. Each link is held on both sides, the pointer here
 * and an entry in the other's list, so either side can undo it when it goes. Flow instances hold
 * raw pointers into the character's own definition and must be relinked whenever that definition's
 * flows move. Flows schedule their animes when inserted and queue them while running, tagged with
 * the flow's serial. The searches at the end choose targets by filter and distance.
 */
#include "game/objects/CharaObj.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/objects/Arrange.h"
#include "game/objects/CmdHandlers.h"
#include "game/objects/ShotObj.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/objects/StepValues.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Flow.h"
#include "project/Globals.h"
#include "project/Move.h"

namespace
{
constexpr int kAnimeOther = 2;          // move anime kind "その他": the command's own anime plays
constexpr int kInvincibleShotHit = 1;   // "無敵（ショットが当たる）"
constexpr int kInvincibleShotPass = 2;  // "無敵（ショットがすり抜ける）"

void RemoveLink(cVector<cCharaLink>& vLinks, const cCharaLink& link)
{
    vLinks.erase(std::remove(vLinks.begin(), vLinks.end(), link), vLinks.end());
}

// One entry per link is enough, because RemoveLink and ClearTargetLinks treat it as a mark that
// the pointer may exist, not as a count.
void AddLinkOnce(cVector<cCharaLink>& vLinks, const cCharaLink& link)
{
    if (std::find(vLinks.begin(), vLinks.end(), link) == vLinks.end())
        vLinks.push_back(link);
}

int16_t ClampToI16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

int32_t ClampToI32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Points the instance at flow copy nFlow of the definition: its key records and commands.
void LinkInstance(cFlowInst& inst, int nIndex, cEdFlow& flow)
{
    inst.m_nIndex = nIndex;
    // These are raw pointers into the flow and its vectors; when those move or are replaced, the
    // instance must be linked again before it is used.
    inst.m_lpFlow = &flow;
    inst.m_nTrigger = flow.m_byTrigger;
    inst.m_vKeys.clear();
    for (cEdFlowKey& key : flow.m_vKey)
        inst.m_vKeys.push_back(&key);
    const int n = std::min(inst.m_vStates.Size(), flow.m_vCmd.Size());
    for (int i = 0; i < n; ++i)
        inst.m_vStates.At(i).m_lpCmd = &flow.m_vCmd.At(i);
}
} // namespace

cCharaObj::cCharaObj()
    : m_vTargets(kTargetCount, nullptr), m_vGroupRunning(kGroupCount, 0), m_vGroupEnded(kGroupCount, 0),
      m_vGroupStarted(kGroupCount, 0), m_vVars(kVarCount, 0)
{
}

cCharaObj::~cCharaObj()
{
    // Other characters and shots hold raw pointers to this one, which would dangle if they were
    // not emptied here.
    ClearTargetLinks();
}

void cCharaObj::SetPos(double x, double y)
{
    SetCentreX(x);
    SetCentreY(y);
}

// Jumps to the place and clears the command's step on both axes, so the command does not move the
// character on from there.
void cCharaObj::SetPosStop(double x, double y, cCmdState& state)
{
    SetPos(x, y);
    state.m_dStepX = 0;
    state.m_dStepY = 0;
}

void cCharaObj::SetCentreX(double x)
{
    // Moves by the difference between the wanted and the present centre, so the image offset
    // inside m_dX need not be known. With a left edge of 100 and a width of 32 the centre is 116,
    // and asking for 200 adds 84. The screen box must be up to date.
    m_dX += x - (m_rcScreen[0] + m_nImgW / 2);
    ClampX(2);
}

void cCharaObj::SetCentreXStop(double x, cCmdState& state)
{
    SetCentreX(x);
    state.m_dStepX = 0;
    state.m_dStepY = 0;
}

void cCharaObj::SetCentreY(double y)
{
    m_dY += y - (m_rcScreen[1] + m_nImgH / 2);
    ClampY(2);
}

void cCharaObj::SetCentreYStop(double y, cCmdState& state)
{
    SetCentreY(y);
    state.m_dStepX = 0;
    state.m_dStepY = 0;
}

void cCharaObj::CopyFrom(const cCharaObj& other)
{
    if (&other == this)
        return;
    cGameObj::Assign(other);
    m_vTargets = other.m_vTargets;
    m_lpParent = other.m_lpParent;
    m_vLinkedBy = other.m_vLinkedBy;
    m_vObjLinks = other.m_vObjLinks;
    m_bAttack = other.m_bAttack;
    m_cAttackFlowId = other.m_cAttackFlowId;
    // The definition has to be copied before the flow instances, because AddFlowInstance points
    // them at the flows of m_Def.
    m_Def = other.m_Def;
    ++g_nCharaListVersion;
    m_nFlowSerial = other.m_nFlowSerial;
    AddFlowInstance(other.m_vFlowInsts);
    m_vGroupRunning = other.m_vGroupRunning;
    m_vGroupEnded = other.m_vGroupEnded;
    m_vGroupStarted = other.m_vGroupStarted;
    m_bGroupsEnded = other.m_bGroupsEnded;
    m_bFlowsRemoved = other.m_bFlowsRemoved;
    m_dPlaceX = other.m_dPlaceX;
    m_dPlaceY = other.m_dPlaceY;
    m_bBasicAnimeReq = other.m_bBasicAnimeReq;
    m_nBasicAnimeReq = other.m_nBasicAnimeReq;
    m_nBasicAnimePriority = other.m_nBasicAnimePriority;
    m_bDying = other.m_bDying;
    m_nHp = other.m_nHp;
    m_HpGauge = other.m_HpGauge;
    m_nSp = other.m_nSp;
    m_SpGauge = other.m_SpGauge;
    m_vVars = other.m_vVars;
    m_nInvincible = other.m_nInvincible;
    m_lHitCooldowns = other.m_lHitCooldowns;
    // The spare list is not copied, as its entries only wait to be reused.
    m_lAnimes = other.m_lAnimes;
    m_Effect = other.m_Effect;
    m_bRemoved = other.m_bRemoved;
    m_nSight = other.m_nSight;
    m_ContactBox = other.m_ContactBox;
    m_ShotBox = other.m_ShotBox;
    m_nScaleTimer = other.m_nScaleTimer;
    m_nAnimeSet = other.m_nAnimeSet;
    m_dPushX = other.m_dPushX;
    m_dPushY = other.m_dPushY;
    m_bImpacted = other.m_bImpacted;
    m_dPrevPushY = other.m_dPrevPushY;
    m_bGravityOff = other.m_bGravityOff;
    m_nLastBlockSide = other.m_nLastBlockSide;
    m_bFalling = other.m_bFalling;
    m_bAirborne = other.m_bAirborne;
    m_bJumping = other.m_bJumping;
    m_nJumpWord = other.m_nJumpWord;
    m_bJumpBlocked = other.m_bJumpBlocked;
    m_lpFootBlock = other.m_lpFootBlock;
    m_bRiding = other.m_bRiding;
    m_nCarrierNo = other.m_nCarrierNo;
    std::copy(other.m_rcCarrier, other.m_rcCarrier + 4, m_rcCarrier);
    m_bSidePushed = other.m_bSidePushed;
    m_bRideEnded = other.m_bRideEnded;
    m_bHitLeft = other.m_bHitLeft;
    m_bHitRight = other.m_bHitRight;
    m_bHitTop = other.m_bHitTop;
    m_bLanded = other.m_bLanded;
    m_dPrevX = other.m_dPrevX;
    m_dPrevY = other.m_dPrevY;
    m_dPrevRight = other.m_dPrevRight;
    m_dPrevBottom = other.m_dPrevBottom;
    m_dDrawHoldX = other.m_dDrawHoldX;
    m_dDrawHoldY = other.m_dDrawHoldY;
    m_bMoveHold = other.m_bMoveHold;
    m_nGroundLoss = other.m_nGroundLoss;
    m_lpLandBlock = other.m_lpLandBlock;
    m_nDyingCount = other.m_nDyingCount;
}

// Puts the character into its starting state. Without a definition the present one stays in force,
// but hit points and skill points remain 0. Flow instances are not built here; InsertFlows does
// that, numbering them from the serial reset below.
void cCharaObj::SetUp(const cEdChara* lpDef, double dPlaceX, double dPlaceY, int nCloneValue)
{
    m_nCloneValue = static_cast<int16_t>(nCloneValue);
    m_vLinkedBy.clear();
    m_vObjLinks.clear();
    m_vTargets.assign(kTargetCount, nullptr);
    m_lpParent = nullptr;
    m_nFlowSerial = 0;
    m_vGroupRunning.assign(kGroupCount, 0);
    m_vGroupEnded.assign(kGroupCount, 0);
    m_vGroupStarted.assign(kGroupCount, 0);
    m_bGroupsEnded = 0;
    m_bFlowsRemoved = 0;
    m_dPlaceX = dPlaceX;
    m_dPlaceY = dPlaceY;
    ResetMotion();
    m_bBasicAnimeReq = m_nBasicAnimeReq = m_nBasicAnimePriority = 0;
    m_bDying = 0;
    m_nHp = 0;
    m_nSp = 0;
    m_HpGauge = cGaugeAnime();
    m_SpGauge = cGaugeAnime();
    m_vVars.assign(kVarCount, 0);
    if (lpDef) {
        m_Def = *lpDef;
        ++g_nCharaListVersion;
        m_nHp = m_Def.m_nHp;
        m_nSp = m_Def.m_nSp;
    }
    m_bRemoved = 0;
    m_bScrollSync = m_Def.m_bScrollSync;
    // The view range is given in half cells of 16 dots, so 5 becomes 80 dots.
    m_nSight = m_Def.m_byViewRange * 16;
    const double dSq = StepScaleSq();
    // The value is in hundredths and spread over the sub-steps by the squared scale: 50 with a
    // squared scale of 4 gives 0.125. A squared scale of 0 gives no deceleration instead of a
    // division by zero.
    m_dDecel = dSq != 0 ? m_Def.m_sStopEase * 0.01 / dSq : 0.0;
    m_Effect.Reset();
    if (m_Def.m_sStartEffect != 0)
        m_Effect.Start(m_Def.m_sStartEffect, m_Def.m_byStartEffectExec, m_Def.m_bStartEffectLoop);
    m_nDyingCount = 0;
    m_nInvincible = 0;
    m_lHitCooldowns.clear();
    // Forced, so that the sequences are loaded even when the stored set number already equals the
    // one of the definition.
    SetAnimeSet(m_Def.m_sAnimeSet, 1);
    DropAllAnimes();
    m_bAttack = 0;
    m_cAttackFlowId = 0;
    m_nScaleTimer = 0;
}

// Slot 0 starts on the player, and each pointer set here gets its entry in the other's list. The
// link kind is the slot number, or kLinkChild for the parent.
void cCharaObj::InitTargets(cCharaObj* lpParent)
{
    cCharaObj* lpPlayer = ThePlayer();
    m_vTargets.At(0) = lpPlayer;
    if (lpPlayer)
        AddLinkOnce(lpPlayer->m_vLinkedBy, {this, 0});
    m_lpParent = lpParent;
    if (lpParent)
        AddLinkOnce(lpParent->m_vLinkedBy, {this, kLinkChild});
}

// Cuts the ties in both directions: the pointers others hold to this character, the slots and
// parent it holds itself, and the shots linked to it. Afterwards no linked character or shot
// refers to it.
void cCharaObj::ClearTargetLinks()
{
    // Others that point at this character. A slot or parent that names another character by now is
    // left alone.
    for (const cCharaLink& link : m_vLinkedBy) {
        cCharaObj* lpOther = link.lpChara;
        if (!lpOther)
            continue;
        if (link.nKind >= 0 && link.nKind < kTargetCount) {
            if (lpOther->m_vTargets.Size() > link.nKind && lpOther->m_vTargets.At(link.nKind) == this)
                lpOther->m_vTargets.At(link.nKind) = nullptr;
        } else if (link.nKind == kLinkChild && lpOther->m_lpParent == this) {
            lpOther->m_lpParent = nullptr;
        }
    }
    m_vLinkedBy.clear();
    // The entry in the target's list goes together with the pointer, so the target does not later
    // reach for a character that has let go of it.
    for (int k = 0; k < m_vTargets.Size(); ++k) {
        if (cCharaObj* lpTarget = m_vTargets.At(k)) {
            RemoveLink(lpTarget->m_vLinkedBy, {this, k});
            m_vTargets.At(k) = nullptr;
        }
    }
    if (m_lpParent) {
        RemoveLink(m_lpParent->m_vLinkedBy, {this, kLinkChild});
        m_lpParent = nullptr;
    }
    // Shots and swords that aim at this character or were used by it.
    for (const cObjLink& link : m_vObjLinks) {
        cShotObj* lpShot = dynamic_cast<cShotObj*>(link.lpObj);
        if (!lpShot)
            continue;
        if (link.nKind == 0 && lpShot->m_lpTarget == this)
            lpShot->m_lpTarget = nullptr;
        else if (link.nKind == kLinkChild && lpShot->m_lpUser == this)
            lpShot->m_lpUser = nullptr;
    }
    m_vObjLinks.clear();
}

// Builds instances for the given flows. Mode 0 replaces all the instances and links them to vFlows
// itself, which must therefore stay in place while they run. The other modes insert copies into
// the definition at nPos, where a negative position or one past the end appends.
void cCharaObj::InsertFlows(cVector<cEdFlow>& vFlows, int nMode, int nPos)
{
    // Unrolling comes first because it can change the number of commands, and the states are sized
    // from that number.
    for (cEdFlow& flow : vFlows)
        UnrollLoopCommands(flow.m_vCmd);
    const int nCount = vFlows.Size();
    int a = 0;
    if (nMode == 0) {
        m_vFlowInsts.clear();
        m_vFlowInsts.resize(nCount);
    } else {
        // The copies go into the definition copy first, so that the states are prepared on (and
        // jump times written into) the character's own commands.
        const int nOld = m_vFlowInsts.Size();
        a = nPos < 0 || nPos > nOld ? nOld : nPos;
        // A separate copy is inserted, since a vector must not be given a range of its own
        // elements; this keeps the call valid when vFlows is the definition's own list.
        const cVector<cEdFlow> vCopies = vFlows;
        m_Def.m_vFlow.insert(m_Def.m_vFlow.begin() + a, vCopies.begin(), vCopies.end());
        m_vFlowInsts.insert(m_vFlowInsts.begin() + a, static_cast<size_t>(nCount), cFlowInst());
    }
    for (int j = 0; j < nCount; ++j) {
        cFlowInst& inst = m_vFlowInsts.At(a + j);
        cEdFlow& flow = nMode == 0 ? vFlows.At(j) : m_Def.m_vFlow.At(a + j);
        // The serial stays with the instance while its index shifts as flows come and go, so
        // animes are matched by serial.
        inst.m_nSerial = m_nFlowSerial++;
        inst.m_vStates.assign(static_cast<size_t>(flow.m_vCmd.Size()), cCmdState());
        LinkInstance(inst, a + j, flow);
        for (int i = 0; i < flow.m_vCmd.Size(); ++i)
            PrepareCmdState(inst.m_vStates.At(i), flow.m_vCmd.At(i), *this);
        if (nMode != 0)
            inst.m_bKeyHeld = flow.m_bKeyHoldRepeat ? 0 : 1;
    }
    // The insertion may have moved every flow and shifted the indexes after it, so the older
    // instances need new pointers too.
    if (nMode != 0)
        RefreshFlowLinks();

    // Anime schedule: each command's anime is started early enough on the flow's step timeline to
    // reach its loop frame when the command starts.
    const int64_t nSteps = StepsPerFrame();
    for (int j = 0; j < nCount; ++j) {
        cFlowInst& inst = m_vFlowInsts.At(a + j);
        // Start of the current command in sub-steps: the sum of the lengths of the earlier
        // commands that are not parallel.
        int64_t s = 0;
        for (int i = 0; i < inst.m_vStates.Size(); ++i) {
            const cCmdState& state = inst.m_vStates.At(i);
            const cEdCmd& cmd = *state.m_lpCmd;
            const cEdMove* lpMove = cmd.GetMove();
            if (cmd.m_sAnime != 0 && (!lpMove || lpMove->m_byAnimeType == kAnimeOther)) {
                const int64_t L = AnimeLeadFrames(cmd.m_sAnime);
                // The lead is used up backwards over the earlier commands. With 10 lead frames at
                // 2 steps the lead is 20; after commands of 15 and 12 steps s is 27, the two cover
                // the lead, and the anime starts at step 27 - 20 = 7.
                int64_t nLead = L * nSteps;
                cAnimeReq req;
                req.sAnime = cmd.m_sAnime;
                // Command times are in tenths of a second and become frames, 6 to a tenth.
                req.sCmdTime = ClampToI16(static_cast<int64_t>(cmd.m_sTime) * 6);
                req.bHold = cmd.m_byKind != kCmdJump && cmd.m_byKind != kCmdSword;
                bool bPlaced = false;
                for (int n = i - 1; n >= 0; --n) {
                    const cCmdState& earlier = inst.m_vStates.At(n);
                    if (earlier.m_lpCmd->m_bParallel)
                        continue;
                    nLead -= earlier.m_nFrames;
                    if (nLead <= 0) {
                        req.nStart = req.nStart2 = ClampToI32(s - L * nSteps);
                        req.sSkip = 0;
                        req.sLength = ClampToI16(L);
                        bPlaced = true;
                        break;
                    }
                }
                if (!bPlaced) {
                    // When the earlier commands are too short, the anime starts with the flow and
                    // leaves out its first frames. A lead of 20 steps with only 12 before the
                    // command leaves 8, which at 2 steps per frame skips 4 of 10 frames and plays
                    // 6. The first command skips the whole lead.
                    const int64_t nSkip = std::min<int64_t>(nSteps > 0 ? nLead / nSteps : L, L);
                    req.nStart = req.nStart2 = 0;
                    req.sSkip = ClampToI16(nSkip);
                    req.sLength = ClampToI16(L - nSkip);
                }
                inst.m_vAnimeReqs.push_back(req);
            }
            // A parallel command takes no time of its own, so the next one starts at the same
            // step.
            if (!cmd.m_bParallel)
                s += state.m_nFrames;
        }
    }
}

// Replaces the whole list. The copied instances still point into the definition they came from
// until they are linked to this character's flows.
void cCharaObj::AddFlowInstance(const cVector<cFlowInst>& vInsts)
{
    m_vFlowInsts = vInsts;
    RefreshFlowLinks();
}

void cCharaObj::RefreshFlowLinks()
{
    const int n = std::min(m_vFlowInsts.Size(), m_Def.m_vFlow.Size());
    for (int i = 0; i < n; ++i)
        LinkInstance(m_vFlowInsts.At(i), i, m_Def.m_vFlow.At(i));
}

// Definition flow and instance share an index and are erased together. The instance is stopped and
// its animes are dropped first, while it still exists and its serial can be read; the later ones
// shift down and are linked again.
void cCharaObj::RemoveFlowAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_vFlowInsts.Size() || nIndex >= m_Def.m_vFlow.Size()) {
        m_vFlowInsts.At(nIndex); // reports the bad index
        return;
    }
    cFlowInst& inst = m_vFlowInsts.At(nIndex);
    inst.Stop(*this);
    RemoveAnimesBySerial(inst.m_nSerial);
    m_Def.m_vFlow.erase(m_Def.m_vFlow.begin() + nIndex);
    m_vFlowInsts.erase(m_vFlowInsts.begin() + nIndex);
    RefreshFlowLinks();
}

// ID 0 removes all flows and returns 0. Any other ID removes each flow that has it and returns the
// index of the first one removed, or -1 when none matched.
int cCharaObj::RemoveFlowsById(int nId)
{
    if (nId == 0) {
        for (cFlowInst& inst : m_vFlowInsts)
            inst.Stop(*this);
        m_vFlowInsts.clear();
        m_Def.m_vFlow.clear();
        DropAllAnimes();
        RefreshFlowLinks();
        return 0;
    }
    int nFirst = -1;
    for (int i = 0; i < m_vFlowInsts.Size() && i < m_Def.m_vFlow.Size(); ++i) {
        if (m_Def.m_vFlow.At(i).m_byFlowId != nId)
            continue;
        cFlowInst& inst = m_vFlowInsts.At(i);
        inst.Stop(*this);
        RemoveAnimesBySerial(inst.m_nSerial);
        m_Def.m_vFlow.erase(m_Def.m_vFlow.begin() + i);
        m_vFlowInsts.erase(m_vFlowInsts.begin() + i);
        if (nFirst < 0)
            nFirst = i;
        // The next flow has moved into this index, so the index is looked at once more.
        --i;
    }
    RefreshFlowLinks();
    return nFirst;
}

// A request is queued only when the flow's counter equals its start step, so this has to run once
// for each value of the counter; a second call at the same step would queue the anime again.
void cCharaObj::UpdateFlowAnimes()
{
    for (cFlowInst& inst : m_vFlowInsts) {
        if (!inst.m_bRunning || inst.m_bPaused)
            continue;
        for (const cAnimeReq& req : inst.m_vAnimeReqs) {
            if (req.nStart != inst.m_nFrame)
                continue;
            AddAnime(false, req.sAnime, req.sLength, req.sCmdTime, inst.m_nSerial, req.bHold, req.sSkip);
        }
    }
}

void cCharaObj::SetAnimeSet(int nSet, int bForce)
{
    if (!bForce && nSet == m_nAnimeSet)
        return;
    m_nAnimeSet = nSet;
    const cDbAnimeSet& set = g_Database.m_AnimeSets.At(nSet);
    cVector<AnimeSequence> sequences;
    for (const cDbAnime& anime : set.m_Entries) {
        AnimeSequence seq;
        for (const cDbAnimeFrame& frame : anime.m_Frames)
            seq.push_back({frame.m_nFrame, ClampToI32(static_cast<int64_t>(frame.m_nTime) * 6), 1});
        // The closing entry is added to every sequence, so even an anime without frames yields one
        // that is not empty.
        seq.push_back({-2, 0, 1});
        sequences.push_back(seq);
    }
    m_anime.Set(sequences);
}

void cCharaObj::RunCommand(cCmdState& state)
{
    if (!state.m_lpCmd)
        return;
    const int nKind = state.m_lpCmd->m_byKind;
    // The kind indexes the handler table, so a value outside it is ignored.
    if (nKind < 0 || nKind >= kCmdKindCount)
        return;
    // Kinds up to the sword command move, turn or arm the actor only; the others may reach other
    // characters.
    if (nKind > kLastActorOnlyCmdKind || m_Def.m_bBlock)
        ++g_nCharaMoveVersion;
    CmdHandlerTable[nKind](*this, state);
}

// Carries out the removals and group ends that were only marked during the step. Erasing a flow
// while the instances are being run would shift the vector under the loop that runs them.
void cCharaObj::FinishFlowStep()
{
    if (m_bFlowsRemoved) {
        for (int i = 0; i < m_vFlowInsts.Size(); ++i) {
            if (m_vFlowInsts.At(i).m_bRemove) {
                RemoveFlowAt(i);
                --i;
            }
        }
        m_bFlowsRemoved = 0;
    }
    if (m_bGroupsEnded) {
        for (int g = 0; g < m_vGroupEnded.Size(); ++g) {
            if (m_vGroupEnded.At(g)) {
                m_vGroupRunning.At(g) = 0;
                m_vGroupEnded.At(g) = 0;
            }
        }
        m_bGroupsEnded = 0;
    }
}

// Queues an anime at the front or the back and then thins out repeats, so that commands issuing
// the same anime again and again do not lengthen the queue. Equal held entries may stand twice,
// equal ones without hold once up to a held entry.
void cCharaObj::AddAnime(bool bFront, int nAnime, int nLength, int nCmdTime, int nSerial, int bHold, int nSkip)
{
    const auto where = bFront ? m_lAnimes.begin() : m_lAnimes.end();
    std::list<cCharaAnime>::iterator it;
    if (m_lSpareAnimes.empty()) {
        it = m_lAnimes.emplace(where, nAnime, nLength, nCmdTime, nSerial, bHold);
    } else {
        it = m_lSpareAnimes.begin();
        it->Reset(nAnime, nLength, nCmdTime, nSerial, bHold);
        // Splicing moves the node without allocating or copying, and the iterator stays valid for
        // the steps below.
        m_lAnimes.splice(where, m_lSpareAnimes, it);
    }
    if (nSkip > 0)
        it->Skip(nSkip);

    const cCharaAnime& added = *it;
    if (!bFront) {
        // Not needed: a held entry with two equal ones before it, one without hold with an equal
        // one after the last held entry.
        int nEqual = 0;
        for (auto e = it; e != m_lAnimes.begin();) {
            --e;
            // With two equal held entries queued, a third is dropped again; with one, it stays. An
            // entry without hold goes at the first equal one.
            if (*e == added && (!added.m_bHold || ++nEqual == 2)) {
                DropAnime(it);
                return;
            }
            if (e->m_bHold && !added.m_bHold)
                return;
        }
        return;
    }
    // At the front: a held entry leaves out the equal ones after the second; one without hold
    // those before the first held entry.
    int nEqual = 1;
    for (auto e = std::next(it); e != m_lAnimes.end();) {
        if (!added.m_bHold && e->m_bHold)
            return;
        e = *e == added && (!added.m_bHold || ++nEqual > 2) ? DropAnime(e) : std::next(e);
    }
}

std::list<cCharaAnime>::iterator cCharaObj::DropAnime(std::list<cCharaAnime>::iterator it)
{
    // Taken before the splice, because afterwards the iterator belongs to the spare list and its
    // successor would be a spare entry.
    const auto next = std::next(it);
    m_lSpareAnimes.splice(m_lSpareAnimes.begin(), m_lAnimes, it);
    return next;
}

void cCharaObj::DropAllAnimes()
{
    m_lSpareAnimes.splice(m_lSpareAnimes.begin(), m_lAnimes);
}

void cCharaObj::RemoveAnimesBySerial(int nSerial)
{
    for (auto it = m_lAnimes.begin(); it != m_lAnimes.end();)
        it = it->m_nSerial == nSerial ? DropAnime(it) : std::next(it);
}

// Pauses the animes of one flow. Those whose remaining frames and loop extra sum to 0 or less have
// nothing left to show and are dropped; a sum of 1 is still paused.
void cCharaObj::PauseAnimesBySerial(int nSerial)
{
    for (auto it = m_lAnimes.begin(); it != m_lAnimes.end();) {
        if (it->m_nSerial != nSerial) {
            ++it;
        } else if (static_cast<int64_t>(it->m_nRemain) + it->m_nLoopExtra - 1 < 0) {
            it = DropAnime(it);
        } else {
            it->m_bPaused = 1;
            ++it;
        }
    }
}

void cCharaObj::ResumeAnimesBySerial(int nSerial)
{
    for (cCharaAnime& anime : m_lAnimes) {
        if (anime.m_nSerial == nSerial)
            anime.m_bPaused = 0;
    }
}

// A character passes when no active condition rejects it, and a dying one is always rejected. A
// variable number or comparison outside its range also rejects instead of being ignored.
bool PassesCharaFilter(const cCharaObj& c, const cCharaFilter& f)
{
    if (c.m_bDying)
        return false;
    if (f.bIdFilter && c.m_Def.m_byCharaId != f.nId)
        return false;
    if (f.bExcludeSelf && c.m_nNo == f.nSelfNo)
        return false;
    if (f.bExcludeShotHit && c.m_Def.m_byInvincible == kInvincibleShotHit)
        return false;
    if (f.bExcludeShotPass && c.m_Def.m_byInvincible == kInvincibleShotPass)
        return false;
    if (f.bExcludeBlock && c.m_Def.m_bBlock)
        return false;
    if (f.bVarFilter) {
        if (f.nVarNo < 0 || f.nVarNo >= c.m_vVars.Size() || f.nCompare < 0 || f.nCompare > 255)
            return false;
        if (!CompareByOperator(c.m_vVars.At(f.nVarNo), f.nVarValue, static_cast<uint8_t>(f.nCompare)))
            return false;
    }
    return true;
}

namespace
{
// bOnScreen: -1 any, 0 only off screen, 1 only on screen.
cCharaObj* Nearest(double x, double y, const std::list<cCharaObj*>& list, const cCharaFilter& f, int nOnScreen)
{
    cCharaObj* lpBest = nullptr;
    double dBest = 2147483647.0;
    for (cCharaObj* lpChara : list) {
        if (!lpChara || !lpChara->m_bAppeared || !PassesCharaFilter(*lpChara, f))
            continue;
        if (nOnScreen >= 0 && (lpChara->m_bOnScreen != 0) != (nOnScreen != 0))
            continue;
        // The distance is the sum of both axes, not the straight line: 30 across and 40 down count
        // as 70. Since only a smaller distance replaces the best, the earlier character in the
        // list wins a tie.
        const double d = std::abs(lpChara->ScreenCentreY() - y) + std::abs(lpChara->ScreenCentreX() - x);
        if (d < dBest) {
            dBest = d;
            lpBest = lpChara;
        }
    }
    return lpBest;
}
} // namespace

// Range 0 prefers characters on screen and looks off screen only when none there passes, so a far
// one on screen beats a near one outside. Range 2 stays on screen, and other values take both
// alike.
cCharaObj* FindNearestChara(double x, double y, const std::list<cCharaObj*>& list, const cCharaFilter& filter)
{
    switch (filter.nRange) {
    case 0:
        if (cCharaObj* lpOnScreen = Nearest(x, y, list, filter, 1))
            return lpOnScreen;
        return Nearest(x, y, list, filter, 0);
    case 2:
        return Nearest(x, y, list, filter, 1);
    default:
        return Nearest(x, y, list, filter, -1);
    }
}

cCharaObj* FindNearestHomingTarget(double x, double y, const std::list<cCharaObj*>& list)
{
    cCharaFilter filter;
    // When the stage allows no damage off screen, targets there are left out altogether instead of
    // being a second choice.
    filter.nRange = g_Stage.m_bNoDamageOffScreen ? 2 : 0;
    filter.bExcludeShotPass = 1;
    return FindNearestChara(x, y, list, filter);
}

cCharaObj* ThePlayer()
{
    return g_Players.empty() ? nullptr : g_Players.At(0).get();
}

// Changes a target slot and keeps the lists of the old and new target in step with it. A null
// target leaves the slot as it is unless bClear is set, so a failed search does not lose the
// present target.
void SetTargetFromFlow(cCharaObj& chara, int nSlot, cCharaObj* lpTarget, int bClear)
{
    if (nSlot < 0 || nSlot >= cCharaObj::kTargetCount || nSlot >= chara.m_vTargets.Size())
        return;
    if (!lpTarget && !bClear)
        return;
    cCharaObj*& slot = chara.m_vTargets.At(nSlot);
    // The old target's entry is removed before the slot is overwritten, as the slot is the only
    // place here that still names that target.
    if (slot)
        RemoveLink(slot->m_vLinkedBy, {&chara, nSlot});
    slot = lpTarget;
    if (lpTarget)
        AddLinkOnce(lpTarget->m_vLinkedBy, {&chara, nSlot});
}
