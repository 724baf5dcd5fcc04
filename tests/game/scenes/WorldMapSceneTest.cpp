// The world map scene run frame by frame without a display, on maps the tests build, with the pad
// words, the sound requests and the boxes injected.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "game/scenes/WorldMapScene.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "project/WorldMap.h"
#include "tests/game/scenes/SceneTestSupport.h"
#include "tests/game/scenes/SoundRecorder.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace
{
// Runs the world map scene one frame at a time against maps built in memory. A test first fills
// the shared globals (map, story save, system data, scene manager), then builds the scene, and its
// first Frame() brings the walker onto the map before any pad word is sent. PressPad takes
// direction bits and then button bits, of which 1 decides and 2 cancels. Results are read back
// from the scene's state (1 walking, 2 the entry question, 3 leaving for another scene) and from
// the same globals, so what one pass leaves there reaches the next unless it is set again.
constexpr WORD kLeft = 1;
constexpr WORD kRight = 2;
constexpr WORD kUp = 4;
constexpr WORD kDown = 8;

// Only type and world number are filled in. The other fields keep their defaults, under which a
// page's conditions hold, so a test sets just the fields it is about on the returned copy.
cWorldEventPage Page(int nType, int nWorld)
{
    cWorldEventPage page;
    page.m_nType = nType;
    page.m_nWorldNo = nWorld;
    return page;
}

// A 10 x 8 map of open chips (type 0) with chip type 1 impassable; the walker on (2, 3).
class WorldMapTest : public ::testing::Test
{
protected:
    // Everything the scene reads must stand before a test constructs it. Tests that need another
    // position, previous scene or set of flags overwrite these values between here and the scene's
    // first Frame().
    void SetUp() override
    {
        g_SystemData.SetDefaults();
        g_StorySave.Reset(0);
        g_Pads.assign(1, cPadState());
        g_WorldMap = cWorldMap();
        ASSERT_EQ(g_WorldMap.SetSize(10, 8), 1);
        // Cells hold an index into this list, so two entries give the tests an open chip 0 and an
        // impassable chip 1.
        g_WorldMap.m_vChipTypes.assign(2, cDbWorldChip());
        g_WorldMap.m_vChipTypes[1].m_bImpassable = 1;
        g_WorldMap.m_vEvents.clear();
        g_StorySave.m_nMapX = 2;
        g_StorySave.m_nMapY = 3;
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nNextScene = kSceneWorldMap;
        g_SceneManager.m_bRanking = 0;
        // Parents come before children because CreateDirectoryA makes only the last part of a
        // path. The paths are relative, and m_Dir is already constructed when SetUp runs.
        for (const char* lpDir : {"data", "data\\stgk", "user_data", "user_data\\story"})
            CreateDirectoryA(lpDir, nullptr);
        SetStageLoadProgram(StageLoadProgram::Game);
    }
    void TearDown() override
    {
        // The program setting outlives the fixture, so it is put back to Editor for whatever test
        // runs next in this process.
        SetStageLoadProgram(StageLoadProgram::Editor);
        g_Stage.ResetToDefault();
        g_SceneManager.m_nPrevScene = kSceneTitle;
        g_SceneManager.m_nCurScene = kSceneTitle;
        g_SceneManager.m_nNextScene = kSceneTitle;
    }
    // Adds an event with a single page. SetUp empties the event list, so the first event placed is
    // m_vEvents[0], which later checks address directly.
    void Place(int x, int y, const cWorldEventPage& page)
    {
        cWorldEvent event;
        event.m_vPages.assign(1, page);
        g_WorldMap.PlaceEvent(event, x, y);
    }
    // The walker's cell is kept in the menu cursor, which the entry question also uses: in state 2
    // Row() is the selected answer. Read the walker's position only while no question is open.
    static int WalkerX() { return g_MenuCursor.Column(); }
    static int WalkerY() { return g_MenuCursor.Row(); }

    cSceneGlobalsGuard m_Globals;
    cScopedCurrentDir m_Dir;
    SoundRecorder m_Sounds;
};
} // namespace

// The index is row times pitch plus column, with the pitch of 16 and not the width of 10. Columns
// are held to 0..9 and rows to 0..7.
TEST(WorldMapCells, IndexClampsColumnAndRowAndTakesTheColumnAboveTheMap)
{
    cWorldMap map;
    ASSERT_EQ(map.SetSize(10, 8), 1); // pitch 16
    struct Case
    {
        int x, y, nIndex;
    };
    // For example (12, 2) becomes column 9 and gives 2 * 16 + 9 = 41; (4, 20) becomes row 7 and
    // gives 7 * 16 + 4 = 116; (5, -1) falls in row 0 and gives 5.
    const Case cases[] = {{3, 2, 35}, {-4, 2, 32}, {12, 2, 41}, {5, -1, 5}, {-3, -7, 0}, {4, 20, 116}, {9, 7, 121}};
    for (const Case& c : cases)
        EXPECT_EQ(WorldMapCellIndex(map, c.x, c.y), c.nIndex) << c.x << "," << c.y;
}

TEST(WorldMapPages, TheFirstPageWhoseConditionsHoldIsActive)
{
    cStorySave story;
    story.Reset(0);
    // The table below is written against these three values: variable 5 holds 12, world 3 is
    // cleared and the score is 500.
    story.m_vCommonVars[5] = 12;
    story.m_vWorldClear[3] = 1;
    story.m_nTotalScore = 500;
    struct Case
    {
        int nRequiredWorld, nVar, nValue, nOperator, nRequiredScore;
        bool bActive;
    };
    // The value 12 separates operator 1, which refuses equality, from operator 2, which accepts
    // it. Operators 6 and 7 test divisibility: 12 passes 6 with 4 and passes 7 with 5, and a value
    // of 0 counts as divisible. Operators outside 0..7 never hold here. The score limit is
    // inclusive, so 500 passes and 501 fails.
    const Case cases[] = {
        {0, 0, 0, 0, 0, true},      {3, 0, 0, 0, 0, true},      {4, 0, 0, 0, 0, false},
        {5000, 0, 0, 0, 0, false},  // a world past the flags reads as not cleared
        {0, 5, 12, 0, 0, true},     {0, 5, 11, 0, 0, false},    {0, 5, 11, 1, 0, true},
        {0, 5, 12, 1, 0, false},    {0, 5, 12, 2, 0, true},     {0, 5, 13, 2, 0, false},
        {0, 5, 12, 3, 0, true},     {0, 5, 11, 3, 0, false},    {0, 5, 11, 4, 0, true},
        {0, 5, 12, 4, 0, false},    {0, 5, 13, 5, 0, true},     {0, 5, 12, 5, 0, false},
        {0, 5, 4, 6, 0, true},      {0, 5, 5, 6, 0, false},     {0, 5, 0, 6, 0, true},
        {0, 5, 5, 7, 0, true},      {0, 5, 4, 7, 0, false},     {0, 5, 0, 7, 0, false},
        {0, 5, 12, 8, 0, false},    {0, 5, 12, -1, 0, false},
        {0, 9000, 0, 0, 0, true},   {0, 9000, 1, 0, 0, false}, // a variable past the list reads 0
        {0, 0, 0, 0, 500, true},    {0, 0, 0, 0, 501, false},
    };
    for (const Case& c : cases) {
        // A fresh event for each row keeps one row's conditions from leaking into the next.
        cWorldEvent event;
        cWorldEventPage& page = event.m_vPages.At(0);
        page.m_nRequiredWorld = c.nRequiredWorld;
        page.m_nCondVar = c.nVar;
        page.m_nCondValue = c.nValue;
        page.m_nCondCompare = c.nOperator;
        page.m_nRequiredScore = c.nRequiredScore;
        // Addresses are compared because the result points into the event's own page list, so it
        // is valid only as long as that list is.
        EXPECT_EQ(ActiveWorldPage(event, story) == &event.m_vPages[0], c.bActive)
            << c.nRequiredWorld << " " << c.nVar << " " << c.nValue << " " << c.nOperator << " " << c.nRequiredScore;
    }
    // The second page is taken when the first fails; no page passing gives none.
    cWorldEvent event;
    event.m_vPages.assign(2, cWorldEventPage());
    event.m_vPages[0].m_nRequiredWorld = 4;
    EXPECT_EQ(ActiveWorldPage(event, story), &event.m_vPages[1]);
    event.m_vPages[1].m_nRequiredScore = 1000;
    EXPECT_EQ(ActiveWorldPage(event, story), nullptr);
    // World 0 counts as cleared; a world number past the flags does not.
    EXPECT_TRUE(WorldPageCleared(Page(0, 0), story));
    EXPECT_TRUE(WorldPageCleared(Page(0, 3), story));
    EXPECT_FALSE(WorldPageCleared(Page(0, 4), story));
    EXPECT_FALSE(WorldPageCleared(Page(0, 99999), story));
}

// The third path has an underscore in its folder name. Cutting at the last underscore of the whole
// path would shorten it to "data\\my", so the cut must be tied to the extension.
TEST(WorldMapPages, TheStageStemDropsOnlyTheDataVersion)
{
    EXPECT_EQ(StageFileStem("data\\stgk\\Grass-1.stgk_890"), "data\\stgk\\Grass-1.stgk");
    EXPECT_EQ(StageFileStem("data\\stgk\\Grass-1.stgk"), "data\\stgk\\Grass-1.stgk");
    EXPECT_EQ(StageFileStem("data\\my_stgk\\A"), "data\\my_stgk\\A");
}

// An event's own blocking rule overrides the chip beneath it in both directions; the chip decides
// only where there is no event.
TEST_F(WorldMapTest, EventsAndChipsDecideWhereTheWalkerMayStep)
{
    Place(3, 3, Page(kWorldEventWall, 0));   // blocking, on an open chip
    g_WorldMap.ChipAt(2, 2) = 1;
    Place(2, 2, Page(kWorldEventRoad, 0));   // not blocking, on an impassable chip
    g_WorldMap.ChipAt(1, 3) = 1;              // impassable, no event
    cWorldMapScene scene;
    scene.Frame();
    ASSERT_EQ(scene.State(), 1);
    // The view's origin lies 9 columns and 7 rows before the walker and is not held to the map, so
    // from (2, 3) it is (-7, -4).
    EXPECT_EQ(scene.ViewX(), 2 - 9);
    EXPECT_EQ(scene.ViewY(), 3 - 7);

    PressPad(scene, kRight, 0);
    EXPECT_EQ(WalkerX(), 2);
    // A refused step still turns the walker, so facing changes although the column does not.
    EXPECT_EQ(scene.Facing(), 3);
    PressPad(scene, kLeft, 0);
    EXPECT_EQ(WalkerX(), 2);
    PressPad(scene, kUp, 0);
    EXPECT_EQ(WalkerY(), 2);
    EXPECT_EQ(g_StorySave.m_nMapY, 2);
    EXPECT_EQ(g_StorySave.m_nPrevMapY, 3);
    EXPECT_EQ(scene.ViewY(), 2 - 7);
    EXPECT_EQ(g_StorySave.m_nMapDir, 1);
    // The map's edge holds the walker.
    PressPad(scene, kUp, 0);
    PressPad(scene, kUp, 0);
    PressPad(scene, kUp, 0);
    EXPECT_EQ(WalkerY(), 0);
    EXPECT_EQ(scene.State(), 1);

    // Cancel opens the map menu.
    m_Sounds.Take();
    PressPad(scene, 0, 2);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({4}));
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneMapMenu);
    EXPECT_EQ(scene.State(), 3);
}

TEST_F(WorldMapTest, AnUnclearedEntranceAsksAtOnceAndEntersItsStage)
{
    // The stage file has to exist before the walker steps on the entrance, since the stage is
    // loaded before the question opens.
    WritePlayerStage("data\\stgk\\W-1.stgk_890");
    cWorldEventPage page = Page(kWorldEventWorld, 2);
    page.m_strStartStage = "data\\stgk\\W-1.stgk_890";
    page.m_strWorldName = "森";
    Place(3, 3, page);
    // Three differing sources show where the starting lives come from: with shared and infinite
    // lives off, entry uses the setting's 7 and not the story's 4.
    g_StorySave.m_nLives = 4;
    g_SystemData.m_vLives.At(0) = 7;
    g_SystemData.m_vInfiniteLives.At(0) = 0;
    g_SystemData.m_bStorySharedLives = 0;
    cWorldMapScene scene;
    scene.Frame();

    // Stepping on asks at once, on "やっぱりやめる"; cancel puts the walker back.
    PressPad(scene, kRight, 0);
    EXPECT_EQ(scene.State(), 2);
    EXPECT_EQ(g_MenuCursor.Row(), 1);
    PressPad(scene, 0, 2);
    EXPECT_EQ(scene.State(), 1);
    // An uncleared entrance may not be stood on, so cancelling undoes the step that opened the
    // question.
    EXPECT_EQ(WalkerX(), 2);
    EXPECT_EQ(WalkerY(), 3);

    // Again, and "ステージに挑む".
    PressPad(scene, kRight, 0);
    ASSERT_EQ(scene.State(), 2);
    m_Sounds.Take();
    // The question opens on row 1, so one press up reaches the entering answer on row 0.
    PressPad(scene, kUp, 0);
    PressPad(scene, 0, 1);
    EXPECT_EQ(m_Sounds.Take(), std::vector<int>({1}));
    EXPECT_EQ(scene.State(), 3);
    EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneStage);
    const cStorySave& story = g_StorySave;
    // The story keeps a pointer into the map's event list, so replacing that list or its pages
    // would leave it dangling.
    EXPECT_EQ(story.m_lpEntryPage, &g_WorldMap.m_vEvents[0].m_vPages[0]);
    EXPECT_EQ(story.m_nWorldNo, 2);
    EXPECT_EQ(story.m_nStageNo, 1);
    EXPECT_EQ(story.m_nStartLives, 7);
    // The stage number is split off the file name: "W-1.stgk_890" gives the world path "W." and
    // stage number 1, while the world number 2 comes from the page.
    EXPECT_EQ(story.m_strWorldPath, "data\\stgk\\W.");
    EXPECT_EQ(story.m_bMultiStage, 1);
    EXPECT_EQ(story.m_nMapDir, 3);
    EXPECT_EQ(g_Stage.m_nWidth, 20);
}

TEST_F(WorldMapTest, AClearedOrNumberlessEntranceIsPassedAndEnteredOnlyByDecide)
{
    WritePlayerStage("data\\stgk\\N-1.stgk_890");
    // World number 0 counts as cleared, so the walker can step on without being asked; the
    // replayable flag is what lets decide open the question.
    cWorldEventPage page = Page(kWorldEventWorld, 0);
    page.m_bReplayable = 1;
    page.m_strStartStage = "data\\stgk\\N-1.stgk_890";
    Place(3, 3, page);
    cWorldEventPage done = Page(kWorldEventWorld, 1);
    Place(4, 3, done);
    g_StorySave.m_vWorldClear[1] = 1;
    cWorldMapScene scene;
    scene.Frame();
    PressPad(scene, kRight, 0);
    EXPECT_EQ(scene.State(), 1);
    EXPECT_EQ(WalkerX(), 3);
    // Decide asks; "やっぱりやめる" keeps the walker on a passable entrance.
    PressPad(scene, 0, 1);
    ASSERT_EQ(scene.State(), 2);
    PressPad(scene, 0, 2);
    EXPECT_EQ(scene.State(), 1);
    // Unlike on an uncleared entrance, cancelling here leaves the walker where it stands.
    EXPECT_EQ(WalkerX(), 3);
    // A cleared world that cannot be played again is only passed.
    PressPad(scene, kRight, 0);
    EXPECT_EQ(WalkerX(), 4);
    PressPad(scene, 0, 1);
    EXPECT_EQ(scene.State(), 1);
}

// A start stage that cannot be loaded, on an entrance the walker steps onto (uncleared) or decides
// on (passable): one box, with what is wrong; no entry question; the error sound; the walker on the
// map (back a cell from an entrance it may not stand on), free to walk on. The next visit loads the
// stage again, and once it loads the question opens and "ステージに挑む" enters it.
TEST_F(WorldMapTest, AStageThatDoesNotLoadIsToldOnceAndTheNextVisitTriesAgain)
{
    const char kStage[] = "data\\stgk\\W-1.stgk_890";
    cBoxRecorder boxes;
    for (StageFault fault : {StageFault::Missing, StageFault::Cut, StageFault::NoPlayer}) {
        for (bool bPassable : {false, true}) {
            SCOPED_TRACE(std::string(StageFaultName(fault)) + (bPassable ? ", passable" : ", uncleared"));
            // SetUp runs once for all six passes, so the old entrance is removed before another is
            // placed on the same cell.
            g_WorldMap.m_vEvents.clear();
            cWorldEventPage page = Page(kWorldEventWorld, 2);
            page.m_bPassable = bPassable ? 1 : 0;
            page.m_strStartStage = kStage;
            Place(3, 3, page);
            g_StorySave.m_nMapX = 2;
            g_StorySave.m_nMapY = 3;
            // Damages or removes the stage file and returns the text the box is expected to show.
            const std::string told = MakeFaultyStage(kStage, fault);
            cWorldMapScene scene;
            scene.Frame();
            boxes.Clear();
            m_Sounds.Take();
            // The first visit.
            PressPad(scene, kRight, 0);
            if (bPassable) {
                EXPECT_EQ(scene.State(), 1);
                EXPECT_EQ(boxes.Count(), 0u);
                // Stepping onto a passable entrance loads nothing; the failure shows up only on
                // decide.
                PressPad(scene, 0, 1);
            }
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Last().text, told);
            EXPECT_EQ(scene.State(), 1) << "no entry question";
            EXPECT_EQ(WalkerX(), bPassable ? 3 : 2);
            const std::vector<int> sounds = m_Sounds.Take();
            // The press may request other sounds as well, so the error sound is searched for and
            // not compared with the whole list.
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), 3), sounds.end()) << "the error sound";
            // The walker walks on.
            PressPad(scene, kUp, 0);
            EXPECT_EQ(WalkerY(), 2);
            // Two idle frames show that the failure is not reported again while no new visit is
            // made.
            PressPad(scene, 0, 0);
            PressPad(scene, 0, 0);
            EXPECT_EQ(boxes.Count(), 1u);
            // The next visit, with the stage mended: the question, and "ステージに挑む" enters.
            WritePlayerStage(kStage);
            PressPad(scene, kDown, 0);
            // After the step down the uncleared case stands at (2, 3) and must step right onto the
            // entrance, while the passable case already stands on it and presses decide.
            PressPad(scene, bPassable ? 0 : kRight, bPassable ? 1 : 0);
            ASSERT_EQ(scene.State(), 2) << "the entry question";
            EXPECT_EQ(g_MenuCursor.Row(), 1);
            PressPad(scene, kUp, 0);
            PressPad(scene, 0, 1);
            EXPECT_EQ(scene.State(), 3);
            EXPECT_EQ(g_SceneManager.m_nNextScene, kSceneStage);
            EXPECT_EQ(boxes.Count(), 1u);
            // Entering set the next scene to the stage; the following pass needs the world map
            // there again.
            g_SceneManager.m_nNextScene = kSceneWorldMap;
        }
    }
}

// The entrance lies under the starting cell, so the decision falls in the first Frame() without a
// press. Entering this way skips the question and goes straight to state 3.
TEST_F(WorldMapTest, ArrivalOnAnUnclearedEntranceEntersOnlyFromTheStageOrTheTitle)
{
    WritePlayerStage("data\\stgk\\W-1.stgk_890");
    cWorldEventPage page = Page(kWorldEventWorld, 2);
    page.m_strStartStage = "data\\stgk\\W-1.stgk_890";
    Place(2, 3, page);
    // This is the cell the walker is sent back to, which is why the cases that go back expect
    // column 1.
    g_StorySave.m_nPrevMapX = 1;
    g_StorySave.m_nPrevMapY = 3;
    cBoxRecorder boxes;
    struct Case
    {
        const char* lpWhat;
        int nPrevScene;
        int bMapReturn;
        const char* lpStage;
        int nState, nX;
    };
    const Case cases[] = {
        {"a return without a clear goes back a cell", kSceneStage, 1, "data\\stgk\\W-1.stgk_890", 1, 1},
        {"from the map menu", kSceneMapMenu, 0, "data\\stgk\\W-1.stgk_890", 1, 2},
        {"after a game over", kSceneStage, 0, "data\\stgk\\W-1.stgk_890", 3, 2},
        {"a stage that fails goes back a cell", kSceneStage, 0, "data\\stgk\\None-1.stgk_890", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        g_WorldMap.m_vEvents[0].m_vPages[0].m_strStartStage = c.lpStage;
        g_StorySave.m_nMapX = 2;
        g_StorySave.m_bMapReturn = c.bMapReturn;
        g_SceneManager.m_nPrevScene = c.nPrevScene;
        g_SceneManager.m_nNextScene = kSceneWorldMap;
        boxes.Clear();
        cWorldMapScene scene;
        scene.Frame();
        EXPECT_EQ(scene.State(), c.nState);
        EXPECT_EQ(WalkerX(), c.nX);
        // The return flag is used up by the arrival, so it cannot send the walker back a second
        // time.
        EXPECT_EQ(g_StorySave.m_bMapReturn, 0);
        EXPECT_EQ(g_SceneManager.m_nNextScene, c.nState == 3 ? kSceneStage : kSceneWorldMap);
        EXPECT_EQ(boxes.Count(), std::string(c.lpStage).find("None") != std::string::npos ? 1u : 0u);
        if (c.nState == 3) {
            EXPECT_EQ(g_StorySave.m_nPrevMapX, 2);
        }
        // Entering moved the previous cell to the entrance itself, so column 1 is restored for the
        // next case.
        g_StorySave.m_nPrevMapX = 1;
    }
}

TEST_F(WorldMapTest, AfterAStageTheAutoSaveWritesTheSlot)
{
    g_StorySave.m_bAutoSave = 1;
    // Slots count from 0 and file names from 1, so slot 4 is written as Story05.dat.
    g_StorySave.m_nSlot = 4;
    g_SceneManager.m_nPrevScene = kSceneStage;
    {
        cWorldMapScene scene;
        scene.Frame();
    }
    EXPECT_NE(GetFileAttributesA("user_data\\story\\Story05.dat"), INVALID_FILE_ATTRIBUTES);
    // Without a slot nothing is written.
    g_StorySave.m_nSlot = -1;
    cWorldMapScene scene;
    scene.Frame();
    WIN32_FIND_DATAA find;
    HANDLE hFind = FindFirstFileA("user_data\\story\\*", &find);
    int nFiles = 0;
    if (hFind != INVALID_HANDLE_VALUE) {
        // FindFirstFileA has already delivered an entry, so it is counted before asking for the
        // next. The pattern also matches directories, which are left out.
        do
            nFiles += (find.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
        while (FindNextFileA(hFind, &find));
        FindClose(hFind);
    }
    // The single file is the one from the first half; a write without a slot would have added
    // another.
    EXPECT_EQ(nFiles, 1);
}
