/*
 * Runs the frame timing functions on a clock that the tests set by hand, so nothing waits for real
 * time. The timers keep state between calls, so the fixture resets them before and after a test
 * and puts the previous clock back. StepToward needs no clock and has a plain table test.
 */
#include "common/FrameTimer.h"

#include <gtest/gtest.h>

namespace {
DWORD s_Now = 0;
DWORD FakeClock()
{
    return s_Now;
}

class FrameTimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 5000;
        m_Prev = SetMillisecondSource(FakeClock);
        ResetFrameTimers();
    }
    void TearDown() override
    {
        SetMillisecondSource(m_Prev);
        // Due times taken from the fake clock would otherwise reach the next user of the real one.
        ResetFrameTimers();
    }
    MillisecondSource m_Prev = nullptr;
};
} // namespace

TEST_F(FrameTimerTest, WaitFrameIsDueOncePerPeriodWithoutCatchingUp)
{
    EXPECT_TRUE(WaitFrame(60)) << "the first call is due";
    // The period is 1000 / 60 cut to 16 ms, so 5001 to 5015 are too early and 5016 is due.
    for (DWORD t = 1; t < 16; ++t) {
        s_Now = 5000 + t;
        EXPECT_FALSE(WaitFrame(60)) << t;
    }
    s_Now = 5016;
    EXPECT_TRUE(WaitFrame(60));
    EXPECT_FALSE(WaitFrame(60));

    // A frame 100 ms late is one frame: the next is due 16 ms after it.
    s_Now = 5116;
    EXPECT_TRUE(WaitFrame(60));
    s_Now = 5131;
    EXPECT_FALSE(WaitFrame(60));
    s_Now = 5132;
    EXPECT_TRUE(WaitFrame(60));
}

TEST_F(FrameTimerTest, WaitFrameAtZeroIsAlwaysDue)
{
    EXPECT_TRUE(WaitFrame(0));
    EXPECT_TRUE(WaitFrame(0));
    EXPECT_TRUE(WaitFrame(-5));
}

TEST_F(FrameTimerTest, WaitFrameSurvivesTheClockWrap)
{
    // 0xFFFFFFF8 plus 10 ms wraps around to 2. Comparing plain values would call 0xFFFFFFFF late
    // already.
    s_Now = 0xFFFFFFF8u;
    EXPECT_TRUE(WaitFrame(100)); // next due 2 ms after the wrap
    s_Now = 0xFFFFFFFFu;
    EXPECT_FALSE(WaitFrame(100));
    s_Now = 1;
    EXPECT_FALSE(WaitFrame(100));
    s_Now = 2;
    EXPECT_TRUE(WaitFrame(100));
}

TEST_F(FrameTimerTest, GetFpsCountsFramesOfOneSecondWindows)
{
    EXPECT_EQ(GetFps(0), 0);
    for (int i = 0; i < 60; ++i) {
        // The last of the 60 calls comes at 5944, still inside the second that began at 5000.
        s_Now = 5000 + i * 16;
        EXPECT_EQ(GetFps(1), 0);
    }
    s_Now = 6000;
    EXPECT_EQ(GetFps(1), 60) << "the closing call reports and is not counted";
    EXPECT_EQ(GetFps(0), 60);
    s_Now = 6500;
    EXPECT_EQ(GetFps(1), 60);
    s_Now = 7000;
    // Only the call at 6500 counts: the one at 6000 closed the window before, and GetFps(0) asks
    // without counting.
    EXPECT_EQ(GetFps(1), 1);
    EXPECT_EQ(GetFps(0), 1);
}

TEST_F(FrameTimerTest, MarkStartTimeUsesTheClock)
{
    s_Now = 1234;
    MarkStartTime();
    EXPECT_EQ(GetStartTime(), 1234u);
}

TEST(StepToward, WalksTheLineInTenSubSteps)
{
    struct Row
    {
        const char* label;
        double x, y;
        int tx, ty;
        // The way covered by one call, in ten parts: 10.0 reaches x = 10, 5.0 stops halfway.
        double speed;
        bool arrived;
        // A start on the target still moves by one part, a tenth of the speed: 5.0 becomes 5.1.
        double ex, ey;
    } rows[] = {
        {"fast enough", 0.0, 0.0, 10, 0, 10.0, true, 10.0, 0.0},
        {"too slow", 0.0, 0.0, 10, 0, 5.0, false, 5.0, 0.0},
        {"arrives early", 0.0, 0.0, 3, 0, 10.0, true, 3.0, 0.0},
        {"backwards", 10.0, 0.0, 0, 0, 10.0, true, 0.0, 0.0},
        {"diagonal", 0.0, 0.0, 4, 4, 10.0, true, 4.0, 4.0},
        {"y major, x every other step", 0.0, 0.0, 2, 4, 10.0, true, 2.0, 4.0},
        {"already there", 5.0, 5.0, 5, 5, 1.0, true, 5.1, 5.1},
        {"negative quadrant", 0.0, 0.0, -3, -6, 10.0, true, -3.0, -6.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        double x = r.x, y = r.y;
        EXPECT_EQ(StepToward(&x, &y, r.tx, r.ty, r.speed), r.arrived);
        EXPECT_DOUBLE_EQ(x, r.ex);
        EXPECT_DOUBLE_EQ(y, r.ey);
    }
}
