// A data window plugged in for characters (pages on the editor's reference page 285), opened
// through the palette windows of a main window on a sample copy and closed by the sheet's own
// buttons.
#include "editor/chara/DataWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <new>
#include <string>

#include "editor/app/PaletteDlg.h"
#include "editor/app/PaletteList.h"
#include "editor/chara/DataWndModel.h"
#include "editor/chara/DataWndPage.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"

namespace {

class cTestCharaPage : public cDataWndPage<cEdChara>
{
public:
    cTestCharaPage(cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
        : cDataWndPage<cEdChara>(285, lpHolder, nPage, lpManager)
    {
    }
    std::string& Name() { return m_Copy.m_strName; }
};

class cTestCharaWnd : public cDataWndOf<cEdChara>
{
public:
    cTestCharaWnd(cWnd* lpParent, cDlgManager* lpManager) : cDataWndOf<cEdChara>(kLayerChara, lpParent, lpManager) {}
    static inline int s_nPages = 1;
    cTestCharaPage* TestPage(int i) const { return static_cast<cTestCharaPage*>(Page(i)); }

protected:
    bool MakePages() override
    {
        for (int i = 0; i < s_nPages; ++i) {
            if (!Adopt(new (std::nothrow) cTestCharaPage(this, i, GetManager())))
                return false;
        }
        return true;
    }
};

cDataWnd* MakeTestCharaWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cTestCharaWnd(lpParent, lpManager);
}

class DataWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        SetDataWndFactory(kLayerChara, &MakeTestCharaWnd);
        cTestCharaWnd::s_nPages = 1;
        EditConfig.m_anDataPage[kLayerChara] = 0;
    }
    void TearDown() override
    {
        MainWindow::TearDown();
        SetDataWndFactory(kLayerChara, nullptr);
    }
    void Open()
    {
        ASSERT_NE(OpenStage(20, 15), nullptr);
        g_CommonPalette.m_vChara.resize(4);
        g_Stage.m_vPalChara.resize(4);
        for (int i = 1; i < 4; ++i) {
            g_CommonPalette.m_vChara[i].m_strName = "c" + std::to_string(i);
            g_Stage.m_vPalChara[i].m_strName = "s" + std::to_string(i);
        }
    }
    static cPropSheet*& Slot(int nPalette) { return cPaletteDlg::Instance(nPalette, kPaletteKindChara)->DataWndSlot(kLayerChara); }
    static cTestCharaWnd* Holder(int nPalette) { return static_cast<cTestCharaWnd*>(Slot(nPalette)); }
    static bool Closed(int nPalette)
    {
        return Pump([nPalette] { return Slot(nPalette) == nullptr; }, 3000);
    }
};

TEST_F(DataWindow, CommonEntrySitsInTheCommonSlotAndEveryWayOfClosingEmptiesIt)
{
    Open();
    cPaletteDlg* lpCommon = cPaletteDlg::Instance(kPaletteCommon, kPaletteKindChara);
    // Entry 0 never opens.
    lpCommon->EditEntry(0);
    EXPECT_EQ(nullptr, Slot(kPaletteCommon));

    struct Way
    {
        const char* lpName;
        int nHow; // 0 OK, 1 Cancel, 2 close box
    };
    const Way ways[] = {{"OK", 0}, {"Cancel", 1}, {"close box", 2}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.lpName);
        lpCommon->EditEntry(2);
        // Each open builds a new window: the slot was emptied by the last one's closing.
        cTestCharaWnd* lpWnd = Holder(kPaletteCommon);
        ASSERT_NE(nullptr, lpWnd);
        ASSERT_NE(nullptr, lpWnd->GetHwnd());
        EXPECT_EQ(nullptr, Slot(kPaletteStage));
        EXPECT_EQ(lpWnd, g_OpenDataWnd.lpChara);
        EXPECT_EQ(nullptr, g_OpenDataWnd.lpBlock);
        EXPECT_EQ(2, g_EditIndex);
        EXPECT_EQ(kEditCommonPalette, g_StageDoc.g_EditMode);
        char title[64] = "";
        GetWindowTextA(lpWnd->GetHwnd(), title, sizeof title);
        EXPECT_STREQ("キャラデータ", title);
        // The other windows wait while it is open.
        EXPECT_FALSE(IsWindowEnabled(lpCommon->GetHwnd()));
        lpWnd->TestPage(0)->Name() = std::string("edited ") + w.lpName;
        if (w.nHow == 2)
            PostMessageA(lpWnd->GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            PostMessageA(lpWnd->GetHwnd(), PSM_PRESSBUTTON, w.nHow == 0 ? PSBTN_OK : PSBTN_CANCEL, 0);
        ASSERT_TRUE(Closed(kPaletteCommon));
        EXPECT_EQ(nullptr, g_OpenDataWnd.lpChara);
        EXPECT_TRUE(IsWindowEnabled(lpCommon->GetHwnd()));
    }
    // Only OK wrote the copy back.
    EXPECT_EQ("edited OK", g_CommonPalette.m_vChara[2].m_strName);
    EXPECT_EQ(1, g_StageDoc.g_CommonPaletteModified);
}

TEST_F(DataWindow, PagesPassTheCopyOnAndTheStoredPageOutsideTheWindowOpensThePageOne)
{
    Open();
    cPaletteDlg* lpStage = cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara);
    EditConfig.m_anDataPage[kLayerChara] = 7;
    lpStage->EditEntry(3);
    ASSERT_NE(nullptr, Holder(kPaletteStage));
    EXPECT_EQ(0, Holder(kPaletteStage)->CurPage());
    PostMessageA(Holder(kPaletteStage)->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteStage));
    EXPECT_EQ(0, EditConfig.m_anDataPage[kLayerChara]);
    EXPECT_EQ("s3", g_Stage.m_vPalChara[3].m_strName);

    // Two pages: the second page's edit reaches the first page's copy when it is left, the
    // entry after it is shown by "→", and one OK writes both entries.
    cTestCharaWnd::s_nPages = 2;
    EditConfig.m_anDataPage[kLayerChara] = 1;
    lpStage->EditEntry(2);
    cTestCharaWnd* lpWnd = Holder(kPaletteStage);
    ASSERT_NE(nullptr, lpWnd);
    EXPECT_EQ(1, lpWnd->CurPage());
    lpWnd->TestPage(1)->Name() = "two";
    lpWnd->SelectPage(0);
    EXPECT_EQ("two", lpWnd->TestPage(0)->Name());
    SendMessageA(lpWnd->TestPage(0)->GetHwnd(), WM_COMMAND, MAKEWPARAM(kIdNextEntry, BN_CLICKED), 0);
    EXPECT_EQ(3, g_EditIndex);
    EXPECT_EQ("s3", lpWnd->TestPage(0)->Name());
    lpWnd->TestPage(0)->Name() = "three";
    PostMessageA(lpWnd->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Closed(kPaletteStage));
    EXPECT_EQ("two", g_Stage.m_vPalChara[2].m_strName);
    EXPECT_EQ("three", g_Stage.m_vPalChara[3].m_strName);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    // The page shown at OK is remembered.
    EXPECT_EQ(0, EditConfig.m_anDataPage[kLayerChara]);

    // A window still open when its palette window goes ends with it (the fixture checks that no
    // window is left behind).
    lpStage->EditEntry(1);
    ASSERT_NE(nullptr, Holder(kPaletteStage));
}

} // namespace
