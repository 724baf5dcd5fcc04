#pragma once
// cCtrlScroll: the scroll-bar wrapper (kind 11). It drives either a scroll-bar control of its
// dialog or, when the bind names a target window, that window's own bar of the given kind.
#include <windows.h>

#include "common/Ctrl.h"

struct ScrollBind
{
    WORD nId;            // control id of the bar (unused with a target window)
    HWND hTarget;        // window whose own bar is driven, or null for the control itself
    int nBar;            // SB_HORZ or SB_VERT with a target window
    int nFurther;        // stored for the control framework
    int nMin;
    int nMax;
    int nPage;
    int bRedraw;
};

class cCtrlScroll : public cCtrl
{
public:
    cCtrlScroll();
    ~cCtrlScroll() override;

    // Kind 11, no target window, bind record cleared.
    void InitBase();
    // Binds to the dialog's bar, sets its range and page, stores the object under the window
    // property "CTRL_SCROLL_CLASS" and subclasses the control, which then shows no context menu.
    void Attach(cDlg* lpDlg, const ScrollBind& bind);
    // Position plus delta, clamped by the system; returns the resulting position.
    int AddPos(int nDelta);
    // The current position.
    int GetPos() const;
    // Sets the position (clamped by the system) and returns the resulting one.
    int SetPos(int nPos);
    const ScrollBind& GetBind() const { return m_Bind; }

private:
    // The window and bar kind that SetScrollInfo works on.
    HWND BarWindow() const;
    int BarKind() const;
    void Detach();
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    ScrollBind m_Bind;
};
