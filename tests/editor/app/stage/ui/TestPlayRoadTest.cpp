// The road from the editor to the game and back: the editor's real start-up and windows run in this
// process on a sample copy holding the built game program; a stage is opened, the common blocks
// reordered in their palette window, a block picked in the stage palette window and drawn with the
// mouse, the stage saved with Ctrl+S and the game started through the real shell; its window shows
// the blocks, and its end returns control to the editor.
#include "editor/app/stage/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"
#include "tests/editor/app/ui/TestPlayFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "common/Bitmap.h"
#include "editor/app/bitmap/BmpConvert.h"
#include "editor/app/palette/PaletteDlg.h"
#include "editor/app/palette/PaletteList.h"
#include "editor/app/settings/StageBackDlg.h"
#include "editor/app/settings/StageBasicPage.h"
#include "editor/app/stage/TestPlay.h"
#include "editor/app/worldmap/WorldMapWnd.h"
#include "editor/chara/BlockDataWnd.h"
#include "editor/chara/CharaDataPage4.h"
#include "editor/chara/CharaDataWnd.h"
#include "editor/chara/ItemDataWnd.h"
#include "editor/chara/KeyCondDlg.h"
#include "editor/database/AnimePages.h"
#include "editor/database/DatabaseRules.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/flow/DlgCmdSelect.h"
#include "editor/database/SystemPages.h"
#include "project/CommonPalette.h"
#include "project/Cond.h"
#include "project/Database.h"
#include "project/EditConfig.h"
#include "project/PrjOption.h"
#include "project/ProjectData.h"
#include "project/Shot.h"
#include "project/StageLoad.h"
#include "resources/EditorDatabaseResource.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ProcessWindows.h"
#include "tests/support/TempDir.h"
#include "tools/sample/IndexImage.h"
#include "tools/sample/SamplePalette.h"
#include "tools/sample/SamplePictures.h"
#include "tools/sample/SampleProject.h"

// A picture made with another program's palette: the same 8-bit picture with its colour table in
// reverse order (pixel indexes turned to match, so it looks the same), and rows 100 to 139 in the
// table's white, a colour the conversion does not keep. Empty when the input is not such a file.
std::string ForeignPicture(const std::string& bytes)
{
    const std::size_t kHeader = 54, kTable = 1024;
    if (bytes.size() < kHeader + kTable)
        return {};
    BITMAPINFOHEADER info;
    memcpy(&info, bytes.data() + 14, sizeof info);
    const int w = info.biWidth;
    const int h = info.biHeight; // bottom-up
    if (info.biBitCount != 8 || w <= 0 || h <= 140 || w % 4 != 0 || bytes.size() < kHeader + kTable + std::size_t(w) * h)
        return {};
    std::string out = bytes;
    const char* lpTable = bytes.data() + kHeader;
    int nWhite = -1;
    for (int i = 0; i < 256; ++i) {
        memcpy(&out[kHeader + 4 * i], lpTable + 4 * (255 - i), 4);
        if (memcmp(lpTable + 4 * (255 - i), "\xFF\xFF\xFF", 3) == 0)
            nWhite = i;
    }
    if (nWhite < 0)
        return {};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char& c = out[kHeader + kTable + std::size_t(h - 1 - y) * w + x];
            c = static_cast<char>(y >= 100 && y < 140 ? nWhite : 255 - static_cast<unsigned char>(c));
        }
    }
    return out;
}

// Opens stage 1, plays it, places a square of blocks, saves and plays it again on the display
// that System.ini's "Direct3D" chooses.
void TestPlayRoad::RoundTrip(int nDirect3D)
{
    {
        cBoxRecorder boxes;
        OpenGrass(nDirect3D);
        const std::vector<unsigned> without = PlayAndCapture(ShowsTheStage);
        ASSERT_FALSE(without.empty());

        int px = 0, py = 0;
        ASSERT_TRUE(g_Stage.FindPlayer(px, py));
        ASSERT_GT(g_Stage.m_vPalBlock.Size(), 1);
        g_StageDoc.SelectLayer(kLayerBlock);

        // The last two common blocks moved to the front through the common block palette's data
        // move dialog.
        cPaletteDlg* lpCommonBlocks = cPaletteDlg::Instance(kPaletteCommon, kPaletteKindBlock);
        ASSERT_NE(lpCommonBlocks, nullptr);
        std::vector<std::string> order;
        for (const cEdBlock& b : g_CommonPalette.m_vBlock)
            order.push_back(b.m_strName);
        ASSERT_EQ(order.size(), 6u);
        std::rotate(order.begin() + 1, order.begin() + 4, order.end());
        {
            cWatcher w([] {
                HWND h = WaitForDialog("データの移動");
                if (!h)
                    return;
                SetDlgItemTextA(h, IDC_DATAMOVE_FIRST, "4");
                SetDlgItemTextA(h, IDC_DATAMOVE_LAST, "5");
                SetDlgItemTextA(h, IDC_DATAMOVE_DEST, "1");
                ClickButton(h, IDC_OK);
            });
            SendMessageA(lpCommonBlocks->GetHwnd(), WM_COMMAND, IDM_PLT_DATA_MOVE, 0);
        }
        EXPECT_EQ(g_StageDoc.g_CommonPaletteModified, 1);

        // The stage's first real block clicked into the pen in the stage block palette.
        cPaletteDlg* lpStageBlocks = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
        ASSERT_NE(lpStageBlocks, nullptr);
        ASSERT_TRUE(IsWindowVisible(lpStageBlocks->GetHwnd()));
        // A list of one row opens without a cell row shown: the window is drawn open first.
        lpStageBlocks->ResizeKeepPos(256, 32);
        ASSERT_EQ(lpStageBlocks->GetFrame().nUsableH, 32);
        ClickCell(lpStageBlocks, 1);
        ASSERT_EQ(g_StageDoc.PaletteSelection.nIndex, 1);
        ASSERT_EQ(g_StageDoc.g_PenBlock.Size(), 1);
        EXPECT_EQ(g_StageDoc.g_PenBlock.At(0).m_strName, g_Stage.m_vPalBlock.At(1).m_strName);
        // The rectangle tool chosen in the same window.
        ASSERT_TRUE(ClickPaletteTool(lpStageBlocks, IDM_TOOL_RECT, kToolRect));
        ASSERT_EQ(g_StageDoc.m_nPenW * g_StageDoc.m_nPenH, 1);
        // A 4 x 4 square of the stage's first real block above and ahead of the player, drawn with
        // the rectangle tool by the mouse in the view, which opened on the player.
        const int x0 = px + 2, y0 = py - 5, x1 = px + 5, y1 = py - 2;
        ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x1 < g_Stage.m_nWidth && y1 < g_Stage.m_nHeight)
            << "player at " << px << "," << py;
        cMainWnd& main = *g_MainWnd;
        ASSERT_TRUE(x0 >= main.GetViewX() && y0 >= main.GetViewY() && x1 < main.GetViewX() + 20 &&
                    y1 < main.GetViewY() + 15)
            << "view at " << main.GetViewX() << "," << main.GetViewY();
        SetForegroundWindow(main.GetHwnd());
        SetActiveWindow(main.GetHwnd());
        ASSERT_TRUE(Pump([&] { return GetActiveWindow() == main.GetHwnd(); }, 2000));
        ASSERT_TRUE(DragCells(main, {{x0, y0}, {x1, y1}}, false));
        std::vector<int> cells;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cells.push_back(g_Stage.CellIndex(x, y));
        for (int nCell : cells)
            ASSERT_EQ(g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo, g_Stage.m_vPalBlock.At(1).m_sGraphicNo);
        EXPECT_EQ(g_StageDoc.g_StageModified, 1);
        // The stage block's graphic number changed in its data window: the placed blocks, which
        // inherit their graphic from it, take the new chip (another block of the sample).
        int nBlock = 0;
        for (const cEdBlock& b : g_CommonPalette.m_vBlock) {
            if (b.m_sGraphicNo > 0 && b.m_sGraphicNo != g_Stage.m_vPalBlock.At(1).m_sGraphicNo)
                nBlock = b.m_sGraphicNo;
        }
        ASSERT_GT(nBlock, 0);
        lpStageBlocks->EditEntry(1);
        cPropSheet*& lpBlockWnd = lpStageBlocks->DataWndSlot(kLayerBlock);
        ASSERT_NE(lpBlockWnd, nullptr);
        SetDlgItemTextA(static_cast<cBlockDataWnd*>(lpBlockWnd)->BlockPage()->GetHwnd(), 1036,
                        std::to_string(nBlock).c_str());
        PostMessageA(lpBlockWnd->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        ASSERT_TRUE(Pump(
            [&lpBlockWnd] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return lpBlockWnd == nullptr;
            },
            3000));
        for (int nCell : cells)
            ASSERT_EQ(g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo, nBlock);
        ASSERT_TRUE(MainWndTakesKeys());
        // Ctrl+S, then the stage as the loader reads it back holds the square.
        Key(VK_CONTROL, false);
        Key('S', false);
        Key('S', true);
        Key(VK_CONTROL, true);
        EXPECT_TRUE(Pump([] { return g_StageDoc.g_StageModified == 0; }, 5000));
        g_Stage.ResetToDefault();
        ASSERT_EQ(LoadStageThreaded("data\\stgk\\Grass-1.stgk_890", false), 1);
        for (int nCell : cells)
            EXPECT_EQ(g_Stage.m_vBlockGrid.At(nCell).m_sGraphicNo, nBlock);
        // The project as the game loads it has the common blocks in their new order.
        g_CommonPalette.m_vBlock.resize(1);
        ASSERT_EQ(LoadProjectData(), 1);
        std::vector<std::string> loaded;
        for (const cEdBlock& b : g_CommonPalette.m_vBlock)
            loaded.push_back(b.m_strName);
        EXPECT_EQ(loaded, order);

        // The 16 cells cover 16384 pixels; what moves by itself between two plays stays far below.
        // The square shows the new chip: at least its 16 cells more than before. (Direct3D's
        // presented picture does not keep the sheet's colours exactly on this display: checked
        // through DirectDraw.) The capture waits for it, past the fade-in.
        const int kBlockPixels = 12000;
        BmpPixels sheet = {};
        ASSERT_EQ(ReadBmpPixels("bmp\\Block.bmp", &sheet), 1);
        const int nChipsBefore = ChipShowings(without, sheet, nBlock);
        auto newChipShows = [&](const std::vector<unsigned>& p) {
            return nDirect3D || ChipShowings(p, sheet, nBlock) >= nChipsBefore + 16;
        };
        const std::vector<unsigned> with = PlayAndCapture([&](const std::vector<unsigned>& p) {
            return ShowsTheStage(p) && ChangedPixels(p, without) > kBlockPixels && newChipShows(p);
        });
        ASSERT_EQ(with.size(), without.size());
        EXPECT_GT(ChangedPixels(with, without), kBlockPixels) << "the placed blocks do not show";
        EXPECT_TRUE(newChipShows(with)) << ChipShowings(with, sheet, nBlock) << " vs " << nChipsBefore;
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
    }
}

TEST_F(TestPlayRoad, Direct3D9ShowsTheSavedBlockAndHandsBackControl)
{
    RoundTrip(1);
}

TEST_F(TestPlayRoad, DirectDraw7ShowsTheSavedBlockAndHandsBackControl)
{
    RoundTrip(0);
}

// The first background layer made a colour layer in front of the characters through the stage
// settings sheet: the test play shows the screen in that palette colour.
TEST_F(TestPlayRoad, AColourLayerSetInTheSheetShowsInTheTestPlay)
{
    cBoxRecorder boxes;
    OpenGrass(1);
    ASSERT_GE(g_Stage.m_vBackLayer.Size(), 1);
    Command(IDM_STAGE_SETTINGS);
    ASSERT_TRUE(Pump([] { return cStageBasicPage::s_lpInstance && cStageBasicPage::s_lpInstance->GetHwnd(); }, 3000));
    HWND hPage = cStageBasicPage::s_lpInstance->GetHwnd();
    WhenDialogOpens([] {
        HWND hDlg = cStageBackDlg::s_lpInstance->GetHwnd();
        CheckDlgButton(hDlg, IDC_BK_COLOR_ON, BST_CHECKED);
        CheckDlgButton(hDlg, IDC_BK_FRONT, BST_CHECKED);
        CheckDlgButton(hDlg, IDC_BK_SHOW, BST_CHECKED);
        SetDlgItemTextA(hDlg, IDC_BK_COLOR, "30");
        SendMessageA(hDlg, WM_COMMAND, IDC_OK, 0);
    });
    ClickButton(hPage, IDC_SB_BACK_EDIT);
    PropSheet_PressButton(g_MainWnd->StageSettingsSlot()->GetHwnd(), PSBTN_OK);
    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
    ASSERT_TRUE(Pump([] { return g_MainWnd->StageSettingsSlot() == nullptr; }, 3000));
    ASSERT_EQ(g_Stage.m_vBackLayer.At(0).m_nColor, 30);
    // The game's title set in the System settings sheet reaches the game's window.
    Command(IDM_SYSTEM);
    ASSERT_TRUE(Pump([] { return cDlgSysGeneral::s_lpInstance && cDlgSysGeneral::s_lpInstance->GetHwnd(); }, 3000));
    SetDlgItemTextA(cDlgSysGeneral::s_lpInstance->GetHwnd(), IDC_SYS1_TITLE, "Kestrel Road");
    PropSheet_PressButton(g_MainWnd->SystemSheetSlot()->GetHwnd(), PSBTN_OK);
    PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
    ASSERT_TRUE(Pump([] { return g_MainWnd->SystemSheetSlot() == nullptr; }, 3000));

    const RGBQUAD c = g_SharedPalette[30];
    const unsigned want = (static_cast<unsigned>(c.rgbRed) << 16) | (static_cast<unsigned>(c.rgbGreen) << 8) | c.rgbBlue;
    // The layer covers the screen but for the status window.
    auto covered = [&](const std::vector<unsigned>& pixels) {
        return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), want)) > pixels.size() / 2;
    };
    const std::vector<unsigned> pixels = PlayAndCapture(covered);
    EXPECT_EQ(m_GameTitle, "Kestrel Road");
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(covered(pixels)) << std::hex << want;
}

// A background of the sample drawn on another palette and converted in place by the conversion
// tool: the test play shows the converted picture's colours, the white band turned into entry 16.
TEST_F(TestPlayRoad, AConvertedBackgroundShowsItsConvertedColoursInATestPlay)
{
    ASSERT_TRUE(WriteFileBytes("System.ini", "WindowMode=1\nFreeStage=data\\stgk\\Grass-1.stgk\nDirect3D=1\nExit\n"));
    const char kBack[] = "bmp\\back\\Meadow.bmp"; // stage 1's background, scrolled from the left
    const std::string foreign = ForeignPicture(ReadFileBytes(kBack));
    ASSERT_FALSE(foreign.empty());
    ASSERT_TRUE(WriteFileBytes(kBack, foreign));
    cBoxRecorder boxes;
    EditConfig.m_bConvTransparent = 0;
    EditConfig.m_bConvReplaceLine = 0;
    ASSERT_EQ(ConvertBmp(kBack, kBack), 1);
    BmpPixels converted;
    ASSERT_EQ(ReadBmpPixels(kBack, &converted), 1);
    ASSERT_EQ(converted.nBits, 8);
    ASSERT_EQ(converted.Bits[120 * converted.nPitch + 10], 16);
    auto colourAt = [&](int x, int y) {
        const RGBQUAD& q = converted.Table[converted.Bits[static_cast<std::size_t>(y) * converted.nPitch + x]];
        return (static_cast<unsigned>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
    };

    cDialogRecorder dialogs;
    dialogs.Choose(m_Project.Path() + "data\\stgk\\Grass-1.stgk_890");
    const int nBefore = g_FrameWnd.Rebuilds();
    Command(IDM_STAGE_OPEN_KEY);
    ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, 3000));
    // Below the status bar and above the platforms only the background shows.
    int nWrong = 0, nBand = 0;
    auto compare = [&](const std::vector<unsigned>& pixels) {
        nWrong = nBand = 0;
        for (int y = 20; y < 280; ++y) {
            for (int x = 0; x < 640; ++x) {
                nWrong += pixels[static_cast<std::size_t>(y) * 640 + x] != colourAt(x, y);
                nBand += y >= 100 && y < 140 && pixels[static_cast<std::size_t>(y) * 640 + x] == colourAt(0, 120);
            }
        }
        return nWrong == 0 && nBand == 640 * 40;
    };
    const std::vector<unsigned> pixels = PlayAndCapture(compare);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    compare(pixels);
    EXPECT_EQ(nWrong, 0);
    EXPECT_EQ(nBand, 640 * 40);
    EXPECT_NE(colourAt(0, 120), 0xFFFFFFu);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// The villager's robe (16 x 12 dots of one colour in its cell, from x + 8, y + 17) in the sample's
// first character sheet: the screen x of its left edge in a capture, or -1 when it does not show.
int RobeX(const std::vector<unsigned>& pixels, unsigned nRobe)
{
    auto alike = [nRobe](unsigned c) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((nRobe >> shift) & 0xFF);
            if (d > 8 || d < -8)
                return false;
        }
        return true;
    };
    for (int x = 0; x + 16 <= 640; ++x) {
        for (int y = 0; y + 12 <= 480; ++y) {
            bool bAll = true;
            for (int dy = 0; dy < 12 && bAll; ++dy)
                for (int dx = 0; dx < 16 && bAll; ++dx)
                    bAll = alike(pixels[static_cast<std::size_t>(y + dy) * 640 + x + dx]);
            if (bAll)
                return x;
        }
    }
    return -1;
}

// The road of one edit: the villager's stage palette entry gets a new flow in the character
// window's flow page, a parallel straight move to the right inserted through the command selection;
// OK passes it on to the placed villager, which inherits its flows, Ctrl+S saves it, and in the
// test play the villager walks right from its cell.
TEST_F(TestPlayRoad, AMoveAddedOnTheFlowPageMovesThePlacedCharacterInTheTestPlay)
{
    cBoxRecorder boxes;
    OpenGrass(0);
    const int nCell = g_Stage.CellIndex(kVillagerX, kVillagerY);
    ASSERT_EQ(kInheritStage, g_Stage.m_vCharaGrid.At(nCell).m_byInheritSrc);
    const int nFlowsBefore = g_Stage.m_vCharaGrid.At(nCell).m_vFlow.Size();

    cCharaDataPage4* lpPage = nullptr;
    cPropSheet*& lpSlot = OpenFlowPage(kVillagerPaletteEntry, &lpPage);
    ASSERT_NE(lpSlot, nullptr);
    EXPECT_EQ(g_StageDoc.g_EditMode, kEditStagePalette);
    ASSERT_NE(lpPage, nullptr);
    HWND h = lpPage->GetHwnd();
    ASSERT_NE(h, nullptr);
    SendDlgItemMessageA(h, 1066, BM_CLICK, 0, 0);
    {
        cWatcher w([] {
            HWND hSelect = WaitForDialog("コマンド");
            if (!hSelect)
                return;
            PostMessageA(hSelect, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(2), BN_CLICKED), 0);
            HWND d = WaitForDialog("直線移動");
            if (!d)
                return;
            SendDlgItemMessageA(d, IDC_CMD_PARALLEL, BM_SETCHECK, BST_CHECKED, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_CMD_PARALLEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_CMD_PARALLEL)));
            Choose(d, IDC_MOVE_DIRECTION, 3); // "右"
            SetDlgItemTextA(d, IDC_CMD_TIME, "12");
            SetDlgItemTextA(d, IDC_MOVE_SPEED, "20");
            ClickButton(d, IDC_OK);
        });
        SendDlgItemMessageA(h, 1068, BM_CLICK, 0, 0);
    }
    const std::vector<std::string> cmds = ListLines(GetDlgItem(h, 1095));
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ("P-12 ◆ 直線移動 ◆ 右 時12 速20", cmds[0]);
    EXPECT_EQ("1 ×1 - -", ListLines(GetDlgItem(h, 1082)).at(0));
    ASSERT_TRUE(PressSheetOk(lpSlot));
    // The placed villager took the new flow from its entry; the stage is marked.
    auto movesRight = [](const cEdChara& c) {
        if (c.m_vFlow.empty() || c.m_vFlow.View().At(0).m_vCmd.Size() != 1)
            return false;
        const cEdCmd& cmd = c.m_vFlow.View().At(0).m_vCmd.View().At(0);
        return cmd.m_byKind == 2 && cmd.m_bParallel == 1 && cmd.m_sTime == 12;
    };
    EXPECT_EQ(nFlowsBefore + 1, g_Stage.m_vCharaGrid.At(nCell).m_vFlow.Size());
    EXPECT_TRUE(movesRight(g_Stage.m_vCharaGrid.At(nCell)));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    ASSERT_TRUE(SaveByKeysAndReload());
    EXPECT_TRUE(movesRight(g_Stage.m_vCharaGrid.At(nCell)));
    EXPECT_TRUE(movesRight(g_Stage.m_vPalChara.At(kVillagerPaletteEntry)));

    // The play, on DirectDraw (the sheet's colours as they are): the villager shows at least a
    // block right of its cell (the view starts at the stage's left edge, the player near it).
    BmpPixels sheet = {};
    ASSERT_EQ(ReadBmpPixels("bmp\\Character1.bmp", &sheet), 1);
    // Row 4 of the sheet is the villager's.
    const RGBQUAD& q = sheet.Table[sheet.Bits[static_cast<std::size_t>(32 * 4 + 20) * sheet.nPitch + 16]];
    const unsigned nRobe = (unsigned(q.rgbRed) << 16) | (unsigned(q.rgbGreen) << 8) | q.rgbBlue;
    const int nRight = (kVillagerX + 1) * 32 + 8;
    int nSeen = -1;
    const std::vector<unsigned> pixels = PlayAndCapture([&](const std::vector<unsigned>& p) {
        nSeen = RobeX(p, nRobe);
        return ShowsTheStage(p) && nSeen >= nRight;
    });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_GE(nSeen, nRight);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// A shot made on the flow page of the hero's stage palette entry: a new flow run by C pressed,
// holding a new "ショット" chosen with button 1277, "落雷" with "列の数" 3, power 250 and the second
// shot cell, aimed at the hero itself. Applied and saved with Ctrl+S, the stage read back holds the
// record; in the test play the cell shows once C is pressed, and not before.
TEST_F(TestPlayRoad, AShotAddedOnTheFlowPageIsSavedAndFiresInTheTestPlayOnItsKey)
{
    cBoxRecorder boxes;
    OpenGrass(0);
    int nPlayerCell = -1;
    const int nHero = PlayerEntryTakenByThePlacedPlayer(&nPlayerCell);
    ASSERT_GT(nHero, 0);
    const int nFlowsBefore = g_Stage.m_vPalChara.At(nHero).m_vFlow.Size();
    cCharaDataPage4* lpPage = nullptr;
    cPropSheet*& lpSlot = OpenFlowPage(nHero, &lpPage);
    ASSERT_NE(lpSlot, nullptr);
    ASSERT_NE(lpPage, nullptr);
    const HWND hPage = lpPage->GetHwnd();
    ASSERT_NE(hPage, nullptr);

    // A new flow, its key condition C pressed.
    SendDlgItemMessageA(hPage, 1066, BM_CLICK, 0, 0);
    {
        cWatcher w([] {
            if (HWND d = WaitForDialog("キー条件")) {
                Choose(d, kKeyCondComboIds[13], 1);
                ClickButton(d, IDC_OK);
            }
        });
        SendDlgItemMessageA(hPage, 1091, BM_CLICK, 0, 0);
    }
    // A new command: "ショット" from the selection dialog.
    bool bShotButtonOn = false;
    {
        cWatcher w([&bShotButtonOn] {
            const HWND d = WaitForDialog("コマンド");
            if (!d)
                return;
            bShotButtonOn = IsWindowEnabled(GetDlgItem(d, CmdKindButtonId(11))) != 0;
            // The kind dialog opens inside the button's handler: posted, so this thread goes on.
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(11), BN_CLICKED), 0);
            const HWND k = WaitForDialog("ショット");
            if (!k)
                return;
            Choose(k, IDC_SHOT_FORMATION, 3);
            Choose(k, IDC_SHOT_AIM, 1);
            SetDlgItemTextA(k, IDC_SHOT_FORM_PARAM2, "3");
            SetDlgItemTextA(k, IDC_SHOT_POWER, "250");
            SetDlgItemTextA(k, IDC_SHOT_GRAPHIC, "2");
            ClickButton(k, IDC_OK);
        });
        SendDlgItemMessageA(hPage, 1068, BM_CLICK, 0, 0);
    }
    EXPECT_TRUE(bShotButtonOn);
    ASSERT_TRUE(PressSheetOk(lpSlot));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);
    EXPECT_EQ(g_Stage.m_vCharaGrid.At(nPlayerCell).m_vFlow.Size(), nFlowsBefore + 1);

    // Ctrl+S, then the stage as the loader reads it back.
    ASSERT_TRUE(SaveByKeysAndReload());
    ASSERT_GT(g_Stage.m_vPalChara.Size(), nHero);
    const cEdChara& hero = g_Stage.m_vPalChara.At(nHero);
    ASSERT_EQ(hero.m_vFlow.Size(), nFlowsBefore + 1);
    const cEdShot* lpShot = nullptr;
    const cEdFlow* lpFlow = nullptr;
    for (const cEdFlow& f : hero.m_vFlow) {
        if (f.m_vCmd.Size() == 1 && f.m_vCmd.At(0).m_byKind == 11 && f.m_vCmd.At(0).GetShot() &&
            f.m_vCmd.At(0).GetShot()->m_byFormation == 3) {
            lpFlow = &f;
            lpShot = f.m_vCmd.At(0).GetShot();
        }
    }
    ASSERT_NE(lpShot, nullptr);
    EXPECT_EQ((std::vector<int>{1, 3, 0, 250, 2, 1}),
              (std::vector<int>{lpShot->m_byFormationAim, lpShot->m_asFormationParam[1], lpShot->m_asFormationParam[2],
                                lpShot->m_nPower, lpShot->m_sGraphic, lpFlow->m_vCmd.At(0).m_sTime}));
    ASSERT_EQ(lpFlow->m_vKey.Size(), 1);
    ASSERT_GT(lpFlow->m_vKey.At(0).m_bbKeys.Size(), 13);
    EXPECT_EQ(lpFlow->m_vKey.At(0).m_bbKeys.At(13), 1);

    // The test play: C pressed (and again every half second) once the stage shows, until the
    // second shot cell (x 0 or 16, y 32 of the sheet) shows. Before the first press it does not.
    BmpPixels sheet = {};
    ASSERT_EQ(ReadBmpPixels("bmp\\Shot.bmp", &sheet), 1);
    auto shotShows = [&](const std::vector<unsigned>& p) {
        return CellShowings(p, sheet, 0, 32, 16) + CellShowings(p, sheet, 16, 32, 16);
    };
    int nBeforeKey = -1, nKeys = 0;
    DWORD nLastKey = 0;
    const std::vector<unsigned> pixels = PlayAndCapture([&](const std::vector<unsigned>& p) {
        if (!ShowsTheStage(p))
            return false;
        const int nShown = shotShows(p);
        if (nBeforeKey < 0)
            nBeforeKey = nShown;
        else if (nShown > 0)
            return true;
        if (nKeys == 0 || GetTickCount() - nLastKey > 500) {
            Key('C', false);
            Sleep(80);
            Key('C', true);
            nLastKey = GetTickCount();
            ++nKeys;
        }
        return false;
    });
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(nBeforeKey, 0);
    EXPECT_GT(shotShows(pixels), 0) << nKeys << " presses";
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// The whole game's test play runs the saved world map: from the title, "はじめから" and the first
// slot lead to the map, drawn with the background colour and a chip that the world map window
// saved (the bridge, a chip the sample map does not use, below the walker's start, which the
// window moved near the map's left edge so that the background colour fills the screen left of it).
TEST_F(TestPlayRoad, TheWholeGamesTestPlayShowsTheWorldMapAsTheWindowSavedIt)
{
    ASSERT_TRUE(WriteFileBytes("System.ini", "WindowMode=1\nDirect3D=1\nExit\n"));
    Command(IDM_WORLD_MAP);
    cWorldMapWnd* lpWnd = cWorldMapWnd::Live();
    ASSERT_NE(lpWnd, nullptr);
    const int nBridge = 6;
    ASSERT_GT(g_WorldMap.m_vChipTypes.Size(), nBridge);
    const int nGraphic = g_WorldMap.m_vChipTypes[nBridge].m_nGraphic;
    g_WorldMap.m_nStartX = 2;
    const int nStartX = g_WorldMap.m_nStartX;
    const int nStartY = g_WorldMap.m_nStartY;
    g_WorldMap.ChipAt(nStartX, nStartY + 1) = nBridge;
    g_WorldMap.m_nBgColor = 40;
    g_StageDoc.g_WorldMapModified = 1;
    SendMessageA(lpWnd->GetHwnd(), WM_COMMAND, IDM_WORLD_SAVE, 0);
    ASSERT_EQ(g_StageDoc.g_WorldMapModified, 0);
    const RGBQUAD& bg = g_SharedPalette[40];
    const unsigned nBg = (unsigned(bg.rgbRed) << 16) | (bg.rgbGreen << 8) | bg.rgbBlue;
    BmpPixels titleBmp;
    ASSERT_EQ(ReadBmpPixels("bmp\\Title.bmp", &titleBmp), 1);
    ASSERT_EQ(titleBmp.nBits, 8);
    const RGBQUAD& t = titleBmp.Table[titleBmp.Bits[static_cast<size_t>(60) * titleBmp.nPitch + 100]];
    const unsigned nTitle = (unsigned(t.rgbRed) << 16) | (t.rgbGreen << 8) | t.rgbBlue;

    BmpPixels chips;
    ASSERT_EQ(ReadBmpPixels("bmp\\WorldMapChip.bmp", &chips), 1);
    ASSERT_EQ(chips.nBits, 8);
    int nOpaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            nOpaque += chips.Bits[static_cast<size_t>(nGraphic / 5 * 32 + y) * chips.nPitch + nGraphic % 5 * 32 + x] != 0;
    ASSERT_GT(nOpaque, 512) << "the bridge is drawn in the chip sheet";
    // The bridge's cell of the chip sheet (five chips a row) at the screen cell below the walker,
    // who stands at (288, 224).
    const auto bridgeShown = [&](const std::vector<unsigned>& p) {
        const int sx = nGraphic % 5 * 32, sy = nGraphic / 5 * 32;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int nIndex = chips.Bits[static_cast<size_t>(sy + y) * chips.nPitch + sx + x];
                const RGBQUAD& q = chips.Table[nIndex];
                const unsigned c = (unsigned(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
                if (nIndex != 0 && p[static_cast<size_t>(256 + y) * 640 + 288 + x] != c)
                    return false;
            }
        return true;
    };
    const auto onMap = [&](const std::vector<unsigned>& p) { return p[240 * 640 + 40] == nBg && bridgeShown(p); };

    std::vector<unsigned> shot;
    const auto capture = [&] {
        shot = CaptureGame();
        return shot.size() == 640u * 480u;
    };
    const std::vector<unsigned> pixels = PlayAndCapture(onMap, nullptr, IDM_TEST_PLAY_GAME_KEY, [&](HWND) {
        // The title, faded in, then "はじめから" (the slot list opens over it) and the first slot.
        ASSERT_TRUE(Pump([&] { return capture() && shot[60 * 640 + 100] == nTitle; }, kShowMs));
        Pump([] { return false; }, 1000);
        ASSERT_TRUE(capture());
        const std::vector<unsigned> title = shot;
        EXPECT_TRUE(HoldKeyUntil('Z', [&] { return capture() && shot != title; }, ScaledWait(10000))) << "the slot list";
        Pump([] { return false; }, 300);
        EXPECT_TRUE(TapKeyUntil('Z', [&] { return capture() && onMap(shot); }, kShowMs)) << "the world map";
    });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[240 * 640 + 40], nBg);
    EXPECT_TRUE(bridgeShown(pixels));
}

// Presses the page's "insert" button (1068), the command chooser's kind button nKindButton, and in
// "画面の色を変更" full red at strength 100 in no time, then OK; true once that dialog showed.
bool InsertFullRedColour(HWND hPage, int nKindButton)
{
    bool bColourDialog = false;
    {
        cWatcher w([&bColourDialog, nKindButton] {
            HWND hChooser = WaitForDialog("コマンド");
            if (!hChooser)
                return;
            // The kind dialog runs inside the button's handler: posted, so this thread goes on.
            PostMessageA(hChooser, WM_COMMAND, MAKEWPARAM(nKindButton, BN_CLICKED), 0);
            HWND h = WaitForDialog("画面の色を変更");
            if (!h)
                return;
            bColourDialog = true;
            for (const auto& slider : {std::make_pair(IDC_CMD_COLOR_RED, 255), std::make_pair(IDC_CMD_COLOR_STRENGTH, 100)}) {
                const HWND hSlider = GetDlgItem(h, slider.first);
                SendMessageA(hSlider, TBM_SETPOS, TRUE, slider.second);
                SendMessageA(h, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, slider.second), reinterpret_cast<LPARAM>(hSlider));
            }
            SetDlgItemTextA(h, IDC_CMD_TIME, "0");
            ClickButton(h, IDC_OK);
        });
        SendDlgItemMessageA(hPage, 1068, BM_CLICK, 0, 0);
    }
    return bColourDialog;
}

// The whole screen full red.
bool AllRed(const std::vector<unsigned>& pixels)
{
    for (unsigned p : pixels) {
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        if (r < 253 || g > 2 || b > 2)
            return false;
    }
    return !pixels.empty();
}

// The player's stage palette entry in its character window: on the flow page, the flow run by the
// Z key gets a new "画面の色を変更" to full red at once; applied and saved with Ctrl+S, the stage
// read back holds it, and the test play turns the whole screen red once Z is pressed.
TEST_F(TestPlayRoad, AScreenColourCommandAddedOnTheFlowPageTurnsTheTestPlayRed)
{
    cBoxRecorder boxes;
    OpenGrass(1);
    // Without the frame rate box, which the game draws over the finished frame.
    ASSERT_TRUE(WriteFileBytes("System.ini",
                               "WindowMode=1\nFreeStage=data\\stgk\\Grass-1.stgk\nDirect3D=1\nShowFps=0\nExit\n"));
    const int nPlayer = PlayerEntryTakenByThePlacedPlayer();
    ASSERT_GT(nPlayer, 0);
    // The flow whose key condition is Z alone.
    int nFlow = -1;
    const cEdChara& player = g_Stage.m_vPalChara.At(nPlayer);
    for (int f = 0; f < player.m_vFlow.Size(); ++f) {
        const auto& keys = player.m_vFlow.At(f).m_vKey;
        if (keys.Size() == 1 && keys.At(0).m_bbKeys.At(11) == 1)
            nFlow = f;
    }
    ASSERT_GE(nFlow, 0);
    const int nCmdsBefore = player.m_vFlow.At(nFlow).m_vCmd.Size();

    cCharaDataPage4* lpPage = nullptr;
    cPropSheet*& lpSlot = OpenFlowPage(nPlayer, &lpPage);
    ASSERT_NE(lpSlot, nullptr);
    ASSERT_NE(lpPage, nullptr);
    const HWND hPage = lpPage->GetHwnd();
    ASSERT_NE(hPage, nullptr);
    const int kFlowList = 1082;
    SendDlgItemMessageA(hPage, kFlowList, LB_SETCURSEL, static_cast<WPARAM>(nFlow), 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(kFlowList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hPage, kFlowList)));
    ASSERT_TRUE(InsertFullRedColour(hPage, CmdKindButtonId(33)));
    ASSERT_EQ(nCmdsBefore + 1, lpPage->CurFlow().m_vCmd.Size());
    ASSERT_TRUE(PressSheetOk(lpSlot));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    // Ctrl+S, then the stage as the loader reads it back.
    ASSERT_TRUE(SaveByKeysAndReload());
    ASSERT_GT(g_Stage.m_vPalChara.Size(), nPlayer);
    const cEdFlow& flow = g_Stage.m_vPalChara.At(nPlayer).m_vFlow.At(nFlow);
    ASSERT_EQ(nCmdsBefore + 1, flow.m_vCmd.Size());
    const cEdCmd* lpColour = nullptr;
    for (const cEdCmd& cmd : flow.m_vCmd) {
        if (cmd.m_bySet == 0 && cmd.m_byKind == 33)
            lpColour = &cmd;
    }
    ASSERT_NE(lpColour, nullptr);
    ASSERT_GE(lpColour->m_vParams.size(), 4u);
    EXPECT_EQ((std::vector<int32_t>{255, 0, 0, 100}),
              std::vector<int32_t>(lpColour->m_vParams.begin(), lpColour->m_vParams.begin() + 4));

    // The placed player as the loader reads it back runs the command too.
    int px = 0, py = 0;
    ASSERT_TRUE(g_Stage.FindPlayer(px, py));
    EXPECT_EQ(nCmdsBefore + 1, g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(px, py)).m_vFlow.At(nFlow).m_vCmd.Size());
    // Once the stage shows, Z is tapped (a press the stage may still ignore while it fades in is
    // followed by another) until the whole screen is red.
    bool bPressed = false, bDown = false;
    DWORD nLastKey = 0;
    const std::vector<unsigned> pixels = PlayAndCapture([&](const std::vector<unsigned>& p) {
        const DWORD now = GetTickCount();
        if (bDown && now - nLastKey >= 100) {
            Key('Z', true);
            bDown = false;
            nLastKey = now;
        } else if (!bDown && now - nLastKey >= 400 && ShowsTheStage(p)) {
            Key('Z', false);
            bDown = bPressed = true;
            nLastKey = now;
        }
        return bPressed && AllRed(p);
    });
    if (bDown)
        Key('Z', true);
    EXPECT_TRUE(bPressed);
    EXPECT_TRUE(AllRed(pixels));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// An item placed on the player's start cell gets "画面の色を変更" (full red, strength 100) through
// the item window's command list, the item chooser and the kind's dialog; after OK, Ctrl+S and the
// stage read back, the test play turns red once the player has taken the item.
TEST_F(TestPlayRoad, AnItemCommandMadeInTheItemWindowTurnsTheTestPlayRedOnceTaken)
{
    cBoxRecorder boxes;
    OpenGrass(1);
    ASSERT_TRUE(WriteFileBytes("System.ini",
                               "WindowMode=1\nFreeStage=data\\stgk\\Grass-1.stgk\nDirect3D=1\nShowFps=0\nExit\n"));
    int px = 0, py = 0;
    ASSERT_TRUE(g_Stage.FindPlayer(px, py));
    const int nCell = g_Stage.CellIndex(px, py);
    cEdItem item;
    item.m_sGraphicNo = 1;
    g_Stage.m_vItemGrid.At(nCell) = item;

    // The cell's data on the item layer: the placed item's window, page 2.
    g_StageDoc.SetLayerKeep(kLayerItem);
    cEditCursor::Record* lpTop = g_EditCursor.Top();
    ASSERT_NE(lpTop, nullptr);
    lpTop->v[cEditCursor::kColumn] = px;
    lpTop->v[cEditCursor::kRow] = py;
    EditConfig.m_anDataPage[kLayerItem] = 1;
    g_MainWnd->OpenCellData();
    cPropSheet*& lpSlot = cPaletteDlg::Instance(kPaletteStage, kPaletteKindItem)->DataWndSlot(kLayerItem);
    ASSERT_NE(lpSlot, nullptr);
    cItemDataPage2* lpPage = static_cast<cItemDataWnd*>(lpSlot)->ItemPage2();
    ASSERT_EQ(1, lpSlot->CurPage());
    const HWND hPage = lpPage->GetHwnd();
    ASSERT_NE(hPage, nullptr);
    ASSERT_TRUE(InsertFullRedColour(hPage, 1284));
    ASSERT_EQ(1, lpPage->Copy().m_vCmd.Size());
    ASSERT_TRUE(PressSheetOk(lpSlot));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    ASSERT_TRUE(SaveByKeysAndReload());
    const cEdItem& saved = g_Stage.m_vItemGrid.At(nCell);
    ASSERT_EQ(1, saved.m_vCmd.Size());
    const cEdCmd& colour = saved.m_vCmd.At(0);
    EXPECT_EQ(1, colour.m_bySet);
    EXPECT_EQ(18, colour.m_byKind);
    ASSERT_GE(colour.m_vParams.size(), 4u);
    EXPECT_EQ((std::vector<int32_t>{255, 0, 0, 100}),
              std::vector<int32_t>(colour.m_vParams.begin(), colour.m_vParams.begin() + 4));

    const std::vector<unsigned> pixels = PlayAndCapture(AllRed);
    EXPECT_TRUE(AllRed(pixels));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// The pixels that differ between two captures in the 100 x 40 box around the screen's centre.
int CentreChanges(const std::vector<unsigned>& a, const std::vector<unsigned>& b)
{
    int n = 0;
    for (int y = 220; y < 260; ++y) {
        for (int x = 270; x < 370; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
            n += i < a.size() && i < b.size() && a[i] != b[i];
        }
    }
    return n;
}

// Whether a capture shows a window opened at the centre over the picture of before: the centre
// changed (more than nShown pixels) while most of the rest stands as it was. The screen's pixels
// under a window that covered the game's, just raised again above it, stay as the other window
// drew them until the game's next frame, and they differ from before everywhere: they are not the
// game's window.
bool OpenedAtTheCentre(const std::vector<unsigned>& now, const std::vector<unsigned>& before, int nShown)
{
    const int nCentre = CentreChanges(now, before);
    if (nCentre <= nShown || now.size() != before.size())
        return false;
    std::size_t nChanged = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        nChanged += now[i] != before[i];
    return nChanged - static_cast<std::size_t>(nCentre) < now.size() / 4;
}

// The round trip of a message: the player's stage palette entry gets a flow run by the key A in the
// flow page, with a new "メッセージ" of two lines and ID 7 made through the selection dialog; OK,
// Ctrl+S, the stage read back; in the test play the message window shows at the screen's centre
// once A is pressed and stays, the game waiting, until the advance key Z.
TEST_F(TestPlayRoad, AMessageAddedOnTheFlowPageShowsAtTheScreenCentreUntilTheAdvanceKey)
{
    cBoxRecorder boxes;
    OpenGrass(1);
    int nCell = -1;
    const int nHero = PlayerEntryTakenByThePlacedPlayer(&nCell);
    ASSERT_GT(nHero, 0);
    const int nFlowsBefore = g_Stage.m_vPalChara.At(nHero).m_vFlow.Size();

    cCharaDataPage4* lpPage = nullptr;
    cPropSheet*& lpSlot = OpenFlowPage(nHero, &lpPage);
    ASSERT_NE(lpSlot, nullptr);
    ASSERT_NE(lpPage, nullptr);
    HWND h = lpPage->GetHwnd();
    ASSERT_NE(h, nullptr);
    // A new flow, run while A is pressed.
    SendDlgItemMessageA(h, 1066, BM_CLICK, 0, 0);
    {
        cWatcher w([] {
            if (HWND d = WaitForDialog("キー条件")) {
                Choose(d, kKeyCondComboIds[15], 1); // A "押"
                ClickButton(d, IDC_OK);
            }
        });
        SendDlgItemMessageA(h, 1091, BM_CLICK, 0, 0);
    }
    {
        cWatcher w([] {
            HWND hSelect = WaitForDialog("コマンド");
            if (!hSelect)
                return;
            PostMessageA(hSelect, WM_COMMAND, MAKEWPARAM(1285, BN_CLICKED), 0);
            HWND d = WaitForDialog("メッセージ");
            if (!d)
                return;
            SetDlgItemTextA(d, IDC_MSG_TEXT, "Hello\r\nWorld");
            SendDlgItemMessageA(d, IDC_MSG_ID_ON, BM_SETCHECK, BST_CHECKED, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(IDC_MSG_ID_ON, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_MSG_ID_ON)));
            SetDlgItemTextA(d, IDC_MSG_ID, "7");
            ClickButton(d, IDC_OK);
        });
        SendDlgItemMessageA(h, 1068, BM_CLICK, 0, 0);
    }
    const std::vector<std::string> cmds = ListLines(GetDlgItem(h, 1095));
    ASSERT_FALSE(cmds.empty());
    EXPECT_NE(std::string::npos, cmds[0].find("メッセージ")) << cmds[0];
    ASSERT_TRUE(PressSheetOk(lpSlot));
    EXPECT_EQ(g_StageDoc.g_StageModified, 1);

    ASSERT_TRUE(SaveByKeysAndReload());
    const cEdChara& hero = g_Stage.m_vPalChara.At(nHero);
    ASSERT_EQ(nFlowsBefore + 1, hero.m_vFlow.Size());
    EXPECT_EQ(nFlowsBefore + 1, g_Stage.m_vCharaGrid.At(nCell).m_vFlow.Size());
    const cEdFlow* lpFlow = nullptr;
    for (const cEdFlow& f : hero.m_vFlow) {
        if (f.m_vCmd.Size() == 1 && f.m_vCmd.View().At(0).m_byKind == 19)
            lpFlow = &f;
    }
    ASSERT_NE(lpFlow, nullptr);
    ASSERT_EQ(1, lpFlow->m_vKey.Size());
    EXPECT_EQ(1, lpFlow->m_vKey.At(0).m_bbKeys.Size() > 15 ? lpFlow->m_vKey.At(0).m_bbKeys.At(15) : 0);
    const cEdCmd& message = lpFlow->m_vCmd.View().At(0);
    EXPECT_EQ("Hello\r\nWorld", message.m_strText);
    ASSERT_GE(message.m_vParams.Size(), 14);
    EXPECT_EQ(1, message.m_vParams[12]);
    EXPECT_EQ(7, message.m_vParams[13]);
    EXPECT_EQ(0, message.m_bParallel);

    // The play: A opens the message window at the centre, which stood still before; it stays, the
    // game waiting (the same picture half a second apart), until Z takes it away.
    constexpr int kShown = 1000; // a quarter of the box
    std::vector<unsigned> before, shown, waiting, after;
    // The captures are taken only while the game's window is in front and uncovered, and the keys
    // are tapped only while the game takes them (TestPlayFixture.h): a window of the editor raised
    // over the game's, or a key sent before the game's thread has taken the activation, hid the
    // window or lost the key on a busy machine.
    const auto steady = [&](std::vector<unsigned>& now, DWORD nMs) {
        std::vector<unsigned> prev;
        return Pump(
            [&] {
                PumpFor(nMs);
                now = CaptureGame();
                const bool bSteady = now.size() == 640u * 480u && prev.size() == now.size() &&
                                     CentreChanges(now, prev) == 0;
                prev = now;
                return bSteady;
            },
            ScaledWait(15000));
    };
    const std::vector<unsigned> pixels = PlayAndCapture(ShowsTheStage, [&](HWND hGame) {
        // Past the start display, which shows its caption there for a while.
        ASSERT_TRUE(steady(before, 700));
        // A window of this process shown over the game's without the activation, as the editor's
        // palettes come back when a data window has closed: the game stays the foreground window,
        // and the captures must still read its frames.
        RECT rc{};
        GetWindowRect(hGame, &rc);
        const HWND hCover = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, rc.left, rc.top, rc.right - rc.left,
                                            rc.bottom - rc.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(hCover, nullptr);
        const std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> cover(hCover, &DestroyWindow);
        ShowWindow(hCover, SW_SHOWNA);
        const std::vector<unsigned> opened =
            TapKeyUntilShown('A', [&](const std::vector<unsigned>& p) { return OpenedAtTheCentre(p, before, kShown); });
        ASSERT_FALSE(opened.empty()) << "no message window at the centre after A";
        // Past its opening.
        ASSERT_TRUE(steady(shown, 500));
        PumpFor(1000);
        ASSERT_TRUE(Pump([&] { return (waiting = CaptureGame()).size() == 640u * 480u; }, ScaledWait(15000)));
        // Gone: the centre no longer as the window showed it (Z also makes the player jump, and
        // the view may follow it up, so the centre need not come back exactly as before).
        after = TapKeyUntilShown('Z', [&](const std::vector<unsigned>& p) { return CentreChanges(p, shown) > kShown; });
        EXPECT_FALSE(after.empty()) << "the message window stayed after Z";
    });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_GT(CentreChanges(shown, before), kShown);
    EXPECT_EQ(0, CentreChanges(waiting, shown));
    EXPECT_GT(CentreChanges(after, shown), kShown);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// A state switch on the road: the placed player takes its flows from its palette entry, where a new
// flow run while F is held gets "ステータスの操作2" "自分" "透明" "ON"; applied and saved, the test
// play draws the player until F is pressed, and no more after it.
TEST_F(TestPlayRoad, TransparencySetOnTheFlowPageHidesThePlayerInTheTestPlayOnItsKey)
{
    cBoxRecorder boxes;
    OpenGrass(1);
    const int nEntry = PlayerEntryTakenByThePlacedPlayer();
    ASSERT_GT(nEntry, 0);
    cCharaDataPage4* lpPage = nullptr;
    cPropSheet*& lpSlot = OpenFlowPage(nEntry, &lpPage);
    ASSERT_NE(lpSlot, nullptr);
    ASSERT_NE(lpPage, nullptr);
    const HWND h = lpPage->GetHwnd();
    ASSERT_NE(h, nullptr);
    SendDlgItemMessageA(h, 1066, BM_CLICK, 0, 0); // a new flow
    {
        cWatcher w([] {
            if (HWND d = WaitForDialog("キー条件")) {
                Choose(d, kKeyCondComboIds[18], 1); // "F" pressed
                ClickButton(d, IDC_OK);
            }
        });
        SendDlgItemMessageA(h, 1091, BM_CLICK, 0, 0);
    }
    {
        cWatcher w([] {
            HWND d = WaitForDialog("コマンド");
            if (!d)
                return;
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(23), BN_CLICKED), 0);
            if (HWND k = WaitForDialog("ステータスの操作2")) {
                Choose(k, IDC_CS2_ITEM, 1);  // "透明"
                Choose(k, IDC_CS2_VALUE, 1); // "ON"
                ClickButton(k, IDC_OK);
            }
        });
        SendDlgItemMessageA(h, 1068, BM_CLICK, 0, 0);
    }
    ASSERT_TRUE(PressSheetOk(lpSlot));
    ASSERT_TRUE(SaveByKeysAndReload());

    // The player's cells (row 1 of the character sheet) as the game draws them.
    BmpPixels sheet = {};
    ASSERT_EQ(ReadBmpPixels("bmp\\Character1.bmp", &sheet), 1);
    const auto playerShown = [&](const std::vector<unsigned>& p) {
        for (int c = 0; c < 8; ++c) {
            if (CellShowings(p, sheet, c * 32, 32, 32) > 0)
                return true;
        }
        return false;
    };
    bool bHidden = false;
    const std::vector<unsigned> pixels = PlayAndCapture(
        [&](const std::vector<unsigned>& p) { return ShowsTheStage(p) && playerShown(p); },
        [&](HWND) {
            // F held until ten captures in a row no longer show the player (a blink is one frame).
            int nUnseen = 0;
            bHidden = HoldKeyUntil(
                'F',
                [&] {
                    const std::vector<unsigned> p = CaptureGame();
                    nUnseen = p.size() == 640u * 480u && ShowsTheStage(p) && !playerShown(p) ? nUnseen + 1 : 0;
                    return nUnseen >= 10;
                },
                ScaledWait(20000));
        });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_TRUE(bHidden) << "the player is still drawn after F";
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// A special character bitmap on the road: the database's entry 1 names a one-colour picture in
// bmp\chara_sp\, and a character of graphic kind "専用bmp" number 1 stands beside the villager;
// the test play draws that colour where it stands.
TEST_F(TestPlayRoad, ACharacterOfASpecialBitmapShowsItsColoursInTheTestPlay)
{
    cBoxRecorder boxes;
    OpenGrass(1);
    CreateDirectoryA("bmp\\chara_sp", nullptr);
    const std::uint8_t kColour = 250;
    const SamplePalette palette = BuildSamplePalette();
    ASSERT_TRUE(cIndexImage(256, 256, kColour).SaveBmp("bmp\\chara_sp\\road.bmp", palette.data()));
    if (g_Database.m_CharaBmps.Size() < 2)
        g_Database.m_CharaBmps.resize(2);
    g_Database.m_CharaBmps.At(1) = cDbCharaBmp();
    g_Database.m_CharaBmps.At(1).m_Path = ".\\bmp\\chara_sp\\road.bmp";
    ASSERT_EQ(cDatabase::SaveTable(g_Database.m_CharaBmps, DbDataPath(kDbCharaBmp)), 1);

    const int x = kVillagerX + 3;
    cEdChara chara = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(kVillagerX, kVillagerY));
    chara.m_byInheritSrc = 0;
    chara.m_byGraphicKind = 4;
    chara.m_sGraphicNo = 1;
    chara.m_vFlow.clear();
    g_Stage.PlaceChara(g_Stage.CellIndex(x, kVillagerY), chara);
    g_StageDoc.g_StageModified = 1;

    const unsigned nColour = (unsigned(palette[kColour].rgbRed) << 16) | (unsigned(palette[kColour].rgbGreen) << 8) |
                             palette[kColour].rgbBlue;
    // At least half of a cell in that colour, within two cells of where the character was placed.
    int nSeen = 0;
    const std::vector<unsigned> pixels = PlayAndCapture([&](const std::vector<unsigned>& p) {
        nSeen = 0;
        for (int py = std::max(0, (kVillagerY - 2) * 32); py < std::min(480, (kVillagerY + 3) * 32); ++py)
            for (int px = std::max(0, (x - 2) * 32); px < std::min(640, (x + 3) * 32); ++px)
                nSeen += p[static_cast<std::size_t>(py) * 640 + px] == nColour;
        return ShowsTheStage(p) && nSeen >= 512;
    });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_GE(nSeen, 512);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// An appearance condition on the road: the sample's bricks take their conditions from their stage
// palette entry, which gets "ステージ変数条件" variable 3, 7, "以上" on its block page; applied and
// saved, the test play (stage variable 3 is 0) draws the ground but none of the bricks.
TEST_F(TestPlayRoad, AStageVariableConditionOnAPaletteBlockHidesItsPlacedBlocksInTheTestPlay)
{
    cBoxRecorder boxes;
    OpenGrass(0);
    int nEntry = 0;
    for (int i = 1; i < g_Stage.m_vPalBlock.Size() && nEntry == 0; ++i) {
        if (g_Stage.m_vPalBlock.At(i).m_sGraphicNo == art::kBlockBrick)
            nEntry = i;
    }
    ASSERT_GT(nEntry, 0);
    // The bricks of the first screen (the view opens on the player, at the stage's left end) take
    // the group of the appearance conditions from the entry.
    const int kCondGroup = 1;
    std::vector<int> bricks;
    for (int nCell = 0; nCell < g_Stage.m_vBlockGrid.Size(); ++nCell) {
        cEdBlock& block = g_Stage.m_vBlockGrid.At(nCell);
        if (block.m_sGraphicNo != art::kBlockBrick)
            continue;
        block.m_byInheritSrc = kInheritStage;
        block.m_sInheritNo = static_cast<int16_t>(nEntry);
        block.m_bbInherit.at(kCondGroup) = 1;
        if (nCell % g_Stage.m_nWidth < 20)
            bricks.push_back(nCell);
    }
    ASSERT_FALSE(bricks.empty());

    g_StageDoc.SelectLayer(kLayerBlock);
    cPaletteDlg* lpStageBlocks = cPaletteDlg::Instance(kPaletteStage, kPaletteKindBlock);
    ASSERT_NE(lpStageBlocks, nullptr);
    lpStageBlocks->EditEntry(nEntry);
    cPropSheet*& lpSlot = lpStageBlocks->DataWndSlot(kLayerBlock);
    ASSERT_NE(lpSlot, nullptr);
    cDlgBlockData* lpPage = static_cast<cBlockDataWnd*>(lpSlot)->BlockPage();
    ASSERT_NE(lpPage->GetHwnd(), nullptr);
    {
        cWatcher w([] {
            HWND d = WaitForDialog("条件");
            if (!d)
                return;
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(1268, BN_CLICKED), 0); // "ステージ変数条件"
            if (HWND k = WaitForDialog("ステージ変数条件")) {
                Choose(k, 1049, 2); // variable 3
                SetDlgItemTextA(k, 1046, "7");
                Choose(k, 1048, 2); // "以上"
                ClickButton(k, IDC_OK);
            }
        });
        SendDlgItemMessageA(lpPage->GetHwnd(), 1041, BM_CLICK, 0, 0);
    }
    ASSERT_EQ(lpPage->Conds().RecordCount(), 1);
    ASSERT_TRUE(PressSheetOk(lpSlot));
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(bricks[0]).m_vCond.Size(), 1);
    ASSERT_TRUE(SaveByKeysAndReload());
    ASSERT_EQ(g_Stage.m_vPalBlock.At(nEntry).m_vCond.Size(), 1);
    const cCond& cond = g_Stage.m_vPalBlock.At(nEntry).m_vCond.At(0);
    EXPECT_EQ(cond.m_byKind, cCond::kKindStageVar);
    EXPECT_EQ(cond.m_sNumber, 3);
    EXPECT_EQ(cond.m_nValue, 7);
    EXPECT_EQ(cond.m_byCompare, 2);
    for (int nCell : bricks)
        ASSERT_EQ(g_Stage.m_vBlockGrid.At(nCell).m_vCond.Size(), 1) << nCell;

    BmpPixels sheet = {};
    ASSERT_EQ(ReadBmpPixels("bmp\\Block.bmp", &sheet), 1);
    // The ground's chips in their colours: the fade-in is over.
    const std::vector<unsigned> pixels = PlayAndCapture([&](const std::vector<unsigned>& p) {
        return ShowsTheStage(p) && ChipShowings(p, sheet, art::kBlockGround) >= 10;
    });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(ChipShowings(pixels, sheet, art::kBlockBrick), 0);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

// An animation frame on the road: in the database window, frame 0 of the player's "立ち" gets
// another cell in the pattern dialog; OK there and on the sheet, and the test play draws the
// standing player with that cell of the character sheet.
TEST_F(TestPlayRoad, AStandingFrameChangedInTheDatabaseShowsOnThePlayerInTheTestPlay)
{
    cBoxRecorder boxes;
    OpenGrass(0);
    int px = 0, py = 0;
    ASSERT_TRUE(g_Stage.FindPlayer(px, py));
    const cEdChara& player = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(px, py));
    const int nSet = player.m_sAnimeSet;
    const int nGraphic = player.m_sGraphicNo;
    ASSERT_GE(nSet, 0);
    ASSERT_LT(nSet, g_Database.m_AnimeSets.Size());
    const cVector<cDbAnimeFrame>& frames = g_Database.m_AnimeSets.At(nSet).m_Entries.At(0).m_Frames;
    const int nNew = art::kHeroHurt;
    for (const cDbAnimeFrame& f : frames)
        ASSERT_NE(f.m_nFrame, nNew);

    Command(IDM_DATABASE);
    cDatabaseWnd* lpDb = static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot());
    ASSERT_NE(lpDb, nullptr);
    const HWND hSet = lpDb->Page(kDbPageAnimeSet)->GetHwnd();
    ASSERT_NE(hSet, nullptr);
    SendDlgItemMessageA(hSet, IDC_DB_SET_LIST, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(hSet, IDC_DB_SET_LIST, LB_SETSEL, TRUE, nSet);
    SendDlgItemMessageA(hSet, IDC_DB_SET_LIST, LB_SETCARETINDEX, static_cast<WPARAM>(nSet), 0);
    SendMessageA(hSet, WM_COMMAND, MAKEWPARAM(IDC_DB_SET_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hSet, IDC_DB_SET_LIST)));
    SendDlgItemMessageA(hSet, IDC_DB_ANIME_LIST, LB_SETCURSEL, 0, 0); // "立ち"
    SendMessageA(hSet, WM_COMMAND, MAKEWPARAM(IDC_DB_ANIME_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hSet, IDC_DB_ANIME_LIST)));
    WhenDialogOpens([&] {
        HWND h = cDlgAnimePattern::s_lpInstance->GetHwnd();
        SetDlgItemInt(h, IDC_AP_FRAME, static_cast<UINT>(nNew), FALSE);
        PostMessageA(h, WM_COMMAND, IDC_OK, 0);
    });
    SendMessageA(hSet, WM_COMMAND, MAKEWPARAM(IDC_DB_EDIT_PATTERN, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hSet, IDC_DB_EDIT_PATTERN)));
    PostMessageA(lpDb->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Pump(
        [] {
            PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return g_MainWnd->DatabaseSlot() == nullptr;
        },
        5000));
    cVector<cDbAnimeSet> sets;
    ASSERT_EQ(cDatabase::LoadTable(sets, DbDataPath(kDbAnimeSet)), 1);
    ASSERT_EQ(sets.At(nSet).m_Entries.At(0).m_Frames.At(0).m_nFrame, nNew);

    BmpPixels sheet = {};
    ASSERT_EQ(ReadBmpPixels("bmp\\Character1.bmp", &sheet), 1);
    const std::vector<unsigned> pixels = PlayAndCapture([&](const std::vector<unsigned>& p) {
        return ShowsTheStage(p) && CellShowings(p, sheet, nNew * 32, nGraphic * 32, 32) > 0;
    });
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_GT(CellShowings(pixels, sheet, nNew * 32, nGraphic * 32, 32), 0);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}

namespace {
// Keeps the frame window from hearing of activations: the maker stays in another window.
LRESULT CALLBACK NoActivation(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (uMsg == WM_ACTIVATEAPP)
        return 0;
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}
} // namespace

// Two editors on one project: the game of a test play tells its end to the first editor it finds,
// here the other one (this editor's frame goes by another title meanwhile), which runs no test play.
// The editor that started the game follows the game's process: the test play ends when the game
// does, although this editor hears of no activation, and the edits after it are undo steps again.
TEST_F(TestPlayRoad, TheTestPlaysEndIsSeenWhenItsGameEndsAlsoWhenItsNoticeGoesToAnotherEditor)
{
    cBoxRecorder boxes;
    OpenGrass(0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION other{};
    std::string command = "\"" + m_Project.Path() + "Kestrel.exe\"";
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, m_Project.Path().c_str(), &si,
                               &other));
    HWND hOther = nullptr;
    EXPECT_TRUE(Pump([&] { return (hOther = WindowOf(other.dwProcessId, kFrameClassName, kFrameTitle)) != nullptr; },
                     kStartMs));
    const HWND hFrame = g_FrameWnd.GetHwnd();
    SetWindowTextA(hFrame, "ケストレル (試験)");
    ASSERT_TRUE(SetWindowSubclass(hFrame, &NoActivation, 2, 0));

    Command(IDM_TEST_PLAY_KEY);
    ASSERT_EQ(g_TestPlayRunning, 1);
    HWND hGame = nullptr;
    EXPECT_TRUE(Pump([&] { return (hGame = FindWindowA(kGameClass, nullptr)) != nullptr && IsWindowVisible(hGame); },
                     kStartMs));
    DWORD nGame = 0;
    GetWindowThreadProcessId(hGame, &nGame);
    HANDLE hGameProcess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, nGame);
    ASSERT_NE(hGameProcess, nullptr);
    PostMessageA(hGame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Pump([] { return g_TestPlayRunning == 0; }, kExitMs)) << "the game's end was not seen";
    if (WaitForSingleObject(hGameProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(hGameProcess, 1);
    CloseHandle(hGameProcess);
    RemoveWindowSubclass(hFrame, &NoActivation, 2);
    SetWindowTextA(hFrame, kFrameTitle);
    // Neither notice reached this editor; the history is set up again for the stage's count.
    EXPECT_TRUE(s_Received.empty());
    EXPECT_EQ(g_StageDoc.m_Undo.GetSteps(), g_Stage.m_nUndoCount);

    // The other editor took the notice and goes on; it ends after its quit question (its windows
    // stand where this editor's do).
    EXPECT_EQ(WaitForSingleObject(other.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    if (hOther)
        PostMessageA(hOther, WM_CLOSE, 0, 0);
    HWND hQuit = nullptr;
    EXPECT_TRUE(Pump([&] { return (hQuit = WindowOf(other.dwProcessId, "#32770", "終了確認")) != nullptr; },
                     kStartMs));
    if (hQuit)
        PostMessageA(hQuit, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    EXPECT_TRUE(Pump([&] { return WaitForSingleObject(other.hProcess, 0) == WAIT_OBJECT_0; }, kExitMs));
    if (WaitForSingleObject(other.hProcess, 0) != WAIT_OBJECT_0)
        TerminateProcess(other.hProcess, 1);
    CloseHandle(other.hThread);
    CloseHandle(other.hProcess);

    // An edit with the mouse is one undo step again, and Ctrl+Z takes it back.
    cMainWnd& main = *g_MainWnd;
    int x = -1, y = -1;
    for (int r = main.GetViewY(); r < main.GetViewY() + 8 && x < 0; ++r) {
        for (int c = main.GetViewX(); c < main.GetViewX() + 12 && x < 0; ++c) {
            if (!g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(c, r)).IsOccupied()) {
                x = c;
                y = r;
            }
        }
    }
    ASSERT_GE(x, 0);
    g_StageDoc.SelectLayer(kLayerBlock);
    g_StageDoc.g_PenBlock.assign(1, g_Stage.m_vPalBlock.At(1));
    ASSERT_TRUE(MainWndTakesKeys());
    ASSERT_TRUE(DragCells(main, {{x, y}}, false));
    EXPECT_TRUE(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).IsOccupied());
    EXPECT_EQ(g_StageDoc.m_Undo.GetUndoCount(), 1);
    Command(IDM_UNDO);
    EXPECT_FALSE(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, y)).IsOccupied());
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;
}
