// The title and option scenes run frame by frame without a display, with the pad words and the
// sound requests injected.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/TitleScene.h"
#include "project/Globals.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/support/TempDir.h"

namespace
{
constexpr WORD kUp = 4;
constexpr WORD kDown = 8;

class MenuSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_SystemData.SetDefaults();
        g_OptionData = cOptionData();
        g_Pads.assign(1, cPadState());
        g_SceneManager.m_nTitleCmd = 0;
        g_SceneManager.m_nNextScene = 0;
        g_bOpeningStage = 0;
    }
    void TearDown() override
    {
        g_SceneManager.m_nTitleCmd = 0;
        g_SceneManager.m_nCurScene = 0;
        g_SceneManager.m_nNextScene = 0;
    }
    // Init, the fade-in and the first frame of the main state.
    static void Enter(cGameScene& scene)
    {
        for (int i = 0; i < 3; ++i)
            scene.Frame();
        ASSERT_EQ(scene.State(), 1);
    }

    cSceneGlobalsGuard m_Globals;
    cScopedCurrentDir m_Dir;
    SoundRecorder m_Sounds;
};
} // namespace

TEST(OptionValues, StepsWrapAtBothEnds)
{
    struct Case
    {
        int nValue, nDelta, nMin, nMax, nExpected;
    };
    const Case cases[] = {
        {10, 1, 0, 10, 0}, {0, -1, 0, 23, 23}, {5, 1, 0, 10, 6}, {1, 1, 0, 1, 0}, {0, -1, 0, 3, 3}, {3, -1, 0, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepOptionValue(c.nValue, c.nDelta, c.nMin, c.nMax), c.nExpected)
            << c.nValue << " " << c.nDelta;
}

TEST_F(MenuSceneTest, OptionEditsWrapKeepOnDecideAndRestoreOnCancel)
{
    g_OptionData.m_nSeVolume = 10;
    g_OptionData.m_nColor = 0;
    cOptionScene scene;
    Enter(scene);
    EXPECT_EQ(scene.Rows(), cVector<int32_t>({0, 1, 2, 3, 4, 5}));

    // Colour (row 0): lowering 0 gives 23, kept on decide.
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.EditedItem(), kOptionColor);
    PressPad(scene, kDown, 0);
    EXPECT_EQ(g_OptionData.m_nColor, 23);
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.EditedItem(), -1);
    EXPECT_EQ(g_OptionData.m_nColor, 23);

    // Volume (row 2): raising 10 gives 0 (silence); after more changes a cancel restores 10.
    PressPad(scene, kDown, 0);
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.EditedItem(), kOptionSeVolume);
    PressPad(scene, kUp, 0);
    EXPECT_EQ(g_OptionData.m_nSeVolume, 0);
    PressPad(scene, kUp, 0);
    PressPad(scene, kUp, 0);
    EXPECT_EQ(g_OptionData.m_nSeVolume, 2);
    PressPad(scene, 0, 2);
    EXPECT_EQ(g_OptionData.m_nSeVolume, 10);
    EXPECT_EQ(scene.EditedItem(), -1);
    EXPECT_EQ(OptionValueText(kOptionSeVolume), "10");

    // Cancel in the list leaves for the title, and the fade-out writes the options.
    g_Pads.At(0).m_wButtons = 2;
    scene.Frame();
    EXPECT_EQ(scene.State(), 2);
    EXPECT_FALSE(FileExists("user_data\\Option.dat"));
    g_Pads.At(0).m_wButtons = 0;
    scene.Frame();
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneTitle);
    EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneOption);
    cOptionData written;
    ASSERT_EQ(written.LoadFromPath("user_data\\Option.dat"), 1);
    EXPECT_EQ(written.m_nColor, 23);
    EXPECT_EQ(written.m_nSeVolume, 10);
}

TEST_F(MenuSceneTest, OptionRowsFollowTheEnabledItems)
{
    for (cSysText& item : g_SystemData.m_vOptionMenu)
        item.m_bShown = 0;
    EXPECT_EQ(EnabledOptionRows(), cVector<int32_t>({0}));
    g_SystemData.m_vOptionMenu.At(2).m_bShown = 1;
    g_SystemData.m_vOptionMenu.At(5).m_bShown = 1;
    EXPECT_EQ(EnabledOptionRows(), cVector<int32_t>({2, 5}));
    g_OptionData.m_bBgm = 0;
    g_OptionData.m_nRankMode = 3;
    EXPECT_EQ(OptionValueText(kOptionBgm), "OFF");
    EXPECT_EQ(OptionValueText(kOptionRankMode), "自動登録（登録名固定）");
    EXPECT_EQ(OptionValueText(kOptionBack), "");
}

TEST_F(MenuSceneTest, TitleRowsAndTheCursorsRow)
{
    for (cSysText& item : g_SystemData.m_vTitleMenu)
        item.m_bShown = 0;
    EXPECT_EQ(EnabledTitleCommands(), cVector<int32_t>({0}));
    for (int n : {3, 4, 5, 6})
        g_SystemData.m_vTitleMenu.At(n).m_bShown = 1;
    const cVector<int32_t> commands = EnabledTitleCommands();
    EXPECT_EQ(commands, cVector<int32_t>({3, 4, 5, 6}));
    struct Case
    {
        int nCommand, bOpening, nRow;
    };
    // A listed command's own row; an unlisted one the row numbered like it, at most the last row;
    // after the opening stage row 0.
    const Case cases[] = {{4, 0, 1}, {6, 0, 3}, {0, 0, 0}, {2, 0, 2}, {5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TitleCursorRow(commands, c.nCommand, c.bOpening), c.nRow) << c.nCommand;
    const cVector<int32_t> two = {3, 6};
    EXPECT_EQ(TitleCursorRow(two, 5, 0), 1);
}

// A used slot, and one whose save was copied in while the list showed it empty, count as used for
// a new game: the error, and the list stays, showing the second used now.
TEST_F(MenuSceneTest, ANewGameOnAUsedSlotSoundsTheErrorAndTheListStays)
{
    g_SystemData.m_bStorySaveFirst = 1;
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\story", nullptr);
    char szSlot[260];
    MakeStorySavePath(szSlot, 0);
    cStorySave saved;
    GetLocalTime(&saved.m_stSaved);
    ASSERT_EQ(saved.SaveToPath(szSlot), 1);

    g_bOpeningStage = 1;
    g_bDirectStart = 1;
    g_SceneManager.m_nTitleCmd = 4;
    cTitleScene scene;
    Enter(scene);
    // From the opening stage: row 0 (the new game), the opening over.
    EXPECT_EQ(g_MenuCursor.Row(), 0);
    EXPECT_EQ(g_bOpeningStage, 0);
    EXPECT_EQ(g_bDirectStart, 0);
    EXPECT_EQ(scene.Commands().Size(), 7);
    m_Sounds.Take();

    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.State(), 2);
    EXPECT_EQ(g_SceneManager.m_nTitleCmd, 0);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({1}));
    // Slot 1 is used: the error, the list stays.
    PressPad(scene, 0, 1);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({3}));
    EXPECT_EQ(scene.State(), 2);
    // Slot 2, shown empty, filled meanwhile: the same.
    char szCopied[260];
    MakeStorySavePath(szCopied, 1);
    ASSERT_EQ(g_StorySlots.At(1).m_bUsed, 0);
    ASSERT_TRUE(CopyFileA(szSlot, szCopied, FALSE));
    PressPad(scene, kDown, 0);
    EXPECT_EQ(g_MenuCursor.Row(), 1);
    m_Sounds.Take();
    PressPad(scene, 0, 1);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({3}));
    EXPECT_EQ(scene.State(), 2);
    EXPECT_EQ(g_StorySlots.At(1).m_bUsed, 1);
    EXPECT_EQ(ReadFileBytes(szCopied), ReadFileBytes(szSlot));
    // Slot 3 is free: a new story saving into it.
    PressPad(scene, kDown, 0);
    EXPECT_EQ(g_MenuCursor.Row(), 2);
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.State(), 4);
    EXPECT_EQ(g_StorySave.m_bAutoSave, 1);
    EXPECT_EQ(g_StorySave.m_nSlot, 2);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneWorldMap);
    DeleteFileA(szSlot);
    DeleteFileA(szCopied);
}

// A slot listed as used whose file can no longer be used when it is chosen (damaged meanwhile)
// continues nothing: the story in memory, another game's, stays off the map, where its autosave
// would write into a slot of its own. The error sounds and the list shows the slot empty.
TEST_F(MenuSceneTest, ContinuingASlotWhoseFileCanNoLongerBeUsedSoundsTheErrorAndTheListStays)
{
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\story", nullptr);
    char szSlot[260];
    MakeStorySavePath(szSlot, 0);
    cStorySave saved;
    saved.m_nSlot = 0;
    GetLocalTime(&saved.m_stSaved);
    ASSERT_EQ(saved.SaveToPath(szSlot), 1);
    g_StorySave.Reset(0);
    g_StorySave.m_nSlot = 5;
    g_StorySave.m_bAutoSave = 1;
    g_StorySave.m_nScore = 77;

    cTitleScene scene;
    Enter(scene);
    PressPad(scene, kDown, 0); // "つづきから"
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.State(), 3);
    ASSERT_EQ(g_StorySlots.At(0).m_bUsed, 1);
    ASSERT_TRUE(WriteFileBytes(szSlot, ReadFileBytes(szSlot).substr(0, 12)));
    m_Sounds.Take();
    PressPad(scene, 0, 1);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({3}));
    EXPECT_EQ(scene.State(), 3);
    EXPECT_EQ(g_StorySlots.At(0).m_bUsed, 0);
    EXPECT_EQ(g_StorySave.m_nScore, 77);
    EXPECT_EQ(g_StorySave.m_nSlot, 5);
    DeleteFileA(szSlot);
}

TEST_F(MenuSceneTest, TheTitleGoesToTheOptions)
{
    cTitleScene scene;
    Enter(scene);
    // Options: the sixth row.
    for (int i = 0; i < 5; ++i)
        PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    EXPECT_EQ(g_SceneManager.m_nTitleCmd, kTitleOptions);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneOption);
    EXPECT_EQ(scene.State(), 4);
    scene.Frame();
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneOption);
}

// Every title command without a file dialog, each chosen on a fresh title with all seven rows
// shown: the story commands open the slot list (a new story going on to the map, the slot list of
// "つづきから" left by Cancel), the challenge and the options fade out to their scenes, and the
// last row closes the game's window.
TEST_F(MenuSceneTest, EachTitleCommandReachesItsSceneOrEndsTheGame)
{
    g_SystemData.m_bStorySaveFirst = 0;
    for (cSysText& item : g_SystemData.m_vTitleMenu)
        item.m_bShown = 1;
    HWND hMain = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(hMain, nullptr);
    const HWND hPrevMain = g_hMainWnd;
    g_hMainWnd = hMain;
    const struct
    {
        int nCommand;
        int nState;     // after the decision
        int nNextScene; // -1: the scene stays
    } cases[] = {
        {kTitleNewGame, 2, kSceneWorldMap}, {kTitleContinue, 3, -1},       {kTitleChallenge, 4, kSceneStageSelect},
        {kTitleOptions, 4, kSceneOption},   {kTitleQuit, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCommand);
        g_SceneManager.m_nNextScene = -1;
        g_SceneManager.m_nTitleCmd = 0;
        g_MenuCursor.Reset();
        cTitleScene scene;
        Enter(scene);
        ASSERT_EQ(scene.Commands().Size(), 7);
        for (int i = 0; i < c.nCommand; ++i)
            PressPad(scene, kDown, 0);
        ASSERT_EQ(g_MenuCursor.Row(), c.nCommand);
        PressPad(scene, 0, 1);
        EXPECT_EQ(g_SceneManager.m_nTitleCmd, c.nCommand);
        EXPECT_EQ(scene.State(), c.nNextScene == kSceneWorldMap ? 4 : c.nState);
        EXPECT_EQ(g_SceneManager.m_nNextScene, c.nNextScene);
        if (c.nCommand == kTitleContinue) {
            // The slot list; Cancel leads back to the menu.
            PressPad(scene, 0, 2);
            EXPECT_EQ(scene.State(), 1);
        }
        MSG msg;
        const bool bClosed = PeekMessageA(&msg, hMain, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
        EXPECT_EQ(bClosed, c.nCommand == kTitleQuit);
    }
    g_hMainWnd = hPrevMain;
    DestroyWindow(hMain);
}
