#pragma once
// The settings dialogs of "消滅" (kind 24, dialog 281) and "アイテムの取得" (kind 25, dialog 268).
//
// Vanish: what vanishes (11175), and for characters and shots their faction (1261) and range
// (1391). Item get: the palette (1408: 0 the common palette, 1 the stage palette; only the common
// one while a common palette entry is edited) and its item (1409, stored as the entry number from
// 1). The note 1450 on items with "フローの変更" shows where a character's flows are edited.
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

// The item lines of a palette (0 common, 1 stage): "%03d name" from entry 1 on; none for any other
// palette.
void ItemGetLines(std::vector<std::string>& lines, int nPalette);

class cDlgCmdVanish : public cDlgCmdBase
{
public:
    cDlgCmdVanish(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                  const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdVanish() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void Refresh() override;

    static cDlgCmdVanish* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCombo<int>> m_Combos; // 11175, 1391
};

class cDlgCmdItemGet : public cDlgCmdBase
{
public:
    cDlgCmdItemGet(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                   const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdItemGet() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The item list of the palette shown; the item stays when the palette still has it, else the
    // nearer end of the list.
    void Refresh() override;

    static cDlgCmdItemGet* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::string> m_vItemLines;
    cCtrlVector<cCtrlCombo<int>> m_Combos; // 1408, 1409
};
