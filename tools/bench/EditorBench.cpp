// kestrel_bench_editor: the editor table of kestrel_bench (scripts/bench.sh; "--only editor"): how
// long the editor takes to start and to make its windows ready after a stage switch.
//
//   kestrel_bench_editor.exe WORK_FOLDER [--editor-runs N]
//       WORK_FOLDER must be a full path. Every row but the first is timed N times (default 9) and
//       prints the median, the worst and the best.
//
// The start: the built editor program (editor\program\Kestrel.exe of the build folder) started in
// a copy of the sample project (WORK_FOLDER\editor-start), from the process's creation until its
// start-up has ended (the report log's "Sheet Rate = (" line) with its main window showing the
// sample's first stage (its title names the stage file) and the stage's block palette shown; then
// it is closed through its quit question. The first start of a project also measures the
// dialog-unit scale and has a row of its own; the repetitions start the project after it.
//
// The stage switch: the editor runs in this process on another copy of the sample
// (WORK_FOLDER\editor-rebuild), started as the program starts it, with Grass-1 open. Each row times
// one step from the message that asks for it until this thread's queue is empty (the windows shown
// and painted), the queue being empty before it:
//   - "rebuild (after a stage switch)": the frame window's request that a stage switch posts, alone;
//   - "stage palette loaded": the stage menu's command with a stage palette file chosen in the file
//     dialog (the palette read, the stage marked changed, the undo history set up, the rebuild);
//   - "stage closed" and "stage opened": the stage closed by its command (its save question
//     answered No), then opened again by the open command (the file read on the stage reader
//     thread behind the message window, the rebuild);
//   - "world map closed": the world map window's close box, the main window and its tool windows
//     shown again;
//   - "windows made new (as at start)": the main window and its tool windows deleted and made anew,
//     as the start-up makes them: what a stage switch spares by renewing them in place.
//
// The stage save (WORK_FOLDER\editor-save): the varied 512 x 512 stage of the record table
// (VariedStage.h) saved over its file as Ctrl+S saves it (OverwriteStageFile: the safety copy in
// data\work\, the write and the replacement), next to the record's write alone to another name
// and one copy of the file (CopyFileA); the line after them gives what the save costs beyond the
// write (the median of each run's difference), also in copies of the file.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/Hook.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/UiSeam.h"
#include "editor/app/EditorApp.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/palette/PaletteRules.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/app/stage/StageFiles.h"
#include "editor/chara/DataWindows.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "resources/EditorResource.h"
#include "resources/Resource.h"
#include "tools/bench/BenchTools.h"
#include "tools/bench/VariedStage.h"
#include "tools/sample/SampleProject.h"

namespace {

constexpr int kDefaultRuns = 9;
constexpr DWORD kStartLimitMs = 120000;

// A row: the median and the worst of the times, and how many there were.
void PrintRow(const char* lpName, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.1f ms   worst %8.1f ms   best %8.1f ms   (%zu runs)\n", lpName,
                times[times.size() / 2], times.back(), times.front(), times.size());
    std::fflush(stdout);
}

// ---- The start of the built program ----

std::string ProgramFolder()
{
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string path = szPath;
    return path.substr(0, path.find_last_of('\\') + 1);
}

// editor\program\Kestrel.exe of the build folder (this program is tools\bench\ of it).
std::string EditorProgram()
{
    return ProgramFolder() + "..\\..\\editor\\program\\Kestrel.exe";
}

struct WindowSearch
{
    DWORD nPid;
    const char* lpClass;
    const char* lpCaptionPrefix;
    HWND hFound;
};

BOOL CALLBACK FindWindowOf(HWND hWnd, LPARAM lParam)
{
    WindowSearch* s = reinterpret_cast<WindowSearch*>(lParam);
    DWORD nPid = 0;
    GetWindowThreadProcessId(hWnd, &nPid);
    if (nPid != s->nPid || !IsWindowVisible(hWnd))
        return TRUE;
    char szClass[64] = "", szCaption[512] = "";
    GetClassNameA(hWnd, szClass, sizeof szClass);
    GetWindowTextA(hWnd, szCaption, sizeof szCaption);
    if (lstrcmpA(szClass, s->lpClass) == 0 &&
        std::strncmp(szCaption, s->lpCaptionPrefix, std::strlen(s->lpCaptionPrefix)) == 0) {
        s->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

HWND WaitWindow(DWORD nPid, HANDLE hProcess, const char* lpClass, const char* lpCaptionPrefix, DWORD nMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        WindowSearch search{nPid, lpClass, lpCaptionPrefix, nullptr};
        EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&search));
        if (search.hFound)
            return search.hFound;
        if (WaitForSingleObject(hProcess, 0) != WAIT_TIMEOUT || GetTickCount() - start > nMs)
            return nullptr;
        Sleep(1);
    }
}

// True once the report log of the folder holds the line that ends the editor's start-up.
bool StartLogged(const std::string& folder)
{
    HANDLE h = CreateFileA((folder + "\\Report_Editor.txt").c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    char buffer[8192];
    DWORD nRead = 0;
    const BOOL bRead = ReadFile(h, buffer, sizeof buffer - 1, &nRead, nullptr);
    CloseHandle(h);
    if (!bRead)
        return false;
    buffer[nRead] = '\0';
    return std::strstr(buffer, "Sheet Rate = (") != nullptr;
}

// One start of the program in the folder: the time from its creation until it has ended its
// start-up (the report log's last line of it) with its main window showing the stage (its title
// names the stage file) and the block palettes beside it. The program is then closed through its
// quit question.
double TimedStart(const std::string& folder, const std::string& stageTitle)
{
    DeleteFileA((folder + "\\Report_Editor.txt").c_str());
    const std::string program = EditorProgram();
    std::string command = "\"" + program + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double t0 = NowMs();
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        Fail("the editor program cannot be started (build the target Kestrel)");
    HWND hMain = nullptr;
    for (;;) {
        if (WaitForSingleObject(pi.hProcess, 1) != WAIT_TIMEOUT || NowMs() - t0 > kStartLimitMs)
            break;
        if (!StartLogged(folder))
            continue;
        WindowSearch main{pi.dwProcessId, "#32770", stageTitle.c_str(), nullptr};
        EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&main));
        WindowSearch palette{pi.dwProcessId, "#32770", PaletteTitle(kPaletteStage, kPaletteKindBlock), nullptr};
        EnumWindows(&FindWindowOf, reinterpret_cast<LPARAM>(&palette));
        if (main.hFound && palette.hFound) {
            hMain = main.hFound;
            break;
        }
    }
    const double dMs = NowMs() - t0;
    if (!hMain) {
        TerminateProcess(pi.hProcess, 1);
        Fail("the editor did not show its stage");
    }
    HWND hFrame = WaitWindow(pi.dwProcessId, pi.hProcess, kFrameClassName, kFrameTitle, kStartLimitMs);
    if (hFrame)
        PostMessageA(hFrame, WM_CLOSE, 0, 0);
    HWND hBox = WaitWindow(pi.dwProcessId, pi.hProcess, "#32770", "終了確認", 30000);
    if (hBox)
        PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return dMs;
}

void StartRows(const std::string& work, int nRuns)
{
    const std::string folder = work + "\\editor-start";
    const std::string error = WriteSampleProject(folder);
    if (!error.empty())
        Fail(("the sample project cannot be written: " + error).c_str());
    const std::string title = std::string(kFrameTitle) + "  data\\stgk\\Grass-1";
    PrintRow("start, the first (scale measured)", {TimedStart(folder, title)});
    std::vector<double> times;
    for (int i = 0; i < nRuns; ++i)
        times.push_back(TimedStart(folder, title));
    PrintRow("start to stage shown", times);
}

// ---- The editor in this process ----

std::string s_FilePath;

BOOL AnswerFileDialog(FileDialogKind, OPENFILENAMEA* lpOfn)
{
    if (s_FilePath.size() + 1 > lpOfn->nMaxFile)
        return FALSE;
    lstrcpyA(lpOfn->lpstrFile, s_FilePath.c_str());
    return TRUE;
}

// The boxes of the run: a question is answered No (the stage closed after a palette load is not
// saved), any other box OK.
int AnswerBox(HWND, const char*, const char*, UINT uType)
{
    const UINT nButtons = uType & MB_TYPEMASK;
    return nButtons == MB_YESNO || nButtons == MB_YESNOCANCEL ? IDNO : IDOK;
}

bool s_bEnding = false;

// Dispatches this thread's messages, as the editor's loop does, until the queue is empty.
void PumpUntilEmpty()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT && s_bEnding)
            continue;
        if (msg.message == WM_QUIT)
            Fail("the editor ended");
        if (g_DlgManager.PreTranslate(&msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Dispatches for a while, so that what the last step left (timers, X events) has settled.
void Settle(DWORD nMs)
{
    const DWORD start = GetTickCount();
    do {
        PumpUntilEmpty();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < nMs);
    PumpUntilEmpty();
}

HWND MainHwnd()
{
    if (!g_MainWnd || !g_MainWnd->GetHwnd())
        Fail("the editor has no main window");
    return g_MainWnd->GetHwnd();
}

// The time of one step: f starts it, and the queue is emptied afterwards.
double Timed(const std::function<void()>& f)
{
    Settle(50);
    const double t0 = NowMs();
    f();
    PumpUntilEmpty();
    return NowMs() - t0;
}

void Command(UINT nId)
{
    PostMessageA(MainHwnd(), WM_COMMAND, nId, 0);
}

void RebuildRows(const std::string& work, int nRuns)
{
    const std::string folder = work + "\\editor-rebuild";
    const std::string error = WriteSampleProject(folder);
    if (!error.empty())
        Fail(("the sample project cannot be written: " + error).c_str());
    if (!SetCurrentDirectoryA(folder.c_str()))
        Fail("cannot enter the sample project");
    SetMessageBoxHook(&AnswerBox);
    SetFileDialogHook(&AnswerFileDialog);
    InstallDataWindows();
    SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V);
    g_hInstance = GetModuleHandleA(nullptr);
    if (!RegisterFrameClass(g_hInstance) || CreateReportLog("Report_Editor.txt") != 1 || !AppInit() || !g_MainWnd)
        Fail("the editor's start-up failed");
    Settle(500);
    if (!g_StageDoc.g_StageOpen)
        Fail("the editor did not open the sample's stage");
    const std::string stage = g_StageDoc.m_strPath;
    const std::string palette = "data\\pltk\\Bench.pltk";
    if (!g_Stage.SavePalette(palette.c_str()))
        Fail("cannot write a stage palette");

    std::vector<double> rebuild, paletteLoad, close, open, worldMap;
    for (int i = 0; i < nRuns; ++i) {
        rebuild.push_back(Timed([] { PostMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0); }));
        s_FilePath = palette;
        paletteLoad.push_back(Timed([] { Command(IDM_LOAD_STAGE_PALETTE); }));
        // The palette marked the stage changed: the close question is answered No.
        close.push_back(Timed([] { Command(IDM_STAGE_CLOSE); }));
        s_FilePath = stage;
        open.push_back(Timed([] { Command(IDM_STAGE_OPEN); }));
        if (!g_StageDoc.g_StageOpen)
            Fail("the stage did not open again");
        Command(IDM_WORLD_MAP);
        Settle(100);
        cDlg* lpMap = g_MainWnd->WorldMapWnd();
        if (!lpMap || !lpMap->GetHwnd())
            Fail("the world map window did not open");
        const HWND hMap = lpMap->GetHwnd();
        worldMap.push_back(Timed([hMap] { PostMessageA(hMap, WM_CLOSE, 0, 0); }));
    }
    // The windows made new, as the start-up makes them (and as a rebuild once did).
    std::vector<double> made;
    for (int i = 0; i < nRuns; ++i) {
        made.push_back(Timed([] {
            g_FrameWnd.DeleteMainWnd();
            g_FrameWnd.CreateMainWnd();
            g_MainWnd = g_FrameWnd.GetMainWnd();
            if (!g_MainWnd)
                Fail("the main window cannot be made");
            g_MainWnd->CreatePaletteWnds();
            SetFocus(g_MainWnd->GetHwnd());
        }));
    }
    PrintRow("rebuild (after a stage switch)", rebuild);
    PrintRow("stage palette loaded", paletteLoad);
    PrintRow("stage closed", close);
    PrintRow("stage opened", open);
    PrintRow("world map closed", worldMap);
    PrintRow("windows made new (as at start)", made);

    s_bEnding = true;
    DestroyWindow(g_hMainWnd);
    g_FrameWnd.DeleteMainWnd();
    Settle(100);
    UnhookKeyboard();
}

// ---- The stage save ----

void SaveRows(const std::string& work, int nRuns)
{
    const std::string folder = work + "\\editor-save";
    for (const char* lpSub : {"", "\\data", "\\data\\stgk", "\\data\\work"})
        CreateDirectoryA((folder + lpSub).c_str(), nullptr);
    if (!SetCurrentDirectoryA(folder.c_str()))
        Fail("cannot enter the save folder");
    constexpr int kSize = 512;
    const std::string stage = "data\\stgk\\Big-1.stgk_890";
    const std::string other = "data\\stgk\\Other-1.stgk_890";
    const std::string copy = "data\\stgk\\Copy.bin";
    FillVariedStage(kSize, kSize, 20261215);
    if (!g_Stage.SaveToPath(stage.c_str()))
        Fail("cannot write the large stage");
    // The save and the write alone take turns at going first, so that neither pays more often for
    // what the other left to the system (pages still to be written out).
    std::vector<double> save, write, copied, beyond;
    for (int i = 0; i < nRuns; ++i) {
        double dSave = 0, dWrite = 0;
        for (int nTurn = 0; nTurn < 2; ++nTurn) {
            const double t0 = NowMs();
            if ((nTurn == 0) == (i % 2 == 0)) {
                if (!OverwriteStageFile(stage))
                    Fail("the stage save failed");
                dSave = NowMs() - t0;
            } else {
                if (!g_Stage.SaveToPath(other.c_str()))
                    Fail("the stage write failed");
                dWrite = NowMs() - t0;
            }
        }
        save.push_back(dSave);
        write.push_back(dWrite);
        beyond.push_back(dSave - dWrite);
        const double t0 = NowMs();
        if (!CopyFileA(stage.c_str(), copy.c_str(), FALSE))
            Fail("the stage file cannot be copied");
        copied.push_back(NowMs() - t0);
    }
    std::printf("stage save, %d x %d, file %.1f MB\n", kSize, kSize,
                static_cast<double>(FileSize(stage)) / 1048576.0);
    PrintRow("stage saved over its file (Ctrl+S)", save);
    PrintRow("record written alone (other file)", write);
    PrintRow("file copied (CopyFileA)", copied);
    std::printf("the save beyond the write: %.1f ms, %.2f copies of the file (medians of the runs)\n", Median(beyond),
                Median(beyond) / Median(copied));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrel_bench_editor WORK_FOLDER [--editor-runs N]\n");
        return 2;
    }
    int nRuns = kDefaultRuns;
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--editor-runs") == 0)
            nRuns = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string work = argv[1];
    CreateDirectoryA(work.c_str(), nullptr);
    std::printf("editor: the start of the program and its stage switch; median, worst and best of %d runs\n", nRuns);
    std::fflush(stdout);
    StartRows(work, nRuns);
    RebuildRows(work, nRuns);
    SaveRows(work, nRuns);
    return 0;
}
