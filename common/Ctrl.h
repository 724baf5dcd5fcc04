#pragma once
// cCtrl: the base of the control wrappers that a dialog keeps in its control list. A wrapper is
// bound to one control of its dialog by id; the dialog routes notifications, scrolling and keys to
// it through the virtual operations below. The text helpers move text between controls and
// standard strings.
#include <windows.h>

#include <string>

#include "common/Bitmap.h"
#include "common/StrUtil.h"

class cDlg;

// The kind word of a control wrapper.
enum CtrlKind : int
{
    kCtrlStatic = 0,
    kCtrlButton = 1,
    kCtrlEditNum = 2,
    kCtrlEditStr = 3,
    kCtrlBmp = 4,
    kCtrlCheck = 5,
    kCtrlRadio = 6,
    kCtrlCombo = 7,
    kCtrlList = 8,
    kCtrlSpin = 9,
    kCtrlSlider = 10,
    kCtrlScroll = 11,
};

// Limit of cCtrl::GetText and cCtrl::SetTextF, terminating NUL included.
constexpr int kCtrlTextLimit = 1024;

class cCtrl
{
public:
    explicit cCtrl(int nKind);
    virtual ~cCtrl() = default;
    cCtrl(const cCtrl&) = delete;
    cCtrl& operator=(const cCtrl&) = delete;

    // The operations the dialog calls, in this order in every wrapper.
    // EnableWindow of the control.
    virtual void Enable(int bEnable);
    // Value into the control.
    virtual void UpdateCtrl() {}
    // Control into the value.
    virtual void StoreCtrl() {}
    // The control's value changed (EN_UPDATE, CBN_SELCHANGE, LBN_SELCHANGE).
    virtual void OnChange() {}
    // WM_NOTIFY offered to the wrapper; true when it handled it.
    virtual bool OnNotify(WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }
    // WM_HSCROLL or WM_VSCROLL offered to the wrapper after the dialog's own bars; true when it
    // handled it (the dialog then offers it to no later wrapper).
    virtual bool OnScroll(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { return false; }
    // Kept for the order of the operations; the dialog never calls it.
    virtual void Reserved() {}
    // List contents changed (cDlg::RefreshLists).
    virtual void Refresh() {}
    // EN_KILLFOCUS, LBN_KILLFOCUS.
    virtual void OnKillFocus() {}
    // After every WM_COMMAND of the dialog (list boxes only).
    virtual void AfterCommand() {}
    // Every key down of a modal dialog; bCtrl is the keyboard hook's Ctrl-held flag.
    virtual void OnKey(WPARAM /*vk*/, LPARAM /*lParam*/, int /*bCtrl*/) {}

    // Binds the wrapper to the control with the id in the dialog, then SavePos.
    void Init(cDlg* lpDlg, WORD nId);
    // Records the control's screen top-left and, while the dialog has a window, its top-left in
    // the dialog's client area.
    void SavePos();
    // Resizes the control in place (SavePos first); nothing while it has no window.
    void Resize(int nWidth, int nHeight);
    // 1 when the screen point lies in the control's window rectangle, right and bottom edges
    // included.
    int HitTest(POINT ptScreen) const;
    void Show(int bShow);
    void RemoveStyle(LONG_PTR bits);
    int HasStyle(LONG_PTR bits) const;
    int IsEnabled() const;
    void SetText(const char* lpText);
    void SetTextF(const char* lpFormat, ...) KESTREL_PRINTF(2, 3);
    // The control's text, at most 1023 bytes, never ending in half a double-byte character.
    void GetText(std::string& text) const;
    // The text into the dialog item of this wrapper.
    void SetDlgText(const std::string& text);

    HWND GetHwnd() const { return m_hWnd; }
    cDlg* GetDlg() const { return m_lpDlg; }
    int GetKind() const { return m_nKind; }
    WORD GetId() const { return m_nId; }
    POINT GetScreenPos() const { return m_ptScreen; }
    POINT GetClientPos() const { return m_ptClient; }
    // The context menu of a record list; null for the other kinds. The wrapper does not own it.
    HMENU GetPopupMenu() const { return m_hPopup; }
    void SetPopupMenu(HMENU hMenu) { m_hPopup = hMenu; }
    // Set while the wrapper rewrites its own control: the notifications the rewrite causes are
    // then ignored.
    int IsBusy() const { return m_bBusy; }
    void SetBusy(int bBusy) { m_bBusy = bBusy; }

protected:
    HWND m_hWnd = nullptr;
    // The control's own procedure while the wrapper subclasses it; null otherwise.
    WNDPROC m_lpSavedProc = nullptr;
    cDlg* m_lpDlg = nullptr;
    HWND m_hDlg = nullptr;
    int m_nKind;
    WORD m_nId = 0;
    POINT m_ptScreen = {0, 0};
    POINT m_ptClient = {0, 0};
    HMENU m_hPopup = nullptr;
    int m_bBusy = 0;
};

// Sub-kinds of the edit wrappers.
enum EditSubKind : int
{
    kEditSubNone = 0,
    kEditSubNum = 1,
    kEditSubStr = 2,
};

// The common base of the numeric and the text edit: the attach operation of the concrete class
// writes its sub-kind.
class cCtrlEdit : public cCtrl
{
public:
    explicit cCtrlEdit(int nKind)
        : cCtrl(nKind)
    {
    }
    int GetEditSubKind() const { return m_nEditSubKind; }

protected:
    int m_nEditSubKind = kEditSubNone;
};

// 1 when the point lies in the rectangle, its right and bottom edges included.
int PointInRectInclusive(const RECT& rc, POINT pt);

// GetDlgItemTextA of at most nMaxChars bytes (NUL included, at most 5120) into the string; a text
// cut there keeps no first byte of a double-byte character at its end.
void GetDlgItemString(HWND hDlg, int nId, std::string& text, int nMaxChars);
// SetDlgItemTextA with the string's text.
void SetDlgItemString(HWND hDlg, int nId, const std::string& text);
// Enables or disables a control of the dialog; nothing when it has no such control.
void EnableDlgItem(HWND hDlg, int nId, bool bEnable);
// True when the check box or radio button is checked.
bool IsDlgItemChecked(HWND hDlg, int nId);

// The binding record of a bitmap preview.
struct cBindBmp
{
    WORD nId;
    int nWidth;  // pixels; 0 (with the height) keeps the control's client size
    int nHeight;
    int nLeft;   // dialog units; -1 (with the top) keeps the position
    int nTop;
};

// The bitmap preview control that every dialog holds (kind 4). The owner draws into the back
// buffer and copies it to the control through the window surface (the control's own device
// context).
class cCtrlBmp : public cCtrl
{
public:
    cCtrlBmp();
    ~cCtrlBmp() override;

    // Binds to the control, takes its device context as the window surface, sizes and places the
    // control as the record asks and makes a 32-bit back buffer of the drawing size (none when the
    // size is empty or GDI refuses).
    void Attach(cDlg* lpDlg, const cBindBmp& bind);
    // Moves the control to (x, y) of the owner's client area, keeping its size, then SavePos.
    void Move(int x, int y);

    void Bind(const cBindBmp& bind) { m_Bind = bind; }
    const cBindBmp& GetBind() const { return m_Bind; }
    cBitmap& GetBitmap() { return m_bmImage; }
    // The control's device context while attached; null otherwise.
    HDC GetWindowSurface() const { return m_hWindowDC; }

private:
    void ReleaseWindowSurface();

    cBindBmp m_Bind = {0, 0, 0, -1, -1};
    HDC m_hWindowDC = nullptr;
    HWND m_hWindowDCOwner = nullptr;
    // The back buffer that the derived dialogs draw into.
    cBitmap m_bmImage;
};

// The pixel position of a point given in dialog units, from the mapping of the rectangle
// (4, 8): x = left * mappedLeft / 4, y = top * mappedTop / 8.
POINT DialogUnitsToPixels(int nLeft, int nTop, int nMappedLeft, int nMappedTop);
