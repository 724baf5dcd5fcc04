/*
 * Checks where the character group dialog goes: each row feeds a stored placement, a main window
 * rectangle and the work area to CharaGroupDlgPlace and compares the returned corner.
 */
#include "editor/chara/CharaGroupDlg.h"

#include <gtest/gtest.h>

#include "project/WndPlacement.h"

namespace {

TEST(CharaGroupDlg, OpensAboveTheMainWindowOrBelowItNeverOnItsCaption)
{
    const RECT work = {0, 0, 1280, 1024};
    // Unstored rows expect left + 8 and top - 80, so a top of 200 gives 120 and 80 gives 0; tops
    // of 0 and -10 give bottom + 8 instead.
    const struct
    {
        const char* lpLabel;
        bool bStored;
        RECT rcMain;
        POINT expected;
    } rows[] = {
        {"room above", false, {100, 200, 900, 800}, {108, 120}},
        {"just room above", false, {100, 80, 900, 800}, {108, 0}},
        {"main at the top", false, {0, 0, 1280, 700}, {8, 708}},
        {"main partly above the area", false, {50, -10, 700, 500}, {58, 508}},
        {"stored place", true, {0, 0, 1280, 700}, {300, 40}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        cWndPlacementRec place;
        // Every row carries 300, 40, so the flag alone decides whether they count.
        place.m_bValid = r.bStored ? 1 : 0;
        place.m_nX = 300;
        place.m_nY = 40;
        const POINT pt = CharaGroupDlgPlace(place, r.rcMain, work);
        EXPECT_EQ(r.expected.x, pt.x);
        EXPECT_EQ(r.expected.y, pt.y);
    }
}

} // namespace
