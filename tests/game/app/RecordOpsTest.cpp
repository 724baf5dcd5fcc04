/*
 * Checks the small rules the game applies to its records: comparisons, target groups, text list
 * layout, gauge thresholds, key help and the caption. Most tests run a table of rows through one
 * function and name the failing row by its trace. Several functions read the global System data,
 * scene manager or file version, so the tests set these first and the fixture puts them back
 * afterwards.
 */
#include "game/app/RecordOps.h"

#include <gtest/gtest.h>

#include "common/DataFile.h"
#include "common/StrUtil.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"
#include "tests/support/TempDir.h"

namespace {

// Restores the System data and the replay state that a test changes.
class RecordOpsTest : public testing::Test
{
protected:
    // Runs after a failed assertion too, so changed globals do not reach the next test.
    void TearDown() override
    {
        g_SystemData.SetDefaults();
        g_SceneManager.m_nTitleCmd = 0;
        g_FileDataVersion = kDataVersion;
    }
};

} // namespace

TEST_F(RecordOpsTest, CompareByOperator)
{
    // Operators 6 and 7 are opposites: the first value is, or is not, a multiple of the second. 9
    // by -3 passes operator 6, 10 by -3 does not. A second value of 0 counts as a multiple, and
    // INT32_MIN by -1 must not reach a plain %, which overflows there. Operators 8 and 255 give 0,
    // even for equal values.
    const struct
    {
        int32_t a, b;
        uint8_t op;
        int nResult;
    } rows[] = {
        {3, 3, 0, 1}, {3, 4, 0, 0}, {3, 4, 1, 1}, {4, 4, 2, 1}, {3, 4, 2, 0}, {4, 4, 3, 1}, {5, 4, 3, 0},
        {5, 4, 4, 1}, {4, 4, 4, 0}, {3, 4, 5, 1}, {4, 4, 5, 0},
        {-10, 5, 6, 1}, {7, 0, 6, 1}, {7, 0, 7, 0}, {7, 2, 7, 1}, {8, 2, 7, 0}, {3, 4, 8, 0}, {3, 3, 255, 0},
        {INT32_MIN, 2, 6, 1}, {INT32_MIN, -1, 6, 1}, {INT32_MIN, -1, 7, 0}, {INT32_MIN, 3, 7, 1},
        {10, -3, 6, 0}, {9, -3, 6, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.a << " op " << int(row.op) << " " << row.b);
        EXPECT_EQ(CompareByOperator(row.a, row.b, row.op), row.nResult);
    }
}

TEST_F(RecordOpsTest, TargetSettingToGroup)
{
    // The own group is 2 for side 0 and 3 for sides 1 and 5. Only setting 9 depends on a replay's
    // version: 777 gives 0 even with flag 0, 778 and 779 give the own group even with flag 1, and
    // from 780 the flag decides. Settings outside 0 to 9 give 0.
    const struct
    {
        const char* lpLabel;
        int bReplay;
        uint32_t nVersion;
        int nSetting, nFlag, nSide, nGroup;
    } rows[] = {
        {"own group, side 0", 0, 890, 0, 0, 0, 2},
        {"own group, side 1", 0, 890, 0, 1, 5, 3},
        {"table 1", 0, 890, 1, 0, 0, 2},
        {"table 3", 0, 890, 3, 1, 1, 6},
        {"table 8", 0, 890, 8, 0, 0, 11},
        {"9 with flag 0: own group", 0, 890, 9, 0, 1, 3},
        {"9 with flag 1: 0", 0, 890, 9, 1, 1, 0},
        {"9, old version outside a replay follows the flag", 0, 700, 9, 0, 0, 2},
        {"replay of 777: 0 whatever the flag", 1, 777, 9, 0, 0, 0},
        {"replay of 778: own group", 1, 778, 9, 1, 0, 2},
        {"replay of 779: own group", 1, 779, 9, 1, 1, 3},
        {"replay of 780: flag 1 gives 0", 1, 780, 9, 1, 1, 0},
        {"replay of 890: flag 0 gives own group", 1, 890, 9, 0, 1, 3},
        {"replay does not touch other settings", 1, 700, 2, 1, 0, 3},
        {"setting below the table", 0, 890, -1, 0, 0, 0},
        {"setting above the table", 0, 890, 10, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        // Title command 4 is what marks a replay; without it the file version must have no effect.
        g_SceneManager.m_nTitleCmd = row.bReplay ? 4 : 0;
        g_FileDataVersion = row.nVersion;
        EXPECT_EQ(TargetSettingToGroup(row.nSetting, row.nFlag, row.nSide), row.nGroup);
    }
}

TEST_F(RecordOpsTest, CountTextListEntries)
{
    cSystemData system;
    // Mode 1 counts its three items that are not 0. Mode 2 has its ranking switched off and gives
    // 0, and so do the indexes just outside either end.
    system.m_vRanking[1].m_vItems = {1, 0, 1, 0, 1};
    system.m_vRanking[2].m_bRanking = 0;
    EXPECT_EQ(CountTextListEntries(system, 0), 5);
    EXPECT_EQ(CountTextListEntries(system, 1), 3);
    EXPECT_EQ(CountTextListEntries(system, 2), 0);
    EXPECT_EQ(CountTextListEntries(system, -1), 0);
    EXPECT_EQ(CountTextListEntries(system, cSystemData::kModeCount), 0);
}

TEST_F(RecordOpsTest, TextListLayout)
{
    g_SystemData.m_vTerms[3] = "ABC";
    g_SystemData.m_vTerms[4] = "はいABC"; // five characters, seven bytes
    g_SystemData.m_vTerms[5] = "100%";
    EXPECT_EQ(TextListWidth(3, 3), 5);
    // The result is the x that centres the list on the first argument, with 8 taken off for each
    // character of the widest line. Terms 3 and 4 are at most 5 wide, and a last argument of 1
    // adds a leading space: 320 - 8 * 6 = 272, against 320 - 8 * 5 = 280 without it.
    EXPECT_EQ(MeasureTextList(320, 3, 2, 1), 272);
    EXPECT_EQ(MeasureTextList(320, 3, 2, 0), 280);
    EXPECT_EQ(MeasureTextList(0, 3, 1, 0), -24);
    EXPECT_EQ(MeasureTextList(320, 3, 0, 1), 312);

    // Lines beyond the terms count as empty and are never read.
    const int nLast = g_SystemData.m_vTerms.Size() - 1;
    g_SystemData.m_vTerms[nLast] = "XY";
    EXPECT_EQ(TextListWidth(nLast, 1000), 2);
    // Lines -5 to 0 are asked for, so only term 0 counts. In the next check, start plus count
    // would overflow 32 bits.
    EXPECT_EQ(TextListWidth(-5, 6), CountTextChars(g_SystemData.m_vTerms[0].c_str()));
    EXPECT_EQ(TextListWidth(INT32_MAX, INT32_MAX), 0);

    const TextListLayout layout = MakeTextListLayout(100, 50, 3, 3, 1);
    EXPECT_EQ(layout.x, 100);
    EXPECT_EQ(layout.y, 50);
    // Five characters and the leading space at 16 each make 96; three lines of 16 make 48.
    EXPECT_EQ(layout.nWidth, 96);
    EXPECT_EQ(layout.nHeight, 48);
    EXPECT_EQ(layout.text, " ABC\n はいABC\n 100%");
    EXPECT_EQ(MakeTextListLayout(100, 50, 3, 0, 1).text, "");
    EXPECT_EQ(MakeTextListLayout(100, 50, 3, 0, 1).nHeight, 0);
}

TEST_F(RecordOpsTest, TestGaugeThreshold)
{
    // At 25 percent, 30 of 120 is exactly on the threshold and passes, 31 does not. With a maximum
    // of 0 only the negative value passes, so testing 0 * 100 <= 25 * 0 would be wrong. INT32_MAX
    // * 100 does not fit 32 bits. A gauge in plain values ignores the maximum.
    cSysEntry& hp = g_SystemData.m_vHud[2];
    hp.m_nBarUnit = cSysEntry::kUnitPercent;
    hp.m_nBarThreshold = 25;
    cSysEntry& sp = g_SystemData.m_vHud[3];
    sp.m_nBarUnit = cSysEntry::kUnitValue;
    sp.m_nBarThreshold = 10;
    const struct
    {
        const char* lpLabel;
        int nGauge;
        int32_t nValue, nMax;
        int nResult;
    } rows[] = {
        {"percent at the threshold", 2, 30, 120, 1},
        {"percent above", 2, 31, 120, 0},
        {"percent, maximum 0, value 0", 2, 0, 0, 0},
        {"percent, maximum 0, value 5", 2, 5, 0, 0},
        {"percent, maximum 0, negative value", 2, -1, 0, 1},
        {"percent, large values", 2, INT32_MAX, INT32_MAX, 0},
        {"value at the threshold", 3, 10, 0, 1},
        {"value above", 3, 11, 100, 0},
        {"gauge outside the settings", 5, 0, 100, 0},
        {"negative gauge", -1, 0, 100, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        EXPECT_EQ(TestGaugeThreshold(row.nGauge, row.nValue, row.nMax), row.nResult);
    }
}

// The key help under a test play's or a direct start's stage names the key that works: the System
// data's own texts while Space opens the stage menu, Escape (which ends both at once) while it does
// not, as in a new project.
TEST_F(RecordOpsTest, StageKeyHelpNamesTheKeyThatWorks)
{
    // Term 27 belongs to a direct start and term 26 to a test play of the whole game; with both
    // flags set, the direct start wins.
    g_SystemData.m_vTerms.At(26) = "スペースキーでタイトルへ戻る";
    g_SystemData.m_vTerms.At(27) = "スペースキーで終了";
    const struct
    {
        const char* lpLabel;
        int bSpacePause, bDirectStart, bTestPlay;
        const char* lpHelp;
    } rows[] = {
        {"a stage's test play, Space pauses", 1, 1, 1, "スペースキーで終了"},
        {"a direct start, Space pauses", 1, 1, 0, "スペースキーで終了"},
        {"the whole game's test play, Space pauses", 1, 0, 1, "スペースキーでタイトルへ戻る"},
        {"a stage's test play, Space does nothing", 0, 1, 1, "Escキーで終了"},
        {"a direct start, Space does nothing", 0, 1, 0, "Escキーで終了"},
        {"the whole game's test play, Space does nothing", 0, 0, 1, "Escキーで終了"},
        {"a play of its own", 1, 0, 0, ""},
        {"a play of its own, Space does nothing", 0, 0, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        g_SystemData.m_bSpacePause = row.bSpacePause;
        EXPECT_STREQ(StageKeyHelp(g_SystemData, row.bDirectStart, row.bTestPlay), row.lpHelp);
    }
    // A new project's System data: Space does nothing.
    EXPECT_STREQ(StageKeyHelp(cSystemData(), 1, 1), "Escキーで終了");
}

// The game's caption is the project's title, or its folder's name while the title is empty.
TEST_F(RecordOpsTest, GameCaptionIsTheTitleOrTheProjectFolder)
{
    cTempDir dir;
    const std::string folder = dir.File("My Game");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // The folder name comes from the current directory, which the whole process shares, so the old
    // one is kept and set again at the end.
    char szPrevious[MAX_PATH] = "";
    ASSERT_GT(GetCurrentDirectoryA(sizeof szPrevious, szPrevious), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    cSystemData system;
    system.m_strTitle.clear();
    EXPECT_EQ(GameCaption(system), "My Game");
    system.m_strTitle = "チョウゲンボウの冒険";
    EXPECT_EQ(GameCaption(system), "チョウゲンボウの冒険");
    SetCurrentDirectoryA(szPrevious);
}
