#pragma once
// cPrjOption: the project settings only the editor uses, file data\PrjOption.dat: the default
// records new palette entries start from, the default inheritance of new stage palette entries and
// of newly placed records, how the game program of a test play is found, and what happens to stage
// files of older data versions when a stage is saved over.
//
// File layout for a file of data version v (little-endian):
//   u32 v
//   registered part: u32 P, then i32 members: (v < 130) one dropped value; (v >= 51) the inherit
//     sources of stage palette entries (block, character, item); (v >= 70) those of records placed
//     from the common palette; (v >= 51) those of records placed from the stage palette; find the
//     game automatically; (v >= 142) the policy for older stage files; u32 S, then (v < 130) three
//     dropped strings and the game program path
//   (v >= 120) the default block, character and item records
//   (71 <= v < 130) eleven window placements, read and dropped
//   (v >= 50) the inherit flags of stage palette entries (block, character, item), (v >= 70) of
//     records placed from the common palette, (v >= 50) of records placed from the stage palette;
//     each a u32 count and the bytes
// Older files are converted in Load (flag groups added over the versions).
#include <cstdint>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/SerialObj.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Item.h"

class cPrjOption : public cSerialObj
{
public:
    // Which new records a default inheritance is for.
    enum
    {
        kForStagePalette = 0, // new stage palette entries ("ステージ")
        kForCommonPlaced = 1, // records placed from the common palette ("コモン→配置")
        kForStagePlaced = 2,  // records placed from the stage palette ("ステージ→配置")
        kForCount = 3,
    };
    // Kinds, the second index of the inheritance tables.
    enum
    {
        kBlock = 0,
        kChara = 1,
        kItem = 2,
        kKindCount = 3,
    };
    // What a stage save does with stage files of older data versions (g_OverwritePolicyNames).
    enum
    {
        kOldStagesMove = 0,
        kOldStagesKeep = 1,
        kOldStagesDelete = 2,
    };

    cPrjOption();

    void RegisterMembers(uint32_t nVersion) override;
    // All or nothing: 0 when the file is damaged (marked failed), and the options keep every value
    // they held before the load.
    int Load(cDataFile& file) override;
    // Load reads all or nothing (LoadAllOrNothing); this is the load in place that it runs on a
    // copy, for a fresh record that a failure discards anyway (LoadFreshRecord).
    int LoadInPlace(cDataFile& file);
    int Save(cDataFile& file) override;

    void SetDefaults();

    cEdBlock m_DefBlock;
    cEdChara m_DefChara;
    cEdItem m_DefItem;
    // Default inherit sources and flags, indexed [for][kind].
    int32_t m_nInheritSrc[kForCount][kKindCount] = {};
    std::vector<uint8_t> m_vInheritFlags[kForCount][kKindCount];
    int32_t m_bAutoGamePath = 0;
    std::string m_strGamePath;
    int32_t m_nOldStagePolicy = 0;

private:
    int32_t m_nDropped = 0;
};

// The texts of the older-stage-file policies, index = stored value, ended by an empty text.
extern const std::string g_OverwritePolicyNames[4];

// The project load of data\PrjOption.dat into g_PrjOption. 1, or 0 after reporting the failure
// (ReportLoadFailure).
int LoadPrjOptionFile();
// Writes g_PrjOption to data\PrjOption.dat; 0 when it cannot be written.
int SavePrjOptionFile();
// The same, only with a change of the editor's own (SaveToPathIfChanged); 1 when nothing needed
// writing or the file was written.
int SavePrjOptionFileIfChanged();
