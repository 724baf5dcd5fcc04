#pragma once
// The settings dialogs of the commands that change what the screen shows: "エフェクトの実行"
// (kind 29, dialog 234), "キャラエフェクトの実行" (30, 213), "画面エフェクトの実行" (31, 231),
// "ピクチャーの表示" (32, 233), "画面の色を変更" (33, 238) and "背景の変更" (34, 240); the item
// commands 14 to 19 use them too. A new command runs in parallel with time 0; a new command that
// names a database entry names entry 1 (0 when the table has no entry 1).
#include <windows.h>

#include <string>
#include <vector>

#include "common/Ctrl.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/controls/CtrlSlider.h"
#include "editor/flow/DlgCmdBase.h"

// Parameters: the effect (0 removes it), the display position (g_PicturePosNames), the block
// coordinates (0 to 511), the offsets in dots (-999 to 999), the scale in percent (1 to 1000) and
// the pause. OK runs the command in parallel exactly when it does not pause.
class cDlgCmdEffect : public cDlgCmdBase
{
public:
    cDlgCmdEffect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdEffect() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The enables of the effect and position shown (disabled controls keep their values).
    void Refresh() override;

    static cDlgCmdEffect* s_lpInstance;

protected:
    bool CanAccept() override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos; // effect, position
    cCtrlVector<cCtrlEditVal<int>> m_Edits; // x, y, offset x, offset y, scale
    cCtrlVector<cCtrlCheck<int>> m_Checks;  // pause
};

// "キャラエフェクトの実行" and "画面エフェクトの実行": the entry ("なし" for 0), the run type
// (g_AnimePlayNames) and the loop.
class cDlgCmdCharaEffect : public cDlgCmdBase
{
public:
    cDlgCmdCharaEffect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                       const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdCharaEffect() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdCharaEffect* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
};

class cDlgCmdScreenEffect : public cDlgCmdBase
{
public:
    cDlgCmdScreenEffect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                        const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdScreenEffect() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdScreenEffect* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
};

// Parameters 0 to 14: the picture (0 removes the picture of the ID, or every picture), the
// position, the block coordinates, the offsets, in front of the characters, the scale, the time
// kind (g_PictureTimeNames), the time (1/10 s, 1 to 9999), the pause, following the screen, the ID
// flag, the ID (0 to 999) and the one-frame flash. A picture shown until the advance key always
// pauses, one shown until the stage ends never does (the boxes are ticked for the user); OK runs
// the command in parallel exactly when it does not pause.
class cDlgCmdPicture : public cDlgCmdBase
{
public:
    cDlgCmdPicture(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                   const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdPicture() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void Refresh() override;

    static cDlgCmdPicture* s_lpInstance;

protected:
    bool CanAccept() override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vNames;
    cCtrlVector<cCtrlCombo<int>> m_Combos;  // picture, position, time kind
    cCtrlVector<cCtrlEditVal<int>> m_Edits; // x, y, offset x, offset y, scale, time, ID
    cCtrlVector<cCtrlCheck<int>> m_Checks;  // front, pause, follow, ID flag, flash
    bool m_bRefreshing = false;
};

// Parameters: red, green and blue (0 to 255) and the strength in percent (0 to 100) on sliders
// with read-only value edits, restoring the normal colours, the time of the change (1/10 s, 0 to
// 999), the flash and the number of flashes (1 to 99). The swatch shows the sliders' colour.
class cDlgCmdScreenColor : public cDlgCmdBase
{
public:
    cDlgCmdScreenColor(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                       const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdScreenColor() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void Refresh() override;
    // The swatch, once the dialog is initialised.
    void Draw() override;

    cCtrlBmp& Swatch() { return m_Swatch; }

    static cDlgCmdScreenColor* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlSlider> m_Sliders;     // red, green, blue, strength
    cCtrlVector<cCtrlEditVal<int>> m_Edits; // time, flash count
    cCtrlVector<cCtrlCheck<int>> m_Checks;  // restore, flash
    cCtrlBmp m_Swatch;
};

// Parameters: the background layer (1 to 8) and what happens to it (g_ShowModeNames). A new
// command shows layer 1.
class cDlgCmdBackground : public cDlgCmdBase
{
public:
    cDlgCmdBackground(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdBackground() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdBackground* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
};
