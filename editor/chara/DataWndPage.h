#pragma once
// cDataWndPage<T>: a page of a data window over an edit copy of a T (cEdBlock, cEdChara, cEdItem).
// The first page of a palette-mode window (modes 1 and 2) also keeps a copy of the whole palette
// list, so that the ←/→ buttons (1021/1022) can step through its entries and one apply writes all
// the entries edited on the way. Derived pages bind their controls to the copy (Rebind), list their
// page events and say which inheritance groups they show.
#include <windows.h>
#include <prsht.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Dlg.h"
#include "common/StrUtil.h"
#include "common/Vector.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/app/stage/StageDoc.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/DataWndModel.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/DataPage.h"
#include "project/Block.h"
#include "project/Chara.h"
#include "project/Inherit.h"
#include "project/Item.h"

constexpr WORD kIdPrevEntry = 1021;
constexpr WORD kIdNextEntry = 1022;
constexpr WORD kIdEntryLabel = 1023;
constexpr WORD kIdInheritSource = 1268;
constexpr WORD kIdInheritIndex = 1269;

// The kind of each record type and where its records live.
template <class T>
struct DataKindOf;
template <>
struct DataKindOf<cEdBlock>
{
    static constexpr int kKind = kLayerBlock;
};
template <>
struct DataKindOf<cEdChara>
{
    static constexpr int kKind = kLayerChara;
};
template <>
struct DataKindOf<cEdItem>
{
    static constexpr int kKind = kLayerItem;
};

cEdBlock*& DataTarget(cEdBlock*);
cEdChara*& DataTarget(cEdChara*);
cEdItem*& DataTarget(cEdItem*);
cVector<cEdBlock>& PaletteListOf(int nPalette, cEdBlock*);
cVector<cEdChara>& PaletteListOf(int nPalette, cEdChara*);
cVector<cEdItem>& PaletteListOf(int nPalette, cEdItem*);

// The write-back of the current edit context: the copy goes to the target (modes 0 and 3) or into
// the list copy at g_EditIndex, which replaces the palette list (modes 1 and 2); then the undo
// snapshot, inheritance and the modified flags as DataWriteBackSteps says, only when a stored value
// differs from the target's or the palette list's (otherwise nothing happens and 1 is returned). 0
// when nothing could be written (bad mode, no target, an index outside the list copy).
int WriteBackData(const cEdBlock& copy, cVector<cEdBlock>& list);
int WriteBackData(const cEdChara& copy, cVector<cEdChara>& list);
int WriteBackData(const cEdItem& copy, cVector<cEdItem>& list);

// The label 1023 text.
std::string EntryLabel(int nIndex);

// The list an inherit source names (null for none).
inline cVector<cEdBlock>* InheritListOf(int nSource, cEdBlock*)
{
    return InheritBlockList(nSource);
}
inline cVector<cEdChara>* InheritListOf(int nSource, cEdChara*)
{
    return InheritCharaList(nSource);
}
inline cVector<cEdItem>* InheritListOf(int nSource, cEdItem*)
{
    return InheritItemList(nSource);
}

// One inheritance group shown on a page: its "継承→" box, bound to the copy's inherit flag of the
// group, and the controls that belong to the group (zero-terminated).
struct cInheritGroup
{
    WORD nBoxId;
    int nGroup;
    const WORD* lpIds;
};

template <class T>
class cDataWndPage : public cDlg, public cRecordPage<T>
{
public:
    static constexpr int kKind = DataKindOf<T>::kKind;

    // Page nPage of the holder on dialog nResId. The copy takes the edit target; the first page of
    // a palette-mode window also takes the palette list.
    cDataWndPage(int nResId, cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
        : cDlg(nResId, nullptr, kWndPage, lpManager), m_lpHolder(lpHolder), m_nPage(nPage)
    {
        SetDlgProc(&DataPageProc);
        const int nMode = g_StageDoc.g_EditMode;
        if (nPage == 0 && PaletteArrowsShown(nMode))
            m_List = PaletteListOf(nMode == kEditCommonPalette ? 0 : 1, static_cast<T*>(nullptr));
        if (T* lpTarget = DataTarget(static_cast<T*>(nullptr)))
            m_Copy = *lpTarget;
        for (int i = 0; i < InheritSourceItemCount(nMode); ++i)
            m_vSourceNames.push_back(InheritSourceItemText(i));
    }

    cDlg& PageDlg() override { return *this; }
    T& EditedCopy() override { return m_Copy; }
    cVector<T>& Entries() override { return m_List; }
    // Takes the record into the copy and binds the controls again.
    void BindRecord(T* lpRecord) override
    {
        if (lpRecord != &m_Copy)
            m_Copy = *lpRecord;
        BindInheritBoxes();
        Rebind();
    }
    // The enables of the inheritance groups and combos, then the page's own.
    void UpdateEnables() override
    {
        ApplyInheritEnables();
        UpdatePageEnables();
    }

    // Label 1023: "No.%d" with the entry shown.
    void SetNoLabel()
    {
        if (m_hWnd)
            SetDlgItemTextA(m_hWnd, kIdEntryLabel, EntryLabel(g_EditIndex).c_str());
    }

    // The base's controls: the "継承→" boxes and, on a page that has them, the inheritance combos.
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        cDlg::OnInitDialog(wParam, lParam);
        BindInheritBoxes();
        AttachCtrls(m_InheritBoxes);
        if (m_bInheritCombos) {
            FillIndexNames();
            m_SourceCombo.At(0).GetBind().Init(kIdInheritSource, &m_Copy.m_byInheritSrc, &m_vSourceNames, 0);
            m_IndexCombo.At(0).GetBind().Init(kIdInheritIndex, &m_Copy.m_sInheritNo, &m_vIndexNames, 1);
            AttachCtrls(m_SourceCombo);
            AttachCtrls(m_IndexCombo);
        }
    }

    // A click on the box of group slot i: a ticked box takes the group from the parent entry; the
    // group's controls follow the box, then every change handler runs.
    void OnInheritBox(int i)
    {
        if (i < 0 || i >= static_cast<int>(m_vGroups.size()))
            return;
        StoreCtrls();
        if (InheritFlag(m_vGroups[static_cast<std::size_t>(i)].nGroup)) {
            m_Copy.ApplyInherit();
            UpdateCtrlsLocked();
        }
        EnableGroup(i);
        RunChangeHandlers();
    }

    // Combo 1268 changed: no source clears every flag; a source refills 1269 from its list. The
    // copy then takes the flagged groups and the controls show it.
    void OnInheritSource()
    {
        StoreCtrls();
        if (m_Copy.m_byInheritSrc == kInheritNone) {
            std::fill(m_Copy.m_bbInherit.begin(), m_Copy.m_bbInherit.end(), static_cast<uint8_t>(0));
            UpdateCtrlsLocked();
        } else if (m_bInheritCombos && m_IndexCombo.At(0).GetHwnd()) {
            FillIndexNames();
            m_IndexCombo.At(0).Refill();
        }
        StoreCtrls();
        m_Copy.ApplyInherit();
        UpdateCtrlsLocked();
        UpdateEnables();
        RunChangeHandlers();
    }

    // ←/→: through entries 1 .. count - 1 of the list copy; g_EditTarget names the new entry of
    // the list copy. 0 when the list copy has no entry to show.
    int StepEntry(int nStep)
    {
        T* lpTarget = nullptr;
        HWND hLabel = m_hWnd ? GetDlgItem(m_hWnd, kIdEntryLabel) : nullptr;
        if (!StepRecord(&lpTarget, &g_EditIndex, nStep, *this, hLabel))
            return 0;
        DataTarget(static_cast<T*>(nullptr)) = lpTarget;
        RunChangeHandlers();
        return 1;
    }

    int WriteBack() { return WriteBackData(m_Copy, m_List); }

    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        cDlg::OnCommand(wParam, lParam);
        const WORD nId = LOWORD(wParam);
        const int nBox = GroupOfBox(nId);
        if (HIWORD(wParam) == BN_CLICKED && (nId == kIdPrevEntry || nId == kIdNextEntry))
            StepEntry(nId == kIdPrevEntry ? -1 : 1);
        else if (HIWORD(wParam) == BN_CLICKED && nBox >= 0)
            OnInheritBox(nBox);
        else if (HIWORD(wParam) == CBN_SELCHANGE && m_bInheritCombos && nId == kIdInheritSource)
            OnInheritSource();
        else
            HandlePageEvent(wParam);
        // Only a sheet's page tells its sheet (a page may also run as a modal dialog).
        if (m_hWnd && GetSheet() && GetParent(m_hWnd))
            SendMessageA(GetParent(m_hWnd), PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
        switch (uMsg) {
        case WM_INITDIALOG:
            ShowArrows();
            LoadClipboards();
            break;
        case WM_NOTIFY:
            if (lParam)
                return OnSheetNotify(hWnd, reinterpret_cast<const NMHDR*>(lParam)->code, result);
            break;
        case WM_CLOSE:
            EndDlg(0);
            break;
        case WM_DESTROY:
            StoreClipboards();
            if (m_nPage == 0 && m_lpHolder)
                m_lpHolder->OnFirstPageDestroyed();
            break;
        default:
            break;
        }
        return result;
    }

    int GetPageIndex() const { return m_nPage; }
    cDataWnd* GetHolder() const { return m_lpHolder; }

protected:
    // Before the window exists: a group shown on this page (its box and its controls).
    void AddInheritGroup(WORD nBoxId, int nGroup, const WORD* lpIds)
    {
        m_vGroups.push_back({nBoxId, nGroup, lpIds});
        m_InheritBoxes.Resize(static_cast<int>(m_vGroups.size()));
    }
    // Before the window exists: the page shows combos 1268 and 1269.
    void UseInheritCombos() { m_bInheritCombos = true; }

    // Binds the page's controls to m_Copy again (AttachBindings); nothing by default.
    virtual void Rebind() {}
    // The page's own enables that depend on values.
    virtual void UpdatePageEnables() {}
    // The page's event table on a command (DispatchDlgEvents); nothing by default.
    virtual void HandlePageEvent(WPARAM /*wParam*/) {}
    // Every change handler of the page (after a value changed by other means).
    virtual void RunChangeHandlers() {}
    // The page's record lists take their copy buffers from the shared ones, and give them back.
    virtual void LoadClipboards() {}
    virtual void StoreClipboards() {}

    T m_Copy;
    cVector<T> m_List;

private:
    INT_PTR OnSheetNotify(HWND hWnd, UINT nCode, INT_PTR result)
    {
        switch (nCode) {
        case static_cast<UINT>(PSN_APPLY):
            if (m_nPage == 0 && m_lpHolder) {
                m_lpHolder->RememberPage();
                m_lpHolder->StoreCurrentPage();
                WriteBack();
            }
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, PSNRET_NOERROR);
            return TRUE;
        case static_cast<UINT>(PSN_RESET):
            if (m_nPage == 0 && m_lpHolder)
                m_lpHolder->RememberPage();
            break;
        case static_cast<UINT>(PSN_KILLACTIVE):
            StoreCtrls();
            if (m_lpHolder)
                m_lpHolder->RebindPages(m_nPage);
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, FALSE);
            return TRUE;
        case static_cast<UINT>(PSN_SETACTIVE):
            UpdateCtrlsLocked();
            RefreshLists();
            UpdateEnables();
            if (PaletteArrowsShown(g_StageDoc.g_EditMode))
                SetNoLabel();
            break;
        default:
            break;
        }
        return result;
    }

    void ShowArrows()
    {
        if (!m_hWnd)
            return;
        const int nShow = PaletteArrowsShown(g_StageDoc.g_EditMode) ? SW_SHOW : SW_HIDE;
        for (WORD nId : {kIdPrevEntry, kIdNextEntry, kIdEntryLabel}) {
            if (HWND h = GetDlgItem(m_hWnd, nId))
                ShowWindow(h, nShow);
        }
    }

    uint8_t InheritFlag(int nGroup) const
    {
        return nGroup >= 0 && static_cast<std::size_t>(nGroup) < m_Copy.m_bbInherit.size()
                   ? m_Copy.m_bbInherit[static_cast<std::size_t>(nGroup)]
                   : 0;
    }

    int GroupOfBox(WORD nId) const
    {
        for (std::size_t i = 0; i < m_vGroups.size(); ++i) {
            if (m_vGroups[i].nBoxId == nId)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Each box bound to its flag of the copy (the flag vector grows to hold the group); bound
    // again whenever the copy is replaced, as the vector's storage moves.
    void BindInheritBoxes()
    {
        for (std::size_t i = 0; i < m_vGroups.size(); ++i) {
            const int nGroup = m_vGroups[i].nGroup;
            if (nGroup < 0)
                continue;
            if (m_Copy.m_bbInherit.size() <= static_cast<std::size_t>(nGroup))
                m_Copy.m_bbInherit.resize(static_cast<std::size_t>(nGroup) + 1, 0);
            cCtrlCheck<unsigned char>& box = m_InheritBoxes.At(static_cast<int>(i));
            box.Bind(m_vGroups[i].nBoxId, &m_Copy.m_bbInherit[static_cast<std::size_t>(nGroup)]);
            if (m_hWnd && box.GetHwnd())
                box.Attach(this, box.GetBind());
        }
    }

    void FillIndexNames()
    {
        const cVector<T>* lpList = InheritListOf(m_Copy.m_byInheritSrc, static_cast<T*>(nullptr));
        if (lpList)
            FillComboFromTable(m_vIndexNames, *lpList);
        else
            m_vIndexNames.clear();
    }

    void EnableGroup(int i)
    {
        if (!m_hWnd)
            return;
        const cInheritGroup& g = m_vGroups[static_cast<std::size_t>(i)];
        const int nMode = g_StageDoc.g_EditMode;
        const bool bOn = GroupCtrlEnabled(kKind, nMode, g.nGroup, InheritFlag(g.nGroup) != 0);
        for (const WORD* p = g.lpIds; p && *p; ++p) {
            if (HWND h = GetDlgItem(m_hWnd, *p))
                EnableWindow(h, bOn);
        }
        if (HWND hBox = GetDlgItem(m_hWnd, g.nBoxId))
            EnableWindow(hBox, InheritBoxEnabled(kKind, nMode, g.nGroup, m_Copy.m_byInheritSrc));
    }

    void ApplyInheritEnables()
    {
        if (!m_hWnd)
            return;
        for (std::size_t i = 0; i < m_vGroups.size(); ++i)
            EnableGroup(static_cast<int>(i));
        if (m_bInheritCombos) {
            const bool bCombos = InheritCombosEnabled(g_StageDoc.g_EditMode);
            if (HWND h = GetDlgItem(m_hWnd, kIdInheritSource))
                EnableWindow(h, bCombos);
            if (HWND h = GetDlgItem(m_hWnd, kIdInheritIndex))
                EnableWindow(h, bCombos && m_Copy.m_byInheritSrc != kInheritNone);
        }
    }

    cDataWnd* m_lpHolder;
    int m_nPage;
    std::vector<cInheritGroup> m_vGroups;
    cCtrlVector<cCtrlCheck<unsigned char>> m_InheritBoxes;
    bool m_bInheritCombos = false;
    std::vector<std::string> m_vSourceNames;
    std::vector<std::string> m_vIndexNames;
    cCtrlVector<cCtrlCombo<unsigned char>> m_SourceCombo{1};
    cCtrlVector<cCtrlCombo<short>> m_IndexCombo{1};
};

// The holder of pages of one record type: passes the copy of one page on to the others.
template <class T>
class cDataWndOf : public cDataWnd
{
public:
    using cDataWnd::cDataWnd;
    ~cDataWndOf() override
    {
        // The sheet's window goes before the pages it shows.
        DestroySheetWindow();
        for (cDataWndPage<T>* lpPage : m_vPages)
            delete lpPage;
    }

    void RebindPages(int nFrom) override
    {
        if (nFrom < 0 || nFrom >= static_cast<int>(m_vPages.size()))
            return;
        T& from = m_vPages[static_cast<std::size_t>(nFrom)]->EditedCopy();
        for (int i = 0; i < static_cast<int>(m_vPages.size()); ++i) {
            if (i != nFrom)
                m_vPages[static_cast<std::size_t>(i)]->BindRecord(&from);
        }
    }

    cDataWndPage<T>* Page(int i) const
    {
        return i >= 0 && i < static_cast<int>(m_vPages.size()) ? m_vPages[static_cast<std::size_t>(i)] : nullptr;
    }
    int PageCount() const { return static_cast<int>(m_vPages.size()); }

protected:
    // Takes a page made by MakePages (null: out of memory); false for null.
    bool Adopt(cDataWndPage<T>* lpPage)
    {
        if (!lpPage)
            return false;
        m_vPages.push_back(lpPage);
        AddPage(lpPage);
        return true;
    }

    std::vector<cDataWndPage<T>*> m_vPages;
};
