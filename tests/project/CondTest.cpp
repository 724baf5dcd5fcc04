/*
 * Checks how conditions and condition lists are stored, converted from older data versions,
 * compared and judged. CondBytes builds the record an old file would hold, the load converts it,
 * and ExpectFields compares the result member by member. Filled supplies a condition without
 * default values for the byte layout, round trip and damage tests. The remaining tests call the
 * comparison and judgement functions directly and hold the name tables against their count
 * constants. The byte offsets used for damaged lists depend on the record layout, so a change to
 * the stored fields affects several tests at once.
 */
#include "project/Cond.h"

#include <gtest/gtest.h>

#include <string>

#include "project/CondList.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "tests/project/RecordFile.h"
#include "tests/support/TempDir.h"

namespace {
// The plain part of a condition as a file of version v stores it; the fields are given in the
// members' meaning and only those that v stores are written.
struct CondFields
{
    // Everything defaults to zero, so a table row names only the fields that matter to it, and a
    // member changed by mistake shows up as nonzero.
    uint8_t kind = 0;
    int32_t value = 0;
    int32_t randLow = 0, randHigh = 0;
    uint8_t subject = 0, item = 0, leftKind = 0, leftScope = 0;
    int16_t number = 0;
    uint8_t rightKind = 0, rightSubject = 0, rightItem = 0, rightScope = 0;
    int16_t rightNumber = 0;
    uint8_t compare = 0, percent = 0, leftCoord = 0, rightCoord = 0, direction = 0;
};

// A record is the number of plain fields, the fields themselves and a closing zero word. The count
// n is of fields, not bytes, and must grow with every value written: 6 below version 43, 7 up to
// 109, 17 up to 882 and 19 from 883.
std::string CondBytes(uint32_t v, const CondFields& f)
{
    cFileBytes plain;
    int n = 0;
    plain.U8(f.kind), ++n;
    plain.U32(f.value), ++n;
    if (v >= 110) {
        plain.U32(f.randLow).U32(f.randHigh), n += 2;
        plain.U8(f.subject).U8(f.item), n += 2;
        plain.U8(f.leftKind).U8(f.leftScope).I16(f.number).U8(f.rightKind).U8(f.rightSubject);
        plain.U8(f.rightItem).U8(f.rightScope).I16(f.rightNumber), n += 8;
    } else {
        // Older files hold two 16-bit values here that are read and dropped. The fillers are
        // nonzero so that a value leaking into a member would be noticed.
        plain.I16(0x7777).I16(0x6666), n += 2;
    }
    plain.U8(f.compare), ++n;
    // Percent and the two coordinate bytes arrived at different versions, each in the middle of
    // the record. Their place before the direction byte therefore matters as much as their
    // presence.
    if (v >= 43)
        plain.U8(f.percent), ++n;
    if (v >= 883)
        plain.U8(f.leftCoord).U8(f.rightCoord), n += 2;
    plain.U8(f.direction), ++n;
    return cFileBytes().U32(n).Raw(plain.Str()).U32(0).Str();
}

// Covers all 19 stored fields, so a conversion that changes a member it should leave alone fails
// as well as one that misses its target.
void ExpectFields(const cCond& c, const CondFields& f)
{
    EXPECT_EQ(c.m_byKind, f.kind);
    EXPECT_EQ(c.m_nValue, f.value);
    EXPECT_EQ(c.m_nRandLow, f.randLow);
    EXPECT_EQ(c.m_nRandHigh, f.randHigh);
    EXPECT_EQ(c.m_bySubject, f.subject);
    EXPECT_EQ(c.m_byItem, f.item);
    EXPECT_EQ(c.m_byLeftKind, f.leftKind);
    EXPECT_EQ(c.m_byLeftScope, f.leftScope);
    EXPECT_EQ(c.m_sNumber, f.number);
    EXPECT_EQ(c.m_byRightKind, f.rightKind);
    EXPECT_EQ(c.m_byRightSubject, f.rightSubject);
    EXPECT_EQ(c.m_byRightItem, f.rightItem);
    EXPECT_EQ(c.m_byRightScope, f.rightScope);
    EXPECT_EQ(c.m_sRightNumber, f.rightNumber);
    EXPECT_EQ(c.m_byCompare, f.compare);
    EXPECT_EQ(c.m_byPercent, f.percent);
    EXPECT_EQ(c.m_byLeftCoord, f.leftCoord);
    EXPECT_EQ(c.m_byRightCoord, f.rightCoord);
    EXPECT_EQ(c.m_byDirection, f.direction);
}

// Each member gets a different value, and the wide ones have differing bytes, so two fields
// swapped in the file order cannot cancel out. The negative numbers show whether the sign survives
// the trip.
cCond Filled()
{
    cCond c;
    c.m_byKind = 4;
    c.m_nValue = -2;
    c.m_nRandLow = 0x01020304;
    c.m_nRandHigh = 0x05060708;
    c.m_bySubject = 0x11;
    c.m_byItem = 0x12;
    c.m_byLeftKind = 0x13;
    c.m_byLeftScope = 0x14;
    c.m_sNumber = 0x1516;
    c.m_byRightKind = 0x17;
    c.m_byRightSubject = 0x18;
    c.m_byRightItem = 0x19;
    c.m_byRightScope = 0x1A;
    c.m_sRightNumber = -3;
    c.m_byCompare = 0x1B;
    c.m_byPercent = 0x1C;
    c.m_byLeftCoord = 0x1D;
    c.m_byRightCoord = 0x1E;
    c.m_byDirection = 0x1F;
    return c;
}
} // namespace

TEST(Cond, NewConditionIsThirtyEightBytes)
{
    cTempDir dir;
    cCond cond;
    std::string bytes = SaveRecordBytes(dir, cond);
    // The 19 plain fields take 30 bytes: 11 single bytes would not be enough to explain it, as
    // there are also three 32-bit and two 16-bit values, giving 14 + 12 + 4. The count word and
    // the closing zero word add 8, which makes 38.
    EXPECT_EQ(bytes, cFileBytes().U32(19).Raw(std::string(30, '\0')).U32(0).Str());
}

TEST(Cond, GoldenBytesFollowTheFileOrder)
{
    cTempDir dir;
    cCond cond = Filled();
    std::string expected = cFileBytes()
                               .U32(19)
                               .U8(4)
                               .U32(static_cast<uint32_t>(-2))
                               .U32(0x01020304)
                               .U32(0x05060708)
                               .U8(0x11).U8(0x12).U8(0x13).U8(0x14).I16(0x1516)
                               .U8(0x17).U8(0x18).U8(0x19).U8(0x1A).I16(-3)
                               .U8(0x1B).U8(0x1C).U8(0x1D).U8(0x1E).U8(0x1F)
                               .U32(0)
                               .Str();
    EXPECT_EQ(SaveRecordBytes(dir, cond), expected);
}

TEST(Cond, RoundTripAndEquality)
{
    cTempDir dir;
    cCond cond = Filled();
    cCond loaded;
    ASSERT_TRUE(LoadRecordBytes(dir, kDataVersionForTests, SaveRecordBytes(dir, cond), loaded));
    EXPECT_TRUE(loaded == cond);

    // Each member takes part in the comparison.
    cCond other = cond;
    // Equality is confirmed before each change, so the inequality that follows is due to the one
    // member altered.
    EXPECT_TRUE(other == cond);
    other.m_byDirection = 0;
    EXPECT_TRUE(other != cond);
    other = cond;
    other.m_sRightNumber = 7;
    EXPECT_FALSE(other == cond);

    // A copy compares its own members, not those of its source.
    cCond copy(cond);
    copy.m_nRandHigh = 1;
    EXPECT_FALSE(copy == cond);
}

TEST(Cond, OldVersionsAreConverted)
{
    struct Row
    {
        const char* label;
        uint32_t version;
        // What the file of that version holds, before conversion.
        CondFields stored;
        // What the members hold after the load, with every applicable conversion step applied in
        // turn.
        CondFields expected;
    };
    // Starts from an all-zero CondFields and lets the row's lambda set the exceptions, so each row
    // can be written inline.
    auto make = [](auto fill) {
        CondFields f;
        fill(f);
        return f;
    };
    // Versions sit on or next to a threshold, because the same stored value can mean different
    // things on either side. Kind 6 becomes 8 in version 159, keeps its kind but has comparison 0
    // turned into 1 in 160, and is untouched in 161. Steps also build on each other: kind 5 of
    // version 150 first becomes 7 and then gets the right-hand values that the distance rows
    // expect.
    const Row rows[] = {
        {"kind 5 below 160 becomes 7", 150, make([](CondFields& f) { f.kind = 5; f.value = 3; }),
         make([](CondFields& f) { f.kind = 7; f.value = 3; f.rightKind = 1; f.rightSubject = 1; })},
        {"kind 6 below 160 becomes 8", 159, make([](CondFields& f) { f.kind = 6; }),
         make([](CondFields& f) { f.kind = 8; })},
        {"state on a block: comparison inverted below 161", 160,
         make([](CondFields& f) { f.kind = 6; f.item = 2; }),
         make([](CondFields& f) { f.kind = 6; f.item = 2; f.compare = 1; })},
        {"state on a block from 161 stays", 161, make([](CondFields& f) { f.kind = 6; f.item = 2; }),
         make([](CondFields& f) { f.kind = 6; f.item = 2; })},
        {"status from 150: steps 3, 4 and 10", 150,
         make([](CondFields& f) { f.kind = 4; f.subject = 1; f.item = 12; f.leftCoord = 0; }),
         make([](CondFields& f) { f.kind = 4; f.subject = 1; f.item = 16; })},
        {"status right operand from 150", 150,
         make([](CondFields& f) { f.kind = 4; f.leftKind = 1; f.item = 12; f.rightKind = 2;
                                  f.rightSubject = 0; f.rightItem = 10; }),
         make([](CondFields& f) { f.kind = 4; f.leftKind = 1; f.item = 12; f.rightKind = 2;
                                  // Only the right item moves, from 10 to 14. The left item stays
                                  // at 12 because leftKind is 1, while the same item 12 with
                                  // leftKind 0 and subject 1 becomes 16 in an earlier row.
                                  f.rightSubject = 0; f.rightItem = 14; })},
        {"old system subject 2 keeps its item and becomes 5", 150,
         make([](CondFields& f) { f.kind = 4; f.subject = 2; f.item = 3; }),
         make([](CondFields& f) { f.kind = 4; f.subject = 5; f.item = 3; })},
        {"status 2 below 210 raises a property from 6", 209,
         make([](CondFields& f) { f.kind = 5; f.subject = 1; f.item = 6; }),
         make([](CondFields& f) { f.kind = 5; f.subject = 1; f.item = 7; })},
        {"distance from 700: display off, shown always", 700,
         make([](CondFields& f) { f.kind = 7; f.subject = 3; f.leftKind = 2; }),
         make([](CondFields& f) { f.kind = 7; f.subject = 3; f.rightKind = 1; f.rightSubject = 1; })},
        {"distance below 657: the other character is the player", 656,
         make([](CondFields& f) { f.kind = 7; f.subject = 3; }),
         make([](CondFields& f) { f.kind = 7; f.subject = 0; f.rightKind = 1; f.rightSubject = 1; })},
        {"targets inserted below 767", 766,
         make([](CondFields& f) { f.kind = 5; f.subject = 2; f.rightSubject = 3; f.item = 1; }),
         make([](CondFields& f) { f.kind = 5; f.subject = 5; f.rightSubject = 6; f.item = 1; })},
        {"status from 882: items from 6 raised by 2, system kept", 882,
         make([](CondFields& f) { f.kind = 4; f.subject = 4; f.item = 6; f.rightKind = 2;
                                  f.rightSubject = 5; f.rightItem = 6; }),
         make([](CondFields& f) { f.kind = 4; f.subject = 4; f.item = 8; f.rightKind = 2;
                                  // Item 6 is raised to 8 on the left, where the subject is 4, but
                                  // stays 6 on the right, where subject 5 stands for the system.
                                  f.rightSubject = 5; f.rightItem = 6; })},
        {"current status is left as stored", 890,
         make([](CondFields& f) { f.kind = 4; f.subject = 4; f.item = 6; f.leftCoord = 2; f.rightCoord = 1; }),
         make([](CondFields& f) { f.kind = 4; f.subject = 4; f.item = 6; f.leftCoord = 2; f.rightCoord = 1; })},
        {"below 110: the dropped values reach no member", 100,
         make([](CondFields& f) { f.kind = 1; f.value = 9; f.compare = 2; f.percent = 1; }),
         make([](CondFields& f) { f.kind = 1; f.value = 9; f.compare = 2; f.percent = 1; })},
        {"below 43: no percent stored", 42, make([](CondFields& f) { f.kind = 2; f.direction = 3; }),
         make([](CondFields& f) { f.kind = 2; f.direction = 3; })},
    };
    cTempDir dir;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cCond cond;
        // The version is passed twice and must agree: it picks the layout CondBytes writes and
        // tells the loader which layout and conversions to use.
        ASSERT_TRUE(LoadRecordBytes(dir, row.version, CondBytes(row.version, row.stored), cond));
        ExpectFields(cond, row.expected);
    }
}

TEST(CondList, VersionsBelow766StoreNoConditions)
{
    cTempDir dir;
    // Version 765: the list's own record, then a following condition that must stay unread by it.
    std::string bytes = cFileBytes().U32(2).U8(1).U8(1).U32(0).Str() + CondBytes(765, CondFields{});
    cCondList list;
    // The list may take only its own 10 bytes. Reading a count at this version would consume the
    // start of the condition behind it, so the bytes left over are expected.
    ASSERT_TRUE(LoadRecordBytes(dir, 765, bytes, list, /*bExpectRest=*/true));
    EXPECT_EQ(list.m_byEnabled, 1);
    EXPECT_EQ(list.m_byMode, 1);
    EXPECT_TRUE(list.m_vConds.empty());
}

TEST(CondList, RoundTripWithConditions)
{
    cTempDir dir;
    cCondList list;
    list.m_byEnabled = 1;
    list.m_byMode = 1;
    list.m_vConds.resize(2);
    list.m_vConds[1] = Filled();
    std::string bytes = SaveRecordBytes(dir, list);
    cCond empty;
    // The list's own record fills bytes 0 to 9, the condition count bytes 10 to 13, and the
    // conditions follow from byte 14 in the same form as when saved alone.
    EXPECT_EQ(bytes, cFileBytes().U32(2).U8(1).U8(1).U32(0).U32(2).Str() + SaveRecordBytes(dir, empty) +
                         SaveRecordBytes(dir, list.m_vConds[1]));
    cCondList loaded;
    ASSERT_TRUE(LoadRecordBytes(dir, kDataVersionForTests, bytes, loaded));
    EXPECT_TRUE(loaded == list);
    loaded.m_vConds.pop_back();
    EXPECT_TRUE(loaded != list);
    loaded = list;
    loaded.m_byMode = 0;
    EXPECT_TRUE(loaded != list);
}

TEST(CondList, DamagedFilesFailCleanly)
{
    cTempDir dir;
    cCondList list;
    list.m_byEnabled = 1;
    list.m_vConds.resize(3, Filled());
    const std::string good = SaveRecordBytes(dir, list);
    struct Row
    {
        const char* label;
        std::string bytes;
    };
    // The intact list is 14 + 3 * 38 = 128 bytes. A cut at 5 ends after the first flag, a cut at
    // 10 ends just before the count, and dropping 7 bytes ends inside the third condition. The
    // last two rows keep all the data but replace the count at byte 10, once with a huge number
    // and once with 4 where only three conditions exist.
    const Row rows[] = {
        {"cut inside the plain part", good.substr(0, 5)},
        {"cut before the count", good.substr(0, 10)},
        {"cut inside a condition", good.substr(0, good.size() - 7)},
        {"huge count", good.substr(0, 10) + cFileBytes().U32(0x7FFFFFFF).Str() + good.substr(14)},
        {"count above the file", good.substr(0, 10) + cFileBytes().U32(4).Str() + good.substr(14)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cCondList loaded;
        // The target starts with contents of its own, so a load that clears or half fills it
        // before failing can be told from one that leaves it alone.
        loaded.m_byMode = 2;
        loaded.m_vConds.resize(1, Filled());
        EXPECT_TRUE(RefusedAndKept(loaded, cFileBytes::File(kDataVersionForTests).Raw(row.bytes).Str()));
    }
}

TEST(Cond, Comparisons)
{
    struct Row
    {
        int compare;
        int32_t left, right;
        bool holds;
    };
    // Codes 0 to 5 are equal, not equal, at least, at most, greater and less; 6 and 7 are multiple
    // of and not a multiple of. A right value of 0 makes 6 hold and 7 fail, without dividing.
    // INT32_MIN with -1 needs its own handling too, since that remainder overflows in C++. Codes
    // outside 0 to 7 never hold.
    const Row rows[] = {
        {0, 3, 3, true},     {0, 3, 4, false},   {1, 3, 4, true},    {1, 4, 4, false},
        {2, 4, 4, true},     {2, 3, 4, false},   {3, 4, 4, true},    {3, 5, 4, false},
        {4, 5, 4, true},     {4, 4, 4, false},   {5, 3, 4, true},    {5, 4, 4, false},
        {6, 17, 0, true},    {6, -6, 3, true},   {6, 7, 3, false},   {6, INT32_MIN, -1, true},
        {7, 17, 0, false},   {7, -7, 3, true},   {7, 9, 3, false},   {8, 1, 1, false},
        {-1, 1, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.compare << ": " << row.left << " vs " << row.right);
        EXPECT_EQ(CompareCondValues(row.compare, row.left, row.right), row.holds);
    }
}

// The arguments are the mode, how many conditions hold and how many there are. Mode 0 needs all of
// them, so an empty list passes; mode 1 needs at least one, so an empty list fails. An unknown
// mode such as 2 fails even with 3 of 3.
TEST(CondList, JudgementModes)
{
    EXPECT_TRUE(cCondList::JudgeMode(0, 0, 0));
    EXPECT_FALSE(cCondList::JudgeMode(1, 0, 0));
    EXPECT_TRUE(cCondList::JudgeMode(0, 3, 3));
    EXPECT_FALSE(cCondList::JudgeMode(0, 2, 3));
    EXPECT_TRUE(cCondList::JudgeMode(1, 1, 3));
    EXPECT_FALSE(cCondList::JudgeMode(2, 3, 3));
}

TEST(CondNames, TablesEndWhereTheirCountsSay)
{
    EXPECT_EQ(g_CondKindNames[0], "");
    // The position in the table is the stored kind, so 7 must name the distance condition that the
    // conversion rows produce.
    EXPECT_EQ(g_CondKindNames[7], "距離条件");
    EXPECT_EQ(CountNames(g_CompareNames), kCompareCount);
    // Index 7 matches comparison code 7, not a multiple of; reordering the names would mislabel
    // stored conditions.
    EXPECT_EQ(g_CompareNames[7], "の倍数でない");
    EXPECT_EQ(CountNames(g_OperatorNames), kOperatorCount);
    EXPECT_EQ(g_OperatorNames[5], "÷ X の余り");
    EXPECT_EQ(CountNames(g_CharaVarNames), kCharaVarCount);
    EXPECT_EQ(CountNames(g_CondDirNames), kCondDirCount);
    EXPECT_EQ(CountNames(g_CondModeNames), kCondModeCount);
    EXPECT_EQ(CountNames(g_CondTargetNames), kCondTargetCount);
    EXPECT_EQ(CountNames(g_CondRangeNames), kCondRangeCount);
    EXPECT_EQ(CountNames(g_CondShowNames), kCondShowCount);
    EXPECT_EQ(CountNames(g_IfNames), kIfCount);
}
