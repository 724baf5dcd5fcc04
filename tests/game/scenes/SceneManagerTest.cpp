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

TEST(HbtPalette, ColourSchemesMoveOrCopyTheArtRows)
{
    // Entry e of the master palette holds e in its red byte, its row in green.
    PALETTEENTRY master[256];
    for (int e = 0; e < 256; ++e)
        master[e] = PALETTEENTRY{static_cast<BYTE>(e), static_cast<BYTE>(e / 16), 0, 0};
    const struct
    {
        int nScheme;
        int nRow1From;   // master row shown in art row 1
        int nRow12From;  // and in art row 12
    } rows[] = {{0, 1, 12}, {1, 2, 1}, {11, 12, 11}, {12, 1, 1}, {23, 12, 12}, {24, 1, 12}, {-1, 1, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nScheme);
        PALETTEENTRY palette[256];
        std::memcpy(palette, master, sizeof(palette));
        ApplyColourScheme(palette, row.nScheme);
        EXPECT_EQ(palette[16].peGreen, row.nRow1From);
        EXPECT_EQ(palette[16 + 5].peRed, row.nRow1From * 16 + 5);
        EXPECT_EQ(palette[12 * 16].peGreen, row.nRow12From);
        EXPECT_EQ(palette[15].peRed, 15) << "entries below the art rows stay";
        EXPECT_EQ(palette[208].peRed, 208) << "entries above the art rows stay";
    }
}
