#include "tests/support/ScreenCapture.h"

std::vector<unsigned> CaptureClient(HWND hWnd, int* lpWidth, int* lpHeight)
{
    RECT rc{};
    GetClientRect(hWnd, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    const int w = rc.right;
    const int h = rc.bottom;
    if (lpWidth)
        *lpWidth = w;
    if (lpHeight)
        *lpHeight = h;
    std::vector<unsigned> pixels(static_cast<std::size_t>(w > 0 && h > 0 ? w * h : 0));
    if (pixels.empty())
        return pixels;
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* lpBits = nullptr;
    HBITMAP hBmp = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &lpBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hMem, hBmp);
    BitBlt(hMem, 0, 0, w, h, hScreen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const unsigned* lpSrc = static_cast<const unsigned*>(lpBits);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = lpSrc[i] & 0xFFFFFFu;
    SelectObject(hMem, hOld);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    return pixels;
}
