#pragma once
// cPropSheet: a modeless property sheet whose pages are ordinary dialogs. The owner fills the
// pages, registers the sheet with the cDlgManager together with the address of its own pointer to
// it, then calls Create. When the user closes the sheet (OK, Cancel, close box), the main loop's
// filter destroys the window and deletes the object, and the owner's pointer becomes null.
#include <windows.h>
#include <prsht.h>

#include <cstddef>
#include <vector>

#include "common/Vector.h"

class cDlg;
class cDlgManager;
class cWnd;

// The dialog-unit rates of the machine (1.0: no scaling), measured by the editor at start-up and
// applied to the page templates.
void SetDlgUnitRates(double dHorz, double dVert);
double GetDlgUnitRateHorz();
double GetDlgUnitRateVert();

// Scales the width and height of a dialog template copy of nSize bytes by the rates (truncated);
// a rate of 1.0 leaves its field as it is. 0 when the copy is too short to be a template.
int ScaleDlgTemplate(void* lpTemplate, std::size_t nSize);

class cPropSheet
{
public:
    cPropSheet(int bModeless, cWnd* lpOwner, cDlgManager* lpManager);
    virtual ~cPropSheet();
    cPropSheet(const cPropSheet&) = delete;
    cPropSheet& operator=(const cPropSheet&) = delete;

    // The pages in tab order, before Create.
    void AddPage(cDlg* lpPage);
    // Builds and shows the sheet (always modeless); 1 when its window exists.
    int Create();
    // Shows the page; a focus left on a control the sheet hid (or on nothing of the sheet) goes to
    // the shown page's first control that takes it.
    void SelectPage(int nIndex);
    // The index of the current page; -1 without a window.
    int CurPage() const;
    // Draw of the current page (every frame).
    void TickCurPage();
    void AddStyle(LONG_PTR bits);
    void RemoveStyle(LONG_PTR bits);
    // Destroys the window of a modeless sheet and clears the handle.
    void DestroySheetWindow();

    HWND GetHwnd() const { return m_hWnd; }
    const cVector<cDlg*>& GetPages() const { return m_Pages; }

private:
    static int CALLBACK SheetCallback(HWND hWnd, UINT uMsg, LPARAM lParam);
    void FreeTemplates();

    int m_bModeless;
    HWND m_hOwner = nullptr;
    cWnd* m_lpOwner;
    cDlgManager* m_lpManager;
    cVector<cDlg*> m_Pages;
    HPROPSHEETPAGE* m_lpPageHandles = nullptr;
    std::vector<void*> m_Templates;
    HWND m_hWnd = nullptr;
};
