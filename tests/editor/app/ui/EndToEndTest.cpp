// A game made from nothing, through the editor's own windows: the project a user starts from, its
// palettes and template stage taken back to new ones and its editor settings removed (so nothing
// plays yet); the real start-up makes data\ from default\ once the question is answered Yes; keys,
// the mouse and the
// windows' own controls make a new stage, a ground block and a player in the common palettes, the
// player's two flows (a picture shown, a walk to the right while the right arrow is held), the
// database's picture 1; both are drawn on the stage, Ctrl+S saves it and F5 plays it. The game
// shows the picture and the player on the ground, walks right while the key is held and ends on
// Escape; the saved project reads back with the loaders.
#include "tests/editor/app/ui/TestPlayFixture.h"

#include <cstdlib>

#include "editor/app/stage/NewStageDlg.h"
#include "editor/database/DatabaseRules.h"
#include "editor/database/DatabaseWnd.h"
#include "editor/database/DbPage.h"
#include "resources/EditorDatabaseResource.h"
#include "resources/EditorFlowResource.h"

namespace {

constexpr int kPictureColour = 250;
constexpr int kPictureSize = 64;

class EmptyProjectRoad : public TestPlayRoad
{
protected:
    void SetUp() override
    {
        const std::string folder = m_Folder.File("game");
        ASSERT_EQ(WriteEmptyProject(folder), "");
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
        ASSERT_EQ(GetFileAttributesA("data"), INVALID_FILE_ATTRIBUTES);
        ASSERT_EQ(cCommonPalette().SaveToPath(g_PathTable[kPathCommonPaletteDefault]), 1);
        ASSERT_EQ(cStage().SaveToPath("default\\stgk\\Default.stgk_890"), 1);
        ASSERT_TRUE(DeleteFileA(g_PathTable[kPathEditConfig]));
        // The first start asks to make data\ from default\; Yes.
        cBoxRecorder boxes;
        boxes.Answer(IDYES);
        TestPlayRoad::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GE(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "データが存在しません！デフォルトデータを作成しますか？\n");
        EXPECT_EQ(boxes.Count(), 1u) << boxes.Last().text;
        m_bStarted = true;
    }
    void TearDown() override
    {
        if (m_bStarted)
            TestPlayRoad::TearDown();
        // Out of the folder, so that it can be removed.
        SetCurrentDirectoryA(m_Project.Path().c_str());
    }

    cTempDir m_Folder;
    bool m_bStarted = false;
};

// Ctrl+N on the stage editor with the new stage dialog answered: the template stage, its palette.
void NewStageByKeys()
{
    SetForegroundWindow(g_MainWnd->GetHwnd());
    ASSERT_TRUE(Pump([] { return GetActiveWindow() == g_MainWnd->GetHwnd(); }, 2000));
    bool bAnswered = false;
    {
        cWatcher w([&bAnswered] {
            HWND h = WaitForDialog("ステージの新規作成");
            if (!h)
                return;
            SetDlgItemTextA(h, IDC_NEW_TEMPLATE, "data\\stgk\\Default.stgk_890");
            Choose(h, IDC_NEW_PALETTE_CHOICE, 0);
            ClickButton(h, IDC_OK);
            bAnswered = true;
        });
        Key(VK_CONTROL, false);
        Key('N', false);
        Key('N', true);
        Key(VK_CONTROL, true);
        Pump([] { return g_StageDoc.g_StageOpen == 1; }, 8000);
    }
    ASSERT_TRUE(bAnswered);
    ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
    ASSERT_TRUE(Pump([] { return g_MainWnd && IsWindowVisible(g_MainWnd->GetHwnd()); }, 3000));
}

// A common palette window opened to a row of cells, so that its entries can be clicked.
cPaletteDlg* CommonPaletteWnd(int nKind)
{
    cPaletteDlg* lpWnd = cPaletteDlg::Instance(kPaletteCommon, nKind);
    if (lpWnd)
        lpWnd->ResizeKeepPos(256, 32);
    return lpWnd;
}

// Selects row nRow of the flow list of the flow page as a click does.
void SelectFlow(HWND hPage, int nRow)
{
    SendDlgItemMessageA(hPage, 1082, LB_SETCURSEL, static_cast<WPARAM>(nRow), 0);
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(1082, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(hPage, 1082)));
}

// The first command of the first flow of the character's flows holding one of the kind, or null.
const cEdCmd* FirstCmdOfKind(const cEdChara& chara, int nKind)
{
    for (const cEdFlow& flow : chara.m_vFlow) {
        for (const cEdCmd& cmd : flow.m_vCmd) {
            if (cmd.m_byKind == nKind)
                return &cmd;
        }
    }
    return nullptr;
}

// The flow of the character that runs while the right arrow is held, or null.
const cEdFlow* RightWalk(const cEdChara& chara)
{
    for (const cEdFlow& flow : chara.m_vFlow) {
        if (flow.m_vKey.Size() == 1 && flow.m_vKey.At(0).m_bbKeys.At(2) == 1 && flow.m_vKey.At(0).m_bPressUnlimited == 1 &&
            flow.m_vCmd.Size() == 1 && flow.m_vCmd.At(0).m_byKind == 2)
            return &flow;
    }
    return nullptr;
}

} // namespace

TEST_F(EmptyProjectRoad, AGameMadeInTheEditorsWindowsPlaysAndReadsBack)
{
    cBoxRecorder boxes;
    ASSERT_EQ(GetFileAttributesA("data\\stgk\\Default.stgk_890") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A palette holds entry 0 and one default entry at least.
    ASSERT_EQ(g_CommonPalette.m_vBlock.Size(), 2);
    ASSERT_EQ(g_CommonPalette.m_vChara.Size(), 2);
    ASSERT_EQ(g_Database.m_Pictures.Size(), 1);
    NewStageByKeys();
    ASSERT_FALSE(HasFatalFailure());
    const int nGround = g_Stage.m_nHeight - 2;
    ASSERT_GE(nGround, 2);

    // Picture 1 on the database's picture page: a bitmap the test wrote, browsed to.
    CreateDirectoryA("bmp\\picture", nullptr);
    const SamplePalette palette = BuildSamplePalette();
    ASSERT_TRUE(cIndexImage(kPictureSize, kPictureSize, kPictureColour).SaveBmp("bmp\\picture\\sign.bmp", palette.data()));
    Command(IDM_DATABASE);
    auto* lpDb = static_cast<cDatabaseWnd*>(g_MainWnd->DatabaseSlot());
    ASSERT_NE(lpDb, nullptr);
    SendMessageA(lpDb->GetHwnd(), PSM_SETCURSEL, kDbPagePicture, 0);
    PumpFor(20);
    const HWND hPictures = lpDb->Page(kDbPagePicture)->GetHwnd();
    ASSERT_NE(hPictures, nullptr);
    SendDlgItemMessageA(hPictures, IDC_DB_PICTURE_LIST, LB_SETSEL, FALSE, -1);
    SendDlgItemMessageA(hPictures, IDC_DB_PICTURE_LIST, LB_SETSEL, TRUE, 0);
    SendDlgItemMessageA(hPictures, IDC_DB_PICTURE_LIST, LB_SETCARETINDEX, 0, 0);
    SendMessageA(hPictures, WM_COMMAND, MAKEWPARAM(IDC_DB_PICTURE_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(hPictures, IDC_DB_PICTURE_LIST)));
    {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Folder.File("game\\bmp\\picture\\sign.bmp"));
        ClickButton(hPictures, IDC_DB_BROWSE);
        ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    }
    PostMessageA(lpDb->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(Pump(
        [] {
            PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
            return g_MainWnd->DatabaseSlot() == nullptr;
        },
        3000));
    ASSERT_EQ(g_Database.m_Pictures.Size(), 2);
    EXPECT_EQ(g_Database.m_Pictures.At(1).m_Path, ".\\bmp\\picture\\sign.bmp");

    // The ground block: entry 1 of the common block palette.
    cPaletteDlg* lpBlocks = CommonPaletteWnd(kPaletteKindBlock);
    ASSERT_NE(lpBlocks, nullptr);

    // The player: entry 1 of the common character palette, operated by the player, with a flow
    // showing picture 1 and one walking right while the right arrow is held.
    cPaletteDlg* lpCharas = CommonPaletteWnd(kPaletteKindChara);
    ASSERT_NE(lpCharas, nullptr);
    cCharaDataPage4* lpPage = nullptr;
    cPropSheet*& lpSlot = OpenFlowPage(1, &lpPage, kPaletteCommon);
    ASSERT_NE(lpSlot, nullptr);
    ASSERT_NE(lpPage, nullptr);
    auto* lpCharaWnd = static_cast<cCharaDataWnd*>(lpSlot);
    lpCharaWnd->SelectPage(0);
    const HWND hFirst = lpCharaWnd->CharaPage(0)->GetHwnd();
    ASSERT_NE(hFirst, nullptr);
    Choose(hFirst, 1256, 0); // "プレイヤー"
    char operation[64] = "";
    GetDlgItemTextA(hFirst, 1256, operation, sizeof operation);
    EXPECT_STREQ(operation, "プレイヤー");
    lpCharaWnd->SelectPage(3);
    const HWND hFlows = lpPage->GetHwnd();
    ASSERT_NE(hFlows, nullptr);

    // Flow 1 (the entry's first): "ピクチャーの表示" of picture 1 at the screen centre until the stage ends.
    SelectFlow(hFlows, 0);
    bool bPictureDialog = false;
    {
        cWatcher w([&bPictureDialog] {
            HWND d = WaitForDialog("コマンド");
            if (!d)
                return;
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(32), BN_CLICKED), 0);
            HWND h = WaitForDialog("ピクチャーの表示");
            if (!h)
                return;
            bPictureDialog = true;
            Choose(h, IDC_CMD_PICTURE_ENTRY, 1);     // picture 1
            Choose(h, IDC_CMD_PICTURE_TIME_KIND, 1); // "ステージ終了まで表示"
            ClickButton(h, IDC_OK);
        });
        SendDlgItemMessageA(hFlows, 1068, BM_CLICK, 0, 0);
    }
    ASSERT_TRUE(bPictureDialog);
    // Flow 2: run while "→" is held, a straight move to the right.
    SendDlgItemMessageA(hFlows, 1066, BM_CLICK, 0, 0);
    {
        cWatcher w([] {
            if (HWND d = WaitForDialog("キー条件")) {
                Choose(d, kKeyCondComboIds[2], 1); // "→" pressed
                CheckDlgButton(d, 1111, BST_CHECKED); // "1～∞": for as long as it is held
                ClickButton(d, 1111);
                ClickButton(d, IDC_OK);
            }
        });
        SendDlgItemMessageA(hFlows, 1091, BM_CLICK, 0, 0);
    }
    {
        cWatcher w([] {
            HWND d = WaitForDialog("コマンド");
            if (!d)
                return;
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(CmdKindButtonId(2), BN_CLICKED), 0);
            HWND h = WaitForDialog("直線移動");
            if (!h)
                return;
            Choose(h, IDC_MOVE_DIRECTION, 3); // "右"
            SetDlgItemTextA(h, IDC_CMD_TIME, "12");
            SetDlgItemTextA(h, IDC_MOVE_SPEED, "20");
            ClickButton(h, IDC_OK);
        });
        SendDlgItemMessageA(hFlows, 1068, BM_CLICK, 0, 0);
    }
    ASSERT_TRUE(PressSheetOk(lpSlot));
    {
        const cEdChara& player = g_CommonPalette.m_vChara.At(1);
        EXPECT_EQ(player.m_byOperation, cEdChara::kOperationPlayer);
        ASSERT_EQ(player.m_vFlow.Size(), 2);
        const cEdCmd* lpShow = FirstCmdOfKind(player, 32);
        ASSERT_NE(lpShow, nullptr);
        EXPECT_EQ(lpShow->m_vParams.At(0), 1);
        EXPECT_NE(RightWalk(player), nullptr);
    }

    // Both drawn on the stage with the mouse: a row of ground blocks, the player standing on it.
    cMainWnd& main = *g_MainWnd;
    Command(IDM_LAYER_BLOCK);
    ClickCell(lpBlocks, 1);
    ASSERT_TRUE(ClickPaletteTool(lpBlocks, IDM_TOOL_RECT, kToolRect));
    const int nWidth = std::min(g_Stage.m_nWidth, main.GetViewX() + 20) - 1;
    SetForegroundWindow(main.GetHwnd());
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == main.GetHwnd(); }, 2000));
    ASSERT_TRUE(DragCells(main, {{0, nGround}, {nWidth, nGround + 1}}, false));
    for (int x = 0; x <= nWidth; ++x)
        ASSERT_EQ(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(x, nGround)).m_sGraphicNo, 1) << x;
    Command(IDM_LAYER_CHARA);
    ClickCell(lpCharas, 1);
    ASSERT_TRUE(ClickPaletteTool(lpCharas, IDM_TOOL_PEN, kToolPen));
    SetForegroundWindow(main.GetHwnd());
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == main.GetHwnd(); }, 2000));
    const int nPlayerX = 3;
    ASSERT_TRUE(DragCells(main, {{nPlayerX, nGround - 1}}, false));
    int px = -1, py = -1;
    ASSERT_TRUE(g_Stage.FindPlayer(px, py));
    EXPECT_EQ(px, nPlayerX);
    EXPECT_EQ(py, nGround - 1);

    // Ctrl+S: the new stage has no file yet, so it is named in the save dialog.
    const std::string stagePath = "data\\stgk\\Road.stgk_890";
    {
        cDialogRecorder dialogs;
        dialogs.Choose(m_Folder.File("game\\" + stagePath));
        ASSERT_TRUE(SaveByKeysAndReload(stagePath.c_str()));
    }
    ASSERT_TRUE(g_Stage.FindPlayer(px, py));
    EXPECT_EQ(g_StageDoc.m_strPath, stagePath);

    // F5: the game shows picture 1 at the screen centre and the player standing on the ground.
    ASSERT_TRUE(WriteFileBytes("System.ini", "WindowMode=1\nDirect3D=0\nShowFps=0\nExit\n"));
    BmpPixels sheet = {};
    ASSERT_EQ(ReadBmpPixels("bmp\\Character1.bmp", &sheet), 1);
    const unsigned nColour = (unsigned(palette[kPictureColour].rgbRed) << 16) |
                             (unsigned(palette[kPictureColour].rgbGreen) << 8) | palette[kPictureColour].rgbBlue;
    auto pictureDots = [&](const std::vector<unsigned>& p) {
        int n = 0;
        for (int y = 240 - kPictureSize; y < 240 + kPictureSize; ++y)
            for (int x = 320 - kPictureSize; x < 320 + kPictureSize; ++x)
                n += p[static_cast<std::size_t>(y) * 640 + x] == nColour;
        return n;
    };
    // The player's place: the top left of the first of its cells (row 1 of the sheet) that shows.
    auto playerAt = [&](const std::vector<unsigned>& p) {
        POINT at = {-1, -1};
        for (int c = 0; c < 8 && at.x < 0; ++c)
            CellShowings(p, sheet, c * 32, 32, 32, &at);
        return at;
    };
    const int nGroundTop = nGround * 32;
    auto onTheGround = [&](POINT at) { return at.x >= 0 && std::abs(at.y + 32 - nGroundTop) <= 4; };
    POINT start = {-1, -1}, walked = {-1, -1};
    bool bEnded = false;
    const std::vector<unsigned> pixels = PlayAndCapture(
        [&](const std::vector<unsigned>& p) {
            start = playerAt(p);
            return ShowsTheStage(p) && pictureDots(p) >= kPictureSize * kPictureSize * 9 / 10 && onTheGround(start);
        },
        [&](HWND hGame) {
            // Right held until the player stands at least a block further right.
            HoldKeyUntil(VK_RIGHT, Sparingly([&] {
                             const std::vector<unsigned> p = CaptureGame();
                             if (p.size() != 640u * 480u)
                                 return false;
                             walked = playerAt(p);
                             return walked.x >= start.x + 32;
                         }),
                         ScaledWait(20000));
            // Escape ends the test play: the window's key, sent once the game takes keys in front.
            EXPECT_TRUE(Pump([this] { return m_Front.Check(); }, ScaledWait(5000)));
            Key(VK_ESCAPE, false);
            Key(VK_ESCAPE, true);
            bEnded = Pump([hGame] { return !IsWindow(hGame); }, kExitMs);
        },
        0);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_GE(pictureDots(pixels), kPictureSize * kPictureSize * 9 / 10);
    EXPECT_TRUE(onTheGround(start)) << start.x << "," << start.y;
    EXPECT_GE(walked.x, start.x + 32) << "from " << start.x << " to " << walked.x;
    EXPECT_TRUE(bEnded) << "Escape did not end the game";
    EXPECT_EQ(g_TestPlayRunning, 0);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Last().text;

    // The saved project as the loaders read it: the stage, the character with both flows, picture 1.
    g_Stage.ResetToDefault();
    ASSERT_EQ(LoadStageThreaded(stagePath.c_str(), false), 1);
    ASSERT_TRUE(g_Stage.FindPlayer(px, py));
    EXPECT_EQ(px, nPlayerX);
    EXPECT_EQ(g_Stage.m_vBlockGrid.At(g_Stage.CellIndex(nPlayerX, nGround)).m_sGraphicNo, 1);
    g_CommonPalette = cCommonPalette();
    g_Database = cDatabase();
    ASSERT_EQ(LoadProjectData(), 1);
    ASSERT_EQ(g_CommonPalette.m_vChara.Size(), 2);
    const cEdChara& player = g_CommonPalette.m_vChara.At(1);
    EXPECT_EQ(player.m_byOperation, cEdChara::kOperationPlayer);
    EXPECT_EQ(player.m_vFlow.Size(), 2);
    const cEdCmd* lpShow = FirstCmdOfKind(player, 32);
    ASSERT_NE(lpShow, nullptr);
    EXPECT_EQ(lpShow->m_vParams.At(0), 1);
    EXPECT_NE(RightWalk(player), nullptr);
    const cEdChara& placed = g_Stage.m_vCharaGrid.At(g_Stage.CellIndex(px, py));
    EXPECT_EQ(placed.m_vFlow.Size(), 2);
    ASSERT_EQ(g_Database.m_Pictures.Size(), 2);
    EXPECT_EQ(g_Database.m_Pictures.At(1).m_Path, ".\\bmp\\picture\\sign.bmp");
}
