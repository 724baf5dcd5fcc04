#include "game/scenes/GroupBoxIndex.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameGlobals.h"

bool g_bGroupPairsBroadPhase = true;

namespace
{
constexpr double kCellDots = 64;
constexpr std::size_t kMinCells = 64; // the grid's cells may always reach this many
constexpr int kMaxSpan = 8; // cells a box may span on one axis before it counts as wide
constexpr double kFar = 1e9; // dots: a box reaching further counts as wide

// Boxes of numbers within reach go into the grid; the others are wide.
bool Placeable(const cBoxEdges& box)
{
    return std::fabs(box.dLeft) <= kFar && std::fabs(box.dRight) <= kFar && std::fabs(box.dTop) <= kFar &&
           std::fabs(box.dBottom) <= kFar && box.dLeft <= box.dRight && box.dTop <= box.dBottom;
}
} // namespace

bool cGroupBoxIndex::Current(const std::list<cCharaObj*>& list) const
{
    return m_bBuilt && m_nListVersion == g_nCharaListVersion && m_nMoveVersion == g_nCharaMoveVersion &&
           m_nSize == list.size();
}

// Cells are a monotone function of the position, clamped to the grid. The cell's size is a power
// of two, so the product with its reciprocal is the exact quotient, and inside the grid the
// truncation is the floor.
int cGroupBoxIndex::CellX(double x) const
{
    const double d = (x - m_dX0) * m_dPerCell;
    return d <= 0 ? 0 : d >= m_nCellsX - 1 ? m_nCellsX - 1 : static_cast<int>(d);
}

int cGroupBoxIndex::CellY(double y) const
{
    const double d = (y - m_dY0) * m_dPerCell;
    return d <= 0 ? 0 : d >= m_nCellsY - 1 ? m_nCellsY - 1 : static_cast<int>(d);
}

void cGroupBoxIndex::Build(std::list<cCharaObj*>& list)
{
    m_vNodes.clear();
    m_vBoxes.clear();
    // Room for a list of this length once (it changes little during a stage): every buffer is
    // bounded by the length, and the grid has about as many cells as members.
    const std::size_t nList = list.size();
    const std::size_t nMaxCells = std::max<std::size_t>(kMinCells, 2 * nList) + 1;
    if (m_vNodes.capacity() < nList) {
        m_vNodes.reserve(nList);
        m_vBoxes.reserve(nList);
        m_vWide.reserve(nList);
        m_vCornersX.reserve(nList);
        m_vCornersY.reserve(nList);
        m_vCells.reserve(nList);
        m_vCellStart.reserve(nMaxCells);
        m_vFill.reserve(nMaxCells);
        m_vCellMembers.reserve(nList);
    }
    // The nodes first, asking the processor for every member's box on the way: the walk is a chain
    // of loads from node to node, and the boxes, each in a character of its own and mostly out of
    // the cache, arrive meanwhile.
    for (auto it = list.begin(); it != list.end(); ++it) {
        const cCharaBox* lpBox = &((*it)->*m_lpBox);
        __builtin_prefetch(&lpBox->dLeft);
        __builtin_prefetch(&lpBox->dBottom);
        m_vNodes.push_back(it);
    }
    for (const auto& node : m_vNodes) {
        const cCharaBox& box = (*node)->*m_lpBox;
        m_vBoxes.push_back({box.dLeft, box.dTop, box.dRight, box.dBottom});
    }
    BuildGrid();
    m_nListVersion = g_nCharaListVersion;
    m_nMoveVersion = g_nCharaMoveVersion;
    m_nSize = list.size();
    m_bBuilt = true;
}

// Every member of the grid lies in the one cell of its box's top-left corner; a question looks
// as far up and left of its own box as the grid's largest box reaches.
void cGroupBoxIndex::BuildGrid()
{
    m_vWide.clear();
    m_vCornersX.clear();
    m_vCornersY.clear();
    m_vCells.clear();
    // The bounds of the corners of the boxes that go into the grid.
    double dMinX = kFar, dMaxX = -kFar, dMinY = kFar, dMaxY = -kFar;
    bool bAny = false;
    for (const cBoxEdges& box : m_vBoxes) {
        if (!Placeable(box))
            continue;
        dMinX = std::min(dMinX, box.dLeft);
        dMaxX = std::max(dMaxX, box.dLeft);
        dMinY = std::min(dMinY, box.dTop);
        dMaxY = std::max(dMaxY, box.dTop);
        bAny = true;
    }
    if (!bAny)
        dMinX = dMaxX = dMinY = dMaxY = 0;
    const int n = static_cast<int>(m_vNodes.size());
    auto cells = [](double dSpan, double dCell) { return std::floor(dSpan / dCell) + 1; };
    const double dMaxCells = std::max(static_cast<double>(kMinCells), 2.0 * n);
    // The grid covers every member when cells of the base size are enough for that; otherwise it
    // covers where most members are (a few far away ones would stretch it): outside it the cells
    // are clamped to its edges, so members there still meet every question they overlap.
    if (cells(dMaxX - dMinX + 2 * kCellDots, kCellDots) * cells(dMaxY - dMinY + 2 * kCellDots, kCellDots) >
        dMaxCells) {
        for (const cBoxEdges& box : m_vBoxes) {
            if (Placeable(box)) {
                m_vCornersX.push_back(box.dLeft);
                m_vCornersY.push_back(box.dTop);
            }
        }
        auto extent = [](std::vector<double>& v, double& dLow, double& dHigh) {
            const std::size_t nCut = v.size() >= 50 ? v.size() / 50 : 0;
            std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(nCut), v.end());
            dLow = v[nCut];
            std::nth_element(v.begin(), v.end() - 1 - static_cast<std::ptrdiff_t>(nCut), v.end());
            dHigh = v[v.size() - 1 - nCut];
        };
        extent(m_vCornersX, dMinX, dMaxX);
        extent(m_vCornersY, dMinY, dMaxY);
    }
    // About as many cells as members at most: a stage far wider than its crowd gets larger cells.
    m_dX0 = dMinX - kCellDots;
    m_dY0 = dMinY - kCellDots;
    m_dCell = kCellDots;
    const double dSpanX = dMaxX - dMinX + 2 * kCellDots;
    const double dSpanY = dMaxY - dMinY + 2 * kCellDots;
    while (cells(dSpanX, m_dCell) * cells(dSpanY, m_dCell) > dMaxCells)
        m_dCell *= 2;
    m_dPerCell = 1 / m_dCell;
    m_nCellsX = static_cast<int>(cells(dSpanX, m_dCell));
    m_nCellsY = static_cast<int>(cells(dSpanY, m_dCell));

    // Two rounds over the members: the cell of each and the count per cell, then the members in
    // list order. Boxes larger than kMaxSpan cells on an axis are wide. The reach is the largest width and height in the grid and one dot more, so that
    // the rounding of a question's edge minus the reach never passes a corner it must meet.
    const std::size_t nCells = static_cast<std::size_t>(m_nCellsX) * static_cast<std::size_t>(m_nCellsY);
    m_vCellStart.assign(nCells + 1, 0);
    m_dReachX = 0;
    m_dReachY = 0;
    const double dMaxSize = kMaxSpan * m_dCell;
    for (int i = 0; i < n; ++i) {
        const cBoxEdges& box = m_vBoxes[static_cast<std::size_t>(i)];
        int nCell = -1;
        if (Placeable(box) && box.dRight - box.dLeft <= dMaxSize && box.dBottom - box.dTop <= dMaxSize) {
            nCell = CellY(box.dTop) * m_nCellsX + CellX(box.dLeft);
            m_dReachX = std::max(m_dReachX, box.dRight - box.dLeft);
            m_dReachY = std::max(m_dReachY, box.dBottom - box.dTop);
            ++m_vCellStart[static_cast<std::size_t>(nCell) + 1];
        }
        if (nCell < 0)
            m_vWide.push_back(i);
        m_vCells.push_back(nCell);
    }
    m_dReachX += 1;
    m_dReachY += 1;
    for (std::size_t k = 0; k < nCells; ++k)
        m_vCellStart[k + 1] += m_vCellStart[k];
    m_vCellMembers.resize(static_cast<std::size_t>(m_vCellStart[nCells]));
    m_vFill.assign(m_vCellStart.begin(), m_vCellStart.end() - 1);
    for (int i = 0; i < n; ++i) {
        const int nCell = m_vCells[static_cast<std::size_t>(i)];
        if (nCell >= 0)
            m_vCellMembers[static_cast<std::size_t>(m_vFill[static_cast<std::size_t>(nCell)]++)] = i;
    }
}

void cGroupBoxIndex::Candidates(double l, double t, double r, double b, std::vector<int>& v) const
{
    v.clear();
    const int n = static_cast<int>(m_vNodes.size());
    v.reserve(m_vNodes.capacity());
    if (!(l <= r && t <= b)) {
        // A box that is not a number or is turned inside out: the plain walk, every member.
        for (int i = 0; i < n; ++i)
            v.push_back(i);
        return;
    }
    auto overlaps = [l, t, r, b](const cBoxEdges& box) {
        return (box.dLeft <= r) & (l <= box.dRight) & (box.dTop <= b) & (t <= box.dBottom);
    };
    // Each member comes once, from the wide list or from its cell; only those whose box overlaps
    // are kept.
    for (int i : m_vWide) {
        if (overlaps(m_vBoxes[static_cast<std::size_t>(i)]))
            v.push_back(i);
    }
    const int x0 = CellX(l - m_dReachX);
    const int x1 = CellX(r);
    const int y0 = CellY(t - m_dReachY);
    const int y1 = CellY(b);
    // The cells of a row are adjacent in m_vCellMembers. The answers are few: each goes into its
    // place among the earlier ones.
    for (int y = y0; y <= y1; ++y) {
        const std::size_t nRow = static_cast<std::size_t>(y * m_nCellsX);
        for (int k = m_vCellStart[nRow + static_cast<std::size_t>(x0)],
                 nTo = m_vCellStart[nRow + static_cast<std::size_t>(x1) + 1];
             k < nTo; ++k) {
            const int i = m_vCellMembers[static_cast<std::size_t>(k)];
            if (!overlaps(m_vBoxes[static_cast<std::size_t>(i)]))
                continue;
            v.push_back(i);
            for (std::size_t j = v.size() - 1; j > 0 && v[j - 1] > i; --j)
                std::swap(v[j - 1], v[j]);
        }
    }
}

cGroupBoxIndexSet::cGroupBoxIndexSet(cGroupBoxStore& store, cGroupBoxIndex::BoxMember lpBox, int nCount)
    : m_lpStore(store.bBusy ? &m_Own : &store)
{
    m_lpStore->bBusy = true;
    std::vector<cGroupBoxIndex>& v = m_lpStore->vIndices;
    const std::size_t n = static_cast<std::size_t>(std::max(nCount, 0));
    if (v.size() != n || (n > 0 && v[0].Box() != lpBox))
        v.assign(n, cGroupBoxIndex(lpBox));
    InvalidateAll();
}

cGroupBoxIndexSet::~cGroupBoxIndexSet()
{
    m_lpStore->bBusy = false;
}

void cGroupBoxIndexSet::InvalidateAll()
{
    for (cGroupBoxIndex& index : m_lpStore->vIndices)
        index.Invalidate();
}
