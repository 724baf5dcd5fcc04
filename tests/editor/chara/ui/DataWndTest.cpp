// A data window plugged in for characters (pages on the editor's reference page 285), opened
// through the palette windows of a main window on a sample copy and closed by the sheet's own
// buttons.
#include "editor/chara/DataWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <new>
#include <string>

#include "editor/app/EditorGlobals.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/DataWndModel.h"
#include "editor/chara/DataWndPage.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/PrjOption.h"
#include "project/StageLoad.h"

namespace {

constexpr int kInheritPageRes = 9801;
const WORD kNameGroup[] = {1100, 0};
const WORD kOperationGroup[] = {1256, 0};

// Pages on the reference page 285, or on the test page with two inheritance groups and the
// inheritance combos.
class cTestCharaPage : public cDataWndPage<cEdChara>
{
public:
    cTestCharaPage(cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
        : cDataWndPage<cEdChara>(s_nRes, lpHolder, nPage, lpManager)
    {
        if (s_nRes == kInheritPageRes) {
            AddInheritGroup(1024, 0, kNameGroup);
            AddInheritGroup(1025, kCharaGroupOperation, kOperationGroup);
            UseInheritCombos();
        }
    }
    std::string& Name() { return m_Copy.m_strName; }
    cEdChara& Copy() { return m_Copy; }
    static inline int s_nRes = 285;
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
        cTestCharaPage::s_nRes = 285;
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
        // The registry ends a closed sheet on the next message of the loop: one is posted each time.
        return Pump(
            [nPalette] {
                if (g_MainWnd && g_MainWnd->GetHwnd())
                    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return Slot(nPalette) == nullptr;
            },
            3000);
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
    // Opening another entry replaces the open window of the slot (nothing written back).
    cBoxRecorder boxes;
    lpStage->EditEntry(1);
    ASSERT_NE(nullptr, Holder(kPaletteStage));
    Holder(kPaletteStage)->TestPage(0)->Name() = "dropped";
    lpStage->EditEntry(3);
    ASSERT_NE(nullptr, Holder(kPaletteStage));
    EXPECT_EQ("three", Holder(kPaletteStage)->TestPage(0)->Name());
    EXPECT_EQ("s1", g_Stage.m_vPalChara[1].m_strName);
    EXPECT_EQ(1u, g_DlgManager.GetSheets().size());
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(DataWindow, DefaultRecordWindowSitsInTheOptionsPageSlotAndWritesOnlyTheDefaultRecord)
{
    Open();
    const cEdChara saved = g_PrjOption.m_DefChara;
    g_PrjOption.m_DefChara.m_strName = "default";
    // No options page: nothing opens and the edit context stays.
    EXPECT_EQ(0, OpenDefaultDataWnd(kLayerChara, g_MainWnd, &g_DlgManager));
    EXPECT_EQ(nullptr, g_OpenDataWnd.lpChara);
    EXPECT_NE(kEditProjectDefault, g_StageDoc.g_EditMode);
    {
        cDataOwnerSlots slots;
        cPropSheet** lpSlot = slots.Slot(kLayerChara);
        ASSERT_NE(nullptr, lpSlot);
        EXPECT_EQ(lpSlot, DataOwnerSlot(kLayerChara, kEditProjectDefault));
        EXPECT_EQ(nullptr, slots.Slot(3));
        ASSERT_EQ(1, OpenDefaultDataWnd(kLayerChara, g_MainWnd, &g_DlgManager));
        cTestCharaWnd* lpWnd = static_cast<cTestCharaWnd*>(*lpSlot);
        ASSERT_NE(nullptr, lpWnd);
        EXPECT_EQ(kEditProjectDefault, g_StageDoc.g_EditMode);
        EXPECT_EQ(lpWnd, g_OpenDataWnd.lpChara);
        EXPECT_EQ(nullptr, Slot(kPaletteStage));
        EXPECT_EQ("default", lpWnd->TestPage(0)->Name());
        lpWnd->TestPage(0)->Name() = "edited";
        PostMessageA(lpWnd->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        ASSERT_TRUE(Pump(
            [lpSlot] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return *lpSlot == nullptr;
            },
            3000));
        EXPECT_EQ("edited", g_PrjOption.m_DefChara.m_strName);
        EXPECT_EQ(0, g_StageDoc.g_StageModified);
        EXPECT_EQ(0, g_StageDoc.g_CommonPaletteModified);
        EXPECT_TRUE(IsWindowEnabled(cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->GetHwnd()));
        // A window still open when the options page goes ends with it.
        ASSERT_EQ(1, OpenDefaultDataWnd(kLayerChara, g_MainWnd, &g_DlgManager));
        ASSERT_NE(nullptr, *lpSlot);
    }
    EXPECT_EQ(nullptr, g_OpenDataWnd.lpChara);
    EXPECT_EQ(0u, g_DlgManager.GetSheets().size());
    EXPECT_EQ(nullptr, DataOwnerSlot(kLayerChara, kEditProjectDefault));
    g_PrjOption.m_DefChara = saved;
}

std::string ComboText(HWND hPage, int nId, int nPos)
{
    char buf[64] = "";
    SendDlgItemMessageA(hPage, nId, CB_GETLBTEXT, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(buf));
    return buf;
}

bool Enabled(HWND hPage, int nId)
{
    return IsWindowEnabled(GetDlgItem(hPage, nId)) != 0;
}

TEST_F(DataWindow, InheritBoxesAndTheSourceComboDriveTheCopyAndTheGroups)
{
    Open();
    cTestCharaPage::s_nRes = kInheritPageRes;
    cEdChara& entry = g_Stage.m_vPalChara[2];
    entry.m_byInheritSrc = kInheritCommon;
    entry.m_sInheritNo = 1;
    entry.m_bbInherit.assign(kCharaGroupCount, 0);
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(2);
    ASSERT_NE(nullptr, Holder(kPaletteStage));
    cTestCharaPage* lpPage = Holder(kPaletteStage)->TestPage(0);
    const HWND hPage = lpPage->GetHwnd();
    ASSERT_NE(nullptr, hPage);

    // A stage palette entry may inherit from the common palette only; 1269 lists its entries 1..
    EXPECT_EQ(2, SendDlgItemMessageA(hPage, 1268, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, SendDlgItemMessageA(hPage, 1268, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("コモンパレット", ComboText(hPage, 1268, 1));
    EXPECT_EQ(3, SendDlgItemMessageA(hPage, 1269, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("001 c1", ComboText(hPage, 1269, 0));
    EXPECT_EQ(0, SendDlgItemMessageA(hPage, 1269, CB_GETCURSEL, 0, 0));
    EXPECT_TRUE(Enabled(hPage, 1024));
    EXPECT_TRUE(Enabled(hPage, 1025));
    EXPECT_TRUE(Enabled(hPage, 1100));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hPage, 1022)));
    char label[32] = "";
    GetDlgItemTextA(hPage, 1023, label, sizeof label);
    EXPECT_STREQ("No.2", label);

    // Ticking the name group takes the parent's name and disables the group's controls.
    SendDlgItemMessageA(hPage, 1024, BM_CLICK, 0, 0);
    EXPECT_EQ(1, lpPage->Copy().m_bbInherit[0]);
    EXPECT_EQ("c1", lpPage->Name());
    EXPECT_FALSE(Enabled(hPage, 1100));
    EXPECT_TRUE(Enabled(hPage, 1256));

    // "継承しない": every flag cleared, the boxes and 1269 disabled, the groups enabled again.
    SendDlgItemMessageA(hPage, 1268, CB_SETCURSEL, 0, 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(1268, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hPage, 1268)));
    EXPECT_EQ(kInheritNone, lpPage->Copy().m_byInheritSrc);
    EXPECT_EQ(0, lpPage->Copy().m_bbInherit[0]);
    EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageA(hPage, 1024, BM_GETCHECK, 0, 0));
    EXPECT_FALSE(Enabled(hPage, 1024));
    EXPECT_FALSE(Enabled(hPage, 1269));
    EXPECT_TRUE(Enabled(hPage, 1100));
    PostMessageA(Holder(kPaletteStage)->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteStage));

    // A placed character: three sources, and the operation group never inherits. A common entry:
    // one source and both combos disabled; the arrows and label are hidden outside palette modes.
    g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(2, 2)) = entry;
    g_StageDoc.g_EditMode = kEditPlaced;
    g_StageDoc.g_EditTarget.lpChara = &g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(2, 2));
    ASSERT_EQ(1, OpenDataWnd(kLayerChara, g_MainWnd, &g_DlgManager));
    const HWND hPlaced = Holder(kPaletteStage)->TestPage(0)->GetHwnd();
    EXPECT_EQ(3, SendDlgItemMessageA(hPlaced, 1268, CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(Enabled(hPlaced, 1025));
    EXPECT_FALSE(Enabled(hPlaced, 1256));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hPlaced, 1022)));
    PostMessageA(Holder(kPaletteStage)->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteStage));

    cPaletteDlg::Instance(kPaletteCommon, kPaletteKindChara)->EditEntry(1);
    ASSERT_NE(nullptr, Holder(kPaletteCommon));
    const HWND hCommon = Holder(kPaletteCommon)->TestPage(0)->GetHwnd();
    EXPECT_EQ(1, SendDlgItemMessageA(hCommon, 1268, CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(Enabled(hCommon, 1268));
    EXPECT_FALSE(Enabled(hCommon, 1269));
    PostMessageA(Holder(kPaletteCommon)->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteCommon));
}

TEST_F(DataWindow, RoundTripOfAStagePaletteEntryThroughTheSaveAndTheLoad)
{
    const std::string path = "data\\stgk\\Round.stgk_890";
    ASSERT_NE(OpenStage(20, 15, [] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); }), nullptr);
    g_CommonPalette.m_vChara.resize(3);
    g_CommonPalette.m_vChara[1].m_strName = "c1";
    g_CommonPalette.m_vChara[1].m_sGraphicNo = 1;
    g_Stage.m_vPalChara.resize(3);
    g_Stage.m_vPalChara[1].m_strName = "s1";
    g_Stage.m_vPalChara[1].m_sGraphicNo = 2;
    g_Stage.m_vPalChara[1].m_byInheritSrc = kInheritNone;
    g_Stage.m_vPalChara[1].m_sInheritNo = 0;
    ASSERT_TRUE(g_Stage.SaveToPath(path.c_str()));
    g_StageDoc.m_strPath = path;
    g_StageDoc.g_StageModified = 0;
    cTestCharaPage::s_nRes = kInheritPageRes;

    // The edit command of the stage character palette on entry 1.
    cPaletteDlg* lpStage = cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara);
    g_StageDoc.PaletteSelection = {kPaletteStage, 1};
    SendMessageA(lpStage->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDM_PLT_EDIT, 0), 0);
    ASSERT_NE(nullptr, Holder(kPaletteStage));
    EXPECT_EQ(kEditStagePalette, g_StageDoc.g_EditMode);
    cTestCharaPage* lpPage = Holder(kPaletteStage)->TestPage(0);
    const HWND hPage = lpPage->GetHwnd();
    const HWND hSheet = Holder(kPaletteStage)->GetHwnd();

    // "コモンパレット" by the Down key in 1268, then the first entry by Home in 1269.
    SetForegroundWindow(hSheet);
    SetFocus(GetDlgItem(hPage, 1268));
    Key(VK_DOWN, false);
    Key(VK_DOWN, true);
    ASSERT_TRUE(Pump([&] { return lpPage->Copy().m_byInheritSrc == kInheritCommon; }, 2000));
    SetFocus(GetDlgItem(hPage, 1269));
    Key(VK_HOME, false);
    Key(VK_HOME, true);
    EXPECT_TRUE(Pump([&] { return SendDlgItemMessageA(hPage, 1269, CB_GETCURSEL, 0, 0) == 0; }, 2000));
    PostMessageA(hSheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Closed(kPaletteStage));
    EXPECT_EQ(kInheritCommon, g_Stage.m_vPalChara[1].m_byInheritSrc);
    EXPECT_EQ(1, g_Stage.m_vPalChara[1].m_sInheritNo);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);

    // Ctrl+S in the main window, then the stage read back.
    SetForegroundWindow(g_MainWnd->GetHwnd());
    Key(VK_CONTROL, false);
    Key('S', false);
    Key('S', true);
    Key(VK_CONTROL, true);
    ASSERT_TRUE(Pump([] { return g_StageDoc.g_StageModified == 0; }, 3000));
    g_Stage.m_vPalChara.resize(1);
    ASSERT_EQ(1, LoadStageThreaded(path.c_str(), false));
    ASSERT_GE(g_Stage.m_vPalChara.Size(), 2);
    EXPECT_EQ(kInheritCommon, g_Stage.m_vPalChara[1].m_byInheritSrc);
    EXPECT_EQ(1, g_Stage.m_vPalChara[1].m_sInheritNo);
}

} // namespace
