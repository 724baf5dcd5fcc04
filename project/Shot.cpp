#include "project/Shot.h"

#include "project/RefSizes.h"

// Record layout (plain members only, no strings, no additions), in file order; a version in
// brackets is the first that stores the member:
//   i8 count, u8 formation, i16 x3 formation params, u8 formation aim (671), u8 direction,
//   u8 aim at target, u8 aim target (767), i16 angle offset, i16 per clone, u8 mirror rotation
//   (158), i16 spread, u8 offset by angle, u8 clones, i16 offset X, i16 per clone, i16 offset Y,
//   i16 per clone, u8 mirror X, u8 mirror Y, i16 graphic, u8 Z, u8 transparent, u8 faction as
//   user, u8 faction, u8 extra A, i8 size, u8 extra B, i8 move type, i16 x3 move params,
//   u8 homing target (767), u8 auto-scroll sync (211), i16 speed, i16 per clone, u8 use accel
//   (213), i16 accel (213), i16 per clone (213), i16 range, u8 use range, i16 range per clone,
//   u8 no vanish at end, u8 use lifetime, i16 lifetime, i16 per clone, u8 pierce block, u8 pierce
//   chara, u8 pierce block chara (636), u8 vanish on shot, u8 vanish value, i32 power,
//   i16 extra C, i8 impact, i16 effect, u8 item source, i16 item index, u8 block summon mode,
//   u8 fail on hero, u8 fail on enemy (197), u8 summon palette, i16 summon index, u8 faction mode,
//   u8 zero score, u8 reverse facing, u8 attack (762), u8 attack flow id (762).
// 64 entries, 97 bytes at the current version.

cEdShot::cEdShot()
{
    SetDefaults();
}

cEdShot::cEdShot(const cEdShot& src) : cSerialObj()
{
    SetDefaults();
    *this = src;
}

cEdShot& cEdShot::operator=(const cEdShot& src)
{
    if (this == &src)
        return *this;
    Assign(src);
    m_byCount = src.m_byCount;
    m_byFormation = src.m_byFormation;
    for (int i = 0; i < 3; ++i)
        m_asFormationParam[i] = src.m_asFormationParam[i];
    m_byFormationAim = src.m_byFormationAim;
    m_byDirection = src.m_byDirection;
    m_bAimAtTarget = src.m_bAimAtTarget;
    m_byAimTarget = src.m_byAimTarget;
    m_sAngleOffset = src.m_sAngleOffset;
    m_sAngleOffsetPerClone = src.m_sAngleOffsetPerClone;
    m_bMirrorRotation = src.m_bMirrorRotation;
    m_sSpread = src.m_sSpread;
    m_bOffsetByAngle = src.m_bOffsetByAngle;
    m_byClones = src.m_byClones;
    m_sOffsetX = src.m_sOffsetX;
    m_sOffsetXPerClone = src.m_sOffsetXPerClone;
    m_sOffsetY = src.m_sOffsetY;
    m_sOffsetYPerClone = src.m_sOffsetYPerClone;
    m_bMirrorOffsetX = src.m_bMirrorOffsetX;
    m_bMirrorOffsetY = src.m_bMirrorOffsetY;
    m_sGraphic = src.m_sGraphic;
    m_byZ = src.m_byZ;
    m_bTransparent = src.m_bTransparent;
    m_bFactionAsUser = src.m_bFactionAsUser;
    m_byFaction = src.m_byFaction;
    m_byExtraA = src.m_byExtraA;
    m_bySize = src.m_bySize;
    m_byExtraB = src.m_byExtraB;
    m_byMoveType = src.m_byMoveType;
    for (int i = 0; i < 3; ++i)
        m_asMoveParam[i] = src.m_asMoveParam[i];
    m_byHomingTarget = src.m_byHomingTarget;
    m_bAutoScrollSync = src.m_bAutoScrollSync;
    m_sSpeed = src.m_sSpeed;
    m_sSpeedPerClone = src.m_sSpeedPerClone;
    m_bUseAccel = src.m_bUseAccel;
    m_sAccel = src.m_sAccel;
    m_sAccelPerClone = src.m_sAccelPerClone;
    m_sRange = src.m_sRange;
    m_bUseRange = src.m_bUseRange;
    m_sRangePerClone = src.m_sRangePerClone;
    m_bNoVanishAtEnd = src.m_bNoVanishAtEnd;
    m_bUseLifetime = src.m_bUseLifetime;
    m_sLifetime = src.m_sLifetime;
    m_sLifetimePerClone = src.m_sLifetimePerClone;
    m_bPierceBlock = src.m_bPierceBlock;
    m_bPierceChara = src.m_bPierceChara;
    m_bPierceBlockChara = src.m_bPierceBlockChara;
    m_bVanishOnShot = src.m_bVanishOnShot;
    m_byVanishValue = src.m_byVanishValue;
    m_nPower = src.m_nPower;
    m_sExtraC = src.m_sExtraC;
    m_byImpact = src.m_byImpact;
    m_sEffect = src.m_sEffect;
    m_byItemSource = src.m_byItemSource;
    m_sItemIndex = src.m_sItemIndex;
    m_byBlockSummonMode = src.m_byBlockSummonMode;
    m_bFailOnHero = src.m_bFailOnHero;
    m_bFailOnEnemy = src.m_bFailOnEnemy;
    m_bySummonPalette = src.m_bySummonPalette;
    m_sSummonIndex = src.m_sSummonIndex;
    m_byFactionMode = src.m_byFactionMode;
    m_bZeroScore = src.m_bZeroScore;
    m_bReverseFacing = src.m_bReverseFacing;
    m_bAttack = src.m_bAttack;
    m_byAttackFlowId = src.m_byAttackFlowId;
    return *this;
}

void cEdShot::RegisterMembers(uint32_t nVersion)
{
    ClearRegistrations();
    AddByte(&m_byCount, 1);
    AddByte(&m_byFormation, 1);
    AddShort(m_asFormationParam, 3);
    if (nVersion >= 671)
        AddByte(&m_byFormationAim, 1);
    AddByte(&m_byDirection, 1);
    AddByte(&m_bAimAtTarget, 1);
    if (nVersion >= 767)
        AddByte(&m_byAimTarget, 1);
    AddShort(&m_sAngleOffset, 1);
    AddShort(&m_sAngleOffsetPerClone, 1);
    if (nVersion >= 158)
        AddByte(&m_bMirrorRotation, 1);
    AddShort(&m_sSpread, 1);
    AddByte(&m_bOffsetByAngle, 1);
    AddByte(&m_byClones, 1);
    AddShort(&m_sOffsetX, 1);
    AddShort(&m_sOffsetXPerClone, 1);
    AddShort(&m_sOffsetY, 1);
    AddShort(&m_sOffsetYPerClone, 1);
    AddByte(&m_bMirrorOffsetX, 1);
    AddByte(&m_bMirrorOffsetY, 1);
    AddShort(&m_sGraphic, 1);
    AddByte(&m_byZ, 1);
    AddByte(&m_bTransparent, 1);
    AddByte(&m_bFactionAsUser, 1);
    AddByte(&m_byFaction, 1);
    AddByte(&m_byExtraA, 1);
    AddByte(&m_bySize, 1);
    AddByte(&m_byExtraB, 1);
    AddByte(&m_byMoveType, 1);
    AddShort(m_asMoveParam, 3);
    if (nVersion >= 767)
        AddByte(&m_byHomingTarget, 1);
    if (nVersion >= 211)
        AddByte(&m_bAutoScrollSync, 1);
    AddShort(&m_sSpeed, 1);
    AddShort(&m_sSpeedPerClone, 1);
    if (nVersion >= 213) {
        AddByte(&m_bUseAccel, 1);
        AddShort(&m_sAccel, 1);
        AddShort(&m_sAccelPerClone, 1);
    }
    AddShort(&m_sRange, 1);
    AddByte(&m_bUseRange, 1);
    AddShort(&m_sRangePerClone, 1);
    AddByte(&m_bNoVanishAtEnd, 1);
    AddByte(&m_bUseLifetime, 1);
    AddShort(&m_sLifetime, 1);
    AddShort(&m_sLifetimePerClone, 1);
    AddByte(&m_bPierceBlock, 1);
    AddByte(&m_bPierceChara, 1);
    if (nVersion >= 636)
        AddByte(&m_bPierceBlockChara, 1);
    AddByte(&m_bVanishOnShot, 1);
    AddByte(&m_byVanishValue, 1);
    AddInt(&m_nPower, 1);
    AddShort(&m_sExtraC, 1);
    AddByte(&m_byImpact, 1);
    AddShort(&m_sEffect, 1);
    AddByte(&m_byItemSource, 1);
    AddShort(&m_sItemIndex, 1);
    AddByte(&m_byBlockSummonMode, 1);
    AddByte(&m_bFailOnHero, 1);
    if (nVersion >= 197)
        AddByte(&m_bFailOnEnemy, 1);
    AddByte(&m_bySummonPalette, 1);
    AddShort(&m_sSummonIndex, 1);
    AddByte(&m_byFactionMode, 1);
    AddByte(&m_bZeroScore, 1);
    AddByte(&m_bReverseFacing, 1);
    if (nVersion >= 762) {
        AddByte(&m_bAttack, 1);
        AddByte(&m_byAttackFlowId, 1);
    }
}

int cEdShot::FireOffsetX(int nClone, int nFacing) const
{
    const int n = nClone * m_sOffsetXPerClone + m_sOffsetX;
    return nFacing == 1 && m_bMirrorOffsetX ? -n : n;
}

int cEdShot::FireOffsetY(int nClone, int nFacing) const
{
    const int n = nClone * m_sOffsetYPerClone + m_sOffsetY;
    return nFacing == 1 && m_bMirrorOffsetY ? -n : n;
}

void cEdShot::SetDefaults()
{
    Clear();
    m_bFactionAsUser = 1;
    m_bMirrorRotation = 1;
    m_bMirrorOffsetX = 1;
    m_bMirrorOffsetY = 0;
    m_bySize = 1;
    m_byAimTarget = 0;
    m_byHomingTarget = 0;
}

int cEdShot::Load(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    const uint32_t v = g_FileDataVersion;
    if (v < 890) {
        if (v < 158)
            m_bMirrorRotation = 0;
        if (v < 197)
            m_bFailOnEnemy = m_bFailOnHero;
        if (v < 212) {
            // The homing types moved with the automatic scroll before the switch existed.
            m_bAutoScrollSync = (m_byMoveType >= 4 && m_byMoveType <= 7) ? 1 : 0;
        }
        if (v < 213) {
            m_bUseAccel = 0;
            m_sAccel = 0;
            m_sAccelPerClone = 0;
        }
        if (v < 636)
            m_bPierceBlockChara = m_bPierceChara;
        if (v < 671)
            m_byFormationAim = 0;
    }
    Validate();
    return 1;
}

int cEdShot::Save(cDataFile& file)
{
    Validate();
    return cSerialObj::Save(file);
}

void cEdShot::Validate()
{
    if (m_bySize <= 0)
        m_bySize = 1;
    if (m_sEffect < 0 || m_sEffect >= GetDbTableSize(DbTable::Effect))
        m_sEffect = 0;
}

bool cEdShot::operator==(const cEdShot& other) const
{
    return IsEqual(other) != 0;
}

const std::string g_ShotFormationNames[kShotFormationCount + 1] = {
    "直進A", "直進B", "拡散", "落雷", "爆発", "包囲", "",
};

const std::string g_ShotAimNames[4] = {"ターゲット", "主人公", "自分", ""};

const std::string g_ShotOrbitNames[kShotOrbitCount + 1] = {
    "直進",
    "主人公を狙う",
    "近いキャラを狙う",
    "ターゲットを狙う",
    "主人公へ誘導",
    "近いキャラへ誘導（対象死亡時、誘導を無効化）",
    "ターゲットへ誘導",
    "近いキャラへ誘導（対象死亡時、対象を変更）",
    "ウェーブ",
    "落下",
    "",
};

const std::string g_BlockSummonModeNames[4] = {
    "ブロックを召喚",
    "ブロックを消す",
    "ブロックがなければ召喚、ブロックがあれば消す",
    "",
};

const std::string g_SummonFactionModeNames[4] = {
    "パレットの設定に準ずる", "使用者と同じ", "番号で指定", "",
};

namespace {
constexpr cShotParamDesc kNone = {"", 0, 0, 0};
constexpr cShotParamDesc kInterval = {"間隔(hbl)", 0, 40, 0};
constexpr cShotParamDesc kCourse = {"軌道変更(hbl)", 0, 40, 0};
constexpr cShotParamDesc kHomingStart = {"誘導開始(hbl)", 0, 40, 0};
constexpr cShotParamDesc kHomingEnd = {"誘導終了(hbl)", 0, 999, 999};
constexpr cShotParamDesc kFaction = {"対象勢力", 0, 7, 0};
}

const cShotParamDesc g_ShotFormationParams[kShotFormationCount][3] = {
    {kInterval, kNone, kNone},
    {kInterval, kNone, kNone},
    {{"角度", 0, 180, 30}, kNone, kNone},
    {kInterval, {"列の数", 1, 50, 1}, {"列の間隔(hbl)", 0, 40, 0}},
    {kNone, kNone, kNone},
    {{"距離(hbl)", 0, 40, 6}, kNone, kNone},
};

const cShotParamDesc g_ShotOrbitParams[kShotOrbitCount][3] = {
    {kNone, kNone, kNone},
    {kCourse, kNone, kNone},
    {kCourse, kFaction, kNone},
    {kCourse, kNone, kNone},
    {kHomingStart, kHomingEnd, kNone},
    {kHomingStart, kHomingEnd, kFaction},
    {kHomingStart, kHomingEnd, kNone},
    {kHomingStart, kHomingEnd, kFaction},
    {{"波の最大(hbl)", 0, 100, 4}, {"波の速度", 0, 100, 4}, {"開始角度", 0, 359, 0}},
    {kCourse, kNone, kNone},
};
