// The shot, sword and summon command dialogs run for real on a stage of a sample copy open in the
// editor's main window: each is run modally on a command, and a chain of timer steps, run inside
// the dialog's own loop, reads and changes its controls as a person would (typed keys go through
// SendInput).
#include "editor/flow/DlgCmdShot.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/app/DlgGraphicPick.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ProjectLoad.h"
#include "editor/flow/DlgCmdSummon.h"
#include "editor/flow/DlgCmdSword.h"
#include "project/Database.h"
#include "project/Globals.h"
#include "tests/editor/app/ui/ModalWatcher.h"

namespace {

// Steps run one per timer tick on the test's thread, inside the modal loop of the dialog under
// test. A step returning false runs again at the next tick (up to 100 times: a wait for what the
// step checks, such as typed keys arriving); the chain then goes on.
struct cStep
{
    std::function<bool()> fn;
    int nTries = 0;
};
std::deque<cStep>& Steps()
{
    static std::deque<cStep> steps;
    return steps;
}
void CALLBACK RunStep(HWND, UINT, UINT_PTR nId, DWORD)
{
    KillTimer(nullptr, nId);
    if (Steps().empty())
        return;
    cStep& step = Steps().front();
    const bool bDone = step.fn() || ++step.nTries >= 100;
    if (bDone)
        Steps().pop_front();
    if (!Steps().empty())
        SetTimer(nullptr, 0, 20, &RunStep);
}
void RunSteps(const std::vector<std::function<bool()>>& steps)
{
    Steps().clear();
    for (const auto& fn : steps)
        Steps().push_back({fn, 0});
    SetTimer(nullptr, 0, 20, &RunStep);
}
// A step that always finishes.
std::function<bool()> Do(const std::function<void()>& fn)
{
    return [fn] {
        fn();
        return true;
    };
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

bool IsChecked(HWND hDlg, int nId)
{
    return IsDlgButtonChecked(hDlg, nId) == BST_CHECKED;
}

int Sel(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0));
}

int Count(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCOUNT, 0, 0));
}

// A click on a check box: it toggles and notifies as a mouse click would.
void Click(HWND hDlg, int nId)
{
    SendDlgItemMessageA(hDlg, nId, BM_CLICK, 0, 0);
}

// Replaces an edit's text with typed keys: the edit focused, its text selected, the digits sent.
void TypeInto(HWND hDlg, int nId, const std::string& digits)
{
    SetForegroundWindow(hDlg);
    const HWND hEdit = GetDlgItem(hDlg, nId);
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    if (digits.empty()) {
        Key(VK_DELETE, false);
        Key(VK_DELETE, true);
    }
    for (char c : digits) {
        Key(static_cast<WORD>(c), false);
        Key(static_cast<WORD>(c), true);
    }
}

// A kind dialog run modally on a command, centred on the main window as on a command list.
template <class D>
int RunKindDlg(int nResId, cEdCmd& cmd, int bNew)
{
    const cCmdRef ref = {&cmd, bNew};
    HWND hOwner = g_MainWnd->GetHwnd();
    D dlg(nResId, nullptr, 1, &ref, &g_DlgManager, &hOwner, 1);
    const INT_PTR nResult = dlg.DoModal(0);
    Steps().clear();
    return static_cast<int>(nResult);
}

cEdCmd Cmd(int nKind)
{
    cEdCmd cmd;
    cmd.m_byKind = static_cast<int8_t>(nKind);
    cmd.m_sTime = 1;
    return cmd;
}

// The preview's pixels read back from its bitmap, and the 16 x 16 cell of the loaded shot sheet.
std::vector<COLORREF> PreviewPixels()
{
    std::vector<COLORREF> px;
    if (!cDlgCmdShot::s_lpInstance)
        return px;
    cBitmap& bmp = cDlgCmdShot::s_lpInstance->Preview().GetBitmap();
    GdiFlush();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px.push_back(GetPixel(bmp.DC(), x, y) & 0xFFFFFF);
    return px;
}
std::vector<COLORREF> SheetCell(int sx, int sy)
{
    std::vector<COLORREF> px;
    const cBitmap& sheet = g_EditorBitmaps[kEdBmpShot];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px.push_back(GetPixel(sheet.DC(), sx + x, sy + y) & 0xFFFFFF);
    return px;
}
std::vector<COLORREF> Colour0()
{
    const RGBQUAD& q = g_SharedPalette[0];
    return std::vector<COLORREF>(256, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
}

class ShotDialogs : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_NE(nullptr, OpenStage(20, 15));
        m_Database = g_Database;
        m_Common = g_CommonPalette;
    }
    void TearDown() override
    {
        Steps().clear();
        g_Database = m_Database;
        g_CommonPalette = m_Common;
        g_MciSound.Stop(0);
        MainWindow::TearDown();
    }
    // Three entries in the animation, sound and effect tables; palettes of known sizes.
    static void Tables()
    {
        g_Database.m_Animes.resize(3);
        g_Database.m_Sounds.resize(3);
        g_Database.m_Sounds.At(1).m_Path = "wave\\Coin.wav";
        g_Database.m_Effects.resize(3);
        g_CommonPalette.m_vBlock.resize(7);
        g_CommonPalette.m_vChara.resize(4);
        g_CommonPalette.m_vItem.resize(5);
        g_Stage.m_vPalBlock.resize(3);
        g_Stage.m_vPalChara.resize(2);
        g_Stage.m_vPalItem.resize(2);
    }

    cDatabase m_Database;
    cCommonPalette m_Common;
};

TEST_F(ShotDialogs, ANewShotFollowsFormationMoveTypeAndTypedGraphicAndStoresOnOk)
{
    Tables();
    // A pattern of our own in the cell of graphic 31 (x 32, y 16) of the loaded sheet.
    cBitmap& sheet = g_EditorBitmaps[kEdBmpShot];
    ASSERT_NE(nullptr, sheet.DC());
    ASSERT_GE(sheet.Width(), 48);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            SetPixel(sheet.DC(), 32 + x, 16 + y, RGB(8 * x, 8 * y, 200));
    const std::vector<COLORREF> cell31 = SheetCell(32, 16);
    ASSERT_NE(Colour0(), cell31);

    cEdCmd cmd = Cmd(11);
    std::vector<std::string> fresh, thunder, wave, explosion, seen;
    std::vector<int> flags;
    std::vector<COLORREF> px31, pxEmpty, px121;
    std::string shown121, picked;
    HWND h = nullptr;
    RunSteps({
        Do([&] {
            h = Dialog("ショット");
            ASSERT_NE(nullptr, h);
            fresh = {Text(h, IDC_SHOT_GRAPHIC), Text(h, IDC_CMD_TIME), Text(h, IDC_SHOT_SPEED), Text(h, IDC_SHOT_POWER),
                     Text(h, IDC_SHOT_Z), std::to_string(Sel(h, IDC_CMD_ANIME)), std::to_string(Sel(h, IDC_CMD_SOUND)),
                     std::to_string(Sel(h, IDC_SHOT_EFFECT)),
                     Text(h, IDC_SHOT_SCALE), Text(h, IDC_SHOT_FORMATION), Text(h, IDC_SHOT_FORM_LABEL1)};
            flags = {IsChecked(h, IDC_SHOT_PIERCE_BLOCK), IsChecked(h, IDC_SHOT_MIRROR_ANGLE),
                     IsChecked(h, IDC_SHOT_FLIP_X), IsChecked(h, IDC_SHOT_SAME_FACTION), Enabled(h, IDC_SHOT_FACTION),
                     Enabled(h, IDC_SHOT_FORM_PARAM2)};
            // "直進A" to "落雷".
            Choose(h, IDC_SHOT_FORMATION, 3);
            thunder = {Text(h, IDC_SHOT_FORM_PARAM1), Text(h, IDC_SHOT_FORM_PARAM2), Text(h, IDC_SHOT_FORM_PARAM3),
                       Text(h, IDC_SHOT_FORM_LABEL1), Text(h, IDC_SHOT_FORM_LABEL2), Text(h, IDC_SHOT_FORM_LABEL3)};
            flags.insert(flags.end(), {Enabled(h, IDC_SHOT_FORM_PARAM1), Enabled(h, IDC_SHOT_FORM_PARAM2),
                                       Enabled(h, IDC_SHOT_FORM_PARAM3), IsChecked(h, IDC_SHOT_AIM_AT_TARGET),
                                       Enabled(h, IDC_SHOT_AIM_AT_TARGET), Enabled(h, IDC_SHOT_AIM),
                                       Enabled(h, IDC_SHOT_OFFSET_BY_ANGLE)});
            // "爆発" disables every formation control, then "落雷" shows its defaults again.
            Choose(h, IDC_SHOT_FORMATION, 4);
            explosion = {std::to_string(Enabled(h, IDC_SHOT_FORM_PARAM1) + Enabled(h, IDC_SHOT_FORM_PARAM2) +
                                        Enabled(h, IDC_SHOT_FORM_PARAM3) + Enabled(h, IDC_SHOT_AIM_AT_TARGET) +
                                        IsChecked(h, IDC_SHOT_AIM_AT_TARGET) + Enabled(h, IDC_SHOT_AIM_TARGET) +
                                        Enabled(h, IDC_SHOT_AIM) + Enabled(h, IDC_SHOT_OFFSET_BY_ANGLE))};
            Choose(h, IDC_SHOT_FORMATION, 3);
            SetDlgItemTextA(h, IDC_SHOT_FORM_PARAM2, "3");
            // "ウェーブ": its labels, and its ranges shown by values typed past them.
            Choose(h, IDC_SHOT_MOVE_TYPE, 8);
            for (int nId : {IDC_SHOT_MOVE_PARAM1, IDC_SHOT_MOVE_PARAM2, IDC_SHOT_MOVE_PARAM3}) {
                SetDlgItemTextA(h, nId, "500");
                SetDlgItemTextA(h, nId, "-5");
                const std::string low = Text(h, nId);
                SetDlgItemTextA(h, nId, "500");
                wave.push_back(low + ".." + Text(h, nId));
            }
            wave.insert(wave.end(), {Text(h, IDC_SHOT_MOVE_LABEL1), Text(h, IDC_SHOT_MOVE_LABEL2),
                                     Text(h, IDC_SHOT_MOVE_LABEL3)});
            flags.push_back(Enabled(h, IDC_SHOT_MOVE_TARGET));
            // Item palette "なし" disables the item list; "コモンパレット" fills it from entry 1.
            Choose(h, IDC_SHOT_ITEM_PALETTE, 0);
            flags.push_back(Enabled(h, IDC_SHOT_ITEM));
            Choose(h, IDC_SHOT_ITEM_PALETTE, 1);
            flags.push_back(Enabled(h, IDC_SHOT_ITEM));
            flags.push_back(Count(h, IDC_SHOT_ITEM));
            Choose(h, IDC_SHOT_ITEM, 2);
            // "一覧": the picker opens on the shot sheet from the dialog's own loop.
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_SHOT_GRAPHIC_LIST, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_SHOT_GRAPHIC_LIST)));
        }),
        [&] {
            // Column 1, row 2 of the picker: cell 17, once the pointer's move has arrived.
            const HWND hPicker = Dialog("グラフィック");
            if (!hPicker || !IsWindowVisible(hPicker) || !cDlgGraphicPick::s_lpLive)
                return false;
            POINT pt = {40, 70};
            ClientToScreen(hPicker, &pt);
            SetCursorPos(pt.x, pt.y);
            SendMessageA(hPicker, WM_NULL, 0, 0);
            if (cDlgGraphicPick::s_lpLive->GetPicked() != 17)
                return false;
            SendMessageA(hPicker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 70));
            return true;
        },
        [&] {
            if (Dialog("グラフィック"))
                return false;
            picked = Text(h, IDC_SHOT_GRAPHIC);
            TypeInto(h, IDC_SHOT_GRAPHIC, "31");
            return true;
        },
        [&] {
            if (Text(h, IDC_SHOT_GRAPHIC) != "31")
                return false;
            px31 = PreviewPixels();
            TypeInto(h, IDC_SHOT_GRAPHIC, "");
            return true;
        },
        [&] {
            if (!Text(h, IDC_SHOT_GRAPHIC).empty())
                return false;
            pxEmpty = PreviewPixels();
            TypeInto(h, IDC_SHOT_GRAPHIC, "121");
            return true;
        },
        [&] {
            // The edit holds 121 at 120, whose cell lies right of the 128-pixel sheet.
            if (Text(h, IDC_SHOT_GRAPHIC).size() < 3)
                return false;
            shown121 = Text(h, IDC_SHOT_GRAPHIC);
            px121 = PreviewPixels();
            TypeInto(h, IDC_SHOT_GRAPHIC, "31");
            return true;
        },
        [&] {
            if (Text(h, IDC_SHOT_GRAPHIC) != "31")
                return false;
            SetDlgItemTextA(h, IDC_SHOT_POWER, "250");
            ClickButton(h, IDC_OK);
            return true;
        },
    });
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdShot>(IDD_CMD_SHOT, cmd, 1));
    EXPECT_EQ((std::vector<std::string>{"1", "1", "20", "1", "3", "1", "1", "1", "しない", "直進A", "間隔(hbl)"}),
              fresh);
    EXPECT_EQ((std::vector<std::string>{"0", "1", "0", "間隔(hbl)", "列の数", "列の間隔(hbl)"}), thunder);
    EXPECT_EQ((std::vector<std::string>{"0"}), explosion);
    EXPECT_EQ((std::vector<std::string>{"0..100", "0..100", "0..359", "波の最大(hbl)", "波の速度", "開始角度"}), wave);
    // Pierce blocks, mirror angle, flip X, same faction on; faction and parameter 2 off; then
    // "落雷": three parameters on, 1063 checked and disabled, 1136 on, 1062 off; 1483 off for
    // "ウェーブ"; the item list off, on, with the common palette's four items.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 4}), flags);
    EXPECT_EQ("17", picked);
    EXPECT_EQ(cell31, px31);
    EXPECT_EQ(Colour0(), pxEmpty);
    EXPECT_EQ("120", shown121);
    EXPECT_EQ(Colour0(), px121);

    const cEdShot* s = cmd.GetShot();
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(3, s->m_byFormation);
    EXPECT_EQ((std::vector<int>{0, 3, 0}),
              (std::vector<int>{s->m_asFormationParam[0], s->m_asFormationParam[1], s->m_asFormationParam[2]}));
    EXPECT_EQ((std::vector<int>{8, 100, 100, 359}),
              (std::vector<int>{s->m_byMoveType, s->m_asMoveParam[0], s->m_asMoveParam[1], s->m_asMoveParam[2]}));
    EXPECT_EQ((std::vector<int>{31, 250, 1, 3, 1, 3}), (std::vector<int>{s->m_sGraphic, s->m_nPower, s->m_byItemSource,
                                                                         s->m_sItemIndex, s->m_bAimAtTarget, s->m_byZ}));
    EXPECT_EQ(1, cmd.m_sAnime);
    EXPECT_EQ(1, s->m_sEffect);
}

TEST_F(ShotDialogs, StoredShotsOpenClampedAndDamagedOnesKeepWhatTheirControlsCannotShow)
{
    Tables();
    // "拡散" with parameter 1 at 500 shows and stores 180.
    cEdCmd spread = Cmd(11);
    spread.NewShot()->m_byFormation = 2;
    spread.GetShot()->m_asFormationParam[0] = 500;
    std::string shown;
    RunSteps({Do([&] {
        const HWND h = Dialog("ショット");
        ASSERT_NE(nullptr, h);
        shown = Text(h, IDC_SHOT_FORM_PARAM1) + " " + Text(h, IDC_SHOT_FORM_LABEL1);
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdShot>(IDD_CMD_SHOT, spread, 0));
    EXPECT_EQ("180 角度", shown);
    EXPECT_EQ(180, spread.GetShot()->m_asFormationParam[0]);

    // Formation 9, move type 12, a deleted effect, a scale outside the list: the labels stay as
    // the template has them and OK keeps every such value.
    cEdCmd damaged = Cmd(11);
    cEdShot& d = *damaged.NewShot();
    d.m_byFormation = 9;
    d.m_byMoveType = 12;
    d.m_sEffect = 40;
    d.m_asFormationParam[0] = 700;
    d.m_byItemSource = 7;
    std::vector<std::string> labels;
    RunSteps({Do([&] {
        const HWND h = Dialog("ショット");
        ASSERT_NE(nullptr, h);
        labels = {Text(h, IDC_SHOT_FORM_LABEL1), Text(h, IDC_SHOT_MOVE_LABEL1), Text(h, IDC_SHOT_FORM_PARAM1),
                  std::to_string(Sel(h, IDC_SHOT_FORMATION)), std::to_string(Sel(h, IDC_SHOT_EFFECT))};
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdShot>(IDD_CMD_SHOT, damaged, 0));
    EXPECT_EQ((std::vector<std::string>{"パラメータ", "パラメータ", "700", "-1", "-1"}), labels);
    EXPECT_EQ((std::vector<int>{9, 12, 40, 700, 7}),
              (std::vector<int>{damaged.GetShot()->m_byFormation, damaged.GetShot()->m_byMoveType,
                                damaged.GetShot()->m_sEffect, damaged.GetShot()->m_asFormationParam[0],
                                damaged.GetShot()->m_byItemSource}));

    // A shot without its record is edited on a fresh one: Cancel leaves it without, OK gives it one.
    cEdCmd bare = Cmd(11);
    RunSteps({Do([&] { ClickButton(Dialog("ショット"), IDC_CANCEL); })});
    EXPECT_EQ(0, RunKindDlg<cDlgCmdShot>(IDD_CMD_SHOT, bare, 0));
    EXPECT_EQ(nullptr, bare.GetShot());
    RunSteps({Do([&] { ClickButton(Dialog("ショット"), IDC_OK); })});
    EXPECT_EQ(IDOK, RunKindDlg<cDlgCmdShot>(IDD_CMD_SHOT, bare, 0));
    ASSERT_NE(nullptr, bare.GetShot());

    // A fresh project's tables hold only entry 0: a new shot starts on "なし" for all three, and a
    // common palette entry offers no stage palette.
    g_Database.m_Animes.resize(1);
    g_Database.m_Sounds.resize(1);
    g_Database.m_Effects.resize(1);
    g_StageDoc.g_EditMode = kEditCommonPalette;
    cEdCmd first = Cmd(11);
    std::vector<std::string> none;
    RunSteps({Do([&] {
        const HWND h = Dialog("ショット");
        ASSERT_NE(nullptr, h);
        none = {Text(h, IDC_CMD_ANIME), Text(h, IDC_CMD_SOUND), Text(h, IDC_SHOT_EFFECT),
                std::to_string(Count(h, IDC_SHOT_ITEM_PALETTE))};
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdShot>(IDD_CMD_SHOT, first, 1));
    g_StageDoc.g_EditMode = kEditStagePalette;
    EXPECT_EQ((std::vector<std::string>{"なし（変更しない）", "なし", "なし", "2"}), none);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), (std::vector<int>{first.m_sAnime, first.m_sSound, first.GetShot()->m_sEffect}));
}

TEST_F(ShotDialogs, ASwordShowsItsTypesTimeAtOnceAndKeepsTheStoredOneOnCancel)
{
    Tables();
    g_Database.m_SwordTypes.resize(3);
    const int times[3][2] = {{5, 7}, {30, 0}, {6000, 6000}};
    for (int t = 0; t < 3; ++t) {
        g_Database.m_SwordTypes.At(t).m_Positions.resize(2);
        for (int p = 0; p < 2; ++p)
            g_Database.m_SwordTypes.At(t).m_Positions.At(p).m_nTime = times[t][p];
    }
    // A new sword: type 0's time, power 10, Z 3, same faction with the faction edit off.
    cEdCmd sword = Cmd(12);
    std::vector<std::string> fresh;
    std::vector<int> flags;
    RunSteps({Do([&] {
        const HWND h = Dialog("ソード");
        ASSERT_NE(nullptr, h);
        fresh = {Text(h, IDC_CMD_TIME), Text(h, IDC_SHOT_POWER), Text(h, IDC_SHOT_Z), Text(h, IDC_SHOT_SCALE),
                 std::to_string(Sel(h, IDC_SWORD_TYPE))};
        flags = {Enabled(h, IDC_CMD_TIME), IsChecked(h, IDC_SHOT_SAME_FACTION), Enabled(h, IDC_SHOT_FACTION),
                 Enabled(h, IDC_SHOT_FLOW_ID)};
        Choose(h, IDC_SWORD_TYPE, 2);
        fresh.push_back(Text(h, IDC_CMD_TIME));
        // The attack enables the flow ID; unchecked, it keeps the value chosen.
        Click(h, IDC_SHOT_ATTACK);
        flags.push_back(Enabled(h, IDC_SHOT_FLOW_ID));
        Choose(h, IDC_SHOT_FLOW_ID, 3);
        Click(h, IDC_SHOT_ATTACK);
        flags.push_back(Enabled(h, IDC_SHOT_FLOW_ID));
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdSword>(IDD_CMD_SWORD, sword, 1));
    EXPECT_EQ((std::vector<std::string>{"12", "10", "3", "しない", "0", "9999"}), fresh);
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0, 1, 0}), flags);
    EXPECT_EQ(9999, sword.m_sTime);
    EXPECT_EQ((std::vector<int>{2, 3, 0}), (std::vector<int>{sword.GetShot()->m_byMoveType,
                                                              sword.GetShot()->m_byAttackFlowId,
                                                              sword.GetShot()->m_bAttack}));

    // Another type replaces the shown time at once; Cancel keeps the stored time and type.
    std::string shown;
    RunSteps({Do([&] {
        const HWND h = Dialog("ソード");
        ASSERT_NE(nullptr, h);
        Choose(h, IDC_SWORD_TYPE, 1);
        shown = Text(h, IDC_CMD_TIME);
        ClickButton(h, IDC_CANCEL);
    })});
    EXPECT_EQ(0, RunKindDlg<cDlgCmdSword>(IDD_CMD_SWORD, sword, 0));
    EXPECT_EQ("30", shown);
    EXPECT_EQ(9999, sword.m_sTime);
    EXPECT_EQ(2, sword.GetShot()->m_byMoveType);

    // A sword type outside the table keeps the shown and stored time.
    cEdCmd odd = Cmd(12);
    odd.NewShot()->m_byMoveType = 50;
    odd.m_sTime = 42;
    RunSteps({Do([&] {
        const HWND h = Dialog("ソード");
        ASSERT_NE(nullptr, h);
        shown = Text(h, IDC_CMD_TIME);
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdSword>(IDD_CMD_SWORD, odd, 0));
    EXPECT_EQ("42", shown);
    EXPECT_EQ(42, odd.m_sTime);
    EXPECT_EQ(50, odd.GetShot()->m_byMoveType);
}

TEST_F(ShotDialogs, SummonsFollowModePaletteFormationAndAim)
{
    Tables();
    // Block summon: new defaults, then the mode, the palette switch and "落雷".
    cEdCmd block = Cmd(13);
    std::vector<std::string> fresh;
    std::vector<int> flags;
    RunSteps({Do([&] {
        const HWND h = Dialog("ブロック召喚");
        ASSERT_NE(nullptr, h);
        fresh = {Text(h, IDC_CMD_TIME), Text(h, IDC_SUMMON_MODE), Text(h, IDC_SUMMON_PALETTE),
                 Text(h, IDC_SUMMON_ENTRY).substr(0, 3), Text(h, IDC_SHOT_FORMATION), Text(h, IDC_SHOT_FORM_LABEL1)};
        flags = {IsChecked(h, IDC_SUMMON_FAIL_ENEMY), IsChecked(h, IDC_SUMMON_FAIL_HERO), IsChecked(h, IDC_SHOT_FLIP_X),
                 Enabled(h, IDC_SHOT_FORM_PARAM1), Enabled(h, IDC_SHOT_FORM_PARAM2), Enabled(h, IDC_SHOT_FORM_PARAM3)};
        Choose(h, IDC_SUMMON_MODE, 1);
        for (int nId : {IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_HERO, IDC_SUMMON_FAIL_ENEMY})
            flags.push_back(Enabled(h, nId));
        Choose(h, IDC_SUMMON_MODE, 2);
        for (int nId : {IDC_SUMMON_PALETTE, IDC_SUMMON_ENTRY, IDC_SUMMON_FAIL_HERO, IDC_SUMMON_FAIL_ENEMY})
            flags.push_back(Enabled(h, nId));
        // Common entry 6, then the stage palette of two blocks: the entry becomes its last.
        Choose(h, IDC_SUMMON_ENTRY, 5);
        Choose(h, IDC_SUMMON_PALETTE, 1);
        flags.push_back(Count(h, IDC_SUMMON_ENTRY));
        fresh.push_back(Text(h, IDC_SUMMON_ENTRY).substr(0, 3));
        Choose(h, IDC_SHOT_AIM, 1);
        Choose(h, IDC_SHOT_FORMATION, 3);
        flags.push_back(Enabled(h, IDC_SHOT_AIM));
        flags.push_back(Enabled(h, IDC_SHOT_AIM_TARGET));
        // A sound chosen plays at once; "なし" plays nothing.
        g_MciSound.Stop(0);
        Choose(h, IDC_CMD_SOUND, 1);
        flags.push_back(g_MciSound.CurrentSlot() >= 0);
        g_MciSound.Stop(0);
        Choose(h, IDC_CMD_SOUND, 0);
        flags.push_back(g_MciSound.CurrentSlot());
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdBlockSummon>(IDD_CMD_SUMMON_BLOCK, block, 1));
    EXPECT_EQ((std::vector<std::string>{"1", "ブロックを召喚", "コモンパレット", "001", "直進A", "間隔(hbl)", "002"}), fresh);
    EXPECT_EQ((std::vector<int>{1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 1, 1, 1, -1}), flags);
    EXPECT_EQ((std::vector<int>{2, 1, 2, 3, 1}),
              (std::vector<int>{block.GetShot()->m_byBlockSummonMode, block.GetShot()->m_bySummonPalette,
                                block.GetShot()->m_sSummonIndex, block.GetShot()->m_byFormation,
                                block.GetShot()->m_asFormationParam[1]}));

    // On a common palette entry the palette combo offers the common palette alone.
    g_StageDoc.g_EditMode = kEditCommonPalette;
    int nPalettes = 0;
    RunSteps({Do([&] {
        nPalettes = Count(Dialog("ブロック召喚"), IDC_SUMMON_PALETTE);
        ClickButton(Dialog("ブロック召喚"), IDC_CANCEL);
    })});
    EXPECT_EQ(0, RunKindDlg<cDlgCmdBlockSummon>(IDD_CMD_SUMMON_BLOCK, block, 0));
    g_StageDoc.g_EditMode = kEditStagePalette;
    EXPECT_EQ(1, nPalettes);

    // Character summon: lifetime 100, score switch, faction by number, target only aiming at
    // "ターゲット" under "落雷".
    cEdCmd chara = Cmd(14);
    flags.clear();
    fresh.clear();
    RunSteps({Do([&] {
        const HWND h = Dialog("キャラ召喚");
        ASSERT_NE(nullptr, h);
        fresh = {Text(h, IDC_SHOT_LIFETIME), Text(h, IDC_SUMMON_MODE)};
        flags = {IsChecked(h, IDC_SHOT_USE_LIFETIME), IsChecked(h, IDC_SUMMON_ZERO_SCORE), Enabled(h, IDC_SHOT_FACTION),
                 Enabled(h, IDC_SHOT_FLOW_ID)};
        Choose(h, IDC_SUMMON_MODE, 2);
        flags.push_back(Enabled(h, IDC_SHOT_FACTION));
        Choose(h, IDC_SHOT_FORMATION, 3);
        Choose(h, IDC_SHOT_AIM, 1);
        flags.push_back(Enabled(h, IDC_SHOT_AIM));
        flags.push_back(Enabled(h, IDC_SHOT_AIM_TARGET));
        Choose(h, IDC_SHOT_AIM, 0);
        flags.push_back(Enabled(h, IDC_SHOT_AIM_TARGET));
        Click(h, IDC_SHOT_USE_LIFETIME);
        flags.push_back(Enabled(h, IDC_SHOT_LIFETIME));
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdCharaSummon>(IDD_CMD_SUMMON_CHARA, chara, 1));
    EXPECT_EQ((std::vector<std::string>{"100", "パレットの設定に準ずる"}), fresh);
    EXPECT_EQ((std::vector<int>{1, 1, 0, 0, 1, 1, 0, 1, 0}), flags);
    EXPECT_EQ((std::vector<int>{2, 0, 100, 1}),
              (std::vector<int>{chara.GetShot()->m_byFactionMode, chara.GetShot()->m_bUseRange,
                                chara.GetShot()->m_sRange, chara.GetShot()->m_bZeroScore}));

    // Item summon: "落雷" enables the target whatever the aim; a summon without its record and a
    // palette outside the list keep what they hold.
    cEdCmd item = Cmd(15);
    item.NewShot()->m_byFormationAim = 2;
    item.GetShot()->m_bySummonPalette = 4;
    item.GetShot()->m_sSummonIndex = 9;
    flags.clear();
    RunSteps({Do([&] {
        const HWND h = Dialog("アイテム召喚");
        ASSERT_NE(nullptr, h);
        flags = {Count(h, IDC_SUMMON_ENTRY), Sel(h, IDC_SUMMON_PALETTE)};
        Choose(h, IDC_SHOT_FORMATION, 3);
        flags.push_back(Enabled(h, IDC_SHOT_AIM_TARGET));
        ClickButton(h, IDC_OK);
    })});
    ASSERT_EQ(IDOK, RunKindDlg<cDlgCmdItemSummon>(IDD_CMD_SUMMON_ITEM, item, 0));
    EXPECT_EQ((std::vector<int>{0, -1, 1}), flags);
    EXPECT_EQ((std::vector<int>{4, 9}), (std::vector<int>{item.GetShot()->m_bySummonPalette, item.GetShot()->m_sSummonIndex}));
}

} // namespace
