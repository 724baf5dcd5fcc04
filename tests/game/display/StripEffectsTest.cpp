#include "game/display/StripEffects.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<int> Sizes(const std::vector<BlitPiece>& pieces, bool bColumns)
{
    std::vector<int> sizes;
    for (const BlitPiece& p : pieces)
        sizes.push_back(bColumns ? p.nWidth : p.nHeight);
    return sizes;
}

TEST(StripEffects, WaveStripsFollowOnePeriodAndShortenTheLast)
{
    // Thickness 3 on width 10: strips of 3, 3, 3 and 1 columns, moved up and down.
    const std::vector<BlitPiece> cols = PlanWave(100, 50, 10, 8, 1, 20.0, 0, 3, 5, 6, 1);
    EXPECT_EQ(Sizes(cols, true), (std::vector<int>{3, 3, 3, 1}));
    for (size_t k = 0; k < cols.size(); ++k) {
        SCOPED_TRACE(k);
        const int s = static_cast<int>(k) * 3;
        // The first strip already carries one step of 108 degrees.
        const int nOffset = static_cast<int>(std::trunc(20.0 * std::sin(0.017453292519943295 * 108.0 * (k + 1))));
        EXPECT_EQ(cols[k], (BlitPiece{100 + s, 50 + nOffset, cols[k].nWidth, 8, 5 + s, 6}));
    }
    // Rows move left and right; amplitude 0 leaves every strip in place.
    const std::vector<BlitPiece> rows = PlanWave(0, 0, 4, 5, 2, 0.0, 90, 2, 0, 0, 0);
    EXPECT_EQ(Sizes(rows, false), (std::vector<int>{2, 2, 1}));
    for (const BlitPiece& p : rows)
        EXPECT_EQ(p.x, 0);
    EXPECT_EQ(PlanWave(0, 0, 4, 5, 1, 3.0, 0, 1, 0, 0, 0).size(), 5u);
}

TEST(StripEffects, SplitDrawsOddStripsFirstAndMovesTheRemainderByParity)
{
    // 50 rows in strips of 17: 17, 17 and 16 rows; the last (even) moves like the first.
    const std::vector<BlitPiece> rows = PlanSplit(10, 20, 30, 50, 17, 4, 0, 0, 0);
    const std::vector<BlitPiece> expected = {
        {6, 37, 30, 17, 0, 17},  // strip 1, to the left
        {14, 20, 30, 17, 0, 0},  // strip 0, to the right
        {14, 54, 30, 16, 0, 34}, // strip 2
    };
    EXPECT_EQ(rows, expected);
    // Columns move up and down.
    const std::vector<BlitPiece> cols = PlanSplit(0, 0, 6, 3, 4, 2, 1, 1, 1);
    EXPECT_EQ(cols, (std::vector<BlitPiece>{{4, -2, 2, 3, 5, 1}, {0, 2, 4, 3, 1, 1}}));
}

TEST(StripEffects, BurstQuartersDropTheOddColumnAndRow)
{
    EXPECT_EQ(PlanBurst(10, 10, 5, 7, 0, 0, 0), (std::vector<BlitPiece>{
                                                     {10, 10, 2, 3, 0, 0},
                                                     {12, 10, 2, 3, 2, 0},
                                                     {10, 13, 2, 3, 0, 3},
                                                     {12, 13, 2, 3, 2, 3},
                                                 }));
    EXPECT_EQ(PlanBurst(10, 10, 4, 4, 0, 0, 3)[3], (BlitPiece{15, 15, 2, 2, 2, 2}));
}

TEST(StripEffects, FlipNarrowsToTwoPixelsAndTurnsOverWhileNarrowest)
{
    const int t = 8; // width 16
    struct Row
    {
        int nCounter;
        int nInset;
        bool bBack;
    } rows[] = {
        {0, 0, false},       // full width, front
        {t - 1, t - 1, false}, // two pixels wide, front
        {t, t - 1, true},    // two pixels wide, back
        {2 * t - 1, 0, true}, // full width again, back
        {3 * t, t - 1, false},
        {-5, 0, false},      // a negative counter counts as 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nCounter);
        int u = -1;
        bool bBack = false;
        ASSERT_TRUE(PlanFlip(2 * t, 3, r.nCounter, 0, &u, &bBack));
        EXPECT_EQ(u, r.nInset);
        EXPECT_EQ(bBack, r.bBack);
    }
    int u = 0;
    bool bBack = false;
    EXPECT_TRUE(PlanFlip(1, 10, 3, 1, &u, &bBack)) << "direction 1 turns on the height";
    EXPECT_FALSE(PlanFlip(1, 10, 3, 0, &u, &bBack)) << "width below 2";
    EXPECT_FALSE(PlanFlip(10, 0, 3, 1, &u, &bBack)) << "height below 2";
    EXPECT_FALSE(PlanFlip(10, 10, 3, 2, &u, &bBack)) << "no such direction";
}

EffectCircleArgs Circle(int nRadius, int nBand, int nHalfW, int nHalfH)
{
    EffectCircleArgs a = {};
    a.nCenterX = 50;
    a.nCenterY = 60;
    a.nHalfWidth = nHalfW;
    a.nHalfHeight = nHalfH;
    a.nRadius = nRadius;
    a.nBand = nBand;
    a.nSrcCenterX = 20;
    a.nSrcCenterY = 30;
    return a;
}

TEST(StripEffects, CircleSpansRunFromTheBottomAndAreCutToTheHalfSizes)
{
    // Radius 3, rows 2..-3: chords 2, 2(3 less one), 2, 2, 2, 0.
    const std::vector<BlitPiece> spans = PlanCircle(Circle(3, 1, 100, 100), 100);
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0], (BlitPiece{48, 62, 4, 1, 18, 32}));
    EXPECT_EQ(spans[1].y, 61);
    EXPECT_EQ(spans[1].nWidth, 4) << "the widest row spans 2 x radius - 2";
    EXPECT_EQ(spans[4].y, 58);
    // A radius beyond the half sizes: only rows -2..1 and columns 18..21 of the source.
    for (const BlitPiece& p : PlanCircle(Circle(10, 1, 2, 2), 100)) {
        EXPECT_GE(p.sy, 28);
        EXPECT_LT(p.sy, 32);
        EXPECT_EQ(p.sx, 18);
        EXPECT_EQ(p.nWidth, 4);
        EXPECT_EQ(p.x, 48);
    }
    EXPECT_EQ(PlanCircle(Circle(10, 1, 2, 2), 100).size(), 4u);
    // The source's right edge cuts the span.
    EXPECT_EQ(PlanCircle(Circle(10, 1, 50, 0 + 1), 25)[0].nWidth, 25 - 11);
    // Bands: 4 rows each, the chord at the band's middle row; a band past the half height is moved
    // up to end there.
    const std::vector<BlitPiece> bands = PlanCircle(Circle(8, 4, 100, 6), 100);
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands[0].y, 60 + 2);
    EXPECT_EQ(bands[0].nHeight, 4);
    EXPECT_TRUE(PlanCircle(Circle(1, 1, 100, 100), 100).empty()) << "radius 1: no width";
}

// Values that would keep a loop from advancing end at once: no strips, or the plain copy.
TEST(StripEffects, NonPositiveStripsBandsAndRadiiEndAtOnce)
{
    for (int n : {0, -1, -17}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(PlanWave(0, 0, 10, 10, 1, 5.0, 0, n, 0, 0, 1).empty());
        EXPECT_EQ(PlanSplit(3, 4, 10, 10, n, 2, 5, 6, 0), (std::vector<BlitPiece>{{3, 4, 10, 10, 5, 6}}));
        EXPECT_TRUE(PlanCircle(Circle(n, 1, 5, 5), 100).empty());
        EXPECT_TRUE(PlanCircle(Circle(5, n, 5, 5), 100).empty());
    }
    EXPECT_TRUE(PlanSplit(0, 0, -5, -5, 3, 1, 0, 0, 1).empty()) << "negative extent";
}

} // namespace
