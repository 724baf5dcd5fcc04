#include "common/FileDialog.h"

#include <cstring>

#include <gtest/gtest.h>

#include "common/Path.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"

namespace {
const char kFilter[] = "BitmapFile ( *.bmp )\0*.bmp\0\0";

int s_nBefore = 0;
int s_nAfter = 0;
} // namespace

TEST(FileDialog, OpenSingleAndMultipleSelection)
{
    cDialogRecorder rec;
    rec.Choose("C:\\proj\\bmp\\one.bmp");
    rec.ChooseMany("C:\\proj\\bmp", {"a.bmp", "b.bmp", "c.bmp"});
    rec.ChooseMany("C:\\", {"x.bmp", "y.bmp"});

    char buf[2048];
    std::vector<std::string> files;
    ASSERT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), "bmp\\", "bmpの選択", kFilter, "bmp", 1, &files), 1);
    EXPECT_EQ(files, std::vector<std::string>{"C:\\proj\\bmp\\one.bmp"});
    EXPECT_STREQ(buf, "C:\\proj\\bmp\\one.bmp");

    const RecordedDialog& d = rec.Last();
    EXPECT_EQ(d.kind, FileDialogKind::Open);
    EXPECT_EQ(d.title, "bmpの選択");
    EXPECT_EQ(d.initialDir, "bmp\\");
    EXPECT_EQ(d.filter, std::string(kFilter, sizeof(kFilter) - 2));
    EXPECT_EQ(d.defExt, "bmp");
    EXPECT_EQ(d.dwStructSize, static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A));
    const DWORD flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    EXPECT_EQ(d.dwFlags, flags | OFN_ALLOWMULTISELECT);
    EXPECT_FALSE(d.bHookProc);

    files.clear();
    ASSERT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), "bmp\\", "t", kFilter, "bmp", 1, &files), 1);
    std::vector<std::string> three = {"C:\\proj\\bmp\\a.bmp", "C:\\proj\\bmp\\b.bmp", "C:\\proj\\bmp\\c.bmp"};
    EXPECT_EQ(files, three);

    files.clear();
    ASSERT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), nullptr, "t", kFilter, "bmp", 1, &files), 1);
    EXPECT_EQ(files, (std::vector<std::string>{"C:\\x.bmp", "C:\\y.bmp"}));

    // Cancel: the buffer was cleared before the dialog and stays empty.
    rec.Cancel();
    std::strcpy(buf, "old");
    EXPECT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), nullptr, "t", kFilter, "bmp", 0, nullptr), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(rec.Last().dwFlags, flags);
}

TEST(FileDialog, SaveKeepsOrClearsTheProposedName)
{
    cDialogRecorder rec;
    char buf[MAX_PATH] = "replay01.rplk_890";
    rec.Choose("C:\\proj\\user_data\\rplk\\new.rplk_890");
    ASSERT_EQ(SaveFileDialog(nullptr, buf, "user_data\\rplk\\", "save replay file", kFilter, "rplk_890", 1), 1);
    EXPECT_STREQ(buf, "C:\\proj\\user_data\\rplk\\new.rplk_890");
    const RecordedDialog& d = rec.Last();
    EXPECT_EQ(d.kind, FileDialogKind::Save);
    EXPECT_EQ(d.proposed, "replay01.rplk_890");
    EXPECT_TRUE(d.dwFlags & OFN_OVERWRITEPROMPT);
    // A new name must be possible.
    EXPECT_FALSE(d.dwFlags & OFN_FILEMUSTEXIST);

    std::strcpy(buf, "proposed");
    EXPECT_EQ(SaveFileDialog(nullptr, buf, nullptr, "t", kFilter, "x", 0), 0);
    EXPECT_EQ(rec.Last().proposed, "");
}

TEST(FileDialog, GameDisplayAdaptation)
{
    FileDialogDisplay display{[]() { return 1; }, []() { ++s_nBefore; }, []() { ++s_nAfter; }};
    SetFileDialogDisplay(&display);
    s_nBefore = s_nAfter = 0;
    cDialogRecorder rec;
    char buf[MAX_PATH];
    EXPECT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), nullptr, "t", kFilter, "bmp", 0, nullptr), 0);
    EXPECT_TRUE(rec.Last().bHookProc);
    rec.Choose("C:\\a.bmp");
    EXPECT_EQ(SaveFileDialog(nullptr, buf, nullptr, "t", kFilter, "bmp", 0), 1);
    EXPECT_TRUE(rec.Last().bHookProc);
    EXPECT_EQ(s_nBefore, 2);
    EXPECT_EQ(s_nAfter, 2);

    SetFileDialogDisplay(nullptr);
    EXPECT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), nullptr, "t", kFilter, "bmp", 0, nullptr), 0);
    EXPECT_FALSE(rec.Last().bHookProc);
    EXPECT_EQ(s_nBefore, 2);
}

TEST(FileDialog, BrowseFolder)
{
    cScopedCurrentDir cwd;
    cDialogRecorder rec;
    char buf[MAX_PATH] = "old";
    rec.Choose(cwd.Path() + "bmp\\convert\\out");
    ASSERT_EQ(BrowseFolder(nullptr, buf, "bmp\\convert\\", "出力先のパス指定"), 1);
    EXPECT_EQ(std::string(buf), cwd.Path() + "bmp\\convert\\out");
    const RecordedDialog& d = rec.Last();
    EXPECT_TRUE(d.bFolder);
    EXPECT_EQ(d.title, "出力先のパス指定");
    EXPECT_EQ(d.initialDir, cwd.Path() + "bmp\\convert\\");
    EXPECT_EQ(d.dwFlags, static_cast<DWORD>(BIF_RETURNONLYFSDIRS));

    EXPECT_EQ(BrowseFolder(nullptr, buf, "bmp", "t"), 0);
    EXPECT_STREQ(buf, "");
}
