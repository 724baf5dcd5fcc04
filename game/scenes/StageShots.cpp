// Shots and swords in the stage scene: the shot passes of the collision pass (shots against
// characters, shots against shots) and their drawing.
#include "game/scenes/StageScene.h"

#include <algorithm>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/display/Blit.h"
#include "game/objects/CharaObj.h"
#include "game/objects/ItemObj.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/GroupBoxIndex.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatNoEffectShot = 17; // shots without any effect, as up to 7.59
constexpr int kTriggerShotHit = 7;     // "ショットに当たった時"
constexpr int kTriggerAttackHit = 20;  // "アタックを当てた時"
constexpr int kInvincibleShotPass = 2; // "ON (ショットがすり抜ける)"
constexpr int kSoundHit = 7;
constexpr int kSoundEnemyDeath = 9;
// Lists shorter than these are walked pair by pair: building an index would cost more.
constexpr std::size_t kIndexedMinShots = 2;
// Both minimums must be met: 2 shots against 8 characters use the index, 2 against 7 do not.
constexpr std::size_t kIndexedMinCharas = 8;

// Bounds included.
bool Overlap(double l1, double t1, double r1, double b1, double l2, double t2, double r2, double b2)
{
    // Boxes that merely touch count as overlapping: 0 to 10 meets 10 to 20.
    return l1 <= r2 && l2 <= r1 && t1 <= b2 && t2 <= b1;
}

// An item alone counts as an effect, even when power and impact are both 0.
bool HasEffect(const cShotObj& s)
{
    return s.m_shot.m_nPower != 0 || s.m_shot.m_byImpact != 0 || s.m_shot.m_byItemSource != 0;
}

// The item a shot gives: source 1 the common palette's list, 2 the stage palette's.
const cEdItem* ShotItem(const cShotObj& s)
{
    const cItemVector& list = s.m_shot.m_byItemSource == 1 ? g_CommonPalette.m_vItem : g_Stage.m_vPalItem;
    // The cast turns a negative index into a large one, -1 into 65535, so the one size test covers
    // both ends.
    const unsigned n = static_cast<uint16_t>(s.m_shot.m_sItemIndex);
    return n < list.size() ? &list[n] : nullptr;
}
} // namespace

// Finds the list node by the object's address, since EraseShotNode needs an iterator and the group
// lists hold plain pointers. A shot that is not in m_lShots is left alone.
void cStageScene::EraseShotObject(cShotObj* lpShot)
{
    for (auto it = m_lShots.begin(); it != m_lShots.end(); ++it) {
        if (&*it == lpShot) {
            EraseShotNode(it);
            return;
        }
    }
}

// Tests the shots of each group against the characters of every other group. A nonzero result
// comes from ResolveDefeat or from an item's effect and ends the pass at once, skipping the
// remaining pairs and the final sweep.
int cStageScene::ShotHitsCharas()
{
    if (!ShotStepOn(m_vShotSteps, g_Stage.m_nShotPrecision, m_nPlayStep))
        return 0;
    const bool bOnScreenOnly = g_Stage.m_bNoDamageOffScreen != 0;
    const bool bNoEffectOld = g_SystemData.Compat(kCompatNoEffectShot) != 0;
    // One shot against one character: 0 to go on, or the pass's result when the stage ends.
    auto handle = [this, bOnScreenOnly, bNoEffectOld](cShotObj& s, cCharaObj& c, bool& bErase) -> int {
        if ((bOnScreenOnly && !c.m_bOnScreen) || !c.m_bAppeared || c.m_bDying ||
            c.m_Def.m_byInvincible == kInvincibleShotPass)
            return 0;
        const cCharaBox& box = c.m_ShotBox;
        // The box test comes first and the lookup among characters already hit second, so that
        // lookup runs only for pairs that overlap.
        if (!Overlap(s.m_rcShotBox[0], s.m_rcShotBox[1], s.m_rcShotBox[2], s.m_rcShotBox[3], box.dLeft, box.dTop,
                     box.dRight, box.dBottom) ||
            s.HasHit(c))
            return 0;
        const bool bEffect = HasEffect(s);
        // Invincibility stops only shots that have an effect; one without any still fires the
        // triggers below.
        if (bEffect && c.IsInvincible())
            return 0;
        c.FireTrigger(kTriggerShotHit, s.m_lpUser, 0);
        if (s.m_lpUser && s.m_bAttack)
            s.m_lpUser->FireTrigger(kTriggerAttackHit, &c, s.m_cAttackFlowId);
        // Under this compatibility setting a shot without an effect ends here: its triggers have
        // fired, but it does no damage and is not used up.
        if (!bEffect && bNoEffectOld)
            return 0;
        // Read before the damage step, so that changes the damage, triggers or defeat make to the
        // character cannot alter the choice of pierce flag below.
        const bool bBlockChara = c.m_Def.m_bBlock != 0;
        if (c.TakeShotDamage(s)) {
            c.FireShotDamageTriggers(s);
            if (c.m_nOperation != 0)
                PlaySystemSound(kSoundEnemyDeath);
            // Results 1 and 2 leave the pass; with another result the shot is still settled below,
            // as after a plain hit.
            const int r = ResolveDefeat(c);
            if (r == 1 || r == 2)
                return r;
        } else {
            c.FireShotDamageTriggers(s);
            PlaySystemSound(kSoundHit);
            if (bEffect)
                c.StartInvincible();
        }
        // A shot that stays records the character, and HasHit skips that pair from then on. A shot
        // to be used up is only marked: the caller erases it after the walk, so it can still hit
        // further characters of the same group in this pass.
        if (!s.m_bShot || (bBlockChara ? s.m_shot.m_bPierceBlockChara : s.m_shot.m_bPierceChara))
            s.AddHit(c);
        else
            bErase = true;
        if (s.m_shot.m_byItemSource != 0) {
            if (const cEdItem* lpDef = ShotItem(s)) {
                // The item's effects go straight to player 0 through a local object built on a
                // copy of the definition; nothing is placed in the stage.
                cEdItem def = *lpDef;
                cItemObj item;
                item.SetUp(0, def, 0);
                item.m_bAppeared = 1;
                const int r = ItemGetEffects(&item, *g_Players.At(0));
                if (r != 0)
                    return r;
            }
        }
        return 0;
    };

    const int nGroups = std::min(m_vShotGroups.Size(), m_vCharaGroups.Size());
    // Static, so the store outlives the call; the index set built on it is made anew for each
    // pass.
    static cGroupBoxStore s_Store;
    cGroupBoxIndexSet indices(s_Store, &cCharaObj::m_ShotBox, nGroups);
    std::vector<int>& picked = indices.Picked();
    for (int i = 0; i < nGroups; ++i) {
        for (int j = 0; j < nGroups; ++j) {
            if (i == j)
                continue;
            std::list<cShotObj*>& shots = m_vShotGroups.At(i);
            std::list<cCharaObj*>& charas = m_vCharaGroups.At(j);
            cGroupBoxIndex& index = indices[j];
            const bool bIndexed =
                g_bGroupPairsBroadPhase && shots.size() >= kIndexedMinShots && charas.size() >= kIndexedMinCharas;
            for (auto itS = shots.begin(); itS != shots.end();) {
                // The iterator moves on before the shot is handled, because erasing the shot would
                // invalidate its own node.
                cShotObj& s = **itS++;
                if (s.m_bErasePending || (bOnScreenOnly && !s.m_bOnScreen))
                    continue;
                bool bErase = false;
                auto itC = charas.begin();
                bool bPlain = !bIndexed;
                if (bIndexed) {
                    // Only the characters whose shot box may overlap the shot's, in list order;
                    // after a hit changed what the index holds, the walk goes on plainly.
                    if (!index.Current(charas))
                        index.Build(charas);
                    // The shot's box is copied because handling a hit may move or resize it; the
                    // copy is what the candidates were picked with.
                    const double q[4] = {s.m_rcShotBox[0], s.m_rcShotBox[1], s.m_rcShotBox[2], s.m_rcShotBox[3]};
                    index.Candidates(q[0], q[1], q[2], q[3], picked);
                    for (int k : picked) {
                        const auto node = index.Node(k);
                        cCharaObj& c = **node;
                        // The next node and the built box are taken before handle runs, since
                        // handle may change the list or the character.
                        const auto next = std::next(node);
                        const cBoxEdges boxC = index.BuiltBox(k);
                        if (const int r = handle(s, c, bErase))
                            return r;
                        // If the list, the character's box or the shot's box changed, the
                        // remaining candidates are stale. The walk then goes on plainly from the
                        // next character, so those already passed are not handled twice.
                        if (!index.Current(charas) || !SameBoxEdges(c.m_ShotBox, boxC) || s.m_rcShotBox[0] != q[0] ||
                            s.m_rcShotBox[1] != q[1] || s.m_rcShotBox[2] != q[2] || s.m_rcShotBox[3] != q[3]) {
                            indices.InvalidateAll();
                            itC = next;
                            bPlain = true;
                            break;
                        }
                    }
                }
                while (bPlain && itC != charas.end()) {
                    cCharaObj& c = **itC++;
                    if (const int r = handle(s, c, bErase))
                        return r;
                }
                // A shot already marked as pending is left to the sweep at the end.
                if (bErase && !s.m_bErasePending)
                    EraseShotObject(&s);
            }
        }
    }
    // Removes the shots marked as pending during the pass, now that no group list is being walked.
    for (auto it = m_lShots.begin(); it != m_lShots.end();)
        it = it->m_bErasePending ? EraseShotNode(it) : std::next(it);
    return 0;
}

// Group j starts at i + 1, so a pair of groups is met once and shots of the same group do not
// cancel each other. The boxes are the objects' own bounds, not the m_rcShotBox used against
// characters.
void cStageScene::ShotHitsShots()
{
    const int nGroups = m_vShotGroups.Size();
    auto box = [](const cShotObj& s, double& l, double& t, double& r, double& b) {
        l = s.m_dX;
        t = s.m_dY;
        r = s.m_dRight;
        b = s.m_dBottom;
    };
    for (int i = 0; i < nGroups; ++i) {
        for (int j = i + 1; j < nGroups; ++j) {
            std::list<cShotObj*>& listA = m_vShotGroups.At(i);
            std::list<cShotObj*>& listB = m_vShotGroups.At(j);
            for (auto itA = listA.begin(); itA != listA.end();) {
                cShotObj& a = **itA++;
                // Shot a is erased only after the walk through listB, so it can still take out
                // several shots; b goes at once, its iterator having moved on already.
                bool bEraseA = false;
                for (auto itB = listB.begin(); itB != listB.end();) {
                    cShotObj& b = **itB++;
                    const bool bA = a.m_shot.m_bVanishOnShot != 0;
                    const bool bB = b.m_shot.m_bVanishOnShot != 0;
                    if (!bA && !bB)
                        continue;
                    double l1, t1, r1, b1, l2, t2, r2, b2;
                    box(a, l1, t1, r1, b1);
                    box(b, l2, t2, r2, b2);
                    if (!Overlap(l1, t1, r1, b1, l2, t2, r2, b2))
                        continue;
                    bool bEraseB = false;
                    if (bA && bB) {
                        // When both can vanish, the lower value loses: 3 against 5 removes a and
                        // keeps b, and equal values remove both.
                        const int va = a.m_shot.m_byVanishValue;
                        const int vb = b.m_shot.m_byVanishValue;
                        bEraseA = bEraseA || va <= vb;
                        bEraseB = vb <= va;
                    } else {
                        bEraseA = bEraseA || bA;
                        bEraseB = bB;
                    }
                    if (bEraseB)
                        EraseShotObject(&b);
                }
                if (bEraseA)
                    EraseShotObject(&a);
            }
        }
    }
}

void cStageScene::DrawShots(DDSURFACEDATA* lpSurface, int nLayer, int bHold)
{
    // The loop has no early return, so the draw group opened here is closed again. A negative
    // nLayer draws the shots of every layer.
    DDBeginDrawGroup(1);
    for (cShotObj& shot : m_lShots) {
        if (nLayer >= 0 && shot.m_shot.m_byZ != nLayer)
            continue;
        if (!shot.IsOnScreen())
            continue;
        shot.UpdateScreenRect();
        shot.Draw(lpSurface, bHold);
    }
    DDEndDrawGroup();
}
