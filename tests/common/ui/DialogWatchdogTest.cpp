/*
 * Opens real modal dialogs that their own code never ends and checks how the dialog watchdog
 * treats them. The first test leaves one alone until the watchdog closes it, the second closes
 * each one in time from a timer. Both read the watchdog's results inside its scope and compare
 * them after it has gone.
 */
#include "tests/support/DialogWatchdog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using ForgottenDlg = cProbeDlg<21>;
class WatchdogWindow : public WindowTest
{
};
} // namespace

TEST_F(WatchdogWindow, EndsADialogThatNobodyCloses)
{
    cDlgManager manager;
    ForgottenDlg dlg(IDD_TEST_PLAIN, &manager);
    INT_PTR result = -1;
    int ended = 0;
    std::string captions;
    {
        cDialogWatchdog watchdog(300);
        result = dlg.DoModal(0);
        ended = watchdog.Ended();
        captions = watchdog.EndedCaptions();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(captions, "\"テスト\"");
    EXPECT_EQ(dlg.GetHwnd(), nullptr);
}

// The time counts from the last dialog opened or closed: a test that goes on opening and closing its
// dialogs for longer than the time is not cut off.
TEST_F(WatchdogWindow, SparesDialogsThatKeepComingAndGoing)
{
    cDlgManager manager;
    int ended = -1;
    {
        cDialogWatchdog watchdog(400);
        // The timer belongs to no window, so the modal loop of whichever dialog is open dispatches
        // it. Each dialog lasts about 150 ms, so twelve take roughly 1800 ms against a limit of
        // 400.
        const UINT_PTR nTimer = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR, DWORD) {
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND h, LPARAM) -> BOOL {
                    char cls[16] = "";
                    GetClassNameA(h, cls, sizeof(cls));
                    if (lstrcmpA(cls, "#32770") == 0 && IsWindowVisible(h))
                        EndDialog(h, 7);
                    return TRUE;
                },
                0);
        });
        for (int i = 0; i < 12; ++i) {
            ForgottenDlg dlg(IDD_TEST_PLAIN, &manager);
            dlg.DoModal(0);
        }
        KillTimer(nullptr, nTimer);
        ended = watchdog.Ended();
    }
    EXPECT_EQ(ended, 0);
}
