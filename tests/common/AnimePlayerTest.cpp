/*
 * Checks cAnimePlayer by feeding it short sequences and comparing the value each Step returns,
 * tick by tick. A frame is written as value, time, no-interrupt flag; a negative value can be a
 * control code, where -1 stays on the last frame, -2 loops to the first and -3 jumps to the
 * sequence whose index stands in the time field. The tests also cover switching sequences by
 * SetAnime and ChangeAnime, loading through Set and SetTables, and the position a player holds
 * after each.
 */
#include "common/AnimePlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/Log.h"
#include "common/SmallHeap.h"
#include "tests/support/TempDir.h"


namespace {
AnimeSequence Seq(std::initializer_list<AnimeFrame> frames)
{
    return AnimeSequence(frames);
}

// Advances the player itself, so a second call goes on from where the first one stopped.
std::vector<int> Steps(cAnimePlayer& player, int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(player.Step());
    return out;
}
} // namespace

TEST(AnimePlayer, ControlCodes)
{
    struct Row
    {
        const char* label;
        cVector<AnimeSequence> seqs;
        int current;
        // Results of successive Step calls; the value shown before the first step is in current.
        // In the loop row, 1 lasts one tick and 2 lasts two, so starting on 1 the steps give 2, 2,
        // 1.
        std::vector<int> steps;
    } rows[] = {
        {"stay", {Seq({{5, 2, 0}, {6, 2, 0}, {-1, 0, 0}})}, 5, {5, 6, 6, 6, 6}},
        {"single frame loops", {Seq({{5, 3, 0}, {-2, 0, 0}})}, 5, {5, 5, 5, 5, 5, 5, 5}},
        {"loop", {Seq({{1, 1, 0}, {2, 2, 0}, {-2, 0, 0}})}, 1, {2, 2, 1, 2, 2, 1}},
        {"time 0 acts as 1", {Seq({{1, 0, 0}, {2, 0, 0}, {-2, 0, 0}})}, 1, {2, 1, 2, 1}},
        {"jump ignores no-interrupt flags",
         {Seq({{1, 2, 1}, {-3, 1, 0}}), Seq({{8, 1, 1}, {9, 5, 0}, {-1, 0, 0}})},
         1,
         {1, 8, 9, 9}},
        {"no closing code stays on the last entry", {Seq({{3, 1, 0}, {4, 1, 0}})}, 3, {4, 4, 4}},
        {"jump to a missing sequence stays", {Seq({{3, 1, 0}, {-3, 9, 0}})}, 3, {3, 3}},
        {"other codes are shown", {Seq({{3, 1, 0}, {-4, 0, 0}})}, 3, {-4, -4}},
    };
    // A step past the end of a sequence would be reported through the checked vector.
    cTempDir dir;
    // Opened before any player runs, so that the empty-file check at the end covers every row.
    ASSERT_TRUE(CreateReportLog(dir.File("Report.txt").c_str()));
    for (Row& r : rows) {
        SCOPED_TRACE(r.label);
        cAnimePlayer player;
        player.Set(r.seqs);
        EXPECT_EQ(player.Current(), r.current);
        EXPECT_EQ(Steps(player, static_cast<int>(r.steps.size())), r.steps);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("Report.txt")), "");
}

TEST(AnimePlayer, EmptyPlayerStepsToZero)
{
    cAnimePlayer player;
    EXPECT_EQ(player.Step(), 0);
    EXPECT_EQ(player.Current(), 0);
    EXPECT_EQ(player.SetAnime(0, 1), 0);
}

TEST(AnimePlayer, SetAnimeHonoursTheNoInterruptFlag)
{
    cAnimePlayer player;
    player.Set({Seq({{1, 4, 1}, {2, 4, 0}, {-2, 0, 0}}), Seq({{7, 1, 0}, {-1, 0, 0}}),
                Seq({{9, 1, 0}, {-1, 0, 0}})});
    // Moves the tick count to 1, which shows that the refused SetAnime below leaves the position
    // untouched.
    player.Step();
    EXPECT_EQ(player.SetAnime(2, 0), 0);
    EXPECT_EQ(player.CurrentSequence(), 0);
    EXPECT_EQ(player.TickCount(), 1);
    EXPECT_EQ(player.SetAnime(2, 1), 1);
    EXPECT_EQ(player.Current(), 9);
    EXPECT_EQ(player.SetAnime(2, 0), 1) << "restarts the current sequence";
    EXPECT_EQ(player.SetAnime(5, 1), 0) << "no such sequence";
    EXPECT_EQ(player.CurrentSequence(), 2);
}

TEST(AnimePlayer, ChangeAnimeKeepsTheCurrentSequenceRunning)
{
    cAnimePlayer player;
    player.Set({Seq({{1, 4, 0}, {2, 4, 0}, {-2, 0, 0}}), Seq({{7, 1, 0}, {-1, 0, 0}})});
    // Four ticks use up the first frame and the fifth counts on the second, hence entry 1 with
    // tick 1.
    for (int i = 0; i < 5; ++i)
        player.Step();
    ASSERT_EQ(player.CurrentEntry(), 1);
    ASSERT_EQ(player.TickCount(), 1);
    // Unlike SetAnime, asking for the running sequence does not restart it.
    EXPECT_EQ(player.ChangeAnime(0, 0), 1);
    EXPECT_EQ(player.CurrentEntry(), 1);
    EXPECT_EQ(player.TickCount(), 1);
    EXPECT_EQ(player.ChangeAnime(1, 0), 1);
    EXPECT_EQ(player.Current(), 7);
}

TEST(AnimePlayer, SetTablesCutsEachTableAtItsFirstCode)
{
    const AnimeTableEntry a[] = {{4, 2, 1}, {5, 2, 0}, {-2, 0, 0}, {99, 99, 0}};
    const AnimeTableEntry b[] = {{-1, 0, 0}, {77, 1, 0}};
    // Three pointers give two sequences: the closing null is not counted.
    const AnimeTableEntry* tables[] = {a, b, nullptr};
    cAnimePlayer player;
    player.SetTables(tables);
    ASSERT_EQ(player.SequenceCount(), 2);
    EXPECT_EQ(player.Current(), 4);
    EXPECT_EQ(player.SetAnime(1, 0), 0) << "the first entry carries the no-interrupt flag";
    EXPECT_EQ(Steps(player, 6), (std::vector<int>{4, 5, 5, 4, 4, 5}));
    ASSERT_EQ(player.SetAnime(1, 1), 1);
    // A table that begins with a code keeps that code as its only entry, so -1 itself is shown.
    EXPECT_EQ(player.Current(), -1);
    EXPECT_EQ(Steps(player, 2), (std::vector<int>{-1, -1}));
}

// Set copies into the sequences held: the same shape again makes no heap block, and the player
// starts the new sequences from their first entry.
TEST(AnimePlayer, SetReusesTheMemoryOfTheSequencesHeld)
{
    const cVector<AnimeSequence> a = {Seq({{1, 2, 0}, {2, 2, 0}, {-2, 0, 0}}), Seq({{5, 1, 0}, {-1, 0, 0}})};
    const cVector<AnimeSequence> b = {Seq({{7, 1, 0}, {8, 1, 0}, {-1, 0, 0}}), Seq({{9, 3, 0}, {-2, 0, 0}})};
    cAnimePlayer player;
    player.Set(a);
    ASSERT_EQ(1, player.SetAnime(1, 1));
    Steps(player, 3);
    // Read after both lists are built and the player has been stepped, so only the second Set can
    // change the count.
    const std::uint64_t nBefore = SmallHeapAllocCount();
    player.Set(b);
    EXPECT_EQ(nBefore, SmallHeapAllocCount());
    EXPECT_EQ(0, player.CurrentSequence());
    EXPECT_EQ(0, player.CurrentEntry());
    EXPECT_EQ(0, player.TickCount());
    EXPECT_EQ(2, player.SequenceCount());
    EXPECT_EQ(7, player.Current());
}
