// The scene frame table of kestrel_bench: what one frame of each screen of the game costs on both
// drawing paths, printed as a table (scripts/bench.sh).
//
//   kestrel_bench.exe WORK_FOLDER --only scenes [--scene-frames N]
//       (also the last table of the whole run) writes the sample project into
//       WORK_FOLDER\scenes-d3d and WORK_FOLDER\scenes-dd and walks through the game's screens in
//       a process for each drawing path, Direct3D 9 and DirectDraw 7, each with the sample's
//       System.ini (a 640 x 480 window without v-sync, the frame rate shown), at 60 frames a second.
//       N frames (default 300) are spent on each screen.
//   kestrel_bench.exe --scenes-walk FOLDER D3D N OUT_FILE
//       one walk in this process (FOLDER must exist; D3D 1 or 0): writes a line per screen to
//       OUT_FILE.
//
// A frame's cost is the time from the end of its pacing (cSceneManager::WaitFrame) to the end of
// its present, on the thread that draws it: the game thread, or the pause or ranking thread while
// it runs. The game's clock is injected, so that the game never waits for a frame, and the walk
// waits out the rest of each 1/60 s on the real clock as the game would: the device shows each
// frame before the next one begins. The screen of a frame is read from the game's state as the
// frame begins. The frames that set a scene up (its pictures loaded) and those that hand over to
// the next scene (its music asked for, settings saved) have rows of their own, in brackets: they
// are not frames of a screen; nor are the frames that load the stage to be played, "(stage loads)".
// The frames that answer a key just pressed (a cursor step; in the challenge list, its list drawn
// again) have rows of their own, "SCREEN: key pressed" (not in a fade, which takes no keys), so that the 95th percentile of a screen's
// row does not hide them. The frames in which the game thread waits for a pause thread are not
// counted (the pause thread's frames are).
//
// The walk is the one of tools/gamerun/ScreenWalk.h, as a player would go through the screens, up to
// the ranking screen after an automatic registration with the fixed name. The pause and ranking
// threads are answered with Z after N frames.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/UiSeam.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/scenes/PassTimes.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"
#include "tools/bench/Bench.h"
#include "tools/bench/BenchTools.h"
#include "tools/gamerun/GameDrive.h"
#include "tools/gamerun/GameRun.h"
#include "tools/gamerun/ScreenWalk.h"
#include "tools/sample/SampleProject.h"


// The other tables share this program's unity build: these names stay apart from theirs.
namespace scenebench {
namespace {

constexpr int kDefaultFrames = 300;
constexpr double kGoalMs = 3.0;
// The game's frame at 60 frames a second.
constexpr double kFrameMs = 1000.0 / 60.0;

// ---- the frames measured -------------------------------------------------------------------------

struct Screen
{
    std::string name;
    std::vector<double> ms;        // whole frames
    std::vector<double> presentMs; // their presents
};

std::vector<Screen> s_Screens;
DWORD s_nWalkThread = 0;
int s_nFrames = kDefaultFrames;
// The frame begun: its screen (null: not counted), its thread, its scene and its start.
const char* s_lpBegun = nullptr;
int s_nBegunScene = 0;
int s_nBegunState = 0;
int s_nBegunPhase = 0;
bool s_bBegunOnKey = false;
DWORD s_nBegunThread = 0;
// The keys held as the frame before began.
bool s_bHeldBefore[256] = {};
double s_dBegun = 0;
// The present's share of the frame (cSceneManager::Present times itself into it).
cPassTimes s_Times;


// The frames between the screens: a scene's set-up (its pictures loaded) and the frame that hands
// over to the next scene (music requested, settings saved). Shown in the table, not screens.
const char* const kSetUps = "(scene set-ups)";
const char* const kChanges = "(scene changes)";
// The frames that load the stage to be played (its file read and its objects made): the world
// map's entry question as it opens, the challenge list's decision.
const char* const kStageLoads = "(stage loads)";

// The states of the two scenes that load the stage to be played, as their sources number them.
constexpr int kConfirmState = 2; // world map: the entry question
constexpr int kListState = 1;    // stage select

// True when the frame that ends now loaded a stage for play.
bool LoadedAStage()
{
    if (s_nBegunScene == kSceneWorldMap)
        return s_nBegunState == kConfirmState && s_nBegunPhase == 0;
    if (s_nBegunScene == kSceneStageSelect) {
        const cGameScene* lpScene = g_SceneManager.Scene(kSceneStageSelect);
        return s_nBegunState == kListState && lpScene && lpScene->State() != kListState &&
               g_SceneManager.m_nNextScene == kSceneStage;
    }
    return false;
}

// True when a key the walk holds went down since the frame before began: the frame answers a key
// (a cursor step, and in the challenge list the list drawn again).
bool KeyGoesDown()
{
    bool bDown = false;
    for (int k = 0; k < 256; ++k) {
        const bool bHeld = (HeldKeys(k) & 0x8000) != 0;
        if (bHeld && !s_bHeldBefore[k])
            bDown = true;
        s_bHeldBefore[k] = bHeld;
    }
    return bDown;
}

// The screen of a frame that begins now; null for a frame not counted.
const char* CurrentScreen()
{
    const bool bPauseThread = GetCurrentThreadId() != s_nWalkThread;
    const char* lpScreen = ScreenOfFrame(bPauseThread);
    // A scene about to be made, or not yet set up: the frame loads its pictures.
    return !lpScreen && !bPauseThread ? kSetUps : lpScreen;
}

void Record(const std::string& name, double dMs, double dPresentMs)
{
    for (Screen& screen : s_Screens) {
        if (screen.name == name) {
            screen.ms.push_back(dMs);
            screen.presentMs.push_back(dPresentMs);
            return;
        }
    }
    s_Screens.push_back({name, {dMs}, {dPresentMs}});
}

void OnFrameMark(FrameMark nMark)
{
    if (nMark == kFrameDrawn)
        return;
    if (nMark == kFrameBegins) {
        AnswerPauseScreens(GetCurrentThreadId() != s_nWalkThread, s_nFrames);
        s_lpBegun = CurrentScreen();
        s_nBegunThread = GetCurrentThreadId();
        s_nBegunScene = g_SceneManager.m_nCurScene;
        const cGameScene* lpScene = g_SceneManager.Scene(s_nBegunScene);
        s_nBegunState = lpScene ? lpScene->State() : -1;
        s_nBegunPhase = lpScene ? lpScene->Phase() : 0;
        s_bBegunOnKey = KeyGoesDown();
        s_Times.Clear();
        s_dBegun = NowMs();
        return;
    }
    const double dMs = NowMs() - s_dBegun;
    // A present without its begin on this thread (the loading picture, the frame that ran a pause
    // thread) is not a frame of one screen.
    if (s_lpBegun && s_nBegunThread == GetCurrentThreadId()) {
        std::string screen = s_lpBegun;
        if (s_nBegunThread == s_nWalkThread && g_SceneManager.m_nCurScene != s_nBegunScene)
            screen = kChanges;
        else if (s_nBegunThread == s_nWalkThread && LoadedAStage())
            screen = kStageLoads;
        else if (screen[0] != '(' && s_bBegunOnKey && screen.find(": fades") == std::string::npos)
            screen += ": key pressed";
        Record(screen, dMs, s_Times.Ms(kPassFlip));
    }
    s_lpBegun = nullptr;
    // The game waits out the rest of its 1/60 s, in which the device shows the frame: so does the
    // walk, on the real clock, so that a frame does not wait for the drawing of those before it.
    while (NowMs() - s_dBegun < kFrameMs)
        Sleep(1);
}

// ---- the walk ------------------------------------------------------------------------------------

HWND s_hWnd = nullptr;

struct WalkArgs
{
    int nFrames;
    std::string failed;
};

DWORD WINAPI WalkThread(void* lpParam)
{
    WalkArgs& args = *static_cast<WalkArgs*>(lpParam);
    s_nWalkThread = GetCurrentThreadId();
    return WalkTheScreens(s_hWnd, args.nFrames, &args.failed) ? 0 : 1;
}

// One walk on one drawing path in this process (the game runs as in the program: the window on
// this thread, the frames on a thread of their own).
int Walk(const std::string& folder, int bD3D, int nFrames, const char* lpOut)
{
    s_nFrames = nFrames;
    const std::string error = WriteSampleProject(folder);
    if (!error.empty() || !SetCurrentDirectoryA(folder.c_str())) {
        std::fprintf(stderr, "the sample project: %s\n", error.c_str());
        return 2;
    }
    // The sample's own settings (its frame-rate display, its glyph caches) on the path asked for.
    std::string ini = SampleSystemIni();
    const std::size_t nKey = ini.find("Direct3D=");
    if (nKey == std::string::npos)
        return 2;
    ini.replace(nKey, 10, "Direct3D=" + std::to_string(bD3D));
    if (!WriteWholeFile("System.ini", ini))
        return 2;
    SetMessageBoxHook(&BenchAnswerBox);
    SetMillisecondSource(&FrameStepClock);
    SetKeyStateSource(&HeldKeys);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", std::to_string(kDataVersion).c_str());
    s_hWnd = StartGameHere();
    if (!s_hWnd) {
        std::fprintf(stderr, "the game's start-up failed\n");
        return 2;
    }
    const bool bD3DRuns = g_D3DContext != nullptr;
    const int nBpp = g_Display.nBpp;
    SetFrameMarkHook(&OnFrameMark);
    g_lpPassTimes = &s_Times;
    WalkArgs args = {nFrames, std::string()};
    HANDLE hThread = CreateThread(nullptr, 0, &WalkThread, &args, 0, nullptr);
    if (!hThread) {
        EndGameHere(s_hWnd);
        return 2;
    }
    while (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        PumpMessages();
    CloseHandle(hThread);
    SetFrameMarkHook(nullptr);
    g_lpPassTimes = nullptr;
    EndGameHere(s_hWnd);
    SetKeyStateSource(nullptr);

    FILE* lpFile = std::fopen(lpOut, "w");
    if (!lpFile)
        return 2;
    std::fprintf(lpFile, "%s %d %d\n", bD3DRuns ? "Direct3D" : "DirectDraw", nBpp, BenchBoxesAnswered());
    for (Screen& screen : s_Screens) {
        std::vector<double>& v = screen.ms;
        std::sort(v.begin(), v.end());
        std::fprintf(lpFile, "%s\t%zu\t%.4f\t%.4f\t%.4f\t%.4f\n", screen.name.c_str(), v.size(), v[v.size() / 2],
                     v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back(), Median(screen.presentMs));
    }
    std::fclose(lpFile);
    if (!args.failed.empty()) {
        std::fprintf(stderr, "the walk stopped at %s\n", args.failed.c_str());
        return 1;
    }
    return 0;
}

// ---- the table -----------------------------------------------------------------------------------

struct Row
{
    int nFrames = 0;
    double dMedian = 0;
    double dP95 = 0;
    double dMax = 0;
    double dPresent = 0;
};

struct PathFigures
{
    bool bRead = false;
    std::string path;
    int nBpp = 0;
    int nBoxes = 0;
    std::vector<std::pair<std::string, Row>> rows;
};

PathFigures ReadFigures(const std::string& file)
{
    PathFigures f;
    const std::string text = ReadWholeFile(file);
    std::size_t nPos = text.find('\n');
    if (nPos == std::string::npos)
        return f;
    char szPath[32] = {};
    if (std::sscanf(text.substr(0, nPos).c_str(), "%31s %d %d", szPath, &f.nBpp, &f.nBoxes) != 3)
        return f;
    f.path = szPath;
    f.bRead = true;
    while (nPos + 1 < text.size()) {
        const std::size_t nEnd = text.find('\n', nPos + 1);
        const std::string line = text.substr(nPos + 1, nEnd == std::string::npos ? std::string::npos : nEnd - nPos - 1);
        nPos = nEnd == std::string::npos ? text.size() : nEnd;
        const std::size_t nTab = line.find('\t');
        if (nTab == std::string::npos)
            continue;
        Row r;
        if (std::sscanf(line.c_str() + nTab + 1, "%d %lf %lf %lf %lf", &r.nFrames, &r.dMedian, &r.dP95, &r.dMax,
                        &r.dPresent) == 5)
            f.rows.emplace_back(line.substr(0, nTab), r);
    }
    return f;
}

const Row* Find(const PathFigures& f, const std::string& name)
{
    for (const auto& row : f.rows)
        if (row.first == name)
            return &row.second;
    return nullptr;
}

std::string Cells(const Row* lpRow)
{
    if (!lpRow)
        return "     -       -       -       -       -";
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%6d %7.3f %7.3f %7.3f %7.3f", lpRow->nFrames, lpRow->dMedian, lpRow->dP95,
                  lpRow->dMax, lpRow->dPresent);
    return sz;
}

int Table(const std::string& work, int nFrames)
{
    const char* const kPaths[2] = {"d3d", "dd"};
    PathFigures figures[2];
    int nFailed = 0;
    for (int p = 0; p < 2; ++p) {
        const std::string folder = work + "\\scenes-" + kPaths[p];
        const std::string out = work + "\\scenes-" + kPaths[p] + ".txt";
        CreateDirectoryA(folder.c_str(), nullptr);
        DeleteFileA(out.c_str());
        const std::string cmd = "\"" + ThisProgram() + "\" --scenes-walk \"" + folder + "\" " + (p == 0 ? "1" : "0") +
                                " " + std::to_string(nFrames) + " \"" + out + "\"";
        DWORD nCode = 1;
        const int nRun = RunChild(cmd, work, 600000, &nCode);
        figures[p] = ReadFigures(out);
        if (nRun != 0 || nCode != 0 || !figures[p].bRead) {
            std::printf("the %s walk did not finish (run %d, exit code %lu; see its error output)\n", kPaths[p], nRun,
                        static_cast<unsigned long>(nCode));
            ++nFailed;
        }
    }
    std::printf("Scene frames: what one frame of each screen costs, ms: the median, 95th percentile and most of the "
                "time from the end of\nits pacing to the end of its present on the thread that draws it, and the "
                "median of the present alone; the sample\nproject with its System.ini (a 640 x 480 window, no v-sync), "
                "60 frames a second, %d frames per screen; %d processors\n",
                nFrames, ProcessorCount());
    std::printf("%-34s %-38s %-38s\n", "", (figures[0].path + " " + std::to_string(figures[0].nBpp) + " bits").c_str(),
                (figures[1].path + " " + std::to_string(figures[1].nBpp) + " bits").c_str());
    std::printf("%-34s %6s %7s %7s %7s %7s  %6s %7s %7s %7s %7s\n", "screen", "frames", "median", "95th", "most",
                "present", "frames", "median", "95th", "most", "present");
    std::vector<std::string> names;
    for (const PathFigures& f : figures)
        for (const auto& row : f.rows)
            if (std::find(names.begin(), names.end(), row.first) == names.end())
                names.push_back(row.first);
    std::vector<std::string> over;
    for (const std::string& name : names) {
        const Row* a = Find(figures[0], name);
        const Row* b = Find(figures[1], name);
        std::printf("%-34s %s  %s\n", name.c_str(), Cells(a).c_str(), Cells(b).c_str());
        for (int p = 0; p < 2; ++p) {
            const Row* r = p == 0 ? a : b;
            if (r && r->dP95 > kGoalMs && name[0] != '(')
                over.push_back(name + " (" + figures[p].path + ")");
        }
    }
    std::printf("screens whose 95th percentile is over %.0f ms: ", kGoalMs);
    if (over.empty())
        std::printf("none\n");
    for (std::size_t i = 0; i < over.size(); ++i)
        std::printf("%s%s", over[i].c_str(), i + 1 < over.size() ? ", " : "\n");
    for (const PathFigures& f : figures)
        if (f.nBoxes)
            std::printf("note: %d boxes on %s (see the error output)\n", f.nBoxes, f.path.c_str());
    return nFailed ? 1 : 0;
}

} // namespace
} // namespace scenebench

int SceneBenchMain(int argc, char** argv)
{
    if (argc >= 6 && std::strcmp(argv[1], "--scenes-walk") == 0)
        return scenebench::Walk(argv[2], std::atoi(argv[3]), std::max(1, std::atoi(argv[4])), argv[5]);
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: kestrel_bench WORK_FOLDER --only scenes [--scene-frames N]\n");
        return 2;
    }
    int nFrames = scenebench::kDefaultFrames;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--scene-frames") == 0)
            nFrames = std::max(1, std::atoi(argv[i + 1]));
    return scenebench::Table(argv[1], nFrames);
}
