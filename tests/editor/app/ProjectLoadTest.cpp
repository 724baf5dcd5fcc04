/*
 * Checks project loading against real files: each test makes a cSampleCopy, which becomes the
 * current folder and resets the editor's globals, changes a file in it, then calls LoadProject,
 * AppInit or LoadCharaBmpImages and looks at the globals, the files and the recorded boxes. The
 * relative paths resolve only while that copy lives, so it is created first and its Ready() is
 * asserted before any file is touched. A cBoxRecorder is set up after the files are prepared, so
 * its count covers the call under test.
 */
#include "editor/app/ProjectLoad.h"

#include <gtest/gtest.h>

#include "common/DataFile.h"
#include "editor/app/EditorApp.h"
#include "project/VarName.h"
#include "tests/editor/app/SampleCopy.h"
#include "tests/support/BoxRecorder.h"
#include "tools/sample/IndexImage.h"
#include "tools/sample/SamplePalette.h"

// Five names are stored, the load pads the table to 1000 empty-filled entries, and the exit
// compares names rather than sizes: padding alone does not count as a change.
TEST(ProjectLoad, CommonVariableNamesAreThousandAndWrittenAtExitOnlyWhenChanged)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    cVector<cVarName> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(cVarName("v" + std::to_string(i)));
    ASSERT_EQ(SaveGValInfo(five, "data\\GValInfo.dat"), 1);
    // The entry count is a little-endian 32-bit number at byte 4. The explicit length 4 is needed
    // because the literal holds zero bytes that would end a plain C string.
    ASSERT_EQ(ReadFileBytes("data\\GValInfo.dat").substr(4, 4), std::string("\x05\0\0\0", 4));

    cBoxRecorder boxes;
    ASSERT_EQ(LoadProject(), 1);
    EXPECT_EQ(boxes.Count(), 0u);
    ASSERT_EQ(g_GValInfo.Size(), 1000);
    EXPECT_EQ(g_GValInfo.At(4).m_Name, "v4");
    EXPECT_EQ(g_GValInfo.At(5).m_Name, "");
    EXPECT_EQ(g_GValInfo.At(999).m_Name, "");

    // The same names: the file stays as it is.
    const std::string stored = ReadFileBytes("data\\GValInfo.dat");
    // AppExit is called here as an ordinary function, and the globals survive it, so the same
    // session can be changed and exited a second time below.
    AppExit();
    EXPECT_EQ(ReadFileBytes("data\\GValInfo.dat"), stored);

    // A name changed whose immediate write failed is written at the exit, with all 1000 names.
    g_GValInfo.At(7).m_Name = "v7";
    AppExit();
    // 0xE8 0x03 is 0x03E8, or 1000: the whole padded table is written, not just the five names
    // first stored.
    EXPECT_EQ(ReadFileBytes("data\\GValInfo.dat").substr(4, 4), std::string("\xE8\x03\0\0", 4));
    cVector<cVarName> read;
    ASSERT_EQ(LoadGValInfo(read, "data\\GValInfo.dat"), 1);
    EXPECT_EQ(read.At(0).m_Name, "v0");
    EXPECT_EQ(read.At(7).m_Name, "v7");
}

TEST(ProjectLoad, DefaultStageIsCopiedOnlyWhenDataHasNone)
{
    const std::string kData = "data\\stgk\\Default.stgk_890";
    const std::string kTemplate = "default\\stgk\\Default.stgk_890";
    struct Row
    {
        const char* lpLabel;
        bool bExisting;
    };
    const Row rows[] = {{"missing", false}, {"present", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cSampleCopy project;
        ASSERT_TRUE(project.Ready());
        ASSERT_TRUE(FileExists(kTemplate));
        // The delete is asserted, so the sample must bring this file. Both rows then start from a
        // folder without it, and the second row puts its own content there.
        ASSERT_TRUE(DeleteFileA(kData.c_str()));
        if (row.bExisting) {
            ASSERT_TRUE(WriteFileBytes(kData, "kept"));
        }
        cBoxRecorder boxes;
        ASSERT_EQ(LoadProject(), 1);
        EXPECT_EQ(ReadFileBytes(kData), row.bExisting ? std::string("kept") : ReadFileBytes(kTemplate));
        // By now the file exists in both rows, either copied by the load or kept, so another call
        // has nothing to copy and returns 0.
        EXPECT_EQ(CopyDefaultStage(), 0);
    }
}

TEST(ProjectLoad, ShotSheetOfThePickerCentresEachShot)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    // Every 16 x 16 shot cell of a 128 x 480 picture in its own colour: cell (j, k) at (32 j, 16 k).
    cIndexImage shots(128, 480, 0);
    // With k below 30 the values run from 16 to 135 without repeating, so a misplaced shot shows
    // up as a wrong colour, and none equals the margin's 0.
    auto colour = [](int j, int k) { return static_cast<std::uint8_t>(16 + 30 * j + k); };
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 30; ++k)
            shots.FillRect(32 * j, 16 * k, 16, 16, colour(j, k));
    const SamplePalette palette = BuildSamplePalette();
    ASSERT_TRUE(shots.SaveBmp("bmp\\Shot.bmp", palette.data()));

    cBoxRecorder boxes;
    ASSERT_EQ(LoadProject(), 1);
    const cBitmap& sheet = g_EditorBitmaps[kEdBmpPicker + 3];
    ASSERT_EQ(sheet.Width(), 256);
    ASSERT_EQ(sheet.Height(), 480);
    // The sheet holds one byte per pixel, and rows are stepped by Pitch(), which may be larger
    // than the width.
    auto pixel = [&](int x, int y) { return sheet.Bits()[static_cast<size_t>(y) * sheet.Pitch() + x]; };
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 30; ++k) {
            SCOPED_TRACE(testing::Message() << "shot " << j << ", " << k);
            // Each source column j of 30 shots becomes two sheet columns of 15 cells, 32 x 32
            // each, and the 8 centres a 16-pixel shot in its cell. Shot (1, 17) therefore starts
            // at x = 32 + 64 + 8 = 104, y = 64 + 8 = 72.
            const int x = 32 * (k / 15) + 64 * j + 8, y = 32 * (k % 15) + 8;
            EXPECT_EQ(pixel(x, y), colour(j, k));
            EXPECT_EQ(pixel(x + 15, y + 15), colour(j, k));
            // The cell's margin keeps colour 0.
            EXPECT_EQ(pixel(x - 1, y - 1), 0);
            EXPECT_EQ(pixel(x + 16, y + 16), 0);
        }
}

// Each row spoils one file, and the start must then fail with a single box, leave no main window,
// and clear the stored last stage.
TEST(EditorStart, ProjectLoadFailuresStopTheStartAndForgetTheLastStage)
{
    const std::string kLong =
        "プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！";
    struct Row
    {
        const char* lpLabel;
        const char* lpFile;
        bool bTooNew;           // the file is made newer instead of removed
        std::string failure; // what failed, the box's first lines ("" when not checked)
        std::string verdict; // the box's last line
    };
    const Row rows[] = {
        {"character picture", "bmp\\Character8.bmp", false,
         "bmp\\Character8.bmp が読み込めません！\nファイルが見つかりません。", kLong},
        {"second palette", "bmp\\plt\\Palette2.bmp", false,
         "パレットの生成に失敗！\nbmp\\plt\\Palette2.bmp の読み込みに失敗しました！\nファイルが見つかりません。", kLong},
        {"newer System data", "data\\System.dat", true, "", "プロジェクトのロードに失敗しました！"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cSampleCopy project;
        ASSERT_TRUE(project.Ready());
        // cSampleCopy removes e_data, so the folder has to be made again before settings can be
        // saved there.
        ASSERT_TRUE(CreateDirectoryA("e_data", nullptr));
        EditConfig.m_strLastStage = "data\\stgk\\Stage1.stgk_890";
        ASSERT_EQ(EditConfig.SaveToPath(g_PathEditConfig), 1);
        // The stage name now exists only in the saved file, so the empty name read back at the end
        // shows that the start rewrote that file.
        EditConfig = cEditConfig();
        if (row.bTooNew) {
            std::string bytes = ReadFileBytes(row.lpFile);
            ASSERT_GE(bytes.size(), 4u);
            bytes.replace(0, 4, std::string("\x7B\x03\0\0", 4)); // 891
            ASSERT_TRUE(WriteFileBytes(row.lpFile, bytes));
        } else {
            ASSERT_TRUE(DeleteFileA(row.lpFile));
        }

        // One box tells what failed and that the project did not load.
        cBoxRecorder boxes;
        EXPECT_FALSE(AppInit());
        ASSERT_EQ(boxes.Count(), 1u);
        const std::string& text = boxes.Last().text;
        if (!row.failure.empty()) {
            EXPECT_EQ(text, row.failure + "\n" + row.verdict);
        }
        // Guards the subtraction below: the sizes are unsigned, so a text shorter than the verdict
        // plus its line break would wrap round and make substr throw.
        ASSERT_GE(text.size(), row.verdict.size() + 1);
        EXPECT_EQ(text.substr(text.size() - row.verdict.size() - 1), "\n" + row.verdict);
        EXPECT_EQ(boxes.Last().caption, "エラー");
        EXPECT_EQ(g_hMainWnd, nullptr);

        // Reads the settings into a separate record, so the check sees what is on disk and not
        // what EditConfig holds in memory.
        cEditConfig saved;
        ASSERT_EQ(saved.LoadFromPath(g_PathEditConfig), 1);
        EXPECT_EQ(saved.m_strLastStage, "");
    }
}

TEST(ProjectLoad, SpecialCharacterBitmapsPlainAndMirroredByTheirWidth)
{
    cSampleCopy project;
    ASSERT_TRUE(project.Ready());
    // A 192-pixel picture whose column x has colour 16 + x / 2: a giant of width 3 (96 pixels)
    // mirrors in two bands, a plain entry in six 32-pixel bands.
    cIndexImage picture(192, 32, 0);
    for (int x = 0; x < 192; ++x)
        picture.FillRect(x, 0, 1, 32, static_cast<std::uint8_t>(16 + x / 2));
    const SamplePalette palette = BuildSamplePalette();
    ASSERT_TRUE(picture.SaveBmp("bmp\\Giant.bmp", palette.data()));

    cVector<cDbCharaBmp> table(4);
    table.At(1).m_Path = "bmp\\Giant.bmp";
    table.At(1).m_bGiant = 1;
    table.At(1).m_nGiantSize = 3;
    table.At(3).m_Path = "bmp\\Giant.bmp";
    cVector<cBitmap> images;
    cBoxRecorder boxes;
    ASSERT_EQ(LoadCharaBmpImages(images, table), 1);
    EXPECT_EQ(boxes.Count(), 0u);
    // Table entry n yields two images, the plain one at 2n and the mirrored one at 2n + 1. Entries
    // without a path keep their places as images of width 0, so indices stay aligned with the
    // table.
    ASSERT_EQ(images.Size(), 8);
    EXPECT_EQ(images.At(0).Width(), 0);
    EXPECT_EQ(images.At(4).Width(), 0);
    // Reads the buffer's first row. Every row of the picture is alike, so the row order does not
    // matter.
    auto at = [&](int n, int x) { return images.At(n).Bits()[x]; };
    EXPECT_EQ(at(2, 0), 16);
    // Mirroring happens inside each 96-pixel band: column 0 takes column 95 (colour 16 + 47 = 63)
    // and column 96 takes column 191 (16 + 95 = 111). The bands themselves keep their order.
    EXPECT_EQ(at(3, 0), at(2, 95));
    EXPECT_EQ(at(3, 96), at(2, 191));
    EXPECT_EQ(at(7, 0), at(6, 31));
    EXPECT_EQ(at(7, 32), at(6, 63));

    // A file that cannot be read stops the rebuild with the load's own box alone.
    table.At(2).m_Path = "bmp\\Missing.bmp";
    EXPECT_EQ(LoadCharaBmpImages(images, table), 0);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "bmp\\Missing.bmp が読み込めません！\nファイルが見つかりません。");
}
