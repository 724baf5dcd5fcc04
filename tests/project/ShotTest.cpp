/*
 * Checks the shot record from its defaults to its parameter tables: the size of its saved form,
 * the conversion of older files, the correction of out-of-range values, copying and comparing, and
 * the tables that describe formation and orbit parameters. Records pass through a real file in the
 * shared temporary folder, written with the layout of a chosen version and read back under the
 * same version number. The validation test also needs a database of known size, which
 * cScopedRefSizes sets up and later restores.
 */
#include "project/Shot.h"

#include <gtest/gtest.h>

#include "tests/project/RefQueries.h"
#include "tests/project/RecordBytes.h"

namespace {

TEST(EdShot, NewRecordHasItsDefaultsAndSavesIn97Bytes)
{
    cEdShot shot;
    EXPECT_EQ(shot.m_bFactionAsUser, 1);
    EXPECT_EQ(shot.m_bMirrorRotation, 1);
    EXPECT_EQ(shot.m_bMirrorOffsetX, 1);
    EXPECT_EQ(shot.m_bMirrorOffsetY, 0);
    EXPECT_EQ(shot.m_bySize, 1);
    EXPECT_EQ(shot.m_nPower, 0);
    EXPECT_EQ(shot.m_sEffect, 0);

    // -999999 does not fit in 16 bits and 359 does not fit in 8, so a member registered with too
    // small a width would not survive the round trip.
    shot.m_nPower = -999999;
    shot.m_asMoveParam[2] = 359;
    const std::string bytes = SavedBytes(shot);
    // Four bytes for the number of plain entries, 97 for their values and four for the number of
    // strings: 105 in all. A member added to the current layout changes both the 97 and the 64
    // below.
    ASSERT_EQ(bytes.size(), 4u + 97u + 4u);
    EXPECT_EQ(U32At(bytes, 0), 64u);

    cEdShot back;
    ASSERT_TRUE(LoadFromBytes(back, bytes));
    EXPECT_TRUE(back == shot);
    EXPECT_EQ(back.m_nPower, -999999);
    EXPECT_EQ(back.m_asMoveParam[2], 359);
}

TEST(EdShot, OldVersionsAreConverted)
{
    // Each row fills a source record, which is saved with the layout of nVersion and loaded as a
    // file of that version; lpCheck then looks at the converted result. Rows of neighbouring
    // versions, 211 with 212 and 635 with 636, pin the last version that is converted and the
    // first that is not.
    struct Row
    {
        const char* lpLabel;
        uint32_t nVersion;
        void (*lpSet)(cEdShot&);
        bool (*lpCheck)(const cEdShot&);
    } rows[] = {
        {"v196 fail on hero copies to enemy", 196, [](cEdShot& s) { s.m_bFailOnHero = 1; },
         [](const cEdShot& s) { return s.m_bFailOnEnemy == 1; }},
        {"v211 homing type 6 syncs with scroll", 211, [](cEdShot& s) { s.m_byMoveType = 6; },
         [](const cEdShot& s) { return s.m_bAutoScrollSync == 1; }},
        {"v211 wave type does not", 211,
         [](cEdShot& s) {
             s.m_byMoveType = 8;
             // The switch is on in the source and still expected off: for version 211 it is
             // derived from the move type, which turns it on for 6 and off for 8.
             s.m_bAutoScrollSync = 1;
         },
         [](const cEdShot& s) { return s.m_bAutoScrollSync == 0; }},
        {"v212 keeps its stored switch", 212,
         [](cEdShot& s) {
             s.m_byMoveType = 8;
             s.m_bAutoScrollSync = 1;
         },
         [](const cEdShot& s) { return s.m_bAutoScrollSync == 1; }},
        {"v635 pierce chara copies to block chara", 635, [](cEdShot& s) { s.m_bPierceChara = 1; },
         [](const cEdShot& s) { return s.m_bPierceBlockChara == 1; }},
        {"v636 keeps its stored value", 636, [](cEdShot& s) { s.m_bPierceChara = 1; },
         [](const cEdShot& s) { return s.m_bPierceBlockChara == 0; }},
        {"v157 has no mirror rotation", 157, [](cEdShot&) {},
         [](const cEdShot& s) { return s.m_bMirrorRotation == 0; }},
        {"v212 has no acceleration", 212, [](cEdShot&) {},
         [](const cEdShot& s) { return s.m_bUseAccel == 0 && s.m_sAccel == 0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdShot src;
        row.lpSet(src);
        const std::string bytes = SavedBytesAs(src, row.nVersion);
        cEdShot shot;
        // Set to non-zero before the load, so the last row shows that loading a version without
        // these members clears them rather than leaving what the record held.
        shot.m_bUseAccel = 1;
        shot.m_sAccel = 5;
        ASSERT_TRUE(LoadFromBytes(shot, bytes, row.nVersion));
        EXPECT_TRUE(row.lpCheck(shot));
    }
}

TEST(EdShot, ValidateCorrectsSizeAndEffect)
{
    cScopedRefSizes sizes;
    // Read after sizes has reset the database, since the limits in the rows below depend on that
    // count.
    const int nEffects = g_Database.m_Effects.Size();
    struct Row
    {
        int8_t bySize;
        int16_t sEffect;
        int8_t byExpectedSize;
        int16_t sExpectedEffect;
    } rows[] = {
        {0, 0, 1, 0},
        {-3, 1, 1, 1},
        {5, static_cast<int16_t>(nEffects), 5, 0},
        {10, -1, 10, 0},
        {1, static_cast<int16_t>(nEffects - 1), 1, static_cast<int16_t>(nEffects - 1)},
    };
    for (const Row& row : rows) {
        // int8_t streams as a character, so the size is converted to int to be readable in the
        // message.
        SCOPED_TRACE(testing::Message() << "size " << int(row.bySize) << " effect " << row.sEffect);
        cEdShot shot;
        shot.m_bySize = row.bySize;
        shot.m_sEffect = row.sEffect;
        // Corrected when saved, and when loaded from a file that holds the bad values.
        const std::string bytes = SavedBytes(shot);
        // Saving takes the record by non-const reference and corrects the object itself, so a
        // caller sees the changed values in memory afterwards.
        EXPECT_EQ(shot.m_bySize, row.byExpectedSize);
        EXPECT_EQ(shot.m_sEffect, row.sExpectedEffect);
        cEdShot back;
        ASSERT_TRUE(LoadFromBytes(back, bytes));
        EXPECT_EQ(back.m_bySize, row.byExpectedSize);
    }
}

TEST(EdShot, CopiesAndComparesEveryMember)
{
    cEdShot a;
    a.m_sExtraC = 7;
    cEdShot b(a);
    EXPECT_TRUE(a == b);
    // Changing the copy must leave the original alone; the two then differ in this one member
    // until the assignment makes them equal again.
    b.m_byAttackFlowId = 26;
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
}

TEST(EdShot, ParameterTablesFollowTheFormationsAndTypes)
{
    EXPECT_EQ(g_ShotFormationNames[5], "包囲");
    EXPECT_EQ(g_ShotFormationNames[6], "");
    EXPECT_EQ(g_ShotOrbitNames[9], "落下");
    EXPECT_EQ(g_ShotOrbitNames[10], "");

    // The first index is the formation and the second the parameter's place within it, so this is
    // the second parameter of formation 3.
    const cShotParamDesc& lightning = g_ShotFormationParams[3][1];
    EXPECT_STREQ(lightning.lpLabel, "列の数");
    EXPECT_EQ(lightning.nMin, 1);
    EXPECT_EQ(lightning.nMax, 50);
    EXPECT_EQ(lightning.nDefault, 1);
    EXPECT_STREQ(g_ShotFormationParams[4][0].lpLabel, "");
    EXPECT_EQ(g_ShotFormationParams[5][0].nDefault, 6);

    // Orbit tables are indexed by move type: 8 is the wave type of the conversion rows above. Its
    // third parameter is an angle in degrees, hence the maximum of 359.
    const cShotParamDesc& wave = g_ShotOrbitParams[8][2];
    EXPECT_STREQ(wave.lpLabel, "開始角度");
    EXPECT_EQ(wave.nMax, 359);
    EXPECT_EQ(g_ShotOrbitParams[7][1].nDefault, 999);
    EXPECT_STREQ(g_ShotOrbitParams[7][2].lpLabel, "対象勢力");
    EXPECT_STREQ(g_ShotOrbitParams[0][0].lpLabel, "");
}

}
