#pragma once
// The nine pages of the System settings sheet. Each binds its controls directly to g_SystemData
// (SysPageBindsFor) and applies its enable rules (SysEnableRulesFor) after binding, on becoming
// the current page and after every command that changes a control. Storing happens only when the
// sheet applies (cSystemSheet::Apply). One live instance per page class.
#include <windows.h>

#include <string>
#include <vector>

#include "common/CtrlEditStr.h"
#include "common/Dlg.h"
#include "common/controls/CtrlCheck.h"
#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCombo.h"
#include "editor/controls/CtrlEditVal.h"
#include "editor/database/SystemRules.h"

class cDlgManager;

class cSysPage : public cDlg
{
public:
    cSysPage(int nPage, cDlg* lpParent, cDlgManager* lpManager);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Stores every control into the record (nothing before the page was shown).
    virtual void Store();
    // Enables and disables the controls by the page's rules; a check box a rule disables with
    // clearing is cleared.
    void UpdateEnables();

    int Page() const { return m_nPage; }

protected:
    // Before the controls are attached: lists the page fills itself.
    virtual void BeforeAttach() {}
    // A command after the wrappers have seen it.
    virtual void OnPageCommand(WORD /*nId*/, WORD /*nCode*/) {}
    // WM_DRAWITEM; true when drawn.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT* /*lpDraw*/) { return false; }

    int m_nPage;
    int m_bReady = 0;
    std::vector<SysComboRow> m_ComboRows;
    std::vector<SysEnableRule> m_Rules;
    cCtrlVector<cCtrlEditVal<int>> m_Ints;
    cCtrlVector<cCtrlEditVal<unsigned char>> m_Bytes;
    cCtrlVector<cCtrlCheck<int>> m_Checks;
    cCtrlVector<cCtrlCheck<unsigned char>> m_ByteChecks;
    cCtrlVector<cCtrlEditStr> m_Texts;
    cCtrlVector<cCtrlCombo<int>> m_Combos;
    // The music names of the lists without a name table.
    std::vector<std::string> m_vMusicNames;
};

// The page classes: each reaches its window procedure through its one live instance.
template <class T, int nPage>
class cSysPageOf : public cSysPage
{
public:
    cSysPageOf(cDlg* lpParent, cDlgManager* lpManager)
        : cSysPage(nPage, lpParent, lpManager)
    {
        s_lpInstance = static_cast<T*>(this);
        SetDlgProc(&cSysPageOf::DlgProc);
    }
    ~cSysPageOf() override
    {
        if (s_lpInstance == static_cast<T*>(this))
            s_lpInstance = nullptr;
    }

    static inline T* s_lpInstance = nullptr;

private:
    static INT_PTR CALLBACK DlgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return s_lpInstance ? s_lpInstance->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
    }
};

// "1": title, font (with its preview), pause, symbols, extra lives, effects, drawing type.
class cDlgSysGeneral : public cSysPageOf<cDlgSysGeneral, kSysPageGeneral>
{
public:
    using cSysPageOf::cSysPageOf;

    // The font the preview's last paint made (deleted at the end of that paint).
    HFONT LastPreviewFont() const { return m_hLastFont; }

protected:
    void OnPageCommand(WORD nId, WORD nCode) override;
    bool OnDrawItem(const DRAWITEMSTRUCT* lpDraw) override;

private:
    HFONT m_hLastFont = nullptr;
};

// "2": the story, challenge and free modes and the test play of one stage.
class cDlgSysStory : public cSysPageOf<cDlgSysStory, kSysPageStory>
{
public:
    using cSysPageOf::cSysPageOf;
};

// "3": stock targets, system sounds, system music and the bitmap format.
class cDlgSysStock : public cSysPageOf<cDlgSysStock, kSysPageStock>
{
public:
    using cSysPageOf::cSysPageOf;

    // "参照" of a sound: the open-file dialog on wave\; a file inside the current folder goes
    // into the sound's edit as a relative path.
    void BrowseSound(int nSound);
    // "再生" of a sound: the path shown in its edit through the editor's sound player.
    void PlaySound(int nSound);
    // "再生" of a music piece: the chosen entry of the music table on the music player, looped.
    void PlayMusic(int nMusic);

protected:
    void BeforeAttach() override;
    void OnPageCommand(WORD nId, WORD nCode) override;
};

// "4": the status window, the bar colour threshold, the menus and the ranking registration kinds.
class cDlgSysStatusWnd : public cSysPageOf<cDlgSysStatusWnd, kSysPageStatus>
{
public:
    using cSysPageOf::cSysPageOf;
};

// "5": the game's terms.
class cDlgSysTerms : public cSysPageOf<cDlgSysTerms, kSysPageTerms>
{
public:
    using cSysPageOf::cSysPageOf;
};

// "6": the System.ini identifiers and defaults, the real colour depths and the opening flag.
class cDlgSysIni : public cSysPageOf<cDlgSysIni, kSysPageIni>
{
public:
    using cSysPageOf::cSysPageOf;

    // Stores the controls, then gives each key the kind of its row.
    void Store() override;
};

// "7", "8", "9": the compatibility switches.
class cDlgSysCompat1 : public cSysPageOf<cDlgSysCompat1, kSysPageCompat1>
{
public:
    using cSysPageOf::cSysPageOf;
};

class cDlgSysCompat2 : public cSysPageOf<cDlgSysCompat2, kSysPageCompat2>
{
public:
    using cSysPageOf::cSysPageOf;
};

class cDlgSysCompat3 : public cSysPageOf<cDlgSysCompat3, kSysPageCompat3>
{
public:
    using cSysPageOf::cSysPageOf;
};
