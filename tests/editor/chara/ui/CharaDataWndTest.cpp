// The character data window's pages 1 to 3 opened through the character palettes and on a placed
// character of a main window on a sample copy, and the character group window beside it.
#include "editor/chara/CharaDataWnd.h"

#include "tests/editor/chara/ui/DataPageSupport.h"

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/BlockDataWnd.h"
#include "editor/chara/CharaDataPage1.h"
#include "editor/chara/CharaGroupDlg.h"
#include "editor/chara/DataWnd.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/StageLoad.h"

namespace {

// Drives real sheet windows with window messages and synthesized keys, then compares the controls
// and the stage records with what was entered. The sheet for the chara layer sits in a slot of the
// palette window, so Holder gives a usable window just between opening and Close. Tests turn to a
// page with PageHwnd, change its controls, and let OK carry the pages' working copies back into
// g_Stage. The placed-character test opens the same window from a map cell and cancels it.
// GroupWindow reaches its tool window through a slot of the main window and checks the ticks
// against the characters placed on the map.
class CharaWindow : public MainWindow
{
protected:
    // The palettes are filled after OpenStage has returned, so names, graphics and operations that
    // fill gives stage entries 1 and 2 are overwritten here. Entry 0 is left as resize makes it.
    // The helper returns void because gtest's ASSERT macros leave by a plain return.
    void OpenWith(const std::function<void()>& fill = nullptr)
    {
        ASSERT_NE(OpenStage(20, 15, fill), nullptr);
        g_CommonPalette.m_vChara.resize(3);
        g_CommonPalette.m_vChara[1].m_strName = "parent";
        g_CommonPalette.m_vChara[1].m_sGraphicNo = 2;
        g_Stage.m_vPalChara.resize(3);
        for (int i = 1; i < 3; ++i) {
            g_Stage.m_vPalChara[i].m_strName = "s" + std::to_string(i);
            g_Stage.m_vPalChara[i].m_sGraphicNo = static_cast<int16_t>(i);
            g_Stage.m_vPalChara[i].m_byOperation = cEdChara::kOperationComputer;
        }
        // EditConfig is global, so the page is set here and not left to whatever ran before.
        EditConfig.m_anDataPage[kLayerChara] = 0;
    }
    // Returns the slot itself by reference, so that Close can watch it become null when the sheet
    // goes.
    static cPropSheet*& Slot() { return cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->DataWndSlot(kLayerChara); }
    static cCharaDataWnd* Holder() { return static_cast<cCharaDataWnd*>(Slot()); }
    // Selects the page before asking for its window, since a Win32 property sheet normally creates
    // a page when it is first shown. The index counts from 0: PageHwnd(2) is page 3.
    static HWND PageHwnd(int i)
    {
        Holder()->SelectPage(i);
        return Holder()->CharaPage(i)->GetHwnd();
    }
    static void Close(int nButton)
    {
        PressSheetButton(Slot(), nButton);
        ASSERT_TRUE(SlotEmptied(Slot()));
    }
};

TEST_F(CharaWindow, PlayerOperationDisablesTheComputerRowsOnEveryPageAndEnablesSight)
{
    OpenWith();
    // Both edge cases are set up before the window opens: entry 1 has no flow, and entry 2 has a
    // full condition list.
    g_Stage.m_vPalChara[1].m_vFlow.clear();
    g_Stage.m_vPalChara[2].m_vCond.resize(cCtrlCondList::kMaxConds);
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
    ASSERT_NE(nullptr, Holder());
    ASSERT_EQ(4, Holder()->PageCount());
    char title[64] = "";
    GetWindowTextA(Holder()->GetHwnd(), title, sizeof title);
    EXPECT_STREQ("キャラデータ", title);
    // A record without a flow gets one in the record itself, whatever the window does.
    EXPECT_EQ(1, g_Stage.m_vPalChara[1].m_vFlow.Size());

    // Controls that are enabled under the computer operation and disabled under the player's. The
    // ids belong to one page each; the same number can be another control on another page.
    const int kComputerRows1[] = {1044, 1041, 1042, 1043, 1255, 1051, 1259};
    const int kComputerRows3[] = {1257, 1078, 1180, 1071, 1077};
    HWND h1 = PageHwnd(0);
    for (int nId : kComputerRows1)
        EXPECT_TRUE(CtrlEnabled(h1, nId)) << nId;
    ChooseComboItem(h1, 1256, 0); // "プレイヤー"
    for (int nId : kComputerRows1)
        EXPECT_FALSE(CtrlEnabled(h1, nId)) << nId;

    HWND h2 = PageHwnd(1);
    // The choice made on page 1 is already in the copy page 2 works on, before anything is
    // applied.
    EXPECT_EQ(cEdChara::kOperationPlayer, Holder()->CharaPage(1)->Copy().m_byOperation);
    EXPECT_FALSE(CtrlEnabled(h2, 1262));
    EXPECT_TRUE(CtrlEnabled(h2, 1267));
    EXPECT_FALSE(CtrlEnabled(h2, 1268)); // "画面内全て"
    // 1268 needs item 2 of 1267 as well as the player operation, so it was still off one line
    // earlier.
    ChooseComboItem(h2, 1267, 2);
    EXPECT_TRUE(CtrlEnabled(h2, 1268));
    // The giant size stores item + 1.
    ChooseComboItem(h2, 1266, 9);

    HWND h3 = PageHwnd(2);
    for (int nId : kComputerRows3)
        EXPECT_FALSE(CtrlEnabled(h3, nId)) << nId;
    EXPECT_FALSE(CtrlEnabled(h3, 1079));

    // "コンピューター" again: the rows come back, sight goes; the group number follows its box.
    h1 = PageHwnd(0);
    ChooseComboItem(h1, 1256, 1);
    for (int nId : kComputerRows1)
        EXPECT_TRUE(CtrlEnabled(h1, nId)) << nId;
    h2 = PageHwnd(1);
    EXPECT_TRUE(CtrlEnabled(h2, 1262));
    EXPECT_FALSE(CtrlEnabled(h2, 1267));
    EXPECT_FALSE(CtrlEnabled(h2, 1268));
    h3 = PageHwnd(2);
    for (int nId : kComputerRows3)
        EXPECT_TRUE(CtrlEnabled(h3, nId)) << nId;
    EXPECT_FALSE(CtrlEnabled(h3, 1079));
    // 1079 depends on two things: the computer operation, which is back, and this box, which is
    // still unticked.
    SendDlgItemMessageA(h3, 1180, BM_CLICK, 0, 0);
    EXPECT_TRUE(CtrlEnabled(h3, 1079));
    SetDlgItemTextA(h3, 1061, "25");

    // The next entry (99 conditions) from page 3's arrow: the data follows on page 1, where a
    // 100th condition is refused.
    SendMessageA(h3, WM_COMMAND, MAKEWPARAM(kIdNextEntry, BN_CLICKED), 0);
    EXPECT_EQ(2, g_EditIndex);
    h1 = PageHwnd(0);
    EXPECT_EQ("s2", CtrlText(h1, 1002));
    auto* lpPage1 = static_cast<cCharaDataPage1*>(Holder()->CharaPage(0));
    EXPECT_EQ(cCtrlCondList::kMaxConds, lpPage1->Conds().RecordCount());
    // Tries the button and then the menu command. The count is read after both, so a record added
    // by either one fails the check.
    SendMessageA(h1, WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED), 0);
    SendMessageA(h1, WM_COMMAND, 40033, 0);
    EXPECT_EQ(cCtrlCondList::kMaxConds, lpPage1->Conds().RecordCount());
    Close(PSBTN_OK);

    // One OK wrote both entries.
    const cEdChara& first = g_Stage.m_vPalChara[1];
    EXPECT_EQ(cEdChara::kOperationComputer, first.m_byOperation);
    // The shape chosen under the player operation is kept: going back to the computer disables the
    // box but does not clear the field. Giant item 9 is stored as 9 + 1 = 10.
    EXPECT_EQ(2, first.m_byViewShape);
    EXPECT_EQ(10, first.m_byGiant);
    EXPECT_EQ(1, first.m_bHasGroup);
    EXPECT_EQ(25, first.m_nHp);
    EXPECT_EQ(cCtrlCondList::kMaxConds, g_Stage.m_vPalChara[2].m_vCond.Size());
}

TEST_F(CharaWindow, PlacedCharacterKeepsItsOperationWhateverTheSource)
{
    OpenWith([] {
        cEdChara c;
        c.m_sGraphicNo = 1;
        c.m_byOperation = cEdChara::kOperationComputer;
        c.m_byInheritSrc = kInheritNone;
        g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(3, 3)) = c;
    });
    // The cell's data from the block layer: the character under the cursor, its layer edited.
    cEditCursor::Record* lpTop = g_EditCursor.Top();
    ASSERT_NE(lpTop, nullptr);
    // Column and row name the cell filled above, (3, 3), which OpenCellData is to open.
    lpTop->v[cEditCursor::kColumn] = 3;
    lpTop->v[cEditCursor::kRow] = 3;
    g_MainWnd->OpenCellData();
    ASSERT_NE(nullptr, Holder());
    EXPECT_EQ(kEditPlaced, g_StageDoc.g_EditMode);
    EXPECT_EQ(kLayerChara, g_StageDoc.g_EditLayer);
    const HWND h1 = PageHwnd(0);
    // A placed character is not a palette entry, so there is no next entry to step to.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h1, kIdNextEntry)));
    // The order visits 1 and 2, then 0, then 1 again, so coming back from 0 is covered too. 1268
    // is page 1's source box here, not the sight control with that number on page 2.
    for (int nSource : {1, 2, 0, 1}) {
        SCOPED_TRACE(nSource);
        ChooseComboItem(h1, 1268, nSource);
        EXPECT_FALSE(CtrlEnabled(h1, 1256));
        EXPECT_FALSE(CtrlEnabled(h1, 1025));
        EXPECT_EQ(nSource != 0, CtrlEnabled(h1, 1024));
    }
    // The boxes of pages 2 and 3 follow the source too.
    EXPECT_TRUE(CtrlEnabled(PageHwnd(1), 1041));
    // The loop ended on source 1, so the boxes are on; source 0 below turns them off.
    EXPECT_TRUE(CtrlEnabled(PageHwnd(2), 11036));
    ChooseComboItem(PageHwnd(0), 1268, 0);
    EXPECT_FALSE(CtrlEnabled(PageHwnd(1), 1041));
    EXPECT_FALSE(CtrlEnabled(PageHwnd(2), 11036));
    Close(PSBTN_CANCEL);
    // Opening the cell switched the layer to the characters; closing the window puts back the
    // block layer, on Cancel too.
    EXPECT_EQ(kLayerBlock, g_StageDoc.g_EditLayer);
}

TEST_F(CharaWindow, RoundTripOfAStageCharacterAndAStageBlockThroughTheSave)
{
    const std::string path = "data\\stgk\\Round.stgk_890";
    OpenWith([] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); });
    g_Stage.m_vPalBlock.resize(3);
    g_Stage.m_vPalBlock[1].m_sGraphicNo = 1;
    // Saved once before the edits, and the modified flag is cleared below, so that the flag seen
    // later comes from the two data windows.
    ASSERT_TRUE(g_Stage.SaveToPath(path.c_str()));
    g_StageDoc.m_strPath = path;
    g_StageDoc.g_StageModified = 0;

    // Page 3 of stage character 1: HP 25 typed.
    g_StageDoc.PaletteSelection = {kPaletteStage, 1};
    // The edit command works on the palette selection, so the selection has to be set first.
    SendMessageA(cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->GetHwnd(), WM_COMMAND,
                 MAKEWPARAM(IDM_PLT_EDIT, 0), 0);
    ASSERT_NE(nullptr, Holder());
    const HWND h3 = PageHwnd(2);
    // Synthesized keys go to the focused control of the foreground window, so both are set before
    // typing. Selecting the old text makes the digits replace it.
    SetForegroundWindow(Holder()->GetHwnd());
    SetFocus(GetDlgItem(h3, 1061));
    SendDlgItemMessageA(h3, 1061, EM_SETSEL, 0, -1);
    for (WORD vk : {WORD('2'), WORD('5')}) {
        Key(vk, false);
        Key(vk, true);
    }
    // The keys arrive through the message queue, so the text is waited for before OK is pressed.
    ASSERT_TRUE(Pump([&] { return CtrlText(h3, 1061) == "25"; }, 2000));
    Close(PSBTN_OK);

    // Stage block 1: graphic number 9.
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock)->EditEntry(1);
    cPropSheet*& blockSlot = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock)->DataWndSlot(kLayerBlock);
    ASSERT_NE(nullptr, blockSlot);
    SetDlgItemTextA(static_cast<cBlockDataWnd*>(blockSlot)->BlockPage()->GetHwnd(), 1036, "9");
    PressSheetButton(blockSlot, PSBTN_OK);
    ASSERT_TRUE(SlotEmptied(blockSlot));
    EXPECT_EQ(1, g_StageDoc.g_StageModified);

    SetForegroundWindow(g_MainWnd->GetHwnd());
    // Ctrl goes down first and up last, so that it is held while S is pressed and released.
    Key(VK_CONTROL, false);
    Key('S', false);
    Key('S', true);
    Key(VK_CONTROL, true);
    // The cleared flag is the sign that the save has run; loading before that could read the old
    // file.
    ASSERT_TRUE(Pump([] { return g_StageDoc.g_StageModified == 0; }, 3000));
    // Cuts both palettes down to entry 0, so that the values checked below can come from the file
    // alone.
    g_Stage.m_vPalChara.resize(1);
    g_Stage.m_vPalBlock.resize(1);
    ASSERT_EQ(1, LoadStageThreaded(path.c_str(), false));
    ASSERT_GE(g_Stage.m_vPalChara.Size(), 2);
    ASSERT_GE(g_Stage.m_vPalBlock.Size(), 2);
    EXPECT_EQ(25, g_Stage.m_vPalChara[1].m_nHp);
    EXPECT_EQ(9, g_Stage.m_vPalBlock[1].m_sGraphicNo);
}

class GroupWindow : public MainWindow
{
protected:
    static cCharaGroupDlg* Group() { return static_cast<cCharaGroupDlg*>(g_MainWnd->ToolWndSlot(kToolGroupInfo)); }
    // Reads the box of group number i, counted from 0.
    static bool Ticked(int i)
    {
        return IsDlgButtonChecked(Group()->GetHwnd(), CharaGroupBoxId(i)) == BST_CHECKED;
    }
};

TEST_F(GroupWindow, TicksUsedGroupsPassesShortcutsOnAndKeepsItsPlace)
{
    auto place = [](int x, int nGroup, int bFlag) {
        cEdChara c;
        c.m_sGraphicNo = 1;
        c.m_byOperation = cEdChara::kOperationComputer;
        c.m_bHasGroup = static_cast<uint8_t>(bFlag);
        c.m_sGroupNo = static_cast<int16_t>(nGroup);
        g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(x, 2)) = c;
    };
    // Group 5 is used twice and 59 once, and both get a tick. Number 7 is stored without its flag
    // and 75 is past the last box, so neither ticks anything.
    ASSERT_NE(OpenStage(20, 15, [&] {
                  place(1, 5, 1);
                  place(2, 5, 1);
                  place(3, 59, 1);
                  place(4, 7, 0);
                  place(5, 75, 1);
              }),
              nullptr);
    ASSERT_NE(nullptr, Group());
    const HWND hGroup = Group()->GetHwnd();
    char caption[64] = "";
    GetWindowTextA(hGroup, caption, sizeof caption);
    EXPECT_STREQ("キャラのグループ情報", caption);
    EXPECT_EQ("0", CtrlText(hGroup, CharaGroupBoxId(0)));
    EXPECT_EQ("59", CtrlText(hGroup, CharaGroupBoxId(59)));
    Command(IDM_LAYER_CHARA);
    ASSERT_TRUE(IsWindowVisible(hGroup));
    // The repaint comes before the ticks are read, so that they show the characters placed above.
    g_MainWnd->RepaintPalettes();
    for (int i = 0; i < kCharaGroupNumbers; ++i)
        EXPECT_EQ(i == 5 || i == 59, Ticked(i)) << i;

    // A click changes no box; closing is refused.
    SendDlgItemMessageA(hGroup, CharaGroupBoxId(3), BM_CLICK, 0, 0);
    SendDlgItemMessageA(hGroup, CharaGroupBoxId(5), BM_CLICK, 0, 0);
    EXPECT_FALSE(Ticked(3));
    EXPECT_TRUE(Ticked(5));
    SendMessageA(hGroup, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hGroup));

    // Ctrl+Z in the group window undoes the main window's last stage edit.
    const int nCell = g_Stage.CellIndex(6, 6);
    // The change is made between Begin and End so that there is one undo step for Ctrl+Z to take
    // back.
    BeginStageEdit(kUndoAll);
    g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo = 4;
    EndStageEdit();
    SetForegroundWindow(hGroup);
    Key(VK_CONTROL, false);
    Key('Z', false);
    Key('Z', true);
    Key(VK_CONTROL, true);
    EXPECT_TRUE(Pump([&] { return g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo == 0; }, 3000));

    // Made again with no stored place and the main window at the top of the work area (80 above
    // it would be off the screen): inside the work area; its place is stored when it goes.
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The slot is set to null by hand after the delete, so that nothing reads the old pointer and
    // the window can be made again. The delete stored a place, which is marked invalid below to
    // get the default one.
    delete g_MainWnd->ToolWndSlot(kToolGroupInfo);
    g_MainWnd->ToolWndSlot(kToolGroupInfo) = nullptr;
    EXPECT_TRUE(EditConfig.m_aPlacements[cEditConfig::kWndCharaGroup].m_bValid);
    EditConfig.m_aPlacements[cEditConfig::kWndCharaGroup].m_bValid = 0;
    SetWindowPos(g_MainWnd->GetHwnd(), nullptr, work.left + 40, work.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    g_MainWnd->CreatePaletteWnds();
    ASSERT_NE(nullptr, Group());
    RECT rc;
    ASSERT_TRUE(GetWindowRect(Group()->GetHwnd(), &rc));
    EXPECT_GE(rc.top, work.top);
    // The main window's left edge is at work.left + 40 and the group window opens 8 further right,
    // at 48. Its top would be 80 above the work area and is moved down into it.
    EXPECT_EQ(work.left + 48, rc.left);

    delete g_MainWnd->ToolWndSlot(kToolGroupInfo);
    g_MainWnd->ToolWndSlot(kToolGroupInfo) = nullptr;
    const cWndPlacementRec& stored = EditConfig.m_aPlacements[cEditConfig::kWndCharaGroup];
    EXPECT_TRUE(stored.m_bValid);
    EXPECT_EQ(rc.left, stored.m_nX);
    EXPECT_EQ(rc.top, stored.m_nY);
    // The stored size counts both edges: a window from 100 to 300 is stored as 201 wide, one more
    // than right - left.
    EXPECT_EQ(rc.right - rc.left + 1, stored.m_nWidth);
    EXPECT_EQ(rc.bottom - rc.top + 1, stored.m_nHeight);
}

} // namespace
