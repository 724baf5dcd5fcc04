#pragma once
// The surface record of the game's drawing library. Every picture the game draws lives in a
// DDSURFACEDATA: a Direct3D texture (lpDT) while the Direct3D path runs, a DirectDraw surface
// (lpDDS) while the DirectDraw path runs. A cleared record (ClearSurfaceRecord) owns nothing and is
// ready to be made; the creating operations are in game/display/Surface.h.
#include <windows.h>

#include <d3d9.h>
#include <ddraw.h>

#include <cstdint>

#include "common/List.h"

// Memory types of a texture record.
enum
{
    DTMEMORYTYPE_VIDEO_RT = 0,   // default pool, render target
    DTMEMORYTYPE_SYSTEM = 1,     // system memory, dynamic texture
    DTMEMORYTYPE_VIDEO_NORT = 2, // not supported: treated as DTMEMORYTYPE_VIDEO_RT
};

// Memory types of a DirectDraw surface.
enum
{
    DDMEMORYTYPE_VIDEO = 0,
    DDMEMORYTYPE_SYSTEM = 1,
};

// The Direct3D side of a surface. Owned by its DDSURFACEDATA; the device objects are released by
// DDReleaseSurface.
struct DTEXTUREDATA
{
    int nId;                             // 0 for the back buffer; finds the surface in g_D3DSurfaceList
    IDirect3DSurface9* lpSurface;        // level 0 of the texture (the back buffer: the device's)
    IDirect3DSurface9* lpSystemSurface;  // render targets: system-memory copy for pixel access
    IDirect3DVertexBuffer9* lpVB;        // 4 vertices of 28 bytes, XYZRHW | DIFFUSE | TEX1
    IDirect3DTexture9* lpTexture;
    D3DSURFACE_DESC Desc;                // of level 0
    int nMemoryType;                     // DTMEMORYTYPE_*
    int bColorKey;                       // the transparent colour is honoured when drawing
    int bRenderTarget;
    std::uint8_t* lpPalIndexMap;         // palette number per pixel (MakeTransmitData), or null
    // System-memory textures: a default-pool copy of the texture that the device can draw from,
    // made when the texture is first copied onto a render target (null until then, and again after
    // a device reset). A lock of the texture marks the copy stale; the next copy updates it.
    IDirect3DTexture9* lpShownTexture;
    int bShownStale;
};

// The DirectDraw side of a surface, owned by its DDSURFACEDATA.
struct DDSURFACEHOLDER
{
    IDirectDrawSurface7* lpSurface;
    std::uint8_t* lpPalIndexMap;
};

struct DDSURFACEDATA
{
    DTEXTUREDATA* lpDT;           // Direct3D path; null until made
    DDSURFACEHOLDER* lpDDS;       // DirectDraw path; null until made
    char szName[260];             // "OffScreen", "OffScreenFromFile", or set by the creator
    int nWidth;                   // picture size in pixels
    int nHeight;
    int nTexWidth;                // size allocated (Direct3D may round up to powers of two/squares)
    int nTexHeight;
    char szFile[260];             // the bitmap file loaded; "E" for an empty surface
    int nMemoryType;              // DirectDraw: DDMEMORYTYPE_*, the type finally used
    int nMirrorW;                 // mirror cell width, 0 = none
    int nMirrorH;                 // mirror cell height, 0 = none
    DDSURFACEDATA* lpSubstitute;  // Direct3D: drawn in place of this surface (owns no picture)
    int bLost;                    // contents lost and not reloadable from a file
};

// Describes one surface to make: the game's system pictures and the lists of DDAddOffScreen.
struct SystemBmpRecord
{
    char szFile[260];             // bitmap file, or "E" for an empty surface of nWidth x nHeight
    int bColorKey;
    int nDDMemoryType;            // DDMEMORYTYPE_*
    int nD3DMemoryType;           // DTMEMORYTYPE_*
    DDSURFACEDATA* lpSubstitute;
    int bPalMap;                  // build the palette-number map
    int bOptional;                // a failure to load is not an error
    int nMirrorW;
    int nMirrorH;
    int nWidth;                   // only for "E"
    int nHeight;
};

// Run-time surface lists: list nodes never move, so pointers to their records stay valid while
// other records are added or removed.
typedef cList<DDSURFACEDATA> DDSurfaceList;
typedef cList<SystemBmpRecord> SystemBmpList;

// Fills the whole record with zero bytes: it owns no texture record, no DirectDraw holder, no name
// and no file. Never fails.
void ClearSurfaceRecord(DDSURFACEDATA* lpSD);

// Every surface made on the Direct3D path without a substitute, from creation to release; the
// device recovery walks it.
extern cList<DDSURFACEDATA*> g_D3DSurfaceList;
