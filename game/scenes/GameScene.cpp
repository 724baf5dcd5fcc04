/*
 * Drives a scene frame by frame: RunFrame filters the pad, runs Init while m_nState is -1, then
 * calls the table entry m_nState selects. Handlers move on through EnterState, whose change picks
 * the handler of the following frame. The two fade steps report completion, and the fade-out then
 * passes m_nNextScene on, so a scene must have set that before its fade-out ends.
 */
#include "game/scenes/GameScene.h"

#include <exception>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/display/Display.h"
#include "game/display/Fade.h"
#include "game/display/Fill.h"
#include "game/display/Palette.h"
#include "game/scenes/SceneManager.h"

void cGameScene::RunFrame(int nButtonMask)
{
    if (nButtonMask >= 0 && !g_Pads.empty()) {
        cPadState& pad = g_Pads.At(0);
        pad.RepeatDirections();
        pad.ButtonEdges(nButtonMask);
    }
    if (m_nState == -1) {
        try {
            Init();
        } catch (const char* lpText) {
            WriteErrorLog(lpText ? lpText : "");
            PostCloseMainWindow();
        } catch (const std::exception& e) {
            WriteErrorLog(e.what());
            PostCloseMainWindow();
        }
        // Set after the catch blocks, so a failed Init is not tried again next frame. The dispatch
        // below then runs state 0 in this same frame.
        m_nState = 0;
        // The device takes in the pictures the set-up loaded and draws its first frame in the
        // set-up's own frame, not in the frames after it.
        g_SceneManager.m_bShowBeforeNext = true;
    }
    if (m_nState >= 0 && m_nState < m_vHandlers.Size()) {
        Handler handler = m_vHandlers[m_nState];
        (this->*handler)();
    }
}

void cGameScene::SetHandlers(const cVector<Handler>& vOwnHandlers)
{
    // Clearing first lets a second call replace the table. Five own handlers make seven entries,
    // with FadeOut at index 6.
    m_vHandlers.clear();
    m_vHandlers.push_back(&cGameScene::FadeIn);
    m_vHandlers.insert(m_vHandlers.end(), vOwnHandlers.begin(), vOwnHandlers.end());
    m_vHandlers.push_back(&cGameScene::FadeOut);
}

void cGameScene::EnterState(int nState)
{
    m_nState = nState;
    m_nPhase = 0;
}

bool cGameScene::StepFadeIn()
{
    if (g_DisplayReady &&
        !FadeInScreen(g_BasePalette, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeSpeed, g_Palette, 0))
        return false;
    EnterState(1);
    return true;
}

bool cGameScene::StepFadeOut(int nOwnType)
{
    if (g_DisplayReady) {
        if (!FadeOutScreen(g_BasePalette, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeSpeed, g_Palette, 0))
            return false;
        DDFillSurfacePal(&g_BackBufferSD, 16);
    }
    g_SceneManager.m_nCurScene = g_SceneManager.m_nNextScene;
    g_SceneManager.m_nPrevScene = nOwnType;
    return true;
}

void cMenuCursor::Reset()
{
    m_Stack.Clear();
    m_Stack.Push(0);
}
