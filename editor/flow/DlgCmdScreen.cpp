/*
 * Implements six command dialogs: effect, character effect, screen effect, picture, screen colour
 * and background. In each, the constructor makes the parameter list long enough, gives a new
 * command its defaults and binds the controls to the parameters; OnInitDialog then attaches them
 * and calls FinishInit. Where controls depend on each other, Refresh passes the current choices to
 * a rule function and applies the enables it returns. The effect and picture dialogs also derive
 * the parallel flag from their pause parameter in CanAccept, and the colour dialog paints a
 * preview swatch.
 */
#include "editor/flow/DlgCmdScreen.h"

#include "common/Bitmap.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/flow/CmdShowRules.h"
#include "editor/flow/DlgCmdGraphic.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

// There is one pointer per class, because each static DlgProc forwards to the object of its own
// class and answers 0 while there is none.
cDlgCmdEffect* cDlgCmdEffect::s_lpInstance = nullptr;
cDlgCmdCharaEffect* cDlgCmdCharaEffect::s_lpInstance = nullptr;
cDlgCmdScreenEffect* cDlgCmdScreenEffect::s_lpInstance = nullptr;
cDlgCmdPicture* cDlgCmdPicture::s_lpInstance = nullptr;
cDlgCmdScreenColor* cDlgCmdScreenColor::s_lpInstance = nullptr;
cDlgCmdBackground* cDlgCmdBackground::s_lpInstance = nullptr;

namespace {

// Each count is the highest bound index plus one: the effect dialog binds p[0] to p[7], the
// picture dialog p[0] to p[14]. Raise it together with a new binding, or the binding points past
// the end.
constexpr int kEffectParams = 8;
constexpr int kEntryEffectParams = 3;
constexpr int kPictureParams = 15;
constexpr int kColorParams = 8;
constexpr int kBackgroundParams = 2;
// The side of the square that Draw copies, in the units of BitBlt and not in the dialog units of
// the place below.
constexpr int kSwatchSize = 32;
// The swatch's place in dialog units.
constexpr int kSwatchLeft = 124;
constexpr int kSwatchTop = 62;

// Works on the bare windows, so an edit's spin would need its own id in the list; the Refresh
// methods enable edits through their control objects instead. An id without a window is passed
// over, as EnableWindow does nothing with a null handle.
void EnableIds(HWND hDlg, std::initializer_list<int> ids, bool bOn)
{
    for (int nId : ids)
        EnableWindow(GetDlgItem(hDlg, nId), bOn ? TRUE : FALSE);
}

// Reads the box on screen, not the bound parameter. An indeterminate box counts as not ticked.
bool Ticked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

// The position and display rows shared by the effect and picture dialogs: the block coordinates
// and the offsets.
std::vector<cSpinEditRow<int>> PlaceRows(int32_t* lpX, int32_t* lpY, int32_t* lpShiftX, int32_t* lpShiftY)
{
    // The caller passes four separate pointers, and the order of the rows fixes the positions
    // named in PlaceEdit.
    return {{IDC_CMD_VIEW_X, IDC_CMD_VIEW_X_SPIN, lpX, 0, 511},
            {IDC_CMD_VIEW_Y, IDC_CMD_VIEW_Y_SPIN, lpY, 0, 511},
            {IDC_CMD_VIEW_SHIFT_X, IDC_CMD_VIEW_SHIFT_X_SPIN, lpShiftX, -999, 999},
            {IDC_CMD_VIEW_SHIFT_Y, IDC_CMD_VIEW_SHIFT_Y_SPIN, lpShiftY, -999, 999}};
}

// Edit positions of PlaceRows.
enum PlaceEdit : int
{
    kEditX = 0,
    kEditY = 1,
    kEditShiftX = 2,
    kEditShiftY = 3,
    // This row does not come from PlaceRows: the effect and picture dialogs both append the scale
    // directly behind the four, which puts it at 4.
    kEditScale = 4,
};

// The entry, run type and loop of the character and screen effect dialogs.
void BindEntryEffect(cDlgCmdBase& dlg, cCtrlVector<cCtrlCombo<int>>& combos, cCtrlVector<cCtrlCheck<int>>& checks,
                     WORD nEntryId, const std::vector<std::string>* lpNames, int nTableSize)
{
    cEdCmd& cmd = dlg.Cmd();
    // Missing entries are added as zeros before their addresses are taken below; a list that is
    // already long enough keeps its values.
    if (cmd.m_vParams.Size() < kEntryEffectParams)
        cmd.m_vParams.resize(kEntryEffectParams, 0);
    // The table size matters only here, for choosing the entry of a new command. Run type and loop
    // start at 0.
    if (dlg.IsNew())
        StartNewCmd(cmd, {NewCmdEntry(nTableSize), 0, 0});
    int32_t* p = &cmd.m_vParams[0];
    combos.Resize(2);
    // The combo is given the address of the names, so the caller must pass a vector that lives as
    // long as the dialog; both callers use a member.
    BindCombo(combos.At(0), nEntryId, &p[0], lpNames, 0);
    BindCombo(combos.At(1), IDC_CMD_EFFECT_RUN_TYPE, &p[1], g_AnimePlayNames, 0);
    BindChecks<int>(checks, {{IDC_CMD_EFFECT_LOOP, &p[2]}});
}

} // namespace

// ---- "エフェクトの実行" ----

cDlgCmdEffect::cDlgCmdEffect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                             const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    // DlgProc is static and reaches the object only through this pointer, so messages arriving
    // before this line would be answered with 0.
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdEffect::DlgProc);
    EnsureParams(kEffectParams);
    // The values stand in parameter order: the scale p[6] starts at 100, inside its range of 1 to
    // 1000, and pause p[7] starts off.
    if (IsNew())
        StartNewCmd(m_Edit, {NewCmdEntry(g_Database.m_Effects.Size()), 0, 0, 0, 0, 0, 100, 0});
    FillEffectCombo(m_vNames, g_Database.m_Effects, "エフェクトの消去", 0, 3, 0);
    int32_t* p = &m_Edit.m_vParams[0];
    m_Combos.Resize(2);
    BindCombo(m_Combos.At(0), IDC_CMD_EFFECT_ENTRY, &p[0], &m_vNames, 0);
    BindCombo(m_Combos.At(1), IDC_CMD_VIEW_POS, &p[1], g_PicturePosNames, 0);
    std::vector<cSpinEditRow<int>> rows = PlaceRows(&p[2], &p[3], &p[4], &p[5]);
    // This must stay the first row added, because Refresh finds the scale at kEditScale.
    rows.push_back({IDC_CMD_VIEW_SCALE, IDC_CMD_VIEW_SCALE_SPIN, &p[6], 1, 1000});
    BindSpinEdits<int>(m_Edits, rows);
    BindChecks<int>(m_Checks, {{IDC_CMD_VIEW_PAUSE, &p[7]}});
}

cDlgCmdEffect::~cDlgCmdEffect()
{
    // The pointer may already belong to a dialog of this class constructed later, which must keep
    // receiving its messages. The other five destructors follow the same rule.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdEffect::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdEffect::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdEffect::Refresh()
{
    if (!m_hWnd)
        return;
    // The entry and position combos decide everything here. Pause, offsets and scale share
    // bDisplay, while the block coordinates have bCoords to themselves, so they can be greyed
    // while the rest stays usable.
    const EffectEnables e = EffectCtrlEnables(m_Combos.At(0).GetCurData(), m_Combos.At(1).GetCurData());
    EnableIds(m_hWnd, {IDC_CMD_VIEW_POS}, e.bPosition);
    EnableIds(m_hWnd, {IDC_CMD_VIEW_PAUSE}, e.bDisplay);
    // The edits are switched through their control objects, which take the spin along.
    for (int i : {kEditShiftX, kEditShiftY, kEditScale})
        m_Edits.At(i).Enable(e.bDisplay);
    for (int i : {kEditX, kEditY})
        m_Edits.At(i).Enable(e.bCoords);
}

bool cDlgCmdEffect::CanAccept()
{
    // No control is bound to the parallel flag, so it is worked out from the pause parameter here;
    // otherwise a changed tick would leave the old flag in the command. The controls must already
    // be stored in m_Edit.
    m_Edit.m_bParallel = static_cast<uint8_t>(ParallelFromPause(m_Edit.m_vParams[7]));
    return true;
}

// ---- "キャラエフェクトの実行" ----

cDlgCmdCharaEffect::cDlgCmdCharaEffect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                       cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdCharaEffect::DlgProc);
    // The names are filled before BindEntryEffect hands their address to the entry combo. That
    // function also does the length check and the defaults, so neither appears here.
    FillCharaEffectCombo(m_vNames, g_Database.m_CharaEffects, "なし", 0, 3, 0);
    BindEntryEffect(*this, m_Combos, m_Checks, IDC_CMD_CHARA_EFFECT_ENTRY, &m_vNames,
                    g_Database.m_CharaEffects.Size());
}

cDlgCmdCharaEffect::~cDlgCmdCharaEffect()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdCharaEffect::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdCharaEffect::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

// ---- "画面エフェクトの実行" ----

cDlgCmdScreenEffect::cDlgCmdScreenEffect(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                         cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdScreenEffect::DlgProc);
    // Follows the character effect dialog step by step; only the table, the names and the id of
    // the entry combo differ.
    FillScrEffectCombo(m_vNames, g_Database.m_ScrEffects, "なし", 0, 3, 0);
    BindEntryEffect(*this, m_Combos, m_Checks, IDC_CMD_SCREEN_EFFECT_ENTRY, &m_vNames,
                    g_Database.m_ScrEffects.Size());
}

cDlgCmdScreenEffect::~cDlgCmdScreenEffect()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdScreenEffect::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdScreenEffect::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

// ---- "ピクチャーの表示" ----

namespace {

enum PictureCombo : int
{
    // These positions must match the order of the BindCombo calls in the constructor, since
    // Refresh picks the combos by them.
    kComboPicture = 0,
    kComboPosition = 1,
    kComboTime = 2,
};
enum PictureEdit : int
{
    // Continues PlaceEdit: the placement rows take 0 to 3 and the scale 4, so the time and the ID
    // land at 5 and 6 in the order the constructor adds them.
    kEditTime = 5,
    kEditId = 6,
};
// Parameter indices, not to be mixed up with the edit positions above: the time is parameter 9 but
// edit 5.
constexpr int kPictureTimeParam = 9;
constexpr int kPicturePauseParam = 10;

} // namespace

cDlgCmdPicture::cDlgCmdPicture(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                               const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdPicture::DlgProc);
    EnsureParams(kPictureParams);
    // By index, p[6] = 1 ticks the front box, p[7] = 100 is the scale and p[9] = 10 the time. The
    // list ends there, so p[10] to p[14], which hold the pause, follow, ID and flash settings, get
    // no explicit value here.
    if (IsNew())
        StartNewCmd(m_Edit, {NewCmdEntry(g_Database.m_Pictures.Size()), 0, 0, 0, 0, 0, 1, 100, 0, 10});
    FillPictureCombo(m_vNames, g_Database.m_Pictures, "ピクチャーの消去(ID非設定なら全消去)", 0, 3, 0);
    int32_t* p = &m_Edit.m_vParams[0];
    m_Combos.Resize(3);
    BindCombo(m_Combos.At(kComboPicture), IDC_CMD_PICTURE_ENTRY, &p[0], &m_vNames, 0);
    BindCombo(m_Combos.At(kComboPosition), IDC_CMD_VIEW_POS, &p[1], g_PicturePosNames, 0);
    BindCombo(m_Combos.At(kComboTime), IDC_CMD_PICTURE_TIME_KIND, &p[8], g_PictureTimeNames, 0);
    std::vector<cSpinEditRow<int>> rows = PlaceRows(&p[2], &p[3], &p[4], &p[5]);
    // The scale, time and ID rows must be added in this order, because Refresh addresses them as
    // edits 4, 5 and 6.
    rows.push_back({IDC_CMD_VIEW_SCALE, IDC_CMD_VIEW_SCALE_SPIN, &p[7], 1, 1000});
    rows.push_back({IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &p[kPictureTimeParam], 1, 9999});
    rows.push_back({IDC_CMD_PICTURE_ID, IDC_CMD_PICTURE_ID_SPIN, &p[13], 0, 999});
    BindSpinEdits<int>(m_Edits, rows);
    BindChecks<int>(m_Checks, {{IDC_CMD_PICTURE_FRONT, &p[6]},
                               {IDC_CMD_VIEW_PAUSE, &p[kPicturePauseParam]},
                               {IDC_CMD_PICTURE_FOLLOW, &p[11]},
                               {IDC_CMD_PICTURE_HAS_ID, &p[12]},
                               {IDC_CMD_PICTURE_FLASH, &p[14]}});
}

cDlgCmdPicture::~cDlgCmdPicture()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdPicture::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdPicture::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Combos);
    FinishInit();
}

void cDlgCmdPicture::Refresh()
{
    // Setting the time edit or a tick reports a change, which would come back here.
    if (!m_hWnd || m_bRefreshing)
        return;
    // Raised after the early return, so a nested call leaves the flag to the outer one. A new
    // return between here and the reset at the end must clear it first, or Refresh would do
    // nothing from then on.
    m_bRefreshing = true;
    // Three combo choices and two ticks go in, and one set of answers comes back, so the
    // dependencies between the controls are decided in a single place.
    const PictureEnables e = PictureCtrlEnables(
        m_Combos.At(kComboPicture).GetCurData(), m_Combos.At(kComboPosition).GetCurData(),
        m_Combos.At(kComboTime).GetCurData(), Ticked(m_hWnd, IDC_CMD_PICTURE_FLASH),
        Ticked(m_hWnd, IDC_CMD_PICTURE_HAS_ID));
    EnableIds(m_hWnd, {IDC_CMD_VIEW_POS}, e.bPosition);
    EnableIds(m_hWnd, {IDC_CMD_PICTURE_FRONT, IDC_CMD_PICTURE_TIME_KIND}, e.bDisplay);
    for (int i : {kEditShiftX, kEditShiftY, kEditScale})
        m_Edits.At(i).Enable(e.bDisplay);
    for (int i : {kEditX, kEditY})
        m_Edits.At(i).Enable(e.bCoords);
    EnableIds(m_hWnd, {IDC_CMD_PICTURE_FOLLOW}, e.bFollow);
    EnableIds(m_hWnd, {IDC_CMD_PICTURE_FLASH}, e.bFlash);
    EnableIds(m_hWnd, {IDC_CMD_VIEW_PAUSE}, e.bPause);
    // A negative nPauseTick leaves the box as the user set it; 0 clears it and a positive value
    // ticks it.
    if (e.nPauseTick >= 0)
        CheckDlgButton(m_hWnd, IDC_CMD_VIEW_PAUSE, e.nPauseTick ? BST_CHECKED : BST_UNCHECKED);
    // Only a positive forced time replaces the number in the edit; with 0 or less the entered time
    // stays.
    if (e.nForcedTime > 0)
        m_Edits.At(kEditTime).SetValue(e.nForcedTime);
    m_Edits.At(kEditTime).Enable(e.bTime);
    m_Edits.At(kEditId).Enable(e.bId);
    m_bRefreshing = false;
}

bool cDlgCmdPicture::CanAccept()
{
    // Works from the stored pause parameter, so a tick that Refresh has forced counts only once
    // the controls are stored.
    m_Edit.m_bParallel = static_cast<uint8_t>(ParallelFromPause(m_Edit.m_vParams[kPicturePauseParam]));
    return true;
}

// ---- "画面の色を変更" ----

namespace {

enum ColorCheck : int
{
    kCheckRestore = 0,
    kCheckFlash = 1,
};
enum ColorEdit : int
{
    // These follow the order of the two rows in the constructor's BindSpinEdits call.
    kEditChangeTime = 0,
    kEditFlashCount = 1,
};

} // namespace

cDlgCmdScreenColor::cDlgCmdScreenColor(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                       cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdScreenColor::DlgProc);
    EnsureParams(kColorParams);
    // A new command's flash count is the edit's minimum 1 (the greyed edit keeps what it is given).
    if (IsNew())
        StartNewCmd(m_Edit, {0, 0, 0, 50, 0, 0, 0, 1});
    int32_t* p = &m_Edit.m_vParams[0];
    // Draw takes sliders 0, 1 and 2 as red, green and blue, each from 0 to 255, so their order
    // matters. Slider 3 is the strength from 0 to 100.
    m_Sliders.Resize(4);
    m_Sliders.At(0).Bind(IDC_CMD_COLOR_RED, &p[0], 0, 255, 30, 1, IDC_CMD_COLOR_RED_VALUE);
    m_Sliders.At(1).Bind(IDC_CMD_COLOR_GREEN, &p[1], 0, 255, 30, 1, IDC_CMD_COLOR_GREEN_VALUE);
    m_Sliders.At(2).Bind(IDC_CMD_COLOR_BLUE, &p[2], 0, 255, 30, 1, IDC_CMD_COLOR_BLUE_VALUE);
    m_Sliders.At(3).Bind(IDC_CMD_COLOR_STRENGTH, &p[3], 0, 100, 10, 1, IDC_CMD_COLOR_STRENGTH_VALUE);
    BindChecks<int>(m_Checks, {{IDC_CMD_COLOR_RESTORE, &p[4]}, {IDC_CMD_COLOR_FLASH, &p[6]}});
    BindSpinEdits<int>(m_Edits, {{IDC_CMD_TIME, IDC_CMD_TIME_SPIN, &p[5], 0, 999},
                                 {IDC_CMD_COLOR_FLASH_COUNT, IDC_CMD_COLOR_FLASH_COUNT_SPIN, &p[7], 1, 99}});
    m_Swatch.Bind({IDC_CMD_COLOR_SWATCH, kSwatchSize, kSwatchSize, kSwatchLeft, kSwatchTop});
}

cDlgCmdScreenColor::~cDlgCmdScreenColor()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdScreenColor::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdScreenColor::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Sliders);
    AttachCtrl(m_Swatch);
    FinishInit();
    // Draw returns at once until the initialised flag is set, so the first colour is painted after
    // FinishInit.
    Draw();
}

INT_PTR cDlgCmdScreenColor::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // DlgProc calls this override, so the swatch gets the first look at owner-draw requests. TRUE
    // tells Windows the item was drawn; a request that PaintPreviewItem does not take goes on to
    // the base like all other messages.
    if (uMsg == WM_DRAWITEM && PaintPreviewItem(m_Swatch, lParam))
        return TRUE;
    return cDlgCmdBase::OnMessage(hWnd, uMsg, wParam, lParam);
}

void cDlgCmdScreenColor::Refresh()
{
    if (!m_hWnd)
        return;
    const ScreenColorEnables e =
        ScreenColorCtrlEnables(Ticked(m_hWnd, IDC_CMD_COLOR_RESTORE), Ticked(m_hWnd, IDC_CMD_COLOR_FLASH));
    for (int i = 0; i < m_Sliders.Size(); ++i)
        m_Sliders.At(i).Enable(e.bSliders);
    // The enables in e come from the ticks as read above, before this box is cleared.
    if (e.bUntickFlash)
        CheckDlgButton(m_hWnd, IDC_CMD_COLOR_FLASH, BST_UNCHECKED);
    EnableIds(m_hWnd, {IDC_CMD_COLOR_FLASH}, e.bFlash);
    m_Edits.At(kEditFlashCount).Enable(e.bFlashCount);
}

void cDlgCmdScreenColor::Draw()
{
    cBitmap& bmp = m_Swatch.GetBitmap();
    // Without these checks the sliders, the window or the bitmap could be used before they are
    // ready.
    if (!m_bInitDone || !m_hWnd || !bmp.DC())
        return;
    // The strength is left out, so the swatch shows the plain colour: 255, 0, 0 gives full red
    // whether the strength is 10 or 100.
    bmp.Fill(RGB(m_Sliders.At(0).GetPos(), m_Sliders.At(1).GetPos(), m_Sliders.At(2).GetPos()));
    // Copies the new colour to the window at once instead of waiting for a repaint request.
    // Filling the bitmap first matters, as it is the source of the copy.
    if (HDC hDC = m_Swatch.GetWindowSurface())
        BitBlt(hDC, 0, 0, kSwatchSize, kSwatchSize, bmp.DC(), 0, 0, SRCCOPY);
}

// ---- "背景の変更" ----

cDlgCmdBackground::cDlgCmdBackground(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                     cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdBackground::DlgProc);
    EnsureParams(kBackgroundParams);
    // Layers count from 1 to 8, so a new command starts at 1; a 0 would lie outside the range of
    // the edit. The display mode starts with value 0.
    if (IsNew())
        StartNewCmd(m_Edit, {1, 0});
    int32_t* p = &m_Edit.m_vParams[0];
    BindSpinEdits<int>(m_Edits, {{IDC_CMD_BACK_LAYER, IDC_CMD_BACK_LAYER_SPIN, &p[0], 1, 8}});
    m_Combos.Resize(1);
    BindCombo(m_Combos.At(0), IDC_CMD_BACK_MODE, &p[1], g_ShowModeNames, 0);
}

cDlgCmdBackground::~cDlgCmdBackground()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdBackground::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdBackground::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Combos);
    FinishInit();
}
