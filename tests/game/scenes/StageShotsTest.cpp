/*
 * Runs the collision pass of a stage scene on hand-placed characters, shots and swords, and checks
 * who is hit, what vanishes and what is heard. Member puts a character into g_Charas and the
 * scene's group list, and ShotAt or ShotOn adds a shot made by one of them. Collide then makes one
 * pass, after which the tests read health, flows, the shot list and the recorded sounds. A target
 * has to exist before ShotOn, which reads its shot box. Tests with a table empty the scene's shot
 * and group lists before each row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/FlowInst.h"
#include "game/objects/ShotObj.h"
#include "tests/game/objects/ShotFixture.h"
#include "tests/game/scenes/SoundRecorder.h"

namespace
{
constexpr int kTriggerShotHit = 7; // "ショットに当たった時"
constexpr int kTriggerDamage = 1;  // "ダメージを受けた時"

class StageShotsTest : public ShotFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that the stage settings below are not overwritten by it.
        // A precision of 0 lets the shot pass run without step flags; the test of the flags turns
        // it on itself.
        ShotFixture::SetUp();
        g_Stage.m_bNoDamageOffScreen = 0;
        g_Stage.m_nShotPrecision = 0;
        g_Stage.m_nEnemyDamagePause = 30;
        for (int32_t* lpBox : {g_Stage.m_nHeroShotBox, g_Stage.m_nEnemyShotBox}) {
            lpBox[0] = 16;
            lpBox[1] = 16;
        }
    }

    // A computer character of the group on stage cell (column, 3), appeared and in its group
    // list; flow 0 runs on trigger 7, flow 1 on trigger 1.
    cNpcChara& Member(int nGroup, int nColumn = 3, int nHp = 100)
    {
        // The wait of 5 in both flows keeps a triggered flow running after the pass, which is how
        // Running can tell that the trigger fired.
        cEdChara def =
            CharaDef(1, {Flow(kTriggerShotHit, {Cmd(kCmdWait, 5)}), Flow(kTriggerDamage, {Cmd(kCmdWait, 5)})});
        def.m_byFaction = static_cast<uint8_t>(nGroup);
        def.m_nHp = nHp;
        cNpcChara& chara = AddNpc(def, nColumn, 3);
        chara.m_bAppeared = 1;
        // The group list holds a bare pointer, so the character has to stay where it is while the
        // list is in use.
        m_Scene.m_vCharaGroups.At(nGroup).push_back(&chara);
        return chara;
    }

    // A shot of group 1 made by the user with its top-left at (x, y).
    cShotObj& ShotAt(cCharaObj& user, double x, double y, cEdShot r)
    {
        // With this switch off the shot takes the group from its own record instead of the user's.
        // A group of 0 is turned into 1, so a test that wants another group sets it beforehand, as
        // the one with group 6 does.
        r.m_bFactionAsUser = 0;
        if (r.m_byFaction == 0)
            r.m_byFaction = 1;
        cFormationSlot slot;
        slot.x = static_cast<int>(x);
        slot.y = static_cast<int>(y);
        cShotObj shot;
        // The serial gives each shot its own number, by which a test can find it again in the
        // list.
        shot.SetUp(m_Scene.m_nShotSerial++, user, 11, r, slot);
        return AddShot(m_Scene.m_lShots, shot);
    }
    // Over the character's shot box.
    cShotObj& ShotOn(cCharaObj& user, const cCharaObj& target, const cEdShot& r)
    {
        return ShotAt(user, target.m_ShotBox.dLeft, target.m_ShotBox.dTop, r);
    }

    static cEdShot Power(int nPower)
    {
        cEdShot r;
        r.m_nPower = nPower;
        return r;
    }

    static bool Running(const cCharaObj& chara, int nFlow) { return chara.m_vFlowInsts.At(nFlow).m_bRunning != 0; }
    int Collide() { return m_Scene.CharaCollisions(g_Charas); }

    // Take also empties the record: in the tables a row that expects no sound follows one that
    // heard 7.
    SoundRecorder m_Sounds;
};

TEST_F(StageShotsTest, ShotHitsAnotherGroupOnceAndVanishesUnlessItPierces)
{
    const struct
    {
        const char* label;
        int nGroup;
        int bPierce;
        bool bHit;
        size_t nShotsAfter;
    } rows[] = {
        {"its own group is never hit", 1, 0, false, 1},
        {"another group: hit, the shot vanishes", 4, 0, true, 0},
        {"a piercing shot flies on", 4, 1, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The group lists are emptied together with the shots, so that no entry of the previous
        // row takes part in this one.
        m_Scene.m_lShots.clear();
        m_Scene.m_vShotGroups.assign(cStageScene::kGroupCount, {});
        m_Scene.m_vCharaGroups.assign(cStageScene::kGroupCount, {});
        cNpcChara& user = Member(1, 8);
        cNpcChara& target = Member(row.nGroup);
        cEdShot r = Power(30);
        r.m_bPierceChara = static_cast<uint8_t>(row.bPierce);
        ShotOn(user, target, r);
        EXPECT_EQ(0, Collide());
        EXPECT_EQ(row.bHit, Running(target, 0));
        EXPECT_EQ(row.bHit ? 70 : 100, target.m_nHp);
        EXPECT_EQ(row.bHit, target.IsInvincible());
        EXPECT_EQ(row.bHit ? std::vector<int>{7} : std::vector<int>{}, m_Sounds.Take());
        EXPECT_EQ(row.nShotsAfter, m_Scene.m_lShots.size());
        // A piercing shot remembers the character: no second hit once the invincibility is over.
        target.m_nInvincible = 0;
        // The invincibility had to be cleared first, or it alone would keep the health at 70 and
        // say nothing about the shot's memory. In the row where the shot vanished, nothing is left
        // to hit.
        Collide();
        EXPECT_EQ(row.bHit ? 70 : 100, target.m_nHp);
    }
}

TEST_F(StageShotsTest, ShotsWithoutEffectAndShotsThatPassThrough)
{
    // The shots have a power of 0. By the new rule such a shot counts as a hit, with sound and
    // vanishing; by the old rule the trigger flow runs but the shot flies on in silence.
    const struct
    {
        const char* label;
        int bOldRule;
        int nInvincible;   // "無敵"
        bool bTrigger;
        size_t nShotsAfter;
        std::vector<int> sounds;
    } rows[] = {
        {"no effect: it still hits, without invincibility", 0, 0, true, 0, {7}},
        {"no effect, the old rule: only the trigger", 1, 0, true, 1, {}},
        {"a character that shots pass through", 0, 2, false, 1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_Scene.m_lShots.clear();
        m_Scene.m_vShotGroups.assign(cStageScene::kGroupCount, {});
        m_Scene.m_vCharaGroups.assign(cStageScene::kGroupCount, {});
        g_SystemData.Compat(17) = row.bOldRule;
        cNpcChara& user = Member(1, 8);
        cNpcChara& target = Member(4);
        // Set on the finished character, so the pass has to read it from m_Def at the time of the
        // collision.
        target.m_Def.m_byInvincible = static_cast<uint8_t>(row.nInvincible);
        ShotOn(user, target, Power(0));
        Collide();
        EXPECT_EQ(row.bTrigger, Running(target, 0));
        EXPECT_FALSE(target.IsInvincible());
        EXPECT_EQ(row.nShotsAfter, m_Scene.m_lShots.size());
        EXPECT_EQ(row.sounds, m_Sounds.Take());
    }
}

TEST_F(StageShotsTest, LethalShotDefeatsWithTheEnemyDeathSound)
{
    cNpcChara& user = Member(1, 8);
    cNpcChara& target = Member(4, 3, 20);
    ShotOn(user, target, Power(30));
    EXPECT_EQ(0, Collide());
    // 20 - 30 stops at 0 instead of going to -10, and sound 9 is heard in place of the hit sound
    // 7.
    EXPECT_EQ(0, target.m_nHp);
    EXPECT_EQ(1, target.m_bDying);
    EXPECT_EQ(std::vector<int>{9}, m_Sounds.Take());
}

TEST_F(StageShotsTest, ShotStepFlagsGateTheShotPass)
{
    cNpcChara& user = Member(1, 8);
    cNpcChara& target = Member(4);
    g_Stage.m_nShotPrecision = 1;
    // The flag index is the play step less one. The first pass reads 0 and leaves both the target
    // and the shot alone, so the same shot can hit in the second: 100 - 30 = 70.
    m_Scene.m_vShotSteps = {0, 1};
    ShotOn(user, target, Power(30));
    m_Scene.m_nPlayStep = 1; // reads flag 0
    Collide();
    EXPECT_EQ(100, target.m_nHp);
    m_Scene.m_nPlayStep = 2; // reads flag 1, the last one
    Collide();
    EXPECT_EQ(70, target.m_nHp);
}

TEST_F(StageShotsTest, SwordHitsEachCharacterOnce)
{
    g_Database.m_SwordTypes.At(0).m_Positions.assign(1, cDbSwordPos());
    cDbSwordPos& pos = g_Database.m_SwordTypes.At(0).m_Positions.At(0);
    // The sword starts at the left of a's box and is 96 dots wide; b stands one cell, 32 dots,
    // further right, so one swing covers both.
    pos.m_nWidth = 96;
    pos.m_nHeight = 32;
    pos.m_nTime = 10;
    cNpcChara& user = Member(1, 8);
    cNpcChara& a = Member(4, 3);
    cNpcChara& b = Member(4, 4);
    cEdShot r = Power(10);
    r.m_byFaction = 1;
    r.m_bFactionAsUser = 0;
    cFormationSlot slot;
    slot.x = static_cast<int>(a.m_ShotBox.dLeft);
    slot.y = static_cast<int>(a.m_ShotBox.dTop);
    cShotObj sword;
    sword.SetUp(0, user, 12, r, slot);
    AddShot(m_Scene.m_lShots, sword);
    for (int i = 0; i < 3; ++i) {
        // Cleared before each pass, so that only the sword's own memory prevents more hits.
        // Without it three passes would leave 100 - 3 * 10 = 70.
        a.m_nInvincible = b.m_nInvincible = 0;
        Collide();
    }
    EXPECT_EQ(90, a.m_nHp);
    EXPECT_EQ(90, b.m_nHp);
    EXPECT_EQ(1u, m_Scene.m_lShots.size());
}

TEST_F(StageShotsTest, ShotsMeetingShotsVanishByTheirValues)
{
    // The values are compared when both shots vanish on shots: the lower one goes, and equal ones
    // both go. In the third row B vanishes despite its 9 against 1, because A does not vanish on
    // shots at all.
    const struct
    {
        const char* label;
        int bVanishA, nValueA, bVanishB, nValueB;
        size_t nLeft;
        bool bAStays;
    } rows[] = {
        {"3 against 5: the 3 vanishes", 1, 3, 1, 5, 1, false},
        {"4 against 4: both vanish", 1, 4, 1, 4, 0, false},
        {"only one vanishes on shots", 0, 1, 1, 9, 1, true},
        {"neither: both fly on", 0, 1, 0, 1, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        m_Scene.m_lShots.clear();
        m_Scene.m_vShotGroups.assign(cStageScene::kGroupCount, {});
        m_Scene.m_vCharaGroups.assign(cStageScene::kGroupCount, {});
        cNpcChara& user = Member(1, 8);
        cEdShot ra;
        ra.m_byFaction = 1;
        ra.m_bVanishOnShot = static_cast<uint8_t>(row.bVanishA);
        ra.m_byVanishValue = static_cast<uint8_t>(row.nValueA);
        cEdShot rb = ra;
        rb.m_byFaction = 6;
        rb.m_bVanishOnShot = static_cast<uint8_t>(row.bVanishB);
        rb.m_byVanishValue = static_cast<uint8_t>(row.nValueB);
        cShotObj& a = ShotAt(user, 600, 500, ra);
        ShotAt(user, 608, 504, rb);
        // The number is copied before the pass, since the pass may remove the shot and leave the
        // reference a dangling.
        const int nA = a.m_nNo;
        Collide();
        EXPECT_EQ(row.nLeft, m_Scene.m_lShots.size());
        bool bAThere = false;
        for (const cShotObj& s : m_Scene.m_lShots)
            bAThere = bAThere || s.m_nNo == nA;
        EXPECT_EQ(row.bAStays, bAThere);
    }
}
} // namespace
