#pragma once
// Vertex and index buffers of one batch of quads for the Direct3D path: four vertices a quad,
// each quad drawn as a triangle strip. The buffers live as long as the object.
#include <d3d9.h>

#include "game/display/DrawQueue.h"

class cQuadBatch
{
public:
    cQuadBatch() = default;
    cQuadBatch(const cQuadBatch&) = delete;
    cQuadBatch& operator=(const cQuadBatch&) = delete;
    ~cQuadBatch();

    // Copies nQuads x 4 vertices into new buffers on the device. false (logged as
    // "CreateVertexBuffer Err" or "CreateIndexBuffer Err") when a buffer cannot be made or locked.
    bool Create(const QuadVertex* lpVertices, UINT nQuads);
    // Draws every quad with the device's current target, texture and stage states, then unbinds
    // the buffers.
    void Draw() const;

private:
    IDirect3DVertexBuffer9* m_lpVB = nullptr;
    IDirect3DIndexBuffer9* m_lpIB = nullptr;
    UINT m_nQuads = 0;
};
