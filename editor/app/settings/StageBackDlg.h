#pragma once
// cStageBackDlg: the modal dialog "背景" (dialog 136) of one background layer, opened by the layer
// list of the stage settings' basic page on its current layer (the page's working copy). Its
// controls are bound to that layer directly: OK stores them and ends with 1, Cancel and the close
// box end with 0 and store nothing.
#include <windows.h>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "editor/controls/BindRows.h"
#include "project/Stage.h"

class cDlgManager;

class cStageBackDlg : public cDlg
{
public:
    // The edit-dialog runner's form (cCtrlList::RunEditDialog).
    cStageBackDlg(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cStageBackDlg() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The colour preview.
    void Draw() override;

    // "色で指定" enables the colour number and disables the picture, the scroll rates and the
    // auto-scroll controls; otherwise the reverse, each auto-scroll speed enabled while its check is.
    void UpdateEnables();
    // Fills the 32 x 32 preview with the palette colour whose number the colour edit shows.
    void DrawPreview();

    static cStageBackDlg* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Browse();

    // The layer being edited (a spare one when no basic page offers a layer).
    cStageBackLayer* m_lpLayer;
    cStageBackLayer m_Spare;
    int m_bReady = 0;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlVector<cCtrlEditVal<int>> m_Color;
    cCtrlVector<cCtrlEditVal<double>> m_Reals;
    cCtrlEditStr m_Picture;
};
