// kestrel_memrun_game: the game kept running through many stage starts and ends, in one process.
//
//   kestrel_memrun_game.exe WORK_FOLDER [--rounds N] [--frames F]
//       the sample project written into WORK_FOLDER\game, System.ini naming Direct3D in a window
//       and the sample's first stage as the stage played at once; then N rounds (default 30) of:
//       the game started as the program starts it, the stage played for F frames (default 300)
//       with the hero walking right, and the game ended. Prints what the process holds after each
//       round.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/UiSeam.h"
#include "game/app/GameProgram.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "tools/gamerun/GameRun.h"
#include "tools/memrun/MemRun.h"

namespace {

bool WriteIni()
{
    const std::string ini = "Direct3D=1\nWindowMode=1\nVSync=0\nShowFps=0\nFreeStage=data\\stgk\\Grass-1\nExit\n";
    FILE* lpFile = std::fopen("System.ini", "wb");
    if (!lpFile)
        return false;
    const bool bOk = std::fwrite(ini.data(), 1, ini.size(), lpFile) == ini.size();
    return std::fclose(lpFile) == 0 && bOk;
}

// One start, play and end; false when the game did not start or the stage never played.
bool PlayRound(int nFrames)
{
    FreshGameState();
    HWND hWnd = StartGameHere();
    if (!hWnd)
        return false;
    bool bPlayed = false;
    for (int i = 0; i < nFrames + 600; ++i) {
        PumpMessages();
        if (!g_SceneManager.Frame())
            break;
        if (g_pStageScene && g_pStageScene->State() == kStagePlayState && !bPlayed) {
            bPlayed = true;
            i = 600;
        }
        if (bPlayed && i >= nFrames + 600 - 1)
            break;
    }
    EndGameHere(hWnd);
    return bPlayed;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kestrel_memrun_game WORK_FOLDER [--rounds N] [--frames F]\n");
        return 2;
    }
    const int nRounds = IntOption(argc, argv, "--rounds", 30);
    const int nFrames = IntOption(argc, argv, "--frames", 300);
    const std::string folder = std::string(argv[1]) + "\\game";
    CreateDirectoryA(argv[1], nullptr);
    if (!EnterSampleProject(folder) || !WriteIni())
        return 2;
    SetMessageBoxHook(&AnswerBox);
    SetMillisecondSource(&FrameStepClock);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", std::to_string(kDataVersion).c_str());

    char szTitle[96];
    std::snprintf(szTitle, sizeof(szTitle), "Game: %d rounds of a start, %d frames of the first stage and an end",
                  nRounds, nFrames);
    return RunRounds(szTitle, nRounds, [nFrames] { return PlayRound(nFrames); }) ? 1 : 0;
}
