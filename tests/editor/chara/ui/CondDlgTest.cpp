// The condition editor on a data page holding the condition list 1044: a block or character window
// plugged in for the tests and opened through the palette windows of a main window on a sample
// copy. The chooser and the kind dialogs run modally; a timer drives them step by step.
#include "editor/chara/CondDlg.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/StepScript.h"

#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "editor/app/EditorGlobals.h"
#include "editor/app/InputDlg.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/chara/DataWnd.h"
#include "editor/chara/DataWndPage.h"
#include "editor/chara/KeyCondDlg.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/StageLoad.h"
#include "project/VarName.h"

namespace {

// Puts a small data page with a condition list into the block and character windows and works the
// condition dialogs through it. The list edits the page's copy of a record, so the stage changes
// when the sheet is closed with OK. Insert and Edit block while their dialogs run, so a test hands
// cScript the blocking call with steps, each a condition to wait for and an action. KindDlg and
// Chooser tell the steps which dialog is up, and values noted in the steps are checked after Run
// returns. The last test runs the key dialog directly on a flow key record.
constexpr int kCondPageRes = 9802;

// One page for both record types, so that the block and the character window are tested with the
// same list code.
template <class T>
class cCondTestPage : public cDataWndPage<T>
{
public:
    cCondTestPage(cDataWnd* lpHolder, int nPage, cDlgManager* lpManager)
        : cDataWndPage<T>(kCondPageRes, lpHolder, nPage, lpManager)
    {
        // The list keeps working on the vector inside the page's own copy, not on the stage
        // record. Both are members of the page and so live equally long.
        m_Conds.BindConds(1044, nullptr, &this->m_Copy.m_vCond, &CondListLine);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        // The base call comes first; the list is then attached to its control in the dialog and
        // given its command ids.
        cDataWndPage<T>::OnInitDialog(wParam, lParam);
        this->AttachCtrl(m_Conds);
        m_Conds.InitCommands(kCondIdsPage);
    }
    // Blocks until the chooser and its kind dialog are closed. The tests see 1 when a condition
    // was added and 0 when it was cancelled.
    int Insert() { return m_Conds.InsertCond<cDlgCondKind>(nullptr, &g_DlgManager); }
    INT_PTR Edit() { return m_Conds.EditCond<cDlgCondKind>(nullptr, &g_DlgManager); }
    // LB_GETTEXT takes no buffer size, so a row has to fit into 255 bytes and the null. For an
    // index without a row the buffer stays empty and the result is "".
    std::string Row(int i) const
    {
        char buf[256] = "";
        SendMessageA(m_Conds.GetHwnd(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        return buf;
    }
    T& Copy() { return this->m_Copy; }

    cCtrlCondList m_Conds;

protected:
    // The handle is tested because there is no list box to refill while the page has no window.
    void Rebind() override
    {
        if (m_Conds.GetHwnd())
            m_Conds.Refill();
    }
    void HandlePageEvent(WPARAM wParam) override { m_Conds.AfterOwnerCommand(wParam); }
    // The list has its own copy buffer. Loading it from g_CondClipboard and storing it back there
    // is what lets conditions copied in one window be pasted in another.
    void LoadClipboards() override { m_Conds.SetCopyBuffer(g_CondClipboard); }
    void StoreClipboards() override { g_CondClipboard = m_Conds.GetCopyBuffer(); }
};

template <class T>
class cCondTestWnd : public cDataWndOf<T>
{
public:
    cCondTestWnd(cWnd* lpParent, cDlgManager* lpManager)
        : cDataWndOf<T>(DataKindOf<T>::kKind, lpParent, lpManager)
    {
    }
    // The cast holds because MakePages makes this page type and no other.
    cCondTestPage<T>* TestPage() const { return static_cast<cCondTestPage<T>*>(this->Page(0)); }
    // Has the form SetDataWndFactory takes. With nothrow new, a lack of memory gives null and not
    // an exception.
    static cDataWnd* Make(cWnd* lpParent, cDlgManager* lpManager)
    {
        return new (std::nothrow) cCondTestWnd<T>(lpParent, lpManager);
    }

protected:
    bool MakePages() override { return this->Adopt(new (std::nothrow) cCondTestPage<T>(this, 0, this->GetManager())); }
};

using cBlockWnd = cCondTestWnd<cEdBlock>;
using cCharaWnd = cCondTestWnd<cEdChara>;

// Gives null unless the chooser is alive, runs a kind dialog and that dialog has the wanted
// resource. A step can therefore poll it from the start, before any dialog is up.
HWND KindDlg(int nResId)
{
    cDlgCondKind* lpChooser = cDlgCondKind::Live();
    cDlgCondBase* lpKind = lpChooser ? lpChooser->RunningKindDlg() : nullptr;
    return lpKind && lpKind->GetResId() == nResId ? lpKind->GetHwnd() : nullptr;
}

// Gives null while a kind dialog runs on top of the chooser, so a step waiting for the chooser
// does not act behind that dialog.
HWND Chooser()
{
    cDlgCondKind* lpChooser = cDlgCondKind::Live();
    return lpChooser && !lpChooser->RunningKindDlg() ? lpChooser->GetHwnd() : nullptr;
}

// Posted and not sent: a click may open another modal dialog, and a sent message would not return
// to the step until that dialog had closed.
void Click(HWND hDlg, int nId)
{
    PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand. Without it the dialog
// would not adjust the controls that depend on the choice.
void Select(HWND hDlg, int nId, int nPos)
{
    SendDlgItemMessageA(hDlg, nId, CB_SETCURSEL, static_cast<WPARAM>(nPos), 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, nId)));
}

int CurSel(HWND hDlg, int nId)
{
    return static_cast<int>(SendDlgItemMessageA(hDlg, nId, CB_GETCURSEL, 0, 0));
}

bool Enabled(HWND hDlg, int nId)
{
    return IsWindowEnabled(GetDlgItem(hDlg, nId)) != 0;
}

std::string Text(HWND hDlg, int nId)
{
    char buf[128] = "";
    GetDlgItemTextA(hDlg, nId, buf, sizeof buf);
    return buf;
}

void Press(WORD vk)
{
    Key(vk, false);
    Key(vk, true);
}

// Focus on a control of a dialog, then keys.
void Type(HWND hDlg, int nId, std::initializer_list<WORD> keys)
{
    // Synthesized keys go to the foreground window's focused control, so the dialog is brought
    // forward before the focus is set.
    SetForegroundWindow(hDlg);
    SetFocus(GetDlgItem(hDlg, nId));
    for (WORD vk : keys)
        Press(vk);
}

// Read as binary so that two snapshots compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string FileText(const char* lpPath)
{
    std::ifstream in(lpPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class CondEditor : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        SetDataWndFactory(kLayerBlock, &cBlockWnd::Make);
        SetDataWndFactory(kLayerChara, &cCharaWnd::Make);
        // The test windows have a single page, so the stored page index must be 0.
        EditConfig.m_anDataPage[kLayerBlock] = 0;
        EditConfig.m_anDataPage[kLayerChara] = 0;
        g_CondClipboard.clear();
    }
    void TearDown() override
    {
        // The base takes its windows down first, while the factories are still registered; the
        // globals are reset after that, so the next test starts without them.
        MainWindow::TearDown();
        SetDataWndFactory(kLayerBlock, nullptr);
        SetDataWndFactory(kLayerChara, nullptr);
        g_CondClipboard.clear();
    }
    void Open(const std::function<void()>& fill = nullptr)
    {
        ASSERT_NE(OpenStage(20, 15, fill), nullptr);
        g_Stage.m_vPalBlock.resize(3);
        g_Stage.m_vPalChara.resize(3);
        // The names need their full length before number 3 can be set. "door" is what the row text
        // and the rename test rely on.
        g_Stage.m_vVarName.resize(kGValCount);
        g_Stage.m_vVarName.At(3).m_Name = "door";
    }
    template <class W>
    static W* Holder(int nPalette, int nKind)
    {
        // The palette kind picks the layer slot. The result is null when no window is open, and
        // the cast is right while the test factories are in place.
        return static_cast<W*>(cPaletteDlg::Instance(nPalette, nKind)->DataWndSlot(nKind == kPaletteKindBlock ? kLayerBlock : kLayerChara));
    }
    static bool Closed(int nPalette, int nKind)
    {
        // An empty message is posted on each round so that the message loop has something to
        // handle while waiting. Gives up after 3 seconds.
        return Pump(
            [nPalette, nKind] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return Holder<cDataWnd>(nPalette, nKind) == nullptr;
            },
            3000);
    }
    cScript m_Script;
};

TEST_F(CondEditor, StageVariableConditionThroughTheChooserIsSavedWithTheStage)
{
    const std::string path = "data\\stgk\\Conds.stgk_890";
    Open([] { g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player()); });
    g_Stage.m_vPalBlock.At(1).m_strName = "gate";
    ASSERT_TRUE(g_Stage.SaveToPath(path.c_str()));
    g_StageDoc.m_strPath = path;
    // Cleared so that the 1 seen after OK comes from the data window.
    g_StageDoc.g_StageModified = 0;
    g_StageDoc.g_EditLayer = kLayerBlock;
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock)->EditEntry(1);
    cBlockWnd* lpWnd = Holder<cBlockWnd>(kPaletteStage, kPaletteKindBlock);
    ASSERT_NE(nullptr, lpWnd);
    cCondTestPage<cEdBlock>* lpPage = lpWnd->TestPage();
    cDialogWatchdog watchdog(20000);

    // A new "ステージ変数条件": variable 3 and "以上" by keys, 7 typed, OK.
    bool bDistanceOff = false;
    int nInserted = -1;
    // Home and two Downs lead to item 2 of the variable list, which is variable 3 because the list
    // starts at 001. Each step waits until the one before shows in the control, since the keys are
    // handled later than they are sent. Insert, the last argument, returns after the final click.
    ASSERT_TRUE(m_Script.Run(
        {{[] { return Chooser() != nullptr; },
          [&] {
              // Read inside the step, because the chooser exists just while Insert runs.
              bDistanceOff = !Enabled(Chooser(), 1273);
              Click(Chooser(), 1268);
          }},
         {[] { return KindDlg(IDD_COND_STAGE_VAR) != nullptr; },
          [] { Type(KindDlg(IDD_COND_STAGE_VAR), 1049, {VK_HOME, VK_DOWN, VK_DOWN}); }},
         {[] { return CurSel(KindDlg(IDD_COND_STAGE_VAR), 1049) == 2; },
          [] {
              HWND h = KindDlg(IDD_COND_STAGE_VAR);
              // Selects the old value so that the typed 7 replaces it; the next step waits for
              // exactly "7".
              SendDlgItemMessageA(h, 1046, EM_SETSEL, 0, -1);
              Type(h, 1046, {'7'});
          }},
         {[] { return Text(KindDlg(IDD_COND_STAGE_VAR), 1046) == "7"; },
          [] { Type(KindDlg(IDD_COND_STAGE_VAR), 1048, {VK_HOME, VK_DOWN, VK_DOWN}); }},
         {[] { return CurSel(KindDlg(IDD_COND_STAGE_VAR), 1048) == 2; },
          [] { Click(KindDlg(IDD_COND_STAGE_VAR), 1000); }}},
        [&] { nInserted = lpPage->Insert(); }));
    EXPECT_TRUE(bDistanceOff);
    EXPECT_EQ(1, nInserted);
    ASSERT_EQ(1, lpPage->Copy().m_vCond.Size());
    EXPECT_EQ("ステージ変数条件 ： 「003 door」 が 7 以上", lpPage->Row(0));

    // Cancel in a new condition's kind dialog removes its row.
    ASSERT_TRUE(m_Script.Run({{[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1267); }},
                              {[] { return KindDlg(IDD_COND_COMMON_VAR) != nullptr; },
                               [] { Click(KindDlg(IDD_COND_COMMON_VAR), 1001); }}},
                             [&] { nInserted = lpPage->Insert(); }));
    EXPECT_EQ(0, nInserted);
    EXPECT_EQ(1, lpPage->Copy().m_vCond.Size());

    // In a flow's list the distance is always offered; closing the chooser adds nothing.
    lpPage->m_Conds.SetContext(kCondContextFlow);
    bool bDistanceOn = false;
    ASSERT_TRUE(m_Script.Run({{[] { return Chooser() != nullptr; },
                               [&] {
                                   // The same button that was disabled in this block window's list
                                   // before its context was changed to a flow.
                                   bDistanceOn = Enabled(Chooser(), 1273);
                                   PostMessageA(Chooser(), WM_CLOSE, 0, 0);
                               }}},
                             [&] { nInserted = lpPage->Insert(); }));
    EXPECT_TRUE(bDistanceOn);
    EXPECT_EQ(0, nInserted);
    EXPECT_EQ(1, lpPage->Copy().m_vCond.Size());
    // Back to the earlier context, so that the edit below runs as for an ordinary list of this
    // page.
    lpPage->m_Conds.SetContext(kCondContextAppear);

    // Editing the row opens 197 at once, on its variable.
    lpPage->m_Conds.ClearSel(0, 1);
    int nShownVar = -1;
    bool bChooserSeen = false;
    ASSERT_TRUE(m_Script.Run({{[&] {
                                   // This wait is polled again and again, so it also notes a
                                   // chooser that shows for a moment. It tests for visibility
                                   // because the chooser object exists, hidden, while its kind
                                   // dialog runs.
                                   bChooserSeen = bChooserSeen || (Chooser() && IsWindowVisible(Chooser()));
                                   return KindDlg(IDD_COND_STAGE_VAR) != nullptr;
                               },
                               [&] {
                                   nShownVar = CurSel(KindDlg(IDD_COND_STAGE_VAR), 1049);
                                   Click(KindDlg(IDD_COND_STAGE_VAR), 1001);
                               }}},
                             [&] { lpPage->Edit(); }));
    EXPECT_FALSE(bChooserSeen);
    // Item 2 is variable 3, the one stored by the first insert.
    EXPECT_EQ(2, nShownVar);

    // Apply, Ctrl+S, and the stage read back.
    PostMessageA(lpWnd->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    // The window and its page are gone from here on, so lpWnd and lpPage must not be used any
    // more.
    ASSERT_TRUE(Closed(kPaletteStage, kPaletteKindBlock));
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    SetForegroundWindow(g_MainWnd->GetHwnd());
    Key(VK_CONTROL, false);
    Press('S');
    Key(VK_CONTROL, true);
    ASSERT_TRUE(Pump([] { return g_StageDoc.g_StageModified == 0; }, 3000));
    // Drops entry 1 from memory, so that the condition checked below has to come from the file.
    g_Stage.m_vPalBlock.resize(1);
    ASSERT_EQ(1, LoadStageThreaded(path.c_str(), false));
    ASSERT_GE(g_Stage.m_vPalBlock.Size(), 2);
    ASSERT_EQ(1, g_Stage.m_vPalBlock.At(1).m_vCond.Size());
    const cCond& c = g_Stage.m_vPalBlock.At(1).m_vCond.At(0);
    EXPECT_EQ(cCond::kKindStageVar, c.m_byKind);
    // The variable was item 2 and is stored as 2 + 1 = 3, while the comparison, also item 2, is
    // stored as 2.
    EXPECT_EQ(3, c.m_sNumber);
    EXPECT_EQ(7, c.m_nValue);
    EXPECT_EQ(2, c.m_byCompare);
}

TEST_F(CondEditor, StatusAndDistanceDialogsFollowTheirChoices)
{
    Open();
    g_StageDoc.g_EditLayer = kLayerChara;
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
    cCharaWnd* lpWnd = Holder<cCharaWnd>(kPaletteStage, kPaletteKindChara);
    ASSERT_NE(nullptr, lpWnd);
    cCondTestPage<cEdChara>* lpPage = lpWnd->TestPage();
    cDialogWatchdog watchdog(20000);

    // The start values are the opposite of what is expected below, so a step that never ran fails
    // the checks.
    struct
    {
        bool bCoordX = false, bCoordSys = true;
        int nLow = 0, nHigh = 0, nSysItems = 0;
        bool bPercentHp = false, bCheckedHp = false, bPercentMax = true, bCheckedMax = true;
    } seen;
    auto status = [] { return KindDlg(IDD_COND_STATUS); };
    ASSERT_TRUE(m_Script.Run(
        {{[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1270); }},
         {[&] { return status() != nullptr; },
          [&] {
              HWND h = status();
              Select(h, 1401, 6); // "X座標" of "自分"
              // The control is on for a coordinate of a character and goes off when the left side
              // becomes the system.
              seen.bCoordX = Enabled(h, 1498);
              // The range is written straight into the two variables, which works because the
              // dialog runs in this process.
              SendDlgItemMessageA(h, 1404, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&seen.nLow),
                                  reinterpret_cast<LPARAM>(&seen.nHigh));
              Select(h, 1400, 5); // "システム"
              seen.bCoordSys = Enabled(h, 1498);
              seen.nSysItems = static_cast<int>(SendDlgItemMessageA(h, 1401, CB_GETCOUNT, 0, 0));
              // The item list follows the subject, so the subject is set back first and the item
              // chosen after it.
              Select(h, 1400, 0);
              Select(h, 1401, 1); // "HP"
              seen.bPercentHp = Enabled(h, 1175);
              // Ticked under HP on purpose: choosing the maximum HP next must clear the tick and
              // not merely disable the box.
              SendDlgItemMessageA(h, 1175, BM_CLICK, 0, 0);
              seen.bCheckedHp = IsDlgButtonChecked(h, 1175) == BST_CHECKED;
              Select(h, 1401, 3); // "最大HP"
              seen.bPercentMax = Enabled(h, 1175);
              seen.bCheckedMax = IsDlgButtonChecked(h, 1175) == BST_CHECKED;
              Click(h, 1000);
          }}},
        [&] { lpPage->Insert(); }));
    EXPECT_TRUE(seen.bCoordX);
    EXPECT_EQ(-16384, seen.nLow);
    EXPECT_EQ(16384, seen.nHigh);
    EXPECT_FALSE(seen.bCoordSys);
    EXPECT_EQ(5, seen.nSysItems);
    EXPECT_TRUE(seen.bPercentHp);
    EXPECT_TRUE(seen.bCheckedHp);
    EXPECT_FALSE(seen.bPercentMax);
    EXPECT_FALSE(seen.bCheckedMax);
    ASSERT_EQ(1, lpPage->Copy().m_vCond.Size());
    // Item 3 was the last choice. The percent flag is 0 although the box was ticked on the way, so
    // the clearing reached the record.
    EXPECT_EQ(3, lpPage->Copy().m_vCond.At(0).m_byItem);
    EXPECT_EQ(0, lpPage->Copy().m_vCond.At(0).m_byPercent);
    EXPECT_EQ("ステータス条件 ： 自分 の 最大HP が 0 である", lpPage->Row(0));

    // A new distance condition: 10 hbl, 0 dot, both show flags; "表示しない" disables the rest.
    struct
    {
        std::string value, dots;
        bool bShown = false, bNotAppeared = false, bTransparent = false;
        bool bColourOff = false, bChecksOff = false;
    } dist;
    auto distance = [] { return KindDlg(IDD_COND_DISTANCE); };
    ASSERT_TRUE(m_Script.Run(
        {{[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1273); }},
         {[&] { return distance() != nullptr; },
          [&] {
              HWND h = distance();
              // The defaults of a new condition are read before any choice can change them.
              dist.value = Text(h, 1183);
              dist.dots = Text(h, 1185);
              dist.bNotAppeared = IsDlgButtonChecked(h, 1474) == BST_CHECKED;
              dist.bTransparent = IsDlgButtonChecked(h, 1477) == BST_CHECKED;
              // Item 1 enables the colour and both boxes, item 0 disables the three again.
              Select(h, 1475, 1);
              dist.bShown = Enabled(h, 1476) && Enabled(h, 1474) && Enabled(h, 1477);
              Select(h, 1475, 0);
              dist.bColourOff = !Enabled(h, 1476);
              dist.bChecksOff = !Enabled(h, 1474) && !Enabled(h, 1477);
              Click(h, 1000);
          }}},
        [&] { lpPage->Insert(); }));
    EXPECT_EQ("10", dist.value);
    EXPECT_EQ("0", dist.dots);
    EXPECT_TRUE(dist.bNotAppeared);
    EXPECT_TRUE(dist.bTransparent);
    EXPECT_TRUE(dist.bShown);
    EXPECT_TRUE(dist.bColourOff);
    EXPECT_TRUE(dist.bChecksOff);
    ASSERT_EQ(2, lpPage->Copy().m_vCond.Size());
    // Follows from the defaults alone, since the step changed nothing but the display choice.
    EXPECT_EQ("距離条件 ： 主人公 が 横 10 以内", lpPage->Row(1));
    PostMessageA(lpWnd->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteStage, kPaletteKindChara));
}

TEST_F(CondEditor, CommonVariableRenamesReachTheFileOnlyFromTheirOwnDialog)
{
    Open();
    cPaletteDlg::Instance(kPaletteCommon, kPaletteKindChara)->EditEntry(1);
    cCharaWnd* lpWnd = Holder<cCharaWnd>(kPaletteCommon, kPaletteKindChara);
    ASSERT_NE(nullptr, lpWnd);
    cCondTestPage<cEdChara>* lpPage = lpWnd->TestPage();
    const char* lpFile = g_PathTable[kPathGValInfo];
    cDialogWatchdog watchdog(20000);
    cBoxRecorder boxes;

    // Null while no name box is open, so the steps can wait both for its opening and for its end.
    auto input = [] { return cStringInputDlg::s_lpInstance ? cStringInputDlg::s_lpInstance->GetHwnd() : nullptr; };
    // Builds the step that fills in the name box. It keeps a reference to input, so the step must
    // not outlive this test; the name is a pointer to a literal.
    auto answer = [&](const char* lpName) {
        return Step{[&] { return input() != nullptr; },
                    [&input, lpName] {
                        SetDlgItemTextA(input(), IDC_INPUT_EDIT, lpName);
                        Click(input(), IDC_OK);
                    }};
    };
    auto common = [] { return KindDlg(IDD_COND_COMMON_VAR); };
    std::string line;
    std::string afterFailedWrite;
    HANDLE hLock = INVALID_HANDLE_VALUE;
    // Renames one variable twice within a single Insert. Item 4 is variable 5, as the list starts
    // at 1. The first name reaches the file; the second is entered while the file is locked.
    ASSERT_TRUE(m_Script.Run(
        {{[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1267); }},
         {[&] { return common() != nullptr; },
          [&] {
              Select(common(), 1045, 4);
              Click(common(), 1050);
          }},
         answer("coins"),
         {[&] { return input() == nullptr && g_GValInfo.At(5).m_Name == "coins"; },
          [&] {
              // The row is read back from the combo box to show that its text was renewed without
              // reopening the dialog.
              char buf[64] = "";
              SendDlgItemMessageA(common(), 1045, CB_GETLBTEXT, 4, reinterpret_cast<LPARAM>(buf));
              line = buf;
              // The file held open without sharing: the write fails.
              hLock = CreateFileA(lpFile, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
              // The handle has to stay open until the new name has been handled, so it is closed
              // in the step after the answer.
              Click(common(), 1050);
          }},
         answer("gems"),
         {[&] { return input() == nullptr && g_GValInfo.At(5).m_Name == "gems"; },
          [&] {
              // Closed before the file is read: a handle without sharing would keep FileText out
              // as well and give an empty snapshot.
              CloseHandle(hLock);
              hLock = INVALID_HANDLE_VALUE;
              afterFailedWrite = FileText(lpFile);
              // Cancel drops the condition, but the renames stay.
              Click(common(), 1001);
          }}},
        [&] { lpPage->Insert(); }));
    EXPECT_EQ("005 coins", line);
    // The file that could not be written: the box names it, the name is kept in memory.
    EXPECT_EQ(INVALID_HANDLE_VALUE, hLock);
    // The first rename showed no box; the one here belongs to the failed write.
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find("GValInfo.dat"));
    EXPECT_EQ("エラー", boxes.Last().caption);
    EXPECT_EQ("gems", g_GValInfo.At(5).m_Name);
    cVector<cVarName> stored;
    // Loaded into a separate vector, so that the names in memory stay as they are. The file still
    // has "coins" while memory has "gems".
    ASSERT_EQ(1, LoadGValInfo(stored, lpFile));
    EXPECT_EQ("coins", stored.At(5).m_Name);

    // The status dialog renames in memory only.
    auto status = [] { return KindDlg(IDD_COND_STATUS); };
    ASSERT_TRUE(m_Script.Run({{[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1270); }},
                              {[&] { return status() != nullptr; },
                               [&] {
                                   Select(status(), 11175, 1); // a variable on the left
                                   // Item 4 is variable 5 again, now named "gems" in memory and
                                   // "coins" in the file.
                                   Select(status(), 1402, 4);
                                   Click(status(), 1405);
                               }},
                              answer("stars"),
                              {[&] { return input() == nullptr && g_GValInfo.At(5).m_Name == "stars"; },
                               [&] { Click(status(), 1001); }}},
                             [&] { lpPage->Insert(); }));
    // Compared with the snapshot taken after the failed write: "stars" is in memory and the file
    // has not changed by a byte.
    EXPECT_EQ(afterFailedWrite, FileText(lpFile));

    // A stage variable's name lives in the stage: the stage is marked changed.
    g_StageDoc.g_StageModified = 0;
    auto stage = [] { return KindDlg(IDD_COND_STAGE_VAR); };
    ASSERT_TRUE(m_Script.Run({{[] { return Chooser() != nullptr; }, [] { Click(Chooser(), 1268); }},
                              {[&] { return stage() != nullptr; },
                               [&] {
                                   // Item 2 is stage variable 3, called "door" until now.
                                   Select(stage(), 1049, 2);
                                   Click(stage(), 1050);
                               }},
                              answer("hall"),
                              {[&] { return input() == nullptr && g_Stage.m_vVarName.At(3).m_Name == "hall"; },
                               [&] { Click(stage(), 1001); }}},
                             [&] { lpPage->Insert(); }));
    // The dialog was cancelled, yet the stage counts as changed, because the rename is not part of
    // the condition.
    EXPECT_EQ(1, g_StageDoc.g_StageModified);
    EXPECT_EQ(afterFailedWrite, FileText(lpFile));
    // The Insert calls of this test were cancelled in their kind dialogs, so no row is left
    // behind.
    EXPECT_EQ(0, lpPage->Copy().m_vCond.Size());
    PostMessageA(lpWnd->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteCommon, kPaletteKindChara));
}

TEST_F(CondEditor, ConditionsCopiedInABlockWindowPasteInACharacterWindow)
{
    Open();
    cCond cond;
    cond.m_byKind = cCond::kKindCommonVar;
    cond.m_sNumber = 9;
    // Added before the window opens, since the page works on a copy of the record.
    g_Stage.m_vPalBlock.At(1).m_vCond.push_back(cond);
    cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock)->EditEntry(1);
    cBlockWnd* lpBlock = Holder<cBlockWnd>(kPaletteStage, kPaletteKindBlock);
    ASSERT_NE(nullptr, lpBlock);
    lpBlock->TestPage()->m_Conds.ClearSel(0, 1);
    ASSERT_EQ(1, lpBlock->TestPage()->m_Conds.Copy());
    PostMessageA(lpBlock->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    ASSERT_TRUE(Closed(kPaletteStage, kPaletteKindBlock));
    // The window was cancelled, which discards its record copy but not what was copied to the
    // clipboard.
    ASSERT_EQ(1, g_CondClipboard.Size());

    cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(2);
    cCharaWnd* lpChara = Holder<cCharaWnd>(kPaletteStage, kPaletteKindChara);
    ASSERT_NE(nullptr, lpChara);
    ASSERT_EQ(1, lpChara->TestPage()->m_Conds.Paste());
    ASSERT_EQ(1, lpChara->TestPage()->Copy().m_vCond.Size());
    // Compares the whole condition and not just the number, so a field lost on the way would show.
    EXPECT_EQ(cond, lpChara->TestPage()->Copy().m_vCond.At(0));
    PostMessageA(lpChara->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Closed(kPaletteStage, kPaletteKindChara));
    // Until OK the pasted condition was in the page's copy; now it is in entry 2 of the stage
    // palette.
    ASSERT_EQ(1, g_Stage.m_vPalChara.At(2).m_vCond.Size());
    EXPECT_EQ(9, g_Stage.m_vPalChara.At(2).m_vCond.At(0).m_sNumber);
}

// The key dialog alone, on records of a flow's key list (no main window needed).
class KeyCondDialog : public testing::Test
{
protected:
    // This fixture has no main window behind it, so the scroll bar ids are set here.
    void SetUp() override { SetScrollBarIds(IDC_SCROLL_H, IDC_SCROLL_V); }
};

TEST_F(KeyCondDialog, PressTimesFollowTheLowerBoundAndCancelKeepsTheRecord)
{
    cDialogWatchdog watchdog(20000);
    cScript script;
    cEdFlowKey key;
    key.m_sPressMin = 5;
    key.m_sPressMax = 10;
    // Three values, fewer than kKeyCount, to see how the dialog treats keys without a stored
    // value.
    key.m_bbKeys.assign({1, 2, 0});
    // Found by its title, because the dialog object is local to run and out of the steps' reach.
    auto dlg = [] { return FindWindowA(nullptr, "キー条件"); };
    // Makes a new dialog on the given record for each call. The result is 1 after OK, 0 after
    // Cancel and -1 if the dialog was never run.
    auto run = [&](cEdFlowKey* lpKey, std::vector<Step> steps) {
        INT_PTR result = -1;
        EXPECT_TRUE(script.Run(std::move(steps), [&] {
            cDlgKeyCond d(IDD_KEY_COND, nullptr, lpKey, nullptr);
            result = d.DoModal(0);
        }));
        return result;
    };

    // The lower time raised to 30 by keys while the upper is 10: the upper follows.
    std::string shown[3];
    EXPECT_EQ(1, run(&key, {{[&] { return dlg() != nullptr; },
                             [&] {
                                 HWND h = dlg();
                                 shown[0] = Text(h, kKeyCondComboIds[0]);
                                 shown[1] = Text(h, kKeyCondComboIds[1]);
                                 // Key 18 lies past the three stored values and shows "--", as a
                                 // stored 0 stands for neither pressed nor released.
                                 shown[2] = Text(h, kKeyCondComboIds[18]);
                                 SendDlgItemMessageA(h, 1038, EM_SETSEL, 0, -1);
                                 Type(h, 1038, {'3', '0'});
                             }},
                            {[&] { return Text(dlg(), 1038) == "30"; },
                             [&] { Click(dlg(), 1000); }}}));
    EXPECT_EQ("離", shown[1]);
    EXPECT_EQ("押", shown[0]);
    EXPECT_EQ("--", shown[2]);
    EXPECT_EQ(30, key.m_sPressMin);
    // The bounds were 5 and 10; raising the lower one to 30 pulls the upper one from 10 to 30, so
    // the range is never stored reversed.
    EXPECT_EQ(30, key.m_sPressMax);
    // OK fills the short vector up to its full length and keeps the values it had.
    EXPECT_EQ(cEdFlowKey::kKeyCount, key.m_bbKeys.Size());
    EXPECT_EQ(1, key.m_bbKeys.At(0));
    EXPECT_EQ(2, key.m_bbKeys.At(1));

    // "1～∞" disables both times; OK stores them unchanged.
    bool bTimesOff = false;
    EXPECT_EQ(1, run(&key, {{[&] { return dlg() != nullptr; },
                             [&] {
                                 HWND h = dlg();
                                 SendDlgItemMessageA(h, 1111, BM_CLICK, 0, 0);
                                 // Works on the record of the first run, so the times that are
                                 // disabled here are 30 and 30.
                                 bTimesOff = !Enabled(h, 1038) && !Enabled(h, 1109) && !Enabled(h, 1039);
                                 Click(h, 1000);
                             }}}));
    EXPECT_TRUE(bTimesOff);
    EXPECT_EQ(1, key.m_bPressUnlimited);
    EXPECT_EQ(30, key.m_sPressMin);
    EXPECT_EQ(30, key.m_sPressMax);

    // Cancel after changes leaves every field, the short key vector's length included.
    cEdFlowKey shortKey;
    shortKey.m_sPressMin = 2;
    shortKey.m_sPressMax = 4;
    shortKey.m_bbKeys.assign({0, 1});
    // A full copy taken before the dialog runs, to compare with afterwards.
    const cEdFlowKey before = shortKey;
    EXPECT_EQ(0, run(&shortKey, {{[&] { return dlg() != nullptr; },
                                  [&] {
                                      HWND h = dlg();
                                      Select(h, kKeyCondComboIds[0], 2);
                                      Select(h, 1112, 2);
                                      SendDlgItemMessageA(h, 1108, BM_CLICK, 0, 0);
                                      // 9 is above the stored upper time of 4, so this also tries
                                      // the rule that moves the upper time, and Cancel must
                                      // discard that too.
                                      SetDlgItemTextA(h, 1038, "9");
                                      Click(h, 1001);
                                  }}}));
    EXPECT_EQ(before, shortKey);
    // Still 2 and not kKeyCount: the filling up seen after OK does not happen on Cancel.
    EXPECT_EQ(2, shortKey.m_bbKeys.Size());
}

} // namespace
