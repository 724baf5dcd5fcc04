// How a stage in play ends: a character whose hit points ran out is defeated, or counts as a miss
// when it is player-controlled; the sweep after commands changed hit points; the stage clear with
// the world totals and extra lives; the pause key; and the effects of an item given to the player.
#include "game/scenes/StageScene.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "common/MainWnd.h"
#include "game/app/GameGlobals.h"
#include "game/objects/ItemObj.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/scenes/PadState.h"
#include "game/scenes/Ranking.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"

namespace
{
constexpr int kSoundMenu = 4;        // "メニュー呼出し"
constexpr int kSoundPlayerDeath = 8; // "主人公死亡"
constexpr int kSoundEnemyDeath = 9;  // "敵死亡"
constexpr int kSoundClear = 14;      // "ステージクリア"
constexpr int kSoundExtraLife = 15;  // "クリア後の1UP"

constexpr int kStateResult = 4;
constexpr int32_t kInfiniteLives = 999999;
constexpr int32_t kMaxLives = 99;
constexpr int kTakeNever = 2;        // take type "取得できない"
} // namespace

NpcList::iterator RemoveChara(cStageScene& scene, NpcList::iterator it)
{
    (*it)->ClearTargetLinks();
    if (cStageScene::CharaWalk* lpWalk = scene.m_lpCharaWalk) {
        if (lpWalk->next == it)
            ++lpWalk->next;
        if (lpWalk->cur == it)
            lpWalk->bCurGone = true;
    }
    return scene.EraseStageObject(g_Charas, it);
}

int cStageScene::ResolveDefeat(cCharaObj& chara)
{
    ++g_nCharaMoveVersion; // a defeat may reach other characters
    if (chara.m_nOperation == 0)
        return 2;
    if (chara.m_bDying)
        return 0;
    return chara.Defeat();
}

int cStageScene::DefeatOrMiss(cCharaObj& chara)
{
    const int r = ResolveDefeat(chara);
    if (r == 1) {
        StageClear();
        m_nState = kStateResult;
    } else if (r == 2) {
        PlaySystemSound(kSoundPlayerDeath);
        if (!g_Players.empty() && g_Players.At(0)->Defeat() == 1) {
            StageClear();
            m_nState = kStateResult;
        }
    }
    return r;
}

int cStageScene::PlayerDeathPass()
{
    if (!g_Players.empty()) {
        cPlayerChara& player = *g_Players.At(0);
        if (player.m_nHp <= 0) {
            PlaySystemSound(kSoundPlayerDeath);
            if (player.Defeat() == 1) {
                StageClear();
                m_nState = kStateResult;
            }
            return 1;
        }
    }
    // The next node is taken before a character is resolved: its defeat may remove others.
    for (auto it = g_Charas.begin(); it != g_Charas.end();) {
        cNpcChara& chara = **it;
        if (chara.m_bRemoved) {
            it = RemoveChara(*this, it);
            continue;
        }
        // A character already dying was resolved when it died.
        if (chara.m_nHp > 0 || chara.m_bDying) {
            ++it;
            continue;
        }
        const int r = DefeatOrMiss(chara);
        // DefeatOrMiss may have removed characters; find this one again.
        it = std::find_if(g_Charas.begin(), g_Charas.end(),
                          [&chara](const std::unique_ptr<cNpcChara>& p) { return p.get() == &chara; });
        if (it == g_Charas.end())
            return r != 0 ? 1 : 0;
        if (g_SystemData.m_bDeathByStatus) {
            if (r == 1) {
                RemoveChara(*this, it);
                return 1;
            }
            PlaySystemSound(kSoundEnemyDeath);
            if (r != 0)
                return 1;
            ++it;
        } else {
            it = RemoveChara(*this, it);
            if (r != 0)
                return 1;
        }
    }
    return 0;
}

void cStageScene::StageClear()
{
    PlaySystemSound(kSoundClear);
    AddClearTotals();
    m_bRegistered = 0;
    m_bRankable = 0;
    m_vRankPos.assign(cStage::kRankItemCount, -1);
    // Outside a direct start the places are taken only at the last stage of a ranked world.
    if (!g_bDirectStart && (!g_SceneManager.m_bRanking || !IsLastStage(m_nNextStage)))
        return;
    const cStorySave& save = g_StorySave;
    m_vRankValue.assign({save.m_nWorldScore, save.m_nSumRestTime, save.m_nSumClearTime, save.m_nSumRestHp,
                         save.m_nSumRestSp});
    if (g_TestPlay)
        return;
    const int nMode = g_SceneManager.m_nPlayMode;
    if (nMode < 0 || nMode >= g_SystemData.m_vRanking.Size())
        return;
    const cVector<uint8_t>& items = g_SystemData.m_vRanking[nMode].m_vItems;
    for (int i = 0; i < cStage::kRankItemCount; ++i) {
        if (i >= items.Size() || !items[i] || i >= g_Stage.m_vRankItem.Size() || !g_Stage.m_vRankItem[i] ||
            i >= static_cast<int>(g_Rankings.m_vRankings.size()))
            continue;
        m_vRankPos[i] = g_Rankings.m_vRankings[static_cast<size_t>(i)].FindInsertPos(m_vRankValue[i]);
        if (m_vRankPos[i] != -1)
            m_bRankable = 1;
    }
}

void cStageScene::AddClearTotals()
{
    cStorySave& save = g_StorySave;
    const int32_t s0 = save.m_nWorldScore;
    // The score and the sums stop at their highest value instead of wrapping below 0 in a long world.
    AddToTotal(save.m_nWorldScore, save.m_nScore);
    if (!m_bNoTimeLimit)
        AddToTotal(save.m_nSumRestTime, m_nTimeLeft);
    AddToTotal(save.m_nSumClearTime, m_nPlayTime);
    if (!g_Players.empty()) {
        AddToTotal(save.m_nSumRestHp, g_Players.At(0)->m_nHp);
        AddToTotal(save.m_nSumRestSp, g_Players.At(0)->m_nSp);
    }
    const int32_t n = g_SystemData.m_nScorePer1Up;
    if (save.m_nLives == kInfiniteLives || !g_SystemData.m_bClear1Up || n == 0)
        return;
    const int32_t k = save.m_nWorldScore / n - s0 / n;
    for (int32_t i = 0; i < k; ++i) {
        save.m_nLives = std::min(save.m_nLives + 1, kMaxLives);
        PlaySystemSound(kSoundExtraLife);
        // The extra life shows over the player while play stands still for 30 frames; the icon
        // counts its frames in the freeze.
        cMessageParams params;
        params.nKind = cMessageObj::kKindExtraLife;
        params.nPosKind = cMessageObj::kPosAbovePlayer;
        params.nAttached = g_Players.empty() ? 0 : g_Players.At(0)->m_nNo;
        params.bFollowScreen = 1;
        params.nDisplayKind = cMessageObj::kShowTimed;
        params.nFrames = 30;
        params.bPause = 1;
        const cMessageObj* lpNotice = &AddMessage(m_lMessages.end(), params);
        RunPause(kPauseClear, 0, 30, 0, true);
        for (auto it = m_lMessages.begin(); it != m_lMessages.end(); ++it) {
            if (&*it == lpNotice) {
                EraseMessage(it);
                break;
            }
        }
        if (m_bExit) {
            PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
            break;
        }
        WaitWhileInactive();
    }
}

int cStageScene::CheckPauseKey()
{
    if (!g_SystemData.m_bSpacePause || !KeyDown(VK_SPACE))
        return 0;
    PlaySystemSound(kSoundMenu);
    m_nSavedState = m_nState;
    m_nSavedPhase = m_nPhase;
    return 1;
}

int cStageScene::ItemGetEffects(cItemObj* lpItem, cPlayerChara& player)
{
    ++g_nCharaMoveVersion; // item commands may reach other characters
    if (!lpItem || lpItem->m_nImage == 0 || lpItem->m_Item.m_byTakeType == kTakeNever || !lpItem->m_bAppeared)
        return 0;
    if (lpItem->m_Item.m_bShowOverHead)
        player.ShowGetMessage(lpItem->m_Item.m_byGraphicKind, static_cast<int16_t>(lpItem->m_nImage),
                              lpItem->m_Item.m_sGraphicFrame);
    PlaySoundEffect(lpItem->m_Item.m_sSound);
    return player.RunItemCommands(lpItem->m_Item.m_vCmd);
}
