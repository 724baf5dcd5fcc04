#include "game/scenes/SceneManager.h"

#include <gtest/gtest.h>

TEST(InvincibleColors, ChannelsPingPongAndSlotNineCycles)
{
    ResetInvincibleColors();
    StepInvincibleColors(100); // colours from the values before the step: black
    EXPECT_EQ(kInvincibleColors[3].dwColor, 0xFF000000u);
    StepInvincibleColors(100);
    EXPECT_EQ(kInvincibleColors[3].dwColor, 0xFF640000u); // red 100
    EXPECT_EQ(kInvincibleColors[7].dwColor, 0xFF640019u); // (v, 0, v / 4)
    EXPECT_EQ(kInvincibleColors[2].dwOp, 10u);
    StepInvincibleColors(100); // 200 turns at the top and stays
    StepInvincibleColors(100);
    EXPECT_EQ(kInvincibleColors[1].dwColor, 0xFFC8C8C8u);
    StepInvincibleColors(100); // 100 turns at the bottom: slot 9 moves on to green
    StepInvincibleColors(100);
    EXPECT_EQ(kInvincibleColors[9].dwColor, 0xFF006400u);
}

TEST(HbtPalette, SchemeRange)
{
    // Without an 8-bit DirectDraw display a scheme in range has no effect and succeeds.
    const struct
    {
        int nScheme;
        bool bResult;
    } rows[] = {{-1, false}, {0, true}, {12, true}, {23, true}, {24, false}, {27, false}};
    for (const auto& row : rows)
        EXPECT_EQ(LoadHbtPalette(row.nScheme), row.bResult) << row.nScheme;
}
