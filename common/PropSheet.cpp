#include "common/PropSheet.h"

#include <commctrl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/Dlg.h"
#include "common/DlgManager.h"
#include "common/MsgBox.h"
#include "common/WorkArea.h"

namespace {
double s_dRateX = 1.0;
double s_dRateY = 1.0;

// Offsets of the fields in the two forms of a dialog template.
constexpr std::size_t kPlainExStyle = 4;
constexpr std::size_t kPlainCx = 14;
constexpr std::size_t kPlainSize = 18;
constexpr std::size_t kExExStyle = 8;
constexpr std::size_t kExCx = 22;
constexpr std::size_t kExSize = 26;

bool IsExTemplate(const unsigned char* p, std::size_t nSize)
{
    return nSize >= 4 && p[0] == 1 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
}

void ScaleField(unsigned char* p, double dRate)
{
    if (dRate == 1.0)
        return;
    std::int16_t v;
    std::memcpy(&v, p, sizeof(v));
    double scaled = std::trunc(v * dRate);
    if (scaled > 32767.0)
        scaled = 32767.0;
    if (scaled < -32768.0)
        scaled = -32768.0;
    v = static_cast<std::int16_t>(scaled);
    std::memcpy(p, &v, sizeof(v));
}
} // namespace

void SetDlgUnitRates(double dHorz, double dVert)
{
    s_dRateX = dHorz;
    s_dRateY = dVert;
}

double GetDlgUnitRateHorz()
{
    return s_dRateX;
}

double GetDlgUnitRateVert()
{
    return s_dRateY;
}

int ScaleDlgTemplate(void* lpTemplate, std::size_t nSize)
{
    unsigned char* p = static_cast<unsigned char*>(lpTemplate);
    if (!p)
        return 0;
    std::size_t cx = kPlainCx;
    if (IsExTemplate(p, nSize)) {
        if (nSize < kExSize)
            return 0;
        cx = kExCx;
    } else if (nSize < kPlainSize) {
        return 0;
    }
    ScaleField(p + cx, s_dRateX);
    ScaleField(p + cx + 2, s_dRateY);
    return 1;
}

cPropSheet::cPropSheet(int bModeless, cWnd* lpOwner, cDlgManager* lpManager)
    : m_bModeless(bModeless), m_lpOwner(lpOwner), m_lpManager(lpManager)
{
}

cPropSheet::~cPropSheet()
{
    // A sheet deleted while its window is open takes the window with it: the pages use the
    // template copies freed below.
    if (m_hWnd && IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    delete[] m_lpPageHandles;
    m_lpPageHandles = nullptr;
    FreeTemplates();
    if (m_lpManager && !m_lpManager->RemoveSheet(this))
        ShowErrorText("ウインドウの破棄に失敗！");
    m_Pages.clear();
}

void cPropSheet::FreeTemplates()
{
    for (void* t : m_Templates)
        std::free(t);
    m_Templates.clear();
}

void cPropSheet::AddPage(cDlg* lpPage)
{
    if (lpPage)
        m_Pages.push_back(lpPage);
}

int CALLBACK cPropSheet::SheetCallback(HWND /*hWnd*/, UINT uMsg, LPARAM lParam)
{
    if (uMsg == PSCB_PRECREATE && lParam) {
        // No help button in the caption.
        unsigned char* p = reinterpret_cast<unsigned char*>(lParam);
        std::size_t off = IsExTemplate(p, kExSize) ? kExExStyle : kPlainExStyle;
        DWORD ex;
        std::memcpy(&ex, p + off, sizeof(ex));
        ex &= ~static_cast<DWORD>(WS_EX_CONTEXTHELP);
        std::memcpy(p + off, &ex, sizeof(ex));
    }
    return 0;
}

int cPropSheet::Create()
{
    if (m_hWnd)
        return 1;
    m_bModeless = 1;
    m_hOwner = m_lpOwner ? m_lpOwner->GetHwnd() : nullptr;
    for (cDlg* page : m_Pages) {
        page->SetModeless(1);
        page->SetSheet(this, m_hOwner);
    }

    delete[] m_lpPageHandles;
    m_lpPageHandles = new (std::nothrow) HPROPSHEETPAGE[m_Pages.empty() ? 1 : m_Pages.size()];
    if (!m_lpPageHandles) {
        ReportOutOfMemory();
        return 0;
    }
    FreeTemplates();

    HINSTANCE hInst = m_lpOwner ? m_lpOwner->GetInstance() : nullptr;
    if (!hInst)
        hInst = GetModuleHandleA(nullptr);
    UINT nPages = 0;
    for (cDlg* page : m_Pages) {
        HRSRC hRes = FindResourceA(hInst, MAKEINTRESOURCEA(page->GetResId()), reinterpret_cast<LPCSTR>(RT_DIALOG));
        HGLOBAL hData = hRes ? LoadResource(hInst, hRes) : nullptr;
        const void* lpData = hData ? LockResource(hData) : nullptr;
        DWORD nSize = hRes ? SizeofResource(hInst, hRes) : 0;
        if (!lpData || nSize == 0)
            continue;
        void* copy = std::malloc(nSize);
        if (!copy) {
            ReportOutOfMemory();
            return 0;
        }
        std::memcpy(copy, lpData, nSize);
        ScaleDlgTemplate(copy, nSize);
        m_Templates.push_back(copy);

        PROPSHEETPAGEA psp{};
        psp.dwSize = sizeof(psp);
        psp.dwFlags = PSP_DLGINDIRECT;
        psp.hInstance = hInst;
        psp.pResource = static_cast<LPCDLGTEMPLATE>(copy);
        psp.pfnDlgProc = page->GetDlgProc();
        // A page procedure shared by several pages finds its object in WM_INITDIALOG's copy.
        psp.lParam = reinterpret_cast<LPARAM>(page);
        HPROPSHEETPAGE h = CreatePropertySheetPageA(&psp);
        if (h)
            m_lpPageHandles[nPages++] = h;
    }

    PROPSHEETHEADERA psh{};
    psh.dwSize = sizeof(psh);
    psh.dwFlags = PSH_MODELESS | PSH_USECALLBACK;
    psh.hwndParent = m_hOwner;
    psh.hInstance = hInst;
    psh.nPages = nPages;
    psh.phpage = m_lpPageHandles;
    psh.pfnCallback = &cPropSheet::SheetCallback;
    INT_PTR result = nPages ? PropertySheetA(&psh) : 0;
    m_hWnd = result > 0 ? reinterpret_cast<HWND>(result) : nullptr;
    if (!m_hWnd) {
        ShowErrorText("ウインドウの生成に失敗！");
        if (m_hOwner)
            PostMessageA(m_hOwner, WM_CLOSE, 0, 0);
        return 0;
    }
    for (cDlg* page : m_Pages)
        page->SetSheetHwnd(m_hWnd);
    // The system opens a sheet at its owner's corner, whatever its size.
    KeepInWorkArea(m_hWnd);
    return 1;
}

void cPropSheet::SelectPage(int nIndex)
{
    if (!m_hWnd)
        return;
    SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    // The sheet leaves the focus where it was: on a control of the page it has just hidden, when
    // it opens on another page than its first. The keys and the next click then went to a control
    // no one sees; the page shown takes the focus instead, on its first control that takes it (the
    // tab control when it has none), as the dialog manager gives it.
    const HWND hFocus = GetFocus();
    if (hFocus && hFocus != m_hWnd && (!IsChild(m_hWnd, hFocus) || IsWindowVisible(hFocus)))
        return;
    const HWND hPage = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    HWND hFirst = hPage ? GetNextDlgTabItem(hPage, nullptr, FALSE) : nullptr;
    if (!hFirst || !IsChild(hPage, hFirst))
        hFirst = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    if (hFirst)
        SendMessageA(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFirst), TRUE);
}

int cPropSheet::CurPage() const
{
    if (!m_hWnd)
        return -1;
    HWND hTab = reinterpret_cast<HWND>(SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    return hTab ? static_cast<int>(SendMessageA(hTab, TCM_GETCURSEL, 0, 0)) : -1;
}

void cPropSheet::TickCurPage()
{
    int n = CurPage();
    if (n >= 0 && n < m_Pages.Size())
        m_Pages.At(n)->Draw();
}

void cPropSheet::AddStyle(LONG_PTR bits)
{
    if (m_hWnd)
        SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) | bits);
}

void cPropSheet::RemoveStyle(LONG_PTR bits)
{
    if (m_hWnd)
        SetWindowLongPtrA(m_hWnd, GWL_STYLE, GetWindowLongPtrA(m_hWnd, GWL_STYLE) & ~bits);
}

void cPropSheet::DestroySheetWindow()
{
    if (m_bModeless && m_hWnd) {
        DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}
