#include "project/LoadFailure.h"

#include <gtest/gtest.h>

#include "common/DataFile.h"
#include "common/Log.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

const char kFailed[] = "data\\System.dat の読み込みに失敗しました！";
const char kTooNew[] = "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";
const char kCopyHint[] = "\nこのファイルが存在しない場合は「default」フォルダから「data」フォルダへ"
                         "同名のファイルをコピーして下さい。";

class LoadFailureTest : public ::testing::Test
{
protected:
    ~LoadFailureTest() override
    {
        SetLoadFailureTexts(LoadFailureTexts::Editor);
        g_TooNewFlag = 0;
    }
};

} // namespace

TEST_F(LoadFailureTest, TextDependsOnProgramAndVersion)
{
    struct Row
    {
        const char* lpLabel;
        LoadFailureTexts texts;
        int bTooNew;
        std::string expected;
    };
    const Row rows[] = {
        {"editor, missing", LoadFailureTexts::Editor, 0, std::string(kFailed) + kCopyHint},
        {"game, missing", LoadFailureTexts::Game, 0, kFailed},
        {"editor, too new", LoadFailureTexts::Editor, 1, std::string(kFailed) + kTooNew},
        {"game, too new", LoadFailureTexts::Game, 1, std::string(kFailed) + kTooNew},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        SetLoadFailureTexts(row.texts);
        g_TooNewFlag = row.bTooNew;
        cBoxRecorder boxes;
        ReportLoadFailure("data\\System.dat");
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(row.expected, boxes.Last().text);
    }
}

// The report goes to the log when there is one, and the box is shown once either way.
TEST_F(LoadFailureTest, ShownOnceWithOrWithoutReportLog)
{
    cScopedCurrentDir dir;
    {
        cBoxRecorder boxes;
        ReportLoadFailure("data\\System.dat");
        EXPECT_EQ(1u, boxes.Count());
    }
    ASSERT_EQ(1, CreateReportLog("Report_Test.txt"));
    cBoxRecorder boxes;
    ReportLoadFailure("data\\System.dat");
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, ReadFileBytes("Report_Test.txt").find(kFailed));
}
