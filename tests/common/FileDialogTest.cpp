/*
 * Runs the file and folder dialogs against cDialogRecorder, which gives the answers queued by
 * Choose and ChooseMany in their order and keeps what the dialog was asked for, read back through
 * Last. In these tests a dialog with no answer queued ends like a cancelled one. The limits on
 * typed names are checked directly through CheckFileNameField, without a dialog.
 */
#include "common/FileDialog.h"

#include <cstring>

#include <gtest/gtest.h>

#include "common/Path.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"

namespace {
const char kFilter[] = "BitmapFile ( *.bmp )\0*.bmp\0\0";

// The display hooks capture nothing and count here. The test that uses them sets both to 0 first.
int s_nBefore = 0;
int s_nAfter = 0;
} // namespace

TEST(FileDialog, OpenSingleAndMultipleSelection)
{
    cDialogRecorder rec;
    rec.Choose("C:\\proj\\bmp\\one.bmp");
    rec.ChooseMany("C:\\proj\\bmp", {"a.bmp", "b.bmp", "c.bmp"});
    // A root folder already ends in a separator, so joining must give C:\x.bmp and not a doubled
    // backslash.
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
    // Built with a length because the filter contains NULs. Leaving out the last two bytes, the
    // second written NUL and the literal's own, keeps label, NUL, pattern, NUL.
    EXPECT_EQ(d.filter, std::string(kFilter, sizeof(kFilter) - 2));
    EXPECT_EQ(d.defExt, "bmp");
    EXPECT_EQ(d.dwStructSize, static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A));
    // The hook procedure that refuses a name the system cannot take (FileDialogInputTest).
    const DWORD flags =
        OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
    EXPECT_EQ(d.dwFlags, flags | OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(d.bHookProc);

    // Emptied by hand, so the check does not depend on whether the call clears the list itself.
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
    // With a last argument of 1 the name already in the buffer is offered to the user; the call
    // below passes 0 and offers none.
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
    FileDialogDisplay display{[]() { ++s_nBefore; }, []() { ++s_nAfter; }};
    // The address of a local is installed, so it must be taken out again before the test ends.
    SetFileDialogDisplay(&display);
    s_nBefore = s_nAfter = 0;
    cDialogRecorder rec;
    char buf[MAX_PATH];
    EXPECT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), nullptr, "t", kFilter, "bmp", 0, nullptr), 0);
    EXPECT_TRUE(rec.Last().bHookProc);
    rec.Choose("C:\\a.bmp");
    EXPECT_EQ(SaveFileDialog(nullptr, buf, nullptr, "t", kFilter, "bmp", 0), 1);
    EXPECT_TRUE(rec.Last().bHookProc);
    // One cancelled and one confirmed dialog: both hooks run whatever the user answers.
    EXPECT_EQ(s_nBefore, 2);
    EXPECT_EQ(s_nAfter, 2);

    SetFileDialogDisplay(nullptr);
    EXPECT_EQ(OpenFileDialog(nullptr, buf, sizeof(buf), nullptr, "t", kFilter, "bmp", 0, nullptr), 0);
    EXPECT_TRUE(rec.Last().bHookProc);
    EXPECT_EQ(s_nBefore, 2);
}

// What the name field may hold when OK is pressed: the whole path the system makes of each name stays
// below MAX_PATH bytes (and within the buffer of a single choice), and the list of a multiple choice
// within its buffer.
TEST(FileDialog, TheNameFieldIsTakenOnlyWhenItsPathFitsTheBuffers)
{
    using R = FileNameRefusal;
    // 236 bytes of folder: with its separator, 22 bytes of name make 259.
    const std::string folder = "C:\\" + std::string(233, 'f');
    // 236 + 1 + 22 = 259 bytes, which leaves the last byte of MAX_PATH (260) for the NUL.
    const std::string fits(22, 'a'), over(23, 'a');
    // "あ" is two bytes: eleven of them fit as 22 letters do, twelve do not.
    std::string wide11, wide12;
    for (int i = 0; i < 11; ++i)
        wide11 += "あ";
    wide12 = wide11 + "あ";
    const struct
    {
        const char* lpLabel;
        // A path from the root still gets the folder's drive: "\" and 258 letters are 259 bytes,
        // and "C:" makes them 261.
        std::string text;
        // Added only to a name without an extension. 19 letters with ".bmp" are 23 bytes, one too
        // many; 18 letters with ".b" stay at 20 and fit.
        const char* lpDefExt;
        // A single choice must also fit this size, so a 259-byte path is refused at 200. A
        // multiple choice needs the folder and its NUL (237), two names with theirs (46) and a
        // closing NUL: 284 bytes, more than 280.
        std::size_t nBuf;
        // Decides how two quoted names are taken: as a list when set, otherwise refused as
        // Several. One quoted name is fine either way.
        bool bMulti;
        R refusal;
    } rows[] = {
        {"a name that fits", fits, nullptr, MAX_PATH, false, R::None},
        {"one byte more", over, nullptr, MAX_PATH, false, R::TooLong},
        {"the 240 letters of a player", std::string(240, 'a'), nullptr, MAX_PATH, false, R::TooLong},
        {"double-byte letters that fit", wide11, nullptr, MAX_PATH, false, R::None},
        {"double-byte letters one too many", wide12, nullptr, MAX_PATH, false, R::TooLong},
        {"the default extension of a name without one", fits.substr(3), "bmp", MAX_PATH, false, R::TooLong},
        {"a name with its own extension", fits.substr(4) + ".b", "bmp", MAX_PATH, false, R::None},
        {"a whole path stands alone", "D:\\" + std::string(256, 'a'), nullptr, MAX_PATH, false, R::None},
        {"a whole path too long", "D:\\" + std::string(257, 'a'), nullptr, MAX_PATH, false, R::TooLong},
        {"a path from the drive's root", "\\" + std::string(258, 'a'), nullptr, MAX_PATH, false, R::TooLong},
        {"a name longer than any path", std::string(70000, 'a'), nullptr, MAX_PATH, false, R::TooLong},
        {"a small buffer", fits, nullptr, 200, false, R::TooLong},
        {"quoted names, one too long", "\"" + fits + "\" \"" + over + "\"", nullptr, 260000, true, R::TooLong},
        {"quoted names that fit", "\"" + fits + "\" \"" + fits + "\"", nullptr, 260000, true, R::None},
        {"a list longer than its buffer", "\"" + fits + "\" \"" + fits + "\"", nullptr, 280, true, R::TooMany},
        {"an empty field", "", nullptr, MAX_PATH, false, R::None},
        {"several names where one is chosen", "\"a\" \"b\"", nullptr, MAX_PATH, false, R::Several},
        {"one quoted name where one is chosen", "\"a\"", nullptr, MAX_PATH, false, R::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        EXPECT_EQ(CheckFileNameField(folder, row.text, row.lpDefExt, row.nBuf, row.bMulti), row.refusal);
    }
    // A refusal without a text would leave the user without a reason.
    EXPECT_STRNE(FileNameRefusalText(R::TooLong), "");
    EXPECT_STRNE(FileNameRefusalText(R::TooMany), "");
    EXPECT_STRNE(FileNameRefusalText(R::Several), "");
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
    // The relative folder is made a whole path under the current folder, whereas OpenFileDialog
    // passes "bmp\" on unchanged.
    EXPECT_EQ(d.initialDir, cwd.Path() + "bmp\\convert\\");
    // For a folder dialog the recorder's flags are BIF_ values, not OFN_ ones.
    EXPECT_EQ(d.dwFlags, static_cast<DWORD>(BIF_RETURNONLYFSDIRS));

    EXPECT_EQ(BrowseFolder(nullptr, buf, "bmp", "t"), 0);
    // Cancelling clears the buffer here too, so the path chosen before is gone.
    EXPECT_STREQ(buf, "");
}
