#pragma once
// cCtrlEditStr: the string edit wrapper (kind 3). It binds an edit control to a standard string and
// keeps the typed text within its text, per-line and line limits (EditRules.h).
#include <windows.h>

#include <string>

#include "common/Ctrl.h"
#include "common/EditRules.h"

// Defaults of a bind that gives 0.
constexpr int kEditDefaultLimit = 4096;
constexpr int kEditDefaultPerLine = 1024;
constexpr int kEditDefaultLines = 32;

struct EditStrBind
{
    WORD nId;
    std::string* lpTarget;
    int nLimit;   // text limit in characters, terminating NUL included (0: 4096)
    int nPerLine; // 0: 1024
    int nLines;   // 0: 32
    int bDbcs;    // lengths in characters; the text limit then counts double in bytes
};

// Bytes that StoreCtrl reads for a text limit: the limit, or twice the limit less one in
// double-byte mode, never more than GetDlgItemString's buffer holds.
int EditReadLimit(int nLimit, bool bDbcs);

class cCtrlEditStr : public cCtrlEdit
{
public:
    cCtrlEditStr();

    // Binds to the dialog's edit control, puts the target's text in and applies the rules to it as
    // a program-set change.
    void Attach(cDlg* lpDlg, const EditStrBind& bind);
    // The binding record that cDlg::AttachCtrls attaches the wrapper with.
    void Bind(const EditStrBind& bind) { m_Bind = bind; }
    const EditStrBind& GetBind() const { return m_Bind; }
    void UpdateCtrl() override;
    // Reads the control into the target, unless the dialog is pushing values into its controls.
    void StoreCtrl() override;
    // EN_UPDATE: the change rules.
    void OnChange() override;
    // Puts a text into the control and into the bound text as the program's own change (the
    // control then shows it within the line limits).
    void SetText(const std::string& text);
    // The control's text, read within the bound text limit (EditReadLimit).
    void GetText(std::string& text) const;

    const std::string& GetPrevText() const { return m_Prev; }
    EditLimits GetLimits() const;

private:
    void ApplyRules(bool bProgramSet);

    EditStrBind m_Bind = {0, nullptr, 0, 0, 0, 0};
    std::string* m_lpTarget = nullptr;
    int m_nLimit = kEditDefaultLimit;
    int m_bDbcs = 0;
    int m_nPerLine = kEditDefaultPerLine;
    int m_nLines = kEditDefaultLines;
    int m_bProgramSet = 0;
    std::string m_Prev;
    int m_nSelStart = 0;
    int m_nSelEnd = 0;
};
