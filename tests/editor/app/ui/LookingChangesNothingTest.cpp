// Looking changes nothing: on a sample copy with Grass-1 open, every file of the project made older
// first (each data file of the older data version 889, every file written long ago), a maker opens
// each window of the editor, or uses a tool, and leaves it with OK, キャンセル, its close box or a
// click without changing anything. Afterwards nothing is marked changed, the save questions ask
// nothing and every file of the project keeps its bytes and its write time, through a test play and
// the quit as well. The same windows with a real change still ask, and the answer Yes writes the
// change; a test play writes the change it plays.
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/editor/app/ui/MouseInput.h"
#include "tests/editor/app/ui/ProjectFiles.h"

#include <prsht.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/stage/StageOptionDlg.h"
#include "editor/app/worldmap/EventPaletteDlg.h"
#include "editor/app/worldmap/WorldEventDlg.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/chara/DataWnd.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/database/PrjOptionWnd.h"
#include "project/CommonPalette.h"
#include "project/WorldMap.h"
#include "resources/EditorWorldResource.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/WaitScale.h"

namespace looking {

const char kStageQuestion[] = "ステージが変更された可能性があります。\n保存しますか？";
const char kCommonQuestion[] = "コモンパレットが変更された可能性があります。\n保存しますか？";
const char kWorldQuestion[] = "ワールドマップが変更された可能性があります。\n保存しますか？";
const char kClearEventsQuestion[] = "全てのイベントをクリアしますか？";
const char kGrass[] = "data\\stgk\\Grass-1.stgk_890";
const char kGValInfo[] = "data\\GValInfo.dat";
const char kPrjOption[] = "data\\PrjOption.dat";
const char kWorldMap[] = "data\\WorldMap.dat";
const char kCommonPalette[] = "data\\CommonPalette.cpltk";
const char kNewName[] = "見るだけ";
constexpr std::uint32_t kOlderVersion = 889;

class LookingChangesNothing;

// One row: what the maker does, the questions the stage editor's save check asks afterwards
// (answered Yes), and the file that the change reaches (null: every file keeps its bytes and its
// write time). bMarks: the work may mark a document changed (a tool marks at every stroke); its save
// check then finds no stored value changed.
struct LookRow
{
    std::string label;
    std::function<void(LookingChangesNothing&)> action;
    std::vector<std::string> questions;
    const char* lpChangedFile;
    bool bMarks = false;
};

// How a window is left: its OK, its キャンセル, or its close box.
enum Leave
{
    kOk,
    kCancel,
    kCloseBox,
};
const char* const kLeaveNames[] = {"OK", "キャンセル", "closed"};

// The test play's start of the game program: nothing is started, the start succeeds.
HINSTANCE StartNothing(HWND, const char*, const char*, const char*, const char*, int)
{
    return reinterpret_cast<HINSTANCE>(42);
}

std::vector<std::string> Texts(const cBoxRecorder& boxes)
{
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes.Boxes())
        texts.push_back(box.text);
    return texts;
}

// The data version a data file carries.
std::uint32_t FileVersion(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    return bytes.size() >= 4 ? GetLE32(reinterpret_cast<const unsigned char*>(bytes.data())) : 0;
}

void SendCommand(UINT nId)
{
    SendMessageA(g_MainWnd->GetHwnd(), WM_COMMAND, nId, 0);
}

// Every page of a sheet shown once, as a maker looks through it; the first page is current again.
void ShowEveryPage(HWND hSheet)
{
    HWND hTab = PropSheet_GetTabControl(hSheet);
    const int nPages = hTab ? TabCtrl_GetItemCount(hTab) : 0;
    for (int i = nPages - 1; i >= 0; --i) {
        PropSheet_SetCurSel(hSheet, nullptr, i);
        PumpIdle([] { return false; }, 20);
    }
}

// A sheet left by its OK, its キャンセル or its close box, then the loop until the sheet has gone.
bool LeaveSheet(const std::function<cPropSheet*()>& sheet, Leave leave)
{
    if (!sheet() || !sheet()->GetHwnd())
        return false;
    if (leave == kCloseBox)
        PostMessageA(sheet()->GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        PostMessageA(sheet()->GetHwnd(), PSM_PRESSBUTTON, leave == kOk ? PSBTN_OK : PSBTN_CANCEL, 0);
    return SheetGone(sheet);
}

// A modal dialog left by its OK, its キャンセル or its close box.
void LeaveDialog(HWND hDlg, Leave leave)
{
    if (leave == kCloseBox)
        SendMessageA(hDlg, WM_CLOSE, 0, 0);
    else
        ClickToClose(hDlg, leave == kOk ? IDC_OK : IDC_CANCEL);
}

// The name edit of a data window's first page takes a new text.
void RenameInDataWnd(cPropSheet* lpSheet)
{
    ASSERT_NE(lpSheet, nullptr);
    PropSheet_SetCurSel(lpSheet->GetHwnd(), nullptr, 0);
    PumpIdle([] { return false; }, 20);
    const HWND hPage = PropSheet_GetCurrentPageHwnd(lpSheet->GetHwnd());
    ASSERT_NE(GetDlgItem(hPage, 1002), nullptr);
    SetDlgItemTextA(hPage, 1002, kNewName);
}

class LookingChangesNothing : public MainWindow
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Project.Ready());
        // The game program that a test play finds by its mark; its start goes to the hook.
        ASSERT_TRUE(CopyFileA(BuildFolder("tests\\editor\\app\\game_mark_fixture.exe").c_str(), "Kestrel_Game.exe", FALSE));
        // Every file older: data files of an older data version that the editor reads as they are.
        m_DataFiles = AgeProjectFiles(m_Project.Path(), kOlderVersion);
        for (const char* lpPath : {kGValInfo, kPrjOption, kWorldMap, kCommonPalette, kGrass, "data\\System.dat",
                                   "data\\database\\AnimeSet.dat", "data\\database\\Bgm.dat"}) {
            EXPECT_NE(std::find(m_DataFiles.begin(), m_DataFiles.end(), lpPath), m_DataFiles.end()) << lpPath;
        }
        m_Started = Files();
        m_PrevStart = SetShellExecuteHook(&StartNothing);
        MainWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(OpenStageFile(kGrass));
        ASSERT_EQ(g_StageDoc.g_StageModified, 0);
    }

    void TearDown() override
    {
        SetShellExecuteHook(m_PrevStart);
        MainWindow::TearDown();
    }

    // The project's files before the editor started, and the data files made older.
    FileMap m_Started;
    std::vector<std::string> m_DataFiles;
    ShellExecuteHook m_PrevStart = nullptr;

public:
    FileMap Files() const { return ProjectFiles(m_Project.Path()); }

    // A palette window in front with one row of cells showing.
    static cPaletteDlg* Palette(int nPalette, int nKind)
    {
        cPaletteDlg* lpWnd = cPaletteDlg::Instance(nPalette, nKind);
        if (lpWnd)
            lpWnd->ResizeKeepPos(256, 32);
        return lpWnd;
    }

    // A right click on entry 1 of a palette (right-click mode 0): its data window opens.
    static cPropSheet*& OpenPaletteEntry(int nPalette, int nKind)
    {
        static const UINT kLayers[] = {IDM_LAYER_BLOCK, IDM_LAYER_CHARA, IDM_LAYER_ITEM};
        SendCommand(kLayers[nKind]);
        cPaletteDlg* lpWnd = Palette(nPalette, nKind);
        BringPalette(lpWnd);
        POINT pt = {lpWnd->GetFrame().nUsableX + 32 + 9, lpWnd->GetFrame().nUsableY + 9};
        ClientToScreen(lpWnd->GetHwnd(), &pt);
        MouseEvent(pt, MOUSEEVENTF_RIGHTDOWN);
        PumpIdle([&] { return lpWnd->GetMouse().bRightDown != 0; }, 3000);
        MouseEvent(pt, MOUSEEVENTF_RIGHTUP);
        PumpIdle([&] { return lpWnd->GetMouse().bRightDown == 0; }, 3000);
        cPropSheet*& lpSlot = lpWnd->DataWndSlot(nKind);
        PumpIdle([&] { return lpSlot != nullptr && lpSlot->GetHwnd() != nullptr; }, ScaledWait(5000));
        return lpSlot;
    }

    // A visible cell of the view that holds something on the layer (any layer for kLayerCount),
    // or nothing on any layer when bEmpty.
    static POINT FindCell(int nLayer, bool bEmpty)
    {
        const cMainWnd& main = *g_MainWnd;
        const int nColumns = main.GetFrame().nUsableW / 32;
        const int nRows = main.GetFrame().nUsableH / 32;
        for (int y = main.GetViewY(); y < main.GetViewY() + nRows && y < g_Stage.m_nHeight; ++y) {
            for (int x = main.GetViewX(); x < main.GetViewX() + nColumns && x < g_Stage.m_nWidth; ++x) {
                const int c = g_Stage.CellIndex(x, y);
                const bool abHeld[] = {g_Stage.m_vBlockGrid.At(c).IsOccupied() != 0,
                                       g_Stage.m_vCharaGrid.At(c).IsOccupied() != 0,
                                       g_Stage.m_vItemGrid.At(c).IsOccupied() != 0};
                const bool bAny = abHeld[0] || abHeld[1] || abHeld[2];
                if (bEmpty ? !bAny : abHeld[nLayer])
                    return {x, y};
            }
        }
        return {-1, -1};
    }

    // The data tool on a cell of the layer (edited layer switched to it); the window it opens, or
    // null when none opened.
    static cPropSheet* DataToolOn(int nLayer, bool bEmpty)
    {
        static const UINT kLayers[] = {IDM_LAYER_BLOCK, IDM_LAYER_CHARA, IDM_LAYER_ITEM};
        SendCommand(kLayers[nLayer]);
        EXPECT_TRUE(ClickPaletteTool(Palette(kPaletteStage, nLayer), IDM_TOOL_DATA, kToolData));
        const POINT cell = FindCell(nLayer, bEmpty);
        EXPECT_GE(cell.x, 0) << "no such cell in view";
        if (cell.x < 0)
            return nullptr;
        cMainWnd& main = *g_MainWnd;
        SetForegroundWindow(main.GetHwnd());
        SetActiveWindow(main.GetHwnd());
        Pump([&] { return GetActiveWindow() == main.GetHwnd(); }, 2000);
        EXPECT_TRUE(DragCells(main, {cell}, false));
        cPropSheet** lpSlot = DataOwnerSlot(nLayer, kEditPlaced);
        if (!bEmpty) {
            PumpIdle([&] { return lpSlot && *lpSlot && (*lpSlot)->GetHwnd(); }, ScaledWait(5000));
        }
        return lpSlot ? *lpSlot : nullptr;
    }

    // A data window of a placed cell left (after every page was shown).
    static void DataToolAndLeave(int nLayer, Leave leave)
    {
        cPropSheet* lpSheet = DataToolOn(nLayer, false);
        ASSERT_NE(lpSheet, nullptr);
        ShowEveryPage(lpSheet->GetHwnd());
        cPropSheet** lpSlot = DataOwnerSlot(nLayer, kEditPlaced);
        EXPECT_TRUE(LeaveSheet([lpSlot] { return *lpSlot; }, leave));
    }

    // A palette entry's data window, every page shown (and its name changed when bRename), left.
    static void PaletteEntryLeave(int nPalette, int nKind, bool bRename, Leave leave)
    {
        cPropSheet*& lpSlot = OpenPaletteEntry(nPalette, nKind);
        ASSERT_NE(lpSlot, nullptr);
        ShowEveryPage(lpSlot->GetHwnd());
        if (bRename) {
            ASSERT_NO_FATAL_FAILURE(RenameInDataWnd(lpSlot));
        }
        EXPECT_TRUE(LeaveSheet([&lpSlot] { return lpSlot; }, leave));
    }

    // A sheet of the main window opened with its command, every page shown, then left.
    static void SheetLeave(UINT nCommand, const std::function<cPropSheet*()>& sheet, Leave leave)
    {
        SendCommand(nCommand);
        ASSERT_NE(sheet(), nullptr);
        ShowEveryPage(sheet()->GetHwnd());
        EXPECT_TRUE(LeaveSheet(sheet, leave));
    }

    // The project options with the data window of each default record (block, character, item)
    // opened from its first page, every page shown and OK pressed, then the options' own OK.
    static void DefaultRecordsOk()
    {
        SendCommand(IDM_PRJ_OPTION);
        cPropSheet* lpSheet = g_MainWnd->PrjOptionSlot();
        ASSERT_NE(lpSheet, nullptr);
        PropSheet_SetCurSel(lpSheet->GetHwnd(), nullptr, 0);
        PumpIdle([] { return false; }, 20);
        const HWND hGeneral = PropSheet_GetCurrentPageHwnd(lpSheet->GetHwnd());
        for (int nKind : {kLayerBlock, kLayerChara, kLayerItem}) {
            SCOPED_TRACE(nKind);
            cPropSheet** lpSlot = OpenDefaultRecordWindow(hGeneral, nKind);
            ASSERT_NE(lpSlot, nullptr);
            ShowEveryPage((*lpSlot)->GetHwnd());
            EXPECT_TRUE(LeaveSheet([lpSlot] { return *lpSlot; }, kOk));
        }
        EXPECT_TRUE(LeaveSheet([] { return g_MainWnd->PrjOptionSlot(); }, kOk));
    }

    // The stage options left; with OK, nUndo >= 0 is typed as the undo count first and the wheel
    // direction, which the stage file does not hold, is turned to the other side.
    static void StageOptionsLeave(int nUndo, Leave leave)
    {
        WhenDialogOpens([nUndo, leave] {
            if (!cStageOptionDlg::s_lpInstance)
                return;
            const HWND h = cStageOptionDlg::s_lpInstance->GetHwnd();
            if (leave == kOk) {
                Choose(h, IDC_WHEEL_MODE, g_Stage.m_nWheelDir == 0 ? 1 : 0);
                if (nUndo >= 0)
                    SetDlgItemInt(h, IDC_UNDO_COUNT, static_cast<UINT>(nUndo), FALSE);
                SendMessageA(h, WM_COMMAND, IDC_OK, 0);
            } else if (leave == kCancel) {
                SendMessageA(h, WM_COMMAND, IDC_CANCEL, 0);
            } else {
                SendMessageA(h, WM_CLOSE, 0, 0);
            }
        });
        SendCommand(IDM_STAGE_OPTIONS);
    }

    // A test play of the open stage; the game's end is told at once.
    static void TestPlay()
    {
        SendCommand(IDM_TEST_PLAY_KEY);
        EXPECT_EQ(g_TestPlayRunning, 1);
        g_TestPlayRunning = 0;
    }

    static void OpenWorldMap()
    {
        SendCommand(IDM_WORLD_MAP);
        ASSERT_NE(cWorldMapWnd::Live(), nullptr);
        ASSERT_NE(cWorldMapWnd::Live()->GetHwnd(), nullptr);
    }

    static void CloseWorldMap()
    {
        SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(Pump([] { return g_FrameWnd.GetChildKind() == cFrameWnd::kChildMain && g_MainWnd; },
                         ScaledWait(10000)));
    }

    // The world map opened, its settings dialog left, the map closed.
    static void WorldSettingsLeave(Leave leave)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
        {
            cWatcher w([leave] {
                if (HWND h = WaitForDialog("ワールドマップの設定"))
                    LeaveDialog(h, leave);
            });
            SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_SETTINGS, 0);
        }
        CloseWorldMap();
    }

    // The world map opened, the dialog of its first placed event left, the map closed.
    static void WorldEventLeave(Leave leave)
    {
        ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
        ASSERT_FALSE(g_WorldMap.m_vEvents.empty());
        {
            cWatcher w([leave] {
                if (HWND h = WaitForDialog("イベント"))
                    LeaveDialog(h, leave);
            });
            EXPECT_EQ(cWorldMapWnd::Live()->RunEventDialog(&g_WorldMap.m_vEvents.At(0), 0), leave == kOk ? 1 : 0);
        }
        CloseWorldMap();
    }

    // The world map opened in event mode, the current template's dialog opened with the event
    // palette's "編集" and left with OK, the map closed.
    static void WorldTemplateOk()
    {
        ASSERT_NO_FATAL_FAILURE(OpenWorldMap());
        cWorldMapWnd* lpWnd = cWorldMapWnd::Live();
        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_EVENT_MODE, 0);
        ASSERT_NE(lpWnd->GetEventPalette(), nullptr);
        WhenDialogOpens([] {
            if (cWorldEventDlg::Live())
                ClickButton(cWorldEventDlg::Live()->GetHwnd(), IDC_OK);
        });
        ClickButton(lpWnd->GetEventPalette()->GetHwnd(), IDC_EP_EDIT);
        EXPECT_EQ(cWorldEventDlg::Live(), nullptr);
        CloseWorldMap();
    }

    // A pen stroke on one empty cell of the block layer, taken back with Ctrl+Z.
    static void StrokeTakenBack()
    {
        SendCommand(IDM_LAYER_BLOCK);
        ASSERT_TRUE(ClickPaletteTool(Palette(kPaletteStage, kLayerBlock), IDM_TOOL_PEN, kToolPen));
        const POINT cell = FindCell(kLayerBlock, true);
        ASSERT_GE(cell.x, 0) << "no empty cell in view";
        cMainWnd& main = *g_MainWnd;
        SetForegroundWindow(main.GetHwnd());
        SetActiveWindow(main.GetHwnd());
        Pump([&] { return GetActiveWindow() == main.GetHwnd(); }, 2000);
        const int nSteps = g_StageDoc.m_Undo.GetUndoCount();
        ASSERT_TRUE(DragCells(main, {cell}, false));
        ASSERT_TRUE(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(cell.x, cell.y)).IsOccupied());
        SendCommand(IDM_UNDO_KEY);
        EXPECT_FALSE(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(cell.x, cell.y)).IsOccupied());
        EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), nSteps);
    }
};

// The rows in the order they run in one editor.
std::vector<LookRow> LookRows()
{
    using T = LookingChangesNothing;
    std::vector<LookRow> rows;
    // Looking: each sheet of the main window, every page shown, left each way.
    const struct
    {
        const char* lpName;
        UINT nCommand;
        cPropSheet* (*lpSlot)();
    } kSheets[] = {
        {"stage settings", IDM_STAGE_SETTINGS, [] { return g_MainWnd->StageSettingsSlot(); }},
        {"project options", IDM_PRJ_OPTION, [] { return g_MainWnd->PrjOptionSlot(); }},
        {"System settings", IDM_SYSTEM, [] { return g_MainWnd->SystemSheetSlot(); }},
        {"database", IDM_DATABASE, [] { return g_MainWnd->DatabaseSlot(); }},
    };
    for (const auto& sheet : kSheets) {
        for (Leave leave : {kOk, kCancel, kCloseBox}) {
            const UINT nCommand = sheet.nCommand;
            cPropSheet* (*lpSlot)() = sheet.lpSlot;
            rows.push_back({std::string(sheet.lpName) + ", " + kLeaveNames[leave],
                            [nCommand, lpSlot, leave](T&) { T::SheetLeave(nCommand, lpSlot, leave); }, {}, nullptr});
        }
    }
    rows.push_back({"project options, each default record's data window OK, OK", [](T&) { T::DefaultRecordsOk(); }, {}, nullptr});
    rows.push_back({"stage options, OK (the wheel direction turned)", [](T&) {
                        const int nWheel = g_Stage.m_nWheelDir;
                        T::StageOptionsLeave(-1, kOk);
                        EXPECT_NE(g_Stage.m_nWheelDir, nWheel);
                    }, {}, nullptr});
    for (Leave leave : {kCancel, kCloseBox}) {
        rows.push_back({std::string("stage options, ") + kLeaveNames[leave], [leave](T&) { T::StageOptionsLeave(-1, leave); }, {}, nullptr});
    }
    for (Leave leave : {kOk, kCancel, kCloseBox}) {
        rows.push_back({std::string("world map, its settings ") + kLeaveNames[leave] + ", closed",
                        [leave](T&) { T::WorldSettingsLeave(leave); }, {}, nullptr});
    }
    for (Leave leave : {kOk, kCancel}) {
        rows.push_back({std::string("world map, a placed event's dialog ") + kLeaveNames[leave] + ", closed",
                        [leave](T&) { T::WorldEventLeave(leave); }, {}, nullptr});
    }
    rows.push_back({"world map, a template's dialog from the event palette OK, closed", [](T&) { T::WorldTemplateOk(); }, {}, nullptr});
    // Each palette entry's data window.
    for (int nPalette : {kPaletteCommon, kPaletteStage}) {
        for (int nKind : {kLayerBlock, kLayerChara, kLayerItem}) {
            static const char* const kKinds[] = {"block", "character", "item"};
            rows.push_back({std::string(nPalette == kPaletteCommon ? "common " : "stage ") + kKinds[nKind] + " palette entry, OK",
                            [nPalette, nKind](T&) { T::PaletteEntryLeave(nPalette, nKind, false, kOk); }, {}, nullptr});
        }
    }
    rows.push_back({"common character palette entry, キャンセル",
                    [](T&) { T::PaletteEntryLeave(kPaletteCommon, kLayerChara, false, kCancel); }, {}, nullptr});
    rows.push_back({"stage item palette entry, closed",
                    [](T&) { T::PaletteEntryLeave(kPaletteStage, kLayerItem, false, kCloseBox); }, {}, nullptr});
    // The data tool.
    rows.push_back({"data tool on a block, OK", [](T&) { T::DataToolAndLeave(kLayerBlock, kOk); }, {}, nullptr});
    rows.push_back({"data tool on a character, OK", [](T&) { T::DataToolAndLeave(kLayerChara, kOk); }, {}, nullptr});
    rows.push_back({"data tool on an item, OK", [](T&) { T::DataToolAndLeave(kLayerItem, kOk); }, {}, nullptr});
    rows.push_back({"data tool on a character, キャンセル", [](T&) { T::DataToolAndLeave(kLayerChara, kCancel); }, {}, nullptr});
    rows.push_back({"data tool on an item, キャンセル", [](T&) { T::DataToolAndLeave(kLayerItem, kCancel); }, {}, nullptr});
    rows.push_back({"data tool on a block, closed", [](T&) { T::DataToolAndLeave(kLayerBlock, kCloseBox); }, {}, nullptr});
    rows.push_back({"data tool on an empty cell", [](T&) { EXPECT_EQ(T::DataToolOn(kLayerBlock, true), nullptr); }, {}, nullptr});
    rows.push_back({"stage palette data count, OK on the count it has", [](T&) {
                        cPaletteDlg* lpWnd = T::Palette(kPaletteStage, kLayerBlock);
                        cWatcher w([] {
                            if (HWND h = WaitForDialog("データ数"))
                                ClickToClose(h, IDC_OK);
                        });
                        SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_PLT_DATA_COUNT, 0);
                    }, {}, nullptr});
    rows.push_back({"undo and redo with no step to take back", [](T&) {
                        ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
                        ASSERT_EQ(g_StageDoc.m_Undo.GetRedoCount(), 0);
                        SendCommand(IDM_UNDO_KEY);
                        SendCommand(IDM_REDO_KEY);
                    }, {}, nullptr});
    rows.push_back({"a pen stroke taken back with Ctrl+Z", [](T&) { T::StrokeTakenBack(); }, {}, nullptr, true});
    rows.push_back({"a pen stroke taken back, then a test play", [](T&) {
                        ASSERT_NO_FATAL_FAILURE(T::StrokeTakenBack());
                        T::TestPlay();
                    }, {}, nullptr, true});
    rows.push_back({"a test play of the stage as it is", [](T&) { T::TestPlay(); }, {}, nullptr});

    // Changing: the save check still asks, and Yes writes the change.
    rows.push_back({"stage settings, a new name, OK", [](T&) {
                        SendCommand(IDM_STAGE_SETTINGS);
                        ASSERT_NE(g_MainWnd->StageSettingsSlot(), nullptr);
                        const HWND hSheet = g_MainWnd->StageSettingsSlot()->GetHwnd();
                        PropSheet_SetCurSel(hSheet, nullptr, 0);
                        SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(hSheet), IDC_SB_NAME, kNewName);
                        EXPECT_TRUE(LeaveSheet([] { return g_MainWnd->StageSettingsSlot(); }, kOk));
                        EXPECT_EQ(g_Stage.m_strName, kNewName);
                    }, {kStageQuestion}, kGrass});
    rows.push_back({"stage options, a smaller undo count, OK", [](T&) {
                        const int nUndo = g_Stage.m_nUndoCount > 1 ? g_Stage.m_nUndoCount - 1 : 2;
                        T::StageOptionsLeave(nUndo, kOk);
                        EXPECT_EQ(g_Stage.m_nUndoCount, nUndo);
                    }, {kStageQuestion}, kGrass});
    rows.push_back({"common block palette entry renamed, OK", [](T&) {
                        T::PaletteEntryLeave(kPaletteCommon, kLayerBlock, true, kOk);
                        EXPECT_EQ(g_CommonPalette.m_vBlock.At(1).m_strName, kNewName);
                    }, {kCommonQuestion}, kCommonPalette});
    rows.push_back({"stage character palette entry renamed, OK", [](T&) {
                        T::PaletteEntryLeave(kPaletteStage, kLayerChara, true, kOk);
                        EXPECT_EQ(g_Stage.m_vPalChara.At(1).m_strName, kNewName);
                    }, {kStageQuestion}, kGrass});
    rows.push_back({"data tool on an item, renamed, OK", [](T&) {
                        cPropSheet* lpSheet = T::DataToolOn(kLayerItem, false);
                        ASSERT_NO_FATAL_FAILURE(RenameInDataWnd(lpSheet));
                        cPropSheet** lpSlot = DataOwnerSlot(kLayerItem, kEditPlaced);
                        EXPECT_TRUE(LeaveSheet([lpSlot] { return *lpSlot; }, kOk));
                    }, {kStageQuestion}, kGrass});
    // A test play saves what it plays, asked or not.
    rows.push_back({"stage options, a larger undo count, OK, then a test play", [](T&) {
                        const int nUndo = g_Stage.m_nUndoCount + 1;
                        T::StageOptionsLeave(nUndo, kOk);
                        EXPECT_EQ(g_StageDoc.g_StageModified, 1);
                        T::TestPlay();
                        EXPECT_EQ(g_StageDoc.g_StageModified, 0);
                    }, {}, kGrass});
    rows.push_back({"common item palette entry renamed, OK, then a test play", [](T&) {
                        T::PaletteEntryLeave(kPaletteCommon, kLayerItem, true, kOk);
                        T::TestPlay();
                        EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, 0);
                    }, {}, kCommonPalette});
    rows.push_back({"world map, its events cleared, closed", [](T&) {
                        ASSERT_NO_FATAL_FAILURE(T::OpenWorldMap());
                        SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
                        T::CloseWorldMap();
                    }, {kClearEventsQuestion, kWorldQuestion}, kWorldMap});
    return rows;
}

} // namespace looking

using namespace looking;

// The rows in one started editor; then its close and exit ask nothing and write nothing.
TEST_F(LookingChangesNothing, EveryWindowLeftWithoutAChangeLeavesEveryFileAsItWas)
{
    {
        SCOPED_TRACE("the start and the stage's opening");
        ExpectSameFiles(m_Started, Files());
    }
    std::vector<std::string> changed;
    for (const LookRow& row : LookRows()) {
        SCOPED_TRACE(row.label);
        const FileMap before = Files();
        cBoxRecorder boxes(IDYES);
        row.action(*this);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(g_MainWnd, nullptr);
        if (!row.lpChangedFile && !row.bMarks) {
            EXPECT_EQ(g_StageDoc.g_StageModified, 0);
            EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, 0);
            EXPECT_EQ(g_StageDoc.g_WorldMapModified, 0);
        }
        EXPECT_TRUE(g_MainWnd->ConfirmSave());
        EXPECT_EQ(looking::Texts(boxes), row.questions);
        const FileMap after = Files();
        ExpectSameFiles(before, after, row.lpChangedFile);
        if (row.lpChangedFile) {
            EXPECT_NE(after.at(row.lpChangedFile), before.at(row.lpChangedFile));
            changed.push_back(row.lpChangedFile);
        }
        // Whatever a row left changed is saved: the next row starts from an unchanged editor.
        g_StageDoc.g_StageModified = 0;
        g_StageDoc.g_CommonPaletteModified = 0;
    }

    const FileMap before = Files();
    {
        cBoxRecorder boxes(IDYES);
        const HWND hFrame = g_FrameWnd.GetHwnd();
        SendMessageA(g_MainWnd->GetHwnd(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(hFrame));
        EXPECT_EQ(looking::Texts(boxes), std::vector<std::string>());
    }
    AppExit();
    ExpectSameFiles(before, Files());
    // Every data file that no change reached still holds the older data version.
    for (const std::string& path : m_DataFiles) {
        if (std::find(changed.begin(), changed.end(), path) == changed.end()) {
            EXPECT_EQ(FileVersion(path), kOlderVersion) << path;
        }
    }
}
