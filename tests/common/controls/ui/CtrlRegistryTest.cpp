/*
 * Attaches vectors of controls and a spin to a real dialog and checks what the wrappers and the
 * windows then report. Attaching a vector enters its elements' addresses in the dialog's list,
 * which fixes the vector's size from then on; the by-id calls search the vector and act on the
 * window behind the element. Results are gathered in the script while the windows exist and mostly
 * compared after DoModal.
 */
#include "common/controls/CtrlRegistry.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlSpin.h"
#include "common/controls/CtrlStatic.h"
#include "tests/common/controls/ui/ControlsTestIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using RegistryDlg = cProbeDlg<33>;

class RegistryWindow : public WindowTest
{
protected:
    cDlgManager m_Manager;
};
} // namespace

TEST_F(RegistryWindow, VectorsEnterTheControlListInAttachOrderAndAreReachedById)
{
    RegistryDlg dlg(IDD_CONTROLS_TEST, &m_Manager);
    cCtrlVector<cCtrlStatic> statics(1);
    cCtrlVector<cCtrlButton> buttons(2);
    statics.At(0).SetId(IDC_CT_STATIC);
    buttons.At(0).SetId(IDC_CT_BUTTON);
    buttons.At(1).SetId(IDC_CT_CHECK1);
    std::vector<cCtrl*> list;
    std::string label;
    // The starting values are the opposite of the expected ones, so a step that didn't run shows
    // up as a failure.
    BOOL enabled = TRUE, visible = TRUE, enabledAgain = FALSE;
    dlg.m_Script = [&](RegistryDlg& d) {
        d.AttachCtrls(statics);
        d.AttachCtrls(buttons);
        // Copied while the dialog is running, to compare order and addresses later.
        list.assign(d.GetCtrls().begin(), d.GetCtrls().end());
        FindCtrlById(statics, IDC_CT_STATIC)->SetTextF("No.%d", 12);
        GetDlgItemString(d.GetHwnd(), IDC_CT_STATIC, label, 100);
        EnableCtrlById(buttons, IDC_CT_BUTTON, 0);
        // Asks the window itself through its dialog id, so the wrapper's own idea of its state
        // plays no part.
        enabled = IsWindowEnabled(GetDlgItem(d.GetHwnd(), IDC_CT_BUTTON));
        ShowCtrlById(buttons, IDC_CT_CHECK1, 0);
        visible = IsWindowVisible(GetDlgItem(d.GetHwnd(), IDC_CT_CHECK1));
        EnableCtrlById(buttons, IDC_CT_BUTTON, 1);
        enabledAgain = IsWindowEnabled(GetDlgItem(d.GetHwnd(), IDC_CT_BUTTON));
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    std::vector<cCtrl*> expected = {&statics.At(0), &buttons.At(0), &buttons.At(1)};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(statics.At(0).GetKind(), kCtrlStatic);
    EXPECT_EQ(buttons.At(0).GetKind(), kCtrlButton);
    EXPECT_EQ(label, "No.12");
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(enabledAgain);
    // The dialog's list held the elements' addresses: the vectors stay as they are.
    EXPECT_EQ(buttons.Resize(5), 0);
    EXPECT_EQ(buttons.Size(), 2);
}

TEST_F(RegistryWindow, SpinTakesItsRangeAsSignExtended32BitValues)
{
    // The up-down window class has to be registered before a dialog or control can create a spin.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    RegistryDlg dlg(IDD_CONTROLS_TEST, &m_Manager);
    cCtrlSpin<short> spin;
    short value = 3;
    int lo = 0, hi = 0, loAfter = 0, hiAfter = 0, negative = 0, negativeAfter = 1;
    dlg.m_Script = [&](RegistryDlg& d) {
        HWND edit = GetDlgItem(d.GetHwnd(), IDC_CT_EDIT);
        // The limits go in as a signed 32-bit range. Taken as unsigned 16-bit, -300 would read
        // back as 65236.
        spin.Attach(&d, {IDC_CT_SPIN, edit, &value, 5, -300, 32767, 1});
        SendMessageA(spin.GetHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
        // A low limit of -300 makes the spin count as negative; after the range 2 to 9 it no
        // longer does, so the answer follows SetRange and is not fixed at the attach.
        negative = spin.IsNegative();
        spin.SetRange(2, 9);
        SendMessageA(spin.GetHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&loAfter),
                     reinterpret_cast<LPARAM>(&hiAfter));
        negativeAfter = spin.IsNegative();
        d.EndDlg(0);
    };
    dlg.DoModal(0);
    EXPECT_EQ(lo, -300);
    EXPECT_EQ(hi, 32767);
    EXPECT_EQ(negative, 1);
    EXPECT_EQ(loAfter, 2);
    EXPECT_EQ(hiAfter, 9);
    EXPECT_EQ(negativeAfter, 0);
    // Changing the range leaves the bound value's address and the step of 5 as they were attached.
    EXPECT_EQ(spin.GetValuePtr(), &value);
    EXPECT_EQ(spin.GetStep(), 5);
    // The spin is the numeric edit's part: attaching it does not list it.
    EXPECT_EQ(spin.GetKind(), kCtrlSpin);
}
