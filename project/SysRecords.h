#pragma once
// The small records held in the vectors of the System data: a HUD entry, a menu entry, the
// ranking of one game mode and one System.ini key with its default.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/Vector.h"

// One entry of the status window (HUD): world score, score, HP, SP or remaining lives.
class cSysEntry : public cSerialObj
{
public:
    // Units of the bar colour threshold.
    enum
    {
        kUnitValue = 0,   // a plain value
        kUnitPercent = 1, // a percentage of the maximum
    };

    cSysEntry();

    void RegisterMembers(uint32_t nVersion) override;
    // Files below version 204 did not store the numeric-value switch: it becomes 1.
    int Load(cDataFile& file) override;

    // Every member 0, the text empty.
    void SetDefaults();

    int32_t m_bShown = 0;
    int32_t m_bSymbol = 0;
    std::string m_strText;
    int32_t m_nDigits = 0;       // maximum digits
    int32_t m_bNumber = 0;       // the numeric value is shown
    int32_t m_nBarThreshold = 0; // the HP and SP bars change colour at or below it
    int32_t m_nBarUnit = 0;      // kUnitValue or kUnitPercent
};

// One menu entry: shown or not, and its text.
class cSysText : public cSerialObj
{
public:
    cSysText();
    cSysText(int32_t bShown, const std::string& strText);

    void RegisterMembers(uint32_t nVersion) override;

    // Shown, empty text.
    void SetDefaults();

    int32_t m_bShown = 1;
    std::string m_strText;
};

// The ranking of one game mode: on or off, and which items are ranked.
class cSysValue : public cSerialObj
{
public:
    // Items, index into m_vItems.
    enum
    {
        kItemScore = 0,
        kItemTimeLeft = 1,
        kItemClearTime = 2,
        kItemHpLeft = 3,
        kItemSpLeft = 4,
        kItemCount = 5,
    };

    cSysValue();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, then the item flags (u32 count, one byte each). A damaged file gives 0
    // and leaves the entry unchanged.
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    // Ranking off, five items 0.
    void SetDefaults();

    int32_t m_bRanking = 0;
    cVector<uint8_t> m_vItems;
};

// One key of System.ini with the value the game uses when the file lacks it.
class cSysIniKey : public cSerialObj
{
public:
    enum
    {
        kKindNumber = 0,
        kKindText = 1,
    };

    cSysIniKey();

    // A number key with its default.
    static cSysIniKey Number(const char* lpKey, int32_t nDefault);
    // A text key with its default.
    static cSysIniKey Text(const char* lpKey, const char* lpDefault);

    void RegisterMembers(uint32_t nVersion) override;

    // Every member 0, the texts empty.
    void SetDefaults();

    int32_t m_nKind = 0;
    std::string m_strKey;
    int32_t m_nDefault = 0;
    std::string m_strDefault;
};
