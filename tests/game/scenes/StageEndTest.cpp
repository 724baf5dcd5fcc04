/*
 * Checks how a stage ends or is interrupted: defeats and misses, the sweep for dead characters,
 * the totals and extra lives of a clear, ranking values, the pause key and item effects. The tests
 * set fields of the scene, the player and the global story save, call the scene's methods
 * directly, and compare return values, changed fields and requested sounds. Taking the sounds
 * empties the recorder, so a check sees just those since the previous take. The story save, the
 * direct-start flag and the key source outlive a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "game/objects/FlowInst.h"
#include "game/scenes/Ranking.h"
#include "tests/game/objects/StageContext.h"
#include "tests/game/scenes/SoundRecorder.h"

namespace
{
bool s_bSpaceHeld = false;

// The high bit marks a key as held, as in GetAsyncKeyState; keys other than space read as up.
SHORT TestKeys(int nKey)
{
    return nKey == VK_SPACE && s_bSpaceHeld ? static_cast<SHORT>(0x8000) : 0;
}

class StageEndTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        m_SavedStory = g_StorySave;
        SetUpPlayer(CharaDef(0), 2, 2);
    }
    void TearDown() override
    {
        g_StorySave = m_SavedStory;
        g_bDirectStart = 0;
        SetKeyStateSource(nullptr);
        StageContext::TearDown();
    }

    // A computer character of the group entered in its group list.
    cNpcChara& Member(int nGroup, int nOperation = 1)
    {
        cEdChara def = CharaDef(nOperation);
        def.m_byFaction = static_cast<uint8_t>(nGroup);
        cNpcChara& chara = AddNpc(def, 4, 4);
        // The group list holds bare pointers to characters that g_Charas owns, so an entry must
        // not outlive its character.
        m_Scene.m_vCharaGroups.At(nGroup).push_back(&chara);
        return chara;
    }

    SoundRecorder m_Sounds;
    cStorySave m_SavedStory;
};

// Return values checked here: 0 for a computer character's defeat or one already dying, 2 for a
// miss, which also starts the player's own death, and 1 when a pending end request turns the
// defeat into a clear and moves the scene to state 4.
TEST_F(StageEndTest, DefeatOrMissDecidesBetweenDefeatMissAndClear)
{
    const struct
    {
        const char* label;
        int nOperation;
        int bDying;
        int nEndRequest;
        int nExpect;
        bool bPlayerDying;
        int nState;
        std::vector<int> sounds;
    } rows[] = {
        {"a computer character is defeated", 1, 0, 0, 0, false, -1, {}},
        {"one already dying is left alone", 1, 1, 0, 0, false, -1, {}},
        {"a player-controlled character is a miss", 0, 0, 0, 2, true, -1, {8}},
        {"a defeat that clears the stage", 1, 0, 1, 1, false, 4, {14}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Player().m_bDying = 0;
        cNpcChara& chara = Member(3, row.nOperation);
        chara.m_bDying = row.bDying;
        m_Scene.m_nEndRequest = row.nEndRequest;
        EXPECT_EQ(row.nExpect, m_Scene.DefeatOrMiss(chara));
        EXPECT_EQ(row.bPlayerDying, Player().m_bDying != 0);
        EXPECT_EQ(row.nState, m_Scene.State());
        EXPECT_EQ(row.sounds, m_Sounds.Take());
        if (row.nOperation == 1 && !row.bDying && row.nExpect == 0) {
            EXPECT_EQ(1, chara.m_bDying);
        }
    }
}

// With the setting off, a character at 0 HP leaves at once, so one of three remains. With it on,
// that character stays in its group list as dying, with sound 9, so two remain. The vanished one
// leaves in both cases.
TEST_F(StageEndTest, TheDeathSweepRemovesVanishedAndDefeatedCharacters)
{
    for (int bDeathEffect = 0; bDeathEffect <= 1; ++bDeathEffect) {
        SCOPED_TRACE(bDeathEffect ? "death effect setting on" : "off");
        g_SystemData.m_bDeathByStatus = bDeathEffect;
        cNpcChara& gone = Member(1);
        gone.m_bRemoved = 1;
        cNpcChara& dead = Member(1);
        dead.m_nHp = 0;
        cNpcChara& alive = Member(2);
        // The walk survives the removal of the character in hand.
        EXPECT_EQ(0, m_Scene.PlayerDeathPass());
        ASSERT_EQ(bDeathEffect ? 2 : 1, g_Charas.Size());
        EXPECT_EQ(&alive, g_Charas.back().get());
        EXPECT_EQ(bDeathEffect ? 1u : 0u, m_Scene.m_vCharaGroups.At(1).size());
        EXPECT_EQ(bDeathEffect ? std::vector<int>{9} : std::vector<int>{}, m_Sounds.Take());
        if (bDeathEffect) {
            EXPECT_EQ(1, g_Charas.front()->m_bDying);
            // Already dying: no second sound, no second defeat.
            EXPECT_EQ(0, m_Scene.PlayerDeathPass());
            EXPECT_TRUE(m_Sounds.Take().empty());
        }
        // The bare pointers go before the characters they point to, and the next pass starts
        // without leftovers.
        for (auto& list : m_Scene.m_vCharaGroups)
            list.clear();
        g_Charas.clear();
    }

    // The player without HP: system sound 8 and its defeat; the frame ends.
    Player().m_nHp = 0;
    EXPECT_EQ(1, m_Scene.PlayerDeathPass());
    EXPECT_EQ(1, Player().m_bDying);
    EXPECT_EQ(std::vector<int>{8}, m_Sounds.Take());

    // A player-controlled character in the list is a miss that ends the frame.
    Player().m_nHp = 100;
    Player().m_bDying = 0;
    Member(0, 0).m_nHp = 0;
    EXPECT_EQ(1, m_Scene.PlayerDeathPass());
    EXPECT_EQ(1, Player().m_bDying);
}

// Extra lives follow the multiples of m_nScorePer1Up that the world score reaches: 1999 / 1000 is
// 1 and 3000 / 1000 is 3, so two lives and two sounds 15, while 3000 to 3999 stays at 3. At 99
// lives the sounds still come; at 999999 neither lives nor sounds do.
TEST_F(StageEndTest, AClearAddsTheWorldTotalsAndExtraLives)
{
    const struct
    {
        const char* label;
        int32_t nWorldScore, nScore, nLives;
        int bNoTimeLimit;
        int32_t nExpectLives, nExpectRestTime;
        int nExtraSounds;
    } rows[] = {
        {"1999 to 3000 at 1000 a life: two lives", 1999, 1001, 3, 0, 5, 57, 2},
        {"3000 to 3999: none", 3000, 999, 3, 0, 3, 57, 0},
        {"lives stay at 99", 1999, 1001, 99, 0, 99, 57, 2},
        {"infinite lives get none", 1999, 1001, 999999, 0, 999999, 57, 0},
        {"no time limit adds no rest time", 0, 0, 3, 1, 3, 7, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        g_SystemData.m_bClear1Up = 1;
        g_SystemData.m_nScorePer1Up = 1000;
        cStorySave& save = g_StorySave;
        // Set anew for each row because StageClear adds to these totals: rest time 7 + 50 = 57,
        // clear time 100 + 1234 = 1334, HP 1 + 60 = 61, SP 2 + 8 = 10.
        save.m_nWorldScore = row.nWorldScore;
        save.m_nScore = row.nScore;
        save.m_nLives = row.nLives;
        save.m_nSumRestTime = 7;
        save.m_nSumClearTime = 100;
        save.m_nSumRestHp = 1;
        save.m_nSumRestSp = 2;
        m_Scene.m_bNoTimeLimit = row.bNoTimeLimit;
        m_Scene.m_nTimeLeft = 50;
        m_Scene.m_nPlayTime = 1234;
        Player().m_nHp = 60;
        Player().m_nSp = 8;

        m_Scene.StageClear();
        EXPECT_EQ(row.nWorldScore + row.nScore, save.m_nWorldScore);
        EXPECT_EQ(row.nExpectLives, save.m_nLives);
        EXPECT_EQ(row.nExpectRestTime, save.m_nSumRestTime);
        EXPECT_EQ(1334, save.m_nSumClearTime);
        EXPECT_EQ(61, save.m_nSumRestHp);
        EXPECT_EQ(10, save.m_nSumRestSp);
        std::vector<int> sounds{14};
        sounds.insert(sounds.end(), row.nExtraSounds, 15);
        EXPECT_EQ(sounds, m_Sounds.Take());
        // Each extra life's notice went with its pause.
        EXPECT_TRUE(m_Scene.m_lMessages.empty());
        EXPECT_EQ(cVector<int32_t>(5, -1), m_Scene.m_vRankPos);
    }
    // The sums of a long world stop at their highest value instead of wrapping below 0, which no
    // save may hold.
    cStorySave& save = g_StorySave;
    // One below the limit, so even the smallest addition, 8 SP, would overflow. The time limit is
    // switched on again because the last row left it off, and then no rest time would be added.
    save.m_nSumRestTime = save.m_nSumClearTime = save.m_nSumRestHp = save.m_nSumRestSp = INT32_MAX - 1;
    m_Scene.m_bNoTimeLimit = 0;
    m_Scene.StageClear();
    EXPECT_EQ(INT32_MAX, save.m_nSumRestTime);
    EXPECT_EQ(INT32_MAX, save.m_nSumClearTime);
    EXPECT_EQ(INT32_MAX, save.m_nSumRestHp);
    EXPECT_EQ(INT32_MAX, save.m_nSumRestSp);
    m_Sounds.Take();
}

// StageClear runs twice. Without a direct start it leaves m_vRankValue alone; with one it fills
// the values from the story totals, looks up the places and resets m_bRegistered, so the new
// result can be registered.
TEST_F(StageEndTest, ADirectStartKeepsTheRankingValuesOfItsClear)
{
    cStorySave& save = g_StorySave;
    save.m_nWorldScore = 10;
    save.m_nScore = 5;
    save.m_nSumRestTime = 1;
    save.m_nSumClearTime = 2;
    save.m_nSumRestHp = 3;
    save.m_nSumRestSp = 4;
    m_Scene.m_bNoTimeLimit = 1;
    m_Scene.m_bRankable = 1;
    m_Scene.m_bRegistered = 1;
    m_Scene.m_vRankValue.assign(5, 0);

    m_Scene.StageClear();
    EXPECT_EQ(cVector<int32_t>(5, 0), m_Scene.m_vRankValue); // a world goes on: no values
    g_bDirectStart = 1;
    g_Rankings.Reset();
    m_Scene.StageClear();
    // Empty rankings: every enabled category finds place 0.
    EXPECT_EQ(1, m_Scene.m_bRankable);
    EXPECT_EQ(cVector<int32_t>(5, 0), m_Scene.m_vRankPos);
    EXPECT_EQ(0, m_Scene.m_bRegistered);
    EXPECT_EQ(save.m_nWorldScore, m_Scene.m_vRankValue.At(0));
    EXPECT_EQ(save.m_nSumClearTime, m_Scene.m_vRankValue.At(2));
    EXPECT_EQ(save.m_nSumRestSp, m_Scene.m_vRankValue.At(4));
}

TEST_F(StageEndTest, SpacePausesOnlyWhenTheSystemAllowsIt)
{
    SetKeyStateSource(TestKeys);
    s_bSpaceHeld = true;
    // Each condition is tried alone first: key held with the setting off, then the setting on with
    // the key up. Neither pauses.
    g_SystemData.m_bSpacePause = 0;
    EXPECT_EQ(0, m_Scene.CheckPauseKey());
    EXPECT_TRUE(m_Sounds.Take().empty());
    g_SystemData.m_bSpacePause = 1;
    s_bSpaceHeld = false;
    EXPECT_EQ(0, m_Scene.CheckPauseKey());
    s_bSpaceHeld = true;
    EXPECT_EQ(1, m_Scene.CheckPauseKey());
    EXPECT_EQ(std::vector<int>{4}, m_Sounds.Take());
    EXPECT_EQ(m_Scene.State(), m_Scene.m_nSavedState);
}

TEST_F(StageEndTest, AnItemRunsItsCommandsOnThePlayerWhenItCanBeTaken)
{
    // The item's command carries a flow, and taking the item adds it to the player's flows, so the
    // size of m_vFlowInsts shows whether the item took effect.
    cEdCmd add = Cmd(0);
    add.m_bySet = 1;
    add.m_byKind = 1;
    add.m_vParams.assign(2, 0);
    add.m_vFlow.push_back(Flow(20, {Cmd(kCmdWait, 3)}));
    cEdItem record;
    record.m_sGraphicNo = 2;
    record.m_sSound = 4;
    record.m_vCmd.assign(1, add);

    const struct
    {
        const char* label;
        int16_t nGraphic;
        uint8_t nTakeType;
        int bAppeared;
        int nExpectFlows;
    } rows[] = {
        {"taken", 2, 0, 1, 1},
        {"taken any number of times", 2, 1, 1, 1},
        {"no graphic", 0, 0, 1, 0},
        {"cannot be taken", 2, 2, 1, 0},
        {"not appeared", 2, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // A taken row leaves its flow on the player. Instances point to flows, so they are cleared
        // first.
        Player().m_vFlowInsts.clear();
        Player().m_Def.m_vFlow.clear();
        cEdItem copy = record;
        copy.m_sGraphicNo = row.nGraphic;
        copy.m_byTakeType = row.nTakeType;
        cItemObj item;
        item.SetUp(0, copy, 0);
        item.m_bAppeared = row.bAppeared;
        // The result is 0 whether or not the item is taken, so it cannot be used to tell the two
        // apart.
        EXPECT_EQ(0, m_Scene.ItemGetEffects(&item, Player()));
        EXPECT_EQ(row.nExpectFlows, Player().m_vFlowInsts.Size());
        EXPECT_EQ(row.nExpectFlows ? std::vector<int>{20} : std::vector<int>{}, m_Sounds.Take());
    }
    EXPECT_EQ(0, m_Scene.ItemGetEffects(nullptr, Player()));
    // The player without HP reports its death.
    cItemObj item;
    item.SetUp(0, record, 1);
    Player().m_nHp = 0;
    // DefeatOrMiss gives the same value, 2, for a miss.
    EXPECT_EQ(2, m_Scene.ItemGetEffects(&item, Player()));
}
} // namespace
