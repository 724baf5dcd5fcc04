/*
 * Edits one sword command through its shot record. The constructor makes sure the record exists
 * and ties each control to a field of the command or the record; OnInitDialog then attaches the
 * controls to the window and brings the dependent ones in step. Later choices come in through
 * OnKindCommand, which recomputes the time or plays the chosen sound. Messages reach the object
 * through a static pointer, so the dialog constructed last is the one that gets them.
 */
#include "editor/flow/DlgCmdSword.h"

#include "editor/app/stage/StageDoc.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

cDlgCmdSword* cDlgCmdSword::s_lpInstance = nullptr;

cDlgCmdSword::cDlgCmdSword(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                           const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdShotBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdSword::DlgProc);
    // The defaults put a fresh shot record into the command, so they must come before EnsureShot
    // and the bindings: these keep addresses inside the record, and replacing it later would leave
    // them pointing at the old one.
    if (IsNew())
        ApplyNewSwordDefaults(m_Edit);
    m_lpShot = &EnsureShot(m_Edit);
    cEdShot& s = Shot();
    cEdCmd& c = m_Edit;
    BindSpinEdits(m_IntEdits, {{IDC_SHOT_POWER, IDC_SHOT_POWER_SPIN, &s.m_nPower, -999999, 999999}});
    BindSpinEdits(m_ShortEdits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &c.m_sTime, 1, 9999}});
    BindSpinEdits(m_ByteEdits, {{IDC_SHOT_Z, IDC_SHOT_Z_SPIN, &s.m_byZ, 0, 7},
                                {IDC_SHOT_FACTION, IDC_SHOT_FACTION_SPIN, &s.m_byFaction, 0, 7}});
    BindSpinEdits(m_CharEdits, {{IDC_SHOT_IMPACT, IDC_SHOT_IMPACT_SPIN, &s.m_byImpact, -20, 20}});
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &c.m_bParallel},
                          {IDC_CMD_SOUND_ONSCREEN, &c.m_bSoundOnScreenOnly},
                          {IDC_SHOT_TRANSPARENT, &s.m_bTransparent},
                          {IDC_SHOT_SAME_FACTION, &s.m_bFactionAsUser},
                          {IDC_SHOT_ATTACK, &s.m_bAttack}});
    m_ByteCombos.Resize(2);
    BindCombo(m_ByteCombos.At(0), IDC_SHOT_FLOW_ID, &s.m_byAttackFlowId, g_FlowIdAllNames, 0);
    BindCombo(m_ByteCombos.At(1), IDC_SHOT_ITEM_PALETTE, &s.m_byItemSource,
              ShotItemPaletteNames(g_StageDoc.g_EditMode), 0);
    // One item per sword type from entry 0, numbered from 01; item index = stored type.
    FillSwordTypeCombo(m_vSwordNames, g_Database.m_SwordTypes, nullptr, 0, 2, 1);
    m_CharCombos.Resize(2);
    BindCombo(m_CharCombos.At(0), IDC_SWORD_TYPE, &s.m_byMoveType, &m_vSwordNames, 0);
    BindCombo(m_CharCombos.At(1), IDC_SHOT_SCALE, &s.m_bySize, g_GiantNames, 1);
    BindAnimeSoundCombos(m_AnimeSound, m_vAnimeNames, m_vSoundNames);
    BindEffectAndItemLists();
}

cDlgCmdSword::~cDlgCmdSword()
{
    // A dialog constructed later may already own the pointer; clearing it then would cut that one
    // off from its messages.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdSword::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdSword::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachAll();
    UpdateCtrls();
    Refresh();
    UpdateTime();
    // Set last, because OnKindCommand ignores changes of the sword type until the controls are
    // attached and the first time is shown.
    m_bInitDone = 1;
}

void cDlgCmdSword::Refresh()
{
    if (!m_hWnd)
        return;
    EnableId(IDC_SHOT_FACTION, !Checked(IDC_SHOT_SAME_FACTION));
    EnableId(IDC_SHOT_FLOW_ID, Checked(IDC_SHOT_ATTACK));
    RefreshItemPalette();
}

// Reads the time on display first, so that SwordTimeOr can hand it back when the type has no time
// of its own. With 12 shown, a type whose time is 30 changes the edit to 30, while a type without
// one leaves 12.
void cDlgCmdSword::UpdateTime()
{
    cCtrlCombo<signed char>& type = m_CharCombos.At(0);
    cCtrlEditVal<short>* lpTime = ShortEdit(IDC_CMD_TIME);
    if (!lpTime || type.GetCurSel() < 0)
        return;
    const short nShown = lpTime->ReadText();
    lpTime->SetValue(static_cast<short>(SwordTimeOr(type.GetCurData(), nShown)));
}

void cDlgCmdSword::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) == IDC_SWORD_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
        if (m_bInitDone)
            UpdateTime();
    } else if (IsSoundChoice(wParam)) {
        PreviewSound(m_AnimeSound, IDC_CMD_SOUND);
    }
}
