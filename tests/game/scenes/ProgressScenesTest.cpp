// The map menu and stage select scenes run frame by frame without a display, with the pad words,
// the sound requests and the boxes injected, on save files and stage files the tests write.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/scenes/MapMenuScene.h"
#include "game/scenes/OptionScene.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/TitleScene.h"
#include "game/scenes/WorldMapScene.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace
{
// Bits of the pad's direction word, passed as PressPad's second argument. Its third argument is
// the button word: 1 confirms, 2 cancels and 4 is button 3.
constexpr WORD kRight = 2;
constexpr WORD kDown = 8;

// Runs a scene against the process-wide globals it really uses. Members are built before SetUp, so
// the relative folders made there land in the directory m_Dir has entered, and TearDown still runs
// inside it.
class ProgressSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_SystemData.SetDefaults();
        g_StorySave.Reset(0);
        g_Pads.assign(1, cPadState());
        g_SceneManager.m_nNextScene = kSceneMapMenu;
        g_SceneManager.m_nCurScene = kSceneMapMenu;
        g_SceneManager.m_nSelectCursor = 0;
        g_SceneManager.m_nSelectTop = 0;
        g_SceneManager.m_bRanking = 0;
        // CreateDirectoryA makes one level at a time, so "data" and "user_data" must come before
        // their subfolders.
        for (const char* lpDir : {"data", "data\\stgk", "user_data", "user_data\\story", "user_data\\challenge"})
            CreateDirectoryA(lpDir, nullptr);
        SetStageLoadProgram(StageLoadProgram::Game);
    }
    void TearDown() override
    {
        // The loader's program, the stage and the scene numbers outlive the fixture, so they are
        // set again here for the tests that follow.
        SetStageLoadProgram(StageLoadProgram::Editor);
        g_Stage.ResetToDefault();
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nNextScene = kSceneTitle;
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nSelectCursor = 0;
        g_SceneManager.m_nSelectTop = 0;
    }
    // The first frame brings a scene to state 1, its list. The ASSERT leaves only this helper when
    // it fails; the calling test goes on.
    static void Enter(cGameScene& scene)
    {
        scene.Frame();
        ASSERT_EQ(scene.State(), 1);
    }
    // Challenge stage n as a playable stage file.
    static void WriteChallengeStage(int n) { WritePlayerStage(ChallengeStageFile(n).c_str()); }

    // Members are destroyed in reverse order: the sound recorder goes first, then the current
    // directory, and the globals guard last.
    cSceneGlobalsGuard m_Globals;
    cScopedCurrentDir m_Dir;
    SoundRecorder m_Sounds;
};
} // namespace

TEST_F(ProgressSceneTest, TheSlotListOpensOnTheGamesSlotAndASaveShowsItsTime)
{
    // Slots count from 0 but the files from 1: slot 97, saved below, is Story98.dat.
    g_StorySave.m_nSlot = 96;
    g_StorySave.m_bAutoSave = 1;
    cMapMenuScene scene;
    Enter(scene);
    EXPECT_EQ(scene.Rows(), cVector<int32_t>({0, 1, 2, 3}));
    PressPad(scene, 0, 1); // "セーブ"
    ASSERT_EQ(scene.State(), 2);
    EXPECT_EQ(g_MenuCursor.Row(), 96);
    EXPECT_EQ(scene.SlotTop(), 89);
    PressPad(scene, kDown, 0);
    EXPECT_EQ(g_MenuCursor.Row(), 97);
    EXPECT_EQ(g_StorySlots[97].m_bUsed, 0);
    // Empties the recorder, so the sounds compared below come from the next three presses alone.
    m_Sounds.Take();
    PressPad(scene, 0, 1);          // the confirmation opens on "やっぱりやめる"
    PressPad(scene, kDown, 0);      // "セーブする" (the two rows wrap)
    PressPad(scene, 0, 1);
    // The 5 belongs to the last confirm, not to a successful write: the failed save below also
    // requests 5 and then adds the error sound 3.
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({1, 5}));
    EXPECT_EQ(g_StorySave.m_nSlot, 97);
    ASSERT_EQ(g_StorySlots[97].m_bUsed, 1);
    EXPECT_GT(g_StorySlots[97].m_stSaved.wYear, 2000);
    EXPECT_EQ(g_MenuCursor.Row(), 97); // back on the list
    cStorySave stored;
    ASSERT_EQ(stored.LoadFromPath("user_data\\story\\Story98.dat"), 1);
    EXPECT_EQ(stored.m_nSlot, 97);
    EXPECT_EQ(stored.m_bAutoSave, 1);
    // Cancel leaves the list, cancel again goes back to the map.
    PressPad(scene, 0, 2);
    EXPECT_EQ(scene.State(), 1);
    PressPad(scene, 0, 2);
    // Cancel only names the next scene and enters state 6. The current scene changes on the
    // following frame, which also leaves this scene in state -1.
    EXPECT_EQ(scene.State(), 6);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneWorldMap);
    scene.Frame();
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneWorldMap);
    EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneMapMenu);
    EXPECT_EQ(scene.State(), -1);
}

TEST_F(ProgressSceneTest, AFailedSaveIsToldAndKeepsTheSlot)
{
    // A file where the story folder should be: nothing can be written.
    RemoveDirectoryA("user_data\\story");
    // RemoveDirectoryA removes only an empty folder, which the one from SetUp still is. If the
    // folder stayed, no file could take its name and this assert would stop the test.
    ASSERT_TRUE(WriteFileBytes("user_data\\story", "x"));
    // The list opens on slot 3 and Down moves to slot 4, so the save that fails is Story05.dat,
    // while the game's slot must stay 3.
    g_StorySave.m_nSlot = 3;
    cMapMenuScene scene;
    Enter(scene);
    PressPad(scene, 0, 1);
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    PressPad(scene, kDown, 0);
    m_Sounds.Take();
    cBoxRecorder boxes(IDOK);
    PressPad(scene, 0, 1);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({5, 3}));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "user_data\\story\\Story05.dat の保存に失敗しました！\nファイルに書き込めません。");
    // The game takes over the chosen slot only once the file is written; the first test shows the
    // slot changing to 97 on success.
    EXPECT_EQ(g_StorySave.m_nSlot, 3);
    EXPECT_EQ(g_StorySlots[4].m_bUsed, 0);
}

TEST_F(ProgressSceneTest, AutoSaveWritesTheFlagAsSetAndNeedsASlot)
{
    cMapMenuScene scene;
    Enter(scene);
    // Without a slot: the notice, and nothing changes.
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    // State 3 is the auto save entry, and its phase 2 is the notice, which a confirm closes.
    ASSERT_EQ(scene.State(), 3);
    EXPECT_EQ(scene.Phase(), 2);
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.State(), 1);
    EXPECT_EQ(g_StorySave.m_bAutoSave, 0);
    // Also shows that Story06.dat does not exist yet, so the loads below can only read what this
    // test's later presses write.
    EXPECT_EQ(GetFileAttributesA("user_data\\story\\Story06.dat"), INVALID_FILE_ATTRIBUTES);

    // With slot 5: "オートセーブＯＮ" writes the slot holding the flag on.
    g_StorySave.m_nSlot = 5;
    PressPad(scene, 0, 1);
    ASSERT_EQ(scene.State(), 3);
    // The choice opens on the row of the present setting: row 1 is off, row 0 is on. Down from row
    // 1 wraps to row 0, so each pass through here flips the flag.
    EXPECT_EQ(g_MenuCursor.Row(), 1);
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.State(), 1);
    EXPECT_EQ(g_StorySave.m_bAutoSave, 1);
    cStorySave stored;
    ASSERT_EQ(stored.LoadFromPath("user_data\\story\\Story06.dat"), 1);
    EXPECT_EQ(stored.m_bAutoSave, 1);
    // "オートセーブＯＦＦ" writes the slot holding the flag off: a story continued from it later
    // does not save itself.
    PressPad(scene, 0, 1);
    EXPECT_EQ(g_MenuCursor.Row(), 0);
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    EXPECT_EQ(g_StorySave.m_bAutoSave, 0);
    ASSERT_EQ(stored.LoadFromPath("user_data\\story\\Story06.dat"), 1);
    EXPECT_EQ(stored.m_bAutoSave, 0);
}

TEST_F(ProgressSceneTest, TheMenuListsTheEnabledEntriesAndLeadsToTheTitle)
{
    for (int i = 0; i < g_SystemData.m_vMapMenu.Size(); ++i)
        g_SystemData.m_vMapMenu[i].m_bShown = 0;
    {
        cMapMenuScene scene;
        Enter(scene);
        // With every entry hidden the menu still offers entry 0, so it is never left without a
        // row.
        EXPECT_EQ(scene.Rows(), cVector<int32_t>({0}));
        PressPad(scene, 0, 1);
        EXPECT_EQ(scene.State(), 2); // the one row saves
    }
    // The cursor is global and the first scene left it in the slot list, so it is reset before the
    // next scene opens.
    g_MenuCursor.Reset();
    // Shown in the order 3, 2 but listed as 2, 3: the rows follow the entries' index, not the
    // order in which they were enabled.
    g_SystemData.m_vMapMenu[3].m_bShown = 1;
    g_SystemData.m_vMapMenu[2].m_bShown = 1;
    cMapMenuScene scene;
    Enter(scene);
    EXPECT_EQ(scene.Rows(), cVector<int32_t>({2, 3}));
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    // The second row holds entry 3, and state 5 follows from that entry number, not from the row's
    // position.
    ASSERT_EQ(scene.State(), 5);
    PressPad(scene, 0, 1); // "やっぱりやめる"
    EXPECT_EQ(scene.State(), 1);
    // Declining left the cursor on the same row, so one confirm opens the question again.
    PressPad(scene, 0, 1);
    PressPad(scene, kDown, 0);
    PressPad(scene, 0, 1);
    // Unlike cancelling to the world map, this needs no further Frame call: the scene has already
    // changed when the press returns.
    EXPECT_EQ(g_SceneManager.m_nCurScene, kSceneTitle);
    EXPECT_EQ(g_SceneManager.m_nPrevScene, kSceneMapMenu);
}

TEST_F(ProgressSceneTest, TheListCountsFollowTheOpenStagesAndTheRecords)
{
    g_SystemData.m_nChallengeWorlds = 15;
    g_SystemData.m_bChallengeAllWorlds = 0;
    // Entering the scene must lengthen the records from 3 to 15 even when only one stage is open,
    // as the first block checks.
    g_StorySave.Reset(3); // fewer records than the System's stages
    g_StorySave.m_nOpenStages = 1;
    {
        cStageSelectScene scene;
        Enter(scene);
        EXPECT_EQ(scene.Count(), 1);
        EXPECT_EQ(g_StorySave.m_vChallenge.Size(), 15);
    }
    g_SystemData.m_bChallengeAllWorlds = 1;
    cStageSelectScene scene;
    Enter(scene);
    EXPECT_EQ(scene.Count(), 15);
    // Right pages to the last page: the top never passes count - 10 and shows count - top rows.
    PressPad(scene, kRight, 0);
    PressPad(scene, kRight, 0);
    PressPad(scene, kRight, 0);
    EXPECT_EQ(g_MenuCursor.Row(), 14);
    // 15 rows with 10 on screen give a top of 15 - 10 = 5, with the cursor on the last row, 14.
    EXPECT_EQ(scene.Top(), 5);
    EXPECT_EQ(scene.Visible(), 10);
    // Button 3 with the rankings off clears a set ranking view.
    g_StorySave.m_bRankView = 1;
    m_Sounds.Take();
    PressPad(scene, 0, 4);
    EXPECT_EQ(g_StorySave.m_bRankView, 0);
    EXPECT_TRUE(m_Sounds.Take().empty());
}

TEST_F(ProgressSceneTest, TheLastStartedRowComesBackAndAMissingFileKeepsTheList)
{
    g_SystemData.m_nChallengeWorlds = 14;
    g_SystemData.m_bChallengeAllWorlds = 1;
    g_SystemData.m_vLives.At(1) = 5;
    g_SystemData.m_vInfiniteLives.At(1) = 0;
    g_StorySave.Reset(14);
    // Only stage 13 gets a file. Rows count from 0, so row 11 is stage 12, which fails, and row 12
    // is stage 13, which starts.
    WriteChallengeStage(13);
    cBoxRecorder boxes;
    {
        cStageSelectScene scene;
        Enter(scene);
        for (int i = 0; i < 11; ++i)
            PressPad(scene, kDown, 0);
        EXPECT_EQ(g_MenuCursor.Row(), 11);
        m_Sounds.Take();
        PressPad(scene, 0, 1); // stage 12 has no file
        EXPECT_EQ(m_Sounds.Take(), std::vector<int>({3}));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text,
                  "ステージファイル data\\stgk\\12-1.stgk_890 の読み込みに失敗しました！\nファイルが見つかりません。");
        EXPECT_EQ(scene.State(), 1);
        PressPad(scene, kDown, 0);
        PressPad(scene, 0, 1);
        EXPECT_EQ(m_Sounds.Take(), std::vector<int>({1}));
        EXPECT_EQ(scene.State(), 2);
        EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneStage);
        EXPECT_EQ(g_StorySave.m_nWorldNo, 13);
        EXPECT_EQ(g_StorySave.m_nStageNo, 1);
        EXPECT_EQ(g_StorySave.m_nStartLives, 5);
        // Starting takes one life at once: 5 at the start leaves 4.
        EXPECT_EQ(g_StorySave.m_nLives, 4);
        EXPECT_EQ(g_StorySave.m_bMultiStage, 1);
        EXPECT_EQ(g_StorySave.m_strWorldPath, "data\\stgk\\13.");
        // The scene manager keeps the row and top because the scene object is gone when the list
        // is next opened. With 10 rows visible, row 12 sits at the bottom: 12 - 9 = 3.
        EXPECT_EQ(g_SceneManager.m_nSelectCursor, 12);
        EXPECT_EQ(g_SceneManager.m_nSelectTop, 3);
    }
    // Clears the shared cursor, so row 12 below can only come from the scene manager's copy.
    g_MenuCursor.Reset();
    cStageSelectScene scene;
    Enter(scene);
    EXPECT_EQ(g_MenuCursor.Row(), 12);
    EXPECT_EQ(scene.Top(), 3);
    // Row 12 under top 3 is the tenth line on screen, nine steps of 32 below 160.
    EXPECT_EQ(g_MenuCursor.Y(), 160 + 32 * 9);
    // Cancel leads to the title.
    PressPad(scene, 0, 2);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneTitle);
}

// A challenge stage that cannot be played is told in one box, with what is wrong with it; the
// error sound plays and the list stays, and the same row is played once its file is mended.
TEST_F(ProgressSceneTest, AChallengeStageThatDoesNotLoadIsToldOnceAndTheListStays)
{
    g_SystemData.m_nChallengeWorlds = 3;
    g_SystemData.m_bChallengeAllWorlds = 1;
    g_StorySave.Reset(3);
    cBoxRecorder boxes;
    for (StageFault fault : {StageFault::Missing, StageFault::Cut, StageFault::NoPlayer}) {
        SCOPED_TRACE(StageFaultName(fault));
        const std::string told = MakeFaultyStage(ChallengeStageFile(2).c_str(), fault);
        // Each round ends by starting row 1, which the scene manager remembers. Without these
        // resets the next round's Down would land on row 2, stage 3, instead of the faulty stage
        // 2.
        g_MenuCursor.Reset();
        g_SceneManager.m_nSelectCursor = 0;
        g_SceneManager.m_nSelectTop = 0;
        cStageSelectScene scene;
        Enter(scene);
        PressPad(scene, kDown, 0);
        boxes.Clear();
        m_Sounds.Take();
        PressPad(scene, 0, 1);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, told);
        EXPECT_EQ(m_Sounds.Take(), std::vector<int>({3}));
        EXPECT_EQ(scene.State(), 1);
        // The file is mended while the scene stays open, so the second confirm on the same row
        // must read it again. The box count staying at 1 shows that no further box came up.
        WriteChallengeStage(2);
        PressPad(scene, 0, 1);
        EXPECT_EQ(scene.State(), 2);
        EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneStage);
        EXPECT_EQ(boxes.Count(), 1u);
    }
}

TEST(SceneFactories, EverySceneTypeMakesItsScene)
{
    cBoxRecorder boxes;
    // This test has no fixture, so it drops any scene left by an earlier test itself, and its own
    // at the end.
    g_SceneManager.DestroyAll();
    for (int nType = 0; nType < kSceneTypeCount; ++nType) {
        g_SceneManager.SwitchScene(nType);
        ASSERT_NE(g_SceneManager.Scene(nType), nullptr) << nType;
    }
    // Only the last one is kept; each type made its own class.
    g_SceneManager.DestroyAll();
    // The next switch destroys the scene returned here, so each pointer is checked before another
    // is made. The loop above covers a new scene type by itself, but its class has to be added to
    // the checks below by hand.
    const auto made = [](int nType) {
        g_SceneManager.SwitchScene(nType);
        return g_SceneManager.Scene(nType);
    };
    EXPECT_NE(dynamic_cast<cTitleScene*>(made(kSceneTitle)), nullptr);
    EXPECT_NE(dynamic_cast<cWorldMapScene*>(made(kSceneWorldMap)), nullptr);
    EXPECT_NE(dynamic_cast<cMapMenuScene*>(made(kSceneMapMenu)), nullptr);
    EXPECT_NE(dynamic_cast<cStageSelectScene*>(made(kSceneStageSelect)), nullptr);
    EXPECT_NE(dynamic_cast<cStageScene*>(made(kSceneStage)), nullptr);
    EXPECT_NE(dynamic_cast<cOptionScene*>(made(kSceneOption)), nullptr);
    EXPECT_EQ(g_SceneManager.Scene(kSceneTitle), nullptr);
    g_SceneManager.DestroyAll();
    EXPECT_EQ(boxes.Count(), 0u);
}
