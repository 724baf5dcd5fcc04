// The dialogs of the commands that compute (status operations, code, arrange, loop), each run
// modally over the main window of a sample copy on a command of its kind. A chain of timer steps
// acts inside the dialogs' own loops, one step per tick; a step that opens a nested dialog (a
// rename's string input) is followed by the next step inside that dialog's loop.
#include "editor/flow/DlgCmdArrange.h"
#include "editor/flow/DlgCmdCode.h"
#include "editor/flow/DlgCmdStatus.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "editor/app/InputDlg.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/KeyCondDlg.h"
#include "editor/flow/CmdLineText.h"
#include "editor/flow/DlgCmdSelect.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "project/VarName.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"

namespace {

// The queue that links a test with the timer callback, which has no parameter for user data. Run
// fills it, RunStep takes from its front and TearDown empties it.
std::deque<std::function<void()>>& Steps()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}
void CALLBACK RunStep(HWND, UINT, UINT_PTR nId, DWORD)
{
    // A timer repeats until it is killed, and each one here must serve a single step.
    KillTimer(nullptr, nId);
    if (Steps().empty())
        return;
    // The step is taken out of the queue before it runs, as it may dispatch messages that bring
    // the next tick while it is still active.
    std::function<void()> step = std::move(Steps().front());
    Steps().pop_front();
    // The next timer has to be set before this step is called. A step that opens a nested dialog
    // does not return until that dialog closes, and it is the next step that closes it.
    if (!Steps().empty())
        SetTimer(nullptr, 0, 20, &RunStep);
    step();
}

// Returns at most 255 bytes, and an empty text if the control does not exist.
std::string Text(HWND hDlg, int nId)
{
    char buf[256] = "";
    GetDlgItemTextA(hDlg, nId, buf, sizeof buf);
    return buf;
}
bool Enabled(HWND hDlg, int nId)
{
    // A control that does not exist also counts as disabled.
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0;
}
bool Checked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}
int Count(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCOUNT, 0, 0));
}
// The message carries no buffer size, so the item has to fit into 256 bytes. For a position
// outside the list the buffer keeps its initial empty text.
std::string Item(HWND hDlg, int nId, int nPos)
{
    char buf[256] = "";
    SendDlgItemMessageA(hDlg, nId, CB_GETLBTEXT, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(buf));
    return buf;
}
// The range of an up-down control.
std::pair<int, int> SpinRange(HWND hDlg, int nId)
{
    int nLow = 0;
    int nHigh = 0;
    // The control writes both limits through the pointers, which gives the full 32-bit range
    // instead of the 16-bit one.
    SendDlgItemMessageA(hDlg, nId, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLow), reinterpret_cast<LPARAM>(&nHigh));
    return {nLow, nHigh};
}
// A plain vector can be compared directly with a braced list, and the test framework prints its
// values on a failure.
std::vector<int32_t> Params(const cEdCmd& cmd)
{
    return std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end());
}
std::string FileText(const char* lpPath)
{
    // Binary mode keeps line ends as they are, so equal texts mean equal bytes. A file that can't
    // be opened reads as empty.
    std::ifstream in(lpPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
HWND InputDlg()
{
    // Null while no string input is open.
    return cStringInputDlg::s_lpInstance ? cStringInputDlg::s_lpInstance->GetHwnd() : nullptr;
}
// The string input's answer, as a step.
std::function<void()> Answer(const char* lpName)
{
    // The lambda keeps the pointer and not the characters, so the name must outlive the step; the
    // tests pass literals. A failed check leaves this step only, not the test.
    return [lpName] {
        ASSERT_NE(nullptr, InputDlg());
        SetDlgItemTextA(InputDlg(), IDC_INPUT_EDIT, lpName);
        ClickButton(InputDlg(), IDC_OK);
    };
}

// Without parameters this is the state of a command just inserted; with them it is one loaded for
// editing.
cEdCmd KindCmd(int nKind, std::vector<int32_t> params = {})
{
    cEdCmd cmd;
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_vParams.assign(params.begin(), params.end());
    return cmd;
}

// Each test gets the main window with a stage open, plus Run, which drives one modal dialog. The
// command passed to Run is the one the dialog writes to on OK, so tests examine it afterwards.
class ComputeCmdDialogs : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(nullptr, OpenStage(20, 15));
    }
    void TearDown() override
    {
        // Cleared before the window goes down, so that a timer still pending finds the queue empty
        // and returns without touching a closed dialog.
        Steps().clear();
        MainWindow::TearDown();
    }
    // Runs dialog D on the command (bNew: just inserted) with the steps, each getting the dialog's
    // window; the dialog's result.
    template <class D>
    int Run(int nResId, cEdCmd& cmd, int bNew, std::vector<std::function<void(HWND)>> steps)
    {
        // The reference and the owner handle are passed to the dialog by address and live on this
        // stack frame, which lasts until DoModal has returned.
        const cCmdRef ref = {&cmd, bNew};
        HWND hOwner = g_MainWnd->GetHwnd();
        D dlg(nResId, nullptr, 1, &ref, &g_DlgManager, &hOwner, 1);
        // Steps left by an earlier run would otherwise act on this dialog.
        Steps().clear();
        for (auto& step : steps)
            Steps().push_back([step] {
                // The window is looked up when the step runs, as it does not exist yet when the
                // queue is filled. It is that of D even while a nested dialog is in front, which
                // is why steps that answer the nested one ignore their argument.
                ASSERT_NE(nullptr, D::s_lpInstance);
                step(D::s_lpInstance->GetHwnd());
            });
        // Set before DoModal, which blocks: its own message loop is what dispatches the ticks. One
        // of the steps must close the dialog, or the call never returns.
        SetTimer(nullptr, 0, 20, &RunStep);
        const int nResult = static_cast<int>(dlg.DoModal(0));
        // Steps remain if the dialog closed sooner than the test expected.
        EXPECT_TRUE(Steps().empty()) << "steps left";
        return nResult;
    }
};

TEST_F(ComputeCmdDialogs, StatusOperationFollowsItsLeftStatus)
{
    cBoxRecorder boxes;
    cEdCmd cmd = KindCmd(22);
    // Results are collected in variables inside the step, because the controls can be read only
    // while the dialog is open, and checked once it has closed.
    bool bNewView = false, bHp = false, bId = false;
    std::string idText;
    EXPECT_EQ(IDOK, Run<cDlgCmdStatus>(IDD_CMD_STATUS, cmd, 1, {[&](HWND h) {
        // A new one: "自分" の "キャラ変数" を, "1 キャラ変数-1", "＝", "定数" 0; the bar check ticked
        // but disabled, "％で指定" enabled.
        bNewView = Text(h, IDC_CST_LEFT_KIND) == "ステータス" && Text(h, IDC_CST_LEFT_OWNER) == "自分" &&
                   Text(h, IDC_CST_LEFT_STATUS) == "キャラ変数" && Text(h, IDC_CST_LEFT_VAR) == "1 キャラ変数-1" &&
                   Text(h, IDC_CST_OPERATOR) == "＝" && Text(h, IDC_CST_RIGHT_KIND) == "定数" &&
                   Text(h, IDC_CST_CONST) == "0" && Checked(h, IDC_CST_BAR) && !Enabled(h, IDC_CST_BAR) &&
                   Enabled(h, IDC_CST_PERCENT) && !Enabled(h, IDC_CST_LEFT_RENAME) && !Enabled(h, IDC_CST_LEFT_COORD);
        // "HP": the calculation mode and the bar instead of percent, the full operand range.
        Choose(h, IDC_CST_LEFT_STATUS, 1);
        // Each condition depends on the choice made just before it, so the order of choices and
        // readings in this step must be kept.
        bHp = !Enabled(h, IDC_CST_PERCENT) && Enabled(h, IDC_CST_CALC_MODE) && Enabled(h, IDC_CST_BAR) &&
              !Enabled(h, IDC_CST_LEFT_VAR) && SpinRange(h, IDC_CST_CONST_SPIN) == std::make_pair(-999999, 999999);
        // "キャラID" with a constant of 500: the range narrows and the shown value follows.
        SetDlgItemTextA(h, IDC_CST_CONST, "500");
        Choose(h, IDC_CST_LEFT_STATUS, 5);
        bId = SpinRange(h, IDC_CST_CONST_SPIN) == std::make_pair(-99, 99) && !Enabled(h, IDC_CST_PERCENT);
        idText = Text(h, IDC_CST_CONST);
        ClickButton(h, IDC_OK);
    }}));
    EXPECT_TRUE(bNewView);
    EXPECT_TRUE(bHp);
    EXPECT_TRUE(bId);
    EXPECT_EQ("99", idText);
    // Counting from 0, position 4 holds the chosen status 5 and position 7 the constant, stored as
    // the narrowed 99 and not as the 500 typed earlier.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 0, 5, 0, 0, 99, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}), Params(cmd));
    EXPECT_EQ(0, cmd.m_sTime);
    EXPECT_EQ(1, cmd.m_bParallel);

    // Editing it: "X座標" takes a coordinate type, the system owner lists its five values and takes
    // none; a character variable on the right lists the eight names without a rename. Cancel keeps
    // the command.
    const cEdCmd before = cmd;
    bool bCoordOn = false, bSystem = false, bRightVar = false;
    EXPECT_EQ(0, Run<cDlgCmdStatus>(IDD_CMD_STATUS, cmd, 0, {[&](HWND h) {
        Choose(h, IDC_CST_LEFT_STATUS, 6);
        // Read before the owner is changed, since the system owner switches this control off
        // again.
        bCoordOn = Enabled(h, IDC_CST_LEFT_COORD);
        Choose(h, IDC_CST_LEFT_OWNER, 5);
        bSystem = Count(h, IDC_CST_LEFT_STATUS) == 5 && Item(h, IDC_CST_LEFT_STATUS, 0) == "時間" &&
                  !Enabled(h, IDC_CST_LEFT_COORD) && !Enabled(h, IDC_CST_INVINCIBLE);
        // The kind of the right side comes first, as it brings up the status list from which the
        // next line chooses.
        Choose(h, IDC_CST_RIGHT_KIND, 2);
        Choose(h, IDC_CST_RIGHT_STATUS, 0);
        bRightVar = Enabled(h, IDC_CST_RIGHT_VAR) && Count(h, IDC_CST_RIGHT_VAR) == 8 &&
                    Item(h, IDC_CST_RIGHT_VAR, 7) == "8 キャラ変数-8" && !Enabled(h, IDC_CST_RIGHT_RENAME) &&
                    !Enabled(h, IDC_CST_CONST);
        ClickButton(h, IDC_CANCEL);
    }}));
    EXPECT_TRUE(bCoordOn);
    EXPECT_TRUE(bSystem);
    EXPECT_TRUE(bRightVar);
    // The step changed four combos, so equal parameters show that nothing is written before OK.
    EXPECT_EQ(Params(before), Params(cmd));
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(ComputeCmdDialogs, StatusOperation2OffersTheValuesOfTheChosenState)
{
    cEdCmd cmd = KindCmd(23);
    bool bFlight = false, bScroll = false;
    EXPECT_EQ(0, Run<cDlgCmdStatus2>(IDD_CMD_STATUS2, cmd, 1, {[&](HWND h) {
        Choose(h, IDC_CS2_ITEM, 3); // "飛行"
        // "飛行" offers four values and opens the extra controls; switching to owner 5 below must
        // close them again.
        bFlight = Count(h, IDC_CS2_VALUE) == 4 && Enabled(h, IDC_CS2_REMEMBER) && Enabled(h, IDC_CS2_CRUSH) &&
                  Enabled(h, IDC_CS2_NOTE_HERO) && Enabled(h, IDC_CS2_NOTE_FLIGHT);
        Choose(h, IDC_CS2_OWNER, 5);
        bScroll = Count(h, IDC_CS2_ITEM) == 2 && Item(h, IDC_CS2_ITEM, 0) == "横スクロール" &&
                  Item(h, IDC_CS2_ITEM, 1) == "縦スクロール" && Count(h, IDC_CS2_VALUE) == 2 &&
                  Item(h, IDC_CS2_VALUE, 0) == "主人公の位置に合わせてスクロール" &&
                  Item(h, IDC_CS2_VALUE, 1) == "オートスクロール" && !Enabled(h, IDC_CS2_REMEMBER) &&
                  !Enabled(h, IDC_CS2_CRUSH) && !Enabled(h, IDC_CS2_NOTE_HERO) && !Enabled(h, IDC_CS2_NOTE_FLIGHT);
        ClickButton(h, IDC_CANCEL);
    }}));
    EXPECT_TRUE(bFlight);
    EXPECT_TRUE(bScroll);

    // "巨大化" stores 1 to 10; switching to "透明" shows "ON" for 10 and OK stores 1.
    cmd = KindCmd(23, {0, 5, 10, 0, 0});
    std::string giantFirst, giantShown, shown;
    EXPECT_EQ(IDOK, Run<cDlgCmdStatus2>(IDD_CMD_STATUS2, cmd, 0, {[&](HWND h) {
        // Item 5 lists "しない" first and shows "×100" for the stored 10, so the list is longer than
        // the two-value one that item 1 brings.
        giantFirst = Item(h, IDC_CS2_VALUE, 0);
        giantShown = Text(h, IDC_CS2_VALUE);
        Choose(h, IDC_CS2_ITEM, 1);
        shown = Text(h, IDC_CS2_VALUE);
        ClickButton(h, IDC_OK);
    }}));
    EXPECT_EQ("しない", giantFirst);
    EXPECT_EQ("×100", giantShown);
    EXPECT_EQ("ON", shown);
    // The second number follows the newly chosen item, and the third falls from 10 to 1, the value
    // behind "ON".
    EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 0, 0}), Params(cmd));
}

TEST_F(ComputeCmdDialogs, CodeIsStoredOnlyWhenItCompilesAndRenamesReachTheirStores)
{
    cBoxRecorder boxes;
    cEdCmd cmd = KindCmd(37);
    std::string shownAtStart = "?";
    EXPECT_EQ(IDOK, Run<cDlgCmdCode>(IDD_CMD_CODE, cmd, 1, {[&](HWND h) {
        shownAtStart = Text(h, IDC_CCODE_TEXT);
        SetDlgItemTextA(h, IDC_CCODE_TEXT, "hp = hp + 10");
        ClickButton(h, IDC_OK);
    }}));
    EXPECT_EQ("", shownAtStart);
    EXPECT_EQ("hp = hp + 10", cmd.m_strText);
    EXPECT_EQ(0u, boxes.Count());

    // A text that does not compile: the compiler's box, the dialog stays, Cancel keeps the old text.
    bool bStayed = false;
    EXPECT_EQ(0, Run<cDlgCmdCode>(IDD_CMD_CODE, cmd, 0, {[&](HWND h) {
        SetDlgItemTextA(h, IDC_CCODE_TEXT, "hp = hp +");
        ClickButton(h, IDC_OK);
        // The window must exist and still be the one the dialog class knows, which rules out that
        // the dialog closed and another took its place.
        bStayed = IsWindow(h) && cDlgCmdCode::s_lpInstance && cDlgCmdCode::s_lpInstance->GetHwnd() == h;
        ClickButton(h, IDC_CANCEL);
    }}));
    EXPECT_TRUE(bStayed);
    ASSERT_GE(boxes.Count(), 1u);
    // The box names the operator that lacks its right side.
    EXPECT_EQ("演算子 \"+\" の使い方が不正です！", boxes.Last().text);
    EXPECT_EQ("hp = hp + 10", cmd.m_strText);

    // 120 bytes: the first 100 are stored, and they compile.
    std::string longText = "hp = 100";
    for (int i = 0; i < 28; ++i)
        longText += " + 1";
    ASSERT_EQ(120u, longText.size());
    // Earlier parts of the test have recorded boxes already, so only the difference counts.
    const std::size_t nBoxes = boxes.Count();
    EXPECT_EQ(IDOK, Run<cDlgCmdCode>(IDD_CMD_CODE, cmd, 0, {[&](HWND h) {
        SetDlgItemTextA(h, IDC_CCODE_TEXT, longText.c_str());
        ClickButton(h, IDC_OK);
    }}));
    EXPECT_EQ(longText.substr(0, 100), cmd.m_strText);
    EXPECT_EQ(nBoxes, boxes.Count());

    // Renaming common variable 5 keeps its number and writes the names file at once, even when the
    // dialog is then cancelled; a stage variable's new name marks the stage changed.
    const char* lpFile = g_PathTable[kPathGValInfo];
    // Cleared first, so that the 1 found below must come from the rename.
    g_StageDoc.g_StageModified = 0;
    std::string commonLine, stageLine;
    EXPECT_EQ(0, Run<cDlgCmdCode>(IDD_CMD_CODE, cmd, 0,
                                  {[&](HWND h) {
                                       // The list position is one less than the variable number:
                                       // position 4 is variable 005.
                                       Choose(h, IDC_CCODE_COMMON, 4);
                                       // The click returns once the next step has answered the
                                       // string input, so the line after it reads the list with
                                       // the new name in place.
                                       ClickButton(h, IDC_CCODE_COMMON_RENAME);
                                       commonLine = Item(h, IDC_CCODE_COMMON, 4);
                                   },
                                   [](HWND) { Answer("coins")(); },
                                   [&](HWND h) {
                                       // The same for the stage's variables, which live in the
                                       // stage itself: position 2 is variable 003.
                                       Choose(h, IDC_CCODE_STAGE, 2);
                                       ClickButton(h, IDC_CCODE_STAGE_RENAME);
                                       stageLine = Item(h, IDC_CCODE_STAGE, 2);
                                   },
                                   [](HWND) { Answer("hall")(); },
                                   [](HWND h) { ClickButton(h, IDC_CANCEL); }}));
    EXPECT_EQ("005 coins", commonLine);
    EXPECT_EQ("003 hall", stageLine);
    cVector<cVarName> stored;
    // Loaded into a separate list, so the check is on the file and not on the names already in
    // memory.
    ASSERT_EQ(1, LoadGValInfo(stored, lpFile));
    EXPECT_EQ("coins", stored.At(5).m_Name);
    EXPECT_EQ("hall", g_Stage.m_vVarName.At(3).m_Name);
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    // The renames stay although the dialog was cancelled, but the command's text must not change.
    EXPECT_EQ(longText.substr(0, 100), cmd.m_strText);
}

TEST_F(ComputeCmdDialogs, ArrangeFollowsItsTargetAndVariableKindAndLoopHoldsItsRanges)
{
    cBoxRecorder boxes;
    cEdCmd cmd = KindCmd(38);
    bool bNewView = false, bChara = false, bWait = false, bShot = false;
    EXPECT_EQ(IDOK, Run<cDlgCmdArrange>(IDD_CMD_ARRANGE, cmd, 1, {[&](HWND h) {
        // The last part asks for a prefix only: the list opens on variable 001 whatever that
        // variable is called.
        bNewView = Text(h, IDC_CARR_KIND) == "直線移動" && Text(h, IDC_CARR_PARAM) == "目標X(bl)" &&
                   Text(h, IDC_CST_OPERATOR) == "＝" && Text(h, IDC_CARR_VAR_KIND) == "コモン変数" &&
                   Text(h, IDC_CARR_VAR).rfind("001 ", 0) == 0 && Enabled(h, IDC_CARR_RENAME);
        Choose(h, IDC_CARR_VAR_KIND, 2);
        bChara = Count(h, IDC_CARR_VAR) == 8 && Item(h, IDC_CARR_VAR, 0) == "1 キャラ変数-1" &&
                 Item(h, IDC_CARR_VAR, 7) == "8 キャラ変数-8" && !Enabled(h, IDC_CARR_RENAME);
        Choose(h, IDC_CARR_KIND, 0); // "ウエイト"
        // "ウエイト" has nothing to arrange, so the list holds a single placeholder and the operator
        // and variable controls close.
        bWait = Count(h, IDC_CARR_PARAM) == 1 && Text(h, IDC_CARR_PARAM) == "×　非対応" &&
                !Enabled(h, IDC_CARR_VAR_KIND) && !Enabled(h, IDC_CARR_VAR) && !Enabled(h, IDC_CST_OPERATOR) &&
                !Enabled(h, IDC_CARR_RENAME);
        Choose(h, IDC_CARR_KIND, 10); // "ショット"
        // The controls must come back after the unsupported kind, with the variable kind chosen
        // earlier still in force, as the stored 2 confirms below.
        bShot = Count(h, IDC_CARR_PARAM) == 29 && Enabled(h, IDC_CARR_VAR) && Enabled(h, IDC_CST_OPERATOR);
        Choose(h, IDC_CARR_VAR, 7);
        ClickButton(h, IDC_OK);
    }}));
    EXPECT_TRUE(bNewView);
    EXPECT_TRUE(bChara);
    EXPECT_TRUE(bWait);
    EXPECT_TRUE(bShot);
    // Kind and variable are stored one higher than their list positions, 10 as 11 and 7 as 8,
    // while the variable kind 2 is stored as it is.
    EXPECT_EQ((std::vector<int32_t>{11, 0, 0, 2, 8}), Params(cmd));
    std::string line;
    FormatCmdLine(line, cmd);
    EXPECT_NE(std::string::npos, line.find("8 キャラ変数-8")) << line;

    // Renaming common variable 7 changes the list at once; the names file waits for the exit.
    const char* lpFile = g_PathTable[kPathGValInfo];
    // Taken before the rename, to be compared byte for byte afterwards. Unlike the code dialog,
    // this one must leave the names file alone.
    const std::string fileBefore = FileText(lpFile);
    std::string renamed;
    EXPECT_EQ(0, Run<cDlgCmdArrange>(IDD_CMD_ARRANGE, cmd, 0,
                                     {[&](HWND h) {
                                          Choose(h, IDC_CARR_VAR_KIND, 0);
                                          Choose(h, IDC_CARR_VAR, 6);
                                          ClickButton(h, IDC_CARR_RENAME);
                                          renamed = Item(h, IDC_CARR_VAR, 6);
                                      },
                                      [](HWND) { Answer("gems")(); },
                                      [](HWND h) { ClickButton(h, IDC_CANCEL); }}));
    EXPECT_EQ("007 gems", renamed);
    // The name in memory has changed even though the dialog was cancelled.
    EXPECT_EQ("gems", g_GValInfo.At(7).m_Name);
    EXPECT_EQ(fileBefore, FileText(lpFile));

    // A loop: a new one stores 2 repeats of 1 command; typed values are held in their ranges.
    cEdCmd loop = KindCmd(39);
    EXPECT_EQ(IDOK, Run<cDlgCmdLoop>(IDD_CMD_LOOP, loop, 1, {[](HWND h) { ClickButton(h, IDC_OK); }}));
    // The first number is the repeats and the second the commands.
    EXPECT_EQ((std::vector<int32_t>{2, 1}), Params(loop));
    EXPECT_EQ(IDOK, Run<cDlgCmdLoop>(IDD_CMD_LOOP, loop, 0, {[](HWND h) {
        SetDlgItemTextA(h, IDC_CLOOP_REPEAT, "100");
        SetDlgItemTextA(h, IDC_CLOOP_COUNT, "0");
        ClickButton(h, IDC_OK);
    }}));
    // 100 is brought down to 99 and 0 raised to 1, without a message box.
    EXPECT_EQ((std::vector<int32_t>{99, 1}), Params(loop));
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(ComputeCmdDialogs, StoredValuesOutsideTheirTablesOpenAndStoreUnchanged)
{
    cBoxRecorder boxes;
    // Status 20 of owner 9, right status 20 of owner 9.
    cEdCmd status = KindCmd(22, {0, 0, 1, 9, 20, 0, 2, 7, 0, 0, 0, 1, 9, 20, 0, 0, 1, 0, 0, 0});
    const std::vector<int32_t> statusBefore = Params(status);
    // -1 tells a step that never ran from a list that is really empty.
    int nStatusItems = -1;
    EXPECT_EQ(IDOK, Run<cDlgCmdStatus>(IDD_CMD_STATUS, status, 0, {[&](HWND h) {
        nStatusItems = Count(h, IDC_CST_LEFT_STATUS);
        ClickButton(h, IDC_OK);
    }}));
    EXPECT_EQ(0, nStatusItems);
    // OK is pressed on combos that can't show the stored numbers, so those numbers must be written
    // back rather than taken from an empty selection.
    EXPECT_EQ(statusBefore, Params(status));

    // State 12 of a character, and a state of owner 9.
    for (const std::vector<int32_t>& params : {std::vector<int32_t>{0, 12, 3, 1, 0}, std::vector<int32_t>{9, 1, 1, 0, 1}}) {
        cEdCmd status2 = KindCmd(23, params);
        int nValues = -1;
        EXPECT_EQ(IDOK, Run<cDlgCmdStatus2>(IDD_CMD_STATUS2, status2, 0, {[&](HWND h) {
            nValues = Count(h, IDC_CS2_VALUE);
            ClickButton(h, IDC_OK);
        }}));
        EXPECT_EQ(0, nValues);
        EXPECT_EQ(params, Params(status2));
    }

    // Target kinds 0 and 45, and a variable kind outside its table.
    for (const std::vector<int32_t>& params : {std::vector<int32_t>{0, 0, 1, 0, 1}, std::vector<int32_t>{45, 0, 1, 0, 3},
                                               std::vector<int32_t>{2, 0, 1, 5, 3}}) {
        cEdCmd arrange = KindCmd(38, params);
        std::string setting;
        bool bVarOff = false;
        EXPECT_EQ(IDOK, Run<cDlgCmdArrange>(IDD_CMD_ARRANGE, arrange, 0, {[&](HWND h) {
            setting = Text(h, IDC_CARR_PARAM);
            // Rename must be off in all three cases. The empty variable list is asked for only
            // with kind 2, whose target is valid and whose variable kind 5 is the one out of
            // range.
            bVarOff = !Enabled(h, IDC_CARR_RENAME) && (params[0] != 2 || Count(h, IDC_CARR_VAR) == 0);
            ClickButton(h, IDC_OK);
        }}));
        EXPECT_EQ(params[0] == 2 ? "目標X(bl)" : "×　非対応", setting);
        EXPECT_TRUE(bVarOff) << params[0];
        EXPECT_EQ(params, Params(arrange));
    }
    EXPECT_EQ(0u, boxes.Count());
    ASSERT_NE(nullptr, g_MainWnd);
    EXPECT_TRUE(IsWindow(g_MainWnd->GetHwnd()));
}

// The flow page of the player's stage palette entry in stage 1 of the sample: a new flow run while
// "F" is held gets a code line and "透明" ON through the command chooser; the sheet's OK and Ctrl+S
// save them with the stage.
TEST_F(ComputeCmdDialogs, AKeyFlowOfThePlayerEntryIsSavedWithTheStage)
{
    // Boxes are recorded throughout, and the last line of the test expects that none appeared on
    // the way.
    cBoxRecorder boxes;
    const std::string path = "data\\stgk\\Grass-1.stgk_890";
    {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + path);
        // Opening the stage is noticed by a change in the count of rebuilds, so the count is taken
        // before the command is sent.
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, 3000));
    }
    int nEntry = 0;
    // The loop runs downwards without stopping, so the player entry with the lowest number is
    // kept. Entry 0 is skipped, and 0 means that none was found.
    for (int i = g_Stage.m_vPalChara.Size() - 1; i >= 1; --i) {
        if (g_Stage.m_vPalChara.At(i).IsPlayer())
            nEntry = i;
    }
    ASSERT_GT(nEntry, 0) << "no player in the stage palette";
    const int nFlowsBefore = g_Stage.m_vPalChara.At(nEntry).m_vFlow.Size();

    // Set before the entry is opened, so that the sheet comes up on the flow page; the page's
    // instance is needed a few lines below.
    EditConfig.m_anDataPage[kLayerChara] = 3;
    cPaletteDlg* lpCharas = cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara);
    ASSERT_NE(nullptr, lpCharas);
    lpCharas->EditEntry(nEntry);
    // A reference to the slot and not a copy of the pointer: the wait further down watches it
    // become null when the sheet closes.
    cPropSheet*& lpSlot = lpCharas->DataWndSlot(kLayerChara);
    ASSERT_NE(nullptr, lpSlot);
    ASSERT_NE(nullptr, cCharaDataPage4::s_lpInstance);
    const HWND h = cCharaDataPage4::s_lpInstance->GetHwnd();
    ASSERT_NE(nullptr, h);
    SendDlgItemMessageA(h, 1066, BM_CLICK, 0, 0); // a new flow, "常時"
    {
        // The watcher must be in place before the click, because the click does not return until
        // the dialog it opens has been closed.
        cWatcher w([] {
            if (HWND d = WaitForDialog("キー条件")) {
                // Index 18 of the combo ids is also the position at which the saved key list is
                // checked at the end.
                Choose(d, kKeyCondComboIds[18], 1); // "F" pressed
                ClickButton(d, IDC_OK);
            }
        });
        SendDlgItemMessageA(h, 1091, BM_CLICK, 0, 0);
    }
    // A kind's button is posted to the chooser, so that the watcher goes on to the kind dialog.
    {
        cWatcher w([] {
            HWND d = WaitForDialog("コマンド");
            if (!d)
                return;
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(37), BN_CLICKED), 0);
            if (HWND k = WaitForDialog("コードの実行")) {
                SetDlgItemTextA(k, IDC_CCODE_TEXT, "hp = hp + 10");
                ClickButton(k, IDC_OK);
            }
        });
        SendDlgItemMessageA(h, 1068, BM_CLICK, 0, 0);
    }
    {
        cWatcher w([] {
            HWND d = WaitForDialog("コマンド");
            if (!d)
                return;
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(23), BN_CLICKED), 0);
            if (HWND k = WaitForDialog("ステータスの操作2")) {
                // The item comes before the value, since choosing an item decides which values the
                // list offers.
                Choose(k, IDC_CS2_ITEM, 1);  // "透明"
                Choose(k, IDC_CS2_VALUE, 1); // "ON"
                ClickButton(k, IDC_OK);
            }
        });
        SendDlgItemMessageA(h, 1068, BM_CLICK, 0, 0);
    }
    PostMessageA(lpSlot->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Pump(
        [&lpSlot] {
            // The message does nothing by itself, but gives the main window's loop something to
            // dispatch while the sheet is closing.
            PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return lpSlot == nullptr;
        },
        3000));
    EXPECT_EQ(1, g_StageDoc.g_StageModified);

    // Key presses go to the active window, so the main window must be in front before Ctrl+S is
    // sent.
    SetForegroundWindow(g_MainWnd->GetHwnd());
    ASSERT_TRUE(Pump([] { return GetActiveWindow() == g_MainWnd->GetHwnd(); }, 2000));
    // The second argument tells release from press: Ctrl goes down first and comes up last, so
    // that S arrives with it held.
    Key(VK_CONTROL, false);
    Key('S', false);
    Key('S', true);
    Key(VK_CONTROL, true);
    // The changed mark returning to 0 is the sign that saving has finished; the file must not be
    // read earlier.
    ASSERT_TRUE(Pump([] { return g_StageDoc.g_StageModified == 0; }, 5000));
    // Wipes the stage in memory, so that whatever is found below has come from the file.
    g_Stage.ResetToDefault();
    ASSERT_EQ(1, LoadStageThreaded(path.c_str(), false));
    ASSERT_LT(nEntry, g_Stage.m_vPalChara.Size());
    const cEdChara& entry = g_Stage.m_vPalChara.At(nEntry);
    ASSERT_EQ(nFlowsBefore + 1, entry.m_vFlow.Size());
    // The new flow: the one holding a code line.
    const cEdFlow* lpFlow = nullptr;
    const cEdCmd* lpCode = nullptr;
    const cEdCmd* lpState = nullptr;
    for (const cEdFlow& f : entry.m_vFlow) {
        for (const cEdCmd& c : f.m_vCmd) {
            if (c.m_byKind == 37) {
                lpFlow = &f;
                lpCode = &c;
            }
        }
    }
    ASSERT_NE(nullptr, lpFlow);
    for (const cEdCmd& c : lpFlow->m_vCmd) {
        // Searched in the flow that holds the code line, which proves that both commands landed in
        // the same new flow.
        if (c.m_byKind == 23)
            lpState = &c;
    }
    ASSERT_NE(nullptr, lpState);
    ASSERT_EQ(1, lpFlow->m_vKey.Size());
    // The length is checked before position 18 is read.
    ASSERT_GT(lpFlow->m_vKey.At(0).m_bbKeys.Size(), 18);
    EXPECT_EQ(1, lpFlow->m_vKey.At(0).m_bbKeys.At(18));
    EXPECT_EQ("hp = hp + 10", lpCode->m_strText);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 1, 0, 0}), Params(*lpState));
    // The text after the check is evaluated only if the check fails, so the last box is not asked
    // for when there is none.
    EXPECT_EQ(0u, boxes.Count()) << boxes.Last().text;
}

} // namespace
