#pragma once
// The drawing of characters, items and their marks: the cell of a frame in the system pictures
// (the draw record), the chara effect draw table that distorts a character's cell by its running
// chara effect (kinds 0 "none" to 16 "ぼかし"), the graphic icons of messages and markers, and the
// on-screen display of distance-condition ranges. The character operations themselves are members
// of cCharaObj (CharaDraw.cpp). Everything is drawn into the drawing context, the surface the
// stage draws its frame into (the back buffer).
#include <cstdint>

#include "game/display/SurfaceData.h"

class cCharaObj;
class cGameObj;

// The cell of one frame: the surface it lies in and the alternate surface (the other facing),
// its top-left and size in that surface, the tint of an invincible character (Direct3D) and the
// cell factor of a special bitmap with large cells. A null surface draws nothing.
struct cCellDraw
{
    DDSURFACEDATA* lpSurface = nullptr;
    DDSURFACEDATA* lpAlternate = nullptr;
    int32_t nX = 0, nY = 0;
    int32_t nW = 32, nH = 32;
    int32_t bTint = 0;
    uint32_t dwTint = 0;        // ARGB
    uint32_t dwTintOp = 0;      // Direct3D colour operation
    int32_t bScaledCell = 0;    // a special bitmap whose cells are nCellFactor x 32 dots
    int32_t nCellFactor = 1;
};

// Kinds of the graphic ("グラフィック") of characters, items and shots.
enum
{
    kGraphicBlock = 0,
    kGraphicChara = 1,
    kGraphicItem = 2,
    kGraphicShot = 3,
    kGraphicSpecial = 4,
};

// System pictures read by the drawing.
enum
{
    kSurfaceItemMini = 42,
    kSurfaceMark = 43,
    kSurfaceAccessory = 50,
    kSurfaceSight = 66,
    kSurfaceWork = 68,          // the enlarged cell of a distorted character
    kSurfaceLensWork = 69,      // the lens effect's square
};

// One entry per chara effect kind: (character, drawing context, draw record, no-advance flag n,
// draw flag d). With d the character's cell is drawn through the effect; unless n the effect then
// advances one frame. 1 when the effect has just ended. Entry 0 draws plainly and never ends.
typedef int (*CharaEffectDrawFunc)(cCharaObj& chara, DDSURFACEDATA* lpDest, const cCellDraw& cell, int bNoAdvance,
                                   int bDraw);
constexpr int kCharaEffectKindCount = 17;
extern const CharaEffectDrawFunc CharaEffectDrawTable[kCharaEffectKindCount];
// The table entry of a kind; a kind outside the table draws plainly.
CharaEffectDrawFunc CharaEffectDrawFor(int nKind);

// The surfaces of the first-surface drawing mode are used: the DirectDraw path with the
// "DD_VideoStretch" option on (never at 8 bits).
bool UseFirstSurfaces();

// One cell of (graphic kind, number, sub-number) drawn as a 16 x 16 icon at (x, y); items use the
// 16 x 16 cells of "Item_Mini".
void DrawGraphicIcon(DDSURFACEDATA* lpDest, int x, int y, int nKind, int nNumber, int nSub);

// The character of the object number: the players first, then the computer characters; null
// when none has it.
cCharaObj* FindCharaByNo(int nNo);

// The distance-condition ranges of every shown character whose conditions ask for the display;
// the colour counter steps once per call.
void DrawDistanceRanges(DDSURFACEDATA* lpDest);
// The range of one distance condition of the character, in the palette colour.
void DrawDistanceRange(DDSURFACEDATA* lpDest, cCharaObj& chara, int nMode, int nDistance, int nColour);
