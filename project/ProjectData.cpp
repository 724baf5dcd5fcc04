/*
 * Runs the load, the save and the change tracking of all project files as one operation over the
 * global records. The editor's sequence is to take the stamps, load, and then pass those stamps to
 * NoteProjectFilesHeld. The load stops at the first failure, while the save goes on and collects
 * the paths that failed. A new project file has to be added to all four public functions, or it
 * would be loaded without being saved or tracked.
 */
#include "project/ProjectData.h"

#include <string>

#include "common/SerialObj.h"
#include "project/CommonPalette.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/SystemData.h"
#include "project/VarName.h"
#include "project/WorldMap.h"

namespace {

int LoadGValInfoFile()
{
    const char* lpPath = g_PathTable[kPathGValInfo];
    if (!LoadGValInfo(g_GValInfo, lpPath)) {
        ReportLoadFailure(lpPath);
        return 0;
    }
    return 1;
}

// Notes a file that was not written.
int Saved(int bSaved, const char* lpPath, std::vector<std::string>* lpFailedPaths)
{
    // Callers that only want the result pass no list.
    if (!bSaved && lpFailedPaths)
        lpFailedPaths->push_back(lpPath);
    return bSaved;
}

} // namespace

int LoadProjectData()
{
    // The database comes first: System data checks its music against it, the palette records and
    // the project options' default records their references.
    return LoadDatabaseAndSystemData() && LoadCommonPaletteFile() && LoadWorldMapFile() && LoadPrjOptionFile() &&
           LoadGValInfoFile();
}

ProjectFileStamps StampProjectFiles()
{
    ProjectFileStamps stamps;
    for (int nTable = 0; nTable < kDbTableCount; ++nTable) {
        const char* lpPath = DbDataPath(static_cast<DbTableId>(nTable));
        stamps[lpPath] = FileStamp::Of(lpPath);
    }
    // The database tables are covered by the loop above; these are the remaining single files.
    for (const int nPath : {kPathSystem, kPathCommonPalette, kPathWorldMap, kPathPrjOption, kPathGValInfo})
        stamps[g_PathTable[nPath]] = FileStamp::Of(g_PathTable[nPath]);
    return stamps;
}

void NoteProjectFilesHeld(const ProjectFileStamps& read)
{
    // Prefers the stamp from before the load. Looking up the current stamp for a file that has one
    // would hide a change made on disk during the load.
    const auto stampOf = [&read](const char* lpPath) {
        const auto it = read.find(lpPath);
        return it == read.end() ? FileStamp::Of(lpPath) : it->second;
    };
    g_Database.NoteFilesHeld(stampOf);
    NoteHeldRecord(g_SystemData, g_PathTable[kPathSystem], stampOf(g_PathTable[kPathSystem]));
    NoteHeldRecord(g_CommonPalette, g_PathTable[kPathCommonPalette], stampOf(g_PathTable[kPathCommonPalette]));
    NoteHeldRecord(g_WorldMap, g_PathTable[kPathWorldMap], stampOf(g_PathTable[kPathWorldMap]));
    NoteHeldRecord(g_PrjOption, g_PathTable[kPathPrjOption], stampOf(g_PathTable[kPathPrjOption]));
    NoteHeldRecord(g_GValInfo, g_PathTable[kPathGValInfo], stampOf(g_PathTable[kPathGValInfo]));
}

int SaveProjectData(std::vector<std::string>* lpFailedPaths)
{
    int bAll = g_Database.Save(lpFailedPaths);
    // The &= makes each save run even after an earlier one failed, which && would prevent. It
    // works on bits, so each save must return exactly 1 for success: a result of 2 would turn bAll
    // into 0.
    bAll &= Saved(g_SystemData.SaveToPath(g_PathTable[kPathSystem]), g_PathTable[kPathSystem], lpFailedPaths);
    bAll &= Saved(SaveCommonPaletteFile(), g_PathTable[kPathCommonPalette], lpFailedPaths);
    bAll &= Saved(SaveWorldMapFile(), g_PathTable[kPathWorldMap], lpFailedPaths);
    bAll &= Saved(SavePrjOptionFile(), g_PathTable[kPathPrjOption], lpFailedPaths);
    bAll &= Saved(SaveGValInfo(g_GValInfo, g_PathTable[kPathGValInfo]), g_PathTable[kPathGValInfo], lpFailedPaths);
    return bAll;
}
