#pragma once
// The common base of the movement command dialogs that share the timing, inertia and animation
// groups ("直線移動", "地上折り返し移動", "突撃移動", "誘導移動", "画面外回避移動" and "移動の無効化").
// The dialogs edit the command's time, parallel flag and animation and its movement record; the
// copy the controls are bound to (cDlgCmdBase::Cmd) always holds a movement record of its own.
//
// Timing group: mode 1126 (g_MoveTimingNames), time 1113/1114 and its per-clone increase
// 1115/1116, speed 1118/1119 and 1120/1121, distance 1122/1123 and 11240/11270 with its unit 1131
// (g_UnitNames), the ratio label 1440 and the rule label 1441. Inertia group: 1143 on, top speed
// 1139/1140, turn speed factor 1141/1142. Animation group: mode 1264 (g_MoveAnimeNames) and the
// command's animation 1263, usable only for "その他".
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlStatic.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"
#include "project/Move.h"

// Gives the command the movement record its dialog edits: a fresh one for a new command (bNew),
// and for an existing command that has none. Returns the record.
cEdMove& PrepareMoveRecord(cEdCmd& cmd, bool bNew);

// The value of the selected item of the combo bound to the id; -1 when none is bound to it or
// nothing is selected.
template <class T>
int BoundComboValue(cCtrlVector<cCtrlCombo<T>>& combos, WORD nId)
{
    for (cCtrlCombo<T>& combo : combos) {
        if (combo.GetId() == nId)
            return combo.GetCurSel() < 0 ? -1 : static_cast<int>(combo.GetCurData());
    }
    return -1;
}

// One combo over a byte of the records, its items from a name table ending with an empty name.
struct cByteComboRow
{
    WORD nId;
    unsigned char* lpValue;
    const std::string* lpNames;
};

class cDlgCmdMoveBase : public cDlgCmdBase
{
public:
    ~cDlgCmdMoveBase() override;

    // Attaches every bound control, pushes the values, runs Refresh and sets the initialised flag.
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // The enables and labels of the timing, inertia and animation groups.
    void Refresh() override;

    // The copy's movement record.
    cEdMove& Move() { return *m_Edit.GetMove(); }

protected:
    // The base's arguments; a new command gets a fresh movement record, time 1 and top speed 200.
    cDlgCmdMoveBase(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                    const HWND* lpOwnerHwnd, int nPlaceMode);

    // Binds the three groups, then the kind's own controls. Before the attach.
    void BindMoveCtrls(std::vector<cSpinEditRow<short>> edits, std::vector<cCheckRow<unsigned char>> checks,
                       const std::vector<cByteComboRow>& combos);
    // Binds only the parallel flag 1117 and the time edits (a template without the groups): the
    // dialog then has no enables to follow and OK stores without the timing check.
    void BindTimeOnly();
    // The timing check on OK (the controls are already stored into the copy): the error box for a
    // refused ratio of distance and speed, the Yes/No warning for a ratio of distance and time
    // outside -600 to 600 (No refuses).
    bool CanAccept() override;

    // Enables a bound control (an edit with its spin) or, when none is bound to the id, the item.
    void EnableItem(WORD nId, bool bOn);
    // The value of a bound edit's current text, held within its range; 0 when none is bound.
    int EditValue(WORD nId);
    int ComboValue(WORD nId) { return BoundComboValue(m_Combos, nId); }
    // The bound check box with the id, or null.
    cCtrlCheck<unsigned char>* FindCheck(WORD nId);

private:
    bool m_bGroups = false;
    std::vector<std::string> m_vAnimeNames;
    cCtrlVector<cCtrlEditVal<short>> m_Edits;
    cCtrlVector<cCtrlEditVal<double>> m_DoubleEdits;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlCombo<unsigned char>> m_Combos;
    cCtrlVector<cCtrlCombo<short>> m_ListCombos;
    cCtrlVector<cCtrlStatic> m_Statics;
};
