#include "game/scenes/SceneManager.h"

#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "game/display/Effects.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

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

TEST(HbtPalette, SchemeBlendTableIsReadByNumberOrReported)
{
    cScopedCurrentDir dir;
    ASSERT_TRUE(CreateDirectoryA("bmp", nullptr));
    ASSERT_TRUE(CreateDirectoryA("bmp\\hbt", nullptr));
    std::string table(kBlendTableSize, '\0');
    for (int i = 0; i < kBlendTableSize; ++i)
        table[static_cast<size_t>(i)] = static_cast<char>(i / 3);
    ASSERT_TRUE(WriteFileBytes(std::string("bmp\\hbt\\hbt07.dat"), table));
    ASSERT_TRUE(WriteFileBytes(std::string("bmp\\hbt\\hbt08.dat"), table.substr(0, 100)));
    cBoxRecorder boxes;
    std::memset(g_BlendTable, 0, sizeof(g_BlendTable));
    EXPECT_TRUE(LoadSchemeBlendTable(7));
    EXPECT_EQ(0, std::memcmp(g_BlendTable, table.data(), sizeof(g_BlendTable)));
    EXPECT_EQ(boxes.Count(), 0u);
    for (int nScheme : {8, 9}) {
        SCOPED_TRACE(nScheme);
        boxes.Clear();
        EXPECT_FALSE(LoadSchemeBlendTable(nScheme));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "bmp\\hbt\\hbt0" + std::to_string(nScheme) + ".dat の読み込みに失敗！");
    }
    EXPECT_EQ(g_BlendTable[300], static_cast<std::uint8_t>(100)) << "a short file leaves the table";
}
