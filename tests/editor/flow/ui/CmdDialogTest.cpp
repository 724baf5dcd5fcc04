// The command selection dialog and the direction change and jump dialogs, opened from the test
// page of the command dialog fixture.
#include "tests/editor/flow/ui/CmdDialogFixture.h"

#include <set>
#include <string>
#include <vector>

namespace {

TEST_F(CmdDialog, InsertingAJumpAndADirectionChangeThroughTheSelectionDialog)
{
    cFlowTestPage* lpPage = OpenFlowPage([] {
        g_Database.m_Sounds.resize(3);
        g_Database.m_Sounds.At(1).m_Name = "Jump";
        g_Database.m_Sounds.At(1).m_Path = "wave\\Coin.wav";
    });
    ASSERT_NE(nullptr, lpPage);
    const HWND hList = lpPage->List();
    cBoxRecorder boxes;
    cEdCmd seen;
    RECT rcList = {}, rcListClient = {}, rcDlg = {}, rcDlgClient = {};
    std::vector<std::string> labels;
    std::vector<int> hidden, disabled;
    int nSlotAfterSound = -2, nSlotAfterAnime = -2;
    bool bSpeedsOn = false, bSpeedsOffAgain = false;
    RunSteps({
        [&] {
            const HWND h = Dialog("コマンド");
            ASSERT_NE(nullptr, h);
            for (int k = 1; k < kCmdSelectRows; ++k) {
                const HWND hButton = GetDlgItem(h, CmdKindButtonId(k));
                // The dialog itself is not shown yet when the first tick comes: the button's own style.
                if (!(GetWindowLongA(hButton, GWL_STYLE) & WS_VISIBLE))
                    hidden.push_back(k);
                else
                    labels.push_back(Text(h, CmdKindButtonId(k)));
                if (!IsWindowEnabled(hButton))
                    disabled.push_back(k);
            }
            ClickButton(h, CmdKindButtonId(10));
        },
        [&] {
            const HWND h = Dialog("ジャンプ");
            ASSERT_NE(nullptr, h);
            seen = lpPage->Cmds().At(0);
            GetWindowRect(h, &rcDlg);
            GetClientRect(h, &rcDlgClient);
            GetWindowRect(hList, &rcList);
            GetClientRect(hList, &rcListClient);
            // A new jump: type 0 with only the maximum height enabled.
            EXPECT_EQ(0, SendDlgItemMessageA(h, IDC_CMD_JUMP_TYPE, CB_GETCURSEL, 0, 0));
            EXPECT_EQ("7", Text(h, IDC_CMD_JUMP_MAX_HEIGHT));
            EXPECT_TRUE(Enabled(h, IDC_CMD_JUMP_MAX_HEIGHT));
            EXPECT_FALSE(Enabled(h, IDC_CMD_JUMP_MAX_SPEED));
            EXPECT_FALSE(Enabled(h, IDC_CMD_JUMP_MIN_SPEED));
            EXPECT_FALSE(Enabled(h, IDC_CMD_JUMP_MIN_HEIGHT));
            Choose(h, IDC_CMD_JUMP_TYPE, 2);
            bSpeedsOn = Enabled(h, IDC_CMD_JUMP_MAX_SPEED) && Enabled(h, IDC_CMD_JUMP_MIN_SPEED) &&
                        Enabled(h, IDC_CMD_JUMP_MIN_HEIGHT) && Text(h, IDC_CMD_JUMP_MAX_SPEED) == "100" &&
                        Text(h, IDC_CMD_JUMP_MIN_SPEED) == "0" && Text(h, IDC_CMD_JUMP_MIN_HEIGHT) == "4";
            Choose(h, IDC_CMD_JUMP_TYPE, 0);
            bSpeedsOffAgain = !Enabled(h, IDC_CMD_JUMP_MAX_SPEED) && Enabled(h, IDC_CMD_JUMP_MAX_HEIGHT);
            // A sound chosen plays; an animation chosen plays nothing.
            g_MciSound.Stop(0);
            Choose(h, IDC_CMD_SOUND, 1);
            nSlotAfterSound = g_MciSound.CurrentSlot();
            g_MciSound.Stop(0);
            Choose(h, IDC_CMD_ANIME, 1);
            nSlotAfterAnime = g_MciSound.CurrentSlot();
            ClickButton(h, IDC_OK);
        },
    });
    EXPECT_EQ(1, lpPage->Insert(0));
    // The selection dialog: 39 labelled buttons, the six of rows 40 to 45 hidden; only the kinds
    // whose dialogs exist can be chosen.
    ASSERT_EQ(39u, labels.size());
    for (int k = 1; k < kCmdKindCount; ++k)
        EXPECT_EQ(g_CmdNames[k].m_Name, labels[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ((std::vector<int>{40, 41, 42, 43, 44, 45}), hidden);
    EXPECT_EQ(disabled.end(), std::find(disabled.begin(), disabled.end(), 9));
    EXPECT_EQ(disabled.end(), std::find(disabled.begin(), disabled.end(), 10));
    // While 243 showed, the command was a character jump with five parameters 0, and the dialog sat
    // centred on the command list.
    EXPECT_EQ(0, seen.m_bySet);
    EXPECT_EQ(10, seen.m_byKind);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 0}), std::vector<int32_t>(seen.m_vParams.begin(), seen.m_vParams.end()));
    // Client middle on the list's client middle, kept inside the work area.
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const POINT centred = {rcList.left + rcListClient.right / 2 - rcDlgClient.right / 2,
                           rcList.top + rcListClient.bottom / 2 - rcDlgClient.bottom / 2};
    const POINT expected =
        ClampToWorkArea(centred, rcDlg.right - rcDlg.left, rcDlg.bottom - rcDlg.top, work);
    EXPECT_EQ(expected.x, rcDlg.left);
    EXPECT_EQ(expected.y, rcDlg.top);
    EXPECT_TRUE(bSpeedsOn);
    EXPECT_TRUE(bSpeedsOffAgain);
    EXPECT_GE(nSlotAfterSound, 0);
    EXPECT_EQ(-1, nSlotAfterAnime);
    EXPECT_EQ(0u, boxes.Count());
    // OK stored the defaults, with time 1 and in parallel.
    const cEdCmd& jump = lpPage->Cmds().At(0);
    EXPECT_EQ((std::vector<int32_t>{0, 100, 7, 0, 4}), std::vector<int32_t>(jump.m_vParams.begin(), jump.m_vParams.end()));
    EXPECT_EQ(1, jump.m_sTime);
    EXPECT_EQ(1, jump.m_bParallel);
    EXPECT_EQ(1, jump.m_sSound);
    EXPECT_EQ(1, jump.m_sAnime);
    EXPECT_EQ("P-? ◆ ジャンプ ◆ 高さ7", Line(hList, 0));

    // A new direction change shows its defaults; OK stores 11 in its one parameter.
    std::string turn, time, anime, sound;
    RunSteps({
        [&] { ClickButton(Dialog("コマンド"), CmdKindButtonId(9)); },
        [&] {
            const HWND h = Dialog("向き変更");
            ASSERT_NE(nullptr, h);
            turn = Text(h, IDC_CMD_TURN);
            time = Text(h, IDC_CMD_TIME);
            anime = Text(h, IDC_CMD_ANIME);
            sound = Text(h, IDC_CMD_SOUND);
            ClickButton(h, IDC_OK);
        },
    });
    EXPECT_EQ(1, lpPage->Insert(1));
    EXPECT_EQ("最後にブロックが当たった方の逆を向く", turn);
    EXPECT_EQ("1", time);
    EXPECT_EQ("なし（変更しない）", anime);
    EXPECT_EQ("なし", sound);
    ASSERT_EQ(2, lpPage->Cmds().Size());
    EXPECT_EQ((std::vector<int32_t>{11}), std::vector<int32_t>(lpPage->Cmds().At(1).m_vParams.begin(), lpPage->Cmds().At(1).m_vParams.end()));
    EXPECT_EQ("1 ◆ 向き変更 ◆ 最後にブロックが当たった方の逆を向く", Line(hList, 1));

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

TEST_F(CmdDialog, CancelAndTheCloseBoxesGiveZeroAndAnEditedCommandLosesItsSurplusParameters)
{
    cFlowTestPage* lpPage = OpenFlowPage([] {
        cEdCmd jump;
        jump.m_byKind = 10;
        jump.m_sTime = 1;
        jump.m_vParams.assign({2, 50, 5, 10, 3, 99, 98});
        g_Stage.m_vPalChara.At(1).m_vFlow.Edit().At(0).m_vCmd.push_back(jump);
    });
    ASSERT_NE(nullptr, lpPage);
    ASSERT_TRUE(StartMusic());

    // An existing command goes straight into its dialog, already cut to five parameters; Cancel
    // keeps them and the music.
    bool bChooserShown = true;
    std::string maxSpeed;
    bool bMaxSpeedOn = false;
    std::size_t nParamsShown = 0;
    RunSteps({[&] {
        const HWND h = Dialog("ジャンプ");
        ASSERT_NE(nullptr, h);
        const HWND hChooser = Dialog("コマンド");
        bChooserShown = hChooser && IsWindowVisible(hChooser);
        nParamsShown = lpPage->Cmds().At(0).m_vParams.size();
        maxSpeed = Text(h, IDC_CMD_JUMP_MAX_SPEED);
        bMaxSpeedOn = Enabled(h, IDC_CMD_JUMP_MAX_SPEED);
        ClickButton(h, IDC_CANCEL);
    }});
    EXPECT_EQ(0, lpPage->Edit(0));
    EXPECT_FALSE(bChooserShown);
    EXPECT_EQ(5u, nParamsShown);
    EXPECT_EQ("50", maxSpeed);
    EXPECT_TRUE(bMaxSpeedOn);
    EXPECT_EQ((std::vector<int32_t>{2, 50, 5, 10, 3}),
              std::vector<int32_t>(lpPage->Cmds().At(0).m_vParams.begin(), lpPage->Cmds().At(0).m_vParams.end()));
    EXPECT_TRUE(MusicPlaying());

    // The kind dialog's close box gives 0, leaves the fields and stops the music.
    RunSteps({[&] {
        const HWND h = Dialog("ジャンプ");
        ASSERT_NE(nullptr, h);
        SetDlgItemTextA(h, IDC_CMD_JUMP_MAX_HEIGHT, "20");
        SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }});
    EXPECT_EQ(0, lpPage->Edit(0));
    EXPECT_EQ(5, lpPage->Cmds().At(0).m_vParams[2]);
    EXPECT_FALSE(MusicPlaying());

    // The selection dialog's close box gives 0: the inserted command goes again.
    RunSteps({[&] { SendMessageA(Dialog("コマンド"), WM_SYSCOMMAND, SC_CLOSE, 0); }});
    EXPECT_EQ(0, lpPage->Insert(0));
    EXPECT_EQ(1, lpPage->Cmds().Size());
    // So does Cancel in the kind dialog of a new command.
    RunSteps({[&] { ClickButton(Dialog("コマンド"), CmdKindButtonId(9)); },
              [&] { ClickButton(Dialog("向き変更"), IDC_CANCEL); }});
    EXPECT_EQ(0, lpPage->Insert(1));
    EXPECT_EQ(1, lpPage->Cmds().Size());

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}

TEST_F(CmdDialog, ADirectionChangeInsertedInAStagePaletteFlowIsSavedWithTheStage)
{
    const std::string path = "data\\stgk\\Round.stgk_890";
    // A flow without commands is blank, and a save drops blank flows: the page's flow comes after.
    cFlowTestPage* lpPage = OpenFlowPage([&] {
        ASSERT_TRUE(g_Stage.SaveToPath(path.c_str()));
        g_Stage.m_vPalChara.At(1).m_vFlow.resize(1);
    });
    ASSERT_NE(nullptr, lpPage);
    g_StageDoc.m_strPath = path;
    g_StageDoc.g_StageModified = 0;
    EXPECT_EQ(kEditStagePalette, g_StageDoc.g_EditMode);

    RunSteps({[&] { ClickButton(Dialog("コマンド"), CmdKindButtonId(9)); },
              [&] {
                  const HWND h = Dialog("向き変更");
                  ASSERT_NE(nullptr, h);
                  Choose(h, IDC_CMD_TURN, 1);
                  ClickButton(h, IDC_OK);
              }});
    ASSERT_EQ(1, lpPage->Insert(0));
    EXPECT_EQ("1 ◆ 向き変更 ◆ 右を向く", Line(lpPage->List(), 0));
    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Closed());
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
    const cEdChara& walker = g_Stage.m_vPalChara.At(1);
    ASSERT_EQ(1, walker.m_vFlow.Size());
    ASSERT_EQ(1, walker.m_vFlow.At(0).m_vCmd.Size());
    const cEdCmd& cmd = walker.m_vFlow.At(0).m_vCmd.At(0);
    EXPECT_EQ(9, cmd.m_byKind);
    EXPECT_EQ((std::vector<int32_t>{1}), std::vector<int32_t>(cmd.m_vParams.begin(), cmd.m_vParams.end()));
}

} // namespace

namespace {
std::set<HWND> ThreadWindows()
{
    std::set<HWND> wnds;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::set<HWND>*>(l)->insert(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&wnds));
    return wnds;
}
} // namespace

// Every character command kind of the selection dialog opens a dialog of its own, which its close
// box ends with nothing inserted and no box shown.
TEST_F(CmdDialog, EveryKindButtonOpensItsDialogAndItsCloseBoxInsertsNothing)
{
    cFlowTestPage* lpPage = OpenFlowPage();
    ASSERT_NE(nullptr, lpPage);
    cBoxRecorder boxes;
    const int nCmds = lpPage->Cmds().Size();
    for (int nKind = 1; nKind < kCmdKindCount; ++nKind) {
        SCOPED_TRACE(nKind);
        std::string caption;
        HWND hChooser = nullptr;
        HWND hKind = nullptr;
        std::set<HWND> before;
        RunSteps({[&] {
                      hChooser = Dialog("コマンド");
                      ASSERT_NE(nullptr, hChooser);
                      before = ThreadWindows();
                      ASSERT_TRUE(Enabled(hChooser, CmdKindButtonId(nKind)));
                      ClickButton(hChooser, CmdKindButtonId(nKind));
                  },
                  [&] {
                      for (HWND h : ThreadWindows()) {
                          char cls[16] = "";
                          GetClassNameA(h, cls, sizeof cls);
                          if (!before.count(h) && lstrcmpA(cls, "#32770") == 0)
                              hKind = h;
                      }
                      ASSERT_NE(nullptr, hKind);
                      char buf[128] = "";
                      GetWindowTextA(hKind, buf, sizeof buf);
                      caption = buf;
                      SendMessageA(hKind, WM_SYSCOMMAND, SC_CLOSE, 0);
                  }});
        EXPECT_EQ(0, lpPage->Insert(0));
        EXPECT_NE(hKind, hChooser);
        EXPECT_FALSE(caption.empty());
        EXPECT_NE(caption, "コマンド");
        EXPECT_EQ(nCmds, lpPage->Cmds().Size());
    }
    EXPECT_EQ(0u, boxes.Count()) << boxes.Last().text;

    PostMessageA(Holder()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed());
}
