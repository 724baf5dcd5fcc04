/*
 * Exercises an editor command through its whole life: saving, loading from current and older file
 * versions, copying, and correcting references that no longer exist. CmdBytes lays out a stream as
 * a given version stored it, the loader converts it, and the tests compare kind, parameters and
 * records with what the current version expects. Validate handles references to database tables
 * and ValidateParams those to palettes; each has a const check that must predict exactly whether a
 * change follows. The last test feeds in damaged streams, where a refused load must leave its
 * target as it was.
 */
#include "project/Cmd.h"

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "project/CondList.h"
#include "project/Flow.h"
#include "project/Move.h"
#include "project/Shot.h"
#include "tests/project/RecordBytes.h"
#include "tests/project/RefQueries.h"

namespace {

using Params = std::vector<int32_t>;

// A command as a program of version nVersion stored it: time 1, the given parameter records (a
// presence flag 0 where none is given), no nested flows.
std::string CmdBytes(uint32_t nVersion, uint8_t bySet, uint8_t byKind, const Params& params,
                     cEdMove* lpMove = nullptr, cEdShot* lpShot = nullptr)
{
    // The order of the writes is the file format. A command without records in version 890 has its
    // flow count at byte 36 and its parameter count at byte 40; the damaged streams further down
    // are cut at these offsets.
    cFileBytes b;
    b.U32(8).U8(bySet).U8(byKind).I16(1).I16(0).U8(0).I16(0).U8(1).I16(0).U32(1).Text("");
    b.U32(lpMove ? 1 : 0);
    if (lpMove)
        b.Raw(SavedBytesAs(*lpMove, nVersion));
    b.U32(lpShot ? 1 : 0);
    if (lpShot)
        b.Raw(SavedBytesAs(*lpShot, nVersion));
    // The presence flag of the condition list exists from version 764 on. Written for an older
    // version, its four bytes would be read as the flow count and shift everything after it.
    if (nVersion >= 764)
        b.U32(0);
    // The 0 is the number of nested flows; the parameter count follows, and the values come last.
    b.U32(0).U32(static_cast<uint32_t>(params.size()));
    for (int32_t n : params)
        b.I32(n);
    return b.Str();
}

Params ParamsOf(const cEdCmd& cmd)
{
    return Params(cmd.m_vParams.begin(), cmd.m_vParams.end());
}

TEST(EdCmd, NewWaitCommandSavesAs44Bytes)
{
    cEdCmd cmd;
    cmd.m_byKind = 1;
    cmd.m_sTime = 1;
    // The length 12 is given explicitly because the bytes contain zeros, at which a plain C string
    // would end. The sizes add up to 4 + 12 + 4 + 4 + 20 = 44, the last 20 being three presence
    // flags, the flow count and the parameter count, all zero.
    const std::string expected = cFileBytes()
                                     .U32(8)
                                     .Raw(std::string("\x00\x01\x01\x00\x00\x00\x00\x00\x00\x01\x00\x00", 12))
                                     .U32(1)
                                     .U32(1)
                                     .Raw(std::string(20, '\0'))
                                     .Str();
    EXPECT_EQ(SavedBytes(cmd), expected);
    EXPECT_EQ(expected.size(), 44u);
}

TEST(EdCmd, RoundTripKeepsRecordsTextAndNestedFlows)
{
    cEdCmd shot;
    shot.m_byKind = 11;
    shot.m_sSound = 1;
    shot.NewShot()->m_nPower = 123456;

    cEdCmd flowOp;
    flowOp.m_byKind = 16;
    flowOp.m_vParams = {1, 2, 3, 4};
    cCondList* lpList = flowOp.NewCondList();
    lpList->m_byEnabled = 1;
    lpList->m_vConds.resize(2);
    lpList->m_vConds[1].m_byKind = 3;

    cEdCmd message;
    message.m_byKind = 19;
    message.m_strText = "こんにちは\n世界";

    cEdCmd give;
    give.m_bySet = 1;
    give.m_byKind = 1;
    give.m_vParams = {0, 3};
    give.m_vFlow.resize(1);
    // The nested flow holds copies of the two commands above, and the second copy also gets a move
    // record. With a move record and a condition list in one nested command, a misread flag would
    // shift all that follows it in the stream.
    give.m_vFlow[0].m_vCmd = {shot, flowOp};
    give.m_vFlow[0].m_vCmd[1].NewMove()->m_sSpeed = -7;

    for (cEdCmd* lpCmd : {&shot, &flowOp, &message, &give}) {
        SCOPED_TRACE(int(lpCmd->m_byKind));
        cEdCmd back;
        ASSERT_TRUE(LoadFromBytes(back, SavedBytes(*lpCmd)));
        EXPECT_TRUE(back == *lpCmd);
    }
    // The test never sized this vector. Saving fills it to the 18 parameters of kind 19 in the
    // saved command itself, which is also why the loaded command compares equal.
    EXPECT_EQ(message.m_vParams.size(), 18u);
}

TEST(EdCmd, PresenceFlagZeroLeavesNoRecord)
{
    cEdCmd cmd;
    // The records are created first so that the load has something to remove; on a fresh command
    // the null checks would pass even if the flags were ignored.
    cmd.NewMove();
    cmd.NewShot();
    cmd.NewCondList();
    ASSERT_TRUE(LoadFromBytes(cmd, CmdBytes(890, 0, 2, {})));
    EXPECT_EQ(cmd.GetMove(), nullptr);
    EXPECT_EQ(cmd.GetShot(), nullptr);
    EXPECT_EQ(cmd.GetCondList(), nullptr);
}

TEST(EdCmd, CopyGetsRecordsOfItsOwn)
{
    cEdCmd a;
    a.m_byKind = 11;
    a.NewShot();
    a.NewMove();
    a.NewCondList();
    cEdCmd b(a);
    // The commands are equal although their records are different objects, so the comparison goes
    // by record contents, not by pointers.
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.GetShot(), b.GetShot());
    b.GetShot()->m_sSpeed = 50;
    EXPECT_EQ(a.GetShot()->m_sSpeed, 0);
    EXPECT_TRUE(a != b);

    cEdCmd c;
    c = a;
    c.GetCondList()->m_byMode = 1;
    EXPECT_EQ(a.GetCondList()->m_byMode, 0);
    // Assigning over a command that already has records must replace their contents: the mode 1
    // set above has to be gone. Removing one record afterwards shows that a missing record differs
    // from a present one.
    c = a;
    EXPECT_TRUE(c == a);
    c.m_spMove.reset();
    EXPECT_TRUE(c != a);
}

TEST(EdCmd, ParametersOfOldVersionsAreConverted)
{
    // Each row gives the stored form and the form after loading. Several steps can meet in one
    // row: a version 100 stage clear changes its first value from 2 to 3 and grows from 6 to 9
    // parameters. New elements are not always zero, as a version 540 message gets a 1 at elements
    // 10, 14 and 16.
    struct Row
    {
        const char* lpLabel;
        uint32_t nVersion;
        uint8_t bySet;
        // The kind as stored. Effect kinds move up by one at version 734, so 29 loads as 30 while
        // 23 stays. An arrange command names a kind in its first parameter, which must move too:
        // 24 becomes 25 as the command itself goes from 37 to 38.
        uint8_t byKind;
        Params stored;
        int nKind;
        // In the version 725 arrange rows index 2 becomes 5, but INT32_MAX stays, since adding 3
        // would overflow. In the version 766 turn rows 5 becomes 11, while 3, the highest
        // unchanged value, stays 3.
        Params expected;
    } rows[] = {
        {"stage clear v100", 100, 0, 17, {2, 1, 0, 0, 0, 0}, 17, {3, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"effect kinds move up at 734", 700, 0, 29, {1, 0, 0}, 30, {1, 0, 0}},
        {"screen effect", 700, 0, 30, {1, 0, 0}, 31, {1, 0, 0}},
        {"kind 23 stays", 700, 0, 23, {3, 0, 0, 0, 0}, 23, {6, 0, 0, 0, 0}},
        {"arrange v730 of kind 24", 730, 0, 37, {24, 3, 0, 0, 0}, 38, {25, 3, 0, 0, 0}},
        {"arrange v725 becomes a shot arrange", 725, 0, 37, {30, 2}, 38, {11, 5, 0, 0, 0}},
        {"damaged index stays at the top", 725, 0, 37, {0, INT32_MAX}, 38, {11, INT32_MAX, 0, 0, 0}},
        {"flow operation v763", 763, 0, 16, {1, 2, 3}, 16, {1, 2, 3, 0}},
        {"flow operation v759", 759, 0, 16, {1, 2, 3, 9}, 16, {1, 2, 3, 0}},
        {"short message v540", 540, 0, 19, {7}, 19, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}},
        {"long message v890", 890, 0, 19, Params(30, 4), 19, Params(18, 4)},
        {"empty status v100", 100, 0, 22, {}, 22, Params(20, 0)},
        {"status items v160", 160, 0, 22, {0, 0, 0, 1, 10, 0, 2, 0, 0, 0, 0, 0, 1, 10}, 22,
         {0, 0, 0, 1, 14, 0, 2, 0, 0, 0, 0, 0, 1, 14, 0, 0, 0, 0, 0, 0}},
        {"target v188", 188, 0, 21, {1, 2, 3}, 21, {0, 1, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"turn v766 above 3", 766, 0, 9, {5}, 9, {11}},
        {"turn v766 up to 3", 766, 0, 9, {3}, 9, {3}},
        {"anime v878", 878, 0, 28, {1, 7}, 28, {1, 0}},
        {"music v165", 165, 0, 35, {1}, 36, {1, 1}},
        {"graphic v218", 218, 0, 25, {3, 119, 0}, 26, {3, 119, 0}},
        {"picture v193", 193, 0, 31, {1, 2, 3, 4, 5, 6, 7}, 32, {1, 2, 3, 4, 5, 6, 1, 7, 0, 0, 0, 0, 0, 0, 0}},
        {"summon v202 drops parameters", 202, 0, 14, {4, 5}, 14, {}},
        {"item stage clear v100", 100, 1, 2, {2}, 2, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"item effect kinds move up", 700, 1, 14, {1, 0, 0}, 15, {1, 0, 0}},
        {"item status 2 stays", 700, 1, 8, {2, 0, 0, 0, 0}, 8, {5, 0, 0, 0, 0}},
        {"item flow change has no step", 100, 1, 1, {1, 5}, 1, {1, 5}},
        {"item arrange v730", 730, 1, 22, {24, 0}, 23, {25, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd;
        // The version is passed twice on purpose: once to lay out the bytes and once to tell the
        // loader how to read them. With different values the loader would take the fields from the
        // wrong places.
        ASSERT_TRUE(LoadFromBytes(cmd, CmdBytes(row.nVersion, row.bySet, row.byKind, row.stored), row.nVersion));
        EXPECT_EQ(cmd.m_byKind, row.nKind);
        EXPECT_EQ(ParamsOf(cmd), row.expected);
        // Only the flow operation of the character set gets a condition list.
        EXPECT_EQ(cmd.GetCondList() != nullptr, row.bySet == 0 && row.byKind == 16 && row.nVersion < 764);
    }
}

TEST(EdCmd, ConversionsOfTheParameterRecords)
{
    cEdMove warpMove;
    // The stored values are the opposite of the expected ones: mode 2 has to become 5, and both
    // target flags have to turn from 0 to 1, so a skipped conversion fails on each of them.
    warpMove.m_byPosMode = 2;
    warpMove.m_bUseTargetX = 0;
    warpMove.m_bUseTargetY = 0;
    cEdCmd warp;
    ASSERT_TRUE(LoadFromBytes(warp, CmdBytes(766, 0, 20, {}, &warpMove), 766));
    ASSERT_NE(warp.GetMove(), nullptr);
    EXPECT_EQ(warp.GetMove()->m_byPosMode, 5);
    EXPECT_EQ(warp.GetMove()->m_bUseTargetX, 1);
    EXPECT_EQ(warp.GetMove()->m_bUseTargetY, 1);

    cEdCmd itemWarp;
    // Item kind 5 is character kind 5 + 15 = 20, the warp, so the same conversion has to reach its
    // move record.
    ASSERT_TRUE(LoadFromBytes(itemWarp, CmdBytes(766, 1, 5, {}, &warpMove), 766));
    EXPECT_EQ(itemWarp.GetMove()->m_byPosMode, 5);

    cEdMove rushMove;
    // Version 513 rush records lose both angles and get the mirror flag; each field starts at a
    // value that the conversion must change.
    rushMove.m_sAngle = 45;
    rushMove.m_sAnglePerClone = 3;
    rushMove.m_bMirrorRotation = 0;
    cEdCmd rush;
    ASSERT_TRUE(LoadFromBytes(rush, CmdBytes(513, 0, 5, {}, &rushMove), 513));
    EXPECT_EQ(rush.GetMove()->m_sAngle, 0);
    EXPECT_EQ(rush.GetMove()->m_sAnglePerClone, 0);
    EXPECT_EQ(rush.GetMove()->m_bMirrorRotation, 1);

    // One graphic on either side of the change: 5 moves up to 6, while 119 keeps its number.
    for (int16_t sGraphic : {5, 119}) {
        SCOPED_TRACE(sGraphic);
        cEdShot shotRecord;
        shotRecord.m_sGraphic = sGraphic;
        cEdCmd shot;
        ASSERT_TRUE(LoadFromBytes(shot, CmdBytes(219, 0, 11, {}, nullptr, &shotRecord), 219));
        EXPECT_EQ(shot.GetShot()->m_sGraphic, sGraphic == 5 ? 6 : 119);
    }
}

TEST(EdCmd, ValidateResetsDatabaseReferences)
{
    // Rows such as the anime ones count on tables of two entries, where 1 is the last valid index
    // and both 2 and -1 fall back to 1. For the special bitmap the first parameter decides what
    // the second means: with 4 it is a reference and is reset, with 3 the 90 stays.
    cScopedRefSizes sizes;
    struct Row
    {
        const char* lpLabel;
        uint8_t bySet;
        uint8_t byKind;
        Params params;
        // Validate also fills the vector up to the count of its kind, so a single 5 for the screen
        // effect ends as 1, 0, 0.
        Params expected;
    } rows[] = {
        {"anime beyond the table", 0, 28, {2, 0}, {1, 0}},
        {"anime inside", 0, 28, {1, 0}, {1, 0}},
        {"negative effect", 0, 29, {-1}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"chara effect", 0, 30, {2}, {1, 0, 0}},
        {"screen effect", 0, 31, {5}, {1, 0, 0}},
        {"picture", 0, 32, {2}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"sound", 0, 35, {9}, {1}},
        {"music", 0, 36, {2, 1}, {1, 1}},
        {"anime set resets to 0", 0, 27, {1}, {0}},
        {"special bitmap", 0, 26, {4, 2, 7}, {4, 1, 7}},
        {"graphic number is no reference", 0, 26, {3, 90, 0}, {3, 90, 0}},
        {"item anime", 1, 13, {3, 0}, {1, 0}},
        {"item music", 1, 21, {4, 0}, {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd;
        cmd.m_bySet = row.bySet;
        cmd.m_byKind = row.byKind;
        cmd.m_vParams.assign(row.params.begin(), row.params.end());
        const cEdCmd before(cmd);
        // The check is asked of the const copy, before Validate runs, so it cannot be answered
        // from a command that has already been corrected.
        const bool bNeeds = before.NeedsValidate();
        cmd.Validate();
        EXPECT_EQ(ParamsOf(cmd), row.expected);
        // The check that spares shared commands a copy tells exactly whether Validate changes one.
        EXPECT_EQ(bNeeds, cmd != before);
    }

    cEdCmd cmd;
    cmd.m_byKind = 28;
    cmd.m_sAnime = 2;
    cmd.m_sSound = -4;
    cmd.m_vParams = {5, 0};
    // A table that holds only its reserved entry resets to that entry.
    g_Database.m_Animes.resize(1);
    // With one entry left, index 1 no longer exists, so the parameter 5 goes to 0 instead of the
    // usual 1. The sound member of the command goes to 0 too, although a sound used as a parameter
    // falls back to 1.
    cmd.Validate();
    EXPECT_EQ(cmd.m_sAnime, 0);
    EXPECT_EQ(cmd.m_sSound, 0);
    EXPECT_EQ(cmd.m_vParams[0], 0);
}

TEST(EdCmd, SwordTimeComesFromItsSwordType)
{
    cScopedRefSizes sizes;
    struct Row
    {
        const char* lpLabel;
        // The times of the positions are added up to give the command's time: 5 + 7 = 12, eleven
        // times 999 is 10989 and is held at 9999, and an empty list gives 0.
        std::vector<int32_t> times;
        int nTime;
    } rows[] = {
        {"5 and 7", {5, 7}, 12},
        {"eleven of 999 held at 9999", std::vector<int32_t>(11, 999), 9999},
        {"no positions", {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cVector<cDbSwordPos>& positions = g_Database.m_SwordTypes[0].m_Positions;
        // assign replaces the whole list, so no position of the previous row adds to the sum of
        // this one.
        positions.assign(row.times.size(), cDbSwordPos());
        for (std::size_t i = 0; i < row.times.size(); ++i)
            positions[i].m_nTime = row.times[i];
        cEdCmd sword;
        sword.m_byKind = 12;
        sword.m_sTime = 1;
        sword.NewShot()->m_byMoveType = 3; // no such sword type: type 0
        EXPECT_TRUE(sword.NeedsValidate());
        sword.Validate();
        // A single Validate must settle both the sword type and the time taken from it; a check
        // that still answered true would ask for another pass over a command that no longer
        // changes.
        EXPECT_FALSE(sword.NeedsValidate());
        EXPECT_EQ(sword.GetShot()->m_byMoveType, 0);
        EXPECT_EQ(sword.m_sTime, row.nTime);
    }

    // Without a shot record the time stays.
    cEdCmd sword;
    sword.m_byKind = 12;
    sword.m_sTime = 40;
    sword.Validate();
    EXPECT_EQ(sword.m_sTime, 40);
}

TEST(EdCmd, ValidateParamsResetsPaletteReferences)
{
    cScopedRefSizes sizes;
    struct Row
    {
        const char* lpLabel;
        uint8_t bySet;
        uint8_t byKind;
        // Each row builds its command through set and judges the result through check. An
        // out-of-range shot or sword item loses its source and goes to 0, while blocks, characters
        // and items elsewhere fall back to index 1. Where no palette is named, or an unknown one,
        // the index is left alone: 99 and 70 stay.
        std::function<void(cEdCmd&)> set;
        std::function<bool(const cEdCmd&)> check;
    } rows[] = {
        {"shot item out of the common palette", 0, 11,
         [](cEdCmd& c) {
             // In a shot record the item source is 1 for the common palette and 2 for the stage
             // palette, while the get item parameter uses 0 and 1 for the same two. The common
             // list ends at index 4, so 5 is the first index outside it.
             c.NewShot()->m_byItemSource = 1;
             c.GetShot()->m_sItemIndex = 5;
         },
         [](const cEdCmd& c) { return c.GetShot()->m_byItemSource == 0 && c.GetShot()->m_sItemIndex == 0; }},
        {"sword item inside the common palette", 0, 12,
         [](cEdCmd& c) {
             c.NewShot()->m_byItemSource = 1;
             c.GetShot()->m_sItemIndex = 4;
         },
         [](const cEdCmd& c) { return c.GetShot()->m_byItemSource == 1 && c.GetShot()->m_sItemIndex == 4; }},
        {"shot item out of the stage palette", 0, 11,
         [](cEdCmd& c) {
             c.NewShot()->m_byItemSource = 2;
             c.GetShot()->m_sItemIndex = 2;
         },
         [](const cEdCmd& c) { return c.GetShot()->m_byItemSource == 0 && c.GetShot()->m_sItemIndex == 0; }},
        {"no item source", 0, 11, [](cEdCmd& c) { c.NewShot()->m_sItemIndex = 99; },
         [](const cEdCmd& c) { return c.GetShot()->m_sItemIndex == 99; }},
        {"summoned block", 0, 13, [](cEdCmd& c) { c.NewShot()->m_sSummonIndex = 3; },
         [](const cEdCmd& c) { return c.GetShot()->m_sSummonIndex == 1; }},
        {"summoned stage character", 0, 14,
         [](cEdCmd& c) {
             c.NewShot()->m_bySummonPalette = 1;
             c.GetShot()->m_sSummonIndex = -1;
         },
         [](const cEdCmd& c) { return c.GetShot()->m_sSummonIndex == 1; }},
        {"summoned item inside", 0, 15, [](cEdCmd& c) { c.NewShot()->m_sSummonIndex = 4; },
         [](const cEdCmd& c) { return c.GetShot()->m_sSummonIndex == 4; }},
        {"summon without a shot record", 0, 15, [](cEdCmd&) {},
         [](const cEdCmd& c) { return c.GetShot() == nullptr; }},
        {"get item", 0, 25, [](cEdCmd& c) { c.m_vParams = {0, 5}; },
         [](const cEdCmd& c) { return c.m_vParams[1] == 1; }},
        {"get item inside the stage palette", 0, 25, [](cEdCmd& c) { c.m_vParams = {1, 1}; },
         [](const cEdCmd& c) { return c.m_vParams[1] == 1; }},
        {"item get item", 1, 10, [](cEdCmd& c) { c.m_vParams = {1, 7}; },
         [](const cEdCmd& c) { return c.m_vParams[1] == 1; }},
        {"get item of an unknown palette", 0, 25, [](cEdCmd& c) { c.m_vParams = {3, 70}; },
         [](const cEdCmd& c) { return c.m_vParams[1] == 70; }},
        {"nested flows", 1, 1,
         [](cEdCmd& c) {
             // The outer item command has nothing to correct itself. Both the check and the
             // correction must descend into its flows to find the index 50 and reset it to 1.
             c.m_vFlow.resize(1);
             c.m_vFlow[0].m_vCmd.resize(1);
             c.m_vFlow[0].m_vCmd[0].m_byKind = 25;
             c.m_vFlow[0].m_vCmd[0].m_vParams = {0, 50};
         },
         [](const cEdCmd& c) { return c.m_vFlow[0].m_vCmd[0].m_vParams[1] == 1; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd;
        cmd.m_bySet = row.bySet;
        cmd.m_byKind = row.byKind;
        row.set(cmd);
        // The copy is taken after set has run, so that any difference found later comes from
        // ValidateParams alone.
        const cEdCmd before(cmd);
        const bool bNeeds = before.NeedsParamCheck();
        cmd.ValidateParams();
        EXPECT_EQ(bNeeds, cmd != before);
        EXPECT_TRUE(row.check(cmd));
    }

    // A stage list with only its first entry resets to that entry; an unbound query changes nothing.
    sizes.SetPalette(1, PaletteList::Block, 1);
    cEdCmd summon;
    summon.m_byKind = 13;
    summon.NewShot()->m_bySummonPalette = 1;
    summon.GetShot()->m_sSummonIndex = 6;
    // With a single entry the usual fallback of 1 would itself be out of range, so 6 goes to 0.
    summon.ValidateParams();
    EXPECT_EQ(summon.GetShot()->m_sSummonIndex, 0);

    SetPaletteSizeQuery(nullptr);
    // The pass before left 0 here, so the bad index is set again. Without a query there is no list
    // size to compare it with, and it has to stay 6.
    summon.GetShot()->m_sSummonIndex = 6;
    summon.ValidateParams();
    EXPECT_EQ(summon.GetShot()->m_sSummonIndex, 6);
}

// A command whose item "フローの変更" nests flows nDepth levels deep.
std::string NestedCmdBytes(int nDepth)
{
    // The recursion ends in a plain wait command, and each level above wraps it in one flow with
    // one command. Depth 2 is accepted and depth 40 refused, so the loader must limit how deep it
    // follows nested flows.
    if (nDepth == 0)
        return CmdBytes(890, 0, 1, {});
    cFileBytes flow;
    flow.U32(10).Raw(std::string(8, '\0')).U8(3).U8(0).U32(1).Text("").U32(0).U32(0).U32(1).Raw(NestedCmdBytes(nDepth - 1));
    cFileBytes cmd;
    cmd.U32(8).U8(1).U8(1).Raw(std::string(10, '\0')).U32(1).Text("").U32(0).U32(0).U32(0);
    // The flow count and the flow come before the two parameters, in the same order as in
    // CmdBytes.
    return cmd.U32(1).Raw(flow.Str()).U32(2).I32(0).I32(0).Str();
}

TEST(EdCmd, DamagedStreamsLoadOrFailCleanly)
{
    cScopedRefSizes sizes;
    // Twenty parameters of four bytes follow the count at byte 40, so the stream has 44 + 80 = 124
    // bytes; cutting two of them leaves the last value half present.
    const std::string good = CmdBytes(890, 0, 22, Params(20, 1));
    // The stream ends right after the shot's presence flag of 1, so it promises a record. Rows use
    // it as it is, or with a damaged record behind it.
    const std::string shotFlag = cFileBytes().U32(8).U8(0).U8(11).Raw(std::string(10, '\0')).U32(1).Text("").U32(0).U32(1).Str();
    struct Row
    {
        const char* lpLabel;
        uint32_t nVersion;
        std::string bytes;
        // The highest accepted character kind is 39, or 38 before version 734: an old 39 would
        // move up to 40, past the end. Item kinds 25 and, in version 700, 24 are refused by the
        // same rule.
        bool bLoads;
    } rows[] = {
        {"intact", 890, good, true},
        {"short parameters", 890, CmdBytes(890, 0, 19, {1, 2}), true},
        {"sword without its shot record", 890, CmdBytes(890, 0, 12, {}), true},
        {"old shot without its record", 219, CmdBytes(219, 0, 11, {}), true},
        {"old warp without its record", 766, CmdBytes(766, 0, 20, {}), true},
        {"old rush without its record", 513, CmdBytes(513, 0, 5, {}), true},
        {"legal nesting", 890, NestedCmdBytes(2), true},
        {"huge parameter count", 890, good.substr(0, 40) + cFileBytes().U32(0x7FFFFFFF).Str(), false},
        {"negative parameter count", 890, CmdBytes(890, 0, 19, {}).substr(0, 40) + cFileBytes().U32(0x80000000).Str(), false},
        {"parameter count -1", 890, good.substr(0, 40) + cFileBytes().U32(0xFFFFFFFF).Str(), false},
        {"huge flow count", 890, good.substr(0, 36) + cFileBytes().U32(0x40000000).U32(0).Str(), false},
        {"nesting without end", 890, NestedCmdBytes(40), false},
        {"character kind 40", 890, CmdBytes(890, 0, 40, {}), false},
        {"character kind 39 before 734", 733, CmdBytes(733, 0, 39, {}), false},
        {"negative kind", 890, CmdBytes(890, 0, 0xFF, {}), false},
        {"item kind 25", 890, CmdBytes(890, 1, 25, {}), false},
        {"item kind 24 before 734", 700, CmdBytes(700, 1, 24, {}), false},
        {"cut in the plain part", 890, good.substr(0, 10), false},
        {"cut in the parameters", 890, good.substr(0, good.size() - 2), false},
        {"flag without its record", 890, shotFlag, false},
        {"record with a damaged count", 890, shotFlag + cFileBytes().U32(5000).Str(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdCmd cmd;
        if (row.bLoads) {
            // Loading is all that counts here. The rows with an old version and no record show
            // that a conversion has to test for the record before changing its fields.
            EXPECT_TRUE(LoadFromBytes(cmd, row.bytes, row.nVersion));
            continue;
        }
        // A refused load leaves the command as it was.
        cmd.m_byKind = 19;
        // Kind, text and a nested flow are all filled in, so a load that replaced only some of
        // them before failing would be noticed.
        cmd.m_strText = "before";
        cmd.m_vFlow.resize(1);
        cmd.m_vFlow[0].m_strMemo = "kept";
        EXPECT_TRUE(RefusedAndKept(cmd, cFileBytes::File(row.nVersion).Raw(row.bytes).Str()));
    }

    // A vector of commands with one damaged entry keeps what it held.
    cCowVector<cEdCmd> vCmd(1);
    vCmd[0].m_byKind = 1;
    // The first command is intact and the second has the refused kind 40, so the failure comes
    // after one command was read. The vector must still hold its single old entry, and neither the
    // command read before the failure nor an empty list.
    const std::string vectorBytes = cFileBytes().U32(2).Raw(good).Raw(CmdBytes(890, 0, 40, {})).Str();
    ASSERT_TRUE(WriteFileBytes(RecordDir().File("vec.dat"), cFileBytes().U32(890).Raw(vectorBytes).Str()));
    cDataFile* lpFile = OpenDataFileRead(RecordDir().File("vec.dat").c_str());
    ASSERT_NE(lpFile, nullptr);
    EXPECT_EQ(LoadCmdVector(vCmd, *lpFile), 0);
    CloseDataFile(lpFile);
    ASSERT_EQ(vCmd.size(), 1u);
    EXPECT_EQ(vCmd[0].m_byKind, 1);
}

}
