/*
 * Checks the text edit in a real dialog: wrapping, the refusal of extra characters, and how much
 * text a read or a store takes. Text gets in by three routes, which meet different rules: through
 * the wrapper, as keystrokes sent to the focused window, or straight into the control with
 * SetWindowTextA. Tests that type can't read the result in the script, so they start a timer there
 * and finish when it fires. The others read at once and end the dialog.
 */
#include "common/CtrlEditStr.h"

#include <gtest/gtest.h>

#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using EditDlg = cProbeDlg<13>;
class EditWindow : public WindowTest
{
protected:
    cDlgManager m_Manager;
};

// Letters are turned to upper case because the virtual key of a letter is its capital's code;
// without Shift they still arrive in lower case. Other characters pass as they are, which suits
// digits and the space.
void TypeText(const char* lpKeys)
{
    std::vector<INPUT> in;
    for (const char* p = lpKeys; *p; ++p) {
        INPUT k = {};
        k.type = INPUT_KEYBOARD;
        k.ki.wVk = static_cast<WORD>(*p >= 'a' && *p <= 'z' ? *p - 'a' + 'A' : *p);
        in.push_back(k);
        k.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(k);
    }
    // One call for the whole series keeps other input from slipping in between. The keys go to the
    // focused window of the foreground thread, so the caller sets both first.
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}
} // namespace

TEST_F(EditWindow, TypedTextWrapsAndProgramTextIsBound)
{
    EditDlg dlg(IDD_TEST_WIDE, &m_Manager);
    cCtrlEditStr memo, line;
    std::string memoText = "abcdefghijklmn";
    std::string lineText = "12345";
    std::string shown, typed, stored;
    dlg.m_Script = [&](EditDlg& d) {
        memo.Attach(&d, {IDC_TEST_MEMO, &memoText, 0, 10, 0, 0});
        line.Attach(&d, {IDC_TEST_EDIT, &lineText, 9, 8, 1, 1});
        d.AddCtrl(&memo);
        d.AddCtrl(&line);
        // The program's own text is wrapped at 10 characters.
        GetDlgItemString(d.GetHwnd(), IDC_TEST_MEMO, shown, 5120);

        HWND hMemo = memo.GetHwnd();
        SetForegroundWindow(d.GetHwnd());
        SetFocus(hMemo);
        SetDlgItemString(d.GetHwnd(), IDC_TEST_MEMO, "");
        TypeText("abcdefghijk");
        // The keys are just queued here and reach the edit after the script returns to the message
        // loop, so the reading is left to the timer.
        SetTimer(d.GetHwnd(), 1, 400, nullptr);
    };
    dlg.m_OnMessage = [&](EditDlg& d, UINT uMsg, WPARAM wParam, LPARAM) {
        if (uMsg != WM_TIMER || wParam != 1)
            return;
        // A timer repeats until it is killed.
        KillTimer(d.GetHwnd(), 1);
        GetDlgItemString(d.GetHwnd(), IDC_TEST_MEMO, typed, 5120);
        d.StoreCtrls();
        stored = memoText;
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    // 14 characters at 10 to a line give ten, a line break and the other four. The typed text
    // breaks the same way at its eleventh key, and the break is stored with it.
    EXPECT_EQ(shown, "abcdefghij\r\nklmn");
    EXPECT_EQ(typed, "abcdefghij\r\nk");
    EXPECT_EQ(stored, "abcdefghij\r\nk");
}

TEST_F(EditWindow, OneLineEditRefusesACharacterPastItsLineLimit)
{
    EditDlg dlg(IDD_TEST_WIDE, &m_Manager);
    cCtrlEditStr line;
    std::string text = "abcdefgh";
    std::string shown;
    dlg.m_Script = [&](EditDlg& d) {
        line.Attach(&d, {IDC_TEST_EDIT, &text, 9, 8, 1, 1});
        d.AddCtrl(&line);
        SetForegroundWindow(d.GetHwnd());
        SetFocus(line.GetHwnd());
        // The caret goes behind the eighth character, so the new key would be the ninth on the
        // line.
        SendMessageA(line.GetHwnd(), EM_SETSEL, 8, 8);
        TypeText("i");
        SetTimer(d.GetHwnd(), 1, 300, nullptr);
    };
    dlg.m_OnMessage = [&](EditDlg& d, UINT uMsg, WPARAM wParam, LPARAM) {
        if (uMsg != WM_TIMER || wParam != 1)
            return;
        KillTimer(d.GetHwnd(), 1);
        // The read has room for far more than nine characters, so an accepted "i" would be seen.
        GetDlgItemString(d.GetHwnd(), IDC_TEST_EDIT, shown, 5120);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(shown, "abcdefgh");
}

TEST_F(EditWindow, StoreNeverReadsPastItsBuffer)
{
    EditDlg dlg(IDD_TEST_WIDE, &m_Manager);
    cCtrlEditStr memo;
    std::string target;
    dlg.m_Script = [&](EditDlg& d) {
        memo.Attach(&d, {IDC_TEST_EDIT, &target, 0, 0, 0, 1});
        // Lifts the control's own text limit, leaving the store's buffer as the bound.
        SendMessageA(memo.GetHwnd(), EM_LIMITTEXT, 0, 0);
        // Straight into the control, past the wrapper.
        SetWindowTextA(memo.GetHwnd(), std::string(7000, 'z').c_str());
        memo.StoreCtrl();
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    // 7000 characters are cut to a buffer of 5120 bytes, one of which holds the closing zero.
    EXPECT_EQ(target.size(), 5119u);
}

TEST_F(EditWindow, SetTextBindsTheTextAndGetTextReadsWithinTheLimit)
{
    EditDlg dlg(IDD_TEST_WIDE, &m_Manager);
    cCtrlEditStr line;
    std::string bound = "old";
    std::string read, readDbcs;
    dlg.m_Script = [&](EditDlg& d) {
        line.Attach(&d, {IDC_TEST_EDIT, &bound, 5, 0, 0, 0});
        EXPECT_EQ(line.GetEditSubKind(), kEditSubStr);
        line.SetText("abcdefgh");
        // The limit of 5 does not shorten the bound string; it applies when GetText reads.
        EXPECT_EQ(bound, "abcdefgh");
        // A text limit of 5 reads 4 bytes; counted in characters it reads twice that less one.
        line.GetText(read);
        line.Attach(&d, {IDC_TEST_EDIT, &bound, 5, 0, 0, 1});
        line.SetText("abcdefghijk");
        line.GetText(readDbcs);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(read, "abcd");
    // A limit of 5 leaves room for four characters of up to two bytes, so 8 of the 11 letters are
    // read.
    EXPECT_EQ(readDbcs, "abcdefgh");
}

// The system cuts a text longer than the buffer byte by byte; a double-byte character across the
// field's limit is then left out whole, never stored as its first byte alone.
TEST_F(EditWindow, ADoubleByteCharacterAcrossTheLimitIsLeftOutWhole)
{
    const struct
    {
        const char* label;
        int nLimit;
        int bDbcs;
        std::string text;
        std::string expected;
    } kRows[] = {
        {"a limit of 5 bytes", 5, 0, "abcあ", "abc"},
        {"a limit of 5 characters", 5, 1, "abcdefgあ", "abcdefg"},
        {"the stage name (60 bytes)", 31, 1, std::string(59, 'n') + "あ", std::string(59, 'n')},
        {"a pair that fits", 5, 0, "abあ", "abあ"},
    };
    EditDlg dlg(IDD_TEST_WIDE, &m_Manager);
    cCtrlEditStr line;
    std::string bound, read, whole;
    dlg.m_Script = [&](EditDlg& d) {
        for (const auto& row : kRows) {
            SCOPED_TRACE(row.label);
            line.Attach(&d, {IDC_TEST_EDIT, &bound, row.nLimit, 0, 0, row.bDbcs});
            // Straight into the control, as a paste past the rules.
            SetWindowTextA(line.GetHwnd(), row.text.c_str());
            line.GetText(read);
            EXPECT_EQ(read, row.expected);
            line.StoreCtrl();
            EXPECT_EQ(bound, row.expected);
        }
        // The reader of every other control, at its 1024 bytes.
        SetWindowTextA(line.GetHwnd(), (std::string(1022, 'x') + "あ").c_str());
        // The qualified call picks the base class reader instead of the edit's own. It takes 1023
        // bytes, 1022 letters and half a kana, and the half is dropped.
        line.cCtrl::GetText(whole);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(whole, std::string(1022, 'x'));
}
