#include "game/objects/ScrEffectInst.h"

#include <gtest/gtest.h>

#include "tests/game/objects/StageContext.h"

namespace
{
class ScrEffectInstTest : public StageContext
{
protected:
    // ScrEffect entry n (and its runtime copy): kind, time, p1 to p4; the prepared tables are rebuilt.
    static void SetEntry(int n, int nKind, int nTime, int p1, int p2, int p3 = 0, int p4 = 0)
    {
        for (cVector<cDbScrEffect>* lpTable : {&g_Database.m_ScrEffects, &g_Database.m_ScrEffectsCopy}) {
            if (lpTable->Size() <= n)
                lpTable->resize(n + 1);
            cDbScrEffect& entry = lpTable->At(n);
            entry.m_nType = nKind;
            const int params[5] = {nTime, p1, p2, p3, p4};
            for (int i = 0; i < 5; ++i)
                entry.m_anParams[i] = params[i];
        }
        PrepareScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    }

    void TearDown() override
    {
        g_ScrEffectInsts.clear();
        g_ScrEffectInstsRev.clear();
        StageContext::TearDown();
    }

    // Frames until Advance (with the pass of the handlers: p1 to p2) reports the end.
    static int FramesToEnd(cScrEffectInst& inst, int nMax = 1000)
    {
        for (int n = 1; n <= nMax; ++n) {
            if (inst.Advance(inst.m_anParams[1], inst.m_anParams[2], inst.m_dStep))
                return n;
        }
        return -1;
    }
};

TEST_F(ScrEffectInstTest, RunsFromStartToEndOverItsTime)
{
    // "回転" from 0 to 360 over one second: 6 degrees a frame, past 360 at the 61st frame.
    SetEntry(1, 9, 10, 0, 360);
    cScrEffectInst inst;
    inst.Start(1, 0, 0);
    EXPECT_EQ(inst.m_nEffect, 1);
    EXPECT_DOUBLE_EQ(inst.m_dStep, 6);
    EXPECT_EQ(FramesToEnd(inst), 61);
}

TEST_F(ScrEffectInstTest, TimeZeroReachesTheEndInOneFrame)
{
    SetEntry(1, 13, 0, 1, 16);
    cScrEffectInst inst;
    inst.Start(1, 0, 0);
    EXPECT_EQ(FramesToEnd(inst), 1);
    SetEntry(1, 13, 0, 16, 16);
    inst.Start(1, 0, 0);
    EXPECT_EQ(inst.m_bTimer, 1) << "start equal to end counts the time";
    EXPECT_EQ(FramesToEnd(inst), 1);
}

TEST_F(ScrEffectInstTest, ReversedAndRoundTripRuns)
{
    SetEntry(1, 11, 1, 0, 12); // "拡大", 6 frames of 2
    cScrEffectInst reversed;
    reversed.Start(1, 1, 0);
    EXPECT_DOUBLE_EQ(reversed.m_dValue, 12);
    EXPECT_EQ(FramesToEnd(reversed), 7);

    cScrEffectInst roundTrip;
    roundTrip.Start(1, 2, 0);
    EXPECT_EQ(FramesToEnd(roundTrip), 14) << "forward, then backward";

    cScrEffectInst repeated;
    repeated.Start(1, 0, 1);
    EXPECT_EQ(FramesToEnd(repeated, 100), -1) << "repeats until replaced";

    // "移動" exchanges its start and end points when reversed.
    SetEntry(2, 1, 10, 1, 2, 3, 4);
    cScrEffectInst move;
    move.Start(2, 1, 0);
    EXPECT_EQ(move.m_nWork1, 3);
    EXPECT_EQ(move.m_nWork2, 4);
    EXPECT_DOUBLE_EQ(move.m_dStep, 1.0 / 6);
}
} // namespace
