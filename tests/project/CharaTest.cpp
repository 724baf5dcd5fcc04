/*
 * Checks a cEdChara's defaults, its save and load, the upgrade of older records, the corrections
 * made to bad values, moving ranges within a list, and mirrored start offsets. The storage tests
 * pass a character through SavedBytes or SavedBytesAs and LoadFromBytes, then inspect the second
 * object, so they see the combined effect of both directions. The limits for database references
 * come from the PaletteTest fixture, whereas the offset test needs no fixture and works on plain
 * members.
 */
#include "project/Chara.h"

#include <gtest/gtest.h>

#include "project/Inherit.h"
#include "tests/project/PaletteFixture.h"
#include "tests/project/RecordBytes.h"

namespace {

using CharaTest = PaletteTest;

TEST_F(CharaTest, NewCharacterDefaultsAndRoundTrip)
{
    cEdChara chara;
    EXPECT_EQ(chara.m_bbInherit.size(), 37u);
    EXPECT_EQ(chara.m_byOperation, 1);
    EXPECT_EQ(chara.m_nHp, 10);
    EXPECT_EQ(chara.m_byGiant, 1);
    const std::string bytes = SavedBytes(chara);
    // P = 53, then 78 bytes of members.
    EXPECT_EQ(U32At(bytes, 0), 53u);

    chara = Named<cEdChara>("勇者", 3);
    chara.m_nScore = -999999;
    chara.m_cBodyImpact = -20;
    chara.m_nItemOrdinal = 4;
    chara.m_vFlow.resize(1);
    // The memo keeps this flow from counting as blank; Validate removes blank flows, as
    // BlankFlowsAreRemoved shows.
    chara.m_vFlow[0].m_strMemo = "歩く";
    chara.m_vCond.resize(1);
    cEdChara back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(chara)));
    EXPECT_TRUE(cEdChara::IsEqual(back, chara));
    EXPECT_EQ(back.m_nItemOrdinal, 4);
}

// The 34 old flags grow to 37 by inserting a 1 at new indices 21, 25 and 29. Later flags shift by
// one more place after each insertion: old index 24, holding 34, lands at 26. Stored values start
// at 10, so an inserted 1 cannot be mistaken for one of them.
TEST_F(CharaTest, Version167FlagsGetTheThreeLaterGroups)
{
    cEdChara chara = Named<cEdChara>("old");
    chara.m_bbInherit.resize(34);
    for (std::size_t i = 0; i < 34; ++i)
        chara.m_bbInherit[i] = static_cast<uint8_t>(i + 10);
    chara.m_nDefence = 50;
    cEdChara back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(chara, 167), 167));
    ASSERT_EQ(back.m_bbInherit.size(), 37u);
    std::vector<uint8_t> expected(37);
    for (int i = 0; i <= 20; ++i)
        expected[i] = static_cast<uint8_t>(i + 10);
    for (int i = 21; i <= 23; ++i)
        expected[i + 1] = static_cast<uint8_t>(i + 10);
    for (int i = 24; i <= 26; ++i)
        expected[i + 2] = static_cast<uint8_t>(i + 10);
    for (int i = 27; i <= 33; ++i)
        expected[i + 3] = static_cast<uint8_t>(i + 10);
    expected[21] = expected[25] = expected[29] = 1;
    EXPECT_EQ(back.m_bbInherit, expected);
    // The 50 set above does not come through a version 167 record, so the loaded character has 0.
    EXPECT_EQ(back.m_nDefence, 0);
    EXPECT_EQ(back.m_byInvincibleEffect, 1);
}

// Versions 201 to 205 use an older numbering: 1 stays, 2 becomes 3 and 3 becomes 4. From 206 on
// the stored value is taken as it is, so 2 stays 2.
TEST_F(CharaTest, BodyHitRangeConversion)
{
    struct Row
    {
        uint32_t nVersion;
        uint8_t byStored;
        uint8_t byExpected;
    } rows[] = {{201, 2, 3}, {201, 1, 1}, {205, 3, 4}, {206, 2, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nVersion);
        cEdChara chara = Named<cEdChara>("c");
        chara.m_byBodyHitRange = row.byStored;
        cEdChara back;
        ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(chara, row.nVersion), row.nVersion));
        EXPECT_EQ(back.m_byBodyHitRange, row.byExpected);
    }
    // Below 201 the member is not stored at all: the range is 0.
    cEdChara chara = Named<cEdChara>("c");
    chara.m_byBodyHitRange = 2;
    cEdChara back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytesAs(chara, 200), 200));
    EXPECT_EQ(back.m_byBodyHitRange, 0);
}

// Indices are zero-based: with one anime set, 1 is already out of range, and with two effects 2
// and -1 are reset to 0 while 1 stays. The graphic number behaves differently, dropping from 2 to
// 1, the last of two bitmaps, instead of to 0. The player loses its clone count and block flag,
// and a giant value of 0 is raised to 1.
TEST_F(CharaTest, SaveCorrectsPlayerGiantAndDatabaseReferences)
{
    cEdChara chara = Named<cEdChara>("hero");
    chara.m_byOperation = cEdChara::kOperationPlayer;
    chara.m_byCloneCount = 5;
    chara.m_bBlock = 1;
    chara.m_byGiant = 0;
    chara.m_sAnimeSet = 1;     // one anime set
    chara.m_sStartEffect = 2;  // two character effects
    chara.m_sDeathEffect = -1;
    chara.m_sBodyEffect = 1;   // two effects: kept
    chara.m_byGraphicKind = 4;
    chara.m_sGraphicNo = 2;    // two special bitmaps
    cEdChara back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(chara)));
    EXPECT_EQ(back.m_byCloneCount, 0);
    EXPECT_EQ(back.m_bBlock, 0);
    EXPECT_EQ(back.m_byGiant, 1);
    EXPECT_EQ(back.m_sAnimeSet, 0);
    EXPECT_EQ(back.m_sStartEffect, 0);
    EXPECT_EQ(back.m_sDeathEffect, 0);
    EXPECT_EQ(back.m_sBodyEffect, 1);
    EXPECT_EQ(back.m_sGraphicNo, 1);
}

// A memo or a trigger alone is enough to keep a flow. Entries 0 and 2 are untouched and vanish,
// and the survivors keep their order.
TEST_F(CharaTest, BlankFlowsAreRemoved)
{
    cEdChara chara = Named<cEdChara>("c");
    chara.m_vFlow.resize(4);
    chara.m_vFlow[1].m_strMemo = "only a memo";
    chara.m_vFlow[3].m_byTrigger = 2;
    chara.Validate();
    ASSERT_EQ(chara.m_vFlow.size(), 2u);
    EXPECT_EQ(chara.m_vFlow[0].m_strMemo, "only a memo");
    EXPECT_EQ(chara.m_vFlow[1].m_byTrigger, 2);
}

TEST_F(CharaTest, MoveRange)
{
    // Each character carries its starting index as its score, so the order after a move can be
    // read back from the scores.
    auto list = [] {
        cCharaVector v(12);
        for (int i = 0; i < 12; ++i)
            v[static_cast<std::size_t>(i)].m_nScore = i;
        return v;
    };
    auto scores = [](const cCharaVector& v) {
        std::vector<int> s;
        for (const cEdChara& c : v)
            s.push_back(c.m_nScore);
        return s;
    };
    const std::vector<int> same = scores(list());
    // The settings hold the first and last index, both inclusive, then the target and the mode.
    // The target is a position in the list before the change, and the range goes in front of it:
    // moving 3 to 5 to target 10 puts them between 9 and 10, and 12 means the end. Targets 4 to 6
    // change nothing, nor does a reversed range or one whose last index is outside the list.
    struct Row
    {
        const char* lpLabel;
        MoveRangeSettings settings;
        std::vector<int> expected;
    } rows[] = {
        {"inside the range", {3, 5, 4, MoveRangeSettings::kMove}, same},
        {"onto the last", {3, 5, 5, MoveRangeSettings::kMove}, same},
        {"just after", {3, 5, 6, MoveRangeSettings::kMove}, same},
        {"later", {3, 5, 10, MoveRangeSettings::kMove}, {0, 1, 2, 6, 7, 8, 9, 3, 4, 5, 10, 11}},
        {"to the end", {3, 5, 12, MoveRangeSettings::kMove}, {0, 1, 2, 6, 7, 8, 9, 10, 11, 3, 4, 5}},
        {"earlier", {3, 5, 1, MoveRangeSettings::kMove}, {0, 3, 4, 5, 1, 2, 6, 7, 8, 9, 10, 11}},
        {"copy", {10, 11, 1, MoveRangeSettings::kCopy}, {0, 10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"delete", {0, 9, 0, MoveRangeSettings::kDelete}, {10, 11}},
        {"empty range", {5, 4, 0, MoveRangeSettings::kDelete}, same},
        {"past the end", {10, 12, 0, MoveRangeSettings::kDelete}, same},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cCharaVector v = list();
        MoveCharaRange(row.settings, v);
        EXPECT_EQ(scores(v), row.expected);
    }
}

// The nested command makes some cuts fall inside a flow's own data. Each length starts with a
// fresh character, so only the refusal is checked, not what the target keeps.
TEST_F(CharaTest, EveryTruncationFailsCleanly)
{
    cEdChara chara = Named<cEdChara>("c", 2);
    chara.m_vFlow.resize(1);
    chara.m_vFlow[0].m_vCmd.resize(1);
    chara.m_vFlow[0].m_vCmd[0].m_byKind = 1;
    const std::string bytes = SavedBytes(chara);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        cEdChara back;
        EXPECT_FALSE(LoadFromBytes(back, bytes.substr(0, n)));
    }
}

}

// An offset is the start plus clone number times step, negated when its mirror flag is set and the
// direction is 1. Clone 2 gives X = 32 + 2 * 16 = 64, hence -64 in direction 1, and Y = -8 + 2 * 4
// = 0. A is the X axis and B the Y axis.
TEST(Chara, MirroredStartOffsets)
{
    cEdChara chara;
    chara.m_sOffsetX = 32;
    chara.m_sCloneStepX = 16;
    chara.m_bMirrorX = 1;
    chara.m_sOffsetY = -8;
    chara.m_sCloneStepY = 4;
    chara.m_bMirrorY = 0;
    const struct
    {
        int nClone, nDirection;
        double dA, dB;
    } rows[] = {
        {2, 1, -64.0, 0.0},  // facing right: X mirrored, Y not
        {2, 0, 64.0, 0.0},   // facing left
        {0, 1, -32.0, -8.0}, // the character itself
        {5, 2, 112.0, 12.0}, // only direction 1 mirrors
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "clone " << row.nClone << " direction " << row.nDirection);
        EXPECT_EQ(chara.GetMirroredOffsetA(row.nClone, row.nDirection), row.dA);
        EXPECT_EQ(chara.GetMirroredOffsetB(row.nClone, row.nDirection), row.dB);
    }
    chara.m_bMirrorY = 1;
    // Clone 1 has Y = -8 + 4 = -4, which mirroring turns into 4.
    EXPECT_EQ(chara.GetMirroredOffsetB(1, 1), 4.0);
}
