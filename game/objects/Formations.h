#pragma once
// The commands that make objects by a formation: 11 "ショット", 13 "ブロック召喚", 14 "キャラ召喚",
// 15 "アイテム召喚". Each works out a direction from the user's facing, places one or more objects
// beside or around the user's graphic, or from the edge of the view toward a target, by one of six
// formations, gives each a speed vector and makes it (CreateSummonedObject).
//
// Angles are degrees running from the left (0) through up (90), right (180) and down (270); an
// object at angle a moves with (-cos a x v, -sin a x v). Positions are stage dots of the runtime
// grid (top-left of the object); the user's graphic is its screen rectangle plus the scroll
// positions.
#include <cstdint>
#include <list>

class cCharaObj;
class cCmdState;
class cEdCmd;
class cEdShot;
class cShotObj;

// One object to be made, filled by the formation code.
struct cFormationSlot
{
    int16_t nClone = 0;        // clone index; the object's clone value
    double dSpeed = 0;         // dots per frame
    int32_t nAngle = 0;        // degrees added to the direction
    int32_t nRange = 0;        // half blocks (shots)
    int32_t nLifetime = 0;     // tenths of a second (shots)
    double dVX = 0, dVY = 0;   // speed vector, dots per frame
    int32_t x = 0, y = 0;      // position of the object being made
    int32_t nStartX = 0, nStartY = 0;  // first object of the line
    int32_t nStepX = 0, nStepY = 0;    // from one object of the line to the next
    int32_t nColX = 0, nColY = 0;      // between the columns of "落雷"
    int32_t nW = 0, nH = 0;    // size of the object in dots
    uint8_t nScale = 0;        // sword scale
    int32_t nOffX = 0, nOffY = 0;      // firing offset
    int32_t nDir = 0;          // resolved direction code
};

// A point in stage dots.
struct cFormPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

typedef void (*FormationFunc)(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                              cFormationSlot& slot);
// Entries 0 to 5 by "フォーメーション".
constexpr int kFormationCount = 6;
extern const FormationFunc FormationTable[kFormationCount];

// Command handlers (kinds 11, 13, 14, 15): on the first call of a run and again every tenth of a
// second while the command runs.
void ShotCommand(cCharaObj& actor, cCmdState& state);
void BlockSummonCommand(cCharaObj& actor, cCmdState& state);
void CharaSummonCommand(cCharaObj& actor, cCmdState& state);
void ItemSummonCommand(cCharaObj& actor, cCmdState& state);

// The shots or swords one firing of the command makes (every clone of every formation member): 0
// for a command of another kind or without its shot parameters.
int ShotsPerFiring(const cEdCmd& cmd);

// Fires every clone of a shot command into the list.
void FireByFormation(std::list<cShotObj>& list, cCharaObj& user, cCmdState& state, cEdShot& r);
// One formation run of a summon command.
void SummonBlockByFormation(cCharaObj& user, cCmdState& state, cEdShot& r);
void SummonCharaByFormation(cCharaObj& user, cCmdState& state, cEdShot& r);
void SummonItemByFormation(cCharaObj& user, cCmdState& state, cEdShot& r);

// The six formations.
void FormStraightA(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                   cFormationSlot& slot);
void FormStraightB(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                   cFormationSlot& slot);
void FormSpread(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                cFormationSlot& slot);
void FormThunder(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                 cFormationSlot& slot);
void FormExplosion(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                   cFormationSlot& slot);
void FormSurround(std::list<cShotObj>* lpList, cCharaObj& user, cCmdState& state, cEdShot& r,
                  cFormationSlot& slot);

// The direction code of the firing part for the user: front and back by its facing, the input
// direction of the running flow; 0 when it gives none.
int ResolveFireDirection(const cCharaObj& user, int nDir);
// Base angle of a direction code (0 for the codes that place nothing).
int DirectionAngle(int nDir);

// Placements: each fills the slot's start, step and speed vector; false when the direction places
// nothing there (the slot is then zero-filled and nothing is made).
bool PlaceSidePoint(cFormationSlot& slot, cEdShot& r, const cCharaObj& user);
bool PlaceSidePointAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user);
bool PlaceRowA(cFormationSlot& slot, cEdShot& r, const cCharaObj& user);
bool PlaceRowAAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user);
bool PlaceColumnB(cFormationSlot& slot, cEdShot& r, const cCharaObj& user);
bool PlaceColumnBAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user);
bool PlaceThunderLine(cFormationSlot& slot, cEdShot& r, const cCharaObj& user, const cCharaObj& target);
bool PlaceThunderLineAngled(cFormationSlot& slot, cEdShot& r, const cCharaObj& user, const cCharaObj& target);
void PlaceCentre(cFormationSlot& slot, const cCharaObj& user);
// The top-left of an object of the slot's size on the ring around the user's graphic at angle a
// (the offset is not added).
cFormPoint PlaceOnRing(const cFormationSlot& slot, const cCharaObj& user, double a);
// The angle from the stage point (x, y) to the user's target named by the firing part's
// "ターゲット" (0 or 180 by the user's facing without one). Under an auto-scroll that the target
// follows and the shot does not, the slot's speed is corrected too.
int AimAngle(double x, double y, const cCharaObj& user, cEdShot& r, cFormationSlot& slot);

// Makes the object of the slot by the kind of the command that the state runs; returns 0.
int CreateSummonedObject(std::list<cShotObj>* lpList, cFormationSlot& slot, cCharaObj& user, cCmdState& state,
                         cEdShot& r);
