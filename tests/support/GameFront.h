#pragma once
// A game's window in front of a test that sends it keys and reads its frames from the screen.
//
// A game started by a test (another process) plays its frames and reads its keys only while its
// window is the active one, and its thread takes the activation some time after the system has made
// the window the foreground one: a key sent in between reaches no window of the game (Escape, read
// from the window's messages, is lost) and a button read once a frame is never seen (no frame runs).
// A capture reads the screen: another window shown or raised over the game's (an editor window that
// comes back after a dialog closes) hides the game's frames from it, and the game, which stays the
// foreground window, is not raised again by SetForegroundWindow. Once raised again, the screen
// keeps the other window's pixels where it covered the game's until the game draws its next frame:
// a test that waits for a change on the screen looks for the change it expects, not for any change.
#include <windows.h>

// The game takes keys: its window is the foreground window and its thread has the keyboard focus
// on it, which the thread sets once it has handled the activation.
inline bool GameTakesKeys(HWND hGame)
{
    if (!hGame || GetForegroundWindow() != hGame)
        return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(hGame, nullptr), &info) && info.hwndFocus == hGame;
}

// No visible window above the game's in the z-order overlaps its client area on the screen.
inline bool GameUncovered(HWND hGame)
{
    RECT client{};
    if (!hGame || !GetClientRect(hGame, &client))
        return false;
    MapWindowPoints(hGame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (HWND h = GetWindow(hGame, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
        RECT r{}, overlap{};
        if (IsWindowVisible(h) && GetWindowRect(h, &r) && IntersectRect(&overlap, &r, &client))
            return false;
    }
    return true;
}

// Keeps the game's window in front while a test waits on it.
class cGameFront
{
public:
    explicit cGameFront(HWND hGame = nullptr) : m_hGame(hGame) {}

    // True while the game takes keys and shows uncovered; otherwise the window is brought in front
    // again, as a click on it would (at most once a second, so that the system can follow), and
    // the answer is false. A wait calls it until it holds.
    bool Check()
    {
        if (GameTakesKeys(m_hGame) && GameUncovered(m_hGame))
            return true;
        if (m_hGame && (!m_bRaised || GetTickCount() - m_nLastRaise >= 1000)) {
            m_bRaised = true;
            m_nLastRaise = GetTickCount();
            SetWindowPos(m_hGame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(m_hGame);
        }
        return false;
    }
    HWND Window() const { return m_hGame; }

private:
    HWND m_hGame;
    DWORD m_nLastRaise = 0;
    bool m_bRaised = false;
};
