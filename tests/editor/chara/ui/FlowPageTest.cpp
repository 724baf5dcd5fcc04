// The flow page: page "4" of the character data window on a stage palette entry of a main window on
// a sample copy, and the same page run modally as "フローデータ" for an item command's flows. Nested
// modal dialogs are answered from a watcher thread.
#include "editor/chara/CharaDataPage4.h"

#include "tests/editor/chara/ui/DataPageSupport.h"

#include <string>
#include <vector>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/KeyCondDlg.h"
#include "editor/flow/DlgCmdSelect.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Inherit.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "project/Shot.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {

constexpr int kFlowList = 1082, kCondList = 1086, kKeyList = 1094, kCmdList = 1095;

class FlowPage : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(OpenStage(20, 15), nullptr);
        g_Stage.m_vPalChara.resize(3);
        for (int i = 1; i < 3; ++i) {
            g_Stage.m_vPalChara[i].m_strName = "s" + std::to_string(i);
            g_Stage.m_vPalChara[i].m_byOperation = cEdChara::kOperationComputer;
        }
        EditConfig.m_anDataPage[kLayerChara] = 3;
    }
    static cPropSheet*& Slot()
    {
        return cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->DataWndSlot(kLayerChara);
    }
    static cCharaDataWnd* Holder() { return static_cast<cCharaDataWnd*>(Slot()); }
    static cCharaDataPage4* Page() { return static_cast<cCharaDataPage4*>(Holder()->CharaPage(3)); }
    static std::vector<std::string> Lines(HWND hPage, int nId) { return ListLines(GetDlgItem(hPage, nId)); }
    static bool Checked(HWND hPage, int nId) { return IsDlgButtonChecked(hPage, nId) == BST_CHECKED; }
    static void Click(HWND hPage, int nId) { SendDlgItemMessageA(hPage, nId, BM_CLICK, 0, 0); }
    static void SelectRow(HWND hPage, int nId, int nRow)
    {
        SendDlgItemMessageA(hPage, nId, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
        const LPARAM hList = reinterpret_cast<LPARAM>(GetDlgItem(hPage, nId));
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(nId, LBN_SELCHANGE), hList);
    }
    // A command of a list, sent while the list has the keyboard focus (key and popup commands).
    static void ListCommand(HWND hPage, int nList, WORD nCmd)
    {
        SetFocus(GetDlgItem(hPage, nList));
        SendMessageA(hPage, WM_COMMAND, nCmd, 0);
    }
    // Presses a button that opens a modal dialog; the watcher's steps answer it.
    static void ClickModal(HWND hPage, int nId, std::function<void()> steps)
    {
        cWatcher w(std::move(steps));
        Click(hPage, nId);
    }
};

TEST_F(FlowPage, TriggersListsAndCommandsEditTheFlowsOfTheEntry)
{
    // A shot whose item lies past the common palette waits in the command copy buffer.
    cEdCmd shot;
    shot.m_byKind = 11;
    shot.NewShot()->m_byItemSource = 1;
    shot.GetShot()->m_sItemIndex = 999;
    g_CmdClipboard.assign(1, shot);
    g_Stage.m_vPalChara[1].m_vFlow.clear();
    g_Stage.m_vPalChara[2].m_vFlow.assign(1, cEdFlow());
    g_Stage.m_vPalChara[2].m_vFlow.Edit().At(0).m_byTrigger = 5;
    g_Stage.m_vPalChara[2].m_vFlow.Edit().At(0).m_strMemo = "entry 2";
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
    ASSERT_NE(nullptr, Holder());
    ASSERT_EQ(4, Holder()->PageCount());
    HWND h = Page()->GetHwnd();
    ASSERT_NE(nullptr, h);
    // A sheet's page, not the modal dialog: its own OK and Cancel are hidden, the arrows shown.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, 1000)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, 1001)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(h, 1022)));
    EXPECT_EQ("No.1", CtrlText(h, 1023));
    EXPECT_EQ(std::vector<std::string>{"1 ×0 - -"}, Lines(h, kFlowList));
    // The stage entry has no inherit source: the box stays off.
    EXPECT_FALSE(CtrlEnabled(h, 1024));

    // "常時" takes a group letter; any other trigger puts it back to "-".
    ChooseComboItem(h, 1089, 0);
    EXPECT_TRUE(CtrlEnabled(h, 1097));
    ChooseComboItem(h, 1097, 2);
    EXPECT_EQ(std::vector<std::string>{"1 ×0 b -"}, Lines(h, kFlowList));
    EXPECT_FALSE(CtrlEnabled(h, 1418));
    ChooseComboItem(h, 1089, 2); // "衝撃を受けた時"
    EXPECT_EQ("-", ComboShown(h, 1097));
    EXPECT_FALSE(CtrlEnabled(h, 1097));
    EXPECT_TRUE(CtrlEnabled(h, 1418));
    EXPECT_FALSE(CtrlEnabled(h, 1098));
    Click(h, 1418);
    EXPECT_TRUE(CtrlEnabled(h, 1098));
    ChooseComboItem(h, 1098, 2);
    EXPECT_EQ(" ", CtrlText(h, 1417));
    ChooseComboItem(h, 1089, 3); // "死亡した時"
    EXPECT_FALSE(Checked(h, 1418));
    EXPECT_FALSE(CtrlEnabled(h, 1418));
    EXPECT_FALSE(CtrlEnabled(h, 1098));
    EXPECT_EQ("※実行時間0の並列実行コマンド（P-0）のみ実行可", CtrlText(h, 1417));
    EXPECT_EQ(3, Page()->CurFlow().m_byTrigger);
    EXPECT_EQ(0, Page()->CurFlow().m_bTargetInvolved);

    // A flow inserted before the current one becomes current with its defaults; the only flow
    // left cannot go.
    Click(h, 1066);
    EXPECT_EQ((std::vector<std::string>{"1 ×0 - -", "2 ×0 - -"}), Lines(h, kFlowList));
    EXPECT_EQ("常時", ComboShown(h, 1089));
    Click(h, 1067);
    Click(h, 1067);
    EXPECT_EQ(std::vector<std::string>{"1 ×0 - -"}, Lines(h, kFlowList));
    EXPECT_EQ("死亡した時", ComboShown(h, 1089));

    // A key condition: Cancel takes the new row away again, OK keeps it.
    ClickModal(h, 1091, [] {
        if (HWND d = WaitForDialog("キー条件"))
            ClickButton(d, 1001);
    });
    EXPECT_EQ(1u, Lines(h, kKeyList).size()); // the end line only
    ClickModal(h, 1091, [] {
        if (HWND d = WaitForDialog("キー条件")) {
            Choose(d, kKeyCondComboIds[11], 1); // Z pressed
            ClickButton(d, 1000);
        }
    });
    ASSERT_EQ(2u, Lines(h, kKeyList).size());
    EXPECT_NE(std::string::npos, Lines(h, kKeyList)[0].find("Z ")) << Lines(h, kKeyList)[0];

    // A command: the selection dialog cancelled leaves the list as it was; "向き変更" with OK adds
    // the command, and the flow line counts it at once.
    const std::vector<std::string> before = Lines(h, kCmdList);
    ClickModal(h, 1068, [] {
        if (HWND d = WaitForDialog("コマンド"))
            PostMessageA(d, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(before, Lines(h, kCmdList));
    ClickModal(h, 1068, [] {
        HWND d = WaitForDialog("コマンド");
        if (!d)
            return;
        // The kind dialog opens inside the button's handler: posted, so this thread goes on.
        PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(9), BN_CLICKED), 0);
        if (HWND k = WaitForDialog("向き変更"))
            ClickButton(k, 1000);
    });
    ASSERT_EQ(2u, Lines(h, kCmdList).size());
    EXPECT_NE(std::string::npos, Lines(h, kCmdList)[0].find("向き変更")) << Lines(h, kCmdList)[0];
    EXPECT_EQ(std::vector<std::string>{"1 ×1 - -"}, Lines(h, kFlowList));

    // The shot pasted from the copy buffer loses its item reference; the count follows.
    SelectRow(h, kCmdList, 1);
    ListCommand(h, kCmdList, 40117);
    EXPECT_EQ(std::vector<std::string>{"1 ×2 - -"}, Lines(h, kFlowList));
    ASSERT_EQ(2, Page()->CurFlow().m_vCmd.Size());
    EXPECT_EQ(0, Page()->CurFlow().m_vCmd.View().At(1).GetShot()->m_sItemIndex);

    // The flow copied and pasted: two flows, each with its own lists.
    ListCommand(h, kFlowList, 40039);
    ListCommand(h, kFlowList, 40040);
    EXPECT_EQ((std::vector<std::string>{"1 ×2 - -", "2 ×2 - -"}), Lines(h, kFlowList));
    ListCommand(h, kCmdList, 40115); // cut the first command
    SelectRow(h, kFlowList, 1);
    EXPECT_EQ((std::vector<std::string>{"1 ×1 - -", "2 ×2 - -"}), Lines(h, kFlowList));
    EXPECT_EQ(3u, Lines(h, kCmdList).size());
    EXPECT_TRUE(Lines(h, kCondList).size() == 1u);

    // Another page and back: the flows stay.
    Holder()->SelectPage(0);
    Holder()->SelectPage(3);
    EXPECT_EQ((std::vector<std::string>{"1 ×1 - -", "2 ×2 - -"}), Lines(h, kFlowList));
    // The next entry and back by the arrows: each shows its own flows.
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(kIdNextEntry, BN_CLICKED), 0);
    EXPECT_EQ(std::vector<std::string>{"1 ×0 - -"}, Lines(h, kFlowList));
    EXPECT_EQ(g_FlowTriggerNames[5], ComboShown(h, 1089));
    EXPECT_EQ("entry 2", CtrlText(h, 1468));
    SendMessageA(h, WM_COMMAND, MAKEWPARAM(kIdPrevEntry, BN_CLICKED), 0);
    EXPECT_EQ((std::vector<std::string>{"1 ×1 - -", "2 ×2 - -"}), Lines(h, kFlowList));
    EXPECT_EQ("死亡した時", ComboShown(h, 1089));

    PressSheetButton(Slot(), PSBTN_OK);
    ASSERT_TRUE(SlotEmptied(Slot()));
    const cEdChara& entry = g_Stage.m_vPalChara[1];
    ASSERT_EQ(2, entry.m_vFlow.Size());
    for (const cEdFlow& f : entry.m_vFlow) {
        EXPECT_EQ(3, f.m_byTrigger);
        EXPECT_EQ(0, f.m_bTargetInvolved);
        EXPECT_EQ(0, f.m_byGroup);
        EXPECT_EQ(1, f.m_vKey.Size());
    }
    EXPECT_EQ(1, entry.m_vFlow.View().At(0).m_vCmd.Size());
    EXPECT_EQ(11, entry.m_vFlow.View().At(0).m_vCmd.View().At(0).m_byKind);
    EXPECT_EQ(2, entry.m_vFlow.View().At(1).m_vCmd.Size());
    EXPECT_EQ(9, entry.m_vFlow.View().At(1).m_vCmd.View().At(0).m_byKind);
    const cEdFlow& other = g_Stage.m_vPalChara[2].m_vFlow.View().At(0);
    EXPECT_EQ(5, other.m_byTrigger);
    EXPECT_EQ("entry 2", other.m_strMemo);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    g_CmdClipboard.clear();
}

// The condition, key and command lists of a flow without any show their end line chosen, whether
// the window opened on the page or the page was chosen afterwards: each "挿入" acts on that row.
TEST_F(FlowPage, EachInsertButtonActsOnTheRowItsListShowsChosen)
{
    g_Stage.m_vPalChara[1].m_vFlow.assign(1, cEdFlow());
    for (const int nOpenPage : {3, 0}) {
        SCOPED_TRACE(nOpenPage == 3 ? "opened on the page" : "the page chosen afterwards");
        EditConfig.m_anDataPage[kLayerChara] = nOpenPage;
        cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
        ASSERT_NE(nullptr, Holder());
        Holder()->SelectPage(3);
        ASSERT_NE(nullptr, Page()->GetHwnd());
        ExpectInsertsOpenTheirDialogs(Page()->GetHwnd(),
                                      {{kCondList, 1083, "条件"}, {kKeyList, 1091, "キー条件"}, {kCmdList, 1068, "コマンド"}});
        PressSheetButton(Slot(), PSBTN_CANCEL);
        ASSERT_TRUE(SlotEmptied(Slot()));
    }
}

TEST_F(FlowPage, InheritedFlowsComeFromTheParentAndKeepTheirControlsOff)
{
    // Entry 2 takes its flows from common entry 1, which has two, the first "死亡した時".
    g_CommonPalette.m_vChara.resize(2);
    cEdChara& parent = g_CommonPalette.m_vChara[1];
    parent.m_vFlow.assign(2, cEdFlow());
    parent.m_vFlow.Edit().At(0).m_byTrigger = 3;
    cEdChara& child = g_Stage.m_vPalChara[2];
    child.m_byInheritSrc = kInheritCommon;
    child.m_sInheritNo = 1;
    child.m_bbInherit.resize(kCharaGroupFlows + 1, 0);
    child.m_bbInherit[kCharaGroupFlows] = 1;
    child.ApplyInherit();
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(2);
    ASSERT_NE(nullptr, Holder());
    HWND h = Page()->GetHwnd();
    EXPECT_TRUE(CtrlEnabled(h, 1024));
    EXPECT_TRUE(Checked(h, 1024));
    EXPECT_EQ((std::vector<std::string>{"1 ×0 - -", "2 ×0 - -"}), Lines(h, kFlowList));
    // The trigger rules leave the ticked group's controls as the box made them.
    for (int nId : {1066, 1082, 1089, 1097, 1418, 1098, 1068, 1095})
        EXPECT_FALSE(CtrlEnabled(h, nId)) << nId;
    EXPECT_EQ("※実行時間0の並列実行コマンド（P-0）のみ実行可", CtrlText(h, 1417));
    // Unticked: the controls come back under the trigger rules.
    Click(h, 1024);
    EXPECT_TRUE(CtrlEnabled(h, 1066));
    EXPECT_TRUE(CtrlEnabled(h, 1089));
    EXPECT_FALSE(CtrlEnabled(h, 1097));
    EXPECT_FALSE(CtrlEnabled(h, 1418));
    Click(h, 1066);
    PressSheetButton(Slot(), PSBTN_OK);
    ASSERT_TRUE(SlotEmptied(Slot()));
    EXPECT_EQ(0, g_Stage.m_vPalChara[2].m_bbInherit[kCharaGroupFlows]);
    EXPECT_EQ(3, g_Stage.m_vPalChara[2].m_vFlow.Size());
}

TEST_F(FlowPage, ModalUseEditsTheItemCommandFlowsOnOkOnly)
{
    cCowVector<cEdFlow> flows;
    flows.push_back(cEdFlow());
    flows.push_back(cEdFlow());
    flows.Edit().At(1).m_strMemo = "second";
    g_ItemFlowTarget = &flows;
    g_ItemFlowChoice = {1, 3}; // "変更", "C"

    // Cancel: nothing written.
    struct Seen
    {
        std::string id;
        bool bIdOn = true, bBoxOn = true, bArrows = true, bOk = false;
    } seen;
    INT_PTR nResult = -1;
    {
        cWatcher w([&seen] {
            HWND d = WaitForDialog("フローデータ");
            if (!d)
                return;
            seen.id = ComboShown(d, 1096);
            seen.bIdOn = CtrlEnabled(d, 1096);
            seen.bBoxOn = CtrlEnabled(d, 1024);
            seen.bArrows = IsWindowVisible(GetDlgItem(d, 1021)) != 0;
            seen.bOk = IsWindowVisible(GetDlgItem(d, 1000)) != 0;
            ClickButton(d, 1066);
            ClickButton(d, 1001);
        });
        nResult = RunItemFlowPage(nullptr, nullptr);
    }
    EXPECT_EQ(0, nResult);
    EXPECT_EQ("C", seen.id);
    EXPECT_FALSE(seen.bIdOn);
    EXPECT_FALSE(seen.bBoxOn);
    EXPECT_FALSE(seen.bArrows);
    EXPECT_TRUE(seen.bOk);
    ASSERT_EQ(2, flows.Size());
    EXPECT_EQ(0, flows.View().At(0).m_byFlowId);

    // OK: a flow inserted, the second one's memo changed; every flow shown takes "C".
    {
        cWatcher w([] {
            HWND d = WaitForDialog("フローデータ");
            if (!d)
                return;
            ClickButton(d, 1066);
            SelectRow(d, kFlowList, 2);
            SetDlgItemTextA(d, 1468, "changed");
            ClickButton(d, 1000);
        });
        nResult = RunItemFlowPage(nullptr, nullptr);
    }
    EXPECT_EQ(1, nResult);
    ASSERT_EQ(3, flows.Size());
    EXPECT_EQ("changed", flows.View().At(2).m_strMemo);
    EXPECT_EQ(3, flows.View().At(0).m_byFlowId);
    EXPECT_EQ(3, flows.View().At(2).m_byFlowId);
    g_ItemFlowTarget = nullptr;
    g_ItemFlowChoice = {};
}

} // namespace
