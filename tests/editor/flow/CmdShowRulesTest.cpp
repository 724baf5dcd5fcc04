/*
 * Checks the rules that give new commands their start values and decide which controls of the
 * effect, picture and screen colour dialogs can be used. The functions take plain selections and
 * flags, and the enable rules return a struct of answers, so their tests are tables of inputs
 * beside the expected answers and need no window. The last test checks that each kind from 26 to
 * 36 leads to a dialog.
 */
#include "editor/flow/CmdShowRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/flow/DlgCmdSelect.h"
#include "project/Cmd.h"

namespace {

TEST(CmdShowRules, EntriesOfNewCommandsAndPreviewsStayInsideTheirTable)
{
    // A table of entry 0 alone (a fresh project) has no entry 1 to name.
    EXPECT_EQ(0, NewCmdEntry(0));
    EXPECT_EQ(0, NewCmdEntry(1));
    // The argument is the table's size: entry 1 is chosen as soon as it exists, which takes a size
    // of 2.
    EXPECT_EQ(1, NewCmdEntry(2));
    struct Case
    {
        int nValue, nSize, nPlayed;
    };
    // Only 1 to size - 1 are playable. Entry 0, a negative entry and one equal to the size come
    // back as 0, so 5 of 5 gives 0 and 4 of 5 gives 4.
    for (const Case& c : std::vector<Case>{{0, 5, 0}, {1, 5, 1}, {4, 5, 4}, {5, 5, 0}, {-1, 5, 0}, {1, 1, 0}})
        EXPECT_EQ(c.nPlayed, PlayableEntry(c.nValue, c.nSize)) << c.nValue << " of " << c.nSize;
    EXPECT_EQ(1, ParallelFromPause(0));
    EXPECT_EQ(0, ParallelFromPause(1));
}

TEST(CmdShowRules, ANewCommandGetsTimeZeroParallelAndItsValuesInsideItsVector)
{
    cEdCmd cmd;
    cmd.m_sTime = 7;
    cmd.m_bParallel = 0;
    cmd.m_vParams.assign({9, 9});
    // Three values meet a vector of two: 1 and 2 replace the 9s and the 3 is dropped.
    StartNewCmd(cmd, {1, 2, 3});
    EXPECT_EQ(0, cmd.m_sTime);
    EXPECT_EQ(1, cmd.m_bParallel);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end()));
}

TEST(CmdShowRules, EffectEnablesFollowTheEffectAndThePosition)
{
    struct Case
    {
        int nEffect, nPos;
        // Coordinates need both an effect and position 3 or 4; effect 0 switches all three off,
        // even at position 4.
        bool bPosition, bCoords, bDisplay;
    };
    for (const Case& c : std::vector<Case>{{0, 4, false, false, false},
                                           {1, 0, true, false, true},
                                           {1, 2, true, false, true},
                                           {1, 3, true, true, true},
                                           {3, 4, true, true, true},
                                           // A stored entry the list lacks shows no selection (-1).
                                           {-1, 0, true, false, true}}) {
        const EffectEnables e = EffectCtrlEnables(c.nEffect, c.nPos);
        EXPECT_EQ(c.bPosition, e.bPosition) << c.nEffect << "/" << c.nPos;
        EXPECT_EQ(c.bCoords, e.bCoords) << c.nEffect << "/" << c.nPos;
        EXPECT_EQ(c.bDisplay, e.bDisplay) << c.nEffect << "/" << c.nPos;
    }
}

TEST(CmdShowRules, PictureTimeKindsForceThePauseAndTheFlashForcesTime1)
{
    struct Case
    {
        int nPicture, nPos, nTime;
        bool bFlash, bHasId;
        // expected
        bool bPosition, bCoords, bDisplay, bFollow, bFlashOn, bPause, bTime, bId;
        // For the pause tick, -1 means leave it as it is, 0 untick and 1 tick. A forced time of 0
        // means none.
        int nPauseTick, nForcedTime;
    };
    const std::vector<Case> cases = {
        // Until the advance key: the pause is ticked and locked.
        {1, 0, 0, false, false, true, false, true, false, false, false, false, false, 1, 0},
        // Until the stage ends: unticked and locked; following the screen is offered.
        {1, 4, 1, false, false, true, true, true, true, false, false, false, false, 0, 0},
        // By time: everything of the group is usable; the flash shows time 1, locked.
        {1, 3, 2, false, true, true, true, true, true, true, true, true, true, -1, 0},
        {1, 0, 2, true, false, true, false, true, true, true, true, false, false, -1, 1},
        // Removing pictures: only the ID row follows its box.
        {0, 4, 2, true, true, false, false, false, false, false, false, false, true, -1, 0},
        {0, 0, 0, false, false, false, false, false, false, false, false, false, false, -1, 0},
    };
    for (const Case& c : cases) {
        const PictureEnables e = PictureCtrlEnables(c.nPicture, c.nPos, c.nTime, c.bFlash, c.bHasId);
        // Both lists must keep the same order, as one comparison covers all ten answers; the flags
        // become 0 or 1 beside the two numbers.
        const std::vector<int> got = {e.bPosition, e.bCoords, e.bDisplay, e.bFollow, e.bFlash,
                                      e.bPause,    e.bTime,   e.bId,      e.nPauseTick, e.nForcedTime};
        const std::vector<int> want = {c.bPosition, c.bCoords, c.bDisplay, c.bFollow, c.bFlashOn,
                                       c.bPause,    c.bTime,   c.bId,      c.nPauseTick, c.nForcedTime};
        EXPECT_EQ(want, got) << c.nPicture << "/" << c.nPos << "/" << c.nTime << "/" << c.bFlash << "/" << c.bHasId;
    }
}

TEST(CmdShowRules, RestoringTheColoursLocksTheSlidersAndClearsTheFlash)
{
    struct Case
    {
        // Restoring wins over the flash: the count is offered only with the flash on and no
        // restore, and the untick is asked for even if the flash is already off.
        bool bRestore, bFlash;
        bool bSliders, bFlashOn, bUntick, bCount;
    };
    for (const Case& c : std::vector<Case>{{true, true, false, false, true, false},
                                           {true, false, false, false, true, false},
                                           {false, true, true, true, false, true},
                                           {false, false, true, true, false, false}}) {
        const ScreenColorEnables e = ScreenColorCtrlEnables(c.bRestore, c.bFlash);
        EXPECT_EQ((std::vector<bool>{c.bSliders, c.bFlashOn, c.bUntick, c.bCount}),
                  (std::vector<bool>{e.bSliders, e.bFlash, e.bUntickFlash, e.bFlashCount}))
            << c.bRestore << "/" << c.bFlash;
    }
}

TEST(CmdShowRules, KindsTwentySixToThirtySixHaveTheirDialogs)
{
    for (int k = 26; k <= 36; ++k)
        EXPECT_NE(nullptr, FindCmdDlgFactory(CmdKindDlgNumber(k))) << k;
}

} // namespace
