// The stage settings sheet of command 40013 through its real pages: the resize; the background
// layers with dialog 136, the enables, the BGM preview and Cancel; the advanced pages; a saved
// round trip on the sample project.
#include "editor/app/settings/StageSettingSheet.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <prsht.h>

#include <functional>
#include <string>

#include "common/SysInfo.h"
#include "common/UiSeam.h"
#include "editor/app/settings/StageAdvancedPage.h"
#include "editor/app/settings/StageBackDlg.h"
#include "editor/app/settings/StageBasicPage.h"
#include "project/EditConfig.h"
#include "project/StageLoad.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {
// Available memory in bytes as the sheet sees it once Avail is installed. Tests change it between
// two Apply calls to allow or refuse growth.
std::uint64_t s_nAvail = 0;
std::uint64_t Avail()
{
    return s_nAvail;
}

// Counts beeps through the hook; set it to zero before the action under test.
int s_nBeeps = 0;
BOOL CountBeep(UINT)
{
    ++s_nBeeps;
    return TRUE;
}

// Clicks the box, so it toggles rather than sets: a second call restores the first state. BM_CLICK
// also notifies the page, which is what makes it update the dependent controls.
void Check(HWND hDlg, int nId)
{
    SendDlgItemMessageA(hDlg, nId, BM_CLICK, 0, 0);
}

bool Enabled(HWND hDlg, int nId)
{
    // An id without a control also reads as disabled, because GetDlgItem then gives a null handle.
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != FALSE;
}

std::string Text(HWND hDlg, int nId)
{
    char text[256] = "";
    GetDlgItemTextA(hDlg, nId, text, sizeof text);
    return text;
}

int BlockAt(int x, int y)
{
    // The index is worked out from the stage's current shape, so the same x and y stay valid after
    // a resize.
    return g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).m_sGraphicNo;
}

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The size test comes first because the unsigned subtraction would wrap around for a string
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Drives the modeless sheet through the main window. Each test opens it with OpenSheet, edits
// controls by id, then uses Apply or Close; the pumping in these helpers lets posted messages take
// effect before anything is checked.
class StageSettingsWindow : public MainWindow
{
protected:
    void TearDown() override
    {
        // Both hooks are global, so they are taken out here even when a test stopped at a failed
        // ASSERT; otherwise the next test would inherit them.
        SetAvailPhysMemSource(nullptr);
        SetMessageBeepHook(nullptr);
        MainWindow::TearDown();
    }
    // Opens the sheet with command 40013; the basic page's window.
    HWND OpenSheet()
    {
        Command(IDM_STAGE_SETTINGS);
        // Waits up to three seconds for the page's window. The result is null if it never appears,
        // so callers assert on it before use.
        Pump([] { return cStageBasicPage::s_lpInstance && cStageBasicPage::s_lpInstance->GetHwnd(); }, 3000);
        return cStageBasicPage::s_lpInstance ? cStageBasicPage::s_lpInstance->GetHwnd() : nullptr;
    }
    static HWND Sheet()
    {
        cPropSheet* lpSheet = g_MainWnd ? g_MainWnd->StageSettingsSlot() : nullptr;
        return lpSheet ? lpSheet->GetHwnd() : nullptr;
    }
    static void Apply()
    {
        // PropSheet_PressButton only posts its message. Without the pumping after it, the checks
        // would run before the page had stored anything.
        PropSheet_PressButton(Sheet(), PSBTN_APPLYNOW);
        PumpFor(100);
    }
    // OK or Cancel: the sheet goes with the main loop's next message.
    static void Close(int nButton)
    {
        PropSheet_PressButton(Sheet(), nButton);
        // WM_NULL does nothing itself; it gives the main loop one more message to handle, after
        // which the slot can become empty.
        PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
        Pump([] { return g_MainWnd->StageSettingsSlot() == nullptr; }, 3000);
    }
    static HWND ShowPage(int nPage)
    {
        // A property page's window is created when the page is first selected, so the instance is
        // looked up only after the switch. Page 1 is the first advanced page; any other number
        // returns the second.
        PropSheet_SetCurSel(Sheet(), nullptr, nPage);
        PumpFor(50);
        cDlg* lpPage = nPage == 1 ? static_cast<cDlg*>(cStageAdvancedPage::s_lpInstance)
                                  : static_cast<cDlg*>(cStageAdvancedPage2::s_lpInstance);
        return lpPage ? lpPage->GetHwnd() : nullptr;
    }
};
} // namespace

TEST_F(StageSettingsWindow, ResizeKeepsWithinMemoryAndAtLeastTheScreen)
{
    cBoxRecorder boxes;
    // The two marks sit on either side of the cut. Going from 30 x 20 to 20 x 15 at the left and
    // top removes 10 columns and 5 rows, so block 7 moves from (10,5) to (0,0) while block 8 in
    // column 9 is lost.
    OpenStage(30, 20, [] {
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(10, 5)).m_sGraphicNo = 7;
        g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(9, 5)).m_sGraphicNo = 8;
    });
    // Puts something in the history, so that the later check for an empty one proves the resize
    // cleared it.
    TakeUndoStep(29, 19, 3, false);
    ASSERT_FALSE(MenuState(IDM_UNDO) & MF_GRAYED);
    // Index 0 is the horizontal direction and index 1 the vertical one. The value 1 changes the
    // left or top side; 0, chosen further down for the height, changes the bottom.
    EditConfig.m_anResizeDir[0] = 1;
    EditConfig.m_anResizeDir[1] = 1;
    // Shrinking in both directions needs no memory.
    s_nAvail = 0;
    SetAvailPhysMemSource(&Avail);
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    EXPECT_EQ(Text(hPage, IDC_SB_RESIZE_X), "左方向へ拡張（または左を削除）");
    SetDlgItemTextA(hPage, IDC_SB_WIDTH, "20");
    SetDlgItemTextA(hPage, IDC_SB_HEIGHT, "15");
    Apply();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_Stage.m_nWidth, 20);
    EXPECT_EQ(g_Stage.m_nHeight, 15);
    // The leftmost 10 columns and the top 5 rows are gone.
    EXPECT_EQ(BlockAt(0, 0), 7);
    // The whole grid is searched, since a wrong shift could leave block 8 in any cell.
    int nEights = 0;
    for (const cEdBlock& b : g_Stage.m_vBlockGrid)
        nEights += b.m_sGraphicNo == 8;
    EXPECT_EQ(nEights, 0);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    // The resize emptied the history while the sheet stays open: 元に戻す is grayed at once.
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
    EXPECT_TRUE(MenuState(IDM_UNDO) & MF_GRAYED);

    // A width of 10 is applied as 20, the height grows at the bottom.
    Choose(hPage, IDC_SB_RESIZE_Y, 0);
    // Plenty of memory, because going from 15 to 16 rows counts as growth and would be refused
    // with the earlier 0.
    s_nAvail = 1ull << 40;
    SetDlgItemTextA(hPage, IDC_SB_WIDTH, "10");
    SetDlgItemTextA(hPage, IDC_SB_HEIGHT, "16");
    Apply();
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(g_Stage.m_nWidth, 20);
    EXPECT_EQ(g_Stage.m_nHeight, 16);
    // Block 7 stays in the corner only if the new row was added below it.
    EXPECT_EQ(BlockAt(0, 0), 7);
    EXPECT_EQ(EditConfig.m_anResizeDir[1], 0);

    // Growing with less than two snapshots available: the box, the old size, the rest stored.
    s_nAvail = 1;
    // Width 40 against the current 20 needs memory, and one byte is not enough. Gravity is changed
    // in the same Apply to show that a refused resize does not hold back the other settings.
    SetDlgItemTextA(hPage, IDC_SB_WIDTH, "40");
    SetDlgItemTextA(hPage, IDC_SB_GRAVITY, "0.7");
    Apply();
    // An ASSERT, because the next line reads the last recorded box.
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "メモリ不足により、サイズの変更に失敗しました！");
    EXPECT_EQ(g_Stage.m_nWidth, 20);
    EXPECT_EQ(g_Stage.m_nHeight, 16);
    EXPECT_DOUBLE_EQ(g_Stage.m_dGravity, 0.7);
    // The texts follow the edits: a limit below the need leaves no step.
    EXPECT_EQ(Text(hPage, IDC_SB_STEPS), "※元に戻せる回数 3 → 0");
    Close(PSBTN_CANCEL);
}

TEST_F(StageSettingsWindow, LayersEnablesAndBgmOnTheBasicPageAndCancelKeepsTheStage)
{
    OpenStage(20, 15, [] { g_Stage.m_vBackLayer.At(0).m_nColor = 20; });
    // BGM 1 names a file that is expected not to load, so that the preview button has a failure to
    // report.
    g_Database.m_Bgms.resize(2);
    g_Database.m_Bgms.At(1).m_Name = "Lost";
    g_Database.m_Bgms.At(1).m_Path = "bgm\\Lost.ogg";
    // Taken before the sheet opens, to compare with after Cancel.
    const double dGravity = g_Stage.m_dGravity;
    TakeUndoStep(0, 0, 1, true);
    ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    // Looking at the settings keeps the history.
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    HWND hList = GetDlgItem(hPage, IDC_SB_BACK_LIST);
    std::vector<std::string> lines = ListLines(hList);
    ASSERT_EQ(lines.size(), 2u);
    // Only the end is compared, as the line may have other text in front of the layer's own.
    EXPECT_TRUE(EndsWith(lines[0], "○ 色番号20")) << lines[0];

    // Registered before the click, since the modal dialog keeps ClickButton from returning until
    // it closes. The callback therefore has to end the dialog itself.
    WhenDialogOpens([] {
        ASSERT_NE(cStageBackDlg::s_lpInstance, nullptr);
        HWND hDlg = cStageBackDlg::s_lpInstance->GetHwnd();
        EXPECT_TRUE(Enabled(hDlg, IDC_BK_COLOR));
        EXPECT_FALSE(Enabled(hDlg, IDC_BK_PICTURE));
        EXPECT_FALSE(Enabled(hDlg, IDC_BK_RATE_X));
        EXPECT_FALSE(Enabled(hDlg, IDC_BK_AUTO_X_ON));
        // Turns the colour fill off, which swaps the colour edit for the picture controls. The
        // automatic speed edit stays disabled because it also depends on its own check box.
        Check(hDlg, IDC_BK_COLOR_ON);
        EXPECT_FALSE(Enabled(hDlg, IDC_BK_COLOR));
        EXPECT_TRUE(Enabled(hDlg, IDC_BK_PICTURE));
        EXPECT_FALSE(Enabled(hDlg, IDC_BK_AUTO_X));
        Check(hDlg, IDC_BK_AUTO_X_ON);
        EXPECT_TRUE(Enabled(hDlg, IDC_BK_AUTO_X));
        SetDlgItemTextA(hDlg, IDC_BK_AUTO_X, "2.5");
        // Switching the check off again after typing shows that the speed is kept: 2.5 is stored
        // although m_bAutoX ends as 0.
        Check(hDlg, IDC_BK_AUTO_X_ON);
        EXPECT_FALSE(Enabled(hDlg, IDC_BK_AUTO_X));
        SetDlgItemTextA(hDlg, IDC_BK_PICTURE, "bmp\\back\\Sky.bmp");
        SendMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    });
    ClickButton(hPage, IDC_SB_BACK_EDIT);
    // OK in the dialog changes only the list's working copy; the stage's own layer still has its
    // colour fill until the sheet is applied.
    cCtrlList<cStageBackLayer>& list = cStageBasicPage::s_lpInstance->BackList();
    ASSERT_EQ(list.GetWork()->Size(), 1);
    const cStageBackLayer& edited = list.GetWork()->At(0);
    EXPECT_EQ(edited.m_bColorFill, 0);
    EXPECT_EQ(edited.m_bAutoX, 0);
    EXPECT_DOUBLE_EQ(edited.m_dAutoSpeedX, 2.5);
    EXPECT_TRUE(EndsWith(ListLines(hList)[0], "○ bmp\\back\\Sky.bmp"));
    EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_bColorFill, 1);

    // An insert cancelled in dialog 136 leaves the list.
    lines = ListLines(hList);
    WhenDialogOpens([] { SendMessageA(cStageBackDlg::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_CANCEL, 0); });
    ClickButton(hPage, IDC_SB_BACK_INSERT);
    EXPECT_EQ(ListLines(hList), lines);

    // At eight layers a further insert beeps and opens nothing.
    list.GetWork()->resize(8);
    // The working copy was resized directly, so the list control has to be brought into line
    // before the insert button is used.
    list.Refill();
    list.Refresh();
    s_nBeeps = 0;
    SetMessageBeepHook(&CountBeep);
    ClickButton(hPage, IDC_SB_BACK_INSERT);
    EXPECT_EQ(s_nBeeps, 1);
    EXPECT_EQ(list.GetWork()->Size(), 8);
    EXPECT_EQ(cStageBackDlg::s_lpInstance, nullptr);

    // The five controls have consecutive ids from IDC_SB_RANK and are switched together by the
    // no-wait check.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Enabled(hPage, IDC_SB_RANK + i));
    Check(hPage, IDC_SB_NO_WAIT);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Enabled(hPage, IDC_SB_RANK + i));
    Check(hPage, IDC_SB_NO_WAIT);
    EXPECT_TRUE(Enabled(hPage, IDC_SB_RANK + 4));
    // The time-limit edits follow their check.
    Check(hPage, IDC_SB_TIME_ON);
    // Compared with the state of the check box, so the test holds whichever way the click left it.
    EXPECT_EQ(Enabled(hPage, IDC_SB_TIME), IsDlgButtonChecked(hPage, IDC_SB_TIME_ON) == BST_CHECKED);

    char line[64] = "";
    // CB_GETLBTEXT takes no buffer size, so the buffer must be large enough for the whole line.
    SendDlgItemMessageA(hPage, IDC_SB_BGM, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(line));
    EXPECT_STREQ(line, "001 Lost");
    cBoxRecorder boxes;
    // Entry 0 stands for no BGM, so playing it must stay silent; entry 1 then tries its file and
    // reports the failure in exactly one box.
    Choose(hPage, IDC_SB_BGM, 0);
    ClickButton(hPage, IDC_SB_PLAY);
    EXPECT_EQ(boxes.Count(), 0u);
    Choose(hPage, IDC_SB_BGM, 1);
    ClickButton(hPage, IDC_SB_PLAY);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "読み込み失敗！");

    SetDlgItemTextA(hPage, IDC_SB_GRAVITY, "0.9");
    // Layers, BGM and gravity all have pending edits here, so the checks below cover each of them.
    Close(PSBTN_CANCEL);
    EXPECT_EQ(g_Stage.m_vBackLayer.Size(), 1);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_bColorFill, 1);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_nColor, 20);
    EXPECT_DOUBLE_EQ(g_Stage.m_dGravity, dGravity);
    EXPECT_EQ(g_Stage.m_nBgm, 0);
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    // Cancel leaves the history as it was.
    EXPECT_EQ(g_StageDoc.m_Undo.GetSteps(), 3);
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
}

TEST_F(StageSettingsWindow, AdvancedPagesStoreWhatTheirControlsCanShow)
{
    // The precision combo has no entry for 7, hence CB_ERR below. Apply must leave such a value
    // alone instead of storing the missing selection.
    OpenStage(20, 15, [] { g_Stage.m_nShotPrecision = 7; });
    ASSERT_NE(OpenSheet(), nullptr);
    HWND hAdv = ShowPage(1);
    ASSERT_NE(hAdv, nullptr);
    EXPECT_EQ(Text(hAdv, IDC_SA_HIT_LEVEL), "レベル10 (速度制限=600)");
    EXPECT_EQ(SendDlgItemMessageA(hAdv, IDC_SA_PRECISION, CB_GETCURSEL, 0, 0), CB_ERR);
    // The combo position is stored plus one: position 0 becomes hit level 1.
    Choose(hAdv, IDC_SA_HIT_LEVEL, 0);
    // "敵のショット", left side: switched on by default, distance 10.
    const int nLeftOfEnemyShots = 4 * cStage::kVanishEnemyShot;
    EXPECT_TRUE(Enabled(hAdv, IDC_SA_VANISH + nLeftOfEnemyShots));
    Check(hAdv, IDC_SA_VANISH_ON + nLeftOfEnemyShots);
    EXPECT_FALSE(Enabled(hAdv, IDC_SA_VANISH + nLeftOfEnemyShots));
    // Switching a side off only disables its edit; the distance stays, and Apply stores 10 along
    // with the off state.
    EXPECT_EQ(Text(hAdv, IDC_SA_VANISH + nLeftOfEnemyShots), "10");

    HWND hAdv2 = ShowPage(2);
    ASSERT_NE(hAdv2, nullptr);
    EXPECT_EQ(Text(hAdv2, IDC_SA2_HERO_WALK_BLOCK_LABEL), "歩行時：対ブロック (16,24,下)");
    EXPECT_EQ(Text(hAdv2, IDC_SA2_HERO_SHOT_LABEL), "対ショット (12,8)");
    // Position 0 disables the colour; position 2 enables it and is stored as 2.
    Choose(hAdv2, IDC_SA2_SHOW_BLOCK, 0);
    EXPECT_FALSE(Enabled(hAdv2, IDC_SA2_COLOR_BLOCK));
    Choose(hAdv2, IDC_SA2_SHOW_BLOCK, 2);
    EXPECT_TRUE(Enabled(hAdv2, IDC_SA2_COLOR_BLOCK));
    // The same 40 goes into two edits with different upper limits: Apply stores 32 for the block
    // range and 16 for the shot range.
    SetDlgItemTextA(hAdv2, IDC_SA2_HERO_WALK_BLOCK_W, "40");
    SetDlgItemTextA(hAdv2, IDC_SA2_HSHOT_CHARA_W, "40");
    Apply();
    EXPECT_EQ(g_Stage.m_nHitLevel, 1);
    EXPECT_EQ(g_Stage.m_nShotPrecision, 7);
    EXPECT_EQ(g_Stage.m_Vanish[cStage::kVanishEnemyShot].m_bOn[0], 0);
    EXPECT_EQ(g_Stage.m_Vanish[cStage::kVanishEnemyShot].m_nDist[0], 10);
    EXPECT_EQ(g_Stage.m_nHeroBoxShow[0], 2);
    EXPECT_EQ(g_Stage.m_nHeroBlockBox[0], 32);
    EXPECT_EQ(g_Stage.m_nHeroShotCharaBox[0], 16);
    Close(PSBTN_OK);
    EXPECT_EQ(g_MainWnd->StageSettingsSlot(), nullptr);
}

TEST_F(StageSettingsWindow, SettingsReachTheSavedSampleStage)
{
    const char kPath[] = "data\\stgk\\Default.stgk_890";
    g_Stage.ResetToDefault();
    ASSERT_TRUE(g_Stage.LoadFromPath(kPath));
    // The undo count must be in place before SetupStageUndo. These lines do by hand what opening a
    // stage needs, because this stage comes from a file.
    g_Stage.m_nUndoCount = 3;
    g_StageDoc.g_StageOpen = 1;
    g_StageDoc.m_strPath = kPath;
    SetupStageUndo();
    SendMessageA(g_FrameWnd.GetHwnd(), WM_USER, 1, 0);
    ASSERT_NE(g_MainWnd, nullptr);

    HWND hPage = OpenSheet();
    ASSERT_NE(hPage, nullptr);
    SetDlgItemTextA(hPage, IDC_SB_GRAVITY, "0.6");
    // Check toggles, so it is called only when the box is off; the sample's own state then does
    // not matter. The colour fill and vanish boxes below are handled the same way.
    if (IsDlgButtonChecked(hPage, IDC_SB_TIME_ON) != BST_CHECKED)
        Check(hPage, IDC_SB_TIME_ON);
    SetDlgItemTextA(hPage, IDC_SB_TIME, "123");
    WhenDialogOpens([] {
        HWND hDlg = cStageBackDlg::s_lpInstance->GetHwnd();
        if (IsDlgButtonChecked(hDlg, IDC_BK_COLOR_ON) != BST_CHECKED)
            Check(hDlg, IDC_BK_COLOR_ON);
        SetDlgItemTextA(hDlg, IDC_BK_COLOR, "30");
        SendMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    });
    ClickButton(hPage, IDC_SB_BACK_EDIT);
    HWND hAdv = ShowPage(1);
    ASSERT_NE(hAdv, nullptr);
    if (IsDlgButtonChecked(hAdv, IDC_SA_VANISH_ON) != BST_CHECKED)
        Check(hAdv, IDC_SA_VANISH_ON);
    // Without an offset this is the left side of kVanishEnemy, read back below as m_nDist[0].
    SetDlgItemTextA(hAdv, IDC_SA_VANISH, "7");
    // OK has to store the edits of the basic page and of the advanced page together.
    Close(PSBTN_OK);
    ASSERT_EQ(g_MainWnd->StageSettingsSlot(), nullptr);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    cBoxRecorder boxes;
    Command(IDM_SAVE_ALL_KEY);
    EXPECT_EQ(boxes.Count(), 0u);
    // Clears the stage in memory, so that the values checked below can only come from the saved
    // file.
    g_Stage.ResetToDefault();
    ASSERT_TRUE(LoadStageThreaded(kPath, true));
    EXPECT_DOUBLE_EQ(g_Stage.m_dGravity, 0.6);
    EXPECT_EQ(g_Stage.m_bTimeLimit, 1);
    EXPECT_EQ(g_Stage.m_nTimeLimit, 123);
    EXPECT_EQ(g_Stage.m_Vanish[cStage::kVanishEnemy].m_bOn[0], 1);
    EXPECT_EQ(g_Stage.m_Vanish[cStage::kVanishEnemy].m_nDist[0], 7);
    // An ASSERT, because At(0) needs at least one layer.
    ASSERT_GE(g_Stage.m_vBackLayer.Size(), 1);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_bColorFill, 1);
    EXPECT_EQ(g_Stage.m_vBackLayer.At(0).m_nColor, 30);
}
