#pragma once
// A window's client area as it shows on the screen, for tests that read frames back.
#include <windows.h>

#include <string>
#include <vector>

// The client area captured from the screen by GDI, as 0x00RRGGBB pixels, row by row; its size goes
// to the two optional outputs.
std::vector<unsigned> CaptureClient(HWND hWnd, int* lpWidth = nullptr, int* lpHeight = nullptr);

// Writes captured pixels as a 24-bit BMP file into the folder named by KESTREL_TEST_SHOTS, else
// into the temporary folder, for a test that ran out of time to show what it saw last. Returns the
// file's path ("" when it could not be written).
std::string SaveCapture(const std::vector<unsigned>& pixels, int w, int h, const std::string& name);
