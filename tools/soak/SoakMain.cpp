// kestrel_soak: plays stages with random input and starts the game on damaged projects, looking for
// crashes, hangs, unexpected boxes and dialogs, and resource growth. CTest runs the short form; by hand:
//
//   kestrel_soak.exe WORK_FOLDER [--seed S] [--frames N] [--random-stages K] [--damaged D] [--rounds R]
//                    [--batch B] [--start-frames F] [--fresh 0|1]
//       R rounds (default 1) of: the sample's stages and K random stages (default 2), each played for
//       N frames (default 300) with random input, and D damaged projects started (default 6), B
//       start-ups to a process (default 1), each played for F frames once started (default 30);
//       --fresh 1 gives every start-up that showed a window a fresh process (to see whether a
//       fault of a shared process is the project's own)
//   kestrel_soak.exe --play FRAMES SEED OUT_FILE     one play in this process (internal)
//   kestrel_soak.exe --start OUT_FILE FRAMES FRESH A|FOLDER...
//                                                    start-ups in this process, one per project
//                                                    folder, A the launcher's answer (internal)
//
// Every play runs in a process of its own, and so does every batch of start-ups; the time limit
// counts from the child's last line (a play writes one every few frames, a start-up one as it begins
// and ends), so a crash or a hang is seen by the parent and named by its stage or project; after a
// crash the rest of the batch goes on in a new process. The start-ups of a batch share a process,
// each from the state a fresh process has (the project records, the settings, the scene state, the
// game's object lists, the input). A start-up that asked for a full screen, or whose end left a
// surface, ends its process: the display is then the process's own; with FRESH so does every one
// that showed a window (the launcher or the game's). Under Wine a process costs about as much as the
// start-up in it (its creation and its end with the display's libraries, 1.5 to 2 s on a loaded
// machine; the display's opening, in every start-up, about as much).
// A child writes its figures and each box and dialog it was shown to OUT_FILE: "at N" lines, then
// "frames F peak P growth H G M ..." and "box TEXT" lines (the play); per start-up "begin I", then
// "box TEXT" and "dialog TEXT" lines, then "end I started S frames F windowed W ms L G P E" (the
// milliseconds of the child's own start, first start-up only, of the game's start-up, of the frames
// and of the game's end), and "rest WHY" when the process ends before its list does. The parent
// prints where the start-ups' time went.
// Damage falls on one file of data\, bmp\ or System.ini: cut short, bytes changed, or removed. The
// settings name Direct3D windowed, or leave the Direct3D key out so that the launcher opens; the
// child answers the launcher on its own thread (Direct3D, DirectDraw, with "do not ask again", or
// cancel) and ends any other dialog, which is a fault.
// Everything follows from the seed: the same seed plays the same stages with the same input.
#include <windows.h>

#include <io.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/Path.h"
#include "common/UiSeam.h"
#include "game/app/BootData.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Blit.h"
#include "game/display/SurfaceData.h"
#include "game/scenes/OptionData.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "resources/GameResource.h"
#include "tools/gamerun/GameRun.h"
#include "tools/sample/SampleProject.h"

namespace {

// A frame or a start-up over this is a hang (generous: a loaded shared machine under Wine).
constexpr DWORD kFrameLimitMs = 30000;
constexpr DWORD kStartLimitMs = 60000;
// Growth allowed after warm-up over a play.
constexpr DWORD kHandleGrowth = 64;
constexpr DWORD kGdiGrowth = 64;
constexpr SIZE_T kMemoryGrowth = 64u << 20;
constexpr int kWarmUpFrames = 60;

// What the game's load-failure boxes say: a data file, a picture or the database as a whole not
// read, a file not loaded, a stage file damaged or unreadable.
const char* const kLoadFailureTexts[] = {"読み込みに失敗", "ロードに失敗", "が破損しています", "が読み込めません"};
// What the box of a colour depth that System.ini and the screen do not allow says.
const char kBadScreenModeText[] = "画面モードが不正";
// A damaged System.ini falls back to full screen, which a display without its mode cannot give: the
// game says so and plays in a window.
const char kNoFullScreenText[] = "フルスクリーン表示に切り替えられませんでした";

// ---- children ----------------------------------------------------------------------------------

std::vector<std::string> s_Boxes;
int AnswerBox(HWND, const char* lpText, const char* lpCaption, UINT uType)
{
    s_Boxes.push_back(std::string(lpCaption ? lpCaption : "") + " / " + (lpText ? lpText : ""));
    const UINT nButtons = uType & 0xF;
    return nButtons == MB_YESNO || nButtons == MB_YESNOCANCEL ? IDNO : IDOK;
}

std::mt19937 s_Input;
SHORT s_KeyDown[256] = {};
SHORT RandomKeys(int nVirtKey)
{
    return nVirtKey >= 0 && nVirtKey < 256 ? s_KeyDown[nVirtKey] : 0;
}

// New key states: each of the game's keys down with probability 1/4.
void ShuffleKeys()
{
    static const int kKeys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'Z', 'X', 'C', 'A', 'S', 'D', VK_SPACE, VK_SHIFT};
    std::memset(s_KeyDown, 0, sizeof(s_KeyDown));
    for (int k : kKeys)
        s_KeyDown[k] = (s_Input() % 4 == 0) ? static_cast<SHORT>(0x8000) : 0;
}

// The report file of the start-ups, for the crash line.
HANDLE s_hReport = INVALID_HANDLE_VALUE;

// A crash ends the child at once with its code and address in the report; no debugger waits.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* lpInfo)
{
    char szLine[128];
    const int n = std::snprintf(szLine, sizeof(szLine), "crash 0x%lx at %p\n",
                                static_cast<unsigned long>(lpInfo->ExceptionRecord->ExceptionCode),
                                lpInfo->ExceptionRecord->ExceptionAddress);
    DWORD nWritten = 0;
    if (s_hReport != INVALID_HANDLE_VALUE && n > 0)
        WriteFile(s_hReport, szLine, static_cast<DWORD>(n), &nWritten, nullptr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

void ChildSetUp()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&ReportCrash);
    SetMessageBoxHook(&AnswerBox);
    SetMillisecondSource(&FrameStepClock);
    SetKeyStateSource(&RandomKeys);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", std::to_string(kDataVersion).c_str());
}

void WriteBoxes(FILE* lpFile)
{
    for (const std::string& box : s_Boxes) {
        std::string line = box;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::fprintf(lpFile, "box %s\n", line.c_str());
    }
}

struct Usage
{
    DWORD nHandles = 0;
    DWORD nGdi = 0;
    SIZE_T nPrivate = 0;
    SIZE_T nPeak = 0;
};

Usage Measure()
{
    Usage u;
    GetProcessHandleCount(GetCurrentProcess(), &u.nHandles);
    u.nGdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    if (GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) {
        u.nPrivate = pmc.PagefileUsage;
        u.nPeak = pmc.PeakWorkingSetSize;
    }
    return u;
}

void Say(FILE* lpFile, const std::string& line);

std::string NewestSurfaces()
{
    std::string names;
    int n = 0;
    for (auto it = g_D3DSurfaceList.rbegin(); it != g_D3DSurfaceList.rend() && n < 3; ++it, ++n)
        names += std::string(" [") + (*it)->szName + " " + (*it)->szFile + " " + std::to_string((*it)->nWidth) + "x" +
                 std::to_string((*it)->nHeight) + "]";
    return names;
}

// What a play holds now (private memory in KB and the game's object lists), written every 100 frames
// so that a growth can be placed.
std::string Census()
{
    const Usage u = Measure();
    return "private " + std::to_string(u.nPrivate >> 10) + " charas " + std::to_string(g_Charas.Size()) + " items " +
           std::to_string(g_Items.Size()) + " effects " + std::to_string(g_CharaEffectInsts.Size()) + "+" +
           std::to_string(g_ScrEffectInsts.Size()) + " surfaces " + std::to_string(g_D3DSurfaceList.Size()) +
           " groups " + std::to_string(g_DrawGroups.Size()) + " messages " +
           std::to_string(g_pStageScene ? g_pStageScene->m_lMessages.size() : 0) + "/" + std::to_string(Off_Msg.Size()) +
           " pictures " + std::to_string(g_PictureSurfaces.Size()) + NewestSurfaces();
}

int Play(int nFrames, unsigned nSeed, const char* lpOut)
{
    ChildSetUp();
    s_Input.seed(nSeed);
    FILE* lpFile = std::fopen(lpOut, "w");
    if (!lpFile)
        return 2;
    // Progress lines: the parent's time limit counts from the last one.
    s_hReport = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(lpFile)));
    Say(lpFile, "at 0");
    HWND hWnd = StartGameHere();
    if (!hWnd) {
        std::fprintf(lpFile, "frames 0 peak 0 growth 0 0 0\n");
        WriteBoxes(lpFile);
        std::fclose(lpFile);
        return 0;
    }
    Usage warm;
    int nPlayed = 0;
    int nSlow = 0;
    DWORD nSlowest = 0;
    int nSlowestAt = 0;
    for (; nPlayed < nFrames; ++nPlayed) {
        if (nPlayed % 8 == 0)
            ShuffleKeys();
        if (nPlayed % 4 == 0)
            Say(lpFile, "at " + std::to_string(nPlayed));
        if (nPlayed % 100 == 0)
            Say(lpFile, "census " + Census());
        PumpMessages();
        if (!IsWindow(hWnd))
            break;
        const DWORD t0 = GetTickCount();
        const bool bOk = g_SceneManager.Frame();
        const DWORD nTook = GetTickCount() - t0;
        if (nTook > kFrameLimitMs)
            ++nSlow;
        if (nTook > nSlowest) {
            nSlowest = nTook;
            nSlowestAt = nPlayed;
        }
        if (!bOk)
            break;
        if (nPlayed == kWarmUpFrames)
            warm = Measure();
    }
    const Usage end = Measure();
    long long nHandles = 0;
    long long nGdi = 0;
    long long nMemory = 0;
    if (nPlayed > kWarmUpFrames) {
        nHandles = static_cast<long long>(end.nHandles) - warm.nHandles;
        nGdi = static_cast<long long>(end.nGdi) - warm.nGdi;
        nMemory = static_cast<long long>(end.nPrivate) - static_cast<long long>(warm.nPrivate);
    }
    std::fprintf(lpFile, "frames %d peak %llu growth %lld %lld %lld slow %d slowest %lu at %d\n", nPlayed,
                 static_cast<unsigned long long>(end.nPeak), nHandles, nGdi, nMemory, nSlow,
                 static_cast<unsigned long>(nSlowest), nSlowestAt);
    WriteBoxes(lpFile);
    std::fclose(lpFile);
    EndGameHere(hWnd);
    return 0;
}

// ---- the launcher and other dialogs of a start-up -------------------------------------------------

// The launcher's answer of the current start-up: 'D' Direct3D, 'd' DirectDraw, 'N' / 'n' the same
// with "do not ask again" ticked, 'c' cancel.
char s_cAnswer = 'D';
std::vector<std::string> s_Dialogs;
std::vector<HWND> s_Answered;
// A window of the start-up became active (the game window or the launcher): the display's state is
// then the process's own for good, and the next start-up takes a new process.
bool s_bShown = false;

// Every dialog of this thread is met when it becomes active: the launcher is answered as a player
// would (clicks posted to its controls), any other dialog is recorded and closed.
LRESULT CALLBACK DialogCbt(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_ACTIVATE) {
        s_bShown = true;
        HWND hDlg = reinterpret_cast<HWND>(wParam);
        char szClass[16] = "";
        GetClassNameA(hDlg, szClass, sizeof(szClass));
        if (std::strcmp(szClass, "#32770") == 0 &&
            std::find(s_Answered.begin(), s_Answered.end(), hDlg) == s_Answered.end()) {
            s_Answered.push_back(hDlg);
            HWND hStart = GetDlgItem(hDlg, IDC_LAUNCH_START);
            HWND hD3D = GetDlgItem(hDlg, IDC_LAUNCH_D3D);
            if (hStart && hD3D) {
                s_Dialogs.push_back(std::string("launcher ") + s_cAnswer);
                if (s_cAnswer == 'c') {
                    PostMessageA(GetDlgItem(hDlg, IDC_LAUNCH_CANCEL), BM_CLICK, 0, 0);
                } else {
                    const bool bD3D = s_cAnswer == 'D' || s_cAnswer == 'N';
                    PostMessageA(bD3D ? hD3D : GetDlgItem(hDlg, IDC_LAUNCH_DDRAW), BM_CLICK, 0, 0);
                    if (s_cAnswer == 'N' || s_cAnswer == 'n')
                        PostMessageA(GetDlgItem(hDlg, IDC_LAUNCH_NOSHOW), BM_CLICK, 0, 0);
                    PostMessageA(hStart, BM_CLICK, 0, 0);
                }
            } else {
                char szTitle[256] = "";
                GetWindowTextA(hDlg, szTitle, sizeof(szTitle));
                s_Dialogs.push_back(std::string("other ") + szTitle);
                PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
                PostMessageA(hDlg, WM_CLOSE, 0, 0);
            }
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The state a fresh process starts the game with (FreshGameState), and the soak's own records of
// the last start-up.
void FreshState()
{
    FreshGameState();
    s_Boxes.clear();
    s_Dialogs.clear();
    s_Answered.clear();
    s_bShown = false;
}

// One line to the report, on disk at once: the parent watches the file's growth.
void Say(FILE* lpFile, const std::string& line)
{
    std::fprintf(lpFile, "%s\n", line.c_str());
    std::fflush(lpFile);
}

// Milliseconds since this process was created.
DWORD SinceProcessStart()
{
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG n = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime) -
                        (static_cast<ULONGLONG>(created.dwHighDateTime) << 32 | created.dwLowDateTime);
    return static_cast<DWORD>(n / 10000);
}

// Whether the game's end left any surface of the display.
bool SurfacesLeft()
{
    return !g_D3DSurfaceList.empty() || !Off_Msg.empty() || !g_PictureSurfaces.empty();
}

int Start(const char* lpOut, int nFrames, bool bFresh, int nProjects, char** lpProjects)
{
    const DWORD nLaunch = SinceProcessStart();
    ChildSetUp();
    s_Input.seed(1);
    HHOOK hHook = SetWindowsHookExA(WH_CBT, &DialogCbt, nullptr, GetCurrentThreadId());
    FILE* lpFile = std::fopen(lpOut, "a");
    if (!lpFile || !hHook)
        return 2;
    for (int i = 0; i < nProjects; ++i) {
        const char* lpItem = lpProjects[i];
        if (!lpItem[0] || lpItem[1] != '|' || !SetCurrentDirectoryA(lpItem + 2))
            return 2;
        FreshState();
        s_cAnswer = lpItem[0];
        Say(lpFile, "begin " + std::to_string(i));
        s_hReport = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(lpFile)));
        const DWORD t0 = GetTickCount();
        HWND hWnd = StartGameHere();
        const DWORD t1 = GetTickCount();
        DWORD t2 = t1;
        int nPlayed = 0;
        if (hWnd) {
            for (; nPlayed < nFrames; ++nPlayed) {
                if (nPlayed % 8 == 0)
                    ShuffleKeys();
                PumpMessages();
                if (!IsWindow(hWnd) || !g_SceneManager.Frame())
                    break;
            }
            t2 = GetTickCount();
            EndGameHere(hWnd);
        }
        const DWORD t3 = GetTickCount();
        WriteBoxes(lpFile);
        for (const std::string& dialog : s_Dialogs)
            std::fprintf(lpFile, "dialog %s\n", dialog.c_str());
        Say(lpFile, "end " + std::to_string(i) + " started " + std::to_string(hWnd ? 1 : 0) + " frames " +
                        std::to_string(nPlayed) + " windowed " + std::to_string(g_Windowed) + " ms " +
                        std::to_string(i == 0 ? nLaunch : 0) + " " + std::to_string(t1 - t0) + " " +
                        std::to_string(t2 - t1) + " " + std::to_string(t3 - t2));
        // A full screen asked for, or a surface the end left, makes the process unlike a fresh one.
        const bool bOwnDisplay = g_Windowed == 0 || SurfacesLeft() || (bFresh && (hWnd || s_bShown));
        if (bOwnDisplay && i + 1 < nProjects) {
            Say(lpFile, std::string("rest") + (g_Windowed == 0 ? " full screen" : SurfacesLeft() ? " surfaces left" : ""));
            break;
        }
    }
    std::fclose(lpFile);
    UnhookWindowsHookEx(hHook);
    return 0;
}

// ---- the parent ----------------------------------------------------------------------------------

void ListFiles(const std::string& folder, const std::string& rel, std::vector<std::string>& out)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\" + rel + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListFiles(folder, rel + "\\" + name, out);
        else
            out.push_back(rel + "\\" + name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

bool WriteIni(const std::string& folder, const std::string& stage, bool bD3D)
{
    const std::string ini = std::string(bD3D ? "Direct3D=1" : "Direct3D=0") +
                            "\nWindowMode=1\nVSync=0\nFreeStage=" + stage + "\nExit\n";
    return WriteWholeFile(folder + "\\System.ini", ini);
}

// A random stage from the sample's palette: random size, blocks, characters and items, and the
// player on a free cell.
bool WriteRandomStage(const cStage& sample, std::mt19937& rng, const std::string& path)
{
    auto pick = [&rng](int a, int b) { return a + static_cast<int>(rng() % static_cast<unsigned>(b - a + 1)); };
    g_Stage = cStage();
    g_Stage.m_strName = "Random";
    const int w = pick(20, 160);
    const int h = pick(15, 40);
    if (g_Stage.SetSize(w, h, 0, 0) != 1)
        return false;
    g_Stage.m_vPalBlock = sample.m_vPalBlock;
    g_Stage.m_vPalChara = sample.m_vPalChara;
    g_Stage.m_vPalItem = sample.m_vPalItem;
    g_Stage.m_vBackLayer = sample.m_vBackLayer;
    g_Stage.m_nBgm = 0;
    const int nBlocks = g_Stage.m_vPalBlock.Size();
    const int nCharas = g_Stage.m_vPalChara.Size();
    const int nItems = g_Stage.m_vPalItem.Size();
    std::vector<int> freeCells;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int nCell = g_Stage.CellIndex(x, y);
            const int r = pick(0, 99);
            if (r < 25 && nBlocks > 1)
                g_Stage.m_vBlockGrid.At(nCell) = g_Stage.m_vPalBlock.At(pick(1, nBlocks - 1));
            else
                freeCells.push_back(nCell);
            if (r >= 25 && r < 29 && nCharas > 2)
                g_Stage.PlaceChara(nCell, g_Stage.m_vPalChara.At(pick(2, nCharas - 1)));
            if (r >= 90 && r < 93 && nItems > 1)
                g_Stage.m_vItemGrid.At(nCell) = g_Stage.m_vPalItem.At(pick(1, nItems - 1));
        }
    }
    if (freeCells.empty() || nCharas < 2)
        return false;
    g_Stage.PlaceChara(freeCells[rng() % freeCells.size()], g_Stage.m_vPalChara.At(1));
    return g_Stage.SaveToPath(path.c_str()) == 1;
}

// Damages one random file of the project: of data\, of bmp\ (the pictures) or System.ini; cut short,
// a few bytes changed, or removed. *lpRel receives the file's path in the project; *lpIni whether it
// was System.ini.
std::string Damage(const std::string& folder, std::mt19937& rng, std::string* lpRel, bool* lpIni)
{
    std::vector<std::string> files;
    const unsigned nArea = rng() % 8;
    if (nArea < 4)
        ListFiles(folder, "data", files);
    else if (nArea < 6)
        ListFiles(folder, "bmp", files);
    else
        files.push_back("System.ini");
    *lpIni = nArea >= 6;
    if (files.empty())
        return "nothing to damage";
    const std::string rel = files[rng() % files.size()];
    *lpRel = rel;
    const std::string path = folder + "\\" + rel;
    std::string bytes = ReadWholeFile(path);
    switch (rng() % 3) {
    case 0:
        bytes.resize(bytes.empty() ? 0 : rng() % bytes.size());
        WriteWholeFile(path, bytes);
        return "cut " + rel + " to " + std::to_string(bytes.size());
    case 1: {
        const int n = 1 + static_cast<int>(rng() % 8);
        std::string where;
        for (int i = 0; i < n && !bytes.empty(); ++i) {
            const std::size_t at = rng() % bytes.size();
            bytes[at] = static_cast<char>(rng() & 0xFF);
            where += " " + std::to_string(at);
        }
        WriteWholeFile(path, bytes);
        return "bytes" + where + " of " + rel;
    }
    default:
        DeleteFileA(path.c_str());
        return "removed " + rel;
    }
}

struct Totals
{
    long long nFrames = 0;
    int nPlays = 0;
    int nProjects = 0;
    unsigned long long nPeak = 0;
    int nStarted = 0;
    int nFullScreenRefused = 0;
    long long nStartFrames = 0;
    // Where the start-ups' time went, in ms: preparing the projects, the children's own start
    // (process creation under Wine, to their first start-up), the game's start-ups, the frames
    // played after them, their ends; the whole of it, and the children run.
    long long nPrepareMs = 0;
    long long nLaunchMs = 0;
    long long nGameStartMs = 0;
    long long nPlayMs = 0;
    long long nEndMs = 0;
    long long nStartsMs = 0;
    int nChildren = 0;
    std::map<std::string, int> boxes;
    std::map<std::string, int> launchers;
    std::vector<std::string> faults;
};

// Runs a child in folder and waits for it; the time limit counts from the last line it wrote to
// out, so a long run that keeps reporting is not a hang. false when it could not start.
bool WatchChild(std::string cmd, const std::string& folder, const std::string& out, bool* lpHung, DWORD* lpCode)
{
    STARTUPINFOA si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return false;
    *lpHung = false;
    LONGLONG nLastSize = -1;
    DWORD nLastChange = GetTickCount();
    while (WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT) {
        WIN32_FILE_ATTRIBUTE_DATA fa{};
        LONGLONG nSize = 0;
        if (GetFileAttributesExA(out.c_str(), GetFileExInfoStandard, &fa))
            nSize = (static_cast<LONGLONG>(fa.nFileSizeHigh) << 32) | fa.nFileSizeLow;
        if (nSize != nLastSize) {
            nLastSize = nSize;
            nLastChange = GetTickCount();
        } else if (GetTickCount() - nLastChange > kStartLimitMs) {
            TerminateProcess(pi.hProcess, 255);
            WaitForSingleObject(pi.hProcess, 5000);
            *lpHung = true;
            break;
        }
    }
    *lpCode = 255;
    GetExitCodeProcess(pi.hProcess, lpCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return true;
}

// Reads a child's OUT_FILE; the boxes go to the totals, unexpected ones also to the faults.
std::vector<std::string> ReadReport(const std::string& out, std::string& first, Totals& totals)
{
    std::vector<std::string> boxes;
    const std::string text = ReadWholeFile(out);
    std::size_t pos = 0;
    bool bFirst = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (bFirst && line.compare(0, 7, "frames ") == 0) {
            first = line;
            bFirst = false;
        } else if (line.compare(0, 4, "box ") == 0) {
            boxes.push_back(line.substr(4));
            ++totals.boxes[line.substr(4)];
        }
    }
    return boxes;
}

// The play's last census line (what it held when it ended), to place a growth.
std::string LastCensus(const std::string& out)
{
    const std::string text = ReadWholeFile(out);
    const std::size_t at = text.rfind("census ");
    return at == std::string::npos ? std::string() : "; " + text.substr(at, text.find('\n', at) - at);
}

// Plays a stage on Direct3D or, for odd seeds, DirectDraw.
bool PlayOne(const std::string& folder, const std::string& stage, int nFrames, unsigned nSeed, Totals& totals)
{
    const bool bD3D = nSeed % 2 == 0;
    const std::string label = "play " + stage + (bD3D ? " Direct3D" : " DirectDraw") + " seed " + std::to_string(nSeed);
    if (!WriteIni(folder, stage, bD3D)) {
        totals.faults.push_back(label + ": cannot write System.ini");
        return false;
    }
    const std::string out = folder + "\\soak_play.txt";
    DeleteFileA(out.c_str());
    const std::string cmd = "\"" + ThisProgram() + "\" --play " + std::to_string(nFrames) + " " +
                            std::to_string(nSeed) + " \"" + out + "\"";
    DWORD nCode = 0;
    bool bHung = false;
    const bool bRan = WatchChild(cmd, folder, out, &bHung, &nCode);
    ++totals.nPlays;
    if (!bRan || bHung || nCode != 0) {
        char szText[96];
        std::snprintf(szText, sizeof(szText), bHung ? ": hang (no progress within the time limit)"
                                                    : ": ended with code 0x%lx",
                      static_cast<unsigned long>(nCode));
        totals.faults.push_back(label + szText);
        return false;
    }
    std::string first;
    const std::vector<std::string> boxes = ReadReport(out, first, totals);
    int nPlayed = 0;
    unsigned long long nPeak = 0;
    long long nHandles = 0, nGdi = 0, nMemory = 0;
    int nSlow = 0;
    unsigned long nSlowest = 0;
    int nSlowestAt = 0;
    if (std::sscanf(first.c_str(), "frames %d peak %llu growth %lld %lld %lld slow %d slowest %lu at %d", &nPlayed,
                    &nPeak, &nHandles, &nGdi, &nMemory, &nSlow, &nSlowest, &nSlowestAt) < 5) {
        totals.faults.push_back(label + ": no figures");
        return false;
    }
    totals.nFrames += nPlayed;
    totals.nPeak = std::max(totals.nPeak, nPeak);
    bool bOk = true;
    for (const std::string& box : boxes) {
        totals.faults.push_back(label + ": unexpected box " + box);
        bOk = false;
    }
    if (nPlayed == 0) {
        totals.faults.push_back(label + ": the game did not start");
        bOk = false;
    }
    if (nSlow > 0 || nHandles > static_cast<long long>(kHandleGrowth) || nGdi > static_cast<long long>(kGdiGrowth) ||
        nMemory > static_cast<long long>(kMemoryGrowth)) {
        totals.faults.push_back(label + ": slow frames " + std::to_string(nSlow) + " (slowest " +
                                std::to_string(nSlowest) + " ms, frame " + std::to_string(nSlowestAt) +
                                "), growth of handles " +
                                std::to_string(nHandles) + ", GDI objects " + std::to_string(nGdi) + ", memory " +
                                std::to_string(nMemory) + LastCensus(out));
        bOk = false;
    }
    return bOk;
}

// One damaged project of a batch of start-ups.
struct StartItem
{
    std::string folder;
    std::string label;  // the project and its damage
    char cAnswer = 'D'; // the launcher's answer
    bool bIni = false;  // System.ini was damaged
    bool bLauncherDue = false; // the settings leave Direct3D to the launcher, nothing stops it opening
    bool bLauncherBarred = false; // the settings name the drawing path: no launcher may open
};

// Makes a slot folder the base project again where the last damage fell, and clears what the game
// wrote (the player's files, the logs); Boot.dat is kept when bKeepBoot.
void RestoreSlot(const std::string& base, const std::string& slot, const std::string& lastRel, bool bKeepBoot)
{
    if (!lastRel.empty()) {
        const std::string from = base + "\\" + lastRel;
        const std::string to = slot + "\\" + lastRel;
        if (GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES)
            DeleteFileA(to.c_str());
        else
            CopyFileA(from.c_str(), to.c_str(), FALSE);
    }
    std::vector<std::string> written;
    ListFiles(slot, "user_data", written);
    for (const std::string& rel : written) {
        if (!(bKeepBoot && rel == "user_data\\Boot.dat"))
            DeleteFileA((slot + "\\" + rel).c_str());
    }
}

// Prepares the next damaged project in a slot: the settings (Direct3D, DirectDraw, or left to the
// launcher; a stage started directly or the title), then one file damaged.
StartItem PrepareDamaged(const std::string& base, const std::string& slot, std::string& lastRel, std::mt19937& rng)
{
    const bool bKeepBoot = rng() % 4 == 0;
    RestoreSlot(base, slot, lastRel, bKeepBoot);
    StartItem item;
    item.folder = slot;
    const std::vector<std::string>& stages = SampleStagePaths();
    std::string stage;
    if (rng() % 4 != 0) {
        stage = stages[rng() % stages.size()];
        stage = stage.substr(0, stage.rfind('_'));
    }
    std::string ini;
    switch (rng() % 3) {
    case 0:
        ini = "Direct3D=1\n";
        break;
    case 1:
        ini = "Direct3D=0\n";
        break;
    default:
        break;
    }
    ini += "WindowMode=1\nVSync=0\n";
    if (!stage.empty())
        ini += "FreeStage=" + stage + "\n";
    ini += "Exit\n";
    WriteWholeFile(slot + "\\System.ini", ini);
    static const char kAnswers[] = "DDDdddNnc";
    item.cAnswer = kAnswers[rng() % (sizeof(kAnswers) - 1)];
    std::string rel;
    const std::string what = Damage(slot, rng, &rel, &item.bIni);
    lastRel = rel;
    const bool bLauncherIni = ini.compare(0, 9, "Direct3D=") != 0;
    item.bLauncherDue = bLauncherIni && !item.bIni && !bKeepBoot;
    item.bLauncherBarred = !bLauncherIni && !item.bIni;
    item.label = slot + " (" + (bLauncherIni ? std::string("launcher ") + item.cAnswer : ini.substr(0, 10)) +
                 (stage.empty() ? ", title" : ", " + stage) + ") after " + what;
    return item;
}

// Judges one start-up's lines. A damaged file that the game refuses ends in its load-failure box; a
// change the records still read (a byte of a name, a picture) may start and play. A damaged
// System.ini also shows its own failure box or the screen-mode box, and a cancelled launcher ends the
// start-up without a box. Anything else is a fault.
bool JudgeStart(const StartItem& item, const std::vector<std::string>& lines, Totals& totals)
{
    int bStarted = 0;
    int nFrames = 0;
    int bWindowed = -1;
    long long anMs[4] = {};
    bool bLauncher = false;
    bool bCancelled = false;
    bool bBox = false;
    bool bOk = true;
    auto fault = [&](const std::string& text) {
        totals.faults.push_back("start " + item.label + ": " + text);
        bOk = false;
    };
    for (const std::string& line : lines) {
        if (line.compare(0, 4, "box ") == 0) {
            const std::string box = line.substr(4);
            ++totals.boxes[box];
            bBox = true;
            const bool bExpected = std::any_of(std::begin(kLoadFailureTexts), std::end(kLoadFailureTexts),
                                               [&box](const char* lpText) { return box.find(lpText) != std::string::npos; }) ||
                                   (item.bIni && (box.find(kBadScreenModeText) != std::string::npos ||
                                                  box.find(kNoFullScreenText) != std::string::npos));
            if (!bExpected)
                fault("unexpected box " + box);
        } else if (line.compare(0, 7, "dialog ") == 0) {
            const std::string dialog = line.substr(7);
            if (dialog.compare(0, 9, "launcher ") == 0) {
                bLauncher = true;
                bCancelled = dialog == "launcher c";
                ++totals.launchers[dialog.substr(9)];
            } else {
                fault("unexpected dialog " + dialog);
            }
        } else if (line.compare(0, 4, "end ") == 0) {
            std::sscanf(line.c_str(), "end %*d started %d frames %d windowed %d ms %lld %lld %lld %lld", &bStarted,
                        &nFrames, &bWindowed, &anMs[0], &anMs[1], &anMs[2], &anMs[3]);
        }
    }
    // A full screen that the X server cannot switch to ends the start-up with an error-log line
    // only, as the game's display layer does for a display that cannot be opened.
    if (!bStarted && !bBox && !bCancelled && bWindowed == 0)
        ++totals.nFullScreenRefused;
    else if (!bStarted && !bBox && !bCancelled)
        fault("start-up failed without a box");
    // The launcher's step comes after the data loads: a refused data file ends the start-up first.
    if (item.bLauncherDue && !bLauncher && !bBox)
        fault("the launcher did not open");
    if (item.bLauncherBarred && bLauncher)
        fault("the launcher opened");
    totals.nStartFrames += nFrames;
    totals.nLaunchMs += anMs[0];
    totals.nGameStartMs += anMs[1];
    totals.nPlayMs += anMs[2];
    totals.nEndMs += anMs[3];
    if (bStarted)
        ++totals.nStarted;
    return bOk;
}

// Runs start-ups of the items in child processes, as many to a process as given; each start-up has
// kStartLimitMs from the child's last line. A crash or a hang is charged to the project whose start-up
// began last, and the rest of the batch goes on in a new process.
void RunStarts(const std::string& work, const std::vector<StartItem>& items, int nFrames, bool bFresh, Totals& totals)
{
    std::size_t next = 0;
    static int s_nChild = 0;
    while (next < items.size()) {
        // A file of its own for each child: a killed child may still hold the last one open.
        const std::string out = work + "\\soak_start" + std::to_string(s_nChild++ % 16) + ".txt";
        DeleteFileA(out.c_str());
        std::string cmd = "\"" + ThisProgram() + "\" --start \"" + out + "\" " + std::to_string(nFrames) +
                          (bFresh ? " 1" : " 0");
        for (std::size_t i = next; i < items.size(); ++i)
            cmd += std::string(" \"") + items[i].cAnswer + "|" + items[i].folder + "\"";
        bool bHung = false;
        DWORD nCode = 255;
        ++totals.nChildren;
        if (!WatchChild(cmd, work, out, &bHung, &nCode)) {
            totals.faults.push_back("cannot start a child for " + items[next].label);
            return;
        }

        // The child's lines, project by project.
        const std::string text = ReadWholeFile(out);
        std::vector<std::string> lines;
        std::size_t nDone = 0;
        bool bOpen = false;
        bool bRest = false;
        std::size_t pos = 0;
        while (pos < text.size() && next + nDone < items.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                break;
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.compare(0, 4, "rest") == 0)
                bRest = true;
            if (line.compare(0, 6, "begin ") == 0) {
                lines.clear();
                bOpen = true;
            }
            lines.push_back(line);
            if (line.compare(0, 4, "end ") == 0) {
                ++totals.nProjects;
                JudgeStart(items[next + nDone], lines, totals);
                ++nDone;
                bOpen = false;
            }
        }
        if (!bHung && nCode == 0 && (next + nDone == items.size() || (bRest && nDone > 0))) {
            next += nDone;
            continue;
        }
        // The project whose start-up began last and did not end (else the next one) is charged.
        std::string crash;
        const std::size_t at = text.rfind("crash ");
        if (at != std::string::npos)
            crash = " (" + text.substr(at, text.find('\n', at) - at) + ")";
        char szCode[32];
        std::snprintf(szCode, sizeof(szCode), "0x%lx", static_cast<unsigned long>(nCode));
        const StartItem& item = items[std::min(next + nDone, items.size() - 1)];
        totals.faults.push_back("start " + item.label + ": " +
                                (bHung ? std::string("hang (no end within the time limit)")
                                       : "ended with code " + std::string(szCode) + crash + (bOpen ? "" : " between start-ups")));
        ++totals.nProjects;
        next += nDone + 1;
    }
}

// The figures so far: frames, projects, launcher answers, boxes by text, faults.
void PrintTotals(unsigned nSeed, const Totals& totals)
{
    std::printf("seed %u: %lld frames played in %d plays; %d damaged projects started, %d of them to play "
                "(%lld frames); peak working set %.1f MB\n",
                nSeed, totals.nFrames, totals.nPlays, totals.nProjects, totals.nStarted, totals.nStartFrames,
                static_cast<double>(totals.nPeak) / 1048576.0);
    if (totals.nProjects > 0) {
        const double n = totals.nProjects;
        const long long nOther = totals.nStartsMs - totals.nPrepareMs - totals.nLaunchMs - totals.nGameStartMs -
                                 totals.nPlayMs - totals.nEndMs;
        std::printf("  start-ups: %.1f a minute in %d children; per project %.0f ms: preparing %.0f, child "
                    "process to its first start-up %.0f, game start-up %.0f, frames %.0f, game end %.0f, child "
                    "process end and the rest %.0f\n",
                    totals.nStartsMs > 0 ? n * 60000.0 / static_cast<double>(totals.nStartsMs) : 0.0,
                    totals.nChildren, static_cast<double>(totals.nStartsMs) / n,
                    static_cast<double>(totals.nPrepareMs) / n, static_cast<double>(totals.nLaunchMs) / n,
                    static_cast<double>(totals.nGameStartMs) / n, static_cast<double>(totals.nPlayMs) / n,
                    static_cast<double>(totals.nEndMs) / n, static_cast<double>(nOther) / n);
    }
    if (totals.nFullScreenRefused)
        std::printf("  full screen asked by damaged settings, refused by the display (error log only) x%d\n",
                    totals.nFullScreenRefused);
    for (const auto& launcher : totals.launchers)
        std::printf("  launcher answered %s x%d\n", launcher.first.c_str(), launcher.second);
    for (const auto& box : totals.boxes)
        std::printf("  box x%d: %s\n", box.second, box.first.c_str());
    for (const std::string& fault : totals.faults)
        std::printf("FAULT %s\n", fault.c_str());
    std::fflush(stdout);
}

// Under Wine, Direct3D calls go through a command thread by default; the game locks each picture's
// vertex buffer once per copy, and every lock then waits for that thread, which spins: a frame of the
// soak cost five times the processor time of the same frame without the thread. The soak's own
// processes (this program's name only) run Direct3D on the calling thread. Windows ignores the key.
void RunDirect3DOnCallingThread()
{
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\kestrel_soak.exe\\Direct3D", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return;
    const DWORD nOff = 0;
    RegSetValueExA(hKey, "csmt", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nOff), sizeof(nOff));
    RegCloseKey(hKey);
}

int Soak(const std::string& workArg, unsigned nSeed, int nFrames, int nRandomStages, int nDamaged, int nRounds,
         int nBatch, int nStartFrames, bool bFresh)
{
    char szWork[MAX_PATH];
    if (!GetFullPathNameA(workArg.c_str(), MAX_PATH, szWork, nullptr))
        return 2;
    const std::string work = szWork;
    CreateDirectoryA(work.c_str(), nullptr);
    RunDirect3DOnCallingThread();
    const std::string base = work + "\\base";
    const std::string play = work + "\\play";
    const std::string error = WriteSampleProject(base);
    if (!error.empty()) {
        std::fprintf(stderr, "sample project: %s\n", error.c_str());
        return 2;
    }
    // One folder per start-up of a batch, each a copy of the sample made once and mended after use.
    nBatch = std::max(1, std::min(nBatch, std::max(1, nDamaged)));
    std::vector<std::string> slots;
    std::vector<std::string> lastDamage(static_cast<std::size_t>(nBatch));
    bool bCopied = CopyTree(base, play);
    for (int i = 0; i < nBatch && bCopied; ++i) {
        slots.push_back(work + "\\damaged" + std::to_string(i));
        bCopied = CopyTree(base, slots.back());
    }
    if (!bCopied) {
        std::fprintf(stderr, "cannot copy the sample project\n");
        return 2;
    }
    cStage sample;
    if (sample.LoadFromPath((base + "\\" + SampleStagePaths().at(0)).c_str()) != 1) {
        std::fprintf(stderr, "cannot load the sample stage\n");
        return 2;
    }

    std::mt19937 rng(nSeed);
    Totals totals;
    const DWORD nBegin = GetTickCount();
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        for (const std::string& path : SampleStagePaths())
            PlayOne(play, path.substr(0, path.rfind('_')), nFrames, static_cast<unsigned>(rng()), totals);
        for (int i = 0; i < nRandomStages; ++i) {
            const std::string stage = "data\\stgk\\Random" + std::to_string(i) + ".stgk";
            if (!WriteRandomStage(sample, rng, play + "\\" + stage + "_" + std::to_string(kDataVersion))) {
                totals.faults.push_back("cannot write " + stage);
                continue;
            }
            PlayOne(play, stage, nFrames, static_cast<unsigned>(rng()), totals);
        }
        for (int nDone = 0; nDone < nDamaged; nDone += nBatch) {
            const DWORD t0 = GetTickCount();
            std::vector<StartItem> items;
            for (int i = 0; i < nBatch && nDone + i < nDamaged; ++i)
                items.push_back(PrepareDamaged(base, slots[static_cast<std::size_t>(i)], lastDamage[static_cast<std::size_t>(i)], rng));
            const DWORD t1 = GetTickCount();
            RunStarts(work, items, nStartFrames, bFresh, totals);
            totals.nPrepareMs += t1 - t0;
            totals.nStartsMs += GetTickCount() - t0;
        }
        if (nRounds > 1) {
            std::printf("round %d, %lu s:\n", nRound + 1, static_cast<unsigned long>((GetTickCount() - nBegin) / 1000));
            PrintTotals(nSeed, totals);
        }
    }
    if (nRounds == 1)
        PrintTotals(nSeed, totals);

    return totals.faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--play") == 0)
        return Play(std::atoi(argv[2]), static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)), argv[4]);
    if (argc >= 5 && std::strcmp(argv[1], "--start") == 0)
        return Start(argv[2], std::atoi(argv[3]), std::atoi(argv[4]) != 0, argc - 5, argv + 5);
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kestrel_soak WORK_FOLDER [--seed S] [--frames N] [--random-stages K] "
                             "[--damaged D] [--rounds R] [--batch B] [--start-frames F] [--fresh 0|1]\n");
        return 2;
    }
    unsigned nSeed = 46;
    int nFrames = 300;
    int nRandom = 2;
    int nDamaged = 6;
    int nRounds = 1;
    int nBatch = 1;
    int nStartFrames = 30;
    bool bFresh = false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const int n = std::max(0, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--seed") == 0)
            nSeed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--frames") == 0)
            nFrames = n;
        else if (std::strcmp(argv[i], "--random-stages") == 0)
            nRandom = n;
        else if (std::strcmp(argv[i], "--damaged") == 0)
            nDamaged = n;
        else if (std::strcmp(argv[i], "--rounds") == 0)
            nRounds = std::max(1, n);
        else if (std::strcmp(argv[i], "--batch") == 0)
            nBatch = std::max(1, n);
        else if (std::strcmp(argv[i], "--start-frames") == 0)
            nStartFrames = n;
        else if (std::strcmp(argv[i], "--fresh") == 0)
            bFresh = n != 0;
    }
    return Soak(argv[1], nSeed, nFrames, nRandom, nDamaged, nRounds, nBatch, nStartFrames, bFresh);
}
