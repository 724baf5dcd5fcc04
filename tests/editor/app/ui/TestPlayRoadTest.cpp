// The road from the editor to the game and back: the editor's real start-up and windows run in this
// process on a sample copy holding the built game program; a stage is opened, the common blocks
// reordered in their palette window, a block picked in the stage palette window and placed, the
// stage saved and the game started through the real shell; its window shows the block, and its end
// returns control to the editor.
#include "editor/app/MainWnd.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/app/PaletteDlg.h"
#include "editor/app/PaletteList.h"
#include "editor/app/TestPlay.h"
#include "project/CommonPalette.h"
#include "project/PrjOption.h"
#include "project/ProjectData.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempDir.h"

namespace {
const DWORD kStartMs = 60000;
const DWORD kExitMs = 30000;
// The game program's window class.
const char kGameClass[] = "Kestrel";

// The notifications the frame window received: code and 4-byte value.
std::vector<std::pair<ULONG_PTR, int>> s_Received;
LRESULT CALLBACK RecordCopyData(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (uMsg == WM_COPYDATA && lParam) {
        const COPYDATASTRUCT* lpData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        int nValue = -1;
        if (lpData->cbData >= sizeof nValue && lpData->lpData)
            memcpy(&nValue, lpData->lpData, sizeof nValue);
        s_Received.emplace_back(lpData->dwData, nValue);
    }
    return DefSubclassProc(hWnd, uMsg, wParam, lParam);
}

// The client area of a window as it shows on the screen, 0x00RRGGBB per pixel.
std::vector<unsigned> CaptureClient(HWND hWnd)
{
    RECT rc{};
    GetClientRect(hWnd, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    std::vector<unsigned> pixels(static_cast<std::size_t>(rc.right > 0 && rc.bottom > 0 ? rc.right * rc.bottom : 0));
    if (pixels.empty())
        return pixels;
    HDC hScreen = GetDC(nullptr);
    HDC hMem = CreateCompatibleDC(hScreen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* lpBits = nullptr;
    HBITMAP hBmp = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &lpBits, nullptr, 0);
    HGDIOBJ hOld = SelectObject(hMem, hBmp);
    BitBlt(hMem, 0, 0, rc.right, rc.bottom, hScreen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const unsigned* lpSrc = static_cast<const unsigned*>(lpBits);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = lpSrc[i] & 0xFFFFFFu;
    SelectObject(hMem, hOld);
    DeleteObject(hBmp);
    DeleteDC(hMem);
    ReleaseDC(nullptr, hScreen);
    return pixels;
}

class TestPlayRoad : public MainWindow
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        for (const char* lpName : {"Kestrel_Game.exe", "Vox.dll"})
            ASSERT_TRUE(CopyFileA(BuildFolder(std::string("game\\program\\") + lpName).c_str(), lpName, FALSE));
        ASSERT_TRUE(CopyFileA(BuildFolder("editor\\program\\Kestrel.exe").c_str(), "Kestrel.exe", FALSE));
        g_PrjOption.m_bAutoGamePath = 1;
        s_Received.clear();
        ASSERT_TRUE(SetWindowSubclass(g_FrameWnd.GetHwnd(), &RecordCopyData, 1, 0));
    }
    void TearDown() override
    {
        RemoveWindowSubclass(g_FrameWnd.GetHwnd(), &RecordCopyData, 1);
        MainWindow::TearDown();
    }

    // A left click on the entry's cell by SendInput, press and release each once the window has seen
    // the one before.
    static void ClickCell(cPaletteDlg* lpWnd, int nEntry)
    {
        HWND hWnd = lpWnd->GetHwnd();
        SetForegroundWindow(hWnd);
        POINT pt = {lpWnd->GetFrame().nUsableX + nEntry % 8 * 32 + 9,
                    lpWnd->GetFrame().nUsableY + (nEntry / 8 - lpWnd->GetTop()) * 32 + 9};
        ClientToScreen(hWnd, &pt);
        SetCursorPos(pt.x, pt.y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return g_StageDoc.PaletteSelection.nIndex == nEntry; }, 3000);
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(1, &in, sizeof(INPUT));
        Pump([&] { return lpWnd->GetMouse().bLeftDown == 0; }, 3000);
    }

    // Starts the game on the open stage (Ctrl+T), captures its client area once it has shown the
    // stage for a while, closes its window and checks the way back. The capture, or empty.
    void RoundTrip(int nDirect3D);
    std::vector<unsigned> PlayAndCapture()
    {
        s_Received.clear();
        Command(IDM_TEST_PLAY_KEY);
        EXPECT_EQ(g_TestPlayRunning, 1);
        HWND hGame = nullptr;
        EXPECT_TRUE(Pump([&] { return (hGame = FindWindowA(kGameClass, nullptr)) != nullptr && IsWindowVisible(hGame); },
                         kStartMs));
        if (!hGame)
            return {};
        DWORD nPid = 0;
        GetWindowThreadProcessId(hGame, &nPid);
        HANDLE hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, nPid);
        EXPECT_NE(hProcess, nullptr);
        SetForegroundWindow(hGame);
        PumpFor(6000);
        const std::vector<unsigned> pixels = CaptureClient(hGame);
        EXPECT_EQ(pixels.size(), 640u * 480u);
        // The game's window exists (code 1); nothing came back yet.
        EXPECT_EQ(s_Received.size(), 1u);
        EXPECT_EQ(g_TestPlayRunning, 1);

        PostMessageA(hGame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Pump([] { return g_TestPlayRunning == 0; }, kExitMs));
        const std::vector<std::pair<ULONG_PTR, int>> expected = {{1, 1}, {0, 1}};
        EXPECT_EQ(s_Received, expected);
        // The history is set up again for the stage's count.
        EXPECT_EQ(g_StageDoc.m_Undo.GetSteps(), g_Stage.m_nUndoCount);
        if (hProcess) {
            EXPECT_EQ(WaitForSingleObject(hProcess, kExitMs), WAIT_OBJECT_0);
            DWORD nCode = 1234;
            GetExitCodeProcess(hProcess, &nCode);
            EXPECT_EQ(nCode, 0u);
            CloseHandle(hProcess);
        }
        EXPECT_EQ(FindWindowA(kGameClass, nullptr), nullptr);
        return pixels;
    }
};
} // namespace

// Opens stage 1, plays it, places a square of blocks, saves and plays it again on the display
// that System.ini's "Direct3D" chooses.
void TestPlayRoad::RoundTrip(int nDirect3D)
{
    {
        ASSERT_TRUE(WriteFileBytes("System.ini", "WindowMode=1\nFreeStage=data\\stgk\\Grass-1.stgk\nDirect3D=" +
                                                     std::to_string(nDirect3D) + "\nExit\n"));
        cBoxRecorder boxes;
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + "data\\stgk\\Grass-1.stgk_890");
        const HWND hBefore = g_MainWnd->GetHwnd();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_MainWnd->GetHwnd() != hBefore; }, 3000));
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
        const std::vector<unsigned> without = PlayAndCapture();
        ASSERT_FALSE(without.empty());

        // A 4 x 4 square of the stage's first real block above and ahead of the player.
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
        std::vector<int> cells;
        for (int y = py - 5; y < py - 1; ++y)
            for (int x = px + 2; x < px + 6; ++x)
                if (x >= 0 && y >= 0 && x < g_Stage.m_nWidth && y < g_Stage.m_nHeight)
                    cells.push_back(g_Stage.CellIndex(x, y));
        ASSERT_EQ(cells.size(), 16u) << "player at " << px << "," << py;
        for (int nCell : cells)
            g_MainWnd->PlacePen(nCell, 0);
        g_StageDoc.g_StageModified = 1;
        Command(IDM_SAVE_ALL_KEY);
        EXPECT_EQ(g_StageDoc.g_StageModified, 0);
        cStage saved;
        ASSERT_TRUE(saved.LoadFromPath("data\\stgk\\Grass-1.stgk_890"));
        EXPECT_EQ(saved.m_vBlockGrid.At(cells[0]).m_sGraphicNo, g_Stage.m_vPalBlock.At(1).m_sGraphicNo);
        // The project as the game loads it has the common blocks in their new order.
        g_CommonPalette.m_vBlock.resize(1);
        ASSERT_EQ(LoadProjectData(), 1);
        std::vector<std::string> loaded;
        for (const cEdBlock& b : g_CommonPalette.m_vBlock)
            loaded.push_back(b.m_strName);
        EXPECT_EQ(loaded, order);

        const std::vector<unsigned> with = PlayAndCapture();
        ASSERT_EQ(with.size(), without.size());
        int nChanged = 0;
        for (std::size_t i = 0; i < with.size(); ++i)
            nChanged += with[i] != without[i];
        // The 16 cells cover 16384 pixels; what moves by itself between two plays stays far below.
        EXPECT_GT(nChanged, 12000) << "the placed blocks do not show";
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
