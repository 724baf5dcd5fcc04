/*
 * Drives the bitmap conversion dialog from outside and checks what it lists, which boxes it shows
 * and which files it writes. Each test works in its own sample project and puts a watcher in place
 * before RunBmpConvTool, because the watcher's lambda has to find the dialog, press its controls
 * and close it while that call is still running. Strings and counts are gathered inside the lambda
 * and checked after the inner scope ends. Recorders stand in for message boxes and file pickers,
 * so their texts and answers can be compared. The settings in EditConfig carry the dialog's
 * choices beyond the run.
 */
#include "editor/app/bitmap/BmpConvDlg.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/Bitmap.h"
#include "common/Hook.h"
#include "editor/app/ProjectLoad.h"
#include "resources/EditorResource.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/DialogWatchdog.h"

namespace {

const char kCaption[] = "ビットマップ変換ツール";

// A drop of the paths as the shell hands it to a window (the receiver releases it).
HDROP MakeDrop(const std::vector<std::string>& paths)
{
    // The paths follow the DROPFILES header, each with its terminating zero, and one more zero
    // closes the list. The extra 1 makes room for that last zero, which GHND supplies by clearing
    // the block.
    std::size_t n = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths)
        n += p.size() + 1;
    HGLOBAL h = GlobalAlloc(GHND, n);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(h));
    drop->pFiles = sizeof(DROPFILES);
    // The paths are written as single-byte strings. With fWide set, the receiver would read the
    // same bytes as UTF-16.
    drop->fWide = FALSE;
    char* out = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
    for (const std::string& p : paths) {
        std::memcpy(out, p.c_str(), p.size() + 1);
        out += p.size() + 1;
    }
    GlobalUnlock(h);
    return static_cast<HDROP>(h);
}

// A 4 x 1 picture of colour 5, which is target entry 100's colour: it converts to 100.
std::string SmallBmp()
{
    // The 1078 bytes before the pixels are 14 for the file header, 40 for the info header and 256
    // palette entries of 4 bytes. One row of 4 pixels needs no padding, so the whole is 1082
    // bytes, or 0x43A, the size stored at the start of the header as 0x3A, 4.
    std::string s(1078 + 4, '\0');
    const unsigned char head[54] = {'B', 'M', 0x3A, 4, 0, 0, 0, 0, 0, 0, 0x36, 4, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 1,
                                    0, 0, 0, 1, 0, 8, 0};
    std::memcpy(&s[0], head, sizeof(head));
    // Palette entry 5 starts at byte 54 + 20 = 74. It gets the colour {155, 44, 100, 0} of target
    // entry 100, so SetTestPalettes must have run before SmallBmp is called.
    std::memcpy(&s[54 + 4 * 5], &g_SecondPalette[100], 4);
    std::memset(&s[1078], 5, 4);
    return s;
}

// The first byte, 255 - i, differs in every entry of g_SecondPalette, so a colour matches one
// entry at most. No colour is in both tables: a shared entry has 7 and 200 as its second and third
// bytes, while the second palette has 200 there only at i = 200, where the second byte is 600 &
// 0xFF = 88.
void SetTestPalettes()
{
    for (int i = 0; i < 256; ++i) {
        g_SecondPalette[i] = {static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 3) & 0xFF), static_cast<BYTE>(i), 0};
        g_SharedPalette[i] = {static_cast<BYTE>(i), 7, 200, 0};
    }
}

class BmpConvTool : public testing::Test
{
protected:
    // These are EXPECTs and not ASSERTs, so that UnhookKeyboard runs even after a failed check and
    // a hook left behind cannot reach the next test.
    void TearDown() override
    {
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions();
        EXPECT_EQ(cBmpConvDlg::s_lpLive, nullptr);
        EXPECT_FALSE(IsKeyboardHooked());
        UnhookKeyboard();
    }
    cDialogWatchdog m_Watchdog{30000};
};

} // namespace

TEST_F(BmpConvTool, FilesAddedByDialogAndDropAreListedOnceAndConverted)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    SetTestPalettes();
    ASSERT_TRUE(WriteFileBytes("bmp\\A.bmp", SmallBmp()));
    CreateDirectoryA("bmp\\convert", nullptr);
    cBoxRecorder boxes;
    cDialogRecorder dialogs;
    dialogs.ChooseMany(project.Path() + "bmp", {"A.bmp"});

    // The starting values are ones the checks below reject. If the dialog is not found and the
    // lambda returns early, 99 boxes and an enabled path field make the test fail instead of
    // passing by default.
    std::size_t nBoxesAfterEmptyRun = 99;
    std::vector<std::string> afterDialog, afterDrop, afterClear;
    BOOL bPathEnabled = TRUE;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            HWND hList = GetDlgItem(h, IDC_BMP_FILE_LIST);
            // An empty list: the button does nothing.
            ClickButton(h, IDC_BMP_CONVERT_RUN);
            nBoxesAfterEmptyRun = boxes.Count();

            ClickButton(h, IDC_BMP_ADD);
            afterDialog = ListLines(hList);
            const std::string bmp = project.Path() + "bmp\\";
            // The list tells names apart by exact spelling: A.bmp is there already and is not
            // added again, while a.bmp gets a line of its own although Windows opens the same file
            // for both. X.BMP is not taken. SendMessageA returns only after the drop is handled,
            // so the list can be read at once.
            SendMessageA(hList, WM_DROPFILES,
                         reinterpret_cast<WPARAM>(MakeDrop({bmp + "A.bmp", bmp + "a.bmp", bmp + "X.BMP"})), 0);
            afterDrop = ListLines(hList);

            // Every listed file to the default folder bmp\convert, then to a folder that is missing.
            ClickButton(h, IDC_BMP_CONVERT_RUN);
            SetDlgItemTextA(h, IDC_BMP_OUTPUT_PATH, "bmp\\none");
            ClickButton(h, IDC_BMP_CONVERT_RUN);

            // Converting in place disables the output folder.
            SendDlgItemMessageA(h, IDC_BMP_SAME_AS_INPUT, BM_SETCHECK, BST_CHECKED, 0);
            ClickButton(h, IDC_BMP_SAME_AS_INPUT);
            bPathEnabled = IsWindowEnabled(GetDlgItem(h, IDC_BMP_OUTPUT_PATH));
            ClickButton(h, IDC_BMP_CLEAR);
            afterClear = ListLines(hList);
            PostMessageA(h, WM_CLOSE, 0, 0);
        });
        RunBmpConvTool(nullptr);
    }
    EXPECT_EQ(nBoxesAfterEmptyRun, 0u);
    // One picker only: the files that came by the drop and both conversion runs open none.
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Last().title, "bmpの選択");
    EXPECT_EQ(dialogs.Last().initialDir, "bmp\\");
    EXPECT_EQ(afterDialog, (std::vector<std::string>{".\\bmp\\A.bmp"}));
    EXPECT_EQ(afterDrop, (std::vector<std::string>{".\\bmp\\A.bmp", ".\\bmp\\a.bmp"}));
    EXPECT_TRUE(afterClear.empty());
    EXPECT_FALSE(bPathEnabled);

    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes())
        texts.push_back(box.caption + ": " + box.text);
    // bmp\a.bmp is bmp\A.bmp again (file names are compared without case): its output is taken.
    const std::vector<std::string> expected = {
        "エラー: bmp\\a.bmp は変換しませんでした！\n出力先 bmp\\convert\\a.bmp には、この変換で既にほかのファイルを"
        "書き出しました。",
        "変換結果: 1 個のファイルを変換しました。\n1 個のファイルは変換できませんでした。",
        "エラー: 出力先のフォルダ bmp\\none が見つかりません！",
    };
    EXPECT_EQ(texts, expected);
    const std::string out = ReadFileBytes("bmp\\convert\\A.bmp");
    // The size is asserted first because substr throws when the string is shorter than 1078 bytes.
    // The four pixels, stored as 5, must come out as 0x64, which is 100.
    ASSERT_EQ(out.size(), 1082u);
    EXPECT_EQ(out.substr(1078), std::string(4, '\x64'));
    // The dialog was closed with WM_CLOSE and not with its OK button, and the settings are kept
    // all the same, even a folder that does not exist.
    EXPECT_EQ(EditConfig.m_strConvOutput, "bmp\\none");
    EXPECT_EQ(EditConfig.m_bConvSameAsInput, 1);
}

TEST_F(BmpConvTool, OutputFolderIsChosenInsideTheProjectOnly)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    cDialogRecorder dialogs;
    // The answers are used up in the order they are queued: the first click on the browse button
    // gets the folder inside the project, the second the one outside it.
    dialogs.Choose(project.Path() + "bmp\\back");
    cTempDir elsewhere;
    dialogs.Choose(elsewhere.Path());
    std::string first, second;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            char buf[MAX_PATH] = "";
            ClickButton(h, IDC_BMP_BROWSE);
            GetDlgItemTextA(h, IDC_BMP_OUTPUT_PATH, buf, sizeof(buf));
            first = buf;
            ClickButton(h, IDC_BMP_BROWSE);
            GetDlgItemTextA(h, IDC_BMP_OUTPUT_PATH, buf, sizeof(buf));
            second = buf;
            ClickButton(h, IDC_OK);
        });
        RunBmpConvTool(nullptr);
    }
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_TRUE(dialogs.Last().bFolder);
    EXPECT_EQ(dialogs.Last().title, "出力先のパス指定");
    // The picker returns a full path, and the field shows it relative to the project. The second
    // answer has no such form, so the field keeps the first.
    EXPECT_EQ(first, ".\\bmp\\back");
    EXPECT_EQ(second, ".\\bmp\\back") << "a folder outside the project is ignored";
    EXPECT_EQ(EditConfig.m_strConvOutput, ".\\bmp\\back");
}

// Files that cannot be converted, listed by a drop and converted with one click: each is told once
// with its reason, in list order, the closing box counts the converted and the failed files, and
// a failure leaves the file already at its output as it was.
TEST_F(BmpConvTool, EachFileThatFailsIsToldOnceWithItsReason)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    SetTestPalettes();
    const std::string good = SmallBmp();
    std::string png = good;
    std::memcpy(&png[0], "\x89PNG\r\n\x1a\n", 8);
    std::string huge = good;
    // Offsets 18 and 22 hold the width and the height, low byte first. 60000 is 0xEA60, so the
    // bytes are 0x60 and 0xEA. The product, 3,600,000,000, does not fit a signed 32-bit int, and
    // the file still has only 4 bytes of pixels.
    for (std::size_t pos : {18u, 22u}) {
        huge[pos] = static_cast<char>(60000 & 0xFF);
        huge[pos + 1] = static_cast<char>(60000 >> 8);
    }
    std::string rgb = good;
    // Offset 28 is the bit count: 24 in place of 8, with the rest of the header still valid.
    rgb[28] = 24;
    CreateDirectoryA("bmp\\convert", nullptr);
    CreateDirectoryA("bmp\\more", nullptr);
    const struct
    {
        const char* lpPath;
        // A reference, so the strings above must outlive the table; three of the rows share the
        // one good picture.
        const std::string& bytes;
    } files[] = {
        {"bmp\\good.bmp", good}, {"bmp\\png.bmp", png},   {"bmp\\huge.bmp", huge},
        {"bmp\\gone.bmp", good}, {"bmp\\rgb.bmp", rgb},   {"bmp\\more\\good.bmp", good},
    };
    std::vector<std::string> dropped;
    for (const auto& f : files) {
        ASSERT_TRUE(WriteFileBytes(f.lpPath, f.bytes));
        dropped.push_back(project.Path() + f.lpPath);
    }
    // What was converted before: a failure must leave it as it is.
    ASSERT_TRUE(WriteFileBytes("bmp\\convert\\huge.bmp", "converted before"));
    // Set before the tool opens, as the lambda below never touches the output controls.
    EditConfig.m_strConvOutput = "bmp\\convert";
    EditConfig.m_bConvSameAsInput = 0;

    cBoxRecorder boxes;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            SendMessageA(GetDlgItem(h, IDC_BMP_FILE_LIST), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(dropped)),
                         0);
            // Deleted after it was listed.
            DeleteFileA("bmp\\gone.bmp");
            // Six files are listed. good.bmp is converted first and takes bmp\convert\good.bmp, so
            // more\good.bmp is refused for the same output name. That leaves 1 converted and 5
            // failed, with five error boxes before the closing one.
            ClickButton(h, IDC_BMP_CONVERT_RUN);
            PostMessageA(h, WM_CLOSE, 0, 0);
        });
        RunBmpConvTool(nullptr);
    }
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes())
        texts.push_back(box.caption + ": " + box.text);
    const std::vector<std::string> expected = {
        "エラー: bmp\\png.bmp の読み込みに失敗しました！\nビットマップファイル(.bmp)ではありません。",
        "エラー: bmp\\huge.bmp の読み込みに失敗しました！\nファイルが壊れています（途中で切れているか、読めない値があります）。",
        "エラー: bmp\\gone.bmp の読み込みに失敗しました！\nファイルが見つかりません。",
        "エラー: bmp\\rgb.bmp は256色ではありません！",
        "エラー: bmp\\more\\good.bmp は変換しませんでした！\n出力先 bmp\\convert\\good.bmp には、この変換で既にほかの"
        "ファイルを書き出しました。",
        "変換結果: 1 個のファイルを変換しました。\n5 個のファイルは変換できませんでした。",
    };
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(ReadFileBytes("bmp\\convert\\good.bmp").substr(1078), std::string(4, '\x64'));
    EXPECT_EQ(ReadFileBytes("bmp\\convert\\huge.bmp"), "converted before");
    for (const char* lpNone : {"bmp\\convert\\png.bmp", "bmp\\convert\\gone.bmp", "bmp\\convert\\rgb.bmp"})
        EXPECT_EQ(GetFileAttributesA(lpNone), INVALID_FILE_ATTRIBUTES) << lpNone;

    // Converted in place, a damaged file stays as it was.
    EditConfig.m_bConvSameAsInput = 1;
    boxes.Clear();
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            SendMessageA(GetDlgItem(h, IDC_BMP_FILE_LIST), WM_DROPFILES,
                         reinterpret_cast<WPARAM>(MakeDrop({project.Path() + "bmp\\huge.bmp"})), 0);
            ClickButton(h, IDC_BMP_CONVERT_RUN);
            PostMessageA(h, WM_CLOSE, 0, 0);
        });
        RunBmpConvTool(nullptr);
    }
    // The first box gives the reason and the second the counts. The assertion also guards the
    // index 1 below.
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, "0 個のファイルを変換しました。\n1 個のファイルは変換できませんでした。");
    EXPECT_EQ(ReadFileBytes("bmp\\huge.bmp"), huge);
}
