#pragma once
// cCtrlSlider: the slider (kind 10), a track bar bound to a 32-bit field, with an optional buddy
// numeric edit that shows the position. Every move of the track bar (drag, page click, arrow key)
// shows the position in the buddy at once and reaches the dialog as WM_COMMAND with the slider's
// id (notification code 0), so that a command handler treats it like any other value change. The
// bound field is written only by StoreCtrl (cDlg::StoreCtrls).
#include <windows.h>

#include "common/Ctrl.h"
#include "editor/controls/CtrlEditVal.h"

struct cBindSlider
{
    WORD nId;
    int* lpValue;
    int nMin; // the track bar keeps the low 16 bits of both ends
    int nMax;
    int nPage; // TBM_SETPAGESIZE
    int nLine; // TBM_SETLINESIZE
    WORD nBuddyId; // 0: no buddy edit
};

class cCtrlSlider : public cCtrl
{
public:
    cCtrlSlider();

    void Bind(WORD nId, int* lpValue, int nMin, int nMax, int nPage, int nLine, WORD nBuddyId);
    const cBindSlider& GetBind() const { return m_Bind; }
    // Range, page and line size, position; the buddy (when named) is attached over the same value
    // and range, without spin, step 1; then SetPos(bound value).
    void Attach(cDlg* lpDlg, const cBindSlider& bind);

    // The track bar, then the buddy.
    void Enable(int bEnable) override;
    // SetPos(bound value): the dialog receives the slider's command during cDlg::UpdateCtrls too.
    void UpdateCtrl() override;
    // Bound value := GetPos(); nothing while the dialog pushes values.
    void StoreCtrl() override;
    // A scroll of this track bar that moved it: the buddy shows the position and the dialog
    // receives the slider's command. Always false, so later wrappers are still offered the message.
    bool OnScroll(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Moves the track bar, shows the position in the buddy, sends the slider's command.
    void SetPos(int nPos);
    int GetPos() const;

    cCtrlEditVal<int>& GetBuddy() { return m_Buddy; }
    int GetDecimals() const { return m_nDecimals; }

private:
    void ShowInBuddy(int nPos);
    void Notify();

    cBindSlider m_Bind = {0, nullptr, 0, 0, 0, 0, 0};
    int* m_lpValue = nullptr;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPage = 0;
    int m_nLine = 0;
    // Decimals of the line size; kept with the binding, not used by the slider itself.
    int m_nDecimals = 0;
    // The position last shown and reported to the dialog.
    int m_nShownPos = 0;
    cCtrlEditVal<int> m_Buddy;
};
