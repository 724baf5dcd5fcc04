#include "project/StageLoad.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/StrUtil.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"

namespace {

StageLoadProgram s_Program = StageLoadProgram::Editor;

// The project's stage folder.
const char kStageFolder[] = "data\\stgk\\";

// The folder of the path (its separator kept), made absolute.
std::string AbsoluteFolderOf(const std::string& path)
{
    std::string folder = path;
    MakeAbsolutePathInPlace(folder);
    StripFileNameInPlace(folder);
    return folder;
}

// 32-bit FNV-1a of a folder as the project keeps it: relative to the project folder when it lies
// inside, with ASCII letters in lower case (the system compares names without case; the bytes of a
// double-byte character stay).
std::uint32_t FolderHash(const std::string& absolute)
{
    std::string folder = absolute;
    if (!MakeProjectPathInPlace(folder) || folder.compare(0, 3, "..\\") == 0)
        folder = absolute;
    std::uint32_t nHash = 2166136261u;
    for (std::size_t i = 0; i < folder.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(folder[i]);
        if (IsDbcsPair(folder.c_str() + i)) {
            nHash = (nHash ^ c) * 16777619u;
            c = static_cast<unsigned char>(folder[++i]);
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<unsigned char>(c - 'A' + 'a');
        }
        nHash = (nHash ^ c) * 16777619u;
    }
    return nHash;
}

// Whether the stage lies in the project's stage folder.
bool InStageFolder(const std::string& stage)
{
    return lstrcmpiA(AbsoluteFolderOf(stage).c_str(), AbsoluteFolderOf(kStageFolder).c_str()) == 0;
}

// The safety copy an older editor may have left of a stage outside the stage folder (it named every
// copy by the file name alone); empty where that name is not this stage's: for a stage in the stage
// folder (the name is its own already) and where a stage of that file name lies in the stage folder,
// whose copy the name is now.
std::string OlderEditorsCopyOf(const std::string& stage)
{
    if (InStageFolder(stage))
        return std::string();
    std::string name = stage;
    StripToFileNameInPlace(name);
    if (GetFileAttributesA((std::string(kStageFolder) + name).c_str()) != INVALID_FILE_ATTRIBUTES)
        return std::string();
    return std::string(g_PathTable[kPathWork]) + name;
}

// Whether a whole stage file lies at the path (one cut by a copy that was killed does not count).
bool IsWholeCopy(const std::string& path)
{
    const DWORD nAttr = GetFileAttributesA(path.c_str());
    return nAttr != INVALID_FILE_ATTRIBUTES && !(nAttr & FILE_ATTRIBUTE_DIRECTORY) && StageFileIsWhole(path.c_str());
}

// First data version whose stage files are tested for their end mark.
constexpr uint32_t kFirstMarkedVersion = 174;

// The u32 at the end of a file; false when it cannot be read.
bool ReadLastU32(const char* lpPath, uint32_t& nValue)
{
    std::FILE* fp = std::fopen(lpPath, "rb");
    if (!fp)
        return false;
    unsigned char b[4];
    const bool bOk = std::fseek(fp, -4, SEEK_END) == 0 && std::fread(b, 1, 4, fp) == 4;
    std::fclose(fp);
    if (bOk)
        nValue = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return bOk;
}

// The path of a stage's newest numbered file, or "" when there is none.
std::string NewestStageFile(const char* lpPath)
{
    char found[MAX_PATH];
    if (!FindLatestNumbered(found, StageBaseName(lpPath).c_str(), g_ExtStage))
        return std::string();
    return found;
}

unsigned __stdcall StageLoadBody(void* lpArg)
{
    const std::string* lpPath = static_cast<const std::string*>(lpArg);
    g_Stage.m_bLoaded = g_Stage.LoadFromPath(lpPath->c_str()) ? 1 : 0;
    return 0;
}

}

std::string StageBaseName(const char* lpPath)
{
    std::string base = lpPath ? lpPath : "";
    const std::size_t nName = base.find_last_of('\\');
    if (base.find('.', nName == std::string::npos ? 0 : nName) == std::string::npos)
        base = base + "." + g_ExtStage;
    return base;
}

void SetStageLoadProgram(StageLoadProgram program)
{
    s_Program = program;
}

StageLoadProgram GetStageLoadProgram()
{
    return s_Program;
}

std::string StrMid(const std::string& text, int nStart, int nCount)
{
    const bool bRest = nCount == -1;
    if (nStart < 0) {
        if (!bRest)
            nCount += nStart;
        nStart = 0;
    }
    const int nSize = static_cast<int>(text.size());
    if (nStart >= nSize || (!bRest && nCount <= 0))
        return std::string();
    if (bRest || nCount > nSize - nStart)
        return text.substr(static_cast<std::size_t>(nStart));
    return text.substr(static_cast<std::size_t>(nStart), static_cast<std::size_t>(nCount));
}

int StageFileIsWhole(const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile) {
        // A missing file or one of a newer version is the loader's to tell; a file whose header is
        // no data file's is damaged.
        const DWORD nAttr = GetFileAttributesA(lpPath);
        return g_TooNewFlag || nAttr == INVALID_FILE_ATTRIBUTES || (nAttr & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
    }
    const uint32_t nVersion = lpFile->Version();
    CloseDataFile(lpFile);
    if (nVersion < kFirstMarkedVersion)
        return 1;
    uint32_t nMark = 0;
    return ReadLastU32(lpPath, nMark) && nMark == kStageEndMark;
}

int CheckStageFileEnd(const char* lpPath)
{
    if (StageFileIsWhole(lpPath))
        return 1;
    ShowError("ステージファイル %s が破損しています！", ShownPath(lpPath).c_str());
    return 0;
}

bool HasPlayerStart(const cStage& stage)
{
    return stage.HasPlayer();
}

std::string StageBackupPath(const std::string& stage)
{
    std::string name = stage;
    StripToFileNameInPlace(name);
    std::string backup = std::string(g_PathTable[kPathWork]) + name;
    if (InStageFolder(stage))
        return backup;
    char szTag[16];
    std::snprintf(szTag, sizeof(szTag), "~%08x", static_cast<unsigned>(FolderHash(AbsoluteFolderOf(stage))));
    return backup + szTag;
}

StageRepair CheckAndRecoverFile(const char* lpPath)
{
    // A file that is gone while its safety copy is left (a save of an older editor, killed after it
    // had moved the file aside) is put back from that copy as a damaged one is.
    const bool bMissing = GetFileAttributesA(lpPath) == INVALID_FILE_ATTRIBUTES;
    if (!bMissing && StageFileIsWhole(lpPath))
        return StageRepair::Whole;
    // Only a whole copy serves (one cut by a save that was killed while it copied does not); one that
    // an older editor left under the file name alone serves where that name is this stage's.
    std::string backup = StageBackupPath(lpPath);
    bool bHaveCopy = IsWholeCopy(backup);
    if (!bHaveCopy) {
        const std::string older = OlderEditorsCopyOf(lpPath);
        if (!older.empty() && IsWholeCopy(older)) {
            backup = older;
            bHaveCopy = true;
        }
    }
    // A copy of the copy replaces the damaged file in one step, so the name never holds less than
    // the damaged file; the damaged file stays when that fails, and the safety copy stays for
    // another try.
    if (bHaveCopy && CopyFileReplacing(backup.c_str(), lpPath)) {
        std::string text;
        StrFormat(text,
                  bMissing ? "ステージファイル %s が見つからないため、安全コピーから復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…"
                           : "破損ファイル %s を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…",
                  ShownPath(lpPath).c_str());
        MsgBoxActive(text.c_str(), "ファイルの復旧", MB_OK | MB_ICONINFORMATION);
        return StageRepair::Repaired;
    }
    return StageRepair::Unrepaired;
}

void TellStageUnrepaired(const char* lpPath)
{
    ShowError("破損ファイル %s を復旧できませんでした！", ShownPath(lpPath).c_str());
}

int LoadStageThreaded(const char* lpPath, bool bPickNewest, cStage* lpReplaySettings)
{
    const bool bGame = s_Program == StageLoadProgram::Game;
    std::string path = lpPath ? lpPath : "";
    if (bPickNewest) {
        const std::string asked = path;
        path = NewestStageFile(path.c_str());
        if (path.empty()) {
            // Named as a stage file is named on the disk, with the version the programs write.
            char szVersion[8];
            std::snprintf(szVersion, sizeof(szVersion), "_%03u", static_cast<unsigned>(kDataVersion));
            const std::string file = StageBaseName(asked.c_str()) + szVersion;
            ShowError("ステージファイル %s の読み込みに失敗しました！\nファイルが見つかりません。",
                      ShownPath(file.c_str()).c_str());
            return 0;
        }
    }
    // The game reads (and names in its boxes) the file relative to the project, as the editor does.
    if (bGame)
        MakeRelativePathInPlace(path);
    StageRepair repair = StageRepair::Whole;
    if (bGame) {
        if (!CheckStageFileEnd(path.c_str()))
            return 0;
    } else {
        repair = CheckAndRecoverFile(path.c_str());
    }

    g_Stage.m_bLoaded = 0;
    g_Stage.m_strLoadPath = path;
    g_WorkerThread.Init();
    if (g_WorkerThread.Start(StageLoadBody, &path)) {
        if (!g_WorkerThread.WaitPumping(bGame)) {
            // The program is ending: give the WM_QUIT back to the caller's loop.
            for (const MSG& msg : g_WorkerThread.Pending()) {
                if (msg.message == WM_QUIT)
                    PostQuitMessage(static_cast<int>(msg.wParam));
            }
            g_WorkerThread.Pending().clear();
            return 0;
        }
        g_WorkerThread.Exit();
    } else {
        // No thread: read on the calling thread instead.
        StageLoadBody(&path);
    }

    if (!g_Stage.m_bLoaded) {
        // One box, with what is wrong with the file (a damaged file that could not be repaired is
        // told here alone).
        ShowError("ステージファイル %s の読み込みに失敗しました！%s", ShownPath(path.c_str()).c_str(),
                  LoadFailureReason(path.c_str()).c_str());
        return 0;
    }
    if (repair == StageRepair::Unrepaired)
        TellStageUnrepaired(path.c_str());
    if (bGame) {
        if (!HasPlayerStart(g_Stage)) {
            ShowErrorText("主人公が配置されていないのでプレイできません！");
            return 0;
        }
        if (lpReplaySettings)
            lpReplaySettings->CopySettingsFrom(g_Stage);
    }
    return 1;
}
