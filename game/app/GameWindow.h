#pragma once
// cGameWindow: the object of the game's main window, a frame window on the window base. It holds
// nothing of its own: the window's handle, placement and drawing buffers are the base's. One global
// instance, g_GameWindow, exists for the whole run.
#include <windows.h>

#include "common/Wnd.h"

class cGameWindow : public cWnd
{
public:
    // No window yet: every window member in the base's start state.
    cGameWindow() = default;

    // Every message of the game window goes through FrameDefaultMessage.
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The base's default handling; on WM_CREATE then the creation hook.
    virtual INT_PTR FrameDefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Called once the window has been created; nothing for the game window.
    virtual void OnCreateWindow() {}
};
