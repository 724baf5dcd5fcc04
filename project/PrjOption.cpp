/*
 * Keeps the editor's project options and converts their file from older data versions. The
 * constructor fills in defaults; a load then runs LoadInPlace on a copy, which reads the
 * registered members, the default records and the inherit flag vectors, and finally brings flags
 * of older group lists to the current one. RegisterMembers and LoadInPlace both depend on the
 * file's version, and Save writes the parts in the order in which LoadInPlace expects them. The
 * free functions at the end apply this to the global g_PrjOption and its path.
 */
#include "project/PrjOption.h"

#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/Inherit.h"
#include "project/LoadFailure.h"
#include "project/VectorFile.h"
#include "project/WndPlacement.h"

const std::string g_OverwritePolicyNames[4] = {
    "旧バージョンのステージファイルを「old_ver」フォルダへ移動",
    "旧バージョンのステージファイルをそのまま残す",
    "旧バージョンのステージファイルを削除",
    "",
};

namespace {

// Indexed by kind, so the order must follow kBlock, kChara, kItem.
const int kGroupCounts[cPrjOption::kKindCount] = {kBlockGroupCount, kCharaGroupCount, kItemGroupCount};

// Window placements of the editor that project option files of versions 71 to 129 hold; read
// and dropped.
constexpr int kDroppedPlacements = 11;

}

cPrjOption::cPrjOption()
{
    SetDefaults();
}

// The order of the calls is the order in the file, so a new member needs its own version test and
// must not disturb the others. Numbers and texts are stored as separate runs. A version 60 file
// has 8 numbers (1 dropped, 3 + 3 sources, 1 switch) and 4 texts; from version 142 on there are 11
// numbers and 1 text.
void cPrjOption::RegisterMembers(uint32_t v)
{
    ClearRegistrations();
    if (v < 130)
        Add(m_nDropped);
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (v >= 51)
            Add(m_nInheritSrc[kForStagePalette][kind]);
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (v >= 70)
            Add(m_nInheritSrc[kForCommonPlaced][kind]);
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        if (v >= 51)
            Add(m_nInheritSrc[kForStagePlaced][kind]);
    }
    Add(m_bAutoGamePath);
    if (v >= 142)
        Add(m_nOldStagePolicy);
    if (v < 130) {
        // All three dropped texts share one target, as their values are not used here; they are
        // registered so that the game path after them is matched with the fourth text.
        AddString(&g_ObsoleteStr);
        AddString(&g_ObsoleteStr);
        AddString(&g_ObsoleteStr);
    }
    Add(m_strGamePath);
}

void cPrjOption::SetDefaults()
{
    Clear();
    m_DefBlock = cEdBlock();
    m_DefChara = cEdChara();
    m_DefItem = cEdItem();
    m_DefBlock.m_sGraphicNo = 1;
    m_DefChara.m_sGraphicNo = 1;
    m_DefItem.m_sGraphicNo = 1;
    // Indexed by target: new stage palette entries inherit from nothing, placed records from the
    // palette they came from.
    const int nSources[kForCount] = {kInheritNone, kInheritCommon, kInheritStage};
    for (int f = 0; f < kForCount; ++f) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            m_nInheritSrc[f][kind] = nSources[f];
            // Stage palette entries start with every group off, placed records with every group
            // on; the loop below then switches single groups off.
            m_vInheritFlags[f][kind].assign(kGroupCounts[kind], f == kForStagePalette ? 0 : 1);
        }
    }
    // Placed records keep their own conditions, facing, group and held item.
    for (int f = kForCommonPlaced; f <= kForStagePlaced; ++f) {
        m_vInheritFlags[f][kBlock][1] = 0;
        // These are positions in the current group list. A group inserted before one of them
        // shifts it, so the numbers here must move along with the conversion steps in LoadInPlace.
        for (int nGroup : {4, 5, 33, 35})
            m_vInheritFlags[f][kChara][nGroup] = 0;
        m_vInheritFlags[f][kItem][1] = 0;
    }
    m_bAutoGamePath = 1;
    m_strGamePath.clear();
    m_nOldStagePolicy = kOldStagesDelete;
}

int cPrjOption::Load(cDataFile& file)
{
    return LoadAllOrNothing(*this, file, &cPrjOption::LoadInPlace);
}

int cPrjOption::LoadInPlace(cDataFile& file)
{
    if (!cSerialObj::Load(file))
        return 0;
    // Taken after the base load, which reads the version at the start of the file.
    const uint32_t v = g_FileDataVersion;
    if (v >= 120 && (!m_DefBlock.Load(file) || !m_DefChara.Load(file) || !m_DefItem.Load(file)))
        return 0;
    // The placements lie between the default records and the flags, so they have to be read
    // through for the flag vectors to start at the right byte.
    if (v >= 71 && v < 130) {
        for (int i = 0; i < kDroppedPlacements; ++i) {
            cWndPlacementRec placement;
            if (!placement.Load(file))
                return 0;
        }
    }
    // First version that stores the flags, by target. Sources for the stage targets are registered
    // only from 51, so a version 50 file brings flags but leaves those sources as they were.
    const uint32_t kFlagsFrom[kForCount] = {50, 70, 50};
    for (int f = 0; f < kForCount; ++f) {
        if (v < kFlagsFrom[f])
            continue;
        for (int kind = 0; kind < kKindCount; ++kind) {
            if (!ReadFlagVector(m_vInheritFlags[f][kind], file)) {
                file.Fail();
                return 0;
            }
        }
    }

    if (v < kDataVersion) {
        // The value a group added later gets: stage palette entries do not inherit it, placed
        // records do.
        // Vectors that the file does not hold keep the current form of a new record.
        auto insertAll = [this, &kFlagsFrom, v](int kind, std::size_t nAt) {
            for (int f = 0; f < kForCount; ++f)
                if (v >= kFlagsFrom[f])
                    InsertInheritFlag(m_vInheritFlags[f][kind], kGroupCounts[kind], nAt,
                                  f == kForStagePalette ? 0 : 1);
        };
        // Groups missing at the end get 0 for all three targets, unlike insertAll, which gives
        // placed records 1.
        if (v < 81) {
            for (int f = 0; f < kForCount; ++f)
                if (v >= kFlagsFrom[f])
                    m_vInheritFlags[f][kChara].resize(kCharaGroupCount, 0);
        }
        // The steps must run from the oldest version to the newest, since each index refers to the
        // group list as the earlier steps left it. A version 180 file gets a character group at 24
        // and then one at 21, which pushes the first to 25.
        if (v < 88) {
            insertAll(kBlock, 5);
            insertAll(kChara, 14);
            insertAll(kItem, 7);
        }
        if (v < 92) {
            for (int f = 0; f < kForCount; ++f)
                if (v >= kFlagsFrom[f])
                    m_vInheritFlags[f][kBlock].resize(kBlockGroupCount, 0);
        }
        if (v < 105)
            insertAll(kChara, 3);
        // Such files do not store the policy, so they get the move policy and not the delete
        // policy that SetDefaults chooses for new options.
        if (v < 142)
            m_nOldStagePolicy = kOldStagesMove;
        if (v < 168)
            insertAll(kChara, 27);
        if (v < 201)
            insertAll(kChara, 24);
        if (v < 210)
            insertAll(kChara, 21);
    }
    // The default records never inherit.
    m_DefBlock.m_bbInherit.assign(m_DefBlock.m_bbInherit.size(), 0);
    // Assigning with the vector's own size clears the flags but keeps their count.
    m_DefChara.m_bbInherit.assign(m_DefChara.m_bbInherit.size(), 0);
    m_DefItem.m_bbInherit.assign(m_DefItem.m_bbInherit.size(), 0);
    return 1;
}

// Needs no version tests, because only the current layout is written: no window placements, and
// all nine flag vectors. The first part that fails ends the save with 0.
int cPrjOption::Save(cDataFile& file)
{
    if (!cSerialObj::Save(file) || !m_DefBlock.Save(file) || !m_DefChara.Save(file) || !m_DefItem.Save(file))
        return 0;
    for (int f = 0; f < kForCount; ++f) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            if (!WriteFlagVector(m_vInheritFlags[f][kind], file))
                return 0;
        }
    }
    return 1;
}

int LoadPrjOptionFile()
{
    const char* lpPath = g_PathTable[kPathPrjOption];
    if (!g_PrjOption.LoadFromPath(lpPath)) {
        ReportLoadFailure(lpPath);
        return 0;
    }
    return 1;
}

int SavePrjOptionFile()
{
    return g_PrjOption.SaveToPath(g_PathTable[kPathPrjOption]);
}

int SavePrjOptionFileIfChanged()
{
    return SaveToPathIfChanged(g_PrjOption, g_PathTable[kPathPrjOption]);
}
