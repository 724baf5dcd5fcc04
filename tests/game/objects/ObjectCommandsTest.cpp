/*
 * Runs the character commands that remove characters and shots, give the player a palette item and
 * start or end animes. Each test places characters on the stage, wires groups, links or flows by
 * hand, and passes a command to Fire. The results are read from the removal flags, the scene's
 * shot list and the player's flows. The commands also depend on scene state such as the view
 * position, m_bInCollision and m_lpCurFlow, so a test sets these before it fires.
 */
#include "game/objects/ObjectCommands.h"

#include <vector>

#include <gtest/gtest.h>

#include "tests/game/objects/ShotFixture.h"

namespace
{
class ObjectCommandsTest : public ShotFixture
{
protected:
    void SetUp() override
    {
        ShotFixture::SetUp();
        // The view on the stage's top-left.
        m_Scene.m_axisX.m_dPos = 320;
        m_Scene.m_axisY.m_dPos = 320;
    }

    // nSide is the index of a group in the scene, and nRange 0 limits the command to what is on
    // screen while 1 takes the whole stage.
    static cEdCmd Vanish(int nTarget, int nSide = 0, int nRange = 0)
    {
        cEdCmd cmd = Cmd(24, 0);
        cmd.m_vParams.At(0) = nTarget;
        cmd.m_vParams.At(1) = nSide;
        cmd.m_vParams.At(2) = nRange;
        return cmd;
    }
    // c summoned child.
    static void Adopt(cCharaObj& parent, cCharaObj& child)
    {
        // Both ends are set, the child's pointer and the parent's link. The link kind is what
        // separates a child from a target link in the same list.
        child.m_lpParent = &parent;
        parent.m_vLinkedBy.push_back(cCharaLink{&child, cCharaObj::kLinkChild});
    }
    int ShotsOf(const cCharaObj& user) const
    {
        int n = 0;
        for (const cShotObj& shot : m_Scene.m_lShots)
            n += shot.m_lpUser == &user ? 1 : 0;
        return n;
    }
};

TEST_F(ObjectCommandsTest, CharasOfASideOnScreenVanishTheActorIncluded)
{
    TestChara& a = Walker(100, 100);
    TestChara& b = Walker(300, 100);
    // With the view at 320 this one lies outside it, so only range 1 can reach it.
    TestChara& off = Walker(800, 100);
    TestChara& other = Walker(200, 200);
    other.m_nGroup = 2;
    m_Scene.m_vCharaGroups.At(1) = {&a, &b, &off};
    m_Scene.m_vCharaGroups.At(2) = {&other};
    // Cleared first, so that the 1 expected below can only come from the command.
    m_Scene.m_bPendingDefeat = 0;
    cEdCmd onScreen = Vanish(kVanishCharas, 1, 0);
    Fire(a, onScreen);
    EXPECT_EQ(a.m_bRemoved, 1);
    EXPECT_EQ(b.m_bRemoved, 1);
    EXPECT_EQ(off.m_bRemoved, 0);
    EXPECT_EQ(other.m_bRemoved, 0);
    EXPECT_EQ(m_Scene.m_bPendingDefeat, 1);
    cEdCmd all = Vanish(kVanishCharas, 1, 1);
    // The actor is already marked as removed here, and its command still reaches the rest of the
    // side.
    Fire(a, all);
    EXPECT_EQ(off.m_bRemoved, 1);
    // A player-controlled character dies instead.
    Player().m_nHp = 50;
    Player().m_Def.m_byOperation = 0;
    m_Scene.m_vCharaGroups.At(0) = {&Player()};
    cEdCmd players = Vanish(kVanishCharas, 0, 1);
    Fire(a, players);
    EXPECT_EQ(Player().m_nHp, 0);
    EXPECT_EQ(Player().m_bRemoved, 0);
    // A side outside the groups does nothing.
    cEdCmd bad = Vanish(kVanishCharas, 8, 1);
    Fire(a, bad);
}

TEST_F(ObjectCommandsTest, ChildrenAndTheirChildrenVanishButNotTheActor)
{
    TestChara& a = Walker(100, 100);
    TestChara& child = Walker(150, 100);
    TestChara& grandchild = Walker(200, 100);
    TestChara& stranger = Walker(250, 100);
    Adopt(a, child);
    // The grandchild hangs on the child alone, so its removal shows that the links are followed
    // downwards.
    Adopt(child, grandchild);
    // A target link is not a child.
    SetTargetFromFlow(stranger, 0, &a, 1);
    m_Scene.m_bPendingDefeat = 0;
    cEdCmd cmd = Vanish(kVanishChildren);
    Fire(a, cmd);
    EXPECT_EQ(child.m_bRemoved, 1);
    EXPECT_EQ(grandchild.m_bRemoved, 1);
    EXPECT_EQ(a.m_bRemoved, 0);
    EXPECT_EQ(stranger.m_bRemoved, 0);
    EXPECT_EQ(m_Scene.m_bPendingDefeat, 1);
}

TEST_F(ObjectCommandsTest, OwnShotsAreOnlyFlaggedDuringTheCollisionPass)
{
    TestChara& a = User(100, 100);
    TestChara& child = User(200, 100);
    Adopt(a, child);
    cEdCmd shot = ShotCmd();
    Fire(a, shot);
    Fire(a, shot);
    Fire(child, shot);
    ASSERT_EQ(ShotsOf(a), 2);
    ASSERT_EQ(ShotsOf(child), 1);
    // One of the actor's shots aims at the actor itself: both its links are in the actor's list.
    cShotObj& selfAimed = *Shots().front();
    selfAimed.m_lpTarget = &a;
    // The list now holds two links to one shot, and erasing that shot has to take out both.
    a.m_vObjLinks.push_back(cObjLink{&selfAimed, 0});

    // During the pass the shots stay in the list and only get m_bErasePending, hence the size of 3
    // below.
    m_Scene.m_bInCollision = 1;
    cEdCmd own = Vanish(kVanishOwnShots);
    Fire(a, own);
    EXPECT_EQ(m_Scene.m_lShots.size(), 3u);
    for (cShotObj& s : m_Scene.m_lShots)
        EXPECT_EQ(s.m_bErasePending, s.m_lpUser == &a ? 1 : 0);
    // The marks are taken off again so that the next commands start from three unmarked shots.
    for (cShotObj& s : m_Scene.m_lShots)
        s.m_bErasePending = 0;

    // "子以下のキャラと孫以下のショット": the child's shots go, the actor's own stay.
    m_Scene.m_bInCollision = 0;
    cEdCmd theirs = Vanish(kVanishChildrenAndTheirShots);
    Fire(a, theirs);
    EXPECT_EQ(ShotsOf(child), 0);
    EXPECT_EQ(ShotsOf(a), 2);
    EXPECT_EQ(child.m_bRemoved, 1);

    // The same command as before, now outside the pass: the shots leave the scene's list, the
    // actor's links and the shot group at once.
    Fire(a, own);
    EXPECT_TRUE(m_Scene.m_lShots.empty());
    EXPECT_TRUE(a.m_vObjLinks.empty());
    EXPECT_TRUE(m_Scene.m_vShotGroups.At(3).empty());
}

TEST_F(ObjectCommandsTest, ShotsOfASideVanish)
{
    TestChara& a = User(100, 100);
    cEdCmd shot = ShotCmd();
    Fire(a, shot);
    Fire(a, shot);
    // For shots the side indexes m_vShotGroups, where these shots are in group 3.
    cEdCmd cmd = Vanish(kVanishShots, 3, 1);
    Fire(a, cmd);
    EXPECT_TRUE(m_Scene.m_lShots.empty());
    EXPECT_TRUE(m_Scene.m_vShotGroups.At(3).empty());
}

TEST_F(ObjectCommandsTest, ItemGetRunsThePaletteItemOnThePlayer)
{
    TestChara& a = Walker(100, 100);
    Player().m_nHp = 100;
    cEdItem item;
    item.m_sGraphicNo = 1;
    cEdCmd add = Cmd(1, 0);
    // With m_bySet 1 the kind counts as an item command, so this 1 is not the kind 1 inside the
    // flow below.
    add.m_bySet = 1;
    add.m_vParams.assign(2, 0);
    add.m_vFlow.push_back(Flow(0, {Cmd(1, 5)}, 0, 9));
    item.m_vCmd.push_back(add);
    // Two records make 1 the last valid item number and 2 the first one outside.
    g_CommonPalette.m_vItem.assign(2, cEdItem());
    g_CommonPalette.m_vItem.At(1) = item;
    m_Scene.m_nEndRequest = 1; // a clear made earlier in the step
    cEdCmd outside = Cmd(25, 0);
    outside.m_vParams.At(0) = 0;
    outside.m_vParams.At(1) = 2;
    Fire(a, outside);
    EXPECT_EQ(Player().m_vFlowInsts.Size(), 0);
    cEdCmd take = Cmd(25, 0);
    take.m_vParams.At(0) = 0;
    take.m_vParams.At(1) = 1;
    Fire(a, take);
    ASSERT_EQ(Player().m_vFlowInsts.Size(), 1);
    EXPECT_EQ(Player().m_Def.m_vFlow.At(0).m_byFlowId, 9);
    EXPECT_EQ(m_Scene.m_nEndRequest, 1);
    // The palette's record is as it was.
    EXPECT_EQ(g_CommonPalette.m_vItem.At(1).m_vCmd.Size(), 1);
}

TEST_F(ObjectCommandsTest, AnimeCommandStartsOrEndsAnAnimeOfTheRunningFlow)
{
    ASSERT_GT(g_AnimeSteps.Size(), 0);
    TestChara& a = Walker(100, 100, {Flow(0, {Cmd(1, 5)})});
    cEdCmd start = Cmd(28, 0);
    cEdCmd end = Cmd(28, 0);
    end.m_vParams.At(1) = 1;
    Fire(a, end); // not running: nothing
    EXPECT_TRUE(a.m_lAnimes.empty());
    // An anime takes the serial of the flow that is current when it starts, or -1 when there is
    // none.
    m_Scene.m_lpCurFlow = &a.m_vFlowInsts.At(0);
    Fire(a, start);
    m_Scene.m_lpCurFlow = nullptr;
    Fire(a, start);
    ASSERT_EQ(a.m_lAnimes.size(), 2u);
    // The anime started second is at the front of the list.
    EXPECT_EQ(a.m_lAnimes.front().m_nSerial, -1);
    EXPECT_EQ(a.m_lAnimes.back().m_nSerial, a.m_vFlowInsts.At(0).m_nSerial);
    Fire(a, end);
    EXPECT_TRUE(a.m_lAnimes.empty());
}
} // namespace
