/*
 * Fills an edit control from a bound string, reads it back on request and holds its text to
 * limits. Program changes and typing both end in ApplyRules, which hands the control's text, the
 * last accepted text and the limits to ApplyEditRules and writes a differing result back. That
 * result then becomes the accepted text the next change is compared with.
 */
#include "common/CtrlEditStr.h"

#include "common/Dlg.h"

int EditReadLimit(int nLimit, bool bDbcs)
{
    // The one less leaves room for a single NUL byte: a limit of 10 gives 19, nine two-byte
    // characters and the NUL.
    int n = bDbcs ? nLimit * 2 - 1 : nLimit;
    if (n > static_cast<int>(kFormatBufferSize))
        n = static_cast<int>(kFormatBufferSize);
    return n < 1 ? 1 : n;
}

cCtrlEditStr::cCtrlEditStr()
    : cCtrlEdit(kCtrlEditStr)
{
}

EditLimits cCtrlEditStr::GetLimits() const
{
    const bool bOneLine = m_hWnd && (GetWindowLongPtrA(m_hWnd, GWL_STYLE) & ES_MULTILINE) == 0;
    return {m_nPerLine, m_nLines, m_bDbcs != 0, bOneLine};
}

void cCtrlEditStr::Attach(cDlg* lpDlg, const EditStrBind& bind)
{
    Init(lpDlg, bind.nId);
    m_nEditSubKind = kEditSubStr;
    m_lpTarget = bind.lpTarget;
    // The limits must stand before SetText below, whose rule run reads them; zero or a negative
    // value picks the default.
    m_nLimit = bind.nLimit > 0 ? bind.nLimit : kEditDefaultLimit;
    m_nPerLine = bind.nPerLine > 0 ? bind.nPerLine : kEditDefaultPerLine;
    m_nLines = bind.nLines > 0 ? bind.nLines : kEditDefaultLines;
    m_bDbcs = bind.bDbcs;
    std::string text = m_lpTarget ? *m_lpTarget : std::string();
    SetText(text);
}

void cCtrlEditStr::SetText(const std::string& text)
{
    // The text may be the bound text itself: copy it before anything changes either.
    const std::string copy = text;
    m_bBusy = 1;
    SetDlgItemString(m_hDlg, m_nId, copy);
    // Cleared before ApplyRules, which returns at once while the flag is set.
    m_bBusy = 0;
    m_Prev = copy;
    if (m_lpTarget)
        *m_lpTarget = copy;
    ApplyRules(true);
}

void cCtrlEditStr::GetText(std::string& text) const
{
    GetDlgItemString(m_hDlg, m_nId, text, EditReadLimit(m_nLimit, m_bDbcs != 0));
}

void cCtrlEditStr::UpdateCtrl()
{
    if (m_lpTarget)
        SetText(*m_lpTarget);
}

void cCtrlEditStr::StoreCtrl()
{
    if (!m_lpTarget || (m_lpDlg && m_lpDlg->IsUpdating()))
        return;
    GetText(*m_lpTarget);
}

void cCtrlEditStr::OnChange()
{
    ApplyRules(false);
}

void cCtrlEditStr::ApplyRules(bool bProgramSet)
{
    // Putting the result into the control raises EN_UPDATE again: one run at a time.
    if (m_bBusy || !m_hWnd)
        return;
    m_bBusy = 1;
    m_bProgramSet = bProgramSet ? 1 : 0;
    EditState now;
    GetDlgItemString(m_hDlg, m_nId, now.text, EditReadLimit(m_nLimit, m_bDbcs != 0));
    DWORD start = 0, end = 0;
    SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    now.nSelStart = static_cast<int>(start);
    now.nSelEnd = static_cast<int>(end);
    m_nSelStart = now.nSelStart;
    m_nSelEnd = now.nSelEnd;
    // The high bit tells that the key is down now; EN_UPDATE itself does not name the key that
    // caused it.
    bool backspace = (GetAsyncKeyState(VK_BACK) & 0x8000) != 0;
    EditState res = ApplyEditRules(now, m_Prev, GetLimits(), backspace, bProgramSet);
    if (res.text != now.text)
        SetDlgItemString(m_hDlg, m_nId, res.text);
    // Replacing the text resets the selection, so after a user's edit the caret goes where the
    // rules put it.
    if (!bProgramSet)
        SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(res.nSelStart), static_cast<LPARAM>(res.nSelEnd));
    m_Prev = res.text;
    m_bProgramSet = 0;
    m_bBusy = 0;
}
