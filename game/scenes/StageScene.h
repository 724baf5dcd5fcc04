#pragma once
// The stage being played: its scroll axes, the lists and variables that the runtime objects and
// command handlers reach through g_pStageScene while a stage runs. The scene's set-up, frame and
// screens fill these members; the objects read and write them.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "common/List.h"
#include "common/SpareNodes.h"
#include "common/Thread.h"
#include "common/Vector.h"
#include "game/scenes/CmdList.h"
#include "game/objects/EffectInst.h"
#include "game/objects/MessageObj.h"
#include "game/objects/PictureInst.h"
#include "game/objects/ScrEffectInst.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/ScreenColor.h"

class cCharaObj;
class cCond;
class cEdBlock;
class cEdChara;
class cEdItem;
class cEdShot;
class cFlowInst;
class cCmdState;
class cGameObj;
class cItemObj;
class cNpcChara;
class cPlayerChara;
class cStorySave;
struct DDSURFACEDATA;

// The computer characters and the items of a stage (g_Charas, g_Items).
typedef cList<std::unique_ptr<cNpcChara>> NpcList;
typedef cList<std::unique_ptr<cItemObj>> ItemList;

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

    // One auto-scroll step, then Clamp.
    void Step();
    // Holds the position within m_nMin .. m_nMax - view (the lower limit wins when the view does
    // not fit); m_bAtEdge tells whether a limit was applied.
    void Clamp();
    // On: the speed of nValue tenths of a dot per frame spread over the frame's sub-steps. Off: no
    // auto-scroll. 0.
    int SetAutoScroll(int bOn, int nValue);
    // Scroll limits in cells from the stage's start (each only when its flag is set).
    void SetLimits(int a, int b, int bUseA, int bUseB);
    // The axis of a stage nSize cells long (X: nAxis 0, 640 dots of view; Y: 1, 480), no limits
    // yet and no auto-scroll.
    void SetUp(int nAxis, int nSize);
};

// Scene type 4. Its states: 0 fade-in, 1 start display, 2 play, 3 stage menu, 4 result, 5 choice,
// 6 key wait, 7 fade-out.
class cStageScene : public cGameScene
{
public:
    // Scene type 4 of the scene manager (the factory registers it) with the stage's own frame
    // pattern.
    cStageScene();
    ~cStageScene() override;
    void Frame() override;
    // The set-up of a stage entry: loading picture, work surfaces, background layers, the stage
    // system pictures and resources (when entered from another scene), then SetStage.
    void Init() override;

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
    // The running effect animations, in drawing order; an ended one's node goes to the spares.
    std::list<cEffectInst> m_lEffects;
    cSpareNodes<cEffectInst> m_EffectSpares;
    // The shown pictures, in drawing order.
    std::list<cPictureInst> m_lPictures;
    // The live messages, in drawing order (their surfaces are in Off_Msg).
    std::list<cMessageObj> m_lMessages;
    // The nodes of ended messages, for the next ones (AddMessage, EraseMessage).
    std::list<cMessageObj> m_lSpareMessages;
    // The running screen effect (number 0: none) and the screen colour; both reset by the set-up.
    cScrEffectInst m_scrEffect;
    cScreenColor m_scrColor;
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
    // The nodes of the shots and swords that ended and of their group entries (EraseShotNode), for
    // the next ones (AppendNewShot, AddShot, EnterShotGroup).
    cSpareNodes<cShotObj> m_ShotSpares;
    cSpareNodes<cShotObj*> m_ShotGroupSpares;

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
    // Floor then ceiling without the ground-loss count (riding and the play frame). A kill tells
    // through lpCeiling (when given) whether the ceiling (1) or the floor (0) killed.
    int BlockHitsY(cCharaObj& obj, int* lpCeiling = nullptr);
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

    // Called by the set-up once the stage's characters are made (StagePools.cpp): fills the pools
    // of the shot, shot group and hit effect nodes, gives each character room for the links to
    // its shots and for the attackers it is immune to, and the block character grid room for the
    // stage's block characters, each sized from what the stage holds and bounded.
    void ReservePools();

    // Object collisions (StageCollisions.cpp): the body hits between characters of different
    // groups. 0 play goes on, 1 the stage was cleared meanwhile, 2 the player was killed. The list
    // is g_Charas; the pass walks the group lists.
    int CharaCollisions(NpcList& charas);
    // The shot passes of CharaCollisions (StageShots.cpp). Shots and swords against the characters
    // of the other groups, in the sub-steps that test shots: the same results; a shot that does
    // not pierce vanishes after the group it hit, and every shot pending erasure goes at the end.
    int ShotHitsCharas();
    // Shots against the shots of the other groups: "ショットに当たると消滅" and "消滅値" decide which
    // vanish.
    void ShotHitsShots();
    // Erases the shot or sword (the object in m_lShots) with its group entry.
    void EraseShotObject(cShotObj* lpShot);
    // Draws the shots and swords of the draw layer ("Z座標"; -1 all) that are on screen, as one draw
    // group; bHold keeps their animes where they are.
    void DrawShots(DDSURFACEDATA* lpSurface, int nLayer, int bHold);
    // The player: the dying display, or the player with its gauges. 1 when the dying display has
    // ended (the frame then resolves the miss, after the drawing).
    int DrawPlayer(cPlayerChara& player, int bHold);
    // A computer character: 1 when its dying display has ended (the caller removes it).
    int DrawChara(cNpcChara& chara, int bHold);
    // The shown items of the draw layer ("Z座標"; -1 all), as one draw group.
    void DrawItems(DDSURFACEDATA* lpSurface, int nLayer, int bHold);
    // The player, items, characters and shots of every draw layer; 1 when the player's dying
    // display has ended.
    int DrawObjectLayers(DDSURFACEDATA* lpSurface, int bHold);

    // Riding, pushing and item pick-up (StageRiding.cpp). Block characters act as moving solid
    // blocks. RidingPass pushes the object out of them, lets it land and ride, stops its head and
    // reports a crush: 0, or 2 when the object is crushed or dies by touching one. The list
    // argument is not used: the pass reads g_Charas.
    int RidingPass(cCharaObj& obj, NpcList& charas);
    // For a riding object before its horizontal move: the carrier's motion since the last pass is
    // added to the rider's speed and its rider triggers fire. Always 0.
    int RiderTriggers(cCharaObj& obj, NpcList& charas);
    // The push-out along one axis (bVertical 1: up or down, 0: sideways) of the flying branch.
    void PushOutOfBlockCharas(cCharaObj& obj, NpcList& charas, int bVertical);
    // 1 when a block character other than the object and other than number nExcept overlaps it.
    int BlockCharaAtExcept(const cCharaObj& obj, NpcList& charas, int nExcept);
    // The carrier (by number) overlaps the 5-dot strip under the feet.
    int CarrierStillUnder(const cCharaObj& obj);
    // The first block character overlapping that strip, or null.
    cNpcChara* BlockCharaUnder(const cCharaObj& obj);
    // Every corner of the object, present or as in the start box, lies in some block character.
    int IsCrushedByBlockCharas(const cCharaObj& obj, const double adStart[4]);
    // The player takes the items it touches: 0, or the non-zero result of ItemGetEffects (1 the
    // stage was cleared, 2 the player died) that ended the pass.
    int ItemPickups(cPlayerChara& player);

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
    // Set by the window thread when the game closes; read by the play state once per frame.
    std::atomic<int32_t> m_bExit{0};
    // Set when a replay's file could not be read again for a restart (its box told why): the next
    // frame leaves for the title.
    int32_t m_bBackToTitle = 0;

    // The play frame (StagePlay.cpp).
    void FadeIn() override;
    void FadeOut() override;
    // State 1: the start display ("STAGE X", "READY" or the replay caption), then play.
    void StartDisplay();
    // State 2: input, the update sub-steps with their collisions, deaths and clears, the drawing.
    void UpdatePlay();
    // States whose screens this program does not have: an error box, then the game closes.
    void MissingState();
    // The stage's picture in its layer order. bPlay: from the play state; bHold: the animations
    // stand still; bStatus: the remaining time may sound its warning; bNotice: the test-play or
    // direct-start caption. Nothing while no display runs.
    void Draw(int bPlay, int bHold, int bStatus, int bNotice);
    // After the dying player's display: the restart, the choice or the key wait of a miss.
    void ResolveMiss();
    // Once per play frame with -1: 1 when the time is up (every 60th call counts a second).
    int CountDownTime(int nDelta);
    // One play frame more, and the play time in hundredths of a second (at most 599999).
    void CountPlayTime();

    // The walk over g_Charas in progress: a character removed meanwhile moves the walk on (see
    // RemoveChara in StageEnd.cpp).
    struct CharaWalk
    {
        NpcList::iterator cur;
        NpcList::iterator next;
        bool bCurGone = false;
    };
    CharaWalk* m_lpCharaWalk = nullptr;
    // Sub-steps since set-up, frames for the message objects, and the latch that keeps a held
    // button from acting after a menu closed.
    int32_t m_nStepCount = 0;
    int32_t m_nMessageFrames = 0;
    int32_t m_bButtonLatch = 0;
    // The state whose missing screen was reported (-1 none).
    int32_t m_nMissingReported = -1;

    // --- set-up (StageScene.cpp) ---
    // A new run of stages: the world's common variable setting, lives and counters, scroll, time
    // and message list back to their start. A replay's story stays as its file gave it.
    void EnterReset();
    // Takes a life of the story for the next attempt: true in a direct start or with infinite
    // lives, false with none left.
    bool TakeLife(cStorySave& story);
    // Builds the runtime stage from g_Stage: bLoadStage first puts back the settings as loaded
    // (g_StageSnapshot); bEnter 1 for a stage entry, 0 for a restart after a miss. 0 when the
    // set-up failed: the game window was asked to close, or, when a replay's file could not be read
    // again, the stage stays as it was and the next frame leaves for the title (m_bBackToTitle).
    int SetStage(int bLoadStage, int bEnter);
    // Removes a computer character from its list and its group list and destroys it; the node
    // after it.
    NpcList::iterator EraseStageObject(NpcList& list, NpcList::iterator it);
    // Both scroll axes for g_Stage (bounds, auto-scroll, scroll limits).
    void SetUpAxes();
    // The sub-steps (of nSteps) in which characters are tested against shots, for an accuracy of
    // nAccuracy tests per frame (0: every sub-step).
    static cVector<int32_t> ShotStepFlags(int nSteps, int nAccuracy);

    // --- objects (StageObjects.cpp) ---
    // The placed character and its clones on stage cell (column, row); each kept clone takes the
    // next id of nId. lpItem: the item it carries, or null.
    void CreateCharas(NpcList& list, int nColumn, int nRow, int32_t& nId, const cEdChara& placed,
                      const cItemObj* lpItem);
    // One placed item on stage cell (column, row).
    void CreateItems(ItemList& list, int nColumn, int nRow, int32_t& nId, const cEdItem& placed);
    // A summoned character and its clones, the top-left of their 32 x 32 cell at grid dot (x, y).
    void SummonChara(NpcList& list, double x, double y, int nGroup, int nDir, const cEdShot& params,
                     const cEdChara& def, int32_t& nId, cCharaObj* lpSummoner);
    // A summoned item at grid dot (x, y).
    void SummonItem(ItemList& list, double x, double y, const cEdShot& params, const cEdItem& def, int32_t& nId);
    // Summons, erases or toggles the block of the cell under (x, y) by the summon type.
    void SummonBlock(double x, double y, cCharaObj* lpSummoner, const cEdShot& params, const cEdBlock& def);
    // The object overlaps a solid block cell or a block character.
    int IsBlocked(const cCharaObj& obj);
    // Of the four corner cells of the cell rectangle, the first with the highest block-hit value
    // for the group (the top-left one when none hits): its cell index.
    int HitCornerCell(int nLeft, int nTop, int nRight, int nBottom, int nGroup);
    // The object's box touches a block character of the list other than itself.
    int TouchesBlockChara(const cCharaObj& obj, NpcList& list);
    // After a block was put into cell nCell at (column, row) of the grid: characters under it are
    // marked as squeezed; 1 when a fail option of the summon meets one.
    int FlagBlockOccupants(int nCell, int nColumn, int nRow, const cEdShot& params);
    // Which placed characters and items appear when play begins.
    void ActivateCharas();
    // Music request of the stage: the story save keeps the loop flag, the window thread plays
    // database music entry nBgm.
    void RequestBgmCommand(int nBgm, int bLoop);

    // --- condition latches (StageConds.cpp): 1 = the owner takes part ---
    // A block cell (for the player).
    int CheckBlockConds(const cEdBlock& cell);
    // A placed character (for itself).
    int CheckCharaAppearConds(cNpcChara& chara);
    // A placed item (for the player).
    int CheckItemConds(cItemObj& item);

    // --- resources (StageResources.cpp) ---
    // The surfaces of the database's special bitmaps, sword types and effects.
    void LoadStageBitmaps();
    void LoadStageSwords();
    void LoadStageEffects();
    // Releases the shown pictures' and the message windows' surfaces and empties their lists.
    void ClearPictures();
    void ClearMessageSurfaces();

    // --- layers (StageLayers.cpp); lpSurface is the back buffer ---
    void ScrollBackLayers();
    void DrawBackLayers(DDSURFACEDATA* lpSurface, int nKey);
    void DrawBlockLayer(DDSURFACEDATA* lpSurface, int nKey);
    // The shown pictures whose in-front flag is nKey, each from its surface (g_PictureSurfaces and
    // g_PictureBmpRecords run parallel to m_lPictures); a picture that has ended leaves all three
    // lists and its surface is released.
    void DrawPictures(DDSURFACEDATA* lpSurface, int nKey, int bHold);
    // The most pictures a stage shows at once, for the reason of kMaxMessages: the picture command
    // drops the first one in drawing order that carries no ID (else the first) over it. A picture
    // may be screen-sized: on Direct3D a 640 x 480 one is a 1024 x 512 texture of 2 MB (2 to 5 MB
    // of the process with the copies the driver keeps, as the messages measured). The bound is as
    // high as the messages' so that a scene built of many pictures with IDs keeps them all; what it
    // stops is a picture without an ID shown again and again.
    static constexpr std::size_t kMaxPictures = 64;
    // Updates and draws every message in list order; an ended one leaves the list.
    void DrawMessages(DDSURFACEDATA* lpSurface, int bHold);
    // The most messages a stage keeps at once. A message shown until its key or until the stage
    // ends, without a pause, ends only by its ID, so a flow run again and again (on every touch, on
    // every frame) would add one each time for the rest of the stage. Each has a text surface, on
    // Direct3D a render-target texture of its box rounded up to powers of two with a system-memory
    // copy: 256 boxes of 306 x 34 (512 x 64 textures) grew a play by 57 to 84 MB under Wine, 64 of
    // them by about 12 MB. Memory freed with them stays with the process, so the peak counts.
    static constexpr std::size_t kMaxMessages = 64;
    // Makes a message before at in the list and returns it. Over kMaxMessages the first message in
    // drawing order that carries no ID (else the first at all) other than the new one is dropped
    // with its surface: a message with an ID is replaced by the next of its ID and cannot pile up.
    cMessageObj& AddMessage(std::list<cMessageObj>::iterator at, const cMessageParams& params);
    // Takes the message of the node off m_lMessages (its surface, if any, released by the caller)
    // and keeps the node for the next message; the node after it.
    std::list<cMessageObj>::iterator EraseMessage(std::list<cMessageObj>::iterator it);
    void DrawStatusWindow(DDSURFACEDATA* lpSurface);
    void DrawTimeLeft(DDSURFACEDATA* lpSurface, int bSound);

    // --- screen colour and screen effects (ScreenEffects.cpp) ---
    // The command "画面エフェクトの実行": starts ScrEffect entry nEffect with the execution type
    // (0 normal, 1 reversed, 2 there and back) and the repeat flag. A number of 0, or one outside
    // the table, leaves the screen undistorted and stops drawing through the virtual back buffer.
    void StartScreenEffect(int nEffect, int nExecType, int bRepeat);
    // The last drawing step of a frame: the running screen colour over the picture (Direct3D) or in
    // the palette (DirectDraw at 8 bits); unless bHold, one frame of the change passes. Held
    // frames leave the palette untouched.
    void ScreenFlash(int bHold);
    // The running screen effect drawn over the picture and, unless bHold, advanced; an effect that
    // ends (or whose number or kind has no handler) is cleared and the virtual back buffer left.
    void RunScreenEffect(int bHold);

    // --- pauses and blocking screens (StagePause.cpp) ---
    // The request of the pause thread.
    enum
    {
        kPauseWait = 0,
        kPauseMessage = 1,
        kPauseEffect = 2,
        kPausePicture = 3,
        kPauseClear = 4,
    };
    struct PauseRequest
    {
        int32_t nKind = 0;
        int32_t nDelay = 0;    // frames in which the decision key is not yet accepted
        int32_t bWaitKey = 0;  // 1: ends on a new press of button 1; 0: after nFrames
        int32_t nFrames = 0;   // counts down; the wait ends when it falls below 0
        int32_t nSpare = 0;
    };
    PauseRequest m_pauseReq;
    // A replay holds the keys of the play frames only, never the decision key that ended a wait
    // (a message or picture waiting for the key, the clear display): in a replay each such wait
    // goes on by itself after this many frames, the viewer's key at once.
    static constexpr int kReplayWaitFrames = 120;
    // Stores a request: a key wait of a message (kind 1) starts with 10 frames of delay unless
    // bNoDelay; every other request has none.
    void SetPauseRequest(int nKind, int bWaitKey, int nFrames, int bNoDelay);
    // Starts the thread on lpProc with this scene and waits until it has ended; bWaitQueue: WM_APP
    // is posted first until the thread's queue takes it (or the thread has ended). 0 when the
    // thread could not be started.
    int RunBlockingThread(cThread& thread, ThreadProc lpProc, bool bWaitQueue);
    // Sleeps in 1 ms steps while the game is not the active application (until an exit request),
    // its turn to draw lent meanwhile.
    void WaitWhileInactive();
    // SetPauseRequest, then the pause thread started and joined (see RunBlockingThread).
    int RunPause(int nKind, int bWaitKey, int nFrames, int bNoDelay, bool bWaitQueue);
    // State 3: the stage menu (ids 0 title, 1 continue, 2 retry, 3 world map).
    void StageMenu();
    // State 4: the result after a clear.
    void Result();
    // State 5: the choice after a miss (retry or world map).
    void Choice();
    // State 6: the key wait after the last life.
    void KeyWait();
    // The stage menu's items with those the play mode leaves out disabled.
    void BuildStageMenu();
    CmdList m_vMenu;

    // --- result and next stage (StageResult.cpp) ---
    // 1 and the newest file of stage n of the current world (or of m_strNextStage); else 0 and "".
    int NextStageFileName(std::string& out, int n);
    // 1 when stage n has no file.
    int IsLastStage(int n);
    // The scene after the result: 0 title, 1 world map, 3 stage select, 4 stage (the next stage
    // of a numbered world is loaded already).
    int DecideNext();
    // Enters the result into g_Rankings once (when rankings are on and the clear found a place),
    // saves the file and runs the ranking screen.
    void RegisterRanking();

    // State and phase to return to when the stage menu closes.
    int32_t m_nSavedState = 0;
    int32_t m_nSavedPhase = 0;
    // The item in the player's item handling.
    cItemObj* m_lpCurItem = nullptr;
    int32_t m_nPlayers = 0;
    // Sub-steps of a frame in which characters meet shots (1 per sub-step).
    cVector<int32_t> m_vShotSteps;
    // Remaining stage time in seconds (999 and the flag without a time limit).
    int32_t m_nTimeLeft = 0;
    int32_t m_bNoTimeLimit = 0;
    // Frames played and play time in centiseconds.
    int32_t m_nPlayFrames = 0;
    int32_t m_nPlayTime = 0;
    // Frames in the current display state and the second display counter.
    int32_t m_nStateFrames = 0;
    int32_t m_nStateFrames2 = 0;
    // Random seed of this run.
    uint32_t m_nSeed = 0;
    // Serial numbers of the next character, item and shot.
    int32_t m_nCharaSerial = 0;
    int32_t m_nItemSerial = 0;
    int32_t m_nShotSerial = 0;
    // Auto-vanish is on at some side for non-block enemies, block enemies, items.
    int32_t m_bVanishChara = 0;
    int32_t m_bVanishBlock = 0;
    int32_t m_bVanishItem = 0;
    // Cells already changed by the running toggling block summon.
    cVector<int32_t> m_vToggledCells;
    // Message bookkeeping.
    int32_t m_nMessageCount = 0;
    // Next stage number and path.
    int32_t m_nNextStage = 0;
    std::string m_strNextStage;
    // Ranking state of a clear.
    int32_t m_bRankable = 0;
    cVector<int32_t> m_vRankPos;
    cVector<int32_t> m_vRankValue;
    std::string m_strRegName;
    int32_t m_bRegistered = 0;
    // The registration was saved: the ranking screen marks the new places.
    int32_t m_bRankSaved = 0;
    // The stage shows its status window.
    int32_t m_bStatusWindow = 0;
    // 1 while the object collision pass runs.
    int32_t m_bInCollision = 0;

private:
    // The next stage of a numbered world loaded into g_Stage: 1; 0 when the world ends here; -1 when
    // the next stage is there but cannot be loaded (its load told it in its box).
    int TryNextStage();
    // The name of a registration through the window thread's name dialog.
    void AskRankingName();
    // The result's decision: next scene, counters and phase 0, fade-out.
    void EndResult();
    void DrawMenuScreen(const CmdList& list);
    void MoveMenuCursor(const CmdList& list);

    // Init loaded the stage's system pictures and resources: the scene releases them when it goes.
    int32_t m_bOwnsSurfaces = 0;
};

// The pictures of the drawing mode: the blocks' mark tiles and the two effect work copies.
extern DDSURFACEDATA* g_lpBlockTagPicture;
extern DDSURFACEDATA* g_lpEffectWork2;
extern DDSURFACEDATA* g_lpEffectWork3;
// Sets the three pictures for the drawing path in use.
void SelectWorkSurfaces();
// System pictures 64 and 65: the 16 x 16 shot cells of pictures 20 and 21, each centred in a
// 32 x 32 cell.
void BuildShotCellSheets();
// Remakes the view mask and its hole for the player's view ("視界"); false when a surface could not
// be made (reported, the game window asked to close).
bool ResizeWorkSurfaces(DDSURFACEDATA* lpMask, DDSURFACEDATA* lpHole);
// Zeroes the world score and the four world sums of the story.
void ClearWorldSums(cStorySave& story);

// A character leaves the stage: its links, its group list and g_Charas, and it is destroyed; a
// walk over g_Charas in progress moves on past it. The node after it.
NpcList::iterator RemoveChara(cStageScene& scene, NpcList::iterator it);

// A box of doubles, bounds included (left, top, right, bottom; y grows downward).
struct cRideBox
{
    double l = 0, t = 0, r = 0, b = 0;
};
bool RideBoxesOverlap(const cRideBox& a, const cRideBox& b);
// The contact extent of box a against box b, chosen to pick the axis of a contact: width and
// height of the overlap plus one each, or both 0 when the boxes do not overlap.
void RideContactExtent(const cRideBox& a, const cRideBox& b, double& dW, double& dH);
// A correction candidate of the riding pass: -1 is none. Keep replaces it by v when none is set
// or v is better (bLarger: a larger value is better); true when it did.
inline bool RideCandidateKeep(double& dCand, double v, bool bLarger)
{
    if (dCand == -1 || (bLarger ? v > dCand : v < dCand)) {
        dCand = v;
        return true;
    }
    return false;
}

// The running stage scene; null while no stage runs.
extern cStageScene* g_pStageScene;

// The body of thPause: runs the scene's m_pauseReq on private copies of the input records. 1, or 0
// when the scene's exit request was already set.
unsigned __stdcall PauseThreadProc(void* lpArg);
// The body of thRanking: the ranking table over the frozen stage until button 1. 1.
unsigned __stdcall RankingScreenProc(void* lpArg);
// For the game window's WM_CLOSE: while thPause runs, sets the stage's exit request and posts
// WM_QUIT to the thread; 1 then (the window closes later), else 0.
int RequestPauseExit();
// The window thread's flags the pause threads read (null: always active; no name dialog wait).
void SetPauseWindowFlags(volatile int* lpGameActive, volatile int* lpNameEntryDone);
// Makes a stage scene (the scene factory of type 4).
cGameScene* MakeStageScene();
