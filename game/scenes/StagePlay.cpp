// The stage scene's frame while a stage is played: the fade-in, the start display, the play state
// with its fixed order (input, the update sub-steps with the characters' moves, block and object
// collisions, deaths and clears), the drawing in layer order, the miss and the fade-out.
//
// A frame runs g_nStepsPerFrame update sub-steps; input, the time count and drawing run once.
#include "game/scenes/StageScene.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/display/Blit.h"
#include "game/display/Display.h"
#include "game/display/DrawHelpers.h"
#include "game/display/Font.h"
#include "game/display/FrameTiming.h"
#include "game/display/Scene.h"
#include "game/objects/CharaDraw.h"
#include "game/objects/ItemObj.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/ShotObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/BlockCharaIndex.h"
#include "game/scenes/PassTimes.h"
#include "game/scenes/Replay.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageStart.h"
#include "game/scenes/StorySave.h"
#include "project/Globals.h"

namespace
{
enum
{
    kStateStart = 1,
    kStatePlay = 2,
    kStateMenu = 3,
    kStateResult = 4,
    kStateChoice = 5,
    kStateKeyWait = 6,
};

constexpr int kSoundPlayerDeath = 8; // "主人公死亡"
constexpr int kSoundEnemyDeath = 9;  // "敵死亡"

constexpr int kAnimeStand = 0;       // "立ち"
constexpr int kAnimeFly = 2;         // "飛行"

constexpr int kBmpWord = 52;         // system picture "Word"
constexpr int kDisplayFrames = 80;   // the start display's captions stay 79 frames
constexpr int kCaptionY = 456;
constexpr int kObjectLayers = 8;    // draw layers of the objects with the stage's "Z座標" option
constexpr int kMaxPlayTime = 599999; // hundredths of a second

// Codes of the moves (cNpcChara::MoveX / MoveY, cPlayerChara::MoveY).
constexpr int kMoveVanishX = 4;
constexpr int kMoveKilled = 7;
constexpr int kMoveVanishY = 8;

// Asks the processor early for the fields a walk over g_Charas tests first in the character at
// `it` (the walks are bound by cache misses on large objects, one character after another). A
// hint only: it reads the list node and nothing of the character.
void PrefetchChara(NpcList::iterator it)
{
    if (it == g_Charas.end())
        return;
    const cNpcChara* lpChara = it->get();
    __builtin_prefetch(&lpChara->m_cStepWalk);
    __builtin_prefetch(&lpChara->m_bDying);
}

// The same for the fields the upkeep at the start of a sub-step reads and writes in every
// character: the life time, the cool-downs, the contact flags and the box at the sub-step's start
// (taken from the box).
void PrefetchUpkeep(NpcList::iterator it)
{
    if (it == g_Charas.end())
        return;
    const cNpcChara* lpChara = it->get();
    __builtin_prefetch(&lpChara->m_nLifeSteps);
    __builtin_prefetch(&lpChara->m_bDying);
    __builtin_prefetch(&lpChara->m_dX);
    __builtin_prefetch(&lpChara->m_nInvincible);
    __builtin_prefetch(&lpChara->m_bHitLeft);
    __builtin_prefetch(&lpChara->m_dPrevBottom);
}

// Sets the scene's walk over g_Charas for its lifetime.
class cWalkScope
{
public:
    cWalkScope(cStageScene& scene, cStageScene::CharaWalk& walk) : m_Scene(scene)
    {
        walk.cur = walk.next = g_Charas.end();
        m_lpPrev = scene.m_lpCharaWalk;
        scene.m_lpCharaWalk = &walk;
    }
    ~cWalkScope() { m_Scene.m_lpCharaWalk = m_lpPrev; }
    cWalkScope(const cWalkScope&) = delete;
    cWalkScope& operator=(const cWalkScope&) = delete;

private:
    cStageScene& m_Scene;
    cStageScene::CharaWalk* m_lpPrev = nullptr;
};

cPlayerChara* PlayerOf()
{
    return g_Players.empty() ? nullptr : g_Players.At(0).get();
}

// The end of a frame's updates.
enum FrameEnd
{
    kGoOn = 0,
    kEnded = 1,
};

// f() timed as the given step of the benchmark's profile.
template <class F>
int TimedStep(ePlayPass nStep, F f)
{
    const cPassTimer timer(nStep);
    return f();
}

bool Squeezed(const cCharaObj& chara)
{
    return (chara.m_bHitLeft && chara.m_bHitRight) || (chara.m_bHitTop && chara.m_bLanded);
}
} // namespace

void cStageScene::FadeIn()
{
    Draw(0, 1, 0, 1);
    StepFadeIn();
}

void cStageScene::StartDisplay()
{
    Draw(0, 1, 0, 1);
    const bool bWords = g_DisplayReady != 0;
    DDSURFACEDATA* lpWord = &g_SystemSurfaces[kBmpWord];
    if (!(g_TestPlay && g_bDirectStart)) {
        if (IsReplayPlaying()) {
            if (++m_nStateFrames < kDisplayFrames) {
                if (bWords)
                    DDBlt(&g_BackBufferSD, 256, 224, 128, 32, lpWord, 0, 32, 1);
                return;
            }
        } else {
            if (g_Stage.m_bShowStageX && ++m_nStateFrames < kDisplayFrames) {
                if (bWords) {
                    DDBlt(&g_BackBufferSD, 256, 224, 128, 32, lpWord, 0, 0, 1);
                    DrawNumber(&g_BackBufferSD, 384, 224, 32, 32, lpWord, 0, 128, 1, g_StorySave.m_nStageNo, 1, 0);
                }
                return;
            }
            if (g_Stage.m_bShowReady && ++m_nStateFrames2 < kDisplayFrames) {
                if (bWords)
                    DDBlt(&g_BackBufferSD, 280, 224, 80, 32, lpWord, 160, 0, 1);
                return;
            }
        }
    }
    if (cPlayerChara* lpPlayer = PlayerOf())
        lpPlayer->m_anime.ChangeAnime(lpPlayer->m_bFlying ? kAnimeFly : kAnimeStand, 1);
    m_nStateFrames = 0;
    m_nState = kStatePlay;
}

void cStageScene::MissingState()
{
    if (m_nMissingReported != m_nState) {
        m_nMissingReported = m_nState;
        ShowError("ステージの状態 %d の画面はこのプログラムにありません！", m_nState);
        PostCloseMainWindow();
    }
}

int cStageScene::CountDownTime(int nDelta)
{
    if (m_bNoTimeLimit)
        return 0;
    if (!FrameSkipCounter(1, 60))
        return 0;
    m_nTimeLeft = std::min(m_nTimeLeft + nDelta, 999);
    if (m_nTimeLeft <= 0) {
        m_nTimeLeft = 0;
        return 1;
    }
    return 0;
}

void cStageScene::CountPlayTime()
{
    if (m_nPlayTime >= kMaxPlayTime)
        return;
    ++m_nPlayFrames;
    m_nPlayTime = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(m_nPlayFrames) * 100 / 60, kMaxPlayTime));
}

void cStageScene::UpdatePlay()
{
    const cPassTimer timer(kPassUpdate);
    const cBlockCharaIndex::cScope blockIndex(g_BlockCharaIndex);
    if (m_bExit) {
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (CheckPauseKey()) {
        m_nPhase = 0;
        m_nState = kStateMenu;
        return;
    }
    if (SaveReplayOnKey())
        return;
    ++m_nMessageFrames;

    cPadState& pad = g_Pads.At(0);
    if (IsReplayPlaying()) {
        // The logged input instead of the pads; at its end the replay starts again.
        pad.m_wDir = 0;
        pad.m_wButtons = 0;
        if (g_Replay.Playback(pad.m_wDir, pad.m_wButtons)) {
            g_StorySave.RestoreStageStart(1);
            SetStage(1, 1);
            m_nState = kStateStart;
            return;
        }
        pad.m_nDirNumber = cPadState::DirectionNumber(pad.m_wDir);
    } else {
        if (pad.m_wButtons == 0)
            m_bButtonLatch = 0;
        if (m_bButtonLatch)
            pad.m_wButtons = 0;
    }
    pad.RecordHistory();
    pad.RecordRuns();
    if (!IsReplayPlaying() && g_SystemData.m_bReplaySave)
        g_Replay.Record(pad.m_wDir, pad.m_wButtons);

    cPlayerChara* lpPlayer = PlayerOf();
    if (!lpPlayer) {
        PostCloseMainWindow();
        return;
    }
    cPlayerChara& player = *lpPlayer;
    auto deathPath = [this, &player]() {
        PlaySystemSound(kSoundPlayerDeath);
        if (player.Defeat() == 1) {
            StageClear();
            m_nState = kStateResult;
        }
        return kEnded;
    };
    auto clearPath = [this]() {
        StageClear();
        m_nState = kStateResult;
        return kEnded;
    };
    auto traced = [&deathPath](const char* lpTrace) {
        WriteErrorLog(lpTrace);
        return deathPath();
    };
    // The result of a pass: 1 the clear path, 2 the player-death path.
    auto passEnds = [&](int r) { return r == 1 ? clearPath() : r == 2 ? deathPath() : kGoOn; };

    CountPlayTime();
    int nEnd = kGoOn;
    if (CountDownTime(-1) && !player.m_bDying)
        nEnd = deathPath();

    if (nEnd == kGoOn) {
        const cPassTimer stepTimer(kStepFlowFlags);
        player.ResetFlowFlags();
        for (std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
            if (!lpChara->m_bDying)
                lpChara->ResetFlowFlags();
        }
    }

    // One computer character's sub-step; kEnded ends the frame. The walk moves past a character
    // that leaves the stage.
    auto stepChara = [&](CharaWalk& walk, bool bBlocks) -> int {
        cNpcChara& chara = **walk.cur;
        {
            const cPassTimer stepTimer(kStepTriggers);
            chara.FireTriggerSimple(kTriggerAlways);
        }
        if (walk.bCurGone)
            return kGoOn;
        if (TimedStep(kStepFlows, [&] { return chara.Move(0); })) {
            if (walk.bCurGone)
                return kGoOn;
            if (chara.m_bRemoved && chara.m_nHp > 0) {
                RemoveChara(*this, walk.cur);
                return kGoOn;
            }
            if (g_SystemData.m_bDeathByStatus) {
                const int r = DefeatOrMiss(chara);
                if (r == 1)
                    return kEnded;
                PlaySystemSound(kSoundEnemyDeath);
                return r != 0 ? kEnded : kGoOn;
            }
            const int r = DefeatOrMiss(chara);
            if (!walk.bCurGone)
                RemoveChara(*this, walk.cur);
            return r != 0 ? kEnded : kGoOn;
        }
        if (m_bPendingDefeat && PlayerDeathPass())
            return kEnded;
        if (walk.bCurGone)
            return kGoOn;
        auto killed = [&]() {
            PlaySystemSound(kSoundEnemyDeath);
            return DefeatOrMiss(chara) != 0 ? kEnded : kGoOn;
        };
        if (chara.m_bRiding) {
            RiderTriggers(chara, g_Charas);
            if (walk.bCurGone)
                return kGoOn;
        }
        if (chara.MoveX() == kMoveVanishX) {
            RemoveChara(*this, walk.cur);
            return kGoOn;
        }
        if (BlockCollideX(chara) == 2)
            return killed();
        chara.ApplyGravity();
        const int nY = chara.MoveY();
        if (nY == kMoveKilled)
            return killed();
        if (nY == kMoveVanishY) {
            RemoveChara(*this, walk.cur);
            return kGoOn;
        }
        if (BlockCollideY(chara) == 2)
            return killed();
        if (!bBlocks) {
            if (RidingPass(chara, g_Charas) == 2)
                return walk.bCurGone ? kGoOn : killed();
            if (walk.bCurGone)
                return kGoOn;
            if (BlockSidesCheck(chara) == 2 || BlockHitsY(chara) == 2)
                return killed();
        }
        chara.DecayPushX();
        chara.DecayPushY();
        return kGoOn;
    };
    auto stepCharas = [&](bool bBlocks) -> int {
        const cPassTimer stepTimer(bBlocks ? kStepBlockCharas : kStepCharas);
        CharaWalk walk;
        cWalkScope scope(*this, walk);
        walk.next = g_Charas.begin();
        // The activated characters of the walk's kind (activation implies appearance; neither
        // changes before the next sub-step's activation, and a character made meanwhile is not
        // activated yet).
        const uint8_t nWalk = bBlocks ? cGameObj::kStepWalkBlocks : cGameObj::kStepWalkCharas;
        while (walk.next != g_Charas.end()) {
            walk.cur = walk.next++;
            walk.bCurGone = false;
            PrefetchChara(walk.next);
            cNpcChara& chara = **walk.cur;
            if (chara.m_cStepWalk != nWalk || chara.m_bDying)
                continue;
            if (stepChara(walk, bBlocks) == kEnded)
                return kEnded;
        }
        return kGoOn;
    };
    auto stepPlayer = [&]() -> int {
        const cPassTimer stepTimer(kStepPlayer);
        player.FireTriggerSimple(kTriggerAlways);
        if (player.Move(0))
            return deathPath();
        if (m_nEndRequest == 1)
            return clearPath();
        if (m_nEndRequest == 2)
            return deathPath();
        if (m_bPendingDefeat && PlayerDeathPass())
            return kEnded;
        if (passEnds(PlayerBlockPass(player)) == kEnded)
            return kEnded;
        if (player.m_bRiding)
            RiderTriggers(player, g_Charas);
        player.MoveX();
        KeepPlayerOnScreenX(player);
        if (BlockCollideX(player) == 2)
            return traced("Dead 1");
        KeepPlayerOnScreenX(player);
        player.ApplyGravity();
        if (player.MoveY() == kMoveKilled)
            return traced("Dead 2");
        if (KeepPlayerOnScreenY(player) == 2)
            return traced("Dead 3");
        if (BlockCollideY(player) == 2)
            return traced("Dead 4");
        if (KeepPlayerOnScreenY(player) == 2)
            return traced("Dead 5");
        if (Squeezed(player) && !player.SqueezeGrace()) {
            player.RestorePrevPos();
            return traced("Dead SP");
        }
        if (RidingPass(player, g_Charas) == 2 && !player.m_bDying)
            return traced("Dead 6");
        if (BlockSidesCheck(player) == 2)
            return traced("Dead 7");
        int bCeiling = 0;
        if (BlockHitsY(player, &bCeiling) == 2)
            return traced(bCeiling ? "Dead 9" : "Dead 8");
        return kGoOn;
    };

    const int nSteps = StepsPerFrame();
    for (int nStep = 1; nStep <= nSteps && nEnd == kGoOn; ++nStep) {
        m_nPlayStep = nStep;
        ++m_nStepCount;
        {
            const cPassTimer stepTimer(kStepActivate);
            ActivateCharas();
        }

        cPassTimer upkeepTimer(kStepUpkeep);
        // One walk: a character whose life time ended (while the player lives) leaves, the others
        // tick their cool-downs, clear their contact flags and keep their box. The upkeep of one
        // character touches its own fields only and a removal the links of others only, so this
        // is what a walk of the removals followed by a walk of the upkeep did.
        const bool bLifeTimes = !player.m_bDying;
        for (auto it = g_Charas.begin(); it != g_Charas.end();) {
            PrefetchUpkeep(std::next(it));
            cNpcChara& chara = **it;
            if (bLifeTimes && !chara.m_bDying && chara.m_nLifeSteps != INT32_MAX && --chara.m_nLifeSteps < 0) {
                it = RemoveChara(*this, it);
                continue;
            }
            chara.TickHitCooldowns();
            chara.ClearContactFlags();
            chara.SavePrevPos();
            ++it;
        }
        if (bLifeTimes) {
            for (auto it = g_Items.begin(); it != g_Items.end();) {
                cItemObj& item = **it;
                if (item.m_nLifeSteps != INT32_MAX && --item.m_nLifeSteps < 0)
                    it = g_Items.Erase(it);
                else
                    ++it;
            }
        }
        player.TickHitCooldowns();
        player.ClearContactFlags();
        player.SavePrevPos();
        player.LatchState();
        upkeepTimer.Stop();

        m_axisX.Step();
        m_axisY.Step();

        if (!player.m_bDying && (nEnd = stepCharas(true)) == kEnded)
            break;
        {
            // From here on block characters move only through the events g_nCharaMoveVersion counts.
            const cBlockCharaIndex::cGridScope blockGrid(g_BlockCharaIndex);
            if (!player.m_bDying && (nEnd = stepPlayer()) == kEnded)
                break;
            if ((nEnd = stepCharas(false)) == kEnded)
                break;
        }
        {
            const cPassTimer stepTimer(kStepShots);
            StepShots(nStep);
        }

        if (nStep == 1 && !player.m_bDying) {
            const struct
            {
                int bOn;
                bool bBlocks;
                int nSection;
            } vanish[] = {{m_bVanishChara, false, cStage::kVanishEnemy},
                          {m_bVanishBlock, true, cStage::kVanishEnemyBlock}};
            for (const auto& v : vanish) {
                if (!v.bOn)
                    continue;
                for (auto it = g_Charas.begin(); it != g_Charas.end();) {
                    cNpcChara& chara = **it;
                    if ((chara.m_Def.m_bBlock != 0) == v.bBlocks && chara.m_bAppeared && !chara.m_bDying &&
                        chara.IsOutsideVanishArea(g_Stage.m_Vanish[v.nSection]))
                        it = RemoveChara(*this, it);
                    else
                        ++it;
                }
            }
            if (m_bVanishItem) {
                for (auto it = g_Items.begin(); it != g_Items.end();) {
                    if ((*it)->IsOutsideVanishArea(g_Stage.m_Vanish[cStage::kVanishItem]))
                        it = g_Items.Erase(it);
                    else
                        ++it;
                }
            }
        }

        if (!player.m_bDying) {
            if ((nEnd = passEnds(TimedStep(kStepPickups, [&] { return TakeBlockItem(player); }))) == kEnded)
                break;
            if ((nEnd = passEnds(TimedStep(kStepContacts, [&] { return CharaCollisions(g_Charas); }))) == kEnded)
                break;
            if (!player.m_bDying &&
                (nEnd = passEnds(TimedStep(kStepPickups, [&] { return ItemPickups(player); }))) == kEnded)
                break;
        }
    }

    if (m_nState == kStatePlay)
        Draw(1, 0, 1, 1);
}

void cStageScene::ResolveMiss()
{
    if (IsReplayPlaying()) {
        g_StorySave.RestoreStageStart(1);
        SetStage(1, 1);
        m_nState = kStateStart;
        return;
    }
    if (!TakeLife(g_StorySave)) {
        m_nState = kStateKeyWait;
        return;
    }
    if (g_StageSnapshot.m_bStatusFromStock)
        g_StorySave.ResetStockOnDeath();
    g_StorySave.RestoreStageStart(0);
    if (g_SceneManager.m_nPlayMode == 0 && g_SystemData.m_bStoryMapAfterDeath) {
        m_nPhase = 0;
        m_nState = kStateChoice;
        return;
    }
    SetStage(1, 0);
    m_nState = kStateStart;
}

void cStageScene::Draw(int bPlay, int bHold, int bStatus, int bNotice)
{
    if (!g_DisplayReady)
        return;
    const cPassTimer timer(kPassDraw);
    DDSURFACEDATA* lpBack = &g_BackBufferSD;
    // While a screen effect runs the frame is drawn into the virtual back buffer, which the effect
    // copies and redraws.
    if (m_scrEffect.m_nEffect != 0)
        DDUseVirBackBuffer(1);
    ScrollBackLayers();
    DrawBackLayers(lpBack, 0);
    if (!bPlay && m_nState == kStateMenu && g_SystemData.m_bHideOnPause) {
        DrawBackLayers(lpBack, 1);
        ScreenFlash(bHold);
        return;
    }
    DrawPictures(lpBack, 0, bHold);
    DrawBlockLayer(lpBack, 0);
    const int bMissEnded = DrawObjectLayers(lpBack, bHold);
    DrawBlockLayer(lpBack, 1);
    DrawBackLayers(lpBack, 1);
    DrawDistanceRanges(lpBack);
    if (g_Players.Size() > 0 && g_Players.At(0))
        g_Players.At(0)->DrawSight(lpBack);
    DrawPictures(lpBack, 1, bHold);
    DDBeginDrawGroup(0);
    for (auto it = m_lEffects.begin(); it != m_lEffects.end();)
        it = it->Draw(lpBack, bHold) == 1 ? m_EffectSpares.Retire(m_lEffects, it) : std::next(it);
    DDEndDrawGroup();
    DrawMessages(lpBack, bHold);
    RunScreenEffect(bHold);
    DrawStatusWindow(lpBack);
    DrawTimeLeft(lpBack, bStatus);
    if (bNotice) {
        const char* lpHelp = StageKeyHelp(g_SystemData, g_bDirectStart, g_TestPlay);
        if (*lpHelp)
            Font16.DrawText(lpBack, 320 - 8 * CountTextChars(lpHelp), kCaptionY, lpHelp);
    }
    AnimateInvincibleColors();
    ScreenFlash(bHold);
    // The miss is resolved after the drawing: it sets the stage up again.
    if (bMissEnded && bPlay && !bHold && m_nState == kStatePlay)
        ResolveMiss();
}

int cStageScene::DrawPlayer(cPlayerChara& player, int bHold)
{
    DDSURFACEDATA* lpBack = &g_BackBufferSD;
    player.UpdateScreenRect();
    if (player.m_bDying)
        return player.DrawDying(lpBack, bHold);
    player.Draw(lpBack, bHold);
    player.DrawHpGauge(lpBack);
    player.DrawSpGauge(lpBack);
    return 0;
}

int cStageScene::DrawChara(cNpcChara& chara, int bHold)
{
    DDSURFACEDATA* lpBack = &g_BackBufferSD;
    chara.UpdateScreenRect();
    if (chara.m_bDying)
        return chara.DrawDying(lpBack, bHold);
    if (!chara.m_bAppeared || !chara.IsOnScreen())
        return 0;
    chara.Draw(lpBack, bHold);
    chara.DrawHpGauge(lpBack);
    chara.DrawSpGauge(lpBack);
    chara.DrawMarker(lpBack);
    return 0;
}

void cStageScene::DrawItems(DDSURFACEDATA* lpSurface, int nLayer, int bHold)
{
    DDBeginDrawGroup(1);
    for (auto& lpItem : g_Items) {
        if (!lpItem || !lpItem->m_bAppeared || (nLayer >= 0 && lpItem->m_Item.m_byZ != nLayer))
            continue;
        if (!lpItem->IsOnScreen())
            continue;
        lpItem->UpdateScreenRect();
        lpItem->Draw(lpSurface, bHold);
    }
    DDEndDrawGroup();
}

int cStageScene::DrawObjectLayers(DDSURFACEDATA* lpSurface, int bHold)
{
    int bMissEnded = 0;
    const int nLayers = g_Stage.m_bZOn ? kObjectLayers : 1;
    for (int nLayer = 0; nLayer < nLayers; ++nLayer) {
        const int nKey = g_Stage.m_bZOn ? nLayer : -1;
        if (g_Players.Size() > 0 && g_Players.At(0)) {
            cPlayerChara& player = *g_Players.At(0);
            if (nKey < 0 || player.m_Def.m_byZ == nKey)
                bMissEnded |= DrawPlayer(player, bHold);
        }
        DrawItems(lpSurface, nKey, bHold);
        // A character whose dying display ended leaves the stage.
        for (auto it = g_Charas.begin(); it != g_Charas.end();) {
            cNpcChara* lpChara = it->get();
            if (lpChara && (nKey < 0 || lpChara->m_Def.m_byZ == nKey) && DrawChara(*lpChara, bHold))
                it = RemoveChara(*this, it);
            else
                ++it;
        }
        DrawShots(lpSurface, nKey, bHold);
    }
    return bMissEnded;
}

void cStageScene::FadeOut()
{
    if (!StepFadeOut(kSceneStage))
        return;
    if (g_bOpeningStage)
        g_SceneManager.m_nCurScene = g_SceneManager.m_nNextScene = kSceneTitle;
    if ((g_SceneManager.m_nTitleCmd == 3 && !g_StorySave.m_bMultiStage) || g_bDirectStart) {
        g_StorySave.m_bMultiStage = 0;
        if (!StartStageFromFile(g_PlayStagePath.c_str(), 0)) {
            // The stage file can no longer be played (its load told why): a direct start ends; a
            // free play, whose file the player chose, goes back to the title.
            if (g_bDirectStart)
                PostCloseMainWindow();
            else
                g_SceneManager.m_nCurScene = g_SceneManager.m_nNextScene = kSceneTitle;
        }
    }
    g_SceneManager.m_nFrameRate = 60;
    m_nState = -1;
}
