/*
 * Plays through cGgsMidi with the libraries that cMusicLibs puts in place and checks which calls
 * arrive. TakeGgsLog empties the log as it returns it, so a check sees only the calls since the
 * last one.
 */
#include "common/GgsMidi.h"

#include <gtest/gtest.h>

#include "tests/common/MusicLibs.h"

TEST(GgsMidi, MasterVolumeAndExtension)
{
    cMusicLibs libs(false, true);
    cGgsMidi ggs;
    ASSERT_EQ(ggs.Open(0), 1);
    libs.TakeGgsLog();
    struct Row
    {
        int volume;
        // Matches volume * 127 / 100, cut to a whole number, minus 127: 50 gives 63 - 127 = -64.
        int master;
    } rows[] = {{0, -127}, {1, -126}, {50, -64}, {99, -2}, {100, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.volume);
        EXPECT_EQ(ggs.Play(2, "a.mid", 0, row.volume), 1);
        EXPECT_EQ(ggs.MasterVolume(), row.master);
        EXPECT_EQ(ggs.ListNo(), 2);
        EXPECT_NE(libs.TakeGgsLog().find("SetMasterVolume " + std::to_string(row.master) + "\nPlay 0 2 0 0 0\n"),
                  std::string::npos);
    }
    // Only the exact extension "mid" reaches the library.
    EXPECT_EQ(ggs.Play(0, "a.MID", 1, 100), 0);
    EXPECT_EQ(ggs.Play(0, "a", 1, 100), 0);
    // A refused file still pauses what was playing, once per Play.
    EXPECT_EQ(libs.TakeGgsLog(), "Pause\nPause\n");
    ggs.Halt(0);
    ggs.Halt(1);
    EXPECT_EQ(libs.TakeGgsLog(), "Stop 0\nPause\n");
    ReleaseGuruGuruSMF();
    EXPECT_EQ(libs.TakeGgsLog(), "CloseDevice\n");
}

TEST(GgsMidi, WithoutTheLibraryNothingIsCalled)
{
    cMusicLibs libs(false, false);
    // Loading answers 1 even without the library; the failure shows only at Open.
    EXPECT_EQ(LoadGuruGuruSMF(), 1);
    cGgsMidi ggs;
    EXPECT_EQ(ggs.Open(1), 0);
    // Entry points that were never found are not called; the wrappers answer 15.
    EXPECT_EQ(ggs.Play(0, "a.mid", 1, 100), 0);
    ggs.Halt(0);
    ReleaseGuruGuruSMF();
}
