// Unsaved work across the commands that rebuild the stage editor or replace its stage: on a sample
// copy with Grass-1 open, a maker places a brick with the mouse and renames a common block in its
// data window, runs one command, and closes the editor. Every box is answered Yes; each change must
// end in its file, either through a question asked before it could be lost or because the command
// saved it, and the questions asked are the ones the row names.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/stage/NewStageDlg.h"
#include "editor/app/stage/StageOptionDlg.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/BlockDataWnd.h"
#include "editor/chara/ChipDataPage.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/PrjOption.h"
#include "project/WorldMap.h"
#include "resources/EditorWorldResource.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/WaitScale.h"

namespace {

const char kStageQuestion[] = "ステージが変更された可能性があります。\n保存しますか？";
const char kCommonQuestion[] = "コモンパレットが変更された可能性があります。\n保存しますか？";
const char kWorldQuestion[] = "ワールドマップが変更された可能性があります。\n保存しますか？";
const char kQuitQuestion[] = "終了しますか？\n";
const char kNewStageQuestion[] = "現在のステージは破棄されます。\n新規作成しますか？\n";
const char kClearEventsQuestion[] = "全てのイベントをクリアしますか？";
const char kGrass[] = "data\\stgk\\Grass-1.stgk_890";
const char kHill[] = "data\\stgk\\Hill-1.stgk_890";
const char kHillPalette[] = "data\\pltk\\Hill.pltk";
const char kCopy[] = "data\\stgk\\Copy.stgk_890";
const char kNewName[] = "改名したブロック";

class UnsavedWork;

// One row: the command (with its own dialogs answered), the boxes it shows, how the editor is
// closed and the boxes that asks, and where the changes must be found afterwards.
struct WorkRow
{
    const char* lpName;
    std::function<void(UnsavedWork&)> command;
    std::vector<std::string> commandBoxes;
    bool bCloseByFrame;
    std::vector<std::string> closeBoxes;
    const char* lpStageFile;    // the file that holds the brick at the end
    bool bHillPalette = false;  // the stage file holds the palette the command loaded
    bool bEventsCleared = false; // data\WorldMap.dat holds the world map without its events
};

void PrintTo(const WorkRow& row, std::ostream* lpOut)
{
    *lpOut << row.lpName;
}

std::string WorkRowName(const testing::TestParamInfo<WorkRow>& row)
{
    return row.param.lpName;
}

std::vector<std::string> Texts(const cBoxRecorder& boxes)
{
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes())
        texts.push_back(box.text);
    return texts;
}

std::vector<std::string> BlockNames(const cStage& stage)
{
    std::vector<std::string> names;
    for (const cEdBlock& block : stage.m_vPalBlock)
        names.push_back(block.m_strName);
    return names;
}

int s_nStarts = 0;
HINSTANCE RecordGameStart(HWND, const char*, const char*, const char*, const char*, int)
{
    ++s_nStarts;
    return reinterpret_cast<HINSTANCE>(42);
}

class UnsavedWork : public MainWindow, public testing::WithParamInterface<WorkRow>
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
        g_PrjOption.m_bAutoGamePath = 1;
        s_nStarts = 0;
        m_PrevShell = SetShellExecuteHook(&RecordGameStart);
        // A stage palette file of another stage, told apart by a block of its own, for the
        // palette load.
        cStage hill;
        ASSERT_EQ(hill.LoadFromPath(kHill), 1);
        ASSERT_GT(hill.m_vPalBlock.Size(), 1);
        hill.m_vPalBlock.At(1).m_strName = "丘の土";
        ASSERT_EQ(hill.SavePalette(kHillPalette), 1);
        m_HillNames = BlockNames(hill);
    }
    void TearDown() override
    {
        SetShellExecuteHook(m_PrevShell);
        MainWindow::TearDown();
    }

public:
    // Sends a command and waits until the main window has started afresh after its stage switch.
    void CommandAndSwitch(UINT nId)
    {
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(nId);
        EXPECT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, ScaledWait(5000)));
    }

    // Presses OK of a sheet the main window holds and waits until the sheet has gone.
    static void PressSheetOk(const std::function<cPropSheet*()>& sheet)
    {
        ASSERT_NE(sheet(), nullptr);
        PostMessageA(sheet()->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        EXPECT_TRUE(Pump(
            [&] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return sheet() == nullptr;
            },
            ScaledWait(5000)));
    }

    std::string ProjectFile(const char* lpPath) const { return m_Project.Path() + lpPath; }

    // Grass-1 opened with the open command.
    void OpenGrass()
    {
        cDialogRecorder dialogs;
        dialogs.Choose(ProjectFile(kGrass));
        CommandAndSwitch(IDM_STAGE_OPEN_KEY);
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        ASSERT_EQ(g_StageDoc.g_StageModified, 0);
        ASSERT_EQ(g_StageDoc.g_CommonPaletteModified, 0);
    }

    // A click (or right click) on a palette entry's cell, the release sent once the press is seen.
    static void ClickEntry(cPaletteDlg* lpWnd, int nEntry, bool bRight)
    {
        BringPalette(lpWnd);
        POINT pt = {lpWnd->GetFrame().nUsableX + nEntry % 8 * 32 + 9,
                    lpWnd->GetFrame().nUsableY + (nEntry / 8 - lpWnd->GetTop()) * 32 + 9};
        ClientToScreen(lpWnd->GetHwnd(), &pt);
        SetCursorPos(pt.x, pt.y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return bRight ? lpWnd->GetMouse().bRightDown != 0 : lpWnd->GetMouse().bLeftDown != 0; }, 3000);
        in.mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return bRight ? lpWnd->GetMouse().bRightDown == 0 : lpWnd->GetMouse().bLeftDown == 0; }, 3000);
    }

    // The stage's first block taken into the pen in the stage block palette and pressed with the
    // mouse on an empty cell of the view.
    void PlaceBrick()
    {
        Command(IDM_LAYER_BLOCK);
        cPaletteDlg* lpBlocks = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
        ASSERT_NE(lpBlocks, nullptr);
        ASSERT_GT(g_Stage.m_vPalBlock.Size(), 1);
        lpBlocks->ResizeKeepPos(256, 32);
        ClickEntry(lpBlocks, 1, false);
        ASSERT_EQ(g_StageDoc.PaletteSelection.nIndex, 1);
        cMainWnd& main = *g_MainWnd;
        m_nBrickX = -1;
        for (int y = main.GetViewY() + 1; y < main.GetViewY() + 8 && m_nBrickX < 0; ++y) {
            for (int x = main.GetViewX() + 1; x < main.GetViewX() + 12 && m_nBrickX < 0; ++x) {
                if (!g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).IsOccupied()) {
                    m_nBrickX = x;
                    m_nBrickY = y;
                }
            }
        }
        ASSERT_GE(m_nBrickX, 0);
        SetForegroundWindow(main.GetHwnd());
        SetActiveWindow(main.GetHwnd());
        ASSERT_TRUE(Pump([&] { return GetActiveWindow() == main.GetHwnd(); }, 2000));
        ASSERT_TRUE(DragCells(main, {{m_nBrickX, m_nBrickY}}, false));
        ASSERT_TRUE(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(m_nBrickX, m_nBrickY)).IsOccupied());
        ASSERT_EQ(g_StageDoc.g_StageModified, 1);
    }

    // Common block 1 renamed: a right click on it opens its data window; the name typed; OK.
    void RenameCommonBlock()
    {
        cPaletteDlg* lpBlocks = cPaletteDlg::Instance(kPaletteCommon, kPaletteKindBlock);
        ASSERT_NE(lpBlocks, nullptr);
        ASSERT_GT(g_CommonPalette.m_vBlock.Size(), 1);
        ASSERT_NE(g_CommonPalette.m_vBlock.At(1).m_strName, kNewName);
        ASSERT_EQ(g_StageDoc.RightClickMode, 0);
        lpBlocks->ResizeKeepPos(256, 32);
        ClickEntry(lpBlocks, 1, true);
        cPropSheet*& lpSlot = lpBlocks->DataWndSlot(kLayerBlock);
        ASSERT_TRUE(Pump([&] { return lpSlot != nullptr && lpSlot->GetHwnd() != nullptr; }, ScaledWait(5000)));
        SetDlgItemTextA(static_cast<cBlockDataWnd*>(lpSlot)->BlockPage()->GetHwnd(), chip_ids::kIdName, kNewName);
        PostMessageA(lpSlot->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        ASSERT_TRUE(Pump(
            [&] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return lpSlot == nullptr;
            },
            ScaledWait(5000)));
        ASSERT_EQ(g_CommonPalette.m_vBlock.At(1).m_strName, kNewName);
        ASSERT_EQ(g_StageDoc.g_CommonPaletteModified, 1);
    }

    int m_nBrickX = -1;
    int m_nBrickY = -1;
    std::vector<std::string> m_HillNames;
    ShellExecuteHook m_PrevShell = nullptr;
};

// The stage palette loaded while the maker works on a layer.
std::function<void(UnsavedWork&)> LoadPaletteOn(UINT nLayerCommand)
{
    return [nLayerCommand](UnsavedWork& t) {
        SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nLayerCommand, 0);
        cDialogRecorder dialogs;
        dialogs.Choose(t.ProjectFile(kHillPalette));
        t.CommandAndSwitch(IDM_LOAD_STAGE_PALETTE);
        EXPECT_EQ(dialogs.Dialogs().size(), 1u);
    };
}

void SendCommand(UINT nId)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
}

void OpenWorldMap()
{
    SendCommand(IDM_WORLD_MAP);
    ASSERT_NE(cWorldMapWnd::Live(), nullptr);
    ASSERT_NE(cWorldMapWnd::Live()->GetHwnd(), nullptr);
    ASSERT_EQ(g_FrameWnd.GetChildKind(), cFrameWnd::kChildWorldMap);
}

const std::vector<std::string> kBoth = {kStageQuestion, kCommonQuestion};
const std::vector<std::string> kCommonOnly = {kCommonQuestion};
const std::vector<std::string> kNone = {};

// The commands that replace the stage or rebuild the main window.
const WorkRow kRebuildRows[] = {
    {"StagePaletteLoadOnTheBlockLayer", LoadPaletteOn(IDM_LAYER_BLOCK), kNone, false, kBoth, kGrass, true},
    {"StagePaletteLoadOnTheCharacterLayer", LoadPaletteOn(IDM_LAYER_CHARA), kNone, false, kBoth, kGrass, true},
    {"StagePaletteLoadOnTheItemLayer", LoadPaletteOn(IDM_LAYER_ITEM), kNone, false, kBoth, kGrass, true},
    {"OpenAnotherStage",
     [](UnsavedWork& t) {
         cDialogRecorder dialogs;
         dialogs.Choose(t.ProjectFile(kHill));
         t.CommandAndSwitch(IDM_STAGE_OPEN_KEY);
         EXPECT_NE(g_StageDoc.m_strPath.find("Hill-1"), std::string::npos) << g_StageDoc.m_strPath;
     },
     {kStageQuestion}, false, kCommonOnly, kGrass},
    {"NewStage",
     [](UnsavedWork& t) {
         EditConfig.m_strNewTemplateStage.clear();
         EditConfig.m_nNewPaletteChoice = kNewPaletteEmpty;
         WhenDialogOpens([] {
             if (cNewStageDlg::s_lpInstance)
                 SendMessageA(cNewStageDlg::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_OK, 0);
         });
         t.CommandAndSwitch(IDM_STAGE_NEW_KEY);
         EXPECT_TRUE(g_StageDoc.m_strPath.empty());
     },
     {kStageQuestion, kNewStageQuestion}, false, kCommonOnly, kGrass},
    {"CloseTheStage",
     [](UnsavedWork& t) {
         t.CommandAndSwitch(IDM_STAGE_CLOSE);
         EXPECT_EQ(g_StageDoc.g_StageOpen, 0);
     },
     {kStageQuestion}, false, kCommonOnly, kGrass},
};

// The commands that save, or open and close other windows, and the close from the taskbar entry.
const WorkRow kOtherRows[] = {
    {"SaveAs",
     [](UnsavedWork& t) {
         cDialogRecorder dialogs;
         dialogs.Choose(t.ProjectFile(kCopy));
         SendCommand(IDM_SAVE_STAGE_AS);
         EXPECT_EQ(dialogs.Dialogs().size(), 1u);
     },
     kNone, false, kNone, kCopy},
    {"TestPlayAndItsReturn",
     [](UnsavedWork&) {
         SendCommand(IDM_TEST_PLAY_KEY);
         EXPECT_EQ(s_nStarts, 1);
         for (ULONG_PTR nCode : {1, 0}) {
             int nValue = 1;
             COPYDATASTRUCT data = {nCode, sizeof nValue, &nValue};
             SendMessageA(g_FrameWnd.GetHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
         }
         EXPECT_EQ(g_TestPlayRunning, 0);
     },
     kNone, false, kNone, kGrass},
    {"WorldMapWindowOpenedAndClosed",
     [](UnsavedWork&) {
         OpenWorldMap();
         SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_CLOSE, 0, 0);
         EXPECT_TRUE(Pump([] { return g_FrameWnd.GetChildKind() == cFrameWnd::kChildMain; }, ScaledWait(5000)));
     },
     kNone, false, kBoth, kGrass},
    {"DatabaseOk",
     [](UnsavedWork& t) {
         SendCommand(IDM_DATABASE);
         t.PressSheetOk([] { return g_MainWnd->DatabaseSlot(); });
     },
     kNone, false, kBoth, kGrass},
    {"SystemSettingsOk",
     [](UnsavedWork& t) {
         SendCommand(IDM_SYSTEM);
         t.PressSheetOk([] { return g_MainWnd->SystemSheetSlot(); });
     },
     kNone, false, kBoth, kGrass},
    {"ProjectOptionsOk",
     [](UnsavedWork& t) {
         SendCommand(IDM_PRJ_OPTION);
         t.PressSheetOk([] { return g_MainWnd->PrjOptionSlot(); });
     },
     kNone, false, kBoth, kGrass},
    {"StageSettingsOk",
     [](UnsavedWork& t) {
         SendCommand(IDM_STAGE_SETTINGS);
         t.PressSheetOk([] { return g_MainWnd->StageSettingsSlot(); });
     },
     kNone, false, kBoth, kGrass},
    {"StageOptionsOk",
     [](UnsavedWork&) {
         WhenDialogOpens([] {
             if (cStageOptionDlg::s_lpInstance)
                 SendMessageA(cStageOptionDlg::s_lpInstance->GetHwnd(), WM_COMMAND, IDC_OK, 0);
         });
         SendCommand(IDM_STAGE_OPTIONS);
     },
     kNone, false, kBoth, kGrass},
    // Closed from the taskbar entry (the frame window) instead of the main window's close box.
    {"NothingThenTheFramesClose", [](UnsavedWork&) {}, kNone, true, {kQuitQuestion, kStageQuestion, kCommonQuestion},
     kGrass},
    {"WorldMapEditedThenTheFramesClose",
     [](UnsavedWork&) {
         OpenWorldMap();
         ASSERT_FALSE(g_WorldMap.m_vEvents.empty());
         SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
         EXPECT_TRUE(g_WorldMap.m_vEvents.empty());
     },
     {kClearEventsQuestion}, true, {kQuitQuestion, kWorldQuestion, kStageQuestion, kCommonQuestion}, kGrass, false,
     true},
};

} // namespace

TEST_P(UnsavedWork, EveryChangeIsAskedForOrSavedBeforeTheEditorCloses)
{
    const WorkRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenGrass());
    ASSERT_NO_FATAL_FAILURE(PlaceBrick());
    ASSERT_NO_FATAL_FAILURE(RenameCommonBlock());
    ASSERT_NE(BlockNames(g_Stage), m_HillNames);

    {
        cBoxRecorder boxes(IDYES);
        row.command(*this);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(Texts(boxes), row.commandBoxes);
    }
    {
        cBoxRecorder boxes(IDYES);
        const HWND hFrame = g_FrameWnd.GetHwnd();
        ASSERT_NE(g_MainWnd, nullptr);
        SendMessageA(row.bCloseByFrame ? hFrame : g_MainWnd->GetHwnd(), WM_CLOSE, 0, 0);
        EXPECT_EQ(Texts(boxes), row.closeBoxes);
        EXPECT_FALSE(IsWindow(hFrame));
    }

    cCommonPalette common;
    ASSERT_EQ(common.LoadFromPath(g_PathTable[kPathCommonPalette]), 1);
    ASSERT_GT(common.m_vBlock.Size(), 1);
    EXPECT_EQ(common.m_vBlock.At(1).m_strName, kNewName);
    cStage stored;
    ASSERT_EQ(stored.LoadFromPath(row.lpStageFile), 1);
    EXPECT_TRUE(stored.m_vBlockGrid.At(stored.CellIndex(m_nBrickX, m_nBrickY)).IsOccupied());
    if (row.bHillPalette) {
        EXPECT_EQ(BlockNames(stored), m_HillNames);
    }
    if (row.bEventsCleared) {
        cWorldMap map;
        ASSERT_EQ(map.LoadFromPath(g_PathTable[kPathWorldMap]), 1);
        EXPECT_TRUE(map.m_vEvents.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Rebuilds, UnsavedWork, testing::ValuesIn(kRebuildRows), WorkRowName);
INSTANTIATE_TEST_SUITE_P(Others, UnsavedWork, testing::ValuesIn(kOtherRows), WorkRowName);
