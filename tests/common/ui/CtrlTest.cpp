/*
 * Checks the base control wrapper, the dialog text helpers and the bitmap preview against what
 * Windows itself reports. The pure calculations, hit rectangle and dialog units, run without a
 * window. The rest bind to controls of a plain test dialog inside its script, compare positions
 * and texts there, and then end the dialog so that DoModal returns.
 */
#include "common/Ctrl.h"

#include <gtest/gtest.h>

#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using DlgC = cProbeDlg<5>;
class CtrlWindow : public WindowTest
{
};
} // namespace

TEST(Ctrl, HitRectIncludesRightAndBottomEdges)
{
    RECT rc = {10, 20, 50, 60};
    struct Row
    {
        POINT pt;
        // The corner (50, 60) counts as a hit, unlike with PtInRect, which leaves out the right
        // and bottom edges; one pixel further misses.
        int hit;
    } rows[] = {{{10, 20}, 1}, {{50, 60}, 1}, {{51, 40}, 0}, {{30, 61}, 0}, {{9, 40}, 0}, {{30, 19}, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.pt.x << "," << r.pt.y);
        EXPECT_EQ(PointInRectInclusive(rc, r.pt), r.hit);
    }
}

TEST_F(CtrlWindow, BoundControlHitTestResizeAndTexts)
{
    cDlgManager manager;
    DlgC dlg(IDD_TEST_PLAIN, &manager);
    cCtrl edit(kCtrlEditStr);
    dlg.m_Script = [&](DlgC& d) {
        edit.Init(&d, IDC_TEST_EDIT);
        ASSERT_EQ(edit.GetHwnd(), GetDlgItem(d.GetHwnd(), IDC_TEST_EDIT));
        RECT rc;
        GetWindowRect(edit.GetHwnd(), &rc);
        // The points are screen coordinates, as GetWindowRect gives them. Its right edge lies one
        // past the last pixel and must still hit.
        EXPECT_EQ(edit.HitTest({rc.right, rc.top + 1}), 1);
        EXPECT_EQ(edit.HitTest({rc.right + 1, rc.top + 1}), 0);
        EXPECT_EQ(edit.HitTest({rc.left, rc.bottom}), 1);
        EXPECT_EQ(edit.HitTest({rc.left, rc.bottom + 1}), 0);

        // Resizing keeps the control's top-left.
        POINT before = edit.GetClientPos();
        // The position is compared twice, on the screen and as the wrapper reports it, so a resize
        // that moved the control or upset its reported place would show.
        edit.Resize(123, 30);
        RECT after;
        GetWindowRect(edit.GetHwnd(), &after);
        EXPECT_EQ(after.left, rc.left);
        EXPECT_EQ(after.top, rc.top);
        EXPECT_EQ(after.right - after.left, 123);
        EXPECT_EQ(edit.GetClientPos().x, before.x);
        EXPECT_EQ(edit.GetClientPos().y, before.y);

        std::string text;
        edit.SetTextF("%s %d%%", "値", 5);
        edit.GetText(text);
        EXPECT_EQ(text, "値 5%");
        edit.SetText(std::string(3000, 'x').c_str());
        edit.GetText(text);
        // The reader's 1024 bytes include the closing zero, so 1023 of the 3000 characters come
        // back.
        EXPECT_EQ(text.size(), 1023u);

        edit.SetDlgText("テキスト");
        GetDlgItemString(d.GetHwnd(), IDC_TEST_EDIT, text, 5120);
        EXPECT_EQ(text, "テキスト");

        edit.Enable(0);
        EXPECT_EQ(edit.IsEnabled(), 0);
        edit.Enable(1);
        EXPECT_EQ(edit.IsEnabled(), 1);
        d.EndDlg(0);
    };
    dlg.DoModal(0);
}

TEST_F(CtrlWindow, DlgItemStringStaysWithinItsBuffer)
{
    cDlgManager manager;
    DlgC dlg(IDD_TEST_PLAIN, &manager);
    dlg.m_Script = [&](DlgC& d) {
        HWND edit = GetDlgItem(d.GetHwnd(), IDC_TEST_EDIT);
        SendMessageA(edit, EM_LIMITTEXT, 0, 0);
        SetDlgItemString(d.GetHwnd(), IDC_TEST_EDIT, std::string(6000, 'a'));
        struct Row
        {
            int max;
            // The length is one less than the maximum, which itself stops at 5120: 9000 still
            // gives 5119. A maximum of 1 or 0 leaves no room for text and gives an empty string.
            size_t len;
        } rows[] = {{5120, 5119}, {9000, 5119}, {4, 3}, {1, 0}, {0, 0}};
        for (const Row& r : rows) {
            SCOPED_TRACE(r.max);
            // The old content makes sure that a read of nothing clears the string instead of
            // leaving it alone.
            std::string text = "old";
            GetDlgItemString(d.GetHwnd(), IDC_TEST_EDIT, text, r.max);
            EXPECT_EQ(text, std::string(r.len, 'a'));
        }
        // For an empty control the system call returns 0, just as it does on failure; the string
        // must be emptied all the same.
        SetDlgItemString(d.GetHwnd(), IDC_TEST_EDIT, "");
        std::string text = "old";
        GetDlgItemString(d.GetHwnd(), IDC_TEST_EDIT, text, 100);
        EXPECT_EQ(text, "");
        d.EndDlg(0);
    };
    dlg.DoModal(0);
}

TEST(Ctrl, DialogUnitsScaleByTheMappedRectangle)
{
    // The last two arguments are the pixels of 4 units across and 8 down: 10 * 6 / 4 = 15, and 20
    // * 13 / 8 = 32.5 is cut to 32. Negative values are cut toward zero as well, so -4.5 gives -4.
    EXPECT_EQ(DialogUnitsToPixels(10, 20, 6, 13).x, 15);
    EXPECT_EQ(DialogUnitsToPixels(10, 20, 6, 13).y, 32);
    EXPECT_EQ(DialogUnitsToPixels(-3, -3, 6, 13).x, -4);
}

TEST_F(CtrlWindow, BitmapPreviewSizesAndPlacesItselfAsBound)
{
    cDlgManager manager;
    DlgC dlg(IDD_TEST_PLAIN, &manager);
    struct Row
    {
        const char* label;
        cBindBmp bind;
    } rows[] = {
        {"as the resource made it", {IDC_TEST_LIST, 0, 0, -1, -1}},
        {"resized in place", {IDC_TEST_LIST, 40, 24, -1, -1}},
        {"resized and moved", {IDC_TEST_LIST, 40, 24, 20, 16}},
        {"moved, width 0 keeps the size", {IDC_TEST_LIST, 0, 24, 20, 16}},
    };
    dlg.m_Script = [&](DlgC& d) {
        HWND hList = GetDlgItem(d.GetHwnd(), IDC_TEST_LIST);
        // 4 by 8 dialog units map to the base size of the dialog's font, the scale
        // DialogUnitsToPixels expects.
        RECT units = {4, 8, 0, 0};
        MapDialogRect(d.GetHwnd(), &units);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.label);
            // Back where the resource put it.
            RECT rcRes = {10, 30, 110, 70};
            MapDialogRect(d.GetHwnd(), &rcRes);
            // Earlier rows may have moved or resized the same control, so each row starts from the
            // resource's rectangle.
            SetWindowPos(hList, nullptr, rcRes.left, rcRes.top, rcRes.right - rcRes.left, rcRes.bottom - rcRes.top,
                         SWP_NOZORDER);
            // Taken before the attach, as the size the bitmap must have when the row binds none.
            RECT client0;
            GetClientRect(hList, &client0);
            cCtrlBmp bmp;
            bmp.Attach(&d, r.bind);
            EXPECT_NE(bmp.GetWindowSurface(), nullptr);
            // A single 0 switches off the whole resize: width 0 with height 24 keeps both sizes.
            // In the same way a single -1 would keep the position.
            bool sized = r.bind.nWidth != 0 && r.bind.nHeight != 0;
            bool moved = r.bind.nLeft != -1 && r.bind.nTop != -1;
            RECT rc;
            GetWindowRect(hList, &rc);
            POINT pt = {rc.left, rc.top};
            ScreenToClient(d.GetHwnd(), &pt);
            // The bound position is in dialog units, the bound size in pixels. With a base of 6 by
            // 13, (20, 16) lands at (30, 26).
            POINT want = moved ? DialogUnitsToPixels(r.bind.nLeft, r.bind.nTop, units.left, units.top)
                               : POINT{rcRes.left, rcRes.top};
            EXPECT_EQ(pt.x, want.x);
            EXPECT_EQ(pt.y, want.y);
            EXPECT_EQ(bmp.GetClientPos().x, want.x);
            EXPECT_EQ(bmp.GetBitmap().Width(), sized ? r.bind.nWidth : client0.right);
            EXPECT_EQ(bmp.GetBitmap().Height(), sized ? r.bind.nHeight : client0.bottom);
            EXPECT_EQ(bmp.GetBitmap().BitCount(), 32);
            if (sized) {
                EXPECT_EQ(rc.right - rc.left, r.bind.nWidth);
            }
        }
        d.EndDlg(0);
    };
    dlg.DoModal(0);
}
