/*
 * Checks how a stage file is saved: the names used for the save, the overwriting of an existing
 * file, and what happens to the file of an older version. Stages are told apart by their width,
 * which is written from g_Stage and read back through a separate object. The overwrite test runs
 * in order, since each step uses the file and the g_Stage left by the one before. The policy test
 * instead rebuilds its files for every row.
 */
#include "editor/app/stage/StageFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "common/DataFile.h"
#include "common/Log.h"
#include "editor/app/stage/StageDoc.h"
#include "project/Globals.h"
#include "project/PrjOption.h"
#include "project/Stage.h"
#include "project/StageLoad.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/TempDir.h"

namespace {
// g_Stage as a stage w blocks wide.
void MakeStage(int w)
{
    g_Stage.ResetToDefault();
    g_Stage.SetSize(w, 10, 0, 0);
}

// Leaves g_Stage holding the stage just written, so a caller that wants to save another one must
// set it up afterwards.
bool WriteStage(const std::string& path, int w)
{
    MakeStage(w);
    return g_Stage.SaveToPath(path.c_str()) != 0;
}

int StoredWidth(const std::string& path)
{
    // Loads into a local object, so the stage waiting in g_Stage is not replaced. A failed load
    // gives -1, which matches no expected width.
    cStage stage;
    return stage.LoadFromPath(path.c_str()) ? stage.m_nWidth : -1;
}
} // namespace

TEST(StageFiles, NamesOfTheSaveSteps)
{
    EXPECT_EQ(StageSaveExtension(), "stgk_890");
    const struct
    {
        const char* lpPath;
        int bOverwrite;
        const char* lpExt;
        // The proposal keeps folder and base name and swaps the extension, so A.stgk_850 becomes
        // A.stgk_890. Without overwriting, or without a path, it is empty.
        const char* lpProposed;
    } rows[] = {
        {"data\\stgk\\A.stgk_850", 1, "stgk_850", "data\\stgk\\A.stgk_890"},
        {"data\\stgk\\A.stgk_850", 0, "stgk_850", ""},
        {"", 1, "", ""},
        {".\\data\\stgk\\B.stgk_890", 1, "stgk_890", ".\\data\\stgk\\B.stgk_890"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpPath);
        EXPECT_EQ(PathExtension(r.lpPath), r.lpExt);
        EXPECT_EQ(ProposedStageName(r.lpPath, r.bOverwrite), r.lpProposed);
    }
    EXPECT_EQ(StageBackupPath(".\\data\\stgk\\A.stgk_890"), "data\\work\\A.stgk_890");
}

TEST(StageFiles, OverwriteGoesThroughTheWorkCopy)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    const std::string path = "data\\stgk\\T.stgk_890";
    ASSERT_TRUE(WriteStage(path, 20));
    // A stale copy of an earlier save is replaced, then removed with the good write.
    ASSERT_TRUE(WriteFileBytes(StageBackupPath(path), "stale"));
    // The file on disk is still 20 wide, so reading back 31 proves that the overwrite took place.
    MakeStage(31);
    ASSERT_TRUE(OverwriteStageFile(path));
    EXPECT_EQ(StoredWidth(path), 31);
    EXPECT_FALSE(FileExists(StageBackupPath(path)));
    const std::string bytes = ReadFileBytes(path);
    // Keeps size() - 4 below from wrapping around on a file that is too short.
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x15\xCD\x5B\x07", 4)); // 123456789

    // A write that cannot happen leaves the previous file as it was and no copy behind.
    const std::string before = ReadFileBytes(path);
    // A folder under the name of the aside file blocks the creation of that file, which makes the
    // write fail.
    ASSERT_TRUE(CreateDirectoryA(AsidePathOf(path).c_str(), nullptr));
    g_Stage.SetSize(40, 10, 0, 0);
    EXPECT_FALSE(OverwriteStageFile(path));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_FALSE(FileExists(StageBackupPath(path)));
    // The obstacle has to go before the next save, which is expected to succeed.
    RemoveDirectoryA(AsidePathOf(path).c_str());

    // A file that is gone (renamed outside the editor) is simply written.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_TRUE(OverwriteStageFile(path));
    // The width of 40 set before the failed write was still in g_Stage and is stored only now.
    EXPECT_EQ(StoredWidth(path), 40);
}

// The older file moves through the one writing path: a file of its name in old_ver is replaced
// unless it is read-only, which keeps both where they are and names the place that could not be
// written; a read-only older file is not deleted.
TEST(StageFiles, OlderVersionFileByPolicy)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    const std::string oldFile = "data\\stgk\\A.stgk_850";
    const std::string moved = "data\\stgk\\old_ver\\A.stgk_850";
    // Says which file of a row is made read-only before the policy is applied.
    enum ReadOnly
    {
        kNone,
        kOldFile,
        kMovedFile, // a file of the moved file's name already lies in old_ver, read-only
    };
    const struct
    {
        const char* lpLabel;
        std::string oldPath;
        std::string newPath;
        int nPolicy;
        ReadOnly readOnly;
        bool bOldStays, bMoved;
        // The expected return value: the path that could not be written, or empty. A refused
        // deletion also returns empty.
        std::string notWritten;
    } rows[] = {
        {"move", oldFile, "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesMove, kNone, false, true, ""},
        {"move, relative forms", ".\\data\\stgk\\A.stgk_850", project.Path() + "data\\stgk\\a.stgk_890",
         cPrjOption::kOldStagesMove, kNone, false, true, ""},
        {"move, a read-only file", oldFile, "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesMove, kOldFile, false, true,
         ""},
        {"move over a read-only file", oldFile, "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesMove, kMovedFile, true,
         false, moved},
        {"keep", oldFile, "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesKeep, kNone, true, false, ""},
        {"delete", oldFile, "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesDelete, kNone, false, false, ""},
        {"delete a read-only file", oldFile, "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesDelete, kOldFile, true,
         false, ""},
        {"another name", oldFile, "data\\stgk\\B.stgk_890", cPrjOption::kOldStagesDelete, kNone, true, false, ""},
        {"the same file", oldFile, oldFile, cPrjOption::kOldStagesDelete, kNone, true, false, ""},
        {"no old path", "", "data\\stgk\\A.stgk_890", cPrjOption::kOldStagesDelete, kNone, true, false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        // Removes what the previous row left. The attribute is cleared first because DeleteFileA
        // fails on a read-only file.
        for (const std::string& path : {oldFile, moved}) {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
        ASSERT_TRUE(WriteFileBytes(oldFile, "old"));
        if (r.readOnly == kOldFile) {
            ASSERT_TRUE(SetFileAttributesA(oldFile.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        if (r.readOnly == kMovedFile) {
            // The content differs from the "old" written above, so the check below can tell
            // whether this file was replaced.
            ASSERT_TRUE(WriteFileBytes(moved, "older"));
            ASSERT_TRUE(SetFileAttributesA(moved.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        EXPECT_EQ(ApplyOldStagePolicy(r.oldPath, r.newPath, r.nPolicy), r.notWritten);
        EXPECT_EQ(FileExists(oldFile), r.bOldStays);
        // Here a file exists in old_ver whether or not the move took place, so its content is
        // compared instead, and bMoved is not used for its existence.
        if (r.readOnly == kMovedFile) {
            EXPECT_EQ(ReadFileBytes(moved), "older");
        } else {
            EXPECT_EQ(FileExists(moved), r.bMoved);
        }
        if (r.bMoved) {
            EXPECT_EQ(ReadFileBytes(moved), "old");
        }
    }
    // The last rows may leave a read-only file, which could not be deleted with the sample folder.
    // The call simply fails for a file that is gone.
    for (const std::string& path : {oldFile, moved})
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
