// The option scene's sound volume on real sound buffers (DirectSound on the null device): every
// change is applied at once, and a cancelled edit applies the value from before it again.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "game/app/GameGlobals.h"
#include "game/display/Sound.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"
#include "tests/support/WaveFixtures.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/support/TempDir.h"

namespace {

// Holds the given input on pad 0 for one frame, then runs a second frame with the pad neutral, so
// two equal calls in a row reach the scene as two separate presses.
void Press(cGameScene& scene, WORD wDir, WORD wButtons)
{
    g_Pads.At(0).m_wDir = wDir;
    g_Pads.At(0).m_wButtons = wButtons;
    scene.Frame();
    g_Pads.At(0).m_wDir = 0;
    g_Pads.At(0).m_wButtons = 0;
    scene.Frame();
}

} // namespace

TEST(OptionSound, ACancelledVolumeEditAppliesTheRestoredVolume)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("Report_Game.txt").c_str()));
    HWND hWnd = CreateWindowExA(0, "STATIC", "game", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_TRUE(DS_Init(hWnd, 22050, 8, 1));
    const std::string tone = dir.File("tone.wav");
    ASSERT_TRUE(WriteFileBytes(tone, ToneWave8(4410)));
    const cSystemData savedSystem = g_SystemData;
    const cOptionData savedOptions = g_OptionData;
    {
        // The scene and the recorder live in this block, so both are gone before the sounds are
        // released and the globals put back.
        SoundRecorder sounds;
        g_SystemData.SetDefaults();
        g_OptionData = cOptionData();
        // Starting at 7 leaves room for two steps up, and the buffers are loaded below at the same
        // table entry, so option and sound agree before the edit.
        g_OptionData.m_nSeVolume = 7;
        g_Pads.assign(1, cPadState());
        SoundNameRecord name{};
        lstrcpynA(name.szPath, tone.c_str(), sizeof(name.szPath));
        // Two buffers for one sound let the loops below catch a volume that reaches only the
        // first.
        name.nBuffers = 2;
        g_SoundNames.assign(1, name);
        g_SoundSlots.assign(1, SoundSlot{});
        ASSERT_EQ(DSLoadSounds(g_SoundSlots, g_SoundNames, kSoundVolumeTable[7]), 1);
        ASSERT_EQ(g_SoundSlots[0].nCount, 2);

        cOptionScene scene;
        for (int i = 0; i < 3; ++i)
            scene.Frame();
        ASSERT_EQ(scene.State(), 1);
        // Two presses of direction 8 and then button 1 open the volume for editing.
        Press(scene, 8, 0);
        Press(scene, 8, 0);
        Press(scene, 0, 1);
        ASSERT_EQ(scene.EditedItem(), kOptionSeVolume);
        // Each press of direction 4 adds one: 7, 8, 9.
        Press(scene, 4, 0);
        Press(scene, 4, 0);
        EXPECT_EQ(g_OptionData.m_nSeVolume, 9);
        // Read while the edit is still open, so the buffers must have followed without a
        // confirmation.
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(DSGetVolume(&g_SoundSlots[0], j), kSoundVolumeTable[9]);
        // Button 2 cancels; the option returning to 7 is not enough, as the buffers could still be
        // at entry 9.
        Press(scene, 0, 2);
        EXPECT_EQ(g_OptionData.m_nSeVolume, 7);
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(DSGetVolume(&g_SoundSlots[0], j), kSoundVolumeTable[7]) << j;
    }
    // The window given to DS_Init is destroyed last, after the sound is released.
    DSRelease();
    g_SoundSlots.clear();
    g_SoundNames.clear();
    g_SystemData = savedSystem;
    g_OptionData = savedOptions;
    g_Pads.assign(1, cPadState());
    g_MenuCursor.Reset();
    g_SceneManager.m_nNextScene = kSceneTitle;
    DestroyWindow(hWnd);
}
