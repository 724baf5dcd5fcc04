#pragma once
// The common part of the dialogs that edit a command's shot record: "ショット" (209), "ソード"
// (224) and the summons (256 to 258). It holds the record the dialog edits (the copy's own; a
// command without one is edited on a fresh record that it receives on OK only), the control
// vectors by bound type, the animation, sound and effect lists, and the steps the dialogs share:
// the parameter family of a formation or movement type, the item palette of shots and swords and
// the entry list of the summons.
#include <windows.h>

#include <string>
#include <vector>

#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/flow/DlgCmdBase.h"
#include "editor/flow/ShotRules.h"

// Three parameter edits with their labels: the formation's (1041 to 1043, 1151 to 1153) or the
// movement type's (1044, 1058, 1060, 1154 to 1156).
struct cShotParamIds
{
    WORD anEdit[3];
    WORD anLabel[3];
};
extern const cShotParamIds kFormationParamIds;
extern const cShotParamIds kOrbitParamIds;

class cDlgCmdShotBase : public cDlgCmdBase
{
public:
    cDlgCmdShotBase(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                    const HWND* lpOwnerHwnd, int nPlaceMode);

    // The record the controls are bound to.
    cEdShot& Shot() { return *m_lpShot; }

protected:
    // Attaches every control vector (in OnInitDialog, after the base's).
    void AttachAll();

    // The wrappers by control id; null (unreported) when the dialog has none.
    cCtrlEditVal<short>* ShortEdit(WORD nId);
    cCtrlCombo<unsigned char>* ByteCombo(WORD nId);
    cCtrlCombo<short>* ListCombo(WORD nId);
    // The check box's state; false without the control.
    bool Checked(WORD nId) const;
    void SetChecked(WORD nId, bool bOn);
    // Enables a control: through its wrapper when it has one (an edit with its spin), else the window.
    void EnableId(WORD nId, bool bOn);
    // The value a byte combo shows; false when it shows none (the stored value is not in its list).
    bool ByteComboValue(WORD nId, int* lpValue);

    // The parameter family step of a formation or movement type with its descriptors (null for a
    // value outside the table: nothing changes); else labels, ranges (the shown values held within them) and enables from the
    // descriptors, the defaults shown when another value had been applied, and the value remembered.
    void RefreshParams(const cShotParamIds& ids, const cShotParamDesc* lpDescs, int nValue, int* lpApplied);
    // The item palette (1270) of shots and swords: "なし" disables the item list (12640); the common
    // or stage palette enables it and refills it from that palette's items.
    void RefreshItemPalette();
    // The summons' entry list (1385) from the palette chosen in 1379; a value outside the new list
    // goes to its nearer end. Nothing while 1379 shows no palette.
    void RefreshEntryList(int nKind);

    // Before the attach: the effect (1230) and item (12640) lists of shots and swords (the items of
    // the stored palette), or the entry list (1385) of a summon (the stored palette's entries).
    void BindEffectAndItemLists();
    void BindEntryList(int nKind);

    cEdShot* m_lpShot = nullptr;
    cCtrlVector<cCtrlEditVal<int>> m_IntEdits;
    cCtrlVector<cCtrlEditVal<short>> m_ShortEdits;
    cCtrlVector<cCtrlEditVal<unsigned char>> m_ByteEdits;
    cCtrlVector<cCtrlEditVal<signed char>> m_CharEdits;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Checks;
    cCtrlVector<cCtrlCombo<unsigned char>> m_ByteCombos;
    cCtrlVector<cCtrlCombo<signed char>> m_CharCombos;
    cCtrlVector<cCtrlCombo<short>> m_AnimeSound; // 1263, 1131
    // The effect (1230) and item (12640) lists of shots and swords, the entry list (1385) of summons.
    cCtrlVector<cCtrlCombo<short>> m_ListCombos;
    cCtrlButton m_PickButton; // 1446 of the shot, which places the graphic picker; unbound elsewhere
    std::vector<std::string> m_vAnimeNames;
    std::vector<std::string> m_vSoundNames;
    std::vector<std::string> m_vEffectNames;
    // The chosen palette's items (shots, swords) or entries (summons).
    std::vector<std::string> m_vEntryLines;
    int m_nListedPalette = -1;
};
