#pragma once
// cCharaGroupDlg: the tool window "キャラのグループ情報" (dialog 271) of the stage editor. Sixty
// push-like boxes "0" .. "59" show which character groups the characters placed on the stage use;
// the user cannot change them. The window passes the main window's shortcuts on (new, open, save,
// test plays, undo, redo; not Space, which a focused box takes as any button does), is never closed
// by the user (the main window shows and hides it) and stores its placement in EditConfig when it
// goes.
#include <windows.h>

#include <string>

#include "common/Dlg.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/chara/DataPageRules.h"

class cWndPlacementRec;

// The box of group i (0 .. 59): 1453, then 1413 .. 1452 (groups 1 to 40), then 1454 .. 1472.
WORD CharaGroupBoxId(int nGroup);

// The placement helpers the tool windows share: the inclusive width and height of a rectangle
// (right - left + 1, bottom - top + 1), and the decimal text of a value without padding.
int RectWidth(const RECT& rc);
int RectHeightInclusive(const RECT& rc);
const std::string& IntToString(std::string& text, int nValue);

// Where the window opens: the stored place when the record holds one, else 8 pixels right of and
// 80 above the main window; where the work area has no room above the main window, 8 pixels below
// it instead, so that it never covers the main window's caption and menu. Either is then pulled
// into the work area by the window's placement.
POINT CharaGroupDlgPlace(const cWndPlacementRec& place, const RECT& rcMain, const RECT& rcWork);

class cCharaGroupDlg : public cDlg
{
public:
    cCharaGroupDlg(cDlg* lpMain, cDlgManager* lpManager);
    ~cCharaGroupDlg() override;

    // It only shows the stage's groups.
    bool HoldsInput() const override { return false; }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The refresh: every box cleared, then the groups of the stage's placed characters ticked.
    void Draw() override;

    // The window while it exists.
    static cCharaGroupDlg* Instance() { return s_lpInstance; }

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static cCharaGroupDlg* s_lpInstance;

    cCtrlVector<cCtrlCheck<unsigned char>> m_Boxes;
    unsigned char m_abGroups[kCharaGroupNumbers] = {};
    bool m_bInit = false;
};
