/*
 * Turns queued copies and fills into ordered runs and vertices without touching the device. A
 * group keys each copy as it is queued; Prepare then sorts a sorted group by those keys and cuts
 * neighbours with equal settings into batches, so deferred layers must be added before the copies
 * they should move. Records, keys and layers live in the group until Reset. The free functions
 * clip and mirror rectangles, build quad corners and list circle points, and keep no state between
 * calls.
 */
#include "game/display/DrawQueue.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// Stands in for the position in the key lookup when no positioned layer matched, so that all such
// copies of a source share one entry.
constexpr int kNoPos = INT_MIN;

// Clamps one stretched axis: source start s and length l (negative on Direct3D: the interval
// [s + l, s], mirrored) to 0..nSrcMax, scaling the destination length d by the part kept.
bool ClampStretchedAxis(int* s, int* l, int* d, int nSrcMax, bool bDirect3D)
{
    // A negative length counts as mirrored on Direct3D only; on DirectDraw it leaves hi below lo
    // and the copy is refused below.
    const bool bMirrored = bDirect3D && *l < 0;
    int lo = bMirrored ? *s + *l : *s;
    int hi = bMirrored ? *s : *s + *l;
    const int nRequested = bMirrored ? -*l : *l;
    lo = std::max(lo, 0);
    hi = std::min(hi, nSrcMax);
    const int nLen = hi - lo;
    // Also keeps the division below from meeting a zero length.
    if (nLen <= 0 || nRequested <= 0)
        return false;
    *d = static_cast<int>(static_cast<std::int64_t>(nLen) * *d / nRequested);
    *s = bMirrored ? hi : lo;
    *l = bMirrored ? -nLen : nLen;
    // Example: s = -10, l = 40, d = 80 with 100 source pixels keeps 0..30, so d becomes 30 * 80 /
    // 40 = 60.
    return true;
}

// DirectDraw, stretched: cuts the destination interval [p, p + d) at 0 and nDestMax and the source
// by the same proportion (truncated).
void CutStretchedDest(int* p, int* d, int* s, int* l, int nDestMax)
{
    // d divides below, so an empty destination has to leave first.
    if (*d <= 0)
        return;
    // Example: p = -10, d = 40, s = 0, l = 20 cuts 10 destination and 10 * 20 / 40 = 5 source
    // pixels, leaving p = 0, d = 30, s = 5, l = 15.
    if (*p < 0) {
        const int nCut = std::min(-*p, *d);
        const int nSrcCut = static_cast<int>(static_cast<std::int64_t>(nCut) * *l / *d);
        *s += nSrcCut;
        *l -= nSrcCut;
        *d -= nCut;
        *p = 0;
    }
    if (*d > 0 && *p + *d > nDestMax) {
        // The cut is limited to d, so an interval wholly past the edge ends with length 0 and not
        // a negative one; ClipCopyRect then rejects it.
        const int nCut = std::min(*p + *d - nDestMax, *d);
        const int nSrcCut = static_cast<int>(static_cast<std::int64_t>(nCut) * *l / *d);
        *l -= nSrcCut;
        *d -= nCut;
    }
}

bool SameBatch(const cDrawRecord& a, const cDrawRecord& b)
{
    // Rectangles and keys are not compared: copies with different keys still join when they are
    // neighbours and their settings agree.
    return a.lpSrc == b.lpSrc && a.lpDest == b.lpDest && a.dwDiffuse == b.dwDiffuse && a.dwFlags == b.dwFlags &&
           a.dwColorOp == b.dwColorOp && a.dwAlphaOp == b.dwAlphaOp;
}
} // namespace

cDrawGroup::cDrawGroup(int bSort) : m_bActive(1), m_nNextKey(0), m_bSort(bSort)
{
}

void cDrawGroup::Reset(int bSort)
{
    m_bActive = 1;
    m_Records.clear();
    m_nNextKey = 0;
    m_bSort = bSort;
    m_Layers.clear();
    m_KeyOf.clear();
    m_Batches.clear();
}

void cDrawGroup::Reserve(std::size_t nRecords)
{
    m_Records.reserve(nRecords);
    m_KeyOf.reserve(nRecords);
    m_Batches.reserve(nRecords);
}

// Example: with one layer for source B, the copies A, B, A, C get the keys 0, 100001, 0 and 2, so
// the sorted order is A, A, C, B. The layer's offset goes only into a key made here; a source
// keyed before an unpositioned layer was added keeps its old key.
void cDrawGroup::Queue(cDrawRecord record)
{
    int nOffset = 0;
    int bPosMatched = 0;
    for (const DeferredLayer& layer : m_Layers) {
        if (layer.lpSrc != record.lpSrc)
            continue;
        // AddLayer refuses overlapping layers, so at most one of them adds its offset for a given
        // copy.
        if (!layer.bMatchPos) {
            nOffset += layer.nKeyOffset;
        } else if (layer.sx == record.sx && layer.sy == record.sy) {
            nOffset += layer.nKeyOffset;
            bPosMatched = 1;
        }
    }
    record.nIndex = m_Records.Size();
    record.bPosMatched = bPosMatched;
    record.dwReserved = 0;
    if (m_bSort) {
        // A copy of a positioned layer shares keys only with copies of the same position, so the
        // layer moves it whatever was queued before.
        const auto where = std::make_tuple(static_cast<const DDSURFACEDATA*>(record.lpSrc),
                                           bPosMatched ? record.sx : kNoPos, bPosMatched ? record.sy : kNoPos);
        // m_KeyOf stays sorted because a new entry is inserted exactly where this search ended.
        const auto found = std::lower_bound(m_KeyOf.begin(), m_KeyOf.end(), where,
                                            [](const KeyOf& k, const decltype(where)& w) { return k.where < w; });
        if (found != m_KeyOf.end() && found->where == where) {
            record.nKey = found->nKey;
        } else {
            record.nKey = m_nNextKey++ + nOffset;
            m_KeyOf.insert(found, {where, record.nKey});
        }
    } else {
        record.nKey = m_nNextKey++;
    }
    m_Records.push_back(record);
}

bool cDrawGroup::AddLayer(DDSURFACEDATA* lpSrc, int bMatchPos, int sx, int sy)
{
    if (!m_bSort || !lpSrc)
        return false;
    for (const DeferredLayer& layer : m_Layers) {
        if (layer.lpSrc != lpSrc)
            continue;
        // Two layers for one source can coexist only when both name positions and these differ; an
        // unpositioned layer excludes every other one for its source.
        if (!(layer.bMatchPos && bMatchPos) || (layer.sx == sx && layer.sy == sy))
            return false;
    }
    DeferredLayer layer;
    layer.lpSrc = lpSrc;
    layer.bMatchPos = bMatchPos ? 1 : 0;
    layer.sx = bMatchPos ? sx : 0;
    layer.sy = bMatchPos ? sy : 0;
    // The size is read before the append, so the first layer gets 100000 and the second 200000.
    // Layers stay apart only while the group hands out fewer than 100000 keys.
    layer.nKeyOffset = kDeferredKeyStep * (m_Layers.Size() + 1);
    m_Layers.push_back(layer);
    return true;
}

const std::vector<DrawBatch>& cDrawGroup::Prepare()
{
    if (m_bSort)
        SortDrawRecords(m_Records);
    // Must follow the sort, as a batch refers to records by their place in m_Records.
    CutBatches(m_Records, m_Batches);
    return m_Batches;
}

void SortDrawRecords(cVector<cDrawRecord>& records)
{
    std::sort(records.begin(), records.end(), [](const cDrawRecord& a, const cDrawRecord& b) {
        // std::sort is not stable, so the index is what keeps copies with equal keys in queuing
        // order.
        return a.nKey != b.nKey ? a.nKey < b.nKey : a.nIndex < b.nIndex;
    });
}

void CutBatches(const cVector<cDrawRecord>& records, std::vector<DrawBatch>& batches)
{
    batches.clear();
    for (int i = 0; i < records.Size(); ++i) {
        if (!batches.empty()) {
            DrawBatch& last = batches.back();
            // Comparing with the batch's first record is enough, since every later member matched
            // that one.
            if (last.nCount < kMaxBatchQuads && SameBatch(records[static_cast<std::size_t>(last.nFirst)],
                                                          records[static_cast<std::size_t>(i)])) {
                ++last.nCount;
                continue;
            }
        }
        batches.push_back({i, 1});
    }
}

void BuildQuad(QuadVertex* lpOut, int x, int y, int nWidth, int nHeight, int sx, int sy, int sw, int sh, int nTexWidth,
               int nTexHeight, D3DCOLOR dwDiffuse)
{
    // A size of 0 becomes 1 to avoid dividing by zero.
    const float fTexW = nTexWidth > 0 ? static_cast<float>(nTexWidth) : 1.0f;
    const float fTexH = nTexHeight > 0 ? static_cast<float>(nTexHeight) : 1.0f;
    const float l = static_cast<float>(x) - 0.5f;
    const float r = static_cast<float>(x + nWidth) - 0.5f;
    const float t = static_cast<float>(y) - 0.5f;
    const float b = static_cast<float>(y + nHeight) - 0.5f;
    const float ul = static_cast<float>(sx) / fTexW;
    const float ur = static_cast<float>(sx + sw) / fTexW;
    const float vt = static_cast<float>(sy) / fTexH;
    const float vb = static_cast<float>(sy + sh) / fTexH;
    lpOut[0] = {l, t, 0.0f, 1.0f, dwDiffuse, ul, vt};
    lpOut[1] = {l, b, 0.0f, 1.0f, dwDiffuse, ul, vb};
    lpOut[2] = {r, t, 0.0f, 1.0f, dwDiffuse, ur, vt};
    lpOut[3] = {r, b, 0.0f, 1.0f, dwDiffuse, ur, vb};
}

void BuildFillQuad(QuadVertex* lpOut, int x, int y, int nWidth, int nHeight, D3DCOLOR dwColour)
{
    const float l = static_cast<float>(x) - 0.5f;
    const float r = static_cast<float>(x + nWidth) - 0.5f;
    const float t = static_cast<float>(y) - 0.5f;
    const float b = static_cast<float>(y + nHeight) - 0.5f;
    const float fw = static_cast<float>(nWidth);
    const float fh = static_cast<float>(nHeight);
    lpOut[0] = {l, t, 0.0f, 1.0f, dwColour, 0.0f, 0.0f};
    lpOut[1] = {l, b, 0.0f, 1.0f, dwColour, 0.0f, fh};
    lpOut[2] = {r, t, 0.0f, 1.0f, dwColour, fw, 0.0f};
    lpOut[3] = {r, b, 0.0f, 1.0f, dwColour, fw, fh};
}

bool ClipCopyRect(int nDestW, int nDestH, int* x, int* y, int* w, int* h, int nSrcW, int nSrcH, int* sx, int* sy,
                  int* sw, int* sh, bool bDirect3D)
{
    // Negative source sizes pass this test, as they mean a mirrored copy.
    if (*w <= 0 || *h <= 0 || *sw == 0 || *sh == 0)
        return false;
    // Since w and h are positive here, a mirrored copy never takes this branch.
    if (*sw == *w && *sh == *h) {
        // Example: x = -5, sx = 0, w = sw = 20 on large surfaces gives left = 5 and right = 20, so
        // 15 columns are drawn at x = 0.
        int left = std::max(*sx, 0);
        int top = std::max(*sy, 0);
        int right = std::min(*sx + *sw, nSrcW);
        int bottom = std::min(*sy + *sh, nSrcH);
        // A copy hanging over the left (top) edge starts further into the source; in every case
        // it ends at the destination's right (bottom) edge.
        if (*x < 0) {
            left -= *x;
            *x = 0;
        }
        right = std::min(right, left + nDestW - *x);
        if (*y < 0) {
            top -= *y;
            *y = 0;
        }
        bottom = std::min(bottom, top + nDestH - *y);
        *sx = left;
        *sy = top;
        *sw = right - left;
        *sh = bottom - top;
        *w = *sw;
        *h = *sh;
        return *sw > 0 && *sh > 0;
    }
    const bool bMirrorX = *sw < 0;
    const bool bMirrorY = *sh < 0;
    if (!ClampStretchedAxis(sx, sw, w, nSrcW, bDirect3D) || !ClampStretchedAxis(sy, sh, h, nSrcH, bDirect3D))
        return false;
    if (!bDirect3D) {
        CutStretchedDest(x, w, sx, sw, nDestW);
        CutStretchedDest(y, h, sy, sh, nDestH);
    }
    // Scaling truncates and can leave nothing: one source pixel kept of 3, drawn 1 wide, gives 1 *
    // 1 / 3 = 0.
    return *sw != 0 && *sh != 0 && (*sw < 0) == bMirrorX && (*sh < 0) == bMirrorY && *w > 0 && *h > 0;
}

void MirrorRectInCells(int nCellW, int nCellH, int* sx, int* sy, int* sw, int* sh)
{
    // Example with cells of 32: s = 40, l = 10 lies 8 into its cell, so s becomes 40 + 32 - 16 =
    // 56 and l = -10. That covers 46..56, the mirror image of 40..50 within 32..64. The double
    // remainder keeps the offset positive for a negative s.
    auto mirror = [](int nCell, int* s, int* l) {
        if (nCell <= 0)
            return;
        if (*l == nCell) {
            *s += nCell;
            *l = -*l;
        } else if (*l < nCell && *l > 0) {
            *s = *s + nCell - 2 * (((*s % nCell) + nCell) % nCell);
            *l = -*l;
        }
    };
    mirror(nCellW, sx, sw);
    mirror(nCellH, sy, sh);
}

std::vector<DrawBatch> CutFillRuns(const std::vector<FillRecord>& records)
{
    std::vector<DrawBatch> runs;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        // Colour does not split a run because BuildFillQuad puts it into the vertices.
        if (!runs.empty() && runs.back().nCount < kMaxBatchQuads &&
            records[static_cast<std::size_t>(runs.back().nFirst)].lpTarget == records[static_cast<std::size_t>(i)].lpTarget) {
            ++runs.back().nCount;
            continue;
        }
        runs.push_back({i, 1});
    }
    return runs;
}

std::vector<POINT> CirclePoints(int nRadius)
{
    std::vector<POINT> points;
    if (nRadius < 1)
        return points;
    int x = 0;
    int y = nRadius;
    // Integer midpoint method: d decides whether y steps inwards. Radius 3 visits (0, 3), (1, 3)
    // and (2, 2), giving 24 points; points on the axes and diagonals repeat.
    int d = 3 - 2 * nRadius;
    while (x <= y) {
        const POINT step[8] = {{x, y}, {-x, y}, {x, -y}, {-x, -y}, {y, x}, {-y, x}, {y, -x}, {-y, -x}};
        points.insert(points.end(), step, step + 8);
        if (d < 0) {
            d += 4 * x + 6;
        } else {
            d += 4 * (x - y) + 10;
            --y;
        }
        ++x;
    }
    return points;
}
