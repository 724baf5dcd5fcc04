/*
 * Tests how flow records are saved, loaded from current and older data versions, compared, copied
 * and refused when damaged. Expected and old files are built byte by byte with cFileBytes and
 * passed through the load and save helpers, so the tests fix the stored layout as well as the
 * values. A second group covers whole flow vectors in cCowVector, which share one buffer until a
 * non-const access or a correction during saving separates them. Those tests read through const
 * views wherever sharing must survive the check.
 */
#include "project/Flow.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "project/Shot.h"
#include "tests/project/RecordBytes.h"

namespace {

// The stored form of a flow of nVersion with the given trigger and group, no memo unless the
// version has it, and empty vectors.
std::string OldFlowBytes(uint32_t nVersion, uint8_t byTrigger, uint8_t byGroup)
{
    cFileBytes b;
    // The number of one-byte members that follow: eight in the oldest layout, nine from version
    // 762 and ten from 767. It must match the bytes written below, where the group is the second
    // and the trigger the sixth.
    b.U32(8 + (nVersion >= 762) + (nVersion >= 767));
    b.U8(0).U8(byGroup).U8(0).U8(0).U8(0).U8(byTrigger);
    if (nVersion >= 762)
        b.U8(1);
    if (nVersion >= 767)
        b.U8(2);
    b.U8(3).U8(0);
    // Before version 676 the u32 is 0 and no text follows; from then on it is 1 and the memo comes
    // after it.
    if (nVersion >= 676)
        b.U32(1).Text("memo");
    else
        b.U32(0);
    // The counts of the condition, key and command vectors, in that order.
    return b.U32(0).U32(0).U32(0).Str();
}

// The size adds up as 4 for the member count, 10 one-byte members, 4 for the text count, 4 for the
// empty memo and 3 * 4 for the empty vectors. The vector counts therefore start at offsets 22, 26
// and 30, which the test of damaged streams relies on when it cuts these bytes.
TEST(EdFlow, NewFlowSavesAs34Bytes)
{
    cEdFlow flow;
    EXPECT_EQ(flow.m_byKeyEase, 3);
    const std::string expected =
        cFileBytes().U32(10).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(3).U8(0).U32(1).U32(1).U32(0).U32(0).U32(0).Str();
    EXPECT_EQ(SavedBytes(flow), expected);
    EXPECT_EQ(expected.size(), 34u);
}

TEST(EdFlow, RoundTripKeepsEveryPart)
{
    cEdFlow flow;
    flow.m_strMemo = "ジャンプ";
    flow.m_byFlowId = 26;
    flow.m_byTrigger = 21;
    flow.m_byInvolvedTarget = 3;
    flow.m_vCond.resize(2);
    flow.m_vKey.resize(1);
    flow.m_vKey[0].m_bbKeys[18] = 2;
    flow.m_vKey[0].m_sPressMax = 999;
    flow.m_vCmd.resize(2);
    flow.m_vCmd[0].m_byKind = 1;
    flow.m_vCmd[0].m_sTime = 5;
    flow.m_vCmd[1].m_byKind = 11;
    flow.m_vCmd[1].NewShot()->m_sSpeed = -200;

    cEdFlow back;
    ASSERT_TRUE(LoadFromBytes(back, SavedBytes(flow)));
    EXPECT_TRUE(back == flow);
    EXPECT_EQ(back.m_strMemo, "ジャンプ");
    // The memo and the shot are also checked on their own, so a comparison that overlooked them
    // could not hide their loss.
    ASSERT_NE(back.m_vCmd[1].GetShot(), nullptr);
    EXPECT_EQ(back.m_vCmd[1].GetShot()->m_sSpeed, -200);

    back.m_vKey[0].m_bbKeys[0] = 1;
    EXPECT_TRUE(back != flow);
}

// Rows come in pairs about a version limit. A stored 11 becomes 14 in version 131 but 13 in 132,
// and 18 becomes 21 in 761 but stays 18 in 762. The group can change too: in version 150 a group
// of 5 is cleared for trigger 4 and kept for trigger 0.
TEST(EdFlow, TriggersOfOldVersionsAreRenumbered)
{
    struct Row
    {
        uint32_t nVersion;
        uint8_t byTrigger;
        uint8_t byGroup;
        int nTrigger;
        int nGroup;
    } rows[] = {
        {120, 11, 0, 14, 0},
        {500, 18, 0, 21, 0},
        {500, 16, 0, 16, 0},
        {150, 4, 5, 4, 0},
        {150, 0, 5, 0, 5},
        {131, 10, 0, 12, 0},
        {131, 11, 0, 14, 0},
        {132, 11, 0, 13, 0},
        {163, 5, 2, 7, 2},
        {761, 18, 0, 21, 0},
        {762, 18, 0, 18, 0},
        {890, 18, 0, 18, 0},
    };
    for (const Row& row : rows) {
        // The cast prints the trigger as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "v" << row.nVersion << " trigger " << int(row.byTrigger));
        cEdFlow flow;
        ASSERT_TRUE(LoadFromBytes(flow, OldFlowBytes(row.nVersion, row.byTrigger, row.byGroup), row.nVersion));
        EXPECT_EQ(flow.m_byTrigger, row.nTrigger);
        EXPECT_EQ(flow.m_byGroup, row.nGroup);
    }
}

// A member that the stored version lacks keeps its default. Version 762 has the involved flag but
// not yet the target byte, so the target stays 0 there and is read as 2 only in 767.
TEST(EdFlow, VersionGatedMembers)
{
    cEdFlow flow;
    ASSERT_TRUE(LoadFromBytes(flow, OldFlowBytes(675, 0, 0), 675));
    EXPECT_EQ(flow.m_strMemo, "");
    EXPECT_EQ(flow.m_bTargetInvolved, 0);
    EXPECT_EQ(flow.m_byKeyEase, 3);

    cEdFlow flow762;
    ASSERT_TRUE(LoadFromBytes(flow762, OldFlowBytes(762, 0, 0), 762));
    EXPECT_EQ(flow762.m_strMemo, "memo");
    EXPECT_EQ(flow762.m_bTargetInvolved, 1);
    EXPECT_EQ(flow762.m_byInvolvedTarget, 0);

    cEdFlow flow767;
    ASSERT_TRUE(LoadFromBytes(flow767, OldFlowBytes(767, 0, 0), 767));
    EXPECT_EQ(flow767.m_byInvolvedTarget, 2);
    // Saved again, it has the current layout.
    EXPECT_EQ(SavedBytes(flow).size(), 34u);
}

TEST(EdFlowKey, StoredKeyCountIsKept)
{
    struct Row
    {
        const char* lpLabel;
        uint32_t nCount;
        std::size_t nKeys;
    } rows[] = {
        {"no keys stored keeps 19", 0, 19},
        {"short vector keeps its length", 4, 4},
        {"all keys", 19, 19},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cFileBytes b;
        b.U32(5).U8(1).I16(2).I16(30).U8(0).U8(2).U32(0).U32(row.nCount);
        if (static_cast<int32_t>(row.nCount) > 0)
            b.Raw(std::string(row.nCount, '\x01'));
        cEdFlowKey key;
        ASSERT_TRUE(LoadFromBytes(key, b.Str()));
        // Code that indexes the keys can't count on 19 of them after a load: a stored count of 4
        // leaves just 4.
        EXPECT_EQ(key.m_bbKeys.size(), row.nKeys);
        EXPECT_EQ(key.m_sPressMax, 30);
        EXPECT_EQ(key.m_byKeyJudge, 2);
    }
    // A negative count is damage, as is one beyond the file.
    for (uint32_t nCount : {0xFFFFFFFFu, 0x80000000u, 20u}) {
        SCOPED_TRACE(nCount);
        cFileBytes b;
        // As signed numbers the first two counts are -1 and the lowest 32-bit value; the third
        // asks for 20 keys where 19 bytes remain.
        b.U32(5).U8(1).I16(2).I16(30).U8(0).U8(2).U32(0).U32(nCount).Raw(std::string(19, '\x01'));
        cEdFlowKey key;
        EXPECT_FALSE(LoadFromBytes(key, b.Str()));
        EXPECT_EQ(key.m_bbKeys.size(), 19u);
        // The bytes hold 30 for this member ahead of the bad count, so a 0 here shows that a
        // refused load leaves no half-read values behind.
        EXPECT_EQ(key.m_sPressMax, 0);
    }
}

TEST(EdFlow, CopyIsDeep)
{
    cEdFlow a;
    a.m_vCmd.resize(1);
    a.m_vCmd[0].m_byKind = 11;
    a.m_vCmd[0].NewShot();
    cEdFlow b;
    b = a;
    EXPECT_TRUE(a == b);
    // Changes the shot through the copy; if both commands pointed to one shot, the count in a
    // would turn to 9 as well.
    b.m_vCmd[0].GetShot()->m_byCount = 9;
    EXPECT_EQ(a.m_vCmd[0].GetShot()->m_byCount, 0);
    EXPECT_TRUE(a != b);
}

// Three flow vectors stored one after the other, the first two with the same bytes; the third
// is cut to nThirdBytes bytes (all of it for -1).
std::string RepeatedFlowFile(int nThirdBytes)
{
    cCowVector<cEdFlow> flows(2);
    flows[0].m_byFlowId = 4;
    flows[1].m_strMemo = "memo";
    flows[1].m_vCmd.resize(1);
    cCowVector<cEdFlow> other(flows);
    // The non-const index gives other its own buffer before the write, so the trigger of flows
    // stays as it was.
    other[1].m_byTrigger = 2;
    std::string bytes;
    for (cCowVector<cEdFlow>* lpFlows : {&flows, &flows, &other}) {
        cDataFile* lpFile = OpenDataFileWrite(RecordDir().File("flows.dat").c_str());
        SaveFlowVector(*lpFlows, *lpFile);
        CloseDataFile(lpFile);
        // Drops the 4-byte version header of each file, since the joined file gets a single header
        // at the end.
        std::string one = ReadFileBytes(RecordDir().File("flows.dat")).substr(4);
        if (lpFlows == &other && nThirdBytes >= 0)
            one.resize(static_cast<std::size_t>(nThirdBytes));
        bytes += one;
    }
    return cFileBytes().U32(890).Raw(bytes).Str();
}

TEST(EdFlow, RepeatedBytesLoadAsOneSharedVector)
{
    for (int nCut : {-1, 30}) {
        SCOPED_TRACE(nCut);
        ASSERT_TRUE(WriteFileBytes(RecordDir().File("repeat.dat"), RepeatedFlowFile(nCut)));
        cDataFile* lpFile = OpenDataFileRead(RecordDir().File("repeat.dat").c_str());
        ASSERT_NE(lpFile, nullptr);
        cCowVector<cEdFlow> a;
        cCowVector<cEdFlow> b;
        // Starts with one element, so that the cut file can show that a failed load leaves the old
        // contents.
        cCowVector<cEdFlow> c(1);
        EXPECT_EQ(LoadFlowVector(a, *lpFile), 1);
        EXPECT_EQ(LoadFlowVector(b, *lpFile), 1);
        EXPECT_EQ(LoadFlowVector(c, *lpFile), nCut < 0 ? 1 : 0);
        CloseDataFile(lpFile);
        // Read through const: a non-const access would make a vector its own.
        const cCowVector<cEdFlow>& loaded = a;
        EXPECT_TRUE(b.SharesWith(a));
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[0].m_byFlowId, 4);
        EXPECT_EQ(loaded[1].m_strMemo, "memo");
        if (nCut < 0) {
            // Bytes that only begin alike are parsed: the third vector is its own.
            EXPECT_FALSE(c.SharesWith(a));
            ASSERT_EQ(c.size(), 2u);
            EXPECT_EQ(std::as_const(c)[1].m_byTrigger, 2);
        } else {
            EXPECT_EQ(c.size(), 1u);
        }
        // A change of one loaded vector stays its own.
        b[0].m_byFlowId = 5;
        EXPECT_EQ(loaded[0].m_byFlowId, 4);
    }
}

// Saves each vector in turn into one file and returns its bytes after the header.
std::string SavedFlowVectors(std::vector<cCowVector<cEdFlow>>& vectors)
{
    cDataFile* lpFile = OpenDataFileWrite(RecordDir().File("vectors.dat").c_str());
    for (cCowVector<cEdFlow>& flows : vectors)
        EXPECT_EQ(SaveFlowVector(flows, *lpFile), 1);
    EXPECT_EQ(CloseDataFile(lpFile), 1);
    return ReadFileBytes(RecordDir().File("vectors.dat")).substr(4);
}

// Vectors that share one buffer are written as copies of their own would be, also when the save
// corrects them; one that the save leaves unchanged stays shared, a corrected one becomes its own.
TEST(EdFlow, SharedVectorsSaveAsTheirOwnCopies)
{
    for (bool bCorrected : {false, true}) {
        SCOPED_TRACE(bCorrected);
        cVector<cEdFlow> built(2);
        built[0].m_byFlowId = 4;
        built[1].m_strMemo = "memo";
        built[1].m_vCmd.resize(1);
        cEdCmd& cmd = built[1].m_vCmd[0];
        cmd.m_byKind = 11;
        cmd.NewShot();
        // Three parameters beyond what the command needs are what makes the save correct the
        // record; with the exact count it has nothing to change.
        const std::size_t nStored = static_cast<std::size_t>(cmd.ParamCount()) + (bCorrected ? 3 : 0);
        cmd.m_vParams.resize(nStored);
        // Const, so that indexing it later in the test can't separate it from the vectors that
        // share its buffer.
        const cCowVector<cEdFlow> palette(std::move(built));
        std::vector<cCowVector<cEdFlow>> shared(3, palette);
        std::vector<cCowVector<cEdFlow>> own;
        // Building a plain cVector from the view copies the elements, so each of these vectors has
        // a buffer of its own to compare against.
        for (int i = 0; i < 3; ++i)
            own.emplace_back(cVector<cEdFlow>(palette.View()));
        ASSERT_TRUE(shared[0].SharesWith(palette));
        ASSERT_FALSE(own[0].SharesWith(palette));

        // Both calls write the same file name. That works because each returns its bytes as a
        // string before the other starts.
        EXPECT_EQ(SavedFlowVectors(shared), SavedFlowVectors(own));
        for (std::size_t i = 0; i < shared.size(); ++i) {
            EXPECT_TRUE(shared[i].View() == own[i].View());
            EXPECT_EQ(shared[i].SharesWith(palette), !bCorrected);
        }
        // The shared buffer itself is never corrected in place.
        EXPECT_EQ(palette[1].m_vCmd[0].m_vParams.size(), nStored);
    }
}

TEST(EdFlow, RemoveTestPlayFlowsKeepsTheOthersInOrder)
{
    cCowVector<cEdFlow> flows(3);
    flows[0].m_byFlowId = 1;
    flows[1].m_byFlowId = 2;
    // The marked flow stands in the middle, so the test sees both that it goes and that its
    // neighbours close up in order.
    flows[1].m_bTestPlayOnly = 1;
    flows[2].m_byFlowId = 3;
    RemoveTestPlayFlows(flows);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0].m_byFlowId, 1);
    EXPECT_EQ(flows[1].m_byFlowId, 3);
}

// The cuts follow the 34-byte layout of a blank flow: 9 bytes end inside the one-byte members, and
// leaving off the last 4 removes the command count. The other rows replace one vector count with a
// number far beyond the bytes that follow.
TEST(EdFlow, DamagedStreamsFailCleanly)
{
    cEdFlow blank;
    const std::string good = SavedBytes(blank);
    struct Row
    {
        const char* lpLabel;
        std::string bytes;
    } rows[] = {
        {"empty", ""},
        {"cut in the members", good.substr(0, 9)},
        {"cut before the commands", good.substr(0, good.size() - 4)},
        {"huge condition count", good.substr(0, 22) + cFileBytes().U32(0x7FFFFFFF).U32(0).U32(0).Str()},
        {"huge key count", good.substr(0, 26) + cFileBytes().U32(0x10000000).U32(0).Str()},
        {"huge command count", good.substr(0, 30) + cFileBytes().U32(0xFFFFFFFF).Str()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        cEdFlow flow;
        // The record starts with a memo, an id and commands that differ from a blank flow, so a
        // load that cleared or partly filled it could be noticed.
        flow.m_strMemo = "before";
        flow.m_byFlowId = 4;
        flow.m_vCmd.resize(2);
        flow.m_vCmd[1].m_byKind = 1;
        EXPECT_TRUE(RefusedAndKept(flow, cFileBytes::File(kDataVersion).Raw(row.bytes).Str()));
    }
}

}
