/*
 * Checks the per-kind parameter descriptions together with the getter and setter arrays that run
 * parallel to them. The fixture builds the table before each test, then a test makes a command,
 * calls an accessor through the array slot of its kind, and compares the result with the record
 * field or vector element read directly. An accessor is addressed by kind and by position in that
 * kind's list, and that position is unrelated to the field's place in the record. The last tests
 * cover accesses that must leave the command alone, and item commands, which first have to be
 * translated to a character kind.
 */
#include "project/CmdParamTable.h"

#include <gtest/gtest.h>

#include "project/Cmd.h"
#include "project/Move.h"
#include "project/Shot.h"

namespace {

class CmdParamTable : public ::testing::Test
{
protected:
    void SetUp() override { InitCmdParamTable(); }

    // A character command of the kind with its records and a parameter vector of n elements.
    static cEdCmd MakeCmd(int nKind, int nParams)
    {
        cEdCmd cmd;
        cmd.m_byKind = static_cast<std::int8_t>(nKind);
        // Both records are created whatever the kind, so the accessors of record-based kinds find
        // the one they need; the tests of a missing record build their commands by hand instead.
        cmd.NewMove();
        cmd.NewShot();
        cmd.m_vParams.assign(nParams, 0);
        return cmd;
    }

    static std::int32_t Get(int nKind, int nIndex, const cEdCmd& cmd, std::int32_t nUnset = 12345)
    {
        // The result starts at nUnset, so a getter that writes nothing returns 12345 to the
        // caller. The slot is called without a null test, so nKind must be a kind that has
        // accessors.
        std::int32_t value = nUnset;
        g_CmdParamGetters[nKind](&value, nIndex, cmd);
        return value;
    }
};

} // namespace

TEST_F(CmdParamTable, ListsAndAccessorsByKind)
{
    ASSERT_EQ(g_CmdParamTable.Size(), 40);
    const int counts[40] = {0, 0, 6, 0, 0, 6, 6, 0, 0, 0, 0, 29, 4, 6, 8, 7, 0, 5, 0, 5,
                            6, 3, 2, 0, 1, 0, 2, 0, 0, 5, 0, 0, 6, 4, 1, 0, 0, 0, 0, 0};
    for (int kind = 0; kind < 40; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(g_CmdParamTable.At(kind).Size(), counts[kind]);
        // Kinds 3, 4 and 7 have accessors although their lists are empty, so a non-null slot does
        // not prove that there is a parameter to reach.
        bool bAccessors = counts[kind] > 0 || kind == 3 || kind == 4 || kind == 7;
        EXPECT_EQ(g_CmdParamGetters[kind] != nullptr, bAccessors);
        EXPECT_EQ(g_CmdParamSetters[kind] != nullptr, bAccessors);
    }
    const cCmdParamDesc& background = g_CmdParamTable.At(34).At(0);
    EXPECT_EQ(background.strLabel, "背景番号");
    EXPECT_EQ(background.nMin, 1);
    EXPECT_EQ(background.nMax, 8);
    const cCmdParamDesc& impact = g_CmdParamTable.At(11).At(28);
    EXPECT_EQ(impact.strLabel, "衝撃");
    EXPECT_EQ(impact.nMin, -20);
    EXPECT_EQ(impact.nMax, 20);
    EXPECT_EQ(g_CmdParamTable.At(11).At(2).nMax, 2147483647);
    EXPECT_EQ(g_CmdParamTable.At(11).At(25).strLabel, "分身値よる増加存在時間");

    // Building again gives the same table, not a longer one.
    InitCmdParamTable();
    EXPECT_EQ(g_CmdParamTable.Size(), 40);
    EXPECT_EQ(g_CmdParamTable.At(11).Size(), 29);
}

TEST_F(CmdParamTable, AccessorsReachTheirFields)
{
    cEdCmd shot = MakeCmd(11, 0);
    // 0xEC is 236, which becomes 236 - 256 = -20 in a signed byte; the getter has to widen it with
    // its sign to return -20.
    shot.GetShot()->m_byImpact = static_cast<std::int8_t>(0xEC);
    shot.GetShot()->m_nPower = 999999;
    shot.GetShot()->m_byZ = 5;
    shot.GetShot()->m_asFormationParam[2] = 31;
    shot.GetShot()->m_asMoveParam[0] = -7;
    EXPECT_EQ(Get(11, 28, shot), -20);
    EXPECT_EQ(Get(11, 27, shot), 999999);
    EXPECT_EQ(Get(11, 1, shot), 5);
    // Formation parameters start at position 2 of the list, so element 2 answers to index 2 + 2 =
    // 4.
    EXPECT_EQ(Get(11, 4, shot), 31);
    EXPECT_EQ(Get(11, 15, shot), -7);

    // Setters cut the value to the field's width.
    g_CmdParamSetters[11](70000, 0, shot);
    // 70000 does not fit in 16 bits and is stored as 70000 - 65536 = 4464, not held at the largest
    // value.
    EXPECT_EQ(shot.GetShot()->m_sGraphic, static_cast<std::int16_t>(70000));
    g_CmdParamSetters[11](-3, 28, shot);
    EXPECT_EQ(shot.GetShot()->m_byImpact, -3);
    g_CmdParamSetters[11](-1, 2, shot);
    EXPECT_EQ(shot.GetShot()->m_asFormationParam[0], -1);
    g_CmdParamSetters[11](-999999, 27, shot);
    EXPECT_EQ(shot.GetShot()->m_nPower, -999999);

    // Position 0 of kind 19 stands for vector element 13, so the vector needs at least 14
    // elements; 18 are given here.
    cEdCmd message = MakeCmd(19, 18);
    g_CmdParamSetters[19](42, 0, message);
    EXPECT_EQ(message.m_vParams.At(13), 42);
    EXPECT_EQ(Get(19, 0, message), 42);

    cEdCmd warp = MakeCmd(20, 0);
    g_CmdParamSetters[20](-12, 4, warp);
    EXPECT_EQ(warp.GetMove()->m_sTargetXDot, -12);
    EXPECT_EQ(Get(20, 4, warp), -12);

    cEdCmd homing = MakeCmd(6, 0);
    g_CmdParamSetters[6](3, 1, homing);
    EXPECT_EQ(homing.GetMove()->m_sHomingPerClone, 3);
}

TEST_F(CmdParamTable, AccessOutsideTheCommandChangesNothing)
{
    struct Row
    {
        const char* label;
        int kind;
        int index;
        bool bMove;
        bool bShot;
        int nParams;
    } rows[] = {
        {"index beyond the list", 11, 29, true, true, 0},
        {"negative index", 34, -1, false, false, 1},
        {"empty list of kind 3", 3, 0, true, false, 0},
        {"empty list of kind 7", 7, 0, true, false, 0},
        {"shot without its record", 11, 27, true, false, 0},
        {"move without its record", 2, 0, false, true, 0},
        {"parameter beyond the vector", 19, 0, false, false, 13},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        cEdCmd cmd;
        cmd.m_byKind = static_cast<std::int8_t>(r.kind);
        if (r.bMove)
            cmd.NewMove();
        if (r.bShot)
            cmd.NewShot();
        // The fill value 7 differs from the 99 written below, so a stray write to an element would
        // show. With 13 elements the last index is 12, one short of the element 13 that kind 19
        // asks for.
        cmd.m_vParams.assign(r.nParams, 7);
        cEdCmd before = cmd;
        EXPECT_EQ(Get(r.kind, r.index, cmd), 12345);
        g_CmdParamSetters[r.kind](99, r.index, cmd);
        EXPECT_TRUE(cmd == before);
    }
}

TEST_F(CmdParamTable, ItemCommandsUseTheirCharacterKind)
{
    cEdCmd picture;
    picture.m_bySet = 1;
    picture.m_byKind = 17;
    picture.m_vParams.assign(15, 0);
    // Item kind 17 becomes 17 + 15 = 32. The accessor arrays are indexed by character kinds, so
    // using m_byKind directly would reach the accessors of another command.
    int kind = picture.CharaKind();
    ASSERT_EQ(kind, 32);
    EXPECT_EQ(g_CmdParamTable.At(kind).At(0).strLabel, "ピクチャーID");
    g_CmdParamSetters[kind](250, 5, picture);
    EXPECT_EQ(picture.m_vParams.At(7), 250);
}
