// The collision pass's broad phase between groups (cGroupBoxIndex) gives the play exactly the
// pairs of walking every pair: the index names every member whose box overlaps a question, and a
// crowded stage of three groups fighting with bodies and shots, knock-backs and defeats plays the
// same, frame by frame, with it and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/objects/CmdHandlers.h"
#include "game/objects/FlowInst.h"
#include "game/objects/MoveCommands.h"
#include "game/objects/NpcChara.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/GroupBoxIndex.h"
#include "project/Flow.h"
#include "project/Move.h"
#include "tests/game/scenes/FrameTrace.h"
#include "tests/game/scenes/StageFixture.h"
#include "tests/game/scenes/StageShotsStage.h"

using frame_stage::Always;
using frame_stage::Counter;
using frame_stage::Move;

namespace
{
constexpr int kTriggerDamage = 1;
constexpr int kTriggerTouch = 4;
constexpr int kTriggerShotHit = 7;

constexpr int kWidth = 40;
constexpr int kHeight = 15;
constexpr int kFloorRow = 12;

// Every member whose box overlaps the question is a candidate; candidates ascend without repeats.
TEST(GroupBoxIndexTest, CandidatesHoldEveryOverlapInListOrder)
{
    const double kNan = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    struct Box
    {
        double l, t, r, b;
    };
    std::vector<Box> boxes;
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>((seed >> 8) % n);
    };
    for (int i = 0; i < 120; ++i) {
        const double x = next(2000) - 200;
        const double y = next(600) - 100;
        boxes.push_back({x, y, x + 1 + next(60), y + 1 + next(60)});
    }
    // Edges: a point, a box inside out, boxes not numbers, very wide and very far boxes.
    const Box odd[] = {{50, 50, 50, 50},    {300, 40, 100, 90}, {kNan, 0, 10, 10},   {0, 0, kInf, 10},
                       {-1e6, 0, 1e6, 20}, {5e9, 5e9, 6e9, 6e9}, {-kInf, -kInf, kInf, kInf}};
    boxes.insert(boxes.begin() + 10, std::begin(odd), std::end(odd));

    std::vector<std::unique_ptr<cNpcChara>> owners;
    std::list<cCharaObj*> list;
    for (const Box& box : boxes) {
        owners.push_back(std::make_unique<cNpcChara>());
        cCharaBox& shot = owners.back()->m_ShotBox;
        shot.dLeft = box.l;
        shot.dTop = box.t;
        shot.dRight = box.r;
        shot.dBottom = box.b;
        list.push_back(owners.back().get());
    }
    cGroupBoxIndex index(&cCharaObj::m_ShotBox);
    index.Build(list);
    EXPECT_TRUE(index.Current(list));

    std::vector<Box> questions(boxes.begin(), boxes.end());
    questions.push_back({-kInf, -kInf, kInf, kInf});
    questions.push_back({kNan, kNan, kNan, kNan});
    questions.push_back({200, 0, 100, 50}); // inside out
    questions.push_back({1e7, 1e7, 1e7 + 5, 1e7 + 5});
    std::vector<int> v;
    for (const Box& q : questions) {
        index.Candidates(q.l, q.t, q.r, q.b, v);
        EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        EXPECT_EQ(v.end(), std::adjacent_find(v.begin(), v.end()));
        cCharaBox query;
        query.dLeft = q.l;
        query.dTop = q.t;
        query.dRight = q.r;
        query.dBottom = q.b;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            if (CharaBoxesOverlap((*index.Node(i))->m_ShotBox, query)) {
                EXPECT_TRUE(std::binary_search(v.begin(), v.end(), i)) << "member " << i << " for " << q.l << ',' << q.t;
            }
        }
    }
    // A question of one small box does not name the whole list.
    index.Candidates(0, 0, 10, 10, v);
    EXPECT_LT(v.size(), boxes.size() / 4);

    list.pop_back();
    EXPECT_FALSE(index.Current(list));
}

// Boxes larger than a cell, whose top-left corner lies cells up and left of a small question near
// their far corner, are still named, among crowds of small boxes that stretch the grid or not.
TEST(GroupBoxIndexTest, CandidatesReachLargeBoxesFromTheirFarCorner)
{
    struct Row
    {
        const char* lpLabel;
        double l, t, r, b;      // the large box
        double ql, qt, qr, qb;  // the question
    };
    const Row rows[] = {
        {"wide and tall", 100, 100, 600, 500, 598, 498, 610, 510},
        {"touching at its far corner", 100, 100, 600, 500, 600, 500, 600, 500},
        {"far right of the crowd", 5000, 40, 5400, 300, 5399, 299, 5399, 299},
        {"above and left of the crowd", -3000, -2000, -2600, -1700, -2601, -1701, -2590, -1690},
        {"fractional edges", 0.25, 0.5, 511.75, 511.5, 511.75, 511.5, 512, 512},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpLabel);
        for (int nCrowd : {0, 40, 400}) {
            SCOPED_TRACE(nCrowd);
            std::vector<std::unique_ptr<cNpcChara>> owners;
            std::list<cCharaObj*> list;
            auto add = [&](double l, double t, double r, double b) {
                owners.push_back(std::make_unique<cNpcChara>());
                cCharaBox& box = owners.back()->m_ContactBox;
                box.dLeft = l;
                box.dTop = t;
                box.dRight = r;
                box.dBottom = b;
                list.push_back(owners.back().get());
            };
            for (int i = 0; i < nCrowd; ++i)
                add(i * 37 % 1500, i * 13 % 400, i * 37 % 1500 + 30, i * 13 % 400 + 30);
            const int nLarge = nCrowd / 2;
            add(row.l, row.t, row.r, row.b);
            list.splice(std::next(list.begin(), nLarge), list, std::prev(list.end()));
            cGroupBoxIndex index(&cCharaObj::m_ContactBox);
            index.Build(list);
            std::vector<int> v;
            index.Candidates(row.ql, row.qt, row.qr, row.qb, v);
            EXPECT_TRUE(std::binary_search(v.begin(), v.end(), nLarge));
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
        }
    }
}

class GroupPairsBroadPhaseTest : public StageFixture
{
protected:
    void TearDown() override
    {
        g_bGroupPairsBroadPhase = true;
        StageFixture::TearDown();
    }

    // Three groups mixed over a floor with ledges: walkers pushing with their bodies, fliers,
    // shooters and fragile walkers that die at the first hit; the places come from a fixed seed.
    // With nSmall, a group of nSmall walkers (group 1, before the three crowded ones) walks
    // through the crowd.
    void CrowdedStage(int nSmall = 0)
    {
        g_Stage.ResetToDefault();
        ASSERT_EQ(g_Stage.SetSize(kWidth, kHeight, 0, 0), 1);
        for (int x = 0; x < kWidth; ++x)
            PlaceBlock(x, kFloorRow, BlockRec());
        for (int x = 14; x < 20; ++x)
            PlaceBlock(x, 8, BlockRec());
        cEdChara player = PlayerRec();
        player.m_byFaction = 0;
        player.m_nHp = 999999;
        PlaceChara(1, 11, player);

        cEdChara base = EnemyRec();
        base.m_nBodyPower = 1;
        base.m_nHp = 40;
        for (int nTrigger : {kTriggerTouch, kTriggerShotHit, kTriggerDamage})
            base.m_vFlow.push_back(Counter(nTrigger));
        cEdChara walker = base;
        walker.m_byFlight = 0;
        walker.m_cBodyImpact = 2;
        walker.m_vFlow.push_back(Always({Move(kCmdTurnMove, kDirFront, 10, 30)}));
        cEdChara fragile = walker;
        fragile.m_nHp = 1;
        cEdChara flier = base;
        flier.m_byFlight = 2; // stopped by blocks
        flier.m_vFlow.push_back(Always({Move(kCmdStraightMove, kDirRight, 12, 25), Move(kCmdStraightMove, kDirDown, 8, 10),
                                        Move(kCmdStraightMove, kDirLeft, 12, 25), Move(kCmdStraightMove, kDirUp, 8, 10)}));
        cEdChara shooter = base;
        cEdCmd shot = ShotsStageCmd(11, 1);
        shot.m_spShot->m_nPower = 1;
        shot.m_spShot->m_sSpeed = 40;
        shot.m_spShot->m_bUseRange = 1;
        shot.m_spShot->m_sRange = 8;
        shooter.m_vFlow.push_back(Always({shot, ShotsStageCmd(kCmdWait, 20)}));

        const cEdChara* kinds[] = {&walker, &flier, &shooter, &fragile};
        uint32_t seed = 46;
        auto next = [&seed](uint32_t n) {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % n;
        };
        std::vector<bool> used(static_cast<size_t>(kWidth * kHeight), false);
        for (int i = 0; i < 150; ++i) {
            const int x = 3 + static_cast<int>(next(kWidth - 4));
            const int y = 1 + static_cast<int>(next(kFloorRow - 1));
            if (used[static_cast<size_t>(y * kWidth + x)] || (y == 8 && x >= 14 && x < 20))
                continue;
            used[static_cast<size_t>(y * kWidth + x)] = true;
            cEdChara c = *kinds[i % 4];
            c.m_byFaction = static_cast<uint8_t>((nSmall > 0 ? 2 : 1) + i % 3);
            PlaceChara(x, y, c);
        }
        cEdChara small = walker;
        small.m_byFaction = 1;
        small.m_nHp = 999999;
        for (int i = 0; i < nSmall; ++i) {
            for (int x = 6 + 11 * i; x < kWidth; ++x) {
                if (!used[static_cast<size_t>(11 * kWidth + x)]) {
                    used[static_cast<size_t>(11 * kWidth + x)] = true;
                    PlaceChara(x, 11, small);
                    break;
                }
            }
        }
    }

    struct Play
    {
        std::vector<std::string> frames;
        int nMostTouches = 0;  // the most trigger 4 firings counted at once over the characters
        int nMostShotHits = 0; // the same for trigger 7
        int nDefeated = 0; // character-frames with no HP left
        int nSmallTouches = 0; // the most trigger 4 firings counted on one member of the small group
    };

    Play PlayStage(bool bBroadPhase, int nFrames, int nSmall = 0)
    {
        g_bGroupPairsBroadPhase = bBroadPhase;
        CrowdedStage(nSmall);
        Play play;
        const bool bPlayed = PlayFrames(nFrames, [this, &play] {
            std::string frame = CharaFrameTrace();
            for (const cShotObj& s : Scene().m_lShots)
                frame += "shot " + std::to_string(s.m_dX) + ',' + std::to_string(s.m_dY) + ' ' +
                         std::to_string(s.m_bErasePending) + '\n';
            play.frames.push_back(frame);
            int nTouches = 0;
            int nShotHits = 0;
            for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
                for (const cFlowInst& inst : lpChara->m_vFlowInsts) {
                    if (!inst.m_lpFlow)
                        continue;
                    nTouches += inst.m_lpFlow->m_byTrigger == kTriggerTouch ? inst.m_nRuns : 0;
                    nShotHits += inst.m_lpFlow->m_byTrigger == kTriggerShotHit ? inst.m_nRuns : 0;
                }
            }
            for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas)
                play.nDefeated += lpChara->m_nHp <= 0 ? 1 : 0;
            play.nMostTouches = std::max(play.nMostTouches, nTouches);
            for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
                if (lpChara->m_nGroup != 1)
                    continue;
                for (const cFlowInst& inst : lpChara->m_vFlowInsts) {
                    if (inst.m_lpFlow && inst.m_lpFlow->m_byTrigger == kTriggerTouch)
                        play.nSmallTouches = std::max(play.nSmallTouches, inst.m_nRuns);
                }
            }
            play.nMostShotHits = std::max(play.nMostShotHits, nShotHits);
        });
        if (!bPlayed)
            ADD_FAILURE() << "set-up failed";
        return play;
    }
};

TEST_F(GroupPairsBroadPhaseTest, ACrowdedFightPlaysTheSameWithAndWithoutIt)
{
    constexpr int kFrames = 300;
    const Play with = PlayStage(true, kFrames);
    const Play without = PlayStage(false, kFrames);
    ASSERT_EQ(static_cast<size_t>(kFrames), with.frames.size());
    ASSERT_EQ(with.frames.size(), without.frames.size());
    for (int i = 0; i < kFrames; ++i)
        ASSERT_EQ(without.frames[static_cast<size_t>(i)], with.frames[static_cast<size_t>(i)]) << "frame " << i;

    // The stage did exercise the pass: body touches, shot hits and defeats.
    EXPECT_GT(with.nMostTouches, 100);
    EXPECT_GT(with.nMostShotHits, 10);
    EXPECT_GT(with.nDefeated, 0);
}
// A group too short for an index of its own takes its pairs from the index of a crowded group
// when a later pair builds that index anyway: the play stays the same, for a group of one and of
// a few members.
TEST_F(GroupPairsBroadPhaseTest, AShortGroupInACrowdPlaysTheSameWithAndWithoutIt)
{
    constexpr int kFrames = 200;
    for (int nSmall : {1, 3}) {
        const Play with = PlayStage(true, kFrames, nSmall);
        const Play without = PlayStage(false, kFrames, nSmall);
        ASSERT_EQ(static_cast<size_t>(kFrames), with.frames.size()) << nSmall;
        ASSERT_EQ(with.frames.size(), without.frames.size()) << nSmall;
        for (int i = 0; i < kFrames; ++i)
            ASSERT_EQ(without.frames[static_cast<size_t>(i)], with.frames[static_cast<size_t>(i)])
                << nSmall << " in the short group, frame " << i;
        // The short group met the crowd.
        EXPECT_GT(with.nSmallTouches, 5) << nSmall;
    }
}
} // namespace
