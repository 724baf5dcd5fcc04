#pragma once
// cStage: one stage: its settings, its stage palette, the three placement grids of blocks,
// characters and items, its background layers, the names of its 1000 stage variables and the
// items of its ranking. g_Stage holds the stage being edited or played.
//
// Stage file (little-endian), in file order:
//   u32 data version of the writer (890)
//   u32 P, the registered plain members in registration order (98 at 890: 92 i32, 6 doubles;
//     older files hold fewer, see RegisterMembers), u32 S = 1 and the stage name
//   u32 N + N i32               ranking items
//   5 cStageSection records     automatic vanishing
//   block, character and item lists of the stage palette (u32 N + N records each)
//   placed blocks:     u32 N, then N x {u32 cell index, cEdBlock}
//   placed characters: u32 N, then N x {u32 cell index, cEdChara}
//   placed items:      u32 N, then N x {u32 cell index, cEdItem}
//   u32 N + N cStageBackLayer   background layers
//   u32 N + N cVarName          stage variable names (entry n names stage variable n, VarNameEntry)
//   u32 123456789               end mark (files of data version 172 and below end without it)
// The cell index of a placed record is (y << m_nPitchShift) + x; every placed record also carries
// its own column and row. Older files are converted in Load, one step per version threshold.
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "common/Vector.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Item.h"
#include "project/VarName.h"

// The u32 that ends every stage file of data version 173 and above.
constexpr uint32_t kStageEndMark = 123456789;
// The largest stage width and height in blocks (the editor's limit); a file beyond it is damaged.
constexpr int kMaxStageSize = 512;
// Stage variables per stage.
constexpr int kStageVarCount = 1000;

// Automatic vanishing of one kind of object: off-screen distances beyond which it vanishes.
class cStageSection : public cSerialObj
{
public:
    enum
    {
        kLeft = 0,
        kRight = 1,
        kTop = 2,
        kBottom = 3,
    };
    cStageSection();
    void RegisterMembers(uint32_t nVersion) override;

    int32_t m_bOn[4] = {};   // left (always), right, top, bottom (from 125)
    int32_t m_nDist[4] = {}; // blocks, 0 to 99
};

// One background layer.
class cStageBackLayer : public cSerialObj
{
public:
    // Shown from the start, colour 16, both scroll rates 0.1.
    cStageBackLayer();
    void RegisterMembers(uint32_t nVersion) override;
    // The defaults of a new layer (those of the constructor).
    void SetDefaults();

    int32_t m_bShowAtStart = 0;   // (62)
    int32_t m_bColorFill = 0;
    int32_t m_nColor = 0;         // 16 to 207
    int32_t m_bFront = 0;
    double m_dScrollX = 0;        // (61) 1.00 moves with the player character
    double m_dScrollY = 0;        // (61)
    int32_t m_bAutoX = 0;         // (61)
    int32_t m_bAutoY = 0;         // (61)
    double m_dAutoSpeedX = 0;     // (876)
    double m_dAutoSpeedY = 0;     // (876)
    std::string m_strPicture;
    double m_dAutoOffsetX = 0;    // (62) dot
    double m_dAutoOffsetY = 0;    // (62)

private:
    int32_t m_nDropped[2] = {};
};

class cStage : public cSerialObj
{
public:
    enum
    {
        kVanishEnemy = 0,
        kVanishEnemyBlock = 1,
        kVanishItem = 2,
        kVanishHeroShot = 3,
        kVanishEnemyShot = 4,
        kVanishCount = 5,
    };
    static constexpr int kRankItemCount = 5;

    // Every member constructed, then ResetToDefault.
    cStage();

    void RegisterMembers(uint32_t nVersion) override;
    // Reads a whole stage after the stage defaults were set, converts older data and validates.
    // 0 when the file is damaged: a size outside 1 to kMaxStageSize, a cell index outside its
    // grid, a count the file cannot hold or a cut record; the file is then marked failed and the
    // stage keeps everything it held before the load.
    int Load(cDataFile& file) override;
    // Validates, then writes the stage file with the occupied cells inside the stage.
    int Save(cDataFile& file) override;

    // The stage defaults: 20 x 15 empty blocks, one default record in each palette list, 1000
    // empty variable names.
    void ResetToDefault();
    // Scroll limits inside the stage, a hit-test level outside 1 to 19 set to 10 and a gravity that
    // is not a positive number set to 0.4, derived level values, BGM index, palette minimums, then
    // every palette entry and grid record with its secondary check.
    void Validate();
    // Stores the hit-test level and recomputes the derived members.
    void RecalcDerived(int nLevel);
    // The second writer (replays): the layout of Save with the settings (plain part, name, ranking
    // items, sections, background layers, variable names) of lpSettings and the palette and grids
    // of this stage, every cell of every grid written. 0 when a write failed.
    int WriteStageData(cDataFile& file, cStage& settings);

    // Stage palette files (".pltk"): u32 data version, then the block, character and item lists.
    // SavePalette: 1, or 0 when the file cannot be written.
    int SavePalette(const char* lpPath);
    // LoadPalette: replaces the stage palette with the file's lists (carriage returns stripped
    // when bStripCR), gives every list its first two entries and re-applies the inheritance of
    // the placed records that take from the stage palette. 0, with the stage unchanged, when the
    // file cannot be opened, is of a newer version or is damaged.
    int LoadPalette(const char* lpPath, bool bStripCR);

    // Grids and placement.
    // Resizes the grids to W x H, keeping the contents; bShiftX / bShiftY grow or cut the stage on
    // the left / at the top instead of the right / bottom. A player that the new size would drop
    // moves to cell 0. 0, changing nothing, when W or H is outside 1 to kMaxStageSize or the new
    // grids cannot be allocated.
    int SetSize(int nWidth, int nHeight, int bShiftX, int bShiftY);
    int CellIndex(int x, int y) const { return (y << m_nPitchShift) + x; }
    int CellCount() const { return m_nPitch * m_nHeight; }
    // The first player character, rows from the top, columns from the left; false (and -1, -1)
    // when there is none.
    bool FindPlayer(int& x, int& y) const;
    bool HasPlayer() const;
    // Removes every player but the last one in the order of FindPlayer.
    void KeepOnePlayer();
    // Places a character with the player rules: only one player stays, and a player that another
    // character replaces moves to the first empty cell (cell 0 when there is none). An index
    // outside the grid changes nothing.
    void PlaceChara(int nCell, const cEdChara& chara);
    // Validate of every palette entry and grid record; with bSecondary also the secondary checks.
    void ValidateAll(bool bSecondary);

    // Inheritance passes after a common palette entry of a kind changed: the stage palette entries
    // that take from the common palette, then the placed records that take from the common
    // palette, then those that take from the stage palette.
    void ReapplyInheritBlocks();
    void ReapplyInheritCharas();
    void ReapplyInheritItems();
    // After a stage palette entry of a kind changed or a stage palette was loaded: the placed
    // records that take from the stage palette.
    void ReapplyStageInheritBlocks();
    void ReapplyStageInheritCharas();
    void ReapplyStageInheritItems();
    // Every kind's common passes (stage palette entries, then placed records of both sources);
    // with bValidate also ValidateAll with the secondary checks.
    void ReapplyAllInherit(bool bValidate);

    // Copies the settings of another stage (plain part, name, ranking items, sections, background
    // layers and variable names), without palette and grids.
    void CopySettingsFrom(const cStage& src);

    // Registered, in file order (first storing data version in brackets).
    std::string m_strName;
    int32_t m_nWidth = 0;           // blocks, 1 to 512
    int32_t m_nPitch = 0;           // smallest power of two not below the width
    int32_t m_nPitchShift = 0;
    int32_t m_nHeight = 0;
    int32_t m_bScrollLimit[4] = {}; // left, right, top, bottom: the limit applies
    int32_t m_nScrollLimit[4] = {}; // blocks
    int32_t m_nFrameRate = 0;
    int32_t m_bTimeLimit = 0;
    int32_t m_nTimeLimit = 0;
    int32_t m_nWarnTime = 0;
    int32_t m_nScrollKindX = 0;     // 0 follows the hero, 1 auto scroll
    int32_t m_nScrollKindY = 0;
    int32_t m_nAutoSpeedX = 0;
    int32_t m_nAutoSpeedY = 0;
    double m_dGravity = 0;
    int32_t m_nHitLevel = 0;        // 1 to 19
    int32_t m_nShotPrecision = 0;   // 0 to 5
    int32_t m_nBgm = 0;             // database BGM table
    int32_t m_bBgmLoop = 0;         // (166)
    int32_t m_bKeepBgm = 0;         // (199)
    int32_t m_bZOn = 0;
    int32_t m_bStatusFromStock = 0;
    int32_t m_bStatusToStock = 0;
    int32_t m_bStatusWindow = 0;    // (183)
    int32_t m_bNoWaitAfterClear = 0; // (184)
    int32_t m_bShowStageX = 0;
    int32_t m_bShowReady = 0;       // (225)
    int32_t m_bShowClear = 0;
    int32_t m_bShowGameOver = 0;
    int32_t m_nHeroBlockBox[4] = {}; // (200) walking width, height, flying width, height
    int32_t m_nHeroCharaWalk[2] = {};
    int32_t m_nHeroCharaFly[2] = {}; // (155)
    int32_t m_nHeroShotBox[2] = {};
    int32_t m_nHeroItemBox[2] = {};
    int32_t m_nHeroBlockPos[2] = {}; // (200) walking, flying: 0 centre, 1 bottom
    int32_t m_nHeroCharaPos[2] = {}; // (155)
    int32_t m_nHeroBoxShow[4] = {};  // blocks (200), characters, shots, items
    int32_t m_nHeroBoxColor[4] = {}; // blocks (200), characters, shots, items
    int32_t m_nEnemyBlockBox[4] = {}; // (200)
    int32_t m_nEnemyCharaWalk[2] = {};
    int32_t m_nEnemyCharaFly[2] = {}; // (155)
    int32_t m_nEnemyShotBox[2] = {};
    int32_t m_nEnemyBlockPos[2] = {}; // (200)
    int32_t m_nEnemyCharaPos[2] = {}; // (155)
    int32_t m_nItemCharaBox[2] = {};
    int32_t m_nHeroShotCharaBox[2] = {};
    int32_t m_nHeroShotShotBox[2] = {};
    int32_t m_nEnemyShotCharaBox[2] = {};
    int32_t m_nEnemyShotShotBox[2] = {};
    int32_t m_nUndoCount = 0;
    int32_t m_nPixelWidth = 0;
    int32_t m_nPixelHeight = 0;
    int32_t m_nLevelB = 0;          // derived (RecalcDerived)
    double m_dLevelB = 0;
    double m_dLevelB2 = 0;
    double m_dSpeedLimit = 0;
    double m_dGravityStep = 0;
    double m_dSpeedStep = 0;
    int32_t m_nLevelB8 = 0;
    int32_t m_bNoDamageOffScreen = 0;
    int32_t m_nHeroSamePause = 0;   // 1/60 s
    int32_t m_nHeroDamagePause = 0;
    int32_t m_nEnemySamePause = 0;
    int32_t m_nEnemyDamagePause = 0;

    // Not registered: written by Load and Save themselves.
    cVector<int32_t> m_vRankItem;
    cStageSection m_Vanish[kVanishCount];
    cBlockVector m_vPalBlock;
    cCharaVector m_vPalChara;
    cItemVector m_vPalItem;
    cBlockVector m_vBlockGrid;
    cCharaVector m_vCharaGrid;
    cItemVector m_vItemGrid;
    cVector<cStageBackLayer> m_vBackLayer;
    cVector<cVarName> m_vVarName;

    // Run time, never stored.
    std::string m_strLoadPath;      // the stage file being loaded
    int m_bLoaded = 0;              // the last threaded load succeeded
    int m_nWheelDir = 0;            // the editor's mouse-wheel scroll direction
    int m_nLevelB6 = 0;             // 6 x the derived level value

private:
    // The load into a stage whose previous contents were put aside in replaced; once the load has
    // succeeded, the grids of replaced are freed.
    int LoadParts(cDataFile& file, cStage& replaced);
    void EnsurePaletteMinimums();
    // The parts of Validate, in its order: the settings (scroll limits, level, gravity, BGM),
    // then, after the palette minimums, every palette entry and, with bGrids, every grid record,
    // each with its secondary checks.
    void ValidateSettings();
    void ValidateRecords(bool bGrids);
    int SaveGrids(cDataFile& file);
};

// The pitch (smallest power of two not below the width) and its shift.
void CalcPitch(int32_t& nPitch, int32_t& nShift, int nWidth);
