// The common variable names as a maker meets them in the editor's windows on a sample copy: the
// sample names variable 1, and every list of common variables (the world event dialog's two, those
// of the condition and command dialogs that a character's flow page opens) shows that name on
// variable 1's line; a condition on the variable names it in its line; a rename in one list is seen
// in all the others and is stored in variable 1's entry of data\GValInfo.dat.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/flow/DlgCmdSelect.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "project/VarName.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tools/sample/SampleProject.h"

namespace {

// The flow page's buttons that insert a flow and open the condition chooser and the command
// chooser.
constexpr int kFlowInsert = 1066;
constexpr int kCondInsert = 1083;
constexpr int kCmdInsert = 1068;
// The flow page's condition list.
constexpr int kCondList = 1086;
// The condition chooser's button of the common variable kind, that dialog's list, and the buttons
// of the status kind and of its left operand's kind (position 1: a variable).
constexpr int kCondCommonVar = 1267;
constexpr int kCondCommonList = 1045;
constexpr int kCondStatus = 1270;
constexpr int kCondStatusLeftKind = 11175;
constexpr int kCondStatusLeftVar = 1402;

// A list of common variables in a dialog that the flow page opens: the page's button, the
// chooser's caption and the button of the kind, the kind dialog's caption, a combo set first so
// that the list shows common variables (0: none) and the position it is set to, and the list.
struct FlowPageList
{
    const char* lpLabel;
    int nPageButton;
    const char* lpChooser;
    int nKindButton;
    const char* lpDialog;
    int nShowCombo;
    int nShowPos;
    int nList;
};

const FlowPageList kFlowPageLists[] = {
    {"common variable condition", kCondInsert, "条件", kCondCommonVar, "コモン変数条件", 0, 0, kCondCommonList},
    {"status condition on a variable", kCondInsert, "条件", kCondStatus, "ステータス条件", kCondStatusLeftKind, 1,
     kCondStatusLeftVar},
    {"message", kCmdInsert, "コマンド", CmdKindButtonId(19), "メッセージ", 0, 0, IDC_MSG_GVAR},
    {"status operation on a variable", kCmdInsert, "コマンド", CmdKindButtonId(22), "ステータスの操作",
     IDC_CST_LEFT_KIND, 1, IDC_CST_LEFT_VAR},
    {"code", kCmdInsert, "コマンド", CmdKindButtonId(37), "コードの実行", 0, 0, IDC_CCODE_COMMON},
    {"arrange", kCmdInsert, "コマンド", CmdKindButtonId(38), "アレンジ", 0, 0, IDC_CARR_VAR},
};

std::string Item(HWND hDlg, int nId, int nPos)
{
    char buf[256] = "(none)";
    SendDlgItemMessageA(hDlg, nId, CB_GETLBTEXT, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(buf));
    return buf;
}

// The variable the sample names, and its line in the lists: its three-digit number and its name.
constexpr int kCoins = kSampleCoinCountVariable;
std::string CoinsLine(const std::string& name)
{
    char number[8] = "";
    snprintf(number, sizeof number, "%03d ", kCoins);
    return number + name;
}

class VariableNames : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        // Stage palette character 1, whose flows are its own, for the dialogs of its flow page.
        ASSERT_NE(OpenStage(20, 15,
                            [] {
                                g_Stage.PlaceChara(g_Stage.CellIndex(2, 8), Player());
                                g_Stage.m_vPalChara.resize(2);
                                g_Stage.m_vPalChara.At(1).m_byInheritSrc = kInheritNone;
                            }),
                  nullptr);
    }

    static cPropSheet*& Slot()
    {
        return cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->DataWndSlot(kLayerChara);
    }

    // The character window of stage palette character 1 on its flow page, with a new flow: the
    // page, or null.
    static HWND OpenFlowPage()
    {
        EditConfig.m_anDataPage[kLayerChara] = 3;
        cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->EditEntry(1);
        auto* lpWnd = static_cast<cCharaDataWnd*>(Slot());
        if (!lpWnd || !lpWnd->CharaPage(3))
            return nullptr;
        lpWnd->SelectPage(3);
        const HWND hPage = lpWnd->CharaPage(3)->GetHwnd();
        SendDlgItemMessageA(hPage, kFlowInsert, BM_CLICK, 0, 0);
        return hPage;
    }

    static bool CloseFlowPage()
    {
        PostMessageA(Slot()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return Pump(
            [] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return Slot() == nullptr;
            },
            ScaledWait(5000));
    }

    // Opens the list's dialog from the flow page through its chooser; act runs in it, and then it is
    // cancelled (or left with OK when act says so).
    static void RunFlowPageDialog(HWND hPage, const FlowPageList& list, const std::function<bool(HWND)>& act)
    {
        cWatcher w([&] {
            const HWND hChooser = WaitForDialog(list.lpChooser);
            if (!hChooser)
                return;
            PostMessageA(hChooser, WM_COMMAND, MAKEWPARAM(list.nKindButton, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hChooser, list.nKindButton)));
            const HWND h = WaitForDialog(list.lpDialog);
            if (!h)
                return;
            if (list.nShowCombo)
                Choose(h, list.nShowCombo, list.nShowPos);
            ClickToClose(h, act(h) ? IDC_OK : IDC_CANCEL);
        });
        SendDlgItemMessageA(hPage, list.nPageButton, BM_CLICK, 0, 0);
    }

    // The world map window opened, its event palette's template edited with "編集": act runs in the
    // world event dialog, which is then cancelled, and the map window is closed. The variable's lines
    // in the dialog's two lists as they were last: the appearance condition's (after "変数条件なし")
    // and the variation's.
    static std::vector<std::string> InWorldEventDialog(const std::function<void(HWND)>& act = nullptr)
    {
        std::vector<std::string> lines;
        Command(IDM_WORLD_MAP);
        cWorldMapWnd* lpMap = cWorldMapWnd::Live();
        if (!lpMap || !lpMap->GetHwnd())
            return lines;
        SendMessageA(lpMap->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
        if (cEventPaletteDlg* lpPalette = cEventPaletteDlg::Live()) {
            cWatcher w([&] {
                const HWND h = WaitForDialog("イベント");
                if (!h)
                    return;
                if (act)
                    act(h);
                lines = {Item(h, IDC_WE_COND_VAR, kCoins), Item(h, IDC_WE_VAR_VAR, kCoins - 1)};
                ClickToClose(h, IDC_CANCEL);
            });
            const HWND hPalette = lpPalette->GetHwnd();
            SendMessageA(hPalette, WM_COMMAND, MAKEWPARAM(IDC_EP_EDIT, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hPalette, IDC_EP_EDIT)));
        }
        SendMessageA(lpMap->GetHwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(Pump([] { return !cWorldMapWnd::Live() || !cWorldMapWnd::Live()->GetHwnd(); }, ScaledWait(5000)));
        return lines;
    }

    // Every list shows the variable's line.
    static void ExpectEveryList(const std::string& expected)
    {
        EXPECT_EQ(InWorldEventDialog(), (std::vector<std::string>{expected, expected})) << "the world event dialog";
        const HWND hPage = OpenFlowPage();
        ASSERT_NE(hPage, nullptr);
        for (const FlowPageList& list : kFlowPageLists) {
            SCOPED_TRACE(list.lpLabel);
            std::string line = "(not shown)";
            RunFlowPageDialog(hPage, list, [&](HWND h) {
                line = Item(h, list.nList, kCoins - 1);
                return false;
            });
            EXPECT_EQ(line, expected);
        }
        ASSERT_TRUE(CloseFlowPage());
    }
};

TEST_F(VariableNames, TheSampleNameShowsForItsVariableEverywhereAndARenameReachesEveryListAndItsEntry)
{
    cBoxRecorder boxes;
    ExpectEveryList(CoinsLine("コイン枚数"));

    // A condition on the variable made in its dialog: the flow page's condition list names it.
    const HWND hPage = OpenFlowPage();
    ASSERT_NE(hPage, nullptr);
    RunFlowPageDialog(hPage, kFlowPageLists[0], [](HWND h) {
        Choose(h, kCondCommonList, kCoins - 1);
        return true;
    });
    // The condition's line, then the list's end line.
    const std::vector<std::string> conds = ListLines(GetDlgItem(hPage, kCondList));
    ASSERT_EQ(conds.size(), 2u);
    EXPECT_NE(conds[0].find("「" + CoinsLine("コイン枚数") + "」"), std::string::npos) << conds[0];
    ASSERT_TRUE(CloseFlowPage());

    // Renamed in the world event dialog's condition list: the variation list beside it shows the
    // new name at once, every other list afterwards, and the names file holds it in the variable's
    // entry.
    const std::string renamed = "所持コイン";
    const std::vector<std::string> world = InWorldEventDialog([&](HWND h) {
        Choose(h, IDC_WE_COND_VAR, kCoins);
        PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_WE_COND_RENAME, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(h, IDC_WE_COND_RENAME)));
        if (const HWND hInput = WaitForDialog("変数名の入力")) {
            SetDlgItemTextA(hInput, IDC_INPUT_EDIT, renamed.c_str());
            ClickToClose(hInput, IDC_OK);
        }
        // The lists are filled again once the rename has returned.
        const DWORD nStart = GetTickCount();
        while (Item(h, IDC_WE_VAR_VAR, kCoins - 1) != CoinsLine(renamed) &&
               GetTickCount() - nStart < ScaledWait(10000))
            Sleep(10);
    });
    EXPECT_EQ(world, (std::vector<std::string>{CoinsLine(renamed), CoinsLine(renamed)}));
    ExpectEveryList(CoinsLine(renamed));
    cVector<cVarName> stored;
    ASSERT_EQ(LoadGValInfo(stored, g_PathTable[kPathGValInfo]), 1);
    EXPECT_EQ(stored.At(kCoins).m_Name, renamed);
    EXPECT_EQ(stored.At(0).m_Name, "");
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

} // namespace
