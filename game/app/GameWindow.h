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
    // question and the ordered stop of the threads, the end of the Windows session (asked and ended
    // as the close), the end of the run, activation, keys, the system
    // menu's size entries, and the requests of the other threads (WM_GAME_*: dialogs, sounds, music,
    // device recovery). Every other message goes to DefWindowProcA.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    // Attaches the object to the created window and its registry (the start-up passes 0, none and
    // the game's registry); MainWndProc stays the window's procedure.
    void SetWndProc(int nResId, HWND hParent, cDlgManager* lpManager);

private:
    void AddSizeEntries(HWND hWnd);
    void OnClose(HWND hWnd);
    // Whether the game may end: at once where its close asks nothing (the title, full screen, a test
    // play or a direct start, a fault's close, a close accepted already or asked by another start),
    // else by the quit question's answer.
    bool MayEnd(HWND hWnd);
    // Writes the window's place (in a window, once the game runs, unless minimised).
    void KeepPlacement(HWND hWnd);
    // What the current scene keeps at the game's end (the options their screen shows).
    void KeepSceneAtEnd();
    // The end of an accepted close: the threads stopped, the scene's keep, the window destroyed.
    void EndGame(HWND hWnd);
    // WM_QUERYENDSESSION and WM_ENDSESSION: the session's end is asked as the close asks, and ends
    // the game as its close does, before the answer (the system then ends the process).
    BOOL OnQueryEndSession(HWND hWnd);
    void OnEndSession(HWND hWnd, bool bEnding);
    void OnSizeEntry(HWND hWnd, int n);
    void OnBgmRequest(WPARAM wParam, LPARAM lParam);

    int m_bSizeEntriesDone = 0;
};
