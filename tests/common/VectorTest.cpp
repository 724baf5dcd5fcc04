/*
 * Checks the vector's bounds handling, fill, insert and erase. A bad index goes through a fixed
 * path: a line in the report log and the error log, then the main window is closed by a posted
 * message or destroyed at once, as SetFaultClose selects. The fixture provides both logs and the
 * window, since that path works on global state.
 */
#include "common/Vector.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "tests/support/TempDir.h"

namespace {

// A hidden top-level window standing in for the main window, to see how a fault closes it.
class VectorFault : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateReportLog(m_Dir.File("Report.txt").c_str()));
        SetErrorLog(1, m_Dir.File("EC.txt").c_str());
        g_hMainWnd = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(g_hMainWnd, nullptr);
    }
    void TearDown() override
    {
        // Log, window handle and close mode are global and must be put back for later tests. The
        // window may already be gone after a Destroy fault, and the queue is drained so that no
        // leftover message reaches the next test.
        SetErrorLog(0, "EC_Test.txt");
        if (IsWindow(g_hMainWnd))
            DestroyWindow(g_hMainWnd);
        g_hMainWnd = nullptr;
        SetFaultClose(FaultClose::PostClose);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Takes the message off the queue, so a true result stands for a close posted since the last
    // call.
    bool ClosePosted()
    {
        MSG msg;
        return PeekMessageA(&msg, g_hMainWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }
    std::string ReportText() { return ReadFileBytes(m_Dir.File("Report.txt")); }

    cTempDir m_Dir;
};

} // namespace

TEST_F(VectorFault, BadIndexesReportAndPostClose)
{
    // The line gives the index, then the element count and the element size in bytes: 3 ints of 4
    // bytes. The caller still gets a usable reference, to the first element.
    cVector<int> v{10, 20, 30};
    struct Row
    {
        int index;
        const char* line;
    } rows[] = {{-1, "err V[-1] ( 3 , 4 )"}, {3, "err V[3] ( 3 , 4 )"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(v.At(r.index), 10);
        EXPECT_NE(ReportText().find(std::string(r.line) + "\r\n"), std::string::npos);
        EXPECT_NE(ReadFileBytes(m_Dir.File("EC.txt")).find(r.line), std::string::npos);
        EXPECT_TRUE(ClosePosted());
        EXPECT_TRUE(IsWindow(g_hMainWnd));
    }
    EXPECT_EQ(v.At(1), 20);
    EXPECT_FALSE(ClosePosted());
}

TEST_F(VectorFault, EditorSettingDestroysAtOnce)
{
    SetFaultClose(FaultClose::Destroy);
    cVector<double> v(2);
    v.At(5);
    EXPECT_FALSE(IsWindow(g_hMainWnd));
    EXPECT_NE(ReportText().find("err V[5] ( 2 , 8 )"), std::string::npos);
}

TEST_F(VectorFault, EmptyVectorReportsInsteadOfThrowing)
{
    cVector<std::string> v;
    // With no first element to fall back on, At hands out a string outside the vector; what is
    // written there must not show in the next call.
    v.At(0) = "scribble";
    EXPECT_EQ(v.At(0), "");
    EXPECT_TRUE(v.empty());
    std::string report = ReportText();
    // The element size is left out of the match because sizeof(std::string) depends on the library
    // and build.
    EXPECT_NE(report.find("err V[0] ( 0 , "), std::string::npos);
    EXPECT_NE(report.find("invalid vector<T> subscript"), std::string::npos);
    EXPECT_TRUE(ClosePosted());
}

TEST(VectorFill, SetsEveryElementAndCounts)
{
    cVector<int> v(3, 1);
    EXPECT_EQ(v.Fill(-1), 3);
    EXPECT_EQ(v, (cVector<int>{-1, -1, -1}));
    // 37 single bytes are no multiple of a word, so a fill that missed the tail would show.
    cVector<std::uint8_t> flags(37, 1);
    EXPECT_EQ(flags.Fill(0), 37);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 0), 37);
    cVector<int> empty;
    EXPECT_EQ(empty.Fill(5), 0);
    EXPECT_TRUE(empty.empty());
}

TEST(VectorInsertErase, InsertsBeforeOrAppendsAndErasesInRange)
{
    // The inserts give {9,1,2,3}, then {9,1,8,2,3}, then 7 at the end: an index equal to the size
    // appends. For EraseAt that same index is out of range.
    cVector<int> v{1, 2, 3};
    EXPECT_EQ(v.InsertAt(0, 9), 1);
    EXPECT_EQ(v.InsertAt(2, 8), 1);
    EXPECT_EQ(v.InsertAt(v.Size(), 7), 1);
    EXPECT_EQ(v, (cVector<int>{9, 1, 8, 2, 3, 7}));
    EXPECT_EQ(v.EraseAt(1), 1);
    EXPECT_EQ(v.EraseAt(v.Size() - 1), 1);
    EXPECT_EQ(v.EraseAt(-1), 0);
    EXPECT_EQ(v.EraseAt(v.Size()), 0);
    EXPECT_EQ(v, (cVector<int>{9, 8, 2, 3}));
}

TEST_F(VectorFault, InsertOutsideTheVectorIsReportedAndRefused)
{
    cVector<int> v{1, 2};
    EXPECT_EQ(v.InsertAt(3, 5), 0);
    EXPECT_EQ(v.InsertAt(-1, 5), 0);
    EXPECT_EQ(v, (cVector<int>{1, 2}));
    EXPECT_NE(ReportText().find("err V[3] ( 2 , 4 )"), std::string::npos);
}
