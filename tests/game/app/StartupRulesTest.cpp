// The start-up's and the window's rules on plain values: display mode, presentation, sound names,
// the stage of a test play, the size entries and the quit rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/app/StartupRules.h"
#include "project/DbMedia.h"
#include "project/SystemIni.h"
#include "tests/support/TempDir.h"

// Calls the start-up's decision functions with literal inputs and compares what they return or
// write with literal results; no window or display is opened. Where a test walks a table of rows,
// the row's label or name goes into SCOPED_TRACE, so that a failure names its row. Two of the
// functions edit a path field in place, so their tests fill the field afresh for each row. The
// numbered-file test alone touches the disk, inside a scoped current directory. The tests share no
// state and can run in any order.
TEST(StartupRules, DisplayModeTable)
{
    struct Row
    {
        const char* lpLabel;
        DisplayModeRequest in;
        int bWindowed;
        // A requested depth of 0 is resolved here: a window takes the desktop's 32, and full
        // screen follows the depth choice of the back end in use. Choice 2 gives 8 bits under
        // DirectDraw, but 32 with 24-bit bitmaps or under Direct3D.
        int nBpp;
        // A requested v-sync of 2 comes back as 0 or 1: 1 for a Direct3D window, 0 for a
        // DirectDraw window, and in DirectDraw full screen 0 on Vista but 1 on XP.
        int nVSync;
        // Null for an accepted mode. A refused one still returns its values beside the text: 24
        // bits comes back as 24.
        const char* lpError;
    };
    // {d3d, window mode, bpp, vsync, desktop, depth d3d, depth dd, 24-bit bitmaps, vista}
    const Row rows[] = {
        {"DirectDraw window, automatic depth", {0, 1, 0, 2, 32, 0, 0, 0, 1}, 1, 32, 0, nullptr},
        {"Direct3D window, v-sync 2 becomes 1", {1, 1, 0, 2, 32, 0, 0, 0, 1}, 1, 32, 1, nullptr},
        {"DirectDraw 8-bit full screen", {0, 0, 0, 1, 32, 0, 2, 0, 1}, 0, 8, 1, nullptr},
        {"the same with 24-bit bitmaps", {0, 0, 0, 1, 32, 0, 2, 1, 1}, 0, 32, 1, nullptr},
        {"Direct3D full screen, choice 1", {1, 0, 0, 0, 32, 1, 0, 0, 1}, 0, 16, 0, nullptr},
        {"Direct3D has no 8-bit choice", {1, 0, 0, 0, 32, 2, 0, 0, 1}, 0, 32, 0, nullptr},
        {"DirectDraw full screen v-sync 2, Vista", {0, 0, 32, 2, 32, 0, 0, 0, 1}, 0, 32, 0, nullptr},
        {"DirectDraw full screen v-sync 2, XP", {0, 0, 32, 2, 32, 0, 0, 0, 0}, 0, 32, 1, nullptr},
        {"16-bit window on a 32-bit desktop", {1, 1, 16, 0, 32, 0, 0, 0, 1}, 1, 16, 0, kBadWindowModeText},
        {"24 bits full screen", {1, 0, 24, 0, 32, 0, 0, 0, 1}, 0, 24, 0, kBadModeText},
        {"8-bit window on an 8-bit desktop", {0, 1, 8, 0, 8, 0, 0, 0, 1}, 1, 8, 0, kBadModeText},
        {"8 bits under Direct3D", {1, 0, 8, 0, 32, 0, 0, 0, 1}, 0, 8, 0, kBadModeText},
        {"8 bits with 24-bit bitmaps", {0, 0, 8, 0, 32, 0, 0, 1, 1}, 0, 8, 0, kBadModeText},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        const DisplayModeChoice c = ChooseDisplayMode(r.in);
        EXPECT_EQ(c.bWindowed, r.bWindowed);
        EXPECT_EQ(c.nBpp, r.nBpp);
        EXPECT_EQ(c.nVSync, r.nVSync);
        // Both sides are char pointers, so this compares addresses: the function must hand back
        // the very constant, and a copy with the same text would fail.
        EXPECT_EQ(c.lpError, r.lpError);
    }
}

TEST(StartupRules, NoFlipCopiesInAWindowAndWithoutAFastEnoughVSync)
{
    // A result of 1 means copying instead of flipping. A window always copies; full screen flips
    // only with v-sync on and a third argument not below the fourth: 60 against 60 flips, 59
    // copies, and 75 without v-sync copies too.
    EXPECT_EQ(ChooseNoFlip(1, 1, 60, 60), 1);
    EXPECT_EQ(ChooseNoFlip(0, 1, 60, 60), 0);
    EXPECT_EQ(ChooseNoFlip(0, 1, 59, 60), 1);
    EXPECT_EQ(ChooseNoFlip(0, 0, 75, 60), 1);
}

TEST(StartupRules, SoundNamesPutSystemSoundsFirstAndDatabaseSoundNAtSixteenPlusN)
{
    cVector<std::string> system;
    for (int i = 0; i < 17; ++i)
        system.push_back("wave\\s" + std::to_string(i) + ".wav");
    // Entry 0 gets no record, so three entries add two: 17 + 2 = 19, with sound 1 at 16 + 1 = 17
    // and sound 2 at 18.
    cVector<cDbSound> db(3);
    db[1].m_Path = "wave\\one.wav";
    db[2].m_Path = "wave\\two.wav";
    cVector<SoundNameRecord> names;
    BuildSoundNames(names, system, db);
    ASSERT_EQ(names.size(), 19u);
    EXPECT_STREQ(names[0].szPath, "wave\\s0.wav");
    EXPECT_STREQ(names[16].szPath, "wave\\s16.wav");
    EXPECT_STREQ(names[17].szPath, "wave\\one.wav");
    EXPECT_STREQ(names[18].szPath, "wave\\two.wav");
    for (const SoundNameRecord& r : names) {
        EXPECT_EQ(r.nBuffers, 1);
        EXPECT_EQ(r.nVolume, 0);
        EXPECT_EQ(r.nFlag, 1);
    }
    // An empty database table still leaves the 17 system records.
    BuildSoundNames(names, system, cVector<cDbSound>());
    // The vector still held 19 records before this call, so 17 also shows that the old contents
    // are replaced, not appended to.
    EXPECT_EQ(names.size(), 17u);
}

TEST(StartupRules, TestPlayArgumentGoesIntoFreeStage)
{
    struct Row
    {
        const char* lpLabel;
        std::string argument;
        int bTestPlay;
        int bOpening;
        int nResult;
        // The field after the call. It starts as "ini", so that text marks a field left alone,
        // while an empty one was cleared.
        std::string freeStage;
    };
    // 260 characters are refused with result 0 and clear the field instead of leaving a cut name.
    // Dropping one with substr(1) gives 259, which fit with their terminating null in 260 bytes.
    const std::string longName(260, 'a');
    const Row rows[] = {
        {"stage of a test play", "data\\stgk\\A.stgk_890", 1, 0, 1, "data\\stgk\\A.stgk_890"},
        {"outside a test play the argument is ignored", "data\\stgk\\A.stgk_890", 0, 0, 1, "ini"},
        {"whole game with the opening switch", "", 1, 1, 1, ""},
        {"whole game without it", "", 1, 0, 1, "ini"},
        {"260 bytes name no file", longName, 1, 0, 0, ""},
        {"259 bytes are taken", longName.substr(1), 1, 0, 1, longName.substr(1)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        char field[cSystemIni::kPathSize] = "ini";
        EXPECT_EQ(TakeTestPlayStage(field, r.argument, r.bTestPlay, r.bOpening), r.nResult);
        EXPECT_EQ(std::string(field), r.freeStage);
    }
    // Outer blanks and the quotes go, but the blank inside the name stays. Null and blanks alone
    // both give the empty argument, which the rows above treat as the whole game.
    EXPECT_EQ(StageArgument("  \"data\\stgk\\My Stage.stgk_890\" "), "data\\stgk\\My Stage.stgk_890");
    EXPECT_EQ(StageArgument(nullptr), "");
    EXPECT_EQ(StageArgument("   "), "");
}

TEST(StartupRules, FreeStageTakesTheNewestNumberedFile)
{
    // Must come first: the relative paths below are resolved against the current directory.
    cScopedCurrentDir cwd;
    ASSERT_TRUE(CreateDirectoryA("data", nullptr));
    ASSERT_TRUE(CreateDirectoryA("data\\stgk", nullptr));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_889", "x"));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\A.stgk_890", "x"));
    ASSERT_TRUE(WriteFileBytes("data\\stgk\\Plain.stgk", "x"));
    struct Row
    {
        const char* lpName;
        int nResult;
        // A failed search leaves the name as it was; a found file replaces it, whether the name
        // had an older number, no number or no extension.
        const char* lpAfter;
    };
    const Row rows[] = {
        {"data\\stgk\\A.stgk_889", 1, "data\\stgk\\A.stgk_890"},
        {"data\\stgk\\A.stgk", 1, "data\\stgk\\A.stgk_890"},
        {"data\\stgk\\A", 1, "data\\stgk\\A.stgk_890"},
        // An existing file without a numbered copy names nothing the stage start could load.
        {"data\\stgk\\Plain.stgk", 0, "data\\stgk\\Plain.stgk"},
        {"data\\stgk\\None.stgk_890", 0, "data\\stgk\\None.stgk_890"},
        {"", 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpName);
        char field[cSystemIni::kPathSize];
        std::snprintf(field, sizeof(field), "%s", r.lpName);
        EXPECT_EQ(ResolveFreeStage(field), r.nResult);
        EXPECT_STREQ(field, r.lpAfter);
    }
}

TEST(StartupRules, SizeEntriesFitTheWorkArea)
{
    int factors[kSizeEntryCount] = {};
    // Factor n stands for 640n x 480n. Factor 2 needs 1280 x 960, so 1024 x 768 takes factor 1
    // alone.
    EXPECT_EQ(FittingSizeEntries(RECT{0, 0, 1024, 768}, factors), 1);
    EXPECT_EQ(factors[0], 1);
    EXPECT_STREQ(kSizeEntryTexts[factors[0] - 1], "100% (640*480)");
    // Asserted because factors[1] is read next: left at 0 it would index the texts at -1.
    ASSERT_EQ(FittingSizeEntries(RECT{0, 0, 1600, 1200}, factors), 2);
    EXPECT_STREQ(kSizeEntryTexts[factors[1] - 1], "200% (1280*960)");
    // An exact fit counts: 5 x 640 = 3200 and 5 x 480 = 2400. Below, a width one pixel short of
    // 640 leaves no entry, although the height would do.
    EXPECT_EQ(FittingSizeEntries(RECT{0, 0, 3200, 2400}, factors), 5);
    EXPECT_EQ(FittingSizeEntries(RECT{0, 0, 639, 768}, factors), 0);
}

TEST(StartupRules, SizeEntryPositionKeepsTheCentreInsideTheWorkArea)
{
    const RECT work = {0, 0, 1600, 1200};
    struct Row
    {
        const char* lpLabel;
        POINT window;
        int nClientW;
        int n;
        POINT expected;
    };
    const Row rows[] = {
        {"centre kept", {500, 100}, 640, 2, {500 + 320 - 640, 100}},
        {"near the right edge", {900, 100}, 640, 2, {1600 - 1280, 100}},
        {"left of the screen", {10, 100}, 640, 2, {0, 100}},
        {"above the screen", {500, -20}, 640, 1, {500, 0}},
        {"bottom reached", {500, 300}, 640, 2, {500 + 320 - 640, 1200 - 960}},
        {"odd client width rounds toward zero", {500, 0}, 641, 1, {500 + 320 - 320, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lpLabel);
        // The left edge moves by half the old client width less half the new one, and the top
        // stays: 500 + 320 - 640 = 180. The result is then held inside the work area: 900 gives
        // 580, cut to 1600 - 1280 = 320; 10 gives -310, raised to 0; a top of 300 would end at
        // 1260, so it becomes 240. Integer halving makes 641 / 2 = 320.
        const POINT pt = SizeEntryPosition(r.window, r.nClientW, r.n, work);
        EXPECT_EQ(pt.x, r.expected.x);
        EXPECT_EQ(pt.y, r.expected.y);
    }
}

TEST(StartupRules, OnlyANormalWindowedStartOutsideTheTitleAsksBeforeQuitting)
{
    // Each later call changes one argument of this one, and a single change is enough to drop the
    // question.
    EXPECT_TRUE(AsksQuitQuestion(0, 0, 1, 4));
    EXPECT_FALSE(AsksQuitQuestion(0, 0, 1, 0));
    EXPECT_FALSE(AsksQuitQuestion(1, 0, 1, 4));
    EXPECT_FALSE(AsksQuitQuestion(0, 1, 1, 4));
    EXPECT_FALSE(AsksQuitQuestion(0, 0, 0, 4));
}
