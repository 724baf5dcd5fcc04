#pragma once
// The advanced pages of the stage settings sheet, bound directly to g_Stage and stored when the
// sheet applies.
// cStageAdvancedPage, "高度な設定" (dialog 241): frame rate, hit detection level and precision, the
// Z coordinate and off-screen damage switches, and the automatic vanishing of the five kinds of
// objects (a switch and a distance per side).
// cStageAdvancedPage2, "高度な設定2" (dialog 242): the hit ranges of the player, the enemies, the
// items and the shots, and the display and colour of the player's ranges.
// A combo whose stored value it cannot show (a level outside 1 to 19, a precision outside 0 to
// 5, ...) selects nothing and stores the value back unchanged. One live instance each.
#include <windows.h>

#include <string>

#include "common/Dlg.h"
#include "editor/controls/BindRows.h"
#include "project/Stage.h"

class cDlgManager;

// What both advanced pages do alike: a command updates the enabled states and tells the sheet, the
// page's activation updates them, the sheet's leave and apply notifications are answered, and the
// apply stores every control (nothing before the page was shown).
class cStageAdvancedPageBase : public cDlg
{
public:
    cStageAdvancedPageBase(int nResId, cDlg* lpParent, cDlgManager* lpManager);

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    virtual void UpdateEnables() = 0;
    void Apply();

protected:
    // Set at the end of OnInitDialog: commands before it come from filling the controls.
    int m_bReady = 0;
};

class cStageAdvancedPage : public cStageAdvancedPageBase
{
public:
    cStageAdvancedPage(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cStageAdvancedPage() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // Each vanishing distance enabled while its switch is checked.
    void UpdateEnables() override;

    static cStageAdvancedPage* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits; // frame rate, then the 20 distances
    cCtrlVector<cCtrlCheck<int>> m_Checks;  // Z, off-screen damage, then the 20 switches
    cCtrlCombo<int> m_HitLevel;
    cCtrlCombo<int> m_Precision;
};

// One hit-range row of dialog 242 and its defaults: width, height and position (-1: the row has
// no position combo).
struct HitRangeRow
{
    WORD nLabel;
    WORD nWidth;
    WORD nWidthSpin;
    WORD nHeight;
    WORD nHeightSpin;
    WORD nPos; // 0: none
    int nMax;
    int nDefWidth;
    int nDefHeight;
    int nDefPos;
};
constexpr int kHitRangeRows = 16;
extern const HitRangeRow kHitRangeTable[kHitRangeRows];

class cStageAdvancedPage2 : public cStageAdvancedPageBase
{
public:
    cStageAdvancedPage2(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cStageAdvancedPage2() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // Each colour combo enabled while its display combo is not "表示しない".
    void UpdateEnables() override;
    // Appends each row's defaults to its label (HitRangeDefaultText).
    void AppendDefaults();

    static cStageAdvancedPage2* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits; // width and height of each row
    cCtrlVector<cCtrlCombo<int>> m_Combos;  // the position combos, then display and colour pairs
};
