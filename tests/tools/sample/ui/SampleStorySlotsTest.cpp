// The sample's story slots as a player uses them, in the game started in this process: a story saved
// from the map menu's "セーブ", the game left for the title, and the story continued from the title's
// "つづきから". A slot's file is written back where it was read from, whatever slot number it holds,
// and a story continues with the lives the project gives it now.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/Log.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/UserFile.h"
#include "project/Globals.h"
#include "project/SystemData.h"
#include "project/WorldEvent.h"
#include "project/WorldMap.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"
#include "tools/sample/SampleProject.h"

namespace {

// The title's row "つづきから" and its slot list; the map menu's "セーブ" and its phases: the slot
// list, then the question "セーブする / やっぱりやめる".
constexpr int kRowContinue = 1;
constexpr int kTitleContinueSlots = 3;
constexpr int kMapMenuSave = 2;
constexpr int kSlotRows = 1;
constexpr int kSlotQuestion = 2;

const char kStory01[] = "user_data\\story\\Story01.dat";
const char kStory03[] = "user_data\\story\\Story03.dat";

bool InPhase(int nScene, int nState, int nPhase)
{
    return InScene(nScene, nState) && g_SceneManager.Scene(nScene)->Phase() == nPhase;
}

// A question opened with its cursor on its second row ("やっぱりやめる"): Up, then Z until done().
bool AnswerYes(HWND hWnd, const std::function<bool()>& done)
{
    return FramesUntil(hWnd, [] { return g_MenuCursor.Row() == 1; }) &&
           TapUntil(hWnd, VK_UP, [] { return g_MenuCursor.Row() == 0; }) && TapUntil(hWnd, 'Z', done);
}

// From the map's walk: X opens the map menu on "セーブ" and Z its slot list, whose cursor row is
// kept in *lpRow; Z on it and "セーブする" save there; X goes back to the menu and X to the map.
bool SaveOnMapMenu(HWND hWnd, int* lpRow)
{
    if (!TapUntil(hWnd, 'X', [] { return InScene(kSceneMapMenu, kMapMenuRows); }) ||
        !TapUntil(hWnd, 'Z', [] { return InPhase(kSceneMapMenu, kMapMenuSave, kSlotRows); }))
        return false;
    *lpRow = g_MenuCursor.Row();
    return TapUntil(hWnd, 'Z', [] { return InPhase(kSceneMapMenu, kMapMenuSave, kSlotQuestion); }) &&
           AnswerYes(hWnd, [] { return InPhase(kSceneMapMenu, kMapMenuSave, kSlotRows); }) &&
           TapUntil(hWnd, 'X', [] { return InScene(kSceneMapMenu, kMapMenuRows); }) &&
           TapUntil(hWnd, 'X', [] { return g_SceneManager.m_nCurScene == kSceneWorldMap; }) &&
           FramesUntil(hWnd, [] { return InScene(kSceneWorldMap, kMapWalking); });
}

// From the map's walk to the title's menu through the map menu's "タイトルへ".
bool MapToTitle(HWND hWnd)
{
    return TapUntil(hWnd, 'X', [] { return InScene(kSceneMapMenu, kMapMenuRows); }) &&
           TapUntil(hWnd, VK_DOWN, [] { return g_MenuCursor.Row() == kMapMenuToTitle; }) &&
           TapUntil(hWnd, 'Z', [] { return InScene(kSceneMapMenu, kMapMenuTitleQuestion); }) &&
           AnswerYes(hWnd, [] { return g_SceneManager.m_nCurScene == kSceneTitle; }) &&
           FramesUntil(hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); });
}

// "つづきから" from the slot on row nRow of the list, to the map's walk.
bool ContinueStory(HWND hWnd, int nRow)
{
    return ChooseOnTitle(hWnd, kRowContinue, [] { return InPhase(kSceneTitle, kTitleContinueSlots, 1); }) &&
           TapUntil(hWnd, VK_DOWN, [nRow] { return g_MenuCursor.Row() == nRow; }) &&
           TapUntil(hWnd, 'Z', [] { return g_SceneManager.m_nCurScene == kSceneWorldMap; }) &&
           FramesUntil(hWnd, [] { return InScene(kSceneWorldMap, kMapWalking); });
}

// The report log's line of a value brought into a file.
bool Reported(const char* lpFile, const std::string& what)
{
    const std::string log = ReadWholeFile(GetReportLogPath());
    return log.find(std::string(lpFile) + " の値をいまのプロジェクトに合わせました: " + what) != std::string::npos;
}

class SampleStorySlotsTest : public SampleGameFixture
{
protected:
    void SetUp() override
    {
        SampleGameFixture::SetUp();
        // The game program's report log, which the start in this process leaves to the program.
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    }
};

// A player's backup: Story01.dat copied as Story03.dat and continued from slot 3. Its autosave and
// the map menu's save go to Story03.dat; Story01.dat stays as it was.
TEST_F(SampleStorySlotsTest, ASlotCopiedToAnotherSlotIsSavedWhereItWasRead)
{
    ASSERT_TRUE(NewStory(m_hWnd)) << Where();
    int nRow = -1;
    ASSERT_TRUE(SaveOnMapMenu(m_hWnd, &nRow)) << Where();
    EXPECT_EQ(nRow, 0) << "the new story's slot";
    ASSERT_TRUE(MapToTitle(m_hWnd)) << Where();
    const std::string original = ReadWholeFile(kStory01);
    ASSERT_FALSE(original.empty());
    ASSERT_TRUE(CopyFileA(kStory01, kStory03, FALSE));

    ASSERT_TRUE(ContinueStory(m_hWnd, 2)) << Where();
    EXPECT_EQ(g_StorySave.m_nSlot, 2);
    EXPECT_TRUE(Reported(kStory03, "m_nSlot 0 → 2")) << ReadWholeFile(GetReportLogPath());

    // The first world cleared: the map entered from the stage saves the story by itself.
    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    ASSERT_TRUE(ClearToMap(m_hWnd)) << Where();
    EXPECT_TRUE(ReadWholeFile(kStory01) == original) << "the autosave wrote over slot 1";
    cStorySave autosaved;
    ASSERT_EQ(LoadUserFile(autosaved, kStory03, UserFileRead::ToShow), 1);
    EXPECT_EQ(autosaved.m_nSlot, 2);
    EXPECT_EQ(autosaved.m_vWorldClear.At(1), 1) << "the clear is in slot 3";

    // The map menu's slot list opens on slot 3, and "セーブ" writes it there.
    ASSERT_TRUE(DeleteFileA(kStory03));
    ASSERT_TRUE(SaveOnMapMenu(m_hWnd, &nRow)) << Where();
    EXPECT_EQ(nRow, 2);
    EXPECT_TRUE(FileExists(kStory03));
    EXPECT_TRUE(ReadWholeFile(kStory01) == original) << "the save wrote over slot 1";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

// A story saved while the project gave infinite story lives, continued after its maker set three
// lives: it shows what a new story of three lives shows, 2 in reserve, on the map and in the stage.
TEST_F(SampleStorySlotsTest, AStorySavedUnderInfiniteLivesContinuesWithTheLivesOfANewStory)
{
    // The project as it was when the story was saved (the game reads its System data as it goes).
    g_SystemData.m_vInfiniteLives.At(kSampleStoryMode) = 1;
    ASSERT_TRUE(NewStory(m_hWnd)) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, cStorySave::kInfiniteLives);
    int nRow = -1;
    ASSERT_TRUE(SaveOnMapMenu(m_hWnd, &nRow)) << Where();
    ASSERT_TRUE(MapToTitle(m_hWnd)) << Where();

    g_SystemData.m_vInfiniteLives.At(kSampleStoryMode) = 0;
    ASSERT_EQ(g_SystemData.m_vLives.At(kSampleStoryMode), kSampleStoryLives);
    ASSERT_TRUE(ContinueStory(m_hWnd, 0)) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, kSampleStoryLives - 1) << "the lives in reserve on the map";
    EXPECT_EQ(g_StorySave.m_nStartLives, kSampleStoryLives);
    const std::string infinite = std::to_string(cStorySave::kInfiniteLives);
    EXPECT_TRUE(Reported(kStory01, "m_nLives " + infinite + " → " + std::to_string(kSampleStoryLives - 1)))
        << ReadWholeFile(GetReportLogPath());
    EXPECT_TRUE(Reported(kStory01, "m_nStartLives " + infinite + " → " + std::to_string(kSampleStoryLives)));

    ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
    EXPECT_EQ(g_StorySave.m_nLives, kSampleStoryLives - 1) << "the lives in reserve in the stage's status line";
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

// The first world's "ゲームクリア" made the story's end: "タイトルへ戻る", or "2周目へ突入" (every world
// closed again, the walker home). The clear leads to the title, and the story, which saves itself,
// is in its slot before: "つづきから" goes on from the world cleared, or from the start of the second
// play-through, the world's result kept either way.
TEST_F(SampleStorySlotsTest, AStoryEndedAtAWorldsClearIsSavedBeforeTheTitle)
{
    struct Case
    {
        const char* lpLabel;
        int32_t nGameClear;
        bool bSecondRun;
    };
    const Case cases[] = {
        {"タイトルへ戻る", kGameClearToTitle, false},
        {"2周目へ突入", kGameClearSecondRun, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpLabel);
        DeleteFileA(kStory01);
        for (cWorldEvent& event : g_WorldMap.m_vEvents)
            for (cWorldEventPage& page : event.m_vPages)
                if (page.m_nWorldNo == 1)
                    page.m_nGameClear = c.nGameClear;
        ASSERT_TRUE(NewStory(m_hWnd)) << Where();
        ASSERT_TRUE(EnterNextWorld(m_hWnd)) << Where();
        const int32_t nWorldX = g_StorySave.m_nMapX;
        ASSERT_TRUE(PlayRightUntil(m_hWnd, [] { return g_SceneManager.m_nCurScene == kSceneTitle; })) << Where();

        cStorySave saved;
        ASSERT_EQ(LoadUserFile(saved, kStory01, UserFileRead::ToShow), 1) << "the story's end was not saved";
        EXPECT_EQ(saved.m_vWorldClear.At(1), c.bSecondRun ? 0 : 1);
        EXPECT_EQ(saved.m_nGameOvers, c.bSecondRun ? 1 : 0);
        EXPECT_EQ(saved.m_vResults.Size(), 1) << "the world's result";
        EXPECT_EQ(saved.m_nMapX, c.bSecondRun ? g_WorldMap.m_nStartX : nWorldX);

        ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
        ASSERT_TRUE(ContinueStory(m_hWnd, 0)) << Where();
        EXPECT_EQ(g_StorySave.m_vWorldClear.At(1), c.bSecondRun ? 0 : 1);
        EXPECT_EQ(g_StorySave.m_nMapX, c.bSecondRun ? g_WorldMap.m_nStartX : nWorldX);
        ASSERT_TRUE(MapToTitle(m_hWnd)) << Where();
    }
    EXPECT_EQ(m_Boxes.Count(), 0u) << Where();
}

} // namespace
