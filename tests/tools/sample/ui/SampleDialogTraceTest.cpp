// The game's file dialogs leave no trace on the game window while the box they led to is shown: the
// sample played in this process on both drawing paths, each dialog over the game window and gone,
// then the box of a file that cannot be used. The screen under the dialog's place, captured while
// the box is open, shows the game's picture as it was before the dialog opened. The file dialogs
// are the system's, answered here: a window of their size stands in for them over the game window
// while they are asked.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/MainWnd.h"
#include "common/UiSeam.h"
#include "tests/support/ScreenCapture.h"
#include "tests/support/WaitScale.h"
#include "tests/tools/sample/ui/SampleGameFixture.h"

namespace {

// The place of the dialog on the screen and what the test answers it.
RECT s_rcDialog = {};
std::string s_Answer;

// The system file dialog's stand-in: a window over the game window's middle, shown and painted,
// then gone; the answer is the path the test chose.
BOOL StandInFileDialog(FileDialogKind, OPENFILENAMEA* lpOfn)
{
    RECT rcGame = {};
    GetWindowRect(g_hMainWnd, &rcGame);
    s_rcDialog = {rcGame.left + 120, rcGame.top + 100, rcGame.left + 520, rcGame.top + 400};
    HWND hStandIn = CreateWindowExA(WS_EX_TOPMOST, "Static", "", WS_POPUP | WS_VISIBLE | WS_BORDER, s_rcDialog.left,
                                    s_rcDialog.top, s_rcDialog.right - s_rcDialog.left,
                                    s_rcDialog.bottom - s_rcDialog.top, g_hMainWnd, nullptr, nullptr, nullptr);
    UpdateWindow(hStandIn);
    GdiFlush();
    DestroyWindow(hStandIn);
    std::snprintf(lpOfn->lpstrFile, lpOfn->nMaxFile, "%s", s_Answer.c_str());
    return TRUE;
}

// The pixels of the dialog's place on the screen (its rectangle within the game window's client).
std::vector<unsigned> DialogPlace(const std::vector<unsigned>& client, int w, int h)
{
    POINT origin = {0, 0};
    ClientToScreen(g_hMainWnd, &origin);
    std::vector<unsigned> place;
    for (int y = std::max(0L, s_rcDialog.top - origin.y); y < std::min<long>(h, s_rcDialog.bottom - origin.y); ++y)
        for (int x = std::max(0L, s_rcDialog.left - origin.x); x < std::min<long>(w, s_rcDialog.right - origin.x); ++x)
            place.push_back(client[static_cast<size_t>(y) * w + x]);
    return place;
}

// The game window's client area as shown before the dialog opened; whether the dialog's place
// showed the same when its box came; the boxes so far.
std::vector<unsigned> s_Before;
int s_nBeforeW = 0;
int s_nBeforeH = 0;
bool s_bPlaceShown = false;
int s_nBoxes = 0;

// The box of the test: it takes the thread's messages while it is open, as a box does (the game
// window's place under a closed window comes back to it as a paint), and captures the screen until
// the dialog's place shows what it showed before the dialog, or for a while.
int CaptureAtBox(HWND, const char*, const char*, UINT)
{
    ++s_nBoxes;
    const std::vector<unsigned> before = DialogPlace(s_Before, s_nBeforeW, s_nBeforeH);
    const DWORD nStart = GetTickCount();
    do {
        PumpMessages();
        int w = 0, h = 0;
        const std::vector<unsigned> client = CaptureClient(g_hMainWnd, &w, &h);
        s_bPlaceShown = !before.empty() && w == s_nBeforeW && h == s_nBeforeH && DialogPlace(client, w, h) == before;
        if (s_bPlaceShown)
            break;
        Sleep(20);
    } while (GetTickCount() - nStart < ScaledWait(3000));
    return IDOK;
}

class SampleDialogTraceTest : public SampleGameFixture, public ::testing::WithParamInterface<int>
{
protected:
    // The title's rows of free play and replays; the stage's menu.
    static constexpr int kRowFree = 3;
    static constexpr int kRowReplay = 4;
    static constexpr int kStageMenu = 3;

    void PrepareProject() override
    {
        ASSERT_NO_FATAL_FAILURE(UseDrawingPath(GetParam()));
        // A stage and a replay cut short, and the replays' folder taken by a file: each dialog's
        // file cannot be used.
        const std::string stage = ReadWholeFile("data\\stgk\\Grass-1.stgk_890");
        ASSERT_GT(stage.size(), 300u);
        ASSERT_TRUE(WriteWholeFile("data\\stgk\\Cut.stgk_890", stage.substr(0, 300)));
        CreateDirectoryA("user_data", nullptr);
        ASSERT_TRUE(WriteWholeFile("user_data\\Cut.rplk_890", stage.substr(0, 300)));
        ASSERT_TRUE(WriteWholeFile("user_data\\rplk", "x"));
    }

    // The game's picture as it is shown now, on a screen that stands still (a menu), before a
    // dialog opens: a few frames, then the screen captured once two captures agree.
    void TakeBefore()
    {
        FramesUntil(m_hWnd, [] { return false; }, nullptr, 4);
        std::vector<unsigned> last;
        const DWORD nStart = GetTickCount();
        do {
            last = s_Before;
            Sleep(20);
            s_Before = CaptureClient(m_hWnd, &s_nBeforeW, &s_nBeforeH);
        } while (s_Before != last && GetTickCount() - nStart < ScaledWait(3000));
        s_nBoxes = 0;
        s_bPlaceShown = false;
    }
};

TEST_P(SampleDialogTraceTest, NoFileDialogLeavesATraceUnderTheBoxItLedTo)
{
    // The title's "フリー" and "リプレイ" with a file that cannot be used: the box comes over the
    // title.
    struct TitleCase
    {
        const char* lpLabel;
        int nRow;
        const char* lpFile;
    };
    const TitleCase titleCases[] = {
        {"free play's stage dialog", kRowFree, "data\\stgk\\Cut.stgk_890"},
        {"the replay's load dialog", kRowReplay, "user_data\\Cut.rplk_890"},
    };
    // The stand-in answers the file dialogs and the capture the boxes while this lives.
    struct Hooks
    {
        FileDialogHook prevFiles = SetFileDialogHook(&StandInFileDialog);
        MessageBoxHook prevBoxes = SetMessageBoxHook(&CaptureAtBox);
        ~Hooks()
        {
            SetMessageBoxHook(prevBoxes);
            SetFileDialogHook(prevFiles);
        }
    } hooks;
    for (const TitleCase& c : titleCases) {
        SCOPED_TRACE(c.lpLabel);
        ASSERT_TRUE(FramesUntil(m_hWnd, [] { return InScene(kSceneTitle, kTitleMenuState); })) << Where();
        const int nKey = g_MenuCursor.Row() < c.nRow ? VK_DOWN : VK_UP;
        ASSERT_TRUE(TapUntil(m_hWnd, nKey, [&] { return g_MenuCursor.Row() == c.nRow; })) << Where();
        TakeBefore();
        s_Answer = c.lpFile;
        ASSERT_TRUE(TapUntil(m_hWnd, 'Z', [] { return s_nBoxes > 0; })) << Where();
        EXPECT_EQ(s_nBoxes, 1);
        EXPECT_TRUE(s_bPlaceShown) << "the dialog's place does not show the title under its box";
    }

    // Free play of the first stage, its stage menu open: F1's save dialog for a replay that cannot
    // be written.
    s_Answer = "data\\stgk\\Grass-1.stgk_890";
    ASSERT_TRUE(ChooseOnTitle(m_hWnd, kRowFree, [] { return StagePlaying(); })) << Where();
    ASSERT_TRUE(TapUntil(m_hWnd, VK_SPACE, [] { return InScene(kSceneStage, kStageMenu); })) << Where();
    {
        SCOPED_TRACE("the replay's save dialog");
        TakeBefore();
        s_Answer = "user_data\\rplk\\play.rplk_890";
        ASSERT_TRUE(HoldUntil(m_hWnd, VK_F1, [] { return s_nBoxes > 0; })) << Where();
        EXPECT_EQ(s_nBoxes, 1);
        EXPECT_TRUE(s_bPlaceShown) << "the dialog's place does not show the stage under its box";
    }
}

INSTANTIATE_TEST_SUITE_P(DrawingPaths, SampleDialogTraceTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& path) {
                             return std::string(path.param ? "Direct3D" : "DirectDraw");
                         });

} // namespace
