/*
 * Checks the program's global objects as their constructors leave them, before any start-up call.
 * It only reads them, so a test in the same program that changes one has to put it back.
 */
#include "game/app/GameGlobals.h"

#include <gtest/gtest.h>

// The state every long-lived object has before start-up.
TEST(GameGlobals, StateBeforeStartUp)
{
    EXPECT_TRUE(g_DlgManager.GetWindows().empty());
    EXPECT_TRUE(g_DlgManager.GetSheets().empty());

    EXPECT_EQ(g_GameWindow.GetHwnd(), nullptr);
    EXPECT_EQ(g_GameWindow.GetInstance(), nullptr);
    EXPECT_TRUE(g_GameWindow.GetAccels().empty());

    // Pointers, so that the loop looks at the thread objects themselves.
    for (const cThread* lpThread : {&thGame, &thPause, &thRanking, &thStageLoad}) {
        EXPECT_EQ(lpThread->Handle(), nullptr);
        EXPECT_FALSE(lpThread->IsRunning());
    }

    for (const DDSURFACEDATA& surface : g_SystemSurfaces) {
        EXPECT_EQ(surface.lpDT, nullptr);
        EXPECT_EQ(surface.lpDDS, nullptr);
    }
    EXPECT_TRUE(g_CharaBmpSurfaces.empty() && g_SwordSurfaces.empty() && g_EffectSurfaces.empty());
    EXPECT_TRUE(g_SceneSurfaces.empty() && g_PictureSurfaces.empty() && Off_Msg.empty());
    EXPECT_TRUE(g_AnimeSteps.empty());
    EXPECT_TRUE(g_EffectSteps.empty());
    EXPECT_TRUE(g_BlockGrid.empty());
    EXPECT_TRUE(g_PlayStagePath.empty());
    EXPECT_EQ(g_WindowPlacement.m_nWidth, 0);
    EXPECT_EQ(g_SystemIni.m_nDirect3D, 0);
    // Compared with a new stage instead of a number, so the check follows a change of the default
    // width.
    EXPECT_EQ(g_StageSnapshot.m_nWidth, cStage().m_nWidth);
    EXPECT_FALSE(g_PlayerDef.IsOccupied());
}
