#pragma once
// The game-wide settings of a project (data\System.dat): title, font, pause and replay options,
// the status window, menus, game modes, rankings, the stock kept between stages, system sounds
// and music, game terms, the System.ini keys with their defaults, and the compatibility switches
// C1 to C41 that make the game repeat the behaviour of older versions.
#include <cstdint>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/SysRecords.h"

class cSystemData : public cSerialObj
{
public:
    // Lengths of the vectors that the rest of the system indexes; a load brings each vector
    // back to its length.
    static constexpr int kStockCount = 25;      // V1, V2: stock targets
    static constexpr int kHudCount = 5;         // V3: HUD entries
    static constexpr int kModeCount = 4;        // V4, V5, V6: story, challenge, free, a fourth
    static constexpr int kTermCount = 29;       // V7: game terms
    static constexpr int kSoundCount = 17;      // V8: system sound effects
    static constexpr int kMusicCount = 4;       // V9, V10: title, story, challenge, option
    static constexpr int kTitleMenuCount = 7;   // V11
    static constexpr int kMapMenuCount = 4;     // V12
    static constexpr int kOptionMenuCount = 6;  // V13
    static constexpr int kRankKindCount = 4;    // V14
    static constexpr int kIniKeyCount = 11;     // V15
    static constexpr int kCompatCount = 41;     // switches C1 to C41

    // Indexes of V15.
    enum
    {
        kKeyDirect3D = 0,
        kKeyWindowMode,
        kKeyBpp,
        kKeyVSync,
        kKeyD3DFontCache,
        kKeyDDFontCache,
        kKeyDDVideoStretch,
        kKeyShowFps,
        kKeyFreeStage,
        kKeyEnglish,
        kKeyMidiDirectMusic,
    };

    // Indexes of V1 and V2 used by the defaults.
    enum
    {
        kStockHpLeft = 11,
        kStockSpLeft = 12,
    };

    // The values of a new project.
    cSystemData();

    void RegisterMembers(uint32_t nVersion) override;
    // The registered part, the vectors that the file's version stores, the conversions of older
    // versions, then the repairs: vector lengths, name-table indexes, music indexes. Members and
    // vectors that an older file does not store keep their values, apart from the conversions.
    // A damaged file gives 0 and leaves the whole record unchanged.
    int Load(cDataFile& file) override;
    // Music indexes out of the database's music table become 0 first; then the registered part and
    // the vectors that g_DataVersion stores. 0 when a write failed.
    int Save(cDataFile& file) override;

    // The values of a new project; starts with Clear.
    void SetDefaults();

    // Switch Cn (1 to 41).
    int32_t& Compat(int nSwitch) { return m_bCompat[nSwitch - 1]; }
    int32_t Compat(int nSwitch) const { return m_bCompat[nSwitch - 1]; }

    // Every music index that, taken as unsigned, is not below nMusicCount becomes 0.
    void ClampMusic(int nMusicCount);

    // Brings the values read from a file of data version v to the current version.
    void Convert(uint32_t v);
    // Brings every vector back to the length the rest of the system indexes (missing entries
    // take the values of a new project) and every name-table index into its table.
    void Repair();

    // Members 1 to 83 in file order (member 1, the title, is the only registered string).
    std::string m_strTitle;
    int32_t m_bClear1Up = 0;            // 2: extra life when a stage is cleared
    int32_t m_nScorePer1Up = 0;         // 3
    int32_t m_bSpacePause = 0;          // 4: pause with the space key
    int32_t m_bHideOnPause = 0;         // 5: hide placed objects while paused
    int32_t m_bSymbolText = 0;          // 6: symbol images in texts
    int32_t m_nFont = 0;                // 7: index into g_SysFontNames
    int32_t m_bEvenSpacing = 0;         // 8
    int32_t m_bTestFlowsAlways = 0;     // 9: test-play flows also outside test play
    int32_t m_nDrawType = 0;            // 10: g_SysDrawTypeNames
    int32_t m_bReplaySave = 0;          // 11: replay saving with F1 and F2
    int32_t m_bGameModeBmp = 0;         // 12: title screen shows bmp\GameMode.bmp
    int32_t m_bStorySaveFirst = 0;      // 13: story start chooses the save file first
    int32_t m_bStorySharedLives = 0;    // 14
    int32_t m_bStoryMapAfterDeath = 0;  // 15
    int32_t m_bStoryLivesOnMap = 0;     // 16
    int32_t m_nChallengeWorlds = 0;     // 17
    int32_t m_bChallengeAllWorlds = 0;  // 18
    int32_t m_bStoryHighScore = 0;      // 19
    int32_t m_bStoryTotalScore = 0;     // 20
    int32_t m_bStoryRestoreVars = 0;    // 21
    int32_t m_bStoryRetryCleared = 0;   // 22
    int32_t m_bChallengeHighScore = 0;  // 23
    int32_t m_bChallengeTotalScore = 0; // 24
    int32_t m_bChallengeRestoreVars = 0; // 25
    int32_t m_bChallengeRetryCleared = 0; // 26
    int32_t m_bFreeRestoreVars = 0;     // 27
    int32_t m_bTestRestoreVars = 0;     // 28
    int32_t m_nBitmapFormat = 0;        // 29: g_SysBitmapFormatNames
    uint8_t m_byTransRed = 0;           // 30-32: transparent colour of 24-bit images
    uint8_t m_byTransGreen = 0;
    uint8_t m_byTransBlue = 0;
    int32_t m_bDeathByStatus = 0;       // 36: death effect and sound on a death by status or code
    int32_t m_bInvincibleEffect = 0;    // 37
    int32_t m_nInvincibleSpeed = 0;     // 38
    int32_t m_bInvincibleColorAnime = 0; // 39: colour animation on 256-colour screens
    int32_t m_bStoryMapFromPause = 0;   // 40: back to the map from the pause menu when cleared
    int32_t m_bHidden47 = 0;            // 47: no control; 1 for files below 696
    int32_t m_nDepthD3D = 0;            // 81: g_SysDepthNamesD3D
    int32_t m_nDepthDD = 0;             // 82: g_SysDepthNamesDD
    int32_t m_bFreeStageToTitle = 0;    // 83
    int32_t m_bCompat[kCompatCount] = {}; // C1 to C41 (members 33, 35, 41-46, 48-80)

    // Game term n, or "" for a number the terms do not hold.
    const char* Term(int n) const
    {
        return n >= 0 && n < m_vTerms.Size() ? m_vTerms.At(n).c_str() : "";
    }

    // Vectors V1 to V15 in file order.
    cVector<uint8_t> m_vStock;          // V1: what the player keeps between stages
    cVector<uint8_t> m_vStockReset;     // V2: stock reset after death
    cVector<cSysEntry> m_vHud;          // V3
    cVector<int32_t> m_vLives;          // V4: initial lives per mode
    cVector<int32_t> m_vInfiniteLives;  // V5
    cVector<cSysValue> m_vRanking;      // V6
    cVector<std::string> m_vTerms;      // V7
    cVector<std::string> m_vSounds;     // V8: sound-effect files
    cVector<int32_t> m_vMusic;          // V9: index into the database's music table
    cVector<uint8_t> m_vMusicLoop;      // V10
    cVector<cSysText> m_vTitleMenu;     // V11
    cVector<cSysText> m_vMapMenu;       // V12
    cVector<cSysText> m_vOptionMenu;    // V13
    cVector<std::string> m_vRankKinds;  // V14: names of the ranking registration kinds
    cVector<cSysIniKey> m_vIniKeys;     // V15

private:
    // Load without the all-or-nothing guard.
    int LoadParts(cDataFile& file);

    int32_t m_nDropped34 = 0; // member 34 of versions 221 to 259, read and dropped
};

// Number of entries of the database's music table (g_Database).
int MusicTableSize();

// Reads data\System.dat into g_SystemData. When it cannot be read (missing, newer or damaged) the
// failure is reported (ReportLoadFailure) and 0 returned; g_SystemData keeps its values.
int LoadSystemDataFile();
// The project load's database step: the database (g_Database), then System.dat, whose music
// indexes are checked against the database's music table. 0 after the first step that fails.
int LoadDatabaseAndSystemData();
