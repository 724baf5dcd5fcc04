// The game's file dialogs, answered through the dialog seam: the files a player would see listed are
// the real files of the dialog's folder that its filter pattern matches (PathMatchSpec, the matching
// the system's file dialog applies).
#include "game/scenes/GameDialogs.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "game/scenes/UserFile.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogWatchdog.h"
#include "tests/support/TempDir.h"

TEST(FileSelectDialog, ListsTheStageAndReplayFilesOfItsFolder)
{
    cScopedCurrentDir cwd;
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("data\\stgk", nullptr);
    CreateDirectoryA("user_data", nullptr);
    CreateDirectoryA("user_data\\rplk", nullptr);
    for (const char* lpFile : {"data\\stgk\\Grass-1.stgk_890", "data\\stgk\\Grass-1.rplk_890", "data\\stgk\\stgk_notes.txt",
                               "user_data\\rplk\\replay01.rplk_890", "user_data\\rplk\\Grass-1.stgk_890",
                               "user_data\\rplk\\rplk_list.txt"})
        ASSERT_TRUE(WriteFileBytes(lpFile, "x")) << lpFile;
    // A replay and a stage kept before the game wrote over them are listed by none, nor are the files
    // that a save cut short left beside their targets.
    const SYSTEMTIME time = {2026, 12, 4, 17, 8, 45, 12, 0};
    for (const char* lpFile : {"user_data\\rplk\\replay01.rplk_890", "data\\stgk\\Grass-1.rplk_890"}) {
        for (int nTry : {1, 2})
            for (bool bDamaged : {true, false})
                ASSERT_TRUE(WriteFileBytes(KeptUserFilePath(lpFile, time, nTry, bDamaged), "x"));
        ASSERT_TRUE(WriteFileBytes(std::string(lpFile) + ".tmp~", "x"));
    }
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Grass-1.stgk_890.tmp~", "x"));

    const struct
    {
        int nMode;
        std::set<std::string> listed;
    } cases[] = {
        {kFileSelectLoadStage, {"Grass-1.stgk_890", "Grass-1.rplk_890"}},
        {kFileSelectLoadReplay, {"replay01.rplk_890"}},
        {kFileSelectSaveReplay, {"replay01.rplk_890"}},
    };
    cDialogWatchdog watchdog(10000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMode);
        cDialogRecorder rec;
        rec.Choose(cwd.Path() + "chosen");
        std::string path = "replay01";
        EXPECT_EQ(RunFileSelectDialog(c.nMode, path), 1);
        EXPECT_EQ(path, cwd.Path() + "chosen");
        ASSERT_EQ(rec.Dialogs().size(), 1u);
        EXPECT_EQ(ListedByDialog(rec.Last()), c.listed);
    }
    EXPECT_EQ(watchdog.Ended(), 0);
}
