// The lines of the item window's effect command list: the line is emptied first, kinds 1 to 24 read
// as the item set's formatters write them, kind 0 and kinds past the set give an empty line.
#include <gtest/gtest.h>

#include "editor/chara/ItemDataWnd.h"
#include "editor/flow/CmdLineText.h"
#include "project/Cmd.h"

namespace {

TEST(ItemCmdLineTest, LinesByKindAndEmptyOutsideTheSet)
{
    for (int nKind = -1; nKind <= kItemCmdKindCount + 1; ++nKind) {
        SCOPED_TRACE(nKind);
        cEdCmd cmd;
        cmd.m_bySet = 1;
        cmd.m_byKind = static_cast<int8_t>(nKind);
        cmd.m_vParams.resize(8, 1);
        cString line;
        line = "left over";
        ItemCmdListLine(&line, 0, &cmd);
        std::string expected;
        if (nKind >= 1 && nKind < kItemCmdKindCount)
            FormatCmdLine(expected, cmd);
        EXPECT_EQ(expected, static_cast<const std::string&>(line));
        if (nKind >= 1 && nKind < kItemCmdKindCount) {
            EXPECT_FALSE(line.empty());
        }
    }
    // No line to write: nothing happens.
    cEdCmd cmd;
    ItemCmdListLine(nullptr, 0, &cmd);
}

} // namespace
