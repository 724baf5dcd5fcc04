#pragma once
// The condition editor: the kind chooser (dialog 170 "条件") that a condition list's insert and
// edit open, and the seven kind dialogs it runs on the condition. Each kind dialog edits a copy of
// the condition and writes it into the record on OK; Cancel leaves the record as the dialog found
// it, apart from the defaults that a new condition takes when its dialog is built.
#include <windows.h>

#include <string>
#include <vector>

#include "common/Dlg.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlEditVal.h"
#include "project/Cond.h"

class cDlgManager;

// The owner names of the data window that is open (g_OpenDataWnd): "主人公" and the targets for a
// block or item window, "自分" and the targets for a character window; "システム" last when
// bWithSystem; none while no window is open.
void FillCondOwnerNames(std::vector<std::string>& names, int bWithSystem);

// The row formatter of a condition list: FormatCondLine with the open window's owner names, the
// common variable names and the edited stage's variable names.
void CondListLine(cString* lpLine, int nIndex, cCond* lpCond);

// The base of the seven kind dialogs: modal, on a copy of the condition; 1000 "OK" stores the
// controls and writes the copy into the record (result 1), 1001 and the close box end with 0; any
// other command that changes a value runs UpdateEnables once the dialog is initialised.
class cDlgCondBase : public cDlg
{
public:
    cDlgCondBase(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondBase() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // Re-derives which controls take input (nothing in the variable kinds and status 2 and 3).
    virtual void UpdateEnables() {}

    // The copy the controls edit.
    const cCond& Work() const { return m_Work; }
    cCtrlCondList* GetParentList() const { return m_lpParentList; }

protected:
    // Attaches the kind's controls (OnInitDialog, before the values are shown).
    virtual void AttachKindCtrls() = 0;
    // The kind's own commands; true when handled (no UpdateEnables then).
    virtual bool OnKindCommand(WORD /*nId*/, WORD /*nCode*/) { return false; }
    // Renames variable nIndex of the common (nScope 0) or stage (1) names through the string input;
    // true when the user confirmed. Common names go to data\GValInfo.dat at once when bSaveCommon.
    bool RenameVariable(int nScope, int nIndex, const cCtrl* lpAnchor, bool bSaveCommon);

    cCond m_Work;
    cCond* m_lpCond;
    int m_bNew;
    int m_nContext;
    cCtrlCondList* m_lpParentList;
    int m_bInitDone = 0;
};

// The number-and-name lines of the common (nScope 0) or stage (1) variables 1 .. 999.
void CondVarLines(std::vector<std::string>& lines, int nScope);

// Renames variable nIndex of the common (nScope 0) or stage (1) names through the string input
// owned by lpOwner, anchored on lpAnchor; true when the user confirmed. A variable that does not
// exist beeps. Common names go to data\GValInfo.dat at once when bSaveCommon (a failed write shows
// a box and keeps the name); a stage name marks the stage modified, which saves it.
bool RenameVarName(cDlg* lpOwner, int nScope, int nIndex, const cCtrl* lpAnchor, bool bSaveCommon);

// Kinds 1, 2 and 3: a variable compared with a constant.
class cDlgCondVar : public cDlgCondBase
{
public:
    // nScope 0 common, 1 stage, 2 character variables.
    cDlgCondVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager, int nScope);

protected:
    void AttachKindCtrls() override;
    bool OnKindCommand(WORD nId, WORD nCode) override;

private:
    int m_nScope;
    WORD m_nVarId;
    std::vector<std::string> m_vVarLines;
    cCtrlCombo<short> m_Var;
    cCtrlCombo<unsigned char> m_Compare;
    cCtrlEditVal<int> m_Value;
    cCtrlButton m_Rename;
};

class cDlgCondCommonVar : public cDlgCondVar
{
public:
    cDlgCondCommonVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondCommonVar() override;
};

class cDlgCondStageVar : public cDlgCondVar
{
public:
    cDlgCondStageVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondStageVar() override;
};

class cDlgCondCharaVar : public cDlgCondVar
{
public:
    cDlgCondCharaVar(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondCharaVar() override;
};

// Kind 4: a status or variable compared with a constant, a random number, a status or a variable.
class cDlgCondStatus : public cDlgCondBase
{
public:
    cDlgCondStatus(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondStatus() override;

    void UpdateEnables() override;
    // A change of the left (1401) or right (1176) status: coordinate kinds, variable lists, the value
    // ranges and "％で指定"; a new left status re-checks the three value edits.
    void OnStatusChange(WORD nId);

protected:
    void AttachKindCtrls() override;
    bool OnKindCommand(WORD nId, WORD nCode) override;

private:
    void ApplyEnables();
    void ShowVarList(cCtrlCombo<short>& combo, std::vector<std::string>& lines, int& nShown, int nList);
    void ShowItemList(cCtrlCombo<unsigned char>& combo, int nOwner, int& nShown);
    void Rename(cCtrlCombo<short>& combo, int nScope, cCtrlButton& button, std::vector<std::string>& lines);

    std::vector<std::string> m_vOwners;
    std::vector<std::string> m_vLeftItems, m_vRightItems;
    std::vector<std::string> m_vLeftVars, m_vRightVars;
    int m_nLeftItemsOf = -1, m_nRightItemsOf = -1; // 0 statuses, 1 system values
    int m_nLeftVarsOf = -1, m_nRightVarsOf = -1;   // CondVarList
    int m_nLastStatus;                              // the left status the ranges were set for
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlVector<cCtrlCombo<short>> m_VarCombos; // 1402, 1051
    cCtrlVector<cCtrlEditVal<int>> m_Edits;     // 1403, 1048, 1054
    cCtrlCheck<unsigned char> m_Percent;
    cCtrlButton m_LeftRename, m_RightRename;
};

// Kind 5: a switchable status of a character, or a scroll axis of the system.
class cDlgCondStatus2 : public cDlgCondBase
{
public:
    cDlgCondStatus2(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondStatus2() override;

protected:
    void AttachKindCtrls() override;
    bool OnKindCommand(WORD nId, WORD nCode) override;

private:
    // Items of 1397 for the shown flag or axis; bDefault selects the entry's default value.
    void ShowValues(bool bDefault);

    std::vector<std::string> m_vOwners;
    std::vector<std::string> m_vItems;
    std::vector<std::string> m_vValues;
    int m_nLastOwner; // the owner the item list was made for
    cCtrlCombo<unsigned char> m_Owner, m_Item, m_Compare;
    cCtrlCombo<short> m_Value;
};

// Kind 6: a state of a character.
class cDlgCondStatus3 : public cDlgCondBase
{
public:
    cDlgCondStatus3(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondStatus3() override;

protected:
    void AttachKindCtrls() override;

private:
    std::vector<std::string> m_vOwners;
    cCtrlCombo<unsigned char> m_Owner, m_Item, m_Compare;
};

// Kind 7: the distance to the player or a target, with the range display.
class cDlgCondDistance : public cDlgCondBase
{
public:
    cDlgCondDistance(int nResId, cDlg* lpChooser, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondDistance() override;

    void UpdateEnables() override;

protected:
    void AttachKindCtrls() override;

private:
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlEditVal<int> m_Value;
    cCtrlEditVal<short> m_Dots;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
};

// The kind chooser: buttons 1267 .. 1273 set the condition's kind and run its dialog; the chooser
// ends with that dialog's result. An existing condition of a kind goes straight to its dialog.
// Closing the chooser ends it with 0.
class cDlgCondKind : public cDlg
{
public:
    cDlgCondKind(int nResId, cDlg* lpParent, const cCondEditArg& arg, cDlgManager* lpManager);
    ~cDlgCondKind() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The list that opened the chooser writes its rows again (a debug box when there is none).
    void RedrawRequest();

    // Runs one kind dialog in the slot; its result (1 OK, 0 cancel or out of memory).
    INT_PTR RunCommonVar(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);
    INT_PTR RunStageVar(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);
    INT_PTR RunCharaVar(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);
    INT_PTR RunStatus(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);
    INT_PTR RunStatus2(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);
    INT_PTR RunStatus3(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);
    INT_PTR RunDistance(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);

    // The kind dialog running now (null between them).
    cDlgCondBase* RunningKindDlg() const { return m_lpKindDlg; }
    static cDlgCondKind* Live();

private:
    template <class D>
    INT_PTR RunKind(cDlgCondBase** lpSlot, int nResId, cDlgManager* lpManager);

    struct Entry
    {
        WORD nButton;
        WORD nDlg;
        cDlgCondBase** lpSlot;
    };
    Entry m_Table[8];
    cCondEditArg m_Arg;
    cDlgCondBase* m_lpKindDlg = nullptr;
};
