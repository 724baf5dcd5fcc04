#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Steps run from a thread timer while modal dialogs run: each waits until its check passes, then
// acts. An act never opens a dialog itself (it posts), so the timer keeps running inside nested loops.
struct Step
{
    std::function<bool()> ready;
    std::function<void()> act;
};

class cScript
{
public:
    // Runs the call with the steps driving its dialogs; true when every step ran.
    template <class F>
    bool Run(std::vector<Step> steps, F call)
    {
        m_Steps = std::move(steps);
        m_nNext = 0;
        s_lpLive = this;
        const UINT_PTR id = SetTimer(nullptr, 0, 15, &cScript::Tick);
        call();
        KillTimer(nullptr, id);
        s_lpLive = nullptr;
        return m_nNext == m_Steps.size();
    }

private:
    static VOID CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        cScript* s = s_lpLive;
        if (!s || s->m_bBusy || s->m_nNext >= s->m_Steps.size() || !s->m_Steps[s->m_nNext].ready())
            return;
        s->m_bBusy = true;
        s->m_Steps[s->m_nNext++].act();
        s->m_bBusy = false;
    }

    static inline cScript* s_lpLive = nullptr;
    std::vector<Step> m_Steps;
    std::size_t m_nNext = 0;
    bool m_bBusy = false;
};
