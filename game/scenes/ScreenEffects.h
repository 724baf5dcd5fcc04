#pragma once
// The stage's screen effects: thirteen distortions of the finished picture ("移動" to "モザイク"),
// one handler per kind of the ScrEffect table. Each frame the stage's drawing calls
// cStageScene::RunScreenEffect, which calls the handler of the running effect's kind. Except
// "点滅", a handler copies the 640 x 480 back buffer into a work picture, fills the back buffer with
// palette colour 16 and draws the copy transformed; unless the frame is held it then moves the
// instance's value on (cScrEffectInst::Advance). A handler gives 1 when the effect has ended.
//
// The per-kind arithmetic is kept in plain functions below so it can be checked without a device.
class cStageScene;
class cScrEffectInst;

// Kinds of the ScrEffect table ("種類").
enum ScrEffectKind
{
    kScrEffectNone = 0,
    kScrEffectMove = 1,        // "移動"
    kScrEffectShakeH = 2,      // "振動（横）"
    kScrEffectShakeV = 3,      // "振動（縦）"
    kScrEffectSplitH = 4,      // "分割（横）"
    kScrEffectSplitV = 5,      // "分割（縦）"
    kScrEffectWaveH = 6,       // "波（横）"
    kScrEffectWaveV = 7,       // "波（縦）"
    kScrEffectBlink = 8,       // "点滅"
    kScrEffectRotate = 9,      // "回転"
    kScrEffectCircle = 10,     // "円"
    kScrEffectZoom = 11,       // "拡大"
    kScrEffectLens = 12,       // "レンズ"
    kScrEffectMosaic = 13,     // "モザイク"
    kScrEffectKindCount = 14,
};

// Handler of one kind: draws the frame and, unless bHold, advances the effect. 1 when it has ended.
typedef int (*ScrEffectHandler)(cStageScene& scene, int bHold);
extern const ScrEffectHandler ScrEffectTable[kScrEffectKindCount];

int ScrEffectNone(cStageScene& scene, int bHold);
int ScrEffectMove(cStageScene& scene, int bHold);
int ScrEffectShakeH(cStageScene& scene, int bHold);
int ScrEffectShakeV(cStageScene& scene, int bHold);
int ScrEffectSplitH(cStageScene& scene, int bHold);
int ScrEffectSplitV(cStageScene& scene, int bHold);
int ScrEffectWaveH(cStageScene& scene, int bHold);
int ScrEffectWaveV(cStageScene& scene, int bHold);
int ScrEffectBlink(cStageScene& scene, int bHold);
int ScrEffectRotate(cStageScene& scene, int bHold);
int ScrEffectCircle(cStageScene& scene, int bHold);
int ScrEffectZoom(cStageScene& scene, int bHold);
int ScrEffectLens(cStageScene& scene, int bHold);
int ScrEffectMosaic(cStageScene& scene, int bHold);

// The execution time ("実行時間(1/10s)") held at its least, 1: it divides.
int ScrEffectTime(const cScrEffectInst& effect);

// "移動": the offset of the copy at value t (tenths of a second) on the way from (p1, p2) to
// (p3, p4) in time p0.
void MoveOffset(const cScrEffectInst& effect, double t, int* lpX, int* lpY);

// "振動": one frame of the swing. The offset moves by 4 x amplitude (p1) x swings (p2) / (p0 x 6)
// dots toward +p1 (direction 0) or -p1 (direction 1) and turns at either end.
void ShakeStep(const cScrEffectInst& effect, double* lpOffset, int* lpDirection);

// "分割": the strip of a screen side of nLength dots cut into nCount strips (held at 2 at least),
// one dot longer when the division leaves a remainder.
int SplitStripLength(int nLength, int nCount);

// The reach around a centre on a screen side of nLength dots: the far side's distance from it.
int ScreenReach(int nCentre, int nLength);

// "拡大": the source rectangle of the enlarged screen (dScale >= 1) kept on the screen around the
// centre, or the destination of the shrunk screen about the screen centre (dScale < 1). x, y, w, h.
struct ZoomRect
{
    int x, y, nWidth, nHeight;
    bool bShrink;
};
ZoomRect PlanZoom(double dValue, int nCentreX, int nCentreY);

// "レンズ": the radius of the lens that reaches every corner of the screen from the centre.
int LensRadius(int nCentreX, int nCentreY);
