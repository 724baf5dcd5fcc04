#include "project/LoadFailure.h"

#include <gtest/gtest.h>

#include "common/DataFile.h"
#include "common/HeldFiles.h"
#include "common/Log.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

const char kFailed[] = "data\\System.dat の読み込みに失敗しました！";
const char kTooNew[] = "\n実行ファイル(.exe)より上位のバージョンのファイルは使用できません。";
const char kMissing[] = "\nファイルが見つかりません。";
const char kCopyHint[] = "「default」フォルダから「data」フォルダへ同名のファイルをコピーして下さい。";
const char kDamaged[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";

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

// The text says what is wrong with the file, in both programs; only the editor advises, and only a
// copy that exists.
TEST_F(LoadFailureTest, TextSaysWhatIsWrongWithTheFile)
{
    struct Row
    {
        const char* lpLabel;
        LoadFailureTexts texts;
        int bTooNew;
        bool bFile;     // data\System.dat is there
        bool bTemplate; // default\System.dat is there
        std::string expected;
        LoadFailureKind kind;
    };
    const Row rows[] = {
        {"editor, missing, template there", LoadFailureTexts::Editor, 0, false, true,
         std::string(kFailed) + kMissing + kCopyHint, LoadFailureKind::Missing},
        {"editor, missing, no template", LoadFailureTexts::Editor, 0, false, false, std::string(kFailed) + kMissing,
         LoadFailureKind::Missing},
        {"editor, damaged", LoadFailureTexts::Editor, 0, true, true, std::string(kFailed) + kDamaged,
         LoadFailureKind::Damaged},
        {"editor, too new", LoadFailureTexts::Editor, 1, true, true, std::string(kFailed) + kTooNew,
         LoadFailureKind::TooNew},
        {"game, missing", LoadFailureTexts::Game, 0, false, true, std::string(kFailed) + kMissing,
         LoadFailureKind::Missing},
        {"game, damaged", LoadFailureTexts::Game, 0, true, true, std::string(kFailed) + kDamaged,
         LoadFailureKind::Damaged},
        {"game, too new", LoadFailureTexts::Game, 1, true, true, std::string(kFailed) + kTooNew,
         LoadFailureKind::TooNew},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cScopedCurrentDir dir;
        CreateDirectoryA("data", nullptr);
        CreateDirectoryA("default", nullptr);
        if (row.bFile) {
            ASSERT_TRUE(WriteFileBytes("data\\System.dat", "\x01"));
        }
        if (row.bTemplate) {
            ASSERT_TRUE(WriteFileBytes("default\\System.dat", "\x01"));
        }
        SetLoadFailureTexts(row.texts);
        g_TooNewFlag = row.bTooNew;
        ClearLastLoadFailure();
        cBoxRecorder boxes;
        ReportLoadFailure("data\\System.dat");
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(row.expected, boxes.Last().text);
        EXPECT_EQ(row.kind, LastLoadFailure());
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

// The question before a file changed on disk is written over names the file, defaults to いいえ and
// is logged with its answer; a write the maker kept that way is no failure to report.
TEST_F(LoadFailureTest, TheQuestionBeforeWritingOverAChangedFileNamesItAndAKeptFileIsNoFailure)
{
    cScopedCurrentDir dir;
    ASSERT_EQ(1, CreateReportLog("Report_Test.txt"));
    const char kQuestion[] =
        "data\\CommonPalette.cpltk は、このエディターが読み込んだ後か保存した後に、ほかのエディターかプログラムで"
        "書き換えられています。\nこのエディターでの変更で上書きしますか？\n（「いいえ」のときは書き換えられたファイルを"
        "そのまま残します。このエディターでの変更は保存されずに残ります）";
    for (const int nAnswer : {IDYES, IDNO}) {
        cBoxRecorder boxes(nAnswer);
        EXPECT_EQ(AskWriteOverChangedFile("data\\CommonPalette.cpltk"), nAnswer == IDYES);
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_EQ(boxes.Last().text, kQuestion);
        EXPECT_EQ(boxes.Last().caption, "上書きの確認");
        EXPECT_EQ(boxes.Last().uType, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
        EXPECT_EQ(cBoxRecorder::SafeAnswer(boxes.Last().uType), IDNO);
    }
    EXPECT_NE(std::string::npos, ReadFileBytes("Report_Test.txt").find("→ はい"));
    EXPECT_NE(std::string::npos, ReadFileBytes("Report_Test.txt").find("→ いいえ"));

    // Held, changed by another program, kept at the question: its failed save reports nothing.
    CreateDirectoryA("data", nullptr);
    ASSERT_TRUE(WriteFileBytes("data\\System.dat", "read"));
    NoteHeldFile("data\\System.dat", "values");
    ASSERT_TRUE(WriteFileBytes("data\\System.dat", "written by another program"));
    const ChangedFileQuestion previous = SetChangedFileQuestion(&AskWriteOverChangedFile);
    cBoxRecorder boxes(IDNO);
    EXPECT_FALSE(HeldFileMayBeReplaced("data\\System.dat"));
    ReportSaveFailure("data\\System.dat");
    EXPECT_EQ(1u, boxes.Count()) << boxes.Last().text;
    SetChangedFileQuestion(previous);
    ForgetHeldFiles();
}
