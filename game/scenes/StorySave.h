#pragma once
// The game's progress record: what a story carries from stage to stage (map position, cleared
// worlds, common variables, lives and scores, best world scores, challenge progress, the stock of
// the player's status, the current music and the ranking view), and the list of the 99 story save
// slots. The record has value semantics: a copy copies every member.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/Chara.h"

class cCharaObj;
struct DDSURFACEDATA;
class cWorldEventPage;

// One stock entry: the stored character fields and five status values.
class cSavedCharaStatus : public cSerialObj
{
public:
    cSavedCharaStatus();
    void RegisterMembers(uint32_t nVersion) override;
    // The five values, then the embedded character record in its own format.
    int Load(cDataFile& file) override;
    int Save(cDataFile& file) override;

    cEdChara m_chara;
    int32_t m_nHp = 0;
    int32_t m_nSp = 0;
    int32_t m_nTime = 0;
    int32_t m_nLivesStock = 0;
    int32_t m_nBgmStock = 0;
};

// The best world score of one result key.
class cStageResult : public cSerialObj
{
public:
    cStageResult();
    void RegisterMembers(uint32_t nVersion) override;
    // Files below 759 hold no key: the key becomes the name.
    int Load(cDataFile& file) override;

    std::string m_strName; // world base path
    std::string m_strKey;  // result key
    int32_t m_bVarSet = 0;
    int32_t m_nVarSetNo = 0;
    int32_t m_nVarSetValue = 0;
    int32_t m_nValue = 0;  // best world score
};

// One challenge stage: cleared and best score. A cleared record is all zero.
class cChallengeStage : public cSerialObj
{
public:
    cChallengeStage();
    void RegisterMembers(uint32_t nVersion) override;

    int32_t m_bCleared = 0;
    int32_t m_nBest = 0;
};

// Story save file layout (data version 890; older versions lack the members of later thresholds):
//   u32 version, u32 35, 35 int32 (m_bStock, m_nMapX, m_nMapY, entry page (written 0),
//   m_nGameOvers, m_bVarSet, m_nVarSetNo, m_nVarSetValue (758), m_nWorldNo, m_nStageNo,
//   m_nStartLives, m_nLives, m_nScore, m_nWorldScore, m_nTotalScore, m_nSumRestTime,
//   m_nSumClearTime, m_nSumRestHp, m_nSumRestSp (182), m_bMultiStage, m_nBgm, m_bBgmLoop (166),
//   m_nMapDir (194), m_bMapReturn (190), m_nPrevMapX, m_nPrevMapY (191), m_nOpenStages, m_nSlot,
//   m_bAutoSave (169), m_bRankView, m_nRankKind, m_bNextStart, m_nNextStartX, m_nNextStartY (678),
//   m_nNextStartDir (679)), u32 3, strings m_strWorldPath, m_strResultKey (724), m_strRankName;
//   then m_stSaved (16 bytes), stock flags (from 501: u32 n, n int32), stock entries, results and
//   challenge records (u32 n and n records each), world-cleared flags and common variables
//   (u32 n, n int32 each).
class cStorySave : public cSerialObj
{
public:
    // Common variables C0 to C1000.
    static constexpr int kCommonVarCount = 1001;
    static constexpr int kStockGroups = 25;
    static constexpr int kWorldCount = 1000;
    static constexpr int kSlotCount = 99;
    static constexpr int kRankKinds = 5;
    // Lives that never run out.
    static constexpr int32_t kInfiniteLives = 999999;
    // The highest column and row of the next stage's start cell that the stage clear command sets.
    static constexpr int32_t kMaxNextStartCell = 999;

    // Stock groups (index into m_vStockFlags and the system's stock lists).
    enum StockGroup
    {
        kStockGraphic = 0, kStockAnimeSet, kStockZ, kStockTransparent, kStockEffect, kStockDirFixed,
        kStockFlight, kStockInvincible, kStockGiant, kStockScrollSync, kStockView, kStockHp, kStockSp,
        kStockMaxHp, kStockMaxSp, kStockBodyRange, kStockBodyPower, kStockBodyImpact, kStockDefence,
        kStockImpactResist, kStockStopEase, kStockFlows, kStockTime, kStockLives, kStockBgm,
    };

    // A new game without challenge stages.
    cStorySave();

    void RegisterMembers(uint32_t nVersion) override;
    // All or nothing: on damage the record is unchanged and 0 is returned. Older files are
    // converted; a file that does not read whole or holds a value ValuesAllowed refuses is damaged.
    // Otherwise Normalize brings in what the project changed since the save. Both are written to
    // the report log with the file's name (UserFile.h).
    int Load(cDataFile& file) override;
    // Normalize, then the layout above at the current version.
    int Save(cDataFile& file) override;

    // New game with n challenge stages.
    void Reset(int nChallengeStages);
    // What a changed project can leave behind, brought into the project as it is now: a map
    // position (the walker's, or the cell it goes back to) outside the world map goes to its start
    // cell, the challenge records are sized to the system's challenge stage count (the best
    // scores of the stages cut leave the total) and the open stages raised or cut to it (from 1,
    // or 0 without challenge stages), music past the database (the current one, the stock's)
    // becomes none; the vectors grow to at least their new-game sizes. The stock's character
    // record brings its own database references in as it loads (cEdChara). Each value changed is
    // noted in lpChanges when given ("m_nBgm 7 → 0").
    void Normalize(std::vector<std::string>* lpChanges = nullptr);
    // Whether every value is one the game writes under some project: flags 0 or 1; counts,
    // scores, sums, music numbers and open stages not below 0; lives 0 to kInfiniteLives; times
    // and the stock's values within their status ranges; world, slot, ranking kind, facing and
    // common variable numbers within their fixed ranges; the next start cell and facing as the
    // stage clear command sets them; world paths and result keys as SetStageFile makes them; a
    // ranking name the name dialog could give; a saved time that is a date, or none; the vectors
    // at their new-game sizes (one stock entry). What depends on the project is not checked here
    // (Normalize). The first value refused goes to lpWhy ("m_nLives = -1"). Run by Load.
    bool ValuesAllowed(std::string* lpWhy = nullptr) const;
    // A story slot besides: it was saved at a time (StampSaveTime always stores one); else lpWhy.
    bool SlotAllowed(std::string* lpWhy = nullptr) const;
    // A story slot's walker on a cell it cannot stand on in the world map as it is now goes to the
    // map's start cell, and so does the cell it goes back to after a return (m_bMapReturn). It may
    // stand inside the map on a cell a step could end on, on an event's cell (its pages change
    // under a walker standing there) and on the start cell, whatever its chip. Changes are noted
    // in lpChanges when given.
    void BringWalkerIn(std::vector<std::string>* lpChanges = nullptr);

    // The slot this record is written back to, whatever number its file held: the slot it was read
    // from, or none (-1) for the challenge records and the story of a replay, which belong to no
    // slot. A change is noted in lpChanges when given.
    void TakeSlot(int32_t nSlot, std::vector<std::string>* lpChanges = nullptr);
    // A world path or result key that leaves the project folder (a drive, a root, "..", a device:
    // StaysInCurrentFolder) is cleared with the numbered-world flag, so that no stage is looked for
    // where a file's contents point. Changes are noted in lpChanges when given.
    void KeepWorldPathIn(std::vector<std::string>* lpChanges = nullptr);

    // Loads slot i (0..98): takes the slot (TakeSlot), brings the walker in, then the story lives
    // rule; 1. 0, with the record as it was, when the file is missing or cannot be used.
    int LoadSlot(int nSlot);
    // Loads user_data\challenge\Challenge.dat; 0 when it cannot be read, else no slot (TakeSlot),
    // the challenge lives rule and 1.
    int LoadChallenge();
    // Stores the local time and writes slot i; the slot list entry i is then used with that time.
    // 0 when the file cannot be written: the box that names it has been shown (UserFile.h), the
    // slot list and the saved time are unchanged.
    int StampSaveTime(int nSlot);
    // The story's own save: with m_bAutoSave on, StampSaveTime into its slot (m_nSlot), at each
    // return from a stage to the map and at the game clear that ends a story. Its result, or 1 with
    // the auto-save off.
    int AutoSave();

    // The world base path and the result key of a stage file with its variation setting.
    void SetStageFile(const char* lpszPath, int bVarSet, int nVarNo, int nValue);
    // Keeps the best world score of the key.
    void RecordResult(const std::string& strName, const std::string& strKey, int bVarSet, int nVarNo,
                      int nValue, int nWorldScore);
    // The best world score of the key; 0 when none.
    int FindResult(const std::string& strKey) const;
    // Sum of the best world scores whose world is still on the world map.
    void UpdateTotalScore();

    void KeepStageStart();
    // With bAll the variables, world score and lives of the stage start come back; without, the
    // world score and (when the system asks for it in the mode being played) the variables.
    void RestoreStageStart(int bAll);

    // Stores the stock groups that the system names from player a's character and the values.
    void StoreStock(int nPlayer, const cCharaObj& chara, int nHp, int nSp, int nEffect, int nEffectValue1,
                    int nEffectValue2, int nTime, int nLives, int nBgm);
    // Restores the stored groups (except HP and SP) into the character and the stage.
    void ApplyStock(int nPlayer, cCharaObj& chara);
    // The stored HP and SP where both the system and the stock hold them; else unchanged.
    void GetStockHpSp(int nPlayer, int32_t* lpHp, int32_t* lpSp) const;
    void ResetStockOnDeath();
    void GameOverToMap();
    // Moves m_nRankKind over the enabled ranking kinds of a play mode (nStep steps, 0: onto the
    // first enabled one from the current).
    void StepRankKind(int nMode, int nStep);
    // The ranking kind a registration's screen opens on: the current one (made enabled by
    // StepRankKind 0) when the result took a place there, else the first kind where it took one.
    // vPlaces holds the place per kind, -1 for none; without any place only StepRankKind 0.
    void StepRankKindToPlace(int nMode, const cVector<int32_t>& vPlaces);

    int32_t m_bStock = 0;
    cVector<int32_t> m_vStockFlags;
    cVector<cSavedCharaStatus> m_vStock;
    int32_t m_nMapX = 0;
    int32_t m_nMapY = 0;
    // The world-map page the current stage was entered through; set before use, never stored.
    const cWorldEventPage* m_lpEntryPage = nullptr;
    cVector<int32_t> m_vWorldClear;
    int32_t m_nGameOvers = 0;
    cVector<int32_t> m_vCommonVars = cVector<int32_t>(kCommonVarCount, 0);
    std::string m_strWorldPath;
    std::string m_strResultKey;
    int32_t m_bVarSet = 0;
    int32_t m_nVarSetNo = 0;
    int32_t m_nVarSetValue = 0;
    int32_t m_nWorldNo = 0;
    int32_t m_nStageNo = 0;
    int32_t m_nStartLives = 0;
    int32_t m_nLives = 0;
    int32_t m_nScore = 0;
    int32_t m_nWorldScore = 0;
    int32_t m_nTotalScore = 0;
    int32_t m_nSumRestTime = 0;
    int32_t m_nSumClearTime = 0;
    int32_t m_nSumRestHp = 0;
    int32_t m_nSumRestSp = 0;
    int32_t m_bMultiStage = 0;
    int32_t m_nBgm = 0;
    int32_t m_bBgmLoop = 0;
    int32_t m_nMapDir = 0;
    int32_t m_bMapReturn = 0;
    int32_t m_nPrevMapX = 0;
    int32_t m_nPrevMapY = 0;
    cVector<cStageResult> m_vResults;
    int32_t m_nOpenStages = 0;
    cVector<cChallengeStage> m_vChallenge;
    cVector<int32_t> m_vVarsAtStart;
    int32_t m_nLivesAtStart = 0;
    int32_t m_nWorldScoreAtStart = 0;
    int32_t m_nSlot = -1;
    int32_t m_bAutoSave = 0;
    SYSTEMTIME m_stSaved = {};
    std::string m_strRankName;
    int32_t m_bRankView = 0;
    int32_t m_nRankKind = 0;
    int32_t m_bNextStart = 0;
    int32_t m_nNextStartX = 0;
    int32_t m_nNextStartY = 0;
    int32_t m_nNextStartDir = 0;

private:
    // Reads the layout into this record and converts older files; the caller keeps the old record
    // on failure.
    int LoadParts(cDataFile& file);
    // The vectors grown to at least their new-game sizes.
    void GrowVectors();
    // The 4 stored bytes of the entry page: written 0, ignored when read.
    int32_t m_nEntryPageStored = 0;
};

// One header of the slot list: used, and the time of the last save (not stored).
class cStorySlotInfo : public cSerialObj
{
public:
    cStorySlotInfo();
    void RegisterMembers(uint32_t nVersion) override;

    int32_t m_bUsed = 0;
    SYSTEMTIME m_stSaved = {};
};

typedef cVector<cStorySlotInfo> cStorySlotList;

// nTotal + nAdd, held at the ends of int32: a score, sum or total of a long play stops at its
// highest value instead of wrapping below 0.
void AddToTotal(int32_t& nTotal, int64_t nAdd);
// With bVarSet, the common-variable setting "_cNNN_value" joins the key before its final point
// (world paths and result keys end in one); without, the key is unchanged.
void AppendVarKey(std::string& key, int bVarSet, int nVarNo, int nValue);
// The path of slot i (0..98): user_data\story\Story01.dat .. Story99.dat; lpOut holds 260 bytes.
void MakeStorySavePath(char* lpOut, int nSlot);
// The challenge file.
extern const char* const kChallengeSavePath;
// Marks every slot of the list used or not from its file and takes its save time; a file that
// is missing, does not load or is not SlotAllowed is an empty slot (the report log says why). The
// files are read to show (UserFileRead::ToShow): a story's next save of its slot replaces only what
// the story read there or the game wrote there, whatever the list found.
void ReadStorySlots(cStorySlotList& list);
// The slot list as the menus show it: a window of 320 x 16 rows at (x, y) in Font16's frame, a
// line of colour 240 under every row but the last, and for each row the slot number (first + row
// + 1) and, for a used slot, its save time. Rows past the end of the list stay empty.
void DrawStorySlots(DDSURFACEDATA* lpSurface, int x, int y, const cStorySlotList& list, int nFirst, int nRows);
