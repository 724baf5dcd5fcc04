/*
 * Checks the message box helpers without putting a dialog on screen. A cBoxRecorder takes the
 * place of the system box, recording text, caption and flags and supplying the answer. Full-screen
 * mode is simulated by a pair of functions that count calls, so a test can tell which of the two
 * routes a box took.
 */
#include "common/MsgBox.h"

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "tests/support/BoxRecorder.h"

namespace {
bool s_FullScreen = false;
int s_FullScreenShown = 0;
bool FullScreenActive()
{
    return s_FullScreen;
}
// Counts the box and answers IDOK, so nothing waits for a user.
int FullScreenShow(const char*, const char*, UINT)
{
    ++s_FullScreenShown;
    return IDOK;
}
} // namespace

TEST(MsgBox, ConfirmQuitThroughTheSeam)
{
    // Only IDYES counts as consent: IDNO and IDCANCEL both give 0. The english flag changes the
    // text and caption, not the meaning of the answer.
    struct Row
    {
        int english;
        int answer;
        const char* text;
        const char* caption;
        int result;
    } rows[] = {
        {0, IDYES, "終了しますか？\n", "終了確認", 1},
        {0, IDNO, "終了しますか？\n", "終了確認", 0},
        {0, IDCANCEL, "終了しますか？\n", "終了確認", 0},
        {1, IDYES, "Would you like to quit?\n", "End confirmation", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        cBoxRecorder boxes;
        boxes.Answer(r.answer);
        EXPECT_EQ(ConfirmQuit(nullptr, r.english), r.result);
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Last().text, r.text);
        EXPECT_EQ(boxes.Last().caption, r.caption);
        EXPECT_EQ(boxes.Last().uType, static_cast<UINT>(MB_YESNO));
    }
}

TEST(MsgBox, ErrorBoxesFormatOnceAndCut)
{
    cBoxRecorder boxes;
    // The file name holds a "%d" that must survive, so the text may be formatted only once.
    ShowError("%s の読み込みに失敗", "100%d.bmp");
    EXPECT_EQ(boxes.Last().text, "100%d.bmp の読み込みに失敗");
    EXPECT_EQ(boxes.Last().caption, "エラー");
    EXPECT_EQ(boxes.Last().uType, static_cast<UINT>(MB_OK));
    std::string big(3000, 'y');
    ShowErrorFor(nullptr, "%s", big.c_str());
    // 3000 characters exceed the line buffer; the text is cut to leave room for the terminating
    // null.
    EXPECT_EQ(boxes.Last().text.size(), kLineBufferSize - 1);
}

TEST(MsgBox, DebugBoxOnlyWhileTheErrorLogIsOn)
{
    cBoxRecorder boxes;
    EXPECT_EQ(ShowDebugBox("dbg %d", 1), 0);
    EXPECT_EQ(boxes.Count(), 0u);
    SetErrorLog(1, "EC_Test.txt");
    EXPECT_EQ(ShowDebugBox("dbg %d", 2), IDOK);
    SetErrorLog(0, "EC_Test.txt");
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "dbg 2");
}

// Both reports post WM_CLOSE even though the fault mode is Destroy, and the window still exists
// afterwards. The close message is removed after the first report so that the second must post its
// own.
TEST(MsgBox, FatalReportsCloseTheMainWindow)
{
    g_hMainWnd = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(g_hMainWnd, nullptr);
    SetFaultClose(FaultClose::Destroy);
    cBoxRecorder boxes;
    MSG msg;

    ReportOutOfMemory();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "メモリが不足しています！");
    EXPECT_TRUE(PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));

    ReportNoResources();
    // The count is still 1: running out of resources closes the window without showing a box.
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_TRUE(IsWindow(g_hMainWnd));

    // The mode and window handle are globals, so they are reset for the tests that follow.
    SetFaultClose(FaultClose::PostClose);
    DestroyWindow(g_hMainWnd);
    g_hMainWnd = nullptr;
}

// The active state is asked for at each box: after one hook registration, "a" goes to the
// full-screen function and "b", with the flag cleared, to the system box. The recorder ends at 2
// because it also took the quit question.
TEST(MsgBox, FullScreenRoutingFollowsTheStateOfEachCall)
{
    SetFullScreenBoxHook({&FullScreenActive, &FullScreenShow});
    cBoxRecorder boxes;
    s_FullScreen = true;
    ShowError("a");
    EXPECT_EQ(s_FullScreenShown, 1);
    EXPECT_EQ(boxes.Count(), 0u);
    // The quit question is always a system box.
    ConfirmQuit(nullptr, 0);
    EXPECT_EQ(boxes.Count(), 1u);
    s_FullScreen = false;
    ShowError("b");
    EXPECT_EQ(s_FullScreenShown, 1);
    EXPECT_EQ(boxes.Count(), 2u);
    // Null functions remove the hook, so later tests get system boxes again.
    SetFullScreenBoxHook({nullptr, nullptr});
}
