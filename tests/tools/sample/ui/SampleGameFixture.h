#pragma once
// The game started in the test's process on a fresh copy of the sample project, as the game program
// starts it, and driven with keys from the injected key source on the frame-step clock (the walks of
// tools/gamerun). Every box the game shows is recorded and answered with OK.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/FrameTimer.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameProgram.h"
#include "game/display/MenuCursor.h"
#include "game/scenes/PadState.h"
#include "game/scenes/SceneManager.h"
#include "project/LoadFailure.h"
#include "project/StageLoad.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/BuildTree.h"
#include "tests/support/TempDir.h"
#include "tools/gamerun/GameDrive.h"
#include "tools/gamerun/GameRun.h"

// The world map's states while the walker walks and while its entry question is open; the title's
// row "はじめから" (the sample shows every command, in the System data's order).
constexpr int kMapWalking = 1;
constexpr int kMapQuestion = 2;
constexpr int kRowNewGame = 0;
// The map menu's states while its rows take keys and while its question of the way to the title is
// open, and its row "タイトルへ" (the sample shows "セーブ" above it).
constexpr int kMapMenuRows = 1;
constexpr int kMapMenuTitleQuestion = 5;
constexpr int kMapMenuToTitle = 1;

// "はじめから" in the first slot (the sample asks for the slot), to the map's walk.
inline bool NewStory(HWND hWnd)
{
    return ChooseOnTitle(hWnd, kRowNewGame, [] { return !InScene(kSceneTitle, kTitleMenuState); }) &&
           TapUntil(hWnd, 'Z', [] { return g_SceneManager.m_nCurScene == kSceneWorldMap; }) &&
           FramesUntil(hWnd, [] { return InScene(kSceneWorldMap, kMapWalking); });
}

// From the map's walk, Right held onto the next world that asks, and its "ステージに挑む" (the row
// above the question's first cursor row, "やっぱりやめる") into the stage's play.
inline bool EnterNextWorld(HWND hWnd)
{
    return HoldUntil(hWnd, VK_RIGHT, [] { return InScene(kSceneWorldMap, kMapQuestion); }) &&
           FramesUntil(hWnd, [] { return g_MenuCursor.Row() == 1; }) &&
           TapUntil(hWnd, VK_UP, [] { return g_MenuCursor.Row() == 0; }) &&
           TapUntil(hWnd, 'Z', [] { return StagePlaying(); });
}

// A stage of the first world played as a player clears it: Right held to the goal, Z tapped now
// and then (a jump, later the decision on the result), until done().
template <class Done>
bool PlayRightUntil(HWND hWnd, Done done)
{
    return FramesUntil(hWnd, done,
                       [](int i) {
                           HoldKey(VK_RIGHT);
                           HoldKey('Z', i % 16 == 1);
                       },
                       3 * kStepFrames);
}

// The stage played until its clear leads back to the map's walk.
inline bool ClearToMap(HWND hWnd)
{
    return PlayRightUntil(hWnd, [] { return InScene(kSceneWorldMap, kMapWalking); });
}

class SampleGameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCurrentDirectoryA(MAX_PATH, m_szPrevDir);
        ASSERT_TRUE(CopyTree(BuildFolder("sample"), m_Dir.File("project")));
        ASSERT_TRUE(SetCurrentDirectoryA(m_Dir.File("project").c_str()));
        ReleaseKeys();
        SetGameProcessRules();
        FreshGameState();
        SetMillisecondSource(&FrameStepClock);
        SetKeyStateSource(&HeldKeys);
        PrepareProject();
        if (HasFatalFailure())
            return;
        m_hWnd = StartGameHere();
        ASSERT_NE(m_hWnd, nullptr) << Where();
    }
    void TearDown() override
    {
        ReleaseKeys();
        if (m_hWnd)
            EndGameHere(m_hWnd);
        FreshGameState();
        SetKeyStateSource(nullptr);
        SetMillisecondSource(nullptr);
        SetStageLoadProgram(StageLoadProgram::Editor);
        SetLoadFailureTexts(LoadFailureTexts::Editor);
        SetCurrentDirectoryA(m_szPrevDir);
    }

    // Before the game starts in the copy of the sample (the current folder): a test changes the
    // project's files here.
    virtual void PrepareProject() {}
    // In PrepareProject: the sample's System.ini on the drawing path asked for (1 Direct3D, 0
    // DirectDraw), its other settings kept.
    static void UseDrawingPath(int bD3D)
    {
        const std::string ini = ReadWholeFile("System.ini");
        const size_t nKey = ini.find("Direct3D=");
        ASSERT_NE(nKey, std::string::npos) << ini;
        ASSERT_TRUE(WriteWholeFile("System.ini",
                                   ini.substr(0, nKey) + "Direct3D=" + std::to_string(bD3D) + ini.substr(nKey + 10)));
    }

    // Where the walk stands, and the boxes shown so far.
    std::string Where() const
    {
        const cGameScene* lpScene = g_SceneManager.Scene(g_SceneManager.m_nCurScene);
        std::string texts = "scene " + std::to_string(g_SceneManager.m_nCurScene) + " state " +
                            std::to_string(lpScene ? lpScene->State() : -9) + " cursor " +
                            std::to_string(g_MenuCursor.Row()) + "; boxes ";
        for (const RecordedBox& box : m_Boxes.Boxes())
            texts += "[" + box.text + "] ";
        return texts;
    }

    cTempDir m_Dir;
    cBoxRecorder m_Boxes{IDOK};
    char m_szPrevDir[MAX_PATH] = "";
    HWND m_hWnd = nullptr;
};
