#include "editor/controls/ComboLines.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/Vector.h"
#include "project/Block.h"
#include "project/VarName.h"
#include "tests/support/TempDir.h"

TEST(ComboLines, ThousandVariableNamesGiveNineHundredNinetyNineNumberedLines)
{
    cVector<cVarName> names;
    names.resize(kGValCount);
    names.At(1).m_Name = "コイン";
    names.At(999).m_Name = "last";
    // names.At(2) keeps its empty name.
    cVector<std::string> lines;
    FillComboFromTable(lines, names);
    ASSERT_EQ(lines.Size(), 999);
    EXPECT_EQ(lines.At(0), "001 コイン");
    EXPECT_EQ(lines.At(1), "002 ");
    EXPECT_EQ(lines.At(98), "099 ");
    EXPECT_EQ(lines.At(998), "999 last");
}

TEST(ComboLines, EmptyTablesGiveNoLinesAndOtherEntryKindsHaveTheirNames)
{
    std::vector<std::string> lines = {"stale"};
    FillComboFromTable(lines, std::vector<std::string>());
    EXPECT_TRUE(lines.empty());
    lines = {"stale"};
    FillComboFromTable(lines, std::vector<std::string>{"default"});
    EXPECT_TRUE(lines.empty());
    // A palette list of block records.
    cVector<cEdBlock> blocks;
    blocks.resize(3);
    blocks.At(1).m_strName = "レンガ";
    blocks.At(2).m_strName = "床";
    FillComboFromTable(lines, blocks);
    EXPECT_EQ(lines, (std::vector<std::string>{"001 レンガ", "002 床"}));
    // The number field grows past three digits instead of cutting.
    EXPECT_EQ(ComboLine(1234, "x"), "1234 x");
}

TEST(ComboLines, AMissingComboIdIsReportedAndFillsNothing)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("Report.txt").c_str()));
    cCtrlVector<cCtrlCombo<int>> combos(1);
    combos.At(0).Init(nullptr, 5);
    std::vector<std::string> lines = {"kept"};
    SetCtrlTextById(combos, 6, lines, std::vector<std::string>{"", "a", "b"});
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    std::ifstream log(dir.File("Report.txt"));
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("【6】"), std::string::npos);
}
