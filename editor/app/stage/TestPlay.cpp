#include "editor/app/stage/TestPlay.h"

#include <cstring>
#include <new>

#include "common/FrameTimer.h"
#include "common/MsgBox.h"
#include "common/StrUtil.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"
#include "project/PrjOption.h"
#include "project/Stage.h"

DWORD g_TestPlayStart = 0;

namespace {
ShellExecuteHook s_ShellHook = nullptr;
// The process of the game program that the last test play started; null when none is known.
HANDLE s_hGameProcess = nullptr;
// The wait on that process, which tells the frame window when it has ended.
HANDLE s_hGameWait = nullptr;

// Runs on a thread of the system's pool once the game's process has ended: only tells the frame
// window, whose thread ends the test play.
void CALLBACK TellGameEnded(void* lpFrame, BOOLEAN)
{
    PostMessageA(static_cast<HWND>(lpFrame), kMsgTestPlayGameEnded, 0, 0);
}

const char kGameNotFoundText[] = "ゲームプログラムが見つかりません！";
const char kDoubleStartText[] =
    "二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムとゲームプログラムのバージョンが合っていない可能性があります。";
const char kNoPathText[] = "ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！";
const char kNoPlayerText[] = "プレイヤーが配置されていません！";
const char kSaveNeededText[] = "ステージファイルのパスが無効です！\n1度ステージを保存する必要があります！";
const char kStartFailedText[] = "ゲームプログラムが呼び出せません！";
const char kErrorCaption[] = "エラー";

// Entries of one string-table block.
constexpr int kStringsPerBlock = 16;
const wchar_t kGameMark[] = L"GAME";
} // namespace

ShellExecuteHook SetShellExecuteHook(ShellExecuteHook hook)
{
    ShellExecuteHook previous = s_ShellHook;
    s_ShellHook = hook;
    return previous;
}

HINSTANCE SystemShellExecute(HWND hOwner, const char* lpVerb, const char* lpFile, const char* lpParams,
                             const char* lpDir, int nShow, HANDLE* lpProcess)
{
    if (lpProcess)
        *lpProcess = nullptr;
    if (s_ShellHook)
        return s_ShellHook(hOwner, lpVerb, lpFile, lpParams, lpDir, nShow);
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    info.fMask = lpProcess ? SEE_MASK_NOCLOSEPROCESS : 0;
    info.hwnd = hOwner;
    info.lpVerb = lpVerb;
    info.lpFile = lpFile;
    info.lpParameters = lpParams;
    info.lpDirectory = lpDir;
    info.nShow = nShow;
    if (!ShellExecuteExA(&info)) {
        const INT_PTR nError = reinterpret_cast<INT_PTR>(info.hInstApp);
        return reinterpret_cast<HINSTANCE>(nError > 0 && nError <= 32 ? nError : SE_ERR_NOASSOC);
    }
    if (lpProcess)
        *lpProcess = info.hProcess;
    const INT_PTR nResult = reinterpret_cast<INT_PTR>(info.hInstApp);
    return reinterpret_cast<HINSTANCE>(nResult > 32 ? nResult : 33);
}

bool TestPlayGameGone()
{
    return g_TestPlayRunning && s_hGameProcess && WaitForSingleObject(s_hGameProcess, 0) == WAIT_OBJECT_0;
}

void FollowTestPlayGame(HWND hFrame)
{
    if (!s_hGameProcess || s_hGameWait || !hFrame)
        return;
    if (!RegisterWaitForSingleObject(&s_hGameWait, s_hGameProcess, &TellGameEnded, hFrame, INFINITE,
                                     WT_EXECUTEONLYONCE))
        s_hGameWait = nullptr;
}

void ForgetTestPlayGame()
{
    // The wait goes first, its call included (it only posts), so that no call is left that could
    // tell of a later test play's game.
    if (s_hGameWait)
        UnregisterWaitEx(s_hGameWait, INVALID_HANDLE_VALUE);
    s_hGameWait = nullptr;
    if (s_hGameProcess)
        CloseHandle(s_hGameProcess);
    s_hGameProcess = nullptr;
}

bool ListExeFiles(std::vector<std::string>& names)
{
    char folder[MAX_PATH] = "";
    const DWORD nLen = GetCurrentDirectoryA(MAX_PATH, folder);
    if (nLen == 0 || nLen >= MAX_PATH)
        return false;
    std::string pattern;
    StrFormat(pattern, "%s\\*.exe", folder);
    if (pattern.size() >= MAX_PATH)
        return false;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA(pattern.c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return false;
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return true;
}

wchar_t* LoadStringResource(HMODULE hModule, int n)
{
    if (!hModule || n < 0)
        return nullptr;
    HRSRC hRes = FindResourceExA(hModule, RT_STRING, MAKEINTRESOURCEA(n / kStringsPerBlock + 1), LANG_USER_DEFAULT);
    if (!hRes)
        return nullptr;
    HGLOBAL hData = LoadResource(hModule, hRes);
    const DWORD nBytes = SizeofResource(hModule, hRes);
    const WORD* lpUnits = hData ? static_cast<const WORD*>(LockResource(hData)) : nullptr;
    if (!lpUnits)
        return nullptr;
    // The block: for each entry a u16 length, then that many UTF-16 units. Every step is checked
    // against the block's size, so a damaged block gives null instead of a read past its end.
    const std::size_t nUnits = nBytes / sizeof(WORD);
    std::size_t nPos = 0;
    for (int nEntry = 0; nEntry < n % kStringsPerBlock; ++nEntry) {
        if (nPos >= nUnits)
            return nullptr;
        nPos += 1 + lpUnits[nPos];
    }
    if (nPos >= nUnits)
        return nullptr;
    const std::size_t nLen = lpUnits[nPos];
    if (nLen == 0 || nPos + 1 + nLen > nUnits)
        return nullptr;
    wchar_t* lpText = new (std::nothrow) wchar_t[nLen + 1];
    if (!lpText)
        return nullptr;
    for (std::size_t i = 0; i < nLen; ++i)
        lpText[i] = static_cast<wchar_t>(lpUnits[nPos + 1 + i]);
    lpText[nLen] = 0;
    return lpText;
}

void DeleteWideString(wchar_t** lpString)
{
    if (!lpString)
        return;
    delete[] *lpString;
    *lpString = nullptr;
}

bool FindGameExeByResource(char* lpBuf)
{
    std::vector<std::string> names;
    if (!ListExeFiles(names))
        return false;
    char folder[MAX_PATH] = "";
    const DWORD nLen = GetCurrentDirectoryA(MAX_PATH, folder);
    if (nLen == 0 || nLen >= MAX_PATH)
        return false;
    for (const std::string& name : names) {
        std::string path;
        StrFormat(path, "%s\\%s", folder, name.c_str());
        if (path.size() >= MAX_PATH)
            continue;
        HMODULE hModule =
            LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE | LOAD_LIBRARY_AS_DATAFILE);
        if (!hModule)
            continue;
        wchar_t* lpText = LoadStringResource(hModule, 1);
        const bool bGame = lpText && std::wcscmp(lpText, kGameMark) == 0;
        DeleteWideString(&lpText);
        FreeLibrary(hModule);
        if (bGame) {
            lstrcpynA(lpBuf, path.c_str(), MAX_PATH);
            return true;
        }
    }
    return false;
}

bool FindGameProgram(char* lpBuf)
{
    bool bFound = false;
    if (g_PrjOption.m_bAutoGamePath) {
        bFound = FindGameExeByResource(lpBuf);
    } else {
        lstrcpynA(lpBuf, g_PrjOption.m_strGamePath.c_str(), MAX_PATH);
        WIN32_FIND_DATAA data;
        HANDLE hFind = lpBuf[0] ? FindFirstFileA(lpBuf, &data) : INVALID_HANDLE_VALUE;
        if (hFind != INVALID_HANDLE_VALUE) {
            bFound = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
            FindClose(hFind);
        }
    }
    if (!bFound)
        lpBuf[0] = 0;
    return bFound;
}

void cMainWnd::TestPlay(int bWholeGame)
{
    char program[MAX_PATH] = "";
    if (!FindGameProgram(program)) {
        ShowErrorText(kGameNotFoundText);
        return;
    }
    const DWORD nNow = NowMilliseconds();
    // A game that went without its end notice leaves no test play running.
    if (TestPlayGameGone())
        g_FrameWnd.EndTestPlay(0);
    if (g_TestPlayRunning) {
        // Unsigned difference: right across the timer's wrap.
        if (nNow - g_TestPlayStart >= kTestPlayQuietMs)
            ShowErrorText(kDoubleStartText);
        return;
    }
    g_TestPlayStart = nNow;
    g_TestPlayRunning = 1;
    if (g_StageDoc.g_StageOpen) {
        if (g_StageDoc.m_strPath.empty()) {
            ShowErrorText(kNoPathText);
            g_TestPlayRunning = 0;
            return;
        }
        if (!g_Stage.HasPlayer()) {
            MsgBox(m_hWnd, kNoPlayerText, kErrorCaption, MB_OK | MB_ICONERROR);
            g_TestPlayRunning = 0;
            return;
        }
        if (!SaveStage(1)) {
            // A write that failed was told by its file and reason; a stage never saved under
            // this version's name needs a save first.
            if (!SaveWriteFailed())
                ShowErrorText(kSaveNeededText);
            g_TestPlayRunning = 0;
            return;
        }
        // The game reads the common palette from its file too (written when a value differs); a
        // failed write is reported and the flag stays, but the stage itself is on disk, so the
        // play goes on.
        if (SaveCommonPaletteFileIfChanged())
            g_StageDoc.g_CommonPaletteModified = 0;
        else
            ReportSaveFailure(g_PathTable[kPathCommonPalette]);
        g_StageDoc.g_StageModified = 0;
        UpdateTitle();
    }
    HWND hFrame = g_FrameWnd.GetHwnd();
    const char* lpParams = bWholeGame || !g_StageDoc.g_StageOpen ? nullptr : g_StageDoc.m_strPath.c_str();
    ForgetTestPlayGame();
    HINSTANCE hResult = SystemShellExecute(hFrame, "open", program, lpParams, nullptr, SW_SHOW, &s_hGameProcess);
    if (reinterpret_cast<INT_PTR>(hResult) <= 32) {
        ForgetTestPlayGame();
        g_TestPlayRunning = 0;
        MsgBox(hFrame, kStartFailedText, kErrorCaption, MB_OK | MB_ICONERROR);
    } else {
        // The game runs: edits take no step until it ends, when the history is set up again (a
        // start that was refused or failed leaves the history as it was). Its end is seen when its
        // process ends, also when its notice goes to another editor or never comes.
        FollowTestPlayGame(hFrame);
        if (g_StageDoc.g_StageOpen)
            ResetUndo();
    }
    g_AppActive = 0;
}
