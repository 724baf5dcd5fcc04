// The play frame's timing hooks: off, they record nothing; on, each pass is counted once per
// outermost call, a pass nested in itself (a collision pass calling another) only by the outer call.
#include <gtest/gtest.h>

#include "game/scenes/PassTimes.h"

namespace
{
class PassTimesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        g_lpPassTimes = nullptr;
        g_bPerCharaTimes = true;
    }

    // Spins for 100000 counter ticks (tens of microseconds), so that every timed call takes
    // far longer than the hooks themselves.
    static void Spin()
    {
        const std::uint64_t t0 = PassTicks();
        while (PassTicks() - t0 < 100000) {
        }
    }
};

TEST_F(PassTimesTest, OffTheHooksRecordNothingAndLeaveNoDepthBehind)
{
    cPassTimes times;
    {
        const cPassTimer outer(kPassCollision);
        const cPassTimer inner(kPassCollision);
        Spin();
    }
    for (int n = 0; n < kPassCount; ++n) {
        EXPECT_EQ(0, times.nRuns[n]);
        EXPECT_EQ(0u, times.nTicks[n]);
    }
    // Turned on afterwards, the first call is an outermost one.
    g_lpPassTimes = &times;
    {
        const cPassTimer timer(kPassCollision);
        Spin();
    }
    EXPECT_EQ(1, times.nRuns[kPassCollision]);
    EXPECT_GT(times.Ms(kPassCollision), 0.0);
}

// With the per-character timers off, the passes timed per character record nothing and leave no
// depth behind, while the passes around them are timed as before.
TEST_F(PassTimesTest, PerCharaTimersOffTimeOnlyTheOtherPasses)
{
    cPassTimes times;
    g_lpPassTimes = &times;
    g_bPerCharaTimes = false;
    {
        const cPassTimer update(kPassUpdate);
        const cPassTimer walk(kStepCharas);
        for (ePlayPass nPass : {kStepTriggers, kStepFlows, kPassCollision}) {
            const cPassTimer perChara(nPass);
            Spin();
        }
    }
    EXPECT_EQ(1, times.nRuns[kPassUpdate]);
    EXPECT_EQ(1, times.nRuns[kStepCharas]);
    EXPECT_GT(times.Ms(kStepCharas), 0.0);
    for (ePlayPass nPass : {kStepTriggers, kStepFlows, kPassCollision}) {
        EXPECT_EQ(0, times.nRuns[nPass]) << nPass;
        EXPECT_EQ(0u, times.nTicks[nPass]) << nPass;
        EXPECT_EQ(0, g_nPassDepth[nPass]) << nPass;
    }
    // On again, the next call is an outermost one.
    g_bPerCharaTimes = true;
    {
        const cPassTimer timer(kPassCollision);
        Spin();
    }
    EXPECT_EQ(1, times.nRuns[kPassCollision]);
}

TEST_F(PassTimesTest, EachPassCountsOnceAndANestedPassOnlyByItsOuterCall)
{
    cPassTimes times;
    g_lpPassTimes = &times;
    double dOuterMs = 0;
    double dFirstMs = 0;
    {
        const cPassTimer update(kPassUpdate);
        const std::uint64_t t0 = PassTicks();
        {
            const cPassTimer collision(kPassCollision);
            for (int i = 0; i < 3; ++i) {
                const cPassTimer nested(kPassCollision);
                const cPassTimer deeper(kPassCollision);
                Spin();
            }
        }
        dOuterMs = PassTicksToMs(PassTicks() - t0);
        dFirstMs = times.Ms(kPassCollision);
        const cPassTimer draw(kPassDraw);
        Spin();
    }
    {
        const cPassTimer collision(kPassCollision);
        Spin();
    }
    EXPECT_EQ(1, times.nRuns[kPassUpdate]);
    EXPECT_EQ(2, times.nRuns[kPassCollision]);
    EXPECT_EQ(1, times.nRuns[kPassDraw]);
    EXPECT_EQ(0, times.nRuns[kPassFlip]);
    // The nested calls' time is inside the outer call's, not added to it: the first collision
    // call counts at most the span measured around it (with each nested call counted again it
    // would count six more spins).
    EXPECT_GT(dFirstMs, 0.0);
    EXPECT_LE(dFirstMs, dOuterMs);
    EXPECT_GT(times.Ms(kPassCollision), dFirstMs);
    EXPECT_GE(times.Ms(kPassUpdate), dOuterMs);

    times.Clear();
    for (int n = 0; n < kPassCount; ++n) {
        EXPECT_EQ(0, times.nRuns[n]);
        EXPECT_EQ(0u, times.nTicks[n]);
    }
}

TEST_F(PassTimesTest, ARecordTakenAwayMidPassLeavesTheNextCallsCountedRightly)
{
    cPassTimes times;
    g_lpPassTimes = &times;
    {
        const cPassTimer outer(kPassCollision);
        g_lpPassTimes = nullptr;
        {
            const cPassTimer inner(kPassCollision);
        }
        g_lpPassTimes = &times;
        {
            const cPassTimer nested(kPassCollision); // still inside the outer call
        }
    }
    EXPECT_EQ(1, times.nRuns[kPassCollision]);
    {
        const cPassTimer next(kPassCollision);
    }
    EXPECT_EQ(2, times.nRuns[kPassCollision]);
}
} // namespace
