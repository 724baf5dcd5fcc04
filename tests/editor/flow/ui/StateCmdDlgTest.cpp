// The dialogs of the commands that steer flows and the game, run as the selection dialog runs them,
// from the command test page of a character data window of a main window on a sample copy. A thread
// timer drives the modal dialogs step by step, each step waiting until what it needs shows.
#include "editor/flow/DlgCmdFlowOp.h"

#include "tests/editor/flow/ui/CmdDialogFixture.h"

#include <string>
#include <vector>

#include "common/UiSeam.h"
#include "editor/app/InputDlg.h"
#include "editor/chara/CondDlg.h"
#include "editor/flow/DlgCmdItemGet.h"
#include "editor/flow/DlgCmdMessage.h"
#include "editor/flow/DlgCmdStageClear.h"
#include "editor/flow/DlgCmdWarp.h"
#include "project/CommonPalette.h"
#include "project/CondList.h"
#include "project/Move.h"
#include "project/VarName.h"
#include "tests/editor/app/ui/PopupRecorder.h"
#include "tests/editor/app/ui/StepScript.h"

namespace {

// The shown window of the kind dialog D while it runs.
template <class D>
HWND Live()
{
    // A dialog that is created but not yet shown counts as absent, so a step that waits on this
    // acts only once the window is on screen. With no instance the result is null too, which lets
    // the same call serve as a test for "closed".
    const HWND h = D::s_lpInstance ? D::s_lpInstance->GetHwnd() : nullptr;
    return h && IsWindowVisible(h) ? h : nullptr;
}

// Null has two meanings here: no chooser runs, or one runs but has a kind dialog open on top of
// it. A step that needs the chooser really finished therefore waits for a second sign as well,
// such as the row count of the flow dialog.
HWND Chooser()
{
    cDlgCondKind* lpChooser = cDlgCondKind::Live();
    return lpChooser && !lpChooser->RunningKindDlg() && lpChooser->GetHwnd() ? lpChooser->GetHwnd() : nullptr;
}

// Matches on the resource id, so a different kind dialog opened from the chooser leaves the step
// waiting instead of receiving clicks meant for this one.
HWND CommonVarDlg()
{
    cDlgCondKind* lpChooser = cDlgCondKind::Live();
    cDlgCondBase* lpKind = lpChooser ? lpChooser->RunningKindDlg() : nullptr;
    return lpKind && lpKind->GetResId() == IDD_COND_COMMON_VAR ? lpKind->GetHwnd() : nullptr;
}

HWND FlowOpDlg()
{
    return Live<cDlgCmdFlowOp>();
}

// -1 stands for "no dialog", which keeps it apart from an empty list: a step waiting for 1 or 2
// rows cannot go ahead on a closed dialog, and a result of 0 proves the dialog was there.
int FlowOpConds()
{
    return cDlgCmdFlowOp::s_lpInstance ? cDlgCmdFlowOp::s_lpInstance->CondList().GetWork()->Size() : -1;
}

HWND FlowOpList()
{
    return cDlgCmdFlowOp::s_lpInstance ? cDlgCmdFlowOp::s_lpInstance->CondList().GetHwnd() : nullptr;
}

// Unlike Live, this does not ask whether the window is visible; a handle is enough for the steps
// that type a name and press OK.
HWND InputDlg()
{
    return cStringInputDlg::s_lpInstance ? cStringInputDlg::s_lpInstance->GetHwnd() : nullptr;
}

// Posted, not sent, because the handler may open a modal dialog or end the current one. A sent
// click would return only after that inner dialog had closed, while the step that has to close it
// could not start.
void Click(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// A check box set as a click leaves it.
void TickBox(HWND hDlg, int nId, bool bOn)
{
    // CheckDlgButton changes the box without notifying the dialog, so the click notification has
    // to follow by hand, and in this order, since the handler reads the new state. It is sent, not
    // posted: callers look at the enabled controls in the very next statement.
    CheckDlgButton(hDlg, nId, bOn ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

int CurSel(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0));
}

bool Checked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

// The ids among these that are enabled.
std::vector<int> EnabledOf(HWND hDlg, std::initializer_list<int> ids)
{
    // The result keeps the order of the ids passed in, so an expected vector must list its
    // controls in that same order to compare equal.
    std::vector<int> on;
    for (int id : ids) {
        if (Enabled(hDlg, id))
            on.push_back(id);
    }
    return on;
}

// Keys with Ctrl held, to the focused control of the dialog.
void CtrlKey(HWND hDlg, HWND hFocus, WORD vk)
{
    // The keys go to whatever control has the focus, so the dialog is brought to the front and the
    // control focused first. Ctrl goes down before the letter and comes up after it; otherwise the
    // letter would arrive plain, or Ctrl would stay held for the following steps.
    SetForegroundWindow(hDlg);
    SetFocus(hFocus);
    Key(VK_CONTROL, false);
    Key(vk, false);
    Key(vk, true);
    Key(VK_CONTROL, true);
}

// Copies the parameters into a standard vector so that one EXPECT_EQ compares the whole list, its
// length included, and prints both sides on a mismatch.
std::vector<int32_t> Params(const cEdCmd& cmd)
{
    return std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end());
}

// Sets nothing but the kind. Parameters, condition list and movement record stay as the
// constructor leaves them, which is what the tests of stored commands lacking such a record start
// from.
cEdCmd KindCmd(int nKind)
{
    cEdCmd cmd;
    cmd.m_byKind = static_cast<int8_t>(nKind);
    return cmd;
}

// A test calls Open once to get the character window and its test page, then RunKind for each
// dialog, and afterwards checks the command it passed in. RunKind needs the window from Open and
// gives -1 without it. TearDown closes that window before the main window goes.
class StateCmdDlg : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Makes the character layer open a cFlowTestWnd. The cast in Holder depends on this, so it
        // must be set before Open opens the window.
        SetDataWndFactory(kLayerChara, &MakeFlowTestWnd);
        EditConfig.m_anDataPage[kLayerChara] = 0;
    }
    void TearDown() override
    {
        // The character window is closed as a user would, by its Cancel button, and the wait lasts
        // until the palette's slot is empty or 3000 ms have passed. A test that never got the
        // window open skips this.
        if (Holder()) {
            PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            EXPECT_TRUE(Pump(
                [] {
                    // WM_NULL does nothing in the window; it only puts a message in the queue
                    // while the slot is being polled.
                    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                    return Holder() == nullptr;
                },
                3000));
        }
        // Comes after the character window has closed, since that window belongs to a palette of
        // the main window. The factory is cleared last so that it does not carry over into other
        // tests.
        MainWindow::TearDown();
        SetDataWndFactory(kLayerChara, nullptr);
    }
    // The character window on stage palette entry 1 (mode 1), its test page the dialogs' parent.
    cFlowTestPage* Open(const std::function<void()>& fill = nullptr)
    {
        if (!OpenStage(20, 15, [] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); }))
            return nullptr;
        // Two entries, 0 and 1, because entry 1 is the one opened below. It gets one flow, so the
        // window has a flow to show.
        g_Stage.m_vPalChara.resize(2);
        g_Stage.m_vPalChara.At(1).m_strName = "walker";
        g_Stage.m_vPalChara.At(1).m_vFlow.resize(1);
        // Runs after the stage is open, which would otherwise replace what it sets, and before the
        // window opens, so that the dialogs find the names and items already there.
        if (fill)
            fill();
        cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
        return Holder() ? Holder()->FlowPage() : nullptr;
    }
    // Looks the window up in its slot on each call and keeps no pointer, so it turns null by
    // itself once the window has closed. TearDown waits for exactly that.
    static cFlowTestWnd* Holder()
    {
        cPaletteDlg* lpCharas = cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara);
        return static_cast<cFlowTestWnd*>(lpCharas->DataWndSlot(kLayerChara));
    }
    // Runs the kind dialog of the dialog number on the command, as the selection dialog's opener
    // does (centred on the page); its result.
    int RunKind(int nDlg, cEdCmd& cmd, int bNew, std::vector<Step> steps)
    {
        // -1 means that no dialog ran: the page is missing, the number has no factory, or the
        // factory gave nothing. It differs from the 1 of OK and the 0 of Cancel, so a test
        // expecting either fails and does not pass by accident.
        cFlowTestPage* lpPage = Holder() ? Holder()->FlowPage() : nullptr;
        const CmdDlgFactory lpMake = FindCmdDlgFactory(nDlg);
        if (!lpPage || !lpMake)
            return -1;
        // Refers to the caller's command and does not copy it, so what OK stores shows in the
        // caller's variable afterwards. bNew tells the dialog whether the command is being created
        // or was stored earlier.
        const cCmdRef ref = {&cmd, bNew};
        const HWND hOwner = lpPage->GetHwnd();
        cDlgCmdBase* lpDlg = lpMake(nDlg, lpPage, 1, &ref, &g_DlgManager, &hOwner, 1);
        if (!lpDlg)
            return -1;
        INT_PTR nResult = -1;
        // DoModal blocks inside the lambda until a step closes the dialog, so the last step of
        // each script has to end it. Whether the script ran through is kept in m_bStepsRan, apart
        // from the dialog's own result.
        m_bStepsRan = m_Script.Run(std::move(steps), [&] { nResult = lpDlg->DoModal(0); });
        delete lpDlg;
        return static_cast<int>(nResult);
    }

    cScript m_Script;
    bool m_bStepsRan = false;
};

// Three runs of the same dialog: a new command gets two conditions, editing it again and
// cancelling must leave those two alone, and a command without a list must gain one only through
// OK. What the steps see is stored in locals and checked after the dialog has closed.
TEST_F(StateCmdDlg, FlowOperationEditsItsConditionsOnACopyWithAListBufferOfItsOwn)
{
    ASSERT_NE(nullptr, Open());
    std::vector<std::string> shown;
    std::vector<int> onAtStart;
    int nWhichForTarget = -1, nWhichBack = -1;
    bool bWhichOffForTarget = false, bIdOnForTarget = false, bWhichOnBack = false, bListOn = false;
    int nAfterCancelledChooser = -1;

    // A new command: the chooser cancelled after Ctrl+I, then a condition inserted with "挿入",
    // copied and pasted by keys; OK.
    cEdCmd cmd = KindCmd(16);
    EXPECT_EQ(1, RunKind(225, cmd, 1,
                         {{[] { return FlowOpDlg() != nullptr; },
                           [&] {
                               const HWND h = FlowOpDlg();
                               shown = {Text(h, IDC_FOP_WHOSE), Text(h, IDC_FOP_WHICH), Text(h, IDC_FOP_OP),
                                        Text(h, IDC_FOP_ID)};
                               onAtStart = EnabledOf(h, {IDC_FOP_WHOSE, IDC_FOP_WHICH, IDC_FOP_OP, IDC_FOP_ID,
                                                         IDC_FOP_CONDS_ON, IDC_FOP_CONDS, IDC_FOP_INSERT, IDC_FOP_EDIT,
                                                         IDC_FOP_DELETE, IDC_FOP_JUDGE});
                               // Choosing whose flows 2 moves the "which" combo to 2 and locks it
                               // while opening the ID. Going back to 0 unlocks the combo but
                               // leaves it at 2, which is why the command ends up with 2 as its
                               // second parameter.
                               Choose(h, IDC_FOP_WHOSE, 2);
                               nWhichForTarget = CurSel(h, IDC_FOP_WHICH);
                               bWhichOffForTarget = !Enabled(h, IDC_FOP_WHICH);
                               bIdOnForTarget = Enabled(h, IDC_FOP_ID);
                               Choose(h, IDC_FOP_WHOSE, 0);
                               nWhichBack = CurSel(h, IDC_FOP_WHICH);
                               bWhichOnBack = Enabled(h, IDC_FOP_WHICH);
                               TickBox(h, IDC_FOP_CONDS_ON, true);
                               bListOn = Enabled(h, IDC_FOP_CONDS) && Enabled(h, IDC_FOP_INSERT) &&
                                         Enabled(h, IDC_FOP_JUDGE);
                               CtrlKey(h, FlowOpList(), 'I');
                           }},
                          {[] { return Chooser() != nullptr; },
                           [] { PostMessageA(Chooser(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                          {[] { return Chooser() == nullptr && FlowOpDlg() != nullptr; },
                           [&] {
                               nAfterCancelledChooser = FlowOpConds();
                               Click(FlowOpDlg(), IDC_FOP_INSERT);
                           }},
                          {[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1267); }},
                          {[] { return CommonVarDlg() != nullptr; }, [] { Click(CommonVarDlg(), IDC_OK); }},
                          {[&] { return Chooser() == nullptr && FlowOpConds() == 1; },
                           [&] {
                               // The inserted row clicked, copied and pasted before itself.
                               cDlgCmdFlowOp::s_lpInstance->CondList().SetSel(0, 1);
                               CtrlKey(FlowOpDlg(), FlowOpList(), 'C');
                               // Copy and paste within one dialog do share the buffer: the one row
                               // becomes two, and the next step waits for that 2 before it presses
                               // OK.
                               CtrlKey(FlowOpDlg(), FlowOpList(), 'V');
                           }},
                          {[&] { return FlowOpConds() == 2; }, [] { Click(FlowOpDlg(), IDC_OK); }}}));
    EXPECT_TRUE(m_bStepsRan);
    EXPECT_EQ((std::vector<std::string>{"自分", "このフロー", "開始", "-"}), shown);
    EXPECT_EQ((std::vector<int>{IDC_FOP_WHOSE, IDC_FOP_WHICH, IDC_FOP_OP, IDC_FOP_CONDS_ON}), onAtStart);
    EXPECT_EQ(2, nWhichForTarget);
    EXPECT_TRUE(bWhichOffForTarget);
    EXPECT_TRUE(bIdOnForTarget);
    EXPECT_EQ(2, nWhichBack);
    EXPECT_TRUE(bWhichOnBack);
    EXPECT_TRUE(bListOn);
    EXPECT_EQ(0, nAfterCancelledChooser);
    // The second value is the 2 left over from the visit to the target choice; the last is whose
    // flows, set back to 0.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 0, 0}), Params(cmd));
    EXPECT_EQ(0, cmd.m_sTime);
    EXPECT_EQ(1, cmd.m_bParallel);
    ASSERT_NE(nullptr, cmd.GetCondList());
    EXPECT_EQ(1, cmd.GetCondList()->m_byEnabled);
    // One row from the chooser and one from the paste. The second is checked for its kind below,
    // so a pasted row that came out blank would fail.
    ASSERT_EQ(2, cmd.GetCondList()->m_vConds.Size());
    EXPECT_EQ(cCond::kKindCommonVar, cmd.GetCondList()->m_vConds.At(1).m_byKind);

    // Editing it again: the copies of the last dialog do not paste, a Ctrl+I and a "新規挿入" of the
    // popup whose choosers are cancelled add nothing, a row is deleted, then "ｷｬﾝｾﾙ": the
    // conditions stay.
    cPopupRecorder popups(40042);
    // 99 and the -1 values below are starting values that no check accepts, so a step that never
    // ran cannot be mistaken for an empty buffer or a correct count.
    std::size_t nBufferAtStart = 99;
    int nAfterPaste = -1, nAfterPopup = -1;
    EXPECT_EQ(0, RunKind(225, cmd, 0,
                         {{[] { return FlowOpDlg() != nullptr; },
                           [&] {
                               nBufferAtStart = static_cast<std::size_t>(
                                   cDlgCmdFlowOp::s_lpInstance->CondList().GetCopyBuffer().Size());
                               // With an empty buffer this must add nothing. The count is read
                               // only after the chooser opened by the next key has been cancelled,
                               // so a single 2 covers both the paste and the cancelled insert.
                               CtrlKey(FlowOpDlg(), FlowOpList(), 'V');
                               CtrlKey(FlowOpDlg(), FlowOpList(), 'I');
                           }},
                          {[] { return Chooser() != nullptr; },
                           [] { PostMessageA(Chooser(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                          {[] { return Chooser() == nullptr && FlowOpDlg() != nullptr; },
                           [&] {
                               nAfterPaste = FlowOpConds();
                               // Takes a row from the dialog's copy, going from 2 to 1. The
                               // command itself still holds 2 after the cancel, which is checked
                               // at the end of this run.
                               Click(FlowOpDlg(), IDC_FOP_DELETE);
                           }},
                          {[&] { return FlowOpConds() == 1; },
                           [&] {
                               // WM_CONTEXTMENU carries screen coordinates, so the point is worked
                               // out from the list's window rectangle, a few pixels inside its
                               // corner, to fall on the list.
                               RECT rc = {};
                               GetWindowRect(FlowOpList(), &rc);
                               SendMessageA(FlowOpDlg(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(FlowOpList()),
                                            MAKELPARAM(rc.left + 8, rc.top + 4));
                           }},
                          {[] { return Chooser() != nullptr; },
                           [] { PostMessageA(Chooser(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
                          {[&] { return Chooser() == nullptr && FlowOpDlg() != nullptr; },
                           [&] {
                               nAfterPopup = FlowOpConds();
                               Click(FlowOpDlg(), IDC_CANCEL);
                           }}}));
    EXPECT_TRUE(m_bStepsRan);
    EXPECT_EQ(0u, nBufferAtStart);
    EXPECT_EQ(2, nAfterPaste);
    EXPECT_EQ(1, nAfterPopup);
    // One popup was asked for and answered. Without this, a count of 1 after the popup could also
    // mean that the menu never came up.
    EXPECT_EQ(1, popups.Shown());
    ASSERT_NE(nullptr, cmd.GetCondList());
    EXPECT_EQ(2, cmd.GetCondList()->m_vConds.Size());

    // A stored command without its condition list is edited on a fresh one: the close box leaves
    // it without (and the music playing), OK gives it one. Whose flows stored as 9, which the combo
    // cannot show, stays 9.
    cEdCmd bare = KindCmd(16);
    // The last value is whose flows. 9 has no item in the combo, so an OK that simply stored the
    // combo's selection would overwrite it.
    bare.m_vParams.assign({1, 0, 0, 9});
    // Music has to be playing before the dialog opens, or the check after the close box would
    // prove nothing. The assertion on Play makes sure it started.
    g_BgmPlayer.SetBgm(0, "bgm\\Stage.ogg", 100);
    ASSERT_EQ(1, g_BgmPlayer.Play(0, 0, 1, 0, 1));
    EXPECT_EQ(0, RunKind(225, bare, 0,
                         {{[] { return FlowOpDlg() != nullptr; },
                           [] { PostMessageA(FlowOpDlg(), WM_SYSCOMMAND, SC_CLOSE, 0); }}}));
    // A voice number of 0 or more means the music still has a voice. It is stopped right
    // afterwards so that it does not play on through the next run.
    EXPECT_GE(g_BgmPlayer.Ogg().CurrentVoice(), 0);
    g_BgmPlayer.Stop();
    EXPECT_EQ(nullptr, bare.GetCondList());
    // The same untouched dialog closed with OK: the command now owns a condition list, although an
    // empty one, and its four parameters are as they were.
    EXPECT_EQ(1, RunKind(225, bare, 0, {{[] { return FlowOpDlg() != nullptr; }, [] { Click(FlowOpDlg(), IDC_OK); }}}));
    ASSERT_NE(nullptr, bare.GetCondList());
    EXPECT_EQ(0, bare.GetCondList()->m_vConds.Size());
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0, 9}), Params(bare));
}

TEST_F(StateCmdDlg, TargetAndWarpFollowTheirChoices)
{
    ASSERT_NE(nullptr, Open());
    std::vector<int> onAtStart, onForNearest;
    bool bSelfOff = false, bPassOff = false, bHitOff = true;
    cEdCmd cmd = KindCmd(21);
    EXPECT_EQ(1, RunKind(265, cmd, 1,
                         {{[] { return Live<cDlgCmdTarget>() != nullptr; }, [&] {
                               const HWND h = Live<cDlgCmdTarget>();
                               bSelfOff = Checked(h, IDC_TGT_NOT_SELF);
                               bPassOff = Checked(h, IDC_TGT_NOT_PASS);
                               bHitOff = Checked(h, IDC_TGT_NOT_HIT);
                               // The controls that depend on the combo above them. Both readings
                               // use this one list, so the two results differ only by what the
                               // choice switched on.
                               const std::initializer_list<int> below = {
                                   IDC_TGT_RANGE,    IDC_TGT_FACTION, IDC_TGT_ALL,     IDC_TGT_BY_ID,
                                   IDC_TGT_ID,       IDC_TGT_BY_VAR,  IDC_TGT_VAR,     IDC_TGT_VALUE,
                                   IDC_TGT_COMPARE,  IDC_TGT_NOT_SELF, IDC_TGT_NOT_HIT, IDC_TGT_NOT_PASS,
                                   IDC_TGT_NOT_BLOCK, IDC_TGT_NONE};
                               onAtStart = EnabledOf(h, below);
                               Choose(h, IDC_TGT_WHAT, 2);
                               onForNearest = EnabledOf(h, below);
                               Click(h, IDC_OK);
                           }}}));
    EXPECT_TRUE(bSelfOff);
    EXPECT_TRUE(bPassOff);
    EXPECT_FALSE(bHitOff);
    EXPECT_EQ((std::vector<int>{IDC_TGT_NONE}), onAtStart);
    // The ID, the variable, its value and its comparison are still off: they wait for the "by ID"
    // and "by variable" boxes, which are on but not ticked.
    EXPECT_EQ((std::vector<int>{IDC_TGT_RANGE, IDC_TGT_FACTION, IDC_TGT_ALL, IDC_TGT_BY_ID, IDC_TGT_BY_VAR,
                                IDC_TGT_NOT_SELF, IDC_TGT_NOT_HIT, IDC_TGT_NOT_PASS, IDC_TGT_NOT_BLOCK, IDC_TGT_NONE}),
              onForNearest);
    // Element 12 is already 1 with nothing picked in the variable list: its first item has index
    // 0, and 0 + 1 is stored.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}), Params(cmd));
    // The variable list stores its item index + 1.
    EXPECT_EQ(1, RunKind(265, cmd, 0, {{[] { return Live<cDlgCmdTarget>() != nullptr; }, [&] {
                                            // The "by variable" box is not ticked here, yet the
                                            // choice is still stored on OK: item 7 becomes 8 in
                                            // element 12.
                                            Choose(Live<cDlgCmdTarget>(), IDC_TGT_VAR, 7);
                                            Click(Live<cDlgCmdTarget>(), IDC_OK);
                                        }}}));
    EXPECT_EQ(8, cmd.m_vParams[12]);

    // A new warp: to target coordinates, X used; relative coordinates enable its flip, absolute ones
    // clear and disable it.
    bool bDirOffForCoords = false, bFlipOnRelative = false, bFlipOffAbsolute = false, bFlipClearedAbsolute = false;
    std::string distance;
    cEdCmd move = KindCmd(20);
    EXPECT_EQ(1, RunKind(264, move, 1,
                         {{[] { return Live<cDlgCmdWarp>() != nullptr; }, [&] {
                               const HWND h = Live<cDlgCmdWarp>();
                               distance = Text(h, IDC_WARP_DIST);
                               // Mode 5 locks direction and distance and opens the coordinate
                               // type. The distance still shows its 2, and that 2 is stored on OK
                               // although its field is locked.
                               Choose(h, IDC_WARP_MODE, 5);
                               bDirOffForCoords = !Enabled(h, IDC_WARP_DIR) && !Enabled(h, IDC_WARP_DIST) &&
                                                  Enabled(h, IDC_WARP_TYPE) && Checked(h, IDC_WARP_USE_X);
                               Choose(h, IDC_WARP_TYPE, 0);
                               // The flip is ticked while relative coordinates allow it, so that
                               // the change to absolute below has something to clear. Without the
                               // tick, an unticked box would say nothing about clearing.
                               TickBox(h, IDC_WARP_FLIP_X, true);
                               bFlipOnRelative = Enabled(h, IDC_WARP_FLIP_X);
                               Choose(h, IDC_WARP_TYPE, 1);
                               bFlipOffAbsolute = !Enabled(h, IDC_WARP_FLIP_X);
                               bFlipClearedAbsolute = !Checked(h, IDC_WARP_FLIP_X);
                               Click(h, IDC_OK);
                           }}}));
    EXPECT_EQ("2", distance);
    EXPECT_TRUE(bDirOffForCoords);
    EXPECT_TRUE(bFlipOnRelative);
    EXPECT_TRUE(bFlipOffAbsolute);
    EXPECT_TRUE(bFlipClearedAbsolute);
    ASSERT_NE(nullptr, move.GetMove());
    EXPECT_EQ(5, move.GetMove()->m_byPosMode);
    EXPECT_EQ(1, move.GetMove()->m_byTargetCoord);
    // The flip ticked under relative coordinates must not survive into the record once the type
    // has become absolute.
    EXPECT_EQ(0, move.GetMove()->m_bMirrorX);
    EXPECT_EQ(2, move.GetMove()->m_sDistance);
    EXPECT_EQ(1, move.m_bParallel);

    // A stored warp without its movement record: Cancel leaves it without.
    cEdCmd bare = KindCmd(20);
    EXPECT_EQ(0, RunKind(264, bare, 0,
                         {{[] { return Live<cDlgCmdWarp>() != nullptr; },
                           [] { Click(Live<cDlgCmdWarp>(), IDC_CANCEL); }}}));
    EXPECT_EQ(nullptr, bare.GetMove());
}

TEST_F(StateCmdDlg, StageClearGameWaitVanishAndItemGet)
{
    ASSERT_NE(nullptr, Open([] {
        // Three entries, of which 1 and 2 are named. Entry 0 does not appear in the item combo,
        // whose list begins with "001".
        g_Stage.m_vPalItem.resize(3);
        g_Stage.m_vPalItem.At(1).m_strName = "coin";
        g_Stage.m_vPalItem.At(2).m_strName = "key";
    }));
    const std::initializer_list<int> clearIds = {IDC_CLR_MODE,     IDC_CLR_NUMBER,  IDC_CLR_PATH,    IDC_CLR_BROWSE,
                                                 IDC_CLR_MAP_ON,   IDC_CLR_MAP_X,   IDC_CLR_MAP_Y,   IDC_CLR_START_ON,
                                                 IDC_CLR_START_X,  IDC_CLR_START_Y, IDC_CLR_DIR};
    std::vector<int> onAtStart, onByNumber;
    std::string pathOtherDrive, pathInside;
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const std::string inside = std::string(cwd) + "\\data\\stgk\\stage-2.stgk_1";
    // A drive other than the current folder's.
    const std::string otherDrive = std::string(cwd[0] == 'Q' ? "R" : "Q") + ":\\stages\\stage-9.stgk_1";
    static std::vector<std::string> s_Answers;
    // The hook has no captures, as it is handed over as a plain function, so its answers and count
    // live in statics. Statics outlast the test, hence both are set afresh here and not only where
    // they are declared.
    s_Answers = {otherDrive, inside};
    static int s_nAsked = 0;
    s_nAsked = 0;
    const FileDialogHook prev = SetFileDialogHook([](FileDialogKind, OPENFILENAMEA* lpOfn) -> BOOL {
        // Counted even when no answer is left, because the steps wait on this number to know that
        // a browse click has reached the file dialog.
        ++s_nAsked;
        // Running out of answers acts like a cancelled file dialog, so an unexpected extra browse
        // ends instead of hanging on a real window.
        if (s_Answers.empty() || !lpOfn || !lpOfn->lpstrFile)
            return FALSE;
        // nMaxFile includes the terminating null, and lstrcpynA cuts the text to fit it, so a long
        // current folder cannot write past the dialog's buffer.
        lstrcpynA(lpOfn->lpstrFile, s_Answers.front().c_str(), static_cast<int>(lpOfn->nMaxFile));
        s_Answers.erase(s_Answers.begin());
        return TRUE;
    });
    cEdCmd cmd = KindCmd(17);
    EXPECT_EQ(1, RunKind(245, cmd, 1,
                         {{[] { return Live<cDlgCmdStageClear>() != nullptr; },
                           [&] {
                               const HWND h = Live<cDlgCmdStageClear>();
                               onAtStart = EnabledOf(h, clearIds);
                               Choose(h, IDC_CLR_MODE, 1);
                               onByNumber = EnabledOf(h, clearIds);
                               Choose(h, IDC_CLR_MODE, 2);
                               Click(h, IDC_CLR_BROWSE);
                           }},
                          {[] { return s_nAsked == 1; },
                           [&] {
                               pathOtherDrive = Text(Live<cDlgCmdStageClear>(), IDC_CLR_PATH);
                               Click(Live<cDlgCmdStageClear>(), IDC_CLR_BROWSE);
                           }},
                          {[] { return s_nAsked == 2 && !Text(Live<cDlgCmdStageClear>(), IDC_CLR_PATH).empty(); },
                           [&] {
                               pathInside = Text(Live<cDlgCmdStageClear>(), IDC_CLR_PATH);
                               Click(Live<cDlgCmdStageClear>(), IDC_OK);
                           }}}));
    // Put back as soon as the run is over and before the checks, so that the later dialogs of this
    // test and the other tests get the previous hook.
    SetFileDialogHook(prev);
    EXPECT_EQ((std::vector<int>{IDC_CLR_MODE, IDC_CLR_MAP_ON, IDC_CLR_START_ON}), onAtStart);
    EXPECT_EQ((std::vector<int>{IDC_CLR_MODE, IDC_CLR_NUMBER, IDC_CLR_MAP_ON, IDC_CLR_START_ON}), onByNumber);
    // The file on the other drive was answered, yet the path box stays empty: such a choice is not
    // taken over.
    EXPECT_EQ("", pathOtherDrive);
    EXPECT_NE(':', pathInside.size() > 1 ? pathInside[1] : ':') << pathInside;
    EXPECT_NE(std::string::npos, pathInside.find("data\\stgk\\stage-2.stgk_1")) << pathInside;
    EXPECT_EQ(pathInside, cmd.m_strText);
    EXPECT_EQ((std::vector<int32_t>{2, 1, 0, 0, 0, 0, 0, 0, 1}), Params(cmd));

    // A new game wait shows 20; 1000 typed is held to 999.
    std::string shownWait;
    cEdCmd gameWait = KindCmd(18);
    EXPECT_EQ(1, RunKind(244, gameWait, 1, {{[] { return Live<cDlgCmdGameWait>() != nullptr; }, [&] {
                                                 shownWait = Text(Live<cDlgCmdGameWait>(), IDC_CMD_TIME);
                                                 // One above the limit: 1000 goes in and 999 comes
                                                 // out as the stored parameter. Typing it straight
                                                 // into the field leaves the limit to the dialog.
                                                 SetDlgItemTextA(Live<cDlgCmdGameWait>(), IDC_CMD_TIME, "1000");
                                                 Click(Live<cDlgCmdGameWait>(), IDC_OK);
                                             }}}));
    EXPECT_EQ("20", shownWait);
    EXPECT_EQ((std::vector<int32_t>{999}), Params(gameWait));

    // Vanish: the children kinds have no faction and range.
    bool bOnForChara = false, bOffForChildShots = false;
    cEdCmd gone = KindCmd(24);
    EXPECT_EQ(1, RunKind(281, gone, 1, {{[] { return Live<cDlgCmdVanish>() != nullptr; }, [&] {
                                             const HWND h = Live<cDlgCmdVanish>();
                                             bOnForChara = Enabled(h, IDC_VAN_FACTION) && Enabled(h, IDC_VAN_RANGE);
                                             Choose(h, IDC_VAN_KIND, 3);
                                             bOffForChildShots =
                                                 !Enabled(h, IDC_VAN_FACTION) && !Enabled(h, IDC_VAN_RANGE);
                                             Click(h, IDC_OK);
                                         }}}));
    EXPECT_TRUE(bOnForChara);
    EXPECT_TRUE(bOffForChildShots);
    EXPECT_EQ((std::vector<int32_t>{3, 0, 0}), Params(gone));

    // Item get from a character's flow: the note shows; the stage palette lists its items, and an
    // entry past them becomes the last.
    bool bNote = false;
    std::vector<std::string> stageItems;
    std::string chosen;
    cEdCmd take = KindCmd(25);
    // Palette choice 1 with entry 9, while that palette ends at entry 2. The dialog must already
    // show "002 key" when it opens, and OK then stores 2.
    take.m_vParams.assign({1, 9});
    EXPECT_EQ(1, RunKind(268, take, 0, {{[] { return Live<cDlgCmdItemGet>() != nullptr; }, [&] {
                                             const HWND h = Live<cDlgCmdItemGet>();
                                             bNote = IsWindowVisible(GetDlgItem(h, IDC_IGET_NOTE)) != 0;
                                             chosen = Text(h, IDC_IGET_ITEM);
                                             const HWND hItems = GetDlgItem(h, IDC_IGET_ITEM);
                                             const int n = static_cast<int>(SendMessageA(hItems, CB_GETCOUNT, 0, 0));
                                             for (int i = 0; i < n; ++i) {
                                                 // CB_GETLBTEXT takes no buffer length, so each item
                                                 // text must stay below 128 characters; "001 coin"
                                                 // needs 9 with its null.
                                                 char buf[128] = "";
                                                 SendMessageA(hItems, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf));
                                                 stageItems.push_back(buf);
                                             }
                                             Click(h, IDC_OK);
                                         }}}));
    EXPECT_TRUE(bNote);
    EXPECT_EQ((std::vector<std::string>{"001 coin", "002 key"}), stageItems);
    EXPECT_EQ("002 key", chosen);
    EXPECT_EQ((std::vector<int32_t>{1, 2}), Params(take));
}

TEST_F(StateCmdDlg, MessageEnablesPauseAndRenames)
{
    ASSERT_NE(nullptr, Open([] {
        g_Stage.m_vVarName.resize(kGValCount);
        g_Stage.m_vVarName.At(3).m_Name = "door";
    }));
    const char* lpFile = g_PathTable[kPathGValInfo];
    // Builds the step that fills in the rename prompt. It keeps only the pointer to the name,
    // which is enough for string literals but not for a temporary string.
    auto answer = [](const char* lpName) {
        return Step{[] { return InputDlg() != nullptr; },
                    [lpName] {
                        // The text is set at once while the click is only posted, so OK always
                        // finds the new name in the field.
                        SetDlgItemTextA(InputDlg(), IDC_INPUT_EDIT, lpName);
                        Click(InputDlg(), IDC_OK);
                    }};
    };
    std::vector<int> onAtStart, onErasing;
    bool bPauseTicked = false, bIntervalOnAfterAuto = false, bAutoOnAfterVars = false, bAutoOffAtStart = false;
    std::string gvarLine;
    int nFileWrites = 0;
    cEdCmd cmd = KindCmd(19);
    const std::initializer_list<int> ids = {IDC_MSG_TEXT,  IDC_MSG_VARS,   IDC_MSG_AUTO,    IDC_MSG_INTERVAL,
                                            IDC_MSG_POS,   IDC_MSG_X,      IDC_MSG_DX,      IDC_MSG_INSIDE,
                                            IDC_MSG_WINDOW, IDC_MSG_TIME_MODE, IDC_CMD_TIME, IDC_MSG_INSTANT,
                                            IDC_MSG_PAUSE, IDC_MSG_FIXED,  IDC_MSG_ID_ON,   IDC_MSG_ID,
                                            IDC_MSG_ERASE};
    // Cleared so that the 1 checked at the end can only come from the run below. The names file is
    // deleted for the same reason: its existence later shows that it was written.
    g_StageDoc.g_StageModified = 0;
    DeleteFileA(lpFile);
    EXPECT_EQ(0, RunKind(239, cmd, 1,
                         {{[] { return Live<cDlgCmdMessage>() != nullptr; },
                           [&] {
                               const HWND h = Live<cDlgCmdMessage>();
                               onAtStart = EnabledOf(h, ids);
                               bPauseTicked = Checked(h, IDC_MSG_PAUSE);
                               bAutoOffAtStart = !Enabled(h, IDC_MSG_AUTO);
                               // The switches build on each other: the variables box opens "auto",
                               // and only ticking "auto" opens the interval. Both stages are
                               // recorded before the erase box is ticked, which would turn them
                               // off again.
                               TickBox(h, IDC_MSG_VARS, true);
                               bAutoOnAfterVars = Enabled(h, IDC_MSG_AUTO) && !Enabled(h, IDC_MSG_INTERVAL);
                               TickBox(h, IDC_MSG_AUTO, true);
                               bIntervalOnAfterAuto = Enabled(h, IDC_MSG_INTERVAL);
                               // Ticked before the erase box so that the ID field is open by then:
                               // erasing leaves only the ID switch, the ID and the erase box
                               // itself enabled.
                               TickBox(h, IDC_MSG_ID_ON, true);
                               TickBox(h, IDC_MSG_ERASE, true);
                               onErasing = EnabledOf(h, ids);
                               // Item 4 is variable 5, as the combo starts at variable 1; its line
                               // then reads "005 lives".
                               Choose(h, IDC_MSG_GVAR, 4);
                               Click(h, IDC_MSG_GVAR_RENAME);
                           }},
                          answer("lives"),
                          {[] { return InputDlg() == nullptr && g_GValInfo.At(5).m_Name == "lives"; },
                           [&] {
                               gvarLine = Text(Live<cDlgCmdMessage>(), IDC_MSG_GVAR);
                               // Tells only whether the file exists, not how often it was written.
                               // It is deleted again straight away, so that a file found after the
                               // stage rename could only come from that rename.
                               nFileWrites = GetFileAttributesA(lpFile) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
                               DeleteFileA(lpFile);
                               // Item 2 is stage variable 3 by the same shift of one, the entry
                               // named "door" when the stage was set up.
                               Choose(Live<cDlgCmdMessage>(), IDC_MSG_SVAR, 2);
                               Click(Live<cDlgCmdMessage>(), IDC_MSG_SVAR_RENAME);
                           }},
                          answer("gate"),
                          {[] { return InputDlg() == nullptr && g_Stage.m_vVarName.At(3).m_Name == "gate"; },
                           [] { Click(Live<cDlgCmdMessage>(), IDC_CANCEL); }}}));
    EXPECT_TRUE(m_bStepsRan);
    // New: until the advance key, pausing; the variable, interval, coordinate, time and ID controls
    // wait for their switches.
    EXPECT_EQ((std::vector<int>{IDC_MSG_TEXT, IDC_MSG_VARS, IDC_MSG_POS, IDC_MSG_DX, IDC_MSG_INSIDE, IDC_MSG_WINDOW,
                                IDC_MSG_TIME_MODE, IDC_MSG_ID_ON, IDC_MSG_ERASE}),
              onAtStart);
    // Ticked but not enabled: the pause box is missing from the list above, so a new message
    // pauses and the user cannot change that until another time mode is chosen.
    EXPECT_TRUE(bPauseTicked);
    EXPECT_TRUE(bAutoOffAtStart);
    EXPECT_TRUE(bAutoOnAfterVars);
    EXPECT_TRUE(bIntervalOnAfterAuto);
    EXPECT_EQ((std::vector<int>{IDC_MSG_ID_ON, IDC_MSG_ID, IDC_MSG_ERASE}), onErasing);
    // The common name went to the file at once and stays after "ｷｬﾝｾﾙ"; the stage name wrote no
    // file but marks the stage modified.
    EXPECT_EQ("005 lives", gvarLine);
    EXPECT_EQ(1, nFileWrites);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(lpFile));
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    EXPECT_EQ("lives", g_GValInfo.At(5).m_Name);

    // "ステージ終了まで表示" clears the pause: OK makes the command parallel. "時間で指定" with "瞬間表示"
    // shows time 1 and stores it; with the pause ticked the command is not parallel.
    bool bPauseCleared = false;
    // Runs on the same command as the cancelled run and again as a new one.
    EXPECT_EQ(1, RunKind(239, cmd, 1, {{[] { return Live<cDlgCmdMessage>() != nullptr; }, [&] {
                                            SetDlgItemTextA(Live<cDlgCmdMessage>(), IDC_MSG_TEXT, "Hello");
                                            Choose(Live<cDlgCmdMessage>(), IDC_MSG_TIME_MODE, 1);
                                            bPauseCleared = !Checked(Live<cDlgCmdMessage>(), IDC_MSG_PAUSE);
                                            Click(Live<cDlgCmdMessage>(), IDC_OK);
                                        }}}));
    EXPECT_TRUE(bPauseCleared);
    EXPECT_EQ(1, cmd.m_bParallel);
    EXPECT_EQ(0, cmd.m_vParams[8]);
    EXPECT_EQ("Hello", cmd.m_strText);
    std::string timeShown;
    bool bTimeOff = false;
    // Now opened as a stored command. The pause is ticked after the time mode is chosen, because
    // choosing a mode may change that box, as the previous run showed.
    EXPECT_EQ(1, RunKind(239, cmd, 0, {{[] { return Live<cDlgCmdMessage>() != nullptr; }, [&] {
                                            Choose(Live<cDlgCmdMessage>(), IDC_MSG_TIME_MODE, 2);
                                            TickBox(Live<cDlgCmdMessage>(), IDC_MSG_PAUSE, true);
                                            TickBox(Live<cDlgCmdMessage>(), IDC_MSG_INSTANT, true);
                                            // Read right after the "instant" box is ticked: the
                                            // field must show 1 and be locked before OK, not
                                            // merely store 1.
                                            timeShown = Text(Live<cDlgCmdMessage>(), IDC_CMD_TIME);
                                            bTimeOff = !Enabled(Live<cDlgCmdMessage>(), IDC_CMD_TIME);
                                            Click(Live<cDlgCmdMessage>(), IDC_OK);
                                        }}}));
    EXPECT_EQ("1", timeShown);
    EXPECT_TRUE(bTimeOff);
    EXPECT_EQ(1, cmd.m_vParams[7]);
    EXPECT_EQ(1, cmd.m_vParams[17]);
    EXPECT_EQ(0, cmd.m_bParallel);
}

// The message text takes Enter as a new line, typed as a user types it: the dialog stays open and
// only OK ends it, with both lines.
TEST_F(StateCmdDlg, EnterInTheMessageTextBeginsANewLine)
{
    ASSERT_NE(nullptr, Open());
    cEdCmd cmd = KindCmd(19);
    std::string typed;
    EXPECT_EQ(1, RunKind(239, cmd, 1,
                         {{[] { return Live<cDlgCmdMessage>() != nullptr; },
                           [] {
                               const HWND h = Live<cDlgCmdMessage>();
                               SetForegroundWindow(h);
                               // The keys are typed, not put in as text, so that Enter passes
                               // through the dialog's own key handling, where it would normally
                               // press the default button.
                               SetFocus(GetDlgItem(h, IDC_MSG_TEXT));
                               for (WORD vk : {WORD('A'), WORD(VK_RETURN), WORD('B')}) {
                                   Key(vk, false);
                                   Key(vk, true);
                               }
                           }},
                          {[] {
                               // "a", the two characters of the line break and "b" make 4, so the
                               // wait ends only when the last key has arrived. The high word of
                               // GetQueueStatus tells what is in the queue now, and no key message
                               // may be left there before OK is pressed.
                               const HWND h = Live<cDlgCmdMessage>();
                               return h && Text(h, IDC_MSG_TEXT).size() >= 4 &&
                                      (HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY) == 0;
                           },
                           [&] {
                               typed = Text(Live<cDlgCmdMessage>(), IDC_MSG_TEXT);
                               Click(Live<cDlgCmdMessage>(), IDC_OK);
                           }}}));
    EXPECT_TRUE(m_bStepsRan);
    // Lower case, because the A and B keys are pressed without Shift.
    EXPECT_EQ("a\r\nb", typed);
    // Looks only for the letter of the second line: this proves that the text after the break was
    // stored without tying the test to how the command stores the break itself.
    EXPECT_NE(std::string::npos, cmd.m_strText.find('b'));
}

TEST_F(StateCmdDlg, TheSelectionDialogOpensEveryKindOfThisGroup)
{
    cFlowTestPage* lpPage = Open();
    ASSERT_NE(nullptr, lpPage);
    std::vector<int> disabled;
    cEdCmd cmd;
    const HWND hOwner = lpPage->GetHwnd();
    // The selection dialog is found by the system's dialog class and its title, as the test holds
    // no instance pointer for it. It is looked up on each call, so a handle from before it opened
    // is never used.
    auto select = [] { return FindWindowA("#32770", "コマンド"); };
    const bool bRan = m_Script.Run({{[&] { return select() != nullptr; },
                                     [&] {
                                         // Collects the kinds whose button is off instead of
                                         // checking one by one, so a failure names them all at
                                         // once.
                                         for (int k : {16, 17, 18, 19, 20, 21, 24, 25}) {
                                             if (!Enabled(select(), CmdKindButtonId(k)))
                                                 disabled.push_back(k);
                                         }
                                         // One kind is followed to the end: its button opens the
                                         // game wait dialog, whose OK also finishes the selection
                                         // dialog with 1.
                                         Click(select(), CmdKindButtonId(18));
                                     }},
                                    {[] { return Live<cDlgCmdGameWait>() != nullptr; },
                                     [] { Click(Live<cDlgCmdGameWait>(), IDC_OK); }}},
                                   [&] { EXPECT_EQ(1, RunCmdSelectDlg(lpPage, &hOwner, &cmd, 1, &g_DlgManager)); });
    EXPECT_TRUE(bRan);
    EXPECT_EQ(std::vector<int>{}, disabled);
    EXPECT_EQ(18, cmd.m_byKind);
    // The 20 that a new game wait shows, stored unchanged, so the selection dialog opened it as a
    // new command.
    EXPECT_EQ((std::vector<int32_t>{20}), Params(cmd));
}

} // namespace
