#include "editor/app/SheetRate.h"

#include <gtest/gtest.h>

TEST(SheetRate, RatesFromTheSheetClientSize)
{
    struct Row
    {
        int w, h;
        double x, y;
    };
    // The reference size needs no scaling; a missing size leaves its rate alone.
    const Row rows[] = {
        {393, 235, 1.0, 1.0},
        {786, 470, 0.5, 0.5},
        {0, 235, 1.0, 1.0},
        {393, -1, 1.0, 1.0},
        {262, 188, 1.5, 1.25},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
        double x = 0, y = 0;
        SheetRateFromClient(row.w, row.h, &x, &y);
        EXPECT_DOUBLE_EQ(x, row.x);
        EXPECT_DOUBLE_EQ(y, row.y);
    }
}
