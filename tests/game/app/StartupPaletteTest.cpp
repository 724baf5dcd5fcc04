#include "game/app/GameInit.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
const char kDamaged[] = "\nファイルが壊れています（途中で切れているか、読めない値があります）。";
} // namespace

// A palette picture that cannot be read ends the start-up's palette step with the load-failure box
// that names it and what is wrong with it, like any other picture.
TEST(StartupPalette, AnUnreadablePalettePictureEndsTheStepWithItsLoadFailureBox)
{
    struct Row
    {
        const char* label;
        std::string bytes; // "" : no file
        std::string reason;
    } rows[] = {
        {"missing", "", "\nファイルが見つかりません。"},
        {"cut after the file header", "BM" + std::string(204, '\0'), kDamaged},
        {"not a picture", std::string(1462, 'x'), kDamaged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cScopedCurrentDir dir;
        ASSERT_TRUE(CreateDirectoryA("bmp", nullptr));
        ASSERT_TRUE(CreateDirectoryA("bmp\\plt", nullptr));
        if (!row.bytes.empty()) {
            ASSERT_TRUE(WriteFileBytes("bmp\\plt\\Palette.bmp", row.bytes));
        }
        cBoxRecorder boxes;
        EXPECT_FALSE(SetPaletteAndTransparentColour());
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, "bmp\\plt\\Palette.bmp の読み込みに失敗！" + row.reason);
    }
}
