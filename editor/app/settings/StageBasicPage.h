#pragma once
// cStageBasicPage: the basic page "基本設定" (dialog 144) of the stage settings sheet: the stage's
// name, size (with EditConfig's resize directions), scroll limits and modes, time limit, gravity,
// damage pauses, stock, BGM with its preview, text images, ranking items and the background layer
// list, and three derived texts (undo memory, undo steps, hidden widths). The width and height are
// the page's own copies: the stage's size changes only through ApplySize. The layer list works on
// a copy of the stage's layers, stored back with the other controls. One live instance.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "editor/app/settings/StageSettingRules.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/CtrlList.h"
#include "project/Stage.h"

class cDlgManager;

class cStageBasicPage : public cDlg
{
public:
    cStageBasicPage(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cStageBasicPage() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The page became the current one: the enabled states again.
    void OnActivate();
    // Scroll-limit edits and hidden-width texts with their checks, the time-limit edits with
    // theirs, the ranking checks while "no wait after a clear" is off.
    void UpdateEnables();
    // Texts 1427 and 1428 from the width and height now in the edits (the undo history's own
    // memory counts as available: a resize releases it).
    void UpdateMemoryText();
    UndoMemoryEstimate EstimateUndoMemory(int nWidth, int nHeight);
    // The bytes the undo history holds for the stage's present size.
    static std::uint64_t HistoryBytes();
    // Texts 1429 to 1432 from the edits' values.
    void UpdateHideWidths();
    void FillBgmList();
    // The apply of the page: EditConfig written, every control stored, the size applied (at
    // least 20 x 15). bResize 0 stores without resizing. A resize empties the undo history; one
    // refused for lack of memory leaves the stage and the history as they were.
    void ApplySize(bool bResize);

    // Closing the sheet without the main window's callback (the sheet is deleted by its owner).
    void SetQuietClose() { m_bQuiet = 1; }
    cCtrlList<cStageBackLayer>& BackList() { return m_BackList; }
    // The layer of the working copy at the list's current row; null on the end line.
    cStageBackLayer* CurrentLayer();
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    static cStageBasicPage* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void PlayBgm();
    void OnListCommand(WORD nId, WORD nCode);
    void NotifyChanged();
    // The value an edit of m_Edits shows now, held within its range.
    int EditValue(int nIndex);

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_anRank[cStage::kRankItemCount] = {};
    int m_bReady = 0;
    int m_bQuiet = 0;
    // Set by OK or 適用: the stage took the sheet's values.
    int m_bApplied = 0;
    cCtrlEditStr m_Name;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlEditVal<double>> m_Reals;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlCombo<int> m_ResizeX;
    cCtrlCombo<int> m_ResizeY;
    cCtrlCombo<int> m_ScrollX;
    cCtrlCombo<int> m_ScrollY;
    cCtrlCombo<int> m_Bgm;
    cCtrlList<cStageBackLayer> m_BackList;
    cVector<cStageBackLayer> m_vBackWork;
    std::vector<std::string> m_vBgmNames;
};
