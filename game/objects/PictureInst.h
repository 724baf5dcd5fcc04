#pragma once
// cPictureInst: a picture of the database's "ピクチャー" table shown over the stage for a while,
// made by the command "ピクチャーの表示". It lives in the stage scene's m_lPictures until its time
// runs out, the command removes it or the stage clears the pictures; the stage's picture drawing
// draws it each frame from its surface.
#include <cstdint>

struct DDSURFACEDATA;

class cPictureInst
{
public:
    // Position kinds ("表示位置").
    enum
    {
        kScreenCentre = 0,  // "画面中央に表示"
        kCharaCentre = 1,   // "キャラの中心に表示"
        kPlayerCentre = 2,  // "主人公の中心に表示"
        kScreenCoords = 3,  // "画面座標で指定"
        kStageCoords = 4,   // "ステージ座標で指定"
    };
    // Display kinds ("表示時間").
    enum
    {
        kUntilKey = 0,      // "進行キーが押されるまで表示"
        kUntilStageEnd = 1, // "ステージ終了まで表示"
        kTimed = 2,         // "時間で指定"
    };

    cPictureInst() = default;
    // The drawn size is the picture's size x nScale / 100, each rounded half away from zero; the
    // latch starts clear. For the kinds that follow a character the cells are the stage top-left.
    cPictureInst(int nPicture, int nPosKind, int nCellX, int nCellY, int nOffX, int nOffY, int nWidth, int nHeight,
                 int bFollowScreen, int bFront, int nScale, int nDispKind, int nFrames, int bPause, int nCharaNo,
                 int bIdSwitch, int nId);

    // One drawn frame with the picture's surface: ageing (timed pictures count down unless the game
    // is frozen and the picture does not play on), the position of its kind, the latch, the copy.
    // 1 when the picture has ended (nothing drawn), else 0.
    int Draw(DDSURFACEDATA* lpDest, DDSURFACEDATA* lpSurface, int bHold);
    // The stage top-left of a picture centred on its character (kinds 1 and 2): the character's
    // box centre, or the last one seen when the character is gone.
    void FollowChara(int& x, int& y);

    int32_t m_nPicture = 0;
    int32_t m_nPosKind = 0;
    int32_t m_nCellX = 0, m_nCellY = 0;   // blocks; kinds 1 and 2: the stage top-left in dots
    int32_t m_nOffX = 0, m_nOffY = 0;     // dots
    int32_t m_nW = 0, m_nH = 0;           // drawn size
    int32_t m_bScaled = 0;
    int32_t m_bFront = 0;                 // drawn in front of the stage's status display
    int32_t m_nDispKind = 0;
    int32_t m_nCharaNo = 0;               // object number of the attached character
    int32_t m_nRemain = 0;                // frames left (display kind 2)
    int32_t m_bPause = 0;                 // counts down while the game is frozen ("一時停止")
    int32_t m_bFollowScreen = 0;
    int32_t m_bLatched = 0;
    int32_t m_nLatchX = 0, m_nLatchY = 0; // screen dots (follow screen) or stage dots
    int32_t m_bIdSwitch = 0;
    int32_t m_nId = 0;
    double m_dLastCX = 0, m_dLastCY = 0;  // the attached character's last box centre
};
