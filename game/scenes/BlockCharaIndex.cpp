#include "game/scenes/BlockCharaIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>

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
    for (std::vector<int>& column : m_vColumns)
        column.clear();
    m_vWide.clear();
    m_vGridBoxes.clear();
    for (const cNpcChara* lpChara : blocks)
        m_vGridBoxes.push_back({lpChara->m_dX, lpChara->m_dY, lpChara->m_dRight, lpChara->m_dBottom});
    auto column = [this](double x) {
        const double d = std::floor((x - m_dGridX0) / kColumnDots);
        return d <= 0 ? 0 : d >= kMaxColumns - 1 ? kMaxColumns - 1 : static_cast<int>(d);
    };
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
        const cNpcChara& c = *blocks[static_cast<std::size_t>(i)];
        if (!std::isfinite(c.m_dX) || !std::isfinite(c.m_dRight) || c.m_dRight < c.m_dX) {
            m_vWide.push_back(i);
            continue;
        }
        const int c0 = column(c.m_dX);
        const int c1 = column(c.m_dRight);
        if (c1 - c0 > kMaxSpan) {
            m_vWide.push_back(i);
            continue;
        }
        if (static_cast<int>(m_vColumns.size()) <= c1)
            m_vColumns.resize(static_cast<std::size_t>(c1) + 1);
        for (int k = c0; k <= c1; ++k)
            m_vColumns[static_cast<std::size_t>(k)].push_back(i);
    }
    m_nGridListVersion = g_nCharaListVersion;
    m_nGridMoveVersion = g_nCharaMoveVersion;
    m_bGridBuilt = true;
}

void cBlockCharaIndex::Near(double l, double t, double r, double b, CharaPtrs& v)
{
    v.clear();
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
    const int c1 = std::min(column(r), static_cast<int>(m_vColumns.size()) - 1);
    // The boxes as the grid took them: within its scope they change only through the events it
    // follows, so a block character's box there is the box it has now, without a visit to it.
    // The members of each column and of the wide list ascend; a box spanning two columns is in
    // both, so picks from several sources are put in order without repeats.
    m_vPicked.clear();
    auto pick = [this, l, t, r, b](int i) {
        const GridBox& box = m_vGridBoxes[static_cast<std::size_t>(i)];
        if (box.l <= r && l <= box.r && box.t <= b && t <= box.b)
            m_vPicked.push_back(i);
    };
    for (int i : m_vWide)
        pick(i);
    for (int k = c0; k <= c1; ++k) {
        for (int i : m_vColumns[static_cast<std::size_t>(k)])
            pick(i);
    }
    if (std::adjacent_find(m_vPicked.begin(), m_vPicked.end(), std::greater_equal<int>()) != m_vPicked.end()) {
        std::sort(m_vPicked.begin(), m_vPicked.end());
        m_vPicked.erase(std::unique(m_vPicked.begin(), m_vPicked.end()), m_vPicked.end());
    }
    const CharaPtrs& blocks = *m_lpGridBlocks;
    for (int i : m_vPicked)
        v.push_back(blocks[static_cast<std::size_t>(i)]);
}
