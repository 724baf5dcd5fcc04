// The wait and movement command dialogs, opened through the selection dialog from the test page of
// the command dialog fixture.
#include "tests/editor/flow/ui/CmdDialogFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/flow/MoveDlgRules.h"
#include "project/Move.h"
#include "tests/editor/chara/ui/DataPageSupport.h"

namespace {

// Drives the wait and movement command dialogs as a user would and checks what they show, enable
// and store. The tests queue steps with RunSteps first and only then start the edit through
// Insert, Edit or the page's button, because the steps run while the dialogs are open inside that
// call. Steps copy control states into locals captured by reference, and the expectations after
// the call compare these with the stored cEdCmd and its cEdMove. An ASSERT inside a step leaves
// only that step, so the result of the call is checked as well. The last test follows the same
// path through the character window, then through saving and loading.
class MoveDialog : public CmdDialog
{
};

// A check box set as a click would set it, its notification sent to the dialog.
void SetCheckBox(HWND hDlg, int nId, bool bOn)
{
    // BM_SETCHECK changes the mark without notifying the parent, so alone it would leave the
    // dependent controls as they were. Unlike a toggling click, it also gives the wanted state
    // whatever the box held before.
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, bOn ? BST_CHECKED : BST_UNCHECKED, 0);
    ClickButton(hDlg, nId);
}

bool Checked(HWND hDlg, int nId)
{
    return IsDlgItemChecked(hDlg, nId);
}

bool Shown(HWND hDlg, int nId)
{
    // The style bit is the control's own show state; IsWindowVisible would also depend on the
    // windows above it.
    return (GetWindowLongA(GetDlgItem(hDlg, nId), GWL_STYLE) & WS_VISIBLE) != 0;
}

int Selected(HWND hDlg, int nId)
{
    // The result is -1 (CB_ERR) when the combo has no selection.
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0));
}

// A stored straight move: timing by speed and distance, 1 half block at speed 161.
cEdCmd StraightMoveBySpeed()
{
    cEdCmd cmd;
    cmd.m_byKind = 2;
    cmd.m_sTime = 5;
    // A command has no movement record until NewMove makes one; the fields below are set through
    // the reference to it.
    cEdMove& m = *cmd.NewMove();
    m.m_byTiming = kMoveSpeedAndDistance;
    m.m_sDistance = 1;
    // A half block is 16 dots, so the ratio is 16 / 161 = 0.099, just too small for the straight
    // move dialog, while speed 160 gives exactly 0.1 and is accepted. Changing distance or speed
    // here moves the tests off that edge.
    m.m_sSpeed = 161;
    return cmd;
}

// Insert opens two dialogs in turn, the kind selection and then the straight move, so two steps
// are queued, one for each. The second reads the untouched defaults before it changes anything;
// moving a read below a Choose would record a changed state.
TEST_F(MoveDialog, ANewStraightMoveShowsItsDefaultsFollowsItsChoicesAndStoresItsLine)
{
    cFlowTestPage* lpPage = OpenFlowPage();
    ASSERT_NE(nullptr, lpPage);
    cBoxRecorder boxes;
    bool bButtonOn = false;
    std::vector<std::string> texts;
    std::vector<int> sels;
    std::vector<bool> checks, before, after;
    RunSteps({
        [&] {
            const HWND h = Dialog("コマンド");
            ASSERT_NE(nullptr, h);
            // Read before the click, since the click moves on from this dialog and the button
            // can't be asked afterwards.
            bButtonOn = IsWindowEnabled(GetDlgItem(h, CmdKindButtonId(2))) != 0;
            ClickButton(h, CmdKindButtonId(2));
        },
        [&] {
            const HWND h = Dialog("直線移動");
            ASSERT_NE(nullptr, h);
            for (int nId : {IDC_MOVE_SPEED, IDC_CMD_TIME, IDC_MOVE_MAX_SPEED, IDC_MOVE_TURN_FACTOR})
                texts.push_back(Text(h, nId));
            for (int nId : {IDC_MOVE_SPEC, IDC_MOVE_TIMING, IDC_MOVE_ANIME_MODE, IDC_CMD_ANIME})
                sels.push_back(Selected(h, nId));
            for (int nId : {IDC_MOVE_MIRROR_ANGLE, IDC_MOVE_USE_TARGET_X, IDC_MOVE_USE_TARGET_Y, IDC_MOVE_UNTIL_TARGET,
                            IDC_MOVE_FLIP_X, IDC_MOVE_REVERSE_ON_TURN, IDC_MOVE_FLIP_Y, IDC_MOVE_INERTIA})
                checks.push_back(Checked(h, nId));
            // By direction, time and speed, no inertia, the moving animation.
            for (int nId : {IDC_MOVE_DIRECTION, IDC_MOVE_MIRROR_ANGLE, IDC_MOVE_TARGET_TYPE, IDC_MOVE_TARGET_X,
                            IDC_MOVE_UNTIL_TARGET, IDC_CMD_TIME, IDC_MOVE_SPEED, IDC_MOVE_DISTANCE, IDC_MOVE_UNIT,
                            IDC_MOVE_MAX_SPEED, IDC_MOVE_TURN_FACTOR, IDC_CMD_ANIME, IDC_MOVE_ANGLE})
                before.push_back(Enabled(h, nId));
            // Ratio visibility is the fourteenth and last value of the list; the expected list
            // below follows this order by position.
            before.push_back(Shown(h, IDC_MOVE_RATIO));
            // "入力方向" takes the mirror angle away; inertia and "その他" give their controls.
            Choose(h, IDC_MOVE_DIRECTION, 12);
            after.push_back(Enabled(h, IDC_MOVE_MIRROR_ANGLE));
            // Direction 3 also stays selected until OK, so it is the value the stored command and
            // its list line must show as "右".
            Choose(h, IDC_MOVE_DIRECTION, 3);
            after.push_back(Enabled(h, IDC_MOVE_MIRROR_ANGLE));
            SetCheckBox(h, IDC_MOVE_INERTIA, true);
            // Both edits have to be enabled for a true here; either one left disabled makes the
            // entry false.
            after.push_back(Enabled(h, IDC_MOVE_MAX_SPEED) && Enabled(h, IDC_MOVE_TURN_FACTOR));
            SetCheckBox(h, IDC_MOVE_INERTIA, false);
            after.push_back(Enabled(h, IDC_MOVE_MAX_SPEED));
            Choose(h, IDC_MOVE_ANIME_MODE, 2);
            after.push_back(Enabled(h, IDC_CMD_ANIME));
            // Leaves mode 1 in force for OK, which is why the stored animation type is 1 although
            // the dialog opened on 0.
            Choose(h, IDC_MOVE_ANIME_MODE, 1);
            after.push_back(Enabled(h, IDC_CMD_ANIME));
            // The road's edit: in parallel, right, time 12, speed 20.
            SetCheckBox(h, IDC_CMD_PARALLEL, true);
            SetDlgItemTextA(h, IDC_CMD_TIME, "12");
            SetDlgItemTextA(h, IDC_MOVE_SPEED, "20");
            ClickButton(h, IDC_OK);
        },
    });
    // The queued steps run during this call, so the vectors are empty before it and can be
    // compared only after it. The 1 means that a command was stored.
    ASSERT_EQ(1, lpPage->Insert(0));
    EXPECT_TRUE(bButtonOn);
    EXPECT_EQ((std::vector<std::string>{"10", "1", "200", "1.0"}), texts);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), sels);
    // Checked and enabled are separate states: "until target" is the fourth value here and is
    // checked, yet the list below has it disabled while the move goes by direction.
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true, true, false, false}), checks);
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, true, true, false, false, false, false, false, true,
                                 false}),
              before);
    EXPECT_EQ((std::vector<bool>{false, true, true, false, true, false}), after);
    EXPECT_EQ(0u, boxes.Count());

    ASSERT_EQ(1, lpPage->Cmds().Size());
    const cEdCmd& cmd = lpPage->Cmds().At(0);
    EXPECT_EQ(2, cmd.m_byKind);
    EXPECT_EQ(12, cmd.m_sTime);
    EXPECT_EQ(1, cmd.m_bParallel);
    ASSERT_NE(nullptr, cmd.GetMove());
    EXPECT_EQ(20, cmd.GetMove()->m_sSpeed);
    EXPECT_EQ(3, cmd.GetMove()->m_byDirection);
    // Inertia was switched off again before OK, so this edit was disabled when the dialog closed;
    // its value is stored all the same.
    EXPECT_EQ(200, cmd.GetMove()->m_sMaxSpeed);
    EXPECT_EQ(1, cmd.GetMove()->m_byAnimeType);
    // "P-" comes from the parallel flag and 12 from the time, which appears again after the
    // direction because this move is timed.
    EXPECT_EQ("P-12 ◆ 直線移動 ◆ 右 時12 速20", Line(lpPage->List(), 0));

    // Posted, not sent, so the sheet handles the press when messages are next pumped, and the
    // check below waits for it to close.
    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

// Covers two limits on OK. A ratio that is too small brings an error and stores nothing; one that
// is very large brings a question, and only Yes stores. Both edits work on the same command, so
// the second starts from what the first stored.
TEST_F(MoveDialog, TargetsClearTheirFlipsAndOkRefusesOrAsksAboutTheRatioBeforeItStores)
{
    // The callback puts the command into the first flow of stage palette entry 1, the one the page
    // shows, so that Edit(0) has a command to open.
    cFlowTestPage* lpPage = OpenFlowPage(
        [] { g_Stage.m_vPalChara.At(1).m_vFlow.Edit().At(0).m_vCmd.push_back(StraightMoveBySpeed()); });
    ASSERT_NE(nullptr, lpPage);
    cBoxRecorder boxes;
    std::vector<bool> targets;
    std::vector<bool> open;
    std::vector<int> speedsKept;
    std::string ratio;
    RunSteps({[&] {
        const HWND h = Dialog("直線移動");
        ASSERT_NE(nullptr, h);
        // A target in absolute coordinates: both flips off and unchecked; no X target takes the X
        // edits and the X flip away whatever the type.
        Choose(h, IDC_MOVE_SPEC, 1);
        Choose(h, IDC_MOVE_TARGET_TYPE, 2);
        targets = {Enabled(h, IDC_MOVE_FLIP_X), Checked(h, IDC_MOVE_FLIP_X), Enabled(h, IDC_MOVE_FLIP_Y),
                   Enabled(h, IDC_MOVE_TARGET_X), Enabled(h, IDC_MOVE_DIRECTION)};
        // With the X target off, going back to type 0 must re-enable only the Y flip. This
        // separates the two reasons for a disabled X flip: the target type and the missing X
        // target.
        SetCheckBox(h, IDC_MOVE_USE_TARGET_X, false);
        Choose(h, IDC_MOVE_TARGET_TYPE, 0);
        targets.insert(targets.end(), {Enabled(h, IDC_MOVE_TARGET_X), Enabled(h, IDC_MOVE_TARGET_X_DOT),
                                       Enabled(h, IDC_MOVE_FLIP_X), Enabled(h, IDC_MOVE_FLIP_Y)});
        Choose(h, IDC_MOVE_TARGET_TYPE, 3);
        // Two decimals round 0.0994 up to 0.10, so the label reads the same for the refused speed
        // 161 as for the accepted 160. The check on OK can't be judged from this text.
        ratio = Text(h, IDC_MOVE_RATIO);
        // 16 / 161 is refused, and so is speed 0: the dialog stays and the command keeps 161.
        ClickButton(h, IDC_OK);
        // Comparing handles shows that this same dialog is still open, not another one with the
        // same caption. A refused OK leaves it usable, so the next attempts go on within the one
        // step.
        open.push_back(IsWindow(h) && Dialog("直線移動") == h);
        speedsKept.push_back(lpPage->Cmds().At(0).GetMove()->m_sSpeed);
        SetDlgItemTextA(h, IDC_MOVE_SPEED, "0");
        ClickButton(h, IDC_OK);
        open.push_back(Dialog("直線移動") == h);
        speedsKept.push_back(lpPage->Cmds().At(0).GetMove()->m_sSpeed);
        // 16 / 160 is exactly 0.1, the accepted side of the limit, so this OK closes the dialog
        // and lets Edit return.
        SetDlgItemTextA(h, IDC_MOVE_SPEED, "160");
        ClickButton(h, IDC_OK);
    }});
    ASSERT_EQ(1, lpPage->Edit(0));
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false, false, false, false, true}), targets);
    EXPECT_EQ("距離(dot)÷速度　＝　0.10 (※分身は無視)", ratio);
    EXPECT_EQ((std::vector<bool>{true, true}), open);
    EXPECT_EQ((std::vector<int>{161, 161}), speedsKept);
    // One box for speed 161 and one for speed 0, with the same text; the accepted 160 adds none.
    ASSERT_EQ(2u, boxes.Count());
    for (const RecordedBox& box : boxes.Boxes()) {
        EXPECT_EQ(kSpeedRatioError, box.text);
        EXPECT_EQ("エラー", box.caption);
    }
    {
        const cEdMove& m = *lpPage->Cmds().At(0).GetMove();
        EXPECT_EQ(160, m.m_sSpeed);
        EXPECT_EQ(1, m.m_byPosMode);
        EXPECT_EQ(3, m.m_byTargetCoord);
        EXPECT_EQ(0, m.m_bUseTargetX);
        // A new move starts with the X flip checked, so the 0 shows that the unchecking caused by
        // the target type reached the record.
        EXPECT_EQ(0, m.m_bMirrorX);
        EXPECT_EQ(0, m.m_bMirrorY);
    }

    // By time and distance, 64 half blocks in a tenth: the label shows 1024.0 and OK asks; No keeps
    // the dialog and the command, Yes stores.
    boxes.Clear();
    std::vector<bool> enables;
    bool bOpenAfterNo = false;
    HWND hWarned = nullptr;
    int nTimingAfterNo = -1;
    RunSteps({[&] {
        const HWND h = Dialog("直線移動");
        ASSERT_NE(nullptr, h);
        Choose(h, IDC_MOVE_TIMING, kMoveTimeAndDistance);
        SetDlgItemTextA(h, IDC_MOVE_DISTANCE, "64");
        SetDlgItemTextA(h, IDC_CMD_TIME, "1");
        // Read after both edits are set, since the label follows them: 64 half blocks are 64 * 16
        // = 1024 dots, divided by time 1.
        ratio = Text(h, IDC_MOVE_RATIO);
        enables = {Enabled(h, IDC_CMD_TIME), Enabled(h, IDC_MOVE_SPEED), Enabled(h, IDC_MOVE_DISTANCE),
                   Shown(h, IDC_MOVE_RATIO)};
        ClickButton(h, IDC_OK);
        // Kept so that the owner of the question can be compared with the dialog after it has
        // closed.
        hWarned = h;
        bOpenAfterNo = Dialog("直線移動") == h;
        // Read between the two OKs, while the dialog already shows the new timing. The old value
        // here proves that edits reach the command only once OK is accepted.
        nTimingAfterNo = lpPage->Cmds().At(0).GetMove()->m_byTiming;
        // Has to come after the first OK, whose question must still be answered with No.
        boxes.Answer(IDYES);
        ClickButton(h, IDC_OK);
    }});
    ASSERT_EQ(1, lpPage->Edit(0));
    EXPECT_EQ("距離(dot)÷時間　＝　1024.0 (※分身は無視)", ratio);
    EXPECT_EQ((std::vector<bool>{true, false, true, true}), enables);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_EQ(kMoveSpeedAndDistance, nTimingAfterNo);
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(kTimeRatioWarning, boxes.Last().text);
    EXPECT_EQ("警告", boxes.Last().caption);
    EXPECT_EQ(hWarned, boxes.Last().hOwner);
    // The low four bits of a message box type hold its button set; the mask removes the icon and
    // other flags before comparing.
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Last().uType & 0xF);
    const cEdCmd& cmd = lpPage->Cmds().At(0);
    EXPECT_EQ(kMoveTimeAndDistance, cmd.GetMove()->m_byTiming);
    EXPECT_EQ(64, cmd.GetMove()->m_sDistance);
    EXPECT_EQ(1, cmd.m_sTime);

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

// Table driven: each row goes through the selection dialog into its own dialog, and a common loop
// opens, confirms and compares. A new kind needs only a row, whose act must leave the dialog open
// because the loop clicks OK.
TEST_F(MoveDialog, EveryWaitAndMovementKindOpensItsDialogWithItsDefaultsAndStoresOnOk)
{
    cFlowTestPage* lpPage = OpenFlowPage();
    ASSERT_NE(nullptr, lpPage);
    cBoxRecorder boxes;
    // Per kind: the dialog's caption, what the test does in it (reading what it shows into the
    // row's texts) and what the command holds after OK.
    struct cRow
    {
        // Used twice: it picks the button in the selection dialog and is compared with the stored
        // kind.
        int nKind;
        const char* lpCaption;
        std::function<void(HWND, std::vector<std::string>&)> act;
        std::vector<std::string> expectedTexts;
        std::function<void(const cEdCmd&)> check;
    };
    // States are joined into one text, so "offonon" reads as time off, speed on, distance on, in
    // the order the controls are asked.
    const auto on = [](HWND h, int nId) { return std::string(Enabled(h, nId) ? "on" : "off"); };
    const std::vector<cRow> rows = {
        {1, "ウエイト",
         [](HWND h, std::vector<std::string>& t) {
             t = {Text(h, IDC_CMD_TIME)};
             SetDlgItemTextA(h, IDC_CMD_TIME, "30");
         },
         {"1"},
         [](const cEdCmd& c) {
             EXPECT_EQ(30, c.m_sTime);
             // A wait stores no movement record, unlike the other kinds in the table.
             EXPECT_EQ(nullptr, c.GetMove());
         }},
        // No parallel flag here; a new record's distance 0 shows and stores as the edit's least, 1.
        {3, "地上折り返し移動",
         [&](HWND h, std::vector<std::string>& t) {
             // An empty first text means the dialog has no parallel check box.
             t = {GetDlgItem(h, IDC_CMD_PARALLEL) ? "parallel" : "", Text(h, IDC_CMD_TIME),
                  Text(h, IDC_MOVE_MAX_SPEED), Text(h, IDC_MOVE_DISTANCE)};
             Choose(h, IDC_MOVE_TIMING, kMoveSpeedAndDistance);
             t.push_back(on(h, IDC_CMD_TIME) + on(h, IDC_MOVE_SPEED) + on(h, IDC_MOVE_DISTANCE));
         },
         {"", "1", "200", "1", "offonon"},
         [](const cEdCmd& c) {
             EXPECT_EQ(kMoveSpeedAndDistance, c.GetMove()->m_byTiming);
             EXPECT_EQ(1, c.GetMove()->m_sDistance);
             EXPECT_EQ(200, c.GetMove()->m_sMaxSpeed);
         }},
        {4, "円移動",
         [&](HWND h, std::vector<std::string>& t) {
             // A new circle move goes by speed, so time is off and speed on; after timing 0 is
             // chosen below, the two swap and the text becomes "onoffon".
             t = {Text(h, IDC_MOVE_TIMING),      on(h, IDC_CMD_TIME) + on(h, IDC_MOVE_SPEED),
                  Text(h, IDC_MOVE_SPEED),       Text(h, IDC_MOVE_START_ANGLE),
                  Text(h, IDC_MOVE_END_ANGLE),   Text(h, IDC_MOVE_RADIUS),
                  on(h, IDC_CMD_ANIME)};
             Choose(h, IDC_MOVE_TIMING, 0);
             Choose(h, IDC_MOVE_CIRCLE_ANIME_MODE, 2);
             t.push_back(on(h, IDC_CMD_TIME) + on(h, IDC_MOVE_SPEED) + on(h, IDC_CMD_ANIME));
             Choose(h, IDC_MOVE_ROTATION, 3);
         },
         {"速度を指定", "offon", "20", "0", "360", "6", "off", "onoffon"},
         [](const cEdCmd& c) {
             const cEdMove& m = *c.GetMove();
             EXPECT_EQ(0, m.m_byTiming);
             // The speed edit was disabled by timing 0 before OK, yet its 20 is stored.
             EXPECT_EQ(20, m.m_sSpeed);
             // Circle moves reuse fields named for other kinds: the end angle is held in
             // m_sDistance and the radius in m_sHoming. Renaming or clearing these fields for one
             // kind affects the other.
             EXPECT_EQ(360, m.m_sDistance);
             EXPECT_EQ(6, m.m_sHoming);
             EXPECT_EQ(3, m.m_byDirection);
             EXPECT_EQ(2, m.m_byAnimeType);
         }},
        {5, "突撃移動",
         [](HWND h, std::vector<std::string>& t) {
             t = {Text(h, IDC_MOVE_TARGET), Text(h, IDC_MOVE_MAX_SPEED)};
             Choose(h, IDC_MOVE_TARGET, 2);
             SetDlgItemTextA(h, IDC_MOVE_TARGET_X, "3");
             SetDlgItemTextA(h, IDC_MOVE_ANGLE, "9999");
         },
         {"ターゲット1", "200"},
         [](const cEdCmd& c) {
             EXPECT_EQ(2, c.GetMove()->m_byTargetSlot);
             EXPECT_EQ(3, c.GetMove()->m_sTargetX);
             // The 9999 typed above ends as 7200, the largest angle this edit gives.
             EXPECT_EQ(7200, c.GetMove()->m_sAngle);
         }},
        {6, "誘導移動",
         [](HWND h, std::vector<std::string>& t) {
             t = {Text(h, IDC_MOVE_HOMING), Text(h, IDC_MOVE_MAX_SPEED)};
             SetDlgItemTextA(h, IDC_MOVE_HOMING, "4");
             SetCheckBox(h, IDC_MOVE_NO_JITTER, true);
         },
         {"0", "200"},
         [](const cEdCmd& c) {
             EXPECT_EQ(4, c.GetMove()->m_sHoming);
             EXPECT_EQ(1, c.GetMove()->m_bNoJitter);
         }},
        {7, "画面外回避移動",
         [](HWND h, std::vector<std::string>& t) {
             t = {Text(h, IDC_MOVE_DIRECTION)};
             Choose(h, IDC_MOVE_DIRECTION, 2);
             SetCheckBox(h, IDC_MOVE_KEEP_FACING, true);
         },
         {"前"},
         [](const cEdCmd& c) {
             EXPECT_EQ(2, c.GetMove()->m_byDirection);
             EXPECT_EQ(1, c.GetMove()->m_bKeepFacing);
         }},
        // Only the parallel flag and the time; a new one still gets a fresh movement record.
        {8, "移動の無効化",
         [](HWND h, std::vector<std::string>& t) {
             t = {GetDlgItem(h, IDC_MOVE_TIMING) ? "timing" : "", Text(h, IDC_CMD_TIME)};
             SetCheckBox(h, IDC_CMD_PARALLEL, true);
         },
         {"", "1"},
         [](const cEdCmd& c) {
             EXPECT_EQ(1, c.m_bParallel);
             EXPECT_EQ(1, c.m_sTime);
             ASSERT_NE(nullptr, c.GetMove());
             cEdMove fresh;
             // A new command's record equals a default one except for the maximum speed, which
             // starts at 200 as the other dialogs show. The comparison covers the whole record, so
             // a value written by this dialog would fail it.
             fresh.m_sMaxSpeed = 200;
             EXPECT_TRUE(*c.GetMove() == fresh);
         }},
    };
    for (const cRow& row : rows) {
        // Adds the caption to failure messages, as the same lines run for each row.
        SCOPED_TRACE(row.lpCaption);
        bool bButtonOn = false;
        std::vector<std::string> texts;
        RunSteps({
            [&] {
                const HWND h = Dialog("コマンド");
                ASSERT_NE(nullptr, h);
                bButtonOn = IsWindowEnabled(GetDlgItem(h, CmdKindButtonId(row.nKind))) != 0;
                ClickButton(h, CmdKindButtonId(row.nKind));
            },
            [&] {
                const HWND h = Dialog(row.lpCaption);
                ASSERT_NE(nullptr, h);
                row.act(h, texts);
                ClickButton(h, IDC_OK);
            },
        });
        // Inserting at the size appends, so earlier rows keep their places and the wait stays at
        // index 0 for the list check after the loop.
        const int nAt = lpPage->Cmds().Size();
        ASSERT_EQ(1, lpPage->Insert(nAt));
        EXPECT_TRUE(bButtonOn);
        EXPECT_EQ(row.expectedTexts, texts);
        const cEdCmd& cmd = lpPage->Cmds().At(nAt);
        EXPECT_EQ(row.nKind, cmd.m_byKind);
        row.check(cmd);
    }
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ("30 ◆ ウエイト ◆", Line(lpPage->List(), 0));

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

// Two stored commands test the record at its edges. Kind 8 carries a record its dialog has no
// controls for, which must come back unchanged; kind 7 has none and must gain one on OK.
TEST_F(MoveDialog, MovementOffStoresOnlyItsFieldsAndACommandWithoutARecordGetsAFreshOne)
{
    cEdCmd off = StraightMoveBySpeed();
    off.m_byKind = 8;
    off.m_bParallel = 1;
    off.m_sTimePerClone = 7;
    // NewMove is left out on purpose, so GetMove is null when the page opens this command.
    cEdCmd bare;
    bare.m_byKind = 7;
    bare.m_sTime = 4;
    cFlowTestPage* lpPage = OpenFlowPage([&] {
        g_Stage.m_vPalChara.At(1).m_vFlow.Edit().At(0).m_vCmd.push_back(off);
        g_Stage.m_vPalChara.At(1).m_vFlow.Edit().At(0).m_vCmd.push_back(bare);
    });
    ASSERT_NE(nullptr, lpPage);
    cBoxRecorder boxes;
    // The stored ratio (16 / 161) would be refused in 262; 273 stores without the check.
    std::string time, clone;
    RunSteps({[&] {
        const HWND h = Dialog("移動の無効化");
        ASSERT_NE(nullptr, h);
        time = Text(h, IDC_CMD_TIME);
        clone = Text(h, IDC_CMD_TIME_CLONE);
        SetCheckBox(h, IDC_CMD_PARALLEL, false);
        SetDlgItemTextA(h, IDC_CMD_TIME, "9");
        ClickButton(h, IDC_OK);
    }});
    ASSERT_EQ(1, lpPage->Edit(0));
    EXPECT_EQ("5", time);
    EXPECT_EQ("7", clone);
    EXPECT_EQ(0u, boxes.Count());
    const cEdCmd& stored = lpPage->Cmds().At(0);
    EXPECT_EQ(0, stored.m_bParallel);
    EXPECT_EQ(9, stored.m_sTime);
    EXPECT_EQ(7, stored.m_sTimePerClone);
    ASSERT_NE(nullptr, stored.GetMove());
    // Equality with the record set up above, speed 161 included, shows that OK changed the flag
    // and the time and left the movement alone.
    EXPECT_TRUE(*stored.GetMove() == *off.GetMove());

    // An avoidance move stored without its movement record shows a fresh one's values.
    std::string speed;
    RunSteps({[&] {
        const HWND h = Dialog("画面外回避移動");
        ASSERT_NE(nullptr, h);
        speed = Text(h, IDC_MOVE_SPEED);
        ClickButton(h, IDC_OK);
    }});
    ASSERT_EQ(1, lpPage->Edit(1));
    EXPECT_EQ("10", speed);
    ASSERT_NE(nullptr, lpPage->Cmds().At(1).GetMove());
    EXPECT_EQ(10, lpPage->Cmds().At(1).GetMove()->m_sSpeed);
    // Only the missing record is filled in; the command's own time of 4 stays.
    EXPECT_EQ(4, lpPage->Cmds().At(1).m_sTime);

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

// The character window's own flow page on a stage palette entry.
class MoveFlowPage : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Selects the page the test later fetches with CharaPage(3). A property sheet creates a
        // page's window when it is first shown, so the flow page must be the opening one to have a
        // handle.
        EditConfig.m_anDataPage[kLayerChara] = 3;
    }
    void TearDown() override
    {
        // Steps left by a failed test hold references to its locals, which are gone by now; they
        // must be dropped before more messages are handled.
        Steps().clear();
        MainWindow::TearDown();
    }
    static cPropSheet*& Slot() { return cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->DataWndSlot(kLayerChara); }
    // The cast holds only while the slot contains a character window; an empty slot gives null.
    static cCharaDataWnd* Holder() { return static_cast<cCharaDataWnd*>(Slot()); }
};

// Goes the full way from the dialog to the stage file and back, so it also catches a movement
// field that is shown and stored in memory but lost on saving.
TEST_F(MoveFlowPage, ACircleMoveAddedOnTheFlowPageIsSavedWithItsMovementRecord)
{
    const std::string path = "data\\stgk\\Circle.stgk_890";
    ASSERT_NE(nullptr, OpenStage(20, 15));
    g_Stage.m_vPalChara.resize(2);
    g_Stage.m_vPalChara.At(1).m_strName = "circler";
    g_Stage.m_vPalChara.At(1).m_byInheritSrc = kInheritNone;
    ASSERT_TRUE(g_Stage.SaveToPath(path.c_str()));
    g_StageDoc.m_strPath = path;
    // Cleared so that the 1 expected after the sheet's OK can come only from the edits made in
    // between.
    g_StageDoc.g_StageModified = 0;
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
    ASSERT_NE(nullptr, Holder());
    cCharaDataPage4* lpPage = static_cast<cCharaDataPage4*>(Holder()->CharaPage(3));
    ASSERT_NE(nullptr, lpPage);
    const HWND hPage = lpPage->GetHwnd();
    ASSERT_NE(nullptr, hPage);

    // Left-handed, timed: 3 s, 90 to 450 degrees on a radius of 8 half blocks.
    RunSteps({[&] { ClickButton(Dialog("コマンド"), CmdKindButtonId(4)); },
              [&] {
                  const HWND h = Dialog("円移動");
                  ASSERT_NE(nullptr, h);
                  Choose(h, IDC_MOVE_ROTATION, 1);
                  // Timing 0 is needed for the time edit to be enabled; the speed stays at its
                  // default 20 and is expected in the file as well.
                  Choose(h, IDC_MOVE_TIMING, 0);
                  SetDlgItemTextA(h, IDC_CMD_TIME, "30");
                  SetDlgItemTextA(h, IDC_MOVE_START_ANGLE, "90");
                  SetDlgItemTextA(h, IDC_MOVE_END_ANGLE, "450");
                  SetDlgItemTextA(h, IDC_MOVE_RADIUS, "8");
                  ClickButton(h, IDC_OK);
              }});
    // The command list's end line chosen, then "挿入".
    SendDlgItemMessageA(hPage, IDC_CMD_LIST, LB_SETCURSEL, 0, 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_CMD_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hPage, IDC_CMD_LIST)));
    ClickButton(hPage, 1068);
    ASSERT_EQ(1, lpPage->CurFlow().m_vCmd.Size());
    std::string line;
    FormatCmdLine(line, lpPage->CurFlow().m_vCmd.View().At(0));
    const std::vector<std::string> lines = ListLines(GetDlgItem(hPage, IDC_CMD_LIST));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(line, lines[0]);

    PressSheetButton(Slot(), PSBTN_OK);
    ASSERT_TRUE(SlotEmptied(Slot()));
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    // Typed keys go to the foreground window, so the main window must be in front. Ctrl is pressed
    // first and released last to make S arrive as Ctrl+S.
    SetForegroundWindow(g_MainWnd->GetHwnd());
    Key(VK_CONTROL, false);
    Key('S', false);
    Key('S', true);
    Key(VK_CONTROL, true);
    // The cleared flag signals the finished save; loading before it could read the file without
    // the command.
    ASSERT_TRUE(Pump([] { return g_StageDoc.g_StageModified == 0; }, 3000));

    // Removes the edited entry from memory, so the values checked below can come only from the
    // file.
    g_Stage.m_vPalChara.resize(1);
    ASSERT_EQ(1, LoadStageThreaded(path.c_str(), false));
    ASSERT_GE(g_Stage.m_vPalChara.Size(), 2);
    const cEdChara& entry = g_Stage.m_vPalChara.At(1);
    ASSERT_EQ(1, entry.m_vFlow.Size());
    ASSERT_EQ(1, entry.m_vFlow.At(0).m_vCmd.Size());
    const cEdCmd& cmd = entry.m_vFlow.At(0).m_vCmd.At(0);
    EXPECT_EQ(4, cmd.m_byKind);
    EXPECT_EQ(30, cmd.m_sTime);
    ASSERT_NE(nullptr, cmd.GetMove());
    const cEdMove& m = *cmd.GetMove();
    EXPECT_EQ(1, m.m_byDirection);
    EXPECT_EQ(0, m.m_byTiming);
    EXPECT_EQ(20, m.m_sSpeed);
    // The start angle is held in m_sAngle; 450 - 90 makes one full turn of 360 degrees.
    EXPECT_EQ(90, m.m_sAngle);
    EXPECT_EQ(450, m.m_sDistance);
    EXPECT_EQ(8, m.m_sHoming);
}

} // namespace
