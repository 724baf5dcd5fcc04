#include "game/objects/GameObj.h"

#include <cmath>

#include <gtest/gtest.h>

#include "game/objects/FlowInst.h"
#include "project/Cmd.h"
#include "project/Move.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class GameObjTest : public StageContext
{
protected:
    // A walking 32 x 32 object whose graphic is its box.
    cGameObj Box(double x, double y, int w = 32, int h = 32)
    {
        cGameObj obj;
        obj.SetUp(1, 1, 0, 0, 1, nullptr, 0, 0, 0, w, h, w, h, 0, 0, 0);
        obj.m_dX = x;
        obj.m_dY = y;
        obj.ClampX(3);
        obj.ClampY(3);
        return obj;
    }
};

TEST_F(GameObjTest, HorizontalClampCodes)
{
    // Stage 20 blocks wide: stage bounds 320..960, grid 0..1280; scroll limits 400..900.
    m_Scene.m_axisX.m_nMin = 400;
    m_Scene.m_axisX.m_nMax = 900;
    struct Row
    {
        const char* label;
        double x;
        int mode;
        double xAfter;
        int code;
    } rows[] = {
        {"grid left edge", -0.5, 2, 0, 3},
        {"grid right edge", 1270, 2, 1248, 3},
        {"in the margin", 300, 2, 300, 2},
        {"left of the scroll limit", 350, 2, 350, 1},
        {"inside everything", 500, 2, 500, 0},
        {"stage range pulls in", 300, 1, 320, 0},
        {"stage range, beyond the scroll limit", 880, 1, 880, 1},
        {"scroll limits pull in", 390, 0, 400, 0},
        {"unknown mode", -40, 7, -40, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cGameObj obj = Box(row.x, 400);
        EXPECT_EQ(row.code, obj.ClampX(row.mode));
        EXPECT_DOUBLE_EQ(row.xAfter, obj.m_dX);
        EXPECT_DOUBLE_EQ(row.xAfter + 31, obj.m_dRight);
        EXPECT_EQ(static_cast<int>(row.xAfter) >> 5, obj.m_nCellL);
    }
}

TEST_F(GameObjTest, VerticalGridClampHoldsOnlyObjectsShorterThanTheMargin)
{
    // Stage 15 blocks high: grid 0..1120.
    struct Row
    {
        const char* label;
        double y;
        int h;
        double yAfter;
        int code;
    } rows[] = {
        {"320 tall above the grid stays", -40, 320, -40, 0},
        {"32 tall above the grid is held", -40, 32, 0, 3},
        {"32 tall below the grid is held", 1100, 32, 1088, 6},
        {"320 tall below the grid stays", 900, 320, 900, 0},
        {"in the upper margin", 100, 32, 100, 2},
        {"in the lower margin", 800, 32, 800, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cGameObj obj = Box(400, row.y, 32, row.h);
        EXPECT_EQ(row.code, obj.ClampY(2));
        EXPECT_DOUBLE_EQ(row.yAfter, obj.m_dY);
        EXPECT_DOUBLE_EQ(row.yAfter + row.h - 1, obj.m_dBottom);
    }
}

TEST_F(GameObjTest, ScreenRectangleTruncatesLikeTheWalkingAndFlyingRules)
{
    m_Scene.m_axisX.m_dPos = 50.7;
    m_Scene.m_axisY.m_dPos = 20.5;
    cGameObj walker = Box(100.9, 60.9);
    walker.UpdateScreenRect();
    EXPECT_EQ(50, walker.m_rcScreen[0]); // int(100.9 - 50)
    EXPECT_EQ(40, walker.m_rcScreen[1]);
    EXPECT_EQ(81, walker.m_rcScreen[2]);

    cGameObj flyer = Box(100.9, 60.9);
    flyer.SetFlyType(1);
    flyer.UpdateScreenRect();
    EXPECT_EQ(50, flyer.m_rcScreen[0]); // int(100.9) - int(50.7)
    EXPECT_EQ(40, flyer.m_rcScreen[1]);

    // Vertical auto-scroll: top = int(y - sy) - offset + 1.
    m_Scene.m_axisY.m_dScrollSpeed = 0.5;
    flyer.UpdateScreenRect();
    EXPECT_EQ(static_cast<int>(60.9 - 20.5) + 1, flyer.m_rcScreen[1]);
}

TEST_F(GameObjTest, ScaleKeepsTheHorizontalCentre)
{
    cGameObj obj = Box(400, 400);
    obj.SetScale(1, 1, 0);
    EXPECT_EQ(32, obj.m_nW);
    obj.SetScale(2, 1, 0);
    EXPECT_EQ(64, obj.m_nW);
    EXPECT_EQ(64, obj.m_nH);
    EXPECT_EQ(64, obj.m_nImgW);
    EXPECT_DOUBLE_EQ(384, obj.m_dX);
    EXPECT_DOUBLE_EQ(447, obj.m_dRight);
}

TEST_F(GameObjTest, OneSubStepKeepsTheSpeedLimit)
{
    cGameObj obj = Box(400, 400);
    obj.m_dVX = 7; // level 1: at most 6 dots per sub-step
    EXPECT_EQ(0, obj.MoveX(2));
    EXPECT_DOUBLE_EQ(406, obj.m_dX);
    EXPECT_DOUBLE_EQ(6, obj.m_dVX);
    obj.m_dVY = -9;
    obj.MoveY(2);
    EXPECT_DOUBLE_EQ(394, obj.m_dY);

    MakeStage(20, 15, 12); // two sub-steps per frame: 30 dots per sub-step at most
    obj.m_dVX = 40;
    obj.MoveX(2);
    EXPECT_DOUBLE_EQ(30, obj.m_dVX);
}

TEST_F(GameObjTest, VanishAreaNeverAppliesOnScreenAndAlwaysAtTheGridEdge)
{
    cStageSection section;
    for (int i = 0; i < 4; ++i) {
        section.m_bOn[i] = 1;
        section.m_nDist[i] = 0;
    }
    cGameObj obj = Box(2000, 400);
    obj.m_bOnScreen = 1;
    EXPECT_FALSE(obj.IsOutsideVanishArea(section));
    obj.m_bOnScreen = 0;
    EXPECT_TRUE(obj.IsOutsideVanishArea(section));

    cStageSection none;
    cGameObj edge = Box(400, 400);
    EXPECT_FALSE(edge.IsOutsideVanishArea(none));
    edge.m_dX = 0;
    EXPECT_TRUE(edge.IsOutsideVanishArea(none));
}

TEST_F(GameObjTest, MotionTowardAPoint)
{
    double sx = 9, sy = 9;
    int nFace = 7;
    // Start on the target: no step, facing 0, arrived when asked.
    EXPECT_EQ(1, cGameObj::SolveMotion(sx, sy, nFace, nullptr, 10, 10, 10, 10, 2, 0, 0, 1));
    EXPECT_EQ(0, sx);
    EXPECT_EQ(0, sy);
    EXPECT_EQ(0, nFace);
    EXPECT_EQ(0, cGameObj::SolveMotion(sx, sy, nFace, nullptr, 10, 10, 10, 10, 2, 0, 0, 0));

    // 3-4-5 triangle at speed 5 per sub-step.
    EXPECT_EQ(0, cGameObj::SolveMotion(sx, sy, nFace, nullptr, 0, 0, 30, -40, 5, 0, 0, 1));
    EXPECT_DOUBLE_EQ(3, sx);
    EXPECT_DOUBLE_EQ(-4, sy);
    EXPECT_EQ(2, nFace);

    // A negative speed backs away diagonally at |v| / sqrt(2) per axis.
    cGameObj::SolveMotion(sx, sy, nFace, nullptr, 0, 0, 30, -40, -2, 0, 0, 0);
    EXPECT_DOUBLE_EQ(-2 * g_dInvSqrt2, sx);
    EXPECT_DOUBLE_EQ(2 * g_dInvSqrt2, sy);
    EXPECT_EQ(1, nFace);

    // With an object that does not follow the auto-scroll, the scroll is taken off the step.
    m_Scene.m_axisX.m_dScrollSpeed = 1;
    cGameObj obj = Box(400, 400);
    cGameObj::SolveMotion(sx, sy, nFace, &obj, 0, 0, 30, -40, 5, 0, 0, 0);
    EXPECT_DOUBLE_EQ(2, sx);
    // A synchronised object keeps the step's length along the aim.
    obj.m_bScrollSync = 1;
    cGameObj::SolveMotion(sx, sy, nFace, &obj, 0, 0, 40, 0, 5, 0, 0, 0);
    EXPECT_NEAR(5, std::hypot(sx, sy), 1e-9);
    EXPECT_NEAR(0, sy, 1e-9);
}

TEST_F(GameObjTest, MoveTowardStopsOnArrivalWithTheJitterGuard)
{
    cEdCmd cmd;
    cmd.NewMove()->m_bNoJitter = 1;
    cCmdState state;
    state.m_lpCmd = &cmd;
    state.m_dSpeed = 4;
    cCharaObj& chara = Player();
    chara.SetUp(nullptr, 0, 0, 0);
    chara.cGameObj::SetUp(1, 1, 0, 0, 1, nullptr, 0, 0, 0, 32, 32, 32, 32, 0, 1, 0);
    chara.m_dX = 400;
    chara.m_dY = 400;
    chara.UpdateScreenRect();
    // Graphic centre on screen (416, 416); the target is 3 dots away.
    chara.SolveMoveToward(state, &chara, 419, 416, 0, 1);
    EXPECT_EQ(0, state.m_dStepX);
    EXPECT_EQ(0, state.m_dStepY);
    EXPECT_DOUBLE_EQ(403, chara.m_dX);
}

TEST_F(GameObjTest, ImpactSpeedSolvesTheDistance)
{
    double vx = 5, vy = 5;
    ImpactSpeed(vx, vy, 0, 1, 0);
    EXPECT_EQ(5, vx); // nothing at all for no impact
    ImpactSpeed(vx, vy, -3, 0, 0);
    EXPECT_EQ(0, vx);
    EXPECT_EQ(0, vy);
    ImpactSpeed(vx, vy, -3, 1, 0);
    EXPECT_DOUBLE_EQ(-(std::sqrt(1 + 384.0) - 1) / 2, vx);
    EXPECT_EQ(0, vy);
    // The speed carries 48 dots under the decay: S v^2 / 2 + v / 2 = 16 |d|.
    EXPECT_NEAR(48, vx * vx / 2 - vx / 2, 1e-9);
}

TEST_F(GameObjTest, CornerCellsAskTheBlockGridForTheGroup)
{
    cGameObj obj = Box(400, 400);
    obj.m_nGroup = 3;
    EXPECT_FALSE(obj.HitsBlockAtCorners());
    // The cell under the bottom-right corner holds a solid block.
    cEdBlock& cell = g_BlockGrid.At((obj.m_nCellB << m_Scene.m_axisX.m_nShift) + obj.m_nCellR);
    cell.m_byBlockType = 1;
    g_BlockHits.Invalidate();
    EXPECT_TRUE(obj.HitsBlockAtCorners());
    cell.m_byIgnoreFaction = 3;
    g_BlockHits.Invalidate();
    EXPECT_FALSE(obj.HitsBlockAtCorners());
}

TEST_F(GameObjTest, AxisOverlapOfTheDistanceCondition)
{
    cGameObj self = Box(400, 400);
    cGameObj target = Box(400, 400);
    target.m_nImgH = 32;
    // Own graphic 100..131, 20 dots on both sides: 80..152. Target graphic 160..191 does not meet
    // it; 150..181 does.
    EXPECT_FALSE(self.OverlapsOnAxis(100, 32, 160, 191, 0, 20, 20, 0, 0, target));
    EXPECT_TRUE(self.OverlapsOnAxis(100, 32, 150, 181, 0, 20, 20, 0, 0, target));
    // Only "after": the own range starts at the centre.
    EXPECT_FALSE(self.OverlapsOnAxis(100, 32, 60, 110, 0, 0, 20, 0, 0, target));
    // A target offset narrows the target's range [152, 179]; vertically, a target whose box reaches
    // the bottom of its graphic keeps its end (191). Own range 185..216.
    EXPECT_FALSE(self.OverlapsOnAxis(200, 32, 140, 191, 12, 15, 0, 0, 0, target));
    EXPECT_TRUE(self.OverlapsOnAxis(200, 32, 140, 191, 12, 15, 0, 0, 1, target));
    target.m_nImgH = 50;
    EXPECT_FALSE(self.OverlapsOnAxis(200, 32, 140, 191, 12, 15, 0, 0, 1, target));
    target.m_nImgH = 32;
    g_SystemData.Compat(12) = 1;
    EXPECT_FALSE(self.OverlapsOnAxis(200, 32, 140, 191, 12, 15, 0, 0, 1, target));
}
} // namespace
