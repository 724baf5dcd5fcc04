#include "editor/app/stage/StageFiles.h"

#include <windows.h>

#include "common/DataFile.h"
#include "common/HeldFiles.h"
#include "common/Log.h"
#include "common/Path.h"
#include "common/StrUtil.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "project/StageLoad.h"

namespace {
std::string FileNameOf(const std::string& path)
{
    std::string name = path;
    StripToFileNameInPlace(name);
    return name;
}

// The path made absolute and without its extension, for comparing two names of one stage.
std::string StageStem(const std::string& path)
{
    std::string full = path;
    MakeAbsolutePathInPlace(full);
    RemoveExtensionInPlace(full);
    return full;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::string fullA = a;
    std::string fullB = b;
    MakeAbsolutePathInPlace(fullA);
    MakeAbsolutePathInPlace(fullB);
    return lstrcmpiA(fullA.c_str(), fullB.c_str()) == 0;
}
} // namespace

std::string StageSaveExtension()
{
    std::string ext;
    StrFormat(ext, "%s_%u", g_ExtStage, static_cast<unsigned>(g_DataVersion));
    return ext;
}

std::string PathExtension(const std::string& path)
{
    const std::string::size_type nDot = path.rfind('.');
    return nDot == std::string::npos ? std::string() : path.substr(nDot + 1);
}

std::string ProposedStageName(const std::string& path, int bOverwrite)
{
    if (path.empty() || bOverwrite != 1)
        return std::string();
    char out[MAX_PATH] = "";
    if (!ChangeExtension(out, path.c_str(), StageSaveExtension().c_str()))
        return path;
    return out;
}

bool OverwriteStageFile(const std::string& path)
{
    // A read-only file is not replaced, and nothing is copied for it.
    if (!MayReplaceFile(path.c_str()))
        return false;
    // The file stays under its name throughout: the new one replaces it in one step. The copy serves
    // the repair of a file found damaged all the same (CheckAndRecoverFile); a stale copy of an
    // earlier save must not survive beside it, as that repair would put it over newer data.
    const std::string backup = StageBackupPath(path);
    const bool bCopied = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
                         CopyFileReplacing(path.c_str(), backup.c_str());
    if (!bCopied)
        DeleteFileA(backup.c_str());
    const bool bWritten = g_Stage.SaveToPath(path.c_str()) != 0;
    // Written or not, the name holds a whole file now: the copy has served.
    if (bCopied && !DeleteFileA(backup.c_str()))
        WriteErrorLog("バックアップファイルの削除に失敗しました！");
    return bWritten;
}

std::string ApplyOldStagePolicy(const std::string& oldPath, const std::string& newPath, int nPolicy)
{
    if (oldPath.empty() || SameFile(oldPath, newPath))
        return std::string();
    if (lstrcmpiA(StageStem(oldPath).c_str(), StageStem(newPath).c_str()) != 0)
        return std::string();
    switch (nPolicy) {
    case cPrjOption::kOldStagesMove: {
        CreateDirectoryA(g_PathTable[kPathOldStages], nullptr);
        const std::string target = std::string(g_PathTable[kPathOldStages]) + FileNameOf(oldPath);
        return MoveFileReplacing(oldPath.c_str(), target.c_str()) ? std::string() : target;
    }
    case cPrjOption::kOldStagesDelete:
        // A read-only file is kept, as no writer replaces one, and so is one that another program
        // changed since the editor read or wrote it: that change was never the editor's to drop
        // (moved, it is kept in old_ver).
        if (MayReplaceFile(oldPath.c_str()) && !HeldFileChangedOnDisk(oldPath.c_str()))
            DeleteFileA(oldPath.c_str());
        return std::string();
    default:
        return std::string();
    }
}
