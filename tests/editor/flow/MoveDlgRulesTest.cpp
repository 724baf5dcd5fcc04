/*
 * Pins down the decisions behind the movement dialogs by calling free functions with plain numbers
 * and comparing the results, so no window is opened. The timing checks rest on one quantity, the
 * distance in dots divided by time or speed: the verdict compares it with limits, and the view
 * prints it. The straight-move checks cover which controls a mode and target type enable. The last
 * test covers the record a command must own before it can be edited.
 */
#include "editor/flow/MoveDlgRules.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/flow/DlgCmdMoveBase.h"
#include "project/Cmd.h"

namespace {

TEST(MoveDlgRulesTest, TheRatioDecidesWhatOkDoesInEachTimingMode)
{
    const struct
    {
        const char* label;
        // A distance in unit 0 is multiplied by 16 before the division, and one in unit 1 is taken
        // as dots. So 38 hbl in 1 gives 608 and asks, while 600 dots in 1 stays on the limit and
        // passes.
        int nMode, nDistance, nTime, nSpeed, nUnit;
        MoveTimingVerdict expected;
    } rows[] = {
        // Distance and speed: 16 / 160 = 0.1 is the smallest ratio accepted, either sign.
        {"1 hbl at 160", 2, 1, 1, 160, 0, kMoveTimingAccept},
        {"1 hbl at 161", 2, 1, 1, 161, 0, kMoveTimingRefuse},
        {"1 hbl at -160", 2, 1, 1, -160, 0, kMoveTimingAccept},
        {"1 hbl at -161", 2, 1, 1, -161, 0, kMoveTimingRefuse},
        {"speed 0", 2, 64, 1, 0, 0, kMoveTimingRefuse},
        {"1 dot at 10", 2, 1, 1, 10, 1, kMoveTimingAccept},
        {"1 dot at 11", 2, 1, 1, 11, 1, kMoveTimingRefuse},
        // Distance and time: within -600 to 600 no question; the speed plays no part.
        {"64 hbl in 1", 1, 64, 1, 0, 0, kMoveTimingAsk},
        {"600 dots in 1", 1, 600, 1, 0, 1, kMoveTimingAccept},
        {"601 dots in 1", 1, 601, 1, 0, 1, kMoveTimingAsk},
        {"38 hbl in 1", 1, 38, 1, 0, 0, kMoveTimingAsk},
        {"64 hbl in 2", 1, 64, 2, 0, 0, kMoveTimingAccept},
        {"-600 dots in 1", 1, -600, 1, 0, 1, kMoveTimingAccept},
        {"64 hbl in -1", 1, 64, -1, 0, 0, kMoveTimingAsk},
        // Time and speed, and modes outside the table, are never checked.
        {"time and speed", 0, 64, 1, 0, 0, kMoveTimingAccept},
        {"mode 3", 3, 64, 1, 0, 0, kMoveTimingAccept},
    };
    for (const auto& row : rows) {
        // The label joins the failure message, since the bare verdicts would not tell which row
        // failed.
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.expected, CheckMoveTiming(row.nMode, row.nDistance, row.nTime, row.nSpeed, row.nUnit));
    }
    // 64 hbl are 64 * 16 = 1024 dots, divided by 1.
    EXPECT_DOUBLE_EQ(1024.0, DistancePerSpeed(64, 1, 0));
    // A divisor of 0 yields a ratio of 0 instead of a division. This is why speed 0 is refused
    // above: 0 lies between -0.1 and 0.1.
    EXPECT_DOUBLE_EQ(0.0, DistancePerSpeed(64, 0, 0));
    EXPECT_DOUBLE_EQ(-2.5, DistancePerSpeed(5, -2, 1));
}

TEST(MoveDlgRulesTest, TheTimingViewByMode)
{
    const cMoveTimingView timeAndSpeed = MoveTimingView(0, 64, 1, 10, 0);
    EXPECT_TRUE(timeAndSpeed.bKnown);
    EXPECT_TRUE(timeAndSpeed.bTime && timeAndSpeed.bSpeed);
    EXPECT_FALSE(timeAndSpeed.bDistance || timeAndSpeed.bLabels);

    // Mode 1 divides by the time, 64 * 16 / 1, and prints one decimal; the speed of 10 must not
    // show up in the text.
    const cMoveTimingView byTime = MoveTimingView(1, 64, 1, 10, 0);
    EXPECT_TRUE(byTime.bTime && byTime.bDistance && byTime.bLabels);
    EXPECT_FALSE(byTime.bSpeed);
    EXPECT_EQ("距離(dot)÷時間　＝　1024.0 (※分身は無視)", byTime.ratio);
    EXPECT_EQ("※距離(dot)÷時間を-600～600にすること", byTime.rule);

    // Mode 2 divides by the speed, 1 * 16 / 160, and prints two decimals, because its limit of
    // 0.10 would be lost in coarser text.
    const cMoveTimingView bySpeed = MoveTimingView(2, 1, 1, 160, 0);
    EXPECT_TRUE(bySpeed.bSpeed && bySpeed.bDistance && bySpeed.bLabels);
    EXPECT_FALSE(bySpeed.bTime);
    EXPECT_EQ("距離(dot)÷速度　＝　0.10 (※分身は無視)", bySpeed.ratio);
    EXPECT_EQ("※距離(dot)÷速度を0.10以上(-0.10以下)にすること", bySpeed.rule);

    // Modes just outside 0 to 2 on both sides are reported as unknown.
    EXPECT_FALSE(MoveTimingView(-1, 1, 1, 1, 0).bKnown);
    EXPECT_FALSE(MoveTimingView(3, 1, 1, 1, 0).bKnown);
}

TEST(MoveDlgRulesTest, StraightMoveEnablesFollowTheDirectionModeTargetTypeAndUseChecks)
{
    // By direction: the direction group on, the target group off; "入力方向" has no mirror angle.
    const cStraightMoveEnables byDir = StraightMoveEnables(0, 3, 2, true, true);
    EXPECT_TRUE(byDir.bKnown && byDir.bDirection && byDir.bReverseOnTurn && byDir.bMirrorAngle);
    EXPECT_FALSE(byDir.bTargetType || byDir.bUseTargets || byDir.bUntilReached || byDir.bTargetX ||
                 byDir.bTargetY || byDir.bFlipX || byDir.bFlipY || byDir.bClearFlips);
    EXPECT_FALSE(StraightMoveEnables(0, 12, 0, true, true).bMirrorAngle);

    const struct
    {
        const char* label;
        int nType;
        bool bUseX, bUseY;
        // The flips follow their axis for types 0 and 1. For types 2 and 3 they are off even on a
        // used axis, and bClear is expected instead.
        bool bX, bY, bFlipX, bFlipY, bClear;
    } rows[] = {
        {"relative to the placement", 0, true, true, true, true, true, true, false},
        {"relative", 1, true, false, true, false, true, false, false},
        {"absolute", 2, true, true, true, true, false, false, true},
        {"screen", 3, false, true, false, true, false, false, true},
        {"no X target", 0, false, true, false, true, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const cStraightMoveEnables e = StraightMoveEnables(1, 12, row.nType, row.bUseX, row.bUseY);
        // Direction 12 took the mirror angle away in mode 0, yet here, in mode 1, the same 12
        // leaves it on.
        EXPECT_TRUE(e.bKnown && e.bTargetType && e.bUseTargets && e.bUntilReached && e.bMirrorAngle);
        EXPECT_FALSE(e.bDirection || e.bReverseOnTurn);
        EXPECT_EQ(row.bX, e.bTargetX);
        EXPECT_EQ(row.bY, e.bTargetY);
        EXPECT_EQ(row.bFlipX, e.bFlipX);
        EXPECT_EQ(row.bFlipY, e.bFlipY);
        EXPECT_EQ(row.bClear, e.bClearFlips);
    }
    EXPECT_FALSE(StraightMoveEnables(2, 0, 0, true, true).bKnown);
}

TEST(MoveDlgRulesTest, AMovementCommandAlwaysGetsAMovementRecordToEdit)
{
    cEdCmd existing;
    cEdMove& kept = *existing.NewMove();
    kept.m_sSpeed = 33;
    // Comparing addresses proves that the stored record itself is handed out, not a copy with
    // equal values.
    EXPECT_EQ(&kept, &PrepareMoveRecord(existing, false));
    EXPECT_EQ(33, existing.GetMove()->m_sSpeed);
    // A new command starts from a fresh record, whatever it held.
    EXPECT_EQ(10, PrepareMoveRecord(existing, true).m_sSpeed);
    // An existing command stored without one gets a fresh one.
    cEdCmd bare;
    // The speed of 10 marks a fresh record, and the next check shows that the command now owns
    // one.
    EXPECT_EQ(10, PrepareMoveRecord(bare, false).m_sSpeed);
    EXPECT_NE(nullptr, bare.GetMove());
}

} // namespace
