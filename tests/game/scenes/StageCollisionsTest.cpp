#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/FlowInst.h"
#include "tests/game/objects/StageContext.h"
#include "tests/game/scenes/SoundRecorder.h"

namespace
{
constexpr int kTriggerDamage = 1; // "ダメージを受けた時"
constexpr int kTriggerTouch = 4;  // "キャラに当たった時"
constexpr int kTriggerAttack = 20; // "アタックを当てた時"

class StageCollisionsTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        g_Stage.m_bNoDamageOffScreen = 0;
    }

    // A computer character of the group on stage cell (3, 3), appeared and entered in its group
    // list; flow 0 runs on trigger 4, flow 1 on trigger 1.
    cNpcChara& Member(int nGroup, int nPower, int nHp = 100)
    {
        cEdChara def = CharaDef(1, {Flow(kTriggerTouch, {Cmd(kCmdWait, 5)}), Flow(kTriggerDamage, {Cmd(kCmdWait, 5)})});
        def.m_byFaction = static_cast<uint8_t>(nGroup);
        def.m_nBodyPower = nPower;
        def.m_nHp = nHp;
        cNpcChara& chara = AddNpc(def, 3, 3);
        chara.m_bAppeared = 1;
        m_Scene.m_vCharaGroups.At(nGroup).push_back(&chara);
        return chara;
    }

    static bool Running(const cCharaObj& chara, int nFlow) { return chara.m_vFlowInsts.At(nFlow).m_bRunning != 0; }

    int Collide() { return m_Scene.CharaCollisions(g_Charas); }

    SoundRecorder m_Sounds;
};

TEST_F(StageCollisionsTest, GroupsTouchHurtAndCoolDown)
{
    const struct
    {
        const char* label;
        int nGroupB;
        int nPowerA, nPowerB;
        bool bTouch;
        int nHpA, nHpB;
        std::vector<int> sounds;
    } rows[] = {
        {"one group never collides", 2, 5, 5, false, 100, 100, {}},
        {"no body power: a touch without damage or sound", 5, 0, 0, true, 100, 100, {}},
        {"both hurt each other: one hit sound", 5, 10, 30, true, 70, 90, {7}},
        {"only B hurts A", 5, 0, 30, true, 70, 100, {7}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cNpcChara& a = Member(2, row.nPowerA);
        cNpcChara& b = Member(row.nGroupB, row.nPowerB);
        EXPECT_EQ(0, Collide());
        EXPECT_EQ(0, m_Scene.m_bInCollision);
        EXPECT_EQ(row.bTouch, Running(a, 0));
        EXPECT_EQ(row.bTouch, Running(b, 0));
        EXPECT_EQ(row.nHpA, a.m_nHp);
        EXPECT_EQ(row.nHpB, b.m_nHp);
        EXPECT_EQ(row.nHpA < 100, Running(a, 1));
        EXPECT_EQ(row.nHpB < 100, Running(b, 1));
        EXPECT_EQ(row.sounds, m_Sounds.Take());
        // A damaged character is immune to its attacker for a while: the next pass hurts nobody.
        if (row.nHpA < 100) {
            EXPECT_TRUE(a.IsImmuneTo(b.m_nNo));
            Collide();
            EXPECT_EQ(row.nHpA, a.m_nHp);
        }
        for (auto& list : m_Scene.m_vCharaGroups)
            list.clear();
        g_Charas.clear();
        m_Sounds.Take();
    }
}

TEST_F(StageCollisionsTest, AnAttackTouchesForItsSummoner)
{
    cNpcChara& enemy = Member(1, 0);
    cNpcChara& summoner = AddNpc(CharaDef(1, {Flow(kTriggerAttack, {Cmd(kCmdWait, 5)}, 0, 5),
                                              Flow(kTriggerAttack, {Cmd(kCmdWait, 5)}, 0, 6)}),
                                 9, 9);
    cNpcChara& attack = Member(3, 0);
    attack.m_lpParent = &summoner;
    attack.m_bAttack = 1;
    attack.m_cAttackFlowId = 5;
    enemy.m_Def.m_vFlow.At(0).m_bTargetInvolved = 1;
    enemy.m_Def.m_vFlow.At(0).m_byInvolvedTarget = 2;
    enemy.RefreshFlowLinks();

    EXPECT_EQ(0, Collide());
    EXPECT_TRUE(Running(enemy, 0));
    EXPECT_EQ(&summoner, enemy.m_vTargets.At(2));
    EXPECT_TRUE(Running(summoner, 0));
    EXPECT_FALSE(Running(summoner, 1));
}

TEST_F(StageCollisionsTest, DefeatsEndThePassWithTheirResult)
{
    // An enemy killed by the player's body: system sound 9, then its defeat.
    cNpcChara& enemy = Member(1, 0, 10);
    cNpcChara& hero = Member(0, 50);
    hero.m_nOperation = 0;
    hero.m_Def.m_byOperation = 0;
    EXPECT_EQ(0, Collide());
    EXPECT_EQ(1, enemy.m_bDying);
    EXPECT_EQ((std::vector<int>{7, 9}), m_Sounds.Take());

    // A player-controlled character killed by a body hit: 2 at once, the flag cleared all the same.
    cNpcChara& brute = Member(2, 500);
    EXPECT_EQ(2, Collide());
    EXPECT_EQ(0, hero.m_nHp);
    EXPECT_EQ(0, m_Scene.m_bInCollision);
    EXPECT_EQ(0, brute.m_bDying);
    EXPECT_EQ((std::vector<int>{7}), m_Sounds.Take());

    // Off-screen characters take no part when the stage says so.
    g_Stage.m_bNoDamageOffScreen = 1;
    hero.m_nHp = 100;
    hero.m_bDying = 0;
    brute.m_lHitCooldowns.clear();
    hero.m_lHitCooldowns.clear();
    hero.m_nInvincible = 0;
    EXPECT_EQ(0, Collide());
    EXPECT_EQ(100, hero.m_nHp);
}
} // namespace

namespace
{
// Each of two body attackers starts its "ダメージを受けた時" flow only when its first target (the
// other) has lost HP already: with the current order both take their damage before either
// trigger fires; the old order fires A's trigger before B is hurt.
TEST_F(StageCollisionsTest, BothTakeTheirDamageBeforeEitherDamageFlowStarts)
{
    for (int bOldOrder : {0, 1}) {
        SCOPED_TRACE(bOldOrder);
        g_SystemData.Compat(16) = bOldOrder;
        cEdFlow flow = Flow(kTriggerDamage, {Cmd(kCmdWait, 5)});
        cCond hurt;
        hurt.m_byKind = cCond::kKindStatus;
        hurt.m_bySubject = 1;
        hurt.m_byItem = 1;   // HP
        hurt.m_byCompare = 5; // "より下"
        hurt.m_nValue = 100;
        flow.m_vCond.push_back(hurt);
        cNpcChara* lpPair[2] = {};
        for (int i = 0; i < 2; ++i) {
            cEdChara def = CharaDef(1, {flow});
            def.m_byFaction = static_cast<uint8_t>(2 + 3 * i);
            def.m_nBodyPower = 10;
            cNpcChara& chara = AddNpc(def, 3, 3);
            chara.m_bAppeared = 1;
            m_Scene.m_vCharaGroups.At(2 + 3 * i).push_back(&chara);
            lpPair[i] = &chara;
        }
        cNpcChara& a = *lpPair[0];
        cNpcChara& b = *lpPair[1];
        SetTargetFromFlow(a, 0, &b, 1);
        SetTargetFromFlow(b, 0, &a, 1);
        EXPECT_EQ(0, Collide());
        EXPECT_EQ(90, a.m_nHp);
        EXPECT_EQ(90, b.m_nHp);
        EXPECT_EQ(!bOldOrder, Running(a, 0));
        EXPECT_TRUE(Running(b, 0));
        for (auto& list : m_Scene.m_vCharaGroups)
            list.clear();
        g_Charas.clear();
        m_Sounds.Take();
    }
}
} // namespace
