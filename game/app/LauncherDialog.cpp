/*
 * Asks for the drawing path in a modal dialog and carries the answer through g_BootData into
 * g_SystemIni.m_nDirect3D. RunLauncherStep loads the boot data, creates the dialog and waits in
 * DoModal, while the static DlgProc hands each message to the object registered in s_lpLive. The
 * controls are bound to fields of g_BootData, so the choice outlives the dialog and is read after
 * its deletion.
 */
#include "game/app/LauncherDialog.h"

#include <new>

#include "common/MsgBox.h"
#include "common/controls/CtrlRegistry.h"
#include "game/app/BootData.h"
#include "game/app/GameGlobals.h"
#include "game/app/RecordOps.h"
#include "game/scenes/UserFile.h"
#include "project/DataPaths.h"
#include "project/Globals.h"
#include "resources/GameResource.h"

cLauncherDialog* cLauncherDialog::s_lpLive = nullptr;

POINT LauncherPosition(POINT ptGameWindow)
{
    // Half the window less half the dialog: a game window at (100, 50) gives (233, 154).
    return {(ptGameWindow.x + 320) - 187, (ptGameWindow.y + 240) - 136};
}

POINT LauncherCursor(POINT ptDialog)
{
    // A dialog at (233, 154) gives 414.9 and 352.9, cut to (414, 352).
    return {static_cast<int>(ptDialog.x + 181.9), static_cast<int>(ptDialog.y + 198.9)};
}

cLauncherDialog::cLauncherDialog(cWnd* lpGameWindow, cDlgManager* lpManager)
    : cDlg(IDD_LAUNCHER, nullptr, 1, lpManager)
{
    // The game window is a frame window, not a dialog: it becomes the parent here.
    cWnd::InitCreate(IDD_LAUNCHER, lpGameWindow ? lpGameWindow->GetHwnd() : nullptr, lpManager);
    // Registered before the dialog is created, since DlgProc has no other way to reach the object.
    s_lpLive = this;
    SetDlgProc(&cLauncherDialog::DlgProc);

    // The resource decides the size.
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    // Without a game window the screen origin stands in, which gives the position (133, 104).
    POINT game = lpGameWindow ? lpGameWindow->GetWindowPos() : POINT{0, 0};
    m_ptRequest = LauncherPosition(game);
    SetSavedPos(m_ptRequest.x, m_ptRequest.y);
    POINT cursor = LauncherCursor(m_ptRequest);
    SetCursorPos(cursor.x, cursor.y);

    m_Radios.Resize(2);
    // The last argument is the value the button stands for; RunLauncherStep later tests the choice
    // against the same 1.
    m_Radios.At(0).Bind(IDC_LAUNCH_D3D, &g_BootData.m_nDrawChoice, 1);
    m_Radios.At(1).Bind(IDC_LAUNCH_DDRAW, &g_BootData.m_nDrawChoice, 0);
    m_Checks.Resize(1);
    m_Checks.At(0).Bind(IDC_LAUNCH_NOSHOW, &g_BootData.m_nNoShow);
    m_Statics.Resize(1);
    m_Statics.At(0).SetId(IDC_LAUNCH_NOTE);
}

cLauncherDialog::~cLauncherDialog()
{
    // The comparison keeps an object that is no longer the registered one from clearing another's
    // pointer.
    if (s_lpLive == this)
        s_lpLive = nullptr;
}

INT_PTR CALLBACK cLauncherDialog::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cLauncherDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    SetWindowTextA(m_hWnd, GameCaption(g_SystemData).c_str());
    AttachCtrls(m_Radios);
    AttachCtrls(m_Checks);
    AttachCtrls(m_Statics);
    // Comes after the attaching, because the bound values can only be shown in controls that have
    // their windows.
    UpdateCtrls();
    if (g_SystemIni.m_nEnglish != 0)
        SetEnglishTexts();
}

void cLauncherDialog::SetEnglishTexts()
{
    SetDlgItemTextA(m_hWnd, IDC_LAUNCH_GROUP, "Drawing mode");
    SetDlgItemTextA(m_hWnd, IDC_LAUNCH_START, "Start");
    SetDlgItemTextA(m_hWnd, IDC_LAUNCH_CANCEL, "Cancel");
    if (cCtrlStatic* note = FindCtrlById(m_Statics, IDC_LAUNCH_NOTE))
        note->SetText("Configure the detail settings at \"System.ini\".");
    if (cCtrlCheck<int>* noShow = FindCtrlById(m_Checks, IDC_LAUNCH_NOSHOW))
        noShow->SetText("Do not ask this dialog again");
}

void cLauncherDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_LAUNCH_START:
        // Must precede the save, which writes g_BootData and not the controls.
        StoreCtrls();
        // A failed save is told; the choice still holds for this run.
        SaveUserFile(g_BootData, g_PathTable[kPathBoot]);
        EndDlg(1);
        break;
    case IDC_LAUNCH_CANCEL:
        EndDlg(0);
        break;
    default:
        break;
    }
}

INT_PTR cLauncherDialog::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The default handling runs for every message, even where its result is then replaced by 1.
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    switch (uMsg) {
    case WM_CLOSE:
        EndDlg(0);
        return 1;
    case WM_DESTROY:
        return 1;
    default:
        return result;
    }
}

int RunLauncherStep()
{
    if (g_SystemIni.m_nDirect3D < 2)
        return 1;
    // Loaded even if no dialog follows, as both the no-show flag and the remembered choice come
    // from here.
    LoadUserFile(g_BootData, g_PathTable[kPathBoot], UserFileRead::ToWriteBack);
    if (g_BootData.m_nNoShow == 0) {
        cLauncherDialog* dlg = new (std::nothrow) cLauncherDialog(&g_GameWindow, &g_DlgManager);
        if (!dlg) {
            ReportOutOfMemory();
            return -1;
        }
        INT_PTR result = dlg->DoModal(0);
        delete dlg;
        if (result == 0)
            return 0;
    }
    // The setting is below 2 from here on, so a second call would return at the top without
    // asking.
    g_SystemIni.m_nDirect3D = g_BootData.m_nDrawChoice == 1 ? 1 : 0;
    return 1;
}
