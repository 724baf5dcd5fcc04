/*
 * Lets the user edit the world map's settings in a modal dialog. The constructor ties each control
 * to its value: width and height to copies, the start cell, colour and picture straight to fields
 * of g_WorldMap. OnInitDialog attaches those controls and fills them, after which changes to the
 * colour field repaint the preview. OK stores the controls first, because the resize, the
 * background reload and the parent's new layout that follow all work from the stored values.
 * Window messages reach the dialog through s_lpLive.
 */
#include "editor/app/worldmap/WorldMapSettingDlg.h"

#include <string>

#include "common/FileDialog.h"
#include "editor/app/bitmap/BmpConvDlg.h"
#include "editor/app/ProjectLoad.h"
#include "editor/controls/BindRows.h"
#include "project/Globals.h"
#include "project/WorldMap.h"
#include "resources/EditorResource.h"

cWorldMapSettingDlg* cWorldMapSettingDlg::s_lpLive = nullptr;

namespace {
constexpr int kPreviewSize = 32;
constexpr int kLayoutMin = 100;
constexpr int kLayoutMaxW = 640;
constexpr int kLayoutMaxH = 480;

// Positions in m_Edits.
enum SettingEdit : int
{
    // The order follows the rows given to BindSpinEdits in the constructor; a row moved there
    // without its entry here would make At() return another edit.
    kEditWidth,
    kEditHeight,
    kEditStartX,
    kEditStartY,
    kEditColour,
};

} // namespace

int LoadWorldBackground(const std::string& path)
{
    BitmapLoadDesc& desc = g_EditorBmpTable[kEdBmpWorldBack];
    // The longest path accepted is one character shorter than the buffer, which leaves room for
    // the closing zero. The test stands before the copy, so a refused path leaves the table entry
    // as it was.
    if (path.empty() || path.size() >= sizeof(desc.szPath))
        return 0;
    lstrcpynA(desc.szPath, path.c_str(), sizeof(desc.szPath));
    return g_EditorBitmaps[kEdBmpWorldBack].Load(desc);
}

cWorldMapSettingDlg::cWorldMapSettingDlg(cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(IDD_WORLD_SETTING, lpParent, kWndPlain, lpManager), m_nNewWidth(g_WorldMap.m_nWidth),
      m_nNewHeight(g_WorldMap.m_nHeight)
{
    SetDlgProc(&cWorldMapSettingDlg::DlgProc);
    // Set before the window is created, so that DlgProc can pass on the first messages too.
    s_lpLive = this;
    SetLayout(0, 0, kLayoutMin, kLayoutMin, kLayoutMaxW, kLayoutMaxH, 0, 0, 0, 0, 0, 0);
    BindSpinEdits(m_Edits, {{IDC_WS_WIDTH, IDC_WS_WIDTH_SPIN, &m_nNewWidth, 20, 200},
                            {IDC_WS_HEIGHT, IDC_WS_HEIGHT_SPIN, &m_nNewHeight, 15, 150},
                            {IDC_WS_START_X, IDC_WS_START_X_SPIN, &g_WorldMap.m_nStartX, 0, 199},
                            {IDC_WS_START_Y, IDC_WS_START_Y_SPIN, &g_WorldMap.m_nStartY, 0, 149},
                            {IDC_WS_COLOUR, IDC_WS_COLOUR_SPIN, &g_WorldMap.m_nBgColor, 16, 207}});
    // The size's lower ends hold when the field is left and at OK, as the stage's size does: a
    // width of 30 is typed digit by digit.
    m_Edits.At(kEditWidth).SetLowerEndWhenLeft(1);
    m_Edits.At(kEditHeight).SetLowerEndWhenLeft(1);
    m_UseImage.Bind(IDC_WS_USE_IMAGE, &g_WorldMap.m_bBgImage);
    m_Image.Bind({IDC_WS_IMAGE, &g_WorldMap.m_strBgImage, MAX_PATH, 0, 0, 0});
    m_Browse.SetId(IDC_WS_BROWSE);
    m_Bmp.Bind({IDC_WS_PREVIEW, kPreviewSize, kPreviewSize, -1, -1});
}

cWorldMapSettingDlg::~cWorldMapSettingDlg()
{
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cWorldMapSettingDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cWorldMapSettingDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    AttachCtrl(m_UseImage);
    AttachCtrl(m_Image);
    AttachCtrl(m_Browse);
    AttachCtrl(m_Bmp);
    UpdateCtrls();
    // Set after the controls are filled: a colour notification raised by the filling finds m_bInit
    // at 0 and draws nothing, and one explicit draw follows.
    m_bInit = 1;
    DrawColourPreview();
}

void cWorldMapSettingDlg::DrawColourPreview()
{
    if (!m_bInit)
        return;
    cBitmap& bmp = m_Bmp.GetBitmap();
    if (!bmp.DC())
        return;
    // The colour as typed so far, held within its range.
    cCtrlEditVal<int>& edit = m_Edits.At(kEditColour);
    int n = edit.ReadText();
    // The clamp also covers half-typed numbers: a 2 on the way to 200 shows entry 16, and 250
    // shows entry 207.
    n = n < edit.GetMin() ? edit.GetMin() : (n > edit.GetMax() ? edit.GetMax() : n);
    bmp.FillRgb(g_SharedPalette[n]);
    GdiFlush();
    if (HDC hDC = m_Bmp.GetWindowSurface())
        BitBlt(hDC, 0, 0, kPreviewSize, kPreviewSize, bmp.DC(), 0, 0, SRCCOPY);
}

void cWorldMapSettingDlg::Draw()
{
    DrawColourPreview();
}

void cWorldMapSettingDlg::Browse()
{
    char path[MAX_PATH] = "";
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, "bmp\\", "背景画像の選択", FileDialogFilter("BitmapFile ( *.bmp )", "*.bmp").c_str(), "bmp", 0,
                        nullptr))
        return;
    std::string chosen = path;
    // A file outside the current folder is not taken.
    if (!RelativeInCurrentFolder(chosen))
        return;
    // Written into the record at once: it stays there when the dialog is then cancelled.
    m_Image.SetText(chosen);
}

void cWorldMapSettingDlg::ReloadBackground()
{
    LoadWorldBackground(g_WorldMap.m_strBgImage);
}

void cWorldMapSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    switch (nId) {
    case IDC_OK:
        // Brings the typed values into the two size copies and the bound map fields, which the
        // next steps read.
        StoreCtrls();
        g_WorldMap.SetSize(m_nNewWidth, m_nNewHeight);
        ReloadBackground();
        // The map window answers WM_SIZE by setting its scroll ranges from the new map size.
        if (HWND hParent = GetParentHwnd())
            SendMessageA(hParent, WM_SIZE, 0, 0);
        EndDlg(1);
        return;
    case IDC_CANCEL:
        // The size copies are simply dropped, so the map keeps its width and height.
        EndDlg(0);
        return;
    case IDC_WS_BROWSE:
        if (nCode == BN_CLICKED)
            Browse();
        break;
    case IDC_WS_COLOUR:
        if (nCode == EN_UPDATE || nCode == EN_CHANGE)
            DrawColourPreview();
        break;
    default:
        break;
    }
}

INT_PTR cWorldMapSettingDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const INT_PTR nResult = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CLOSE:
        EndDlg(0);
        return TRUE;
    case WM_DRAWITEM: {
        const DRAWITEMSTRUCT* lpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (wParam == IDC_WS_PREVIEW && lpItem && m_Bmp.GetBitmap().DC()) {
            // The preview is repainted from its off-screen bitmap, so uncovering the dialog needs
            // no new fill.
            BitBlt(lpItem->hDC, 0, 0, kPreviewSize, kPreviewSize, m_Bmp.GetBitmap().DC(), 0, 0, SRCCOPY);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return nResult;
}
