/*
 * Checks how many Advance calls a character effect run lasts and which values it starts from and
 * steps through. SetEntry puts the same entry into the effect table and its copy,
 * PrepareCharaEffectInsts fills the two global lists, and separate local instances are then
 * started and advanced by hand. The tables must be filled before Start, which receives only the
 * index of an entry.
 */
#include "game/objects/CharaEffectInst.h"

#include <gtest/gtest.h>

#include "tests/game/objects/StageContext.h"

namespace
{
class CharaEffectInstTest : public StageContext
{
protected:
    // Entry n of the CharaEffect table (and its runtime copy): kind, time, start, end.
    static void SetEntry(int n, int nKind, int nTime, int nStart, int nEnd)
    {
        for (cVector<cDbCharaEffect>* lpTable : {&g_Database.m_CharaEffects, &g_Database.m_CharaEffectsCopy}) {
            // The tables only grow, so setting a low entry after a high one cuts nothing off.
            if (lpTable->Size() <= n)
                lpTable->resize(n + 1);
            cDbCharaEffect& entry = lpTable->At(n);
            entry.m_nType = nKind;
            entry.m_anParams[0] = nTime;
            entry.m_anParams[1] = nStart;
            entry.m_anParams[2] = nEnd;
        }
    }

    void TearDown() override
    {
        g_CharaEffectInsts.clear();
        g_CharaEffectInstsRev.clear();
        StageContext::TearDown();
    }

    // Frames until Advance reports the end (at most nMax).
    static int FramesToEnd(cCharaEffectInst& inst, int nMax = 1000)
    {
        // Counting starts at 1, so a run that ends on its first call reports 1, and -1 means the
        // limit was reached.
        for (int n = 1; n <= nMax; ++n) {
            if (inst.Advance())
                return n;
        }
        return -1;
    }
};

TEST_F(CharaEffectInstTest, RunsEndWhenTheValuePassesTheEndOrTheTimeRunsOut)
{
    SetEntry(1, 7, 10, 0, 360);  // "回転A" 0 to 360 degrees in one second: 6 per frame
    SetEntry(2, 13, 10, 50, 50); // "色変化" 50 to 50: timed
    SetEntry(3, 7, 0, 0, 360);   // time 0
    SetEntry(4, 6, 0, 2, 0);     // "点滅" of time 0
    SetEntry(5, 0, 10, 0, 0);    // no effect: never ends
    PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    ASSERT_EQ(g_Database.m_CharaEffects.Size(), g_CharaEffectInsts.Size());
    ASSERT_EQ(g_Database.m_CharaEffects.Size(), g_CharaEffectInstsRev.Size());

    struct Row
    {
        const char* label;
        int nEffect;
        int nExecType;
        // At 6 degrees per frame, call 60 brings exactly 360, which is not yet past the end; call
        // 61 is. There and back takes two such legs, 122.
        int nFrames;
    } rows[] = {
        {"rotation ends after 61 frames", 1, 0, 61},
        {"reversed rotation", 1, 1, 61},
        {"there and back", 1, 2, 122},
        {"a timed run ends when the elapsed tenths pass the time", 2, 0, 61},
        {"time 0 ends in one frame", 3, 0, 1},
        {"blink of time 0 ends in one frame", 4, 0, 1},
        {"no effect", 5, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cCharaEffectInst inst;
        inst.Start(row.nEffect, row.nExecType, 0);
        EXPECT_EQ(row.nFrames, FramesToEnd(inst));
    }

    cCharaEffectInst reversed;
    reversed.Start(1, 1, 0);
    EXPECT_EQ(360, reversed.m_dValue);
    reversed.Advance();
    EXPECT_DOUBLE_EQ(354, reversed.m_dValue);

    cCharaEffectInst looping;
    looping.Start(1, 0, 1);
    // A single run would be over after 61 calls, so lasting through 500 shows that the third
    // argument of Start keeps it repeating.
    EXPECT_EQ(-1, FramesToEnd(looping, 500));
}
} // namespace
