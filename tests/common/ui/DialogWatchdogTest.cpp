#include "tests/support/DialogWatchdog.h"

#include <gtest/gtest.h>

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
    {
        cDialogWatchdog watchdog(300);
        result = dlg.DoModal(0);
        ended = watchdog.Ended();
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(dlg.GetHwnd(), nullptr);
}
