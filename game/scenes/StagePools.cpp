// The stage scene's pools, filled once at the stage's set-up from what the stage holds, so that the
// play makes no heap block each time a list or a container reaches a length it never had before:
// the nodes of shots and swords, of hit effects, each character's room for the links of its shots
// and for the attackers it is immune to, and the block character grid.
#include "game/scenes/StageScene.h"

#include <algorithm>
#include <cstddef>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/EffectInst.h"
#include "game/objects/Formations.h"
#include "game/objects/NpcChara.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/BlockCharaIndex.h"
#include "project/Chara.h"
#include "project/Cmd.h"
#include "project/Flow.h"
#include "project/Shot.h"

namespace
{
// On a crowded stage most shots hit something soon after they are fired: the shots in flight were
// about one and a half firings of every shooter (at 125 to 2000 characters fighting).
constexpr std::size_t kFiringsInFlight = 2;
// One character's own shots in flight (the links it holds to them): a shooter firing into open
// space had up to eight firings' worth.
constexpr std::size_t kOwnFiringsInFlight = 8;
constexpr std::size_t kMaxOwnLinks = 64;
// A character in a crowd is hit by many neighbours within the pause for the same attacker: the
// attackers it was immune to at once reached 16 at 2000 characters.
constexpr std::size_t kHitCooldowns = 16;
// Hit effects running at once: a quarter of the characters (at 2000 characters fighting, about
// 340 at most), and a few for a small stage.
constexpr std::size_t kEffectsPerCharas = 4;
constexpr std::size_t kMinEffects = 16;
// No reservation exceeds these, whatever the stage holds.
constexpr std::size_t kMaxShots = 2048;
constexpr std::size_t kMaxEffects = 1024;

// The shots and swords of one firing of each of the character's shot and sword commands, summed;
// the longest step list among the effects its body attack and its shots show.
struct cShooter
{
    std::size_t nShots = 0;
    std::size_t nEffectSteps = 0;
    bool bEffects = false;
};

cShooter ShooterOf(const cCharaObj& chara)
{
    cShooter s;
    auto effect = [&s](int nEffect) {
        const int nEntry = static_cast<uint16_t>(nEffect);
        if (nEntry == 0 || nEntry >= g_EffectSteps.Size())
            return;
        s.bEffects = true;
        s.nEffectSteps = std::max(s.nEffectSteps, g_EffectSteps[static_cast<std::size_t>(nEntry)].size());
    };
    const cEdChara& def = chara.m_Def;
    effect(def.m_sBodyEffect);
    for (const cEdFlow& flow : def.m_vFlow) {
        for (const cEdCmd& cmd : flow.m_vCmd) {
            const int n = ShotsPerFiring(cmd);
            if (n <= 0)
                continue;
            s.nShots += static_cast<std::size_t>(n);
            effect(cmd.m_spShot->m_sEffect);
        }
    }
    return s;
}
} // namespace

void cStageScene::ReservePools()
{
    std::size_t nShots = 0;
    std::size_t nEffectSteps = 0;
    bool bEffects = false;
    std::size_t nCharas = 0;
    std::size_t nBlockCharas = 0;
    auto reserve = [&](cCharaObj& chara) {
        const cShooter s = ShooterOf(chara);
        nShots += s.nShots;
        nEffectSteps = std::max(nEffectSteps, s.nEffectSteps);
        bEffects = bEffects || s.bEffects;
        ++nCharas;
        if (s.nShots > 0)
            chara.m_vObjLinks.reserve(std::min(kMaxOwnLinks, kOwnFiringsInFlight * s.nShots));
        chara.m_lHitCooldowns.reserve(kHitCooldowns);
    };
    for (const auto& lpPlayer : g_Players)
        reserve(*lpPlayer);
    for (const auto& lpChara : g_Charas) {
        reserve(*lpChara);
        if (lpChara->m_Def.m_bBlock)
            ++nBlockCharas;
    }
    ReserveShotNodes(std::min(kMaxShots, kFiringsInFlight * nShots));
    if (bEffects) {
        const std::size_t nEffects = std::min(kMaxEffects, kMinEffects + nCharas / kEffectsPerCharas);
        m_EffectSpares.Reserve(nEffects,
                               [nEffectSteps](cEffectInst& e) { e.m_anime.ReuseSingle().reserve(nEffectSteps); });
    }
    g_BlockCharaIndex.Reserve(nBlockCharas);
}
