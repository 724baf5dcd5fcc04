#pragma once
// Direct3D scenes, render targets, substitutes and the virtual back buffer.
#include "game/display/SurfaceData.h"

// Replaces *lplpSD by its substitute when it has one.
void DDResolveSurface(DDSURFACEDATA** lplpSD);
// While the virtual back buffer is in use, replaces a pointer to g_BackBufferSD by
// g_VirBackBufferSD and gives 1; otherwise 0 and nothing changes.
int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD);
// Opens the frame's scene once; 1 when a scene is open, 0 when BeginScene fails.
int D3DBeginScene();
// Closes the open scene.
void D3DEndScene();
// Makes the surface the device's render target: 1 on success; 0 when it is not a render target or
// the device refuses.
int D3DSetRenderTarget(int nUnused, DDSURFACEDATA* lpSD);
// Switches the virtual back buffer on or off; switching it off copies its picture onto the back
// buffer first. The resting render target becomes g_BackBufferSD
// while on (so the virtual back buffer can be drawn from) and g_VirBackBufferSD while off, and is
// made current when it has a surface.
void DDUseVirBackBuffer(int bOn);
