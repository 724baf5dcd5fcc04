#pragma once
// cEdShot: the parameters of "ショット", "ソード" and the three summons ("ブロック召喚",
// "キャラ召喚", "アイテム召喚"). A command holds at most one through its shared member. Each kind
// uses the members its settings dialog shows; a few change meaning with the kind (see comments).
#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "project/CmdTables.h"

class cEdShot : public cSerialObj
{
public:
    // Plain entries of a record written by the current data version (97 bytes).
    static constexpr int kPlainCount = 64;

    cEdShot();
    cEdShot(const cEdShot& src);
    cEdShot& operator=(const cEdShot& src);
    ~cEdShot() override = default;

    void RegisterMembers(uint32_t nVersion) override;
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    void SetDefaults();
    // Enlargement 0 or below becomes 1; an effect index outside the Effect table of g_Database
    // becomes 0.
    void Validate();

    // Firing offset of clone nClone in dots: nClone x the per-clone step + the offset, negated when
    // nFacing is 1 (right) and that axis's "右向きなら反転" is on. Summons use clone 0.
    int FireOffsetX(int nClone, int nFacing) const;
    int FireOffsetY(int nClone, int nFacing) const;

    bool operator==(const cEdShot& other) const;
    bool operator!=(const cEdShot& other) const { return !(*this == other); }

    // Members lie widest first, so that the record has no padding; RegisterMembers gives the file
    // order.
    int32_t m_nPower;
    int16_t m_asFormationParam[3];   // labels and ranges: g_ShotFormationParams
    int16_t m_sAngleOffset;
    int16_t m_sAngleOffsetPerClone;
    int16_t m_sSpread;
    int16_t m_sOffsetX;              // dot
    int16_t m_sOffsetXPerClone;
    int16_t m_sOffsetY;              // dot
    int16_t m_sOffsetYPerClone;
    int16_t m_sGraphic;              // 1 to 120
    int16_t m_asMoveParam[3];        // labels and ranges: g_ShotOrbitParams
    int16_t m_sSpeed;
    int16_t m_sSpeedPerClone;
    int16_t m_sAccel;                // from 213
    int16_t m_sAccelPerClone;        // from 213
    int16_t m_sRange;                // shot: range in hbl; summons: lifetime in 1/10 s
    int16_t m_sRangePerClone;
    int16_t m_sLifetime;             // 1/10 s
    int16_t m_sLifetimePerClone;
    int16_t m_sExtraC;               // kept in its place of the layout; no dialog sets it
    int16_t m_sEffect;               // index into the Effect table
    int16_t m_sItemIndex;
    int16_t m_sSummonIndex;
    int8_t m_byCount;                // shots or summoned objects, 1 to 127
    uint8_t m_byFormation;           // g_ShotFormationNames
    uint8_t m_byFormationAim;        // from 671; g_ShotAimNames
    uint8_t m_byDirection;           // g_DirectionNames
    uint8_t m_bAimAtTarget;
    uint8_t m_byAimTarget;           // from 767; 0 to 3 = target 1 to 4
    uint8_t m_bMirrorRotation;       // from 158
    uint8_t m_bOffsetByAngle;
    uint8_t m_byClones;
    uint8_t m_bMirrorOffsetX;
    uint8_t m_bMirrorOffsetY;
    uint8_t m_byZ;
    uint8_t m_bTransparent;
    uint8_t m_bFactionAsUser;
    uint8_t m_byFaction;
    uint8_t m_byExtraA;              // kept in its place of the layout; no dialog sets it
    int8_t m_bySize;                 // enlargement: 1 none, 2 to 10 = x4 to x100
    uint8_t m_byExtraB;              // kept in its place of the layout; no dialog sets it
    int8_t m_byMoveType;             // shot: g_ShotOrbitNames; sword: index into the SwordType table
    uint8_t m_byHomingTarget;        // from 767; 0 to 3 = target 1 to 4
    uint8_t m_bAutoScrollSync;       // from 211
    uint8_t m_bUseAccel;             // from 213
    uint8_t m_bUseRange;
    uint8_t m_bNoVanishAtEnd;
    uint8_t m_bUseLifetime;
    uint8_t m_bPierceBlock;
    uint8_t m_bPierceChara;
    uint8_t m_bPierceBlockChara;     // from 636
    uint8_t m_bVanishOnShot;
    uint8_t m_byVanishValue;
    int8_t m_byImpact;               // hbl, -20 to 20
    uint8_t m_byItemSource;          // 0 none, 1 common palette, 2 stage palette
    uint8_t m_byBlockSummonMode;     // g_BlockSummonModeNames
    uint8_t m_bFailOnHero;
    uint8_t m_bFailOnEnemy;          // from 197
    uint8_t m_bySummonPalette;       // 0 common palette, 1 stage palette
    uint8_t m_byFactionMode;         // g_SummonFactionModeNames
    uint8_t m_bZeroScore;
    uint8_t m_bReverseFacing;
    uint8_t m_bAttack;               // from 762
    uint8_t m_byAttackFlowId;        // from 762; g_FlowIdAllNames
};

// One kind-specific parameter: its label (empty: the formation or type has no such parameter),
// the range the dialogs and the game's arrangement allow, and the value of a new command.
struct cShotParamDesc
{
    const char* lpLabel;
    int nMin;
    int nMax;
    int nDefault;
};

constexpr int kShotFormationCount = 6;
constexpr int kShotOrbitCount = 10;

// Option lists; index = stored value, each ends with an empty text.
extern const std::string g_ShotFormationNames[kShotFormationCount + 1];
extern const std::string g_ShotAimNames[4];
extern const std::string g_ShotOrbitNames[kShotOrbitCount + 1];
extern const std::string g_BlockSummonModeNames[4];
// The palette of a summoned entry lists the palettes in the same order as the item commands do.
inline const auto& g_ShotPaletteNames = g_PaletteNames;
inline const auto& g_ShotPaletteCommonOnlyNames = g_PaletteCommonOnlyNames; // "コモンパレット" alone
extern const std::string g_SummonFactionModeNames[4];

// Three parameters per formation (order of g_ShotFormationNames) and per movement type (order of
// g_ShotOrbitNames).
extern const cShotParamDesc g_ShotFormationParams[kShotFormationCount][3];
extern const cShotParamDesc g_ShotOrbitParams[kShotOrbitCount][3];
