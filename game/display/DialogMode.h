#pragma once
// Boxes over the full-screen display, and the game's two small error-log operations.
#include <windows.h>

#include "common/StrUtil.h"

// Full screen only: switches the device so that GDI windows show (on) or back (off). 1 on success,
// and always in window mode or without a device; 0 when the device refuses.
int D3DSetDialogBoxMode(int bOn);
// A message box owned by the game window, shown in dialog mode; the button chosen, or 0 (no box)
// when dialog mode cannot be switched on. Runs on the window thread.
int DDMesBox(const char* lpText, const char* lpCaption, UINT uType);
// Installs DDMesBox as the common message boxes' full-screen box, active while the display is up in
// full screen (DDInit does this).
void InstallFullScreenBox();

// One line to the error log.
void WriteEcLogText(const char* lpText);
// One formatted line to the error log (while it is on), then WM_CLOSE to the window.
void WriteEcLogAndClose(HWND hWnd, const char* lpFormat, ...) KESTREL_PRINTF(2, 3);
