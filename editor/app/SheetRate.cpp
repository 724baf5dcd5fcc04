/*
 * Sets the two scale factors for dialog templates, from the stored record while its system facts
 * still match, otherwise by opening a real property sheet and dividing the reference size by its
 * client size. CheckSheetRate drives this: it gathers the facts, tries the record, and failing
 * that builds the sheet, lets Measure set the rates, asks the sheet to close and writes a new
 * record. Messages for the sheet's page reach the object through one static pointer.
 */
#include "editor/app/SheetRate.h"

#include <new>
#include <string>

#include "common/DlgManager.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/SysInfo.h"
#include "project/DataPaths.h"
#include "project/LoadFailure.h"
#include "project/SheetSize.h"

cSheetRatePage* cSheetRatePage::s_lpLive = nullptr;

void SheetRateFromClient(int nWidth, int nHeight, double* lpRateX, double* lpRateY)
{
    *lpRateX = 1.0;
    *lpRateY = 1.0;
    // A client width of 786 gives 393 / 786 = 0.5, one of 262 gives 1.5; the test also keeps a
    // zero size from being a divisor.
    if (nWidth > 0)
        *lpRateX = static_cast<double>(kSheetRefWidth) / nWidth;
    if (nHeight > 0)
        *lpRateY = static_cast<double>(kSheetRefHeight) / nHeight;
}

cSheetRatePage::cSheetRatePage(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPage, lpManager)
{
    // Set before any window exists, because DlgProc is static and finds the object only through
    // this pointer, even for the first messages of the page's creation.
    s_lpLive = this;
    SetDlgProc(&cSheetRatePage::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    m_Bmp.Bind({1006, 200, 20, -1, -1});
}

cSheetRatePage::~cSheetRatePage()
{
    // Cleared only while it still names this page, so destroying an older page does not cut off a
    // newer one.
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cSheetRatePage::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cSheetRatePage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrl(m_Bmp);
    UpdateCtrls();
    // Set last, so that messages arriving while the controls are still being attached do not reach
    // Draw in OnMessage.
    m_bInitDone = 1;
}

void cSheetRatePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    // Tells the sheet, the parent of the page's window, that the page has changed, which enables
    // its Apply button.
    if (m_hWnd)
        SendMessageA(GetParent(m_hWnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

INT_PTR cSheetRatePage::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first and its result is what the caller gets; the cases below only
    // add side effects.
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_NOTIFY:
        if (lParam && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_SETACTIVE))
            UpdateCtrls();
        break;
    case WM_CLOSE:
        EndDlg(0);
        break;
    default:
        break;
    }
    if (m_bInitDone && m_hWnd)
        Draw();
    return result;
}

cSheetRateSheet::cSheetRateSheet(int bModeless, cWnd* lpOwner, cDlgManager* lpManager)
    : cPropSheet(bModeless, lpOwner, lpManager)
{
}

cSheetRateSheet::~cSheetRateSheet()
{
    // The sheet's window goes first: the page is its dialog.
    DestroySheetWindow();
    delete m_lpPage;
    m_lpPage = nullptr;
}

int cSheetRateSheet::Measure()
{
    // The page is made and added once; a second call would reuse it.
    if (!m_lpPage) {
        m_lpPage = new (std::nothrow) cSheetRatePage(285, nullptr, nullptr);
        if (!m_lpPage) {
            ReportOutOfMemory();
            return 0;
        }
        AddPage(m_lpPage);
    }
    Create();
    int w = 0, h = 0;
    // Without a window both sizes stay 0, so SheetRateFromClient yields 1.0 for each rate and the
    // call still returns 1.
    if (GetHwnd()) {
        RECT rc = {0, 0, 0, 0};
        GetClientRect(GetHwnd(), &rc);
        w = rc.right - rc.left;
        h = rc.bottom - rc.top;
    }
    double x, y;
    SheetRateFromClient(w, h, &x, &y);
    SetDlgUnitRates(x, y);
    return 1;
}

SheetSystemFacts CurrentSheetSystemFacts()
{
    SheetSystemFacts facts{};
    GetWindowsName(nullptr, &facts.nOsMajor, &facts.nOsMinor);
    LOGFONTA font{};
    // If the query fails, the font name stays empty and its sizes stay 0, and those values are
    // then compared and stored like others.
    if (SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0)) {
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        facts.fontFace = font.lfFaceName;
        facts.nFontWidth = font.lfWidth;
        facts.nFontHeight = font.lfHeight;
    }
    return facts;
}

int CheckSheetRate(cWnd* lpOwner, cPropSheet** lpSlot, cDlgManager* lpManager)
{
    const SheetSystemFacts facts = CurrentSheetSystemFacts();
    const int bLoaded = g_SheetSize.LoadFromPath(g_PathSheetSize);
    if (bLoaded &&
        g_SheetSize.Matches(facts.nOsMajor, facts.nOsMinor, facts.fontFace, facts.nFontWidth, facts.nFontHeight)) {
        SetDlgUnitRates(g_SheetSize.m_dScaleX, g_SheetSize.m_dScaleY);
        AppendReportLog("Sheet Rate : OK");
        return 1;
    }
    // A file that is there but cannot be read is reported; the measurement below replaces every
    // value it held, so nothing of it is needed.
    if (!bLoaded && GetFileAttributesA(g_PathSheetSize) != INVALID_FILE_ATTRIBUTES)
        ReportProjectError((std::string(g_PathSheetSize) + " の読み込みに失敗しました！" +
                            LoadFailureReason(g_PathSheetSize) + "\n画面の大きさを測り直して、このファイルを作り直します。")
                               .c_str());

    delete *lpSlot;
    *lpSlot = nullptr;
    cSheetRateSheet* lpSheet = new (std::nothrow) cSheetRateSheet(1, lpOwner, lpManager);
    if (!lpSheet) {
        ReportOutOfMemory();
        return 0;
    }
    *lpSlot = lpSheet;
    if (lpManager)
        lpManager->AddSheet(lpSheet, lpSlot);
    // The page templates are measured unscaled.
    SetDlgUnitRates(1.0, 1.0);
    // The client size must be read while the window exists, so the close request follows the
    // measurement.
    lpSheet->Measure();
    if (lpSheet->GetHwnd())
        SendMessageA(lpSheet->GetHwnd(), WM_CLOSE, 0, 0);

    // Reads back the rates now in force and stores them with the facts gathered at the start,
    // which the next start compares with its own.
    g_SheetSize.m_dScaleX = GetDlgUnitRateHorz();
    g_SheetSize.m_dScaleY = GetDlgUnitRateVert();
    g_SheetSize.m_nOsMajor = facts.nOsMajor;
    g_SheetSize.m_nOsMinor = facts.nOsMinor;
    g_SheetSize.m_strFontFace = facts.fontFace;
    g_SheetSize.m_nFontWidth = facts.nFontWidth;
    g_SheetSize.m_nFontHeight = facts.nFontHeight;
    // Without the file the next start measures again: nothing is lost, the log tells it.
    if (!g_SheetSize.SaveToPath(g_PathSheetSize))
        LogSaveFailure(g_PathSheetSize);
    // Here 0 is no failure: the rates are already set for this session, even if the record could
    // not be saved.
    return 0;
}
