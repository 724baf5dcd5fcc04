// The pace figure of kestrel_bench: how many frames a second the game shows on the real clock.
//
//   kestrel_bench.exe --pace FOLDER SECONDS [WINDOW_MODE]
//       writes the sample project into FOLDER (a full path), starts the game there on Direct3D 9
//       (full screen unless WINDOW_MODE is 1; v-sync as the sample's System data sets it) and runs
//       its title for SECONDS on the real clock; prints the frames, the time and the frames a
//       second, also into FOLDER\pace.txt. Full screen needs a Wine virtual desktop:
//           wine explorer /desktop=Pace,1024x768 kestrel_bench.exe --pace ...
#include <windows.h>

#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Log.h"
#include "common/UiSeam.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/Display.h"
#include "game/display/DisplayContext.h"
#include "game/scenes/SceneManager.h"
#include "tools/bench/Bench.h"
#include "tools/gamerun/GameRun.h"
#include "tools/sample/SampleProject.h"

namespace {

int AnswerBox(HWND, const char* lpText, const char* lpCaption, UINT uType)
{
    std::fprintf(stderr, "box: %s / %s\n", lpCaption ? lpCaption : "", lpText ? lpText : "");
    return (uType & 0xF) == MB_YESNO || (uType & 0xF) == MB_YESNOCANCEL ? IDNO : IDOK;
}

bool WriteText(const char* lpPath, const std::string& text)
{
    FILE* lpFile = std::fopen(lpPath, "wb");
    if (!lpFile)
        return false;
    const bool bOk = std::fwrite(text.data(), 1, text.size(), lpFile) == text.size();
    return std::fclose(lpFile) == 0 && bOk;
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
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string error = WriteSampleProject(folder);
    if (!error.empty() || !SetCurrentDirectoryA(folder.c_str())) {
        std::fprintf(stderr, "the sample project: %s\n", error.c_str());
        return 2;
    }
    if (!WriteText("System.ini", "Direct3D=1\nWindowMode=" + std::to_string(nWindowMode) + "\nExit\n"))
        return 2;
    SetMessageBoxHook(&AnswerBox);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", "pace");
    timeBeginPeriod(1);
    HWND hWnd = StartGameHere();
    if (!hWnd) {
        std::fprintf(stderr, "the game's start-up failed\n");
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
                  g_D3DContext ? "Direct3D 9" : "no Direct3D", g_Display.nWindowMode ? "window" : "full screen",
                  g_Display.bVSync, nFrames, dSeconds, dSeconds > 0 ? nFrames / dSeconds : 0.0);
    EndGameHere(hWnd);
    timeEndPeriod(1);
    std::fputs(szLine, stdout);
    WriteText((folder + "\\pace.txt").c_str(), szLine);
    return 0;
}
