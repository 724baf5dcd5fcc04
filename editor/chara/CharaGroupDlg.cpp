/*
 * Shows which character groups the stage uses as a grid of check boxes, and remembers where the
 * window stood. The constructor works out the position and binds the boxes, OnInitDialog labels
 * them and then sets m_bInit, and Draw works the ticks out afresh from g_Stage, so no result is
 * carried from one refresh to the next. WM_DESTROY stores the window rectangle and clears m_bInit,
 * after which Draw does nothing. The static instance pointer links the plain dialog procedure to
 * the object.
 */
#include "editor/chara/CharaGroupDlg.h"

#include "common/DlgManager.h"
#include "common/WorkArea.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/stage/MainWnd.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/Stage.h"
#include "project/WndPlacement.h"
#include "resources/EditorResource.h"

cCharaGroupDlg* cCharaGroupDlg::s_lpInstance = nullptr;

WORD CharaGroupBoxId(int nGroup)
{
    if (nGroup <= 0)
        return 1453;
    // The ids step over 1453, which box 0 already has: group 40 gives 1412 + 40 = 1452, group 41
    // gives 1413 + 41 = 1454.
    if (nGroup <= 40)
        return static_cast<WORD>(1412 + nGroup);
    return static_cast<WORD>(1413 + nGroup);
}

int RectWidth(const RECT& rc)
{
    // Both edges count: left 100 and right 300 give 201, where the plain difference is 200.
    return rc.right - rc.left + 1;
}

int RectHeightInclusive(const RECT& rc)
{
    return rc.bottom - rc.top + 1;
}

const std::string& IntToString(std::string& text, int nValue)
{
    text = std::to_string(nValue);
    return text;
}

POINT CharaGroupDlgPlace(const cWndPlacementRec& place, const RECT& rcMain, const RECT& rcWork)
{
    if (place.m_bValid)
        return {place.m_nX, place.m_nY};
    // With the main window's top at 50 and the work area's at 0, 50 - 80 = -30 lies above the work
    // area, so the place below is taken.
    if (rcMain.top - 80 >= rcWork.top)
        return {rcMain.left + 8, rcMain.top - 80};
    return {rcMain.left + 8, rcMain.bottom + 8};
}

cCharaGroupDlg::cCharaGroupDlg(cDlg* lpMain, cDlgManager* lpManager)
    : cDlg(IDD_CHARA_GROUP, lpMain, kWndPlain, lpManager)
{
    SetModeless(1);
    // The main window's keys act from here as from the main window.
    SetKeyOwner(lpMain);
    // The first window made keeps the pointer; the destructor clears it only when it points to the
    // window being destroyed.
    if (!s_lpInstance)
        s_lpInstance = this;
    SetDlgProc(&DlgProc);
    RECT rcMain = {0, 0, 0, 0};
    if (lpMain && lpMain->GetHwnd())
        ::GetWindowRect(lpMain->GetHwnd(), &rcMain);
    const cWndPlacementRec& place = EditConfig.m_aPlacements[cEditConfig::kWndCharaGroup];
    // The remembered place, held inside the work area (FitToParent on creation); without one, or
    // where the monitors no longer show it, the place beside the main window.
    SetPlacementOwner(nullptr, 0);
    place.PlaceWindow(*this, CharaGroupDlgPlace(cWndPlacementRec(), rcMain, WorkAreaOf(rcMain)));
    m_Boxes.Resize(kCharaGroupNumbers);
    for (int i = 0; i < kCharaGroupNumbers; ++i)
        m_Boxes.At(i).Bind(CharaGroupBoxId(i), &m_abGroups[i]);
}

cCharaGroupDlg::~cCharaGroupDlg()
{
    // The window goes while s_lpInstance is still set, so a WM_DESTROY sent from here still
    // reaches OnMessage, which saves the placement.
    if (m_hWnd && IsWindow(m_hWnd)) {
        if (m_lpManager)
            DestroyWnd();
        else
            EndDlg(0);
    }
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaGroupDlg::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

void cCharaGroupDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Boxes);
    std::string text;
    for (int i = 0; i < kCharaGroupNumbers; ++i)
        SetDlgItemTextA(m_hWnd, CharaGroupBoxId(i), IntToString(text, i).c_str());
    UpdateCtrls();
    m_bInit = true;
}

void cCharaGroupDlg::Draw()
{
    if (!m_bInit || !m_hWnd)
        return;
    const std::bitset<kCharaGroupNumbers> used = UsedCharaGroups(g_Stage.m_vCharaGrid);
    for (int i = 0; i < kCharaGroupNumbers; ++i)
        CheckDlgButton(m_hWnd, CharaGroupBoxId(i), used.test(static_cast<std::size_t>(i)) ? BST_CHECKED : BST_UNCHECKED);
}

INT_PTR cCharaGroupDlg::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CLOSE:
        // Shown and hidden by the main window only.
        return TRUE;
    case WM_DESTROY: {
        RECT rc;
        if (::GetWindowRect(hWnd, &rc)) {
            StoreWndPlacement(EditConfig.m_aPlacements[cEditConfig::kWndCharaGroup], rc.left, rc.top, RectWidth(rc),
                              RectHeightInclusive(rc));
            SaveEditConfig();
        }
        m_bInit = false;
        break;
    }
    default:
        break;
    }
    return DefaultMessage(hWnd, uMsg, wParam, lParam);
}
