/*
 * Checks how characters meet stage blocks: collision on each side, line scans, falling, block
 * actions and items, the push of a scrolling screen and the choice of the foot cell. A test puts
 * blocks into the global grid, places a character, calls one method of m_Scene per sub-step and
 * reads the character back. In the methods that can kill, a result of 2 means death and 0 means
 * that play goes on, even after a contact. Positions are written in stage dots, while the grid and
 * the characters count from a border of 10 cells, or 320 dots, further out.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/objects/FlowInst.h"
#include "game/objects/StepValues.h"
#include "tests/game/objects/StageContext.h"
#include "tests/game/scenes/SoundRecorder.h"

namespace
{
// The side picks the method under test: kLeft and kRight go to BlockCollideX, the others to
// BlockCollideY. Failure traces print the number, so side 2 is a block above.
enum Side
{
    kLeft,
    kRight,
    kAbove,
    kBelow,
};

// A block's cell beside the box and the box's stage position and speed touching it from that side;
// the box belongs at (64, 64).
struct TouchingSide
{
    Side side;
    int nColumn, nRow;
    double x, y;
    double vx, vy;
};
// The box is 32 dots wide and high and the speed points into the block. On the right, x = 69 puts
// the right edge at 100, five dots into column 3, which starts at 96; below, y = 70 puts the
// bottom edge at 101, six dots into row 3.
const TouchingSide kTouchingSides[] = {
    {kLeft, 1, 2, 60, 64, -1, 0},
    {kRight, 3, 2, 69, 64, 1, 0},
    {kAbove, 2, 1, 64, 60, 0, -1},
    {kBelow, 2, 3, 64, 70, 0, 1},
};

class StageBlocksTest : public StageContext
{
protected:
    // A block of the type at stage cell (column, row).
    cEdBlock& PutBlock(int nColumn, int nRow, int nType = 1)
    {
        SetBlock(nColumn, nRow);
        // A grid row is a power of two cells long, so the row is shifted rather than multiplied.
        // Stage cell (2, 3) is grid column 12 in grid row 13.
        const int nCell = ((nRow + 10) << m_Scene.m_axisX.m_nShift) + nColumn + 10;
        cEdBlock& cell = g_BlockGrid.At(nCell);
        cell.m_byBlockType = static_cast<uint8_t>(nType);
        // The type was written straight into the cell, so g_BlockHits has to be told before a
        // collision is tried.
        g_BlockHits.RefreshCell(nCell);
        return cell;
    }

    // Moves the box's top-left to stage dot (x, y).
    static void MoveTo(cCharaObj& chara, double x, double y)
    {
        // 320 is the border of 10 cells of 32 dots: stage dot 64 becomes 384, the start of grid
        // column 12.
        chara.m_dX = x + 320;
        chara.m_dY = y + 320;
        chara.ClampX(2);
        chara.ClampY(2);
    }

    static double StageX(const cCharaObj& chara) { return chara.m_dX - 320; }
    static double StageY(const cCharaObj& chara) { return chara.m_dY - 320; }

    // nFlow is the position in the character's flow list, not the trigger number.
    static bool Running(const cCharaObj& chara, int nFlow) { return chara.m_vFlowInsts.At(nFlow).m_bRunning != 0; }

    // A player on stage cell (2, 2) standing on the given block at (2, 3).
    cPlayerChara& PlayerOn(cEdBlock& block)
    {
        cPlayerChara& player = SetUpPlayer(CharaDef(0), 2, 2);
        // No collision runs here to find the foot block, so it is set by hand. It points at the
        // grid cell itself, so later changes to the block reach the player without another call.
        player.m_lpFootBlock = &block;
        player.m_lpLandBlock = &block;
        player.m_bFalling = 0;
        return player;
    }

    // Swaps the main window handle for as long as the fixture lives. Each test gets a fixture of
    // its own and so starts with an empty recording.
    SoundRecorder m_Sounds;
};

TEST_F(StageBlocksTest, ARightEdgeEnteringACellIsPutBackAgainstItsFace)
{
    // Triggers 9 to 12, each a flow of its own.
    TestChara& chara = Walker(67, 64, {Flow(9, {Cmd(kCmdWait, 5)}), Flow(10, {Cmd(kCmdWait, 5)}),
                                       Flow(11, {Cmd(kCmdWait, 5)}), Flow(12, {Cmd(kCmdWait, 5)})});
    PutBlock(3, 2);
    chara.m_dVX = 3;
    chara.MoveX();
    // 67 + 3 = 70 is the new left edge and 70 + 31 = 101 the right one. The checks below build on
    // this, so the test stops here if it fails.
    ASSERT_EQ(101 + 320, chara.m_dRight);
    const double dBefore = chara.m_dX;

    EXPECT_EQ(0, m_Scene.BlockCollideX(chara));
    // Column 3 starts at dot 96, so the right edge has to go back from 101 to 95: 6 dots, twice
    // the distance just moved.
    EXPECT_EQ(dBefore - 6, chara.m_dX);
    EXPECT_EQ(95 + 320, chara.m_dRight);
    EXPECT_EQ(1, chara.m_bHitRight);
    EXPECT_EQ(0, chara.m_bHitLeft);
    EXPECT_EQ(1, chara.m_nLastBlockSide);
    // Flow n waits for trigger 9 + n: a contact on the right starts 9, 10 and 12 but leaves 11
    // alone.
    EXPECT_TRUE(Running(chara, 0));
    EXPECT_TRUE(Running(chara, 1));
    EXPECT_FALSE(Running(chara, 2));
    EXPECT_TRUE(Running(chara, 3));
}

TEST_F(StageBlocksTest, KillBlocksAndFlyingModesOnEverySide)
{
    const struct
    {
        const char* label;
        int nBlockType;
        // 0 is a player-controlled character, 1 a computer-controlled one.
        int nOperation;
        // As the rows use it: 0 does not fly, 1 passes through blocks, 2 is stopped by them and 3
        // dies on them.
        int nFlyType;   // cGameObj::SetFlyType
        int nExpect;
        bool bStopped;  // put back against the block
    } rows[] = {
        {"a player-controlled character dies on a kill block", 2, 0, 0, 2, false},
        {"a computer-controlled one treats it as solid", 2, 1, 0, 0, true},
        {"a solid block stops a player-controlled character", 1, 0, 0, 0, true},
        {"a flyer that hits blocks is stopped", 1, 1, 2, 0, true},
        {"a flyer that dies on blocks dies on a solid one", 1, 1, 3, 2, false},
        {"a flyer through blocks never collides", 2, 0, 1, 0, false},
    };
    for (const auto& row : rows) {
        for (const auto& side : kTouchingSides) {
            SCOPED_TRACE(std::string(row.label) + ", side " + std::to_string(side.side));
            // The stage is made before the block is put on it, so each combination of row and side
            // starts from its own stage.
            MakeStage(20, 15, 1);
            PutBlock(side.nColumn, side.nRow, row.nBlockType);
            TestChara& chara = Walker(0, 0);
            chara.m_nOperation = row.nOperation;
            chara.SetFlyType(row.nFlyType);
            MoveTo(chara, side.x, side.y);
            chara.m_dVX = side.vx;
            chara.m_dVY = side.vy;
            const int r = side.side == kLeft || side.side == kRight ? m_Scene.BlockCollideX(chara)
                                                                    : m_Scene.BlockCollideY(chara);
            EXPECT_EQ(row.nExpect, r);
            if (row.bStopped) {
                EXPECT_EQ(64, StageX(chara));
                EXPECT_EQ(64, StageY(chara));
            } else {
                // Death and passing through both leave the box where it overlaps the block; only
                // the result tells them apart.
                EXPECT_EQ(side.x, StageX(chara));
                EXPECT_EQ(side.y, StageY(chara));
            }
            // This destroys the character, so chara must not be used past this point.
            g_Charas.clear();
        }
    }
}

TEST_F(StageBlocksTest, ABlockWithConditionsStopsOnEverySideOnlyWhileTheyHold)
{
    for (const bool bHolds : {false, true}) {
        for (const auto& side : kTouchingSides) {
            SCOPED_TRACE(std::string(bHolds ? "holds" : "fails") + ", side " + std::to_string(side.side));
            MakeStage(20, 15, 1);
            cEdBlock& cell = PutBlock(side.nColumn, side.nRow);
            cCond cond; // stage variable 1 equals 1
            cond.m_byKind = 2;
            cond.m_sNumber = 1;
            cond.m_byCompare = 0;
            cond.m_nValue = 1;
            cell.m_vCond.push_back(cond);
            // The condition was added after PutBlock had refreshed the cell, so what g_BlockHits
            // knows about it is out of date.
            g_BlockHits.Invalidate();
            m_Scene.m_vStageVars.At(1) = bHolds ? 1 : 0;
            TestChara& chara = Walker(0, 0);
            chara.m_nOperation = 1;
            MoveTo(chara, side.x, side.y);
            chara.m_dVX = side.vx;
            chara.m_dVY = side.vy;
            const int r = side.side == kLeft || side.side == kRight ? m_Scene.BlockCollideX(chara)
                                                                    : m_Scene.BlockCollideY(chara);
            // The result is 0 whether the block stops the box or not, so the position has to show
            // the difference: from the right it is 64 when the condition holds and 69 when it
            // fails.
            EXPECT_EQ(0, r);
            EXPECT_EQ(bHolds ? 64 : side.x, StageX(chara));
            EXPECT_EQ(bHolds ? 64 : side.y, StageY(chara));
            g_Charas.clear();
        }
    }
}

TEST_F(StageBlocksTest, AScanHoldsOddCoordinatesOnTheGridsEdges)
{
    // With no block on the line the scan gives the cell of its first point, held inside the
    // runtime grid: NaN and everything below 0 on the first column or row, everything past the
    // grid on the last one.
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 2, 2);
    // m_nOuter is the size in dots with the border, so the last dot divided by 32 gives the last
    // column.
    const int nLastColumn = (m_Scene.m_axisX.m_nOuter - 1) >> 5;
    const int nLastRow = (m_Scene.m_axisY.m_nOuter - 1) >> 5;
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    // Converting NaN or a double outside the int range to int is undefined in C++, so such values
    // must be held before the conversion; the rows sit on both sides of each limit. These are grid
    // coordinates without the 320 offset: 100.9 is in column 3 and 70.5 in row 2.
    const struct
    {
        const char* label;
        double x, y;
        int nColumn, nRow;
    } rows[] = {
        {"inside", 100.9, 70.5, 3, 2},
        {"just below 0", -0.5, -0.5, 0, 0},
        {"NaN", dNaN, dNaN, 0, 0},
        {"far below", -1e300, -dInf, 0, 0},
        {"the lowest int32", -2147483648.0, -2147483648.5, 0, 0},
        {"the highest int32", 2147483647.5, 2147483647.0, nLastColumn, nLastRow},
        {"past the int32 range", 2147483648.0, 1e300, nLastColumn, nLastRow},
        {"infinity", dInf, dInf, nLastColumn, nLastRow},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const int nExpect = (row.nRow << m_Scene.m_axisX.m_nShift) + row.nColumn;
        // Start and end are the same point here; the second call runs along the row to x = 5000.
        // Both must give the cell of the first point.
        EXPECT_EQ(nExpect, m_Scene.ScanBlockLine(player, row.x, row.y, row.x, row.y)) << "a column";
        EXPECT_EQ(nExpect, m_Scene.ScanBlockLine(player, row.x, row.y, 5000, row.y)) << "a row";
    }
}

TEST_F(StageBlocksTest, WalkingOffALedgeFallsAfterTheFallDelay)
{
    MakeStage(20, 15, 2);
    PutBlock(2, 3);
    PutBlock(8, 3);
    for (int nLedge = 0; nLedge < 2; ++nLedge) {
        SCOPED_TRACE(nLedge == 0 ? "first ledge" : "a ledge after landing again");
        // The second round keeps the same character, so a fall delay used up on the first ledge
        // would show if landing did not start it afresh.
        TestChara& chara = g_Charas.empty() ? Walker(64, 64) : static_cast<TestChara&>(*g_Charas.back());
        // Gravity has pulled the feet one dot into the block: it lands.
        MoveTo(chara, nLedge == 0 ? 64 : 256, 65);
        chara.m_dVY = 0.5;
        ASSERT_EQ(0, m_Scene.BlockCollideY(chara));
        ASSERT_EQ(0, chara.m_bFalling);
        ASSERT_TRUE(chara.m_lpFootBlock);
        // Block column 2 ends at dot 95 and column 8 at 287, so left edges of 100 and 292 are
        // clear of them.
        MoveTo(chara, nLedge == 0 ? 100 : 292, 64);
        // The foot block is gone from the first sub-step, but falling waits: with a delay of 6,
        // calls 1 to 5 stay on the ledge and the sixth, after the loop, falls.
        for (int i = 1; i < FallDelay(); ++i) {
            m_Scene.BlockCollideY(chara);
            ASSERT_EQ(0, chara.m_bFalling) << "sub-step " << i;
            EXPECT_EQ(nullptr, chara.m_lpFootBlock);
        }
        m_Scene.BlockCollideY(chara);
        EXPECT_EQ(1, chara.m_bFalling);
    }
}

TEST_F(StageBlocksTest, AJumpUpThroughABlockLandsOnlyUnderTheOldRule)
{
    for (int bOld = 0; bOld <= 1; ++bOld) {
        SCOPED_TRACE(bOld ? "old standing rule" : "current rule");
        g_SystemData.Compat(7) = bOld;
        PutBlock(2, 3);
        // The bottom edge is at 101, six dots inside the block whose top is 96, while the box is
        // still rising.
        TestChara& chara = Walker(64, 70);
        chara.m_bFalling = 1;
        chara.m_dVY = -2;
        EXPECT_EQ(0, m_Scene.BlockCollideY(chara));
        // The old rule lifts the box by those six dots to 64 and ends the fall; the current one
        // lets it rise on untouched.
        EXPECT_EQ(bOld ? 64 : 70, StageY(chara));
        EXPECT_EQ(bOld ? 0 : 1, chara.m_bFalling);
        g_Charas.clear();
    }
}

TEST_F(StageBlocksTest, BlockActionsActOnThePlayerStandingOnThem)
{
    MakeStage(20, 15, 2);
    cEdBlock& block = PutBlock(2, 3);

    // A conveyor to the right, X = 10 at 2 sub-steps per frame: 0.5 dots more in every sub-step.
    block.m_byAction = 5;
    block.m_nActionX = 10;
    cPlayerChara& player = PlayerOn(block);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(0, m_Scene.PlayerBlockPass(player));
        EXPECT_DOUBLE_EQ(0.5 * i, player.m_dVX);
    }
    // The last frame's action still runs once after stepping off, then stops.
    player.m_lpFootBlock = nullptr;
    m_Scene.PlayerBlockPass(player);
    m_Scene.PlayerBlockPass(player);
    // Three sub-steps gave 1.5; the first call without a foot block adds the last 0.5 and the
    // second adds nothing.
    EXPECT_DOUBLE_EQ(2.0, player.m_dVX);

    // Speed change X = 50: halves the speed.
    block.m_byAction = 3;
    block.m_nActionX = 50;
    player.m_lpFootBlock = &block;
    player.m_dVX = 4;
    m_Scene.PlayerBlockPass(player);
    EXPECT_DOUBLE_EQ(2.0, player.m_dVX);
    // Cleared by hand so that nothing the speed change left in the timer reaches the next action.
    player.m_nBlockActionTimer = 0;

    // No-jump floor: the lock holds in the air and is cleared by a block without that action.
    block.m_byAction = 2;
    m_Scene.PlayerBlockPass(player);
    EXPECT_EQ(1, player.m_bJumpLock);
    player.m_lpFootBlock = nullptr;
    m_Scene.PlayerBlockPass(player);
    EXPECT_EQ(1, player.m_bJumpLock);
    block.m_byAction = 0;
    player.m_lpFootBlock = &block;
    m_Scene.PlayerBlockPass(player);
    EXPECT_EQ(0, player.m_bJumpLock);

    // Jump pad X = 6 (a signed byte): system sound 10 and the jump speed of 6 half blocks.
    block.m_byAction = 1;
    // 262 has 6 in its low byte, so the jump speed checked below comes out right only if the upper
    // bits are dropped.
    block.m_nActionX = 6 + 256;
    // Throws away earlier sounds, so that the next Take holds those of the jump pad alone.
    m_Sounds.Take();
    m_Scene.PlayerBlockPass(player);
    EXPECT_EQ(std::vector<int>{10}, m_Sounds.Take());
    EXPECT_DOUBLE_EQ(JumpSpeedForHeight(6, &player), player.m_dVY);
    EXPECT_EQ(0, player.m_bJumpReady);

    // A flying player feels nothing.
    player.m_bFlying = 1;
    // The player still stands on the jump pad, so a speed that stays 0 shows that flying skips the
    // action.
    player.m_dVY = 0;
    EXPECT_EQ(0, m_Scene.PlayerBlockPass(player));
    EXPECT_EQ(0, player.m_dVY);
}

TEST_F(StageBlocksTest, ABlockItemIsGivenAgainAfterItsCooldownEnds)
{
    // Stage palette item 1 adds a flow to the player and plays database sound 3.
    cEdCmd add = Cmd(0);
    add.m_bySet = 1;
    add.m_byKind = 1;
    add.m_vParams.assign(2, 0);
    add.m_vFlow.push_back(Flow(20, {Cmd(kCmdWait, 3)}));
    g_Stage.m_vPalItem.resize(2);
    g_Stage.m_vPalItem.At(1).m_sGraphicNo = 4;
    g_Stage.m_vPalItem.At(1).m_sSound = 3;
    g_Stage.m_vPalItem.At(1).m_vCmd.assign(1, add);
    cEdBlock& block = PutBlock(2, 3);
    block.m_byItemSrc = 2;
    block.m_sItemNo = 1;
    cPlayerChara& player = PlayerOn(block);
    // The player's own flows are removed from the instances and the definition, so the size of the
    // list counts the gifts alone.
    player.m_vFlowInsts.clear();
    player.m_Def.m_vFlow.clear();

    // Standing still: given, the cool-down ends in the next sub-step, given again after it.
    const int expect[] = {1, 1, 2, 2, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(0, m_Scene.TakeBlockItem(player));
        EXPECT_EQ(expect[i], player.m_vFlowInsts.Size()) << "sub-step " << i;
    }
    // Database sound 3 arrives as slot 19, 16 higher, whereas a system sound keeps its own number.
    EXPECT_EQ((std::vector<int>{19, 19, 19}), m_Sounds.Take());

    // In the air the cool-down counts down; landing on any block ends it at once.
    player.m_nItemCooldown = 60 * StepsPerFrame();
    player.m_lpFootBlock = nullptr;
    m_Scene.TakeBlockItem(player);
    EXPECT_EQ(60 * StepsPerFrame() - 1, player.m_nItemCooldown);
    cEdBlock& plain = PutBlock(5, 3);
    player.m_lpFootBlock = &plain;
    m_Scene.TakeBlockItem(player);
    EXPECT_EQ(0, player.m_nItemCooldown);

    // An item number outside the palette gives nothing.
    block.m_sItemNo = 9;
    player.m_lpFootBlock = &block;
    EXPECT_EQ(0, m_Scene.TakeBlockItem(player));
    EXPECT_EQ(3, player.m_vFlowInsts.Size());
}

TEST_F(StageBlocksTest, AVerticalAutoScrollPushesAWalkingPlayerToDeath)
{
    for (int bFlying = 0; bFlying <= 1; ++bFlying) {
        SCOPED_TRACE(bFlying ? "flying" : "walking");
        cPlayerChara& player = SetUpPlayer(CharaDef(0, {}, bFlying), 2, 12);
        m_Scene.m_axisY.m_bAutoScroll = 1;
        // The screen now shows grid dots 320 to 799, and the player at 790 hangs over its lower
        // edge.
        m_Scene.m_axisY.m_dPos = 320;
        player.m_dY = 320 + 470;
        // Writing m_dY does not move the bottom edge, so it is set to match.
        player.m_dBottom = player.m_dY + player.m_nH - 1;
        EXPECT_EQ(bFlying ? 0 : 2, m_Scene.KeepPlayerOnScreenY(player));
        EXPECT_EQ(1, player.m_bLanded);
        // Both are put back on the screen; with a height of 32 the top goes to 767 and the bottom
        // to 798. Only the walker dies of it.
        EXPECT_EQ(320 + 480 - player.m_nH - 1, player.m_dY);
    }
}

TEST_F(StageBlocksTest, TheFootCellPrefersTheStrongestBlockNearestTheCentre)
{
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 2, 2);
    player.m_nW = 32;
    MoveTo(player, 80, 64); // the bottom edge samples columns 2, 3 and 3 (the centre is in 2)
    // Start of the grid row that holds the bottom edge; adding 12 and 13 gives stage columns 2 and
    // 3 behind the 10 border cells.
    const int nRow = ((TruncToInt(player.m_dBottom) >> 5) << m_Scene.m_axisX.m_nShift);
    const int nCol2 = nRow + 12, nCol3 = nRow + 13;
    // Strength decides first and the distance from the centre only between equals. In the last row
    // column 3 is empty, so column 2 is found only if a factor of 0 still takes samples.
    const struct
    {
        const char* label;
        int nType2, nType3;
        int nGiant;
        int nExpect;
    } rows[] = {
        {"equal blocks: the sample nearest the centre", 1, 1, 1, nCol3},
        {"a kill block outweighs a nearer solid one", 2, 1, 1, nCol2},
        {"an enlargement factor 0 samples as 1", 1, 0, 0, nCol2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        g_BlockGrid.At(nCol2).m_byBlockType = static_cast<uint8_t>(row.nType2);
        g_BlockGrid.At(nCol2).m_byIgnoreFaction = 255;
        g_BlockGrid.At(nCol3).m_byBlockType = static_cast<uint8_t>(row.nType3);
        g_BlockGrid.At(nCol3).m_byIgnoreFaction = 255;
        // The cells were changed without PutBlock, so no refresh has happened for them yet.
        g_BlockHits.Invalidate();
        player.m_Def.m_byGiant = static_cast<uint8_t>(row.nGiant);
        EXPECT_EQ(row.nExpect, m_Scene.FootBlockCell(player));
    }
}
} // namespace
