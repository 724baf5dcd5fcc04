#pragma once
// What the tests that run menu and map scenes frame by frame without a display share: the globals
// the scenes change, saved and given back, pad presses, and a playable stage file.
#include <gtest/gtest.h>

#include <windows.h>

#include "game/app/GameGlobals.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"
#include "project/Stage.h"

// Saves the project and save-game globals a scene may change; the destructor gives them back
// and clears the pads and the menu cursor.
class cSceneGlobalsGuard
{
public:
    cSceneGlobalsGuard()
        : m_System(g_SystemData), m_Options(g_OptionData), m_Story(g_StorySave), m_Slots(g_StorySlots),
          m_Map(g_WorldMap)
    {
    }
    ~cSceneGlobalsGuard()
    {
        g_SystemData = m_System;
        g_OptionData = m_Options;
        g_StorySave = m_Story;
        g_StorySlots = m_Slots;
        g_WorldMap = m_Map;
        g_Pads.assign(1, cPadState());
        g_MenuCursor.Reset();
    }
    cSceneGlobalsGuard(const cSceneGlobalsGuard&) = delete;
    cSceneGlobalsGuard& operator=(const cSceneGlobalsGuard&) = delete;

private:
    cSystemData m_System;
    cOptionData m_Options;
    cStorySave m_Story;
    cStorySlotList m_Slots;
    cWorldMap m_Map;
};

// One frame with the pad words held, then one frame with nothing held.
inline void PressPad(cGameScene& scene, WORD wDir, WORD wButtons)
{
    g_Pads.At(0).m_wDir = wDir;
    g_Pads.At(0).m_wButtons = wButtons;
    scene.Frame();
    g_Pads.At(0).m_wDir = 0;
    g_Pads.At(0).m_wButtons = 0;
    scene.Frame();
}

// A playable stage file: 20 x 15 cells with a player on cell (1, 1). g_Stage is left reset.
inline void WritePlayerStage(const char* lpPath)
{
    g_Stage.ResetToDefault();
    ASSERT_EQ(g_Stage.SetSize(20, 15, 0, 0), 1);
    cEdChara player;
    player.m_byOperation = 0;
    player.m_sGraphicNo = 1;
    player.m_nHp = 100;
    g_Stage.PlaceChara(g_Stage.CellIndex(1, 1), player);
    ASSERT_EQ(g_Stage.SaveToPath(lpPath), 1);
    g_Stage.ResetToDefault();
}
