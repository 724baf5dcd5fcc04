/*
 * Edits one background layer in a modal dialog, with a live colour preview. The constructor picks
 * the layer from the basic page and binds the controls to its fields; OnInitDialog attaches and
 * fills them. While the dialog is open, changes live only in the controls, and the colour check
 * decides which of them are enabled. OK stores them into the layer, and the other ways out leave
 * it as it was.
 */
#include "editor/app/settings/StageBackDlg.h"

#include <string>

#include "common/Bitmap.h"
#include "common/Ctrl.h"
#include "common/FileDialog.h"
#include "common/Path.h"
#include "editor/app/settings/StageBasicPage.h"
#include "editor/app/settings/StageSettingRules.h"
#include "resources/EditorResource.h"

cStageBackDlg* cStageBackDlg::s_lpInstance = nullptr;

namespace {
// Dialog kind of an edit dialog of a list.
constexpr int kBackDlgKind = 1;
constexpr int kPreviewSize = 32;
// The picture path, the NUL included.
constexpr int kPictureChars = MAX_PATH;

// Positions in m_Reals.
enum
{
    // These must follow the order of the rows bound to m_Reals in the constructor, since
    // UpdateEnables picks the edits by position.
    kRateX = 0,
    kRateY = 1,
    kAutoX = 2,
    kAutoY = 3,
};
} // namespace

cStageBackDlg::cStageBackDlg(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kBackDlgKind, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cStageBackDlg::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    // The layer is chosen once, here, so the page must have its current line set before the dialog
    // is made. Without a page or a current layer the bindings point to m_Spare, and what OK stores
    // is lost with the dialog.
    cStageBasicPage* lpPage = cStageBasicPage::s_lpInstance;
    m_lpLayer = lpPage && lpPage->CurrentLayer() ? lpPage->CurrentLayer() : &m_Spare;
    cStageBackLayer& layer = *m_lpLayer;
    BindChecks(m_Checks, {{IDC_BK_SHOW, &layer.m_bShowAtStart},
                          {IDC_BK_COLOR_ON, &layer.m_bColorFill},
                          {IDC_BK_FRONT, &layer.m_bFront},
                          {IDC_BK_AUTO_X_ON, &layer.m_bAutoX},
                          {IDC_BK_AUTO_Y_ON, &layer.m_bAutoY}});
    BindSpinEdits(m_Color, {{IDC_BK_COLOR, IDC_BK_COLOR_SPIN, &layer.m_nColor, 16, 207}});
    BindSpinEdits(m_Reals, {{IDC_BK_RATE_X, IDC_BK_RATE_X_SPIN, &layer.m_dScrollX, -640.0, 640.0, 0.01},
                            {IDC_BK_RATE_Y, IDC_BK_RATE_Y_SPIN, &layer.m_dScrollY, -480.0, 480.0, 0.01},
                            {IDC_BK_AUTO_X, IDC_BK_AUTO_X_SPIN, &layer.m_dAutoSpeedX, -640.0, 640.0, 0.01},
                            {IDC_BK_AUTO_Y, IDC_BK_AUTO_Y_SPIN, &layer.m_dAutoSpeedY, -480.0, 480.0, 0.01}});
    m_Picture.Bind({IDC_BK_PICTURE, &layer.m_strPicture, kPictureChars, 0, 0, 0});
    m_Bmp.Bind({IDC_BK_PREVIEW, kPreviewSize, kPreviewSize, -1, -1});
}

cStageBackDlg::~cStageBackDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageBackDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cStageBackDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // Attach, fill, then enable: UpdateEnables reads the check boxes that UpdateCtrls has just
    // set. m_bReady comes last and also holds back the preview until then.
    AttachCtrls(m_Checks);
    AttachCtrls(m_Color);
    AttachCtrls(m_Reals);
    AttachCtrl(m_Picture);
    AttachCtrl(m_Bmp);
    UpdateCtrls();
    UpdateEnables();
    m_bReady = 1;
}

void cStageBackDlg::UpdateEnables()
{
    if (!m_hWnd)
        return;
    const bool bColor = IsDlgItemChecked(m_hWnd, IDC_BK_COLOR_ON);
    m_Color.At(0).Enable(bColor);
    EnableDlgItem(m_hWnd, IDC_BK_PICTURE, !bColor);
    EnableDlgItem(m_hWnd, IDC_BK_BROWSE, !bColor);
    m_Reals.At(kRateX).Enable(!bColor);
    m_Reals.At(kRateY).Enable(!bColor);
    EnableDlgItem(m_hWnd, IDC_BK_AUTO_X_ON, !bColor);
    EnableDlgItem(m_hWnd, IDC_BK_AUTO_Y_ON, !bColor);
    // A speed needs both conditions: with the colour fill on, it stays disabled even while its own
    // auto-scroll check is set.
    m_Reals.At(kAutoX).Enable(!bColor && IsDlgItemChecked(m_hWnd, IDC_BK_AUTO_X_ON));
    m_Reals.At(kAutoY).Enable(!bColor && IsDlgItemChecked(m_hWnd, IDC_BK_AUTO_Y_ON));
}

void cStageBackDlg::DrawPreview()
{
    HDC hTarget = m_Bmp.GetWindowSurface();
    cBitmap& back = m_Bmp.GetBitmap();
    if (!m_bReady || !hTarget || !back.DC())
        return;
    // The number as the edit shows it, read without touching the edit's own state.
    BOOL bRead = FALSE;
    // An empty or unreadable edit leaves bRead FALSE and counts as 0. The number may be outside
    // the edit's range while it is typed, so it passes through PreviewColorIndex before it indexes
    // the palette.
    const int nNumber = static_cast<int>(GetDlgItemInt(m_hWnd, IDC_BK_COLOR, &bRead, TRUE));
    const int nIndex = PreviewColorIndex(bRead ? nNumber : 0);
    // The colour is filled into the memory bitmap first and then copied to the window in one step.
    back.FillRgb(g_SharedPalette[nIndex]);
    BitBlt(hTarget, 0, 0, back.Width(), back.Height(), back.DC(), 0, 0, SRCCOPY);
}

void cStageBackDlg::Draw()
{
    DrawPreview();
}

void cStageBackDlg::Browse()
{
    char path[MAX_PATH] = "";
    const std::string filter = FileDialogFilter("BitmapFile ( *.bmp )", "*.bmp");
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, "bmp\\back\\", "ビットマップの選択", filter.c_str(), "bmp", 0,
                        nullptr))
        return;
    std::string chosen = path;
    // A file outside the current folder is not taken.
    if (!MakeRelativePathInPlace(chosen))
        return;
    // Only the control changes; the layer gets the path when OK stores the controls. A cancelled
    // file dialog or a refused path leaves the old text.
    m_Picture.SetText(chosen);
}

void cStageBackDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_OK:
        // Stored before the dialog ends, while the controls still hold their text. The return
        // skips UpdateEnables, which has no use on an ending dialog.
        StoreCtrls();
        EndDlg(1);
        return;
    case IDC_CANCEL:
        EndDlg(0);
        return;
    case IDC_BK_BROWSE:
        if (HIWORD(wParam) == BN_CLICKED)
            Browse();
        break;
    default:
        break;
    }
    if (m_bReady && CtrlFromCommand(wParam) != 0)
        UpdateEnables();
}

INT_PTR cStageBackDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    else if (m_bReady && m_hWnd && IsWindow(m_hWnd))
        DrawPreview();
    return result;
}
