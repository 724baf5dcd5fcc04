// The editor's idle step as its loop runs it, on a sample copy with the stage editor open; the
// desktop size comes from the test.
#include "editor/app/EditorApp.h"

#include "tests/editor/app/ui/MainWndFixture.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/FrameWnd.h"

namespace {

SIZE s_Desktop = {1024, 768};
SIZE TestDesktop()
{
    return s_Desktop;
}

class IdleStep : public MainWindow
{
protected:
    void TearDown() override
    {
        SetDesktopSizeSource(nullptr);
        g_FocusRequest = 0;
        MainWindow::TearDown();
    }
};

// On a desktop of exactly 640 x 480 every step makes the editor inactive and does nothing more (a
// pending focus request is left for later); on any other desktop the step runs on and serves it.
TEST_F(IdleStep, OnlyADesktopOfExactly640By480MakesTheEditorInactive)
{
    const SIZE system = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const struct
    {
        const char* lpLabel;
        bool bSystem;   // the system's own desktop, not the test's source
        SIZE desk;
        bool bInactive;
    } kCases[] = {
        {"640 x 480", false, {640, 480}, true},
        {"640 x 480 again", false, {640, 480}, true},
        {"641 x 480", false, {641, 480}, false},
        {"640 x 481", false, {640, 481}, false},
        {"480 x 640", false, {480, 640}, false},
        {"1024 x 768", false, {1024, 768}, false},
        {"the system's desktop", true, system, system.cx == 640 && system.cy == 480},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.lpLabel);
        s_Desktop = c.desk;
        SetDesktopSizeSource(c.bSystem ? nullptr : &TestDesktop);
        PumpFor(10);
        g_AppActive = 1;
        g_FocusRequest = 1;
        // A message for the step's wait to find.
        PostMessageA(g_MainWnd->GetHwnd(), WM_NULL, 0, 0);
        EXPECT_EQ(OnIdle(), 1);
        EXPECT_EQ(g_AppActive, c.bInactive ? 0 : 1);
        EXPECT_EQ(g_FocusRequest, c.bInactive ? 1 : 0);
    }
}

} // namespace
