/*
 * Connects the controls of the System settings dialogs to g_SystemData and keeps them consistent
 * while the sheet is open. The constructor takes the bindings and enable rules for its page
 * number, OnInitDialog attaches them to the live window and then sets m_bReady. From then on a
 * command passes through the wrappers, the page's own hook and the enable rules before the sheet
 * hears of the change. Notifications of the property sheet arrive in OnMessage, which leaves
 * applying, restoring and the end of the dialog to cSystemSheet. The derived pages add only the
 * font preview, the sound and music buttons and the kinds of the System.ini keys.
 */
#include "editor/database/SystemPages.h"

#include <prsht.h>

#include <cstdio>
#include <string>

#include "common/BgmPlayer.h"
#include "common/FileDialog.h"
#include "common/MciSound.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/controls/CtrlRegistry.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/settings/StageSettingSheet.h"
#include "editor/controls/ComboLines.h"
#include "editor/controls/DbCombos.h"
#include "editor/database/SystemSheet.h"
#include "project/DbMedia.h"
#include "project/Globals.h"
#include "project/SystemData.h"
#include "resources/EditorResource.h"

namespace {
const char kLoadFailedText[] = "読み込み失敗！";

// A null lParam gives 0, which matches none of the PSN codes compared in OnMessage.
UINT NotifyCode(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const NMHDR*>(lParam)->code : 0;
}

// The wrapper of a control id in a vector, or null (not a fault: the rules name controls of
// every kind).
template <class W>
W* FindOwn(cCtrlVector<W>& ctrls, WORD nId)
{
    for (W& w : ctrls) {
        if (w.GetId() == nId)
            return &w;
    }
    return nullptr;
}

bool IsCheckBox(HWND hCtrl)
{
    // A longer class name is cut to 15 characters and still cannot equal "Button"; if the call
    // fails, the empty string counts as no button.
    char cls[16] = "";
    GetClassNameA(hCtrl, cls, sizeof cls);
    return lstrcmpiA(cls, "Button") == 0;
}
} // namespace

cSysPage::cSysPage(int nPage, cDlg* lpParent, cDlgManager* lpManager)
    : cDlg(SysPageDialog(nPage), lpParent, kWndPage, lpManager), m_nPage(nPage)
{
    SetLayout(0, 0, 100, 100, 640, 480, 0, 0, 0, 0, 0, 0);
    SysPageBinds b = SysPageBindsFor(nPage, g_SystemData);
    BindSpinEdits(m_Ints, b.ints);
    BindSpinEdits(m_Bytes, b.bytes);
    BindChecks(m_Checks, b.checks);
    BindChecks(m_ByteChecks, b.byteChecks);
    m_Texts.Resize(static_cast<int>(b.texts.size()));
    for (int i = 0; i < m_Texts.Size(); ++i)
        m_Texts.At(i).Bind(SysTextBind(b.texts[static_cast<std::size_t>(i)]));
    // Combo rows are only kept here: a row may need m_vMusicNames, which BeforeAttach fills once
    // the dialog opens.
    m_ComboRows = b.combos;
    m_Rules = SysEnableRulesFor(nPage);
}

void cSysPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnInitDialog(wParam, lParam);
    BeforeAttach();
    m_Combos.Resize(static_cast<int>(m_ComboRows.size()));
    for (int i = 0; i < m_Combos.Size(); ++i) {
        const SysComboRow& row = m_ComboRows[static_cast<std::size_t>(i)];
        if (row.lpNames)
            BindCombo(m_Combos.At(i), row.nId, row.lpValue, row.lpNames, 0);
        else
            BindCombo(m_Combos.At(i), row.nId, row.lpValue, &m_vMusicNames, 0);
    }
    AttachCtrls(m_Ints);
    AttachCtrls(m_Bytes);
    AttachCtrls(m_Checks);
    AttachCtrls(m_ByteChecks);
    AttachCtrls(m_Texts);
    AttachCtrls(m_Combos);
    UpdateCtrls();
    UpdateEnables();
    // Filling the controls can itself send commands such as EN_CHANGE. While m_bReady is 0,
    // OnCommand stops after the base class, so merely opening a page does not mark the sheet as
    // changed.
    m_bReady = 1;
}

void cSysPage::Store()
{
    if (m_hWnd)
        StoreCtrls();
}

void cSysPage::UpdateEnables()
{
    if (!m_hWnd)
        return;
    const HWND hDlg = m_hWnd;
    // Reduces a control to one number for the rules: 1 or 0 for a check box, the selected index
    // for a list. A list therefore counts as off at entry 0 and as on at entry 1. A control the
    // dialog does not have counts as off.
    auto state = [hDlg](WORD nId) -> int {
        HWND hCtrl = GetDlgItem(hDlg, nId);
        if (!hCtrl)
            return 0;
        if (IsCheckBox(hCtrl))
            return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED ? 1 : 0;
        return static_cast<int>(SendMessageA(hCtrl, CB_GETCURSEL, 0, 0));
    };
    for (const SysEnableRule& rule : m_Rules) {
        const bool bEnable = SysRuleEnabled(rule, state);
        // A number edit is switched through its wrapper, whose binding also names a spin; other
        // targets are switched by window handle.
        if (cCtrlEditVal<int>* lpEdit = FindOwn(m_Ints, rule.nTarget))
            lpEdit->Enable(bEnable ? 1 : 0);
        else if (cCtrlEditVal<unsigned char>* lpByte = FindOwn(m_Bytes, rule.nTarget))
            lpByte->Enable(bEnable ? 1 : 0);
        else if (HWND hCtrl = GetDlgItem(hDlg, rule.nTarget))
            EnableWindow(hCtrl, bEnable ? TRUE : FALSE);
        // Rules run in order and read the live controls, so a later rule would see this box
        // already cleared. CheckDlgButton sends no BN_CLICKED, so clearing does not lead back into
        // OnCommand.
        if (!bEnable && rule.bClear)
            CheckDlgButton(hDlg, rule.nTarget, BST_UNCHECKED);
    }
}

void cSysPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cDlg::OnCommand(wParam, lParam);
    if (!m_bReady)
        return;
    OnPageCommand(LOWORD(wParam), HIWORD(wParam));
    if (CtrlFromCommand(wParam) != 0)
        UpdateEnables();
    NotifySheetChanged(m_hWnd);
}

INT_PTR cSysPage::OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // The default handling runs first and its result stands unless a case below replaces it. For a
    // dialog procedure TRUE only says that the message was handled; the answer itself has to go
    // into DWLP_MSGRESULT.
    INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
    cSystemSheet* lpSheet = dynamic_cast<cSystemSheet*>(GetSheet());
    switch (uMsg) {
    case WM_NOTIFY: {
        const UINT nCode = NotifyCode(lParam);
        if (nCode == static_cast<UINT>(PSN_SETACTIVE)) {
            UpdateEnables();
        } else if (nCode == static_cast<UINT>(PSN_APPLY)) {
            LONG_PTR nAnswer = PSNRET_NOERROR;
            // Only the pages named by SysPageEndsSheet ask the sheet to apply; the others accept
            // at once. A refusal keeps the sheet open.
            if (SysPageEndsSheet(m_nPage) && lpSheet && !lpSheet->OnPageApply(this))
                nAnswer = PSNRET_INVALID_NOCHANGEPAGE;
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, nAnswer);
            result = TRUE;
        } else if (nCode == static_cast<UINT>(PSN_RESET)) {
            // Not limited to the pages that end the sheet: one Cancel can reach several pages, and
            // each calls Restore.
            if (lpSheet)
                lpSheet->Restore();
        } else if (AnswerSheetNotify(hWnd, lParam)) {
            result = TRUE;
        }
        break;
    }
    case WM_DRAWITEM:
        if (OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, TRUE);
            result = TRUE;
        }
        break;
    case WM_DESTROY:
        if (SysPageEndsSheet(m_nPage) && lpSheet)
            lpSheet->OnPageDestroyed();
        break;
    case WM_CLOSE:
        EndDlg(0);
        break;
    default:
        break;
    }
    return result;
}

// ---- "1" ----

void cDlgSysGeneral::OnPageCommand(WORD nId, WORD nCode)
{
    if (nId == IDC_SYS1_FONT && nCode == CBN_SELCHANGE) {
        if (HWND hPreview = GetDlgItem(m_hWnd, IDC_SYS1_PREVIEW))
            InvalidateRect(hPreview, nullptr, TRUE);
    }
}

bool cDlgSysGeneral::OnDrawItem(const DRAWITEMSTRUCT* lpDraw)
{
    if (!lpDraw || lpDraw->CtlID != IDC_SYS1_PREVIEW)
        return false;
    // Reads the list and not the record, so the preview shows a choice that is not stored yet.
    // Without a selection the list answers -1 and SysPreviewFont takes the default font.
    const int nFont = static_cast<int>(SendDlgItemMessageA(m_hWnd, IDC_SYS1_FONT, CB_GETCURSEL, 0, 0));
    const LOGFONTA lf = SysPreviewFont(nFont);
    RECT rc = lpDraw->rcItem;
    FillRect(lpDraw->hDC, &rc, GetSysColorBrush(COLOR_WINDOW));
    HFONT hFont = CreateFontIndirectA(&lf);
    m_hLastFont = hFont;
    HGDIOBJ hOld = hFont ? SelectObject(lpDraw->hDC, hFont) : nullptr;
    const int nMode = SetBkMode(lpDraw->hDC, TRANSPARENT);
    const COLORREF crOld = SetTextColor(lpDraw->hDC, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextA(lpDraw->hDC, kSysPreviewText, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(lpDraw->hDC, crOld);
    SetBkMode(lpDraw->hDC, nMode);
    // The font is made for this paint only.
    if (hOld)
        SelectObject(lpDraw->hDC, hOld);
    // A font must not be deleted while it is selected into a device context, hence the old one
    // goes back first.
    if (hFont)
        DeleteObject(hFont);
    return true;
}

// ---- "3" ----

void cDlgSysStock::BeforeAttach()
{
    FillBgmCombo(m_vMusicNames, g_Database.m_Bgms, "なし", 0, 3, 0);
}

void cDlgSysStock::OnPageCommand(WORD nId, WORD nCode)
{
    if (nCode != BN_CLICKED)
        return;
    bool bPlay = false;
    // bPlay is written only when the id belongs to a sound, the one case in which it is read.
    const int nSound = SysSoundOfButton(nId, &bPlay);
    if (nSound >= 0) {
        if (bPlay)
            PlaySound(nSound);
        else
            BrowseSound(nSound);
        return;
    }
    const int nMusic = SysMusicOfButton(nId);
    if (nMusic >= 0)
        PlayMusic(nMusic);
}

void cDlgSysStock::BrowseSound(int nSound)
{
    cCtrlEditStr* lpEdit = FindCtrlById(m_Texts, SysSoundEdit(nSound));
    if (!lpEdit)
        return;
    char path[MAX_PATH] = "";
    const std::string filter = FileDialogFilter("WaveFile ( *.wav )", "*.wav");
    if (!OpenFileDialog(m_hWnd, path, MAX_PATH, "wave\\", "効果音の選択", filter.c_str(), "wav", 0, nullptr))
        return;
    std::string chosen = path;
    // A file that cannot be reached by a relative path (another drive) is not taken.
    if (!MakeRelativePathInPlace(chosen))
        return;
    lpEdit->SetText(chosen);
}

void cDlgSysStock::PlaySound(int nSound)
{
    cCtrlEditStr* lpEdit = FindCtrlById(m_Texts, SysSoundEdit(nSound));
    if (!lpEdit)
        return;
    std::string text;
    lpEdit->GetText(text);
    if (text.empty())
        return;
    // The player may change the extension in place.
    char path[MAX_PATH + 8] = "";
    // Takes up to 267 bytes (260 + 8 less the NUL) and cuts a longer text.
    std::snprintf(path, sizeof path, "%s", text.c_str());
    if (!g_MciSound.PlayFile(m_hWnd, 0, path, 0))
        ShowError("%s", kLoadFailedText);
}

void cDlgSysStock::PlayMusic(int nMusic)
{
    cCtrlCombo<int>* lpCombo = FindCtrlById(m_Combos, SysMusicCombo(nMusic));
    if (!lpCombo)
        return;
    // Entry 0 means no music, and a value outside the table also becomes 0, so At below gets an
    // index in range.
    const int nEntry = SysMusicToPlay(lpCombo->GetCurData(), g_Database.m_Bgms.Size());
    if (nEntry == 0)
        return;
    PreviewMusic(g_Database.m_Bgms.At(nEntry), g_BgmPlayer);
}

// ---- "6" ----

void cDlgSysIni::Store()
{
    // The base Store is not called, so its window test is repeated; a page that was never opened
    // leaves the key kinds alone too.
    if (!m_hWnd)
        return;
    StoreCtrls();
    FixSysIniKinds(g_SystemData);
}
