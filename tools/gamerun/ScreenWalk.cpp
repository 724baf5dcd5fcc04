/*
 * Walks the sample project through its screens and names the screen a frame belongs to.
 * WalkTheScreens runs the steps of kSteps in order; each one leaves the game on the screen where
 * the next begins, so they cannot be reordered freely. ScreenOfFrame maps the current scene, state
 * and phase to a label, or the pause request when a thread draws the frame. While such a thread
 * holds up the play, the steps press no keys, and AnswerPauseScreens presses Z in their place.
 */
#include "tools/gamerun/ScreenWalk.h"

#include "game/app/GameGlobals.h"
#include "game/display/MenuCursor.h"
#include "game/objects/MessageObj.h"
#include "game/scenes/OptionData.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/TitleScene.h"
#include "tools/gamerun/GameDrive.h"
#include "tools/gamerun/GameRun.h"

namespace {

// States of the scenes as their sources number them.
constexpr int kWalkState = 1;    // world map
constexpr int kConfirmState = 2; // world map: the entry question
constexpr int kMenuState = 1;    // map menu
constexpr int kSaveState = 2;    // map menu: the save slots
constexpr int kToTitleState = 5; // map menu: the question before the title
constexpr int kListState = 1;    // stage select, options
constexpr int kEditPhase = 2;    // options: a value being edited
constexpr int kStageMenuState = 3;
constexpr int kResultState = 4;
// The options' registration: automatic, under the fixed name.
constexpr int kRankAutoFixed = 3;

const char* FadeName(int nScene)
{
    // Indexed by the scene number, so the order of the names must follow the kScene values.
    // ScreenOfFrame gets here only with a scene that exists.
    static const char* const kNames[kSceneTypeCount] = {"title: fades",          "world map: fades",
                                                        "map menu: fades",       "challenge list: fades",
                                                        "stage: fades",          "options: fades"};
    return kNames[nScene];
}

// The screen of a frame on a pause or ranking thread.
const char* ThreadScreen()
{
    // A running ranking thread is tested first, so it wins over whatever kind the pause request
    // still holds.
    if (thRanking.IsRunning())
        return "stage: ranking screen";
    if (!g_pStageScene)
        return nullptr;
    switch (g_pStageScene->m_pauseReq.nKind) {
    case cStageScene::kPauseMessage:
        return "stage: message";
    case cStageScene::kPauseEffect:
        return "stage: effect wait";
    case cStageScene::kPausePicture:
        return "stage: picture";
    case cStageScene::kPauseClear:
        return "stage: clear pause";
    default:
        return "stage: game wait";
    }
}

// Frames drawn by the pause or ranking thread running now.
int s_nThreadFrames = 0;

// N frames with the cursor stepping down and back up (one frame's press each way).
void Browse(HWND hWnd, int nFrames)
{
    // The goal never holds, so the frames run to their full number unless the game ends. With 60
    // frames Down is pressed at 10 and 50 and Up at 30, which leaves the cursor one step lower.
    // Steps that need a certain row therefore move to it afterwards.
    FramesUntil(hWnd, [] { return false; },
                [](int i) {
                    if (i % 40 == 10)
                        HoldKey(VK_DOWN);
                    else if (i % 40 == 30)
                        HoldKey(VK_UP);
                },
                nFrames);
}

void Idle(HWND hWnd, int nFrames)
{
    FramesUntil(hWnd, [] { return false; }, nullptr, nFrames);
}

// Where the play mode keeps rankings, C shows the ranking table for N frames and hides it again.
void ShowAndHideRanking(HWND hWnd, int nFrames)
{
    // The result is dropped: a ranking that does not open in time does not fail the step.
    if (g_SceneManager.m_bRanking && TapUntil(hWnd, 'C', [] { return g_StorySave.m_bRankView != 0; })) {
        Idle(hWnd, nFrames);
        TapUntil(hWnd, 'C', [] { return g_StorySave.m_bRankView == 0; });
    }
}

bool RowIs(int nRow)
{
    return g_MenuCursor.Row() == nRow;
}

bool Title()
{
    return InScene(kSceneTitle, kTitleMenuState);
}

bool Options(HWND hWnd, int n)
{
    if (!ChooseOnTitle(hWnd, kTitleOptions, [] { return InScene(kSceneOption, kListState); }))
        return false;
    Browse(hWnd, n);
    const cGameScene* lpOptions = g_SceneManager.Scene(kSceneOption);
    // Browse may have left the cursor on another row, so it is brought to the first before Z opens
    // that value for editing.
    if (!TapUntil(hWnd, VK_UP, [] { return RowIs(0); }) ||
        !TapUntil(hWnd, 'Z', [lpOptions] { return lpOptions->Phase() == kEditPhase; }))
        return false;
    Idle(hWnd, n);
    // The first X leaves the value, the second the options. TapUntil starts with a frame without
    // keys, so the second X counts as a new press.
    return TapUntil(hWnd, 'X', [lpOptions] { return lpOptions->Phase() != kEditPhase; }) &&
           TapUntil(hWnd, 'X', Title);
}

bool ContinueSlots(HWND hWnd, int n)
{
    if (!ChooseOnTitle(hWnd, kTitleContinue, [] { return InScene(kSceneTitle, 3); }))
        return false;
    Browse(hWnd, n);
    // Backs out without choosing a slot, because the next step starts from the title menu.
    return TapUntil(hWnd, 'X', Title);
}

bool NewGameToMap(HWND hWnd, int n)
{
    if (!ChooseOnTitle(hWnd, kTitleNewGame, [] { return InScene(kSceneTitle, 2); }))
        return false;
    Browse(hWnd, n);
    // The first slot of the sample is empty: the story starts there.
    return TapUntil(hWnd, VK_UP, [] { return RowIs(0); }) &&
           TapUntil(hWnd, 'Z', [] { return InScene(kSceneWorldMap, kWalkState); });
}

bool WorldMap(HWND hWnd, int n)
{
    Idle(hWnd, n);
    // The first stage's entrance is east of the walker's start.
    if (!HoldUntil(hWnd, VK_RIGHT, [] { return InScene(kSceneWorldMap, kConfirmState); }))
        return false;
    Idle(hWnd, n);
    ShowAndHideRanking(hWnd, n);
    // Declines the entry, so the walker stays on the map, where the map menu step begins.
    return TapUntil(hWnd, 'X', [] { return InScene(kSceneWorldMap, kWalkState); });
}

bool MapMenuToTitle(HWND hWnd, int n)
{
    if (!TapUntil(hWnd, 'X', [] { return InScene(kSceneMapMenu, kMenuState); }))
        return false;
    Browse(hWnd, n);
    if (!TapUntil(hWnd, VK_UP, [] { return RowIs(0); }) ||
        !TapUntil(hWnd, 'Z', [] { return InScene(kSceneMapMenu, kSaveState); }))
        return false;
    Browse(hWnd, n);
    // Back from the save slots without saving, then the second row opens the question before the
    // title, whose first row is the one that leads there.
    if (!TapUntil(hWnd, 'X', [] { return InScene(kSceneMapMenu, kMenuState); }) ||
        !TapUntil(hWnd, VK_DOWN, [] { return RowIs(1); }) ||
        !TapUntil(hWnd, 'Z', [] { return InScene(kSceneMapMenu, kToTitleState); }))
        return false;
    Idle(hWnd, n);
    return TapUntil(hWnd, VK_UP, [] { return RowIs(0); }) && TapUntil(hWnd, 'Z', Title);
}

// A message that stops the play until the key, as the command "メッセージ" shows one with its
// pause on: its window over the frozen stage, drawn by the pause thread (answered by
// AnswerPauseScreens). The sample's villager greets over the play, which goes on.
void ShowMessage()
{
    cStageScene& scene = *g_pStageScene;
    cMessageParams params;
    params.lpText = "ようこそ！\n←→で歩く　Zでジャンプ　Xでアタック";
    params.nCoordX = 4;
    params.nCoordY = 5;
    params.bWindow = 1;
    params.bPause = 1;
    // The address only serves to find the message again below. It is compared and never read
    // through, so it does no harm if the list has dropped the message meanwhile.
    const cMessageObj* lpMessage = &scene.AddMessage(scene.m_lMessages.end(), params);
    scene.SetPauseRequest(cStageScene::kPauseMessage, 1, 0, 0);
    scene.RunBlockingThread(thPause, &PauseThreadProc, true);
    // EraseMessage needs an iterator, so the list is searched for the address. The loop stops
    // right after the erase, as the iterator is no longer valid then.
    for (auto it = scene.m_lMessages.begin(); it != scene.m_lMessages.end(); ++it) {
        if (&*it == lpMessage) {
            it->ReleaseSurface();
            scene.EraseMessage(it);
            break;
        }
    }
}

bool ChallengeStage(HWND hWnd, int n)
{
    if (!ChooseOnTitle(hWnd, kTitleChallenge, [] { return InScene(kSceneStageSelect, kListState); }))
        return false;
    Browse(hWnd, n);
    ShowAndHideRanking(hWnd, n);
    if (!TapUntil(hWnd, VK_UP, [] { return RowIs(0); }) || !TapUntil(hWnd, 'Z', StagePlaying))
        return false;
    // The message is put up between two walks of frames, from plain play, and the stage menu is
    // opened only after it has been answered.
    Idle(hWnd, n);
    ShowMessage();
    if (!TapUntil(hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenuState); }))
        return false;
    Browse(hWnd, n);
    if (!TapUntil(hWnd, 'X', StagePlaying))
        return false;
    // Right to the goal.
    if (!HoldUntil(hWnd, VK_RIGHT, [] { return InScene(kSceneStage, kResultState); }))
        return false;
    Idle(hWnd, n);
    // The registration and its ranking screen (answered by AnswerPauseScreens), then the next scene.
    return TapUntil(hWnd, 'Z', [] { return g_SceneManager.m_nCurScene != kSceneStage; });
}

struct Step
{
    const char* lpName;
    bool (*lpRun)(HWND, int);
};

// The options and the continue slots return to the title; the new game leaves the walk on the
// world map, and the map menu brings it back to the title for the challenge list. A new step must
// start where the one before it ends and leave the screen the one after it expects.
const Step kSteps[] = {
    {"the title menu", [](HWND hWnd, int n) {
         Browse(hWnd, n);
         return true;
     }},
    {"the options", Options},
    {"the continue slots", ContinueSlots},
    {"the new game to the world map", NewGameToMap},
    {"the world map", WorldMap},
    {"the map menu to the title", MapMenuToTitle},
    {"the challenge list and its first stage", ChallengeStage},
};

} // namespace

const char* ScreenOfFrame(bool bPauseThread)
{
    if (bPauseThread)
        return ThreadScreen();
    const int nScene = g_SceneManager.m_nCurScene;
    const cGameScene* lpScene = g_SceneManager.Scene(nScene);
    // No label for a scene that does not exist or has a negative state; callers must expect null.
    if (!lpScene || lpScene->State() < 0)
        return nullptr;
    const int nState = lpScene->State();
    // State 0 counts as a fade in each scene. Further down, most states without a name of their
    // own fall back to the same label.
    if (nState == 0)
        return FadeName(nScene);
    // The ranking table lies over a screen without changing the scene's state, so it is told apart
    // by this flag.
    const bool bRanks = g_StorySave.m_bRankView != 0;
    switch (nScene) {
    case kSceneTitle:
        return nState == 1   ? "title menu"
               : nState == 2 ? "title: new game slots"
               : nState == 3 ? "title: continue slots"
                             : FadeName(nScene);
    case kSceneWorldMap:
        if (nState == kWalkState)
            return "world map";
        if (nState == kConfirmState)
            return bRanks ? "world map: entry question, ranking" : "world map: entry question";
        return FadeName(nScene);
    case kSceneMapMenu:
        return nState == kMenuState      ? "map menu"
               : nState == kSaveState    ? "map menu: save slots"
               : nState == kToTitleState ? "map menu: title question"
               : nState == 6             ? FadeName(nScene)
                                         : "map menu: other";
    case kSceneStageSelect:
        if (nState == kListState)
            return bRanks ? "challenge list: ranking" : "challenge list";
        return FadeName(nScene);
    case kSceneStage:
        switch (nState) {
        case 1:
            return "stage: start display";
        case kStagePlayState:
            return "stage: play";
        case kStageMenuState:
            return "stage: menu (pause)";
        case kResultState:
            return "stage: result";
        case 5:
            return "stage: choice after a miss";
        case 6:
            return "stage: game over key wait";
        default:
            return FadeName(nScene);
        }
    case kSceneOption:
        if (nState == kListState)
            return lpScene->Phase() == kEditPhase ? "options: editing a value" : "options";
        return FadeName(nScene);
    default:
        return nullptr;
    }
}

void AnswerPauseScreens(bool bPauseThread, int nFrames)
{
    if (!bPauseThread) {
        // A frame outside the threads starts the count again, so the next pause is shown for its
        // full nFrames before it is answered.
        s_nThreadFrames = 0;
        return;
    }
    ++s_nThreadFrames;
    // With nFrames at 30, Z is down on thread frames 31 to 33, up on 34 to 37 and down on 38 to
    // 41. The repeated press answers a screen that missed the first one or that wants a fresh key.
    if (s_nThreadFrames > nFrames)
        HoldKey('Z', (s_nThreadFrames - nFrames) % 8 < 4);
}

bool WalkTheScreens(HWND hWnd, int nFrames, std::string* lpFailed)
{
    // Set before the walk, so that the registration after the challenge stage runs by itself under
    // the fixed name.
    g_OptionData.m_nRankMode = kRankAutoFixed;
    if (!FramesUntil(hWnd, Title)) {
        if (lpFailed)
            *lpFailed = "the title";
        return false;
    }
    for (const Step& step : kSteps) {
        // The first step that fails ends the walk, since the later ones would start from the wrong
        // screen. Its name goes to lpFailed, which may be null.
        if (!step.lpRun(hWnd, nFrames)) {
            if (lpFailed)
                *lpFailed = step.lpName;
            return false;
        }
    }
    return true;
}
