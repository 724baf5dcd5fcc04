// The command selection dialog and the direction change and jump dialogs, opened from a test page
// that holds the first flow's commands in a command list 1095, in a character data window of a
// main window on a sample copy. A chain of timer steps answers the nested modal dialogs from inside
// their own loops.
#include "editor/flow/DlgCmdSelect.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "editor/app/EditorGlobals.h"
#include "editor/app/PaletteDlg.h"
#include "editor/app/PaletteList.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/DataWndPage.h"
#include "editor/flow/CmdLineText.h"
#include "project/CmdTables.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {

constexpr int kFlowPageRes = 9811;

// The page: the commands of the copy's first flow, shown in 1095 line by line.
class cFlowTestPage : public cDataWndPage<cEdChara>
{
public:
    cFlowTestPage(cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
        : cDataWndPage<cEdChara>(kFlowPageRes, lpHolder, nPage, lpManager)
    {
    }
    cVector<cEdCmd>& Cmds() { return m_Copy.m_vFlow.Edit().At(0).m_vCmd.Edit(); }
    HWND List() const { return GetDlgItem(m_hWnd, IDC_CMD_LIST); }

    void RefreshLists() override
    {
        cDataWndPage<cEdChara>::RefreshLists();
        HWND h = List();
        if (!h)
            return;
        SendMessageA(h, LB_RESETCONTENT, 0, 0);
        for (const cEdCmd& cmd : m_Copy.m_vFlow.At(0).m_vCmd) {
            std::string line;
            FormatCmdLine(line, cmd);
            SendMessageA(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
    }
    // What the flow page does: a default command inserted, edited through the selection dialog and
    // kept only on OK.
    int Insert(int nPos)
    {
        Cmds().InsertAt(nPos, cEdCmd());
        m_hList = List();
        const int nResult = RunCmdSelectDlg(this, &m_hList, &Cmds().At(nPos), 1, GetManager());
        if (nResult != 1)
            Cmds().erase(Cmds().begin() + nPos);
        RefreshLists();
        return nResult;
    }
    int Edit(int nPos)
    {
        m_hList = List();
        const int nResult = RunCmdSelectDlg(this, &m_hList, &Cmds().At(nPos), 0, GetManager());
        RefreshLists();
        return nResult;
    }

private:
    HWND m_hList = nullptr;
};

class cFlowTestWnd : public cDataWndOf<cEdChara>
{
public:
    cFlowTestWnd(cWnd* lpParent, cDlgManager* lpManager) : cDataWndOf<cEdChara>(kLayerChara, lpParent, lpManager) {}
    cFlowTestPage* FlowPage() const { return static_cast<cFlowTestPage*>(Page(0)); }

protected:
    bool MakePages() override { return Adopt(new (std::nothrow) cFlowTestPage(this, 0, GetManager())); }
};

cDataWnd* MakeFlowTestWnd(cWnd* lpParent, cDlgManager* lpManager)
{
    return new (std::nothrow) cFlowTestWnd(lpParent, lpManager);
}

// Steps run one per timer tick on the test's thread, in order; the next tick is armed before a
// step runs, so a step that opens a nested modal dialog (a click sent to a button) is followed by
// the next step inside that dialog's loop.
std::deque<std::function<void()>>& Steps()
{
    static std::deque<std::function<void()>> steps;
    return steps;
}
void CALLBACK RunStep(HWND, UINT, UINT_PTR nId, DWORD)
{
    KillTimer(nullptr, nId);
    if (Steps().empty())
        return;
    std::function<void()> step = std::move(Steps().front());
    Steps().pop_front();
    if (!Steps().empty())
        SetTimer(nullptr, 0, 20, &RunStep);
    step();
}
void RunSteps(std::vector<std::function<void()>> steps)
{
    Steps().assign(steps.begin(), steps.end());
    SetTimer(nullptr, 0, 20, &RunStep);
}

HWND Dialog(const char* lpCaption)
{
    return FindWindowA("#32770", lpCaption);
}

std::string Text(HWND hDlg, int nId)
{
    char buf[256] = "";
    GetDlgItemTextA(hDlg, nId, buf, sizeof buf);
    return buf;
}

bool Enabled(HWND hDlg, int nId)
{
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0;
}

std::string Line(HWND hList, int i)
{
    const std::vector<std::string> lines = ListLines(hList);
    return i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : std::string("(no line)");
}

class CmdDialog : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        SetDataWndFactory(kLayerChara, &MakeFlowTestWnd);
        EditConfig.m_anDataPage[kLayerChara] = 0;
    }
    void TearDown() override
    {
        Steps().clear();
        g_BgmPlayer.Stop();
        g_MciSound.Stop(0);
        MainWindow::TearDown();
        SetDataWndFactory(kLayerChara, nullptr);
    }
    // A stage whose palette character 1 has one flow, with the test window open on it (mode 1).
    cFlowTestPage* OpenFlowPage(const std::function<void()>& fill = nullptr)
    {
        if (!OpenStage(20, 15, [] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); }))
            return nullptr;
        g_Stage.m_vPalChara.resize(2);
        g_Stage.m_vPalChara.At(1).m_strName = "walker";
        g_Stage.m_vPalChara.At(1).m_byInheritSrc = kInheritNone;
        g_Stage.m_vPalChara.At(1).m_vFlow.resize(1);
        if (fill)
            fill();
        cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
        cFlowTestWnd* lpWnd = Holder();
        return lpWnd ? lpWnd->FlowPage() : nullptr;
    }
    static cPropSheet*& Slot() { return cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->DataWndSlot(kLayerChara); }
    static cFlowTestWnd* Holder() { return static_cast<cFlowTestWnd*>(Slot()); }
    static bool Closed()
    {
        return Pump(
            [] {
                if (g_MainWnd && g_MainWnd->GetHwnd())
                    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return Slot() == nullptr;
            },
            3000);
    }
    // Music of the sample playing through the editor's player.
    static bool StartMusic()
    {
        g_BgmPlayer.SetBgm(0, "bgm\\Stage.ogg", 100);
        return g_BgmPlayer.Play(0, 0, 1, 0, 1) == 1 && g_BgmPlayer.Ogg().CurrentVoice() >= 0;
    }
    static bool MusicPlaying() { return g_BgmPlayer.Ogg().CurrentVoice() >= 0; }
};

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
