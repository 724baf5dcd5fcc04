#pragma once
// Start and end of the game's display. DDInit starts Direct3D 9 (a device drawing textured quads)
// or DirectDraw 7 (surfaces copied with blits), full screen or in a window, and makes the fixed
// surfaces every drawing call relies on; DDRelease releases everything. Both run on the window
// thread while no other thread draws.
#include <windows.h>

#include <d3d9.h>
#include <ddraw.h>

#include "game/display/DisplayContext.h"
#include "game/display/PixelLayout.h"
#include "game/display/SurfaceData.h"

// The display parameters, filled by DDInit from its arguments.
struct DisplayParams
{
    int bUseD3D;                     // 0 DirectDraw, otherwise Direct3D
    HWND hWnd;                       // the game window
    int nWidth;                      // pixels (the game passes 640 x 480)
    int nHeight;
    int nBpp;                        // 8, 16, 24 or 32
    int nBytesPerPixel;              // nBpp / 8
    int nWindowMode;                 // 0 full screen, 1 window
    int nBackBuffers;                // 1: one back buffer in a DirectDraw flip chain, else two
    int bVSync;                      // cleared by the Direct3D start when 60 Hz cannot be set
    int nFrameRate;                  // Hz; the refresh asked for in DirectDraw full screen
    int bCallerVSync;                // v-sync as passed by the caller
    DDSURFACEDATA* lpSystemSurfaces; // the system surface table
    SystemBmpRecord* lpSystemBmps;   // its descriptions
    int nSystemCount;                // entries of both tables
};

extern DisplayParams g_Display;
// 1 once DDInit succeeded; the common message boxes read it with the window mode.
extern int g_DisplayReady;

// Device objects, null while absent.
extern IDirect3D9* lpD3D;
extern IDirect3DDevice9* lpDevice;
extern IDirectDraw7* lpDD;
extern IDirectDrawClipper* lpDDClipper;
extern IDirectDrawPalette* lpDDPalette;

// The fixed surfaces.
extern DDSURFACEDATA g_PrimarySD;      // DirectDraw primary surface
extern DDSURFACEDATA g_BackBufferSD;   // "BackBuffer": every frame is drawn into it
extern DDSURFACEDATA g_DDWorkSD;       // DirectDraw, system memory: the fades' unfaded picture
extern DDSURFACEDATA g_VirBackBufferSD;// "VirBackBuffer": Direct3D stand-in for the back buffer
extern DDSURFACEDATA g_WorkSD;         // "WorkSD": Direct3D render-target texture for the fills

// DirectDraw window mode: the client rectangle in screen coordinates, and the desktop depth.
extern RECT g_ScreenRect;
extern int g_DesktopBpp;

// Starts the display with the given parameters (the last argument is ignored); true on success.
// Failures are written to the logs only: the caller falls back to DirectDraw or shows its own box.
// A failed Direct3D start leaves what it made for DDRelease. DirectDraw with a window mode other
// than 0 or 1 fails and keeps no context.
bool DDInit(int bUseD3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int nWindowMode,
            int nBackBuffers, int nFrameRate, int bCallerVSync, DDSURFACEDATA* lpSystemSurfaces,
            SystemBmpRecord* lpSystemBmps, int nSystemCount, int nUnused);
// What the Direct3D start sees of CreateDevice: the hook receives the device's own answer and
// returns the one to act on (tests refuse the device; null = the device's answer). A failure it
// gives releases the device that was made.
typedef HRESULT (*CreateDeviceHook)(HRESULT hrDevice);
CreateDeviceHook SetCreateDeviceHook(CreateDeviceHook hook);
// The Direct3D start; 1 on success, 0 on failure. The depth is read from g_Display.
int D3DInit(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers);
// The DirectDraw starts; a start-up error code (0 success, see LogDDInitError).
int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers);
int DDInitWindow(HWND hWnd);
// False for a start-up error code, after writing its name to the error log; true for 0 and
// codes without a name.
bool LogDDInitError(int nCode);
// The device's default render and sampler states (also after a device reset).
void D3DSetDefaultStates();
// DirectDraw above 8 bits: the layout of the primary surface's pixel format.
void ComputeColorMasks(PixelLayout* lpLayout);
// Releases every surface, the palette, the clipper, the device objects and the contexts and nulls
// every pointer released. The second entry has the same effect.
void DDRelease();
void DDReleaseAll();
