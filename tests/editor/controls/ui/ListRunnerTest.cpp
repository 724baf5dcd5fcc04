// The edit-dialog runner of the record list, the condition list's owner protocol, the slider and a
// round trip of the sample project's animation table through the list.
#include <functional>
#include <string>
#include <vector>

#include "common/controls/CtrlVector.h"
#include "editor/controls/CtrlCondList.h"
#include "editor/controls/CtrlList.h"
#include "editor/controls/CtrlSlider.h"
#include "project/Globals.h"
#include "project/ProjectData.h"
#include "resources/EditorResource.h"
#include "tests/editor/controls/ui/EditorControlsTestIds.h"
#include "tests/editor/controls/ui/EditorWindowTest.h"
#include "tests/editor/controls/ui/ListTestSupport.h"
#include "tests/support/BuildTree.h"
#include "tests/support/TempDir.h"

namespace {
constexpr UINT kMsgDecide = WM_APP + 7;

// An edit dialog of a list (and the condition kind chooser's stand-in): once open it runs the
// test's look (s_OnOpen) and ends with s_nResult. It counts how often it was built and deleted.
class cTestEditDlg : public cDlg
{
public:
    cTestEditDlg(int nResId, cDlg* lpParent, cDlgManager* lpManager)
        : cDlg(nResId, lpParent, kWndPlain, lpManager)
    {
        SetDlgProc(&cTestEditDlg::Proc);
        s_lpLive = this;
        ++s_nBuilt;
    }
    cTestEditDlg(int nResId, cDlg* lpParent, const cCondEditArg& arg, cDlgManager* lpManager)
        : cTestEditDlg(nResId, lpParent, lpManager)
    {
        m_Arg = arg;
    }
    ~cTestEditDlg() override
    {
        if (s_lpLive == this)
            s_lpLive = nullptr;
        ++s_nDeleted;
    }

    static INT_PTR CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return s_lpLive ? s_lpLive->OnMessage(hWnd, uMsg, wParam, lParam) : 0;
    }
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        INT_PTR result = DefaultMessage(hWnd, uMsg, wParam, lParam);
        if (uMsg == kMsgDecide) {
            if (s_OnOpen)
                s_OnOpen(*this);
            EndDlg(s_nResult);
        }
        return result;
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        cDlg::OnInitDialog(wParam, lParam);
        PostMessageA(m_hWnd, kMsgDecide, 0, 0);
    }

    static void Reset(INT_PTR nResult, std::function<void(cTestEditDlg&)> onOpen = nullptr)
    {
        s_nResult = nResult;
        s_OnOpen = std::move(onOpen);
        s_nBuilt = s_nDeleted = 0;
    }

    cCondEditArg m_Arg = {nullptr, 0, 0, nullptr};
    static inline cTestEditDlg* s_lpLive = nullptr;
    static inline std::function<void(cTestEditDlg&)> s_OnOpen;
    static inline INT_PTR s_nResult = 0;
    static inline int s_nBuilt = 0;
    static inline int s_nDeleted = 0;
};

using AnimeList = cCtrlList<cDbAnime>;

class ListRunnerTest : public cEditorStepTest<48>
{
protected:
    void SetUp() override
    {
        cEditorStepTest<48>::SetUp();
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        cTestEditDlg::Reset(0);
    }
    cBeepCounter m_Beeps;
};

void CondLine(cString* lpLine, int /*nIndex*/, cCond* lpCond)
{
    *lpLine = "kind " + std::to_string(lpCond->m_byKind);
}
} // namespace

// Mode 2 disables every registered window while the dialog runs, also when it is cancelled; a
// cancelled dialog leaves the lines as they were, OK refills them; the end line opens nothing.
TEST_F(ListRunnerTest, EditDialogModesAndResults)
{
    cProbeDlg<49> tool(IDD_EDITOR_CONTROLS_TEST, &m_Manager);
    ASSERT_EQ(tool.CreateModeless(0, 1), 1);
    cVector<cDbAnime> work = Animes(4);
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, nullptr, &work, &edited, 1, &AnimeLine, 0, 1, 99, 0, 1, 0);
    cTestEditDlg* lpEdit = nullptr;
    std::vector<int> toolEnabled;
    Run(IDD_LIST_TEST, {[&](Dlg& d) {
            d.AttachCtrl(list);
            list.SetSel(1, 1);
            auto rename = [&](cTestEditDlg& e) {
                EXPECT_EQ(lpEdit, &e);
                toolEnabled.push_back(IsWindowEnabled(tool.GetHwnd()) ? 1 : 0);
                work.At(1).m_Name = "new";
            };
            cTestEditDlg::Reset(0, rename);
            EXPECT_EQ(list.EditCur(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunDisable, 1), 0);
            EXPECT_EQ(lpEdit, nullptr);
            EXPECT_EQ(cTestEditDlg::s_nDeleted, 1);
            EXPECT_EQ(list.GetLastOp(), kListOpEdit);
            EXPECT_TRUE(IsWindowEnabled(tool.GetHwnd()));
            EXPECT_EQ(RowText(list.GetHwnd(), 1), "A1");
            cTestEditDlg::Reset(1, rename);
            EXPECT_EQ(list.RunEditDialog(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunDisable, 0), 1);
            EXPECT_EQ(RowText(list.GetHwnd(), 1), "new");
            EXPECT_EQ(list.GetCurSel(), 1);
            EXPECT_TRUE(IsWindowEnabled(tool.GetHwnd()));
            // Mode 1 hides the registered windows instead.
            cTestEditDlg::Reset(0, [&](cTestEditDlg&) { toolEnabled.push_back(IsWindowVisible(tool.GetHwnd()) ? 1 : 0); });
            list.RunEditDialog(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunHide, 1);
            EXPECT_TRUE(IsWindowVisible(tool.GetHwnd()));
            // The end line: nothing opens.
            cTestEditDlg::Reset(1);
            list.ClearSel(4, 1);
            EXPECT_EQ(list.RunEditDialog(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunDisable, 1), 0);
            EXPECT_EQ(cTestEditDlg::s_nBuilt, 0);
        }});
    EXPECT_EQ(toolEnabled, (std::vector<int>{0, 0, 0}));
    tool.DestroyWnd();
    UnhookKeyboard();
}

// Insert through the dialog: OK keeps the record and the old current record is current again,
// Cancel removes it, a full list beeps and opens nothing.
TEST_F(ListRunnerTest, InsertViaDialog)
{
    cVector<cDbAnime> work = Animes(3);
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, nullptr, &work, &edited, 1, &AnimeLine, 0, 1, 4, 0, 1, 0);
    cTestEditDlg* lpEdit = nullptr;
    Run(IDD_LIST_TEST, {[&](Dlg& d) {
            d.AttachCtrl(list);
            list.SetSel(1, 1);
            cTestEditDlg::Reset(0);
            EXPECT_EQ(list.InsertViaDialog(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunKeep, 1), 0);
            EXPECT_EQ(Names(work), "A0 A1 A2");
            EXPECT_EQ(list.GetLastOp(), kListOpInsert);
            cTestEditDlg::Reset(1, [&](cTestEditDlg&) { work.At(1).m_Name = "N"; });
            EXPECT_EQ(list.InsertViaDialog(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunKeep, 1), 1);
            EXPECT_EQ(Names(work), "A0 N A1 A2");
            EXPECT_EQ(list.GetCurSel(), 2);
            EXPECT_EQ(list.CountSelected(), 1);
            cTestEditDlg::Reset(1);
            m_Beeps.Reset();
            EXPECT_EQ(list.InsertViaDialog(&lpEdit, IDD_EDIT_TEST, &m_Manager, kEditRunKeep, 1), 0);
            EXPECT_EQ(cTestEditDlg::s_nBuilt, 0);
            EXPECT_EQ(m_Beeps.Beeps(), 1);
            EXPECT_EQ(Names(work), "A0 N A1 A2");
        }});
}

// The condition list of a record with no condition: only the end line; insert opens the chooser
// on the new condition with the new flag, Cancel leaves the list as before, OK keeps it; the
// hundredth condition beeps; keys copy and paste, Ctrl+I of table 108 inserts nothing.
TEST_F(ListRunnerTest, ConditionListProtocol)
{
    cCondVector conds;
    cCtrlCondList list;
    list.BindConds(IDC_CT_CONDS, nullptr, &conds, &CondLine);
    cTestEditDlg* lpChooser = nullptr;
    std::vector<cCondEditArg> args;
    auto choose = [&](std::uint8_t kind) {
        return [&, kind](cTestEditDlg& e) {
            args.push_back(e.m_Arg);
            if (e.m_Arg.lpCond)
                e.m_Arg.lpCond->m_byKind = kind;
        };
    };
    Run(IDD_COND_TEST,
        {[&](Dlg& d) {
             d.m_OnCommand = [&](Dlg&, WPARAM w, LPARAM) {
                 if (LOWORD(w) == IDC_CT_CONDS && HIWORD(w) == LBN_SELCHANGE)
                     list.ReadSelection();
                 list.AfterOwnerCommand(w);
             };
             d.AttachCtrl(list);
             list.InitCommands(kCondIdsPage);
             HWND h = list.GetHwnd();
             EXPECT_EQ(RowCount(h), 1);
             EXPECT_EQ(RowText(h, 0), kListEndLine);
             cTestEditDlg::Reset(0, choose(3));
             EXPECT_EQ(list.InsertCond(&lpChooser, &m_Manager), 0);
             ASSERT_EQ(args.size(), 1u);
             EXPECT_EQ(args[0].bNew, 1);
             EXPECT_EQ(args[0].nContext, kCondContextAppear);
             EXPECT_EQ(args[0].lpList, &list);
             EXPECT_TRUE(conds.empty());
             EXPECT_EQ(RowCount(h), 1);
             cTestEditDlg::Reset(1, choose(4));
             EXPECT_EQ(list.InsertCond(&lpChooser, &m_Manager), 1);
             ASSERT_EQ(conds.Size(), 1);
             EXPECT_EQ(conds.At(0).m_byKind, 4);
             EXPECT_EQ(RowText(h, 0), "kind 4");
             EXPECT_EQ(list.GetCurSel(), 1);
             // The end line opens no chooser; a condition opens it without the new flag.
             cTestEditDlg::Reset(1, choose(7));
             EXPECT_EQ(list.EditCond(&lpChooser, &m_Manager), 0);
             list.ClearSel(0, 1);
             EXPECT_EQ(list.EditCond(&lpChooser, &m_Manager), 1);
             ASSERT_EQ(args.size(), 3u);
             EXPECT_EQ(args[2].lpCond, &conds.At(0));
             EXPECT_EQ(args[2].bNew, 0);
             EXPECT_EQ(RowText(h, 0), "kind 7");
             SetFocus(h);
             PressKey('C', true);
         },
         [&](Dlg&) { PressKey('V', true); },
         [&](Dlg&) {
             EXPECT_EQ(conds.Size(), 2);
             PressKey('I', true);
         },
         [&](Dlg&) {
             EXPECT_EQ(conds.Size(), 2);
             EXPECT_EQ(list.OnKeyCommand(MAKEWPARAM(IDM_LIST1_KEY_INSERT, 0)), 0);
             EXPECT_EQ(list.OnPopupCommand(MAKEWPARAM(cCtrlCondList::InsertPopupId(kCondIdsPage), 0)), 0);
             // 99 conditions: the hundredth is refused with a beep and no chooser.
             conds.assign(99, cCond());
             list.Refill();
             list.ClearSel(0, 1);
             cTestEditDlg::Reset(1);
             m_Beeps.Reset();
             EXPECT_EQ(list.InsertCond(&lpChooser, &m_Manager), 0);
             EXPECT_EQ(cTestEditDlg::s_nBuilt, 0);
             EXPECT_EQ(m_Beeps.Beeps(), 1);
             EXPECT_EQ(list.Paste(), 0);
             EXPECT_EQ(m_Beeps.Beeps(), 2);
             EXPECT_EQ(conds.Size(), 99);
         }});
}

// A slider with a read-only buddy moved by a key: the buddy follows at once, the dialog gets one
// command with the slider's id, the field waits for StoreCtrls; UpdateCtrls sends the command too.
// A slider without a buddy still notifies, and keeps the low 16 bits of its range.
TEST_F(ListRunnerTest, SliderWithBuddy)
{
    int volume = 60;
    int bare = 5;
    cCtrlVector<cCtrlSlider> sliders(2);
    sliders.At(0).Bind(IDC_ST_SLIDER, &volume, 0, 100, 10, 10, IDC_ST_BUDDY);
    sliders.At(1).Bind(IDC_ST_BARE, &bare, 0, 0x10000 + 255, 16, 1, 0);
    const WPARAM kVolumeCmd = MAKEWPARAM(IDC_ST_SLIDER, 0);
    const WPARAM kBareCmd = MAKEWPARAM(IDC_ST_BARE, 0);
    Run(IDD_SLIDER_TEST,
        {[&](Dlg& d) {
             d.AttachCtrls(sliders);
             EXPECT_EQ(CtrlText(GetDlgItem(d.GetHwnd(), IDC_ST_BUDDY)), "60");
             EXPECT_EQ(SendMessageA(sliders.At(1).GetHwnd(), TBM_GETRANGEMAX, 0, 0), 255);
             d.m_Seen.clear();
             SetFocus(sliders.At(0).GetHwnd());
             PressKey(VK_RIGHT);
         },
         [&](Dlg& d) {
             EXPECT_EQ(sliders.At(0).GetPos(), 70);
             EXPECT_EQ(CtrlText(GetDlgItem(d.GetHwnd(), IDC_ST_BUDDY)), "70");
             EXPECT_EQ(d.Count(WM_COMMAND, kVolumeCmd), 1);
             EXPECT_EQ(volume, 60);
             d.StoreCtrls();
             EXPECT_EQ(volume, 70);
             d.m_Seen.clear();
             volume = 30;
             d.UpdateCtrls();
             EXPECT_EQ(d.Count(WM_COMMAND, kVolumeCmd), 1);
             EXPECT_EQ(d.Count(WM_COMMAND, kBareCmd), 1);
             EXPECT_EQ(CtrlText(GetDlgItem(d.GetHwnd(), IDC_ST_BUDDY)), "30");
             sliders.At(1).SetPos(200);
             EXPECT_EQ(d.Count(WM_COMMAND, kBareCmd), 2);
             d.StoreCtrls();
             EXPECT_EQ(bare, 200);
             sliders.At(0).Enable(0);
             EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.GetHwnd(), IDC_ST_BUDDY)));
         }});
}

// The sample project's animation table through the list: Ctrl+C and Ctrl+V on record 1, stored,
// saved and loaded again: the copy is there and record 0 is unchanged.
TEST_F(ListRunnerTest, SampleAnimationTableRoundTrip)
{
    cTempDir dir;
    ASSERT_TRUE(CopyTree(BuildFolder("sample"), dir.File("project")));
    char previous[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.File("project").c_str()));
    g_Database = cDatabase();
    ASSERT_EQ(LoadProjectData(), 1);
    const cVector<cDbAnime> before = g_Database.m_Animes;
    ASSERT_GE(before.Size(), 2);
    cVector<cDbAnime> work;
    cDbAnime edited;
    AnimeList list;
    list.GetBind().Fill(IDC_LT_LIST, &g_Database.m_Animes, &work, &edited, 1, &AnimeLine, 1, 1, 999, 1, 1, 0);
    Run(IDD_LIST_TEST, {[&](Dlg& d) {
                            d.m_OnCommand = [&](Dlg& dd, WPARAM w, LPARAM) {
                                if (!list.OnKeyCommand(w))
                                    list.OnPopupCommand(w);
                                dd.RefreshLists();
                            };
                            d.AttachCtrl(list);
                            list.SetCommands(IDR_LIST_ACCEL_1_FIXED, IDR_LIST_MENU_1_FIXED, kListModeFixed, 1);
                            SetFocus(list.GetHwnd());
                            list.ClearSel(0, 1);
                            PressKey('C', true);
                        },
                        [&](Dlg&) { PressKey('V', true); },
                        [&](Dlg& d) {
                            EXPECT_EQ(g_Database.m_Animes.Size(), before.Size());
                            d.StoreCtrls();
                        }});
    EXPECT_EQ(SaveProjectData(), 1);
    g_Database = cDatabase();
    EXPECT_EQ(LoadProjectData(), 1);
    const cVector<cDbAnime>& after = g_Database.m_Animes;
    ASSERT_EQ(after.Size(), before.Size() + 1);
    EXPECT_EQ(after.At(0).m_Name, before.At(0).m_Name);
    EXPECT_EQ(after.At(0).m_Frames.size(), before.At(0).m_Frames.size());
    EXPECT_EQ(after.At(1).m_Name, before.At(1).m_Name);
    EXPECT_EQ(after.At(2).m_Name, before.At(1).m_Name);
    EXPECT_EQ(after.At(2).m_Frames.size(), before.At(1).m_Frames.size());
    SetCurrentDirectoryA(previous);
    g_Database = cDatabase();
}
