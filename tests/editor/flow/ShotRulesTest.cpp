/*
 * Checks the rules that shot, sword and summon commands share: which controls a formation, aim or
 * mode enables, which parameter tables exist, where a typed graphic number lies on its sheet, and
 * what a new command starts with. Most cases are tables of inputs run through pure functions. The
 * default values depend on the global database and palettes, so those tests use a fixture that
 * saves these globals, resizes them to known lengths and puts them back.
 */
#include "editor/flow/ShotRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/stage/StageDoc.h"
#include "project/Cmd.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "project/Stage.h"

namespace {

TEST(ShotRulesTest, AFormationDecidesTheAimingControlsOfAShot)
{
    struct Row
    {
        // Formations 0 to 2 leave the aim check usable and carry -1 as its tick. Formations 3 to 5
        // disable it and dictate the tick: 1 for 3 and 5, 0 for 4. The remaining rows lie outside
        // the table and must come back unknown with everything off.
        int nFormation;
        bool bKnown, bAimAtTargetOn;
        int nCheck;
        bool bOffsetByAngleOn, bAimOn;
    };
    const Row rows[] = {
        {0, true, true, -1, true, false},   {1, true, true, -1, false, false}, {2, true, true, -1, true, false},
        {3, true, false, 1, false, true},   {4, true, false, 0, false, false}, {5, true, false, 1, false, true},
        {6, false, false, -1, false, false}, {9, false, false, -1, false, false},
        {255, false, false, -1, false, false}, {-1, false, false, -1, false, false},
    };
    for (const Row& r : rows) {
        const cShotAimEnables e = ShotAimEnables(r.nFormation);
        // The formation is streamed into each message because the rows have no label of their own.
        EXPECT_EQ(r.bKnown, e.bKnown) << r.nFormation;
        EXPECT_EQ(r.bAimAtTargetOn, e.bAimAtTargetOn) << r.nFormation;
        EXPECT_EQ(r.nCheck, e.nAimAtTargetCheck) << r.nFormation;
        EXPECT_EQ(r.bOffsetByAngleOn, e.bOffsetByAngleOn) << r.nFormation;
        EXPECT_EQ(r.bAimOn, e.bAimOn) << r.nFormation;
    }
}

TEST(ShotRulesTest, TargetCombosFollowFormationAimAndMoveType)
{
    // Shot: formation, "ターゲットを狙って角度を設定", aim -> 1484 enabled.
    struct ShotRow
    {
        int f;
        bool bAimAtTarget;
        int nAim;
        bool bOn;
    };
    // Two rules meet here. For formations 0 and 2 the check decides and the aim is ignored; for 3
    // and 5 the aim must be 0 and the check is ignored, so {5, false, 0} is on while {5, true, -1}
    // is off. Formations 4 and 9 stay off whatever the other two say.
    const ShotRow shots[] = {{0, true, 1, true}, {0, false, 0, false}, {2, true, 2, true},  {3, true, 0, true},
                             {3, true, 1, false}, {5, false, 0, true}, {5, true, -1, false}, {4, true, 0, false},
                             {9, true, 0, false}};
    for (const ShotRow& r : shots)
        EXPECT_EQ(r.bOn, ShotAimTargetEnabled(r.f, r.bAimAtTarget, r.nAim)) << r.f << " " << r.nAim;

    // Summons: the aim and, for the block and item summons, the target follow formations 3 and 5
    // alone; the character summon's target also needs the aim "ターゲット".
    for (int f = -1; f <= 9; ++f) {
        // The loop runs past both ends of the known formations, so -1 and 6 to 9 are shown to be
        // off as well.
        const bool bThunderOrSurround = f == 3 || f == 5;
        EXPECT_EQ(bThunderOrSurround, SummonAimEnabled(f)) << f;
        for (int nAim : {0, 1, 2}) {
            EXPECT_EQ(bThunderOrSurround, SummonAimTargetEnabled(kBlockSummonKind, f, nAim));
            EXPECT_EQ(bThunderOrSurround, SummonAimTargetEnabled(kItemSummonKind, f, nAim));
            EXPECT_EQ(bThunderOrSurround && nAim == 0, SummonAimTargetEnabled(kCharaSummonKind, f, nAim));
        }
    }

    // Only move types 3 and 6 take a target; the range again reaches beyond the valid numbers on
    // both sides.
    for (int m = -1; m <= 12; ++m)
        EXPECT_EQ(m == 3 || m == 6, ShotMoveTargetEnabled(m)) << m;
    // Block summon mode: 0 and 2 enable, "ブロックを消す" disables, other values leave as is.
    EXPECT_EQ((std::vector<int>{-1, 1, 0, 1, -1, -1}),
              (std::vector<int>{BlockSummonCtrlsEnabled(-1), BlockSummonCtrlsEnabled(0), BlockSummonCtrlsEnabled(1),
                                BlockSummonCtrlsEnabled(2), BlockSummonCtrlsEnabled(3), BlockSummonCtrlsEnabled(255)}));
    EXPECT_EQ((std::vector<bool>{false, false, true, false}),
              (std::vector<bool>{SummonFactionEnabled(0), SummonFactionEnabled(1), SummonFactionEnabled(2),
                                 SummonFactionEnabled(3)}));
}

TEST(ShotRulesTest, ParameterDescriptorsExistOnlyInsideTheirTables)
{
    const cShotParamDesc* lpThunder = FormationParamDescs(3);
    // A fatal check, since the lines below index the returned pointer and would read through null.
    ASSERT_NE(nullptr, lpThunder);
    // The label is wrapped in a string so that its characters are compared and not the pointers.
    EXPECT_EQ(std::string("間隔(hbl)"), lpThunder[0].lpLabel);
    EXPECT_EQ(std::string("列の数"), lpThunder[1].lpLabel);
    EXPECT_EQ(std::string("列の間隔(hbl)"), lpThunder[2].lpLabel);
    EXPECT_EQ((std::vector<int>{0, 1, 0}),
              (std::vector<int>{lpThunder[0].nDefault, lpThunder[1].nDefault, lpThunder[2].nDefault}));
    const cShotParamDesc* lpWave = OrbitParamDescs(8);
    ASSERT_NE(nullptr, lpWave);
    // The values come in pairs of minimum and maximum for the three parameters: 0 to 100 twice,
    // then 0 to 359.
    EXPECT_EQ((std::vector<int>{0, 100, 0, 100, 0, 359}),
              (std::vector<int>{lpWave[0].nMin, lpWave[0].nMax, lpWave[1].nMin, lpWave[1].nMax, lpWave[2].nMin,
                                lpWave[2].nMax}));
    // 6 is the first formation past the table and -1 the last before it; both must give null
    // rather than a neighbouring entry.
    for (int f : {-1, 6, 9, 255})
        EXPECT_EQ(nullptr, FormationParamDescs(f)) << f;
    for (int m : {-1, 10, 12, 127})
        EXPECT_EQ(nullptr, OrbitParamDescs(m)) << m;

    // Defaults replace the shown values only on a change after a first application.
    EXPECT_FALSE(ParamsTakeDefaults(-1, 3));
    // The arguments are the number applied before and the one chosen now. -1 stands for nothing
    // applied yet, so values loaded from a command survive the first application, and choosing the
    // same number again keeps what was typed.
    EXPECT_FALSE(ParamsTakeDefaults(3, 3));
    EXPECT_TRUE(ParamsTakeDefaults(0, 3));
}

TEST(ShotRulesTest, ThePreviewCellComesFromTheTypedNumberInsideTheSheet)
{
    struct Row
    {
        const char* lpText;
        bool bCell;
        int x, y;
    };
    // Cells run down a column of 30 and then to the next one: x is number / 30 * 32 and y is
    // number % 30 * 16. For 119 that is 3 * 32 = 96 and 29 * 16 = 464. Leading zeros are accepted;
    // 0, a sign, trailing letters and a number too large for an int are not.
    const Row rows[] = {
        {"31", true, 32, 16}, {"1", true, 0, 16},  {"30", true, 32, 0},  {"119", true, 96, 464},
        {"", false, 0, 0},    {"0", false, 0, 0},  {"121", false, 0, 0}, {"abc", false, 0, 0},
        {"3a", false, 0, 0},  {"-5", false, 0, 0}, {"00031", true, 32, 16}, {"99999999999", false, 0, 0},
        // Cell 120 starts at x 128: outside a sheet 128 pixels wide.
        {"120", false, 0, 0},
    };
    for (const Row& r : rows) {
        // Starting at -1 exposes a call that reports success without writing the position.
        int x = -1, y = -1;
        EXPECT_EQ(r.bCell, ShotPreviewCell(r.lpText, 128, 480, &x, &y)) << r.lpText;
        // The outputs are compared only for accepted text; nothing is asked of them after a
        // refusal.
        if (r.bCell) {
            EXPECT_EQ(r.x, x) << r.lpText;
            EXPECT_EQ(r.y, y) << r.lpText;
        }
    }
    // A sheet shorter than the cell's row.
    EXPECT_FALSE(ShotPreviewCell("29", 128, 470, nullptr, nullptr));
    EXPECT_TRUE(ShotPreviewCell("29", 128, 480, nullptr, nullptr));
    EXPECT_FALSE(ShotPreviewCell("31", 0, 0, nullptr, nullptr));
}

TEST(ShotRulesTest, PaletteCombosLoseTheStagePaletteOnACommonPaletteEntry)
{
    EXPECT_EQ(g_BlockItemSrcNames, ShotItemPaletteNames(kEditStagePalette));
    EXPECT_EQ(g_BlockItemSrcCommonNames, ShotItemPaletteNames(kEditCommonPalette));
    EXPECT_EQ("", ShotItemPaletteNames(kEditCommonPalette)[2]);
    EXPECT_EQ("ステージパレット", SummonPaletteNames(0)[1]);
    EXPECT_EQ("コモンパレット", SummonPaletteNames(kEditCommonPalette)[0]);
    EXPECT_EQ("", SummonPaletteNames(kEditCommonPalette)[1]);
}

// The database and palettes the new-command defaults look at, put back after each test.
class ShotDefaults : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Database = g_Database;
        m_Common = g_CommonPalette;
        // Of the stage only the block palette is saved, because it is the one part of the stage
        // these tests change. A test that changes more must save and restore that too.
        m_Stage.m_vPalBlock = g_Stage.m_vPalBlock;
    }
    void TearDown() override
    {
        // The test framework runs this even after a fatal check has left the test body, so altered
        // tables don't leak into later tests.
        g_Database = m_Database;
        g_CommonPalette = m_Common;
        g_Stage.m_vPalBlock = m_Stage.m_vPalBlock;
    }
    // Gives the six lists that the defaults consult the same length. A length of 3 makes entry 1
    // available, and a length of 1 leaves entry 0 alone.
    static void Tables(int nSize)
    {
        g_Database.m_Animes.resize(static_cast<std::size_t>(nSize));
        g_Database.m_Sounds.resize(static_cast<std::size_t>(nSize));
        g_Database.m_Effects.resize(static_cast<std::size_t>(nSize));
        g_CommonPalette.m_vBlock.resize(static_cast<std::size_t>(nSize));
        g_CommonPalette.m_vChara.resize(static_cast<std::size_t>(nSize));
        g_CommonPalette.m_vItem.resize(static_cast<std::size_t>(nSize));
    }

    cDatabase m_Database;
    cCommonPalette m_Common;
    cStage m_Stage;
};

TEST_F(ShotDefaults, NewCommandsStartOnAFreshRecordWithTheirKindsValues)
{
    Tables(3);
    cEdCmd shot;
    cEdShot* lpOld = shot.NewShot();
    // A value that differs from the default is planted in an existing record, so the 0 expected
    // below proves that the record was replaced.
    lpOld->m_byFormation = 5;
    ApplyNewShotDefaults(shot);
    // The record is fetched again because the earlier pointer belongs to the one just replaced.
    const cEdShot* s = shot.GetShot();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(0, s->m_byFormation);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 20, 1, 3, 1, 1, 1, 1, 1}),
              (std::vector<int>{shot.m_sTime, shot.m_sAnime, shot.m_sSound, s->m_sEffect, s->m_sGraphic, s->m_sSpeed,
                                s->m_nPower, s->m_byZ, s->m_bPierceBlock, s->m_bMirrorRotation, s->m_bMirrorOffsetX,
                                s->m_bySize, s->m_bFactionAsUser}));

    // A sword takes its sword type's time, capped at 9999.
    g_Database.m_SwordTypes.resize(1);
    // The times of the positions are added up: 6000 + 6000 = 12000, which is then cut to 9999.
    g_Database.m_SwordTypes.At(0).m_Positions.resize(2);
    g_Database.m_SwordTypes.At(0).m_Positions.At(0).m_nTime = 6000;
    g_Database.m_SwordTypes.At(0).m_Positions.At(1).m_nTime = 6000;
    cEdCmd sword;
    ApplyNewSwordDefaults(sword);
    ASSERT_NE(nullptr, sword.GetShot());
    EXPECT_EQ(9999, sword.m_sTime);
    EXPECT_EQ((std::vector<int>{10, 3, 1, 1, 1, 0}),
              (std::vector<int>{sword.GetShot()->m_nPower, sword.GetShot()->m_byZ, sword.GetShot()->m_sEffect,
                                sword.GetShot()->m_bPierceBlock, sword.GetShot()->m_bPierceChara,
                                sword.GetShot()->m_bVanishOnShot}));
    // Without sword types the time stays the command's 1.
    g_Database.m_SwordTypes.clear();
    cEdCmd bare;
    ApplyNewSwordDefaults(bare);
    EXPECT_EQ(1, bare.m_sTime);
    EXPECT_EQ(1, SwordTimeOr(-1, 1));
    // With the list empty, any type number falls back to the second argument.
    EXPECT_EQ(77, SwordTimeOr(3, 77));

    // Summons: entry 1 of the common palette's list and the kind's own values.
    struct Row
    {
        int nKind;
        std::vector<int> expected; // entry, flip X, fail hero, fail enemy, zero score, use range, range
    };
    const Row rows[] = {
        {kBlockSummonKind, {1, 1, 0, 1, 0, 0, 0}},
        {kCharaSummonKind, {1, 1, 0, 0, 1, 1, 100}},
        {kItemSummonKind, {1, 1, 0, 0, 1, 1, 100}},
    };
    for (const Row& r : rows) {
        // Each kind gets its own command, so no value of the previous kind can carry over.
        cEdCmd cmd;
        ApplyNewSummonDefaults(cmd, r.nKind);
        const cEdShot* p = cmd.GetShot();
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(r.expected, (std::vector<int>{p->m_sSummonIndex, p->m_bMirrorOffsetX, p->m_bFailOnHero, p->m_bFailOnEnemy,
                                                p->m_bZeroScore, p->m_bUseRange, p->m_sRange}))
            << r.nKind;
        EXPECT_EQ(1, cmd.m_sTime);
        EXPECT_EQ(0, p->m_bySummonPalette);
    }
}

TEST_F(ShotDefaults, EntryDefaultsAreZeroWhereOnlyEntryZeroExists)
{
    Tables(1);
    // With a single entry in each list, entry 1 does not exist, and the defaults must fall back to
    // 0 instead of pointing past the end.
    cEdCmd shot, summon;
    ApplyNewShotDefaults(shot);
    ApplyNewSummonDefaults(summon, kCharaSummonKind);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 0}),
              (std::vector<int>{shot.m_sAnime, shot.m_sSound, shot.GetShot()->m_sEffect, summon.m_sAnime,
                                summon.m_sSound, summon.GetShot()->m_sSummonIndex}));
    EXPECT_EQ(0, FirstEntryOf(0));
    EXPECT_EQ(0, FirstEntryOf(1));
    // Two entries are the fewest for which 1 is a valid number.
    EXPECT_EQ(1, FirstEntryOf(2));

    // The entry lists: entry 1 onward of the palette; none for another palette number.
    g_CommonPalette.m_vBlock.resize(3);
    g_CommonPalette.m_vBlock.At(2).m_strName = "Rock";
    g_Stage.m_vPalBlock.resize(2);
    std::vector<std::string> lines;
    BuildPaletteEntryLines(lines, kBlockSummonKind, 0);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("002 Rock", lines[1]);
    // Palette 1 is the stage's, which has two entries and so gives one line.
    BuildPaletteEntryLines(lines, kBlockSummonKind, 1);
    EXPECT_EQ(1u, lines.size());
    BuildPaletteEntryLines(lines, kBlockSummonKind, 7);
    // The vector still held a line from the call before, so this also shows that the builder
    // empties it first.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(0, PaletteEntryCount(kBlockSummonKind, 7));
}

TEST(ShotRulesTest, ACommandWithoutItsShotRecordGetsAFreshOne)
{
    cEdCmd cmd;
    ASSERT_EQ(nullptr, cmd.GetShot());
    cEdShot& shot = EnsureShot(cmd);
    EXPECT_EQ(&shot, cmd.GetShot());
    EXPECT_EQ(cEdShot(), shot);
    // The value must survive the second call, which shows that an existing record is returned and
    // not replaced.
    shot.m_nPower = 5;
    EXPECT_EQ(5, EnsureShot(cmd).m_nPower);
}

} // namespace
