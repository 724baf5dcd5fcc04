#pragma once
// The stage being played: its scroll axes, the lists and variables that the runtime objects and
// command handlers reach through g_pStageScene while a stage runs. The scene's set-up, frame and
// screens fill these members; the objects read and write them.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>

#include "common/List.h"
#include "common/Vector.h"
#include "game/objects/EffectInst.h"
#include "game/scenes/GameScene.h"

class cCharaObj;
class cCond;
class cFlowInst;
class cCmdState;
class cItemObj;
class cNpcChara;
class cPlayerChara;

// One scroll direction of the stage. Positions are dots of the runtime grid, which is the stage
// with 10 empty cells on every side.
class cScrollAxis
{
public:
    double m_dPos = 0;          // scroll position: left or top edge of the view
    int32_t m_bAtEdge = 0;      // the last clamp put the position onto a limit
    int32_t m_nAxis = 0;        // 0 horizontal, 1 vertical
    int32_t m_nView = 0;        // 640 or 480
    int32_t m_nMin = 0;         // lower scroll limit
    int32_t m_nMax = 0;         // upper scroll limit (the far edge of the view may not pass it)
    int32_t m_nStageMin = 0;    // stage lower bound: margin x 32
    int32_t m_nStageMax = 0;    // stage upper bound: (size + 10) x 32
    int32_t m_nMargin = 0;      // empty cells around the stage
    int32_t m_nOuter = 0;       // length of the runtime grid: stage size in dots + 640
    int32_t m_nCells = 0;       // grid cells along the axis
    int32_t m_nPitch = 0;       // X: row pitch of the grid (a power of two); Y: cell count
    int32_t m_nShift = 0;       // X: pitch = 1 << shift; Y: 0
    double m_dScrollSpeed = 0;  // auto-scroll step per sub-step
    int32_t m_bAutoScroll = 0;
};

// Scene type 4. Its states: 0 fade-in, 1 start display, 2 play, 3 stage menu, 4 result, 5 choice,
// 6 key wait, 7 fade-out.
class cStageScene : public cGameScene
{
public:
    // Character groups ("勢力" 0 to 7).
    static constexpr int kGroupCount = 8;
    // Stage variables S0 to S999.
    static constexpr int kStageVarCount = 1000;

    // 0 none, 1 the stage is cleared, 2 the player dies; read by the play state after each sub-step.
    int32_t m_nEndRequest = 0;
    cScrollAxis m_axisX;
    cScrollAxis m_axisY;
    // Non-owning character pointers by group; the player is entered too.
    cVector<std::list<cCharaObj*>> m_vCharaGroups;
    // While a character's flows run or start: the character, its flow instance being stepped and
    // the command state being run. Cleared after each character.
    cCharaObj* m_lpCurActor = nullptr;
    cFlowInst* m_lpCurFlow = nullptr;
    cCmdState* m_lpCurCmd = nullptr;
    // The stage variables, zeroed at every set-up.
    cVector<int32_t> m_vStageVars;
    // The running effect animations, in drawing order.
    std::list<cEffectInst> m_lEffects;
    // 1-based index of the update sub-step being run.
    int32_t m_nPlayStep = 0;
    // Raised by the commands that vanish or kill a character other than the one acting; cleared
    // when a character's step begins and read by the play frame after it.
    int32_t m_bPendingDefeat = 0;
    // A message of the item being taken has been shown (the next one waits for its key).
    int32_t m_bItemMsgShown = 0;
    // The action groups ("グループ番号") of the computer characters: a switch is set while a member
    // is in its action range in this sub-step.
    cVector<uint8_t> m_vActGroups;

    // Condition lists. Mode 0: every condition must hold (an empty list holds); mode 1: at least
    // one (an empty list fails); any other mode fails. The walk stops at the deciding condition,
    // so the conditions behind it are not evaluated. 1 = holds.
    int CheckCondList(cVector<cCond>& vConds, int nMode, cCharaObj& chara);
    // One condition for the character; kinds 1-3 compare a variable with the constant. A variable
    // number outside its list, or a kind outside 1..7, does not hold.
    int CheckCond(cCond& cond, cCharaObj& chara);
    // The condition list of a flow about to start, with its latch: 1 when the flow may start. A
    // flow without conditions always may; once true, a latched list stays true for the instance.
    int CheckFlowConds(cFlowInst& inst, cCharaObj& chara);
    // Gives an item's effects to the player: 0 when nothing was taken, else the result of the
    // player's item commands (1 the stage was cleared meanwhile, 2 the player died).
    int ItemGetEffects(cItemObj* lpItem, cPlayerChara& player);

    // Block collisions (StageBlocks.cpp). Results: 0 nothing fatal, 2 a block killed the object.
    // A character flying through blocks ("ON (ブロックをすり抜ける)") gets 0 from every one of them.
    // After a horizontal move: both sides, the side it moves to first.
    int BlockCollideX(cCharaObj& obj);
    // Right side, then left side; 2 or 0.
    int BlockSidesCheck(cCharaObj& obj);
    // One side: the box is put against the block face, the contact flag set and the block
    // triggers fired.
    int BlockHitLeft(cCharaObj& obj);
    int BlockHitRight(cCharaObj& obj);
    // After a vertical move: floor and ceiling, with the ground-loss count.
    int BlockCollideY(cCharaObj& obj);
    // Floor then ceiling without the ground-loss count (riding and the play frame).
    int BlockHitsY(cCharaObj& obj);
    int BlockHitAbove(cCharaObj& obj);
    int BlockHitBelow(cCharaObj& obj);
    // The g_BlockGrid cell that hits the object most along a vertical or horizontal segment of grid
    // dots, sampled at the object's unscaled box size (see the source for the ties).
    int ScanBlockLine(const cCharaObj& obj, double x1, double y1, double x2, double y2) const;
    // The cell under the bottom edge that hits the object most, the one nearest the centre on ties.
    int FootBlockCell(const cCharaObj& obj) const;
    // Once per sub-step: the action of the block under the player (jump pad, no-jump floor, speed
    // change, conveyor). The result of TakeBlockItem when a jump pad carries an item, else 0.
    int PlayerBlockPass(cPlayerChara& player);
    // The item of the block under the player, with its one-second cool-down: 0, or the non-zero
    // result of ItemGetEffects.
    int TakeBlockItem(cPlayerChara& player);
    // Settles the vertical speed when a block action or an item cool-down ends.
    void ResumeFallAfterBlock(cCharaObj& obj);
    // Keep the player inside the view while an axis scrolls by itself or the player flies; 2 when
    // a walking player is pushed onto the bottom edge.
    void KeepPlayerOnScreenX(cPlayerChara& player);
    int KeepPlayerOnScreenY(cPlayerChara& player);

    // Object collisions (StageCollisions.cpp): the body hits between characters of different
    // groups. 0 play goes on, 1 the stage was cleared meanwhile, 2 the player was killed. The list
    // is g_Charas; the pass walks the group lists.
    int CharaCollisions(cList<std::unique_ptr<cNpcChara>>& charas);

    // Death, miss and stage clear (StageEnd.cpp).
    // 2 for a player-controlled character (a miss), 0 for one already dying, else Defeat's result.
    int ResolveDefeat(cCharaObj& chara);
    // ResolveDefeat, then the clear (1) or the player's defeat (2); the result of ResolveDefeat.
    int DefeatOrMiss(cCharaObj& chara);
    // The sweep after commands changed hit points: the player's death, vanished characters leave,
    // defeated ones are resolved. 1 when the frame must end.
    int PlayerDeathPass();
    // The stage is cleared: sound, world totals, ranking values. The caller enters state 4.
    void StageClear();
    // The world totals and the extra lives of a clear.
    void AddClearTotals();
    // 1 when the Space key opens the stage menu (the System setting allows it).
    int CheckPauseKey();
    // A character leaves the stage: its links, its group list and g_Charas; it is destroyed. The
    // iterator after it.
    cList<std::unique_ptr<cNpcChara>>::iterator RemoveChara(cList<std::unique_ptr<cNpcChara>>::iterator it);

    // Set by the window thread when the game closes; read by the play state once per frame.
    std::atomic<int32_t> m_bExit{0};
    // 1 while CharaCollisions runs (vanish commands then only mark shots).
    int32_t m_bInCollision = 0;
    int32_t m_nSavedState = 0;
    int32_t m_nSavedPhase = 0;
    // Remaining time in seconds (0..999) unless the stage has no time limit.
    int32_t m_nTimeLeft = 0;
    int32_t m_bNoTimeLimit = 1;
    // Play frames and the play time in hundredths of a second (at most 599999).
    int32_t m_nPlayFrames = 0;
    int32_t m_nPlayTime = 0;
    // Results of a clear: the next stage, rankability, the ranking places (-1 none) and values of
    // the five categories, and whether the result was registered.
    int32_t m_nNextStage = 0;
    int32_t m_bRankable = 0;
    cVector<int32_t> m_vRankPos = cVector<int32_t>(5, -1);
    cVector<int32_t> m_vRankValue = cVector<int32_t>(5, 0);
    int32_t m_bRegistered = 0;
};

// The running stage scene; null while no stage runs.
extern cStageScene* g_pStageScene;
