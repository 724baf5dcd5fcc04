#pragma once
// The dialog-unit scale of the machine. Property-sheet pages are laid out in dialog units, which
// differ between systems and fonts; the editor measures how large a sheet holding the reference
// page 285 comes out and scales every page template by the ratio to the reference size (393 x 235
// client pixels). The result is kept in e_data\SheetSize.dat with the system version and the
// icon-title font it was measured under, and measured again only when those change.
#include <windows.h>

#include <string>

#include "common/Dlg.h"
#include "common/PropSheet.h"

// The client size of the sheet on the reference system, pixels.
constexpr int kSheetRefWidth = 393;
constexpr int kSheetRefHeight = 235;

// The rates that bring a sheet of client size w x h to the reference size; a size of 0 or below
// leaves its rate at 1.0.
void SheetRateFromClient(int nWidth, int nHeight, double* lpRateX, double* lpRateY);

// The reference page: an ordinary page with a 200 x 20 bitmap preview (control 1006).
class cSheetRatePage : public cDlg
{
public:
    cSheetRatePage(int nResId, cDlg* lpParent, cDlgManager* lpManager);
    ~cSheetRatePage() override;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    static cSheetRatePage* s_lpLive;
    int m_bInitDone = 0;
};

// The measuring sheet: one reference page, which it owns.
class cSheetRateSheet : public cPropSheet
{
public:
    cSheetRateSheet(int bModeless, cWnd* lpOwner, cDlgManager* lpManager);
    ~cSheetRateSheet() override;

    // Opens the sheet with the reference page (at rates 1.0, so the page is not scaled) and sets
    // the dialog-unit rates from its client size. 0 when the page could not be made.
    int Measure();

private:
    cSheetRatePage* m_lpPage = nullptr;
};

// The facts a stored measurement is checked against.
struct SheetSystemFacts
{
    int nOsMajor;
    int nOsMinor;
    std::string fontFace; // the icon-title font
    int nFontWidth;
    int nFontHeight;
};
SheetSystemFacts CurrentSheetSystemFacts();

// The start-up check: takes the rates stored in e_data\SheetSize.dat when they were measured under
// the current system facts (the report log gets "Sheet Rate : OK"), otherwise measures them with a
// sheet owned by lpOwner (kept in *lpSlot, registered with the registry; a previous one is deleted;
// the sheet is asked to close and goes with the main loop's next message) and stores the new
// measurement. 1 when the stored rates were taken, 0 when they were measured.
int CheckSheetRate(cWnd* lpOwner, cPropSheet** lpSlot, cDlgManager* lpManager);
