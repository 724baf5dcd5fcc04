#pragma once
// cStageSettingSheet: the modeless property sheet "ステージの設定" of command 40013 with three
// pages: the basic page (dialog 144), "高度な設定" (241) and "高度な設定2" (242). The pages show the
// values of g_Stage (and EditConfig's resize directions) when they are created and store them
// only when the sheet applies (OK or Apply); Cancel stores nothing. When the sheet closes, the
// basic page calls the main window back (cMainWnd::OnStageSettingsApplied).
#include <windows.h>

#include "common/PropSheet.h"

class cDlg;
class cDlgManager;
class cWnd;
class cStageBasicPage;
class cStageAdvancedPage;
class cStageAdvancedPage2;

class cStageSettingSheet : public cPropSheet
{
public:
    // Registers the sheet with the registry in the owner's slot *lpSlot, which the registry
    // clears when the closed sheet is deleted.
    cStageSettingSheet(cWnd* lpOwner, cDlgManager* lpManager, cPropSheet** lpSlot);
    // Destroys the sheet's window (without calling the main window back) and deletes the pages.
    ~cStageSettingSheet() override;

    // Makes the three pages and opens the sheet; 1 when its window exists. A page that cannot be
    // allocated gives the out-of-memory report and 0.
    int Create();
    // The apply of OK and Apply: the basic page with the resize, then the two advanced pages,
    // then the three once more (the second pass stores the controls again without resizing).
    void ApplyPages();

    cStageBasicPage* Basic() const { return m_lpBasic; }
    cStageAdvancedPage* Advanced() const { return m_lpAdvanced; }
    cStageAdvancedPage2* Advanced2() const { return m_lpAdvanced2; }

private:
    cDlg* m_lpOwnerDlg;
    cDlgManager* m_lpRegistry;
    cStageBasicPage* m_lpBasic = nullptr;
    cStageAdvancedPage* m_lpAdvanced = nullptr;
    cStageAdvancedPage2* m_lpAdvanced2 = nullptr;
};

// The answer of a settings page to the sheet's notifications in lParam of WM_NOTIFY: the page may
// always be left (PSN_KILLACTIVE) and its apply never fails (PSN_APPLY). True when the message
// was one of them; the dialog procedure then returns TRUE.
bool AnswerSheetNotify(HWND hPage, LPARAM lParam);
// Tells the page's sheet that the page changed (PSM_CHANGED): the sheet enables its apply button.
void NotifySheetChanged(HWND hPage);
