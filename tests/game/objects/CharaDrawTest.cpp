// The parts of the drawing that need no display: the frame choice among running animes, the cell
// arithmetic of the graphic kinds, the effect table's guard, chara effects that run out without
// being drawn, the dying display's end, effect animations and the picture size.
#include "game/objects/CharaDraw.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/objects/EffectInst.h"
#include "game/objects/PictureInst.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class CharaDrawTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        m_nSavedFrameRate = g_SceneManager.m_nFrameRate;
        // Anime times are in tenths of a second, so at 60 frames one tenth lasts 6 ticks. The tick
        // counts in these tests rest on this.
        g_SceneManager.m_nFrameRate = 60;
    }
    void TearDown() override
    {
        // These globals outlive the test, so the rate and the tables are put back before the base
        // class cleans up.
        g_SceneManager.m_nFrameRate = m_nSavedFrameRate;
        g_CharaEffectInsts.clear();
        g_CharaEffectInstsRev.clear();
        g_EffectSteps.clear();
        g_CharaBmpSurfaces.clear();
        for (DDSURFACEDATA& sd : g_SystemSurfaces)
            ClearSurfaceRecord(&sd);
        StageContext::TearDown();
    }

    // Anime table entry n: one frame per value, each shown for its tenths; the first frame runs the
    // commands (so an anime is held on it).
    static void SetAnime(int n, const std::vector<int>& frames, int nTenths = 1)
    {
        if (g_Database.m_Animes.Size() <= n)
            g_Database.m_Animes.resize(n + 1);
        // Taken after the resize, which may move the entries.
        cDbAnime& anime = g_Database.m_Animes.At(n);
        anime.m_Frames.clear();
        for (int f : frames) {
            cDbAnimeFrame frame;
            frame.m_nFrame = f;
            frame.m_nTime = nTenths;
            frame.m_bCommand = 1;
            anime.m_Frames.push_back(frame);
        }
        // Playing uses the prepared steps and not the database frames, so this has to follow the
        // last change to the frames.
        BuildDbRuntimeArrays(g_AnimeSteps, g_Database.m_Animes);
    }

    // CharaEffect entry 1 of the kind, time and values; the prepared tables are rebuilt.
    static void SetCharaEffect(int nKind, int nTime, int nStart, int nEnd)
    {
        // The table and its copy get the same entry, so the preparation below finds equal values
        // in both.
        for (cVector<cDbCharaEffect>* lpTable : {&g_Database.m_CharaEffects, &g_Database.m_CharaEffectsCopy}) {
            if (lpTable->Size() < 2)
                lpTable->resize(2);
            cDbCharaEffect& entry = lpTable->At(1);
            entry.m_nType = nKind;
            entry.m_anParams[0] = nTime;
            entry.m_anParams[1] = nStart;
            entry.m_anParams[2] = nEnd;
        }
        PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    }

    int m_nSavedFrameRate = 60;
};

// Among held entries, those at or past their loop frame (nothing remaining) come first, and of
// these the one nearest to zero: -1 beats -3. Otherwise the fewest remaining wins, so 2 beats 4.
// An entry without hold is shown when no held one exists.
TEST_F(CharaDrawTest, HeldAnimeOnItsLoopFrameClosestToZeroIsShown)
{
    SetAnime(1, {5});
    SetAnime(2, {7});
    SetAnime(3, {9});
    struct Entry
    {
        int nAnime, bHold, nRemain;
    };
    const struct
    {
        const char* lpLabel;
        std::vector<Entry> entries;
        int nFrame;
    } rows[] = {
        {"both on the loop frame, the later closer to zero", {{1, 1, -3}, {2, 1, -1}}, 7},
        {"both on the loop frame, the earlier closer to zero", {{1, 1, -1}, {2, 1, -3}}, 5},
        {"none on the loop frame: the fewest remaining", {{3, 0, 0}, {1, 1, 4}, {2, 1, 2}}, 7},
        {"an entry without hold only when nothing else is", {{3, 0, 0}}, 9},
        {"a held entry wins over an earlier plain one", {{3, 0, 0}, {1, 1, 30}}, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        TestChara& chara = Walker(0, 0);
        for (const Entry& e : row.entries) {
            chara.m_lAnimes.emplace_back(e.nAnime, 0, 0, 1, e.bHold);
            // Sets the remaining count directly, so a row can begin past the loop frame without
            // playing up to it.
            chara.m_lAnimes.back().m_nRemain = e.nRemain;
        }
        // The argument 1 means frozen, so asking for the frame does not change the counts the row
        // has just set.
        EXPECT_EQ(chara.CurrentFrame(1), row.nFrame);
    }
}

TEST_F(CharaDrawTest, AnimeEntryEndsOnItsClosingCodeAndIsRemoved)
{
    SetAnime(1, {5}); // one frame of 6 ticks, then the end code
    TestChara& chara = Walker(0, 0);
    chara.m_lAnimes.emplace_back(1, 10, 0, 1, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(chara.CurrentFrame(0), 5) << i;
    // 10 less the 5 drawn frames. The entry still has time left, so its removal on the next call
    // comes from the anime's end and not from its length.
    EXPECT_EQ(chara.m_lAnimes.front().m_nRemain, 5);
    chara.CurrentFrame(0);
    EXPECT_TRUE(chara.m_lAnimes.empty());
    // Frozen frames keep the entry where it is.
    chara.m_lAnimes.emplace_back(1, 10, 0, 1, 0);
    for (int i = 0; i < 20; ++i)
        chara.CurrentFrame(1);
    EXPECT_EQ(chara.m_lAnimes.size(), 1u);
}

// Two characters get the same starts. One goes through AddAnime, which may drop entries that could
// not be seen, and the other keeps them all. Each drawn step must show the same frame on both.
TEST_F(CharaDrawTest, AnimesStartedAgainWhileEqualOnesWaitKeepTheListShortAndShowTheSameFrames)
{
    SetAnime(1, {1, 2, 3, 4, 5, 6, 7, 8}); // held on its first frame
    SetAnime(2, {20, 21, 22});
    // The script: H anime 1 held on its loop frame at the back (a flow's anime, started while the
    // character is not drawn); P anime 2 without hold at the back, 2 frames before its loop frame
    // (a jump's); F anime 2 at the front (the anime command's); d one drawn frame. The character
    // that keeps every entry shows what the other must show.
    const struct
    {
        const char* lpLabel;
        const char* lpScript;
        std::size_t nMost;
    } rows[] = {
        {"a held anime started at every step", "HHHHHHHHHHHHHHHHHHHH", 2},
        {"one without hold", "PPPPPPPPPPPPPPPPPPPP", 1},
        {"the two in turn", "HPHPHPHPHPHPHPHPHPHP", 4},
        {"the anime command's", "FFFFFFFFFFFFFFFFFFFF", 1},
        {"the second held copy lets a later entry on its loop frame be shown", "HHddPddd", 3},
        {"a copy without hold after two held ones is shown", "PHHPddd", 4},
        {"started again while drawn", "HdHdHdPdPdHHHPPPFdFF", 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        TestChara& kept = Walker(0, 0);
        TestChara& every = Walker(0, 0);
        std::size_t nMost = 0;
        // The 100 extra drawn frames let the remaining entries run out, so that both lists can be
        // checked for being empty.
        const std::string script = std::string(row.lpScript) + std::string(100, 'd');
        for (std::size_t i = 0; i < script.size(); ++i) {
            switch (script[i]) {
            case 'H':
                kept.AddAnime(false, 1, 0, 30, 1, 1);
                every.m_lAnimes.emplace_back(1, 0, 30, 1, 1);
                break;
            case 'P':
                // The last argument of AddAnime stands for the Skip(1) done by hand on the other
                // character. The two must stay equal or the frames drift apart.
                kept.AddAnime(false, 2, 2, 0, 1, 0, 1);
                every.m_lAnimes.emplace_back(2, 2, 0, 1, 0);
                every.m_lAnimes.back().Skip(1);
                break;
            case 'F':
                kept.AddAnime(true, 2, 0, 0, -1, 0);
                every.m_lAnimes.emplace_front(2, 0, 0, -1, 0);
                break;
            default:
                ASSERT_EQ(kept.CurrentFrame(0), every.CurrentFrame(0)) << "step " << i;
                break;
            }
            // Measured after each step, since the list shrinks again while drawing and its final
            // size would say nothing.
            nMost = std::max(nMost, kept.m_lAnimes.size());
        }
        // The peak is compared exactly: keeping too many entries fails here, and so does dropping
        // one too early.
        EXPECT_EQ(nMost, row.nMost);
        EXPECT_TRUE(kept.m_lAnimes.empty()) << "every entry ended";
        EXPECT_TRUE(every.m_lAnimes.empty());
    }
}

TEST_F(CharaDrawTest, AnAnimeEntryReusedAfterItEndedPlaysAsANewOne)
{
    SetAnime(1, {1, 2, 3, 4, 5, 6, 7});
    SetAnime(2, {8, 9});
    const struct
    {
        const char* lpLabel;
        int nAnime, nLength, nCmdTime, nSerial, bHold;
    } rows[] = {
        {"a shorter anime in a longer one's entry", 2, 3, 0, 4, 0},
        {"held with a command time", 2, 1, 12, 5, 1},
        {"the same anime again", 1, 6, 0, 6, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        TestChara& chara = Walker(0, 0);
        // An entry that played a while and was paused, then ended with its flow.
        chara.AddAnime(false, 1, 20, 30, 3, 1);
        chara.CurrentFrame(0);
        chara.CurrentFrame(0);
        chara.m_lAnimes.front().m_bPaused = 1;
        chara.RemoveAnimesBySerial(3);
        ASSERT_TRUE(chara.m_lAnimes.empty());

        chara.AddAnime(true, row.nAnime, row.nLength, row.nCmdTime, row.nSerial, row.bHold);
        // Built from the same arguments without a past; the reused entry must match it field by
        // field.
        cCharaAnime fresh(row.nAnime, row.nLength, row.nCmdTime, row.nSerial, row.bHold);
        ASSERT_EQ(chara.m_lAnimes.size(), 1u);
        const cCharaAnime& reused = chara.m_lAnimes.front();
        EXPECT_EQ(reused.m_bHold, fresh.m_bHold);
        EXPECT_EQ(reused.m_nRemain, fresh.m_nRemain);
        EXPECT_EQ(reused.m_nLoopExtra, fresh.m_nLoopExtra);
        EXPECT_EQ(reused.m_nSerial, fresh.m_nSerial);
        EXPECT_EQ(reused.m_bPaused, fresh.m_bPaused);
        EXPECT_EQ(reused.m_nAnime, fresh.m_nAnime);
        // A copy, so that stepping it leaves the character's entry as it is.
        cAnimePlayer player = reused.m_player;
        // 200 steps go well past the 42 ticks of the longer anime (7 frames of 6), so the
        // comparison covers the end as well.
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(player.Step(), fresh.m_player.Step()) << i;
    }
}

TEST_F(CharaDrawTest, CellArithmeticOfTheGraphicKinds)
{
    for (int i = 0; i < kSystemBmpCount; ++i) {
        // 640 by 480 dots hold 20 columns and 15 rows of 32. Chara number 16 is therefore row 1 of
        // the second picture (16 = 15 + 1, y = 32), and 120 = 8 x 15 is the first number beyond
        // the eight pictures.
        g_SystemSurfaces[i].nWidth = 640;
        g_SystemSurfaces[i].nHeight = 480;
    }
    // Each special bitmap takes two records, one per direction, so entry 1 is found at 2 and 3.
    g_CharaBmpSurfaces.assign(4, DDSURFACEDATA());
    for (DDSURFACEDATA& sd : g_CharaBmpSurfaces)
        ClearSurfaceRecord(&sd);
    g_Database.m_CharaBmps.resize(2);
    g_Database.m_CharaBmps.At(1).m_bGiant = 1;
    // Cells of this bitmap are 2 x 32 = 64 dots wide. Cell 9 is column 1 of row 1 with eight cells
    // to a row, so x and y are both 64.
    g_Database.m_CharaBmps.At(1).m_nGiantSize = 2;
    cGameObj right;
    right.m_bRight = 1;
    cGameObj left;
    DDSURFACEDATA* S = g_SystemSurfaces;
    // Taken after the assign above, which may have moved the records. The rows compare addresses.
    DDSURFACEDATA* B = g_CharaBmpSurfaces.data();
    const struct
    {
        const char* lpLabel;
        int nMode, nKind, a, b, c;
        const cGameObj* lpObj;
        DDSURFACEDATA* lpSurface;
        DDSURFACEDATA* lpAlternate;
        int x, y, w;
    } rows[] = {
        {"chara picture 2, facing right", 1, 1, 16, 2, 0, &right, &S[25], &S[24], 64, 32, 32},
        {"chara picture 2, facing left", 1, 1, 16, 2, 1, &left, &S[24], &S[25], 96, 32, 32},
        {"chara, frames 20 and up from the mirrored picture", 0, 1, 16, 21, 0, nullptr, &S[25], &S[25], 32, 32, 32},
        {"chara number beyond the eight pictures", 1, 1, 120, 0, 0, &right, &S[22], &S[23], 0, 0, 32},
        {"chara negative number", 1, 1, -1, 0, 0, &right, &S[22], &S[23], 0, 0, 32},
        {"chara cell beyond its picture", 1, 1, 16, 20, 0, &right, &S[22], &S[23], 0, 0, 32},
        {"block", 0, 0, 17, 3, 0, nullptr, &S[3], &S[3], 32, 64, 32},
        {"item with its second cell", 2, 2, 16, 0, 1, nullptr, &S[41], &S[41], 96, 32, 32},
        {"shot facing right", 1, 3, 31, 0, 0, &right, &S[65], &S[64], 64, 32, 32},
        {"special bitmap with cells of 64 dots", 1, 4, 1, 9, 0, &left, &B[2], &B[3], 64, 64, 64},
        {"special bitmap 0 draws nothing", 1, 4, 0, 0, 0, &left, nullptr, nullptr, 0, 0, 32},
        {"special bitmap beyond the loaded ones draws nothing", 1, 4, 2, 0, 0, &left, nullptr, nullptr, 0, 0, 32},
        {"unknown kind draws nothing", 1, 5, 1, 0, 0, &left, nullptr, nullptr, 0, 0, 32},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        const cCellDraw cell = cCharaObj::SelectFrame(row.nMode, row.nKind, row.a, row.b, row.lpObj, row.c);
        EXPECT_EQ(cell.lpSurface, row.lpSurface);
        EXPECT_EQ(cell.lpAlternate, row.lpAlternate);
        // Without a surface nothing is drawn, so the position is not checked.
        if (row.lpSurface) {
            EXPECT_EQ(cell.nX, row.x);
            EXPECT_EQ(cell.nY, row.y);
            EXPECT_EQ(cell.nW, row.w);
        }
    }
}

TEST_F(CharaDrawTest, EffectKindOutsideTheTableDrawsPlainly)
{
    // The table ends at 16. -1 and 17 lie just outside it on either side and must fall back to
    // entry 0 instead of reading past the table.
    for (int nKind : {-1, 17, 1000})
        EXPECT_EQ(CharaEffectDrawFor(nKind), CharaEffectDrawTable[0]) << nKind;
    EXPECT_EQ(CharaEffectDrawFor(16), CharaEffectDrawTable[16]);
}

TEST_F(CharaDrawTest, TransparentCharacterRunsItsEffectOutUndrawn)
{
    // "破裂" from 0 to 32 over 6 frames: v passes 32 at the 7th advanced frame.
    SetCharaEffect(1, 1, 0, 32);
    TestChara& chara = Walker(0, 0);
    // A transparent character draws nothing, which is why Draw can be given no surface here.
    chara.m_Def.m_bTransparent = 1;
    chara.m_Effect.Start(1, 0, 0);
    for (int i = 0; i < 10; ++i)
        chara.Draw(nullptr, 1);
    EXPECT_EQ(chara.m_Effect.m_nEffect, 1) << "frozen: the effect waits";
    for (int i = 1; i <= 6; ++i)
        chara.Draw(nullptr, 0);
    EXPECT_EQ(chara.m_Effect.m_nEffect, 1);
    chara.Draw(nullptr, 0);
    // The effect number goes back to 0 once it has run out, although nothing was shown. A
    // transparent character would otherwise keep its effect for good.
    EXPECT_EQ(chara.m_Effect.m_nEffect, 0);
}

TEST_F(CharaDrawTest, PlayerDyingDisplayEndsAboutOneSecondAfterItsEffectComputerAtOnce)
{
    SetCharaEffect(1, 1, 0, 32);
    TestChara& computer = Walker(0, 0);
    // 1 means the dying display is over. A computer character without an effect is done on the
    // first call.
    EXPECT_EQ(computer.DrawDying(nullptr, 0), 1) << "no death effect";
    computer.m_Effect.Start(1, 0, 0);
    // Starts at 1 to count the call that ends the loop. The upper bound keeps a display that does
    // not end from hanging the test.
    int nCalls = 1;
    while (computer.DrawDying(nullptr, 0) == 0 && nCalls < 100)
        ++nCalls;
    EXPECT_EQ(nCalls, 7) << "done with its effect";

    TestChara& player = Walker(0, 0);
    // Operation 0 makes this the player's character, which stays for a while after its effect is
    // done.
    player.m_Def.m_byOperation = 0;
    player.m_Effect.Start(1, 0, 0);
    nCalls = 1;
    while (player.DrawDying(nullptr, 0) == 0 && nCalls < 200)
        ++nCalls;
    EXPECT_EQ(nCalls, 7 + 61) << "the effect, then more than one frame rate of frames";
    g_SceneManager.m_nFrameRate = 30;
    TestChara& slow = Walker(0, 0);
    slow.m_Def.m_byOperation = 0;
    nCalls = 1;
    while (slow.DrawDying(nullptr, 0) == 0 && nCalls < 200)
        ++nCalls;
    // No effect was started, so this is the waiting time alone: 30 frames and one more. The wait
    // follows the frame rate and not a fixed count.
    EXPECT_EQ(nCalls, 31);
}

TEST_F(CharaDrawTest, EffectAnimationHoldsItsFramesForTheirTicksAndEnds)
{
    g_Database.m_Effects.resize(3);
    cDbEffect& e = g_Database.m_Effects.At(1);
    e.m_nWidth = 16;
    e.m_nHeight = 16;
    e.m_Frames.clear();
    for (int t : {1, 2, 1}) {
        cDbEffectFrame frame;
        frame.m_nFrame = e.m_Frames.Size();
        frame.m_nTime = t;
        e.m_Frames.push_back(frame);
    }
    // Entry 2 has no frames and must end on its first drawing.
    g_Database.m_Effects.At(2).m_Frames.clear();
    BuildDbRuntimeArrays(g_EffectSteps, g_Database.m_Effects);

    cEffectInst inst(1, 0, 0, 16, 16, 0);
    EXPECT_EQ(inst.m_bStretched, 0);
    std::vector<int> shown;
    int nResult = 0;
    // 30 is above the 24 ticks of the animation, so the loop ends by the effect's own result
    // unless it runs too long.
    for (int i = 0; i < 30 && !nResult; ++i) {
        nResult = inst.Draw(nullptr, 0);
        if (!nResult)
            shown.push_back(inst.m_anime.Current());
    }
    EXPECT_EQ(nResult, 1);
    // 6 + 12 + 6 ticks; the first tick passes in the first drawing's step.
    EXPECT_EQ(shown.size(), 23u);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 0), 5);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 1), 12);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 2), 6);

    // Frozen: only an effect that plays on while frozen advances.
    cEffectInst held(1, 0, 0, 32, 32, 0);
    cEffectInst playing(1, 0, 0, 32, 32, 1);
    // The entry is 16 by 16. Asking for 32 by 32 makes it stretched, and the equal size above does
    // not.
    EXPECT_EQ(held.m_bStretched, 1);
    // Frame 0 lasts 6 ticks and frame 1 lasts 12, so after 8 calls the playing one is on frame 1
    // while the held one has not moved.
    for (int i = 0; i < 8; ++i) {
        held.Draw(nullptr, 1);
        playing.Draw(nullptr, 1);
    }
    EXPECT_EQ(held.m_anime.Current(), 0);
    EXPECT_EQ(playing.m_anime.Current(), 1);
    EXPECT_EQ(cEffectInst(2, 0, 0, 16, 16, 0).Draw(nullptr, 0), 1) << "an entry without frames";
}

TEST_F(CharaDrawTest, PictureSizeRoundsHalfAwayFromZero)
{
    const cPictureInst half(1, 0, 0, 0, 0, 0, 3, 5, 0, 0, 50, 0, 0, 0, 0, 0, 0);
    // Half of 3 is 1.5 and half of 5 is 2.5. Rounding half to even would turn the second into 2,
    // so the height tells the two rules apart.
    EXPECT_EQ(half.m_nW, 2);
    EXPECT_EQ(half.m_nH, 3);
    EXPECT_EQ(half.m_bScaled, 1);
    const cPictureInst same(1, 0, 0, 0, 0, 0, 3, 5, 0, 0, 100, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(same.m_nW, 3);
    EXPECT_EQ(same.m_bScaled, 0);
}

TEST_F(CharaDrawTest, TimedPictureEndsWhenItsFramesRanOut)
{
    cPictureInst timed(1, 0, 0, 0, 0, 0, 8, 8, 1, 0, 100, cPictureInst::kTimed, 3, 0, 0, 0, 0);
    EXPECT_EQ(timed.Draw(nullptr, nullptr, 1), 0);
    EXPECT_EQ(timed.m_nRemain, 3) << "frozen";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(timed.Draw(nullptr, nullptr, 0), 0);
    // Three frames are shown in full and the fourth call reports the end, so a time of 3 does not
    // end on the third drawing.
    EXPECT_EQ(timed.Draw(nullptr, nullptr, 0), 1);
    cPictureInst untilKey(1, 0, 0, 0, 0, 0, 8, 8, 1, 0, 100, cPictureInst::kUntilKey, 0, 0, 0, 0, 0);
    // This picture has a time of 0 and still does not end: in this mode the count is not looked
    // at.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(untilKey.Draw(nullptr, nullptr, 0), 0);
}

TEST_F(CharaDrawTest, FindCharaByNoSearchesThePlayersFirst)
{
    Player().m_nNo = 7;
    TestChara& chara = Walker(0, 0);
    // The same number as the player on purpose, so the result shows who is searched first.
    chara.m_nNo = 7;
    TestChara& other = Walker(0, 0);
    other.m_nNo = 9;
    EXPECT_EQ(FindCharaByNo(7), &Player());
    EXPECT_EQ(FindCharaByNo(9), &other);
    EXPECT_EQ(FindCharaByNo(10), nullptr);
}
TEST_F(CharaDrawTest, PictureOnACharacterFollowsItUnderTheOldRuleAndKeepsItsLastCentre)
{
    TestChara& chara = Walker(100, 50);
    chara.m_nNo = 42;
    cPictureInst picture(1, cPictureInst::kCharaCentre, 500, 400, 3, -2, 10, 8, 0, 0, 100, 1, 0, 0, 42, 0, 0);
    int x = 0;
    int y = 0;
    picture.FollowChara(x, y);
    // Box centre (420 + 16, 370 + 16) less half the picture, plus the offsets.
    EXPECT_EQ(x, 436 - 5 + 3);
    EXPECT_EQ(y, 386 - 4 - 2);
    chara.m_nNo = 43; // gone: the last centre stays
    // Moves the character as well, so a position still read from it would differ from the stored
    // centre.
    chara.m_dX += 50;
    picture.FollowChara(x, y);
    EXPECT_EQ(x, 434);
    // Drawn at the stored stage top-left, or where the character is under the old rule.
    m_Scene.m_axisX.m_dPos = 400;
    m_Scene.m_axisY.m_dPos = 300;
    // Both variants start from a copy of the same picture, so the place latched by the first
    // drawing cannot carry over to the second.
    cPictureInst stored = picture;
    stored.m_bFollowScreen = 1; // the first place is latched and readable
    stored.Draw(nullptr, nullptr, 0);
    // The picture was created at 500, 400 and the screen stands at 400, 300, which leaves 100 for
    // both.
    EXPECT_EQ(stored.m_nLatchX, 100);
    EXPECT_EQ(stored.m_nLatchY, 100);
    // Switches on the old rule for the drawing below.
    g_SystemData.Compat(32) = 1;
    cPictureInst following = picture;
    following.m_bFollowScreen = 1;
    following.Draw(nullptr, nullptr, 0);
    // The followed place less the screen position: 434 - 400 = 34 across and 380 - 300 = 80 down,
    // in place of the 100 and 100 before.
    EXPECT_EQ(following.m_nLatchX, 434 - 400);
    EXPECT_EQ(following.m_nLatchY, 380 - 300);
}

} // namespace
