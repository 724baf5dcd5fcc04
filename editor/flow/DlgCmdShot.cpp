/*
 * Edits one shot command through controls that are bound to the fields of m_Edit and of its shot.
 * The constructor makes sure the shot exists and then binds every control; OnInitDialog attaches
 * them to the window and brings the dependent controls into step. After that a new formation or
 * movement type goes through OnKindCommand to RefreshFormation or RefreshOrbit, while Refresh
 * derives the other enables from the check boxes. Draw paints the preview from the number that
 * stands in the graphic edit.
 */
#include "editor/flow/DlgCmdShot.h"

#include "common/Bitmap.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/app/ProjectLoad.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/controls/BindRows.h"
#include "project/CmdTables.h"
#include "project/Move.h"
#include "resources/EditorResource.h"

cDlgCmdShot* cDlgCmdShot::s_lpInstance = nullptr;

namespace {

// Side of the square preview in pixels. The preview bitmap and both copies in Draw use it, so they
// stay the same size.
constexpr int kPreviewCell = 16;

} // namespace

cDlgCmdShot::cDlgCmdShot(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                         const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdShotBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdShot::DlgProc);
    // The defaults go in before the controls are bound, so a new command opens with them.
    if (IsNew())
        ApplyNewShotDefaults(m_Edit);
    // The tables below take the addresses of fields in this shot and in m_Edit. The shot must
    // therefore exist before the first binding and must not be replaced or moved while the
    // controls are in use.
    m_lpShot = &EnsureShot(m_Edit);
    cEdShot& s = Shot();
    cEdCmd& c = m_Edit;
    // Each row names the edit, its spin control, the field and the lowest and highest value. The
    // edits are split into lists by field type; the power needs the int list, since 999999 does
    // not fit into a short.
    BindSpinEdits(m_IntEdits, {{IDC_SHOT_POWER, IDC_SHOT_POWER_SPIN, &s.m_nPower, -999999, 999999}});
    // Each row limits its own field only. A time of 1 together with -500 per clone is a pair these
    // rows accept, so code that adds the two cannot rely on the sum staying within 1 to 9999.
    BindSpinEdits(m_ShortEdits,
                  {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &c.m_sTime, 1, 9999},
                   {IDC_CMD_TIME_CLONE, IDC_CMD_TIME_CLONE_SPIN, &c.m_sTimePerClone, -500, 500},
                   {IDC_SHOT_GRAPHIC, IDC_SHOT_GRAPHIC_SPIN, &s.m_sGraphic, 1, 120},
                   {IDC_SHOT_FORM_PARAM1, IDC_SHOT_FORM_PARAM1_SPIN, &s.m_asFormationParam[0], 0, 999},
                   {IDC_SHOT_FORM_PARAM2, IDC_SHOT_FORM_PARAM2_SPIN, &s.m_asFormationParam[1], 0, 999},
                   {IDC_SHOT_FORM_PARAM3, IDC_SHOT_FORM_PARAM3_SPIN, &s.m_asFormationParam[2], 0, 999},
                   {IDC_SHOT_ANGLE, IDC_SHOT_ANGLE_SPIN, &s.m_sAngleOffset, -7200, 7200},
                   {IDC_SHOT_ANGLE_CLONE, IDC_SHOT_ANGLE_CLONE_SPIN, &s.m_sAngleOffsetPerClone, -7200, 7200},
                   {IDC_SHOT_SPREAD, IDC_SHOT_SPREAD_SPIN, &s.m_sSpread, 0, 180},
                   {IDC_SHOT_OFFSET_X, IDC_SHOT_OFFSET_X_SPIN, &s.m_sOffsetX, -640, 640},
                   {IDC_SHOT_OFFSET_X_CLONE, IDC_SHOT_OFFSET_X_CLONE_SPIN, &s.m_sOffsetXPerClone, -640, 640},
                   {IDC_SHOT_OFFSET_Y, IDC_SHOT_OFFSET_Y_SPIN, &s.m_sOffsetY, -640, 640},
                   {IDC_SHOT_OFFSET_Y_CLONE, IDC_SHOT_OFFSET_Y_CLONE_SPIN, &s.m_sOffsetYPerClone, -640, 640},
                   {IDC_SHOT_MOVE_PARAM1, IDC_SHOT_MOVE_PARAM1_SPIN, &s.m_asMoveParam[0], 0, 999},
                   {IDC_SHOT_MOVE_PARAM2, IDC_SHOT_MOVE_PARAM2_SPIN, &s.m_asMoveParam[1], 0, 999},
                   {IDC_SHOT_MOVE_PARAM3, IDC_SHOT_MOVE_PARAM3_SPIN, &s.m_asMoveParam[2], 0, 999},
                   {IDC_SHOT_SPEED, IDC_SHOT_SPEED_SPIN, &s.m_sSpeed, -200, 200},
                   {IDC_SHOT_SPEED_CLONE, IDC_SHOT_SPEED_CLONE_SPIN, &s.m_sSpeedPerClone, -200, 200},
                   {IDC_SHOT_ACCEL, IDC_SHOT_ACCEL_SPIN, &s.m_sAccel, -200, 200},
                   {IDC_SHOT_ACCEL_CLONE, IDC_SHOT_ACCEL_CLONE_SPIN, &s.m_sAccelPerClone, -200, 200},
                   {IDC_SHOT_RANGE, IDC_SHOT_RANGE_SPIN, &s.m_sRange, 0, 64},
                   {IDC_SHOT_RANGE_CLONE, IDC_SHOT_RANGE_CLONE_SPIN, &s.m_sRangePerClone, -40, 40},
                   {IDC_SHOT_LIFETIME, IDC_SHOT_LIFETIME_SPIN, &s.m_sLifetime, 1, 999},
                   {IDC_SHOT_LIFETIME_CLONE, IDC_SHOT_LIFETIME_CLONE_SPIN, &s.m_sLifetimePerClone, -99, 99}});
    BindSpinEdits(m_ByteEdits, {{IDC_SHOT_Z, IDC_SHOT_Z_SPIN, &s.m_byZ, 0, 7},
                                {IDC_SHOT_CLONES, IDC_SHOT_CLONES_SPIN, &s.m_byClones, 0, 20},
                                {IDC_SHOT_FACTION, IDC_SHOT_FACTION_SPIN, &s.m_byFaction, 0, 7},
                                {IDC_SHOT_VANISH_VALUE, IDC_SHOT_VANISH_VALUE_SPIN, &s.m_byVanishValue, 1, 9}});
    // These two fields are signed bytes: the impact can be negative, and 127 is the largest count
    // the type can hold.
    BindSpinEdits(m_CharEdits, {{IDC_SHOT_COUNT, IDC_SHOT_COUNT_SPIN, &s.m_byCount, 1, 127},
                                {IDC_SHOT_IMPACT, IDC_SHOT_IMPACT_SPIN, &s.m_byImpact, -20, 20}});
    // The first two boxes belong to the command itself, the others to its shot.
    BindChecks(m_Checks, {{IDC_CMD_PARALLEL, &c.m_bParallel},
                          {IDC_CMD_SOUND_ONSCREEN, &c.m_bSoundOnScreenOnly},
                          {IDC_SHOT_TRANSPARENT, &s.m_bTransparent},
                          {IDC_SHOT_AIM_AT_TARGET, &s.m_bAimAtTarget},
                          {IDC_SHOT_MIRROR_ANGLE, &s.m_bMirrorRotation},
                          {IDC_SHOT_OFFSET_BY_ANGLE, &s.m_bOffsetByAngle},
                          {IDC_SHOT_FLIP_X, &s.m_bMirrorOffsetX},
                          {IDC_SHOT_FLIP_Y, &s.m_bMirrorOffsetY},
                          {IDC_SHOT_SAME_FACTION, &s.m_bFactionAsUser},
                          {IDC_SHOT_SCROLL_SYNC, &s.m_bAutoScrollSync},
                          {IDC_SHOT_USE_ACCEL, &s.m_bUseAccel},
                          {IDC_SHOT_USE_RANGE, &s.m_bUseRange},
                          {IDC_SHOT_KEEP_AT_END, &s.m_bNoVanishAtEnd},
                          {IDC_SHOT_USE_LIFETIME, &s.m_bUseLifetime},
                          {IDC_SHOT_VANISH_ON_SHOT, &s.m_bVanishOnShot},
                          {IDC_SHOT_PIERCE_BLOCK, &s.m_bPierceBlock},
                          {IDC_SHOT_PIERCE_CHARA, &s.m_bPierceChara},
                          {IDC_SHOT_PIERCE_BLOCK_CHARA, &s.m_bPierceBlockChara},
                          {IDC_SHOT_ATTACK, &s.m_bAttack}});
    // The size must match the indexes bound below. The refresh methods look these combos up by
    // control id, so their order carries no meaning for them.
    m_ByteCombos.Resize(7);
    BindCombo(m_ByteCombos.At(0), IDC_SHOT_FORMATION, &s.m_byFormation, g_ShotFormationNames, 0);
    BindCombo(m_ByteCombos.At(1), IDC_SHOT_DIRECTION, &s.m_byDirection, g_DirectionNames, 0);
    BindCombo(m_ByteCombos.At(2), IDC_SHOT_AIM, &s.m_byFormationAim, g_ShotAimNames, 0);
    BindCombo(m_ByteCombos.At(3), IDC_SHOT_AIM_TARGET, &s.m_byAimTarget, g_MoveTargetNames, 0);
    BindCombo(m_ByteCombos.At(4), IDC_SHOT_MOVE_TARGET, &s.m_byHomingTarget, g_MoveTargetNames, 0);
    BindCombo(m_ByteCombos.At(5), IDC_SHOT_FLOW_ID, &s.m_byAttackFlowId, g_FlowIdAllNames, 0);
    // The list of names depends on the edit mode at the moment the dialog is constructed and is
    // not chosen again afterwards.
    BindCombo(m_ByteCombos.At(6), IDC_SHOT_ITEM_PALETTE, &s.m_byItemSource,
              ShotItemPaletteNames(g_StageDoc.g_EditMode), 0);
    m_CharCombos.Resize(2);
    BindCombo(m_CharCombos.At(0), IDC_SHOT_SCALE, &s.m_bySize, g_GiantNames, 1);
    // RefreshOrbit reads the movement type as entry 1 of this list, so it has to keep that index.
    BindCombo(m_CharCombos.At(1), IDC_SHOT_MOVE_TYPE, &s.m_byMoveType, g_ShotOrbitNames, 0);
    BindAnimeSoundCombos(m_AnimeSound, m_vAnimeNames, m_vSoundNames);
    BindEffectAndItemLists();
    m_PickButton.SetId(IDC_SHOT_GRAPHIC_LIST);
    m_Preview.Bind({IDC_SHOT_GRAPHIC_PREVIEW, kPreviewCell, kPreviewCell, -1, -1});
}

cDlgCmdShot::~cDlgCmdShot()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdShot::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdShot::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachAll();
    AttachCtrl(m_Preview);
    FinishInit();
    // Windows sends no CBN_SELCHANGE when a program sets the selection, so the enables and
    // parameters that fit the loaded formation and movement type are applied here explicitly.
    RefreshFormation();
    RefreshOrbit();
}

// The aim target depends on three controls at once: the formation, the aim check box and the aim
// combo. Both RefreshFormation and Refresh call this, as either can follow a change of one of
// them. With no formation selected, or one without parameter descriptions, the control keeps its
// state.
void cDlgCmdShot::RefreshAimTarget()
{
    int nFormation = 0;
    if (!ByteComboValue(IDC_SHOT_FORMATION, &nFormation) || !FormationParamDescs(nFormation))
        return;
    // Stays -1 when the aim combo gives no value, so that this case differs from its entry 0.
    int nAim = -1;
    ByteComboValue(IDC_SHOT_AIM, &nAim);
    EnableId(IDC_SHOT_AIM_TARGET, ShotAimTargetEnabled(nFormation, Checked(IDC_SHOT_AIM_AT_TARGET), nAim));
}

void cDlgCmdShot::RefreshFormation()
{
    int nFormation = 0;
    if (!ByteComboValue(IDC_SHOT_FORMATION, &nFormation))
        return;
    const cShotAimEnables e = ShotAimEnables(nFormation);
    if (!e.bKnown)
        return;
    EnableId(IDC_SHOT_AIM_AT_TARGET, e.bAimAtTargetOn);
    // A negative value leaves the user's tick alone, 0 clears the box and a positive value ticks
    // it.
    if (e.nAimAtTargetCheck >= 0)
        SetChecked(IDC_SHOT_AIM_AT_TARGET, e.nAimAtTargetCheck != 0);
    // Has to come after the box is set, because it reads the box to decide about the aim target.
    RefreshAimTarget();
    EnableId(IDC_SHOT_OFFSET_BY_ANGLE, e.bOffsetByAngleOn);
    EnableId(IDC_SHOT_AIM, e.bAimOn);
    // The applied formation is tracked apart from the applied orbit, since the two parameter
    // groups change independently.
    RefreshParams(kFormationParamIds, FormationParamDescs(nFormation), nFormation, &m_nAppliedFormation);
}

void cDlgCmdShot::RefreshOrbit()
{
    // Without a selected entry, or with a type that has no descriptions, the method returns early
    // and leaves the parameter edits as they are.
    cCtrlCombo<signed char>* lpType = m_CharCombos.Size() > 1 ? &m_CharCombos.At(1) : nullptr;
    if (!lpType || lpType->GetCurSel() < 0)
        return;
    const int nType = lpType->GetCurData();
    const cShotParamDesc* lpDescs = OrbitParamDescs(nType);
    if (!lpDescs)
        return;
    EnableId(IDC_SHOT_MOVE_TARGET, ShotMoveTargetEnabled(nType));
    RefreshParams(kOrbitParamIds, lpDescs, nType, &m_nAppliedOrbit);
}

void cDlgCmdShot::Refresh()
{
    if (!m_hWnd)
        return;
    // RefreshFormation is not called here: it can set the aim check box itself and would then
    // overwrite a tick the user has just changed.
    RefreshAimTarget();
    // The one inverted case: ticking the box disables the edit, because the faction is then taken
    // from the user of the shot.
    EnableId(IDC_SHOT_FACTION, !Checked(IDC_SHOT_SAME_FACTION));
    const bool bAccel = Checked(IDC_SHOT_USE_ACCEL);
    EnableId(IDC_SHOT_ACCEL, bAccel);
    EnableId(IDC_SHOT_ACCEL_CLONE, bAccel);
    // This box governs three controls: the range, its clone step and the check box for what
    // happens at the end.
    const bool bRange = Checked(IDC_SHOT_USE_RANGE);
    EnableId(IDC_SHOT_RANGE, bRange);
    EnableId(IDC_SHOT_RANGE_CLONE, bRange);
    EnableId(IDC_SHOT_KEEP_AT_END, bRange);
    const bool bLifetime = Checked(IDC_SHOT_USE_LIFETIME);
    EnableId(IDC_SHOT_LIFETIME, bLifetime);
    EnableId(IDC_SHOT_LIFETIME_CLONE, bLifetime);
    EnableId(IDC_SHOT_VANISH_VALUE, Checked(IDC_SHOT_VANISH_ON_SHOT));
    EnableId(IDC_SHOT_FLOW_ID, Checked(IDC_SHOT_ATTACK));
    RefreshItemPalette();
}

void cDlgCmdShot::Draw()
{
    if (!m_bInitDone || !m_hWnd)
        return;
    cBitmap& bmp = m_Preview.GetBitmap();
    if (!bmp.DC())
        return;
    // The fill comes first, so an empty or unusable number leaves a plain square instead of the
    // previous graphic.
    bmp.FillRgb(g_SharedPalette[0]);
    char text[32] = "";
    // Reading the text of the edit, not the bound field, lets the preview follow what is typed.
    // GetDlgItemTextA cuts longer text to fit the buffer and ends it with a zero.
    GetDlgItemTextA(m_hWnd, IDC_SHOT_GRAPHIC, text, sizeof text);
    const cBitmap& sheet = g_EditorBitmaps[kEdBmpShot];
    int x = 0, y = 0;
    if (sheet.Handle() && ShotPreviewCell(text, sheet.Width(), sheet.Height(), &x, &y))
        bmp.Blt(0, 0, kPreviewCell, kPreviewCell, sheet, x, y, 1);
    // The picture is put together off screen and copied in one step, which avoids flicker.
    if (HDC hDC = m_Preview.GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewCell, kPreviewCell, bmp.DC(), 0, 0, SRCCOPY);
}

void cDlgCmdShot::OnGraphicPicker()
{
    cCtrlEditVal<short>* lpGraphic = ShortEdit(IDC_SHOT_GRAPHIC);
    if (!lpGraphic)
        return;
    short nPicked = 0;
    // The number goes into the edit only when the picker reports a choice; otherwise the old
    // graphic stays.
    if (OpenGraphicPicker(&nPicked, kPickShot, this, &m_PickButton))
        lpGraphic->SetValue(nPicked);
}

void cDlgCmdShot::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    if (nId == IDC_SHOT_GRAPHIC_LIST && nCode == BN_CLICKED) {
        OnGraphicPicker();
    } else if (nId == IDC_SHOT_FORMATION && nCode == CBN_SELCHANGE) {
        // Before initialisation is done the controls may not be filled yet, so a selection change
        // is ignored until then; OnInitDialog does the first refresh.
        if (m_bInitDone)
            RefreshFormation();
    } else if (nId == IDC_SHOT_MOVE_TYPE && nCode == CBN_SELCHANGE) {
        if (m_bInitDone)
            RefreshOrbit();
    } else if (IsSoundChoice(wParam)) {
        // Choosing a sound plays it at once, so the user can judge it without closing the dialog.
        PreviewSound(m_AnimeSound, IDC_CMD_SOUND);
    }
}
