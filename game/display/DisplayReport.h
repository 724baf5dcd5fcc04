#pragma once
// The display lines of the game's system report, and display queries.
#include <windows.h>

#include <cstdio>

// Appends the display part of the report log ("rt+": nothing when the log does not exist): mode,
// depth, then video memory and refresh rate (DirectDraw) or the DirectX diagnostics block
// (Direct3D). 1 when the report log could be opened, else 0.
int WriteDisplayReport(int bUsageTable);
// The DirectX diagnostics block into an open report file; 0 without Direct3D or COM.
int WriteDxDiagReport(FILE* fp, int bUsageTable);
// The driver's DDI version: 9 from Windows 6.0 on; otherwise read from the diagnostics (99999 when
// it cannot be read, 0 without COM).
int GetDdiVersion();
// The leading decimal digits of a DDI version text; 99999 when there are none or they read 0.
int ParseDdiVersion(const char* lpText);
// Free and total video memory in whole megabytes (DirectDraw); both 0 on Direct3D.
void GetVideoMemory(DWORD* lpFree, DWORD* lpTotal);
