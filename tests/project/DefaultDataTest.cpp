#include "project/DefaultData.h"

#include <gtest/gtest.h>

#include <string>

#include "common/DataFile.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {

bool IsFolder(const char* lpPath)
{
    const DWORD attr = GetFileAttributesA(lpPath);
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// A template project with a file at its top and one in a sub-folder.
void MakeTemplate()
{
    ASSERT_TRUE(CreateDirectoryA("default", nullptr));
    ASSERT_TRUE(CreateDirectoryA("default\\database", nullptr));
    ASSERT_TRUE(WriteFileBytes("default\\System.dat", "sys"));
    ASSERT_TRUE(WriteFileBytes("default\\database\\Bgm.dat", "bgm"));
}

} // namespace

TEST(DefaultDataTest, ExistingDataNeedsNoQuestion)
{
    for (bool bTemplate : {false, true}) {
        SCOPED_TRACE(bTemplate);
        cScopedCurrentDir dir;
        ASSERT_TRUE(CreateDirectoryA("data", nullptr));
        if (bTemplate)
            MakeTemplate();
        cBoxRecorder boxes(IDYES);
        EXPECT_EQ(1, CreateDefaultData(nullptr));
        EXPECT_EQ(0u, boxes.Count());
    }
}

// A folder with neither data\ nor default\ cannot become a project: no question, but a box that
// names the folder by its full path and what it lacks, told to the caller as told.
TEST(DefaultDataTest, NeitherFolderIsToldWithTheFolderAndWhatIsMissing)
{
    cScopedCurrentDir dir;
    char szFolder[MAX_PATH] = "";
    ASSERT_GT(GetCurrentDirectoryA(sizeof szFolder, szFolder), 0u);
    cBoxRecorder boxes(IDYES);
    bool bTold = false;
    EXPECT_EQ(0, CreateDefaultData(nullptr, &bTold));
    EXPECT_TRUE(bTold);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("エラー", boxes.Last().caption);
    EXPECT_EQ(std::string(szFolder) + " に「data」フォルダも「default」フォルダもありません！\n"
                                      "プロジェクトのフォルダで起動して下さい。",
              boxes.Last().text);
    EXPECT_FALSE(IsFolder("data"));
}

TEST(DefaultDataTest, CopiesTheTemplateAfterYes)
{
    cScopedCurrentDir dir;
    MakeTemplate();
    cBoxRecorder boxes;
    boxes.Answer(IDYES);
    EXPECT_EQ(1, CreateDefaultData(nullptr));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("デフォルトデータ作成の確認", boxes.Last().caption);
    EXPECT_EQ("データが存在しません！デフォルトデータを作成しますか？\n", boxes.Last().text);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Last().uType);
    EXPECT_TRUE(IsFolder("data"));
    EXPECT_EQ("sys", ReadFileBytes("data\\System.dat"));
    EXPECT_EQ("bgm", ReadFileBytes("data\\database\\Bgm.dat"));
    EXPECT_FALSE(IsFolder("data\\default"));
    EXPECT_EQ("sys", ReadFileBytes("default\\System.dat"));
}

TEST(DefaultDataTest, NoLeavesEverythingAsItWas)
{
    cScopedCurrentDir dir;
    MakeTemplate();
    cBoxRecorder boxes;
    boxes.Answer(IDNO);
    bool bTold = true;
    EXPECT_EQ(0, CreateDefaultData(nullptr, &bTold));
    EXPECT_FALSE(bTold);
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_FALSE(IsFolder("data"));
}

// A file named "data" belongs to the user: reported, never deleted, no question.
TEST(DefaultDataTest, FileNamedDataIsReportedAndKept)
{
    cScopedCurrentDir dir;
    MakeTemplate();
    ASSERT_TRUE(WriteFileBytes("data", "mine"));
    cBoxRecorder boxes(IDYES);
    EXPECT_EQ(0, CreateDefaultData(nullptr));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find("data"));
    EXPECT_NE("デフォルトデータ作成の確認", boxes.Last().caption);
    EXPECT_EQ("mine", ReadFileBytes("data"));
}

// A copy that fails part way leaves no partial data folder behind.
TEST(DefaultDataTest, FailedCopyLeavesNoDataFolder)
{
    cScopedCurrentDir dir;
    MakeTemplate();
    // A template file that nobody may read makes the copy fail after the folder was made.
    HANDLE hLocked = CreateFileA("default\\database\\Bgm.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, hLocked);
    char szFolder[MAX_PATH] = "";
    ASSERT_GT(GetCurrentDirectoryA(sizeof szFolder, szFolder), 0u);
    cBoxRecorder boxes(IDYES);
    bool bTold = false;
    const int nResult = CreateDefaultData(nullptr, &bTold);
    CloseHandle(hLocked);
    EXPECT_EQ(0, nResult);
    EXPECT_FALSE(IsFolder("data"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("data"));
    EXPECT_EQ("sys", ReadFileBytes("default\\System.dat"));
    // Told after the question, with the folder.
    EXPECT_TRUE(bTold);
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(std::string(kCopyFailedText) + "\n" + szFolder, boxes.Last().text);
}

namespace {
// What the data folder's creation showed at the moment before "data" took its name.
struct DataFolderWatch
{
    int nSteps = 0;
    bool bDataThere = false;
    std::string asideSystem, asideBgm;
    bool bStop = false;
};
DataFolderWatch* s_lpDataFolderWatch = nullptr;

bool WatchDataFolder(WriteStep step, const char* lpTarget)
{
    DataFolderWatch& w = *s_lpDataFolderWatch;
    if (step != WriteStep::AsideWritten || std::string(lpTarget) != "data")
        return true;
    ++w.nSteps;
    w.bDataThere = GetFileAttributesA("data") != INVALID_FILE_ATTRIBUTES;
    w.asideSystem = ReadFileBytes(AsidePathOf("data") + "\\System.dat");
    w.asideBgm = ReadFileBytes(AsidePathOf("data") + "\\database\\Bgm.dat");
    return !w.bStop;
}
} // namespace

// The template is copied aside and takes the name "data" in one step once the copy is whole: a start
// stopped at the last moment before that step (as a kill would stop it) leaves no "data" at all,
// and the next start removes what the last one left aside and copies again.
TEST(DefaultDataTest, TheDataFolderAppearsOnlyWhole)
{
    cScopedCurrentDir dir;
    MakeTemplate();
    const std::string aside = AsidePathOf("data");
    ASSERT_TRUE(CreateDirectoryA(aside.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(aside + "\\System.dat", "s"));
    cBoxRecorder boxes(IDYES);
    const WriteStepHook previous = SetWriteStepHook(&WatchDataFolder);
    for (bool bStop : {true, false}) {
        SCOPED_TRACE(bStop ? "stopped" : "whole");
        DataFolderWatch watch;
        watch.bStop = bStop;
        s_lpDataFolderWatch = &watch;
        EXPECT_EQ(CreateDefaultData(nullptr), bStop ? 0 : 1);
        EXPECT_EQ(watch.nSteps, 1);
        EXPECT_FALSE(watch.bDataThere);
        EXPECT_EQ(watch.asideSystem, "sys");
        EXPECT_EQ(watch.asideBgm, "bgm");
        EXPECT_EQ(IsFolder("data"), !bStop);
        EXPECT_EQ(GetFileAttributesA(aside.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    SetWriteStepHook(previous);
    EXPECT_EQ("sys", ReadFileBytes("data\\System.dat"));
    EXPECT_EQ("bgm", ReadFileBytes("data\\database\\Bgm.dat"));
}
