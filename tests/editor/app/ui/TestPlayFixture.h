#pragma once
// The test play fixture of the editor's window tests: the main-window fixture with the built game
// program, Vox.dll and the editor program copied into the project folder, the frame window's
// test-play notifications recorded, and the steps of a road from the editor's windows to the
// game and back: palette cells clicked, a palette entry's flow page opened, a data window's OK,
// Ctrl+S with the stage read back, the game started, captured and ended. Keys go to the game, and
// captures read it, only while it is in front (tests/support/GameFront.h).
#include "tests/editor/app/ui/MainWndFixture.h"
#include "tests/editor/app/ui/MouseInput.h"

#include <algorithm>
#include <string>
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
#include "editor/chara/KeyCondDlg.h"
#include "editor/flow/DlgCmdSelect.h"
#include "editor/database/SystemPages.h"
#include "project/CommonPalette.h"
#include "project/EditConfig.h"
#include "project/PrjOption.h"
#include "project/ProjectData.h"
#include "project/Shot.h"
#include "project/StageLoad.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/GameFront.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/KeyTaps.h"
#include "tests/support/WaitScale.h"
#include "tools/sample/IndexImage.h"
#include "tools/sample/SamplePalette.h"
#include "tools/sample/SampleProject.h"

namespace {
// The waits for the game process, longer on a small or crowded machine (tests/support/WaitScale.h).
const DWORD kStartMs = ScaledWait(60000);
const DWORD kExitMs = ScaledWait(30000);
// The longest wait for the game's window to show what a test looks for.
const DWORD kShowMs = ScaledWait(60000);
// The game program's window class.
const char kGameClass[] = "Kestrel";

// The notifications the frame window received: code and 4-byte value.
std::vector<std::pair<ULONG_PTR, int>> s_Received;
[[maybe_unused]] LRESULT CALLBACK RecordCopyData(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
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

// The stage is on the screen once its start display (the clear colour and a few texts) is over.
[[maybe_unused]] bool ShowsTheStage(const std::vector<unsigned>& pixels)
{
    std::vector<unsigned> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    return std::unique(sorted.begin(), sorted.end()) - sorted.begin() > 16;
}

// The number of pixels that differ between two captures of one size.
[[maybe_unused]] int ChangedPixels(const std::vector<unsigned>& a, const std::vector<unsigned>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// How often the nSize x nSize cell at (sx, sy) of an 8-bit sheet shows whole in a 640 x 480
// capture: its opaque pixels (index 0 is transparent) in their colours, each channel within 8 of
// the sheet's (a 16-bit display rounds them). lpFirst, when given, gets the top left of the first
// showing (rows first), untouched when none.
[[maybe_unused]] int CellShowings(const std::vector<unsigned>& pixels, const BmpPixels& sheet, int sx, int sy, int nSize,
                                  POINT* lpFirst = nullptr)
{
    if (pixels.size() != 640u * 480u || sheet.nBits != 8 || sx + nSize > sheet.nWidth || sy + nSize > sheet.nHeight)
        return 0;
    struct Dot
    {
        int dx, dy;
        unsigned rgb;
    };
    std::vector<Dot> dots;
    for (int dy = 0; dy < nSize; ++dy) {
        for (int dx = 0; dx < nSize; ++dx) {
            const int nIndex = sheet.Bits[static_cast<std::size_t>(sy + dy) * sheet.nPitch + sx + dx];
            if (nIndex == 0)
                continue;
            const RGBQUAD& q = sheet.Table[nIndex];
            dots.push_back({dx, dy, (unsigned(q.rgbRed) << 16) | (unsigned(q.rgbGreen) << 8) | q.rgbBlue});
        }
    }
    if (dots.empty())
        return 0;
    auto similar = [](unsigned a, unsigned b) {
        for (int shift : {0, 8, 16}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > 8 || d < -8)
                return false;
        }
        return true;
    };
    int nFound = 0;
    for (int y = 0; y + nSize <= 480; ++y) {
        for (int x = 0; x + nSize <= 640; ++x) {
            bool bAll = true;
            for (const Dot& d : dots) {
                if (!similar(pixels[static_cast<std::size_t>(y + d.dy) * 640 + x + d.dx], d.rgb)) {
                    bAll = false;
                    break;
                }
            }
            if (bAll && nFound == 0 && lpFirst)
                *lpFirst = {x, y};
            nFound += bAll;
        }
    }
    return nFound;
}

// How often cell nNo of a chip sheet (15 cells of 32 x 32 per column) shows whole.
[[maybe_unused]] int ChipShowings(const std::vector<unsigned>& pixels, const BmpPixels& sheet, int nNo)
{
    return CellShowings(pixels, sheet, nNo / 15 * 32, nNo % 15 * 32, 32);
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

    // Opens stage 1 of the sample on the display that System.ini's "Direct3D" chooses.
    void OpenGrass(int nDirect3D)
    {
        ASSERT_TRUE(WriteFileBytes("System.ini", "WindowMode=1\nFreeStage=data\\stgk\\Grass-1.stgk\nDirect3D=" +
                                                     std::to_string(nDirect3D) + "\nExit\n"));
        cDialogRecorder dialogs;
        dialogs.Choose(m_Project.Path() + "data\\stgk\\Grass-1.stgk_890");
        const int nBefore = g_FrameWnd.Rebuilds();
        Command(IDM_STAGE_OPEN_KEY);
        ASSERT_TRUE(Pump([&] { return g_MainWnd && g_FrameWnd.Rebuilds() != nBefore; }, 3000));
        ASSERT_EQ(g_StageDoc.g_StageOpen, 1);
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

    // The first stage palette entry that the player operates (0 when none); the placed player is
    // made to take its flows from it, as the sample's villager does (the sample's player holds its
    // own copy), and its cell goes to lpCell.
    static int PlayerEntryTakenByThePlacedPlayer(int* lpCell = nullptr)
    {
        int nEntry = 0;
        for (int i = 1; i < g_Stage.m_vPalChara.Size() && nEntry == 0; ++i) {
            if (g_Stage.m_vPalChara.At(i).m_byOperation == cEdChara::kOperationPlayer)
                nEntry = i;
        }
        int px = 0, py = 0;
        if (nEntry == 0 || !g_Stage.FindPlayer(px, py))
            return 0;
        const int nCell = g_Stage.CellIndex(px, py);
        cEdChara& placed = g_Stage.m_vCharaGrid.At(nCell);
        placed.m_byInheritSrc = kInheritStage;
        placed.m_sInheritNo = static_cast<int16_t>(nEntry);
        placed.m_bbInherit.at(kCharaGroupFlows) = 1;
        if (lpCell)
            *lpCell = nCell;
        return nEntry;
    }

    // Opens the character window of entry nEntry of a palette (the stage's by default) on its flow
    // page: the window's slot (empty when it did not open) and the page in lpPage (nullptr then).
    static cPropSheet*& OpenFlowPage(int nEntry, cCharaDataPage4** lpPage, int nPalette = kPaletteStage)
    {
        static cPropSheet* s_lpNone = nullptr;
        *lpPage = nullptr;
        EditConfig.m_anDataPage[kLayerChara] = 3;
        cPaletteDlg* lpCharas = cPaletteDlg::Instance(nPalette, kPaletteKindChara);
        if (!lpCharas)
            return s_lpNone;
        lpCharas->EditEntry(nEntry);
        cPropSheet*& lpSlot = lpCharas->DataWndSlot(kLayerChara);
        if (lpSlot) {
            auto* lpWnd = static_cast<cCharaDataWnd*>(lpSlot);
            *lpPage = static_cast<cCharaDataPage4*>(lpWnd->CharaPage(3));
            lpWnd->SelectPage(3);
        }
        return lpSlot;
    }

    // Presses the data window's OK; true once the window has gone.
    static bool PressSheetOk(cPropSheet*& lpSlot)
    {
        PostMessageA(lpSlot->GetHwnd(), PSM_PRESSBUTTON, PSBTN_OK, 0);
        return Pump(
            [&lpSlot] {
                PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
                return lpSlot == nullptr;
            },
            3000);
    }

    // Ctrl+S on the stage editor, then the stage file (stage 1 by default) as the loader reads it
    // back; true when both worked.
    static bool SaveByKeysAndReload(const char* lpPath = "data\\stgk\\Grass-1.stgk_890")
    {
        if (!MainWndTakesKeys())
            return false;
        Key(VK_CONTROL, false);
        Key('S', false);
        Key('S', true);
        Key(VK_CONTROL, true);
        if (!Pump([] { return g_StageDoc.g_StageModified == 0; }, 5000))
            return false;
        g_Stage.ResetToDefault();
        return LoadStageThreaded(lpPath, false) == 1;
    }

    // Brings the main window to the front and waits until it is the foreground and active window,
    // so that the keys sent next reach the editor; true once it is.
    static bool MainWndTakesKeys()
    {
        const HWND hMain = g_MainWnd->GetHwnd();
        SetForegroundWindow(hMain);
        return Pump([hMain] { return GetForegroundWindow() == hMain && GetActiveWindow() == hMain; }, ScaledWait(2000));
    }

    // Holds a key down in the game (SendInput) until done() holds or the time has passed, so that a
    // slow frame cannot miss it; true when done() held. The key goes down once the game takes keys
    // in front, within the same time. The time is as given: a test scales a long wait for the game
    // itself.
    bool HoldKeyUntil(WORD wKey, const std::function<bool()>& done, DWORD nMs)
    {
        const DWORD nStart = GetTickCount();
        if (!Pump([this] { return m_Front.Check(); }, nMs))
            return done();
        const DWORD nSpent = GetTickCount() - nStart;
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = wKey;
        SendInput(1, &in, sizeof in);
        const bool bDone = Pump(done, nMs > nSpent ? nMs - nSpent : 0);
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(1, &in, sizeof in);
        return bDone;
    }

    // Presses and releases a key again and again until done() holds or the time has passed: a
    // button acts on its press only, so a key still held when a menu opens, or a release that fell
    // between two slow frames, would never reach the next menu. Each tap the game missed is followed
    // by a longer one for a button (tests/support/KeyTaps.h).
    bool TapKeyUntil(WORD wKey, const std::function<bool()>& done, DWORD nMs)
    {
        const DWORD nStart = GetTickCount();
        DWORD nTap = kFirstTapMs;
        while (GetTickCount() - nStart < nMs) {
            if (HoldKeyUntil(wKey, done, nTap) || Pump(done, nTap))
                return true;
            nTap = NextTapMs(wKey, nTap);
        }
        return done();
    }

    // The game's client area as it shows on the screen, read only while the game is in front
    // (raised again otherwise); empty when it is not.
    std::vector<unsigned> CaptureGame() { return m_Front.Check() ? CaptureClient(m_Front.Window()) : std::vector<unsigned>(); }

    // Taps a key in the game until a capture shows what is looked for (the game reads its keys once
    // a frame and acts on a fresh press; TapKeyUntil lengthens the taps it missed): that capture, or
    // empty when it did not show within 15 s (scaled).
    std::vector<unsigned> TapKeyUntilShown(WORD wKey, const std::function<bool(const std::vector<unsigned>&)>& shows)
    {
        std::vector<unsigned> pixels;
        const bool bShown = TapKeyUntil(wKey, Sparingly([&] {
                                            pixels = CaptureGame();
                                            return pixels.size() == 640u * 480u && shows(pixels);
                                        }),
                                        ScaledWait(15000));
        return bShown ? pixels : std::vector<unsigned>();
    }

    // done() looked at no more often than every nMs, false in between: a capture of the game's
    // window and a search in it take time the game needs for its frames on a small machine.
    static std::function<bool()> Sparingly(std::function<bool()> done, DWORD nMs = 100)
    {
        DWORD nLast = GetTickCount() - nMs;
        return [done, nMs, nLast]() mutable {
            if (GetTickCount() - nLast < nMs)
                return false;
            nLast = GetTickCount();
            return done();
        };
    }

    // Starts the game on the open stage (Ctrl+T), captures its client area once the capture shows
    // what the test looks for (or the time has passed: a loaded machine only makes the game
    // slower to get there), closes its window and checks the way back. The capture, or empty.
    void RoundTrip(int nDirect3D);
    // The caption of the game's window in the last PlayAndCapture.
    std::string m_GameTitle;
    // The game's window of the last PlayAndCapture, kept in front while keys are sent and captures
    // read.
    cGameFront m_Front;
    // lpWhilePlaying, when given, runs with the game's window once the capture shows, before the
    // window is closed. nCommand starts the play (the stage's by default; 0 presses F5 in the stage
    // editor); drive, where given, plays the game with its window in front before the capture is
    // looked at.
    std::vector<unsigned> PlayAndCapture(const std::function<bool(const std::vector<unsigned>&)>& shows,
                                         const std::function<void(HWND)>& lpWhilePlaying = nullptr,
                                         UINT nCommand = IDM_TEST_PLAY_KEY,
                                         const std::function<void(HWND)>& drive = {})
    {
        s_Received.clear();
        if (nCommand) {
            Command(nCommand);
        } else {
            EXPECT_TRUE(MainWndTakesKeys());
            Key(VK_F5, false);
            Key(VK_F5, true);
            EXPECT_TRUE(Pump([] { return g_TestPlayRunning == 1; }, 5000));
        }
        EXPECT_EQ(g_TestPlayRunning, 1);
        HWND hGame = nullptr;
        EXPECT_TRUE(Pump([&] { return (hGame = FindWindowA(kGameClass, nullptr)) != nullptr && IsWindowVisible(hGame); },
                         kStartMs));
        if (!hGame)
            return {};
        DWORD nPid = 0;
        GetWindowThreadProcessId(hGame, &nPid);
        HANDLE hProcess = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, nPid);
        EXPECT_NE(hProcess, nullptr);
        // The game plays its frames and reads its keys once its thread has taken the activation,
        // after its start.
        m_Front = cGameFront(hGame);
        EXPECT_TRUE(Pump([this] { return m_Front.Check(); }, kShowMs)) << "the game did not take the keys in front";
        char title[256] = "";
        GetWindowTextA(hGame, title, sizeof title);
        m_GameTitle = title;
        if (drive)
            drive(hGame);
        std::vector<unsigned> pixels;
        EXPECT_TRUE(Pump(Sparingly([&] {
                             pixels = CaptureGame();
                             return pixels.size() == 640u * 480u && shows(pixels);
                         }),
                         kShowMs))
            << "the game did not show what was looked for";
        EXPECT_EQ(pixels.size(), 640u * 480u);
        // The game's window exists (code 1); nothing came back yet.
        EXPECT_EQ(s_Received.size(), 1u);
        EXPECT_EQ(g_TestPlayRunning, 1);
        if (lpWhilePlaying)
            lpWhilePlaying(hGame);

        PostMessageA(hGame, WM_CLOSE, 0, 0);
        EXPECT_TRUE(Pump([] { return g_TestPlayRunning == 0; }, kExitMs));
        const std::vector<std::pair<ULONG_PTR, int>> expected = {{1, 1}, {0, 1}};
        EXPECT_EQ(s_Received, expected);
        // The history is set up again for the stage's count.
        EXPECT_EQ(g_StageDoc.m_Undo.GetSteps(), g_Stage.m_nUndoCount);
        if (hProcess) {
            // Pumping meanwhile: a game on its way out may still send messages to the editor's
            // windows, and a test thread that only waited would leave it blocked in the send.
            const bool bEnded = Pump([hProcess] { return WaitForSingleObject(hProcess, 0) == WAIT_OBJECT_0; }, kExitMs);
            EXPECT_TRUE(bEnded) << "the game did not end";
            // A game left running would keep the test runner waiting on its output for good.
            if (!bEnded)
                TerminateProcess(hProcess, 1);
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
