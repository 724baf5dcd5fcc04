/*
 * Builds the settings sheet, owns its three pages and carries the apply and notification traffic
 * between pages and sheet. Create makes the pages and opens the window, and ApplyPages relies on
 * those pages existing. The two free functions serve the pages: one reports a change to the sheet,
 * the other answers its notifications.
 */
#include "editor/app/settings/StageSettingSheet.h"

#include <prsht.h>

#include <new>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "editor/app/settings/StageAdvancedPage.h"
#include "editor/app/settings/StageBasicPage.h"
#include "resources/EditorResource.h"

cStageSettingSheet::cStageSettingSheet(cWnd* lpOwner, cDlgManager* lpManager, cPropSheet** lpSlot)
    : cPropSheet(1, lpOwner, lpManager), m_lpOwnerDlg(dynamic_cast<cDlg*>(lpOwner)), m_lpRegistry(lpManager)
{
    if (lpManager)
        lpManager->AddSheet(this, lpSlot);
}

cStageSettingSheet::~cStageSettingSheet()
{
    // Deleted with its window still open (its owner goes): the pages stay quiet.
    if (m_lpBasic)
        m_lpBasic->SetQuietClose();
    // The window goes before the page objects, since destroying it still sends messages to the
    // pages' dialogs. The quiet flag has to be set by then.
    DestroySheetWindow();
    delete m_lpBasic;
    delete m_lpAdvanced;
    delete m_lpAdvanced2;
    m_lpBasic = nullptr;
    m_lpAdvanced = nullptr;
    m_lpAdvanced2 = nullptr;
}

int cStageSettingSheet::Create()
{
    // Pages are made and added once, so a later call reopens the sheet with the same objects.
    if (!m_lpBasic) {
        m_lpBasic = new (std::nothrow) cStageBasicPage(IDD_STAGE_BASIC, m_lpOwnerDlg, m_lpRegistry);
        m_lpAdvanced = new (std::nothrow) cStageAdvancedPage(IDD_STAGE_ADVANCED, m_lpOwnerDlg, m_lpRegistry);
        m_lpAdvanced2 = new (std::nothrow) cStageAdvancedPage2(IDD_STAGE_ADVANCED2, m_lpOwnerDlg, m_lpRegistry);
        if (!m_lpBasic || !m_lpAdvanced || !m_lpAdvanced2) {
            ReportOutOfMemory();
            return 0;
        }
        AddPage(m_lpBasic);
        AddPage(m_lpAdvanced);
        AddPage(m_lpAdvanced2);
    }
    if (!cPropSheet::Create())
        return 0;
    SetWindowTextA(GetHwnd(), "ステージの設定");
    return 1;
}

void cStageSettingSheet::ApplyPages()
{
    for (int nPass = 0; nPass < 2; ++nPass) {
        // Only the first pass resizes, so the second stores every page's controls against a stage
        // already at its new size.
        m_lpBasic->ApplySize(nPass == 0);
        m_lpAdvanced->Apply();
        m_lpAdvanced2->Apply();
    }
}

void NotifySheetChanged(HWND hPage)
{
    if (hPage && GetParent(hPage))
        SendMessageA(GetParent(hPage), PSM_CHANGED, reinterpret_cast<WPARAM>(hPage), 0);
}

bool AnswerSheetNotify(HWND hPage, LPARAM lParam)
{
    if (!hPage || !lParam)
        return false;
    const UINT nCode = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (nCode != static_cast<UINT>(PSN_KILLACTIVE) && nCode != static_cast<UINT>(PSN_APPLY))
        return false;
    // A dialog procedure hands its real answer over through DWLP_MSGRESULT, which counts only if
    // it then returns TRUE. FALSE lets PSN_KILLACTIVE leave the page.
    SetWindowLongPtrA(hPage, DWLP_MSGRESULT, nCode == static_cast<UINT>(PSN_APPLY) ? PSNRET_NOERROR : FALSE);
    return true;
}
