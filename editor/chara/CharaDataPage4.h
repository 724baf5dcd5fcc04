#pragma once
// cCharaDataPage4: page "4" of the character data window (dialog 201): the character's flows. The
// flow list 1082 works on a copy of the flows and keeps the flow of its current row in a
// current-flow copy, to which the flow settings and the condition (1086), key (1094) and command
// (1095) lists are bound; every change goes back into the flow's row at once, and the rows into
// the edited record, so the flow line's command count follows every edit.
//
// The same page runs modally as "フローデータ" for the item command "フローの変更" on the flow vector
// it is given (RunItemFlowPage): OK (1000) writes the flows back to that vector, Cancel (1001) and
// the close box leave it as it was.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CowVector.h"
#include "common/CtrlEditStr.h"
#include "editor/chara/CharaPage.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlList.h"
#include "project/Flow.h"

// The choice of the item command "フローの変更" while its flow page runs: the operation (0 "追加",
// 1 "変更", 2 "削除") and the flow ID (0 every flow, 1 to 26 "A" to "Z").
struct cItemFlowChoice
{
    int nOperation = 0;
    int nFlowId = 0;
};
// The nested flows of the item command whose flow page runs (null at every other time), and its
// choice. The item command dialog sets both around RunItemFlowPage.
extern cCowVector<cEdFlow>* g_ItemFlowTarget;
extern cItemFlowChoice g_ItemFlowChoice;

constexpr int kMaxFlows = 999;
constexpr int kMaxFlowKeys = 99;
constexpr int kMaxFlowCmds = 999;

class cCharaDataPage4 : public cCharaPage
{
public:
    // The fourth page of a character data window, on the record the window edits.
    cCharaDataPage4(cDataWnd* lpHolder, cDlgManager* lpManager);
    // The modal page "フローデータ" over a flow vector (one default flow added when it is empty),
    // owned by lpParent; OK writes the flows back to it.
    cCharaDataPage4(cCowVector<cEdFlow>* lpFlows, cDlg* lpParent, cDlgManager* lpManager);
    ~cCharaDataPage4() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    bool IsModalUse() const { return m_lpFlowTarget != nullptr; }
    const cEdFlow& CurFlow() const { return m_CurFlow; }
    cCtrlList<cEdFlow>& Flows() { return m_Flows; }
    cCtrlCondList& Conds() { return m_Conds; }
    cCtrlList<cEdFlowKey>& Keys() { return m_Keys; }
    cCtrlList<cEdCmd>& CmdList() { return m_cgCmdList; }

    // The page that exists now (the last one made), or null.
    static cCharaDataPage4* s_lpInstance;

protected:
    void AttachOwn() override;
    void Rebind() override;
    void UpdatePageEnables() override;
    void HandlePageEvent(WPARAM wParam) override;
    void RunChangeHandlers() override;
    void DrawPreviews() override;
    void LoadClipboards() override;
    void StoreClipboards() override;

private:
    static INT_PTR CALLBACK ModalProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // The bindings of the lists and the flow settings (to the record's flows and the current-flow
    // copy), filled again whenever the record is replaced.
    void BindFlowCtrls();
    void BindListRecords();
    void InitListCommands();
    // The current-flow copy into its row, the rows into the record; the flow list refilled.
    void WriteBackFlow();
    // The flow settings and the three lists show the current-flow copy (change handlers held).
    void PushFlowCtrls();
    // Every flow-setting control into the current-flow copy.
    void StoreFlowSettings();
    // The trigger rules on the copy and the controls; the note follows the trigger.
    void OnTrigger();
    void ShowForcedFlowId();

    void InsertFlow();
    void DeleteFlow();
    void InsertCond();
    void InsertKey();
    void EditKey();
    void InsertCmd();
    void EditCmd();
    // The list key and popup commands of the four lists (cut, copy, paste, delete); true when one
    // ran. Pasted flows and commands are checked.
    bool RunListCommand(WPARAM wParam);
    bool IsFlowSetting(WORD nId) const;

    cCowVector<cEdFlow>* m_lpFlowTarget = nullptr;
    cVector<cEdFlow> m_vFlowWork;
    cEdFlow m_CurFlow;
    cCtrlList<cEdFlow> m_Flows;
    cCtrlCondList m_Conds;
    cCtrlList<cEdFlowKey> m_Keys;
    cCtrlList<cEdCmd> m_cgCmdList;
    cCtrlEditStr m_Memo;
    cCtrlVector<cCtrlCombo<signed char>> m_Trigger{1};
    std::vector<std::string> m_vTriggerNames;
    HWND m_hCmdList = nullptr;
    bool m_bHandling = false;
};

// The modal use of the page for the item command "フローの変更": the flows g_ItemFlowTarget points
// to (one default flow added when there is none) edited on a page owned by lpOwner, which is
// disabled while it runs. 1 when the page ended with OK (the flows written back), 0 otherwise
// (also when nothing is set, or when the page cannot be allocated: the out-of-memory report).
INT_PTR RunItemFlowPage(cDlg* lpOwner, cDlgManager* lpManager);

cDataWndPage<cEdChara>* MakeCharaDataPage4(cDataWnd* lpHolder, cDlgManager* lpManager);
