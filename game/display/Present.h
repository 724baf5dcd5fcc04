#pragma once
// The end of a frame on Direct3D (DDFlip), the Direct3D device recovery (DDRestoreSurface) and the
// DirectDraw surface recovery (DDRestore).
//
// Protocol: the drawing thread presents with DDFlip; when it gives 0 in a window, the drawing
// thread sends (blocking) WM_USER + 100 to the game window, whose procedure runs DDRestoreSurface
// on the window thread while the drawing thread waits in the send. In full screen DDFlip has
// minimised the window and the recovery runs when the game is activated again. Until a recovery
// succeeds every Present reports the loss again.
#include <windows.h>

#include <d3d9.h>

// The message that asks the game window for the device recovery.
constexpr UINT WM_RESTORE_DEVICE = WM_USER + 100;

// What the code sees of every present and of TestCooperativeLevel: the hook receives the device's
// own answer and returns the one to act on (tests inject a lost device; null = the device's
// answer). The present hook is called on the presenting thread for each present on both drawing
// paths: Direct3D's Present, DirectDraw's copy or flip onto the primary surface (whose answer is
// not acted on).
typedef HRESULT (*DeviceAnswerHook)(HRESULT hrDevice);
DeviceAnswerHook SetPresentHook(DeviceAnswerHook hook);
DeviceAnswerHook SetCooperativeLevelHook(DeviceAnswerHook hook);

// Direct3D: copies the virtual back buffer when in use, waits for the frame's time (v-sync off),
// closes the scene and presents; with v-sync on it waits for the frame's time after the present,
// so that a present which does not wait for the vertical blank still gives the frame rate. 1 when shown (or without a Direct3D context), 0 when the device is
// lost (full screen: the game window is minimised). The two last arguments are not used.
int DDFlip(int nFps, int nUnused1, int nUnused2);
// DirectDraw: shows the back buffer on the primary surface: in a window copied onto g_ScreenRect
// (after the vertical blank when bWaitBlank), on the full screen flipped, or copied over it when
// bCopy. Nothing without a DirectDraw display.
void DDShowBackBuffer(bool bWaitBlank, bool bCopy);
// On the window thread, in its turn to draw (the threads that draw are between frames or wait for
// it: a dialog or a box of the window thread over the game window, a paint): shows the back buffer
// again as it stands, without pacing, so that the place of a window that closed shows the game's
// picture again. Direct3D closes the scene and presents; DirectDraw copies it onto g_ScreenRect of
// the primary surface. Nothing without a display.
void PresentAgain();
// After a present, on both paths: waits until the device has drawn and shown the frame (at most
// about 200 ms on Direct3D), so that the work a scene's set-up left to the device is done in the
// set-up's own frame and not at the start of the next.
void WaitUntilShown();
// Direct3D, on the window thread: 1 when the device works again, 0 when it cannot be reset yet.
// While the device answers D3D_OK nothing is released and the result is 1. DirectDraw writes that
// it has no such recovery and gives 1.
int DDRestoreSurface();
// DirectDraw, on the drawing thread at the start of a frame: restores the lost primary, back
// buffer and video-memory surfaces, reloads their pictures, sets the palette at 8 bits and refills
// the fonts. Always true.
bool DDRestore();
