// Looking changes nothing: on a sample copy with Grass-1 open (its common variable names and project
// options files of the older data version 889), a maker opens each window of the editor, or uses a
// tool, and leaves it with OK, キャンセル or a click without changing anything. Afterwards nothing
// is marked changed, the save questions ask nothing and every file of the project keeps its bytes,
// through the quit as well. The same windows with a real change still ask, and the answer Yes
// writes the change.
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/editor/app/ui/MouseInput.h"
#include "tests/editor/app/ui/ProjectFiles.h"

#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/stage/StageOptionDlg.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/DataWnd.h"
#include "editor/database/DatabaseWnd.h"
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
const char kNewName[] = "見るだけ";
constexpr std::uint32_t kOlderVersion = 889;

class LookingChangesNothing;

// One row: what the maker does, the questions the stage editor's save check asks afterwards
// (answered Yes), and the file that the change reaches (null: every file keeps its bytes).
struct LookRow
{
    const char* lpLabel;
    std::function<void(LookingChangesNothing&)> action;
    std::vector<std::string> questions;
    const char* lpChangedFile;
};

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

// A sheet's button pressed (PSBTN_OK, PSBTN_CANCEL), then the loop until the sheet has gone.
bool PressSheet(const std::function<cPropSheet*()>& sheet, int nButton)
{
    if (!sheet() || !sheet()->GetHwnd())
        return false;
    PostMessageA(sheet()->GetHwnd(), PSM_PRESSBUTTON, nButton, 0);
    return PumpIdle(
        [&] {
            if (g_MainWnd)
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return sheet() == nullptr;
        },
        ScaledWait(10000));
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
        // Files of an older data version that the editor reads as they are.
        ASSERT_TRUE(m_Project.Ready());
        for (const char* lpPath : {kGValInfo, kPrjOption}) {
            std::string bytes = ReadFileBytes(lpPath);
            ASSERT_GE(bytes.size(), 4u);
            PutLE32(reinterpret_cast<unsigned char*>(&bytes[0]), kOlderVersion);
            ASSERT_TRUE(WriteFileReplacing(lpPath, bytes.data(), bytes.size()));
        }
        m_Started = Files();
        MainWindow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + kGrass);
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, ScaledWait(5000)));
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        ASSERT_EQ(g_StageDoc.g_StageModified, 0);
    }

    // The project's files before the editor started.
    FileMap m_Started;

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

    // A data window of a placed cell left with a button (after every page was shown).
    static void DataToolAndLeave(int nLayer, int nButton)
    {
        cPropSheet* lpSheet = DataToolOn(nLayer, false);
        ASSERT_NE(lpSheet, nullptr);
        ShowEveryPage(lpSheet->GetHwnd());
        cPropSheet** lpSlot = DataOwnerSlot(nLayer, kEditPlaced);
        EXPECT_TRUE(PressSheet([lpSlot] { return *lpSlot; }, nButton));
    }

    // A palette entry's data window, every page shown, then OK.
    static void PaletteEntryOk(int nPalette, int nKind, bool bRename)
    {
        cPropSheet*& lpSlot = OpenPaletteEntry(nPalette, nKind);
        ASSERT_NE(lpSlot, nullptr);
        ShowEveryPage(lpSlot->GetHwnd());
        if (bRename) {
            ASSERT_NO_FATAL_FAILURE(RenameInDataWnd(lpSlot));
        }
        EXPECT_TRUE(PressSheet([&lpSlot] { return lpSlot; }, PSBTN_OK));
    }

    // A sheet of the main window opened with its command, every page shown, then OK.
    static void SheetOk(UINT nCommand, const std::function<cPropSheet*()>& sheet)
    {
        SendCommand(nCommand);
        ASSERT_NE(sheet(), nullptr);
        ShowEveryPage(sheet()->GetHwnd());
        EXPECT_TRUE(PressSheet(sheet, PSBTN_OK));
    }

    // The stage options, OK; nUndo >= 0 typed as the undo count first. The wheel direction, which
    // the stage file does not hold, is turned to the other side each time.
    static void StageOptionsOk(int nUndo)
    {
        WhenDialogOpens([nUndo] {
            if (!cStageOptionDlg::s_lpInstance)
                return;
            const HWND h = cStageOptionDlg::s_lpInstance->GetHwnd();
            Choose(h, IDC_WHEEL_MODE, g_Stage.m_nWheelDir == 0 ? 1 : 0);
            if (nUndo >= 0)
                SetDlgItemInt(h, IDC_UNDO_COUNT, static_cast<UINT>(nUndo), FALSE);
            SendMessageA(h, WM_COMMAND, IDC_OK, 0);
        });
        SendCommand(IDM_STAGE_OPTIONS);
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
};

const LookRow kLookRows[] = {
    // Looking.
    {"stage settings, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::SheetOk(IDM_STAGE_SETTINGS, [] { return g_MainWnd->StageSettingsSlot(); });
     }, {}, nullptr},
    {"stage options, OK (the wheel direction turned)", [](LookingChangesNothing&) {
         const int nWheel = g_Stage.m_nWheelDir;
         LookingChangesNothing::StageOptionsOk(-1);
         EXPECT_NE(g_Stage.m_nWheelDir, nWheel);
     }, {}, nullptr},
    {"project options, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::SheetOk(IDM_PRJ_OPTION, [] { return g_MainWnd->PrjOptionSlot(); });
     }, {}, nullptr},
    {"System settings, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::SheetOk(IDM_SYSTEM, [] { return g_MainWnd->SystemSheetSlot(); });
     }, {}, nullptr},
    {"database, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::SheetOk(IDM_DATABASE, [] { return g_MainWnd->DatabaseSlot(); });
     }, {}, nullptr},
    {"world map, its settings OK, closed", [](LookingChangesNothing&) {
         ASSERT_NO_FATAL_FAILURE(LookingChangesNothing::OpenWorldMap());
         {
             cWatcher w([] {
                 if (HWND h = WaitForDialog("ワールドマップの設定"))
                     ClickToClose(h, IDC_OK);
             });
             SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_SETTINGS, 0);
         }
         LookingChangesNothing::CloseWorldMap();
     }, {}, nullptr},
    {"common block palette entry, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteCommon, kLayerBlock, false);
     }, {}, nullptr},
    {"common character palette entry, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteCommon, kLayerChara, false);
     }, {}, nullptr},
    {"common item palette entry, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteCommon, kLayerItem, false);
     }, {}, nullptr},
    {"stage block palette entry, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteStage, kLayerBlock, false);
     }, {}, nullptr},
    {"stage character palette entry, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteStage, kLayerChara, false);
     }, {}, nullptr},
    {"stage item palette entry, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteStage, kLayerItem, false);
     }, {}, nullptr},
    {"data tool on a block, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::DataToolAndLeave(kLayerBlock, PSBTN_OK);
     }, {}, nullptr},
    {"data tool on a character, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::DataToolAndLeave(kLayerChara, PSBTN_OK);
     }, {}, nullptr},
    {"data tool on an item, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::DataToolAndLeave(kLayerItem, PSBTN_OK);
     }, {}, nullptr},
    {"data tool on a character, cancelled", [](LookingChangesNothing&) {
         LookingChangesNothing::DataToolAndLeave(kLayerChara, PSBTN_CANCEL);
     }, {}, nullptr},
    {"data tool on an item, cancelled", [](LookingChangesNothing&) {
         LookingChangesNothing::DataToolAndLeave(kLayerItem, PSBTN_CANCEL);
     }, {}, nullptr},
    {"data tool on an empty cell", [](LookingChangesNothing&) {
         EXPECT_EQ(LookingChangesNothing::DataToolOn(kLayerBlock, true), nullptr);
     }, {}, nullptr},
    {"stage palette data count, OK on the count it has", [](LookingChangesNothing&) {
         cPaletteDlg* lpWnd = LookingChangesNothing::Palette(kPaletteStage, kLayerBlock);
         cWatcher w([] {
             if (HWND h = WaitForDialog("データ数"))
                 ClickToClose(h, IDC_OK);
         });
         SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_PLT_DATA_COUNT, 0);
     }, {}, nullptr},
    {"undo and redo with no step to take back", [](LookingChangesNothing&) {
         ASSERT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 0);
         ASSERT_EQ(g_StageDoc.m_Undo.GetRedoCount(), 0);
         SendCommand(IDM_UNDO_KEY);
         SendCommand(IDM_REDO_KEY);
     }, {}, nullptr},

    // Changing: the save check still asks, and Yes writes the change.
    {"stage settings, a new name, OK", [](LookingChangesNothing&) {
         SendCommand(IDM_STAGE_SETTINGS);
         ASSERT_NE(g_MainWnd->StageSettingsSlot(), nullptr);
         const HWND hSheet = g_MainWnd->StageSettingsSlot()->GetHwnd();
         PropSheet_SetCurSel(hSheet, nullptr, 0);
         SetDlgItemTextA(PropSheet_GetCurrentPageHwnd(hSheet), IDC_SB_NAME, kNewName);
         EXPECT_TRUE(PressSheet([] { return g_MainWnd->StageSettingsSlot(); }, PSBTN_OK));
         EXPECT_EQ(g_Stage.m_strName, kNewName);
     }, {kStageQuestion}, kGrass},
    {"stage options, a smaller undo count, OK", [](LookingChangesNothing&) {
         const int nUndo = g_Stage.m_nUndoCount > 1 ? g_Stage.m_nUndoCount - 1 : 2;
         LookingChangesNothing::StageOptionsOk(nUndo);
         EXPECT_EQ(g_Stage.m_nUndoCount, nUndo);
     }, {kStageQuestion}, kGrass},
    {"common block palette entry renamed, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteCommon, kLayerBlock, true);
         EXPECT_EQ(g_CommonPalette.m_vBlock.At(1).m_strName, kNewName);
     }, {kCommonQuestion}, "data\\CommonPalette.cpltk"},
    {"stage character palette entry renamed, OK", [](LookingChangesNothing&) {
         LookingChangesNothing::PaletteEntryOk(kPaletteStage, kLayerChara, true);
         EXPECT_EQ(g_Stage.m_vPalChara.At(1).m_strName, kNewName);
     }, {kStageQuestion}, kGrass},
    {"data tool on an item, renamed, OK", [](LookingChangesNothing&) {
         cPropSheet* lpSheet = LookingChangesNothing::DataToolOn(kLayerItem, false);
         ASSERT_NO_FATAL_FAILURE(RenameInDataWnd(lpSheet));
         cPropSheet** lpSlot = DataOwnerSlot(kLayerItem, kEditPlaced);
         EXPECT_TRUE(PressSheet([lpSlot] { return *lpSlot; }, PSBTN_OK));
     }, {kStageQuestion}, kGrass},
    {"world map, its events cleared, closed", [](LookingChangesNothing&) {
         ASSERT_NO_FATAL_FAILURE(LookingChangesNothing::OpenWorldMap());
         SendMessageA(cWorldMapWnd::Live()->GetHwnd(), WM_COMMAND, IDM_WORLD_CLEAR_EVENTS, 0);
         LookingChangesNothing::CloseWorldMap();
     }, {kClearEventsQuestion, kWorldQuestion}, "data\\WorldMap.dat"},
};

} // namespace looking

using namespace looking;

// The rows in one started editor; then its close and exit ask nothing and write nothing.
TEST_F(LookingChangesNothing, EveryWindowLeftWithoutAChangeLeavesEveryFileAsItWas)
{
    {
        SCOPED_TRACE("the start and the stage's opening");
        ExpectSameFiles(m_Started, Files());
    }
    for (const LookRow& row : kLookRows) {
        SCOPED_TRACE(row.lpLabel);
        const FileMap before = Files();
        cBoxRecorder boxes(IDYES);
        row.action(*this);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(g_MainWnd, nullptr);
        if (!row.lpChangedFile) {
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
    EXPECT_EQ(FileVersion(kGValInfo), kOlderVersion);
    EXPECT_EQ(FileVersion(kPrjOption), kOlderVersion);
}
