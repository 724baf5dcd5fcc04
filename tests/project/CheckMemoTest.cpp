#include "project/CheckMemo.h"

#include <thread>

#include <gtest/gtest.h>

#include "tests/project/RefQueries.h"

namespace {

// An anime command of the character set: parameter 0 indexes the anime table (2 entries in a fresh
// database), so 1 needs no change and 2 does.
cEdCmd AnimeCmd(int nAnime)
{
    cEdCmd cmd;
    cmd.m_bySet = 0;
    cmd.m_byKind = 28;
    cmd.m_vParams = {nAnime, 0};
    return cmd;
}

cCowVector<cEdFlow> FlowsOf(const cCowVector<cEdCmd>& vCmd)
{
    cEdFlow flow;
    flow.m_vCmd = vCmd;
    return cCowVector<cEdFlow>{flow};
}

} // namespace

// The memo may only spare a walk whose answer it knows: a buffer changed after its check, in
// place or in a copy, is checked again.
TEST(CheckMemo, AChangedBufferIsCheckedAgain)
{
    cScopedRefSizes sizes;
    cCheckMemo memo;
    ASSERT_EQ(cCheckMemo::Current(), &memo);

    // A vector that owns its buffer alone: the memo's share makes the change copy it.
    cCowVector<cEdCmd> solo = {AnimeCmd(1)};
    EXPECT_FALSE(CmdsNeedValidate(solo));
    const cCowVector<cEdCmd> shared(solo);
    solo.Edit()[0].m_vParams[0] = 2;
    EXPECT_TRUE(CmdsNeedValidate(solo));
    EXPECT_FALSE(CmdsNeedValidate(shared));
    ValidateCmds(solo);
    EXPECT_EQ(solo[0].m_vParams[0], 1);

    // A vector that handed out references changes its buffer in place: never remembered.
    cCowVector<cEdCmd> pinned = {AnimeCmd(1)};
    cEdCmd& first = pinned[0];
    EXPECT_FALSE(CmdsNeedValidate(pinned));
    first.m_vParams[0] = 2;
    EXPECT_TRUE(CmdsNeedValidate(pinned));

    // Flows, through their commands; a vector that needs a change is never remembered.
    cCowVector<cEdFlow> flows = FlowsOf({AnimeCmd(1)});
    EXPECT_FALSE(FlowsNeedValidate(flows));
    const cCowVector<cEdFlow> dirty = FlowsOf({AnimeCmd(2)});
    EXPECT_TRUE(FlowsNeedValidate(dirty));
    EXPECT_TRUE(FlowsNeedValidate(dirty));
    flows.Edit()[0].m_vCmd = {AnimeCmd(2)};
    EXPECT_TRUE(FlowsNeedValidate(flows));
}

TEST(CheckMemo, OneMemoPerThreadSeenOnlyByItsThread)
{
    EXPECT_EQ(cCheckMemo::Current(), nullptr);
    {
        cCheckMemo memo;
        {
            cCheckMemo inner;
            EXPECT_EQ(cCheckMemo::Current(), &memo);
        }
        EXPECT_EQ(cCheckMemo::Current(), &memo);
        cCheckMemo* lpSeen = &memo;
        std::thread([&lpSeen] { lpSeen = cCheckMemo::Current(); }).join();
        EXPECT_EQ(lpSeen, nullptr);
        // Another thread's memo is its own, and this thread still sees only its own.
        cCheckMemo* lpOther = nullptr;
        lpSeen = nullptr;
        std::thread([&] {
            cCheckMemo other;
            lpOther = &other;
            lpSeen = cCheckMemo::Current();
        }).join();
        EXPECT_EQ(lpSeen, lpOther);
        EXPECT_NE(lpSeen, nullptr);
        EXPECT_EQ(cCheckMemo::Current(), &memo);
    }
    EXPECT_EQ(cCheckMemo::Current(), nullptr);
}
