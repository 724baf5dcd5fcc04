// Frame pacing and the timer and counter helpers under an injected clock.
#include "game/display/FrameTiming.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/FrameTimer.h"
#include "game/display/DisplayContext.h"

namespace {
DWORD s_Now = 0;
DWORD FakeClock()
{
    return s_Now;
}

class FrameTiming : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 1000;
        m_Prev = SetMillisecondSource(FakeClock);
        ResetFrameWait();
        g_D3DContext = &m_Context;
    }
    void TearDown() override
    {
        g_D3DContext = nullptr;
        ResetFrameWait();
        SetMillisecondSource(m_Prev);
    }
    MillisecondSource m_Prev = nullptr;
    cD3DContext m_Context;
};

TEST_F(FrameTiming, FrameWaitReleasesFramesOnTheirSchedule)
{
    // Frame k of a second is due k x 1000 / 60 ms after the second began (16.67, 33.33, ...).
    EXPECT_EQ(FrameWait(60), 1) << "frame 0 is due at once";
    s_Now = 1016;
    EXPECT_EQ(FrameWait(60), 0);
    EXPECT_EQ(FrameWait(60), 0) << "asking early changes nothing";
    s_Now = 1017;
    EXPECT_EQ(FrameWait(60), 1);
    EXPECT_EQ(FrameWait(60), 0);
    // Released late, the following frames catch up to the schedule of the second.
    s_Now = 1100;
    int nReleased = 0;
    while (FrameWait(60))
        ++nReleased;
    EXPECT_EQ(nReleased, 5) << "frames 2 to 6 (due by 100 ms)";
    // The 60th release starts a new second at its own time.
    for (int i = 7; i < 60; ++i) {
        s_Now = 1000 + static_cast<DWORD>((i * 1000 + 59) / 60);
        ASSERT_EQ(FrameWait(60), 1) << i;
    }
    EXPECT_EQ(s_Now, 1984u);
    EXPECT_EQ(FrameWait(60), 1) << "frame 0 of the new second";
    EXPECT_EQ(FrameWait(60), 0);
    s_Now = 2001;
    EXPECT_EQ(FrameWait(60), 1);
}

TEST_F(FrameTiming, FrameWaitStartsAgainAfterAPauseInsteadOfRacing)
{
    EXPECT_EQ(FrameWait(60), 1);
    s_Now = 1017;
    EXPECT_EQ(FrameWait(60), 1);
    // A box held the loop for three seconds: the next frame goes at once, the one after it a frame
    // later, with no frames of catch-up between them.
    s_Now = 4000;
    EXPECT_EQ(FrameWait(60), 1);
    EXPECT_EQ(FrameWait(60), 0);
    s_Now = 4016;
    EXPECT_EQ(FrameWait(60), 0);
    s_Now = 4017;
    EXPECT_EQ(FrameWait(60), 1);
    EXPECT_EQ(FrameWait(60), 0);
}

TEST_F(FrameTiming, FrameWaitPacesOnlyDirect3D)
{
    EXPECT_EQ(FrameWait(60), 1);
    EXPECT_EQ(FrameWait(0), 1);
    g_D3DContext = nullptr;
    EXPECT_EQ(FrameWait(60), 1);
    EXPECT_EQ(FrameWait(60), 1);
}

TEST_F(FrameTiming, ElapsedTimesFromTheStartTime)
{
    MarkStartTime();
    s_Now = 1250;
    EXPECT_EQ(RememberElapsed(1), 250);
    EXPECT_EQ(ElapsedSinceStart(1), 250);
    s_Now = 1300;
    EXPECT_EQ(ElapsedSinceStart(0), 50) << "the start moved to 1250";
    EXPECT_EQ(RememberElapsed(0), 250);
}

TEST(FrameSkip, CountsPeriodsAndAnswersTheZeroState)
{
    FrameSkipCounter(0, 0);
    EXPECT_EQ(FrameSkipCounter(2, 3), 1);
    int answers[6];
    for (int& a : answers)
        a = FrameSkipCounter(1, 3);
    EXPECT_EQ(std::vector<int>(answers, answers + 6), (std::vector<int>{0, 0, 1, 0, 0, 1}));
    FrameSkipCounter(1, 3);
    EXPECT_EQ(FrameSkipCounter(2, 3), 0);
    EXPECT_EQ(FrameSkipCounter(0, 3), 0);
    EXPECT_EQ(FrameSkipCounter(2, 3), 1);
}

} // namespace
