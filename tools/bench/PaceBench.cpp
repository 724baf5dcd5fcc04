// The pace figures of kestrel_bench: how many frames a second the game shows on the real clock, and
// how long the sample's first stage takes to walk.
//
//   kestrel_bench.exe --pace FOLDER SECONDS [WINDOW_MODE]
//       writes the sample project into FOLDER (a full path), starts the game there on Direct3D 9
//       (full screen unless WINDOW_MODE is 1; v-sync as the sample's System data sets it) and runs
//       its title for SECONDS on the real clock; prints the frames, the time and the frames a
//       second, also into FOLDER\pace.txt. Full screen needs a Wine virtual desktop:
//           wine explorer /desktop=Pace,1024x768 kestrel_bench.exe --pace ...
//   kestrel_bench.exe --walk FOLDER [WINDOW_MODE]
//       the same start straight into Grass-1 (System.ini names it), with Right held from the
//       stage's first play frame: prints the frames and the wall time from that frame to the first
//       frame out of play (the clear), and the hero's x then, also into FOLDER\walk.txt (its first
//       line "seconds frames x").
//   kestrel_bench.exe --walk-both FOLDER
//       runs --walk in a window (FOLDER\window) and in full screen inside a fresh Wine virtual
//       desktop of 1024 x 768 (FOLDER\full), each in a process of its own (each prints its line),
//       then both times and their ratio (full screen over window). scripts/walk.sh runs it.
#include <windows.h>

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/Log.h"
#include "common/UiSeam.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "tools/bench/Bench.h"
#include "tools/bench/BenchTools.h"
#include "tools/gamerun/GameRun.h"
#include "tools/sample/SampleProject.h"

namespace {

// The walker's keys: Right alone held.
SHORT RightHeld(int nVirtKey)
{
    return nVirtKey == VK_RIGHT ? static_cast<SHORT>(0x8000) : 0;
}

// Writes the sample project into the folder, enters it, writes System.ini (Direct3D 9 in the window
// mode, and the extra lines) and starts the game on this thread with its boxes answered on stderr.
// The game window, or null after a message on stderr.
HWND StartSample(const std::string& folder, int nWindowMode, const std::string& extraIni)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string error = WriteSampleProject(folder);
    if (!error.empty() || !SetCurrentDirectoryA(folder.c_str())) {
        std::fprintf(stderr, "the sample project: %s\n", error.c_str());
        return nullptr;
    }
    const std::string ini = "Direct3D=1\nWindowMode=" + std::to_string(nWindowMode) + "\n" + extraIni + "Exit\n";
    if (!WriteWholeFile("System.ini", ini))
        return nullptr;
    SetMessageBoxHook(&BenchAnswerBox);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", "pace");
    HWND hWnd = StartGameHere();
    if (!hWnd)
        std::fprintf(stderr, "the game's start-up failed\n");
    return hWnd;
}

const char* DisplayName()
{
    return g_Display.nWindowMode ? "window" : "full screen";
}

// One walk of Grass-1 in this process (see the top of the file).
int Walk(const std::string& folder, int nWindowMode)
{
    timeBeginPeriod(1);
    HWND hWnd = StartSample(folder, nWindowMode, "FreeStage=data\\stgk\\Grass-1.stgk_890\n");
    if (!hWnd) {
        timeEndPeriod(1);
        return 2;
    }
    SetKeyStateSource(&RightHeld);
    // The stage's start display, then play.
    for (DWORD t = timeGetTime(); timeGetTime() - t < 30000;) {
        PumpMessages();
        if (!g_SceneManager.Frame() || (g_pStageScene && g_pStageScene->State() == kStagePlayState))
            break;
    }
    if (!g_pStageScene || g_pStageScene->State() != kStagePlayState) {
        std::fprintf(stderr, "the stage did not reach its play\n");
        EndGameHere(hWnd);
        timeEndPeriod(1);
        return 2;
    }
    // The first play frame has been shown: the clock starts.
    int nFrames = 0;
    const DWORD t0 = timeGetTime();
    DWORD t1 = t0;
    double dX = 0;
    int nState = kStagePlayState;
    while (t1 - t0 < 120000) {
        PumpMessages();
        const bool bGoesOn = g_SceneManager.Frame();
        ++nFrames;
        t1 = timeGetTime();
        if (!g_Players.empty() && g_Players[0])
            dX = g_Players[0]->m_dX;
        nState = g_pStageScene ? g_pStageScene->State() : -1;
        if (!bGoesOn || nState != kStagePlayState)
            break;
    }
    const double dSeconds = (t1 - t0) / 1000.0;
    char szLine[256];
    std::snprintf(szLine, sizeof(szLine),
                  "%.3f %d %.0f\nGrass-1 walked, %s, v-sync %d: %d frames in %.3f s (%.2f frames a second), the "
                  "hero at x %.0f, the stage's state then %d (4 the clear's result)\n",
                  dSeconds, nFrames, dX, DisplayName(), g_Display.bVSync, nFrames, dSeconds,
                  dSeconds > 0 ? nFrames / dSeconds : 0.0, dX, nState);
    SetKeyStateSource(nullptr);
    EndGameHere(hWnd);
    timeEndPeriod(1);
    std::fputs(std::strchr(szLine, '\n') + 1, stdout);
    WriteWholeFile(folder + "\\walk.txt", szLine);
    return 0;
}

// Both walks, each in a process of its own; the full screen one inside a virtual desktop.
int WalkBoth(const std::string& folder)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string self = "\"" + ThisProgram() + "\"";
    struct Run
    {
        const char* lpName;
        std::string command;
        double dSeconds;
    } runs[] = {
        {"window", self + " --walk \"" + folder + "\\window\" 1", 0},
        {"full", "explorer.exe /desktop=KestrelWalk" + std::to_string(GetCurrentProcessId()) + ",1024x768 " + self +
                     " --walk \"" + folder + "\\full\" 0",
         0},
    };
    for (Run& run : runs) {
        DWORD nCode = 0;
        const int nResult = RunChild(run.command, folder, 300000, &nCode);
        const std::string text = ReadWholeFile(folder + "\\" + run.lpName + "\\walk.txt");
        int nFrames = 0;
        double dX = 0;
        if (nResult != 0 || text.empty() ||
            std::sscanf(text.c_str(), "%lf %d %lf", &run.dSeconds, &nFrames, &dX) != 3) {
            std::fprintf(stderr, "the %s walk gave no figures (run %d, exit code %lu)\n", run.lpName, nResult,
                         static_cast<unsigned long>(nCode));
            return 2;
        }
    }
    // Each walk printed its own line.
    std::printf("Grass-1: window %.3f s, full screen %.3f s, full screen / window %.3f\n", runs[0].dSeconds,
                runs[1].dSeconds, runs[0].dSeconds > 0 ? runs[1].dSeconds / runs[0].dSeconds : 0.0);
    return 0;
}

} // namespace

int PaceBenchMain(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "kestrel_bench --pace FOLDER SECONDS [WINDOW_MODE]\n");
        return 2;
    }
    const std::string folder = argv[2];
    const DWORD nMs = static_cast<DWORD>(std::atof(argv[3]) * 1000.0);
    const int nWindowMode = argc >= 5 ? std::atoi(argv[4]) : 0;
    timeBeginPeriod(1);
    HWND hWnd = StartSample(folder, nWindowMode, "");
    if (!hWnd) {
        timeEndPeriod(1);
        return 2;
    }
    // A second to settle (the title's pictures, the first frames), then the measure.
    for (DWORD t = timeGetTime(); timeGetTime() - t < 1000;) {
        PumpMessages();
        g_SceneManager.Frame();
    }
    int nFrames = 0;
    const DWORD t0 = timeGetTime();
    DWORD t1 = t0;
    while (t1 - t0 < nMs) {
        PumpMessages();
        if (!g_SceneManager.Frame())
            break;
        ++nFrames;
        t1 = timeGetTime();
    }
    const double dSeconds = (t1 - t0) / 1000.0;
    char szLine[256];
    std::snprintf(szLine, sizeof(szLine), "%s, %s, v-sync %d: %d frames in %.3f s = %.2f frames a second\n",
                  g_D3DContext ? "Direct3D 9" : "no Direct3D", DisplayName(), g_Display.bVSync, nFrames, dSeconds,
                  dSeconds > 0 ? nFrames / dSeconds : 0.0);
    EndGameHere(hWnd);
    timeEndPeriod(1);
    std::fputs(szLine, stdout);
    WriteWholeFile(folder + "\\pace.txt", szLine);
    return 0;
}

int WalkBenchMain(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--walk") == 0)
        return Walk(argv[2], argc >= 4 ? std::atoi(argv[3]) : 0);
    if (argc >= 3 && std::strcmp(argv[1], "--walk-both") == 0)
        return WalkBoth(argv[2]);
    std::fprintf(stderr, "kestrel_bench --walk FOLDER [WINDOW_MODE] | --walk-both FOLDER\n");
    return 2;
}
