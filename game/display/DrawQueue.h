#pragma once
// The plain-data side of the Direct3D draw queue: queued copies (cDrawRecord), draw groups with
// their batch keys and deferred layers (cDrawGroup), the order in which a closing group draws its
// copies, the cutting into batches and fill runs, the quad vertices and the clipping of a copy.
// Nothing here touches the device, so all of it can be checked with records alone; the drawing
// calls are in game/display/Blit.h and game/display/Fill.h.
//
// Batch keys: a copy in a sorted group takes the key of the first earlier copy from the same
// source (of the same source position when either copy belongs to a positioned deferred layer);
// otherwise the group's next key, plus the key offset of every deferred layer that names its
// source. Layer n (0-based, in the order added) has the offset 100000 x (n + 1), so the copies of
// deferred sources follow all others, layer by layer. Unsorted groups give every copy a new key.
// A closing group draws its copies by key, then by queuing index.
#include <windows.h>

#include <d3d9.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "common/List.h"
#include "common/Vector.h"
#include "game/display/SurfaceData.h"

// Open groups at most; a group asked for beyond it is refused (see DDBeginDrawGroup).
constexpr int kMaxDrawGroups = 100;
// Quads at most in one batch or fill run: 4 indices per quad must stay within a 16-bit index buffer.
constexpr int kMaxBatchQuads = 16384;
// Key offset step of the deferred layers.
constexpr int kDeferredKeyStep = 100000;

// One queued Direct3D copy.
struct cDrawRecord
{
    int nIndex;                 // queuing position within the group (0, 1, 2, ...)
    int nKey;                   // batch key
    DDSURFACEDATA* lpDest;      // after substitution and back-buffer redirection
    DDSURFACEDATA* lpSrc;
    int x, y, nWidth, nHeight;  // destination after clipping
    int sx, sy, sw, sh;         // source after clipping; a negative width or height draws mirrored
    DWORD dwFlags;              // the DDBlt flag word (0 opaque, 1 transparent colour honoured)
    D3DCOLOR dwDiffuse;         // per-draw settings at queuing time
    DWORD dwColorOp;
    DWORD dwAlphaOp;
    DWORD dwReserved;           // always 0
    int bPosMatched;            // the key came from a deferred layer that names a source position
};

// A source whose copies a sorted group draws after all others.
struct DeferredLayer
{
    DDSURFACEDATA* lpSrc;       // resolved through its substitute
    int bMatchPos;              // only copies from (sx, sy) belong to the layer
    int sx, sy;
    int nKeyOffset;
};

// A run of records [nFirst, nFirst + nCount) drawn with one texture, one destination and one set
// of settings.
struct DrawBatch
{
    int nFirst;
    int nCount;
};

class cDrawGroup
{
public:
    explicit cDrawGroup(int bSort = 0);
    // Empties the group for another use, as a new group of the kind, keeping its memory.
    void Reset(int bSort);
    // Room for nRecords copies queued, keyed and batched without a heap block.
    void Reserve(std::size_t nRecords);

    // Gives the record its index and key (see above) and appends it; the record's other fields are
    // the caller's.
    void Queue(cDrawRecord record);
    // Adds a deferred layer unless one for the same source is present (when both name a position,
    // only one with the same position counts). False when nothing was added (also for an unsorted
    // group).
    bool AddLayer(DDSURFACEDATA* lpSrc, int bMatchPos, int sx, int sy);
    // Puts the records in drawing order (sorted groups only) and cuts them into batches (held by
    // the group until the next Prepare or Reset).
    const std::vector<DrawBatch>& Prepare();

    int m_bActive;                  // 1: copies are queued; 0 (paused): drawn at once
    cVector<cDrawRecord> m_Records;
    int m_nNextKey;
    int m_bSort;
    cVector<DeferredLayer> m_Layers;

private:
    // Earlier keys by (source, position), sorted by them: position (INT_MIN, INT_MIN) for copies
    // outside positioned layers.
    struct KeyOf
    {
        std::tuple<const DDSURFACEDATA*, int, int> where;
        int nKey;
    };
    std::vector<KeyOf> m_KeyOf;
    std::vector<DrawBatch> m_Batches;
};

// Sorts by key, then by index.
void SortDrawRecords(cVector<cDrawRecord>& records);
// Consecutive records with the same source, destination, diffuse colour, flags and colour and
// alpha operations form a batch of at most kMaxBatchQuads.
void CutBatches(const cVector<cDrawRecord>& records, std::vector<DrawBatch>& batches);

// One vertex of a quad: XYZRHW | DIFFUSE | TEX1, 28 bytes.
struct QuadVertex
{
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 28, "quad vertices are 28 bytes");
constexpr DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The 4 vertices of a copy, left-top, left-bottom, right-top, right-bottom (a strip of two
// triangles). Positions are moved by -0.5 so texels meet pixels; u and v are the source rectangle
// over the texture size (a mirrored source gives u right < u left).
void BuildQuad(QuadVertex* lpOut, int x, int y, int nWidth, int nHeight, int sx, int sy, int sw, int sh, int nTexWidth,
               int nTexHeight, D3DCOLOR dwDiffuse);
// The 4 vertices of a filled rectangle: the colour as diffuse, texture coordinates 0..width and
// 0..height (not sampled).
void BuildFillQuad(QuadVertex* lpOut, int x, int y, int nWidth, int nHeight, D3DCOLOR dwColour);

// Clips a copy of the source rectangle (sx, sy, sw, sh) to the destination (x, y, w, h) against
// both surfaces' sizes. Same sizes: the copy is cut at the source's edges and the destination's
// edges, the destination size becoming the clipped source size. Different sizes (stretched): the
// source interval is clamped to the source surface and the destination size scaled to match
// (bDirect3D: a negative source size is a mirrored interval ending at sx; DirectDraw: the
// destination is also cut at its edges, the source by the same proportion). False when nothing
// is left to draw.
bool ClipCopyRect(int nDestW, int nDestH, int* x, int* y, int* w, int* h, int nSrcW, int nSrcH, int* sx, int* sy,
                 int* sw, int* sh, bool bDirect3D);
// Mirrors a source rectangle inside its cells: with a cell width c, a rectangle of width c starts
// at its right edge with a negative width; a narrower one starts at x + c - 2 (x mod c) with a
// negative width; a wider one is left alone. The same for rows with the cell height. A cell size
// of 0 leaves that axis alone.
void MirrorRectInCells(int nCellW, int nCellH, int* sx, int* sy, int* sw, int* sh);

// The fill queue's records.
struct FillRecord
{
    DDSURFACEDATA* lpTarget;
    int x, y, nWidth, nHeight;
    D3DCOLOR dwColour;
};
// Runs of consecutive records with the same target, at most kMaxBatchQuads each.
std::vector<DrawBatch> CutFillRuns(const std::vector<FillRecord>& records);

// The points of a circle outline of radius r around (0, 0), in plotting order (eight per step,
// duplicates kept); empty for a radius below 1.
std::vector<POINT> CirclePoints(int nRadius);
