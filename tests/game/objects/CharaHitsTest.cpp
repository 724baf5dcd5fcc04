/*
 * Tests what a hit does to a character: HP loss or healing, the effect shown where the boxes meet,
 * the immunity that follows, the flows started by damage and impact, and the defeat. The tests
 * build characters on the stage that StageContext provides, set their fields by hand and call the
 * method under test directly, so no full frame has to run. The fixture supplies effect 1, whose
 * size the placement figures depend on. The rows of the defeat test share the score, the end
 * request and the player, which are therefore set again before each call.
 */
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "game/app/RuntimeTables.h"
#include "game/objects/EffectInst.h"
#include "tests/game/objects/StageContext.h"

namespace
{
constexpr int kTriggerUnfired = 20; // a trigger the tests never fire

class CharaHitsTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        // Effect 1: a 16 x 12 cell of one frame, enlargeable.
        g_Database.m_Effects.resize(2);
        cDbEffect& effect = g_Database.m_Effects.At(1);
        effect.m_nWidth = 16;
        effect.m_nHeight = 12;
        effect.m_bGiantOk = 1;
        effect.m_Frames.resize(1);
        effect.m_Frames.At(0).m_nTime = 1;
        // Runs after the table is filled, since the steps are built from its contents.
        BuildDbRuntimeArrays(g_EffectSteps, g_Database.m_Effects);
    }

    void TearDown() override
    {
        g_EffectSteps.clear();
        StageContext::TearDown();
    }

    // Both edges belong to the box, so 120 to 131 counts as 12 dots.
    static void SetContactBox(cCharaObj& chara, double l, double t, double r, double b)
    {
        chara.m_ContactBox.dLeft = l;
        chara.m_ContactBox.dTop = t;
        chara.m_ContactBox.dRight = r;
        chara.m_ContactBox.dBottom = b;
    }
};

TEST_F(CharaHitsTest, BodyDamageClampsLosesAndHealsWithin64Bits)
{
    // Damage is power minus defence, held between 0 and 999999: 30 against 12 takes 18 and leaves
    // 32 of 50. INT32_MAX against -10 gives 2147483657, which no longer fits in 32 bits, so the
    // difference needs a wider type before it is capped. A power below zero heals by its size
    // instead, and INT32_MIN has no positive 32-bit counterpart either.
    const struct
    {
        const char* label;
        int32_t nPower;
        int32_t nDefence;
        int32_t nHp;
        int32_t nExpectHp;
        int nExpectDead;
    } rows[] = {
        {"defence above power does nothing", 10, 15, 50, 50, 0},
        {"power minus defence", 30, 12, 50, 32, 0},
        {"a huge power deals 999999", 2000000, 0, 100, 0, 1},
        {"a power near the limit against a negative defence", INT32_MAX, -10, 100, 0, 1},
        {"a negative power heals, ignoring defence", -5, 15, 50, 55, 0},
        {"healing is capped at maximum HP", -5, 0, 98, 100, 0},
        {"the lowest power heals without overflow", INT32_MIN, 0, 1, 100, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cNpcChara& hit = AddNpc(CharaDef(1), 3, 3);
        cNpcChara& attacker = AddNpc(CharaDef(1), 4, 3);
        hit.m_Def.m_nDefence = row.nDefence;
        hit.m_nHp = row.nHp;
        attacker.m_Def.m_nBodyPower = row.nPower;
        // The result is 1 only in the rows where HP reaches 0.
        EXPECT_EQ(row.nExpectDead, hit.TakeHitDamage(attacker));
        EXPECT_EQ(row.nExpectHp, hit.m_nHp);
        EXPECT_TRUE(m_Scene.m_lEffects.empty()); // no body-attack effect
    }
}

TEST_F(CharaHitsTest, HitEffectSitsOnTheOverlapAndScatters)
{
    // The effect is centred on the overlap: 12 dots wide and 22 high puts the centre at (126,
    // 121), so a 16 x 12 effect starts at (118, 115). An attacker of size 2 doubles the effect to
    // 32 x 24 and the scatter to 8, which moves the corner to (110, 109), but only if the effect
    // may be enlarged.
    const struct
    {
        const char* label;
        int bGiantOk;
        int nGiant;
        int nW, nH;
        double dX, dY; // before the scatter
        int nScatter;
    } rows[] = {
        // Overlap 120..131 x 110..131: centre offsets 6 and 11.
        {"normal size", 1, 1, 16, 12, 120 + 6 - 8, 110 + 11 - 6, 4},
        {"an enlarged attacker enlarges the effect", 1, 2, 32, 24, 120 + 6 - 16, 110 + 11 - 12, 8},
        {"without enlargement it keeps its size", 0, 2, 16, 12, 120 + 6 - 8, 110 + 11 - 6, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        g_Database.m_Effects.At(1).m_bGiantOk = row.bGiantOk;
        cNpcChara& hit = AddNpc(CharaDef(1), 3, 3);
        cNpcChara& attacker = AddNpc(CharaDef(1), 4, 3);
        attacker.m_Def.m_sBodyEffect = 1;
        attacker.m_Def.m_byGiant = static_cast<uint8_t>(row.nGiant);
        // One hit could fall within the scatter limits by luck, so twenty are tried against the
        // same overlap.
        for (int i = 0; i < 20; ++i) {
            SetContactBox(hit, 100, 100, 131, 131);
            SetContactBox(attacker, 120, 110, 160, 150);
            hit.TakeHitDamage(attacker);
            // The newest effect is at the back; those of earlier hits stay in the list until the
            // row ends.
            const cEffectInst& e = m_Scene.m_lEffects.back();
            EXPECT_EQ(1, e.m_nEffect);
            EXPECT_EQ(row.nW, e.m_nW);
            EXPECT_EQ(row.nH, e.m_nH);
            EXPECT_EQ(row.nGiant > 1 && row.bGiantOk, e.m_bStretched != 0);
            EXPECT_LE(std::abs(e.m_dX - row.dX), row.nScatter);
            EXPECT_LE(std::abs(e.m_dY - row.dY), row.nScatter);
        }
        m_Scene.m_lEffects.clear();
    }
}

TEST_F(CharaHitsTest, InvincibilityAndCooldownsLastTheirTimeInSubSteps)
{
    MakeStage(20, 15, 12); // two sub-steps per frame
    cPlayerChara& player = SetUpPlayer(CharaDef(0), 3, 3);
    g_Stage.m_nHeroDamagePause = 60;
    player.StartInvincible();
    // 60 frames are 120 sub-steps here, so 119 ticks leave one and the next tick ends the
    // invincibility.
    for (int i = 0; i < 119; ++i)
        player.TickHitCooldowns();
    EXPECT_TRUE(player.IsInvincible());
    player.TickHitCooldowns();
    EXPECT_FALSE(player.IsInvincible());

    // No invincibility, 30 frames against the same attacker: another one hits at once.
    g_Stage.m_nHeroDamagePause = 0;
    g_Stage.m_nHeroSamePause = 30;
    // The cooldown belongs to one attacker ID, here 7, and 30 frames make 60 ticks. The used-up
    // entry must also leave the list, or old attackers would pile up in it.
    player.AddHitCooldown(7);
    EXPECT_TRUE(player.IsImmuneTo(7));
    EXPECT_FALSE(player.IsImmuneTo(8));
    for (int i = 0; i < 59; ++i)
        player.TickHitCooldowns();
    EXPECT_TRUE(player.IsImmuneTo(7));
    player.TickHitCooldowns();
    EXPECT_FALSE(player.IsImmuneTo(7));
    EXPECT_TRUE(player.m_lHitCooldowns.empty());

    // A computer character takes the enemy settings.
    cNpcChara& enemy = AddNpc(CharaDef(1), 5, 3);
    g_Stage.m_nEnemyDamagePause = 5;
    enemy.StartInvincible();
    // The 5 frames are stored as 10 sub-steps, the unit the ticks count in.
    EXPECT_EQ(10, enemy.m_nInvincible);
}

TEST_F(CharaHitsTest, DamageTriggersReachTheParentOfAnAttack)
{
    // The wait keeps a started flow from finishing at once, so m_bRunning can still be read
    // afterwards.
    const cEdCmd wait = Cmd(kCmdWait, 10);
    // Flows: 0 damage, 1 impact; the parent's 0 attack damage, 1 attack impact (ID 5), 2 attack
    // impact (ID 6).
    cNpcChara& hit = AddNpc(CharaDef(1, {Flow(1, {wait}), Flow(2, {wait})}), 3, 3);
    // The two impact flows share trigger 19 and differ only in their ID. The attack carries flow
    // ID 5, so the first one starts and the second must stay stopped.
    cNpcChara& parent = AddNpc(CharaDef(1, {Flow(18, {wait}), Flow(19, {wait}, 0, 5), Flow(19, {wait}, 0, 6)}), 6, 3);
    cNpcChara& attack = AddNpc(CharaDef(1), 4, 3);
    attack.m_lpParent = &parent;
    attack.m_bAttack = 1;
    attack.m_cAttackFlowId = 5;
    attack.m_Def.m_nBodyPower = 0;
    attack.m_Def.m_cBodyImpact = 3;

    // Power 0, impact 3: only the impact triggers.
    hit.FireDamageTriggers(attack);
    EXPECT_FALSE(hit.m_vFlowInsts.At(0).m_bRunning);
    EXPECT_TRUE(hit.m_vFlowInsts.At(1).m_bRunning);
    EXPECT_FALSE(parent.m_vFlowInsts.At(0).m_bRunning);
    EXPECT_TRUE(parent.m_vFlowInsts.At(1).m_bRunning);
    EXPECT_FALSE(parent.m_vFlowInsts.At(2).m_bRunning);

    // Not an attack: the attacker itself gets no trigger.
    cNpcChara& body = AddNpc(CharaDef(1, {Flow(18, {wait})}), 5, 3);
    body.m_Def.m_nBodyPower = 4;
    // The damage flow of hit was still stopped above, so its start here comes from the power of 4.
    // The other character has an attack damage flow of its own, but it was not marked as an attack
    // and has no parent set, so that flow stays stopped.
    hit.FireDamageTriggers(body);
    EXPECT_TRUE(hit.m_vFlowInsts.At(0).m_bRunning);
    EXPECT_FALSE(body.m_vFlowInsts.At(0).m_bRunning);
}

TEST_F(CharaHitsTest, DefeatScoresGivesTheItemAndStartsTheDeathEffect)
{
    g_Database.m_CharaEffects.resize(3);
    g_Database.m_CharaEffects.At(2).m_nType = 7;
    g_Database.m_CharaEffects.At(2).m_anParams[0] = 10;
    // The copy must match the table before the instances are prepared; entry 2 is the death effect
    // named by the characters below.
    g_Database.m_CharaEffectsCopy = g_Database.m_CharaEffects;
    PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    SetUpPlayer(CharaDef(0), 1, 1);

    // The carried item adds a flow to the player when it is given.
    cEdCmd add = Cmd(0);
    add.m_bySet = 1;
    add.m_byKind = 1;
    add.m_vParams.assign(2, 0);
    // The trigger never fires, so the flow stays idle and its presence in the player's list is
    // what shows that the item was given.
    add.m_vFlow.push_back(Flow(kTriggerUnfired, {Cmd(kCmdWait, 3)}));

    // The total is held between 0 and 999999: 999999 + 5 stays put and 10 - 50 stops at 0. nExpect
    // is the result of Defeat, 1 when a stage clear was requested, and it also selects which end
    // state is checked below.
    const struct
    {
        const char* label;
        int32_t nScore;
        int32_t nDefeatScore;
        int nEndRequest;
        int32_t nPlayerHp;
        int32_t nExpectScore;
        int nExpect;
    } rows[] = {
        {"a plain defeat", 100, 23, 0, 100, 123, 0},
        {"the total holds at 999999", 999999, 5, 0, 100, 999999, 0},
        {"a negative score stops at 0", 10, -50, 0, 100, 0, 0},
        {"a stage clear was requested", 0, 7, 1, 100, 7, 1},
        {"an item given to a player without HP is no clear", 0, 7, 0, 0, 7, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        cItemObj item;
        cEdItem record;
        record.m_sGraphicNo = 3;
        record.m_vCmd.push_back(add);
        item.SetUp(0, record, 1);
        cEdChara def = CharaDef(1, {Flow(kTriggerDeath, {Cmd(kCmdWait, 10)}), Flow(kTriggerAlways, {Cmd(kCmdWait, 10)})});
        def.m_nScore = row.nDefeatScore;
        def.m_sDeathEffect = 2;
        cNpcChara& chara = AddNpc(def, 3, 3, &item);
        chara.InitTargets(nullptr);
        // The flow has to be running before the defeat, otherwise its frame count of 0 below would
        // prove nothing.
        chara.m_vFlowInsts.At(1).Start();
        g_StorySave.m_nScore = row.nScore;
        m_Scene.m_nEndRequest = row.nEndRequest;
        // Instances and definitions are emptied together, so a flow given in an earlier row cannot
        // raise the count of 1 expected below.
        Player().m_vFlowInsts.clear();
        Player().m_Def.m_vFlow.clear();
        Player().m_nHp = row.nPlayerHp;

        EXPECT_EQ(row.nExpect, chara.Defeat());
        EXPECT_EQ(row.nExpectScore, g_StorySave.m_nScore);
        EXPECT_EQ(1, Player().m_vFlowInsts.Size());
        // The death flow took its first step at once; the running "常時" flow did not.
        EXPECT_EQ(1, chara.m_vFlowInsts.At(0).m_nFrame);
        EXPECT_EQ(0, chara.m_vFlowInsts.At(1).m_nFrame);
        if (row.nExpect == 0) {
            EXPECT_EQ(1, chara.m_bDying);
            EXPECT_EQ(2, chara.m_Effect.m_nEffect);
            EXPECT_EQ(nullptr, chara.m_vTargets.At(0));
        } else {
            // The links stay and no death effect starts.
            EXPECT_EQ(0, chara.m_bDying);
            EXPECT_EQ(0, chara.m_Effect.m_nEffect);
            EXPECT_EQ(&Player(), chara.m_vTargets.At(0));
        }
        // Done while item is still in scope, and so that the next row meets no characters of this
        // one.
        g_Charas.clear();
    }

    // A character without a carried item gives none.
    m_Scene.m_nEndRequest = 0;
    // The flow given in the last row is still on the player; unless it is removed, the empty list
    // below could not show that nothing was given.
    Player().m_vFlowInsts.clear();
    Player().m_Def.m_vFlow.clear();
    cNpcChara& plain = AddNpc(CharaDef(1), 3, 3);
    EXPECT_EQ(0, plain.Defeat());
    EXPECT_TRUE(Player().m_vFlowInsts.empty());
}
} // namespace
