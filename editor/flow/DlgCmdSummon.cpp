/*
 * Edits the three summon commands, for blocks, characters and items, with one shared base and a
 * small class for each. The base constructor binds the common controls to the command and its shot
 * data and adds rows according to the kind; the derived classes supply the window procedure and
 * their own Refresh. Opening runs Refresh and then RefreshFormation, which is kept apart because
 * it is needed again only when the formation combo changes. The aim target depends on kind,
 * formation and aim together, so it has a method of its own.
 */
#include "editor/flow/DlgCmdSummon.h"

#include "editor/app/stage/StageDoc.h"
#include "editor/controls/BindRows.h"
#include "project/CmdTables.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdBlockSummon* cDlgCmdBlockSummon::s_lpInstance = nullptr;
cDlgCmdCharaSummon* cDlgCmdCharaSummon::s_lpInstance = nullptr;
cDlgCmdItemSummon* cDlgCmdItemSummon::s_lpInstance = nullptr;

cDlgCmdSummon::cDlgCmdSummon(int nKind, int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                             cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdShotBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode), m_nKind(nKind)
{
    // A new command gets the defaults of its kind before the shot data is fetched and its fields
    // are bound.
    if (IsNew())
        ApplyNewSummonDefaults(m_Edit, nKind);
    m_lpShot = &EnsureShot(m_Edit);
    cEdShot& s = Shot();
    cEdCmd& c = m_Edit;
    // Blocks have no lifetime, so both the lifetime edit and the check that switches it on are
    // left out for them.
    const bool bLifetime = nKind != kBlockSummonKind;
    // The rows are collected in a vector because their number depends on the kind; the bind
    // follows once the list is complete.
    std::vector<cSpinEditRow<short>> shorts = {
        {IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &c.m_sTime, 1, 9999},
        {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &c.m_sTimePerClone, -500, 500},
        {IDC_SHOT_FORM_PARAM1, IDC_SHOT_FORM_PARAM1_SPIN, &s.m_asFormationParam[0], 0, 999},
        {IDC_SHOT_FORM_PARAM2, IDC_SHOT_FORM_PARAM2_SPIN, &s.m_asFormationParam[1], 0, 999},
        {IDC_SHOT_FORM_PARAM3, IDC_SHOT_FORM_PARAM3_SPIN, &s.m_asFormationParam[2], 0, 999},
        {IDC_SHOT_OFFSET_X, IDC_SHOT_OFFSET_X_SPIN, &s.m_sOffsetX, -640, 640},
        {IDC_SHOT_OFFSET_Y, IDC_SHOT_OFFSET_Y_SPIN, &s.m_sOffsetY, -640, 640}};
    // The lifetime is kept in the range field of the shot data, and its check in the matching
    // use-range field.
    if (bLifetime)
        shorts.push_back({IDC_SHOT_LIFETIME, IDC_SHOT_LIFETIME_SPIN, &s.m_sRange, 1, 9999});
    BindSpinEdits(m_ShortEdits, shorts);
    BindSpinEdits(m_CharEdits, {{IDC_SHOT_COUNT, IDC_SHOT_COUNT_SPIN, &s.m_byCount, 1, 127}});
    std::vector<cCheckRow<unsigned char>> checks = {{IDC_CMD_PARALLEL, &c.m_bParallel},
                                                    {IDC_CMD_SOUND_ONSCREEN, &c.m_bSoundOnScreenOnly},
                                                    {IDC_SHOT_FLIP_X, &s.m_bMirrorOffsetX},
                                                    {IDC_SHOT_FLIP_Y, &s.m_bMirrorOffsetY}};
    if (bLifetime)
        checks.push_back({IDC_SHOT_USE_LIFETIME, &s.m_bUseRange});
    // An item summon adds no check here: it has the four common ones and the lifetime check.
    if (nKind == kBlockSummonKind) {
        checks.push_back({IDC_SUMMON_FAIL_HERO, &s.m_bFailOnHero});
        checks.push_back({IDC_SUMMON_FAIL_ENEMY, &s.m_bFailOnEnemy});
    } else if (nKind == kCharaSummonKind) {
        checks.push_back({IDC_SUMMON_OPPOSITE, &s.m_bReverseFacing});
        checks.push_back({IDC_SHOT_ATTACK, &s.m_bAttack});
        checks.push_back({IDC_SUMMON_ZERO_SCORE, &s.m_bZeroScore});
    }
    BindChecks(m_Checks, checks);
    // Positions 0 to 4 are common. Blocks add a mode at 5, characters a mode at 5 and a flow id at
    // 6, which gives 6, 7 and 5 combos. The count must cover the highest position bound below.
    const int nCombos = nKind == kBlockSummonKind ? 6 : nKind == kCharaSummonKind ? 7 : 5;
    m_ByteCombos.Resize(nCombos);
    BindCombo(m_ByteCombos.At(0), IDC_SUMMON_PALETTE, &s.m_bySummonPalette, SummonPaletteNames(g_StageDoc.g_EditMode),
              0);
    BindCombo(m_ByteCombos.At(1), IDC_SHOT_FORMATION, &s.m_byFormation, g_ShotFormationNames, 0);
    BindCombo(m_ByteCombos.At(2), IDC_SHOT_DIRECTION, &s.m_byDirection, g_DirectionNames, 0);
    BindCombo(m_ByteCombos.At(3), IDC_SHOT_AIM, &s.m_byFormationAim, g_ShotAimNames, 0);
    BindCombo(m_ByteCombos.At(4), IDC_SHOT_AIM_TARGET, &s.m_byAimTarget, g_MoveTargetNames, 0);
    // Position 5 uses the same control id for both kinds but writes to different fields: the block
    // summon mode or the faction mode.
    if (nKind == kBlockSummonKind) {
        BindCombo(m_ByteCombos.At(5), IDC_SUMMON_MODE, &s.m_byBlockSummonMode, g_BlockSummonModeNames, 0);
    } else if (nKind == kCharaSummonKind) {
        BindCombo(m_ByteCombos.At(5), IDC_SUMMON_MODE, &s.m_byFactionMode, g_SummonFactionModeNames, 0);
        BindCombo(m_ByteCombos.At(6), IDC_SHOT_FLOW_ID, &s.m_byAttackFlowId, g_FlowIdAllNames, 0);
        BindSpinEdits(m_ByteEdits, {{IDC_SHOT_FACTION, IDC_SHOT_FACTION_SPIN, &s.m_byFaction, 0, 7}});
    }
    BindAnimeSoundCombos(m_AnimeSound, m_vAnimeNames, m_vSoundNames);
    BindEntryList(nKind);
}

void cDlgCmdSummon::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachAll();
    UpdateCtrls();
    // Refresh is virtual and runs the version of the derived dialog. None of those versions calls
    // RefreshFormation, so it follows as a separate step.
    Refresh();
    RefreshFormation();
    // Until this is set, OnKindCommand ignores selection changes of the formation combo.
    m_bInitDone = 1;
}

void cDlgCmdSummon::RefreshAimTarget()
{
    int nFormation = 0;
    // If the formation cannot be read or has no parameter descriptions, the aim target keeps its
    // present state.
    if (!ByteComboValue(IDC_SHOT_FORMATION, &nFormation) || !FormationParamDescs(nFormation))
        return;
    // Stays -1 if the aim combo gives no value, and the rule is then asked with that.
    int nAim = -1;
    ByteComboValue(IDC_SHOT_AIM, &nAim);
    EnableId(IDC_SHOT_AIM_TARGET, SummonAimTargetEnabled(m_nKind, nFormation, nAim));
}

void cDlgCmdSummon::RefreshFormation()
{
    int nFormation = 0;
    if (!ByteComboValue(IDC_SHOT_FORMATION, &nFormation))
        return;
    const cShotParamDesc* lpDescs = FormationParamDescs(nFormation);
    if (!lpDescs)
        return;
    // The aim combo depends on the formation alone; its target also depends on the aim chosen,
    // which RefreshAimTarget reads for itself.
    EnableId(IDC_SHOT_AIM, SummonAimEnabled(nFormation));
    RefreshAimTarget();
    // Passes the descriptions for the three parameter edits, along with the member that tracks
    // which formation they were last set for.
    RefreshParams(kFormationParamIds, lpDescs, nFormation, &m_nAppliedFormation);
}

void cDlgCmdSummon::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    // Only a changed selection counts. Such a change before initialisation ends is consumed here
    // and does not fall through to the sound test.
    if (LOWORD(wParam) == IDC_SHOT_FORMATION && HIWORD(wParam) == CBN_SELCHANGE) {
        if (m_bInitDone)
            RefreshFormation();
    } else if (IsSoundChoice(wParam)) {
        // Choosing a sound plays it as a preview and leaves the other controls alone.
        PreviewSound(m_AnimeSound, IDC_CMD_SOUND);
    }
}

cDlgCmdBlockSummon::cDlgCmdBlockSummon(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                       cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdSummon(kBlockSummonKind, nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // The base constructor has finished its binding by now, so messages cannot reach a half-bound
    // dialog through this pointer.
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdBlockSummon::DlgProc);
}

cDlgCmdBlockSummon::~cDlgCmdBlockSummon()
{
    // Another block dialog may have replaced the pointer; in that case it is not cleared.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdBlockSummon::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdBlockSummon::Refresh()
{
    if (!m_hWnd)
        return;
    // -1 marks a mode that could not be read, and the rule below still gets asked.
    int nMode = -1;
    ByteComboValue(IDC_SUMMON_MODE, &nMode);
    // The answer has three cases: negative leaves the four controls as they are, 0 disables them,
    // and a positive number enables them.
    const int nOn = BlockSummonCtrlsEnabled(nMode);
    if (nOn >= 0) {
        for (WORD nId : {IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_HERO, IDC_SUMMON_FAIL_ENEMY})
            EnableId(nId, nOn != 0);
    }
    RefreshEntryList(m_nKind);
}

cDlgCmdCharaSummon::cDlgCmdCharaSummon(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                       cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdSummon(kCharaSummonKind, nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // Each derived class has its own pointer, so dialogs of different summon kinds do not take
    // each other's messages.
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdCharaSummon::DlgProc);
}

cDlgCmdCharaSummon::~cDlgCmdCharaSummon()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdCharaSummon::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdCharaSummon::Refresh()
{
    if (!m_hWnd)
        return;
    RefreshEntryList(m_nKind);
    // The lifetime edit takes input only while its check is set.
    EnableId(IDC_SHOT_LIFETIME, Checked(IDC_SHOT_USE_LIFETIME));
    int nMode = -1;
    // The faction edit follows the faction mode; if no mode can be read, it keeps its state.
    if (ByteComboValue(IDC_SUMMON_MODE, &nMode))
        EnableId(IDC_SHOT_FACTION, SummonFactionEnabled(nMode));
    // The flow id matters only for a summon marked as an attack, so its combo follows that check.
    EnableId(IDC_SHOT_FLOW_ID, Checked(IDC_SHOT_ATTACK));
    // Included here so that a choice in the aim combo updates its target without refreshing the
    // whole formation.
    RefreshAimTarget();
}

cDlgCmdItemSummon::cDlgCmdItemSummon(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                     cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdSummon(kItemSummonKind, nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdItemSummon::DlgProc);
}

cDlgCmdItemSummon::~cDlgCmdItemSummon()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdItemSummon::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdItemSummon::Refresh()
{
    if (!m_hWnd)
        return;
    RefreshEntryList(m_nKind);
    // Apart from the entry list, the lifetime edit is the only control whose state this refresh
    // changes directly; item summons have no mode, faction or attack settings.
    EnableId(IDC_SHOT_LIFETIME, Checked(IDC_SHOT_USE_LIFETIME));
}
