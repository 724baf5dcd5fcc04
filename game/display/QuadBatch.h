#pragma once
// Quads drawn on the Direct3D path straight from the caller's memory: the vertices (and the
// indices of a list) go to the device with the draw call, so drawing locks no vertex buffer and
// makes none. Each function draws with the device's current render target, texture, stage states
// and FVF setting of its own, and leaves no stream source or index buffer bound.
#include <d3d9.h>

#include "game/display/DrawQueue.h"

// One quad of 4 vertices (BuildQuad order) as a strip of two triangles. False when the device
// refuses the draw.
bool DrawQuadStrip(const QuadVertex* lpQuad);
// nQuads quads of 4 vertices each (1 to kMaxBatchQuads), drawn in order with one call: each quad
// is the two triangles of its strip, (0, 1, 2) and (2, 1, 3), so the pixels are those of drawing
// the quads one by one. False when the device refuses the draw or the count is out of range.
bool DrawQuadList(const QuadVertex* lpVertices, UINT nQuads);

// A scratch array of vertices for n quads that lives until the next call (one caller at a time:
// the game draws on one thread at a time).
QuadVertex* QuadScratch(UINT nQuads);
// Grows the indices and the scratch array to batches of nQuads (at most kMaxBatchQuads) ahead of
// the first such batch, so that drawing it makes no heap block.
void ReserveQuadBuffers(UINT nQuads);
