#pragma once
// Making, loading, listing and releasing surfaces (DDSURFACEDATA) on both drawing paths.
// Pictures are BMP files (8, 24 or 32 bits, uncompressed); a damaged file loads nothing.
#include <windows.h>

#include <ddraw.h>

#include "common/Vector.h"
#include "game/display/SurfaceData.h"

// Results of DDCreateSurfaceFromFile (a failed texture creation gives its negative device result).
enum
{
    SURFACE_OK = 0,
    SURFACE_MIRROR_ERR = 1,
    SURFACE_CREATE_ERR = 4,
    SURFACE_LOADIMAGE_ERR = 8,
    SURFACE_SETCOLORKEY_ERR = 9,
};

// Makes an empty surface of w x h. Direct3D: a render-target texture in video memory (type 0, or 2)
// or a dynamic texture in system memory (1); out of video memory moves it to system memory. With a
// substitute only the sizes are recorded. bRestoring remakes the lost device objects of a listed
// surface and keeps its name, file, id, vertex buffer and flags. DirectDraw: an off-screen plain
// surface in video (0) or system (1) memory, filled with palette colour 0. False on failure.
bool DDCreateOffScreen(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemoryType,
                       int nD3DMemoryType, DDSURFACEDATA* lpSubstitute, int bRestoring);
// Makes a surface from a BMP file; SURFACE_* or a negative device result.
int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFile, int bColorKey, int nBpp,
                            int nDDMemoryType, int nD3DMemoryType, DDSURFACEDATA* lpSubstitute,
                            int bPalMap, int nMirrorW, int nMirrorH, int bRestoring);
// 4, 8 and 9 write "CREATESURFACE_ERR", "LOADIMAGE_ERR" or "SETCOLORKEY_ERR" to the error log and
// give false; any other result gives true.
bool CheckSurfaceResult(int nResult);
// Makes the table's surfaces at the listed indices from their descriptions (g_Display's system
// bitmap table, index for index). A picture that cannot be made (unreadable, or a texture the
// device refuses) is told in one box naming the file and what is wrong (TellPictureFailure); a
// description that is not optional then stops the loading with false, an optional one (told once a
// run) stays empty and the loading goes on. An optional picture that is simply absent stays empty
// without a word. An index outside the table stops the loading with false and no box.
bool LoadSystemSurfaces(DDSURFACEDATA* lpTable, const int* lpIndices, int nCount);

// Run-time surfaces with their descriptions. Add/Append put a new surface at the end, Insert before
// the position (at or past the end appends, negative counts as 0); all three make the new surface
// with DDCreateOffScreen and give its result (the entries stay when it fails). Remove finds the
// surface by address, releases it and erases both entries; false when it is not in the list.
bool DDAddOffScreen(cVector<DDSURFACEDATA>& surfaces, cVector<SystemBmpRecord>& descs, int nWidth,
                    int nHeight, int bColorKey, int nDDMemoryType, int nD3DMemoryType,
                    DDSURFACEDATA* lpSubstitute);
bool DDAppendOffScreen(DDSurfaceList& surfaces, SystemBmpList& descs, int nWidth, int nHeight,
                       int bColorKey, int nDDMemoryType, int nD3DMemoryType, DDSURFACEDATA* lpSubstitute);
bool DDInsertOffScreen(DDSurfaceList& surfaces, SystemBmpList& descs, int nPos, int nWidth, int nHeight,
                       int bColorKey, int nDDMemoryType, int nD3DMemoryType, DDSURFACEDATA* lpSubstitute);
bool DDRemoveOffScreen(DDSurfaceList& surfaces, SystemBmpList& descs, DDSURFACEDATA* lpSD);

// Releases what the surface owns and clears the record; nothing for null.
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaces(cVector<DDSURFACEDATA>& surfaces);
void DDReleaseSurfaceArray(DDSurfaceList& surfaces);

// DirectDraw: copies the surface's own file into it again; true on Direct3D.
bool DDReloadSurfaceBitmap(DDSURFACEDATA* lpSD, int nBpp);
// DirectDraw: copies a BMP file into the surface, converted to the display depth and mirrored cell
// by cell. True at once on Direct3D or for an empty file name; false when the file cannot be read,
// or at 8 bits when its size differs from the surface.
bool CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFile, int nBpp, int bPalMap, int nMirrorW, int nMirrorH);

// Direct3D: grows a texture size to what the card needs (powers of two, squares).
void AdjustTextureSize(int* lpWidth, int* lpHeight);
void AdjustTextureSizeFor(int bPow2, int bSquareOnly, int* lpWidth, int* lpHeight);
// False, after writing why, when the size exceeds the card's texture limits.
bool CheckTextureSize(int nWidth, int nHeight);

// DirectDraw: *lpLarger = 1 when the picture is wider or taller than the size, and 1 is returned;
// an unreadable picture sets 0 and returns 0. Direct3D returns 1 and leaves the flag alone.
int IsBitmapLargerThan(int* lpLarger, const char* lpFile, int nWidth, int nHeight);

// DirectDraw: locks the whole surface (waiting) into lpDesc; *lpBits = its memory. Direct3D writes
// "D3DではDDLockは未対応" and gives false with *lpBits null.
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, void** lpBits, int nBpp);
// DirectDraw: hands a surface that copies and fills have drawn once through its device context,
// for a surface that is then copied with its colour key frame after frame (a message window). On
// Wine's DirectDraw such a surface is otherwise prepared for the key anew at every copy from it,
// while a surface whose pixels went through a device context is prepared once. Nothing on
// Direct3D or for a surface not made.
void DDSettleSurface(DDSURFACEDATA* lpSD);

// Gives the surface its texture record (Direct3D) or DirectDraw holder when it has none.
void EnsureSurfaceHolder(DDSURFACEDATA* lpSD);

// The column (or row) of the picture that mirrored position x shows: mirrored inside its cell of
// nCell pixels; x itself for nCell 0.
int MirrorSource(int x, int nCell);
