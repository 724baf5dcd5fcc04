// The palette windows as the main window creates them on a sample copy: clicks and right clicks by
// SendInput, the popup menu answered through the popup hook, surfaces read back.
#include "editor/app/palette/PaletteDlg.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/PropSheet.h"
#include "common/UiSeam.h"
#include "editor/app/DataWndHooks.h"
#include "editor/app/EditorApp.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/palette/PaletteRules.h"
#include "editor/chara/DataWnd.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/Globals.h"
#include "resources/EditorCharaResource.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/editor/app/ui/PopupRecorder.h"

namespace {

template <class T>
void Named(cVector<T>& list, int n, const std::string& prefix)
{
    list.resize(n);
    for (int i = 1; i < n; ++i) {
        list[i].m_strName = prefix + std::to_string(i);
        list[i].m_sGraphicNo = static_cast<int16_t>(1 + i % 5);
    }
}

std::string StatusText(cPaletteDlg* lpWnd)
{
    // A simple status bar answers for its one part at index 0.
    char buf[128] = "";
    SendMessageA(lpWnd->GetStatusBar(), SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(buf));
    return buf;
}

bool Pressed(cPaletteDlg* lpWnd, UINT nId)
{
    return SendMessageA(lpWnd->GetToolbar(), TB_ISBUTTONCHECKED, nId, 0) != 0;
}

bool Framed(cPaletteDlg* lpWnd, int nIndex)
{
    lpWnd->Draw();
    const int x = nIndex % kPaletteColumns * kPaletteCell;
    const int y = (nIndex / kPaletteColumns - lpWnd->GetTop()) * kPaletteCell;
    return Pixel(lpWnd->GetBmpCtrl().GetBitmap(), x, y + 16) == RGB(255, 255, 255) &&
           Pixel(lpWnd->GetBmpCtrl().GetBitmap(), x + 31, y + 16) == RGB(255, 255, 255);
}

class PaletteWindow : public MainWindow
{
protected:
    // Clicks the left (right) button at (x, y) of the window's cell area, once the window is in
    // front, and waits until the window has taken the button's release.
    static void Click(cPaletteDlg* lpWnd, int x, int y, bool bRight)
    {
        HWND hWnd = lpWnd->GetHwnd();
        SetForegroundWindow(hWnd);
        SetActiveWindow(hWnd);
        POINT pt = {lpWnd->GetFrame().nUsableX + x, lpWnd->GetFrame().nUsableY + y};
        ClientToScreen(hWnd, &pt);
        SetCursorPos(pt.x, pt.y);
        // The window samples the buttons' state as each message arrives: the release is sent once
        // the press has been seen.
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return bRight ? lpWnd->GetMouse().bRightDown != 0 : lpWnd->GetMouse().bLeftDown != 0; }, 2000);
        in.mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return bRight ? lpWnd->GetMouse().bRightDown == 0 : lpWnd->GetMouse().bLeftDown == 0; }, 2000);
        PumpFor(30);
    }
    static void Wheel(cPaletteDlg* lpWnd, int nDelta)
    {
        SendMessageA(lpWnd->GetHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(nDelta))), 0);
    }
};

} // namespace

TEST_F(PaletteWindow, ClicksPickEntriesTheSelectionShowsInEveryWindowOfThePaletteAndToolsFollow)
{
    // The stage block palette stored two rows high; the others open by their lists. (The windows
    // of the start-up store their own placements as they go.)
    g_FrameWnd.DeleteMainWnd();
    StoreWndPlacement(EditConfig.m_aPlacements[cEditConfig::kWndPalette2], 700, 300, 256, 64);
    EditConfig.m_aPlacements[cEditConfig::kWndPalette2].m_nExtra = 1;
    ASSERT_NE(OpenStage(30, 20, [] {
                  Named(g_Stage.m_vPalBlock, 38, "sb");
                  Named(g_Stage.m_vPalChara, 7, "sc");
                  Named(g_Stage.m_vPalItem, 3, "si");
              }),
              nullptr);
    static const char* const kTitles[2][3] = {
        {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット"},
        {"[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"},
    };
    for (int p = 0; p < 2; ++p) {
        for (int k = 0; k < 3; ++k) {
            cPaletteDlg* lpWnd = cPaletteDlg::Instance(p, k);
            ASSERT_NE(lpWnd, nullptr);
            char title[64] = "";
            GetWindowTextA(lpWnd->GetHwnd(), title, sizeof title);
            EXPECT_STREQ(kTitles[p][k], title);
            EXPECT_EQ(IsWindowVisible(lpWnd->GetHwnd()) != 0, k == kLayerBlock) << p << k;
        }
    }
    cPaletteDlg* lpStageBlocks = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
    cPaletteDlg* lpCommonBlocks = cPaletteDlg::Instance(kPaletteCommon, kPaletteKindBlock);
    EXPECT_EQ(lpStageBlocks->GetFrame().nUsableH, 64);
    EXPECT_EQ(lpStageBlocks->GetFrame().nUsableW, kPaletteClientW);
    EXPECT_EQ(lpStageBlocks->GetWindowPos().x, 700);

    // Wheel: -360 one row down (each time), +360 three rows up.
    for (int nTop : {1, 2, 3}) {
        Wheel(lpStageBlocks, -360);
        EXPECT_EQ(lpStageBlocks->GetTop(), nTop);
    }
    Wheel(lpStageBlocks, 360);
    EXPECT_EQ(lpStageBlocks->GetTop(), 0);
    Wheel(lpStageBlocks, -120);

    // A click at (x, y) picks x / 32 + (y / 32 + top) x 8: with top row 1, (70, 40) is entry 18.
    Click(lpStageBlocks, 70, 40, false);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nPalette, kPaletteStage);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 18);
    ASSERT_EQ(g_StageDoc.g_PenBlock.Size(), 1);
    EXPECT_EQ(g_StageDoc.g_PenBlock[0].m_strName, "sb18");
    Wheel(lpStageBlocks, 120);
    Click(lpStageBlocks, 5 * 32 + 9, 20, false);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 5);
    EXPECT_EQ(g_StageDoc.g_PenBlock[0].m_strName, "sb5");

    // Entry 5 is framed in every stage palette window, not in the common ones; each status bar
    // names its own entry 5, or nothing.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Framed(cPaletteDlg::Instance(kPaletteStage, k), 5)) << k;
        EXPECT_FALSE(Framed(cPaletteDlg::Instance(kPaletteCommon, k), 5)) << k;
    }
    EXPECT_EQ(StatusText(lpStageBlocks), "5 : sb5");
    EXPECT_EQ(StatusText(cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)), "5 : sc5");
    EXPECT_EQ(StatusText(cPaletteDlg::Instance(kPaletteStage, kPaletteKindItem)), "");
    EXPECT_EQ(StatusText(lpCommonBlocks), "");

    // A click past the last entry picks nothing: entries 0 to 37 end at column 5 of row 4.
    for (int i = 0; i < 3; ++i)
        Wheel(lpStageBlocks, -120);
    ASSERT_EQ(lpStageBlocks->GetTop(), 3);
    Click(lpStageBlocks, 6 * 32 + 5, 32 + 5, false);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 5);

    // "直線" in the common block palette shows pressed in the stage block palette; the character
    // palettes take tool and right-click mode when their layer is chosen.
    EXPECT_TRUE(Pressed(lpStageBlocks, IDM_TOOL_PEN));
    SendMessageA(lpCommonBlocks->GetHwnd(), WM_COMMAND, IDM_TOOL_LINE, 0);
    EXPECT_EQ(g_StageDoc.m_nTool, kToolLine);
    EXPECT_TRUE(Pressed(lpStageBlocks, IDM_TOOL_LINE));
    EXPECT_FALSE(Pressed(lpStageBlocks, IDM_TOOL_PEN));
    PaletteClipTake(kPaletteStage, kPaletteKindBlock, 3, 0);
    SendMessageA(lpStageBlocks->GetHwnd(), WM_COMMAND, IDM_RCLICK_MENU, 0);
    EXPECT_EQ(g_StageDoc.RightClickMode, 1);
    EXPECT_EQ(g_StageDoc.PaletteClipboard.bHasData, 0);
    EXPECT_TRUE(Pressed(lpCommonBlocks, IDM_RCLICK_MENU));
    cPaletteDlg* lpStageCharas = cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara);
    EXPECT_TRUE(Pressed(lpStageCharas, IDM_TOOL_PEN));
    Command(IDM_LAYER_CHARA);
    EXPECT_TRUE(IsWindowVisible(lpStageCharas->GetHwnd()));
    EXPECT_FALSE(IsWindowVisible(lpStageBlocks->GetHwnd()));
    EXPECT_TRUE(Pressed(lpStageCharas, IDM_TOOL_LINE));
    EXPECT_TRUE(Pressed(lpStageCharas, IDM_RCLICK_MENU));

    // The main window's keys act from a palette as from the main window (the key routing test
    // presses each of them in each tool window): Space moves on to the next layer.
    EXPECT_EQ(lpStageCharas->GetKeyOwner(), g_MainWnd);
    SetForegroundWindow(lpStageCharas->GetHwnd());
    SetActiveWindow(lpStageCharas->GetHwnd());
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == lpStageCharas->GetHwnd(); }, 2000));
    PressKey(VK_SPACE, false);
    EXPECT_TRUE(Pump([] { return g_StageDoc.g_EditLayer == kLayerItem; }, 2000));

    // Closing stores the placement.
    SetWindowPos(lpStageBlocks->GetHwnd(), nullptr, 720, 310, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_FrameWnd.DeleteMainWnd();
    EXPECT_EQ(cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock), nullptr);
    cEditConfig written;
    ASSERT_EQ(written.LoadFromPath(g_PathEditConfig), 1);
    const cWndPlacementRec& place = written.m_aPlacements[cEditConfig::kWndPalette2];
    EXPECT_EQ(place.m_bValid, 1);
    EXPECT_EQ(place.m_nX, 720);
    EXPECT_EQ(place.m_nY, 310);
    EXPECT_EQ(place.m_nWidth, 256);
    EXPECT_EQ(place.m_nHeight, 64);
}

TEST_F(PaletteWindow, PopupOffersByEntryAndItsCommandsChangeTheList)
{
    g_FrameWnd.DeleteMainWnd();
    for (int n = cEditConfig::kWndPalette1; n <= cEditConfig::kWndPalette6; ++n)
        EditConfig.m_aPlacements[n].m_bValid = 0;
    std::vector<uint8_t> flags;
    ASSERT_NE(OpenStage(30, 20, [&] {
                  Named(g_Stage.m_vPalBlock, 12, "sb");
                  Named(g_Stage.m_vPalItem, 1, "si");
                  Named(g_CommonPalette.m_vBlock, 10, "cb");
                  // Stage entry 2 takes its name from common entry 5.
                  flags.assign(kBlockGroupCount, 0);
                  flags[0] = 1;
                  SetInheritSource(g_Stage.m_vPalBlock[2], kInheritCommon, 5, flags);
              }),
              nullptr);
    ASSERT_EQ(g_Stage.m_vPalBlock[2].m_strName, "cb5");

    // A list of entry 0 alone: one row, and the window shows it.
    cPaletteDlg* lpStageItems = cPaletteDlg::Instance(kPaletteStage, kPaletteKindItem);
    EXPECT_EQ(lpStageItems->GetFrame().nUsableH, kPaletteCell);
    EXPECT_EQ(lpStageItems->GetMaxClientH(), 32);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE;
    GetScrollInfo(lpStageItems->GetScrollVert().GetHwnd(), SB_CTL, &si);
    EXPECT_EQ(si.nMax, 0);

    cPaletteDlg* lpStageBlocks = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
    cPaletteDlg* lpCommonBlocks = cPaletteDlg::Instance(kPaletteCommon, kPaletteKindBlock);
    SendMessageA(lpStageBlocks->GetHwnd(), WM_COMMAND, IDM_RCLICK_MENU, 0);
    ASSERT_EQ(g_StageDoc.RightClickMode, 1);

    // On entry 0 with copied data only the two "at the end" items; the end gets a new entry.
    PaletteClipTake(kPaletteStage, kPaletteKindBlock, 4, 0);
    g_StageDoc.g_StageModified = 0;
    {
        cPopupRecorder popup(IDM_PLT_APPEND_NEW);
        Click(lpStageBlocks, 10, 10, true);
        EXPECT_EQ(popup.Shown(), 1);
        EXPECT_EQ(popup.Enabled(), (std::vector<UINT>{IDM_PLT_APPEND_COPY, IDM_PLT_APPEND_NEW}));
        Pump([] { return g_Stage.m_vPalBlock.Size() == 13; }, 2000);
    }
    EXPECT_EQ(g_Stage.m_vPalBlock.Size(), 13);
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 0);
    {
        // Without data, "末尾へ新規作成" alone; a click off the entries opens nothing. A menu
        // closed without a choice changes nothing.
        g_StageDoc.ClearPaletteClipboard();
        g_StageDoc.g_StageModified = 0;
        cPopupRecorder popup(0);
        Click(lpStageBlocks, 10, 10, true);
        EXPECT_EQ(popup.Enabled(), (std::vector<UINT>{IDM_PLT_APPEND_NEW}));
        Click(lpStageBlocks, 5 * 32 + 3, 32 + 3, true);
        EXPECT_EQ(popup.Shown(), 1);
        EXPECT_EQ(g_StageDoc.g_StageModified, 0);
    }

    // Deleting common entry 3 through the popup: the stage entry keeps number 5 and takes its name
    // from the entry that has number 5 now.
    {
        cPopupRecorder popup(IDM_PLT_DELETE);
        Click(lpCommonBlocks, 3 * 32 + 5, 5, true);
        EXPECT_EQ(popup.Shown(), 1);
        EXPECT_EQ(popup.Enabled(), (std::vector<UINT>{IDM_PLT_EDIT, IDM_PLT_CUT, IDM_PLT_COPY, IDM_PLT_INSERT_NEW,
                                                   IDM_PLT_DELETE, IDM_PLT_APPEND_NEW}));
        Pump([] { return g_CommonPalette.m_vBlock.Size() == 9; }, 2000);
    }
    ASSERT_EQ(g_CommonPalette.m_vBlock.Size(), 9);
    EXPECT_EQ(g_CommonPalette.m_vBlock[3].m_strName, "cb4");
    EXPECT_EQ(g_Stage.m_vPalBlock[2].m_sInheritNo, 5);
    EXPECT_EQ(g_Stage.m_vPalBlock[2].m_strName, "cb6");
    EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, 1);
    // The selection fell back to entry 0 and the pen with it.
    EXPECT_EQ(g_StageDoc.PaletteSelection.nPalette, kPaletteCommon);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 0);
    EXPECT_EQ(g_StageDoc.g_PenBlock[0].m_strName, "");

    // In edit mode a right click readies the entry for its data window and opens no menu; looking
    // at an entry changes nothing.
    SendMessageA(lpStageBlocks->GetHwnd(), WM_COMMAND, IDM_RCLICK_EDIT, 0);
    g_StageDoc.g_StageModified = 0;
    {
        cPopupRecorder popup(0);
        Click(lpStageBlocks, 3 * 32 + 5, 5, true);
        EXPECT_EQ(popup.Shown(), 0);
    }
    EXPECT_EQ(g_StageDoc.g_EditMode, kEditStagePalette);
    EXPECT_EQ(g_StageDoc.g_EditTarget.lpBlock, &g_Stage.m_vPalBlock[3]);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 3);
    EXPECT_EQ(g_StageDoc.g_StageModified, 0);

    // The data count through the value dialog; new stage settings refit every window to its list.
    {
        cWatcher w([] {
            HWND h = WaitForDialog("データ数");
            if (!h)
                return;
            SetDlgItemTextA(h, IDC_INPUT_EDIT, "30");
            ClickButton(h, IDC_OK);
        });
        SendMessageA(lpStageItems->GetHwnd(), WM_COMMAND, IDM_PLT_DATA_COUNT, 0);
    }
    EXPECT_EQ(g_Stage.m_vPalItem.Size(), 31);
    EXPECT_EQ(lpStageItems->GetMaxClientH(), 4 * 32);
    g_Stage.m_vPalChara.resize(17);
    g_MainWnd->OnStageSettingsApplied(1);
    EXPECT_EQ(cPaletteDlg::Instance(kPaletteStage, kPaletteKindChara)->GetMaxClientH(), 3 * 32);
}

namespace {

// The draws of the pages below, in order.
std::vector<std::string> s_PageDraws;

// A page that notes each draw under its name.
class cNotingPage : public cDlg
{
public:
    explicit cNotingPage(std::string name)
        : cDlg(IDD_BLOCK_DATA, nullptr, kWndPage, &g_DlgManager), m_Name(std::move(name))
    {
        SetDlgProc(&DataPageProc);
    }
    void Draw() override { s_PageDraws.push_back(m_Name); }

private:
    std::string m_Name;
};

} // namespace

// The idle step draws the current page of every palette window's open data window, whatever the
// kind of window in the slot (the stage palettes' first), and every palette window; with nothing
// changed it leaves no message of its own behind, so an idle editor waits.
TEST_F(PaletteWindow, IdleStepTicksTheOpenDataWindowsAndDrawsEveryPalette)
{
    const char* const kNames[2][3] = {{"common blocks", "common characters", "common items"},
                                      {"stage blocks", "stage characters", "stage items"}};
    std::vector<std::unique_ptr<cNotingPage>> pages;
    std::vector<cPropSheet**> slots;
    const COLORREF kMark = RGB(1, 2, 3);
    for (int nPalette : {kPaletteCommon, kPaletteStage}) {
        for (int nKind : {kPaletteKindBlock, kPaletteKindChara, kPaletteKindItem}) {
            cPaletteDlg* lpWnd = cPaletteDlg::Instance(nPalette, nKind);
            ASSERT_NE(lpWnd, nullptr);
            ASSERT_TRUE(lpWnd->IsReady());
            lpWnd->GetBmpCtrl().GetBitmap().Fill(kMark);
            // The stage item palette has no data window open.
            if (nPalette == kPaletteStage && nKind == kPaletteKindItem)
                continue;
            pages.push_back(std::make_unique<cNotingPage>(kNames[nPalette][nKind]));
            cPropSheet*& lpSlot = lpWnd->DataWndSlot(nKind);
            lpSlot = new cPropSheet(1, lpWnd, &g_DlgManager);
            lpSlot->AddPage(pages.back().get());
            g_DlgManager.AddSheet(lpSlot, &lpSlot);
            ASSERT_TRUE(lpSlot->Create());
            slots.push_back(&lpSlot);
        }
    }
    PumpFor(50);
    s_PageDraws.clear();
    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
    EXPECT_EQ(OnIdle(), 1);
    EXPECT_EQ(s_PageDraws, (std::vector<std::string>{"stage blocks", "stage characters", "common blocks",
                                                      "common characters", "common items"}));
    for (int nPalette : {kPaletteCommon, kPaletteStage}) {
        for (int nKind : {kPaletteKindBlock, kPaletteKindChara, kPaletteKindItem}) {
            cPaletteDlg* lpWnd = cPaletteDlg::Instance(nPalette, nKind);
            EXPECT_NE(Pixel(lpWnd->GetBmpCtrl().GetBitmap(), 0, 0), kMark) << kNames[nPalette][nKind];
        }
    }

    // Once the messages are handled, another step leaves nothing to paint.
    PumpFor(50);
    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
    OnIdle();
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT, 0u);

    for (cPropSheet** lpSlot : slots)
        EndDataWndInSlot(lpSlot);
    PumpFor(20);
}

// A quick hand: the pointer has gone on before the editor takes the click. The entry where the
// click happened is picked (left) or opened (right), not the one under the pointer by then.
TEST_F(PaletteWindow, AClickIsTakenWhereItHappened)
{
    g_FrameWnd.DeleteMainWnd();
    ASSERT_NE(OpenStage(30, 20, [] { Named(g_Stage.m_vPalBlock, 20, "sb"); }), nullptr);
    cPaletteDlg* lpWnd = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
    ASSERT_NE(lpWnd, nullptr);
    HWND hWnd = lpWnd->GetHwnd();
    SetForegroundWindow(hWnd);
    SetActiveWindow(hWnd);
    const auto screen = [&](int nEntry) {
        POINT pt = {lpWnd->GetFrame().nUsableX + nEntry % kPaletteColumns * kPaletteCell + 10,
                    lpWnd->GetFrame().nUsableY + (nEntry / kPaletteColumns - lpWnd->GetTop()) * kPaletteCell + 10};
        ClientToScreen(hWnd, &pt);
        return pt;
    };
    const auto quickClick = [&](int nAt, int nThen, bool bRight) {
        const POINT at = screen(nAt);
        const POINT then = screen(nThen);
        SetCursorPos(at.x, at.y);
        PumpFor(30);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
        // Gone on before one message of the click is taken.
        SetCursorPos(then.x, then.y);
        Pump([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0 && !(GetAsyncKeyState(VK_RBUTTON) & 0x8000); },
             2000);
        PumpFor(50);
    };
    quickClick(3, 6, false);
    EXPECT_EQ(g_StageDoc.PaletteSelection.nIndex, 3);
    ASSERT_EQ(g_StageDoc.g_PenBlock.Size(), 1);
    EXPECT_EQ(g_StageDoc.g_PenBlock[0].m_strName, "sb3");

    // The right button edits the entry where it was pressed.
    g_StageDoc.RightClickMode = 0;
    quickClick(5, 1, true);
    cPropSheet*& lpSlot = lpWnd->DataWndSlot(kLayerBlock);
    ASSERT_NE(lpSlot, nullptr);
    EXPECT_EQ(g_EditIndex, 5);
    PostMessageA(lpSlot->GetHwnd(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    EXPECT_TRUE(Pump([&] { return lpSlot == nullptr; }, 3000));
}
