/*
 * Binds the database window's pages to their tables: each page's controls are tied to the fields
 * of its working entry m_Cur, and m_List.StoreCur() hands that entry back to the page's list.
 * Pages with a file share the path edit, the browse and a name that can follow the file. Sword
 * types and effects also hold an inner list on a vector inside m_Cur, whose rows are edited in
 * modal dialogs. Those dialogs find their row through the page's s_lpInstance, so the page must
 * exist before the dialog is constructed. A change to an inner list reaches only m_Cur, which is
 * why a StoreCur follows it.
 */
#include "editor/database/SchemePages.h"

#include <algorithm>
#include <cstdio>

#include "common/BgmPlayer.h"
#include "common/Bitmap.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/UiSeam.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ProjectLoad.h"
#include "editor/controls/BindRows.h"
#include "editor/database/DatabaseWnd.h"
#include "project/Globals.h"

// Set in each constructor and cleared in each destructor. The two page pointers let the modal
// dialogs find the current row; the two dialog pointers let the static dialog procedures reach
// their object.
cDlgSwordType* cDlgSwordType::s_lpInstance = nullptr;
cDlgSwordPos* cDlgSwordPos::s_lpInstance = nullptr;
cDlgEffect* cDlgEffect::s_lpInstance = nullptr;
cDlgEffectPattern* cDlgEffectPattern::s_lpInstance = nullptr;

namespace {
// The name edit: 12 characters, a double-byte character counting as one (24 bytes stored); a world
// chip's name 8. A path: 260 bytes.
constexpr int kNameLimit = 12;
constexpr int kChipNameLimit = 8;
constexpr int kPathLimit = 260;
// The positions of a sword type and the frames of an effect.
constexpr int kInnerListMax = 99;
// Width and height of the world chip preview, used both for the bound bitmap and for the cell
// copied into it, so the two stay equal.
constexpr int kPreviewSize = 32;
const char kLoadFailedText[] = "読み込み失敗！";

// Row text callback given to the position list's Fill; the index is not needed, and a null line or
// position leaves the text as it was.
void SwordPosLine(cString* lpLine, int /*nIndex*/, cDbSwordPos* lpPos)
{
    if (lpLine && lpPos)
        *lpLine = SwordPosLineText(*lpPos);
}

void EffectFrameLine(cString* lpLine, int /*nIndex*/, cDbEffectFrame* lpFrame)
{
    if (lpLine && lpFrame)
        *lpLine = EffectFrameLineText(*lpFrame);
}

// The right click over an inner list: its row under the point, then its popup menu.
template <class T>
bool InnerListMenu(cDlg* lpDlg, cCtrlList<T>& list, HWND hList, POINT pt)
{
    // A window other than this list's gives false, so the caller can tell the click was not for
    // it.
    if (!hList || hList != list.GetHwnd())
        return false;
    // The row is selected before the menu opens, so the menu's command acts on the row that was
    // clicked. A list without a popup menu still counts as having handled the click.
    list.SelectAtPoint(pt);
    if (HMENU hMenu = list.GetPopupMenu())
        SystemTrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, lpDlg->GetHwnd());
    return true;
}

// The controls of an inner list whose rows are edited in a dialog of their own.
struct InnerListIds
{
    // The list and its three buttons, then the resource id of the dialog that edits a row.
    WORD nList, nEdit, nInsert, nDelete;
    int nDlgId;
};

// A command of an inner list or its buttons: the selection read; a row edited (double click,
// "編集") or inserted ("挿入") through TDlg; a row deleted. -1 when the command is none of them,
// else 1 when the rows changed.
template <class TDlg, class T>
int InnerListCommand(cCtrlList<T>& list, const InnerListIds& ids, cDlgManager* lpManager, WORD nId, WORD nCode)
{
    // The list's own notifications end here even when nothing changed: a plain selection change
    // gives 0, and a double click gives 1 only when EditCur answers exactly 1.
    if (nId == ids.nList) {
        if (nCode == LBN_SELCHANGE)
            list.ReadSelection();
        else if (nCode == LBN_DBLCLK)
            return list.template EditCur<TDlg>(nullptr, ids.nDlgId, lpManager, kEditRunKeep, 1) == 1;
        return 0;
    }
    // -1 is kept apart from 0 so the page can pass the command on to its file handling; 0 means
    // the command belonged here but left the rows alone.
    if (nId != ids.nEdit && nId != ids.nInsert && nId != ids.nDelete)
        return -1;
    // Other notifications of the three buttons are consumed as well, without an action.
    if (nCode != BN_CLICKED)
        return 0;
    if (nId == ids.nEdit)
        return list.template EditCur<TDlg>(nullptr, ids.nDlgId, lpManager, kEditRunKeep, 1) == 1;
    if (nId == ids.nInsert)
        return list.template InsertViaDialog<TDlg>(nullptr, ids.nDlgId, lpManager, kEditRunKeep, 1) ? 1 : 0;
    return list.Delete(-1, 0) ? 1 : 0;
}

// An accelerator or popup command of an inner list; true when it was the list's (its rows shown
// again).
template <class T>
bool InnerListKeyCommand(cCtrlList<T>& list, WPARAM wParam)
{
    // The popup handler is asked only when the accelerator handler declined, so one command is not
    // carried out twice.
    if (!list.OnKeyCommand(wParam) && !list.OnPopupCommand(wParam))
        return false;
    list.Refill();
    return true;
}

// A modal dialog's procedure through its one live instance.
template <class D>
INT_PTR InstanceProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The instance is set in the dialog's constructor, ahead of its window. With no instance the
    // answer is 0, which tells Windows the message was not handled.
    return D::s_lpInstance ? D::s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
}

// The number as it stands in the edit now, which may not be stored yet, pulled into the edit's
// range: with a range of 0 to 10, a typed 12 gives 10. Without a window the result is 0, whatever
// the range.
template <class T>
int ShownValue(cCtrlEditVal<T>& edit)
{
    if (!edit.GetHwnd())
        return 0;
    return std::clamp<int>(edit.ReadText(), edit.GetMin(), edit.GetMax());
}
} // namespace

// ---- pages with a file ----

template <class T>
cFileDbPage<T>::cFileDbPage(int nPage, cDatabaseWnd* lpHolder, cVector<T>* lpTable, std::string T::*lpPath,
                            int nPathId, cDlgManager* lpManager)
    : cDbPage<T>(nPage, lpHolder, lpTable, &T::m_Name, kNameLimit, lpManager), m_nPathId(nPathId)
{
    // Both controls point into m_Cur. The member pointer lpPath picks which field of T the shared
    // path edit works on, so one class serves entries whose path fields have different names.
    m_SameAsFile.Bind(IDC_DB_SAME_AS_FILE, &this->m_Cur.m_bSameAsFile);
    m_Path.Bind({static_cast<WORD>(nPathId), &(this->m_Cur.*lpPath), kPathLimit, 0, 0, 0});
}

template <class T>
void cFileDbPage<T>::AttachPageCtrls()
{
    this->AttachCtrl(m_SameAsFile);
    this->AttachCtrl(m_Path);
}

template <class T>
void cFileDbPage<T>::SyncNameWithFile()
{
    // Setting the name sends the edit's notification back through the page's refresh.
    if (m_bInSync || !this->m_hWnd)
        return;
    // Everything up to the reset below runs under this guard; an early return added in between
    // would leave it set and stop the name from following the file for good.
    m_bInSync = 1;
    const bool bSame = IsDlgButtonChecked(this->m_hWnd, IDC_DB_SAME_AS_FILE) == BST_CHECKED;
    // The name edit is locked by the box alone, so it stays disabled even when the path yields no
    // name and the old name is kept.
    this->m_Name.Enable(!bSame);
    std::string path;
    std::string name;
    m_Path.GetText(path);
    if (bSame && NameFromPath(path, &name)) {
        std::string shown;
        this->m_Name.GetText(shown);
        // The text is set only when it differs, which spares the edit a needless change
        // notification on each refresh.
        if (shown != name)
            this->m_Name.SetText(name);
    }
    m_bInSync = 0;
}

template <class T>
void cFileDbPage<T>::Browse(int nButton)
{
    // The page and button together choose the setting, and the setting names the edit to fill. A
    // button without a setting, or an edit this page does not know, ends the browse before a
    // dialog opens.
    const DbBrowseSetting* lpSetting = DbBrowseFor(this->m_nPage, nButton);
    cCtrlEditStr* lpEdit = lpSetting ? PathEdit(lpSetting->nEdit) : nullptr;
    if (!lpEdit)
        return;
    char path[MAX_PATH] = "";
    const std::string filter = DbBrowseFilter(*lpSetting);
    if (!OpenFileDialog(this->m_hWnd, path, MAX_PATH, lpSetting->lpFolder, lpSetting->lpTitle, filter.c_str(),
                        lpSetting->lpDefExt, 0, nullptr))
        return;
    std::string chosen = path;
    // A file that cannot be reached by a relative path (another drive) ends the command unchanged.
    if (!MakeRelativePathInPlace(chosen)) {
        // Marks the command as ended, so this exit differs from a cancelled dialog, which simply
        // returns.
        this->m_bEndCommand = 1;
        return;
    }
    // The edit must hold the new path before AfterBrowse stores the entry, since the store is what
    // carries it into the working copy.
    lpEdit->SetText(chosen);
    AfterBrowse();
}

template <class T>
bool cFileDbPage<T>::OnPageCommand(WORD nId, WORD nCode)
{
    // The setting table decides which buttons are browse buttons. The click counts as handled even
    // if the user cancels the dialog.
    if (nCode == BN_CLICKED && DbBrowseFor(this->m_nPage, nId)) {
        Browse(nId);
        return true;
    }
    return false;
}

// The member templates are defined in this source file, so each entry type needs its instantiation
// here; a new file page without one would fail to link.
template class cFileDbPage<cDbCharaBmp>;
template class cFileDbPage<cDbSwordType>;
template class cFileDbPage<cDbEffect>;
template class cFileDbPage<cDbPicture>;
template class cFileDbPage<cDbSound>;
template class cFileDbPage<cDbBgm>;

// ---- special character bitmaps ----

cDlgCharaBmp::cDlgCharaBmp(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cFileDbPage(kDbPageCharaBmp, lpHolder, &g_Database.m_CharaBmps, &cDbCharaBmp::m_Path, IDC_DB_PATH, lpManager)
{
    m_Giant.Bind(IDC_DB_GIANT, &m_Cur.m_bGiant);
    BindCombo(m_GiantSize, IDC_DB_GIANT_SIZE, &m_Cur.m_nGiantSize, g_GiantSizeNames, kGiantSizeMin);
}

void cDlgCharaBmp::AttachPageCtrls()
{
    // The base attaches the box and the path edit; an override that leaves this call out would
    // lose both.
    cFileDbPage::AttachPageCtrls();
    AttachCtrl(m_Giant);
    AttachCtrl(m_GiantSize);
}

void cDlgCharaBmp::PageRefresh()
{
    // This override replaces the base refresh, so it has to call the name sync itself. The size
    // combo then follows the box as shown on screen, not the stored field.
    SyncNameWithFile();
    if (m_hWnd)
        m_GiantSize.Enable(IsDlgButtonChecked(m_hWnd, IDC_DB_GIANT) == BST_CHECKED);
}

void cDlgCharaBmp::WriteBack()
{
    // The table must be written first, because the images are rebuilt from g_Database.m_CharaBmps.
    cFileDbPage::WriteBack();
    // Entries past a file that cannot be loaded stay unloaded and draw nothing; the picture's load
    // has told which file and why.
    LoadCharaBmpImages(g_CharaBmpImages, g_Database.m_CharaBmps);
}

// ---- sword types ----

cDlgSwordType::cDlgSwordType(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cFileDbPage(kDbPageSwordType, lpHolder, &g_Database.m_SwordTypes, &cDbSwordType::m_BmpLeft,
                  IDC_DB_SWORD_LEFT, lpManager)
{
    // cDlgSwordPos looks here for the row it is to edit.
    s_lpInstance = this;
    // The second path is outside the base's handling: the name follows only the left bitmap's
    // path, which was passed to the base constructor.
    m_Right.Bind({IDC_DB_SWORD_RIGHT, &m_Cur.m_BmpRight, kPathLimit, 0, 0, 0});
    // Straight on the current copy's positions: no source, no copy of its own.
    m_Positions.GetBind().Fill(IDC_DB_SWORD_POS_LIST, nullptr, &m_Cur.m_Positions, nullptr, 1, &SwordPosLine, 0, 1,
                               kInnerListMax, 0, 1, 0);
}

cDlgSwordType::~cDlgSwordType()
{
    // The pointer is cleared only if it still names this object, so a newer instance that has
    // taken it over is not lost.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cDlgSwordType::AttachLists()
{
    AttachCtrl(m_List);
    AttachCtrl(m_Positions);
    // Gives the inner list its accelerators and popup menu; their commands arrive in
    // OnOtherListCommand and OnOtherListMenu.
    m_Positions.SetCommands(IDR_LIST_ACCEL_1_GROW, IDR_LIST_MENU_1_GROW, kListModeGrow, 1);
    m_Positions.SetSel(0, 0);
}

void cDlgSwordType::AttachPageCtrls()
{
    cFileDbPage::AttachPageCtrls();
    AttachCtrl(m_Right);
}

cCtrlEditStr* cDlgSwordType::PathEdit(int nId)
{
    // Without this case Browse would get a null edit for the right bitmap and do nothing.
    if (nId == IDC_DB_SWORD_RIGHT)
        return &m_Right;
    return cFileDbPage::PathEdit(nId);
}

cDbSwordPos* cDlgSwordType::CurrentPos()
{
    // The row's data is the index into the vector: with three positions 0 to 2 are accepted, while
    // -1 or 3 gives null. The pointer leads into the vector itself, so do not keep it across an
    // insert or delete.
    const int d = m_Positions.GetCurData();
    return d >= 0 && d < m_Cur.m_Positions.Size() ? &m_Cur.m_Positions.At(d) : nullptr;
}

bool cDlgSwordType::OnPageCommand(WORD nId, WORD nCode)
{
    static const InnerListIds kIds = {IDC_DB_SWORD_POS_LIST, IDC_DB_SWORD_POS_EDIT, IDC_DB_SWORD_POS_INSERT,
                                      IDC_DB_SWORD_POS_DELETE, IDD_DB_SWORD_POS};
    // Three outcomes: below 0 the command goes on to the browse handling, 0 is consumed without a
    // store, and 1 means m_Cur.m_Positions changed and the entry must be stored.
    const int nDone = InnerListCommand<cDlgSwordPos>(m_Positions, kIds, m_lpManager, nId, nCode);
    if (nDone < 0)
        return cFileDbPage::OnPageCommand(nId, nCode);
    if (nDone)
        m_List.StoreCur();
    return true;
}

bool cDlgSwordType::OnOtherListCommand(WPARAM wParam)
{
    if (!InnerListKeyCommand(m_Positions, wParam))
        return false;
    // The rows were changed in m_Cur only; this hands the changed entry back to the type list.
    m_List.StoreCur();
    return true;
}

bool cDlgSwordType::OnOtherListMenu(HWND hList, POINT pt)
{
    return InnerListMenu(this, m_Positions, hList, pt);
}

// ---- the sword position dialog ----

cDlgSwordPos::cDlgSwordPos(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPlain, lpManager)
{
    s_lpInstance = this;
    SetDlgProc(&cDlgSwordPos::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    // Stands in when there is no current position, so the controls have a field to bind to. It is
    // static because the bindings outlive the constructor.
    static cDbSwordPos s_Spare;
    cDbSwordPos* lpPos = cDlgSwordType::s_lpInstance ? cDlgSwordType::s_lpInstance->CurrentPos() : nullptr;
    if (!lpPos)
        lpPos = &s_Spare;
    BindCombo(m_Direction, IDC_DBSP_DIRECTION, &lpPos->m_nDirection, g_SwordDirNames, 0);
    // Offsets run both ways from 0, sizes from 0 up to a full 640 by 480. The source corner stops
    // one short, at 639 and 479, the last column and row of that area.
    BindSpinEdits(m_Edits, {{IDC_DBSP_X, IDC_DBSP_X_SPIN, &lpPos->m_nOffsetX, -320, 320},
                            {IDC_DBSP_Y, IDC_DBSP_Y_SPIN, &lpPos->m_nOffsetY, -240, 240},
                            {IDC_DBSP_WIDTH, IDC_DBSP_WIDTH_SPIN, &lpPos->m_nWidth, 0, 640},
                            {IDC_DBSP_HEIGHT, IDC_DBSP_HEIGHT_SPIN, &lpPos->m_nHeight, 0, 480},
                            {IDC_DBSP_SRC_X, IDC_DBSP_SRC_X_SPIN, &lpPos->m_nSrcX, 0, 639},
                            {IDC_DBSP_SRC_Y, IDC_DBSP_SRC_Y_SPIN, &lpPos->m_nSrcY, 0, 479},
                            {IDC_DBSP_TIME, IDC_DBSP_TIME_SPIN, &lpPos->m_nTime, 0, 999}});
    BindChecks(m_Flips, {{IDC_DBSP_FLIP_X, &lpPos->m_bMirrorX}, {IDC_DBSP_FLIP_Y, &lpPos->m_bMirrorY}});
}

cDlgSwordPos::~cDlgSwordPos()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgSwordPos::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return InstanceProc<cDlgSwordPos>(hWnd, uMsg, wParam, lParam);
}

void cDlgSwordPos::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    // The wrappers must be attached to their windows before UpdateCtrls shows the bound fields in
    // them.
    AttachCtrl(m_Direction);
    AttachCtrls(m_Edits);
    AttachCtrls(m_Flips);
    UpdateCtrls();
}

void cDlgSwordPos::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDC_OK) {
        // The controls are stored while the dialog's windows still exist, then the dialog ends
        // with 1. Cancel skips the store and ends with 0.
        StoreCtrls();
        EndDlg(1);
    } else if (LOWORD(wParam) == IDC_CANCEL) {
        EndDlg(0);
    }
}

INT_PTR cDlgSwordPos::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    // Closing the window counts as Cancel: result 0 and nothing stored.
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

// ---- effects ----

cDlgEffect::cDlgEffect(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cFileDbPage(kDbPageEffect, lpHolder, &g_Database.m_Effects, &cDbEffect::m_Path, IDC_DB_PATH, lpManager)
{
    s_lpInstance = this;
    // The name follows the file from the first command on, not from the page's first showing.
    m_bRefreshOnInit = 0;
    // The smallest size is 1, not 0, so an effect cell entered here has an area.
    BindSpinEdits(m_Size, {{IDC_DB_EFFECT_WIDTH, IDC_DB_EFFECT_WIDTH_SPIN, &m_Cur.m_nWidth, 1, 640},
                           {IDC_DB_EFFECT_HEIGHT, IDC_DB_EFFECT_HEIGHT_SPIN, &m_Cur.m_nHeight, 1, 480}});
    m_GiantOk.Bind(IDC_DB_EFFECT_GIANT, &m_Cur.m_bGiantOk);
    m_Frames.GetBind().Fill(IDC_DB_EFFECT_FRAMES, nullptr, &m_Cur.m_Frames, nullptr, 1, &EffectFrameLine, 0, 1,
                            kInnerListMax, 0, 1, 0);
}

cDlgEffect::~cDlgEffect()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cDlgEffect::AttachLists()
{
    AttachCtrl(m_List);
    AttachCtrl(m_Frames);
    // The same command set as the position list of the sword types; the frame list's commands come
    // back through the two OnOther handlers below.
    m_Frames.SetCommands(IDR_LIST_ACCEL_1_GROW, IDR_LIST_MENU_1_GROW, kListModeGrow, 1);
    m_Frames.SetSel(0, 0);
}

void cDlgEffect::AttachPageCtrls()
{
    cFileDbPage::AttachPageCtrls();
    AttachCtrls(m_Size);
    AttachCtrl(m_GiantOk);
}

cDbEffectFrame* cDlgEffect::CurrentFrame()
{
    // Checked against the vector's size because the list can have no current row; the result is
    // null then, and cDlgEffectPattern falls back to its spare frame.
    const int d = m_Frames.GetCurData();
    return d >= 0 && d < m_Cur.m_Frames.Size() ? &m_Cur.m_Frames.At(d) : nullptr;
}

bool cDlgEffect::OnPageCommand(WORD nId, WORD nCode)
{
    static const InnerListIds kIds = {IDC_DB_EFFECT_FRAMES, IDC_DB_EFFECT_FRAME_EDIT, IDC_DB_EFFECT_FRAME_INSERT,
                                      IDC_DB_EFFECT_FRAME_DELETE, IDD_DB_EFFECT_PATTERN};
    const int nDone = InnerListCommand<cDlgEffectPattern>(m_Frames, kIds, m_lpManager, nId, nCode);
    if (nDone < 0)
        return cFileDbPage::OnPageCommand(nId, nCode);
    // Only a real change of the frames stores the entry; a mere selection change or a cancelled
    // edit does not.
    if (nDone)
        m_List.StoreCur();
    return true;
}

bool cDlgEffect::OnOtherListCommand(WPARAM wParam)
{
    if (!InnerListKeyCommand(m_Frames, wParam))
        return false;
    m_List.StoreCur();
    return true;
}

bool cDlgEffect::OnOtherListMenu(HWND hList, POINT pt)
{
    return InnerListMenu(this, m_Frames, hList, pt);
}

// ---- the effect frame dialog ----

cDlgEffectPattern::cDlgEffectPattern(int nResId, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(nResId, lpParent, kWndPlain, lpManager)
{
    // Must be set before the window is created, since DlgProc reaches this object only through it.
    s_lpInstance = this;
    SetDlgProc(&cDlgEffectPattern::DlgProc);
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    static cDbEffectFrame s_Spare;
    // The frame is looked up once, here; the edits stay bound to it for the dialog's whole life,
    // even if the list's selection were to move.
    cDbEffectFrame* lpFrame = cDlgEffect::s_lpInstance ? cDlgEffect::s_lpInstance->CurrentFrame() : nullptr;
    if (!lpFrame)
        lpFrame = &s_Spare;
    BindSpinEdits(m_Edits, {{IDC_DBEP_FRAME, IDC_DBEP_FRAME_SPIN, &lpFrame->m_nFrame, 0, 640},
                            {IDC_DBEP_TIME, IDC_DBEP_TIME_SPIN, &lpFrame->m_nTime, 0, 999}});
}

cDlgEffectPattern::~cDlgEffectPattern()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDlgEffectPattern::DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return InstanceProc<cDlgEffectPattern>(hWnd, uMsg, wParam, lParam);
}

void cDlgEffectPattern::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    AttachCtrls(m_Edits);
    UpdateCtrls();
}

void cDlgEffectPattern::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDC_OK) {
        // Store first, then end: the frame takes the edits' values only on this path.
        StoreCtrls();
        EndDlg(1);
    } else if (LOWORD(wParam) == IDC_CANCEL) {
        EndDlg(0);
    }
}

INT_PTR cDlgEffectPattern::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    if (uMsg == WM_CLOSE)
        EndDlg(0);
    return result;
}

// ---- pictures, sounds, music ----

cDlgPicture::cDlgPicture(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cFileDbPage(kDbPagePicture, lpHolder, &g_Database.m_Pictures, &cDbPicture::m_Path, IDC_DB_PATH, lpManager)
{
}

cDlgSound::cDlgSound(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cFileDbPage(kDbPageSound, lpHolder, &g_Database.m_Sounds, &cDbSound::m_Path, IDC_DB_PATH, lpManager)
{
}

bool cDlgSound::OnPageCommand(WORD nId, WORD nCode)
{
    // Only the play button is handled here; the browse button goes on to the base. An empty path
    // makes the click do nothing, without an error box.
    if (nId != IDC_DB_PLAY)
        return cFileDbPage::OnPageCommand(nId, nCode);
    if (nCode == BN_CLICKED && !m_Cur.m_Path.empty()) {
        // The player may change the extension in place.
        char path[MAX_PATH + 8] = "";
        // The buffer has 268 bytes, so a path of 260 leaves 8 for the terminator and a longer
        // extension. A longer path is cut and still terminated.
        std::snprintf(path, sizeof path, "%s", m_Cur.m_Path.c_str());
        if (!g_MciSound.PlayFile(m_hWnd, 0, path, 0))
            ShowError("%s", kLoadFailedText);
    }
    return true;
}

cDlgBgm::cDlgBgm(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cFileDbPage(kDbPageBgm, lpHolder, &g_Database.m_Bgms, &cDbBgm::m_Path, IDC_DB_PATH, lpManager)
{
    m_Volume.Bind(IDC_DB_VOLUME, &m_Cur.m_nVolume, 0, 100, 10, 1, IDC_DB_VOLUME_EDIT);
}

void cDlgBgm::AttachPageCtrls()
{
    cFileDbPage::AttachPageCtrls();
    AttachCtrl(m_Volume);
}

bool cDlgBgm::OnPageCommand(WORD nId, WORD nCode)
{
    if (nId != IDC_DB_PLAY)
        return cFileDbPage::OnPageCommand(nId, nCode);
    if (nCode == BN_CLICKED && !m_Cur.m_Path.empty()) {
        // The volume comes from the slider's present position, so a trial play follows the slider
        // even before the entry is stored. The music must be set before Play starts it.
        g_BgmPlayer.SetBgm(0, m_Cur.m_Path.c_str(), m_Volume.GetPos());
        // Forced: a second press starts the same music again.
        if (!g_BgmPlayer.Play(0, 0, 1, 0, 1)) {
            ShowError("%s", kLoadFailedText);
            m_bEndCommand = 1;
        }
    }
    return true;
}

// ---- world chips ----

cDlgWorldChip::cDlgWorldChip(cDatabaseWnd* lpHolder, cDlgManager* lpManager)
    : cDbPage(kDbPageWorldChip, lpHolder, &g_WorldMap.m_vChipTypes, &cDbWorldChip::m_strName, kChipNameLimit,
              lpManager)
{
    m_Graphic.Bind(IDC_DB_CHIP_GRAPHIC, &m_Cur.m_nGraphic, 0, kWorldChipGraphicMax, IDC_DB_CHIP_GRAPHIC_SPIN, 1);
    m_Impassable.Bind(IDC_DB_CHIP_IMPASSABLE, &m_Cur.m_bImpassable);
    // No file is involved on this page, so it derives from cDbPage directly; the preview bitmap is
    // bound to no field and is filled by Draw.
    m_Bmp.Bind({IDC_DB_PREVIEW, kPreviewSize, kPreviewSize, -1, -1});
}

void cDlgWorldChip::AttachPageCtrls()
{
    AttachCtrl(m_Graphic);
    AttachCtrl(m_Impassable);
    AttachCtrl(m_Bmp);
}

int cDlgWorldChip::ShownGraphic()
{
    return ShownValue(m_Graphic);
}

void cDlgWorldChip::Draw()
{
    // Draw runs after commands, so it can come before the page is ready; it leaves unless the page
    // is initialised and both the window's surface and the back bitmap exist.
    HDC hTarget = m_Bmp.GetWindowSurface();
    cBitmap& back = m_Bmp.GetBitmap();
    if (!m_bInit || !m_Bmp.GetHwnd() || !hTarget || !back.DC())
        return;
    back.FillRgb(g_SharedPalette[0]);
    // The cell comes from the number shown in the edit, already within its range, so the preview
    // follows typing. If the chip sheet is not loaded, only the background colour appears.
    const ChipCellPos cell = WorldChipCell(ShownGraphic());
    const cBitmap& chips = g_EditorBitmaps[kEdBmpWorldChip];
    if (chips.DC())
        back.Blt(0, 0, kPreviewSize, kPreviewSize, chips, cell.x, cell.y, 1);
    // GDI may batch drawing calls; flushing completes those on the back bitmap before it is copied
    // to the window.
    GdiFlush();
    BitBlt(hTarget, 0, 0, back.Width(), back.Height(), back.DC(), 0, 0, SRCCOPY);
}
