#pragma once
// cEdMove: the parameters of the movement commands ("直線移動" to "移動の無効化") and of "ワープ".
// A command holds at most one through its shared member. Most members mean what they mean for
// "直線移動"; "円移動" and "ワープ" reuse some of them (see the comments).
#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"

class cEdMove : public cSerialObj
{
public:
    // Plain entries of a record written by the current data version (53 bytes).
    static constexpr int kPlainCount = 33;

    cEdMove();
    cEdMove(const cEdMove& src);
    cEdMove& operator=(const cEdMove& src);
    ~cEdMove() override = default;

    void RegisterMembers(uint32_t nVersion) override;
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    // Clear, then the defaults of a new record (speed 10, turn factor 1.0, the switches that start on).
    void SetDefaults();
    // A movement record has nothing that points outside itself: nothing to correct.
    void Validate() {}

    bool operator==(const cEdMove& other) const;
    bool operator!=(const cEdMove& other) const { return !(*this == other); }

    // Members lie widest first, so that the record has no padding; RegisterMembers gives the file
    // order.
    double m_dTurnFactor;         // 0.0 to 9.9
    int16_t m_sAngle;             // degrees; "円移動": start angle
    int16_t m_sAnglePerClone;
    int16_t m_sTargetX;           // bl
    int16_t m_sTargetY;           // bl
    int16_t m_sTargetXDot;        // dot
    int16_t m_sTargetYDot;        // dot
    int16_t m_sSpeed;             // "円移動": added angle per frame
    int16_t m_sSpeedPerClone;
    int16_t m_sDistance;          // unit m_byDistanceUnit; "円移動": end angle; "ワープ": hbl
    int16_t m_sDistancePerClone;
    int16_t m_sHoming;            // "突撃移動", "誘導移動": sluggishness; "円移動": radius in hbl
    int16_t m_sHomingPerClone;
    int16_t m_sMaxSpeed;
    uint8_t m_byPosMode;          // g_MoveSpecNames; "ワープ": g_MoveSpec2Names
    uint8_t m_byDirection;        // g_DirectionNames; "円移動": g_RotationNames
    uint8_t m_bMirrorRotation;    // from 158
    uint8_t m_bUseTargetX;
    uint8_t m_bUseTargetY;
    uint8_t m_byTargetCoord;      // g_MoveCoordNames
    uint8_t m_bUntilTarget;
    uint8_t m_bNoHorizontal;
    uint8_t m_bNoVertical;
    uint8_t m_bMirrorX;
    uint8_t m_bMirrorY;
    uint8_t m_bReverseOnTurn;
    uint8_t m_bNoJitter;
    uint8_t m_bKeepFacing;        // from 162
    uint8_t m_byTiming;           // g_MoveTimingNames; "円移動": g_MoveTiming2Names
    uint8_t m_byDistanceUnit;     // from 159; g_UnitNames
    uint8_t m_bInertia;
    uint8_t m_byAnimeType;        // from 162; g_MoveAnimeNames
    uint8_t m_byTargetSlot;       // from 767; 0 to 3 = target 1 to 4
};

// Option lists of the movement dialogs and the command list text; index = stored value, each list
// ends with an empty text.
extern const std::string g_MoveSpecNames[3];
extern const std::string g_MoveSpec2Names[7];
extern const std::string g_DirectionNames[14];
extern const std::string g_MoveCoordNames[5];
extern const std::string g_MoveCoord3Names[4];
extern const std::string g_MoveTargetNames[5];
extern const std::string g_RotationNames[5];
extern const std::string g_MoveAnimeNames[4];
extern const std::string g_TurnNames[13];
extern const std::string g_MoveTimingNames[4];
extern const std::string g_MoveTiming2Names[3];
extern const std::string g_JumpHeightNames[4];
extern const std::string g_UnitNames[3];
