#include "project/StageLoad.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"
#include "tests/support/BoxRecorder.h"

namespace {

TEST(StrMid, Cases)
{
    struct Row
    {
        const char* lpText;
        int nStart;
        int nCount;
        const char* lpExpected;
    } rows[] = {
        {"abcdef", 2, -1, "cdef"}, {"abcdef", -1, 3, "ab"}, {"abc", 5, 1, ""},   {"abc", 0, 0, ""},
        {"abcdef", 1, 2, "bc"},    {"abcdef", 4, 10, "ef"}, {"abc", -5, 3, ""},  {"abc", 3, -1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.lpText) + " " + std::to_string(row.nStart) + " " + std::to_string(row.nCount));
        EXPECT_EQ(StrMid(row.lpText, row.nStart, row.nCount), row.lpExpected);
    }
}

class StageLoadTest : public PaletteTest
{
protected:
    StageLoadTest()
    {
        CreateDirectoryA("data", nullptr);
        CreateDirectoryA("data\\stgk", nullptr);
        CreateDirectoryA("data\\work", nullptr);
        SetStageLoadProgram(StageLoadProgram::Editor);
    }
    ~StageLoadTest() override { SetStageLoadProgram(StageLoadProgram::Editor); }

    // The bytes of a stage file holding a stage of that name, with a player unless bNoPlayer.
    static std::string StageFile(const char* lpName, bool bNoPlayer = false, uint32_t nVersion = kDataVersion)
    {
        cStage stage;
        stage.m_strName = lpName;
        if (!bNoPlayer) {
            cEdChara player = Named<cEdChara>("hero", 2);
            player.m_byOperation = cEdChara::kOperationPlayer;
            stage.m_vCharaGrid[33] = player;
        }
        cScopedDataVersion version(nVersion);
        return SaveRecordToBytes(stage);
    }

    cScopedCurrentDir m_Dir;
};

TEST_F(StageLoadTest, PicksTheNewestNumberedFile)
{
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_889", StageFile("old", false, 889)));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_890", StageFile("new")));
    cBoxRecorder boxes;
    for (const char* lpPath : {"data\\stgk\\A", "data\\stgk\\A.stgk"}) {
        SCOPED_TRACE(lpPath);
        g_Stage = cStage();
        ASSERT_EQ(LoadStageThreaded(lpPath, true), 1);
        EXPECT_EQ(g_Stage.m_strName, "new");
        EXPECT_EQ(g_Stage.m_strLoadPath, "data\\stgk\\A.stgk_890");
        EXPECT_TRUE(g_Stage.HasPlayer());
    }
    EXPECT_EQ(boxes.Count(), 0u);
    // A stage without any numbered file is told, in both programs, named as its file is named on the
    // disk (with the version the programs write), whether the name came with its extension or not.
    for (StageLoadProgram program : {StageLoadProgram::Editor, StageLoadProgram::Game}) {
        for (const char* lpPath : {"data\\stgk\\B.stgk", "data\\stgk\\B"}) {
            SCOPED_TRACE(lpPath);
            SetStageLoadProgram(program);
            EXPECT_EQ(LoadStageThreaded(lpPath, true), 0);
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Last().text,
                      "ステージファイル data\\stgk\\B.stgk_890 の読み込みに失敗しました！\nファイルが見つかりません。");
            boxes.Clear();
        }
    }
}

TEST_F(StageLoadTest, EditorRestoresADamagedFileFromItsCopy)
{
    const std::string good = StageFile("backup");
    const std::string damaged = StageFile("damaged");
    const char* lpPath = "data\\stgk\\A.stgk_890";
    // Cut short, or a header that is no data file's (random bytes are damage, not a newer version).
    for (const std::string& bytes : {damaged.substr(0, damaged.size() - 100), std::string("\xA7\x3C\x91\xE2garbage!")}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(WriteFileBytes(lpPath, bytes));
        ASSERT_TRUE(WriteFileBytes("data\\work\\A.stgk_890", good));
        cBoxRecorder boxes;
        g_Stage = cStage();
        ASSERT_EQ(LoadStageThreaded(lpPath, false), 1);
        EXPECT_EQ(g_Stage.m_strName, "backup");
        EXPECT_EQ(ReadFileBytes(lpPath), good);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().caption, "ファイルの復旧");
        EXPECT_EQ(boxes.Last().text,
                  "破損ファイル data\\stgk\\A.stgk_890 を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…");
        // A copy of the safety copy took the file's place; the safety copy itself stays.
        EXPECT_EQ(ReadFileBytes("data\\work\\A.stgk_890"), good);
    }

    // A safety copy that is not whole itself (cut by a save killed while it copied) is not put in
    // place: the damaged file stays, and its load tells what is wrong with it.
    const std::string cut = damaged.substr(0, damaged.size() - 100);
    ASSERT_TRUE(WriteFileBytes(lpPath, cut));
    ASSERT_TRUE(WriteFileBytes("data\\work\\A.stgk_890", good.substr(0, good.size() / 2)));
    cBoxRecorder boxes;
    EXPECT_EQ(LoadStageThreaded(lpPath, false), 0);
    EXPECT_EQ(ReadFileBytes(lpPath), cut);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_NE(boxes.Last().text.find("の読み込みに失敗しました！"), std::string::npos) << boxes.Last().text;
}

// A damaged file without a safety copy is told once: by the load's failure when it does not load,
// by "could not be repaired" when it does. Nothing is deleted.
TEST_F(StageLoadTest, EditorWithoutACopyTellsOnceAndDeletesNothing)
{
    const std::string whole = StageFile("damaged");
    const char* lpPath = "data\\stgk\\A.stgk_890";
    // The file that "the path without its first two characters" would name.
    CreateDirectoryA("ta", nullptr);
    CreateDirectoryA("ta\\stgk", nullptr);
    ASSERT_TRUE(WriteFileBytes("ta\\stgk\\A.stgk_890", "other"));
    struct Row
    {
        const char* lpLabel;
        std::string bytes;
        int nLoaded;
        std::string box;
    };
    std::string unmarked = whole;
    unmarked.back() = static_cast<char>(unmarked.back() ^ 0x55);
    const Row rows[] = {
        {"cut", whole.substr(0, 300), 0,
         "ステージファイル data\\stgk\\A.stgk_890 の読み込みに失敗しました！"
         "\nファイルが壊れています（途中で切れているか、読めない値があります）。"},
        {"its end mark changed", unmarked, 1, "破損ファイル data\\stgk\\A.stgk_890 を復旧できませんでした！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        ASSERT_TRUE(WriteFileBytes(lpPath, row.bytes));
        cBoxRecorder boxes;
        EXPECT_EQ(LoadStageThreaded(lpPath, false), row.nLoaded);
        EXPECT_EQ(ReadFileBytes(lpPath), row.bytes);
        EXPECT_EQ(ReadFileBytes("ta\\stgk\\A.stgk_890"), "other");
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, row.box);
    }
}

TEST_F(StageLoadTest, OldFilesNeedNoEndMark)
{
    const std::string file = StageFile("old", false, 173);
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_173", file.substr(0, file.size() - 4)));
    cBoxRecorder boxes;
    EXPECT_EQ(StageFileIsWhole("data\\stgk\\A.stgk_173"), 1);
    ASSERT_EQ(LoadStageThreaded("data\\stgk\\A.stgk_173", false), 1);
    EXPECT_EQ(g_Stage.m_strName, "old");
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(StageLoadTest, GameRefusesDamagedStagesAndStagesWithoutPlayer)
{
    SetStageLoadProgram(StageLoadProgram::Game);
    const std::string file = StageFile("s");
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\D.stgk_890", file.substr(0, file.size() - 1)));
    ASSERT_TRUE(WriteFileBytes("data\\work\\D.stgk_890", file));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\N.stgk_890", StageFile("no player", true)));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\P.stgk_890", StageFile("play")));
    cBoxRecorder boxes;
    EXPECT_EQ(LoadStageThreaded("data\\stgk\\D", true), 0);
    EXPECT_EQ(boxes.Last().text, "ステージファイル data\\stgk\\D.stgk_890 が破損しています！");
    // Nothing is repaired by the game.
    EXPECT_EQ(ReadFileBytes("data\\stgk\\D.stgk_890").size(), file.size() - 1);
    // Random bytes in place of the header are damage too, told once.
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\D.stgk_890", "\xA7\x3C\x91\xE2garbage!"));
    boxes.Clear();
    EXPECT_EQ(LoadStageThreaded("data\\stgk\\D", true), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "ステージファイル data\\stgk\\D.stgk_890 が破損しています！");
    boxes.Clear();
    EXPECT_EQ(LoadStageThreaded("data\\stgk\\N", true), 0);
    EXPECT_EQ(boxes.Last().text, "主人公が配置されていないのでプレイできません！");
    EXPECT_EQ(boxes.Count(), 1u);

    cStage replay;
    ASSERT_EQ(LoadStageThreaded("data\\stgk\\P", true, &replay), 1);
    EXPECT_EQ(replay.m_strName, "play");
    EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(StageLoadTest, QuitDuringALoadReachesTheCallersLoop)
{
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_890", StageFile("a")));
    PostQuitMessage(7);
    cBoxRecorder boxes;
    LoadStageThreaded("data\\stgk\\A", true);
    // Whether the load saw it or ended first, the quit is still in the queue.
    MSG msg;
    bool bQuit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            bQuit = true;
            EXPECT_EQ(msg.wParam, 7u);
        }
    }
    EXPECT_TRUE(bQuit);
    EXPECT_FALSE(g_WorkerThread.Thread().IsRunning());
}

}

// Stages of one file name in two folders have safety copies of their own: a damaged (or missing)
// stage is taken back from its own copy, never from the other stage's. The stage folder's stages
// keep the name older editors gave every copy (data\work\<file name>), and a copy an older editor
// left under that name still serves a stage of another folder where no stage of the stage folder
// owns the name.
TEST_F(StageLoadTest, StagesOfOneNameInTwoFoldersKeepTheirOwnCopies)
{
    CreateDirectoryA("data\\other", nullptr);
    const std::string inStages = "data\\stgk\\A.stgk_890";
    const std::string inOther = "data\\other\\A.stgk_890";
    const std::string olderName = "data\\work\\A.stgk_890";
    EXPECT_EQ(StageBackupPath(inStages), olderName);
    EXPECT_EQ(StageBackupPath(".\\Data\\STGK\\A.stgk_890"), olderName);
    const std::string own = StageBackupPath(inOther);
    EXPECT_NE(own, olderName);
    EXPECT_EQ(own.compare(0, olderName.size() + 1, olderName + "~"), 0) << own;
    EXPECT_EQ(StageBackupPath(".\\DATA\\Other\\A.stgk_890"), own);
    char full[MAX_PATH];
    ASSERT_NE(GetFullPathNameA(inOther.c_str(), MAX_PATH, full, nullptr), 0u);
    EXPECT_EQ(StageBackupPath(full), own);
    EXPECT_NE(StageBackupPath("data\\other2\\A.stgk_890"), own);

    const std::string damaged = StageFile("damaged").substr(0, 300);
    const struct
    {
        const char* lpLabel;
        std::string stage;        // the damaged stage, or the missing one
        bool bMissing;
        bool bStagesOwnsTheName;  // a stage of that file name lies in the stage folder
        std::string copy;         // where the whole copy lies (besides the other stage's one)
        const char* lpRestoredFrom; // the copy's stage name it is restored from, or null
    } rows[] = {
        {"another folder, its own copy beside the stage folder's", inOther, false, true, own, "own"},
        {"another folder, an older editor's copy", inOther, false, false, olderName, "own"},
        {"another folder, the name owned by the stage folder's stage", inOther, false, true, "", nullptr},
        {"another folder, missing, an older editor's copy", inOther, true, false, olderName, "own"},
        {"the stage folder", inStages, false, false, olderName, "own"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        for (const std::string& path : {inStages, inOther, own, olderName})
            DeleteFileA(path.c_str());
        if (row.bStagesOwnsTheName) {
            // The stage folder's stage and its copy, of another stage than the damaged one.
            ASSERT_TRUE(WriteFileBytes(inStages, StageFile("other stage")));
            ASSERT_TRUE(WriteFileBytes(olderName, StageFile("other stage")));
        }
        if (!row.copy.empty()) {
            ASSERT_TRUE(WriteFileBytes(row.copy, StageFile("own")));
        }
        if (!row.bMissing) {
            ASSERT_TRUE(WriteFileBytes(row.stage, damaged));
        }
        cBoxRecorder boxes;
        const StageRepair repair = CheckAndRecoverFile(row.stage.c_str());
        if (row.lpRestoredFrom) {
            EXPECT_EQ(repair, StageRepair::Repaired);
            cStage stage;
            ASSERT_EQ(stage.LoadFromPath(row.stage.c_str()), 1);
            EXPECT_EQ(stage.m_strName, row.lpRestoredFrom);
            EXPECT_EQ(boxes.Count(), 1u);
        } else {
            EXPECT_EQ(repair, StageRepair::Unrepaired);
            EXPECT_TRUE(ReadFileBytes(row.stage) == damaged) << "the damaged file was replaced";
            EXPECT_EQ(boxes.Count(), 0u);
        }
    }
}
