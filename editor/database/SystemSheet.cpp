/*
 * Runs the system settings as an edit in place: the pages work on g_SystemData itself, and a kept
 * copy of the record is what makes a cancel possible. Create builds the pages and hands them to
 * the base sheet. Apply stores the pages, saves the record and then moves the kept copy forward,
 * while Restore copies it back. However the sheet closes, m_bClosed lets the closing work run at
 * most once.
 */
#include "editor/database/SystemSheet.h"

#include <new>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/database/SystemPages.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "project/LoadFailure.h"

namespace {

template <class T>
cSysPage* NewPage(cDlg* lpOwner, cDlgManager* lpManager)
{
    return new (std::nothrow) T(lpOwner, lpManager);
}
} // namespace

// The comma expression repairs the global record before copying it, so a cancel returns to the
// repaired state.
cSystemSheet::cSystemSheet(cWnd* lpOwner, cDlgManager* lpManager, cPropSheet** lpSlot)
    : cPropSheet(1, lpOwner, lpManager), m_lpOwnerDlg(dynamic_cast<cDlg*>(lpOwner)), m_lpRegistry(lpManager),
      m_Kept((g_SystemData.Repair(), g_SystemData))
{
    if (lpManager)
        lpManager->AddSheet(this, lpSlot);
}

cSystemSheet::~cSystemSheet()
{
    // Deleted with its window still open (its owner goes): a cancel that calls nobody back.
    if (GetHwnd()) {
        // Set before the window goes, so that a page reporting its end to OnPageDestroyed finds
        // the sheet closed and calls nobody.
        m_bClosed = 1;
        DestroySheetWindow();
        Restore();
    }
    for (cSysPage*& lpPage : m_apPages) {
        delete lpPage;
        lpPage = nullptr;
    }
}

int cSystemSheet::Create()
{
    if (!m_apPages[0]) {
        m_apPages[kSysPageGeneral] = NewPage<cDlgSysGeneral>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageStory] = NewPage<cDlgSysStory>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageStock] = NewPage<cDlgSysStock>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageStatus] = NewPage<cDlgSysStatusWnd>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageTerms] = NewPage<cDlgSysTerms>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageIni] = NewPage<cDlgSysIni>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageCompat1] = NewPage<cDlgSysCompat1>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageCompat2] = NewPage<cDlgSysCompat2>(m_lpOwnerDlg, m_lpRegistry);
        m_apPages[kSysPageCompat3] = NewPage<cDlgSysCompat3>(m_lpOwnerDlg, m_lpRegistry);
        // All pages are checked before the first is added, so the base sheet receives no null
        // page.
        for (cSysPage* lpPage : m_apPages) {
            if (!lpPage) {
                ReportOutOfMemory();
                return 0;
            }
        }
        for (cSysPage* lpPage : m_apPages)
            AddPage(lpPage);
    }
    if (!cPropSheet::Create())
        return 0;
    SetWindowTextA(GetHwnd(), "システムの設定");
    return 1;
}

int cSystemSheet::Apply()
{
    // The second pass runs against a record that already holds what every page stored in the
    // first.
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (cSysPage* lpPage : m_apPages) {
            if (lpPage)
                lpPage->Store();
        }
    }
    const char* lpPath = g_PathTable[kPathSystem];
    // A failed save returns before m_Kept moves on, so a later cancel still goes back to the
    // earlier state.
    if (!SaveToPathIfChanged(g_SystemData, lpPath)) {
        ReportSaveFailure(lpPath);
        return 0;
    }
    m_Kept = g_SystemData;
    return 1;
}

int cSystemSheet::OnPageApply(cSysPage* lpPage)
{
    // The search stops at the first page with a window, whoever asked. With tabs "1" and "3"
    // shown, "1" saves and "3" gets the stored result.
    for (cSysPage* lpFirst : m_apPages) {
        if (lpFirst && lpFirst->GetHwnd()) {
            if (lpFirst == lpPage)
                m_nLastApply = Apply();
            break;
        }
    }
    return m_nLastApply;
}

void cSystemSheet::Restore()
{
    g_SystemData = m_Kept;
}

void cSystemSheet::OnPageDestroyed()
{
    if (m_bClosed)
        return;
    m_bClosed = 1;
    g_BgmPlayer.Stop();
    if (g_MainWnd)
        g_MainWnd->OnSystemApplied();
}
