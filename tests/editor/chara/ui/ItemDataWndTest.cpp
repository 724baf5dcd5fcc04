// The item data window opened through the item palettes and on a placed item of a main window on
// a sample copy: the inherit source by mode, the thirteen flags a cleared source takes away, the
// refused paste of distance conditions, page 2's fields applied from page 2, and the round trip of
// a common palette item through the common palette's save.
#include "editor/chara/ItemDataWnd.h"

#include "tests/editor/chara/ui/ChipWindowSupport.h"
#include "tests/editor/chara/ui/DataPageSupport.h"

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/CondDlg.h"
#include "editor/chara/CondListPage.h"
#include "editor/chara/DataWnd.h"
#include "project/CmdTables.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"

namespace {

class ItemWindow : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(OpenStage(20, 15, [] {
                      cEdItem placed;
                      placed.m_sGraphicNo = 4;
                      placed.m_byInheritSrc = kInheritCommon;
                      placed.m_sInheritNo = 1;
                      g_Stage.m_vItemGrid.At(g_Stage.CellIndex(3, 3)) = placed;
                  }),
                  nullptr);
        g_CommonPalette.m_vItem.resize(3);
        g_CommonPalette.m_vItem[1].m_strName = "parent";
        g_CommonPalette.m_vItem[1].m_sGraphicNo = 3;
        g_CommonPalette.m_vItem[2].m_sGraphicNo = 5;
        FillNumberedEntries(g_Stage.m_vPalItem, 3);
        EditConfig.m_anDataPage[kLayerItem] = 0;
    }
    void TearDown() override
    {
        g_CondClipboard.clear();
        g_ItemCmdClipboard.clear();
        MainWindow::TearDown();
    }
    static cPropSheet*& Slot(int nPalette = kPaletteStage)
    {
        return cPaletteDlg::Instance(nPalette, kPaletteKindItem)->DataWndSlot(kLayerItem);
    }
    static cItemDataWnd* Holder(int nPalette = kPaletteStage) { return static_cast<cItemDataWnd*>(Slot(nPalette)); }
    static cItemDataWnd* Open(int nPalette, int i)
    {
        cPaletteDlg::Instance(nPalette, kPaletteKindItem)->EditEntry(i);
        return Holder(nPalette);
    }
    static HWND PageHwnd(cItemDataWnd* lpWnd, int i)
    {
        lpWnd->SelectPage(i);
        return lpWnd->Page(i)->GetHwnd();
    }
    static void Close(int nPalette, int nButton)
    {
        CloseSlot(Slot(nPalette), nButton);
    }
};

TEST_F(ItemWindow, InheritSourceByModeAndNoSourceClearsAllThirteenFlags)
{
    // A common palette entry inherits from nothing: "継承しない" alone, both combos disabled.
    cItemDataWnd* lpWnd = Open(kPaletteCommon, 2);
    ASSERT_NE(nullptr, lpWnd);
    char title[64] = "";
    GetWindowTextA(lpWnd->GetHwnd(), title, sizeof title);
    EXPECT_STREQ("アイテムデータ", title);
    HWND h1 = PageHwnd(lpWnd, 0);
    EXPECT_EQ(1, SendDlgItemMessageA(h1, 1268, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("継承しない", ComboItemText(h1, 1268, 0));
    EXPECT_FALSE(CtrlEnabled(h1, 1268));
    EXPECT_FALSE(CtrlEnabled(h1, 1269));
    EXPECT_EQ("No.2", CtrlText(h1, 1023));
    Close(kPaletteCommon, PSBTN_CANCEL);

    // A placed item with every group inherited from common entry 1.
    cEdItem& placed = g_Stage.m_vItemGrid.At(g_Stage.CellIndex(3, 3));
    placed.m_bbInherit.assign(13, 1);
    placed.ApplyInherit();
    ASSERT_EQ("parent", placed.m_strName);
    cEditCursor::Record* lpTop = g_EditCursor.Top();
    ASSERT_NE(lpTop, nullptr);
    lpTop->v[cEditCursor::kColumn] = 3;
    lpTop->v[cEditCursor::kRow] = 3;
    g_MainWnd->OpenCellData();
    lpWnd = Holder();
    ASSERT_NE(nullptr, lpWnd);
    EXPECT_EQ(kEditPlaced, g_StageDoc.g_EditMode);
    h1 = PageHwnd(lpWnd, 0);
    EXPECT_EQ(3, SendDlgItemMessageA(h1, 1268, CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h1, kIdNextEntry)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h1, 1032)));
    // The list of the common palette's entries 1 and 2.
    EXPECT_EQ(2, SendDlgItemMessageA(h1, 1269, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("001 parent", ComboShown(h1, 1269));
    // Ticked groups keep their controls: the name, the graphic, the commands on page 2.
    EXPECT_FALSE(CtrlEnabled(h1, 1002));
    EXPECT_FALSE(CtrlEnabled(h1, 1254));
    HWND h2 = PageHwnd(lpWnd, 1);
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(h2, 1028));
    EXPECT_FALSE(CtrlEnabled(h2, 1095));
    EXPECT_FALSE(CtrlEnabled(h2, 1265));
    // The condition owners: a block's, but a character's while page 2 runs an item flow page.
    std::vector<std::string> owners;
    FillCondOwnerNames(owners, 0);
    ASSERT_FALSE(owners.empty());
    EXPECT_EQ(g_HeroTargetNames[0], owners[0]);
    cCowVector<cEdFlow> flows;
    g_ItemFlowTarget = &flows;
    FillCondOwnerNames(owners, 0);
    g_ItemFlowTarget = nullptr;
    ASSERT_FALSE(owners.empty());
    EXPECT_EQ(g_StatusTargetNames[0], owners[0]);

    h1 = PageHwnd(lpWnd, 0);
    ChooseComboItem(h1, 1268, 0);
    const cEdItem& copy = lpWnd->ItemPage1()->Copy();
    ASSERT_EQ(13u, copy.m_bbInherit.size());
    for (std::size_t g = 0; g < copy.m_bbInherit.size(); ++g)
        EXPECT_EQ(0, copy.m_bbInherit[g]) << g;
    EXPECT_FALSE(CtrlEnabled(h1, 1269));
    EXPECT_FALSE(CtrlEnabled(h1, 1024));
    EXPECT_TRUE(CtrlEnabled(h1, 1002));
    // Page 2 shows the cleared flags after the page change: boxes clear and disabled, groups free.
    h2 = PageHwnd(lpWnd, 1);
    for (int nBox = 1024; nBox <= 1028; ++nBox) {
        SCOPED_TRACE(nBox);
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(h2, nBox));
        EXPECT_FALSE(CtrlEnabled(h2, nBox));
    }
    EXPECT_TRUE(CtrlEnabled(h2, 1095));
    EXPECT_TRUE(CtrlEnabled(h2, 1265));
    Close(kPaletteStage, PSBTN_OK);
    EXPECT_EQ(kInheritNone, placed.m_byInheritSrc);
    EXPECT_EQ(std::vector<uint8_t>(13, 0), placed.m_bbInherit);
    EXPECT_EQ("parent", placed.m_strName);
    EXPECT_EQ(1, EditConfig.m_anDataPage[kLayerItem]);
}

TEST_F(ItemWindow, DistanceConditionIsNotPastedAndCommandsHaveTheirOwnBuffer)
{
    const cCond variable = PutDistanceCondOnClipboard();
    g_Stage.m_vPalItem[1].m_vCond.assign(1, variable);
    // A command of a character flow's buffer never reaches the item's list.
    cEdCmd flowCmd;
    flowCmd.m_byKind = 5;
    g_CmdClipboard.assign(1, flowCmd);
    cItemDataWnd* lpWnd = Open(kPaletteStage, 1);
    ASSERT_NE(nullptr, lpWnd);
    ExpectDistancePasteRefused(PageHwnd(lpWnd, 0));
    EXPECT_EQ(1, lpWnd->ItemPage1()->Conds().RecordCount());
    HWND h2 = PageHwnd(lpWnd, 1);
    SetFocus(GetDlgItem(h2, 1095));
    SendMessageA(h2, WM_COMMAND, 40007, 0);
    EXPECT_EQ(0, lpWnd->ItemPage2()->Cmds().RecordCount());
    Close(kPaletteStage, PSBTN_OK);
    EXPECT_EQ(1, g_Stage.m_vPalItem[1].m_vCond.Size());
    EXPECT_EQ(0, g_Stage.m_vPalItem[1].m_vCmd.Size());
    EXPECT_EQ(2, g_CondClipboard.Size());
    g_CmdClipboard.clear();

    // The item command buffer pastes into the list, also by the popup's command.
    cEdCmd wait;
    wait.m_bySet = 1;
    wait.m_byKind = 3;
    wait.m_vParams.assign(1, 20);
    g_ItemCmdClipboard.assign(1, wait);
    lpWnd = Open(kPaletteStage, 1);
    ASSERT_NE(nullptr, lpWnd);
    h2 = PageHwnd(lpWnd, 1);
    SetFocus(GetDlgItem(h2, 1095));
    SendMessageA(h2, WM_COMMAND, 40007, 0);
    SendMessageA(h2, WM_COMMAND, 40040, 0);
    EXPECT_EQ(2, lpWnd->ItemPage2()->Cmds().RecordCount());
    EXPECT_EQ(2, SendDlgItemMessageA(h2, 1095, LB_GETCOUNT, 0, 0) - 1);
    Close(kPaletteStage, PSBTN_OK);
    ASSERT_EQ(2, g_Stage.m_vPalItem[1].m_vCmd.Size());
    EXPECT_EQ(3, g_Stage.m_vPalItem[1].m_vCmd.At(1).m_byKind);
}

// The condition list of page 1 and the command list of page 2 of an item without any show their
// end line chosen, and each "挿入" acts on that row.
TEST_F(ItemWindow, EachInsertButtonActsOnTheRowItsListShowsChosen)
{
    g_Stage.m_vPalItem[1].m_vCond.clear();
    g_Stage.m_vPalItem[1].m_vCmd.clear();
    cItemDataWnd* lpWnd = Open(kPaletteStage, 1);
    ASSERT_NE(nullptr, lpWnd);
    ExpectInsertsOpenTheirDialogs(PageHwnd(lpWnd, 0), {{kIdCondList, kIdCondInsert, "条件"}});
    ExpectInsertsOpenTheirDialogs(PageHwnd(lpWnd, 1), {{1095, 1068, "コマンド"}});
    Close(kPaletteStage, PSBTN_CANCEL);
}

TEST_F(ItemWindow, NewItemDefaultsAndPageTwoAppliedFromPageTwo)
{
    g_Stage.m_vPalItem[2] = cEdItem();
    g_Stage.m_vPalItem[2].m_sGraphicNo = 2;
    cItemDataWnd* lpWnd = Open(kPaletteStage, 2);
    ASSERT_NE(nullptr, lpWnd);
    HWND h1 = PageHwnd(lpWnd, 0);
    EXPECT_EQ("アイテム", ComboShown(h1, 1254));
    EXPECT_EQ("6", CtrlText(h1, 1256));
    // "アイテム" has no frame; "キャラ" has one of 0 .. 39.
    EXPECT_FALSE(CtrlEnabled(h1, 1038));
    ChooseComboItem(h1, 1254, 1);
    EXPECT_TRUE(CtrlEnabled(h1, 1038));
    EXPECT_EQ(std::make_pair(0, 39), SpinRange(h1, 1039));
    // "表示しない" keeps the mark number and its list button off.
    ChooseComboItem(h1, 1260, 0);
    EXPECT_FALSE(CtrlEnabled(h1, 11040));
    EXPECT_FALSE(CtrlEnabled(h1, 1445));
    HWND h2 = PageHwnd(lpWnd, 1);
    EXPECT_EQ("しない", ComboShown(h2, 1266));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(h2, 1177));
    EXPECT_EQ("なし", ComboShown(h2, 1131));
    ChooseComboItem(h2, 1266, 9);
    ChooseComboItem(h2, 1265, 2);
    SendDlgItemMessageA(h2, 1177, BM_CLICK, 0, 0);
    // "→" on page 2 goes on to entry 1 (after the last), keeping entry 2's edits for the apply.
    SendMessageA(h2, WM_COMMAND, MAKEWPARAM(kIdNextEntry, BN_CLICKED), 0);
    EXPECT_EQ(1, g_EditIndex);
    EXPECT_EQ("No.1", CtrlText(h2, 1023));
    EXPECT_EQ("1回だけ取れる", ComboShown(h2, 1265));
    ChooseComboItem(h2, 1265, 1);
    Close(kPaletteStage, PSBTN_OK);
    EXPECT_EQ(1, g_Stage.m_vPalItem[1].m_byTakeType);
    const cEdItem& stored = g_Stage.m_vPalItem[2];
    EXPECT_EQ(10, stored.m_byGiant);
    EXPECT_EQ(2, stored.m_byTakeType);
    EXPECT_EQ(0, stored.m_bShowOverHead);
    EXPECT_EQ(1, stored.m_byGraphicKind);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    // The window opens again on the page it was left on.
    lpWnd = Open(kPaletteStage, 1);
    ASSERT_NE(nullptr, lpWnd);
    EXPECT_EQ(1, lpWnd->CurPage());
    Close(kPaletteStage, PSBTN_CANCEL);
}

TEST_F(ItemWindow, CommonItemTakeTypeRoundTripThroughTheCommonPaletteSave)
{
    g_StageDoc.PaletteSelection = {kPaletteCommon, 1};
    SendMessageA(cPaletteDlg::Instance(kPaletteCommon, kPaletteKindItem)->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(IDM_PLT_EDIT, 0), 0);
    cItemDataWnd* lpWnd = Holder(kPaletteCommon);
    ASSERT_NE(nullptr, lpWnd);
    const HWND h2 = PageHwnd(lpWnd, 1);
    ChooseComboItem(h2, 1265, 1);
    EXPECT_EQ("何回でも取れる", ComboShown(h2, 1265));
    Close(kPaletteCommon, PSBTN_OK);
    EXPECT_EQ(1, g_StageDoc.g_CommonPaletteModified);
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, MAKEWPARAM(IDM_SAVE_COMMON_PALETTE, 0), 0);
    ASSERT_TRUE(Pump([] { return g_StageDoc.g_CommonPaletteModified == 0; }, 3000));
    g_CommonPalette.m_vItem.resize(1);
    ASSERT_EQ(1, LoadCommonPaletteFile());
    ASSERT_GE(g_CommonPalette.m_vItem.Size(), 2);
    EXPECT_EQ(1, g_CommonPalette.m_vItem[1].m_byTakeType);
    EXPECT_EQ("parent", g_CommonPalette.m_vItem[1].m_strName);
}

} // namespace
