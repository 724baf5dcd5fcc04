#pragma once
// cGameWindow: the object of the game's main window, a frame window on the window base. It holds
// nothing of its own: the window's handle, placement and drawing buffers are the base's. One global
// instance, g_GameWindow, exists for the whole run.
#include <windows.h>

#include "common/Wnd.h"

class cDlgManager;

class cGameWindow : public cWnd
{
public:
    // No window yet: every window member in the base's start state.
    cGameWindow() = default;

    // Every message of the game window goes to WndProc.
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The base's default handling; on WM_CREATE then the creation hook.
    virtual INT_PTR FrameDefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Called once the window has been created; nothing for the game window.
    virtual void OnCreateWindow() {}

    // The game window's procedure (window thread): painting and placement, closing with the quit
    // question and the ordered stop of the threads, the end of the run, activation, keys, the system
    // menu's size entries, and the requests of the other threads (WM_GAME_*: dialogs, sounds, music,
    // device recovery). Every other message goes to DefWindowProcA.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Attaches the object to the created window and its registry (the start-up passes 0, none and
    // the game's registry); MainWndProc stays the window's procedure.
    void SetWndProc(int nResId, HWND hParent, cDlgManager* lpManager);

private:
    void AddSizeEntries(HWND hWnd);
    void OnClose(HWND hWnd);
    void OnSizeEntry(HWND hWnd, int n);
    void OnBgmRequest(WPARAM wParam, LPARAM lParam);

    int m_bSizeEntriesDone = 0;
};
