#include "game/app/GameWindow.h"

INT_PTR cGameWindow::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return FrameDefaultMessage(hWnd, uMsg, wParam, lParam);
}

INT_PTR cGameWindow::FrameDefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CREATE)
        OnCreateWindow();
    return nResult;
}
