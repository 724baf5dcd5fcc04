#pragma once
// The scheme every page of the database window follows. A page edits a working copy of one table:
// the numbered entry list on the left (cCtrlList over the working copy, an append line after the
// last entry, several rows selectable), the entry the controls show (the current copy), the name
// edit and the buttons "新規", "クリア" and "データ数". Nothing reaches the table before the
// window applies (WriteBack). cDbPageBase holds what does not depend on the record type,
// cDbPage<T> the copies and the entry list.
#include <windows.h>

#include <string>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/Vector.h"
#include "editor/controls/CtrlList.h"
#include "editor/database/DatabaseRules.h"
#include "resources/EditorResource.h"

class cDatabaseWnd;
class cDlgManager;

class cDbPageBase : public cDlg
{
public:
    cDbPageBase(int nPage, cDatabaseWnd* lpHolder, cDlgManager* lpManager);
    ~cDbPageBase() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The working copy into the table, when the page's window exists (a page never shown keeps
    // its table as loaded).
    virtual void WriteBack() = 0;
    // The page's preview with the advance flag; a page without one draws nothing.
    virtual void DrawPreview(int /*bAdvance*/) {}
    // The current copy := the working copy's entry at the list's current row (the first listed
    // entry when no row is current).
    virtual void LoadCurrent() = 0;

    virtual cCtrlListBase& EntryList() = 0;
    // The count dialog's value: the working copy resized to count + first listed index.
    int SetEntryCount(int nCount);
    int ListedCount() { return EntryList().RecordCount() - m_Info.nFirst; }

    int PageIndex() const { return m_nPage; }
    const DbPageInfo& Info() const { return m_Info; }
    int IsInitialised() const { return m_bInit; }
    cDatabaseWnd* Holder() const { return m_lpHolder; }

protected:
    // Attaches the page's record lists (first), then its own controls after the name edit.
    virtual void AttachLists() = 0;
    virtual void AttachPageCtrls() {}
    // Step 2 of a command for the page's own controls; true when the command was one of them.
    virtual bool OnPageCommand(WORD /*nId*/, WORD /*nCode*/) { return false; }
    // The page's own refresh (step 4, after WM_INITDIALOG too).
    virtual void PageRefresh() {}
    // After a command has gone through every step (previews reload here).
    virtual void AfterCommand() {}
    // After each message the page handled.
    virtual void AfterMessage() {}
    // Stores the current copy into the working copy at its row.
    virtual void StoreCurrent() = 0;
    // Right click over one of the page's other lists; true when it took it.
    virtual bool OnOtherListMenu(HWND /*hList*/, POINT /*pt*/) { return false; }
    // A keyboard or popup command the entry list did not take, offered to the page's other lists;
    // true when one ran it.
    virtual bool OnOtherListCommand(WPARAM /*wParam*/) { return false; }
    // Around every load of another entry into the controls (selection, count, list commands).
    virtual void BeforeEntryLoad() {}
    virtual void AfterEntryLoad() {}
    // Once after WM_INITDIALOG, the page initialised.
    virtual void AfterInit() {}
    // Another entry into the controls: BeforeEntryLoad, the refresh, AfterEntryLoad.
    void ReloadShown();
    // The controls but the entry list from the bound values.
    void RefreshExceptList();

    int m_nPage;
    DbPageInfo m_Info;
    cDatabaseWnd* m_lpHolder;
    int m_bInit = 0;
    // Set by a page command that ends the command at once (no refresh, no store, no PSM_CHANGED).
    int m_bEndCommand = 0;
    // The page's refresh also runs at the end of WM_INITDIALOG.
    int m_bRefreshOnInit = 1;
    cCtrlEditStr m_Name;

private:
    void OnCountButton();
};

template <class T>
class cDbPage : public cDbPageBase
{
public:
    // lpTable: the table the page edits; lpName: the field the name edit and the list lines show.
    cDbPage(int nPage, cDatabaseWnd* lpHolder, cVector<T>* lpTable, std::string T::*lpName, int nNameLimit,
            cDlgManager* lpManager)
        : cDbPageBase(nPage, lpHolder, lpManager), m_lpTable(lpTable), m_lpName(lpName)
    {
        if (m_lpTable)
            m_vSource = *m_lpTable;
        m_nLoaded = m_vSource.Size();
        // The copy grows to the minimum, never the table: Cancel leaves it as loaded.
        GrowToMinimum(m_vSource, m_Info.nFirst);
        m_vWork = m_vSource;
        m_List.GetBind().Fill(static_cast<WORD>(m_Info.nListId), &m_vSource, &m_vWork, &m_Cur, 1, LineFor(lpName),
                              1, 1, m_Info.nMaxCount, m_Info.nFirst, 1, 0);
        m_Name.Bind({IDC_DB_NAME, &(m_Cur.*lpName), nNameLimit, 0, 0, 1});
    }

    void WriteBack() override
    {
        if (!m_hWnd || !m_lpTable)
            return;
        m_List.StoreCtrl();
        *m_lpTable = TableToStore(m_vSource, m_nLoaded);
    }

    void LoadCurrent() override
    {
        const int d = m_List.GetCurData();
        if (d >= 0 && d < m_vWork.Size())
            m_Cur = m_vWork.At(d);
        else if (m_Info.nFirst < m_vWork.Size())
            m_Cur = m_vWork.At(m_Info.nFirst);
    }

    cCtrlListBase& EntryList() override { return m_List; }
    cCtrlList<T>& List() { return m_List; }
    T& Current() { return m_Cur; }
    cVector<T>& Work() { return m_vWork; }

protected:
    void StoreCurrent() override { m_List.StoreCur(); }
    void AttachLists() override { AttachCtrl(m_List); }

    cVector<T>* m_lpTable;
    std::string T::*m_lpName;
    // What the list's store writes into (the table's contents grown to the minimum); WriteBack
    // hands it to the table.
    cVector<T> m_vSource;
    cVector<T> m_vWork;
    // The entries the table held when the page was made (before the growth to the minimum).
    int m_nLoaded = 0;
    T m_Cur;
    cCtrlList<T> m_List;

private:
    using LineFn = typename cCtrlListInit<T>::LineFn;
    // The line "%s" of an entry: its name. The name field is the same for every entry of a page,
    // so one function per field serves (the list calls a plain function).
    static LineFn LineFor(std::string T::*lpName)
    {
        s_lpLineName = lpName;
        return [](cString* lpLine, int, T* lpRecord) {
            if (lpLine && lpRecord)
                *lpLine = lpRecord->*s_lpLineName;
        };
    }
    static inline std::string T::*s_lpLineName = nullptr;
};
