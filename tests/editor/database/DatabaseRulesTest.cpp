#include "editor/database/DatabaseRules.h"

#include <gtest/gtest.h>

#include "project/DbAnime.h"
#include "project/DbCharaBmp.h"
#include "project/DbEffect.h"
#include "project/DbMedia.h"
#include "project/DbSwordType.h"
#include "resources/EditorResource.h"

namespace {

TEST(DatabaseRules, PageTableCountsAndNumbering)
{
    struct Row
    {
        int nPage;
        int nFirst;
        int nMax;
        int nMinSize;
        int nNumberOfEntry1;
    };
    const Row rows[] = {
        {kDbPageAnimeSet, 0, 999, 1, 2},  {kDbPageAnime, 1, 999, 2, 1},      {kDbPageCharaBmp, 1, 999, 2, 1},
        {kDbPageSwordType, 0, 128, 1, 2}, {kDbPageEffect, 1, 999, 2, 1},     {kDbPageCharaEffect, 1, 999, 2, 1},
        {kDbPageScrEffect, 1, 999, 2, 1}, {kDbPagePicture, 1, 999, 2, 1},    {kDbPageSound, 1, 9999, 2, 1},
        {kDbPageBgm, 1, 999, 2, 1},       {kDbPageWorldChip, 0, 999, 1, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nPage);
        const DbPageInfo& info = DbPageAt(r.nPage);
        EXPECT_EQ(info.nFirst, r.nFirst);
        EXPECT_EQ(info.nMaxCount, r.nMax);
        EXPECT_EQ(DbMinTableSize(info.nFirst), r.nMinSize);
        EXPECT_EQ(DbEntryNumber(1, info.nFirst), r.nNumberOfEntry1);
        EXPECT_TRUE(DbCountAccepted(info.nMaxCount, info.nMaxCount));
        EXPECT_FALSE(DbCountAccepted(info.nMaxCount + 1, info.nMaxCount));
        EXPECT_FALSE(DbCountAccepted(0, info.nMaxCount));
    }
    // A count of 5 on a table listed from entry 1 keeps entry 0 and five listed entries.
    EXPECT_EQ(DbListedCount(6, 1), 5);
    EXPECT_EQ(DbListedCount(0, 1), 0);
}

TEST(DatabaseRules, GrowToMinimumGrowsTheCopyOnly)
{
    cVector<cDbSound> table(1);
    cVector<cDbSound> copy = table;
    GrowToMinimum(copy, 1);
    EXPECT_EQ(copy.Size(), 2);
    EXPECT_EQ(table.Size(), 1);
    cVector<cDbSound> empty;
    GrowToMinimum(empty, 0);
    EXPECT_EQ(empty.Size(), 1);
    cVector<cDbSound> big(7);
    GrowToMinimum(big, 1);
    EXPECT_EQ(big.Size(), 7);
}

// A table grown to the page's minimum goes back at its loaded size while the grown entries hold
// their defaults, frames and animations included; any change to them keeps them.
TEST(DatabaseRules, GrownEntriesGoBackOnlyWhenUntouched)
{
    cVector<cDbPicture> pictures(1);
    GrowToMinimum(pictures, 1);
    EXPECT_EQ(TableToStore(pictures, 1).Size(), 1);
    pictures.At(1).m_Name = "絵";
    EXPECT_EQ(TableToStore(pictures, 1).Size(), 2);

    cVector<cDbAnime> animes(1);
    GrowToMinimum(animes, 1);
    EXPECT_EQ(TableToStore(animes, 1).Size(), 1);
    animes.At(1).m_Frames.At(0).m_nTime = 5;
    EXPECT_EQ(TableToStore(animes, 1).Size(), 2);

    cVector<cDbAnimeSet> sets;
    GrowToMinimum(sets, 0);
    EXPECT_EQ(TableToStore(sets, 0).Size(), 0);
    sets.At(0).m_Entries.At(3).m_Frames.push_back(cDbAnimeFrame());
    EXPECT_EQ(TableToStore(sets, 0).Size(), 1);

    cVector<cDbEffect> effects(1);
    GrowToMinimum(effects, 1);
    effects.At(1).m_Frames.clear();
    EXPECT_EQ(TableToStore(effects, 1).Size(), 2);
    cVector<cDbSwordType> swords;
    GrowToMinimum(swords, 0);
    EXPECT_EQ(TableToStore(swords, 0).Size(), 0);
    swords.At(0).m_Positions.clear();
    EXPECT_EQ(TableToStore(swords, 0).Size(), 1);
    // A table that needed no growth goes back whole.
    cVector<cDbSound> sounds(3);
    EXPECT_EQ(TableToStore(sounds, 3).Size(), 3);
}

TEST(DatabaseRules, PreviewSequencePlaysTimesTimesSixAndLoops)
{
    cDbAnime anime;
    anime.m_Frames.clear();
    const int frames[][2] = {{4, 3}, {7, 1}};
    for (const auto& f : frames) {
        cDbAnimeFrame frame;
        frame.m_nFrame = f[0];
        frame.m_nTime = f[1];
        anime.m_Frames.push_back(frame);
    }
    cAnimePlayer player;
    player.Set(cVector<AnimeSequence>{MakePreviewSequence(anime)});
    EXPECT_EQ(player.Current(), 4);
    // Display time 3 (tenths of a second): 18 ticks of the first frame, then 6 of the second, then
    // the first again.
    std::vector<int> shown;
    for (int i = 0; i < 18 + 6 + 2; ++i)
        shown.push_back(player.Step());
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(shown[static_cast<size_t>(i)], 4) << i;
    for (int i = 17; i < 23; ++i)
        EXPECT_EQ(shown[static_cast<size_t>(i)], 7) << i;
    EXPECT_EQ(shown[23], 4);
}

TEST(DatabaseRules, PreviewSequenceHoldsDamagedTimes)
{
    struct Row
    {
        int nTime;
        int nTicks;
    };
    const Row rows[] = {{0, 6}, {-5, 6}, {1, 6}, {9999, 59994}, {10000, 59994}, {2147483647, 59994}};
    for (const Row& r : rows) {
        cDbAnime anime;
        anime.m_Frames.At(0).m_nTime = r.nTime;
        const AnimeSequence seq = MakePreviewSequence(anime);
        ASSERT_EQ(seq.Size(), 2);
        EXPECT_EQ(seq.At(0).nTime, r.nTicks) << r.nTime;
        EXPECT_EQ(seq.At(1).nValue, -2);
    }
    cDbAnime none;
    none.m_Frames.clear();
    const AnimeSequence seq = MakePreviewSequence(none);
    ASSERT_EQ(seq.Size(), 1);
    EXPECT_EQ(seq.At(0).nValue, -2);
}

TEST(DatabaseRules, SampleKindRules)
{
    struct Row
    {
        int nKind;
        int nBmps;
        SampleKindRule rule;
    };
    const Row rows[] = {
        {0, 3, {false, 0, 19, 1, 119, true}}, // "ブロック"
        {1, 3, {true, 0, 19, 1, 119, true}},  // "キャラ"
        {2, 3, {false, 0, 19, 1, 119, true}},
        {3, 3, {false, 0, 19, 1, 119, true}},
        {4, 3, {true, 0, 239, 1, 2, false}}, // "専用bmp": entries 1 and 2
        {4, 1, {true, 0, 239, 1, 1, false}}, // fewer than two: never an inverted range
        {4, 0, {true, 0, 239, 1, 1, false}},
        {200, 3, {false, 0, 19, 1, 119, true}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nKind * 100 + r.nBmps);
        const SampleKindRule got = SampleKindRuleFor(r.nKind, r.nBmps);
        EXPECT_EQ(got.bStartEnabled, r.rule.bStartEnabled);
        EXPECT_EQ(got.nStartMin, r.rule.nStartMin);
        EXPECT_EQ(got.nStartMax, r.rule.nStartMax);
        EXPECT_EQ(got.nNumberMin, r.rule.nNumberMin);
        EXPECT_EQ(got.nNumberMax, r.rule.nNumberMax);
        EXPECT_EQ(got.bPickEnabled, r.rule.bPickEnabled);
    }
}

TEST(DatabaseRules, LinesCellsAndFailureText)
{
    cDbAnime anime;
    anime.m_Name = "飛行";
    EXPECT_EQ(AnimeLineText(anime), "飛行 ×1");
    EXPECT_EQ(AnimeFrameLineText(3, 12, 0), "3-12");
    EXPECT_EQ(AnimeFrameLineText(3, 12, 1), "実行 3-12");
    // The flying shift counts for the set's flying animations (rows 2 and 3) only.
    EXPECT_EQ(PreviewCell(2, 1, 1, 8), 3);
    EXPECT_EQ(PreviewCell(2, 1, 2, 8), 11);
    EXPECT_EQ(PreviewCell(2, 1, 3, 8), 11);
    EXPECT_EQ(DbSaveFailureText({"data\\database\\Sound.dat", "data\\WorldMap.dat"}),
              "次のファイルの保存に失敗しました！\ndata\\database\\Sound.dat（ファイルに書き込めません）"
              "\ndata\\WorldMap.dat（ファイルに書き込めません）");
}


// The kind rules of the character and screen effect pages as the page applies them: labels, enable
// states, ranges and defaults per kind; unknown kinds show nothing and disable every edit.
TEST(DatabaseRules, EffectKindViews)
{
    const EffectKindView wave = EffectKindViewFor(true, 4); // "波（横）"
    ASSERT_TRUE(wave.bKnown);
    const int waveDefaults[5] = {5, 0, 32, 2, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(wave.bEnabled[i]) << i;
        EXPECT_EQ(wave.nDefault[i], waveDefaults[i]) << i;
    }
    EXPECT_EQ(wave.nMin[4], 1);
    EXPECT_EQ(wave.nMax[4], 4);
    EXPECT_EQ(wave.note, "Direct3D有効時：\nDirect3D無効時：やや遅い");

    const EffectKindView blink = EffectKindViewFor(true, 6); // "点滅"
    EXPECT_TRUE(blink.bEnabled[0] && blink.bEnabled[1]);
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(blink.bEnabled[i]) << i;
        EXPECT_TRUE(blink.labels[i].empty()) << i;
    }
    const EffectKindView lens = EffectKindViewFor(true, 12); // "レンズ"
    EXPECT_EQ(lens.nMin[3], -16);
    EXPECT_EQ(lens.nMax[4], 16);
    const EffectKindView move = EffectKindViewFor(false, 1); // "移動"
    EXPECT_EQ(move.nMin[1], -640);
    EXPECT_EQ(move.labels[1], "開始座標X(dot)");
    // The colour sample belongs to the character effect colour change only.
    EXPECT_TRUE(EffectKindViewFor(true, 13).bColourSample);
    EXPECT_EQ(EffectKindViewFor(true, 13).nMin[3], 16);
    EXPECT_FALSE(EffectKindViewFor(false, 13).bColourSample);
    EXPECT_FALSE(EffectKindViewFor(true, 12).bColourSample);

    const struct
    {
        bool bChara;
        int nKind;
    } unknown[] = {{true, 0}, {true, 17}, {true, -3}, {false, 0}, {false, 14}, {false, 1000}};
    for (const auto& u : unknown) {
        SCOPED_TRACE(u.nKind);
        const EffectKindView v = EffectKindViewFor(u.bChara, u.nKind);
        EXPECT_FALSE(v.bKnown);
        EXPECT_TRUE(v.note.empty());
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(v.bEnabled[i]);
            EXPECT_TRUE(v.labels[i].empty());
        }
    }
}

// "ファイル名と同じ": the file name without folder and extension; none without an extension. A
// double-byte name whose second byte is a backslash is not cut there.
TEST(DatabaseRules, NameFromPath)
{
    const struct
    {
        const char* lpPath;
        bool bTaken;
        const char* lpName;
    } rows[] = {
        {"bmp\\chara_sp\\boss.bmp", true, "boss"},
        {"wave/hit.wav", true, "hit"},
        {"bgm\\song.mid.ogg", true, "song.mid"},
        {"bmp\\chara_sp\\boss", false, ""},
        {"a.dir\\file", false, ""},
        {"", false, ""},
        {"bmp\\表.bmp", true, "表"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.lpPath);
        std::string name = "kept";
        EXPECT_EQ(NameFromPath(r.lpPath, &name), r.bTaken);
        EXPECT_EQ(name, r.bTaken ? std::string(r.lpName) : std::string("kept"));
    }
}

// The browse settings of the pages' buttons, the position and frame lines, the giant sizes and
// the world chip cells.
TEST(DatabaseRules, BrowseSettingsLinesAndCells)
{
    const DbBrowseSetting* lpBmp = DbBrowseFor(kDbPageCharaBmp, IDC_DB_BROWSE);
    ASSERT_NE(lpBmp, nullptr);
    EXPECT_STREQ(lpBmp->lpFolder, "bmp\\chara_sp\\");
    EXPECT_STREQ(lpBmp->lpTitle, "専用bmpの選択");
    const std::string filter = DbBrowseFilter(*lpBmp);
    EXPECT_EQ(filter, std::string("BitmapFile ( *.bmp )\0*.bmp\0\0", 28));
    const DbBrowseSetting* lpRight = DbBrowseFor(kDbPageSwordType, IDC_DB_SWORD_RIGHT_BROWSE);
    ASSERT_NE(lpRight, nullptr);
    EXPECT_EQ(lpRight->nEdit, IDC_DB_SWORD_RIGHT);
    const DbBrowseSetting* lpBgm = DbBrowseFor(kDbPageBgm, IDC_DB_BROWSE);
    ASSERT_NE(lpBgm, nullptr);
    EXPECT_STREQ(lpBgm->lpPattern, "*.mid;*.ogg");
    EXPECT_STREQ(lpBgm->lpDefExt, "mid;ogg");
    EXPECT_STREQ(DbBrowseFor(kDbPageSound, IDC_DB_BROWSE)->lpFolder, "wave");
    EXPECT_EQ(DbBrowseFor(kDbPageWorldChip, IDC_DB_BROWSE), nullptr);
    EXPECT_EQ(DbBrowseFor(kDbPageSwordType, IDC_DB_BROWSE), nullptr);

    // A new sword type's first position, and one inserted (the position's own defaults).
    cDbSwordType sword;
    ASSERT_EQ(sword.m_Positions.Size(), 1);
    EXPECT_EQ(SwordPosLineText(sword.m_Positions.At(0)), "前(0,0) 横0 縦0 時間1");
    cDbSwordPos pos;
    pos.SetDefaults();
    EXPECT_EQ(SwordPosLineText(pos), "前(0,0) 横0 縦0 時間0");
    pos.m_nDirection = 3;
    pos.m_nOffsetX = -5;
    EXPECT_EQ(SwordPosLineText(pos), "下(-5,0) 横0 縦0 時間0");
    pos.m_nDirection = 9;
    EXPECT_EQ(SwordPosLineText(pos), "(-5,0) 横0 縦0 時間0");
    cDbEffectFrame frame;
    frame.m_nFrame = 7;
    frame.m_nTime = 12;
    EXPECT_EQ(EffectFrameLineText(frame), "7-12");

    // "×100" is the ninth name: stored as 10.
    EXPECT_EQ(g_GiantSizeNames[8], "×100");
    EXPECT_EQ(8 + kGiantSizeMin, 10);
    EXPECT_TRUE(g_GiantSizeNames[9].empty());

    EXPECT_EQ(WorldChipCell(74).x, 128);
    EXPECT_EQ(WorldChipCell(74).y, 448);
    EXPECT_EQ(WorldChipCell(6).x, 32);
    EXPECT_EQ(WorldChipCell(6).y, 32);
}

} // namespace
