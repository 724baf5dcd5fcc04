/*
 * Runs check boxes in a real dialog and follows their values both ways: from the bound field to
 * the box on UpdateCtrls, and back on StoreCtrls. A test binds its controls first; the script then
 * attaches them, pushes, acts as the user and ends the dialog. Box states are read inside the
 * script, because the windows are gone once DoModal returns, while the bound fields belong to the
 * test and can be compared afterwards.
 */
#include "common/controls/CtrlCheck.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "common/CtrlEditStr.h"
#include "common/controls/CtrlRadio.h"
#include "common/controls/CtrlVector.h"
#include "tests/common/controls/ui/ControlsTestIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using CheckDlg = cProbeDlg<31>;

class CheckWindow : public WindowTest
{
protected:
    cDlgManager m_Manager;
};

LRESULT Checked(cCtrl& c)
{
    return SendMessageA(c.GetHwnd(), BM_GETCHECK, 0, 0);
}

#pragma pack(push, 1)
// The flag lies between two guard bytes. A store as wide as an int would also overwrite after, and
// one that began too low would change before.
struct Flags
{
    std::uint8_t before;
    std::uint8_t flag;
    std::uint8_t after;
};
#pragma pack(pop)
} // namespace

TEST_F(CheckWindow, ByteFlagIsShownAndStoredWithoutTouchingItsNeighbours)
{
    CheckDlg dlg(IDD_CONTROLS_TEST, &m_Manager);
    Flags flags = {0xAA, 1, 0x55};
    int whole = 0;
    cCtrlVector<cCtrlCheck<unsigned char>> bytes(1);
    cCtrlVector<cCtrlCheck<int>> ints(1);
    bytes.At(0).Bind(IDC_CT_CHECK1, &flags.flag);
    ints.At(0).Bind(IDC_CT_CHECK2, &whole);
    // BM_GETCHECK does not answer -1, so a script that failed to run can't pass the comparisons
    // below.
    LRESULT shown = -1, intShown = -1;
    dlg.m_Script = [&](CheckDlg& d) {
        d.AttachCtrls(bytes);
        d.AttachCtrls(ints);
        d.UpdateCtrls();
        shown = Checked(bytes.At(0));
        intShown = Checked(ints.At(0));
        // The user clears the first box and ticks the second.
        SendMessageA(bytes.At(0).GetHwnd(), BM_CLICK, 0, 0);
        SendMessageA(ints.At(0).GetHwnd(), BM_CLICK, 0, 0);
        d.StoreCtrls();
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(shown, BST_CHECKED);
    EXPECT_EQ(intShown, BST_UNCHECKED);
    EXPECT_EQ(flags.before, 0xAA);
    // The box showed 1 and was clicked once, so the store must write 0 into this single byte.
    EXPECT_EQ(flags.flag, 0);
    EXPECT_EQ(flags.after, 0x55);
    EXPECT_EQ(whole, 1);
}

TEST_F(CheckWindow, SetCheckPassesTheLowByteOfTheEightBitForms)
{
    CheckDlg dlg(IDD_CONTROLS_TEST, &m_Manager);
    cCtrlVector<cCtrlCheck<char>> chars(1);
    cCtrlVector<cCtrlCheck<unsigned char>> bytes(1);
    char c = 0;
    unsigned char b = 0;
    chars.At(0).Bind(IDC_CT_CHECK1, &c);
    bytes.At(0).Bind(IDC_CT_CHECK2, &b);
    struct Row
    {
        // 0x100 is non-zero as an int, but its low byte is 0 and the box stays clear; 0x101 has
        // the low byte 1 and ticks it.
        int value;
        LRESULT shown;
    } rows[] = {{0x101, BST_CHECKED}, {0x100, BST_UNCHECKED}, {1, BST_CHECKED}, {0, BST_UNCHECKED}};
    dlg.m_Script = [&](CheckDlg& d) {
        d.AttachCtrls(chars);
        d.AttachCtrls(bytes);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.value);
            chars.At(0).SetCheck(r.value);
            bytes.At(0).SetCheck(r.value);
            EXPECT_EQ(Checked(chars.At(0)), r.shown);
            EXPECT_EQ(Checked(bytes.At(0)), r.shown);
        }
        // SetCheck leaves the bound values alone.
        EXPECT_EQ(c, 0);
        EXPECT_EQ(b, 0);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
}

// A dialog that stores its controls on every command, as data pages do: pushing the values makes
// the edit notify, and the boxes and buttons must not write their fields back meanwhile.
TEST_F(CheckWindow, PushingValuesNeverStoresBoxesOrButtons)
{
    CheckDlg dlg(IDD_CONTROLS_TEST, &m_Manager);
    std::string text = "abc";
    int flag = 1;
    std::int32_t choice = 0;
    cCtrlVector<cCtrlEditStr> edits(1);
    cCtrlVector<cCtrlCheck<int>> checks(1);
    cCtrlVector<cCtrlRadio> radios(2);
    edits.At(0).Bind({IDC_CT_EDIT, &text, 0, 0, 0, 0});
    checks.At(0).Bind(IDC_CT_CHECK1, &flag);
    // Both buttons share one field; the last argument is the value a button stands for, 1 for the
    // first and 0 for the second.
    radios.At(0).Bind(IDC_CT_RADIO1, &choice, 1);
    radios.At(1).Bind(IDC_CT_RADIO2, &choice, 0);
    int storesDuringUpdate = 0;
    dlg.m_OnCommand = [&](CheckDlg& d, WPARAM, LPARAM) {
        // Counts the commands that arrive in the middle of a push, the moment when a store could
        // read boxes not yet brought up to date.
        if (d.IsUpdating())
            ++storesDuringUpdate;
        d.StoreCtrls();
    };
    LRESULT radio1 = -1;
    dlg.m_Script = [&](CheckDlg& d) {
        d.AttachCtrls(edits);
        d.AttachCtrls(checks);
        d.AttachCtrls(radios);
        // The controls show the opposite of the fields before the push.
        SendMessageA(checks.At(0).GetHwnd(), BM_SETCHECK, BST_UNCHECKED, 0);
        // A store let through now would read 0 from the cleared box and 0 from the second button.
        // Finding 1 in both fields at the end shows that neither was written back.
        SendMessageA(radios.At(1).GetHwnd(), BM_SETCHECK, BST_CHECKED, 0);
        // The command handler has been live since the attach, so the fields are set afresh right
        // before the push, whatever an earlier store left in them.
        text = "changed";
        flag = 1;
        choice = 1;
        d.UpdateCtrls();
        radio1 = Checked(radios.At(0));
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    // Without at least one store during the push, the checks on the fields below would prove
    // nothing.
    EXPECT_GT(storesDuringUpdate, 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(choice, 1);
    EXPECT_EQ(radio1, BST_CHECKED);
    EXPECT_EQ(text, "changed");
}
