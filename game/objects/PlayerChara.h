#pragma once
// cPlayerChara: the player ("主人公"), element 0 of g_Players. Over the character base it moves the
// camera, has a third box against items, jumps as high as the jump key is held or as fast as it
// runs, shows its boxes when the stage asks for it, takes the effects of items (their commands run
// on it) and queues the flow changes that items make while its own flows are being stepped.
#include <cstdint>
#include <list>

#include "common/List.h"
#include "common/Vector.h"
#include "game/objects/CharaObj.h"
#include "project/Cmd.h"

class cPadState;

// One box view of the player: drawn over the player when its display mode is not 0.
struct cBoxView
{
    enum
    {
        kHitBox = 0,
        kContactBox = 1,
        kItemBox = 2,
        kShotBox = 3,
    };
    int32_t nKind = 0;
    int32_t nMode = 0;       // 0 "表示しない", 1 "表示する", 2 "枠のみ表示"
    int32_t nColor = 0;      // palette index
    int32_t nX = 0, nY = 0;  // screen position, filled when drawn
    int32_t nW = 0, nH = 0;
    int32_t nBlink = 0;      // 0..31
};

class cPlayerChara : public cCharaObj
{
public:
    cPlayerChara() = default;
    // Copies through AssignAll: used only before any link to either character exists.
    cPlayerChara(const cPlayerChara& other);
    cPlayerChara& operator=(const cPlayerChara& other);

    void ScaleHitBoxes(int nScale) override;
    void UpdateHitBoxA() override;
    void UpdateHitBoxB() override;
    // The player's clamps move the camera (whatever the mode).
    int ClampX(int) override { return FollowCamera(); }
    int ClampY(int) override { return FollowCameraY(); }
    // One sub-step of motion; 0.
    int MoveX() override;
    // The vertical move's code, with 7 for a walker below the stage.
    int MoveY() override;
    // Steps the running flows once, then applies the queued item flow changes; 1 when HP is 0 or
    // less.
    int Move(int bDying) override;
    void StartJump(cCmdState& state) override;
    // The character, then its box views with a display mode, largest first (CharaDraw.cpp).
    void Draw(DDSURFACEDATA* lpDest, int bNoAdvance) override;

    // Prepares the player at stage start from its definition (a "巨大化" of 0 is set to 1 in the
    // definition itself); (x, y) is the placement position.
    void SetUp(int nNo, cEdChara& def, double x, double y);
    // The hit box of the walking or flying player from the stage's box settings.
    void BuildBlockBox();
    // Flying state ("飛行") and every box. bScaleNow multiplies the boxes by the scale at once;
    // bSave keeps the position for a squeeze; bRestore asks for it to be restored at the next one.
    void SetFlying(int nFlying, int bScaleNow, int bSave, int bRestore);
    // The four box views, largest first.
    void RebuildBoxViews();
    // The camera follows the player unless the axis scrolls by itself; then the player's clamp
    // (into the stage walking, into the scroll limits flying). The clamp's code.
    int FollowCamera();
    int FollowCameraY();
    // m_rcScreen from the position and the scroll, walking or flying alike.
    void UpdateScreenRect();
    // Runs a taken item's commands on the player: 0, 2 when the player died, or the first non-zero
    // result of a command (1 for a stage clear).
    int RunItemCommands(cVector<cEdCmd>& vCmds);
    // The item-get notice: a 16 x 16 icon of the graphic rising over the player for 30 frames
    // (appended to the stage's messages).
    void ShowGetMessage(int nGraphicKind, int16_t nGraphicNo, int16_t nSub);
    // Touched items that act once per touch (object numbers).
    int NotTouching(int nId) const;
    void ForgetTouch(int nId);
    // Once per frame: the foot block of this frame becomes the previous one.
    void LatchState();
    // A squeeze between blocks: 0 (the player dies) unless a scale or flying change happened within
    // the last two sub-steps; then 1, and the position saved at the change is restored once when
    // asked for.
    int SqueezeGrace();
    // The character part and every player member of another player.
    void AssignAll(const cPlayerChara& other);

    const cPadState* m_lpPad = nullptr;      // input record of the definition's player number
    int32_t m_nJumpHold = 0;                 // sub-steps the jump key has been held in this jump
    int32_t m_bJumpReady = 0;                // a new jump may start
    int32_t m_bJumpLock = 0;                 // a held key does not continue the jump
    int32_t m_bJumpDone = 0;                 // StartJump ran in this step
    int32_t m_bPosSaved = 0;
    double m_adSavedPos[4] = {};             // x, y, right, bottom
    int32_t m_bRestorePos = 0;
    std::list<int32_t> m_lTouched;
    cCharaBox m_ItemBox;                     // against items
    const cEdBlock* m_lpPrevFootBlock = nullptr; // foot block of the previous frame
    cVector<cBoxView> m_vBoxViews;
    cVector<cEdCmd> m_vItemFlowQueue;        // "フローの変更" of items taken while the flows run
    cList<cVector<int32_t>> m_lPendingArranges; // arrange entries for the next item command
    // The action of the block stood on ("アクション"): kind 3 speed change, 4 and 5 conveyors, the
    // amount (a factor, or dots per sub-step) and the sub-steps it still lasts.
    int32_t m_nBlockAction = 0;
    double m_dBlockAmount = 0;
    int32_t m_nBlockActionTimer = 0;
    // Sub-steps before a block's item can be taken again.
    int32_t m_nItemCooldown = 0;
};
