/*
 * Edits three kinds of command: a change of graphic with a live preview, a change of anime set,
 * and the running or ending of an anime. Each constructor sizes the parameters, fills in a new
 * command and binds its controls to the parameters; each OnInitDialog attaches them between the
 * base set-up and FinishInit. In the graphic dialog, Refresh first fits the edits to the chosen
 * kind and then calls DrawPreview, which draws into the preview's bitmap from what the controls
 * show. PaintPreviewItem copies that bitmap again when Windows asks for the control to be painted.
 */
#include "editor/flow/DlgCmdGraphic.h"

#include "common/Bitmap.h"
#include "editor/app/palette/ChipDraw.h"
#include "editor/app/DlgGraphicPick.h"
#include "editor/chara/DataPageRules.h"
#include "editor/controls/BindRows.h"
#include "editor/controls/ComboLines.h"
#include "editor/flow/CmdShowRules.h"
#include "project/Chara.h"
#include "project/Globals.h"
#include "project/PaletteNames.h"
#include "resources/EditorResource.h"

// Each class has its own pointer, so dialogs of different classes do not take each other's
// messages.
cDlgCmdGraphic* cDlgCmdGraphic::s_lpInstance = nullptr;
cDlgCmdAnimeSet* cDlgCmdAnimeSet::s_lpInstance = nullptr;
cDlgCmdAnime* cDlgCmdAnime::s_lpInstance = nullptr;

namespace {

constexpr int kGraphicParams = 3;
constexpr int kPreviewSize = 32;
// The preview's place in dialog units.
constexpr int kPreviewLeft = 155;
constexpr int kPreviewTop = 12;

} // namespace

bool PaintPreviewItem(cCtrlBmp& preview, LPARAM lParam)
{
    const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    cBitmap& bmp = preview.GetBitmap();
    // The control ID is compared because a dialog gets WM_DRAWITEM for all its owner-drawn
    // controls. False lets the caller pass the message on.
    if (!lpItem || lpItem->CtlID != preview.GetId() || !bmp.DC())
        return false;
    BitBlt(lpItem->hDC, 0, 0, bmp.Width(), bmp.Height(), bmp.DC(), 0, 0, SRCCOPY);
    return true;
}

// ---- "グラフィックの変更" ----

cDlgCmdGraphic::cDlgCmdGraphic(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                               const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdGraphic::DlgProc);
    // Makes p[0] to p[2] valid before their addresses are bound below; growing the vector
    // afterwards could leave those pointers dangling.
    EnsureParams(kGraphicParams);
    if (IsNew())
        StartNewCmd(m_Edit, {kGraphicChara, 1, 0});
    int32_t* p = &m_Edit.m_vParams[0];
    m_Combos.Resize(1);
    BindCombo(m_Combos.At(0), IDC_CMD_GRAPHIC_KIND, p, g_GraphicKindNames, 0);
    // Wide ranges until Refresh narrows them to the kind shown.
    BindSpinEdits<int>(m_Edits, {{IDC_CMD_GRAPHIC_NO, IDC_CMD_GRAPHIC_NO_SPIN, &p[1], 1, 999},
                                 {IDC_CMD_GRAPHIC_SHIFT, IDC_CMD_GRAPHIC_SHIFT_SPIN, &p[2], -999, 999}});
    m_PickButton.SetId(IDC_CMD_GRAPHIC_PICK);
    m_Preview.Bind({IDC_CMD_GRAPHIC_PREVIEW, kPreviewSize, kPreviewSize, kPreviewLeft, kPreviewTop});
}

cDlgCmdGraphic::~cDlgCmdGraphic()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdGraphic::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdGraphic::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Combos);
    AttachCtrls(m_Edits);
    AttachCtrl(m_PickButton);
    AttachCtrl(m_Preview);
    FinishInit();
    // Comes after FinishInit because DrawPreview does nothing until m_bInitDone is set.
    DrawPreview();
}

INT_PTR cDlgCmdGraphic::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The preview's own paint request is answered here; other messages, including WM_DRAWITEM for
    // another control, go to the base class.
    if (uMsg == WM_DRAWITEM && PaintPreviewItem(m_Preview, lParam))
        return TRUE;
    return cDlgCmdBase::OnMessage(hWnd, uMsg, wParam, lParam);
}

void cDlgCmdGraphic::Refresh()
{
    // Showing a clamped value reports a change of the edit, which would come back here.
    if (!m_hWnd || m_bRefreshing)
        return;
    m_bRefreshing = true;
    const GraphicKindRange r = CharaGraphicRange(m_Combos.At(0).GetCurData(), g_Database.m_CharaBmps.Size());
    cCtrlEditVal<int>& number = m_Edits.At(0);
    cCtrlEditVal<int>& shift = m_Edits.At(1);
    shift.Enable(r.bShiftEnabled);
    // With a disabled offset neither range nor text is touched, so the offset is still there when
    // the user returns to a kind that uses it.
    if (r.bShiftEnabled) {
        shift.SetRange(r.nShiftMin, r.nShiftMax);
        shift.Format(shift.ReadText(), true);
    }
    // The range is set before the text is formatted again, since the formatting holds the value to
    // it. For example, 500 typed for a bitmap kind with enough entries becomes 119 when the kind
    // changes to one that ends at 119.
    number.SetRange(r.nNumberMin, r.nNumberMax);
    number.Format(number.ReadText(), true);
    EnableWindow(GetDlgItem(m_hWnd, IDC_CMD_GRAPHIC_PICK), r.bListEnabled);
    m_bRefreshing = false;
    DrawPreview();
}

void cDlgCmdGraphic::Draw()
{
    if (m_bInitDone)
        DrawPreview();
}

void cDlgCmdGraphic::DrawPreview()
{
    cBitmap& bmp = m_Preview.GetBitmap();
    if (!m_bInitDone || !m_hWnd || !bmp.DC())
        return;
    // Wipes the previous graphic, parts of which could show around or through the new one.
    bmp.Fill(0);
    // A temporary record carries the values shown to the drawing routine, so previewing never
    // writes to the command.
    cEdChara chara;
    chara.m_byGraphicKind = static_cast<uint8_t>(m_Combos.At(0).GetCurData());
    chara.m_sGraphicNo = static_cast<int16_t>(m_Edits.At(0).ReadText());
    chara.m_sGraphicShift = static_cast<int16_t>(m_Edits.At(1).ReadText());
    chara.m_byMarkDisp = 0;
    DrawRecordGraphic(bmp, 0, 0, &chara, 0);
    // Puts the new picture on the screen at once instead of waiting for a WM_DRAWITEM; the bitmap
    // keeps it for later repaints.
    if (HDC hDC = m_Preview.GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
}

void cDlgCmdGraphic::OnKindCommand(WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) != IDC_CMD_GRAPHIC_PICK || HIWORD(wParam) != BN_CLICKED)
        return;
    short nPicked = 0;
    // A failed call or a picked number of 0 leaves the number edit alone. The preview is redrawn
    // in either case.
    if (OpenGraphicPickerByKind(&nPicked, m_Combos.At(0).GetCurData(), this, &m_PickButton) && nPicked != 0)
        m_Edits.At(0).SetValue(nPicked);
    DrawPreview();
}

// ---- "基本アニメセットの変更" ----

cDlgCmdAnimeSet::cDlgCmdAnimeSet(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef,
                                 cDlgManager* lpManager, const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdAnimeSet::DlgProc);
    EnsureParams(1);
    if (IsNew())
        StartNewCmd(m_Edit, {0});
    FillAnimeSetCombo(m_vNames, g_Database.m_AnimeSets, nullptr, 0, 3, 1);
    m_Combos.Resize(1);
    // Base 0 makes the stored value the row's position: the third row stores 2. In the anime
    // dialog below, with base 1, the third row stores 3.
    BindCombo(m_Combos.At(0), IDC_CMD_ANIME_SET_ENTRY, &m_Edit.m_vParams[0], &m_vNames, 0);
}

cDlgCmdAnimeSet::~cDlgCmdAnimeSet()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdAnimeSet::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdAnimeSet::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Combos);
    FinishInit();
}

// ---- "アニメの実行" ----

cDlgCmdAnime::cDlgCmdAnime(int nResId, cDlg* lpParent, int nFlag, const cCmdRef* lpRef, cDlgManager* lpManager,
                           const HWND* lpOwnerHwnd, int nPlaceMode)
    : cDlgCmdBase(nResId, lpParent, nFlag, lpRef, lpManager, lpOwnerHwnd, nPlaceMode)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgCmdAnime::DlgProc);
    EnsureParams(2);
    if (IsNew())
        StartNewCmd(m_Edit, {NewCmdEntry(g_Database.m_Animes.Size()), 0});
    // The list's first entry, 1, must agree with the base 1 given to BindCombo below. With base 0
    // each row would store the number of the entry before it.
    BuildDbItemNames(m_vNames, g_Database.m_Animes, nullptr, 1, 3, 0);
    int32_t* p = &m_Edit.m_vParams[0];
    m_Combos.Resize(1);
    BindCombo(m_Combos.At(0), IDC_CMD_ANIME, &p[0], &m_vNames, 1);
    // The check box writes straight into a command parameter, hence the int version in place of
    // the byte-sized checks used for flags.
    BindChecks<int>(m_Checks, {{IDC_CMD_ANIME_END, &p[1]}});
}

cDlgCmdAnime::~cDlgCmdAnime()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgCmdAnime::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cDlgCmdAnime::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlgCmdBase::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Combos);
    AttachCtrls(m_Checks);
    FinishInit();
}
