/*
 * Keeps the dependent controls of a shot record's dialogs in line with what their combos show. The
 * Bind functions build the name lists and tie combos to fields of the record before the controls
 * are attached; the refresh functions then read the shown values, not the stored ones. Wrappers
 * are found by control id in the vectors grouped by bound type. m_nListedPalette records which
 * palette the entry lines came from, so a refresh rebuilds them only after the palette changes.
 */
#include "editor/flow/DlgCmdShotBase.h"

#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "project/Globals.h"
#include "project/RefSizes.h"
#include "resources/EditorResource.h"

// Slot i of the edits, slot i of the labels and descriptor i belong together, so the order here
// must follow the descriptor tables.
const cShotParamIds kFormationParamIds = {
    {IDC_SHOT_FORM_PARAM1, IDC_SHOT_FORM_PARAM2, IDC_SHOT_FORM_PARAM3},
    {IDC_SHOT_FORM_LABEL1, IDC_SHOT_FORM_LABEL2, IDC_SHOT_FORM_LABEL3}};
const cShotParamIds kOrbitParamIds = {
    {IDC_SHOT_MOVE_PARAM1, IDC_SHOT_MOVE_PARAM2, IDC_SHOT_MOVE_PARAM3},
    {IDC_SHOT_MOVE_LABEL1, IDC_SHOT_MOVE_LABEL2, IDC_SHOT_MOVE_LABEL3}};

namespace {

// A linear search that answers null for an unknown id. Callers rely on that, as EnableId probes
// several vectors in turn.
template <class W>
W* FindQuiet(cCtrlVector<W>& ctrls, WORD nId)
{
    for (W& w : ctrls) {
        if (w.GetId() == nId)
            return &w;
    }
    return nullptr;
}

// Refills an entry list (entry 1 at position 0) with new lines; the entry shown before stays when
// the new list has it, else the nearer end of the list is shown.
void RefillNearest(cCtrlCombo<short>& combo, std::vector<std::string>& lines, const std::vector<std::string>& fresh)
{
    // Read before the refill replaces the list; -1 stands for no selection.
    const int nOld = combo.GetCurSel() >= 0 ? combo.GetCurData() : -1;
    // The lines are copied into the vector the combo was bound to, because the caller's fresh list
    // is a local that ends with the call.
    lines = fresh;
    combo.FillFromVector(&lines);
    const int nCount = static_cast<int>(lines.size());
    if (nOld < 0 || nCount == 0)
        return;
    // With 5 new lines, an old entry 7 becomes 5 and an old 3 stays 3.
    const int nKept = nOld < 1 ? 1 : nOld > nCount ? nCount : nOld;
    combo.SetCurData(static_cast<short>(nKept));
}

// The item palette of a shot or sword as a palette number (1 common -> 0, 2 stage -> 1).
int ItemSourcePalette(int nSource)
{
    // Source 0 gives -1, which is below the common palette and so makes the callers skip the
    // refill.
    return nSource - 1;
}

} // namespace

cDlgCmdShotBase::cDlgCmdShotBase(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                 cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // Fetched here so that derived constructors can already bind controls to addresses inside the
    // record.
    m_lpShot = &EnsureShot(m_Edit);
}

void cDlgCmdShotBase::AttachAll()
{
    AttachCtrls(m_IntEdits);
    AttachCtrls(m_ShortEdits);
    AttachCtrls(m_ByteEdits);
    AttachCtrls(m_CharEdits);
    AttachCtrls(m_Checks);
    AttachCtrls(m_ByteCombos);
    AttachCtrls(m_CharCombos);
    AttachCtrls(m_AnimeSound);
    AttachCtrls(m_ListCombos);
    // Id 0 marks a button the dialog never bound, and there is nothing to attach.
    if (m_PickButton.GetBind().nId != 0)
        AttachCtrl(m_PickButton);
}

cCtrlEditVal<short>* cDlgCmdShotBase::ShortEdit(WORD nId)
{
    return FindQuiet(m_ShortEdits, nId);
}

cCtrlCombo<unsigned char>* cDlgCmdShotBase::ByteCombo(WORD nId)
{
    return FindQuiet(m_ByteCombos, nId);
}

cCtrlCombo<short>* cDlgCmdShotBase::ListCombo(WORD nId)
{
    return FindQuiet(m_ListCombos, nId);
}

bool cDlgCmdShotBase::Checked(WORD nId) const
{
    return m_hWnd && IsDlgButtonChecked(m_hWnd, nId) == BST_CHECKED;
}

void cDlgCmdShotBase::SetChecked(WORD nId, bool bOn)
{
    if (m_hWnd)
        CheckDlgButton(m_hWnd, nId, bOn ? BST_CHECKED : BST_UNCHECKED);
}

void cDlgCmdShotBase::EnableId(WORD nId, bool bOn)
{
    // The first edit wrapper with the id takes the call and ends the search.
    const int b = bOn ? 1 : 0;
    if (auto* w = FindQuiet(m_ShortEdits, nId))
        return w->Enable(b);
    if (auto* w = FindQuiet(m_IntEdits, nId))
        return w->Enable(b);
    if (auto* w = FindQuiet(m_ByteEdits, nId))
        return w->Enable(b);
    if (auto* w = FindQuiet(m_CharEdits, nId))
        return w->Enable(b);
    // Combos and checks arrive here too, such as the item list of RefreshItemPalette. An id the
    // dialog lacks gives a null window, and nothing is enabled.
    if (m_hWnd)
        EnableWindow(GetDlgItem(m_hWnd, nId), b);
}

bool cDlgCmdShotBase::ByteComboValue(WORD nId, int* lpValue)
{
    cCtrlCombo<unsigned char>* lpCombo = ByteCombo(nId);
    // On failure *lpValue keeps what the caller put there.
    if (!lpCombo || lpCombo->GetCurSel() < 0)
        return false;
    *lpValue = lpCombo->GetCurData();
    return true;
}

void cDlgCmdShotBase::RefreshParams(const cShotParamIds& ids, const cShotParamDesc* lpDescs, int nValue,
                                    int* lpApplied)
{
    // Leaving early also keeps *lpApplied, so the next valid value is compared with the last one
    // really applied.
    if (!lpDescs || !m_hWnd)
        return;
    // Decided before the loop, while *lpApplied still holds the previous value; it is overwritten
    // only at the end.
    const bool bDefaults = ParamsTakeDefaults(*lpApplied, nValue);
    for (int i = 0; i < 3; ++i) {
        const cShotParamDesc& d = lpDescs[i];
        const char* lpLabel = d.lpLabel ? d.lpLabel : "";
        SetDlgItemTextA(m_hWnd, ids.anLabel[i], lpLabel);
        cCtrlEditVal<short>* lpEdit = ShortEdit(ids.anEdit[i]);
        if (!lpEdit)
            continue;
        // The new range must be set before the shown text is formatted again, since the text is
        // held within it: a shown 50 under a new maximum of 10 becomes 10.
        lpEdit->SetRange(static_cast<short>(d.nMin), static_cast<short>(d.nMax));
        lpEdit->Format(lpEdit->ReadText(), true);
        // An empty label means the chosen value does not use this parameter.
        lpEdit->Enable(lpLabel[0] != '\0');
        if (bDefaults)
            lpEdit->SetValue(static_cast<short>(d.nDefault));
    }
    *lpApplied = nValue;
}

void cDlgCmdShotBase::RefreshItemPalette()
{
    int nSource = 0;
    if (!ByteComboValue(IDC_SHOT_ITEM_PALETTE, &nSource))
        return;
    // Done before the palette tests, so the enable is right even when the list needs no refill.
    EnableId(IDC_SHOT_ITEM, nSource != 0);
    const int nPalette = ItemSourcePalette(nSource);
    // Going from source 1 to 0 and back to 1 leaves the list alone: 0 returns here without
    // touching m_nListedPalette, and 1 then finds its palette still listed.
    if (nPalette < kCommonPalette || nPalette == m_nListedPalette)
        return;
    cCtrlCombo<short>* lpItems = ListCombo(IDC_SHOT_ITEM);
    if (!lpItems)
        return;
    std::vector<std::string> fresh;
    BuildPaletteEntryLines(fresh, kItemSummonKind, nPalette);
    m_nListedPalette = nPalette;
    RefillNearest(*lpItems, m_vEntryLines, fresh);
}

void cDlgCmdShotBase::RefreshEntryList(int nKind)
{
    int nPalette = 0;
    // The summon combo already holds a palette number, so it needs no shift as the item source
    // does.
    if (!ByteComboValue(IDC_SUMMON_PALETTE, &nPalette) || nPalette == m_nListedPalette)
        return;
    cCtrlCombo<short>* lpEntries = ListCombo(IDC_SUMMON_ENTRY);
    if (!lpEntries)
        return;
    std::vector<std::string> fresh;
    BuildPaletteEntryLines(fresh, nKind, nPalette);
    m_nListedPalette = nPalette;
    RefillNearest(*lpEntries, m_vEntryLines, fresh);
}

void cDlgCmdShotBase::BindEffectAndItemLists()
{
    FillEffectCombo(m_vEffectNames, g_Database.m_Effects, "なし", 0, 2, 0);
    const int nPalette = ItemSourcePalette(Shot().m_byItemSource);
    BuildPaletteEntryLines(m_vEntryLines, kItemSummonKind, nPalette);
    // Without a valid stored palette, -1 is remembered, so the first palette the user picks always
    // fills the list.
    m_nListedPalette = nPalette >= kCommonPalette && nPalette <= kStagePalette ? nPalette : -1;
    m_ListCombos.Resize(2);
    // The last argument is the value of the first line: 0 for effects, whose list opens with "なし",
    // and 1 for items.
    BindCombo(m_ListCombos.At(0), IDC_SHOT_EFFECT, &Shot().m_sEffect, &m_vEffectNames, 0);
    BindCombo(m_ListCombos.At(1), IDC_SHOT_ITEM, &Shot().m_sItemIndex, &m_vEntryLines, 1);
}

void cDlgCmdShotBase::BindEntryList(int nKind)
{
    const int nPalette = Shot().m_bySummonPalette;
    BuildPaletteEntryLines(m_vEntryLines, nKind, nPalette);
    // The same -1 marker as for items makes RefreshEntryList rebuild the list once a palette is
    // shown.
    m_nListedPalette = nPalette == kCommonPalette || nPalette == kStagePalette ? nPalette : -1;
    m_ListCombos.Resize(1);
    BindCombo(m_ListCombos.At(0), IDC_SUMMON_ENTRY, &Shot().m_sSummonIndex, &m_vEntryLines, 1);
}
