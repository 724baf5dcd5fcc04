#include "project/Move.h"

// Record layout (plain members only, no strings, no additions), in file order:
//   u8 pos mode, u8 direction, i16 angle, i16 angle per clone, u8 mirror rotation (158),
//   u8 use X, u8 use Y, i16 X, i16 Y, i16 X dot, i16 Y dot, u8 coord kind, u8 until target,
//   u8 no horizontal, u8 no vertical, u8 mirror X, u8 mirror Y, u8 reverse on turn, u8 no jitter,
//   u8 keep facing (162), u8 timing, i16 speed, i16 speed per clone, i16 distance,
//   i16 distance per clone, u8 distance unit (159), i16 homing, i16 homing per clone, u8 inertia,
//   i16 max speed, f64 turn factor, u8 anime type (162), u8 target slot (767).
// 33 entries, 53 bytes at the current version; 28 entries before 158.

cEdMove::cEdMove()
{
    SetDefaults();
}

cEdMove::cEdMove(const cEdMove& src) : cSerialObj()
{
    SetDefaults();
    *this = src;
}

cEdMove& cEdMove::operator=(const cEdMove& src)
{
    if (this == &src)
        return *this;
    Assign(src);
    m_byPosMode = src.m_byPosMode;
    m_byDirection = src.m_byDirection;
    m_sAngle = src.m_sAngle;
    m_sAnglePerClone = src.m_sAnglePerClone;
    m_bMirrorRotation = src.m_bMirrorRotation;
    m_bUseTargetX = src.m_bUseTargetX;
    m_bUseTargetY = src.m_bUseTargetY;
    m_sTargetX = src.m_sTargetX;
    m_sTargetY = src.m_sTargetY;
    m_sTargetXDot = src.m_sTargetXDot;
    m_sTargetYDot = src.m_sTargetYDot;
    m_byTargetCoord = src.m_byTargetCoord;
    m_bUntilTarget = src.m_bUntilTarget;
    m_bNoHorizontal = src.m_bNoHorizontal;
    m_bNoVertical = src.m_bNoVertical;
    m_bMirrorX = src.m_bMirrorX;
    m_bMirrorY = src.m_bMirrorY;
    m_bReverseOnTurn = src.m_bReverseOnTurn;
    m_bNoJitter = src.m_bNoJitter;
    m_bKeepFacing = src.m_bKeepFacing;
    m_byTiming = src.m_byTiming;
    m_sSpeed = src.m_sSpeed;
    m_sSpeedPerClone = src.m_sSpeedPerClone;
    m_sDistance = src.m_sDistance;
    m_sDistancePerClone = src.m_sDistancePerClone;
    m_byDistanceUnit = src.m_byDistanceUnit;
    m_sHoming = src.m_sHoming;
    m_sHomingPerClone = src.m_sHomingPerClone;
    m_bInertia = src.m_bInertia;
    m_sMaxSpeed = src.m_sMaxSpeed;
    m_dTurnFactor = src.m_dTurnFactor;
    m_byAnimeType = src.m_byAnimeType;
    m_byTargetSlot = src.m_byTargetSlot;
    return *this;
}

void cEdMove::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    AddByte(&m_byPosMode, 1);
    AddByte(&m_byDirection, 1);
    AddShort(&m_sAngle, 1);
    AddShort(&m_sAnglePerClone, 1);
    if (nVersion >= 158)
        AddByte(&m_bMirrorRotation, 1);
    AddByte(&m_bUseTargetX, 1);
    AddByte(&m_bUseTargetY, 1);
    AddShort(&m_sTargetX, 1);
    AddShort(&m_sTargetY, 1);
    AddShort(&m_sTargetXDot, 1);
    AddShort(&m_sTargetYDot, 1);
    AddByte(&m_byTargetCoord, 1);
    AddByte(&m_bUntilTarget, 1);
    AddByte(&m_bNoHorizontal, 1);
    AddByte(&m_bNoVertical, 1);
    AddByte(&m_bMirrorX, 1);
    AddByte(&m_bMirrorY, 1);
    AddByte(&m_bReverseOnTurn, 1);
    AddByte(&m_bNoJitter, 1);
    if (nVersion >= 162)
        AddByte(&m_bKeepFacing, 1);
    AddByte(&m_byTiming, 1);
    AddShort(&m_sSpeed, 1);
    AddShort(&m_sSpeedPerClone, 1);
    AddShort(&m_sDistance, 1);
    AddShort(&m_sDistancePerClone, 1);
    if (nVersion >= 159)
        AddByte(&m_byDistanceUnit, 1);
    AddShort(&m_sHoming, 1);
    AddShort(&m_sHomingPerClone, 1);
    AddByte(&m_bInertia, 1);
    AddShort(&m_sMaxSpeed, 1);
    AddDouble(&m_dTurnFactor, 1);
    if (nVersion >= 162)
        AddByte(&m_byAnimeType, 1);
    if (nVersion >= 767)
        AddByte(&m_byTargetSlot, 1);
}

void cEdMove::SetDefaults()
{
    Clear();
    m_sSpeed = 10;
    m_bMirrorRotation = 1;
    m_bUseTargetX = 1;
    m_bUseTargetY = 1;
    m_bUntilTarget = 1;
    m_bMirrorX = 1;
    m_bReverseOnTurn = 1;
    m_dTurnFactor = 1.0;
}

int cEdMove::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    const uint32_t v = g_FileDataVersion;
    if (v < 890) {
        if (v < 158)
            m_bMirrorRotation = 0;
        if (v < 159)
            m_byDistanceUnit = 0;
        if (v < 162) {
            m_bKeepFacing = 0;
            m_byAnimeType = 0;
        }
        // "静止アニメ" was inserted before "その他".
        if (v < 830 && m_byAnimeType == 1)
            m_byAnimeType = 2;
    }
    Validate();
    return 1;
}

int cEdMove::Save(cDataFile& file)
{
    Validate();
    return cSerialObj::Save(file);
}

bool cEdMove::operator==(const cEdMove& other) const
{
    return IsEqual(other) != 0;
}

const std::string g_MoveSpecNames[3] = {"方向で指定", "目標座標で指定", ""};

const std::string g_MoveSpec2Names[7] = {
    "方向と距離で指定",
    "ターゲット1からの方向と距離で指定",
    "ターゲット2からの方向と距離で指定",
    "ターゲット3からの方向と距離で指定",
    "ターゲット4からの方向と距離で指定",
    "目標座標で指定",
    "",
};

const std::string g_DirectionNames[14] = {
    "前", "後", "左", "右", "前Y", "後Y", "上", "下", "左上", "左下", "右上", "右下", "入力方向", "",
};

const std::string g_MoveCoordNames[5] = {
    "配置位置からの相対座標", "相対座標", "絶対座標", "画面座標", "",
};

const std::string g_MoveCoord3Names[4] = {"相対座標", "絶対座標", "画面座標", ""};

const std::string g_MoveTargetNames[5] = {
    "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4", "",
};

const std::string g_RotationNames[5] = {
    "右回り",
    "左回り",
    "左向きなら右回り、右向きなら左回り",
    "左向きなら左回り、右向きなら右回り",
    "",
};

const std::string g_MoveAnimeNames[4] = {"移動アニメ", "静止アニメ", "その他", ""};

const std::string g_TurnNames[13] = {
    "左を向く",
    "右を向く",
    "ターゲット1がいる方を向く",
    "ターゲット1がいる方の逆を向く",
    "ターゲット2がいる方を向く",
    "ターゲット2がいる方の逆を向く",
    "ターゲット3がいる方を向く",
    "ターゲット3がいる方の逆を向く",
    "ターゲット4がいる方を向く",
    "ターゲット4がいる方の逆を向く",
    "最後にブロックが当たった方を向く",
    "最後にブロックが当たった方の逆を向く",
    "",
};

const std::string g_MoveTimingNames[4] = {
    "時間と速度を指定", "時間と距離を指定", "速度と距離を指定", "",
};

const std::string g_MoveTiming2Names[3] = {"時間を指定", "速度を指定", ""};

const std::string g_JumpHeightNames[4] = {
    "高さがキーで調節できない",
    "高さがキーで調節できる(主人公のみ有効)",
    "慣性移動速度に応じて高さを決定(主人公のみ有効)",
    "",
};

const std::string g_UnitNames[3] = {"(hbl)で指定", "(dot)で指定", ""};
