// The draw queue as plain data: batch keys, drawing order, batches, fill runs, quads, clipping and
// mirrored rectangles, recorded without a device.
#include "game/display/DrawQueue.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <set>
#include <string>
#include <utility>

#include "common/SmallHeap.h"

namespace {

// Named stand-in surfaces: only their addresses matter here.
struct Sources
{
    DDSURFACEDATA a{}, b{}, c{}, dest{};
    char NameOf(const DDSURFACEDATA* p) const { return p == &a ? 'A' : p == &b ? 'B' : p == &c ? 'C' : '?'; }
};

// An 8 x 8 copy without scaling; fields not set here are zero. Two records made with the same
// arguments are equal, so a test that wants a new batch changes one field itself.
cDrawRecord Copy(DDSURFACEDATA* lpSrc, DDSURFACEDATA* lpDest, int sx = 0, int sy = 0)
{
    cDrawRecord r{};
    r.lpSrc = lpSrc;
    r.lpDest = lpDest;
    r.sx = sx;
    r.sy = sy;
    r.nWidth = r.nHeight = r.sw = r.sh = 8;
    r.dwDiffuse = 0xFFFFFFFF;
    r.dwColorOp = D3DTOP_MODULATE;
    r.dwAlphaOp = D3DTOP_SELECTARG1;
    return r;
}

// The drawing order of a prepared group as source names ("AABBC"), and its batch sizes.
std::string Order(const Sources& s, const cDrawGroup& g)
{
    std::string order;
    for (const cDrawRecord& r : g.m_Records)
        order += s.NameOf(r.lpSrc);
    return order;
}

// Each count is followed by a blank, the last one too, so expected strings end in a blank as in "2
// 2 1 ".
std::string Sizes(const std::vector<DrawBatch>& batches)
{
    std::string sizes;
    for (const DrawBatch& b : batches)
        sizes += std::to_string(b.nCount) + " ";
    return sizes;
}

// In a sorted group, sources draw in the order they were first queued, and deferred ones follow in
// the order of their layers. With "CA" deferred, "ABCAB" draws B first, then C, then A: "BBCAA" in
// batches of 2, 1 and 2. An unsorted group keeps "ABACB" as it is, and since each neighbour has
// another source it needs five batches.
TEST(DrawGroup, SortedGroupsDrawEachSourceTogetherUnsortedKeepQueuingOrder)
{
    Sources s;
    struct Case
    {
        const char* label;
        int bSort;
        const char* deferred; // sources deferred before the copies, in order
        const char* queued;
        const char* drawn;
        const char* batches;
    } cases[] = {
        {"sorted", 1, "", "ABACB", "AABBC", "2 2 1 "},
        {"unsorted", 0, "", "ABACB", "ABACB", "1 1 1 1 1 "},
        {"B deferred", 1, "B", "ABCA", "AACB", "2 1 1 "},
        {"two layers: first added first", 1, "CA", "ABCAB", "BBCAA", "2 1 2 "},
        {"deferring twice adds one layer", 1, "BB", "BAB", "ABB", "1 2 "},
        {"unsorted groups defer nothing", 0, "B", "BAB", "BAB", "1 1 1 "},
    };
    // Each case on a new group and on one reset after the cases before it (groups are reused).
    cDrawGroup reused(0);
    for (const Case& c : cases) {
        for (const bool bReused : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (bReused ? ", reused" : ""));
            cDrawGroup fresh(c.bSort);
            cDrawGroup& g = bReused ? reused : fresh;
            // The reused group was built with sorting off, so the first case also shows that Reset
            // takes the new setting. Records left from an earlier case would show up in the drawn
            // string.
            if (bReused)
                g.Reset(c.bSort);
            auto surface = [&](char n) { return n == 'A' ? &s.a : n == 'B' ? &s.b : &s.c; };
            for (const char* p = c.deferred; *p; ++p)
                g.AddLayer(surface(*p), 0, 0, 0);
            for (const char* p = c.queued; *p; ++p)
                g.Queue(Copy(surface(*p), &s.dest));
            // Prepare puts m_Records into drawing order in place, so it must run before Order
            // reads them.
            const std::vector<DrawBatch> batches = g.Prepare();
            EXPECT_EQ(Order(s, g), c.drawn);
            EXPECT_EQ(Sizes(batches), c.batches);
        }
    }
}

// A key is the number of the source in the order of first queuing, plus 100000 for each step of
// its layer. The layers here are added as C, then B, so C gets 100000 and B gets 200000.
TEST(DrawGroup, IndicesKeysAndLayerOffsets)
{
    Sources s;
    cDrawGroup g(1);
    EXPECT_TRUE(g.AddLayer(&s.c, 0, 0, 0));
    EXPECT_TRUE(g.AddLayer(&s.b, 0, 0, 0));
    g.Queue(Copy(&s.a, &s.dest));
    g.Queue(Copy(&s.b, &s.dest));
    g.Queue(Copy(&s.c, &s.dest));
    g.Queue(Copy(&s.a, &s.dest));
    // A is queued first and has no layer: 0. B is source 1 on the second layer: 200001. C is
    // source 2 on the first layer: 100002. The second copy of A gets the key of the first, which
    // is what brings the two together in the sort.
    const int expectKey[] = {0, 1 + 200000, 2 + 100000, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.m_Records[i].nIndex, i);
        EXPECT_EQ(g.m_Records[i].nKey, expectKey[i]) << i;
        EXPECT_EQ(g.m_Records[i].bPosMatched, 0);
    }
}

// A layer can be tied to one source position, so part of a picture is deferred while the rest of
// it draws in its usual place. Copies from (0, 0) stay ahead of B, and those from (16, 0) go to
// the end.
TEST(DrawGroup, PositionedLayerMovesOnlyCopiesFromItsPosition)
{
    Sources s;
    // Whether the copy at another position comes first or second, only the one from (16, 0)
    // moves behind the others.
    for (bool bOtherFirst : {true, false}) {
        SCOPED_TRACE(bOtherFirst);
        cDrawGroup g(1);
        EXPECT_TRUE(g.AddLayer(&s.a, 1, 16, 0));
        EXPECT_TRUE(g.AddLayer(&s.a, 1, 32, 0)) << "another position of the same source";
        // The same source at the same position already has a layer, so nothing is added and the
        // result is false.
        EXPECT_FALSE(g.AddLayer(&s.a, 1, 16, 0));
        if (bOtherFirst)
            g.Queue(Copy(&s.a, &s.dest, 0, 0));
        g.Queue(Copy(&s.a, &s.dest, 16, 0));
        if (!bOtherFirst)
            g.Queue(Copy(&s.a, &s.dest, 0, 0));
        g.Queue(Copy(&s.b, &s.dest));
        g.Queue(Copy(&s.a, &s.dest, 16, 0));
        g.Queue(Copy(&s.a, &s.dest, 0, 0));
        g.Prepare();
        std::string order;
        // The star marks records whose position matched a layer, so the string checks both the
        // order and the bPosMatched flag.
        for (const cDrawRecord& r : g.m_Records)
            order += std::string(1, s.NameOf(r.lpSrc)) + std::to_string(r.sx) + (r.bPosMatched ? "* " : " ");
        EXPECT_EQ(order, "A0 A0 B0 A16* A16* ");
    }
}

// A group given room for n copies queues, keys and batches up to n of them, again after a reset,
// without a heap block (a stage reserves its groups at its set-up).
TEST(DrawGroup, ReservedGroupQueuesAndBatchesWithoutHeapBlocks)
{
    Sources s;
    DDSURFACEDATA* const sources[] = {&s.a, &s.b, &s.c};
    cDrawGroup g(1);
    g.Reserve(300);
    // The count is taken after Reserve, whose own blocks are allowed; from here on the count must
    // not move.
    const std::uint64_t nBefore = SmallHeapAllocCount();
    for (int nRound = 0; nRound < 2; ++nRound) {
        g.Reset(1);
        // 7 leaves 1 when divided by 3, so the sources cycle A, B, C in the first round and B, C,
        // A in the second. Neighbours always differ, which gives the sort real work.
        for (int i = 0; i < 300; ++i)
            g.Queue(Copy(sources[(i * 7 + nRound) % 3], &s.dest, i % 5, 0));
        EXPECT_FALSE(g.Prepare().empty());
    }
    EXPECT_EQ(nBefore, SmallHeapAllocCount());
}

// Copies share a batch only while source, target, diffuse colour, flags and both texture
// operations agree. Each step below changes one more setting and keeps the earlier changes, so
// every change shows as a cut of its own. The last two records are equal and form the batch of 2.
TEST(DrawGroup, BatchesBreakOnSettingsAndAtTheIndexLimit)
{
    Sources s;
    // Sorting is off, so the records stay in the order in which the settings change.
    cDrawGroup g(0);
    cDrawRecord r = Copy(&s.a, &s.dest);
    g.Queue(r);
    r.dwDiffuse = 0x80FFFFFF;
    g.Queue(r);
    r.dwFlags = 1;
    g.Queue(r);
    r.dwColorOp = D3DTOP_ADD;
    g.Queue(r);
    r.dwAlphaOp = D3DTOP_DISABLE;
    g.Queue(r);
    r.lpDest = &s.b;
    g.Queue(r);
    g.Queue(r);
    EXPECT_EQ(Sizes(g.Prepare()), "1 1 1 1 1 2 ");

    cDrawGroup big(1);
    // Equal copies would all fit one batch but for the limit: the first batch takes kMaxBatchQuads
    // and the 3 left over start another.
    for (int i = 0; i < kMaxBatchQuads + 3; ++i)
        big.Queue(Copy(&s.a, &s.dest));
    EXPECT_EQ(Sizes(big.Prepare()), std::to_string(kMaxBatchQuads) + " 3 ");
}

// Fills are never reordered: targets A, A, B, A give runs of 2, 1 and 1, and the last A does not
// join the first two. Later fills may cover earlier ones, so their order matters.
TEST(DrawGroup, FillRunsFollowTheTarget)
{
    Sources s;
    std::vector<FillRecord> fills;
    for (DDSURFACEDATA* t : {&s.a, &s.a, &s.b, &s.a})
        fills.push_back({t, 0, 0, 1, 1, 0xFF000000});
    EXPECT_EQ(Sizes(CutFillRuns(fills)), "2 1 1 ");
    // One fill more than the limit, all on the same target, leaves a run of 1.
    fills.assign(kMaxBatchQuads + 1, fills[0]);
    EXPECT_EQ(Sizes(CutFillRuns(fills)), std::to_string(kMaxBatchQuads) + " 1 ");
}

TEST(Quads, VerticesOfACopyAndOfAFill)
{
    QuadVertex v[4];
    // The target is 30 x 40 at (10, 20), the source starts at (16, 8) in a 64 x 128 texture, and
    // its width of -16 mirrors it. u runs from 16 / 64 = 0.25 down to (16 - 16) / 64 = 0, and v
    // from 8 / 128 = 0.0625 to (8 + 32) / 128 = 0.3125.
    BuildQuad(v, 10, 20, 30, 40, 16, 8, -16, 32, 64, 128, 0x80112233);
    // The corners come as top left, bottom left, top right, bottom right. Positions are half a
    // pixel less than the given edges, as in 10 - 0.5 = 9.5 and 10 + 30 - 0.5 = 39.5, which lines
    // texels up with pixels in older Direct3D.
    const float expect[4][4] = {// x, y, u, v
                                {9.5f, 19.5f, 0.25f, 0.0625f},
                                {9.5f, 59.5f, 0.25f, 0.3125f},
                                {39.5f, 19.5f, 0.0f, 0.0625f},
                                {39.5f, 59.5f, 0.0f, 0.3125f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, expect[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, expect[i][1]);
        EXPECT_FLOAT_EQ(v[i].u, expect[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, expect[i][3]);
        EXPECT_EQ(v[i].z, 0.0f);
        EXPECT_EQ(v[i].rhw, 1.0f);
        EXPECT_EQ(v[i].diffuse, 0x80112233u);
    }
    // A fill has no texture to divide by: the last corner carries the plain width and height, 5
    // and 6, as u and v.
    BuildFillQuad(v, 0, 0, 5, 6, 0xFF00FF00);
    EXPECT_FLOAT_EQ(v[3].x, 4.5f);
    EXPECT_FLOAT_EQ(v[3].u, 5.0f);
    EXPECT_FLOAT_EQ(v[3].v, 6.0f);
    EXPECT_EQ(v[3].diffuse, 0xFF00FF00u);
}

// Cutting one side of a copy cuts the other by the same share. At x = -10 a plain copy loses 10
// columns, so sx goes from 100 to 110 and both widths from 50 to 40. A copy stretched to twice its
// size with 20 columns off the left loses 10 source columns. A mirrored source starting at 16 with
// width -32 runs past column 0, so it keeps -16 and the drawn width halves to 32.
TEST(Clipping, CopiesAreCutAtBothSurfaces)
{
    struct Case
    {
        const char* label;
        bool bD3D;
        int in[8];   // x, y, w, h, sx, sy, sw, sh
        bool bDraws;
        int out[8];
        // It stands last with a default, so only the row that needs a narrower destination names
        // it.
        int nDestW = 640;
    } cases[] = {
        // Destination 640 (or nDestW) x 480, source 256 x 128.
        {"left edge", true, {-10, 0, 50, 16, 100, 0, 50, 16}, true, {0, 0, 40, 16, 110, 0, 40, 16}},
        {"right and bottom edges", false, {620, 470, 50, 16, 0, 0, 50, 16}, true, {620, 470, 20, 10, 0, 0, 20, 10}},
        {"past the source", true, {0, 0, 64, 64, 224, 100, 64, 64}, true, {0, 0, 32, 28, 224, 100, 32, 28}},
        {"wider than the destination, left of it", false, {-10, 0, 200, 8, 0, 0, 200, 8}, true,
         {0, 0, 100, 8, 10, 0, 100, 8}, 100},
        {"left of everything", true, {-60, 0, 50, 16, 0, 0, 50, 16}, false, {}},
        {"zero width", true, {0, 0, 0, 16, 0, 0, 0, 16}, false, {}},
        {"stretched, clamped source", true, {0, 0, 100, 20, 206, 0, 100, 10}, true, {0, 0, 50, 20, 206, 0, 50, 10}},
        {"stretched mirror", true, {0, 0, 64, 16, 32, 0, -32, 8}, true, {0, 0, 64, 16, 32, 0, -32, 8}},
        {"stretched mirror over the left edge", true, {0, 0, 64, 16, 16, 0, -32, 8}, true,
         {0, 0, 32, 16, 16, 0, -16, 8}},
        {"stretched, DirectDraw cuts the destination", false, {-20, 0, 40, 10, 0, 0, 20, 10}, true,
         {0, 0, 20, 10, 10, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int v[8];
        // ClipCopyRect changes the rectangles through its pointers, so it works on a copy of the
        // constant row.
        std::copy(c.in, c.in + 8, v);
        const bool bDraws = ClipCopyRect(c.nDestW, 480, &v[0], &v[1], &v[2], &v[3], 256, 128, &v[4], &v[5], &v[6], &v[7],
                                         c.bD3D);
        EXPECT_EQ(bDraws, c.bDraws);
        // When nothing is drawn the rectangle has no expected values, so only the result is
        // compared.
        if (c.bDraws && bDraws) {
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(v[i], c.out[i]) << "field " << i;
        }
    }
}

// The piece is reflected within its own cell and then read backwards. With rows of 16, y 20 to 24
// lies 4 below the cell top at 16; its reflection is 24 to 28, given as start 28 and height -4. A
// cell size of 0 leaves that axis alone, and so does a rectangle wider than its cell.
TEST(Clipping, MirroredRectanglesInsideTheirCells)
{
    struct Case
    {
        const char* label;
        int cw, ch;
        int in[4];
        int out[4];
    } cases[] = {
        {"part of a cell", 32, 0, {40, 0, 16, 8}, {56, 0, -16, 8}},
        {"a whole cell", 32, 0, {32, 0, 32, 8}, {64, 0, -32, 8}},
        {"wider than a cell", 32, 0, {0, 0, 64, 8}, {0, 0, 64, 8}},
        {"rows", 0, 16, {0, 20, 8, 4}, {0, 28, 8, -4}},
        {"no cells", 0, 0, {5, 6, 7, 8}, {5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        MirrorRectInCells(c.cw, c.ch, &v[0], &v[1], &v[2], &v[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.out[i]) << i;
    }
}

TEST(Circle, PointsOfSmallCircles)
{
    // A set drops repeated points and ignores their order, so only the positions count.
    auto distinct = [](int r) {
        std::set<std::pair<int, int>> set;
        for (const POINT& p : CirclePoints(r))
            set.insert({p.x, p.y});
        return set;
    };
    EXPECT_TRUE(CirclePoints(0).empty());
    EXPECT_EQ(distinct(1), (std::set<std::pair<int, int>>{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}));
    // Each point must lie within one pixel of radius 5, so its squared distance is between 4 x 4 =
    // 16 and 6 x 6 = 36.
    for (const auto& p : distinct(5)) {
        const int d2 = p.first * p.first + p.second * p.second;
        EXPECT_GE(d2, 16) << p.first << "," << p.second;
        EXPECT_LE(d2, 36) << p.first << "," << p.second;
    }
}

} // namespace
