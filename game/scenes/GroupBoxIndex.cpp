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
bool Placeable(const cCharaBox& box)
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

// Cells are a monotone function of the position, clamped to the grid: a box overlapping the
// question's box shares a point with it, and that point's cell lies in both cell ranges.
int cGroupBoxIndex::CellX(double x) const
{
    const double d = std::floor((x - m_dX0) / m_dCell);
    return d <= 0 ? 0 : d >= m_nCellsX - 1 ? m_nCellsX - 1 : static_cast<int>(d);
}

int cGroupBoxIndex::CellY(double y) const
{
    const double d = std::floor((y - m_dY0) / m_dCell);
    return d <= 0 ? 0 : d >= m_nCellsY - 1 ? m_nCellsY - 1 : static_cast<int>(d);
}

void cGroupBoxIndex::Build(std::list<cCharaObj*>& list)
{
    m_vNodes.clear();
    m_vBoxes.clear();
    m_vWide.clear();
    m_vCentresX.clear();
    m_vCentresY.clear();
    // Room for a list of this length once (it changes little during a stage): every buffer but the
    // cells' members is bounded by the length, and a box no larger than a cell lies in four cells.
    const std::size_t nList = list.size();
    const std::size_t nMaxCells = std::max<std::size_t>(kMinCells, 2 * nList) + 1;
    if (m_vNodes.capacity() < nList) {
        m_vNodes.reserve(nList);
        m_vBoxes.reserve(nList);
        m_vWide.reserve(nList);
        m_vCentresX.reserve(nList);
        m_vCentresY.reserve(nList);
        m_vCellStart.reserve(nMaxCells);
        m_vFill.reserve(nMaxCells);
        m_vCellMembers.reserve(std::max(m_vCellMembers.capacity(), 4 * nList));
    }
    // The nodes first, then the boxes, each asked of the processor a few members ahead: every box
    // lies in a character of its own, mostly out of the cache.
    for (auto it = list.begin(); it != list.end(); ++it)
        m_vNodes.push_back(it);
    constexpr std::size_t kAhead = 4;
    for (std::size_t i = 0; i < m_vNodes.size(); ++i) {
        if (i + kAhead < m_vNodes.size()) {
            const cCharaBox* lpAhead = &((*m_vNodes[i + kAhead])->*m_lpBox);
            __builtin_prefetch(&lpAhead->dLeft);
            __builtin_prefetch(&lpAhead->dBottom);
        }
        const cCharaBox& box = (*m_vNodes[i])->*m_lpBox;
        m_vBoxes.push_back(box);
        if (Placeable(box)) {
            m_vCentresX.push_back((box.dLeft + box.dRight) / 2);
            m_vCentresY.push_back((box.dTop + box.dBottom) / 2);
        }
    }
    const int n = static_cast<int>(m_vNodes.size());
    // The grid covers where most members are (a few far away ones would stretch it): outside it
    // the cells are clamped to its edges, so members there still meet every question they overlap.
    auto extent = [](std::vector<double>& v, double& dLow, double& dHigh) {
        if (v.empty()) {
            dLow = dHigh = 0;
            return;
        }
        const std::size_t nCut = v.size() >= 50 ? v.size() / 50 : 0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(nCut), v.end());
        dLow = v[nCut];
        std::nth_element(v.begin(), v.end() - 1 - static_cast<std::ptrdiff_t>(nCut), v.end());
        dHigh = v[v.size() - 1 - nCut];
    };
    double dMinX, dMaxX, dMinY, dMaxY;
    extent(m_vCentresX, dMinX, dMaxX);
    extent(m_vCentresY, dMinY, dMaxY);
    // About as many cells as members at most: a stage far wider than its crowd gets larger cells.
    m_dX0 = dMinX - kCellDots;
    m_dY0 = dMinY - kCellDots;
    m_dCell = kCellDots;
    const double dMaxCells = std::max(static_cast<double>(kMinCells), 2.0 * n);
    auto cells = [](double dSpan, double dCell) { return std::floor(dSpan / dCell) + 1; };
    const double dSpanX = dMaxX - dMinX + 2 * kCellDots;
    const double dSpanY = dMaxY - dMinY + 2 * kCellDots;
    while (cells(dSpanX, m_dCell) * cells(dSpanY, m_dCell) > dMaxCells)
        m_dCell *= 2;
    m_nCellsX = static_cast<int>(cells(dSpanX, m_dCell));
    m_nCellsY = static_cast<int>(cells(dSpanY, m_dCell));

    // Two rounds over the members: the count per cell, then the members in list order.
    const std::size_t nCells = static_cast<std::size_t>(m_nCellsX) * static_cast<std::size_t>(m_nCellsY);
    m_vCellStart.assign(nCells + 1, 0);
    auto place = [this](const cCharaBox& box, int& x0, int& x1, int& y0, int& y1) {
        if (!Placeable(box))
            return false;
        x0 = CellX(box.dLeft);
        x1 = CellX(box.dRight);
        y0 = CellY(box.dTop);
        y1 = CellY(box.dBottom);
        return x1 - x0 <= kMaxSpan && y1 - y0 <= kMaxSpan;
    };
    for (int i = 0; i < n; ++i) {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        if (!place(m_vBoxes[static_cast<std::size_t>(i)], x0, x1, y0, y1)) {
            m_vWide.push_back(i);
            continue;
        }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ++m_vCellStart[static_cast<std::size_t>(y * m_nCellsX + x) + 1];
    }
    for (std::size_t k = 0; k < nCells; ++k)
        m_vCellStart[k + 1] += m_vCellStart[k];
    // The members may outgrow their room (boxes larger than a cell): the room then doubles, so
    // that a crowd spreading out over the stage does not make a block at every new length.
    const std::size_t nMembers = static_cast<std::size_t>(m_vCellStart[nCells]);
    if (m_vCellMembers.capacity() < nMembers)
        m_vCellMembers.reserve(std::max(nMembers, 2 * m_vCellMembers.capacity()));
    m_vCellMembers.assign(nMembers, 0);
    m_vFill.assign(m_vCellStart.begin(), m_vCellStart.end() - 1);
    std::vector<int>& fill = m_vFill;
    std::size_t nWide = 0;
    for (int i = 0; i < n; ++i) {
        if (nWide < m_vWide.size() && m_vWide[nWide] == i) {
            ++nWide;
            continue;
        }
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        place(m_vBoxes[static_cast<std::size_t>(i)], x0, x1, y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                m_vCellMembers[static_cast<std::size_t>(fill[static_cast<std::size_t>(y * m_nCellsX + x)]++)] = i;
    }
    m_nListVersion = g_nCharaListVersion;
    m_nMoveVersion = g_nCharaMoveVersion;
    m_nSize = list.size();
    m_bBuilt = true;
}

void cGroupBoxIndex::Candidates(double l, double t, double r, double b, std::vector<int>& v) const
{
    v.clear();
    const int n = static_cast<int>(m_vNodes.size());
    if (!(l <= r && t <= b)) {
        // A box that is not a number or is turned inside out: the plain walk, every member.
        v.reserve(m_vNodes.capacity());
        for (int i = 0; i < n; ++i)
            v.push_back(i);
        return;
    }
    const int x0 = CellX(l);
    const int x1 = CellX(r);
    const int y0 = CellY(t);
    const int y1 = CellY(b);
    // Each member comes at most once from the wide list and once from each cell it lies in: the
    // room those lists were given (Build) holds every answer.
    v.reserve(m_vWide.capacity() + m_vCellMembers.capacity());
    v = m_vWide;
    bool bMerge = !v.empty();
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t k = static_cast<std::size_t>(y * m_nCellsX + x);
            const int nFrom = m_vCellStart[k];
            const int nTo = m_vCellStart[k + 1];
            if (nFrom == nTo)
                continue;
            if (!v.empty())
                bMerge = true;
            v.insert(v.end(), m_vCellMembers.begin() + nFrom, m_vCellMembers.begin() + nTo);
        }
    }
    if (bMerge) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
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
