// The stage scene's pools, filled once at the stage's set-up from what the stage holds, so that the
// play makes no heap block each time a list or a container reaches a length it never had before:
// the nodes of shots and swords, of hit effects and of messages, each character's room for the links
// of its shots, for the attackers it is immune to and for the animes its flows ask for, and the
// block character grid, and the draw groups.
#include "game/scenes/StageScene.h"

#include <algorithm>
#include <cstddef>

#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/objects/CharaAnime.h"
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
// The entries of a character's running animes: the list keeps only those its frame choice needs,
// and held up to 3 at once (at 2000 characters fighting, a few hundred characters reached 3, none
// more). Each spare holds the steps of the longest anime its flows' commands name.
constexpr std::size_t kSpareAnimes = 3;
// No reservation exceeds these, whatever the stage holds.
constexpr std::size_t kMaxShots = 2048;
constexpr std::size_t kMaxEffects = 1024;
// The copies of a block layer's group: a block and its mark tile on each of the 21 x 16 cells the
// screen shows.
constexpr std::size_t kBlockLayerCopies = 2 * 21 * 16;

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

// Spare anime entries for the animes the commands of the character's flows name.
void ReserveAnimes(cCharaObj& chara)
{
    std::size_t nAsked = 0;
    std::size_t nSteps = 0;
    int nLongest = -1;
    const cEdChara& def = chara.m_Def;
    for (const cEdFlow& flow : def.m_vFlow) {
        for (const cEdCmd& cmd : flow.m_vCmd) {
            const int nAnime = cmd.m_sAnime;
            if (nAnime <= 0 || nAnime >= g_AnimeSteps.Size())
                continue;
            ++nAsked;
            const std::size_t n = g_AnimeSteps[static_cast<std::size_t>(nAnime)].size();
            if (nLongest < 0 || n > nSteps) {
                nSteps = n;
                nLongest = nAnime;
            }
        }
    }
    const std::size_t nSpares = nAsked > 0 ? kSpareAnimes : 0;
    while (chara.m_lAnimes.size() + chara.m_lSpareAnimes.size() < nSpares)
        chara.m_lSpareAnimes.emplace_back(nLongest, 0, 0, 0, 0);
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
        ReserveAnimes(chara);
    };
    for (const auto& lpPlayer : g_Players)
        reserve(*lpPlayer);
    for (const auto& lpChara : g_Charas) {
        reserve(*lpChara);
        if (lpChara->m_Def.m_bBlock)
            ++nBlockCharas;
    }
    const std::size_t nShotNodes = std::min(kMaxShots, kFiringsInFlight * nShots);
    ReserveShotNodes(nShotNodes);
    std::size_t nEffects = 0;
    if (bEffects) {
        nEffects = std::min(kMaxEffects, kMinEffects + nCharas / kEffectsPerCharas);
        m_EffectSpares.Reserve(nEffects,
                               [nEffectSteps](cEffectInst& e) { e.m_anime.ReuseSingle().reserve(nEffectSteps); });
    }
    // The draw groups of a frame (one open at a time) hold the blocks on screen with their mark
    // tiles, the items, the shots or the hit effects of a layer: room for the largest of them.
    DDReserveDrawGroups(std::max({kBlockLayerCopies, g_Items.size(), nShotNodes, nEffects}));
    g_BlockCharaIndex.Reserve(nBlockCharas);
    while (m_lSpareMessages.size() < kMaxMessages + 1)
        m_lSpareMessages.emplace_back();
}
