/*
 * Edits a list of flows, each with its trigger settings, conditions, keys and commands, either as
 * a page of the character window or as a modal dialog over a vector of flows. The controls work on
 * m_CurFlow, a copy of the selected flow; WriteBackFlow carries it into m_vFlowWork and from there
 * into the record m_Copy. HandlePageEvent turns each command into an edit, a write-back and a
 * refresh of enables and lists. In the modal use the caller's vector is replaced only on OK.
 * RunItemFlowPage wraps that use and takes its vector from g_ItemFlowTarget.
 */
#include "editor/chara/CharaDataPage4.h"

#include <new>

#include "common/MsgBox.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/FlowRules.h"
#include "editor/chara/KeyCondDlg.h"
#include "editor/flow/CmdLineText.h"
#include "editor/flow/DlgCmdSelect.h"
#include "project/CmdTables.h"
#include "project/CondNames.h"
#include "project/Inherit.h"
#include "resources/EditorResource.h"

// The vector RunItemFlowPage edits. It must be set before the call and stay alive until the dialog
// closes; null makes the call return 0 at once.
cCowVector<cEdFlow>* g_ItemFlowTarget = nullptr;
// With nOperation at 1, ShowForcedFlowId puts nFlowId into the current flow and locks the ID
// combo. It has an effect only in the modal use.
cItemFlowChoice g_ItemFlowChoice;
// The page constructed last. ModalProc needs it for the first messages of a dialog, when the
// window cannot yet be traced back to its page.
cCharaDataPage4* cCharaDataPage4::s_lpInstance = nullptr;

namespace {

namespace p4 {
constexpr WORD kOk = 1000;
constexpr WORD kCancel = 1001;
constexpr WORD kInheritBox = 1024;
constexpr WORD kPreview = 1060;
constexpr WORD kFlowInsert = 1066;
constexpr WORD kFlowDelete = 1067;
constexpr WORD kCmdInsert = 1068;
constexpr WORD kCmdDelete = 1069;
constexpr WORD kCmdEdit = 1070;
constexpr WORD kKeyEase = 1081;
constexpr WORD kFlowList = 1082;
constexpr WORD kCondInsert = 1083;
constexpr WORD kCondEdit = 1084;
constexpr WORD kCondDelete = 1085;
constexpr WORD kCondList = 1086;
constexpr WORD kCondJudge = 1087;
constexpr WORD kCondLatch = 1088;
constexpr WORD kTrigger = 1089;
constexpr WORD kKeyEaseSpin = 1090;
constexpr WORD kKeyInsert = 1091;
constexpr WORD kKeyEdit = 1092;
constexpr WORD kKeyDelete = 1093;
constexpr WORD kKeyList = 1094;
constexpr WORD kCmdList = 1095;
constexpr WORD kFlowId = 1096;
constexpr WORD kGroup = 1097;
constexpr WORD kTargetSlot = 1098;
constexpr WORD kTestPlayOnly = 1416;
constexpr WORD kNote = 1417;
constexpr WORD kTargetInvolved = 1418;
constexpr WORD kHoldRepeat = 1433;
constexpr WORD kMemo = 1468;
// The key commands (Ctrl+I) and popup items "新規挿入" the page handles itself, and the popup
// item "削除" of the flow list.
constexpr WORD kFlowInsertKey = 40033;
constexpr WORD kFlowInsertPopup = 40042;
constexpr WORD kFlowDeletePopup = 40043;
constexpr WORD kCondInsertKey = 40034;
constexpr WORD kKeyInsertKey = 40036;
constexpr WORD kKeyInsertPopup = 40111;
constexpr WORD kCmdInsertKey = 40101;
constexpr WORD kCmdInsertPopup = 40119;
constexpr WORD kFlowPasteKey = 40007;
constexpr WORD kFlowPastePopup = 40040;
constexpr WORD kCmdPasteKey = 40096;
constexpr WORD kCmdPastePopup = 40117;

// Every control of the flows group (box 1024).
const WORD kGroupFlows[] = {kFlowInsert, kFlowDelete, kFlowList, kMemo,        kTrigger,      kTargetInvolved,
                            kTargetSlot, kGroup,      kFlowId,   kTestPlayOnly, kCondInsert,   kCondEdit,
                            kCondDelete, kCondList,   kCondJudge, kCondLatch,   kKeyInsert,    kKeyEdit,
                            kKeyDelete,  kKeyList,    kKeyEase,  kHoldRepeat,   kCmdInsert,    kCmdEdit,
                            kCmdDelete,  kCmdList,    0};
// The flow settings: a value change in one of them is stored into the current flow at once.
const WORD kFlowSettings[] = {kFlowId,     kMemo,      kTestPlayOnly, kTrigger, kGroup,      kTargetInvolved,
                              kTargetSlot, kCondJudge, kCondLatch,    kKeyEase, kHoldRepeat};
constexpr int kMemoChars = 200;
} // namespace p4

// The list calls this for the text of each row. With a null argument the line stays as it came in.
void FlowLine(cString* lpLine, int /*nIndex*/, cEdFlow* lpFlow)
{
    if (lpLine && lpFlow)
        lpLine->assign(FlowListLine(*lpFlow));
}

void KeyLine(cString* lpLine, int /*nIndex*/, cEdFlowKey* lpKey)
{
    if (lpLine && lpKey)
        lpLine->assign(FlowKeyLine(*lpKey));
}

// The command line through this page's own formatter table (character command kinds).
void CmdLine(cString* lpLine, int /*nIndex*/, cEdCmd* lpCmd)
{
    if (!lpLine || !lpCmd)
        return;
    // The kind is an index into the formatter table, so it is checked against both ends first.
    // Kind 0, kinds from kCmdLineSlots up and empty slots leave the line unchanged.
    const int nKind = lpCmd->m_byKind;
    if (nKind > 0 && nKind < kCmdLineSlots && g_FlowCmdLineTable[nKind])
        g_FlowCmdLineTable[nKind](*lpLine, *lpCmd);
}

} // namespace

cCharaDataPage4::cCharaDataPage4(cDataWnd* lpHolder, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA4, lpHolder, 3, lpManager)
{
    // This must come before the lists are bound, so that there is a flow to load into m_CurFlow.
    if (m_Copy.m_vFlow.empty())
        m_Copy.m_vFlow.push_back(cEdFlow());
    AddInheritGroup(p4::kInheritBox, kCharaGroupFlows, p4::kGroupFlows);
    BindFlowCtrls();
    AddPreview(p4::kPreview);
    BindRecord(&m_Copy);
    s_lpInstance = this;
}

// The modal use: it edits a copy of the given flows, so closing with Cancel needs no undo. No
// preview is added, and DrawPreviews accordingly paints none.
cCharaDataPage4::cCharaDataPage4(cCowVector<cEdFlow>* lpFlows, cDlg* lpParent, cDlgManager* lpManager)
    : cCharaPage(IDD_CHARA_DATA4, nullptr, 3, lpManager), m_lpFlowTarget(lpFlows)
{
    // The base was given no holder, so the dialog is set up here with its real parent, and
    // ModalProc then becomes its procedure.
    ConstructWithOwner(IDD_CHARA_DATA4, lpParent, 1, lpManager, nullptr, 0);
    SetDlgProc(&ModalProc);
    // Nothing of a character window's record: only the flows given.
    m_Copy = cEdChara();
    if (lpFlows)
        m_Copy.m_vFlow = *lpFlows;
    if (m_Copy.m_vFlow.empty())
        m_Copy.m_vFlow.push_back(cEdFlow());
    AddInheritGroup(p4::kInheritBox, kCharaGroupFlows, p4::kGroupFlows);
    BindFlowCtrls();
    BindRecord(&m_Copy);
    s_lpInstance = this;
}

cCharaDataPage4::~cCharaDataPage4()
{
    // A newer page may have registered itself in the meantime; clearing the pointer without this
    // test would take it away from that page.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

// Finds the page for a window. At WM_INITDIALOG a window not yet known is given to s_lpInstance.
// Messages that Windows sends even earlier, such as WM_SETFONT, find no page and return 0.
INT_PTR CALLBACK cCharaDataPage4::ModalProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cDlg* lpDlg = cDlg::FromHwnd(hWnd);
    if (!lpDlg && uMsg == WM_INITDIALOG)
        lpDlg = s_lpInstance;
    return lpDlg ? lpDlg->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cCharaDataPage4::BindFlowCtrls()
{
    // The names are copied into a member because the combo is bound to a vector by address.
    m_vTriggerNames.assign(g_FlowTriggerNames, g_FlowTriggerNames + kTriggerCount);
    // The controls are bound to m_CurFlow and not to an element of the list, so choosing another
    // flow needs only new values, not new bindings.
    cEdFlow& f = m_CurFlow;
    m_Memo.Bind({p4::kMemo, &f.m_strMemo, p4::kMemoChars, 0, 0, 1});
    BindCombo(m_Trigger.At(0), p4::kTrigger, &f.m_byTrigger, &m_vTriggerNames, 0);
    BindCombos<unsigned char>(m_Combos8, {
                                             {p4::kFlowId, &f.m_byFlowId, g_FlowIdNames, nullptr, 0},
                                             {p4::kGroup, &f.m_byGroup, g_FlowSubIdNames, nullptr, 0},
                                             // "ターゲット1" to "ターゲット4"
                                             {p4::kTargetSlot, &f.m_byInvolvedTarget, g_TargetNames + 1, nullptr, 0},
                                             {p4::kCondJudge, &f.m_byCondJudge, g_CondModeNames, nullptr, 0},
                                         });
    BindSpinEdits<unsigned char>(m_Edits8, {{p4::kKeyEase, p4::kKeyEaseSpin, &f.m_byKeyEase, 0, 15}});
    BindChecks<unsigned char>(m_Checks, {
                                            {p4::kTestPlayOnly, &f.m_bTestPlayOnly},
                                            {p4::kTargetInvolved, &f.m_bTargetInvolved},
                                            {p4::kCondLatch, &f.m_bCondLatch},
                                            {p4::kHoldRepeat, &f.m_bKeyHoldRepeat},
                                        });
    m_Conds.SetContext(kCondContextFlow);
    BindListRecords();
}

void cCharaDataPage4::BindListRecords()
{
    // The record's flow vector and the current flow's key and command vectors are pinned
    // (CowVector.h), so the lists keep valid pointers while the values are assigned.
    cVector<cEdFlow>& flows = m_Copy.m_vFlow;
    cVector<cEdFlowKey>& keys = m_CurFlow.m_vKey;
    cVector<cEdCmd>& cmds = m_CurFlow.m_vCmd;
    // The flow list has a source, a work vector and a current element. The key and command lists
    // have no source and work directly on the vectors inside m_CurFlow, so their edits reach the
    // record only through WriteBackFlow.
    m_Flows.GetBind().Fill(p4::kFlowList, &flows, &m_vFlowWork, &m_CurFlow, 0, &FlowLine, 1, 1, kMaxFlows, 0, 0, 0);
    m_Conds.BindConds(p4::kCondList, nullptr, &m_CurFlow.m_vCond, &CondListLine);
    m_Keys.GetBind().Fill(p4::kKeyList, nullptr, &keys, nullptr, 1, &KeyLine, 0, 0, kMaxFlowKeys, 0, 1, 0);
    m_cgCmdList.GetBind().Fill(p4::kCmdList, nullptr, &cmds, nullptr, 1, &CmdLine, 0, 0, kMaxFlowCmds, 0, 1, 0);
}

// Accelerator and popup use different IDs for the same action: pasting a flow is 40007 by key and
// 40040 by menu. RunListCommand therefore compares against both.
void cCharaDataPage4::InitListCommands()
{
    // Cut, copy, paste and delete through each list; the inserts are the page's own.
    m_Flows.SetAccel(IDR_LIST_ACCEL_1_GROW, 40009, 40001, p4::kFlowPasteKey, 0, 0, 0, 40032);
    m_Flows.SetPopup(IDR_LIST_MENU_1_GROW, 40038, 40039, p4::kFlowPastePopup, 0, 0, 0, 0);
    m_Conds.InitCommands(kCondIdsFlow);
    m_Keys.SetAccel(IDR_LIST_ACCEL_3_GROW, 40029, 40022, 40027, 0, 0, 0, 40037);
    m_Keys.SetPopup(IDR_LIST_MENU_3_GROW, 40108, 40109, 40110, 0, 0, 0, 40112);
    m_cgCmdList.SetAccel(IDR_LIST_ACCEL_4_GROW, 40098, 40091, p4::kCmdPasteKey, 0, 0, 0, 40102);
    m_cgCmdList.SetPopup(IDR_LIST_MENU_4_GROW, 40115, 40116, p4::kCmdPastePopup, 0, 0, 0, 40120);
}

void cCharaDataPage4::AttachOwn()
{
    // The flow list first: pushing the values loads the current flow before the controls bound
    // to it show it.
    AttachCtrl(m_Flows);
    AttachCtrl(m_Conds);
    AttachCtrl(m_Keys);
    AttachCtrl(m_cgCmdList);
    AttachCtrl(m_Memo);
    AttachCtrls(m_Trigger);
    InitListCommands();
    // RunCmdSelectDlg gets the address of this member, not the handle itself.
    m_hCmdList = m_cgCmdList.GetHwnd();
}

void cCharaDataPage4::Rebind()
{
    if (!m_bInit || !m_hWnd)
        return;
    // The edits' change notifications while the controls take the new record must not store the
    // controls not yet bound again into the new current flow.
    const int bWas = m_bUpdating;
    m_bUpdating = 1;
    // A record stepped to without a flow gets its default flow (the list always holds one).
    if (m_Copy.m_vFlow.empty())
        m_Copy.m_vFlow.push_back(cEdFlow());
    BindListRecords();
    // The flow list goes before the base as well, for the same reason as in AttachOwn: it loads
    // m_CurFlow, which the controls bound again after it display.
    AttachBinding(this, m_Flows);
    cCharaPage::Rebind();
    AttachBinding(this, m_Conds);
    AttachBinding(this, m_Keys);
    AttachBinding(this, m_cgCmdList);
    m_Memo.Attach(this, m_Memo.GetBind());
    AttachBindings(this, m_Trigger);
    InitListCommands();
    // The earlier value is restored instead of 0, so a caller that had already set the flag keeps
    // its protection.
    m_bUpdating = bWas;
    ShowForcedFlowId();
}

// The modal use gets its own title and writes the forced ID back at once, so the current flow
// carries it even if the user presses OK without touching anything. As a page, OK and Cancel are
// hidden because the surrounding window is not closed from here.
void cCharaDataPage4::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cCharaPage::OnInitDialog(wParam, lParam);
    if (IsModalUse()) {
        SetWindowTextA(m_hWnd, "フローデータ");
        ShowForcedFlowId();
        WriteBackFlow();
    } else {
        for (WORD nId : {p4::kOk, p4::kCancel})
            ShowWindow(GetDlgItem(m_hWnd, nId), SW_HIDE);
    }
    RunChangeHandlers();
}

INT_PTR cCharaDataPage4::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The base runs first because it decides on the arrows during WM_INITDIALOG; hiding them
    // before it could be undone.
    const INT_PTR result = cCharaPage::OnMessage(hWnd, uMsg, wParam, lParam);
    // The modal use has no palette entry to step through (the base shows the arrows by mode).
    if (uMsg == WM_INITDIALOG && IsModalUse()) {
        for (WORD nId : {kIdEntryLabel, kIdPrevEntry, kIdNextEntry, p4::kPreview})
            ShowWindow(GetDlgItem(hWnd, nId), SW_HIDE);
    }
    return result;
}

void cCharaDataPage4::ShowForcedFlowId()
{
    // "変更" of the item command: the flows take the chosen ID, which cannot be changed here.
    if (!IsModalUse() || g_ItemFlowChoice.nOperation != 1 || !m_hWnd)
        return;
    const int nId = g_ItemFlowChoice.nFlowId;
    // Only 0 to 26 are taken over. With 27, for example, the flow keeps its own ID, but the combo
    // below is still locked.
    if (nId >= 0 && nId <= 26)
        m_CurFlow.m_byFlowId = static_cast<uint8_t>(nId);
    // The combo reads the field it is bound to, so the field is set first. Callers repeat this
    // method after reloading controls or recomputing enables, since either could show another
    // state of the combo.
    if (cCtrlCombo<unsigned char>* lpCombo = Combo8(p4::kFlowId))
        lpCombo->UpdateCtrl();
    EnableId(p4::kFlowId, false);
}

// Carries the edits outward in two steps: m_CurFlow into its place in m_vFlowWork, then the whole
// work vector into the source, m_Copy.m_vFlow. With row 2 current, m_CurFlow replaces element 2.
// It relies on m_CurFlow belonging to the current row, so a change of row must read the selection
// before calling it. Without a valid row only the second step runs.
void cCharaDataPage4::WriteBackFlow()
{
    const int d = m_Flows.GetCurData();
    if (d >= 0 && d < m_vFlowWork.Size())
        m_vFlowWork.At(d) = m_CurFlow;
    if (cVector<cEdFlow>* lpSource = m_Flows.GetSource())
        *lpSource = m_vFlowWork;
    // The row text is built from the flow's values, so it has to be rebuilt after each write-back.
    m_Flows.Refill();
}

// Shows m_CurFlow in every control bound to it. The updating flag makes HandlePageEvent drop the
// change notifications this causes; otherwise a half-filled page would be stored into the flow.
void cCharaDataPage4::PushFlowCtrls()
{
    const int bWas = m_bUpdating;
    m_bUpdating = 1;
    m_Conds.UpdateCtrl();
    m_Keys.UpdateCtrl();
    m_cgCmdList.UpdateCtrl();
    // The selected rows belonged to the flow shown before and mean nothing in the new one.
    for (cCtrlListBase* lpList : {static_cast<cCtrlListBase*>(&m_Conds), static_cast<cCtrlListBase*>(&m_Keys),
                                  static_cast<cCtrlListBase*>(&m_cgCmdList)})
        lpList->ClearSel(0, 0);
    m_Memo.UpdateCtrl();
    m_Trigger.At(0).UpdateCtrl();
    for (int i = 0; i < m_Combos8.Size(); ++i)
        m_Combos8.At(i).UpdateCtrl();
    for (int i = 0; i < m_Edits8.Size(); ++i)
        m_Edits8.At(i).UpdateCtrl();
    for (int i = 0; i < m_Checks.Size(); ++i)
        m_Checks.At(i).UpdateCtrl();
    m_bUpdating = bWas;
    ShowForcedFlowId();
}

// Reads the single-value controls into m_CurFlow and no further, so a WriteBackFlow must follow.
// The three sub-lists are left out because they already edit the vectors of m_CurFlow.
void cCharaDataPage4::StoreFlowSettings()
{
    m_Memo.StoreCtrl();
    m_Trigger.At(0).StoreCtrl();
    for (int i = 0; i < m_Combos8.Size(); ++i)
        m_Combos8.At(i).StoreCtrl();
    for (int i = 0; i < m_Edits8.Size(); ++i)
        m_Edits8.At(i).StoreCtrl();
    for (int i = 0; i < m_Checks.Size(); ++i)
        m_Checks.At(i).StoreCtrl();
}

// Reacts to a new trigger. The note is shown even for inherited flows, but the trigger rules run
// only while the inherit box is clear.
void cCharaDataPage4::OnTrigger()
{
    if (!m_hWnd)
        return;
    SetDlgItemTextA(m_hWnd, p4::kNote, FlowTriggerNote(m_CurFlow.m_byTrigger));
    if (Ticked(kCharaGroupFlows) || !ApplyTriggerRules(m_CurFlow))
        return;
    const int bWas = m_bUpdating;
    m_bUpdating = 1;
    // Only the group and the target box are shown again after the rules have run, under the
    // updating flag so that they do not come back as user changes.
    if (cCtrlCombo<unsigned char>* lpGroup = Combo8(p4::kGroup))
        lpGroup->UpdateCtrl();
    if (cCtrlCheck<unsigned char>* lpTarget = Check(p4::kTargetInvolved))
        lpTarget->UpdateCtrl();
    m_bUpdating = bWas;
    WriteBackFlow();
}

void cCharaDataPage4::RunChangeHandlers()
{
    if (!m_bInit)
        return;
    // The trigger rules can change the target box, whose state UpdatePageEnables reads, so they go
    // first.
    OnTrigger();
    UpdatePageEnables();
}

void cCharaDataPage4::UpdatePageEnables()
{
    if (!m_bInit || !m_hWnd)
        return;
    // Set here too, because choosing another flow changes the trigger without passing through
    // OnTrigger.
    SetDlgItemTextA(m_hWnd, p4::kNote, FlowTriggerNote(m_CurFlow.m_byTrigger));
    // With the inherit box ticked, the enables of the flow controls are left as they are.
    if (!Ticked(kCharaGroupFlows)) {
        const int nTrigger = m_CurFlow.m_byTrigger;
        EnableId(p4::kGroup, TriggerTakesGroup(nTrigger));
        EnableId(p4::kTargetInvolved, TriggerTakesTarget(nTrigger));
        // The target slot goes with its box.
        EnableId(p4::kTargetSlot, IsDlgButtonChecked(m_hWnd, p4::kTargetInvolved) == BST_CHECKED);
    }
    // Flows edited on their own have no character record to inherit from, so the box cannot be
    // ticked.
    if (IsModalUse())
        EnableId(p4::kInheritBox, false);
    ShowForcedFlowId();
    DrawPreviews();
}

void cCharaDataPage4::DrawPreviews()
{
    if (!IsModalUse())
        PaintPreview(0, m_Copy);
}

bool cCharaDataPage4::IsFlowSetting(WORD nId) const
{
    for (WORD n : p4::kFlowSettings) {
        if (n == nId)
            return true;
    }
    return false;
}

void cCharaDataPage4::InsertFlow()
{
    if (!m_Flows.InsertNew())
        return;
    // The controls still show the previous flow; they must take the new one before a later change
    // stores them all into m_CurFlow.
    PushFlowCtrls();
    WriteBackFlow();
}

void cCharaDataPage4::DeleteFlow()
{
    if (!m_Flows.Delete(-1, 1))
        return;
    // Another flow is current after the deletion. Without the reload the settings of the deleted
    // flow would stay on screen and be stored into it at the next change.
    PushFlowCtrls();
    WriteBackFlow();
}

void cCharaDataPage4::InsertCond()
{
    m_Conds.InsertCond<cDlgCondKind>(nullptr, GetManager());
    m_Conds.Refill();
}

// Inserts a blank key first and lets the dialog edit it in place, then removes it again if the
// dialog is not confirmed. The caller does the write-back.
void cCharaDataPage4::InsertKey()
{
    if (!m_Keys.InsertNew())
        return;
    // Points into the work vector, so it must not be used after anything is inserted or deleted.
    cEdFlowKey* lpKey = &m_Keys.GetWork()->At(m_Keys.GetCurData());
    if (m_Keys.EditCur<cDlgKeyCond>(nullptr, IDD_KEY_COND, lpKey, GetManager(), kEditRunKeep, 1, nullptr))
        m_Keys.SelectNext(1);
    else {
        // The row is noted before deleting because the deletion can leave nothing selected.
        // Cancelling an insert at row 3 selects row 3 again.
        const int nRow = m_Keys.GetCurSel();
        m_Keys.Delete(nRow, 1);
        if (m_Keys.GetCurSel() < 0)
            m_Keys.SetSel(nRow, 0);
    }
    m_Keys.Refill();
}

void cCharaDataPage4::EditKey()
{
    const int d = m_Keys.GetCurData();
    if (d < 0)
        return;
    cEdFlowKey* lpKey = &m_Keys.GetWork()->At(d);
    m_Keys.EditCur<cDlgKeyCond>(nullptr, IDD_KEY_COND, lpKey, GetManager(), kEditRunKeep, 1, nullptr);
    m_Keys.Refill();
}

void cCharaDataPage4::InsertCmd()
{
    // A new command goes to the selected row, so nothing happens without one.
    if (m_cgCmdList.GetCurSel() < 0 || !m_cgCmdList.InsertNew())
        return;
    const int d = m_cgCmdList.GetCurData();
    m_hCmdList = m_cgCmdList.GetHwnd();
    // The 1 marks an insert, where EditCmd passes 0. Any result other than 1 means that the blank
    // command just added is taken out again.
    if (RunCmdSelectDlg(this, &m_hCmdList, &m_cgCmdList.GetWork()->At(d), 1, GetManager()) == 1) {
        m_cgCmdList.SelectNext(1);
    } else {
        const int nRow = m_cgCmdList.GetCurSel();
        ShowDebugBox("m_cgCmdList.m_Ctrl.m_nCurPos = %d", nRow);
        m_cgCmdList.Delete(nRow, 1);
        // The row stays current (the end line once the list is empty), so the next insert goes there.
        if (m_cgCmdList.GetCurSel() < 0)
            m_cgCmdList.SetSel(nRow, 0);
    }
    m_cgCmdList.Refill();
}

void cCharaDataPage4::EditCmd()
{
    const int d = m_cgCmdList.GetCurData();
    if (d < 0)
        return;
    m_hCmdList = m_cgCmdList.GetHwnd();
    // The result is not needed: nothing was added, so there is nothing to remove, and the rows are
    // rebuilt either way.
    RunCmdSelectDlg(this, &m_hCmdList, &m_cgCmdList.GetWork()->At(d), 0, GetManager());
    m_cgCmdList.Refill();
}

// Offers a command to the four lists in turn and stops at the first that takes it, returning true.
// A false result lets HandlePageEvent go on to treat the command as a change of a flow setting.
bool cCharaDataPage4::RunListCommand(WPARAM wParam)
{
    const WORD nId = LOWORD(wParam);
    if (m_Flows.OnKeyCommand(wParam) || m_Flows.OnPopupCommand(wParam)) {
        // Pasted flows are checked before PushFlowCtrls, so that the controls show the values
        // after the check.
        if (nId == p4::kFlowPasteKey || nId == p4::kFlowPastePopup)
            CheckPastedFlows(m_vFlowWork, m_CurFlow);
        // A flow command can change which flow is current, so all controls are reloaded; the other
        // lists only need their own rows rebuilt.
        PushFlowCtrls();
        WriteBackFlow();
        return true;
    }
    if (m_Conds.OnKeyCommand(wParam) || m_Conds.OnPopupCommand(wParam)) {
        m_Conds.Refill();
        WriteBackFlow();
        return true;
    }
    if (m_Keys.OnKeyCommand(wParam) || m_Keys.OnPopupCommand(wParam)) {
        m_Keys.Refill();
        WriteBackFlow();
        return true;
    }
    if (m_cgCmdList.OnKeyCommand(wParam) || m_cgCmdList.OnPopupCommand(wParam)) {
        // After a paste the current command has its parameters validated on its own, then the
        // commands of the flow are validated as a whole.
        if (nId == p4::kCmdPasteKey || nId == p4::kCmdPastePopup) {
            const int d = m_cgCmdList.GetCurData();
            if (d >= 0)
                m_cgCmdList.GetWork()->At(d).ValidateParams();
            ValidateFlowCmds(m_CurFlow);
        }
        m_cgCmdList.Refill();
        WriteBackFlow();
        return true;
    }
    return false;
}

void cCharaDataPage4::HandlePageEvent(WPARAM wParam)
{
    // The handlers change controls and open dialogs, which can send further commands here.
    // m_bHandling drops those that arrive during an event, IsUpdating those caused by filling
    // controls.
    if (!m_bInit || m_bHandling || IsUpdating())
        return;
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    // BN_CLICKED is 0, and so is the high word of a menu command, while an accelerator carries 1.
    // The key IDs below are therefore tested without bClick.
    const bool bClick = nCode == BN_CLICKED;
    m_bHandling = true;
    // OK passes the edits along the whole chain in order: controls to m_CurFlow, that to the lists
    // and m_Copy, and finally m_Copy to the caller's vector. Copying to the target any earlier
    // would lose the latest changes.
    if (IsModalUse() && bClick && nId == p4::kOk) {
        StoreFlowSettings();
        WriteBackFlow();
        StoreCtrls();
        *m_lpFlowTarget = m_Copy.m_vFlow;
        // This branch returns before the reset at the end of the method, so the flag is cleared
        // here.
        m_bHandling = false;
        EndDlg(1);
        return;
    }
    // IDCANCEL is what the Escape key sends in a dialog. The target vector is not written, so the
    // edits vanish with the page.
    if (IsModalUse() && bClick && (nId == p4::kCancel || nId == IDCANCEL)) {
        m_bHandling = false;
        EndDlg(0);
        return;
    }
    if ((bClick && nId == p4::kFlowInsert) || nId == p4::kFlowInsertKey || nId == p4::kFlowInsertPopup) {
        InsertFlow();
    } else if ((bClick && nId == p4::kFlowDelete) || nId == p4::kFlowDeletePopup) {
        DeleteFlow();
    } else if (nId == p4::kFlowList && nCode == LBN_SELCHANGE) {
        // The flow of the new row becomes the current flow.
        m_Flows.ReadSelection();
        // The flow left behind needs no saving at this point, since the branches that edit it have
        // already written it back.
        PushFlowCtrls();
        WriteBackFlow();
    } else if (nCode == LBN_SELCHANGE && (nId == p4::kCondList || nId == p4::kKeyList || nId == p4::kCmdList)) {
        cCtrlListBase& list = nId == p4::kCondList ? static_cast<cCtrlListBase&>(m_Conds)
                              : nId == p4::kKeyList ? static_cast<cCtrlListBase&>(m_Keys)
                                                    : static_cast<cCtrlListBase&>(m_cgCmdList);
        // Only the selected row changes, not the flow, so no write-back follows.
        list.ReadSelection();
    } else if ((bClick && nId == p4::kCondInsert) || nId == p4::kCondInsertKey ||
               nId == cCtrlCondList::InsertPopupId(kCondIdsFlow)) {
        InsertCond();
        WriteBackFlow();
    } else if ((bClick && nId == p4::kCondEdit) || (nId == p4::kCondList && nCode == LBN_DBLCLK)) {
        if (m_Conds.EditCond<cDlgCondKind>(nullptr, GetManager()))
            m_Conds.Refill();
        WriteBackFlow();
    } else if (bClick && nId == p4::kCondDelete) {
        m_Conds.DeleteSelected();
        WriteBackFlow();
    } else if ((bClick && nId == p4::kKeyInsert) || nId == p4::kKeyInsertKey || nId == p4::kKeyInsertPopup) {
        InsertKey();
        WriteBackFlow();
    } else if ((bClick && nId == p4::kKeyEdit) || (nId == p4::kKeyList && nCode == LBN_DBLCLK)) {
        EditKey();
        WriteBackFlow();
    } else if (bClick && nId == p4::kKeyDelete) {
        m_Keys.Delete(-1, 0);
        WriteBackFlow();
    } else if ((bClick && nId == p4::kCmdInsert) || nId == p4::kCmdInsertKey || nId == p4::kCmdInsertPopup) {
        InsertCmd();
        WriteBackFlow();
    } else if ((bClick && nId == p4::kCmdEdit) || (nId == p4::kCmdList && nCode == LBN_DBLCLK)) {
        EditCmd();
        WriteBackFlow();
    } else if (bClick && nId == p4::kCmdDelete) {
        m_cgCmdList.Delete(-1, 0);
        WriteBackFlow();
    } else if (!RunListCommand(wParam) && IsFlowSetting(CtrlFromCommand(wParam))) {
        // Reached only if no list took the command. The forced ID is put back after the controls
        // are stored, and the trigger rules run on the stored trigger, before all of it is written
        // back.
        StoreFlowSettings();
        ShowForcedFlowId();
        if (nId == p4::kTrigger)
            OnTrigger();
        WriteBackFlow();
    }
    // Runs after every event that does not close the dialog, with m_bHandling still set so that
    // notifications from the refresh are ignored.
    UpdateEnables();
    RefreshLists();
    m_bHandling = false;
}

// The copy buffers are kept in globals, so something copied in one instance of the page can be
// pasted in another, such as from a character's flows into the modal dialog.
void cCharaDataPage4::LoadClipboards()
{
    m_Flows.SetCopyBuffer(g_FlowClipboard);
    m_Conds.SetCopyBuffer(g_FlowCondClipboard);
    m_Keys.SetCopyBuffer(g_FlowKeyClipboard);
    m_cgCmdList.SetCopyBuffer(g_CmdClipboard);
}

// The counterpart of LoadClipboards; a list added to one must be added to the other, or its copied
// entries stay within the page.
void cCharaDataPage4::StoreClipboards()
{
    g_FlowClipboard = m_Flows.GetCopyBuffer();
    g_FlowCondClipboard = m_Conds.GetCopyBuffer();
    g_FlowKeyClipboard = m_Keys.GetCopyBuffer();
    g_CmdClipboard = m_cgCmdList.GetCopyBuffer();
}

// Runs the page as a modal dialog over g_ItemFlowTarget and returns the result of DoModal. The
// result is also 0 when there is no target or no memory for the page.
INT_PTR RunItemFlowPage(cDlg* lpOwner, cDlgManager* lpManager)
{
    if (!g_ItemFlowTarget)
        return 0;
    if (g_ItemFlowTarget->empty())
        g_ItemFlowTarget->push_back(cEdFlow());
    cCharaDataPage4* lpPage = new (std::nothrow) cCharaDataPage4(g_ItemFlowTarget, lpOwner, lpManager);
    if (!lpPage) {
        ReportOutOfMemory();
        return 0;
    }
    HWND hOwner = lpOwner ? lpOwner->GetHwnd() : nullptr;
    // The owner takes no input while the dialog is open and is enabled again on the way out;
    // without an owner window both steps are skipped.
    if (hOwner)
        EnableWindow(hOwner, FALSE);
    const INT_PTR nResult = lpPage->DoModal(0);
    delete lpPage;
    if (hOwner)
        EnableWindow(hOwner, TRUE);
    return nResult;
}

// Creates the page for the character window. The result is null if memory runs out, so the caller
// must test it.
cDataWndPage<cEdChara>* MakeCharaDataPage4(cDataWnd* lpHolder, cDlgManager* lpManager)
{
    return new (std::nothrow) cCharaDataPage4(lpHolder, lpManager);
}
