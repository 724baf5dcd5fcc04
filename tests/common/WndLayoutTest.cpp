/*
 * Checks the arithmetic behind windows and dialogs: frame sizes, placement in a work area,
 * scrolling while the mouse is outside, button edges and dialog template scaling. Measures, points
 * and button states are passed in, so no window or real mouse is needed. The press latches and the
 * dialog unit rates outlive a single call, so the tests that use them set them first and reset
 * them at the end.
 */
#include "common/Wnd.h"

#include <gtest/gtest.h>

#include "common/Dlg.h"
#include "common/MouseState.h"
#include "common/PropSheet.h"

TEST(WndLayout, FrameAroundTheUsableArea)
{
    FrameMetrics m = {19, 4, 5, 3, 3, 16, 17, 20};
    // The height of 506 includes a 26-pixel strip at the top, so the usable part starts at 26 and
    // is 480 high. The frame adds 42 above and 3 below: 551 in all.
    FrameInput in = {WS_POPUP | WS_CAPTION | WS_DLGFRAME, 640, 480 + 26, 1, 20, 0, 26, 0};
    FrameLayout f = ComputeFrame(in, m);
    EXPECT_EQ(f.nTop, 19 + 3 + 20);
    EXPECT_EQ(f.nLeft, 3);
    EXPECT_EQ(f.nBottom, 3);
    EXPECT_EQ(f.nWindowW, 640 + 6);
    EXPECT_EQ(f.nWindowH, 480 + 26 + 42 + 3);
    EXPECT_EQ(f.nUsableY, 26);
    EXPECT_EQ(f.nUsableW, 640);
    EXPECT_EQ(f.nUsableH, 480);

    // A sizing frame, system bars, own bars and a status bar.
    FrameInput in2 = {WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 300, 200, 0, 0, kOwnBarHorz | kOwnBarVert, 0, 22};
    // System bars widen the frame, while own bars and the status bar come out of the client area:
    // 300 - 17 = 283 wide and 200 - 16 - 22 = 162 high.
    FrameLayout g = ComputeFrame(in2, m);
    EXPECT_EQ(g.nLeft, 4);
    EXPECT_EQ(g.nRight, 4 + 17);
    EXPECT_EQ(g.nTop, 19 + 5);
    EXPECT_EQ(g.nBottom, 5 + 16);
    EXPECT_EQ(g.nExtraW, 17);
    EXPECT_EQ(g.nExtraH, 16 + 22);
    EXPECT_EQ(g.nUsableW, 300 - 17);
    EXPECT_EQ(g.nUsableH, 200 - 38);
}

TEST(WndLayout, PlacementInsideTheWorkArea)
{
    const RECT screen = {0, 0, 1024, 768};
    // A second monitor right of the first, its task bar at the top.
    const RECT right = {1280, 30, 2560, 1024};
    // The window is 200 x 150. In the 150 x 100 area, fitting the right and bottom edges would
    // give -50 for both, so the left and top edges must win and the result is the corner.
    struct Row
    {
        const char* label;
        RECT work;
        POINT pt;
        POINT expected;
    } rows[] = {
        {"inside", screen, {100, 100}, {100, 100}},
        {"ending on the edges", screen, {1024 - 200, 768 - 150}, {1024 - 200, 768 - 150}},
        {"past the right edge", screen, {900, 100}, {1024 - 200, 100}},
        {"past the bottom edge", screen, {10, 700}, {10, 768 - 150}},
        {"negative", screen, {-30, -5}, {0, 0}},
        {"left of a second monitor", right, {1200, 10}, {1280, 30}},
        {"past a second monitor's right edge", right, {2500, 500}, {2560 - 200, 500}},
        {"larger than the area", {0, 0, 150, 100}, {40, 40}, {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        POINT got = ClampToWorkArea(r.pt, 200, 150, r.work);
        EXPECT_EQ(got.x, r.expected.x);
        EXPECT_EQ(got.y, r.expected.y);
    }
}

TEST(WndLayout, AutoScrollNearAndFar)
{
    // The area is 100 x 80 and distance counts from its last pixel, 99 across: 32 past it is still
    // near, 33 is far. Near means a step every 8th sample, 2 in 16; far means one each sample, 16
    // in 16.
    struct Row
    {
        const char* label;
        int x, y;
        int stepH, stepV; // expected steps per sample over 16 samples
        int countH, countV;
    } rows[] = {
        {"10 left", -10, 50, -1, 0, 2, 0},
        {"40 left", -40, 50, -1, 0, 16, 0},
        {"32 right is near", 99 + 32, 50, 1, 0, 2, 0},
        {"33 right is far", 99 + 33, 50, 1, 0, 16, 0},
        {"up and down", 50, -1, 0, -1, 0, 2},
        {"far below", 50, 80 + 40, 0, 1, 0, 16},
        {"inside", 50, 50, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Near steps depend on samples counted across calls, so each row needs fresh counters.
        AutoScrollCounters c = {0, 0, 0, 0};
        int nH = 0, nV = 0;
        for (int i = 0; i < 16; ++i) {
            int dx = 0, dy = 0;
            AutoScrollStep(r.x, r.y, 100, 80, c, &dx, &dy);
            if (dx) {
                EXPECT_EQ(dx, r.stepH);
                ++nH;
            }
            if (dy) {
                EXPECT_EQ(dy, r.stepV);
                ++nV;
            }
            // Near the edge the first step comes with the 8th sample.
            if (r.countH == 2 && i < 7) {
                EXPECT_EQ(dx, 0);
            }
        }
        EXPECT_EQ(nH, r.countH);
        EXPECT_EQ(nV, r.countV);
    }
}

TEST(MouseState, PressReportedOnceReleaseByRecord)
{
    ResetMousePressLatches();
    // Both records see the same button. The press latch is shared, so the first record to update
    // reports the press and the second just sees the button down.
    cMouseState a, b;
    a.UpdateFrom(kMouseAll, true, false);
    b.UpdateFrom(kMouseAll, true, false);
    EXPECT_EQ(a.bLeftPressed, 1);
    EXPECT_EQ(b.bLeftPressed, 0);
    EXPECT_EQ(b.bLeftDown, 1);
    a.UpdateFrom(kMouseAll, true, false);
    EXPECT_EQ(a.bLeftPressed, 0);
    a.UpdateFrom(kMouseAll, false, false);
    // A release comes from a record's own last state: b has not been updated since and reports its
    // release later.
    EXPECT_EQ(a.bLeftReleased, 1);
    EXPECT_EQ(b.bLeftReleased, 0);
    // After the release the next press is new.
    b.UpdateFrom(kMouseAll, false, true);
    EXPECT_EQ(b.bLeftReleased, 1);
    EXPECT_EQ(b.bRightPressed, 1);
    b.UpdateFrom(kMouseAll, true, false);
    EXPECT_EQ(b.bLeftPressed, 1);
    EXPECT_EQ(b.bRightReleased, 1);
    // The left button was last seen down; without the reset its latch would swallow the first
    // press of a later test.
    ResetMousePressLatches();
}

TEST(PropSheet, ScaleDlgTemplateByTheRates)
{
    // A plain template: style, extended style, item count, x, y, cx 200, cy 100, then more bytes.
    unsigned char tpl[24] = {0xC0, 0x00, 0xC8, 0x80, 0, 0, 0, 0, 0, 0, 5, 0, 7, 0, 200, 0, 100, 0, 0, 0, 0, 0, 0, 0};
    unsigned char copy[24];
    std::copy(tpl, tpl + 24, copy);
    // Rates of 1.0 still count as success but must leave each byte as it was.
    SetDlgUnitRates(1.0, 1.0);
    EXPECT_EQ(ScaleDlgTemplate(copy, sizeof(copy)), 1);
    EXPECT_TRUE(std::equal(tpl, tpl + 24, copy));

    SetDlgUnitRates(1.25, 1.1);
    EXPECT_EQ(ScaleDlgTemplate(copy, sizeof(copy)), 1);
    // The sizes are little-endian words at offsets 14 and 16: 200 * 1.25 = 250 and 100 * 1.1 =
    // 110. Position and the bytes after 18 must not change.
    EXPECT_EQ(copy[14] | copy[15] << 8, 250);
    EXPECT_EQ(copy[16] | copy[17] << 8, 110);
    EXPECT_TRUE(std::equal(tpl, tpl + 14, copy));
    EXPECT_TRUE(std::equal(tpl + 18, tpl + 24, copy + 18));

    // The extended form keeps its size fields further on.
    unsigned char ex[26] = {1, 0, 0xFF, 0xFF};
    // Version 1 and the signature 0xFFFF mark the extended form, whose width is at 22 and height
    // at 24; 26 bytes just reach the end of the height.
    ex[22] = 100;
    ex[24] = 50;
    EXPECT_EQ(ScaleDlgTemplate(ex, sizeof(ex)), 1);
    EXPECT_EQ(ex[22], 125);
    EXPECT_EQ(ex[24], 55);
    // Too short to be a template: untouched.
    unsigned char shortTpl[10] = {};
    EXPECT_EQ(ScaleDlgTemplate(shortTpl, sizeof(shortTpl)), 0);
    SetDlgUnitRates(1.0, 1.0);
}
