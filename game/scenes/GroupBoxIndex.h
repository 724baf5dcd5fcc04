#pragma once
// The broad phase of the collision pass between groups: for one group list of characters and one
// of their boxes (contact or shot box), which members may overlap a given box. The pass walks
// each pair of group lists member by member in list order; with an index it visits, for each
// member of the first list, only the members of the second whose box may overlap, still in list
// order, so the same pairs are handled in the same order while a crowded stage no longer costs
// the product of the two lists.
//
// The index holds the members and their boxes as they were when it was built. The pass keeps it
// only while that stays true: it is built again when g_Charas changed, when an event that may
// move other characters happened (g_nCharaMoveVersion, game/app/GameGlobals.h), when the list's
// length changed, or when the pass saw a box of a pair it handled change (Invalidate).
#include <cstdint>
#include <list>
#include <vector>

#include "game/objects/CharaObj.h"

// The edges of a box in stage dots (bounds included), as a cCharaBox had them.
struct cBoxEdges
{
    double dLeft, dTop, dRight, dBottom;
};

class cGroupBoxIndex
{
public:
    typedef cCharaBox cCharaObj::*BoxMember;

    explicit cGroupBoxIndex(BoxMember lpBox) : m_lpBox(lpBox) {}

    // True when the index was built from the list as it is now (as far as the counters tell).
    bool Current(const std::list<cCharaObj*>& list) const;
    void Build(std::list<cCharaObj*>& list);
    void Invalidate() { m_bBuilt = false; }
    BoxMember Box() const { return m_lpBox; }

    // Sets v to the positions in the list, ascending, of the members whose box as built may
    // overlap (l, t, r, b) with the bounds included; every member whose box overlaps it is among
    // them.
    void Candidates(double l, double t, double r, double b, std::vector<int>& v) const;

    std::list<cCharaObj*>::iterator Node(int i) const { return m_vNodes[static_cast<std::size_t>(i)]; }
    // The edges of member i's box as built.
    const cBoxEdges& BuiltBox(int i) const { return m_vBoxes[static_cast<std::size_t>(i)]; }

private:
    void BuildGrid();
    int CellX(double x) const;
    int CellY(double y) const;

    BoxMember m_lpBox;
    bool m_bBuilt = false;
    uint32_t m_nListVersion = 0;
    uint32_t m_nMoveVersion = 0;
    std::size_t m_nSize = 0;
    std::vector<std::list<cCharaObj*>::iterator> m_vNodes;
    std::vector<cBoxEdges> m_vBoxes;
    // The grid: m_nCellsX x m_nCellsY cells of m_dCell dots from (m_dX0, m_dY0); cell k holds
    // m_vCellMembers[m_vCellStart[k] .. m_vCellStart[k + 1]), ascending, the members whose box's
    // top-left corner lies in it; their boxes are at most m_dReachX x m_dReachY dots. Members whose
    // box is not a number or spans many cells are in m_vWide.
    double m_dX0 = 0;
    double m_dY0 = 0;
    double m_dCell = 64;
    double m_dPerCell = 1.0 / 64;
    double m_dReachX = 0;
    double m_dReachY = 0;
    int m_nCellsX = 0;
    int m_nCellsY = 0;
    std::vector<int> m_vCellStart;
    std::vector<int> m_vCellMembers;
    std::vector<int> m_vWide;
    std::vector<double> m_vCornersX; // work space of BuildGrid
    std::vector<double> m_vCornersY;
    std::vector<int> m_vCells; // the cell of each member, -1 for a wide one
    std::vector<int> m_vFill;
};

// The buffers of the indices of one kind of pass, kept from pass to pass so that building them
// again allocates nothing once they have grown.
struct cGroupBoxStore
{
    std::vector<cGroupBoxIndex> vIndices;
    std::vector<int> vPicked;
    bool bBusy = false;
};

// The indices of one pass, one per group list, every one invalid at the start (the characters
// moved since the last pass), on the store's buffers; a pass begun while another one holds the
// store (from a trigger's flow) gets buffers of its own.
class cGroupBoxIndexSet
{
public:
    cGroupBoxIndexSet(cGroupBoxStore& store, cGroupBoxIndex::BoxMember lpBox, int nCount);
    ~cGroupBoxIndexSet();
    cGroupBoxIndexSet(const cGroupBoxIndexSet&) = delete;
    cGroupBoxIndexSet& operator=(const cGroupBoxIndexSet&) = delete;

    cGroupBoxIndex& operator[](int i) { return m_lpStore->vIndices[static_cast<std::size_t>(i)]; }
    void InvalidateAll();
    // Work space for the candidates of one question.
    std::vector<int>& Picked() { return m_lpStore->vPicked; }

private:
    cGroupBoxStore* m_lpStore;
    cGroupBoxStore m_Own;
};

// True when two boxes overlap, bounds included.
inline bool CharaBoxesOverlap(const cCharaBox& a, const cCharaBox& b)
{
    return a.dLeft <= b.dRight && b.dLeft <= a.dRight && a.dTop <= b.dBottom && b.dTop <= a.dBottom;
}

// True when the box has the same edges as when it was taken.
inline bool SameBoxEdges(const cCharaBox& a, const cCharaBox& b)
{
    return a.dLeft == b.dLeft && a.dTop == b.dTop && a.dRight == b.dRight && a.dBottom == b.dBottom;
}

inline bool SameBoxEdges(const cCharaBox& a, const cBoxEdges& b)
{
    return a.dLeft == b.dLeft && a.dTop == b.dTop && a.dRight == b.dRight && a.dBottom == b.dBottom;
}

// On (the default), the collision pass between groups takes its pairs through cGroupBoxIndex when
// a list is long enough; off, it walks every pair. Tests compare the two.
extern bool g_bGroupPairsBroadPhase;
