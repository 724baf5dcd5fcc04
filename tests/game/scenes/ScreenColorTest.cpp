#include "game/scenes/ScreenColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/Cmd.h"

namespace
{
// Parameters of a change: R, G, B, "%", restore, time (tenths), flash, flash count.
struct Change
{
    int r, g, b, nPercent, bRestore, nTime, bFlash, nCount;
};

int Start(cScreenColor& colour, const Change& c, cScreenColor::Path path = cScreenColor::kPathDirect3D)
{
    const int32_t p[] = {c.r, c.g, c.b, c.nPercent, c.bRestore, c.nTime, c.bFlash, c.nCount};
    return colour.Set(p, 8, path);
}

// The levels drawn by nFrames Direct3D frames, -1 for a frame without drawing.
std::vector<int> Frames(cScreenColor& colour, int nFrames, int bHold = 0)
{
    std::vector<int> levels;
    for (int i = 0; i < nFrames; ++i) {
        int nLevel = -2;
        uint8_t rgb[3];
        levels.push_back(colour.StepDraw(bHold, &nLevel, rgb) ? nLevel : -1);
    }
    return levels;
}

cScreenColor Fresh()
{
    cScreenColor colour;
    colour.Reset();
    return colour;
}

TEST(ScreenColor, LevelsGrowAndReturnWithinTheirRange)
{
    const struct
    {
        int nCounter, nFrames, nStrength, nGrowing;
    } growing[] = {
        {0, 0, 100, 0},     {0, 0, 50, 127},  {0, 60, 100, 255}, {30, 60, 100, 127},
        {60, 60, 100, 0},   {60, 60, 0, 255}, {10, 0, 300, 0},   {0, 0, -50, 255},
    };
    for (const auto& row : growing) {
        SCOPED_TRACE(std::to_string(row.nCounter) + "/" + std::to_string(row.nFrames) + " " +
                     std::to_string(row.nStrength));
        EXPECT_EQ(GrowingTintLevel(row.nCounter, row.nFrames, row.nStrength), row.nGrowing);
    }
    EXPECT_EQ(RestoreTintLevel(0, 0, 0), 255);
    EXPECT_EQ(RestoreTintLevel(0, 6, 0), 0);
    EXPECT_EQ(RestoreTintLevel(3, 6, 0), 127);
    EXPECT_EQ(RestoreTintLevel(6, 6, 100), 255);
}

TEST(ScreenColor, ChangesOfTimeZero)
{
    // A plain change is at full strength at once and stays while it tints.
    cScreenColor colour = Fresh();
    ASSERT_EQ(Start(colour, {255, 0, 0, 100, 0, 0, 0, 0}), 1);
    EXPECT_EQ(Frames(colour, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(colour.m_bActive, 1);

    // Strength 0 ends on its first frame.
    colour = Fresh();
    Start(colour, {255, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Frames(colour, 2), (std::vector<int>{255, -1}));

    // A restore ends on its first frame at level 255.
    colour = Fresh();
    Start(colour, {0, 0, 255, 50, 0, 0, 0, 0});
    Frames(colour, 1);
    ASSERT_EQ(Start(colour, {0, 0, 0, 0, 1, 0, 0, 0}), 1);
    EXPECT_EQ(Frames(colour, 2), (std::vector<int>{255, -1}));

    // A flash shows an untinted frame every frame and ends after its count (one period for 0).
    for (int nCount : {3, 0}) {
        SCOPED_TRACE(nCount);
        colour = Fresh();
        Start(colour, {255, 255, 255, 100, 0, 0, 1, nCount});
        std::vector<int> expected(nCount > 0 ? nCount : 1, 255);
        expected.push_back(-1);
        EXPECT_EQ(Frames(colour, static_cast<int>(expected.size())), expected);
    }
}

TEST(ScreenColor, ATintGrowsFlashesAndReturnsFromItsLevel)
{
    // 100 % over one tenth (6 frames): the last level stays while the tint is not replaced.
    cScreenColor colour = Fresh();
    Start(colour, {0, 255, 0, 100, 0, 1, 0, 0});
    EXPECT_EQ(Frames(colour, 9), (std::vector<int>{255, 212, 170, 127, 85, 42, 0, 0, 0}));

    // Held frames draw without advancing.
    colour = Fresh();
    Start(colour, {0, 255, 0, 100, 0, 1, 0, 0});
    Frames(colour, 2);
    EXPECT_EQ(Frames(colour, 3, 1), (std::vector<int>{170, 170, 170}));

    // The restore fades the colour out from the level it had, in that colour.
    colour = Fresh();
    Start(colour, {10, 20, 30, 100, 0, 0, 0, 0});
    Frames(colour, 1);
    Start(colour, {0, 0, 0, 0, 1, 1, 0, 0});
    uint8_t rgb[3] = {};
    colour.CurrentColour(rgb);
    EXPECT_EQ(rgb[2], 30);
    EXPECT_EQ(Frames(colour, 8), (std::vector<int>{0, 42, 85, 127, 170, 212, 255, -1}));

    // Two flashes of two tinted frames and an untinted one each.
    colour = Fresh();
    Start(colour, {255, 255, 255, 100, 0, 0, 1, 2});
    colour.m_nFrames = 2;
    EXPECT_EQ(Frames(colour, 7), (std::vector<int>{255, 127, 255, 255, 127, 255, -1}));
}

TEST(ScreenColor, RestoreRequestsWithNothingToRestoreAreIgnored)
{
    const Change restore = {0, 0, 0, 0, 1, 5, 0, 0};
    // Direct3D: nothing running.
    cScreenColor colour = Fresh();
    EXPECT_EQ(Start(colour, restore), 0);
    EXPECT_EQ(colour.m_bActive, 0);
    // 8-bit palette: no change since the set-up, even after the tint has ended.
    EXPECT_EQ(Start(colour, restore, cScreenColor::kPathPalette), 0);
    Start(colour, {255, 0, 0, 50, 0, 0, 0, 0}, cScreenColor::kPathPalette);
    int nLevel = 0;
    uint8_t rgb[3];
    EXPECT_EQ(colour.StepPalette(&nLevel, rgb), cScreenColor::kPaletteTint);
    EXPECT_EQ(colour.m_bActive, 0);
    EXPECT_EQ(Start(colour, restore, cScreenColor::kPathPalette), 1);
    // Other DirectDraw depths take every request.
    colour = Fresh();
    EXPECT_EQ(Start(colour, restore, cScreenColor::kPathDDOther), 1);

    // The command record: parameters it lacks count as 0 (a plain change of time 0).
    cEdCmd cmd;
    cmd.m_vParams.assign(4, 0);
    cmd.m_vParams[0] = 300; // the low byte: 44
    cmd.m_vParams[3] = 100;
    colour = Fresh();
    EXPECT_EQ(colour.Set(cmd), 1);
    EXPECT_EQ(colour.m_abyRgb[0], 44);
    EXPECT_EQ(colour.m_nFrames, 0);
    EXPECT_EQ(colour.m_bTintSet, 1);
}

TEST(ScreenColor, ThePaletteFlashEndsWithTheGamePalette)
{
    cScreenColor colour = Fresh();
    Start(colour, {255, 255, 255, 100, 0, 0, 1, 2}, cScreenColor::kPathPalette);
    colour.m_nFrames = 1;
    std::vector<int> steps;
    int nLevel = 0;
    uint8_t rgb[3];
    while (colour.m_bActive && steps.size() < 10)
        steps.push_back(colour.StepPalette(&nLevel, rgb));
    const int T = cScreenColor::kPaletteTint;
    const int U = cScreenColor::kPaletteUntinted;
    EXPECT_EQ(steps, (std::vector<int>{T, U, T, U}));
}
} // namespace
