#pragma once
// cPrjOptionWnd: the modeless property sheet "プロジェクトオプション" of command 40062, with the
// pages "全般" (cDlgPrjOptionGeneral, dialog 193) and "継承のデフォルト" (cDlgInheritDefault,
// dialog 146). Both pages bind their controls straight to the fields of g_PrjOption; they push the
// fields into the controls when they are created and store them only when the sheet applies, which
// also writes data\PrjOption.dat. Cancel therefore leaves every field as last applied; the default
// records that the data windows of "ブロック", "キャラ", "アイテム" wrote back stay as they are and
// reach the file with the next apply. When the sheet closes, the page "全般" calls the main window
// back (cMainWnd::OnPrjOptionApplied).
#include <windows.h>

#include "common/Dlg.h"
#include "common/PropSheet.h"
#include "common/CtrlEditStr.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/chara/DataWnd.h"
#include "editor/controls/CtrlCombo.h"

class cDlgManager;
class cWnd;
class cPrjOptionWnd;

// The behaviour both pages share: the sheet's notifications and PSM_CHANGED after every command.
class cPrjOptionPage : public cDlg
{
public:
    cPrjOptionPage(int nResId, cDlg* lpParent, cDlgManager* lpManager);

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Stores the controls into g_PrjOption (nothing before the page was shown).
    void Store();

protected:
    // A command after the control wrappers have seen it.
    virtual void OnPageCommand(WORD /*nId*/, WORD /*nCode*/) {}
    // The page's window goes.
    virtual void OnPageDestroyed() {}
    cPrjOptionWnd* Sheet() const;

    int m_bReady = 0;
};

// "全般": the default records' data windows (it owns their slots, mode 3), the game program of a
// test play and the policy for older stage files.
class cDlgPrjOptionGeneral : public cPrjOptionPage
{
public:
    cDlgPrjOptionGeneral(cDlg* lpParent, cDlgManager* lpManager);
    ~cDlgPrjOptionGeneral() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    // "参照": the open-file dialog on .\ for a program; a path that can be made relative to the
    // current folder goes into the path edit.
    void BrowseGame();
    // 1373: the path edit is enabled exactly while "自動で取得" is clear.
    void UpdateEnables();

    static inline cDlgPrjOptionGeneral* s_lpInstance = nullptr;

protected:
    void OnPageCommand(WORD nId, WORD nCode) override;
    void OnPageDestroyed() override;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    cDataOwnerSlots m_DataSlots;
    cCtrlCheck<int> m_AutoGame;
    cCtrlEditStr m_GamePath;
    cCtrlCombo<int> m_OldStages;
};

// "継承のデフォルト": the nine default inherit sources and the 183 flag boxes.
class cDlgInheritDefault : public cPrjOptionPage
{
public:
    cDlgInheritDefault(cDlg* lpParent, cDlgManager* lpManager);
    ~cDlgInheritDefault() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    // False when the id table did not match the flag vectors (the page then holds no boxes).
    bool Valid() const { return m_bValid; }

    static inline cDlgInheritDefault* s_lpInstance = nullptr;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    bool m_bValid = false;
    cCtrlVector<cCtrlCheck<unsigned char>> m_Boxes;
    cCtrlVector<cCtrlCombo<int>> m_Sources;
};

class cPrjOptionWnd : public cPropSheet
{
public:
    // Registers the sheet with the registry in the owner's slot *lpSlot, which the registry clears
    // when the closed sheet is deleted.
    cPrjOptionWnd(cWnd* lpOwner, cDlgManager* lpManager, cPropSheet** lpSlot);
    // Destroys a window still open (without calling the main window back) and deletes the pages.
    ~cPrjOptionWnd() override;

    // Makes the two pages and opens the sheet on "全般"; 1 when its window exists. A page that
    // cannot be allocated gives the out-of-memory report and 0.
    int CreatePages();
    // Stores both pages into g_PrjOption and writes data\PrjOption.dat. 1 when written; a failed
    // write shows an error box naming the file and gives 0 (the sheet stays open).
    int Apply();
    // The sheet's apply reaching a page: the first page with a window applies, so one OK or Apply
    // writes the file once; the other answers with that result.
    int OnPageApply(cPrjOptionPage* lpPage);
    // The page "全般" is going with the sheet: the main window is called back once.
    void OnGeneralDestroyed();

    cDlgPrjOptionGeneral* General() const { return m_lpGeneral; }
    cDlgInheritDefault* Inherit() const { return m_lpInherit; }

private:
    cDlg* m_lpOwnerDlg;
    cDlgManager* m_lpRegistry;
    cDlgPrjOptionGeneral* m_lpGeneral = nullptr;
    cDlgInheritDefault* m_lpInherit = nullptr;
    int m_nLastApply = 1;
    int m_bClosed = 0;
};
