#pragma once
// The stage being played: its scroll axes, the lists and variables that the runtime objects and
// command handlers reach through g_pStageScene while a stage runs. The scene's set-up, frame and
// screens fill these members; the objects read and write them.
#include <cstdint>
#include <list>
#include <memory>

#include "common/Vector.h"
#include "common/List.h"
#include "game/objects/EffectInst.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/GameScene.h"

class cCharaObj;
class cCond;
class cEdBlock;
class cEdChara;
class cEdItem;
class cEdShot;
class cNpcChara;
class cFlowInst;
class cCmdState;
class cItemObj;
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
    // Every live shot and sword; a node keeps its object at one address for its life.
    std::list<cShotObj> m_lShots;
    // Non-owning pointers into m_lShots by the group ("勢力" 0 to 7) of each object.
    cVector<std::list<cShotObj*>> m_vShotGroups;
    // Object numbers of the next shot or sword, character and item; 0 at every set-up.
    int32_t m_nShotSerial = 0;
    int32_t m_nCharaSerial = 0;
    int32_t m_nItemSerial = 0;
    // Grid cells that a toggling block summon has changed in its current firing.
    cVector<int32_t> m_vToggledCells;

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
    // Summons by a command: the character (with its clones) whose 32 x 32 cell has its top-left at
    // (x, y) in stage dots, appended to the list with ids from the counter; one item likewise; the
    // block of the cell under (x, y) summoned, erased or toggled by the summon type.
    void SummonChara(cList<std::unique_ptr<cNpcChara>>& list, double x, double y, int nGroup, int nDirection,
                     const cEdShot& params, const cEdChara& def, int32_t& nIdCounter, cCharaObj* lpSummoner);
    void SummonItem(cList<std::unique_ptr<cItemObj>>& list, double x, double y, const cEdShot& params,
                    const cEdItem& def, int32_t& nIdCounter);
    void SummonBlock(double x, double y, cCharaObj* lpSummoner, const cEdShot& params, const cEdBlock& def);
};

// The running stage scene; null while no stage runs.
extern cStageScene* g_pStageScene;
