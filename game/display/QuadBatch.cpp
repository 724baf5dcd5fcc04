#include "game/display/QuadBatch.h"

#include <algorithm>
#include <vector>

#include "game/display/Display.h"

namespace {
// The indices of a triangle list of quads: 0, 1, 2, 2, 1, 3, then the same 4 further, ... Grown
// to the largest batch drawn so far; kMaxBatchQuads keeps every index within 16 bits.
const WORD* QuadIndices(UINT nQuads)
{
    static std::vector<WORD> s_Indices;
    const std::size_t nWanted = static_cast<std::size_t>(nQuads) * 6;
    for (std::size_t k = s_Indices.size() / 6; s_Indices.size() < nWanted; ++k) {
        const WORD w = static_cast<WORD>(4 * k);
        const WORD quad[6] = {w, static_cast<WORD>(w + 1), static_cast<WORD>(w + 2),
                              static_cast<WORD>(w + 2), static_cast<WORD>(w + 1), static_cast<WORD>(w + 3)};
        s_Indices.insert(s_Indices.end(), quad, quad + 6);
    }
    return s_Indices.data();
}

// The quad FVF, unless it is set already (a set, even of the same value, is work for the device).
void SetQuadFvf()
{
    DWORD dwNow = 0;
    if (FAILED(lpDevice->GetFVF(&dwNow)) || dwNow != kQuadFvf)
        lpDevice->SetFVF(kQuadFvf);
}
} // namespace

bool DrawQuadStrip(const QuadVertex* lpQuad)
{
    if (!lpDevice || !lpQuad)
        return false;
    SetQuadFvf();
    return SUCCEEDED(lpDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, lpQuad, sizeof(QuadVertex)));
}

bool DrawQuadList(const QuadVertex* lpVertices, UINT nQuads)
{
    if (!lpDevice || !lpVertices || nQuads == 0 || nQuads > static_cast<UINT>(kMaxBatchQuads))
        return false;
    SetQuadFvf();
    return SUCCEEDED(lpDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, nQuads * 4, nQuads * 2,
                                                       QuadIndices(nQuads), D3DFMT_INDEX16, lpVertices,
                                                       sizeof(QuadVertex)));
}

void ReserveQuadBuffers(UINT nQuads)
{
    const UINT n = std::min(nQuads, static_cast<UINT>(kMaxBatchQuads));
    QuadIndices(n);
    QuadScratch(n);
}

QuadVertex* QuadScratch(UINT nQuads)
{
    static std::vector<QuadVertex> s_Scratch;
    if (s_Scratch.size() < static_cast<std::size_t>(nQuads) * 4)
        s_Scratch.resize(static_cast<std::size_t>(nQuads) * 4);
    return s_Scratch.data();
}
