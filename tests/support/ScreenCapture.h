#pragma once
// A window's client area as it shows on the screen, for tests that read frames back.
#include <windows.h>

#include <vector>

// The client area captured from the screen by GDI, as 0x00RRGGBB pixels, row by row; its size goes
// to the two optional outputs.
std::vector<unsigned> CaptureClient(HWND hWnd, int* lpWidth = nullptr, int* lpHeight = nullptr);
