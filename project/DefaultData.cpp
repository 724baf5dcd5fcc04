#include "project/DefaultData.h"

#include <shellapi.h>

#include <cstring>
#include <string>

#include "common/DataFile.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "project/DataPaths.h"
#include "project/LoadFailure.h"

const char kCopyFailedText[] =
    "「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。";

namespace {

enum class Entry
{
    Missing,
    Folder,
    File,
};

// What the path names; the path is given without its trailing backslash.
Entry Inspect(const std::string& path)
{
    const DWORD attr = GetFileAttributesA(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES)
        return Entry::Missing;
    return (attr & FILE_ATTRIBUTE_DIRECTORY) ? Entry::Folder : Entry::File;
}

std::string WithoutTrailingSlash(const char* lpPath)
{
    std::string path = lpPath;
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    return path;
}

// The full path of a relative folder, without its trailing backslash, followed by the two NULs that
// the shell's file operation expects; empty when the path cannot be made absolute.
std::string ShellPathList(const std::string& path)
{
    std::string list = path;
    if (!MakeAbsolutePathInPlace(list))
        return std::string();
    list = WithoutTrailingSlash(list.c_str());
    list.push_back('\0');
    list.push_back('\0');
    return list;
}

// Runs one shell file operation without any window: no confirmation, no progress, no error box.
bool RunFileOperation(UINT wFunc, const std::string& from, const std::string& to, FILEOP_FLAGS extra)
{
    SHFILEOPSTRUCTA op;
    std::memset(&op, 0, sizeof(op));
    op.wFunc = wFunc;
    op.pFrom = from.c_str();
    op.pTo = to.empty() ? nullptr : to.c_str();
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR | extra;
    return SHFileOperationA(&op) == 0 && !op.fAnyOperationsAborted;
}

// True when every file and folder below the source folder exists below the target folder, each
// file with the same size. The shell's copy can report success for a tree it copied in part.
bool IsCompleteCopy(const std::string& source, const std::string& target)
{
    WIN32_FIND_DATAA find;
    HANDLE hFind = FindFirstFileA((source + "\\*").c_str(), &find);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    bool bComplete = true;
    do {
        const std::string name = find.cFileName;
        if (name == "." || name == "..")
            continue;
        const std::string from = source + "\\" + name;
        const std::string to = target + "\\" + name;
        if (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            bComplete = Inspect(to) == Entry::Folder && IsCompleteCopy(from, to);
            continue;
        }
        WIN32_FILE_ATTRIBUTE_DATA copy;
        bComplete = GetFileAttributesExA(to.c_str(), GetFileExInfoStandard, &copy) &&
                    !(copy.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    copy.nFileSizeHigh == find.nFileSizeHigh && copy.nFileSizeLow == find.nFileSizeLow;
    } while (bComplete && FindNextFileA(hFind, &find));
    FindClose(hFind);
    return bComplete;
}

// The project folder (the current folder) as the boxes name it.
std::string ProjectFolder()
{
    char szFolder[MAX_PATH] = "";
    const DWORD n = GetCurrentDirectoryA(sizeof(szFolder), szFolder);
    return n > 0 && n < sizeof(szFolder) ? std::string(szFolder) : std::string(".");
}

// Tells a folder that cannot become a project, by its path, and what stands in the way.
void TellUnusableFolder(const std::string& text, bool* lpTold)
{
    ReportProjectError(text.c_str());
    if (lpTold)
        *lpTold = true;
}

} // namespace

int CreateDefaultData(HWND hOwner, bool* lpTold)
{
    if (lpTold)
        *lpTold = false;
    const std::string data = WithoutTrailingSlash(g_PathTable[kPathData]);
    const std::string templ = WithoutTrailingSlash(g_PathTable[kPathDefault]);

    switch (Inspect(data)) {
    case Entry::Folder:
        return 1;
    case Entry::File:
        // A file in the folder's place is the user's; it is neither replaced nor removed.
        TellUnusableFolder("「data」という名前のファイルがあるため、「data」フォルダを作成できません！\n" +
                               ProjectFolder(),
                           lpTold);
        return 0;
    case Entry::Missing:
        break;
    }
    // A folder without a project and without a template to make one from: the programs cannot start
    // there, which the user learns with the folder's path.
    if (Inspect(templ) != Entry::Folder) {
        TellUnusableFolder(ProjectFolder() + " に「data」フォルダも「default」フォルダもありません！\n"
                                             "プロジェクトのフォルダで起動して下さい。",
                           lpTold);
        return 0;
    }

    if (MsgBox(hOwner, "データが存在しません！デフォルトデータを作成しますか？\n",
               "デフォルトデータ作成の確認", MB_YESNO) != IDYES)
        return 0;

    // The copy is made aside and takes the folder's name in one step once it is complete, so that
    // a program killed while it copies leaves no part of a project under "data" (what it left
    // aside is removed by the next try).
    const std::string aside = AsidePathOf(data);
    const std::string from = ShellPathList(templ);
    const std::string to = ShellPathList(aside);
    const std::string failed = std::string(kCopyFailedText) + "\n" + ProjectFolder();
    if (from.empty() || to.empty()) {
        TellUnusableFolder(failed, lpTold);
        return 0;
    }
    if (Inspect(aside) != Entry::Missing)
        RunFileOperation(FO_DELETE, to, std::string(), 0);
    if (RunFileOperation(FO_COPY, from, to, FOF_MULTIDESTFILES) && Inspect(aside) == Entry::Folder &&
        IsCompleteCopy(templ, aside) && WriteStepPasses(WriteStep::AsideWritten, data.c_str()) &&
        MoveFileA(aside.c_str(), data.c_str())) {
        WriteStepPasses(WriteStep::Replaced, data.c_str());
        return 1;
    }

    if (Inspect(aside) != Entry::Missing)
        RunFileOperation(FO_DELETE, to, std::string(), 0);
    TellUnusableFolder(failed, lpTold);
    return 0;
}
