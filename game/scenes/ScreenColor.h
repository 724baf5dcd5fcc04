#pragma once
// The stage's screen colour: a tint of the whole screen in one colour that grows to a strength over
// a time, a return to the previous colour, or a series of flashes. The flow command "画面の色を変更"
// starts a change with Set; the stage's drawing runs one frame of it at the end of each frame
// (cStageScene::ScreenFlash), which draws the level this record computes.
//
// Levels are the colour's transparency: 255 shows no tint, 0 covers the screen with the colour.
#include <cstdint>

class cEdCmd;

class cScreenColor
{
public:
    // How the running display shows a tint; it decides which restore requests are ignored.
    enum Path
    {
        kPathDirect3D = 0,   // a blended colour over the back buffer
        kPathPalette = 1,    // DirectDraw at 8 bits: the palette is blended
        kPathDDOther = 2,    // DirectDraw at other depths: no tint (a change simply ends)
    };
    // What a frame on the palette path does to the palette.
    enum PaletteStep
    {
        kPaletteNone = 0,     // left as it is
        kPaletteTint = 1,     // blended toward the colour by the level
        kPaletteUntinted = 2, // set straight from the game palette
    };
    // The command parameters, in order.
    static constexpr int kParamCount = 8;

    // Every field cleared, the previous level 255 (the stage set-up).
    void Reset();
    // Starts a change from the command's parameters (R, G, B, "%", "元の色に戻す",
    // "変更に要する時間(1/10s)", "瞬間表示", "瞬間表示回数"; missing ones count as 0) on the running
    // display. 0 when a restore is ignored because nothing can be restored, else 1.
    int Set(const cEdCmd& cmd);
    int Set(const int32_t* lpParams, int nCount, Path path);

    // The level of the running change at the current counter (0..255), and its colour: the
    // previous one for a restore.
    int CurrentLevel() const;
    void CurrentColour(uint8_t* lpRgb) const;
    // Direct3D: one frame while active. Gives the level and colour to draw (the level is also kept
    // in m_nLevel); unless bHold, advances the change and ends it when its time is over. false
    // (nothing to draw) while inactive.
    bool StepDraw(int bHold, int* lpLevel, uint8_t* lpRgb);
    // DirectDraw at 8 bits: one advanced frame while active (the caller skips held frames).
    PaletteStep StepPalette(int* lpLevel, uint8_t* lpRgb);

    int32_t m_bTintSet = 0;     // a change that is not a restore ran since the stage set-up
    uint8_t m_abyRgb[4] = {};   // colour of the change (and a spare byte)
    int32_t m_nStrength = 0;    // percent at the end of the change
    int32_t m_bRestore = 0;     // the change returns to the previous colour
    int32_t m_nFrames = 0;      // length of the change in frames (tenths x 6)
    int32_t m_bFlash = 0;       // "瞬間表示"
    int32_t m_nFlashCount = 0;  // "瞬間表示回数"
    int32_t m_bActive = 0;
    int32_t m_nCounter = 0;     // frames into the change or into the current flash period
    int32_t m_nFlashNo = 0;     // flash periods completed
    int32_t m_nLevel = 0;       // level of this frame
    uint8_t m_abyPrevRgb[4] = {};
    int32_t m_nPrevStrength = 0;
    int32_t m_nPrevLevel = 255;
};

// The level of a growing tint after nCounter of nFrames frames toward nStrength percent (a time of
// 0 or less gives the full strength), and of a restore from nPrevLevel (a time of 0 or less gives
// 255). Truncated toward zero and held within 0..255.
int GrowingTintLevel(int nCounter, int nFrames, int nStrength);
int RestoreTintLevel(int nCounter, int nFrames, int nPrevLevel);
