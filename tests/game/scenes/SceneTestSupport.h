#pragma once
// What the tests that run menu and map scenes frame by frame without a display share: the globals
// the scenes change, saved and given back, pad presses, and a playable stage file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "game/app/GameGlobals.h"
#include "game/display/Sound.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "project/WorldEvent.h"
#include "project/WorldMap.h"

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

// Adds to the world map, at (x, y), the entrance of world nWorld that the walker may pass, whose
// first stage is data\stgk\forest-1.stgk_890 (the world path data\stgk\forest.).
inline void AddPassableForestEntrance(int x, int y, int nWorld)
{
    cWorldEvent event;
    event.m_nX = x;
    event.m_nY = y;
    event.m_vPages.assign(1, cWorldEventPage());
    event.m_vPages.At(0).m_nType = kWorldEventWorld;
    event.m_vPages.At(0).m_nWorldNo = nWorld;
    event.m_vPages.At(0).m_bPassable = 1;
    event.m_vPages.At(0).m_strStartStage = "data\\stgk\\forest-1.stgk_890";
    g_WorldMap.m_vEvents.push_back(event);
}

// Runs the work on a second thread, as the game thread does, while this thread answers the sound
// requests sent to its window.
template <class F>
void OnGameThread(F work)
{
    struct Ctx
    {
        F* lpWork;
        static DWORD WINAPI Run(void* lpArg)
        {
            (*static_cast<Ctx*>(lpArg)->lpWork)();
            return 0;
        }
    } ctx{&work};
    HANDLE hThread = CreateThread(nullptr, 0, &Ctx::Run, &ctx, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    while (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    CloseHandle(hThread);
}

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

// The map menu (a cMapMenuScene just made) saves the story into slot 1: "セーブ", the slot, whose
// question opens on "やっぱりやめる", then "セーブする".
inline void SaveIntoFirstSlot(cGameScene& mapMenu)
{
    mapMenu.Frame();
    PressPad(mapMenu, 0, 1);
    PressPad(mapMenu, 0, 1);
    PressPad(mapMenu, kPadDown, 0);
    PressPad(mapMenu, 0, 1);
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

// The ways a stage file chosen for play fails to load, each told in one box.
enum class StageFault
{
    Missing,  // no file of the stage's name
    Cut,      // cut to 300 bytes: no end mark
    NoPlayer, // whole, without a player character
};

// Makes the stage file at lpPath ("<name>.stgk_890") fail the given way; the text of the one box
// that tells it.
inline std::string MakeFaultyStage(const char* lpPath, StageFault fault)
{
    const std::string path = lpPath;
    DeleteFileA(lpPath);
    switch (fault) {
    case StageFault::Missing:
        // Named as its file is named on the disk, version included.
        return "ステージファイル " + path + " の読み込みに失敗しました！\nファイルが見つかりません。";
    case StageFault::Cut: {
        WritePlayerStage(lpPath);
        HANDLE hFile = CreateFileA(lpPath, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(hFile, INVALID_HANDLE_VALUE);
        SetFilePointer(hFile, 300, nullptr, FILE_BEGIN);
        SetEndOfFile(hFile);
        CloseHandle(hFile);
        return "ステージファイル " + path + " が破損しています！";
    }
    case StageFault::NoPlayer:
        g_Stage.ResetToDefault();
        EXPECT_EQ(g_Stage.SetSize(20, 15, 0, 0), 1);
        EXPECT_EQ(g_Stage.SaveToPath(lpPath), 1);
        g_Stage.ResetToDefault();
        return "主人公が配置されていないのでプレイできません！";
    }
    return std::string();
}

// The label of a fault, for a scoped trace.
inline const char* StageFaultName(StageFault fault)
{
    switch (fault) {
    case StageFault::Missing:
        return "missing";
    case StageFault::Cut:
        return "cut";
    case StageFault::NoPlayer:
        return "no player";
    }
    return "";
}
