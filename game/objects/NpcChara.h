#pragma once
// cNpcChara: every character of a stage that is not the player (enemies, allies, block
// characters, summoned characters). Its boxes come from the stage's enemy box settings; it may
// carry an item object that the player receives when it is defeated; it waits outside its action
// range ("行動条件") until it is activated; it moves inside the runtime grid and steps its flows
// once per update sub-step.
#include <cstdint>

#include "game/objects/CharaObj.h"
#include "game/objects/ItemObj.h"

class cNpcChara : public cCharaObj
{
public:
    cNpcChara() = default;
    // Used only before any link to either character exists (see cCharaObj::CopyFrom).
    cNpcChara(const cNpcChara& other);
    cNpcChara& operator=(const cNpcChara&) = delete;

    void ScaleHitBoxes(int nScale) override;
    void UpdateHitBoxA() override;
    void UpdateHitBoxB() override;
    cItemObj* GetCarriedItem() override { return &m_CarriedItem; }
    // The clamps to the runtime grid (whatever the mode).
    int ClampX(int nMode) override;
    int ClampY(int nMode) override;
    // One sub-step of motion; the grid clamp's code, with 4 for the grid's left or right end.
    int MoveX() override;
    // The vertical clamp's code, with 8 (a flyer at the grid's end) and 7 (a walker below the
    // stage) for the codes that vanish or kill.
    int MoveY() override;
    // Steps the running flows once (only the "死亡した時" ones while dying); 1 when the character
    // vanished or its HP is 0 or less.
    int Move(int bDying) override;
    void StartJump(cCmdState& state) override;

    // Prepares the character from its definition (a "巨大化" of 0 is set to 1 in the definition
    // itself): boxes, scale, carried item (a copy of lpItem, or none), action range, basic anime and
    // flows. (x, y) is the placement position.
    void SetUp(int nNo, cEdChara& def, const cItemObj* lpItem, double x, double y, int nCloneValue);
    // Puts the graphic's top-left on stage cell (column, row) (without the margin), scaled from
    // its foot.
    void PlaceAtCell(int nColumn, int nRow);
    // The action range test; a member of an action group sets its switch in vActGroups (a group
    // number outside the switches counts as no group). 1 when in range.
    int CheckAppear(cVector<uint8_t>& vActGroups);
    // 1 when the character acts in this sub-step: in range, a member of its group in range, or a
    // walker still in a jump or falling after having acted.
    int TryActivate(const cVector<uint8_t>& vActGroups);
    // The hit box overlaps the rectangle (touching edges count).
    int OverlapsRect(double x1, double y1, double x2, double y2) const;
    // The blinking icon of a carried item over the character: hidden for 63 and shown for 33 of
    // every 96 drawn frames while the character is on screen (CharaDraw.cpp).
    void DrawMarker(DDSURFACEDATA* lpDest);

    int32_t m_bInRange = 0;
    cItemObj m_CarriedItem;        // m_bHeld is 0 when the character carries no item
    int32_t m_nMarkerCount = 0;    // blink counter of the carried-item marker, 0..96
    int32_t m_bRangeFreeX = 0;     // the horizontal on-screen test is skipped for the action range
    int32_t m_bRangeFreeY = 0;
    int32_t m_bActivated = 0;

private:
    // The index of the character's action group among nSwitches switches, or -1 without one.
    int ActGroup(int nSwitches) const;
};
