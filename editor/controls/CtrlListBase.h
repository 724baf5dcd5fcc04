#pragma once
// cCtrlListBase: the part of the record list (kind 8) that does not depend on the record type:
// the selection of the list box (current row, anchor, one flag per row), the command ids of the
// seven table operations for keys and the context menu, and the subclassing of the list box.
// cCtrlList<T> (CtrlList.h) adds the records.
//
// Rows and records: row r shows record (first-row offset + r) of the working copy; with the end
// line, the row after the last record is the end line. Visible records = working size - offset.
#include <windows.h>

#include <string>

#include "common/Ctrl.h"
#include "common/Vector.h"

// The seven table operations, in the order of the id sets.
enum ListCmd : int
{
    kListCut = 0,
    kListCopy,
    kListPaste,
    kListAppend,
    kListInsert,
    kListClear,
    kListDelete,
    kListCmdCount,
};

// The last operation a list ran (cCtrlListBase::GetLastOp); 0 also after a completed cut.
enum ListLastOp : int
{
    kListOpNone = 0,
    kListOpCopy = 1,
    kListOpPaste = 2,
    kListOpAppend = 3,
    kListOpInsert = 4,
    kListOpClear = 5,
    kListOpDelete = 6,
    kListOpEdit = 7,
};

// Command mode of a list: fixed-length tables append and clear, growing tables insert and delete.
constexpr int kListModeFixed = 0;
constexpr int kListModeGrow = 1;
// Command types 1 to 4 keep two lists of one window apart.
constexpr int kListTypeCount = 4;

// The seven ids of one set (0 = none), in ListCmd order.
struct ListCmdIds
{
    WORD ids[kListCmdCount];
};

// The accelerator or popup ids of a type (1 to 4) and mode (0, 1); false for any other.
bool ListAccelIds(int nMode, int nType, ListCmdIds* lpIds);
bool ListPopupIds(int nMode, int nType, ListCmdIds* lpIds);
// The accelerator table and the menu that carry those ids; 0 for another type or mode.
int ListAccelTable(int nMode, int nType);
int ListPopupMenu(int nMode, int nType);

// The end-of-list line: 64 hyphen-minus characters.
extern const char kListEndLine[];

// The window property that ties a list box to its wrapper.
extern const char kListProp[];

class cCtrlListBase : public cCtrl
{
public:
    cCtrlListBase();
    // Gives the list box its procedure back and frees the popup menu.
    ~cCtrlListBase() override;

    // LB_SETCURSEL(current row).
    void OnKillFocus() override;
    // Repairs the selection after a change (at least one selected row unless allow-none is on)
    // and sends it to the list box; switches its drawing back on.
    void Refresh() override;
    // Ctrl+X, C, V, I and Delete: WM_COMMAND with the matching accelerator ids to the owner (modal
    // dialogs; modeless windows use the accelerator tables).
    void OnKey(WPARAM vk, LPARAM lParam, int bCtrl) override;

    // Records of the working copy (0 without one).
    virtual int RecordCount() const = 0;
    // Edited record := current record, when both exist and the row is a record.
    virtual void LoadCur() = 0;
    // True when the owner keeps an edited record.
    virtual bool HasEditedRecord() const = 0;
    // Edited record := blank record (when there is one).
    virtual void LoadBlank() = 0;
    // Current record := edited record, Refill, Refresh; 0 when no record is current.
    virtual int StoreCur() = 0;
    virtual void Refill() = 0;
    // Table operations: 1 on success, 0 (most with a beep) when refused.
    virtual int Copy() = 0;
    virtual int Paste() = 0;
    virtual int Append() = 0;
    virtual int InsertNew() = 0;
    virtual int Clear() = 0;
    // nRow -1: the current row; bCurOnly: only the current row, else every selected row.
    virtual int Delete(int nRow, int bCurOnly) = 0;
    virtual int SetCount(int nCount) = 0;
    // Copy, then Delete(-1, all selected).
    int Cut();

    void SetSel(int nRow, int bLoad);
    void ClearSel(int nRow, int bLoad);
    // The owner's LBN_SELCHANGE: reads the list box's selection; 1 when a record is current.
    int ReadSelection();
    // A right click: the row under the screen point becomes current (and selected); 1 on a row.
    int SelectAtPoint(POINT ptScreen);
    // The row after the current one becomes current (in a multi-select list the only selected
    // row); bLoad loads the edited record.
    void SelectNext(int bLoad);
    int GetCurSel() const { return m_nCur; }
    // Data index of the current row; -1 for none, the end line or a row past the records.
    int GetCurData() const;
    int IsAppendLine(int nRow) const;
    int CountSelected() const;
    int VisibleCount() const;
    // Visible records plus the end line.
    int RowCount() const;

    // Accelerator table and popup menu by type and mode; 1 when both were set.
    int SetCommands(int nAccelTable, int nMenu, int nMode, int nType);
    int SetAccelerator(int nTable, int nMode, int nType);
    int SetPopupMenu(int nMenu, int nMode, int nType);
    // The same with the resources and ids named directly (0 = none).
    void SetAccel(int nTable, WORD nCut, WORD nCopy, WORD nPaste, WORD nAppend, WORD nInsert, WORD nClear,
                  WORD nDelete);
    void SetPopup(int nMenu, WORD nCut, WORD nCopy, WORD nPaste, WORD nAppend, WORD nInsert, WORD nClear,
                  WORD nDelete);
    void SetAccelIds(const ListCmdIds& ids) { m_Accel = ids; }
    void SetPopupIds(const ListCmdIds& ids) { m_Popup = ids; }
    const ListCmdIds& GetAccelIds() const { return m_Accel; }
    const ListCmdIds& GetPopupIds() const { return m_Popup; }
    // The owner's command handler: runs the operation whose key (popup) id the command carries,
    // only while the list has the keyboard focus; 1 when it ran and succeeded.
    int OnKeyCommand(WPARAM wParam);
    int OnPopupCommand(WPARAM wParam);

    int GetLastOp() const { return m_nLastOp; }
    void SetLastOp(int nOp) { m_nLastOp = nOp; }
    int GetAnchor() const { return m_nAnchor; }
    const cVector<int>& GetFlags() const { return m_Flags; }
    int IsMulti() const { return m_bMulti; }
    int GetOffset() const { return m_nOffset; }
    int GetTopRow() const { return m_nTop; }

    // The procedure the list box is subclassed with (window property "CTRL_LIST_CLASS").
    static LRESULT CALLBACK ListCtrlWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

protected:
    // The binding values that do not depend on T, in the order of the binding record.
    struct Settings
    {
        int nContainerKind;
        int bMulti;
        int bNumbering;
        int nMin;
        int nMax;
        int nOffset;
        int bEndLine;
        int bAllowNone;
    };
    // Attach steps 1 and 3 to 7: binds the list box, takes the settings, resets the selection.
    void AttachBase(cDlg* lpDlg, WORD nId, const Settings& settings);
    // Keeps both flag vectors one flag per row (new flags 0).
    void SyncFlags();
    // Sends the selection flags, caret, anchor and top row to the list box (after a refill).
    void SendSelection();
    // The refused operation's beep.
    static void Beep();
    int RunCmd(int nCmd);
    void Unsubclass();
    LRESULT SendList(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0) const;

    int m_nCur = -1;
    int m_nAnchor = -1;
    cVector<int> m_Flags;
    int m_nSavedCur = -1;
    cVector<int> m_PrevFlags;
    int m_nTop = 0;
    int m_nContainerKind = 0;
    int m_bMulti = 0;
    int m_bNumbering = 0;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_bAllowNone = 0;
    int m_nOffset = 0;
    int m_bEndLine = 0;
    ListCmdIds m_Accel;
    ListCmdIds m_Popup;
    int m_nLastOp = kListOpNone;
    std::string m_EndLine;
    // The menu resource whose first submenu is the popup menu; destroyed with the list.
    HMENU m_hMenuRes = nullptr;
    // The window of the control an edit dialog is placed on, while the dialog runs.
    HWND m_hPlaceOwner = nullptr;
};
