#pragma once
// The popup menus of the editor's windows answered through the popup hook (common/UiSeam.h).
#include <windows.h>

#include <vector>

#include "common/UiSeam.h"

namespace {

// Answers the popup menu with one command (0: dismissed), as the system menu does, and keeps the
// enabled state of each of its items.
class cPopupRecorder
{
public:
    explicit cPopupRecorder(UINT nAnswer)
    {
        s_nAnswer = nAnswer;
        s_Enabled.clear();
        s_nShown = 0;
        m_Prev = SetPopupMenuHook(&cPopupRecorder::Answer);
    }
    ~cPopupRecorder() { SetPopupMenuHook(m_Prev); }
    cPopupRecorder(const cPopupRecorder&) = delete;
    cPopupRecorder& operator=(const cPopupRecorder&) = delete;
    int Shown() const { return s_nShown; }
    // The enabled items, in menu order.
    std::vector<UINT> Enabled() const { return s_Enabled; }

private:
    static BOOL Answer(HMENU hMenu, UINT, int, int, HWND hOwner)
    {
        ++s_nShown;
        s_Enabled.clear();
        for (int i = 0; i < GetMenuItemCount(hMenu); ++i) {
            const UINT nId = GetMenuItemID(hMenu, i);
            if (nId != 0 && nId != static_cast<UINT>(-1) && !(GetMenuState(hMenu, i, MF_BYPOSITION) & MF_GRAYED))
                s_Enabled.push_back(nId);
        }
        if (!s_nAnswer)
            return FALSE;
        PostMessageA(hOwner, WM_COMMAND, MAKEWPARAM(s_nAnswer, 0), 0);
        return TRUE;
    }
    static inline UINT s_nAnswer = 0;
    static inline std::vector<UINT> s_Enabled;
    static inline int s_nShown = 0;
    PopupMenuHook m_Prev;
};

} // namespace
