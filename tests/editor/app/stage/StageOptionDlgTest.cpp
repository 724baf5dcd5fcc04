/*
 * Checks that a raised undo count is accepted only if memory holds two snapshots for each added
 * step: going from 1 to 9 needs 2 x 8 = 16, and one byte less keeps 1.
 */
#include "editor/app/stage/StageOptionDlg.h"

#include <gtest/gtest.h>

TEST(StageOptions, UndoCountByAvailableMemory)
{
    constexpr std::uint64_t kSnap = 300ull << 20; // a large stage's snapshot, past 32 bits x 2 x 8
    const struct
    {
        const char* lpLabel;
        int nOld, nNew;
        std::uint64_t nAvail;
        int nExpected;
    } rows[] = {
        {"raise with room", 1, 9, kSnap * 16, 9},
        {"raise one short", 1, 9, kSnap * 16 - 1, 1},
        {"raise without room", 1, 9, 1ull << 20, 1},
        {"lower needs nothing", 9, 2, 0, 2},
        {"unchanged", 3, 3, 0, 3},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        EXPECT_EQ(AcceptedUndoCount(r.nOld, r.nNew, kSnap, r.nAvail), r.nExpected);
    }
}
