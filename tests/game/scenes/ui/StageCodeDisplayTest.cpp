// A real stage (set up by the stage scene from a stage the test makes) whose player runs a flow of
// code, status, target, picture, sound and item commands, one command per frame, on both drawing
// paths: the variables and statuses hold the values computed, the picture of ID 3 is read back at
// its place and replaced in place (its surface reloaded for another file, kept for the same one),
// and the sound that is muted off screen is sent while the player is on screen.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/StatusOps.h"
#include "game/scenes/StorySave.h"
#include "project/CommonPalette.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/support/BoxRecorder.h"
#include "tests/game/scenes/ui/StageSceneFixture.h"

namespace
{
const Rgb kGreen = {0, 200, 0};
const Rgb kBlue = {0, 0, 220};

cEdCmd Code(const char* lpText, int nSet = 0)
{
    cEdCmd cmd = Command(nSet ? 22 : 37, {}, nSet);
    cmd.m_strText = lpText;
    return cmd;
}

// "ピクチャーの表示" of picture n with ID 3 at screen cell (2, 2), in front, until the stage ends,
// fixed on the screen.
cEdCmd Picture(int n)
{
    return Command(32, {n, 3, 2, 2, 0, 0, 1, 100, 1, 10, 0, 1, 1, 3, 0});
}

class StageCodeDisplayTest : public StageSceneTest
{
protected:
    void TearDown() override
    {
        StageSceneTest::TearDown();
        g_StorySave = cStorySave();
    }

    // Pictures 1 (green) and 2 and 3 (both the blue file), 64 x 48; common item 1 with its code,
    // a status operation and two messages.
    void MakeTables()
    {
        g_Database.m_Pictures.resize(1);
        const std::string green = Fixture("green.bmp", MakeBmp(64, 48, 24, [](int, int) { return kGreen; }));
        const std::string blue = Fixture("blue.bmp", MakeBmp(64, 48, 24, [](int, int) { return kBlue; }));
        for (const std::string& file : {green, blue, blue}) {
            cDbPicture picture;
            picture.m_Path = file;
            g_Database.m_Pictures.push_back(picture);
        }
        cEdItem item;
        item.m_vCmd.push_back(Code("C5 = C5 + 7", 1));
        item.m_vCmd.push_back(Command(7, {1, 0, 6, 0, 0, kOpAdd, 0, 2}, 1));
        cEdCmd message = Command(4, {}, 1);
        message.m_strText = "M";
        item.m_vCmd.push_back(message);
        item.m_vCmd.push_back(message);
        g_CommonPalette.m_vItem.assign(2, item);
    }

    // A 20 x 15 stage at one sub-step per frame; the flying player on (2, 9) runs the flow.
    static void MakeStage()
    {
        cEdChara player = EmptyStageAndPlayer();

        cEdFlow flow;
        flow.m_byTrigger = 0;
        flow.m_vCmd.push_back(Code("S1 = (2 - 7) * 3"));                           // 1
        flow.m_vCmd.push_back(Command(22, {1, 0, 2, 0, 0, kOpSet, kOperandRandom, 0, 4, 4})); // 2: C2 = 4
        flow.m_vCmd.push_back(Command(22, {0, 0, 0, 0, kStatusMaxHp, kOpSet, 0, 50}));        // 3
        flow.m_vCmd.push_back(Command(21, {0, 1}));                                // 4: target 1 = itself
        flow.m_vCmd.push_back(Code("my.v2 = tg.mhp + C2"));                         // 5
        flow.m_vCmd.push_back(Picture(1));                                          // 6
        flow.m_vCmd.push_back(Picture(2));                                          // 7
        flow.m_vCmd.push_back(Picture(3));                                          // 8
        cEdCmd sound = Command(35, {2});
        sound.m_bSoundOnScreenOnly = 1;
        flow.m_vCmd.push_back(sound);                                               // 9
        flow.m_vCmd.push_back(Command(25, {0, 1}));                                 // 10: item 1
        flow.m_vCmd.push_back(Command(32, {0, 0, 0, 0, 0, 0, 0, 100, 0, 10, 0, 0, 1, 3, 0})); // 11: erase ID 3
        player.m_vFlow.push_back(flow);
        g_Stage.PlaceChara(g_Stage.CellIndex(2, 9), player);
    }

    // lpEdit changes the stage made by MakeStage before it is set up.
    PlayScene& SetUpStage(void (*lpEdit)() = nullptr)
    {
        return StartStage([lpEdit] {
            MakeStage();
            if (lpEdit)
                lpEdit();
        });
    }

    // The picture surface's own device object.
    static const void* SurfaceObject()
    {
        const DDSURFACEDATA& sd = g_PictureSurfaces.front();
        return sd.lpDT ? static_cast<const void*>(sd.lpDT) : static_cast<const void*>(sd.lpDDS);
    }
};

TEST_F(StageCodeDisplayTest, FlowsAndItemsRunCodeStatusesPicturesAndSounds)
{
    MakeTables();
    for (int bUseD3D : {1, 0}) {
        SCOPED_TRACE(bUseD3D ? "Direct3D" : "DirectDraw");
        ASSERT_TRUE(Start(bUseD3D));
        DDSetTransmit(kMagenta.r, kMagenta.g, kMagenta.b);
        const FontSpec desc = TestFontDesc(16, 0);
        ASSERT_EQ(Font16.Create(&desc), 1);
        g_StorySave = cStorySave();
        PlayScene& scene = SetUpStage();
        scene.Play();
        cPlayerChara& player = *g_Players.At(0);

        // Frames 1 to 5: code, status operations, the target, code reading the target.
        for (int i = 0; i < 5; ++i)
            scene.UpdatePlay();
        EXPECT_EQ(scene.m_vStageVars.At(1), -15);
        EXPECT_EQ(g_StorySave.m_vCommonVars.At(2), 4);
        EXPECT_EQ(player.m_Def.m_nHp, 50);
        EXPECT_EQ(player.m_nHp, 50);
        EXPECT_EQ(player.m_vTargets.At(0), &player);
        EXPECT_EQ(player.m_vVars.At(2), 54);

        // Frame 6: the green picture at screen (64, 64), 64 x 48.
        scene.UpdatePlay();
        ASSERT_EQ(scene.m_lPictures.size(), 1u);
        EXPECT_EQ(Screen(64 + 2, 64 + 2), Rgb32(kGreen));
        EXPECT_EQ(Screen(64 + 63, 64 + 47), Rgb32(kGreen));
        EXPECT_NE(Screen(64 + 64, 64 + 20), Rgb32(kGreen));
        EXPECT_NE(Screen(64 + 20, 64 + 48), Rgb32(kGreen));
        // Frame 7: ID 3 again with another file: replaced in place, reloaded.
        scene.UpdatePlay();
        ASSERT_EQ(scene.m_lPictures.size(), 1u);
        ASSERT_EQ(g_PictureSurfaces.size(), 1u);
        EXPECT_EQ(scene.m_lPictures.front().m_nPicture, 2);
        EXPECT_EQ(Screen(64 + 2, 64 + 2), Rgb32(kBlue));
        const void* lpObject = SurfaceObject();
        // Frame 8: the same file: the surface stays.
        scene.UpdatePlay();
        ASSERT_EQ(scene.m_lPictures.size(), 1u);
        EXPECT_EQ(scene.m_lPictures.front().m_nPicture, 3);
        EXPECT_EQ(SurfaceObject(), lpObject);
        EXPECT_EQ(Screen(64 + 2, 64 + 2), Rgb32(kBlue));

        // Frame 9: the player is on screen: the muted sound is sent (slot 16 + 2).
        {
            SoundRecorder sounds;
            ASSERT_EQ(player.m_bOnScreen, 1);
            scene.UpdatePlay();
            const std::vector<int> sent = sounds.Take();
            EXPECT_EQ(std::count(sent.begin(), sent.end(), 18), 1);
        }

        // Frame 10: the item: its code, its status operation (C6 + 2) and its two messages.
        scene.UpdatePlay();
        EXPECT_EQ(g_StorySave.m_vCommonVars.At(5), 7);
        EXPECT_EQ(g_StorySave.m_vCommonVars.At(6), 2);
        EXPECT_EQ(scene.m_bItemMsgShown, 1);
        EXPECT_EQ(scene.m_lMessages.size(), 2u);

        // Frame 11: picture 0 of ID 3 erases it and its surface.
        scene.UpdatePlay();
        EXPECT_TRUE(scene.m_lPictures.empty());
        EXPECT_TRUE(g_PictureSurfaces.empty());
        EXPECT_EQ(scene.State(), 2);

        EndStage(scene);
    }
}

// The player's one flow: picture 1 with ID 3, then nNamed pictures n with that ID and nUnnamed
// without one, a command a frame.
void ShowPictures(int n, int nNamed, int nUnnamed)
{
    cEdFlow flow;
    flow.m_byTrigger = 0;
    flow.m_vCmd.push_back(Picture(1));
    cEdCmd unnamed = Picture(n);
    unnamed.m_vParams.At(12) = 0;
    for (int i = 0; i < nNamed + nUnnamed; ++i)
        flow.m_vCmd.push_back(i < nNamed ? Picture(n) : unnamed);
    cEdChara& player = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(2, 9));
    player.m_vFlow.clear();
    player.m_vFlow.push_back(flow);
}

// Picture 1 with ID 3, then picture 2 without an ID on every frame.
constexpr int kUnnamedShown = static_cast<int>(cStageScene::kMaxPictures) + 8;
void ShowUnnamedPictures()
{
    ShowPictures(2, 0, kUnnamedShown);
}

// Pictures without an ID shown on every frame: the stage keeps at most kMaxPictures of them, with
// as many surfaces, dropping the oldest without an ID first.
TEST_F(StageCodeDisplayTest, PicturesShownOnEveryFrameStayBounded)
{
    MakeTables();
    ASSERT_TRUE(Start(1));
    g_StorySave = cStorySave();
    PlayScene& scene = SetUpStage(&ShowUnnamedPictures);
    const int nShown = kUnnamedShown;
    scene.Play();
    std::size_t nMost = 0;
    for (int i = 0; i < nShown + 4 && scene.State() == 2; ++i) {
        scene.UpdatePlay();
        nMost = std::max(nMost, scene.m_lPictures.size());
    }
    EXPECT_EQ(nMost, cStageScene::kMaxPictures);
    ASSERT_EQ(scene.m_lPictures.size(), cStageScene::kMaxPictures);
    EXPECT_EQ(static_cast<std::size_t>(g_PictureSurfaces.size()), cStageScene::kMaxPictures);
    EXPECT_EQ(scene.m_lPictures.front().m_nPicture, 1) << "the picture with an ID stays";
    scene.ClearPictures();
    scene.ClearMessageSurfaces();
}

// Picture 1 with ID 3, then picture 4, an entry that names no file, with the same ID and without one.
void ShowPicturesWithoutAFile()
{
    ShowPictures(4, 1, 1);
}

// A picture entry that names no file is no picture: the command shows nothing and changes nothing,
// with no box and no end of the game (it was told as " 読み込み失敗！" without a name, and the game
// closed).
TEST_F(StageCodeDisplayTest, APictureEntryWithoutAFileShowsNothing)
{
    MakeTables();
    g_Database.m_Pictures.push_back(cDbPicture());
    ASSERT_TRUE(Start(1));
    g_StorySave = cStorySave();
    cBoxRecorder boxes(IDOK);
    PlayScene& scene = SetUpStage(&ShowPicturesWithoutAFile);
    scene.Play();
    for (int i = 0; i < 3 && scene.State() == 2; ++i)
        scene.UpdatePlay();
    EXPECT_EQ(boxes.Count(), 0u) << boxes.Last().text;
    ASSERT_EQ(scene.m_lPictures.size(), 1u);
    EXPECT_EQ(scene.m_lPictures.front().m_nPicture, 1);
    EXPECT_EQ(g_PictureSurfaces.size(), 1u);
    scene.ClearPictures();
    scene.ClearMessageSurfaces();
}
} // namespace
