// Contacts between the objects of the stage in play, once per update sub-step after every object
// moved: characters of different groups ("勢力") touch with their contact boxes (bounds included);
// the touch triggers, the body damage, the damage triggers, the hit sound, the cool-downs and the
// defeats follow in a fixed order. Block characters take no part (the riding code handles them).
#include "game/scenes/StageScene.h"

#include <algorithm>
#include <vector>

#include "game/objects/CharaObj.h"
#include "game/objects/NpcChara.h"
#include "game/scenes/GroupBoxIndex.h"
#include "game/scenes/PassTimes.h"
#include "game/scenes/SceneManager.h"
#include "project/Globals.h"

namespace
{
constexpr int kCompatDamageTriggerOrder = 16; // "ダメージを受けた時" and "衝撃を受けた時" timing, as up to 7.59

constexpr int kTriggerTouch = 4;   // "キャラに当たった時"
constexpr int kTriggerAttack = 20; // "アタックを当てた時"

constexpr int kSoundHit = 7;
constexpr int kSoundEnemyDeath = 9;

// Sets a flag for its lifetime: the pass clears m_bInCollision on every way out.
class cCollisionScope
{
public:
    explicit cCollisionScope(int32_t& bFlag) : m_bFlag(bFlag) { m_bFlag = 1; }
    ~cCollisionScope() { m_bFlag = 0; }
    cCollisionScope(const cCollisionScope&) = delete;
    cCollisionScope& operator=(const cCollisionScope&) = delete;

private:
    int32_t& m_bFlag;
};

bool TakesPart(const cCharaObj& chara)
{
    if (chara.m_Def.m_bBlock || !chara.m_bAppeared || chara.m_bDying)
        return false;
    return !g_Stage.m_bNoDamageOffScreen || chara.m_bOnScreen;
}

// Lists shorter than these are walked pair by pair: building an index would cost more.
constexpr std::size_t kIndexedMinA = 4;
constexpr std::size_t kIndexedMinB = 8;

// Trigger 4 on the touched character; the touch of an attack also fires trigger 20 on its summoner.
void FireTouch(cCharaObj& touched, cCharaObj& other)
{
    if (other.m_lpParent && other.m_bAttack) {
        touched.FireTrigger(kTriggerTouch, other.m_lpParent, 0);
        other.m_lpParent->FireTrigger(kTriggerAttack, &touched, other.m_cAttackFlowId);
    } else {
        touched.FireTrigger(kTriggerTouch, &other, 0);
    }
}

bool HasBodyAttack(const cCharaObj& chara)
{
    return chara.m_Def.m_nBodyPower != 0 || chara.m_Def.m_cBodyImpact != 0;
}
} // namespace

int cStageScene::CharaCollisions(NpcList&)
{
    const cPassTimer timer(kPassCollision);
    cCollisionScope scope(m_bInCollision);
    if (const int r = ShotHitsCharas())
        return r;
    const bool bOldOrder = g_SystemData.Compat(kCompatDamageTriggerOrder) != 0;
    // One pair whose boxes overlap: 0, or the pass's result when the stage ends.
    auto handle = [this, bOldOrder](cCharaObj& a, cCharaObj& b) -> int {
        const bool bHitA = !a.IsImmuneTo(b.m_nNo);
        const bool bHitB = !b.IsImmuneTo(a.m_nNo);
        if (bHitA)
            FireTouch(a, b);
        if (bHitB)
            FireTouch(b, a);

        bool bDamagedA = false;
        bool bDamagedB = false;
        if (bHitA && HasBodyAttack(b)) {
            a.TakeHitDamage(b);
            bDamagedA = true;
            if (bOldOrder)
                a.FireDamageTriggers(b);
        }
        if (bHitB && HasBodyAttack(a)) {
            b.TakeHitDamage(a);
            bDamagedB = true;
            if (bOldOrder)
                b.FireDamageTriggers(a);
        }
        if (!bOldOrder) {
            if (bDamagedA)
                a.FireDamageTriggers(b);
            if (bDamagedB)
                b.FireDamageTriggers(a);
        }
        if (!bDamagedA && !bDamagedB)
            return 0;
        PlaySystemSound(kSoundHit);
        const struct
        {
            bool bDamaged;
            cCharaObj& hit;
            cCharaObj& attacker;
        } sides[] = {{bDamagedA, a, b}, {bDamagedB, b, a}};
        for (const auto& side : sides) {
            if (!side.bDamaged)
                continue;
            if (side.hit.m_nHp <= 0) {
                if (side.hit.m_nOperation != 0)
                    PlaySystemSound(kSoundEnemyDeath);
                const int r = ResolveDefeat(side.hit);
                if (r == 1 || r == 2)
                    return r;
            } else {
                side.hit.AddHitCooldown(side.attacker.m_nNo);
            }
        }
        return 0;
    };

    const int nGroups = m_vCharaGroups.Size();
    // A pair (k, j) after (i, j) builds the index of list j.
    auto laterPairIndexes = [this](int i, int j) {
        for (int k = i + 1; k < j; ++k) {
            if (m_vCharaGroups.At(k).size() >= kIndexedMinA)
                return true;
        }
        return false;
    };
    static cGroupBoxStore s_Store;
    cGroupBoxIndexSet indices(s_Store, &cCharaObj::m_ContactBox, nGroups);
    std::vector<int>& picked = indices.Picked();
    for (int i = 0; i < nGroups; ++i) {
        for (int j = i + 1; j < nGroups; ++j) {
            std::list<cCharaObj*>& listA = m_vCharaGroups.At(i);
            std::list<cCharaObj*>& listB = m_vCharaGroups.At(j);
            cGroupBoxIndex& index = indices[j];
            // A short first list walks the second one plainly, unless the index of the second is
            // there anyway: built by an earlier pair, or about to be built by a later one (the
            // walk over a whole crowded group for the player alone costs as much as the index).
            const bool bIndexed = g_bGroupPairsBroadPhase && listB.size() >= kIndexedMinB && !listA.empty() &&
                                  (listA.size() >= kIndexedMinA || index.Current(listB) || laterPairIndexes(i, j));
            // The next node is taken before a pair is handled, so that a character leaving its
            // list meanwhile does not break the walk.
            for (auto itA = listA.begin(); itA != listA.end();) {
                cCharaObj& a = **itA++;
                auto itB = listB.begin();
                if (bIndexed) {
                    // Only the members of listB whose box may overlap, in list order; nothing of
                    // a pair that does not overlap is looked at, so skipping them changes nothing.
                    // After a handled pair changed what the index holds, the walk goes on plainly
                    // from the next node.
                    if (!TakesPart(a))
                        continue;
                    if (!index.Current(listB))
                        index.Build(listB);
                    const cCharaBox query = a.m_ContactBox;
                    index.Candidates(query.dLeft, query.dTop, query.dRight, query.dBottom, picked);
                    bool bPlain = false;
                    for (int k : picked) {
                        const auto node = index.Node(k);
                        cCharaObj& b = **node;
                        if (!TakesPart(a) || !TakesPart(b) || !CharaBoxesOverlap(a.m_ContactBox, b.m_ContactBox))
                            continue;
                        const auto next = std::next(node);
                        const cBoxEdges boxB = index.BuiltBox(k);
                        if (const int r = handle(a, b))
                            return r;
                        if (!index.Current(listB) || !SameBoxEdges(a.m_ContactBox, query) ||
                            !SameBoxEdges(b.m_ContactBox, boxB)) {
                            indices.InvalidateAll();
                            itB = next;
                            bPlain = true;
                            break;
                        }
                    }
                    if (!bPlain)
                        continue;
                }
                while (itB != listB.end()) {
                    cCharaObj& b = **itB++;
                    if (!TakesPart(a) || !TakesPart(b) || !CharaBoxesOverlap(a.m_ContactBox, b.m_ContactBox))
                        continue;
                    if (const int r = handle(a, b))
                        return r;
                }
            }
        }
    }
    ShotHitsShots();
    return 0;
}
