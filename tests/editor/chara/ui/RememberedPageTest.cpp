// A data window that opens on the page it remembers (the character window on each of its pages 2 to
// 4, the item window on its page 2): the keys go to the page shown, and one real click on OK or
// Cancel closes the window.
#include "editor/chara/DataWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <prsht.h>

#include <string>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "project/EditConfig.h"
#include "project/Globals.h"

namespace {

class RememberedPage : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(OpenStage(20, 15), nullptr);
        g_Stage.m_vPalChara.resize(3);
        g_Stage.m_vPalItem.resize(3);
        for (int i = 1; i < 3; ++i) {
            g_Stage.m_vPalChara[i].m_strName = "c" + std::to_string(i);
            g_Stage.m_vPalItem[i].m_strName = "i" + std::to_string(i);
        }
    }
};

std::string Describe(HWND h)
{
    if (!h)
        return "no window";
    char cls[64] = "";
    GetClassNameA(h, cls, sizeof cls);
    return std::string(cls) + " " + std::to_string(GetDlgCtrlID(h)) + (IsWindowVisible(h) ? " shown" : " hidden");
}

} // namespace

TEST_F(RememberedPage, TheShownPageHasTheKeysAndOneClickClosesTheWindow)
{
    struct Row
    {
        int nKind;
        int nPaletteKind;
        int nPage;
        int nButton;
    } rows[] = {
        {kLayerChara, kPaletteKindChara, 3, IDOK},     {kLayerChara, kPaletteKindChara, 3, IDCANCEL},
        {kLayerChara, kPaletteKindChara, 1, IDOK},     {kLayerChara, kPaletteKindChara, 2, IDCANCEL},
        {kLayerItem, kPaletteKindItem, 1, IDOK},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.nKind << " page " << r.nPage << " button " << r.nButton);
        EditConfig.m_anDataPage[r.nKind] = r.nPage;
        cPaletteDlg* lpPalette = cPaletteDlg::Instance(kPaletteStage, r.nPaletteKind);
        cPropSheet*& lpSlot = lpPalette->DataWndSlot(r.nKind);
        lpPalette->EditEntry(1);
        ASSERT_NE(lpSlot, nullptr);
        const HWND hSheet = lpSlot->GetHwnd();
        PumpIdle([] { return false; }, 50);
        ASSERT_EQ(lpSlot->CurPage(), r.nPage);

        // The focus lies on a control of the page shown (or its tab), not on one of the hidden first page.
        const HWND hPage = reinterpret_cast<HWND>(SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        const HWND hTab = reinterpret_cast<HWND>(SendMessageA(hSheet, PSM_GETTABCONTROL, 0, 0));
        const HWND hFocus = GetFocus();
        EXPECT_TRUE(hFocus && IsWindowVisible(hFocus) && (IsChild(hPage, hFocus) || hFocus == hTab))
            << Describe(hFocus);

        // One press and release of the mouse over the button, nothing posted after it.
        RECT rc = {};
        GetWindowRect(GetDlgItem(hSheet, r.nButton), &rc);
        ClickAtScreen({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        EXPECT_TRUE(PumpIdle([&lpSlot] { return lpSlot == nullptr; }, 3000)) << Describe(GetFocus());
        if (lpSlot) {
            EndDataWndInSlot(&lpSlot);
            PumpIdle([] { return false; }, 50);
        }
        EXPECT_EQ(EditConfig.m_anDataPage[r.nKind], r.nPage);
    }
}
