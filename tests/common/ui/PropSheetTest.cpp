/*
 * Builds property sheets from probe pages on a modeless owner and drives them through the manager.
 * A sheet is made with new, given its pages, registered with AddSheet and only then created. From
 * there it goes one of two ways: a button closes it and the manager deletes it while messages are
 * pumped, or the test deletes it while it is open. The pages are locals that outlive the sheet,
 * and the owner is ended last.
 */
#include "common/PropSheet.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using Owner = cProbeDlg<31>;
using PageA = cProbeDlg<32>;
using PageB = cProbeDlg<33>;

class SheetWindow : public WindowTest
{
protected:
    // Runs even when an ASSERT leaves a test early. The dialog unit rates are shared by all
    // dialogs, so a 1.25 left behind would widen those of later tests.
    void TearDown() override
    {
        SetDlgUnitRates(1.0, 1.0);
        UnhookKeyboard();
        WindowTest::TearDown();
    }
    cDlgManager m_Manager;
};
} // namespace

TEST_F(SheetWindow, ClosedByOkOrCancelGoesWithTheNextMessage)
{
    const int buttons[] = {PSBTN_OK, PSBTN_CANCEL};
    for (int button : buttons) {
        SCOPED_TRACE(button);
        Owner owner(IDD_TEST_PLAIN, &m_Manager);
        ASSERT_TRUE(owner.CreateModeless(0, 1));
        PageA a(IDD_TEST_PAGE_A, &m_Manager, kWndPage);
        PageB b(IDD_TEST_PAGE_B, &m_Manager, kWndPage);
        cPropSheet* sheet = new cPropSheet(1, &owner, &m_Manager);
        sheet->AddPage(&a);
        sheet->AddPage(&b);
        // The manager gets the address of the local pointer and sets it to null when it deletes
        // the closed sheet. That is why the window handle is copied below, and why the pointer
        // must stay in scope while messages are pumped.
        m_Manager.AddSheet(sheet, &sheet);
        ASSERT_TRUE(sheet->Create());
        HWND hSheet = sheet->GetHwnd();
        PumpFor(50, &m_Manager);
        ASSERT_NE(sheet, nullptr);
        // No help button in the caption.
        EXPECT_FALSE(GetWindowLongPtrA(hSheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);

        PropSheet_PressButton(hSheet, button);
        PumpUntil([&] { return sheet == nullptr; }, 2000, &m_Manager);
        EXPECT_EQ(sheet, nullptr);
        EXPECT_FALSE(IsWindow(hSheet));
        owner.EndDlg(0);
        PumpFor(20);
    }
}

TEST_F(SheetWindow, PagesAreSelectedAndTicked)
{
    Owner owner(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(owner.CreateModeless(0, 1));
    PageA a(IDD_TEST_PAGE_A, &m_Manager, kWndPage);
    PageB b(IDD_TEST_PAGE_B, &m_Manager, kWndPage);
    cPropSheet* sheet = new cPropSheet(1, &owner, &m_Manager);
    sheet->AddPage(&a);
    sheet->AddPage(&b);
    m_Manager.AddSheet(sheet, &sheet);
    ASSERT_TRUE(sheet->Create());
    PumpFor(50, &m_Manager);
    EXPECT_EQ(sheet->CurPage(), 0);
    EXPECT_EQ(a.GetParentHwnd(), owner.GetHwnd());
    EXPECT_TRUE(a.IsModeless());

    sheet->SelectPage(1);
    PumpFor(50, &m_Manager);
    EXPECT_EQ(sheet->CurPage(), 1);
    ASSERT_NE(b.GetHwnd(), nullptr);
    EXPECT_EQ(b.GetSheetHwnd(), sheet->GetHwnd());
    // Only differences are compared, since the pages have already drawn while opening.
    int drawsA = a.m_nDraws, drawsB = b.m_nDraws;
    sheet->TickCurPage();
    EXPECT_EQ(b.m_nDraws, drawsB + 1);
    EXPECT_EQ(a.m_nDraws, drawsA);

    // The registry hides and shows the sheet as a whole: the page that is not current stays
    // hidden.
    m_Manager.ShowAll(0);
    EXPECT_FALSE(IsWindowVisible(sheet->GetHwnd()));
    m_Manager.ShowAll(1);
    EXPECT_TRUE(IsWindowVisible(sheet->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(b.GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(a.GetHwnd()));

    // It disables and enables the sheet with the other windows.
    m_Manager.EnableAll(0);
    EXPECT_TRUE(GetWindowLongPtrA(sheet->GetHwnd(), GWL_STYLE) & WS_DISABLED);
    m_Manager.EnableAll(1);
    EXPECT_FALSE(GetWindowLongPtrA(sheet->GetHwnd(), GWL_STYLE) & WS_DISABLED);

    // The owner deletes an open sheet: the window goes with it.
    HWND hSheet = sheet->GetHwnd();
    delete sheet;
    sheet = nullptr;
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_TRUE(m_Manager.GetSheets().empty());
    owner.EndDlg(0);
    PumpFor(20);
}

TEST_F(SheetWindow, PageTemplatesScaledByTheDialogUnitRate)
{
    int widths[2] = {0, 0};
    const double rates[2] = {1.0, 1.25};
    for (int i = 0; i < 2; ++i) {
        SetDlgUnitRates(rates[i], 1.0);
        Owner owner(IDD_TEST_PLAIN, &m_Manager);
        ASSERT_TRUE(owner.CreateModeless(0, 1));
        PageA a(IDD_TEST_PAGE_A, &m_Manager, kWndPage);
        cPropSheet* sheet = new cPropSheet(1, &owner, &m_Manager);
        sheet->AddPage(&a);
        m_Manager.AddSheet(sheet, &sheet);
        ASSERT_TRUE(sheet->Create());
        PumpFor(50, &m_Manager);
        RECT rc;
        GetWindowRect(a.GetHwnd(), &rc);
        widths[i] = rc.right - rc.left;
        delete sheet;
        owner.EndDlg(0);
        PumpFor(20);
    }
    ASSERT_GT(widths[0], 0);
    // The sheet keeps its own margins around the page: the page is wider, by about the scale.
    EXPECT_GT(widths[1], widths[0] * 1.15);
    EXPECT_LT(widths[1], widths[0] * 1.3);
}
