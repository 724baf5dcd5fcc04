/*
 * Runs two radio buttons that share one integer, the first standing for 1 and the second for 0.
 * Every row opens a new dialog, pushes the held value, notes which button is checked, clicks if
 * the row asks for it, then stores and compares the integer.
 */
#include "common/controls/CtrlRadio.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "common/controls/CtrlVector.h"
#include "tests/common/controls/ui/ControlsTestIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using RadioDlg = cProbeDlg<32>;

class RadioWindow : public WindowTest
{
protected:
    cDlgManager m_Manager;
};
} // namespace

TEST_F(RadioWindow, ButtonOfTheHeldValueIsCheckedAndOnlyACheckedButtonStores)
{
    struct Row
    {
        const char* label;
        std::int32_t held;
        WORD click; // 0: no click
        // Both states are read before the click, so the last row expects the first button checked
        // although the second is chosen afterwards.
        LRESULT shown1;
        LRESULT shown2;
        std::int32_t stored;
    } rows[] = {
        {"first held", 1, 0, BST_CHECKED, BST_UNCHECKED, 1},
        {"second held", 0, 0, BST_UNCHECKED, BST_CHECKED, 0},
        {"other value: none checked, value kept", 7, 0, BST_UNCHECKED, BST_UNCHECKED, 7},
        {"other value, then the second chosen", 7, IDC_CT_RADIO2, BST_UNCHECKED, BST_UNCHECKED, 0},
        {"first held, second chosen", 1, IDC_CT_RADIO2, BST_CHECKED, BST_UNCHECKED, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        RadioDlg dlg(IDD_CONTROLS_TEST, &m_Manager);
        std::int32_t choice = r.held;
        cCtrlVector<cCtrlRadio> radios(2);
        radios.At(0).Bind(IDC_CT_RADIO1, &choice, 1);
        radios.At(1).Bind(IDC_CT_RADIO2, &choice, 0);
        LRESULT shown1 = -1, shown2 = -1;
        dlg.m_Script = [&](RadioDlg& d) {
            d.AttachCtrls(radios);
            d.UpdateCtrls();
            shown1 = SendMessageA(radios.At(0).GetHwnd(), BM_GETCHECK, 0, 0);
            shown2 = SendMessageA(radios.At(1).GetHwnd(), BM_GETCHECK, 0, 0);
            if (r.click)
                SendMessageA(GetDlgItem(d.GetHwnd(), r.click), BM_CLICK, 0, 0);
            // A button that isn't checked leaves the integer alone. With 7 held and no click
            // neither one writes, and 7 survives; after a click on the second, 0 is stored.
            d.StoreCtrls();
            d.EndDlg(0);
        };
        dlg.DoModal(0);
        EXPECT_EQ(radios.At(0).GetKind(), kCtrlRadio);
        EXPECT_EQ(shown1, r.shown1);
        EXPECT_EQ(shown2, r.shown2);
        EXPECT_EQ(choice, r.stored);
    }
}
