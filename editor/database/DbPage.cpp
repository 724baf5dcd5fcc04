/*
 * Runs the part of a database page that does not depend on its record type. OnInitDialog attaches
 * and fills the controls, and OnMessage answers the sheet's notifications. OnCommand then takes
 * each command through fixed steps: the entry list, the three buttons or the page's own handler,
 * then list key and popup commands, the refresh and the store into the working copy. The tables
 * are written only through the holder's Save, which the anime set page calls on PSN_APPLY.
 */
#include "editor/database/DbPage.h"

#include <prsht.h>
#include <windowsx.h>

#include "common/BgmPlayer.h"
#include "common/UiSeam.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/InputDlg.h"
#include "editor/app/stage/MainWnd.h"
#include "editor/app/settings/StageSettingSheet.h"
#include "editor/chara/DataWnd.h"
#include "editor/database/DatabaseWnd.h"

cDbPageBase::cDbPageBase(int nPage, cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDlg(DbPageAt(nPage).nResId, lpHolder ? dynamic_cast<cDlg*>(lpHolder->GetParentWnd()) : nullptr, kWndPage,
           lpManager),
      m_nPage(nPage), m_Info(DbPageAt(nPage)), m_lpHolder(lpHolder)
{
    // One procedure for every page: the object comes with the page's creation data.
    SetDlgProc(&DataPageProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
}

cDbPageBase::~cDbPageBase() = default;

void cDbPageBase::RefreshExceptList()
{
    UpdateCtrlsExceptLocked(&EntryList());
}

void cDbPageBase::ReloadShown()
{
    BeforeEntryLoad();
    RefreshExceptList();
    AfterEntryLoad();
}

// A refused count beeps, changes nothing and returns 0, so OnCountButton does not reload the
// controls.
int cDbPageBase::SetEntryCount(int nCount)
{
    if (!DbCountAccepted(nCount, m_Info.nMaxCount)) {
        SystemMessageBeep(MB_OK);
        return 0;
    }
    return EntryList().SetCount(nCount);
}

void cDbPageBase::OnCountButton()
{
    // The dialog starts from the listed entries only: 21 records with nFirst 1 are offered as 20.
    int nCount = ListedCount();
    if (!InputValue(this, m_lpManager, &nCount, 1, m_Info.nMaxCount, "データ数", nullptr, 0))
        return;
    if (SetEntryCount(nCount))
        ReloadShown();
}

void cDbPageBase::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachLists();
    AttachCtrl(m_Name);
    AttachPageCtrls();
    EntryList().SetCommands(IDR_LIST_ACCEL_1_FIXED, IDR_LIST_MENU_1_FIXED, kListModeFixed, 1);
    // The current copy has to be filled before UpdateCtrls, because the name edit is bound to a
    // field of it.
    LoadCurrent();
    EntryList().SetSel(0, 1);
    UpdateCtrls();
    RefreshLists();
    if (m_bRefreshOnInit)
        PageRefresh();
    // Set only after the controls are filled. Until then OnCommand skips the refresh and store, so
    // commands sent during the filling cannot write a half-loaded entry back.
    m_bInit = 1;
    AfterInit();
}

void cDbPageBase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    const WORD nId = LOWORD(wParam);
    const WORD nCode = HIWORD(wParam);
    cCtrlListBase& list = EntryList();
    if (nId == m_Info.nListId) {
        if (nCode == LBN_SELCHANGE) {
            // This has to come before the new row is read and shown: the effect pages widen their
            // ranges here, so that the new values do not meet the limits of the old entry's kind.
            BeforeEntryLoad();
            list.ReadSelection();
            RefreshExceptList();
            AfterEntryLoad();
        }
    } else if (nId == IDC_DB_NEW && nCode == BN_CLICKED) {
        if (list.Append())
            ReloadShown();
    } else if (nId == IDC_DB_CLEAR && nCode == BN_CLICKED) {
        if (list.Clear())
            ReloadShown();
    } else if (nId == IDC_DB_COUNT && nCode == BN_CLICKED) {
        OnCountButton();
    } else {
        OnPageCommand(nId, nCode);
        // The flag serves one command and is cleared here, so the next one runs through all the
        // steps again.
        if (m_bEndCommand) {
            m_bEndCommand = 0;
            return;
        }
    }
    if (list.OnKeyCommand(wParam) || list.OnPopupCommand(wParam))
        ReloadShown();
    else
        OnOtherListCommand(wParam);
    if (m_bInit) {
        PageRefresh();
        if (CtrlFromCommand(wParam) != 0) {
            // The controls write into the current copy first, and StoreCurrent then puts that copy
            // into its row. Lists are left out, because the entry list's StoreCtrl carries the
            // working copy on into the source copy, which is WriteBack's step.
            for (cCtrl* c : GetCtrls()) {
                if (c->GetKind() != kCtrlList)
                    c->StoreCtrl();
            }
            StoreCurrent();
        }
    }
    RefreshLists();
    if (m_bInit)
        AfterCommand();
    NotifySheetChanged(m_hWnd);
}

INT_PTR cDbPageBase::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CONTEXTMENU: {
        const HWND hList = reinterpret_cast<HWND>(wParam);
        POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (hList && hList == EntryList().GetHwnd()) {
            EntryList().SelectAtPoint(pt);
            RefreshExceptList();
            if (HMENU hMenu = EntryList().GetPopupMenu())
                SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
        } else if (hList) {
            OnOtherListMenu(hList, pt);
        }
        break;
    }
    case WM_NOTIFY:
        if (!lParam)
            break;
        switch (reinterpret_cast<const NMHDR*>(lParam)->code) {
        case static_cast<UINT>(PSN_SETACTIVE):
            LoadCurrent();
            break;
        case static_cast<UINT>(PSN_KILLACTIVE):
            // FALSE lets the page lose the activation; the TRUE returned makes the dialog manager
            // use the value stored here.
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, FALSE);
            result = TRUE;
            break;
        case static_cast<UINT>(PSN_APPLY): {
            LONG_PTR answer = PSNRET_NOERROR;
            // A save that left files unwritten keeps the sheet open with its edits.
            if (m_nPage == kDbPageAnimeSet && m_lpHolder && !m_lpHolder->Save())
                answer = PSNRET_INVALID_NOCHANGEPAGE;
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, answer);
            result = TRUE;
            break;
        }
        default:
            break;
        }
        break;
    case WM_CLOSE:
        EndDlg(0);
        break;
    case WM_DESTROY:
        // From here on OnCommand stores nothing and AfterMessage is not called, since the controls
        // are going away.
        m_bInit = 0;
        if (m_nPage == kDbPageAnimeSet) {
            // The music page may have started a preview.
            g_BgmPlayer.Stop();
            if (m_lpHolder && !m_lpHolder->IsQuiet() && g_MainWnd)
                g_MainWnd->OnDatabaseApplied();
        }
        break;
    default:
        break;
    }
    if (m_bInit)
        AfterMessage();
    return result;
}
