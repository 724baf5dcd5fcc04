/*
 * Covers the list's checked access, where a bad index yields a substitute element, a report line
 * and a close request to the main window, and then its erase and clear operations. The access test
 * therefore needs both a report log and a real window before the first bad index.
 */
#include "common/List.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "tests/support/TempDir.h"

namespace {

// Two 4-byte ints and an 8-byte pointer make 16 bytes, matching the 16 in the expected report
// lines on a 64-bit build.
struct Surface
{
    int nWidth;
    int nHeight;
    void* lpTexture;
};

} // namespace

TEST(List, AtWalksAndReportsBadIndexes)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("Report.txt").c_str()));
    g_hMainWnd = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(g_hMainWnd, nullptr);

    cList<Surface> list;
    list.push_back({1, 2, nullptr});
    // The non-null pointer makes the last real element distinguishable from the empty one expected
    // for a bad index.
    list.push_back({3, 4, &list});
    EXPECT_EQ(list.At(1).nWidth, 3);

    struct Row
    {
        int index;
        const char* line;
    } rows[] = {{2, "err L[2] ( 2 , 16 )"}, {-1, "err L[-1] ( 2 , 16 )"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        Surface& s = list.At(r.index);
        // A fresh empty element, whatever the previous caller wrote into it.
        EXPECT_EQ(s.nWidth, 0);
        EXPECT_EQ(s.lpTexture, nullptr);
        // Dirties the returned element so that the next row, index -1, proves it is reset on each
        // failure.
        s.nWidth = 99;
        EXPECT_NE(ReadFileBytes(dir.File("Report.txt")).find(r.line), std::string::npos);
        MSG msg;
        // Removing the WM_CLOSE means the second row can pass only if its own bad index posts
        // another one.
        EXPECT_TRUE(PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    }
    DestroyWindow(g_hMainWnd);
    g_hMainWnd = nullptr;
}

TEST(List, EraseAndClear)
{
    cList<std::string> list{"a", "b", "c"};
    auto next = list.Erase(list.begin());
    EXPECT_EQ(*next, "b");
    EXPECT_EQ(list.Size(), 2);
    list.Clear();
    EXPECT_TRUE(list.empty());
}
