/*
 * Drives the running game by writing a table of held keys that the game reads through HeldKeys.
 * FramesUntil is the core: it sets the keys, runs one GameFrame and tests the goal, and the tap,
 * hold and menu helpers are built on it. Steps are chained with &&, so the first one that runs out
 * of frames ends the walk.
 */
#include "tools/gamerun/GameDrive.h"

#include <cstring>

#include "game/display/MenuCursor.h"
#include "game/scenes/SceneManager.h"
#include "tools/gamerun/GameRun.h"

namespace {

bool s_bHeld[256];

} // namespace

SHORT HeldKeys(int nKey)
{
    return nKey >= 0 && nKey < 256 && s_bHeld[nKey] ? static_cast<SHORT>(0x8000) : 0;
}

void HoldKey(int nKey, bool bDown)
{
    if (nKey >= 0 && nKey < 256)
        s_bHeld[nKey] = bDown;
}

void ReleaseKeys()
{
    std::memset(s_bHeld, 0, sizeof(s_bHeld));
}

bool InScene(int nScene, int nState)
{
    const cGameScene* lpScene = g_SceneManager.Scene(nScene);
    return g_SceneManager.m_nCurScene == nScene && lpScene && lpScene->State() == nState;
}

bool StagePlaying()
{
    return InScene(kSceneStage, kStagePlayState);
}

bool GameFrame(HWND hWnd)
{
    // Messages go first because one of them may destroy the window, which IsWindow then sees
    // before a frame is run.
    PumpMessages();
    return IsWindow(hWnd) && g_SceneManager.Frame();
}

bool FramesUntil(HWND hWnd, const std::function<bool()>& done, const std::function<void(int)>& keys, int nFrames)
{
    // A goal that already holds costs no frame and presses no key.
    bool bDone = done();
    for (int i = 0; i < nFrames && !bDone; ++i) {
        ReleaseKeys();
        if (keys)
            keys(i);
        if (!GameFrame(hWnd))
            break;
        bDone = done();
    }
    ReleaseKeys();
    return bDone;
}

bool HoldUntil(HWND hWnd, int nKey, const std::function<bool()>& done)
{
    return FramesUntil(hWnd, done, [nKey](int) { HoldKey(nKey); });
}

bool TapUntil(HWND hWnd, int nKey, const std::function<bool()>& done)
{
    return FramesUntil(hWnd, done, [nKey](int i) { HoldKey(nKey, i % 4 == 1); });
}

bool ChooseOnTitle(HWND hWnd, int nRow, const std::function<bool()>& done)
{
    if (!FramesUntil(hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); }))
        return false;
    // On the row already, VK_UP is picked but never pressed, as TapUntil tests first.
    const int nKey = g_MenuCursor.Row() < nRow ? VK_DOWN : VK_UP;
    return TapUntil(hWnd, nKey, [nRow] { return g_MenuCursor.Row() == nRow; }) && TapUntil(hWnd, 'Z', done);
}

bool StageToTitle(HWND hWnd)
{
    return TapUntil(hWnd, VK_SPACE, [] { return !StagePlaying(); }) &&
           FramesUntil(hWnd, [] { return g_MenuCursor.Row() == 1; }) &&
           TapUntil(hWnd, VK_UP, [] { return g_MenuCursor.Row() == 0; }) &&
           TapUntil(hWnd, 'Z', [] { return g_SceneManager.m_nCurScene == kSceneTitle; });
}
