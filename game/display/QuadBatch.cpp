#include "game/display/QuadBatch.h"

#include <cstring>

#include "common/Log.h"
#include "game/display/Display.h"

cQuadBatch::~cQuadBatch()
{
    if (m_lpIB)
        m_lpIB->Release();
    if (m_lpVB)
        m_lpVB->Release();
}

bool cQuadBatch::Create(const QuadVertex* lpVertices, UINT nQuads)
{
    m_nQuads = nQuads;
    const UINT nVertexBytes = nQuads * 4 * sizeof(QuadVertex);
    if (FAILED(lpDevice->CreateVertexBuffer(nVertexBytes, D3DUSAGE_WRITEONLY, kQuadFvf, D3DPOOL_MANAGED, &m_lpVB,
                                            nullptr))) {
        m_lpVB = nullptr;
        ReportAndTrace("CreateVertexBuffer Err");
        return false;
    }
    void* lpData = nullptr;
    if (FAILED(m_lpVB->Lock(0, nVertexBytes, &lpData, 0)))
        return false;
    std::memcpy(lpData, lpVertices, nVertexBytes);
    m_lpVB->Unlock();

    const UINT nIndexBytes = nQuads * 4 * sizeof(WORD);
    if (FAILED(lpDevice->CreateIndexBuffer(nIndexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                           &m_lpIB, nullptr))) {
        m_lpIB = nullptr;
        ReportAndTrace("CreateIndexBuffer Err");
        return false;
    }
    if (FAILED(m_lpIB->Lock(0, nIndexBytes, &lpData, 0)))
        return false;
    WORD* lpIndex = static_cast<WORD*>(lpData);
    for (UINT i = 0; i < nQuads * 4; ++i)
        lpIndex[i] = static_cast<WORD>(i);
    m_lpIB->Unlock();
    return true;
}

void cQuadBatch::Draw() const
{
    lpDevice->SetStreamSource(0, m_lpVB, 0, sizeof(QuadVertex));
    lpDevice->SetIndices(m_lpIB);
    lpDevice->SetFVF(kQuadFvf);
    for (UINT k = 0; k < m_nQuads; ++k)
        lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 4 * k, 4, 4 * k, 2);
    lpDevice->SetIndices(nullptr);
    lpDevice->SetStreamSource(0, nullptr, 0, 0);
}
