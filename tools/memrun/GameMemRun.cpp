// kestrel_memrun_game: the game kept running through many stage starts and ends, in one process.
//
//   kestrel_memrun_game.exe WORK_FOLDER [--rounds N] [--frames F]
//       the sample project written into WORK_FOLDER\game, System.ini naming Direct3D in a window
//       and the sample's first stage as the stage played at once; then N rounds (default 30) of:
//       the game started as the program starts it, the stage played for F frames (default 300)
//       with the hero walking right, and the game ended. Prints what the process holds after each
//       round.
//   kestrel_memrun_game.exe WORK_FOLDER --stages [--rounds N] [--frames F]
//       the long play: the game started once and left at its title; each round a free play of the
//       sample's first stage chosen on the title (its file dialog answered), F frames with the hero
//       walking right, and the way back to the title through the stage's menu. The game ends after
//       the last round.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/DataFile.h"
#include "common/FrameTimer.h"
#include "common/Log.h"
#include "common/UiSeam.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "tools/gamerun/GameDrive.h"
#include "tools/gamerun/GameRun.h"
#include "tools/memrun/MemRun.h"

namespace {

bool WriteIni(bool bFreeStage)
{
    const std::string ini = std::string("Direct3D=1\nWindowMode=1\nVSync=0\nShowFps=0\n") +
                            (bFreeStage ? "FreeStage=data\\stgk\\Grass-1\n" : "") + "Exit\n";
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

// The title's free play opens the sample's first stage.
BOOL OpenFirstStage(FileDialogKind kind, OPENFILENAMEA* lpOfn)
{
    const char szStage[] = "data\\stgk\\Grass-1.stgk_890";
    if (kind != FileDialogKind::Open || lpOfn->nMaxFile < sizeof(szStage))
        return FALSE;
    std::memcpy(lpOfn->lpstrFile, szStage, sizeof(szStage));
    return TRUE;
}

// The title's row "フリー" (the sample shows every command).
constexpr int kRowFree = 3;

// One stage of the long play: chosen on the title, played, left through its menu.
bool PlayStageRound(HWND hWnd, int nFrames)
{
    if (!ChooseOnTitle(hWnd, kRowFree, StagePlaying))
        return false;
    int nPlayed = 0;
    FramesUntil(hWnd, [&] { return nPlayed >= nFrames || !StagePlaying(); },
                [&](int) {
                    HoldKey(VK_RIGHT);
                    ++nPlayed;
                },
                nFrames);
    return StageToTitle(hWnd);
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
    bool bStages = false;
    for (int i = 2; i < argc; ++i)
        bStages = bStages || std::strcmp(argv[i], "--stages") == 0;
    const std::string folder = std::string(argv[1]) + (bStages ? "\\stages" : "\\game");
    CreateDirectoryA(argv[1], nullptr);
    if (!EnterSampleProject(folder) || !WriteIni(!bStages))
        return 2;
    SetMessageBoxHook(&AnswerBox);
    SetMillisecondSource(&FrameStepClock);
    SetGameProcessRules();
    StartReportLog("Report_Game.txt", std::to_string(kDataVersion).c_str());

    if (bStages) {
        SetKeyStateSource(&HeldKeys);
        SetFileDialogHook(&OpenFirstStage);
        FreshGameState();
        HWND hWnd = StartGameHere();
        if (!hWnd)
            return 2;
        char szTitle[128];
        std::snprintf(szTitle, sizeof(szTitle),
                      "Game: one start, then %d rounds of a stage chosen on the title, %d frames played and left",
                      nRounds, nFrames);
        const int nFailed = RunRounds(szTitle, nRounds, [hWnd, nFrames] { return PlayStageRound(hWnd, nFrames); });
        EndGameHere(hWnd);
        return nFailed ? 1 : 0;
    }

    char szTitle[96];
    std::snprintf(szTitle, sizeof(szTitle), "Game: %d rounds of a start, %d frames of the first stage and an end",
                  nRounds, nFrames);
    return RunRounds(szTitle, nRounds, [nFrames] { return PlayRound(nFrames); }) ? 1 : 0;
}
