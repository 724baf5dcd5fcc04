// What a hit does to a character: invincibility and per-attacker cool-downs, body-hit damage with
// its effect and knock-back, the damage triggers on both sides, and the defeat.
#include "game/objects/CharaObj.h"

#include <algorithm>
#include <cstdint>

#include "game/app/GameGlobals.h"
#include "game/objects/EffectInst.h"
#include "game/objects/ItemObj.h"
#include "game/objects/ShotObj.h"
#include "game/objects/StepValues.h"
#include "game/scenes/StageScene.h"
#include "project/Globals.h"

namespace
{
constexpr int kTriggerDamage = 1;         // "ダメージを受けた時"
constexpr int kTriggerImpact = 2;         // "衝撃を受けた時"
constexpr int kTriggerAttackDamage = 18;  // "アタックでダメージを与えた時"
constexpr int kTriggerAttackImpact = 19;  // "アタックで衝撃を与えた時"
constexpr int64_t kMaxDamage = 999999;
constexpr int64_t kMaxScore = 999999;

// Turns a time in frames into sub-steps. A time of 10 at 4 steps per frame gives 40; a negative
// time gives 0, and a product too large for 32 bits stops at INT32_MAX.
int32_t StepsOf(int nTime)
{
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(nTime) * StepsPerFrame(), 0, INT32_MAX));
}

cEffectInst::cBox BoxOf(const cCharaBox& box)
{
    return {box.dLeft, box.dTop, box.dRight, box.dBottom};
}

// Trigger nTarget on the hit character; an attack of a parent also fires nParent on the parent
// with the attack's flow ID.
void FireHitTrigger(cCharaObj& hit, cCharaObj& attacker, int nTarget, int nParent)
{
    cCharaObj* lpParent = attacker.m_lpParent;
    if (lpParent && attacker.m_bAttack) {
        // The parent, not the attack character, is named as the other party, so flows of the hit
        // character react to whoever launched the attack.
        hit.FireTrigger(nTarget, lpParent, 0);
        lpParent->FireTrigger(nParent, &hit, attacker.m_cAttackFlowId);
    } else {
        hit.FireTrigger(nTarget, &attacker, 0);
    }
}
} // namespace

// Sets the remaining time anew instead of adding to it, so a later hit can also shorten it.
void cCharaObj::StartInvincible()
{
    m_nInvincible = StepsOf(IsPlayerControlled() ? g_Stage.m_nHeroDamagePause : g_Stage.m_nEnemyDamagePause);
}

// Starts two protections: the general one against everyone and an entry for this attacker alone.
// Entries are not merged; with two for one attacker, IsImmuneTo holds until the longer one has run
// out.
void cCharaObj::AddHitCooldown(int nAttacker)
{
    StartInvincible();
    const int nTime = IsPlayerControlled() ? g_Stage.m_nHeroSamePause : g_Stage.m_nEnemySamePause;
    m_lHitCooldowns.push_back({nAttacker, StepsOf(nTime)});
}

// Both kinds of time are counted in sub-steps, so this must run once per sub-step. An entry with 1
// left is removed by the next call.
void cCharaObj::TickHitCooldowns()
{
    m_nInvincible = std::max(m_nInvincible - 1, 0);
    m_lHitCooldowns.erase(std::remove_if(m_lHitCooldowns.begin(), m_lHitCooldowns.end(),
                                         [](cHitCooldown& c) { return --c.nRemain <= 0; }),
                          m_lHitCooldowns.end());
}

bool cCharaObj::IsImmuneTo(int nAttacker) const
{
    if (m_nInvincible > 0)
        return true;
    return std::any_of(m_lHitCooldowns.begin(), m_lHitCooldowns.end(),
                       [nAttacker](const cHitCooldown& c) { return c.nAttacker == nAttacker; });
}

int cCharaObj::TakeHitDamage(cCharaObj& attacker)
{
    // 64 bits: a power near the int32 limit against a negative defence, or the lowest power
    // negated, does not overflow.
    const int64_t p = attacker.m_Def.m_nBodyPower;
    // Defence lowers only a positive power: 30 against a defence of 12 costs 18 hit points,
    // against 40 it costs none. A negative power skips the defence and heals, so -20 gives 20
    // points back.
    const int64_t nDamage = p > 0 ? std::clamp<int64_t>(p - m_Def.m_nDefence, 0, kMaxDamage) : p;
    const int bDead = ChangeHp(static_cast<int>(std::clamp<int64_t>(-nDamage, INT32_MIN, INT32_MAX)), 0, 1);
    const int nEffect = static_cast<uint16_t>(attacker.m_Def.m_sBodyEffect);
    if (nEffect != 0) {
        cStageScene& scene = *g_pStageScene;
        scene.m_EffectSpares.Append(scene.m_lEffects)
            .SetUpHit(nEffect, BoxOf(m_ContactBox), BoxOf(attacker.m_ContactBox), attacker.m_Def.m_byGiant);
    }
    // The push is given even when the hit was fatal. Triggers, cool-downs and the defeat are left
    // to the caller, which learns of the death from the result.
    ImpactFromChara(attacker);
    return bDead;
}

// The tests look at the attacker's power and impact, not at their outcome, so a fully defended hit
// or a healing one fires the damage triggers too.
void cCharaObj::FireDamageTriggers(cCharaObj& attacker)
{
    if (attacker.m_Def.m_nBodyPower != 0)
        FireHitTrigger(*this, attacker, kTriggerDamage, kTriggerAttackDamage);
    if (attacker.m_Def.m_cBodyImpact != 0)
        FireHitTrigger(*this, attacker, kTriggerImpact, kTriggerAttackImpact);
}

// Follows the same steps and damage rule as TakeHitDamage, with the values of the shot and its box
// in place of the attacker's.
int cCharaObj::TakeShotDamage(cShotObj& shot)
{
    const int64_t p = shot.m_shot.m_nPower;
    const int64_t nDamage = p > 0 ? std::clamp<int64_t>(p - m_Def.m_nDefence, 0, kMaxDamage) : p;
    const int bDead = ChangeHp(static_cast<int>(std::clamp<int64_t>(-nDamage, INT32_MIN, INT32_MAX)), 0, 1);
    const int nEffect = static_cast<uint16_t>(shot.m_shot.m_sEffect);
    if (nEffect != 0) {
        const cEffectInst::cBox box = {shot.m_rcShotBox[0], shot.m_rcShotBox[1], shot.m_rcShotBox[2],
                                       shot.m_rcShotBox[3]};
        cStageScene& scene = *g_pStageScene;
        scene.m_EffectSpares.Append(scene.m_lEffects).SetUpHit(nEffect, BoxOf(m_ShotBox), box, shot.m_shot.m_bySize);
    }
    ImpactFromShot(shot);
    return bDead;
}

void cCharaObj::FireShotDamageTriggers(cShotObj& shot)
{
    cCharaObj* lpUser = shot.m_lpUser;
    auto fire = [&](int nTarget, int nUser) {
        // The trigger fires even when the shot has no user any more, in which case the other party
        // is null. The user's own trigger needs both a user and a shot that is an attack.
        FireTrigger(nTarget, lpUser, 0);
        if (lpUser && shot.m_bAttack)
            lpUser->FireTrigger(nUser, this, shot.m_cAttackFlowId);
    };
    if (shot.m_shot.m_nPower != 0)
        fire(kTriggerDamage, kTriggerAttackDamage);
    if (shot.m_shot.m_byImpact != 0)
        fire(kTriggerImpact, kTriggerAttackImpact);
}

// Returns 1 when the stage is to end, either by request or through the carried item; the links
// then stay and the dying state is not entered. Otherwise it returns 0 with the death effect
// started.
int cCharaObj::Defeat()
{
    FireTriggerSimple(kTriggerDeath);
    Move(1);
    cStorySave& save = g_StorySave;
    // Summed in 64 bits and kept within 0 to 999999: 999990 plus 50 gives 999999.
    save.m_nScore = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(save.m_nScore) + m_Def.m_nScore, 0, kMaxScore));
    int nItem = 0;
    cItemObj* lpItem = GetCarriedItem();
    if (lpItem && lpItem->m_bHeld && !g_Players.empty())
        nItem = g_pStageScene->ItemGetEffects(lpItem, *g_Players.At(0));
    if (g_pStageScene->m_nEndRequest == 1 || nItem == 1)
        return 1;
    // Unlinked before the death effect plays, so that no character or shot keeps aiming at a dying
    // one.
    ClearTargetLinks();
    m_bDying = 1;
    m_Effect.Start(m_Def.m_sDeathEffect, m_Def.m_byDeathEffectExec, 0);
    return 0;
}
