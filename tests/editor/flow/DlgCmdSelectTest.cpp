/*
 * Checks the tables that lead from a command kind to its button and dialog, and the fitting of a
 * command's parameters to its kind. The fitting looks at the command's set as well, since the two
 * sets number their kinds differently. Kinds outside the tables give 0 or an empty vector.
 */
#include "editor/flow/DlgCmdSelect.h"

#include <gtest/gtest.h>

#include <vector>

#include "project/Cmd.h"
#include "project/CmdTables.h"

namespace {

TEST(CmdSelectTable, ButtonsSkip1299AndKindsSevenAndEightShareTheirClass)
{
    EXPECT_EQ(0, CmdKindButtonId(0));
    EXPECT_EQ(1267, CmdKindButtonId(1));
    EXPECT_EQ(1298, CmdKindButtonId(32));
    // The number is 1266 plus the kind up to 32 and 1267 plus the kind from 33, which steps over
    // 1299.
    EXPECT_EQ(1300, CmdKindButtonId(33));
    EXPECT_EQ(1312, CmdKindButtonId(45));
    EXPECT_EQ(0, CmdKindButtonId(46));
    EXPECT_EQ(263, CmdKindDlgNumber(9));
    EXPECT_EQ(243, CmdKindDlgNumber(10));
    EXPECT_EQ(280, CmdKindDlgNumber(39));
    EXPECT_EQ(0, CmdKindDlgNumber(40));
    // One dialog class for kinds 7 and 8 on two resources.
    EXPECT_EQ(262, CmdKindDlgNumber(7));
    EXPECT_EQ(273, CmdKindDlgNumber(8));
    EXPECT_NE(nullptr, FindCmdDlgFactory(263));
    EXPECT_NE(nullptr, FindCmdDlgFactory(243));
    EXPECT_EQ(nullptr, FindCmdDlgFactory(205));
}

TEST(CmdSelectTable, TheParameterVectorTakesTheCountOfTheKindInTheTableOfItsSet)
{
    struct Row
    {
        int nSet;
        int nKind;
        int nStored;
        std::size_t nFitted;
    };
    const Row rows[] = {
        {0, 10, 7, 5},  // surplus removed
        {0, 10, 2, 5},  // missing ones appended as 0
        {0, 9, 0, 1},
        {0, 1, 3, 0},   // a kind without parameters
        {1, 1, 0, 2},   // item "フローの変更"
        {1, 20, 4, 1},  // item sound: character kind 35's count
        {0, 45, 3, 0},  // outside the table
        {1, 30, 3, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.nSet << "/" << r.nKind);
        cEdCmd cmd;
        cmd.m_bySet = static_cast<int8_t>(r.nSet);
        cmd.m_byKind = static_cast<int8_t>(r.nKind);
        // Filled with 9 so that kept values differ from the zeros appended.
        cmd.m_vParams.assign(static_cast<std::size_t>(r.nStored), 9);
        FitCmdParams(cmd);
        // Ends the test on a wrong size, because the loop below indexes up to it.
        ASSERT_EQ(r.nFitted, cmd.m_vParams.size());
        for (std::size_t i = 0; i < r.nFitted; ++i)
            EXPECT_EQ(i < static_cast<std::size_t>(r.nStored) ? 9 : 0, cmd.m_vParams[i]);
    }
}

} // namespace
