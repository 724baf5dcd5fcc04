// The riding pass's broad phase (the block characters near a rider, from a grid of columns) gives
// the play exactly the results of walking every block character: a crowded stage of moving block
// characters, walkers riding and falling off them and fliers bumping into them plays the same,
// frame by frame, with it and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/objects/CmdHandlers.h"
#include "game/objects/FlowInst.h"
#include "game/objects/MoveCommands.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/BlockCharaIndex.h"
#include "project/Flow.h"
#include "project/Move.h"
#include "tests/game/scenes/FrameTrace.h"
#include "tests/game/scenes/StageFixture.h"

using frame_stage::Always;
using frame_stage::Counter;
using frame_stage::Move;

namespace
{
constexpr int kTriggerBlockCharaHit = 5;
constexpr int kTriggerOnBlockChara = 6;
constexpr int kTriggerRiddenByPlayer = 16;
constexpr int kTriggerRiddenByChara = 17;

constexpr int kWidth = 40;
constexpr int kHeight = 15;
constexpr int kFloorRow = 12;

class RideBroadPhaseTest : public StageFixture
{
protected:
    void TearDown() override
    {
        g_bRideNearBlocks = true;
        StageFixture::TearDown();
    }

    // The crowded stage: a floor, ledges, block characters pacing sideways and up and down
    // through the blocks, walkers turning at walls and ledges, and fliers stopped by blocks; the
    // places are drawn from a fixed seed.
    void CrowdedStage()
    {
        g_Stage.ResetToDefault();
        ASSERT_EQ(g_Stage.SetSize(kWidth, kHeight, 0, 0), 1);
        for (int x = 0; x < kWidth; ++x)
            PlaceBlock(x, kFloorRow, BlockRec());
        for (int x = 10; x < 14; ++x)
            PlaceBlock(x, 7, BlockRec());
        cEdChara player = PlayerRec();
        player.m_nHp = 999999;
        player.m_vFlow.push_back(Counter(kTriggerBlockCharaHit));
        player.m_vFlow.push_back(Counter(kTriggerOnBlockChara));
        PlaceChara(1, 11, player);

        cEdChara block = EnemyRec();
        block.m_bBlock = 1;
        block.m_byFlight = 1; // through the blocks
        block.m_vFlow.push_back(Counter(kTriggerRiddenByPlayer));
        block.m_vFlow.push_back(Counter(kTriggerRiddenByChara));
        cEdChara sideways = block;
        sideways.m_vFlow.push_back(Always({Move(kCmdStraightMove, kDirLeft, 15, 40), Move(kCmdStraightMove, kDirRight, 15, 40)}));
        cEdChara upDown = block;
        upDown.m_vFlow.push_back(Always({Move(kCmdStraightMove, kDirUp, 10, 30), Move(kCmdStraightMove, kDirDown, 10, 30)}));

        cEdChara walker = EnemyRec();
        walker.m_byFlight = 0;
        walker.m_vFlow.push_back(Always({Move(kCmdTurnMove, kDirFront, 10, 30)}));
        walker.m_vFlow.push_back(Counter(kTriggerBlockCharaHit));
        walker.m_vFlow.push_back(Counter(kTriggerOnBlockChara));
        cEdChara flier = EnemyRec();
        flier.m_byFlight = 2; // stopped by blocks
        flier.m_vFlow.push_back(Always({Move(kCmdStraightMove, kDirRight, 12, 25), Move(kCmdStraightMove, kDirDown, 8, 10),
                                        Move(kCmdStraightMove, kDirLeft, 12, 25), Move(kCmdStraightMove, kDirUp, 8, 10)}));
        flier.m_vFlow.push_back(Counter(kTriggerBlockCharaHit));

        const cEdChara* kinds[] = {&sideways, &upDown, &walker, &walker, &flier};
        uint32_t seed = 46;
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        std::vector<bool> used(static_cast<size_t>(kWidth * kHeight), false);
        for (int i = 0; i < 110; ++i) {
            const int x = 3 + static_cast<int>(next(kWidth - 4));
            const int y = 1 + static_cast<int>(next(kFloorRow - 1));
            if (used[static_cast<size_t>(y * kWidth + x)] || (y == 7 && x >= 10 && x < 14))
                continue;
            used[static_cast<size_t>(y * kWidth + x)] = true;
            PlaceChara(x, y, *kinds[i % 5]);
        }
    }

    std::vector<std::string> Play(bool bBroadPhase, int nFrames)
    {
        g_bRideNearBlocks = bBroadPhase;
        CrowdedStage();
        std::vector<std::string> frames;
        if (!PlayFrames(nFrames, [&frames] { frames.push_back(CharaFrameTrace()); }))
            ADD_FAILURE() << "set-up failed";
        return frames;
    }
};

TEST_F(RideBroadPhaseTest, ACrowdedStagePlaysTheSameWithAndWithoutIt)
{
    constexpr int kFrames = 300;
    const std::vector<std::string> with = Play(true, kFrames);
    const std::vector<std::string> without = Play(false, kFrames);
    ASSERT_EQ(static_cast<size_t>(kFrames), with.size());
    ASSERT_EQ(with.size(), without.size());
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(without[static_cast<size_t>(i)], with[static_cast<size_t>(i)]) << "frame " << i;

    // The stage did exercise the pass: riders, carried and touching characters.
    const std::string& last = with.back();
    int nRiding = 0;
    for (const std::string& frame : with) {
        std::istringstream lines(frame);
        for (std::string line; std::getline(lines, line);) {
            const size_t nFlags = line.find(' ');
            nRiding += nFlags != std::string::npos && line[nFlags + 1] == '1';
        }
    }
    EXPECT_GT(nRiding, 100) << last;
}

// Within the play's grid scope, a block character moved by an event that counts a move (here set
// by hand) is found at its new place; the grid is not trusted past such an event.
TEST_F(RideBroadPhaseTest, TheGridIsTakenAgainAfterACountedMove)
{
    CrowdedStage();
    ASSERT_EQ(1, SetUpStage());
    const cBlockCharaIndex::cScope scope(g_BlockCharaIndex);
    const cBlockCharaIndex::cGridScope grid(g_BlockCharaIndex);
    cNpcChara* lpBlock = nullptr;
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas)
        if (lpChara->m_Def.m_bBlock && !lpBlock)
            lpBlock = lpChara.get();
    ASSERT_NE(nullptr, lpBlock);
    cBlockCharaIndex::CharaPtrs found;
    g_BlockCharaIndex.Near(lpBlock->m_dX, lpBlock->m_dY, lpBlock->m_dRight, lpBlock->m_dBottom, found);
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), lpBlock));

    // Far away, past every column it was in.
    const double dFar = lpBlock->m_dX + 20 * 32;
    lpBlock->m_dRight += dFar - lpBlock->m_dX;
    lpBlock->m_dX = dFar;
    ++g_nCharaMoveVersion;
    g_BlockCharaIndex.Near(dFar, lpBlock->m_dY, dFar + 1, lpBlock->m_dY + 1, found);
    EXPECT_NE(found.end(), std::find(found.begin(), found.end(), lpBlock));
    // In list order.
    g_BlockCharaIndex.Near(-1e9, -1e9, 1e9, 1e9, found);
    cBlockCharaIndex::CharaPtrs all;
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas)
        if (lpChara->m_Def.m_bBlock)
            all.push_back(lpChara.get());
    EXPECT_EQ(all, found);
}

// Commands that may reach another character, and every command of a block character, count a
// move; the actor's own waits do not.
TEST_F(RideBroadPhaseTest, OnlyCommandsThatMayReachOthersCountAMove)
{
    CrowdedStage();
    ASSERT_EQ(1, SetUpStage());
    cNpcChara* lpWalker = nullptr;
    cNpcChara* lpBlock = nullptr;
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        cNpcChara*& lpSlot = lpChara->m_Def.m_bBlock ? lpBlock : lpWalker;
        if (!lpSlot)
            lpSlot = lpChara.get();
    }
    ASSERT_NE(nullptr, lpWalker);
    ASSERT_NE(nullptr, lpBlock);
    constexpr int kLoop = kCmdKindCount - 1; // unrolled before flows run: its handler does nothing
    const struct
    {
        cNpcChara* lpActor;
        int nKind;
        bool bCounts;
    } cases[] = {{lpWalker, 0, false}, {lpWalker, kCmdWait, false}, {lpWalker, kLoop, true}, {lpBlock, kCmdWait, true}};
    for (const auto& c : cases) {
        cEdCmd cmd;
        cmd.m_byKind = static_cast<int8_t>(c.nKind);
        cCmdState state;
        state.m_lpCmd = &cmd;
        const uint32_t nBefore = g_nCharaMoveVersion;
        c.lpActor->RunCommand(state);
        EXPECT_EQ(c.bCounts, g_nCharaMoveVersion != nBefore) << "kind " << c.nKind;
    }
}
} // namespace
