#include "game/scenes/BlockCharaIndex.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameGlobals.h"
#include "game/objects/NpcChara.h"

cBlockCharaIndex g_BlockCharaIndex;
bool g_bRideNearBlocks = true;

namespace
{
constexpr std::int64_t kNoTableSlack = 64; // numbers a table by number may span beyond 4 per character
} // namespace

cBlockCharaIndex::cScope::cScope(cBlockCharaIndex& index) : m_Index(index)
{
    if (m_Index.m_nScopes++ == 0)
        m_Index.m_bBuilt = false;
}

cBlockCharaIndex::cScope::~cScope()
{
    // The lists keep their memory for the next update: building them makes no heap block then.
    if (--m_Index.m_nScopes == 0)
        m_Index.m_bBuilt = false;
}

bool cBlockCharaIndex::Current() const
{
    return m_nScopes > 0 && m_bBuilt && m_nBuiltVersion == g_nCharaListVersion;
}

void cBlockCharaIndex::Build()
{
    // The list is built anew in place unless a walk still holds it.
    if (!m_lpBlocks || m_lpBlocks.use_count() > 1)
        m_lpBlocks = std::make_shared<CharaPtrs>();
    CharaPtrs& blocks = *m_lpBlocks;
    blocks.clear();
    m_vByNo.clear();
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_Def.m_bBlock)
            blocks.push_back(lpChara.get());
        m_vByNo.push_back({lpChara->m_nNo, lpChara.get()});
    }
    // Numbers are handed out in list order, so the list is mostly sorted already; among equal
    // numbers the first in the list comes first.
    auto byNo = [](const NoEntry& a, const NoEntry& b) { return a.nNo < b.nNo; };
    if (!std::is_sorted(m_vByNo.begin(), m_vByNo.end(), byNo))
        std::stable_sort(m_vByNo.begin(), m_vByNo.end(), byNo);
    // Numbers mostly run without gaps: then a table by number answers without a search (the
    // searches missed the cache at every step on a crowded stage).
    m_vNoTable.clear();
    m_nNoTableFirst = 0;
    if (!m_vByNo.empty()) {
        const std::int64_t nSpan =
            static_cast<std::int64_t>(m_vByNo.back().nNo) - static_cast<std::int64_t>(m_vByNo.front().nNo) + 1;
        if (nSpan <= 4 * static_cast<std::int64_t>(m_vByNo.size()) + kNoTableSlack) {
            m_nNoTableFirst = m_vByNo.front().nNo;
            m_vNoTable.assign(static_cast<std::size_t>(nSpan), nullptr);
            for (const NoEntry& e : m_vByNo) {
                const std::int64_t i = static_cast<std::int64_t>(e.nNo) - m_nNoTableFirst;
                cNpcChara*& lpSlot = m_vNoTable[static_cast<std::size_t>(i)];
                if (!lpSlot)
                    lpSlot = e.lpChara;
            }
        }
    }
    m_nBuiltVersion = g_nCharaListVersion;
    m_bBuilt = true;
}

std::shared_ptr<const cBlockCharaIndex::CharaPtrs> cBlockCharaIndex::BlockCharas()
{
    if (Current())
        return m_lpBlocks;
    if (m_nScopes > 0) {
        Build();
        return m_lpBlocks;
    }
    auto lpBlocks = std::make_shared<CharaPtrs>();
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_Def.m_bBlock)
            lpBlocks->push_back(lpChara.get());
    }
    return lpBlocks;
}

cNpcChara* cBlockCharaIndex::FindByNo(int nNo)
{
    if (m_nScopes > 0) {
        if (!Current())
            Build();
        if (!m_vNoTable.empty()) {
            const std::int64_t i = static_cast<std::int64_t>(nNo) - m_nNoTableFirst;
            if (i < 0 || i >= static_cast<std::int64_t>(m_vNoTable.size()))
                return nullptr;
            return m_vNoTable[static_cast<std::size_t>(i)];
        }
        const auto it = std::lower_bound(m_vByNo.begin(), m_vByNo.end(), nNo,
                                         [](const NoEntry& e, int n) { return e.nNo < n; });
        return it == m_vByNo.end() || it->nNo != nNo ? nullptr : it->lpChara;
    }
    for (const std::unique_ptr<cNpcChara>& lpChara : g_Charas) {
        if (lpChara->m_nNo == nNo)
            return lpChara.get();
    }
    return nullptr;
}

namespace
{
constexpr double kColumnDots = 64; // width of a grid column
constexpr int kMaxColumns = 4096;
constexpr int kMaxSpan = 16; // columns a box may span before it counts as wide

bool Overlaps(const cNpcChara& c, double l, double t, double r, double b)
{
    return c.m_dX <= r && l <= c.m_dRight && c.m_dY <= b && t <= c.m_dBottom;
}
} // namespace

cBlockCharaIndex::cGridScope::cGridScope(cBlockCharaIndex& index) : m_Index(index)
{
    if (m_Index.m_nGridScopes++ == 0)
        m_Index.m_bGridBuilt = false;
}

cBlockCharaIndex::cGridScope::~cGridScope()
{
    if (--m_Index.m_nGridScopes == 0) {
        m_Index.m_bGridBuilt = false;
        m_Index.m_lpGridBlocks.reset();
    }
}

bool cBlockCharaIndex::GridCurrent() const
{
    return m_bGridBuilt && m_nGridListVersion == g_nCharaListVersion && m_nGridMoveVersion == g_nCharaMoveVersion;
}

void cBlockCharaIndex::Reserve(std::size_t nBlockCharas)
{
    const std::size_t nMembers = nBlockCharas * (kMaxSpan + 1);
    m_vColumnStart.reserve(kMaxColumns + 1);
    m_vColumnMembers.reserve(nMembers);
    m_vWide.reserve(nBlockCharas);
    m_vGridBoxes.reserve(nBlockCharas);
    m_vPicked.reserve(nBlockCharas + 1);
    m_nReserved = nBlockCharas;
}

void cBlockCharaIndex::BuildGrid()
{
    m_lpGridBlocks = BlockCharas();
    const CharaPtrs& blocks = *m_lpGridBlocks;
    m_dGridX0 = 0;
    bool bFirst = true;
    for (const cNpcChara* lpChara : blocks) {
        if (std::isfinite(lpChara->m_dX) && (bFirst || lpChara->m_dX < m_dGridX0)) {
            m_dGridX0 = lpChara->m_dX;
            bFirst = false;
        }
    }
    m_vWide.clear();
    m_vGridBoxes.clear();
    m_vPicked.resize(blocks.size() + 1);
    for (const cNpcChara* lpChara : blocks)
        m_vGridBoxes.push_back({lpChara->m_dX, lpChara->m_dY, lpChara->m_dRight, lpChara->m_dBottom});
    auto column = [this](double x) {
        const double d = std::floor((x - m_dGridX0) / kColumnDots);
        return d <= 0 ? 0 : d >= kMaxColumns - 1 ? kMaxColumns - 1 : static_cast<int>(d);
    };
    // The columns a box spans, or false when it is wide.
    auto span = [&column](const GridBox& box, int& c0, int& c1) {
        if (!std::isfinite(box.l) || !std::isfinite(box.r) || box.r < box.l)
            return false;
        c0 = column(box.l);
        c1 = column(box.r);
        return c1 - c0 <= kMaxSpan;
    };
    // Three rounds over the block characters: the wide ones and the columns used, the count per
    // column, then the members in list order.
    const int n = static_cast<int>(blocks.size());
    m_nColumns = 0;
    for (int i = 0; i < n; ++i) {
        int c0 = 0, c1 = -1;
        if (span(m_vGridBoxes[static_cast<std::size_t>(i)], c0, c1))
            m_nColumns = std::max(m_nColumns, c1 + 1);
        else
            m_vWide.push_back(i);
    }
    m_vColumnStart.assign(static_cast<std::size_t>(m_nColumns) + 1, 0);
    for (int i = 0; i < n; ++i) {
        int c0 = 0, c1 = -1;
        if (span(m_vGridBoxes[static_cast<std::size_t>(i)], c0, c1))
            for (int k = c0; k <= c1; ++k)
                ++m_vColumnStart[static_cast<std::size_t>(k) + 1];
    }
    for (int k = 0; k < m_nColumns; ++k)
        m_vColumnStart[static_cast<std::size_t>(k) + 1] += m_vColumnStart[static_cast<std::size_t>(k)];
    m_vColumnMembers.resize(static_cast<std::size_t>(m_vColumnStart[static_cast<std::size_t>(m_nColumns)]));
    // Each column's start moves on while it is filled, to where the next column starts; the
    // starts are then moved back one column.
    for (int i = 0; i < n; ++i) {
        const GridBox& box = m_vGridBoxes[static_cast<std::size_t>(i)];
        int c0 = 0, c1 = -1;
        if (span(box, c0, c1))
            for (int k = c0; k <= c1; ++k)
                m_vColumnMembers[static_cast<std::size_t>(m_vColumnStart[static_cast<std::size_t>(k)]++)] = {box, i, c0};
    }
    for (int k = m_nColumns; k > 0; --k)
        m_vColumnStart[static_cast<std::size_t>(k)] = m_vColumnStart[static_cast<std::size_t>(k) - 1];
    m_vColumnStart[0] = 0;
    m_nGridListVersion = g_nCharaListVersion;
    m_nGridMoveVersion = g_nCharaMoveVersion;
    m_bGridBuilt = true;
}

void cBlockCharaIndex::Near(double l, double t, double r, double b, CharaPtrs& v)
{
    v.clear();
    v.reserve(m_nReserved);
    // The columns are a monotone function of x, so a box overlapping [l, r] spans one of the
    // columns of [l, r]; a box placed in no column is wide.
    const bool bGrid = m_nGridScopes > 0 && m_nScopes > 0 && std::isfinite(l) && std::isfinite(r) && l <= r;
    if (!bGrid) {
        const auto lpBlocks = BlockCharas();
        for (cNpcChara* lpChara : *lpBlocks) {
            if (Overlaps(*lpChara, l, t, r, b))
                v.push_back(lpChara);
        }
        return;
    }
    if (!GridCurrent())
        BuildGrid();
    auto column = [this](double x) {
        const double d = std::floor((x - m_dGridX0) / kColumnDots);
        return d <= 0 ? 0 : d >= kMaxColumns - 1 ? kMaxColumns - 1 : static_cast<int>(d);
    };
    const int c0 = column(l);
    const int c1 = std::min(column(r), m_nColumns - 1);
    // The boxes as the grid took them: within its scope they change only through the events it
    // follows, so a block character's box there is the box it has now, without a visit to it.
    // A box spanning several columns is in each of them: it is taken only at the first of them
    // the question spans, so each block character is picked at most once. The members of each
    // column and of the wide list ascend, so the picks need sorting only when they come from
    // several sources. Each member is written to the picks and kept by moving their end, without
    // a branch on the test: which members pass is not predictable.
    int* const lpPicked = m_vPicked.data(); // room for every block character and one member more
    std::size_t nPicked = 0;
    auto overlaps = [l, t, r, b](const GridBox& box) {
        return (box.l <= r) & (l <= box.r) & (box.t <= b) & (t <= box.b);
    };
    for (int i : m_vWide) {
        lpPicked[nPicked] = i;
        nPicked += overlaps(m_vGridBoxes[static_cast<std::size_t>(i)]);
    }
    int nSources = nPicked != 0;
    for (int k = c0; k <= c1; ++k) {
        const std::size_t nFrom = nPicked;
        const ColumnMember* lpMember = m_vColumnMembers.data() + m_vColumnStart[static_cast<std::size_t>(k)];
        const ColumnMember* const lpEnd = m_vColumnMembers.data() + m_vColumnStart[static_cast<std::size_t>(k) + 1];
        const bool bFirst = k == c0;
        for (; lpMember != lpEnd; ++lpMember) {
            lpPicked[nPicked] = lpMember->nIndex;
            nPicked += (bFirst | (lpMember->nFirstColumn == k)) & overlaps(lpMember->box);
        }
        nSources += nPicked != nFrom;
    }
    if (nSources > 1)
        std::sort(lpPicked, lpPicked + nPicked);
    const CharaPtrs& blocks = *m_lpGridBlocks;
    for (std::size_t j = 0; j < nPicked; ++j)
        v.push_back(blocks[static_cast<std::size_t>(lpPicked[j])]);
}
