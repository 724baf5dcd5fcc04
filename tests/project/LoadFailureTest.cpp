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

// A failed save is told by the system's own reason for it: the error a write got, as the system
// gives it (a real write on a full device gives the disk-full reason), or read-only while the file
// is marked so; the question before the end names the file and reason and stays by default.
TEST_F(LoadFailureTest, AFailedSaveIsToldByTheReasonItsWriteGot)
{
    const struct
    {
        DWORD nError;
        const char* lpReason;
    } reasons[] = {
        {ERROR_FILE_READ_ONLY, "ファイルが読み取り専用です"},
        {ERROR_DISK_FULL, "ディスクの空き容量が足りません"},
        {ERROR_HANDLE_DISK_FULL, "ディスクの空き容量が足りません"},
        {ERROR_ACCESS_DENIED, "ファイルに書き込めません"},
        {ERROR_WRITE_FAULT, "ファイルに書き込めません"},
        {0, "ファイルに書き込めません"},
    };
    for (const auto& row : reasons)
        EXPECT_EQ(WriteErrorReason(row.nError), row.lpReason) << row.nError;

    // The system's answer to a write that finds no room: the device that is always full.
    HANDLE hFull = CreateFileA("Z:\\dev\\full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hFull, INVALID_HANDLE_VALUE);
    DWORD nWritten = 0;
    const BOOL bWritten = WriteFile(hFull, "x", 1, &nWritten, nullptr);
    const DWORD nFullError = GetLastError();
    CloseHandle(hFull);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(WriteErrorReason(nFullError), "ディスクの空き容量が足りません") << nFullError;

    cScopedCurrentDir dir;
    ASSERT_EQ(1, CreateReportLog("Report_Test.txt"));
    const std::string path = "data.bin";
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    static DWORD s_nError;
    const WriteStepHook previous = SetWriteStepHook([](WriteStep step, const char*) {
        if (step != WriteStep::BlockWritten)
            return true;
        SetLastError(s_nError);
        return false;
    });
    for (DWORD nError : {static_cast<DWORD>(ERROR_DISK_FULL), static_cast<DWORD>(ERROR_ACCESS_DENIED)}) {
        s_nError = nError;
        EXPECT_EQ(WriteFileReplacing(path.c_str(), "new", 3), 0);
        EXPECT_EQ(SaveFailureReason(path.c_str()), WriteErrorReason(nError));
    }
    SetWriteStepHook(previous);
    EXPECT_EQ(SaveFailureText(path.c_str()), "data.bin の保存に失敗しました！\nファイルに書き込めません。");
    // Marked read-only since: that is the reason now.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SaveFailureReason(path.c_str()), "ファイルが読み取り専用です");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(WriteFileReplacing(path.c_str(), "new", 3), 1);
    EXPECT_EQ(SaveFailureReason(path.c_str()), "ファイルに書き込めません");

    cBoxRecorder boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(AskToEndWithoutSaving(path.c_str(), nullptr));
    boxes.Answer(IDYES);
    EXPECT_TRUE(AskToEndWithoutSaving(path.c_str(), nullptr));
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Last().text, "data.bin の保存に失敗しました！\nファイルに書き込めません。\n変更を破棄して終了しますか？");
    EXPECT_EQ(boxes.Last().caption, "保存確認");
    EXPECT_EQ(boxes.Last().uType & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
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
        EXPECT_EQ(boxes.Last().uType,
                  static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SYSTEMMODAL | MB_SETFOREGROUND));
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
