/*
 * Checks screen effects from their database record to the state they leave after each frame.
 * SetEntry writes a record and rebuilds the prepared tables, and an effect is then started from it
 * by number. Some tests start a cScrEffectInst themselves and pass it, or plain numbers, to the
 * calculating functions; others go through m_Scene, where StartScreenEffect sets up m_scrEffect
 * and repeated RunScreenEffect calls advance it. An effect number of 0 in m_scrEffect is the sign
 * that the effect has ended.
 */
#include "game/scenes/ScreenEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/GameGlobals.h"
#include "tests/game/display/DisplayFixtures.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class ScreenEffectsTest : public StageContext
{
protected:
    // ScrEffect entry n (and its runtime copy): kind, time p0, p1 to p4; the prepared tables are
    // rebuilt.
    static void SetEntry(int n, int nKind, int p0, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0)
    {
        // Tables are only ever enlarged, so records set earlier in a test stay in place when a
        // lower or higher number follows. Both get the same values, so a result does not depend on
        // which one is read.
        for (cVector<cDbScrEffect>* lpTable : {&g_Database.m_ScrEffects, &g_Database.m_ScrEffectsCopy}) {
            if (lpTable->Size() <= n)
                lpTable->resize(n + 1);
            cDbScrEffect& entry = lpTable->At(n);
            entry.m_nType = nKind;
            const int params[5] = {p0, p1, p2, p3, p4};
            for (int i = 0; i < 5; ++i)
                entry.m_anParams[i] = params[i];
        }
        PrepareScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    }

    // The prepared tables are globals and would otherwise carry this test's effects into the next
    // one.
    void TearDown() override
    {
        g_ScrEffectInsts.clear();
        g_ScrEffectInstsRev.clear();
        StageContext::TearDown();
    }

    // Frames of the running effect until it is cleared (nMax + 1 when it is still running).
    int FramesToEnd(int nMax)
    {
        for (int n = 1; n <= nMax; ++n) {
            m_Scene.RunScreenEffect(0);
            // The check follows the call, so an effect cleared by the first frame gives 1, not 0.
            if (m_Scene.m_scrEffect.m_nEffect == 0)
                return n;
        }
        return nMax + 1;
    }
};

TEST_F(ScreenEffectsTest, TheShakeSwingsBetweenItsAmplitudes)
{
    // Amplitude 4, 4 swings in one second: 4 x 4 x 4 / 60 dots a frame.
    SetEntry(1, kScrEffectShakeH, 10, 4, 4);
    cScrEffectInst e;
    e.Start(1, 0, 0);
    const double v = 64.0 / 60;
    double d = 0;
    int nDir = 0;
    double dMin = 0;
    double dMax = 0;
    int nTurns = 0;
    for (int n = 0; n < 60; ++n) {
        const double dPrev = d;
        const int nPrevDir = nDir;
        ShakeStep(e, &d, &nDir);
        // The turning frame is cut short at the amplitude: three steps of 1.067 reach 3.2 and the
        // fourth stops at 4, not at 4.27. The step length is therefore compared on the other
        // frames.
        if (nDir != nPrevDir)
            ++nTurns;
        else
            EXPECT_NEAR(std::fabs(d - dPrev), v, 1e-9) << n;
        EXPECT_LE(std::fabs(d), 4);
        dMin = std::min(dMin, d);
        dMax = std::max(dMax, d);
    }
    EXPECT_EQ(dMax, 4);
    EXPECT_EQ(dMin, -4);
    // The first turn comes at frame 4, the next ones 8 frames apart because 8 dots take 7.5 steps:
    // 4, 12, 20 and so on up to 60, two for each swing.
    EXPECT_EQ(nTurns, 8);

    // A time of 0 counts as 1 instead of dividing by zero.
    SetEntry(1, kScrEffectShakeH, 0, 4, 4);
    e.Start(1, 0, 0);
    d = 0;
    nDir = 0;
    // One tenth of a second gives 64 / 6 = 10.67 dots a frame, so the first step already runs into
    // the amplitude.
    ShakeStep(e, &d, &nDir);
    EXPECT_EQ(d, 4);
}

TEST_F(ScreenEffectsTest, PlainArithmeticOfTheKinds)
{
    SetEntry(1, kScrEffectMove, 10, 0, 0, 60, -30);
    // Start and end are both 100, so the offset is 100 at any progress; the point is the time of
    // 0.
    SetEntry(2, kScrEffectMove, 0, 100, 0, 100, 0);
    cScrEffectInst e;
    e.Start(1, 0, 0);
    int x = 0;
    int y = 0;
    // Half of the time of 10 has gone: 60 x 5 / 10 = 30 and -30 x 5 / 10 = -15.
    MoveOffset(e, 5, &x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, -15);
    e.Start(2, 0, 0);
    MoveOffset(e, 3, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);

    // A fraction is not cut off: 480 / 7 = 68.57 gives 69 and 640 / 240 = 2.67 gives 3. A count of
    // 0 or less gives half the length.
    const struct
    {
        int nLength, nCount, nStrip;
    } strips[] = {{480, 3, 160}, {480, 7, 69}, {640, 240, 3}, {640, 0, 320}, {640, -5, 320}};
    for (const auto& s : strips)
        EXPECT_EQ(SplitStripLength(s.nLength, s.nCount), s.nStrip) << s.nLength << " / " << s.nCount;

    // Above 640 the rectangle shrinks to 640 x 640 / value: 1280 gives 320 x 240, centred on the
    // player and then held inside the screen, so 600 - 160 = 440 becomes 320 and 20 - 120 = -100
    // becomes 0. Below 640 bShrink is set and the player's position no longer matters.
    const struct
    {
        const char* lpLabel;
        double dValue;
        int cx, cy;
        ZoomRect r;
    } zooms[] = {
        {"640 shows the screen as it is", 640, 320, 240, {0, 0, 640, 480, false}},
        {"640 with the player in a corner", 640, 639, 0, {0, 0, 640, 480, false}},
        {"twice, around the player", 1280, 320, 240, {160, 120, 320, 240, false}},
        {"twice, held on the screen", 1280, 600, 20, {320, 0, 320, 240, false}},
        {"half, about the screen centre", 320, 0, 0, {160, 120, 320, 240, true}},
        {"nothing left", 0, 320, 240, {320, 240, 0, 0, true}},
    };
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.lpLabel);
        const ZoomRect r = PlanZoom(z.dValue, z.cx, z.cy);
        EXPECT_EQ(r.x, z.r.x);
        EXPECT_EQ(r.y, z.r.y);
        EXPECT_EQ(r.nWidth, z.r.nWidth);
        EXPECT_EQ(r.nHeight, z.r.nHeight);
        EXPECT_EQ(r.bShrink, z.r.bShrink);
    }

    EXPECT_EQ(ScreenReach(100, 640), 540);
    EXPECT_EQ(ScreenReach(320, 640), 320);
    // The radius follows the longest reach to a screen edge times the square root of 2, cut to
    // whole dots: 320 gives 452.5 and 640 gives 905.1.
    EXPECT_EQ(LensRadius(320, 240), 452);
    EXPECT_EQ(LensRadius(0, 479), 905);
}

TEST_F(ScreenEffectsTest, HandlersRunHoldAndEnd)
{
    // "移動" of one tenth: 12 advanced frames (the value reaches 2 at the 12th).
    SetEntry(1, kScrEffectMove, 1, 0, 0, 60, 0);
    m_Scene.StartScreenEffect(1, 0, 0);
    m_Scene.RunScreenEffect(0);
    EXPECT_EQ(m_Scene.m_scrEffect.m_nWork1, 0) << "the offset lags one frame behind the value";
    m_Scene.RunScreenEffect(0);
    // The second frame uses the value left by the first, one sixth of the time: 60 / 6 = 10.
    EXPECT_EQ(m_Scene.m_scrEffect.m_nWork1, 10);
    const cScrEffectInst before = m_Scene.m_scrEffect;
    // An argument of 1 holds the effect: neither the value nor the offset may move.
    for (int n = 0; n < 5; ++n)
        m_Scene.RunScreenEffect(1);
    EXPECT_EQ(m_Scene.m_scrEffect.m_dValue, before.m_dValue);
    EXPECT_EQ(m_Scene.m_scrEffect.m_nWork1, before.m_nWork1);
    // Two frames were advanced before the hold and the five held ones do not count, which leaves
    // 10 of the 12.
    EXPECT_EQ(FramesToEnd(100), 10);

    // "点滅" with an interval of 1 toggles the hidden phase every frame after the first.
    SetEntry(2, kScrEffectBlink, 10, 1);
    m_Scene.StartScreenEffect(2, 0, 0);
    std::string phases;
    for (int n = 0; n < 5; ++n) {
        m_Scene.RunScreenEffect(0);
        phases += static_cast<char>('0' + m_Scene.m_scrEffect.m_nWork2);
    }
    EXPECT_EQ(phases, "01010");

    // Kind 0 stays set; a number of 0 stops.
    SetEntry(3, kScrEffectNone, 10);
    m_Scene.StartScreenEffect(3, 0, 0);
    // 21 is the still-running answer of FramesToEnd for a limit of 20.
    EXPECT_EQ(FramesToEnd(20), 21);
    m_Scene.StartScreenEffect(0, 0, 0);
    EXPECT_EQ(m_Scene.m_scrEffect.m_nEffect, 0);
}

TEST_F(ScreenEffectsTest, DamagedRecordsEndOrRunWithoutAFault)
{
    // Created before the first effect runs, so that the search at the end covers the lines of all
    // of them.
    cErrorLogCapture log;
    SetEntry(1, kScrEffectMove, 0, 0, 0, 100, 0);
    SetEntry(2, kScrEffectShakeV, 0, 4, 4);
    SetEntry(3, kScrEffectSplitH, 10, 0, 32, 0);
    SetEntry(4, kScrEffectWaveV, 0, 0, 32, 0, 0);
    SetEntry(5, kScrEffectCircle, 10, 0, 100, 0);
    SetEntry(6, kScrEffectLens, 0, 0, 100);
    SetEntry(7, kScrEffectMosaic, 10, 0, 0);
    SetEntry(8, 14, 10, 1, 2);
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        m_Scene.StartScreenEffect(n, 0, 0);
        EXPECT_LE(FramesToEnd(800), 800);
    }
    // A kind without a handler, and a number the table does not hold (started, or left over from
    // a longer table), end at once.
    m_Scene.StartScreenEffect(8, 0, 0);
    EXPECT_EQ(FramesToEnd(5), 1);
    m_Scene.StartScreenEffect(50, 0, 0);
    EXPECT_EQ(m_Scene.m_scrEffect.m_nEffect, 0);
    // Written directly, because StartScreenEffect does not take this number; here RunScreenEffect
    // itself has to meet it and clear the effect.
    m_Scene.m_scrEffect.m_nEffect = 50;
    EXPECT_EQ(FramesToEnd(5), 1);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("err V"), std::string::npos) << line;
}
} // namespace
