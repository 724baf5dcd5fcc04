#pragma once
// cCharaObj: the base of every character of a stage (the player and the computer-controlled
// characters). Over the geometry of cGameObj it holds its own copy of its definition with the
// flows in it, one cFlowInst per flow, four target slots and the back-links that keep them
// consistent, the group switches that keep flows of one group from overlapping, its running animes
// and chara effect, hit points, skill points and character variables; the triggers that start its
// flows (CharaTriggers.cpp), its motion, contact and riding state (CharaMotion.cpp), the parts of a
// step that the kinds share (CharaStep.cpp) and what hits and defeat do to it (CharaHits.cpp).
//
// A character keeps one address for its whole life: the stage's lists own characters through
// pointers, and other characters point at it through the target slots and links. It cannot be
// copied; CopyFrom copies the state of another character into an existing one.
#include <cstdint>
#include <list>
#include <vector>

#include "common/List.h"
#include "common/Vector.h"
#include "game/objects/CharaAnime.h"
#include "game/objects/CharaEffectInst.h"
#include "game/objects/FlowInst.h"
#include "game/objects/GameObj.h"
#include "project/Block.h"
#include "project/Chara.h"

class cCharaObj;
class cItemObj;
class cShotObj;
struct cCellDraw;
struct DDSURFACEDATA;

// A back-link: lpChara holds this character in target slot nKind + 1 (kinds 0 to 3), or is its
// child (kind 4).
struct cCharaLink
{
    cCharaObj* lpChara = nullptr;
    int32_t nKind = 0;
    bool operator==(const cCharaLink& o) const { return lpChara == o.lpChara && nKind == o.nKind; }
};

// An object (a shot or sword) that refers to this character: kind 0 as its target, 4 as its user.
struct cObjLink
{
    cGameObj* lpObj = nullptr;
    int32_t nKind = 0;
};

// The animation of an HP or SP gauge after a change.
struct cGaugeAnime
{
    int32_t nTimer = 0;     // frames left
    double dChange = 0;     // change in pixels
    double dShare = 0;      // part of the change removed per frame
    int32_t nBar = 0;       // bar length in pixels
};

// A box of a character against other objects, relative to the hit box's top-left (m_dX, m_dY):
// {offset x, offset y, width, height} at scale 1 (base) and at the character's scale (current),
// and the current box's edges in stage dots (bounds included), refreshed after every clamp.
struct cCharaBox
{
    int32_t anBase[4] = {};
    int32_t anCur[4] = {};
    double dLeft = 0, dTop = 0, dRight = 0, dBottom = 0;

    // Base and current copy.
    void Set(int nOffX, int nOffY, int nW, int nH);
    void SetCur(int nOffX, int nOffY, int nW, int nH);
    // Current = s x base, each value held inside the int32 range.
    void Scale(int s);
    // Edges from the truncated position.
    void UpdateX(double x);
    void UpdateY(double y);
};

// An attacker that may not hit this character again yet.
struct cHitCooldown
{
    int32_t nAttacker = 0;  // object number
    int32_t nRemain = 0;    // sub-steps
};

class cCharaObj : public cGameObj
{
public:
    static constexpr int kTargetCount = 4;
    static constexpr int kGroupCount = 27;     // flow groups 0 (none) to 26
    static constexpr int kVarCount = 9;        // character variables, numbered 1 to 8 in the editor
    static constexpr int kLinkChild = 4;       // back-link kind of a summoned child

    cCharaObj();
    cCharaObj(const cCharaObj&) = delete;
    cCharaObj& operator=(const cCharaObj&) = delete;
    // Unlinks the character from every other object first.
    ~cCharaObj() override;

    void SetPos(double x, double y) override;
    void SetPosStop(double x, double y, cCmdState& state) override;
    void SetCentreX(double x) override;
    void SetCentreXStop(double x, cCmdState& state) override;
    void SetCentreY(double y) override;
    void SetCentreYStop(double y, cCmdState& state) override;

    // Copies the whole character part (and the geometry) of another character. Targets, parent and
    // links are copied as they are; nobody's link list learns of the copy, so a copy is made only
    // before links to the character exist.
    virtual void CopyFrom(const cCharaObj& other);
    // The item object a computer character carries (its m_bHeld is 0 when it carries none);
    // none here.
    virtual cItemObj* GetCarriedItem() { return nullptr; }
    // The clamps, moves and per-frame step of the character kinds; nothing here. The clamps are
    // called after every change of the position; MoveX and MoveY are the motion steps after Move,
    // which steps the flows once (bDying: only the "死亡した時" flows) and answers 1 when the
    // character is gone.
    virtual int ClampX(int /*nMode*/) { return 0; }
    virtual int ClampY(int /*nMode*/) { return 0; }
    virtual int MoveX() { return 0; }
    virtual int MoveY() { return 0; }
    virtual int Move(int /*bDying*/) { return 0; }
    // Called by the jump command on every call while it runs.
    virtual void StartJump(cCmdState& /*state*/) {}

    // Resets the character for a stage from the definition (or keeps the current copy when null),
    // the placement position in dots and the clone value.
    void SetUp(const cEdChara* lpDef, double dPlaceX, double dPlaceY, int nCloneValue);
    // Target 1 = the player (element 0 of g_Players), the parent as given; both learn the back-link.
    void InitTargets(cCharaObj* lpParent);
    // Removes this character from every link held by other characters and clears its own.
    void ClearTargetLinks();

    // Attaches flows. Mode 0: makes the instances of the definition copy's own flows (vFlows is
    // m_Def.m_vFlow). Mode 1: inserts copies of vFlows before flow nPos (appends for -1 or a
    // position past the end). Loops are unrolled in vFlows first; each new instance gets its
    // serial, its prepared command states and its anime schedule.
    void InsertFlows(cVector<cEdFlow>& vFlows, int nMode, int nPos);
    // Replaces the instances by copies of the given ones and refreshes their links.
    void AddFlowInstance(const cVector<cFlowInst>& vInsts);
    // Points every instance at its flow, key records and commands in m_Def.
    void RefreshFlowLinks();
    // Stops the flow, removes its animes, its copy and its instance.
    void RemoveFlowAt(int nIndex);
    // ID 1 to 26: removes every flow of that ID, returning the index of the first one removed or
    // -1. ID 0: removes every flow and anime, returning 0.
    int RemoveFlowsById(int nId);
    // Starts the animes scheduled for the current step of every running, unpaused flow.
    void UpdateFlowAnimes();
    // Rebuilds the basic anime table from anime set n (when forced or n changes).
    void SetAnimeSet(int nSet, int bForce);
    // Runs the handler of the command's kind; a kind outside the table runs nothing.
    void RunCommand(cCmdState& state);
    // Removes flagged flows and frees ended groups: the housekeeping at the end of Move.
    void FinishFlowStep();

    // The running animes: a new one (at the front or the back, advanced by nSkip ticks), one ended
    // (the next is returned), all ended. Ended entries are kept aside and reused by the next new
    // ones, so that the animes the flows start over and over make no heap blocks.
    //
    // Entries equal to each other (cCharaAnime::operator==) stay equal until they end together,
    // and the frame choice (CurrentFrame) needs only some of them: of a held one the first two in
    // the list (the second is where entries on their loop frame start to compete, those without
    // hold too), of one without hold the first in the list and the first after each held entry.
    // A new entry leaves out the others: the one added at the back when it is not needed, those
    // behind the one added at the front that no longer are. A character that is not drawn does
    // not advance its animes while its flows keep starting them, so that its list would otherwise
    // grow for as long as it stays off screen.
    void AddAnime(bool bFront, int nAnime, int nLength, int nCmdTime, int nSerial, int bHold, int nSkip = 0);
    std::list<cCharaAnime>::iterator DropAnime(std::list<cCharaAnime>::iterator it);
    void DropAllAnimes();

    // Anime list operations by flow serial.
    void RemoveAnimesBySerial(int nSerial);
    void PauseAnimesBySerial(int nSerial);
    void ResumeAnimesBySerial(int nSerial);

    // Triggers (CharaTriggers.cpp). Starts the idle flows of trigger kind nKind whose group, ID
    // filter (nId 1 or more), condition list and key conditions let them; lpInvolved is the
    // character the event concerns (attacker, rider, character touched) or null. The scene's
    // current actor, flow and command are as before when it returns.
    void FireTrigger(int nKind, cCharaObj* lpInvolved, int nId);
    void FireTriggerSimple(int nKind) { FireTrigger(nKind, nullptr, 0); }
    // Once per frame before the sub-steps: the per-frame flags of every instance and group.
    void ResetFlowFlags();
    // The key part of a flow's start: 1 when its key conditions let it start now.
    int CheckFlowKeys(cFlowInst& inst);

    // Motion state (CharaMotion.cpp); positions in stage dots, speeds per sub-step.
    // Puts the box on a grid cell of the stage (column and row without the margin).
    void PlaceAtCell(int nColumn, int nRow, int nFlag);
    void PlaceAtCellX(int nColumn);
    void PlaceAtCellY(int nRow, int nFlag);
    void SavePrevPos();
    void RestorePrevPos();
    void ClearContactFlags();
    // The motion words of a new stage: last block side -1, falling, everything else 0.
    void ResetMotion();
    void ApplyGravity();
    // Stands on a block that hits its group, or rides a block character.
    bool IsOnGround() const;
    // Reactions to a block found below (landing) or above (ceiling) by the block collision.
    void OnBlockBelow();
    void OnBlockAbove();
    // Riding a block character ends; with bFlag the turn move learns of it.
    void StopFall(int bFlag);
    // 1 when HP reached 0 (no gauge then); a loss on an invincible character needs bForce.
    int ChangeHp(int nDelta, int bForce, int bShow);
    // 1 when the character has no SP gauge (maximum 0 or less), else 0.
    int ChangeSp(int nDelta, int bShow);
    // The gauge display of a change of nDelta already made to the HP (bSp 0) or the SP (1); nothing
    // without a maximum.
    void ShowGaugeChange(int bSp, int nDelta);
    // An impact of nImpact half blocks along (vx, vy), weakened by the impact resistance.
    void ApplyImpact(int8_t nImpact, double vx, double vy);
    void ImpactFromChara(const cCharaObj& other);
    // The shot's impact along its speeds, or along its facing when it does not move.
    void ImpactFromShot(const cShotObj& shot);
    // Each sub-step before the vertical move.
    void ApplyPushY();
    // Once per sub-step: the push moves toward 0 by one frame's share.
    void DecayPushX();
    void DecayPushY();
    // The base and current hit box from the width and height; bFoot anchors it at the foot.
    void SetHitBox(int bFoot, int nW, int nH);
    void KeepFootOnScale(int nNew, int nOld, int nFlag) override;

    // The parts of a per-sub-step Move that the character kinds share (CharaStep.cpp).
    // The scene's current actor is this character; the pending-defeat flag and the step's requests
    // (gravity suspension, basic anime) are cleared, slow-down is on.
    void BeginStep();
    // The auto-scroll speed for this sub-step: a character synchronised with the auto-scroll takes
    // the scroll speed of X, a flyer also of Y (0 while an axis is at its edge); otherwise it stands
    // on X (and a flyer on Y). Under the old auto-scroll rule nobody is synchronised, except that
    // with bPlayer a flying player follows both axes (a walking one stands on X only).
    void FollowScroll(int bPlayer);
    // Steps every running flow once (while dying only the "死亡した時" ones). 1 when the step ended
    // early: the removal flag (with bRemoval) or HP 0 or less outside the death flows.
    int StepFlows(int bDying, int bRemoval);
    // The scene's current actor, flow and command are cleared.
    void EndStep();
    // The requested basic anime, or standing (flying) when the character does not move.
    void UpdateBasicAnime();

    // Hits and defeat (CharaHits.cpp). Times come from the stage's damage settings in 1/60 s and
    // count in sub-steps.
    // Invincibility after a hit.
    void StartInvincible();
    // Invincibility, then a cool-down against the attacker (object number).
    void AddHitCooldown(int nAttacker);
    // One sub-step of both timers.
    void TickHitCooldowns();
    bool IsInvincible() const { return m_nInvincible > 0; }
    bool IsImmuneTo(int nAttacker) const;
    // A body hit by the attacker: damage, hit effect and knock-back. 1 when HP reached 0.
    int TakeHitDamage(cCharaObj& attacker);
    // The damage and impact triggers of a body hit, on this character and on the attacker's parent
    // when the attacker is an attack of its parent.
    void FireDamageTriggers(cCharaObj& attacker);
    // A hit by a shot or sword: damage by its "威力", its effect and knock-back. 1 when HP reached 0.
    int TakeShotDamage(cShotObj& shot);
    // The damage and impact triggers of a shot hit: on this character with the shot's user as
    // partner, and the attack triggers on the user when the shot is an attack.
    void FireShotDamageTriggers(cShotObj& shot);
    // Death trigger, one dying step, the defeat score and the carried item; then, unless the stage
    // was cleared meanwhile (result 1), the links are cleared and the death effect starts (0).
    int Defeat();
    // Player-controlled ("操作" 0): the player's damage settings apply.
    bool IsPlayerControlled() const { return m_Def.m_byOperation == 0; }

    // Drawing (CharaDraw.cpp) into the drawing context lpDest; bNoAdvance keeps the animations and
    // the chara effect where they are (the game is frozen).
    // Draws the living character: its frame, through its chara effect, with its mark.
    virtual void Draw(DDSURFACEDATA* lpDest, int bNoAdvance);
    // Draws the dying character; 1 when its dying display is over (a computer character's with
    // its death effect, the player's about one second after it).
    int DrawDying(DDSURFACEDATA* lpDest, int bNoAdvance);
    // Runs the chara effect without drawing; 1 (and the effect cleared) when it ended.
    int DrawEffectOnly(int bNoAdvance);
    // Steps the basic animation and the flow animes (unless bNoAdvance) and gives the frame to draw.
    int CurrentFrame(int bNoAdvance);
    // The frame offset of the definition, the flying, block and invincible offsets of the anime
    // set; the tint of an invincible character goes into the record.
    int FrameOffset(cCellDraw& cell) const;
    // The cell of frame b (+ c) of graphic number a of the kind; mode 1 takes the facing of lpObj.
    static cCellDraw SelectFrame(int nMode, int nKind, int a, int b, const cGameObj* lpObj, int c);
    // The cell drawn at the graphic's size (m_nImgW x m_nImgH) into the work surface's top-left,
    // plain or with the record's tint; false when there is no work surface.
    bool DrawCellToWork(const cCellDraw& cell, DDSURFACEDATA* lpWork) const;
    bool DrawCellTinted(const cCellDraw& cell, DDSURFACEDATA* lpWork) const;
    // The scale ("巨大化"), at least 1.
    int DrawScale() const;
    // The character is drawn larger than its cell.
    bool IsEnlarged(const cCellDraw& cell) const;
    // The HP and SP gauges after a change (120 frames).
    void DrawGauge(DDSURFACEDATA* lpDest, cGaugeAnime& gauge, int bSp);
    void DrawHpGauge(DDSURFACEDATA* lpDest) { DrawGauge(lpDest, m_HpGauge, 0); }
    void DrawSpGauge(DDSURFACEDATA* lpDest) { DrawGauge(lpDest, m_SpGauge, 1); }
    // The sight overlay of a character with a "視界"; nothing when lpDest is null.
    void DrawSight(DDSURFACEDATA* lpDest);

    cVector<cCharaObj*> m_vTargets;        // target slots 1 to 4; null = none
    cCharaObj* m_lpParent = nullptr;       // the character that summoned this one
    cVector<cCharaLink> m_vLinkedBy;
    cVector<cObjLink> m_vObjLinks;
    int32_t m_bAttack = 0;
    uint8_t m_cAttackFlowId = 0;
    cEdChara m_Def;                        // own copy of the definition; the runtime writes only here
    int32_t m_nFlowSerial = 0;
    cVector<cFlowInst> m_vFlowInsts;       // one per flow of m_Def, same order
    cVector<uint8_t> m_vGroupRunning;
    cVector<uint8_t> m_vGroupEnded;
    cVector<uint8_t> m_vGroupStarted;
    int32_t m_bGroupsEnded = 0;
    int32_t m_bFlowsRemoved = 0;
    double m_dPlaceX = 0;                  // placement position
    double m_dPlaceY = 0;
    int32_t m_bBasicAnimeReq = 0;          // basic anime asked by the move commands this frame
    int32_t m_nBasicAnimeReq = 0;          // 0 "立ち", 1 "立ち移動", 2 "飛行", 3 "飛行移動"
    int32_t m_nBasicAnimePriority = 0;
    int32_t m_bDying = 0;                  // being defeated
    int32_t m_nHp = 0;
    cGaugeAnime m_HpGauge;
    int32_t m_nSp = 0;
    cGaugeAnime m_SpGauge;
    cVector<int32_t> m_vVars;              // character variables
    int32_t m_nInvincible = 0;
    std::vector<cHitCooldown> m_lHitCooldowns; // in the order they began; the memory stays for the next
    std::list<cCharaAnime> m_lAnimes;      // running animes
    std::list<cCharaAnime> m_lSpareAnimes; // ended animes, for reuse (AddAnime)
    cCharaEffectInst m_Effect;             // the running chara effect
    int32_t m_bRemoved = 0;                // vanished
    int32_t m_nSight = 0;                  // "視界範囲(hbl)" x 16, dots
    cCharaBox m_ContactBox;                // against characters (SetHitBox)
    cCharaBox m_ShotBox;                   // against shots and swords
    int32_t m_nScaleTimer = 0;             // sub-steps of grace after a scale or flying change
    int32_t m_nAnimeSet = -1;              // anime set of the basic anime table

    // Motion, contact and riding state; ResetMotion gives the values of a new stage.
    double m_dPushX = 0;                   // push speeds of an impact, decaying toward 0
    double m_dPushY = 0;
    int32_t m_bImpacted = 0;
    double m_dPrevPushY = 0;               // vertical push of the previous sub-step
    int32_t m_bGravityOff = 0;             // gravity suspended by a command in this sub-step
    int32_t m_nLastBlockSide = -1;         // 0 left, 1 right; -1 none yet
    int32_t m_bFalling = 1;                // airborne flags: falling (set at set-up),
    int32_t m_bAirborne = 0;               // off the ground after a jump or a ceiling,
    int32_t m_bJumping = 0;                // in a jump
    int32_t m_nJumpWord = 0;               // cleared on landing
    int32_t m_bJumpBlocked = 0;            // a ceiling stopped the jump; cleared on landing (computer)
    const cEdBlock* m_lpFootBlock = nullptr; // the g_BlockGrid cell under the feet, or null
    int32_t m_bRiding = 0;                 // stands on a block character (the carrier)
    int32_t m_nCarrierNo = 0;              // m_nNo of the carrier
    double m_rcCarrier[4] = {};            // the carrier's box as the riding pass last saw it
    int32_t m_bSidePushed = 0;
    int32_t m_bRideEnded = 0;              // riding ended with the flag; read by the turn move
    int32_t m_bHitLeft = 0;                // contact flags of the sub-step
    int32_t m_bHitRight = 0;
    int32_t m_bHitTop = 0;
    int32_t m_bLanded = 0;
    double m_dPrevX = 0, m_dPrevY = 0, m_dPrevRight = 0, m_dPrevBottom = 0; // box at the sub-step's start
    double m_dDrawHoldX = 0;               // draw-position holds of a warp to screen coordinates
    double m_dDrawHoldY = 0;
    int32_t m_bMoveHold = 0;               // not carried by the auto-scroll in this sub-step
    int32_t m_nGroundLoss = 0;             // sub-steps without a block under the feet
    const cEdBlock* m_lpLandBlock = nullptr; // the foot block of the last landing (g_BlockGrid)
    int32_t m_nDyingCount = 0;             // frames of the player's dying display after its effect
};

// Writes target slot nSlot (0 to 3) of lpChara keeping the back-links: the old target loses
// {lpChara, nSlot}, the new one gains it once. A null target clears the slot when bClear is 1 and
// leaves it when 0. A slot outside 0 to 3 sets nothing.
void SetTargetFromFlow(cCharaObj& chara, int nSlot, cCharaObj* lpTarget, int bClear);

// Candidate filters of FindNearestChara.
struct cCharaFilter
{
    int nRange = 1;              // 0 on screen first, 1 all, 2 on screen only
    int bIdFilter = 0;
    int nId = 0;
    int bVarFilter = 0;
    int nVarNo = 0;
    int nVarValue = 0;
    int nCompare = 0;            // 0 = ... 7 as the condition comparisons
    int bExcludeSelf = 0;
    int bExcludeShotHit = 0;     // "無敵（ショットが当たる）"
    int bExcludeShotPass = 0;    // "無敵（ショットがすり抜ける）"
    int bExcludeBlock = 0;
    int nSelfNo = 0;
};

// The filter every target search applies: a defeated character never passes; then the exclusions,
// the ID and the character-variable comparison of the settings.
bool PassesCharaFilter(const cCharaObj& c, const cCharaFilter& filter);
// The candidate nearest to (x, y) on screen (sum of the axis distances to its graphic centre);
// ties keep the earlier character. Null when none passes.
cCharaObj* FindNearestChara(double x, double y, const std::list<cCharaObj*>& list, const cCharaFilter& filter);
// Element 0 of g_Players, or null when there is none.
cCharaObj* ThePlayer();

// The homing target of a shot: on screen only when off-screen damage is off, else on screen first;
// characters that shots pass through are left out.
cCharaObj* FindNearestHomingTarget(double x, double y, const std::list<cCharaObj*>& list);
