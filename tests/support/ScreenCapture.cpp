/*
 * Copies the part of the screen under a window's client area into a vector of pixels, and writes
 * such a vector to a bitmap file. The vector holds its rows from the top down, while the file
 * stores them from the bottom up, so saving turns them over. An empty vector or an empty path
 * tells the caller that nothing was captured or written.
 */
#include "tests/support/ScreenCapture.h"

std::vector<unsigned> CaptureClient(HWND hWnd, int* lpWidth, int* lpHeight)
{
    RECT rc{};
    GetClientRect(hWnd, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    // A client rectangle starts at 0,0, so right and bottom are its width and height; a failed
    // call leaves both 0 and the result empty.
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
    // The negative height makes the bitmap top-down, so pixel x,y lies at y * w + x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* lpBits = nullptr;
    HBITMAP hBmp = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &lpBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hMem, hBmp);
    BitBlt(hMem, 0, 0, w, h, hScreen, origin.x, origin.y, SRCCOPY);
    // GDI may batch the copy; its bits can be read directly only after the flush.
    GdiFlush();
    const unsigned* lpSrc = static_cast<const unsigned*>(lpBits);
    // The fourth byte carries no colour; masking it lets pixels be compared as plain numbers.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = lpSrc[i] & 0xFFFFFFu;
    SelectObject(hMem, hOld);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    return pixels;
}

std::string SaveCapture(const std::vector<unsigned>& pixels, int w, int h, const std::string& name)
{
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<std::size_t>(w) * h)
        return "";
    char szFolder[MAX_PATH] = "";
    const DWORD n = GetEnvironmentVariableA("KESTREL_TEST_SHOTS", szFolder, MAX_PATH);
    // 0 means unset or empty, MAX_PATH or more that the value did not fit.
    if (n == 0 || n >= MAX_PATH)
        GetTempPathA(MAX_PATH, szFolder);
    std::string path = szFolder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += name + ".bmp";
    // BMP rows are padded to 4 bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const int nStride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(nStride) * h;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<unsigned char> rows(info.biSizeImage);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 3, file row 0 takes captured row 2.
            const unsigned c = pixels[static_cast<std::size_t>(h - 1 - y) * w + x];
            unsigned char* lpOut = &rows[static_cast<std::size_t>(y) * nStride + x * 3];
            lpOut[0] = c & 0xFF;
            lpOut[1] = (c >> 8) & 0xFF;
            lpOut[2] = (c >> 16) & 0xFF;
        }
    HANDLE hFile = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return "";
    DWORD nDone = 0;
    bool bOk = WriteFile(hFile, &file, sizeof(file), &nDone, nullptr) && nDone == sizeof(file);
    bOk = bOk && WriteFile(hFile, &info, sizeof(info), &nDone, nullptr) && nDone == sizeof(info);
    bOk = bOk && WriteFile(hFile, rows.data(), static_cast<DWORD>(rows.size()), &nDone, nullptr) && nDone == rows.size();
    CloseHandle(hFile);
    return bOk ? path : "";
}
