// The wait and movement command dialogs, opened through the selection dialog from the test page of
// the command dialog fixture.
#include "tests/editor/flow/ui/CmdDialogFixture.h"

#include <string>
#include <vector>

#include "editor/flow/MoveDlgRules.h"
#include "project/Move.h"

namespace {

class MoveDialog : public CmdDialog
{
};

// A check box set as a click would set it, its notification sent to the dialog.
void SetCheckBox(HWND hDlg, int nId, bool bOn)
{
    SendDlgItemMessageA(hDlg, nId, BM_SETCHECK, bOn ? BST_CHECKED : BST_UNCHECKED, 0);
    ClickButton(hDlg, nId);
}

bool Checked(HWND hDlg, int nId)
{
    return IsDlgItemChecked(hDlg, nId);
}

bool Shown(HWND hDlg, int nId)
{
    return (GetWindowLongA(GetDlgItem(hDlg, nId), GWL_STYLE) & WS_VISIBLE) != 0;
}

int Selected(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0));
}

// A stored straight move: timing by speed and distance, 1 half block at speed 161.
cEdCmd StraightMoveBySpeed()
{
    cEdCmd cmd;
    cmd.m_byKind = 2;
    cmd.m_sTime = 5;
    cEdMove& m = *cmd.NewMove();
    m.m_byTiming = kMoveSpeedAndDistance;
    m.m_sDistance = 1;
    m.m_sSpeed = 161;
    return cmd;
}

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
            before.push_back(Shown(h, IDC_MOVE_RATIO));
            // "入力方向" takes the mirror angle away; inertia and "その他" give their controls.
            Choose(h, IDC_MOVE_DIRECTION, 12);
            after.push_back(Enabled(h, IDC_MOVE_MIRROR_ANGLE));
            Choose(h, IDC_MOVE_DIRECTION, 3);
            after.push_back(Enabled(h, IDC_MOVE_MIRROR_ANGLE));
            SetCheckBox(h, IDC_MOVE_INERTIA, true);
            after.push_back(Enabled(h, IDC_MOVE_MAX_SPEED) && Enabled(h, IDC_MOVE_TURN_FACTOR));
            SetCheckBox(h, IDC_MOVE_INERTIA, false);
            after.push_back(Enabled(h, IDC_MOVE_MAX_SPEED));
            Choose(h, IDC_MOVE_ANIME_MODE, 2);
            after.push_back(Enabled(h, IDC_CMD_ANIME));
            Choose(h, IDC_MOVE_ANIME_MODE, 1);
            after.push_back(Enabled(h, IDC_CMD_ANIME));
            // The road's edit: in parallel, right, time 12, speed 20.
            SetCheckBox(h, IDC_CMD_PARALLEL, true);
            SetDlgItemTextA(h, IDC_CMD_TIME, "12");
            SetDlgItemTextA(h, IDC_MOVE_SPEED, "20");
            ClickButton(h, IDC_OK);
        },
    });
    ASSERT_EQ(1, lpPage->Insert(0));
    EXPECT_TRUE(bButtonOn);
    EXPECT_EQ((std::vector<std::string>{"10", "1", "200", "1.0"}), texts);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), sels);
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
    EXPECT_EQ(200, cmd.GetMove()->m_sMaxSpeed);
    EXPECT_EQ(1, cmd.GetMove()->m_byAnimeType);
    EXPECT_EQ("P-12 ◆ 直線移動 ◆ 右 時12 速20", Line(lpPage->List(), 0));

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

TEST_F(MoveDialog, TargetsClearTheirFlipsAndOkRefusesOrAsksAboutTheRatioBeforeItStores)
{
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
        SetCheckBox(h, IDC_MOVE_USE_TARGET_X, false);
        Choose(h, IDC_MOVE_TARGET_TYPE, 0);
        targets.insert(targets.end(), {Enabled(h, IDC_MOVE_TARGET_X), Enabled(h, IDC_MOVE_TARGET_X_DOT),
                                       Enabled(h, IDC_MOVE_FLIP_X), Enabled(h, IDC_MOVE_FLIP_Y)});
        Choose(h, IDC_MOVE_TARGET_TYPE, 3);
        ratio = Text(h, IDC_MOVE_RATIO);
        // 16 / 161 is refused, and so is speed 0: the dialog stays and the command keeps 161.
        ClickButton(h, IDC_OK);
        open.push_back(IsWindow(h) && Dialog("直線移動") == h);
        speedsKept.push_back(lpPage->Cmds().At(0).GetMove()->m_sSpeed);
        SetDlgItemTextA(h, IDC_MOVE_SPEED, "0");
        ClickButton(h, IDC_OK);
        open.push_back(Dialog("直線移動") == h);
        speedsKept.push_back(lpPage->Cmds().At(0).GetMove()->m_sSpeed);
        SetDlgItemTextA(h, IDC_MOVE_SPEED, "160");
        ClickButton(h, IDC_OK);
    }});
    ASSERT_EQ(1, lpPage->Edit(0));
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false, false, false, false, true}), targets);
    EXPECT_EQ("距離(dot)÷速度　＝　0.10 (※分身は無視)", ratio);
    EXPECT_EQ((std::vector<bool>{true, true}), open);
    EXPECT_EQ((std::vector<int>{161, 161}), speedsKept);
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
        EXPECT_EQ(0, m.m_bMirrorX);
        EXPECT_EQ(0, m.m_bMirrorY);
    }

    // By time and distance, 64 half blocks in a tenth: the label shows 1024.0 and OK asks; No keeps
    // the dialog and the command, Yes stores.
    boxes.Clear();
    std::vector<bool> enables;
    bool bOpenAfterNo = false;
    int nTimingAfterNo = -1;
    RunSteps({[&] {
        const HWND h = Dialog("直線移動");
        ASSERT_NE(nullptr, h);
        Choose(h, IDC_MOVE_TIMING, kMoveTimeAndDistance);
        SetDlgItemTextA(h, IDC_MOVE_DISTANCE, "64");
        SetDlgItemTextA(h, IDC_CMD_TIME, "1");
        ratio = Text(h, IDC_MOVE_RATIO);
        enables = {Enabled(h, IDC_CMD_TIME), Enabled(h, IDC_MOVE_SPEED), Enabled(h, IDC_MOVE_DISTANCE),
                   Shown(h, IDC_MOVE_RATIO)};
        ClickButton(h, IDC_OK);
        bOpenAfterNo = Dialog("直線移動") == h;
        nTimingAfterNo = lpPage->Cmds().At(0).GetMove()->m_byTiming;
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
    EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes.Last().uType & 0xF);
    const cEdCmd& cmd = lpPage->Cmds().At(0);
    EXPECT_EQ(kMoveTimeAndDistance, cmd.GetMove()->m_byTiming);
    EXPECT_EQ(64, cmd.GetMove()->m_sDistance);
    EXPECT_EQ(1, cmd.m_sTime);

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

} // namespace
