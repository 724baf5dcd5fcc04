#include "game/objects/ObjectCommands.h"

#include <list>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/objects/CharaObj.h"
#include "game/objects/FlowInst.h"
#include "game/objects/PlayerChara.h"
#include "game/objects/ShotObj.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"
#include "project/Item.h"

namespace
{
constexpr int kMaxVanishDepth = 1000;

int Param(const cEdCmd& cmd, int i)
{
    return i < cmd.m_vParams.Size() ? cmd.m_vParams[static_cast<std::size_t>(i)] : 0;
}

void VanishChara(cCharaObj& c)
{
    if (c.IsPlayerControlled())
        c.m_nHp = 0;
    else
        c.m_bRemoved = 1;
}

// Shots collected first and removed afterwards: destroying a shot takes its entries out of its
// user's and target's link lists, which may be the list the shots were collected from.
void VanishShots(const std::vector<cShotObj*>& shots)
{
    cStageScene& scene = *g_pStageScene;
    for (cShotObj* lpShot : shots) {
        if (scene.m_bInCollision)
            lpShot->m_bErasePending = 1;
        else
            scene.EraseShotObject(lpShot);
    }
}
} // namespace

void VanishOwnShots(cCharaObj& c)
{
    std::vector<cShotObj*> shots;
    for (const cObjLink& link : c.m_vObjLinks) {
        if (link.nKind == cCharaObj::kLinkChild && link.lpObj)
            shots.push_back(static_cast<cShotObj*>(link.lpObj));
    }
    VanishShots(shots);
}

void VanishChildren(cCharaObj& c, int nDepth, bool bShots)
{
    if (nDepth > kMaxVanishDepth)
        return;
    // By index: vanishing flags characters and erases shots, neither changes this list.
    for (int i = 0; i < c.m_vLinkedBy.Size(); ++i) {
        const cCharaLink link = c.m_vLinkedBy.At(i);
        if (link.nKind != cCharaObj::kLinkChild || !link.lpChara)
            continue;
        cCharaObj& q = *link.lpChara;
        if (bShots)
            VanishOwnShots(q);
        VanishChildren(q, nDepth + 1, bShots);
        VanishChara(q);
        g_pStageScene->m_bPendingDefeat = 1;
    }
}

int VanishCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    cStageScene& scene = *g_pStageScene;
    const int nTarget = Param(cmd, 0);
    const int nSide = Param(cmd, 1);
    const bool bAll = Param(cmd, 2) == 1;
    switch (nTarget) {
    case kVanishCharas: {
        if (nSide < 0 || nSide >= scene.m_vCharaGroups.Size())
            break;
        for (cCharaObj* lpChara : scene.m_vCharaGroups.At(nSide)) {
            if (!lpChara || !(bAll || lpChara->IsOnScreen()))
                continue;
            VanishChara(*lpChara);
            if (lpChara != &actor)
                scene.m_bPendingDefeat = 1;
        }
        break;
    }
    case kVanishShots: {
        if (nSide < 0 || nSide >= scene.m_vShotGroups.Size())
            break;
        std::vector<cShotObj*> shots;
        for (cShotObj* lpShot : scene.m_vShotGroups.At(nSide)) {
            if (lpShot && (bAll || lpShot->IsOnScreen()))
                shots.push_back(lpShot);
        }
        VanishShots(shots);
        break;
    }
    case kVanishChildren:
        VanishChildren(actor, 0, false);
        break;
    case kVanishOwnShots:
        VanishOwnShots(actor);
        break;
    case kVanishChildrenAndShots:
        VanishOwnShots(actor);
        VanishChildren(actor, 0, true);
        break;
    case kVanishChildrenAndTheirShots:
        VanishChildren(actor, 0, true);
        break;
    default:
        break;
    }
    return 0;
}

int ItemGetCommand(cCharaObj&, cEdCmd& cmd, int)
{
    const int nPalette = Param(cmd, 0);
    if (nPalette != 0 && nPalette != 1)
        return 0;
    const cEdItem* lpItem = GetItemPaletteEntry(nPalette + 1, Param(cmd, 1));
    cPlayerChara* lpPlayer = g_Players.empty() ? nullptr : g_Players.At(0).get();
    if (!lpItem || !lpPlayer)
        return 0;
    // Items taking items nest at most kMaxItemNesting deep (an item may take itself).
    static int s_nDepth = 0;
    if (s_nDepth >= kMaxItemNesting)
        return 0;
    // The palette's record stays as loaded: its commands run from a copy.
    cVector<cEdCmd> vCmds = lpItem->m_vCmd;
    ++s_nDepth;
    const int nResult = lpPlayer->RunItemCommands(vCmds);
    --s_nDepth;
    // A request already made in this step (a stage clear) is not taken back by a quiet item.
    if (nResult != 0)
        g_pStageScene->m_nEndRequest = nResult;
    return 0;
}

int GraphicCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    const int nNumber = Param(cmd, 1);
    actor.m_Def.m_byGraphicKind = static_cast<uint8_t>(Param(cmd, 0));
    actor.m_Def.m_sGraphicNo = static_cast<int16_t>(nNumber);
    actor.m_nImage = static_cast<int16_t>(nNumber);
    actor.m_Def.m_sGraphicShift = static_cast<int16_t>(Param(cmd, 2));
    return 0;
}

int AnimeSetCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    actor.SetAnimeSet(static_cast<int16_t>(Param(cmd, 0)), 0);
    return 0;
}

int AnimeCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    const int nAnime = Param(cmd, 0);
    if (Param(cmd, 1)) {
        for (auto it = actor.m_lAnimes.begin(); it != actor.m_lAnimes.end();)
            it = it->m_nAnime == nAnime ? actor.DropAnime(it) : std::next(it);
        return 0;
    }
    // Owned by the running flow's serial: stopping, pausing, resuming or removing that flow acts on it.
    const cFlowInst* lpFlow = g_pStageScene->m_lpCurFlow;
    actor.AddAnime(true, nAnime, 0, 0, lpFlow ? lpFlow->m_nSerial : -1, 0);
    return 0;
}
