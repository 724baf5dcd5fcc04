#pragma once
// cSystemSheet: the modeless property sheet "システムの設定" of command 40122 with nine pages
// (tabs "1" to "9") bound directly to g_SystemData. It keeps the record as it was at opening or
// at the last apply: an apply stores every shown page and writes data\System.dat once, Cancel
// and the close box give the record its kept state back. When the sheet closes, the music that a
// page previewed stops and the main window is called back (cMainWnd::OnSystemApplied).
#include <windows.h>

#include "common/PropSheet.h"
#include "editor/database/SystemRules.h"
#include "project/SystemData.h"

class cDlg;
class cDlgManager;
class cSysPage;
class cWnd;

class cSystemSheet : public cPropSheet
{
public:
    // Registers the sheet with the registry in the owner's slot *lpSlot, which the registry clears
    // when the closed sheet is deleted.
    cSystemSheet(cWnd* lpOwner, cDlgManager* lpManager, cPropSheet** lpSlot);
    // Destroys a window still open (as Cancel, without calling the main window back) and deletes
    // the pages.
    ~cSystemSheet() override;

    // Makes the nine pages and opens the sheet on tab "1"; 1 when its window exists. A page that
    // cannot be allocated gives the out-of-memory report and 0.
    int Create();
    // Stores every page that was shown, twice in tab order, then writes data\System.dat. 1 when
    // written; a failed write shows one error box naming the file and gives 0: the record keeps
    // the edits.
    int Apply();
    // The sheet's apply reaching a page: the first page in tab order with a window applies, so
    // one OK or Apply writes the file once; the others answer with that result.
    int OnPageApply(cSysPage* lpPage);
    // Cancel or the close box: the record as it was at opening or at the last apply.
    void Restore();
    // A page that ends the sheet is going: the first one stops the music player and calls the
    // main window back.
    void OnPageDestroyed();

    cSysPage* Page(int nPage) const { return nPage >= 0 && nPage < kSysPageCount ? m_apPages[nPage] : nullptr; }
    const cSystemData& Kept() const { return m_Kept; }

private:
    cDlg* m_lpOwnerDlg;
    cDlgManager* m_lpRegistry;
    cSysPage* m_apPages[kSysPageCount] = {};
    cSystemData m_Kept;
    int m_nLastApply = 1;
    int m_bClosed = 0;
};
