#include "common/WorkArea.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The game window as it opens: 640 x 480 client, a dialog frame of 3 and a caption of 19 pixels.
constexpr int kW = 646;
constexpr int kH = 505;
constexpr int kCaption = 22;

// A place that no monitor shows.
constexpr POINT kRefused = {-99999, -99999};

} // namespace

// A place remembered from an earlier run holds wherever a work area as it is now shows enough of the
// window's caption bar to take it (32 x 8 pixels of it), moved by the least amount where the window
// sticks out of the work areas; a window across two monitors stays across them. Only a place whose
// caption bar no work area shows is refused, and the window opens at its default place.
TEST(WorkArea, RememberedPlaceHoldsWhereItsCaptionBarCanBeTaken)
{
    const RECT small = {0, 0, 640, 480};
    // 800 x 600 with a task bar of 30 pixels at the bottom.
    const RECT medium = {0, 0, 800, 570};
    const RECT large = {0, 0, 1920, 1040};
    // A second monitor right of the large one, without a task bar.
    const RECT right = {1920, 0, 3840, 1080};
    // A monitor left of the primary one, at negative coordinates.
    const RECT left = {-1280, 0, 0, 1024};
    // A smaller monitor right of a full-height one: below 720 the right one has no screen.
    const RECT low = {1920, 0, 3200, 720};
    const RECT tall = {0, 0, 1920, 1080};
    // A monitor above the primary one.
    const RECT above = {0, -1080, 1920, 0};
    struct Row
    {
        const char* lpLabel;
        std::vector<RECT> works;
        POINT pt;
        POINT expected; // kRefused: the default place
    };
    const Row rows[] = {
        {"640 x 480: wider than the area, at its corner", {small}, {0, 0}, {0, 0}},
        {"640 x 480: wider than the area, past its right edge", {small}, {100, 0}, {0, 0}},
        {"640 x 480: far away", {small}, {5000, 5000}, kRefused},
        {"800 x 600: inside", {medium}, {50, 40}, {50, 40}},
        {"800 x 600: ending on the right edge", {medium}, {800 - kW, 40}, {800 - kW, 40}},
        {"800 x 600: one pixel past the left edge", {medium}, {-1, 40}, {0, 40}},
        {"800 x 600: one pixel past the right edge", {medium}, {800 - kW + 1, 40}, {800 - kW, 40}},
        {"800 x 600: one pixel above the top edge", {medium}, {50, -1}, {50, 0}},
        {"800 x 600: one pixel past the bottom edge", {medium}, {50, 570 - kH + 1}, {50, 570 - kH}},
        {"800 x 600: one pixel past the top-left corner", {medium}, {-1, -1}, {0, 0}},
        {"800 x 600: past the left edge, the caption bar's right part shown", {medium}, {-600, 40}, {0, 40}},
        {"800 x 600: past the bottom, the caption bar shown", {medium}, {100, 300}, {100, 570 - kH}},
        {"800 x 600: the caption bar's top 10 rows above the task bar", {medium}, {100, 560}, {100, 570 - kH}},
        {"800 x 600: the caption bar's top 5 rows above the task bar", {medium}, {100, 565}, kRefused},
        {"800 x 600: the caption bar's bottom 8 rows below the top edge", {medium}, {100, 8 - kCaption}, {100, 0}},
        {"800 x 600: the caption bar's bottom 7 rows below the top edge", {medium}, {100, 7 - kCaption}, kRefused},
        {"800 x 600: 32 pixels of the caption bar at the right edge", {medium}, {768, 40}, {800 - kW, 40}},
        {"800 x 600: 31 pixels of the caption bar at the right edge", {medium}, {769, 40}, kRefused},
        {"800 x 600: 32 pixels of the caption bar at the left edge", {medium}, {32 - kW, 40}, {0, 40}},
        {"800 x 600: 31 pixels of the caption bar at the left edge", {medium}, {31 - kW, 40}, kRefused},
        {"800 x 600: below the screen", {medium}, {100, 700}, kRefused},
        {"800 x 600: top-left corner", {medium}, {-700, -600}, kRefused},
        {"800 x 600: bottom-right corner", {medium}, {790, 560}, kRefused},
        {"1920 x 1080: inside", {large}, {100, 100}, {100, 100}},
        {"1920 x 1080: past the bottom, moved up", {large}, {900, 1000 - kCaption}, {900, 1040 - kH}},
        {"1920 x 1080: (-50, 3000)", {large}, {-50, 3000}, kRefused},
        {"1920 x 1080: far away, as an unplugged monitor leaves it", {large}, {5000, 5000}, kRefused},
        {"1920 x 1080: past the right edge", {large}, {1800, 100}, {1920 - kW, 100}},
        {"1920 x 1080: top-right corner", {large}, {1900, -200}, kRefused},
        {"two monitors: on the second", {large, right}, {2500, 100}, {2500, 100}},
        {"two monitors: across the seam, most on the second", {large, right}, {1700, 100}, {1700, 100}},
        {"two monitors: across the seam, most on the first", {large, right}, {1500, 100}, {1500, 100}},
        {"two monitors: across the seam, past the first's work area", {large, right}, {1500, 900}, {1500, 1040 - kH}},
        {"two monitors: past the second's right edge", {large, right}, {3500, 100}, {3840 - kW, 100}},
        {"two monitors: past the second's bottom, moved up", {large, right}, {2000, 900}, {2000, 1080 - kH}},
        {"two monitors: the caption bar below the first's work area", {large, right}, {100, 1045}, kRefused},
        {"two monitors: the second unplugged", {large}, {2500, 100}, kRefused},
        {"two monitors: the second unplugged, 20 pixels of the bar left", {large}, {1900, 100}, kRefused},
        {"two monitors: the second unplugged, 40 pixels of the bar left", {large}, {1880, 100}, {1920 - kW, 100}},
        {"two monitors one above the other: across the seam", {above, tall}, {300, -200}, {300, -200}},
        {"a monitor at negative coordinates", {left, large}, {-1000, 200}, {-1000, 200}},
        {"a monitor at negative coordinates: across the seam", {left, large}, {-300, 200}, {-300, 200}},
        {"across the seam into the smaller monitor's missing part, moved up", {tall, low}, {1800, 700}, {1800, 720 - kH}},
        {"the smaller monitor's missing part, nearer the seam: moved left", {tall, low}, {1500, 1080 - kH},
         {1920 - kW, 1080 - kH}},
        {"the caption bar in the smaller monitor's missing part", {tall, low}, {2200, 800}, kRefused},
        {"no monitor at all", {}, {100, 100}, kRefused},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        POINT placed = kRefused;
        const bool bKept = PlaceRemembered({r.pt.x, r.pt.y, r.pt.x + kW, r.pt.y + kH}, kCaption, r.works, &placed);
        EXPECT_EQ(bKept, r.expected.x != kRefused.x);
        EXPECT_EQ(placed.x, r.expected.x);
        EXPECT_EQ(placed.y, r.expected.y);
    }
}

TEST(WorkArea, DefaultPlaceIsCentredInsideTheArea)
{
    const struct
    {
        const char* lpLabel;
        RECT work;
        POINT expected;
    } rows[] = {
        {"1024 x 768", {0, 0, 1024, 768}, {(1024 - kW) / 2, (768 - kH) / 2}},
        {"a second monitor", {1920, 40, 3840, 1080}, {1920 + (1920 - kW) / 2, 40 + (1040 - kH) / 2}},
        {"smaller than the window: its top-left corner", {0, 0, 640, 480}, {0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        const POINT pt = CentreInWorkArea(kW, kH, r.work);
        EXPECT_EQ(pt.x, r.expected.x);
        EXPECT_EQ(pt.y, r.expected.y);
    }
}
