/*
 * Checks lookup of controls by id, the vector that holds them, the deletion of owned objects and
 * the conversion of spin limits, with no dialog open. Buttons get their ids from a null dialog, so
 * a lookup has just the stored ids to go by. The fault tests open a report log in a temporary
 * folder first, provoke the faults, then compare the lines read back. The main window handle, the
 * fault-close choice and the error log switch are shared state, which is why a row sets them
 * before its lookup and resets them afterwards.
 */
#include "common/controls/CtrlRegistry.h"

#include <cmath>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/controls/CtrlButton.h"
#include "common/controls/CtrlSpin.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
// Buttons bound to ids without a dialog: enough for the lookups.
void SetIds(cCtrlVector<cCtrlButton>& v, const std::vector<WORD>& ids)
{
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(v.Resize(static_cast<int>(ids.size())));
    for (int i = 0; i < v.Size(); ++i)
        v.At(i).Init(nullptr, ids[i]);
}

struct MainWindow
{
    MainWindow()
    {
        g_hMainWnd = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                     nullptr);
    }
    ~MainWindow()
    {
        // The choice outlives the window, so it is set back to PostClose here; otherwise the
        // Destroy row would carry over into later tests.
        SetFaultClose(FaultClose::PostClose);
        if (IsWindow(g_hMainWnd))
            DestroyWindow(g_hMainWnd);
        // Empties the thread's queue, so that no message left by one row is met by the next.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        g_hMainWnd = nullptr;
    }
};

struct Counted
{
    explicit Counted(int* lpCount) : m_lpCount(lpCount) {}
    // The counter belongs to the test and can still be read after the object is gone.
    virtual ~Counted() { ++*m_lpCount; }
    int* m_lpCount;
};
struct CountedChild : Counted
{
    using Counted::Counted;
};
} // namespace

TEST(CtrlRegistry, LookupTakesTheLowerIndexOfASharedId)
{
    cCtrlVector<cCtrlButton> buttons;
    // Id 7 sits at indexes 1 and 2, and the lookup must give 1. 0xFFFF is the highest WORD and
    // must match as it stands, not as -1.
    SetIds(buttons, {5, 7, 7, 0xFFFF});
    EXPECT_EQ(FindCtrlById(buttons, 7), &buttons.At(1));
    EXPECT_EQ(FindCtrlById(buttons, 5), &buttons.At(0));
    EXPECT_EQ(FindCtrlById(buttons, 0xFFFF), &buttons.At(3));
}

TEST(CtrlRegistry, MissingIdIsLoggedShownWhileTheErrorLogIsOnAndClosesTheMainWindow)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("Report.txt").c_str()));
    cCtrlVector<cCtrlButton> buttons;
    SetIds(buttons, {5, 7});
    struct Row
    {
        const char* label;
        FaultClose close;
        int bErrorLog;
    } rows[] = {{"editor, log off", FaultClose::Destroy, 0}, {"game, log on", FaultClose::PostClose, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        MainWindow main;
        SetFaultClose(r.close);
        SetErrorLog(r.bErrorLog, "EC_Test.txt");
        cBoxRecorder boxes;
        EXPECT_EQ(FindCtrlById(buttons, 9), nullptr);
        // Switched off before the ASSERT, which can leave the test, and before the two by-id calls
        // below, whose failed lookups would show further boxes.
        SetErrorLog(0, "EC_Test.txt");
        ASSERT_EQ(boxes.Count(), r.bErrorLog ? 1u : 0u);
        if (r.bErrorLog) {
            EXPECT_EQ(boxes.Last().text, "コントロールID 【9】 が見つかりません！");
        }
        MSG msg;
        if (r.close == FaultClose::Destroy) {
            // Destroy takes the window down during the lookup; PostClose leaves it standing with a
            // WM_CLOSE waiting in the queue.
            EXPECT_FALSE(IsWindow(g_hMainWnd));
        } else {
            EXPECT_TRUE(IsWindow(g_hMainWnd));
            EXPECT_TRUE(PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
        }
        // The by-id operations do nothing further with a missing id.
        EnableCtrlById(buttons, 9, 0);
        ShowCtrlById(buttons, 9, 0);
    }
    std::vector<std::string> lines = ReadFileLines(dir.File("Report.txt"));
    // Two rows with three failed lookups apiece (find, enable, show) give six lines, so the report
    // is written whether the error log is on or off.
    ASSERT_EQ(lines.size(), 6u);
    for (const std::string& line : lines)
        EXPECT_EQ(line, "コントロールID 【9】 が見つかりません！");
}

TEST(CtrlVector, AttachedVectorKeepsItsElementsAndBadIndexesAreReported)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("Report.txt").c_str()));
    cCtrlVector<cCtrlButton> buttons;
    SetIds(buttons, {1, 2});
    cCtrlButton* first = &buttons.At(0);
    buttons.MarkAttached();
    EXPECT_EQ(buttons.Resize(3), 0);
    EXPECT_EQ(buttons.Size(), 2);
    EXPECT_EQ(&buttons.At(0), first);
    EXPECT_EQ(buttons.At(0).GetId(), 1);
    // Index 2 is one past the end of two elements: the call is reported and falls back to the
    // first element.
    EXPECT_EQ(&buttons.At(2), first);

    cCtrlVector<cCtrlButton> empty;
    // Even an empty vector hands out a usable element, here with id 0.
    EXPECT_EQ(empty.At(0).GetId(), 0);
    EXPECT_EQ(empty.Resize(-1), 0);

    // One line per fault in call order: the refused resize, index 2, index 0 of the empty vector,
    // and last the negative size.
    std::vector<std::string> expected = {"err attached control vector resized ( 2 -> 3 )", "err V[2] ( 2 , " +
                                         std::to_string(sizeof(cCtrlButton)) + " )",
                                         "err V[0] ( 0 , " + std::to_string(sizeof(cCtrlButton)) + " )",
                                         "invalid vector<T> subscript"};
    EXPECT_EQ(ReadFileLines(dir.File("Report.txt")), expected);
}

TEST(CtrlRegistry, DeleteOwnedDeletesOnceThroughTheVirtualDestructor)
{
    int deleted = 0;
    Counted* owned = new CountedChild(&deleted);
    DeleteOwned(&owned);
    EXPECT_EQ(owned, nullptr);
    // The first call set the pointer to null, so this one finds nothing to delete and the count
    // stays 1.
    DeleteOwned(&owned);
    EXPECT_EQ(deleted, 1);
    // A null address is accepted too. The type is spelled out because it can't be deduced from
    // nullptr.
    DeleteOwned<Counted>(nullptr);
}

TEST(CtrlSpin, RangeLimitsTruncateAndStayWithin32Bits)
{
    struct Row
    {
        double value;
        // Fractions are cut toward zero, so -1.9 gives -1 and not -2. Values beyond an int stop at
        // its ends, and NaN gives 0.
        int expected;
    } rows[] = {{1.9, 1}, {-1.9, -1}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(SpinLimit(r.value), r.expected);
    }
    // Narrow types keep their sign when widened: -5 held in a char must not come out as 251.
    EXPECT_EQ(SpinLimit<short>(-32768), -32768);
    EXPECT_EQ(SpinLimit<char>(-5), -5);
}
