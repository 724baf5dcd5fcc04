/*
 * Carries out the command that fills a target slot: the parameter list is turned into one
 * character filter, a search picks a character or null, and the result goes to SetTargetFromFlow.
 * The search kinds fall into two sorts: the nearest, ID and child searches apply the filter, while
 * the player, self, parent, last child and slot kinds return their character without it. Side
 * lists come from the stage scene, so that scene must exist when those searches run.
 */
#include "game/objects/TargetCommand.h"

#include "game/objects/CharaObj.h"
#include "game/scenes/StageScene.h"
#include "project/Cmd.h"

namespace
{
// What the command looks for (g_TargetSearchNames).
enum
{
    kSearchPlayer = 0,
    kSearchSelf = 1,
    kSearchNearest = 2,
    kSearchById = 3,
    kSearchParent = 4,
    kSearchLastChild = 5,
    kSearchChild = 6,
    // The slot kinds must stay consecutive, because Search subtracts this value to get the slot
    // index: 7 gives 0 and 10 gives 3.
    kSearchSlot1 = 7,
    kSearchSlot4 = 10,
};

// A parameter beyond the end of the list reads as 0, so a short command gets the defaults: no
// exclusions, no filters, one side only.
int Param(const cEdCmd& cmd, int i)
{
    return i < cmd.m_vParams.Size() ? cmd.m_vParams.At(i) : 0;
}

// The side list of group n, or null outside the groups.
const std::list<cCharaObj*>* SideList(int n)
{
    const cVector<std::list<cCharaObj*>>& groups = g_pStageScene->m_vCharaGroups;
    return n >= 0 && n < groups.Size() ? &groups.At(n) : nullptr;
}

cCharaObj* Search(cCharaObj& actor, const cEdCmd& cmd)
{
    const int nSide = Param(cmd, 2);
    const int bAllSides = Param(cmd, 3);
    cCharaFilter filter;
    filter.nRange = Param(cmd, 4);
    filter.bExcludeSelf = Param(cmd, 5);
    filter.bExcludeShotHit = Param(cmd, 6);
    filter.bExcludeShotPass = Param(cmd, 7);
    filter.bExcludeBlock = Param(cmd, 8);
    filter.bIdFilter = Param(cmd, 9);
    filter.nId = Param(cmd, 10);
    filter.bVarFilter = Param(cmd, 11);
    filter.nVarNo = Param(cmd, 12);
    filter.nVarValue = Param(cmd, 13);
    filter.nCompare = Param(cmd, 14);
    filter.nSelfNo = actor.m_nNo;

    const int nWhat = Param(cmd, 1);
    switch (nWhat) {
    case kSearchPlayer:
        return ThePlayer();
    case kSearchSelf:
        return &actor;
    case kSearchNearest: {
        // Ranges other than the three find nothing.
        if (filter.nRange < 0 || filter.nRange > 2)
            return nullptr;
        const double x = actor.ScreenCentreX();
        const double y = actor.ScreenCentreY();
        if (!bAllSides) {
            const std::list<cCharaObj*>* lpList = SideList(nSide);
            return lpList ? FindNearestChara(x, y, *lpList, filter) : nullptr;
        }
        // Each side first yields its own nearest, then the same filter picks among those winners,
        // so the final pass compares at most one character per side.
        std::list<cCharaObj*> winners;
        for (const std::list<cCharaObj*>& side : g_pStageScene->m_vCharaGroups) {
            if (side.empty())
                continue;
            if (cCharaObj* lpWinner = FindNearestChara(x, y, side, filter))
                winners.push_back(lpWinner);
        }
        return FindNearestChara(x, y, winners, filter);
    }
    case kSearchById: {
        if (!bAllSides) {
            const std::list<cCharaObj*>* lpList = SideList(nSide);
            return lpList ? FindCharaById(*lpList, filter) : nullptr;
        }
        // Sides are tried in group order and the first match ends the search, so a match in group
        // 0 wins over one in group 1 whatever their distances.
        for (const std::list<cCharaObj*>& side : g_pStageScene->m_vCharaGroups) {
            if (cCharaObj* lpFound = FindCharaById(side, filter))
                return lpFound;
        }
        return nullptr;
    }
    case kSearchParent:
        return actor.m_lpParent;
    case kSearchLastChild:
        // Walks from the newest link back and stops at the first child link; side and filter
        // parameters have no effect here.
        for (int i = actor.m_vLinkedBy.Size() - 1; i >= 0; --i) {
            if (actor.m_vLinkedBy.At(i).nKind == cCharaObj::kLinkChild)
                return actor.m_vLinkedBy.At(i).lpChara;
        }
        return nullptr;
    case kSearchChild:
        return FindChildChara(actor.m_vLinkedBy, cCharaObj::kLinkChild, nSide, bAllSides, filter);
    default:
        // The size test comes before At: kind 9 means index 2 and needs at least three slots,
        // otherwise the result is null.
        if (nWhat >= kSearchSlot1 && nWhat <= kSearchSlot4 && nWhat - kSearchSlot1 < actor.m_vTargets.Size())
            return actor.m_vTargets.At(nWhat - kSearchSlot1);
        return nullptr;
    }
}
} // namespace

cCharaObj* FindCharaById(const std::list<cCharaObj*>& list, const cCharaFilter& filter)
{
    for (cCharaObj* lpChara : list) {
        if (lpChara && PassesCharaFilter(*lpChara, filter))
            return lpChara;
    }
    return nullptr;
}

cCharaObj* FindChildChara(const cVector<cCharaLink>& vLinks, int nKind, int nSide, int bAllSides,
                          const cCharaFilter& filter)
{
    for (int i = vLinks.Size() - 1; i >= 0; --i) {
        const cCharaLink& link = vLinks.At(i);
        if (link.nKind != nKind || !link.lpChara)
            continue;
        if (!bAllSides && link.lpChara->m_nGroup != nSide)
            continue;
        if (PassesCharaFilter(*link.lpChara, filter))
            return link.lpChara;
    }
    return nullptr;
}

int TargetCommand(cCharaObj& actor, cEdCmd& cmd, int)
{
    const int nNone = Param(cmd, 15);
    // Tested before the search, so another value leaves the slot untouched.
    if (nNone != 0 && nNone != 1)
        return 0;
    cCharaObj* lpFound = Search(actor, cmd);
    SetTargetFromFlow(actor, Param(cmd, 0), lpFound, nNone == 0 ? 1 : 0);
    return 0;
}
