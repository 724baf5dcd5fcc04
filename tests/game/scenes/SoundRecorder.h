#pragma once
// A message-only window standing in for the game window while a test runs: it records the sound
// slots that PlaySystemSound and PlaySoundEffect request (WM_GAME_SOUND) in order.
#include <windows.h>

#include <vector>

#include "common/MainWnd.h"
#include "game/scenes/SceneManager.h"

class SoundRecorder
{
public:
    SoundRecorder()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "KestrelTestSoundRecorder";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr);
        m_hPrevMain = g_hMainWnd;
        g_hMainWnd = m_hWnd;
        s_lpSounds = &m_vSounds;
    }
    ~SoundRecorder()
    {
        g_hMainWnd = m_hPrevMain;
        s_lpSounds = nullptr;
        DestroyWindow(m_hWnd);
    }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // The slots requested so far; cleared by Take.
    std::vector<int> Take()
    {
        std::vector<int> v;
        v.swap(m_vSounds);
        return v;
    }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        if (uMsg == WM_GAME_SOUND && s_lpSounds) {
            s_lpSounds->push_back(static_cast<int>(wParam));
            return 1;
        }
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }

    static inline std::vector<int>* s_lpSounds = nullptr;
    HWND m_hWnd = nullptr;
    HWND m_hPrevMain = nullptr;
    std::vector<int> m_vSounds;
};
