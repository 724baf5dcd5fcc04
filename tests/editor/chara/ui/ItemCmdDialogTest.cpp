// The item command chooser and the dialog of "フローの変更", run on commands of an item as the item
// data window's command list runs them, in a main window on a sample copy. Nested modal dialogs
// are answered from a watcher thread; a click that opens a modal dialog is posted.
#include "editor/chara/ItemCmdSelect.h"

#include "tests/editor/chara/ui/DataPageSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "common/Wnd.h"
#include "editor/app/EditorGlobals.h"
#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/DataWnd.h"
#include "project/CmdTables.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {

constexpr int kFlowList = 1082, kFlowInsert = 1066, kCmdInsert = 1068, kCmdList = 1095;

// An item data window as far as the command dialogs see it: the open item window.
class cItemHolder : public cDataWnd
{
public:
    cItemHolder() : cDataWnd(kLayerItem, nullptr, nullptr) {}
    void RebindPages(int) override {}

protected:
    bool MakePages() override { return true; }
};

// A click that opens a modal dialog: posted, so the watcher goes on while the dialog runs.
void PostClick(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

bool HasStyle(HWND hDlg, int nId, LONG nStyle)
{
    return (GetWindowLongA(GetDlgItem(hDlg, nId), GWL_STYLE) & nStyle) != 0;
}

cEdCmd ItemCmd(int nKind, std::vector<int32_t> params = {})
{
    cEdCmd cmd;
    cmd.m_bySet = 1;
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_vParams.assign(params.begin(), params.end());
    return cmd;
}

class ItemCmdDialog : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(OpenStage(20, 15), nullptr);
        // No owner slot for the stand-in window (no options page exists); then a stage palette item.
        g_StageDoc.g_EditMode = kEditProjectDefault;
        m_pHolder = std::make_unique<cItemHolder>();
        g_StageDoc.g_EditMode = kEditStagePalette;
        m_hOwner = g_MainWnd->GetHwnd();
    }
    void TearDown() override
    {
        m_pHolder.reset();
        g_ItemFlowTarget = nullptr;
        g_ItemFlowChoice = {};
        g_BgmPlayer.Stop();
        MainWindow::TearDown();
    }
    // What the item page's list does, on the main window standing in for the list.
    int Run(cEdCmd& cmd, int bNew, std::function<void()> steps)
    {
        cWatcher w(std::move(steps));
        return RunItemCmdSelectDlg(nullptr, &m_hOwner, &cmd, bNew, nullptr);
    }

    std::unique_ptr<cItemHolder> m_pHolder;
    HWND m_hOwner = nullptr;
};

TEST_F(ItemCmdDialog, TheChooserOffersTheItemKindsAndOpensTheirDialogs)
{
    cBoxRecorder boxes;
    // A new command: 24 labelled buttons, rows 25 to 45 hidden; "グラフィックの変更" makes it an item
    // command of kind 11 with three parameters and opens its dialog, centred on the owner list.
    cEdCmd cmd;
    std::vector<std::string> labels;
    std::vector<int> hidden, disabled;
    bool bBar1299 = true;
    cEdCmd seen;
    RECT rcDlg = {}, rcDlgClient = {}, rcOwner = {}, rcOwnerClient = {};
    int nResult = Run(cmd, 1, [&] {
        HWND h = WaitForDialog("コマンド");
        if (!h)
            return;
        for (int k = 1; k < kCmdSelectRows; ++k) {
            const int nId = CmdKindButtonId(k);
            if (IsWindowVisible(GetDlgItem(h, nId)))
                labels.push_back(CtrlText(h, nId));
            else
                hidden.push_back(k);
            if (!CtrlEnabled(h, nId))
                disabled.push_back(k);
        }
        bBar1299 = GetDlgItem(h, 1299) != nullptr;
        PostClick(h, CmdKindButtonId(11));
        HWND d = WaitForDialog("グラフィックの変更");
        if (!d)
            return;
        seen = cmd;
        GetWindowRect(d, &rcDlg);
        GetClientRect(d, &rcDlgClient);
        GetWindowRect(m_hOwner, &rcOwner);
        GetClientRect(m_hOwner, &rcOwnerClient);
        ClickButton(d, IDC_OK);
    });
    EXPECT_EQ(1, nResult);
    ASSERT_EQ(24u, labels.size());
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ(g_ItemCmdNames[k].m_Name, labels[static_cast<std::size_t>(k - 1)]) << k;
    std::vector<int> rows25to45;
    for (int k = 25; k < kCmdSelectRows; ++k)
        rows25to45.push_back(k);
    EXPECT_EQ(rows25to45, hidden);
    EXPECT_FALSE(bBar1299);
    for (int k : disabled)
        EXPECT_GE(k, 25) << "item kind " << k << " cannot be chosen";
    EXPECT_EQ(1, seen.m_bySet);
    EXPECT_EQ(11, seen.m_byKind);
    EXPECT_EQ(3, seen.m_vParams.Size());
    EXPECT_EQ(1, cmd.m_bySet);
    EXPECT_EQ(11, cmd.m_byKind);
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const POINT centred = {rcOwner.left + rcOwnerClient.right / 2 - rcDlgClient.right / 2,
                           rcOwner.top + rcOwnerClient.bottom / 2 - rcDlgClient.bottom / 2};
    const POINT expected = ClampToWorkArea(centred, rcDlg.right - rcDlg.left, rcDlg.bottom - rcDlg.top, work);
    EXPECT_EQ(expected.x, rcDlg.left);
    EXPECT_EQ(expected.y, rcDlg.top);

    // An existing "BGMの再生" goes straight into its dialog; the chooser is never seen.
    cEdCmd bgm = ItemCmd(21, {3, 100});
    bool bChooserSeen = true;
    nResult = Run(bgm, 0, [&] {
        HWND d = WaitForDialog("BGMの再生");
        if (!d)
            return;
        const HWND hChooser = FindWindowA("#32770", "コマンド");
        bChooserSeen = hChooser && IsWindowVisible(hChooser);
        ClickButton(d, IDC_CANCEL);
    });
    EXPECT_EQ(0, nResult);
    EXPECT_FALSE(bChooserSeen);
    EXPECT_EQ(21, bgm.m_byKind);

    // A stored kind past the table: the chooser shows and its close box ends it with 0, the music
    // still playing and the command as it was.
    g_BgmPlayer.SetBgm(0, "bgm\\Stage.ogg", 100);
    ASSERT_EQ(1, g_BgmPlayer.Play(0, 0, 1, 0, 1));
    cEdCmd odd = ItemCmd(30, {7});
    nResult = Run(odd, 0, [] {
        if (HWND h = WaitForDialog("コマンド"))
            SendMessageA(h, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0, nResult);
    EXPECT_GE(g_BgmPlayer.Ogg().CurrentVoice(), 0);
    EXPECT_EQ(30, odd.m_byKind);
    EXPECT_EQ(1, odd.m_vParams.Size());

    // Without an item data window nothing opens and the edit counts as not done.
    m_pHolder.reset();
    cEdCmd graphic = ItemCmd(11, {0, 1, 0});
    EXPECT_EQ(0, RunItemCmdSelectDlg(nullptr, &m_hOwner, &graphic, 0, nullptr));
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(ItemCmdDialog, FlowChangeEditsTheCarriedFlowsOnlyWithItsOwnOk)
{
    cEdCmd cmd = ItemCmd(1, {0, 0});
    cmd.m_vFlow.push_back(cEdFlow());
    cmd.m_vFlow.Edit().At(0).m_strMemo = "kept";

    // "追加": no ID. "変更" with "C": the flow page shows "C" in its disabled ID combo; a flow added
    // there and the page's OK, then this dialog's Cancel: the command's flows stay.
    struct Seen
    {
        bool bIdOnAdd = true, bButtonOnAdd = false, bIdOnChange = false, bButtonOnChange = false;
        std::string pageId;
        bool bPageIdOn = true;
        int nPageFlows = 0;
        bool bTargetSet = false;
    } seen;
    int nResult = Run(cmd, 0, [&] {
        HWND d = WaitForDialog("フローの変更");
        if (!d)
            return;
        seen.bIdOnAdd = CtrlEnabled(d, IDC_ITEM_FLOW_ID);
        seen.bButtonOnAdd = CtrlEnabled(d, IDC_ITEM_FLOW_EDIT);
        ChooseComboItem(d, IDC_ITEM_FLOW_OP, 1);
        ChooseComboItem(d, IDC_ITEM_FLOW_ID, 3);
        seen.bIdOnChange = CtrlEnabled(d, IDC_ITEM_FLOW_ID);
        seen.bButtonOnChange = CtrlEnabled(d, IDC_ITEM_FLOW_EDIT);
        PostClick(d, IDC_ITEM_FLOW_EDIT);
        HWND p = WaitForDialog("フローデータ");
        if (!p)
            return;
        seen.bTargetSet = g_ItemFlowTarget != nullptr && g_ItemFlowTarget != &cmd.m_vFlow;
        seen.pageId = ComboShown(p, 1096);
        seen.bPageIdOn = CtrlEnabled(p, 1096);
        ClickButton(p, kFlowInsert);
        seen.nPageFlows = static_cast<int>(ListLines(GetDlgItem(p, kFlowList)).size());
        ClickToClose(p, IDC_OK);
        ClickToClose(d, IDC_CANCEL);
    });
    EXPECT_EQ(0, nResult);
    EXPECT_FALSE(seen.bIdOnAdd);
    EXPECT_TRUE(seen.bButtonOnAdd);
    EXPECT_TRUE(seen.bIdOnChange);
    EXPECT_TRUE(seen.bButtonOnChange);
    EXPECT_TRUE(seen.bTargetSet);
    EXPECT_EQ("C", seen.pageId);
    EXPECT_FALSE(seen.bPageIdOn);
    EXPECT_EQ(2, seen.nPageFlows);
    EXPECT_EQ(nullptr, g_ItemFlowTarget);
    ASSERT_EQ(1, cmd.m_vFlow.Size());
    EXPECT_EQ("kept", cmd.m_vFlow.View().At(0).m_strMemo);
    EXPECT_EQ(0, cmd.m_vFlow.View().At(0).m_byFlowId);
    EXPECT_EQ((std::vector<int32_t>{0, 0}), std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end()));

    // The same edit ended with this dialog's OK: the operation, the ID and the page's flows stored.
    nResult = Run(cmd, 0, [] {
        HWND d = WaitForDialog("フローの変更");
        if (!d)
            return;
        ChooseComboItem(d, IDC_ITEM_FLOW_OP, 1);
        ChooseComboItem(d, IDC_ITEM_FLOW_ID, 3);
        PostClick(d, IDC_ITEM_FLOW_EDIT);
        HWND p = WaitForDialog("フローデータ");
        if (!p)
            return;
        ClickButton(p, kFlowInsert);
        ClickToClose(p, IDC_OK);
        ClickToClose(d, IDC_OK);
    });
    EXPECT_EQ(1, nResult);
    EXPECT_EQ((std::vector<int32_t>{1, 3}), std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end()));
    ASSERT_EQ(2, cmd.m_vFlow.Size());
    EXPECT_EQ(3, cmd.m_vFlow.View().At(0).m_byFlowId);
    EXPECT_EQ(3, cmd.m_vFlow.View().At(1).m_byFlowId);

    // "削除" with "全て削除": no flows to edit; OK stores 2 and 0.
    bool bButtonOnDelete = true, bIdOnDelete = false;
    nResult = Run(cmd, 0, [&] {
        HWND d = WaitForDialog("フローの変更");
        if (!d)
            return;
        ChooseComboItem(d, IDC_ITEM_FLOW_OP, 2);
        ChooseComboItem(d, IDC_ITEM_FLOW_ID, 0);
        bButtonOnDelete = CtrlEnabled(d, IDC_ITEM_FLOW_EDIT);
        bIdOnDelete = CtrlEnabled(d, IDC_ITEM_FLOW_ID);
        ClickButton(d, IDC_OK);
    });
    EXPECT_EQ(1, nResult);
    EXPECT_FALSE(bButtonOnDelete);
    EXPECT_TRUE(bIdOnDelete);
    EXPECT_EQ((std::vector<int32_t>{2, 0}), std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end()));
}

TEST_F(ItemCmdDialog, TheItemGetNoteShowsOnlyInTheFlowsOfAFlowChange)
{
    cBoxRecorder boxes;
    // The item's own "アイテムの取得": no note.
    cEdCmd get = ItemCmd(10, {0, 1});
    bool bNoteInOwnList = true;
    EXPECT_EQ(0, Run(get, 0, [&] {
                  HWND d = WaitForDialog("アイテムの取得");
                  if (!d)
                      return;
                  bNoteInOwnList = HasStyle(d, IDC_IGET_NOTE, WS_VISIBLE);
                  ClickButton(d, IDC_CANCEL);
              }));
    EXPECT_FALSE(bNoteInOwnList);

    // A character's "アイテムの取得" inserted into the flows of "フローの変更": the note shows.
    cEdCmd change = ItemCmd(1, {0, 0});
    bool bNoteInFlows = false;
    EXPECT_EQ(0, Run(change, 0, [&] {
                  HWND d = WaitForDialog("フローの変更");
                  if (!d)
                      return;
                  PostClick(d, IDC_ITEM_FLOW_EDIT);
                  HWND p = WaitForDialog("フローデータ");
                  if (!p)
                      return;
                  // The end line of the command list current, as a click on it makes it.
                  SendDlgItemMessageA(p, kCmdList, LB_SETCURSEL, 0, 0);
                  SendMessageA(p, WM_COMMAND, MAKEWPARAM(kCmdList, LBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(GetDlgItem(p, kCmdList)));
                  PostClick(p, kCmdInsert);
                  HWND c = WaitForDialog("コマンド");
                  if (!c)
                      return;
                  PostClick(c, CmdKindButtonId(25));
                  HWND g = WaitForDialog("アイテムの取得");
                  if (!g)
                      return;
                  bNoteInFlows = HasStyle(g, IDC_IGET_NOTE, WS_VISIBLE);
                  ClickToClose(g, IDC_CANCEL);
                  ClickToClose(p, IDC_CANCEL);
                  ClickToClose(d, IDC_CANCEL);
              }));
    EXPECT_TRUE(bNoteInFlows);
}

} // namespace
