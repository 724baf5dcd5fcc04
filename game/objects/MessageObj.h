#pragma once
// cMessageObj: something shown over the stage for a while: a text in the 16-dot game font
// (optionally in a window, with common and stage variables written into it), or a 16 x 16 icon
// rising over a character (the item-get notice, kind 2, and the extra-life notice, kind 3). The
// stage scene keeps the live messages in m_lMessages and calls Update for each once per drawn
// frame, in list order; a message that reports its end is removed (its node kept for the next one).
//
// A text message's rendered text lives in a surface of Off_Msg (the message surfaces of the stage).
// The message refers to it by address; the surface is released by Update when the message ends, or
// by ReleaseSurface when the message command erases or replaces the message. Copies refer to the
// same surface.
#include <cstdint>
#include <string>

struct DDSURFACEDATA;

// The values of a message's set-up, in the order the message command gives them.
struct cMessageParams
{
    int nKind = 1;             // 1 text, 2 graphic icon, 3 the extra-life icon
    const char* lpText = nullptr; // null keeps the texts (a replacement in place always gives one)
    int nGraphicKind = 0;      // the cell of kind 2 (graphic kinds of the character drawing)
    int nGraphicNo = 0;
    int nGraphicSub = 0;
    int nPosKind = 0;          // "表示位置" 0 to 8
    int nCoordX = 0;           // "座標X(bl)", "座標Y(bl)": blocks of 32 dots
    int nCoordY = 0;
    int nOffsetX = 0;          // "表示位置のズレX(dot)", "表示位置のズレY(dot)"
    int nOffsetY = 0;
    int bAutoFit = 0;          // "画面からはみ出ないように自動調整"
    int bFollowScreen = 0;     // "画面に追従する"
    int nDisplayKind = 0;      // 0 until the key, 1 until the stage ends, 2 for nFrames
    int nFrames = 0;           // frames of display kind 2
    int bPause = 0;            // "一時停止": shown while the game is frozen for it
    int nAttached = 0;         // object number of the character of positions 1 to 6 (0 none)
    int bMessageWait = 0;      // the flow's message-wait flag: a window opens at once when set
    int bVariables = 0;        // expand "#C" and "#S" tokens
    int bAutoUpdate = 0;       // "自動で更新（変数の変化に対応）"
    int nUpdateInterval = 0;   // "更新間隔（1/60s）", frames
    int bWindow = 0;           // "ウインドウの表示"
    int bUseId = 0;            // "メッセージID"
    int nId = 0;
};

class cMessageObj
{
public:
    // Position kinds ("表示位置").
    enum
    {
        kPosCentre = 0,
        kPosAboveSelf = 1,
        kPosBelowSelf = 2,
        kPosCentreSelf = 3,
        kPosAbovePlayer = 4,
        kPosBelowPlayer = 5,
        kPosCentrePlayer = 6,
        kPosScreen = 7,
        kPosStage = 8,
    };
    enum
    {
        kKindText = 1,
        kKindGraphic = 2,
        kKindExtraLife = 3,
    };
    enum
    {
        kShowUntilKey = 0,
        kShowUntilEnd = 1,
        kShowTimed = 2,
    };

    cMessageObj() = default;
    // The texts start empty; SetUp with a new surface.
    explicit cMessageObj(const cMessageParams& params);

    // (Re)initialises the message: texts (when given), values, the latch cleared, variables
    // expanded, the box measured (text + 2 each way; 16 x 16 for the icons), the opening animation
    // for a key-wait message outside a message wait. A text message gets a new surface at the end of
    // Off_Msg unless bKeepSurface (a replacement whose box keeps its size), then its text rendered.
    void SetUp(const cMessageParams& params, int bKeepSurface);
    // Positions, draws and ages the message for one drawn frame onto lpDest; bHold is the stage
    // drawing's hold flag (the game is frozen). 1 when the message has ended (its surface is then
    // released), else 0.
    int Update(DDSURFACEDATA* lpDest, int bHold);
    // A new surface of the box size at the end of Off_Msg; false (and the game window asked to close)
    // when it cannot be made.
    bool CreateSurface();
    // The surface released and made again at the same place in Off_Msg with the box size.
    bool CreateSurfaceAt();
    // Releases the text surface from Off_Msg (found by address); nothing without one.
    void ReleaseSurface();
    // Fills the surface with palette colour 0 (not on DirectDraw at 8 bits) and draws the shown text
    // at (1, 1), in a window box when the window is on.
    void RenderText();
    // The box's top-left on screen for this frame before the auto-fit; false when the attached
    // character no longer exists.
    bool ScreenPos(int& x, int& y);

    DDSURFACEDATA* m_lpSurface = nullptr; // in Off_Msg; null for the icons
    int32_t m_nKind = kKindText;
    std::string m_strText;     // as drawn, variables expanded
    std::string m_strRaw;      // as entered, for automatic updates
    int32_t m_nGraphicKind = 0, m_nGraphicNo = 0, m_nGraphicSub = 0;
    int32_t m_bVariables = 0;
    int32_t m_bAutoUpdate = 0;
    int32_t m_nUpdateInterval = 0;
    int32_t m_bWindow = 0;
    int32_t m_nPosKind = 0;
    int32_t m_nCoordX = 0, m_nCoordY = 0;
    int32_t m_nOffsetX = 0, m_nOffsetY = 0;
    int32_t m_nWidth = 0, m_nHeight = 0;  // box in dots
    int32_t m_bAutoFit = 0;
    int32_t m_nDisplayKind = 0;
    int32_t m_bFollowScreen = 0;
    int32_t m_bLatched = 0, m_nLatchX = 0, m_nLatchY = 0;
    int32_t m_bUseId = 0, m_nId = 0;
    int32_t m_nAttached = 0;
    int32_t m_nRemain = 0;     // frames of display kind 2, counted down
    int32_t m_bPause = 0;
    int32_t m_bOpening = 0;
    double m_dOpening = 0;     // frames of the opening animation
    int32_t m_nDrawX = 0;      // the box's top-left on screen in the last Update
    int32_t m_nDrawY = 0;

private:
    int End();
};

// Replaces the variable tokens of the text in place: "#", then the variable number, "C"/"c"
// (common variable C1..C1000) or "S"/"s" (stage variable S1..S999), and after "_" the options: a
// digit (minimum number of digits), "Z"/"z" (keep leading zeros), "P"/"p" ("+" before a value that
// is not negative). Any other character ends the token; a "." that ends it disappears with it. A
// token without a kind, a number or with a number outside its variables stays as it is.
void ExpandMessageVars(std::string& text);
// The box size of a text in Font16: the text's size + 2 each way. A fixed-cell font measures by
// cells (MeasureTextBlock); otherwise each line through GDI on the game window.
void MeasureTextWidth(const char* lpText, int* lpWidth, int* lpHeight);
