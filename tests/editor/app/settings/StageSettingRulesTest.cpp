/*
 * Checks the pure rules behind the stage settings pages: undo memory figures, hidden stage widths,
 * resize conditions, display texts and combo lines. No window is opened. Memory sizes are passed
 * in as plain numbers, so results do not depend on the machine. Most cases are table rows run
 * through a loop; the combo test reuses one vector, so each fill must replace what the previous
 * one left.
 */
#include "editor/app/settings/StageSettingRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Vector.h"
#include "editor/controls/ComboLines.h"
#include "project/DbMedia.h"
#include "project/Stage.h"

TEST(StageSettingRules, UndoMemoryTextsOnInjectedMemory)
{
    const std::uint64_t kMB = 1ull << 20;
    const struct
    {
        const char* label;
        std::uint64_t nNew, nCurrent, nAvail;
        std::int64_t nSteps;
        const char* memory;
        const char* steps; // with an undo count of 3
    } rows[] = {
        {"plenty", kMB, kMB, 100 * kMB, 99, "     2048 KB\r\n   103424 KB\r\n", ""},
        {"two steps fit", kMB, kMB, 3 * kMB, 2, "     2048 KB\r\n     4096 KB\r\n", "※元に戻せる回数 3 → 2"},
        {"limit just reaches the need", kMB, 0, 2 * kMB, 0, "     2048 KB\r\n     2048 KB\r\n",
         "※元に戻せる回数 3 → 0"},
        {"limit below the need", 4 * kMB, kMB, kMB, 0, "     8192 KB\r\n     2048 KB\r\n", "※元に戻せる回数 3 → 0"},
        // Beyond 32 bits the figures stay whole.
        {"64-bit", 3ull << 40, 0, 9ull << 40, 1, "6442450944 KB\r\n9663676416 KB\r\n", "※元に戻せる回数 3 → 1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        // The rows fit need = 2 x nNew, limit = nAvail + nCurrent and steps = (limit - need) /
        // nNew, with 0 when the limit is short. "two steps fit" gives 2 MB, 1 + 3 = 4 MB and (4 -
        // 2) / 1 = 2.
        const UndoMemoryEstimate e = EstimateUndoMemoryFor(r.nNew, r.nCurrent, r.nAvail);
        EXPECT_EQ(e.nSteps, r.nSteps);
        EXPECT_EQ(UndoMemoryText(e), r.memory);
        // The step text is empty when the steps cover the wanted count, as 99 covers 3.
        EXPECT_EQ(UndoStepText(3, e.nSteps), r.steps);
    }
}

TEST(StageSettingRules, HiddenWidthsAreHeldForDisplayOnly)
{
    const struct
    {
        int w, h;
        int limits[4];
        int hidden[4];
    } rows[] = {
        {100, 40, {480, 99, 0, 39}, {80, 0, 0, 0}},   // left 480 of a 100-wide stage shows 80
        {100, 40, {10, 89, 5, 30}, {10, 10, 5, 9}},
        {20, 15, {0, 19, 0, 14}, {0, 0, 0, 0}},
        {30, 20, {492, 511, 497, 511}, {10, 0, 5, 0}}, // every limit at its maximum
    };
    for (const auto& r : rows) {
        // Limits are ordered left, right, top, bottom. Right and bottom count from the last cell
        // (99 - 89 = 10) and stop at 0; left and top are capped so that 20 x 15 cells remain, as
        // in 30 - 20 = 10 and 20 - 15 = 5.
        const HiddenWidths hidden = HiddenWidthsFor(r.w, r.h, r.limits);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(hidden.n[i], r.hidden[i]) << r.w << " x " << r.h << " side " << i;
    }
    EXPECT_EQ(HiddenWidthText(80), "隠れる幅 80(bl)");
}

TEST(StageSettingRules, TheResizeAndItsMemoryCheck)
{
    EXPECT_FALSE(ResizeGrows(30, 20, 20, 15));
    EXPECT_FALSE(ResizeGrows(30, 20, 30, 20));
    // One growing direction is enough, even while the other shrinks.
    EXPECT_TRUE(ResizeGrows(30, 20, 31, 15));
    EXPECT_TRUE(ResizeGrows(30, 20, 20, 21));
    // The new size must fit twice: 199 is one short of 2 x 100.
    EXPECT_TRUE(ResizeLacksMemory(100, 199));
    EXPECT_FALSE(ResizeLacksMemory(100, 200));
    // Two snapshots beyond 32 bits.
    EXPECT_TRUE(ResizeLacksMemory(3ull << 31, 5ull << 31));
}

TEST(StageSettingRules, LayerLinesDefaultTextsAndPreviewIndex)
{
    cStageBackLayer layer;
    layer.m_bColorFill = 1;
    layer.m_nColor = 20;
    cString line;
    BackLayerLineText(&line, 0, &layer);
    EXPECT_EQ(line, "○ 色番号20");
    layer.m_bShowAtStart = 0;
    layer.m_bColorFill = 0;
    layer.m_strPicture = "bmp\\back\\Sky.bmp";
    BackLayerLineText(&line, 0, &layer);
    EXPECT_EQ(line, "‐ bmp\\back\\Sky.bmp");

    EXPECT_EQ(HitRangeDefaultText(16, 24, 1), " (16,24,下)");
    EXPECT_EQ(HitRangeDefaultText(16, 16, 0), " (16,16,中)");
    EXPECT_EQ(HitRangeDefaultText(12, 8, -1), " (12,8)");

    EXPECT_EQ(PreviewColorIndex(20), 20);
    EXPECT_EQ(PreviewColorIndex(-5), 0);
    EXPECT_EQ(PreviewColorIndex(99999), 255);
}

TEST(StageSettingRules, BgmComboLines)
{
    cVector<cDbBgm> bgms;
    bgms.resize(3);
    bgms.At(1).m_Name = "Stage";
    bgms.At(2).m_Name = "Boss";
    // The old entry must be gone after the fill.
    std::vector<std::string> texts = {"stale"};
    // The stage settings' form: "なし" is BGM 0, the position is the BGM index.
    FillBgmCombo(texts, bgms, "なし", 0, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"なし", "001 Stage", "002 Boss"}));
    // Without a first text and from index 1 the first entry is not offered; an offset renumbers.
    BuildDbItemNames(texts, bgms, nullptr, 1, 2, 1);
    EXPECT_EQ(texts, (std::vector<std::string>{"02 Stage", "03 Boss"}));
    // A table of entry 0 alone.
    bgms.resize(1);
    FillBgmCombo(texts, bgms, "なし", 0, 3, 0);
    EXPECT_EQ(texts, (std::vector<std::string>{"なし"}));
    // Starting at index 1 in a one-entry table leaves nothing to list, which must give an empty
    // result.
    BuildDbItemNames(texts, bgms, nullptr, 1, 3, 0);
    EXPECT_TRUE(texts.empty());
}
