#pragma once
// The settings dialogs of "ステージクリア" (kind 17, dialog 245) and "ゲームウエイト" (kind 18,
// dialog 244).
//
// Stage clear: where play goes on (1313: the next stage, a stage number 1314, a stage file path
// 1247 in the command's text, chosen with "参照" 1248, or the end of the world), the hero's world
// map place (1437: 1316, 1318) and the next stage's forced start position and facing (1438: 1320,
// 1322, 1324). Game wait: how long the whole game waits (1113, tenths of a second).
#include <windows.h>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"

class cDlgCmdStageClear : public cDlgCmdBase
{
public:
    cDlgCmdStageClear(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                      const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdStageClear() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The number only for "番号で指定", the path and "参照" only for "パスで指定"; the world map place
    // with 1437, the start position and facing with 1438.
    void Refresh() override;
    // "参照": the open-file dialog in data\stgk; a file chosen is shown as its path relative to the
    // current folder, and the command's text takes it on OK. A cancelled choice, or a file with no
    // relative path, leaves the edit as it was.
    void ChooseStageFile();

    static cDlgCmdStageClear* s_lpInstance;

protected:
    void OnKindCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlEditStr m_Path;
    cCtrlVector<cCtrlEditVal<int>> m_Edits;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlVector<cCtrlButton> m_Browse{1};
};

class cDlgCmdGameWait : public cDlgCmdBase
{
public:
    cDlgCmdGameWait(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                    const HWND* lpOwnerHwnd, int nPlaceMode);
    ~cDlgCmdGameWait() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    static cDlgCmdGameWait* s_lpInstance;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cCtrlVector<cCtrlEditVal<int>> m_Edits;
};
