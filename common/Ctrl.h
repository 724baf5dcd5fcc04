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
    // Every WM_HSCROLL and WM_VSCROLL of the dialog.
    virtual void OnScroll(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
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
    // The control's text, at most 1023 bytes.
    void GetText(std::string& text) const;
    // The text into the dialog item of this wrapper.
    void SetDlgText(const std::string& text);

    HWND GetHwnd() const { return m_hWnd; }
    cDlg* GetDlg() const { return m_lpDlg; }
    int GetKind() const { return m_nKind; }
    WORD GetId() const { return m_nId; }
    POINT GetScreenPos() const { return m_ptScreen; }
    POINT GetClientPos() const { return m_ptClient; }

protected:
    HWND m_hWnd = nullptr;
    cDlg* m_lpDlg = nullptr;
    HWND m_hDlg = nullptr;
    int m_nKind;
    WORD m_nId = 0;
    POINT m_ptScreen = {0, 0};
    POINT m_ptClient = {0, 0};
};

// 1 when the point lies in the rectangle, its right and bottom edges included.
int PointInRectInclusive(const RECT& rc, POINT pt);

// GetDlgItemTextA of at most nMaxChars bytes (NUL included, at most 5120) into the string.
void GetDlgItemString(HWND hDlg, int nId, std::string& text, int nMaxChars);
// SetDlgItemTextA with the string's text.
void SetDlgItemString(HWND hDlg, int nId, const std::string& text);

// The bitmap preview control that every dialog holds (kind 4).
class cCtrlBmp : public cCtrl
{
public:
    cCtrlBmp();
    cBitmap& GetBitmap() { return m_bmImage; }

private:
    // The image that the derived dialogs draw into the control.
    cBitmap m_bmImage;
};
