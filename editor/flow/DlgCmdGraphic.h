#pragma once
// The settings dialogs of "グラフィックの変更" (kind 26, dialog 232), "基本アニメセットの変更"
// (kind 27, dialog 230) and "アニメの実行" (kind 28, dialog 227); the item commands 11 to 13 use
// them too. A new command runs in parallel with time 0.
#include <windows.h>

#include <string>
#include <vector>

#include "common/Ctrl.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

// Copies an owner-drawn preview's back buffer onto the control for its WM_DRAWITEM; false when the
// message is not for the preview or the preview has nothing to show.
bool PaintPreviewItem(cCtrlBmp& preview, LPARAM lParam);

// Parameters: the graphic kind (g_GraphicKindNames), the graphic number and its offset ("ズレ").
// The kind sets the ranges: "キャラ" numbers 1 to 119 with offsets -19 to 19, "専用bmp" numbers
// 1 to the last entry of the special character bitmap table (at least 1) with offsets -239 to
// 239, the other kinds numbers 1 to 119 with the offset edit disabled (its value kept). A new
// command shows character graphic 1 with offset 0. The preview draws what the controls show now.
class cDlgCmdGraphic : public cDlgCmdBase
{
public:
    cDlgCmdGraphic(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                   const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdGraphic() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The ranges and enables of the graphic kind shown, then the preview.
    void Refresh() override;
    // The preview, once the dialog is initialised.
    void Draw() override;
    // A default character record with the kind, number and offset the controls show, drawn at
    // (0, 0) of the preview on colour 0.
    void DrawPreview();

    cCtrlBmp& Preview() { return m_Preview; }

    static cDlgCmdGraphic* s_lpInstance;

protected:
    // "一覧": the graphic picker of the kind shown; a picked number goes into the number edit.
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlEditVal<int>> m_Edits; // number, offset
    cCtrlButton m_PickButton;
    cCtrlBmp m_Preview;
    bool m_bRefreshing = false;
};

// Parameter 0: the anime set, the position in the list of every anime set entry from entry 0
// ("001" for entry 0). A new command names entry 0.
class cDlgCmdAnimeSet : public cDlgCmdBase
{
public:
    cDlgCmdAnimeSet(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                    const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdAnimeSet() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdAnimeSet* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
};

// Parameters: the anime entry (the list starts at entry 1: stored value = position + 1) and 1 to
// end that anime instead of running it. A new command names entry 1 (0 when the table has no
// entry 1).
class cDlgCmdAnime : public cDlgCmdBase
{
public:
    cDlgCmdAnime(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                 const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdAnime() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdAnime* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
};
