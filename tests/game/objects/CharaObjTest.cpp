/*
 * Checks a character's runtime state against its own copy of the definition. Flow instances point
 * into that copy, so the tests compare addresses as well as values after flows are removed,
 * inserted or copied. Serials tie started animes to their flow and survive renumbering, and target
 * links are recorded on both sides so that a destroyed character can be unlinked. The fixture adds
 * one anime whose length the scheduling tests count on.
 */
#include "game/objects/CharaObj.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "project/Move.h"
#include "tests/game/objects/StageContext.h"

namespace
{
class CharaObjTest : public StageContext
{
protected:
    void SetUp() override
    {
        StageContext::SetUp();
        // Anime 1: frames of 2 and 3 tenths, then the loop frame: 30 frames before the loop frame.
        g_Database.m_Animes.resize(3);
        cDbAnime& anime = g_Database.m_Animes.At(1);
        anime.m_Frames.clear();
        for (int t : {2, 3, 1}) {
            cDbAnimeFrame frame;
            // The frame number is ten times the duration, so 10 names the loop frame when a test
            // reads the player's current frame.
            frame.m_nFrame = t * 10;
            frame.m_nTime = t;
            frame.m_bCommand = t == 1;
            anime.m_Frames.push_back(frame);
        }
        BuildDbRuntimeArrays(g_AnimeSteps, g_Database.m_Animes);
    }

    static cEdCmd AnimeCmd(int nTime, int nAnime, int bParallel = 0)
    {
        cEdCmd cmd = Cmd(1, nTime, bParallel);
        cmd.m_sAnime = static_cast<int16_t>(nAnime);
        return cmd;
    }
};

TEST_F(CharaObjTest, SetUpTakesTheDefinitionsValues)
{
    MakeStage(20, 15, 12); // two sub-steps per frame
    g_Database.m_CharaEffects.resize(3);
    g_Database.m_CharaEffectsCopy = g_Database.m_CharaEffects;
    for (cVector<cDbCharaEffect>* lpTable : {&g_Database.m_CharaEffects, &g_Database.m_CharaEffectsCopy}) {
        cDbCharaEffect& entry = lpTable->At(2);
        entry.m_nType = 7;
        entry.m_anParams[0] = 10;
        entry.m_anParams[1] = 0;
        entry.m_anParams[2] = 90;
    }
    PrepareCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    cEdChara def;
    def.m_nHp = 30;
    def.m_nSp = 7;
    def.m_sStopEase = 8;
    def.m_byViewRange = 5;
    def.m_bScrollSync = 1;
    def.m_sStartEffect = 2;
    def.m_byStartEffectExec = 1;
    cCharaObj chara;
    chara.m_vVars.At(4) = 3;
    chara.SetUp(&def, 48, 80, 2);
    EXPECT_EQ(30, chara.m_nHp);
    EXPECT_EQ(7, chara.m_nSp);
    // The ease of 8 means 0.08 per frame squared; with two sub-steps per frame it is divided by 2
    // * 2, giving 0.02.
    EXPECT_DOUBLE_EQ(0.08 / 4, chara.m_dDecel);
    EXPECT_EQ(80, chara.m_nSight);
    EXPECT_EQ(1, chara.m_bScrollSync);
    EXPECT_EQ(2, chara.m_nCloneValue);
    EXPECT_EQ(0, chara.m_vVars.At(4));
    EXPECT_EQ(cCharaObj::kVarCount, chara.m_vVars.Size());
    EXPECT_EQ(2, chara.m_Effect.m_nEffect);
    EXPECT_EQ(90, chara.m_Effect.m_dValue); // reversed run starts at the end
    g_CharaEffectInsts.clear();
    g_CharaEffectInstsRev.clear();
}

// Removing a flow shifts the later ones down in both m_vFlowInsts and the definition's m_vFlow, so
// the index and the pointers of a moved instance must be set again, while its serial stays. Here
// the last flow goes from index 3 to 2 and keeps serial 3.
TEST_F(CharaObjTest, RemovingAFlowKeepsTheOthersLinkedWithTheirSerials)
{
    std::vector<cEdFlow> flows;
    for (int i = 0; i < 4; ++i)
        flows.push_back(Flow(0, {Cmd(1, i + 1), Cmd(1)}));
    cCharaObj& chara = CharaWithFlows(flows);
    chara.RemoveFlowAt(2);
    ASSERT_EQ(3, chara.m_vFlowInsts.Size());
    ASSERT_EQ(3, chara.m_Def.m_vFlow.Size());
    const int serials[] = {0, 1, 3};
    const int times[] = {1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const cFlowInst& inst = chara.m_vFlowInsts.At(i);
        EXPECT_EQ(i, inst.m_nIndex);
        EXPECT_EQ(serials[i], inst.m_nSerial);
        EXPECT_EQ(&chara.m_Def.m_vFlow.At(i), inst.m_lpFlow);
        // Compared by address: a pointer left from before the shift would name another flow's
        // command or one past the end.
        EXPECT_EQ(&chara.m_Def.m_vFlow.At(i).m_vCmd.At(0), inst.m_vStates.At(0).m_lpCmd);
        EXPECT_EQ(times[i], inst.m_vStates.At(0).m_lpCmd->m_sTime);
    }
    // The counter does not go back, so a later flow gets serial 4 and cannot be taken for the
    // removed one.
    EXPECT_EQ(4, chara.m_nFlowSerial);
}

TEST_F(CharaObjTest, FlowsAreRemovedByIdOrAll)
{
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(1)}, 0, 2), Flow(0, {Cmd(1)}, 0, 3), Flow(0, {Cmd(1)}, 0, 2)});
    // With no match the result is -1 and the flows stay; the call after it removes both flows of
    // ID 2 and returns 0.
    EXPECT_EQ(-1, chara.RemoveFlowsById(7));
    EXPECT_EQ(0, chara.RemoveFlowsById(2));
    ASSERT_EQ(1, chara.m_vFlowInsts.Size());
    EXPECT_EQ(1, chara.m_vFlowInsts.At(0).m_nSerial);
    EXPECT_EQ(&chara.m_Def.m_vFlow.At(0), chara.m_vFlowInsts.At(0).m_lpFlow);
    // ID 0 takes all flows, here the remaining one of ID 3.
    EXPECT_EQ(0, chara.RemoveFlowsById(0));
    EXPECT_TRUE(chara.m_vFlowInsts.empty());
    EXPECT_TRUE(chara.m_Def.m_vFlow.empty());
}

// A request is placed so that the anime's 30 frames before the loop end where the command starts.
// With the command at sub-step c, the start is c - 30 held at 0, the skip is what was cut off and
// the length is the rest. At c = 36 this gives 6, 0 and 30; at c = 18 it gives 0, 12 and 18.
TEST_F(CharaObjTest, AnimesAreScheduledToReachTheirLoopFrameWhenTheirCommandStarts)
{
    // One sub-step per frame; commands of 3 tenths last 18 sub-steps; anime 1 runs 30 frames.
    struct Row
    {
        const char* label;
        std::vector<cEdCmd> cmds;
        int nStart;
        int nSkip;
        int nLength;
    } rows[] = {
        {"first command: shown from its loop frame", {AnimeCmd(3, 1)}, 0, 30, 0},
        {"two commands before it", {Cmd(1, 3), Cmd(1, 3), AnimeCmd(3, 1)}, 6, 0, 30},
        {"one command before it: cut at the start", {Cmd(1, 3), AnimeCmd(3, 1)}, 0, 12, 18},
        {"parallel commands do not count", {Cmd(1, 3), Cmd(1, 9, 1), AnimeCmd(3, 1)}, 0, 12, 18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        cCharaObj& chara = CharaWithFlows({Flow(0, row.cmds)});
        const cVector<cAnimeReq>& reqs = chara.m_vFlowInsts.At(0).m_vAnimeReqs;
        ASSERT_EQ(1, reqs.Size());
        EXPECT_EQ(row.nStart, reqs.At(0).nStart);
        EXPECT_EQ(row.nSkip, reqs.At(0).sSkip);
        EXPECT_EQ(row.nLength, reqs.At(0).sLength);
        EXPECT_EQ(1, reqs.At(0).sAnime);
        EXPECT_EQ(18, reqs.At(0).sCmdTime);
        EXPECT_EQ(1, reqs.At(0).bHold);
    }

    // A move whose anime kind is not "その他" plays the basic animes instead.
    cEdCmd move = Cmd(2, 3);
    move.m_sAnime = 1;
    move.NewMove()->m_byAnimeType = 0;
    EXPECT_TRUE(CharaWithFlows({Flow(0, {move})}).m_vFlowInsts.At(0).m_vAnimeReqs.empty());
}

TEST_F(CharaObjTest, ScheduledAnimesStartOnTheFlowTimelineWithTheirSerial)
{
    // Flow 0 is not started here, so its own scheduled anime must stay out of the list.
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(1, 3), AnimeCmd(3, 1)}), Flow(0, {AnimeCmd(2, 1)})});
    cFlowInst& inst = chara.m_vFlowInsts.At(1);
    chara.UpdateFlowAnimes();
    EXPECT_TRUE(chara.m_lAnimes.empty()); // not running
    inst.Start();
    chara.UpdateFlowAnimes();
    ASSERT_EQ(1u, chara.m_lAnimes.size());
    const cCharaAnime& anime = chara.m_lAnimes.front();
    EXPECT_EQ(1, anime.m_nSerial);
    EXPECT_EQ(0, anime.m_nRemain);
    // Skipped to the loop frame, which holds 12 - 1 frames longer while the command runs.
    EXPECT_EQ(10, anime.m_player.Current());
    EXPECT_EQ(11, anime.m_nLoopExtra);

    chara.PauseAnimesBySerial(1);
    EXPECT_EQ(1, chara.m_lAnimes.front().m_bPaused);
    chara.ResumeAnimesBySerial(1);
    EXPECT_EQ(0, chara.m_lAnimes.front().m_bPaused);
    chara.RemoveFlowAt(1);
    EXPECT_TRUE(chara.m_lAnimes.empty());
}

TEST_F(CharaObjTest, FlowsAddedWhileTheKeyIsHeldWaitForARelease)
{
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(1)}), Flow(0, {Cmd(1)})});
    cEdFlow held = Flow(0, {Cmd(1, 7)});
    cEdFlow repeat = Flow(0, {Cmd(1, 8)});
    // A flow that repeats on a held key has nothing to wait for, so its m_bKeyHeld stays 0.
    repeat.m_bKeyHoldRepeat = 1;
    cVector<cEdFlow> added;
    added.push_back(held);
    added.push_back(repeat);
    // The second argument says that the key is down, the third is the position. Both new flows go
    // in from index 1 and push the old second flow to index 3.
    chara.InsertFlows(added, 1, 1);
    ASSERT_EQ(4, chara.m_vFlowInsts.Size());
    EXPECT_EQ(1, chara.m_vFlowInsts.At(1).m_bKeyHeld);
    EXPECT_EQ(0, chara.m_vFlowInsts.At(2).m_bKeyHeld);
    EXPECT_EQ(2, chara.m_vFlowInsts.At(1).m_nSerial);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, chara.m_vFlowInsts.At(i).m_nIndex);
        EXPECT_EQ(&chara.m_Def.m_vFlow.At(i).m_vCmd.At(0), chara.m_vFlowInsts.At(i).m_vStates.At(0).m_lpCmd);
    }
    EXPECT_EQ(7, chara.m_vFlowInsts.At(1).m_vStates.At(0).m_lpCmd->m_sTime);

    // A position past the end appends.
    chara.InsertFlows(added, 1, 99);
    ASSERT_EQ(6, chara.m_vFlowInsts.Size());
    EXPECT_EQ(8, chara.m_vFlowInsts.At(5).m_vStates.At(0).m_lpCmd->m_sTime);
}

// m_vLinkedBy lists who points at a character: the holder plus the target slot, or kLinkChild for
// a parent link. The pointers are raw, so a dying character uses the list to clear them in the
// holders.
TEST_F(CharaObjTest, TargetLinksStayConsistentAndGoWithTheCharacter)
{
    cCharaObj& player = Player();
    player.SetUp(nullptr, 0, 0, 0);
    player.InitTargets(nullptr);
    EXPECT_EQ(&player, player.m_vTargets.At(0));

    auto parent = std::make_unique<cCharaObj>();
    auto child = std::make_unique<cCharaObj>();
    parent->SetUp(nullptr, 0, 0, 0);
    child->SetUp(nullptr, 0, 0, 0);
    parent->InitTargets(nullptr);
    child->InitTargets(parent.get());
    // Repeated on purpose: a second call must not enter the same links twice.
    child->InitTargets(parent.get());
    EXPECT_EQ(&player, child->m_vTargets.At(0));
    EXPECT_EQ(parent.get(), child->m_lpParent);
    EXPECT_EQ(3, player.m_vLinkedBy.Size()); // player, parent, child: each once
    ASSERT_EQ(1, parent->m_vLinkedBy.Size());
    EXPECT_EQ(cCharaObj::kLinkChild, parent->m_vLinkedBy.At(0).nKind);

    // A copy keeps the targets, but nobody learns of it.
    cCharaObj copy;
    copy.CopyFrom(*child);
    EXPECT_EQ(&player, copy.m_vTargets.At(0));
    EXPECT_EQ(3, player.m_vLinkedBy.Size());

    // The parent goes: the child loses its parent, the player its link to the parent.
    parent.reset();
    EXPECT_EQ(nullptr, child->m_lpParent);
    EXPECT_EQ(2, player.m_vLinkedBy.Size());

    // The player goes after the child retargeted slot 1: the slot keeps its new character.
    auto other = std::make_unique<cCharaObj>();
    // Slot and back link are set by hand, and the player's list still names this slot. When the
    // player goes, it must therefore clear the slot only if the slot still holds the player.
    child->m_vTargets.At(0) = other.get();
    other->m_vLinkedBy.push_back({child.get(), 0});
    g_Players.clear();
    EXPECT_EQ(other.get(), child->m_vTargets.At(0));
    child.reset();
    EXPECT_TRUE(other->m_vLinkedBy.empty());
    copy.m_vTargets.assign(cCharaObj::kTargetCount, nullptr); // it never registered its links
    copy.m_lpParent = nullptr;
}

TEST_F(CharaObjTest, CopiedCharactersRunTheirOwnFlows)
{
    cCharaObj& chara = CharaWithFlows({Flow(0, {Cmd(1, 2), Cmd(1)})});
    chara.m_vFlowInsts.At(0).m_vStates.At(0).m_nRemain = 5;
    cCharaObj copy;
    copy.CopyFrom(chara);
    copy.m_vTargets.assign(cCharaObj::kTargetCount, nullptr);
    ASSERT_EQ(1, copy.m_vFlowInsts.Size());
    // The copy's instances must point into its own definition; pointers into the source would make
    // both characters share commands.
    EXPECT_EQ(&copy.m_Def.m_vFlow.At(0), copy.m_vFlowInsts.At(0).m_lpFlow);
    EXPECT_EQ(&copy.m_Def.m_vFlow.At(0).m_vCmd.At(1), copy.m_vFlowInsts.At(0).m_vStates.At(1).m_lpCmd);
    EXPECT_EQ(5, copy.m_vFlowInsts.At(0).m_vStates.At(0).m_nRemain);
}

// The expected results show three ranges: 0 prefers characters on screen and falls back to those
// off it, 1 takes both alike, and 2 accepts on-screen ones alone. Dying characters do not count.
TEST_F(CharaObjTest, NearestCharacterPrefersTheScreenAndTheEarlierOfTwins)
{
    std::vector<std::unique_ptr<cCharaObj>> owned;
    std::list<cCharaObj*> list;
    auto add = [&](int x, int bOnScreen, int nId) {
        owned.push_back(std::make_unique<cCharaObj>());
        cCharaObj& c = *owned.back();
        c.SetUp(nullptr, 0, 0, 0);
        c.m_nImgW = c.m_nImgH = 32;
        // Half of the 32-dot width is taken off, so x is the centre; 84 + 16 puts the centre at
        // 100 vertically, level with the search point.
        c.m_rcScreen[0] = x - 16;
        c.m_rcScreen[1] = 84;
        c.m_bAppeared = 1;
        c.m_bOnScreen = bOnScreen;
        c.m_Def.m_byCharaId = static_cast<uint8_t>(nId);
        c.m_nNo = static_cast<int>(owned.size());
        list.push_back(&c);
        return &c;
    };
    cCharaObj* lpFar = add(300, 1, 1);
    cCharaObj* offNear = add(110, 0, 1);
    cCharaObj* twinA = add(200, 1, 2);
    cCharaObj* twinB = add(0, 1, 2);
    cCharaFilter filter;
    filter.nRange = 0;
    EXPECT_EQ(twinA, FindNearestChara(100, 100, list, filter)); // 100 each way: the earlier one
    filter.nRange = 1;
    EXPECT_EQ(offNear, FindNearestChara(100, 100, list, filter));
    filter.bIdFilter = 1;
    filter.nId = 1;
    filter.nRange = 0;
    EXPECT_EQ(lpFar, FindNearestChara(100, 100, list, filter));
    lpFar->m_bDying = 1;
    EXPECT_EQ(offNear, FindNearestChara(100, 100, list, filter)); // none on screen passes
    filter.nRange = 2;
    // The one on-screen character of ID 1 is lpFar, which is dying, and range 2 has no fallback.
    EXPECT_EQ(nullptr, FindNearestChara(100, 100, list, filter));
    // Variable filter: variable 3 at least 5.
    filter = cCharaFilter();
    filter.bVarFilter = 1;
    filter.nVarNo = 3;
    filter.nCompare = 2;
    filter.nVarValue = 5;
    twinB->m_vVars.At(3) = 9;
    // twinA is as near and earlier in the list, but its variable 3 is still 0.
    EXPECT_EQ(twinB, FindNearestChara(100, 100, list, filter));
}
} // namespace
