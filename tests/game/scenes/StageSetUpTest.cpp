// The stage set-up on stages built by the tests: geometry, the player, placed and summoned
// objects, the condition latches, block summons and the start of a stage file.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

#include "common/MainWnd.h"
#include "project/Shot.h"

namespace {

using StageSetUp = StageFixture;

// The music requests that reach the game window: {code, music entry}.
std::vector<std::pair<WPARAM, LPARAM>> s_BgmRequests;

// The window procedure for the music test. It notes each WM_GAME_BGM and answers 0; other messages
// have to go to DefWindowProcA, since CreateWindowExA gives no window when WM_NCCREATE is answered
// with 0.
LRESULT CALLBACK BgmWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_GAME_BGM) {
        s_BgmRequests.emplace_back(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Lists the character numbers in the order of g_Charas, so one comparison checks both the
// numbering and the list order.
std::vector<int> Ids()
{
    std::vector<int> ids;
    for (const auto& lpChara : g_Charas)
        ids.push_back(lpChara->m_nNo);
    return ids;
}

// Summon settings with the fail, score, lifetime and attack switches off, so that a test turns on
// just the one it is about. The mode belongs to block summons: the tests below place with 0, erase
// with 1 and toggle with 2.
cEdShot SummonParams(int nMode = 0)
{
    cEdShot params;
    params.m_byBlockSummonMode = static_cast<uint8_t>(nMode);
    params.m_bFailOnHero = 0;
    params.m_bFailOnEnemy = 0;
    params.m_bZeroScore = 0;
    params.m_bUseLifetime = 0;
    params.m_bAttack = 0;
    params.m_byAttackFlowId = 0;
    return params;
}

TEST_F(StageSetUp, GeometryOfTheRuntimeGridAndThePlayersStart)
{
    cErrorLogCapture log;
    // The runtime grid has 10 extra cells on each side of the stage: 1 + 20 = 21 columns and 8 +
    // 20 = 28 rows. The pitch is a power of two so that a row is reached by a shift; 21 columns
    // need 32, a shift of 5. The stage itself spans 10 * 32 = 320 to 11 * 32 = 352 dots.
    MakeStage(1, 8, 0, 5);
    ASSERT_EQ(SetUpStage(), 1);
    const cScrollAxis& x = Scene().m_axisX;
    EXPECT_EQ(x.m_nPitch, 32);
    EXPECT_EQ(x.m_nShift, 5);
    EXPECT_EQ(x.m_nCells, 21);
    EXPECT_EQ(x.m_nStageMin, 320);
    EXPECT_EQ(x.m_nStageMax, 352);
    EXPECT_EQ(Scene().m_axisY.m_nPitch, 28);
    EXPECT_EQ(g_BlockGrid.Size(), 28 * 32);
    EXPECT_TRUE(log.Has("In SetStage bLoadStage = 0"));
    EXPECT_TRUE(log.Has("Out SetStage"));

    MakeStage(20, 15, 3, 5);
    PlaceBlock(2, 7, BlockRec(4));
    ASSERT_EQ(SetUpStage(), 1);
    // The place is the centre of start cell (3, 5) in runtime dots, border included: (3 + 10) * 32
    // + 16 = 432 and (5 + 10) * 32 + 16 = 496.
    EXPECT_EQ(Player().m_dPlaceX, 432);
    EXPECT_EQ(Player().m_dPlaceY, 496);
    EXPECT_EQ(Cell(2, 7).m_sGraphicNo, 4);
    EXPECT_EQ(Cell(3, 7).m_sGraphicNo, 0);
    EXPECT_EQ(Scene().m_vStageVars.Size(), 1000);
    EXPECT_EQ(Scene().m_vCharaGroups.Size(), 8);
    ASSERT_EQ(Scene().m_vCharaGroups.At(Player().m_nGroup).size(), 1u);
    EXPECT_EQ(Scene().m_vCharaGroups.At(Player().m_nGroup).front(), &Player());
    EXPECT_TRUE(Scene().m_bNoTimeLimit);
    EXPECT_EQ(Scene().m_nTimeLeft, 999);
    // The view is centred on the player as far as the stage allows.
    EXPECT_EQ(Scene().m_axisX.m_dPos, 320);
}

TEST_F(StageSetUp, ShotStepsSpreadTheTestsOverTheSubSteps)
{
    // The expected flags follow i * steps / accuracy, rounded down. With 10 steps and 4 tests that
    // is 0, 2, 5 and 7; with 3 tests it is 0, 3 and 6. An accuracy of 0, or one above the number
    // of steps, sets the flag of every step.
    const struct
    {
        int nSteps, nAccuracy;
        std::vector<int32_t> expected;
    } rows[] = {
        {10, 3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0}},
        {10, 4, {1, 0, 1, 0, 0, 1, 0, 1, 0, 0}},
        {4, 0, {1, 1, 1, 1}},
        {3, 5, {1, 1, 1}},
    };
    for (const auto& row : rows) {
        const cVector<int32_t> flags = cStageScene::ShotStepFlags(row.nSteps, row.nAccuracy);
        EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.end()), row.expected) << row.nSteps << "/" << row.nAccuracy;
    }
}

// A clone count of 2 means three characters, so the first record takes ids 1 to 3. The second
// keeps just its original as id 4: a step of -800 dots is 25 cells, and column 5 has only 15 cells
// to its left, border included. The third record then gets 5; it would get 7 if dropped clones
// used up ids.
TEST_F(StageSetUp, ClonesTakeConsecutiveIdsAndDroppedOnesTakeNone)
{
    MakeStage(20, 15, 1, 1);
    cEdChara three = EnemyRec();
    three.m_byCloneCount = 2;
    three.m_sCloneStepX = 32;
    PlaceChara(5, 5, three);
    cEdChara leaving = EnemyRec();
    leaving.m_byCloneCount = 2;
    leaving.m_sCloneStepX = -800; // clones 1 and 2 leave the runtime grid
    PlaceChara(5, 8, leaving);
    cEdChara next = EnemyRec();
    PlaceChara(9, 9, next);
    ASSERT_EQ(SetUpStage(), 1);
    // The player took id 0.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    // The iterator moves inside the expectations: the first ++it reaches clone 1, the next line
    // reads that same clone, and the last ++it reaches clone 2. Reordering these lines changes
    // which character is checked.
    auto it = g_Charas.begin();
    const double x0 = (*it)->m_dX;
    EXPECT_EQ((*++it)->m_dX, x0 + 32);
    EXPECT_EQ((*it)->m_dPlaceX, (*g_Charas.begin())->m_dPlaceX + 32);
    EXPECT_EQ((*++it)->m_dX, x0 + 64);
}

TEST_F(StageSetUp, MirroredClonesAndTheOldPlacementRule)
{
    // Facing right with mirroring on turns the clone step around, so a step of 32 puts the clone
    // 32 dots to the left. Both rules agree on the position m_dX and differ only in m_dPlaceX.
    for (int bOldRule : {0, 1}) {
        SCOPED_TRACE(bOldRule);
        g_SystemData.Compat(18) = bOldRule;
        MakeStage(20, 15, 1, 1);
        cEdChara right = EnemyRec();
        right.m_bFaceRight = 1;
        right.m_bMirrorX = 1;
        right.m_byCloneCount = 1;
        right.m_sCloneStepX = 32;
        PlaceChara(10, 5, right);
        ASSERT_EQ(SetUpStage(), 1);
        ASSERT_EQ(g_Charas.size(), 2u);
        const cNpcChara& first = *g_Charas.front();
        const cNpcChara& clone = *g_Charas.back();
        EXPECT_EQ(clone.m_dX, first.m_dX - 32);
        // Under the old rule the clone keeps the place of its original, although it stands 32 dots
        // away from it.
        EXPECT_EQ(clone.m_dPlaceX, bOldRule ? first.m_dPlaceX : first.m_dPlaceX - 32);
    }
}

TEST_F(StageSetUp, LatchedBlockConditionsStayTrue)
{
    // The variable goes 0, 1, 0 while the same cell is asked each time. With the latch the answers
    // are 0, 1, 1; without it they are 0, 1, 0.
    for (int bLatch : {1, 0}) {
        SCOPED_TRACE(bLatch);
        MakeStage(20, 15, 1, 1);
        cEdBlock gated = BlockRec();
        gated.m_vCond.push_back(StageVarIs(1, 1));
        gated.m_bCondLatch = static_cast<uint8_t>(bLatch);
        PlaceBlock(6, 6, gated);
        ASSERT_EQ(SetUpStage(), 1);
        cEdBlock& cell = Cell(6, 6);
        EXPECT_EQ(BlockHitTest(cell, 0), 0);
        Scene().m_vStageVars.At(1) = 1;
        // This question is part of the set-up for the next one: it is the one call made while the
        // variable is 1, so the latch can be taken only here. Without it the last two checks would
        // fail for the latched block.
        EXPECT_EQ(BlockHitTest(cell, 0), 1);
        Scene().m_vStageVars.At(1) = 0;
        EXPECT_EQ(BlockHitTest(cell, 0), bLatch);
        EXPECT_EQ(Scene().CheckBlockConds(cell), bLatch);
        // A block without conditions ignores its mode byte.
        cEdBlock plain = BlockRec();
        plain.m_byCondJudge = 1;
        EXPECT_EQ(BlockHitTest(plain, 0), 1);
    }
}

// Objects whose conditions fail are still created and counted; they just start with m_bAppeared 0.
// Stage variables start at 0, so "variable 1 is 1" fails for the character on (4, 4), and
// "variable 2 is 0" holds for the first item.
TEST_F(StageSetUp, AppearanceConditionsOfPlacedCharactersAndItems)
{
    MakeStage(20, 15, 1, 1);
    cEdChara hidden = EnemyRec();
    hidden.m_vCond.push_back(StageVarIs(1, 1));
    PlaceChara(4, 4, hidden);
    PlaceChara(6, 4, EnemyRec());
    cEdItem item;
    item.m_sGraphicNo = 1;
    item.m_vCond.push_back(StageVarIs(2, 0));
    g_Stage.m_vItemGrid.At(g_Stage.CellIndex(8, 4)) = item;
    // The item is used again for the next cell. The first cell keeps its condition with the value
    // 0, as the expectations show, and the second now waits for the value 5.
    item.m_vCond.back().m_nValue = 5;
    g_Stage.m_vItemGrid.At(g_Stage.CellIndex(9, 4)) = item;
    ASSERT_EQ(SetUpStage(), 1);
    ASSERT_EQ(g_Charas.size(), 2u);
    EXPECT_EQ(g_Charas.front()->m_bAppeared, 0);
    EXPECT_EQ(g_Charas.back()->m_bAppeared, 1);
    ASSERT_EQ(g_Items.size(), 2u);
    EXPECT_EQ(g_Items.front()->m_bAppeared, 1);
    EXPECT_EQ(g_Items.back()->m_bAppeared, 0);
    EXPECT_EQ(Player().m_bAppeared, 1);
}

TEST_F(StageSetUp, BlockSummonsStayInsideTheGridAndToggleOnce)
{
    MakeStage(20, 15, 1, 1);
    ASSERT_EQ(SetUpStage(), 1);
    cStageScene& scene = Scene();
    const cEdBlock wall = BlockRec(7);
    // SummonBlock takes runtime dots, while Cell takes stage cells; the + 10 is the border between
    // the two. Stage row 5 starts at 480.
    const double rowY = (5 + 10) * 32;
    // Column -1 of the grid: nothing changes, not even the last cell of the row above.
    std::vector<int> before;
    for (const cEdBlock& cell : g_BlockGrid)
        before.push_back(cell.m_sGraphicNo);
    // -20 has to round down to column -1. Rounding towards zero would give column 0, a real cell
    // of the border, and the comparison of the whole grid below would catch the change.
    scene.SummonBlock(-20, rowY, nullptr, SummonParams(0), wall);
    scene.SummonBlock(0, -40, nullptr, SummonParams(0), wall);
    std::vector<int> after;
    for (const cEdBlock& cell : g_BlockGrid)
        after.push_back(cell.m_sGraphicNo);
    EXPECT_EQ(after, before);

    // A toggling summon changes a cell once per run.
    const double x = (4 + 10) * 32;
    // m_vToggledCells is what marks a run: clearing it starts a new one. The three summons on cell
    // (4, 5) give 7, then 7 again as the cell has had its change, and after the second clear 0.
    scene.m_vToggledCells.clear();
    scene.SummonBlock(x, rowY, nullptr, SummonParams(2), wall);
    EXPECT_EQ(Cell(4, 5).m_sGraphicNo, 7);
    scene.SummonBlock(x, rowY, nullptr, SummonParams(2), wall);
    EXPECT_EQ(Cell(4, 5).m_sGraphicNo, 7);
    scene.m_vToggledCells.clear();
    scene.SummonBlock(x, rowY, nullptr, SummonParams(2), wall);
    EXPECT_EQ(Cell(4, 5).m_sGraphicNo, 0);

    // Erasing a block that refuses summons does nothing while its conditions hold.
    cEdBlock guarded = BlockRec(3);
    // The record is written straight into the runtime grid, after the set-up. It has no
    // conditions, so they count as fulfilled and the refusal is in force.
    guarded.m_bNoSummon = 1;
    Cell(6, 5) = guarded;
    scene.SummonBlock((6 + 10) * 32, rowY, nullptr, SummonParams(1), wall);
    EXPECT_EQ(Cell(6, 5).m_sGraphicNo, 3);

    // A summon that fails over the player keeps the old cell, yet the player counts as squeezed.
    cEdShot failing = SummonParams(0);
    failing.m_bFailOnHero = 1;
    // The player's dots are turned back into a stage cell: a shift by 5 divides by 32, and 10
    // takes off the border. The summon then lands on the cell that the player stands in.
    const int nColumn = (TruncToInt(Player().m_dX) >> 5) - 10;
    const int nRow = (TruncToInt(Player().m_dY) >> 5) - 10;
    // Zeroed first, so that the 2 read below can come only from this summon.
    Player().m_nScaleTimer = 0;
    scene.SummonBlock((nColumn + 10) * 32, (nRow + 10) * 32, nullptr, failing, wall);
    EXPECT_EQ(Cell(nColumn, nRow).m_sGraphicNo, 0);
    EXPECT_EQ(Player().m_nScaleTimer, 2);
}

// The block scans ask the two-byte table beside the grid: it must answer as the cell records do
// for every group, after the set-up, after a condition changed, after each kind of summon, and
// after the grid was replaced.
TEST_F(StageSetUp, TheBlockHitTableAnswersAsTheCellRecords)
{
    MakeStage(20, 15, 1, 1);
    // Eleven blocks go on columns 2 to 12 of row 4. They mix block types with ignored groups
    // inside the tested range of -1 to 8 and outside it (200 and 255), and two of them depend on
    // stage variable 1.
    const struct
    {
        int nType;
        int nNoHitGroup;
        bool bCond;
    } blocks[] = {
        {1, 255, false}, {2, 255, false}, {0, 255, false}, {1, 3, false}, {2, 0, false},
        {1, 7, false},   {1, 200, false}, {255, 255, false}, {255, 4, false}, {1, 255, true}, {2, 5, true},
    };
    int nColumn = 2;
    for (const auto& b : blocks) {
        cEdBlock rec = BlockRec(nColumn);
        rec.m_byBlockType = static_cast<uint8_t>(b.nType);
        rec.m_byIgnoreFaction = static_cast<uint8_t>(b.nNoHitGroup);
        if (b.bCond)
            rec.m_vCond.push_back(StageVarIs(1, 1));
        PlaceBlock(nColumn++, 4, rec);
    }
    ASSERT_EQ(SetUpStage(), 1);
    cStageScene& scene = Scene();
    // Compares the table with the records for each cell of the grid as it is now, border included,
    // and for ten groups. It reads the size anew on each call, so it also works after the grid was
    // resized.
    auto expectInStep = [](const char* lpWhen) {
        SCOPED_TRACE(lpWhen);
        int nWrong = 0;
        for (int nCell = 0; nCell < g_BlockGrid.Size(); ++nCell) {
            for (int nGroup = -1; nGroup <= 8; ++nGroup) {
                // The && counts a mismatch only when the answers differ, and reports just the
                // first five. A table that is wrong throughout thus gives a short log, while the
                // count below still shows the full number.
                if (g_BlockHits.Test(nCell, nGroup) != BlockHitTest(g_BlockGrid[nCell], nGroup) && ++nWrong <= 5)
                    ADD_FAILURE() << "cell " << nCell << ", group " << nGroup;
            }
        }
        EXPECT_EQ(nWrong, 0);
    };
    expectInStep("after the set-up");
    // The variable is written without a call that could tell the table. Blocks with conditions
    // must therefore be judged when they are asked about, not from an answer stored during the
    // set-up.
    scene.m_vStageVars.At(1) = 1;
    expectInStep("with the conditions true");

    const cEdBlock wall = BlockRec(7);
    const double rowY = (4 + 10) * 32;
    scene.SummonBlock((14 + 10) * 32, rowY, nullptr, SummonParams(0), wall);
    // The index is the runtime row shifted by the pitch, plus the runtime column. The grid is 20 +
    // 20 = 40 columns wide, so with a pitch of 64 cell (14, 4) is 14 * 64 + 24 = 920. The cell was
    // empty before the summon.
    EXPECT_EQ(BlockHitAt(((4 + 10) << scene.m_axisX.m_nShift) + 14 + 10, 0), 1);
    scene.SummonBlock((3 + 10) * 32, rowY, nullptr, SummonParams(1), wall);
    scene.m_vToggledCells.clear();
    scene.SummonBlock((2 + 10) * 32, rowY, nullptr, SummonParams(2), wall);
    expectInStep("after summoning, erasing and toggling blocks");

    // A summon that fails over the player puts the old cell back.
    cEdShot failing = SummonParams(0);
    failing.m_bFailOnHero = 1;
    // No border is taken off here, unlike in the test above: BlockHitAt and the dots both count
    // from the corner of the runtime grid.
    const int nPlayerColumn = TruncToInt(Player().m_dX) >> 5;
    const int nPlayerRow = TruncToInt(Player().m_dY) >> 5;
    scene.SummonBlock(nPlayerColumn * 32, nPlayerRow * 32, nullptr, failing, wall);
    EXPECT_EQ(BlockHitAt((nPlayerRow << scene.m_axisX.m_nShift) + nPlayerColumn, 0), 0);
    expectInStep("after a failed summon");

    // A grid of another size is taken afresh at the next question.
    g_BlockGrid.resize(g_BlockGrid.size() / 2);
    expectInStep("after the grid shrank");
    // Half the first size times three is one and a half times the first size, so the table has to
    // grow beyond what the set-up gave it, and each cell is now a wall.
    g_BlockGrid.assign(g_BlockGrid.size() * 3, wall);
    expectInStep("after the grid was replaced");
}

TEST_F(StageSetUp, SummonedCharactersAreNudgedOutOfBlocksOrDropped)
{
    MakeStage(20, 15, 1, 1);
    // A solid field of 7 x 5 blocks. Its top edge lies at (8 + 10) * 32 = 576 dots, and cell (11,
    // 10) is its middle, with two more rows of blocks above and below.
    for (int c = 8; c <= 14; ++c)
        for (int r = 8; r <= 12; ++r)
            PlaceBlock(c, r, BlockRec());
    ASSERT_EQ(SetUpStage(), 1);
    cEdChara box = EnemyRec();
    box.m_byFlight = 2; // flies and hits blocks
    box.m_bBlock = 1;   // a 32 x 32 box on its cell
    int32_t nId = 50;
    // One dot into the block row below: moved up one dot and kept.
    const double x = (9 + 10) * 32;
    // y is 545, so the 32 dot box covers 545 to 576 and its last dot is inside the top row of
    // blocks. One dot up it covers 544 to 575 and is free.
    const double y = (8 + 10) * 32 - 31;
    Scene().SummonChara(g_Charas, x, y, 1, 0, SummonParams(), box, nId, &Player());
    ASSERT_EQ(g_Charas.size(), 1u);
    EXPECT_EQ(nId, 51);
    EXPECT_EQ(g_Charas.back()->m_dY, y - 1);
    EXPECT_EQ(g_Charas.back()->m_lpParent, &Player());
    EXPECT_EQ(Scene().m_vCharaGroups.At(1).back(), g_Charas.back().get());
    // Deep inside the blocks: dropped without an id.
    Scene().SummonChara(g_Charas, (11 + 10) * 32, (10 + 10) * 32, 1, 0, SummonParams(), box, nId, nullptr);
    EXPECT_EQ(g_Charas.size(), 1u);
    // The id is passed by reference and moves on only for a character that is kept: 50 became 51
    // above and stays 51 here.
    EXPECT_EQ(nId, 51);
}

TEST_F(StageSetUp, StageFromAFileSetsTheStoryOnlyWhenItLoads)
{
    cTempDir dir;
    cBoxRecorder boxes;
    SetStageLoadProgram(StageLoadProgram::Game);
    MakeStage(20, 15, 2, 3);
    const std::string path = dir.File("T.stgk_890");
    ASSERT_EQ(g_Stage.SaveToPath(path.c_str()), 1);
    // The start takes one of these three lives at once, hence 3 start lives and 2 lives left
    // below.
    g_SystemData.m_vLives.At(2) = 3;
    g_SystemData.m_vInfiniteLives.At(2) = 0;

    ASSERT_EQ(StartStageFromFile(path.c_str(), 0), 1);
    EXPECT_EQ(g_StorySave.m_nStartLives, 3);
    EXPECT_EQ(g_StorySave.m_nLives, 2);
    EXPECT_EQ(g_StorySave.m_nWorldNo, 1);
    EXPECT_EQ(g_StorySave.m_nStageNo, 1);
    EXPECT_NE(g_PlayStagePath.find("T.stgk_890"), std::string::npos);
    EXPECT_EQ(g_PlayerDef.m_byOperation, 0);
    // The snapshot of a loaded stage holds the settings, such as the width, without the character
    // grid and the block palette.
    EXPECT_TRUE(g_StageSnapshot.m_vCharaGrid.empty());
    EXPECT_TRUE(g_StageSnapshot.m_vPalBlock.empty());
    EXPECT_EQ(g_StageSnapshot.m_nWidth, 20);

    g_bDirectStart = 1;
    ASSERT_EQ(StartStageFromFile(path.c_str(), 0), 1);
    EXPECT_EQ(g_StorySave.m_nStartLives, 999999);
    EXPECT_EQ(g_StorySave.m_nLives, 999999);

    // Marker values: a start that succeeds would set the lives to 999999 again, so finding 1234
    // and 7 afterwards shows that the failed load left the story alone. The single box counted is
    // the one for the missing file; the two good starts showed none.
    g_StorySave.m_nScore = 1234;
    g_StorySave.m_nLives = 7;
    EXPECT_EQ(StartStageFromFile(dir.File("missing.stgk_890").c_str(), 0), 0);
    EXPECT_EQ(g_StorySave.m_nScore, 1234);
    EXPECT_EQ(g_StorySave.m_nLives, 7);
    EXPECT_EQ(boxes.Count(), 1u);

    // The set-up of a direct start takes no life and keeps the player's record of the load.
    ASSERT_EQ(StartStageFromFile(path.c_str(), 0), 1);
    Scene().EnterReset();
    EXPECT_TRUE(Scene().TakeLife(g_StorySave));
    EXPECT_EQ(g_StorySave.m_nLives, 999999);
    ASSERT_EQ(Scene().SetStage(0, 1), 1);
    EXPECT_EQ(Player().m_dPlaceX, (2 + 10) * 32 + 16);
}

TEST_F(StageSetUp, ARestartPutsBackTheSettingsAndThePlayerAsLoaded)
{
    MakeStage(20, 15, 2, 2);
    g_Stage.m_bTimeLimit = 1;
    g_Stage.m_nTimeLimit = 90;
    ASSERT_EQ(SetUpStage(), 1);
    EXPECT_EQ(Scene().m_nTimeLeft, 90);
    // Flows changed the stage and the stock changed the player's record during the attempt.
    const int nCell = FindPlayerStart(g_Stage);
    for (int bOldStock : {0, 1}) {
        SCOPED_TRACE(bOldStock);
        g_SystemData.Compat(30) = bOldStock;
        // These changes are made anew in each pass, because the restart undoes them. The time
        // limit comes back as 90 and variable 3 as 0 in both passes; only the player's 7 health
        // points survive, and only under the old rule.
        g_Stage.m_nTimeLimit = 5;
        g_Stage.m_vCharaGrid.At(nCell).m_nHp = 7;
        Scene().m_vStageVars.At(3) = 4;
        ASSERT_EQ(Scene().SetStage(1, 0), 1);
        EXPECT_EQ(Scene().m_nTimeLeft, 90);
        EXPECT_EQ(Player().m_nHp, bOldStock ? 7 : 100);
        EXPECT_EQ(Scene().m_vStageVars.At(3), 0);
        EXPECT_EQ(g_Stage.m_vCharaGrid.At(nCell).m_byOperation, 0);
    }
}

TEST_F(StageSetUp, StageMusicIsRequestedUnlessTheSameKeepsPlaying)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BgmWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KestrelStageBgmTest";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HWND hPrevMain = g_hMainWnd;
    // Requests go to whatever window this global names. The test runs no message loop, so a
    // request must have reached BgmWndProc by the time SetStage returns.
    g_hMainWnd = hWnd;
    MakeStage(20, 15, 1, 1);
    g_Stage.m_nBgm = 2;
    g_Stage.m_bBgmLoop = 1;
    // The keep flag matters on entry: without it the same music is requested again. A restart
    // leaves the same music running even without the flag. Music counts as the same when nPlaying
    // equals the stage's entry 2.
    const struct
    {
        const char* lpLabel;
        int bKeep, nPlaying, bEnter;
        std::vector<std::pair<WPARAM, LPARAM>> expected;
    } rows[] = {
        {"entry", 0, 2, 1, {{4, 2}}},
        {"entry, the same music kept", 1, 2, 1, {}},
        {"entry, other music", 1, 3, 1, {{4, 2}}},
        {"restart, the same music", 0, 2, 0, {}},
        {"restart, other music", 0, 0, 0, {{4, 2}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        g_Stage.m_bKeepBgm = row.bKeep;
        // This loop calls SetStage directly, so the snapshot and the player's record are filled
        // here from the stage, after the keep flag was changed.
        g_StageSnapshot.CopySettingsFrom(g_Stage);
        g_PlayerDef = g_Stage.m_vCharaGrid.At(FindPlayerStart(g_Stage));
        g_StorySave.m_nBgm = row.nPlaying;
        // Starts at 0 while the stage says 1, so the last check can tell that the loop flag is
        // taken over only together with a request.
        g_StorySave.m_bBgmLoop = 0;
        s_BgmRequests.clear();
        ASSERT_EQ(Scene().SetStage(0, row.bEnter), 1);
        EXPECT_EQ(s_BgmRequests, row.expected);
        EXPECT_EQ(g_StorySave.m_bBgmLoop, row.expected.empty() ? 0 : 1);
    }
    // The old handle goes back before the window is destroyed, so that the global does not name a
    // dead window.
    g_hMainWnd = hPrevMain;
    DestroyWindow(hWnd);
}

TEST_F(StageSetUp, PreStartFlowsRunForCharactersThatAppeared)
{
    cEdCmd wait;
    wait.m_bySet = 0;
    wait.m_byKind = 0;
    wait.m_sTime = 50;
    // ParamCount has no arguments and answers from the command itself, so set and kind are filled
    // in first. The max keeps a negative count from turning into a huge size_t.
    wait.m_vParams.assign(static_cast<size_t>(std::max(wait.ParamCount(), 0)), 0);
    cEdFlow preStart;
    preStart.m_byTrigger = 21;
    preStart.m_vCmd.push_back(wait);
    for (int bEveryone : {0, 1}) {
        SCOPED_TRACE(bEveryone);
        g_SystemData.Compat(9) = bEveryone;
        MakeStage(20, 15, 1, 1);
        cEdChara shown = EnemyRec();
        shown.m_vFlow.push_back(preStart);
        // Copied after the flow was added, so both characters carry the same flow and differ only
        // in the condition.
        cEdChara hidden = shown;
        hidden.m_vCond.push_back(StageVarIs(1, 1));
        PlaceChara(4, 4, shown);
        PlaceChara(6, 4, hidden);
        ASSERT_EQ(SetUpStage(), 1);
        ASSERT_EQ(g_Charas.size(), 2u);
        EXPECT_EQ(g_Charas.front()->m_vFlowInsts.At(0).m_bStarted, 1);
        // With the switch on, the flow of the hidden character starts too, yet the character
        // itself stays hidden, as the next line checks.
        EXPECT_EQ(g_Charas.back()->m_vFlowInsts.At(0).m_bStarted, bEveryone);
        EXPECT_EQ(g_Charas.back()->m_bAppeared, 0);
    }
}

// A stage scene whose state the test sets (3: the stage menu).
class StateScene : public cStageScene
{
public:
    void SetState(int nState) { m_nState = nState; }
};

TEST_F(StageSetUp, AutomaticLayerOffsetsWrapAndStopInTheStageMenu)
{
    g_Stage.m_vBackLayer.assign(3, cStageBackLayer());
    // A reference into the layer vector: it stays good because the vector gets its final size in
    // the line above.
    cStageBackLayer& moving = g_Stage.m_vBackLayer[0];
    moving.m_bAutoX = 1;
    moving.m_dAutoSpeedX = 10;
    moving.m_bAutoY = 1;
    moving.m_dAutoSpeedY = -30;
    g_Stage.m_vBackLayer[1].m_bAutoX = 1;
    g_Stage.m_vBackLayer[1].m_dAutoSpeedX = 5; // a layer without a picture stays
    // The picture size is the wrap length. Across, 0 - 10 wraps to 54 and then goes to 44; down, 0
    // + 30 gives 30, and 60 wraps to 60 - 48 = 12.
    g_SystemSurfaces[56].nWidth = 64;
    g_SystemSurfaces[56].nHeight = 48;
    StateScene scene;
    scene.ScrollBackLayers();
    EXPECT_EQ(moving.m_dAutoOffsetX, 54);
    EXPECT_EQ(moving.m_dAutoOffsetY, 30);
    scene.ScrollBackLayers();
    EXPECT_EQ(moving.m_dAutoOffsetX, 44);
    EXPECT_EQ(moving.m_dAutoOffsetY, 12);
    EXPECT_EQ(g_Stage.m_vBackLayer[1].m_dAutoOffsetX, 0);
    scene.SetState(3);
    scene.ScrollBackLayers();
    EXPECT_EQ(moving.m_dAutoOffsetX, 44);
    // The surface table is global and outlives the test, so the size is cleared again.
    g_SystemSurfaces[56].nWidth = 0;
    g_SystemSurfaces[56].nHeight = 0;
}

TEST_F(StageSetUp, LivesAreTakenUntilNoneAreLeft)
{
    cStorySave story;
    story.m_nLives = 1;
    EXPECT_TRUE(Scene().TakeLife(story));
    EXPECT_EQ(story.m_nLives, 0);
    EXPECT_FALSE(Scene().TakeLife(story));
    // The infinite value is a marker, not a count: taking a life succeeds and leaves it unchanged,
    // while 1 drops to 0 and 0 is refused.
    story.m_nLives = cStorySave::kInfiniteLives;
    EXPECT_TRUE(Scene().TakeLife(story));
    EXPECT_EQ(story.m_nLives, cStorySave::kInfiniteLives);
}

} // namespace
