#pragma once
// cShotObj: a shot (command kind 11) or a sword (kind 12) while it lives on the stage. It carries
// its own copy of the command's shot record; a shot flies by the speed its formation slot gave it,
// its movement kind ("移動タイプ", ShotMoves.cpp), acceleration, range and lifetime; a sword follows
// its user through the timed positions of its sword type. The stage scene owns every live object
// in m_lShots (AddShot, EraseShotNode) and lists it by group in m_vShotGroups.
//
// Positions are dots of the runtime grid, speeds dots per update sub-step (slot speeds are per
// frame and are divided by the step scale at set-up). A shot's object number comes from the scene's
// m_nShotSerial; its user and target refer to it through their m_vObjLinks ({shot, 4} in the
// user's, {shot, 0} in the target's) so that they can forget it when they go, and the shot forgets
// them in turn through ClearLinks.
#include <cstdint>
#include <list>

#include "common/Vector.h"
#include "game/objects/GameObj.h"
#include "project/Shot.h"

class cCharaObj;
class cCmdState;
struct cObjLink;
struct DDSURFACEDATA;
struct cFormationSlot;

class cShotObj : public cGameObj
{
public:
    // Movement kinds ("移動タイプ").
    static constexpr int kMoveStraight = 0;
    static constexpr int kMoveAimTarget = 3;
    static constexpr int kMoveHomeTarget = 6;
    static constexpr int kMoveWave = 8;
    static constexpr int kMoveFall = 9;
    static constexpr int kMoveKindCount = 10;

    cShotObj() = default;
    // A copy keeps the links of the original as they are: the lists of the stage hold one copy of
    // each object, and the links name that copy (see AddShot).
    cShotObj(const cShotObj&) = default;
    cShotObj& operator=(const cShotObj&) = default;
    // Removes the object from its user's and target's link lists.
    ~cShotObj() override;

    void ScaleHitBoxes(int nNew) override;
    void KeepFootOnScale(int nNew, int nOld, int nFlag) override;
    void UpdateHitBoxA() override;
    void UpdateHitBoxB() override;

    // Makes the object of command kind nKind (11 shot, 12 sword) for the user from the command's
    // record and a formation slot. A "巨大化" of 0 in the command's record is stored as 1 there.
    void SetUp(int nNo, cCharaObj& user, int nKind, cEdShot& record, const cFormationSlot& slot);

    // One sub-step of motion before gravity and the moves: 1 when the object is to be erased
    // (lifetime over, range over without "最後に消滅しない", sword positions over or its user gone).
    int Motion();
    void StepX();
    void StepY();
    // Horizontal clamp into the runtime grid (only objects narrower than the margin are held):
    // 3 when it clamped, else 0.
    int ClampGridX();
    // The object hits a block of its group (never with "ブロックを貫通").
    bool HitsBlock() const;
    // One sub-step of a sword: 1 when it is to be erased.
    int StepSword();
    // The acceleration per sub-step split along the speed vector (vx, vy) into m_dMoveVX/VY.
    void SplitAccel(double vx, double vy);
    // Removes this object's entries from its target's and user's m_vObjLinks and forgets both.
    void ClearLinks();
    // Puts an object that ended (its links cleared) back into the state of a new one, keeping the
    // memory of its hit list and of its animation, whose sequences stay until SetUp sets them.
    void Recycle();

    // Draws the object at its screen rectangle onto lpTarget; bHold keeps the anime where it is.
    void Draw(DDSURFACEDATA* lpTarget, int bHold);

    // Characters already hit (swords, piercing shots), by object number: a character made later at
    // the address of a destroyed one is a different character.
    bool HasHit(const cCharaObj& chara) const;
    void AddHit(const cCharaObj& chara);

    // The movement kinds (ShotMoves.cpp), one call per sub-step from Motion.
    void MoveAimPlayer();
    void MoveAimNearest();
    void MoveAimTarget();
    void MoveHomePlayer();
    void MoveHomeNearest();
    void MoveHomeTarget();
    void MoveWave();
    void MoveFall();
    // One homing step toward the character.
    void HomeStep(cCharaObj& target);

    int32_t m_nUserNo = 0;       // object number of the user
    int32_t m_bShot = 1;         // 1 shot, 0 sword
    int32_t m_nRangeSteps = 0;   // sub-steps left before the range is covered
    int32_t m_nTicks = 0;        // shot: sub-steps of its movement kind; sword: of the current position
    int32_t m_nSwordPos = 0;     // sword: the current position of its type
    double m_dAccel = 0;         // acceleration per sub-step
    double m_dOrbitSpeed = 0;    // speed per sub-step of the movement kind
    double m_dBaseVX = 0, m_dBaseVY = 0;  // speed per sub-step from the slot and the movement kind
    int32_t m_bAccel = 0;
    int32_t m_nTurnTick = 0;     // tick of the course change or homing start
    int32_t m_nEndTick = 0;      // tick of the homing end
    int32_t m_bAimed = 0;        // the one-time course change is made (or homing ended)
    double m_dWaveAmp = 0;       // wave: amplitude in dots
    double m_dWavePhase = 0;     // wave: phase, advanced every sub-step
    double m_dWaveCos = 0, m_dWaveSin = 0;  // wave: the cross direction
    double m_rcShotBox[4] = {};  // left, top, right, bottom in stage dots, against characters
    int32_t m_nHitOffX = 0, m_nHitOffY = 0, m_nHitW = 0, m_nHitH = 0;          // scaled
    int32_t m_nBaseHitOffX = 0, m_nBaseHitOffY = 0, m_nBaseHitW = 0, m_nBaseHitH = 0;
    cVector<int32_t> m_vHitCharas;    // object numbers of the characters already hit
    cEdShot m_shot;
    cCharaObj* m_lpTarget = nullptr;  // aiming and homing target
    cCharaObj* m_lpUser = nullptr;
    int32_t m_bErasePending = 0;      // the collision pass erases it when it ends
    int32_t m_bAttack = 0;
    uint8_t m_cAttackFlowId = 0;

private:
    // The part of the movement kinds 1 to 7 and 9 that runs on their first sub-step.
    void StartOrbit(int bEndTick);
    // The one-time aim of kinds 1 to 3 toward the character (none: no change).
    void AimOnce(cCharaObj* lpTarget);
    // The shot is to follow the auto-scroll: the speeds of the scrolling axes, 0 at an edge.
    void FollowScroll();
};

// The handler of one movement kind.
typedef void (cShotObj::*ShotMove)();
// Entries 0 to 9 by "移動タイプ"; entry 0 ("直進") is null.
extern const ShotMove ShotMoveTable[cShotObj::kMoveKindCount];

// Copies the shot to the end of the list, enters the copy in its group's list of the stage scene's
// m_vShotGroups and returns the copy (the object that lives on).
cShotObj& AddShot(std::list<cShotObj>& list, const cShotObj& shot);
// A new object at the end of the list for the caller to SetUp, then to enter with EnterShotGroup:
// the node of an object that ended, from the stage scene's m_ShotSpares and recycled, or a new one.
cShotObj& AppendNewShot(std::list<cShotObj>& list);
// Keeps at least n nodes of objects and of group entries in the stage scene's spares, each object's
// animation already holding the shot and sword sequences, so that up to n live shots and swords
// make no heap block.
void ReserveShotNodes(std::size_t n);
// Enters the object (in m_lShots) at the end of its group's list of the stage scene's m_vShotGroups.
void EnterShotGroup(cShotObj& shot);
// Removes the object of the node from its group's list and from m_lShots, clearing its links; its
// node and that of its group entry go to the stage scene's spares. The next node.
std::list<cShotObj>::iterator EraseShotNode(std::list<cShotObj>::iterator node);

// Shots and swords in one sub-step of the play frame (nStep counts from 1), in m_lShots order:
// motion, gravity, the vertical and horizontal steps; in sub-step 1 a shot outside its side's
// auto-vanish section is erased; one that hits a block is erased.
void StepShots(int nStep);

// Appends the link unless an equal entry is there.
void AddObjLinkOnce(cVector<cObjLink>& links, const cObjLink& link);

// Whether shots meet characters in play step nPlayStep (counted from 1): in every step when the
// chara-versus-shot accuracy is 0, else by the step's flag (flags counted from 0); a step beyond
// the flags has none.
bool ShotStepOn(const cVector<int32_t>& vFlags, int nAccuracy, int nPlayStep);

// Command kind 12 "ソード": one sword per run of the command, on its first call.
void SwordCommand(cCharaObj& actor, cCmdState& state);
