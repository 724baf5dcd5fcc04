/*
 * Runs a list box whose rows stand for records: the derived class holds the records and does the
 * operations, while this base keeps the current row, top row, anchor and per-row selection flags
 * and carries them to and from the control. AttachBase subclasses the box and resets the row
 * positions. A user's change is taken in by ReadSelection or SelectAtPoint, which load the record;
 * Refresh repairs the state and pushes it out. Keys become WM_COMMAND messages, and OnKeyCommand
 * or OnPopupCommand match the id to a slot and hand it to RunCmd, which calls the operation.
 */
#include "editor/controls/CtrlListBase.h"

#include <algorithm>

#include "common/Dlg.h"
#include "common/MsgBox.h"
#include "common/UiSeam.h"
#include "resources/EditorResource.h"

const char kListEndLine[] = "----------------------------------------------------------------";
static_assert(sizeof(kListEndLine) == 65, "the end line is 64 characters");

const char kListProp[] = "CTRL_LIST_CLASS";

namespace {
// Ids by type (rows 1 to 4) and mode (columns 0, 1), in ListCmd order.
const ListCmdIds kAccelIds[kListTypeCount][2] = {
    {{{40009, 40001, 40007, 40002, 0, 40008, 0}}, {{40009, 40001, 40007, 0, 40033, 0, 40032}}},
    {{{40019, 40012, 40017, 40013, 0, 40018, 0}}, {{40019, 40012, 40017, 0, 40034, 0, 40035}}},
    {{{40029, 40022, 40027, 40023, 0, 40028, 0}}, {{40029, 40022, 40027, 0, 40036, 0, 40037}}},
    {{{40098, 40091, 40096, 40092, 0, 40097, 0}}, {{40098, 40091, 40096, 0, 40101, 0, 40102}}},
};
// A zero marks a command that the set does not offer. The first column has clear in place of
// insert and delete, and unlike its accelerator row it has no append.
const ListCmdIds kPopupIds[kListTypeCount][2] = {
    {{{40038, 40039, 40040, 0, 0, 40041, 0}}, {{40038, 40039, 40040, 0, 40042, 0, 40043}}},
    {{{40103, 40104, 40105, 0, 0, 40113, 0}}, {{40103, 40104, 40105, 0, 40106, 0, 40107}}},
    {{{40108, 40109, 40110, 0, 0, 40114, 0}}, {{40108, 40109, 40110, 0, 40111, 0, 40112}}},
    {{{40115, 40116, 40117, 0, 0, 40118, 0}}, {{40115, 40116, 40117, 0, 40119, 0, 40120}}},
};
const int kAccelTables[kListTypeCount][2] = {{IDR_LIST_ACCEL_1_FIXED, IDR_LIST_ACCEL_1_GROW},
                                              {IDR_LIST_ACCEL_2_FIXED, IDR_LIST_ACCEL_2_GROW},
                                              {IDR_LIST_ACCEL_3_FIXED, IDR_LIST_ACCEL_3_GROW},
                                              {IDR_LIST_ACCEL_4_FIXED, IDR_LIST_ACCEL_4_GROW}};
const int kPopupMenus[kListTypeCount][2] = {{112, 115}, {113, 116}, {114, 117}, {176, 177}};

bool ValidTypeMode(int nMode, int nType)
{
    // Types count from 1 and modes from 0, so type 2 in mode 1 reads row 1, column 1. The lookups
    // below rely on this test for their index; when it fails, the id functions leave *lpIds as it
    // was and the others give 0.
    return nType >= 1 && nType <= kListTypeCount && (nMode == kListModeFixed || nMode == kListModeGrow);
}

// The defaults of a new list: type 1 mode 0 keys with both append/insert and clear/delete, and
// the type 1 popup ids.
const ListCmdIds kDefaultAccel = {{40009, 40001, 40007, 40002, 40033, 40008, 40032}};
const ListCmdIds kDefaultPopup = {{40038, 40039, 40040, 0, 40042, 40041, 40043}};
} // namespace

bool ListAccelIds(int nMode, int nType, ListCmdIds* lpIds)
{
    if (!ValidTypeMode(nMode, nType))
        return false;
    *lpIds = kAccelIds[nType - 1][nMode];
    return true;
}

bool ListPopupIds(int nMode, int nType, ListCmdIds* lpIds)
{
    if (!ValidTypeMode(nMode, nType))
        return false;
    *lpIds = kPopupIds[nType - 1][nMode];
    return true;
}

int ListAccelTable(int nMode, int nType)
{
    return ValidTypeMode(nMode, nType) ? kAccelTables[nType - 1][nMode] : 0;
}

int ListPopupMenu(int nMode, int nType)
{
    return ValidTypeMode(nMode, nType) ? kPopupMenus[nType - 1][nMode] : 0;
}

cCtrlListBase::cCtrlListBase()
    : cCtrl(kCtrlList), m_Accel(kDefaultAccel), m_Popup(kDefaultPopup), m_EndLine(kListEndLine)
{
}

cCtrlListBase::~cCtrlListBase()
{
    Unsubclass();
    if (m_hMenuRes)
        DestroyMenu(m_hMenuRes);
}

void cCtrlListBase::Unsubclass()
{
    if (!m_lpSavedProc)
        return;
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, kListProp) == this) {
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_lpSavedProc));
        RemovePropA(m_hWnd, kListProp);
    }
    m_lpSavedProc = nullptr;
}

LRESULT cCtrlListBase::SendList(UINT uMsg, WPARAM wParam, LPARAM lParam) const
{
    // Without a window each query answers 0: no rows and no selected row, but LB_GETCURSEL then
    // reads as row 0.
    return m_hWnd ? SendMessageA(m_hWnd, uMsg, wParam, lParam) : 0;
}

void cCtrlListBase::Beep()
{
    SystemMessageBeep(MB_OK);
}

void cCtrlListBase::AttachBase(cDlg* lpDlg, WORD nId, const Settings& s)
{
    Init(lpDlg, nId);
    m_nContainerKind = s.nContainerKind;
    m_bMulti = s.bMulti;
    // Rows stay in data order.
    RemoveStyle(LBS_SORT);
    if (m_hWnd && !m_lpSavedProc) {
        SetPropA(m_hWnd, kListProp, this);
        m_lpSavedProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&cCtrlListBase::ListCtrlWndProc)));
    }
    m_bNumbering = s.bNumbering;
    m_nMin = s.nMin;
    m_nMax = s.nMax;
    m_nOffset = s.nOffset;
    m_bEndLine = s.bEndLine;
    m_bAllowNone = s.bAllowNone;
    // With no minimum and no end line the list can be left without rows, so having no current row
    // must be allowed whatever the binding says.
    if (m_nMin <= 0 && !m_bEndLine)
        m_bAllowNone = 1;
    m_nCur = m_nSavedCur = m_nAnchor = -1;
    m_nTop = 0;
}

int cCtrlListBase::VisibleCount() const
{
    // The first m_nOffset records are not shown: 10 records with offset 3 give 7 rows, and fewer
    // records than the offset give 0.
    return std::max(0, RecordCount() - m_nOffset);
}

int cCtrlListBase::RowCount() const
{
    return VisibleCount() + (m_bEndLine ? 1 : 0);
}

int cCtrlListBase::IsAppendLine(int nRow) const
{
    return m_bEndLine && nRow == VisibleCount() ? 1 : 0;
}

int cCtrlListBase::GetCurData() const
{
    // Row to record index: with offset 3, row 2 is record 5. The end line and no selection both
    // give -1, which callers take as no record.
    if (m_nCur < 0 || m_nCur >= VisibleCount())
        return -1;
    return m_nOffset + m_nCur;
}

int cCtrlListBase::CountSelected() const
{
    if (!m_bMulti)
        return GetCurData() >= 0 ? 1 : 0;
    int n = 0;
    for (int f : m_Flags)
        n += f != 0;
    return n;
}

void cCtrlListBase::SyncFlags()
{
    if (!m_bMulti)
        return;
    m_Flags.resize(static_cast<std::size_t>(RowCount()), 0);
    m_PrevFlags.resize(static_cast<std::size_t>(RowCount()), 0);
}

// In multi-select this adds a row to the selection and leaves the other flags set; ClearSel drops
// them first.
void cCtrlListBase::SetSel(int nRow, int bLoad)
{
    m_nCur = nRow;
    if (m_nCur == -1 && !m_bAllowNone)
        m_nCur = 0;
    // As unsigned, a negative row is a huge number, so one comparison catches both ends. Row 0 of
    // an empty list becomes -1 here too.
    if (static_cast<unsigned>(m_nCur) >= static_cast<unsigned>(RowCount()))
        m_nCur = -1;
    if (bLoad)
        LoadCur();
    if (m_bMulti) {
        // A row without a flag, -1 included, gives way to the last row that has one; with no flags
        // at all m_nCur ends as -1.
        if (static_cast<unsigned>(m_nCur) < static_cast<unsigned>(m_Flags.Size()))
            m_Flags.At(m_nCur) = 1;
        else
            m_nCur = m_Flags.Size() - 1;
        SendList(LB_SETSEL, TRUE, m_nCur);
        SendList(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCur), 0);
        m_nAnchor = m_nCur;
        SendList(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nCur), 0);
    } else {
        SendList(LB_SETCURSEL, static_cast<WPARAM>(m_nCur), 0);
    }
}

void cCtrlListBase::ClearSel(int nRow, int bLoad)
{
    if (m_bMulti) {
        m_nCur = m_nAnchor = -1;
        SendList(LB_SETCARETINDEX, static_cast<WPARAM>(-1), 0);
        SendList(LB_SETANCHORINDEX, static_cast<WPARAM>(-1), 0);
        m_Flags.Fill(0);
        for (int j = 0; j < m_Flags.Size(); ++j)
            SendList(LB_SETSEL, FALSE, j);
    }
    SetSel(nRow, bLoad);
}

void cCtrlListBase::SelectNext(int bLoad)
{
    if (m_bMulti)
        ClearSel(m_nCur + 1, bLoad);
    else
        SetSel(m_nCur + 1, bLoad);
}

int cCtrlListBase::ReadSelection()
{
    m_nTop = static_cast<int>(SendList(LB_GETTOPINDEX));
    if (m_bMulti) {
        int count = static_cast<int>(SendList(LB_GETCOUNT));
        m_Flags.resize(static_cast<std::size_t>(std::max(0, count)), 0);
        m_PrevFlags.resize(m_Flags.size(), 0);
        for (int j = 0; j < m_Flags.Size(); ++j)
            m_Flags.At(j) = SendList(LB_GETSEL, static_cast<WPARAM>(j)) > 0 ? 1 : 0;
        m_nCur = static_cast<int>(SendList(LB_GETCARETINDEX));
        m_nAnchor = static_cast<int>(SendList(LB_GETANCHORINDEX));
        // The caret can rest on a row just deselected, while the edited record needs a selected
        // one. With rows 2 and 5 chosen and 5 clicked off, the current row becomes 2.
        if (HasEditedRecord() && (m_nCur < 0 || m_nCur >= m_Flags.Size() || !m_Flags.At(m_nCur))) {
            auto first = std::find(m_Flags.begin(), m_Flags.end(), 1);
            if (first != m_Flags.end()) {
                m_nCur = m_nAnchor = static_cast<int>(first - m_Flags.begin());
                SendList(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCur), 0);
                SendList(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nCur), 0);
            }
        }
    } else {
        m_nCur = static_cast<int>(SendList(LB_GETCURSEL));
    }
    // The end line or no row at all: the blank record is loaded and 0 tells the caller that no
    // record is current.
    if (GetCurData() < 0) {
        LoadBlank();
        Refill();
        return 0;
    }
    LoadCur();
    Refill();
    return 1;
}

int cCtrlListBase::SelectAtPoint(POINT ptScreen)
{
    if (!m_hWnd || !HitTest(ptScreen))
        return 0;
    // Rows as the list box draws them: its own item height below its own client origin.
    POINT pt = ptScreen;
    ScreenToClient(m_hWnd, &pt);
    int height = static_cast<int>(SendList(LB_GETITEMHEIGHT, 0, 0));
    // Division rounds toward zero, so a y of -5 would otherwise pass as the top row.
    if (height <= 0 || pt.y < 0)
        return 0;
    int top = static_cast<int>(SendList(LB_GETTOPINDEX));
    // With rows 16 high, y 40 and top row 3: 40 / 16 is 2, so row 5.
    int row = pt.y / height + top;
    int count = static_cast<int>(SendList(LB_GETCOUNT));
    if (row < 0 || row >= count)
        return 0;
    if (m_bMulti) {
        SendList(LB_SETANCHORINDEX, static_cast<WPARAM>(row), 0);
        SendList(LB_SETCARETINDEX, static_cast<WPARAM>(row), 0);
        m_Flags.resize(static_cast<std::size_t>(count), 0);
        m_PrevFlags.resize(static_cast<std::size_t>(count), 0);
        // A hit on a selected row keeps the whole selection, so a command can act on it; a hit
        // elsewhere leaves only that row selected.
        if (SendList(LB_GETSEL, static_cast<WPARAM>(row)) > 0) {
            SendList(LB_SETSEL, TRUE, row);
            m_Flags.At(row) = 1;
        } else {
            m_Flags.Fill(0);
            m_Flags.At(row) = 1;
            for (int j = 0; j < m_Flags.Size(); ++j)
                SendList(LB_SETSEL, static_cast<WPARAM>(m_Flags.At(j)), j);
        }
        m_nAnchor = row;
    } else {
        SendList(LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    }
    m_nCur = row;
    // OnKeyCommand and OnPopupCommand act only for the list with the focus, so it must be here
    // before a command follows.
    SetFocus(m_hWnd);
    LoadCur();
    // A list box sends no LBN_SELCHANGE for selections set by message, so the dialog is told by
    // hand.
    SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(m_nId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
    return 1;
}

void cCtrlListBase::SendSelection()
{
    if (m_bMulti) {
        SendList(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTop), 0);
        for (int j = 0; j < m_Flags.Size(); ++j)
            SendList(LB_SETSEL, static_cast<WPARAM>(m_Flags.At(j)), j);
        SendList(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCur), 0);
        SendList(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nAnchor), 0);
    } else {
        SendList(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTop), 0);
        SendList(LB_SETCURSEL, static_cast<WPARAM>(m_nCur), 0);
    }
}

void cCtrlListBase::Refresh()
{
    // Painting is off for the row-by-row changes below. It must come back on at the end, so no
    // path may return in between.
    SendList(WM_SETREDRAW, FALSE, 0);
    if (m_bMulti) {
        if (!m_bAllowNone) {
            int count = static_cast<int>(SendList(LB_GETCOUNT));
            auto anySet = [this] { return std::find(m_Flags.begin(), m_Flags.end(), 1) != m_Flags.end(); };
            // The box has fewer rows than there are flags, so the extra flags go; if the selection
            // went with them, row 0 is chosen.
            if (count >= 0 && count < m_Flags.Size()) {
                m_Flags.resize(static_cast<std::size_t>(count));
                m_PrevFlags.resize(static_cast<std::size_t>(count));
                if (!anySet() && !m_Flags.empty()) {
                    m_Flags.At(0) = 1;
                    m_nCur = 0;
                }
            }
            // The list must show a selection. Flags 0,0,0 after 0,0,1 bring row 2 and the saved
            // current row back; when the lengths differ the old flags no longer fit and row 0 is
            // taken.
            if (!anySet()) {
                if (m_Flags.size() == m_PrevFlags.size()) {
                    m_Flags = m_PrevFlags;
                    m_nCur = m_nSavedCur;
                    if (!anySet() && !m_Flags.empty())
                        m_Flags.At(0) = 1;
                } else {
                    if (m_Flags.empty())
                        m_Flags.resize(1, 0);
                    m_Flags.At(0) = 1;
                    m_nCur = 0;
                }
                m_nAnchor = m_nCur;
            }
        }
        // A list that shows a row chosen acts on it: without a current row (a list filled anew,
        // whose repair above chose its first row), the first row shown chosen becomes current.
        if (m_nCur < 0 || m_nCur >= m_Flags.Size()) {
            const auto first = std::find(m_Flags.begin(), m_Flags.end(), 1);
            if (first != m_Flags.end())
                m_nCur = m_nAnchor = static_cast<int>(first - m_Flags.begin());
        }
        for (int j = 0; j < m_Flags.Size(); ++j)
            SendList(LB_SETSEL, static_cast<WPARAM>(m_Flags.At(j)), j);
        SendList(LB_SETANCHORINDEX, static_cast<WPARAM>(m_nAnchor), 0);
        SendList(LB_SETCARETINDEX, static_cast<WPARAM>(m_nCur), 0);
        // Sent last, since selecting a row or moving the caret can scroll the box.
        SendList(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTop), 0);
        m_PrevFlags = m_Flags;
    } else {
        if (!m_bAllowNone) {
            // The single-select repair: the last current row, or row 0 if there was none or if
            // that row now lies past the end.
            if (m_nCur == -1)
                m_nCur = m_nSavedCur != -1 ? m_nSavedCur : 0;
            if (m_nCur >= static_cast<int>(SendList(LB_GETCOUNT)))
                m_nCur = 0;
        }
        SendList(LB_SETCURSEL, static_cast<WPARAM>(m_nCur), 0);
        SendList(LB_SETTOPINDEX, static_cast<WPARAM>(m_nTop), 0);
    }
    m_nSavedCur = m_nCur;
    SendList(WM_SETREDRAW, TRUE, 0);
    if (m_hWnd)
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void cCtrlListBase::OnKillFocus()
{
    SendList(LB_SETCURSEL, static_cast<WPARAM>(m_nCur), 0);
}

void cCtrlListBase::OnKey(WPARAM vk, LPARAM /*lParam*/, int bCtrl)
{
    // In command order. Append and insert share I, clear and delete share Delete; the rows of
    // kAccelIds fill one of each pair, and the zero id skips the other.
    static const WPARAM kKeys[kListCmdCount] = {'X', 'C', 'V', 'I', 'I', VK_DELETE, VK_DELETE};
    for (int i = 0; i < kListCmdCount; ++i) {
        WORD id = m_Accel.ids[i];
        if (!id || vk != kKeys[i])
            continue;
        bool needsCtrl = kKeys[i] != VK_DELETE;
        if ((bCtrl != 0) != needsCtrl)
            continue;
        SendMessageA(m_hDlg, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
}

int cCtrlListBase::Cut()
{
    if (!Copy())
        return 0;
    if (!Delete(-1, 0))
        return 0;
    m_nLastOp = kListOpNone;
    return 1;
}

int cCtrlListBase::RunCmd(int nCmd)
{
    switch (nCmd) {
    case kListCut:
        return Cut();
    case kListCopy:
        return Copy();
    case kListPaste:
        return Paste();
    case kListAppend:
        return Append();
    case kListInsert:
        return InsertNew();
    case kListClear:
        return Clear();
    case kListDelete:
        return Delete(-1, 0);
    default:
        return 0;
    }
}

namespace {
int FindCmd(const ListCmdIds& ids, WORD id)
{
    // The first match wins, and 0 would match an empty slot, so both callers turn 0 away first.
    for (int i = 0; i < kListCmdCount; ++i) {
        if (ids.ids[i] == id)
            return i;
    }
    return -1;
}
} // namespace

int cCtrlListBase::OnKeyCommand(WPARAM wParam)
{
    // Lists can share their ids, so the focus decides which of them acts. The result is 0 both for
    // a foreign id and for an operation that reports 0.
    if (!m_hWnd || GetFocus() != m_hWnd || LOWORD(wParam) == 0)
        return 0;
    int cmd = FindCmd(m_Accel, LOWORD(wParam));
    return cmd < 0 ? 0 : RunCmd(cmd);
}

int cCtrlListBase::OnPopupCommand(WPARAM wParam)
{
    if (!m_hWnd || GetFocus() != m_hWnd || LOWORD(wParam) == 0)
        return 0;
    int cmd = FindCmd(m_Popup, LOWORD(wParam));
    return cmd < 0 ? 0 : RunCmd(cmd);
}

int cCtrlListBase::SetCommands(int nAccelTable, int nMenu, int nMode, int nType)
{
    int a = SetAccelerator(nAccelTable, nMode, nType);
    int p = SetPopupMenu(nMenu, nMode, nType);
    return a && p ? 1 : 0;
}

int cCtrlListBase::SetAccelerator(int nTable, int nMode, int nType)
{
    ListCmdIds ids;
    // Ids are looked up first, so an unknown type or mode leaves the old table and ids in place.
    // nTable is not derived from them and must carry the same ids, since OnKeyCommand compares
    // with m_Accel.
    if (!ListAccelIds(nMode, nType, &ids)) {
        ShowDebugBox("%s", "アクセラレータのIDが用意されていません！");
        return 0;
    }
    if (m_lpDlg)
        m_lpDlg->LoadAccel(m_hWnd, nTable);
    m_Accel = ids;
    return 1;
}

int cCtrlListBase::SetPopupMenu(int nMenu, int nMode, int nType)
{
    ListCmdIds ids;
    if (!ListPopupIds(nMode, nType, &ids)) {
        ShowDebugBox("%s", "ポップアップメニューのIDが用意されていません！");
        return 0;
    }
    const ListCmdIds& p = ids;
    SetPopup(nMenu, p.ids[0], p.ids[1], p.ids[2], p.ids[3], p.ids[4], p.ids[5], p.ids[6]);
    return 1;
}

void cCtrlListBase::SetAccel(int nTable, WORD nCut, WORD nCopy, WORD nPaste, WORD nAppend, WORD nInsert,
                             WORD nClear, WORD nDelete)
{
    if (m_lpDlg)
        m_lpDlg->LoadAccel(m_hWnd, nTable);
    m_Accel = {{nCut, nCopy, nPaste, nAppend, nInsert, nClear, nDelete}};
}

void cCtrlListBase::SetPopup(int nMenu, WORD nCut, WORD nCopy, WORD nPaste, WORD nAppend, WORD nInsert,
                             WORD nClear, WORD nDelete)
{
    // The menu loaded earlier belongs to this object and would leak when a second one replaces it.
    if (m_hMenuRes)
        DestroyMenu(m_hMenuRes);
    HINSTANCE hInst = m_lpDlg && m_lpDlg->GetInstance() ? m_lpDlg->GetInstance() : GetModuleHandleA(nullptr);
    m_hMenuRes = LoadMenuA(hInst, MAKEINTRESOURCEA(nMenu));
    // A loaded menu resource is a bar, and its first submenu is what can pop up. The submenu lives
    // and dies with m_hMenuRes, which is why that handle is kept.
    cCtrl::SetPopupMenu(m_hMenuRes ? GetSubMenu(m_hMenuRes, 0) : nullptr);
    m_Popup = {{nCut, nCopy, nPaste, nAppend, nInsert, nClear, nDelete}};
}

LRESULT CALLBACK cCtrlListBase::ListCtrlWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cCtrlListBase* self = static_cast<cCtrlListBase*>(GetPropA(hWnd, kListProp));
    if (!self || !self->m_lpSavedProc)
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    WNDPROC saved = self->m_lpSavedProc;
    if (uMsg == WM_DESTROY) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
        RemovePropA(hWnd, kListProp);
        self->m_lpSavedProc = nullptr;
        return CallWindowProcA(saved, hWnd, uMsg, wParam, lParam);
    }
    // The box handles the message first, so that the top row read below is the one after the
    // scroll.
    LRESULT result = CallWindowProcA(saved, hWnd, uMsg, wParam, lParam);
    // The top row as the scroll left it, so that a refill keeps the rows in view.
    if (uMsg == WM_VSCROLL || uMsg == WM_MOUSEWHEEL)
        self->m_nTop = static_cast<int>(CallWindowProcA(saved, hWnd, LB_GETTOPINDEX, 0, 0));
    return result;
}
