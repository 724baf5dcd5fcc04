/*
 * Tests the report log, the error log and the system information written to them. The report tests
 * create a file in a temporary directory, append through the logging calls and compare the bytes
 * on disk. The error log is switched on and off with a path, and that switching decides when its
 * file is created or emptied. The last tests check version names and the disk size cap directly,
 * with fixed inputs.
 */
#include "common/Log.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "common/SysInfo.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TempDir.h"

namespace {
// 2.4e9 Hz, which the CPU line reports as 2400 after division by a million.
double FakeClock()
{
    return 2400000000.0;
}

} // namespace

TEST(ReportLog, StartWritesVersionAndSystemBlockInOrder)
{
    cTempDir dir;
    CpuClockSource prev = SetCpuClockSource(&FakeClock);
    ASSERT_TRUE(StartReportLog(dir.File("Report_Game.txt").c_str(), "890"));
    // The previous source is put back once the log is written, as the setting outlives this test.
    SetCpuClockSource(prev);
    std::vector<std::string> lines = ReadFileLines(dir.File("Report_Game.txt"));
    const char* prefixes[] = {"App : ver 890", "OS : ", "CPU : ", "Mem Total : ", "Mem Free : ",
                              "Vir Total : ", "Vir Free : ", "HD Free : ", "Display : (", "System Font : "};
    ASSERT_EQ(lines.size(), std::size(prefixes));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // rfind with position 0 can match only at the start of the line, so this is a prefix test;
        // the rest of most lines depends on the machine.
        EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u);
    }
    EXPECT_EQ(lines[0], "App : ver 890");
    // The clock comes from the injected source: 2400 MHz, truncated.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 5), " 2400");
    char display[64];
    snprintf(display, sizeof(display), "Display : (%d,%d)", GetSystemMetrics(SM_CXSCREEN),
             GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(lines[8], display);
}

TEST(ReportLog, PercentInArgumentsIsWrittenUnchanged)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("r.txt").c_str()));
    // The argument contains format specifiers of its own. Formatting the finished text a second
    // time would read arguments that were never passed.
    EXPECT_TRUE(AppendReportLog("load %s", "100%.bmp %d %s"));
    EXPECT_TRUE(ReportAndTrace("%s", "50%s"));
    EXPECT_EQ(ReadFileBytes(dir.File("r.txt")), "load 100%.bmp %d %s\r\n50%s\r\n");
}

TEST(ReportLog, RemovedLogWritesNothing)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("r.txt").c_str()));
    // Deleting the file after a successful create shows that appending needs an existing file: the
    // calls return 0 and do not bring it back.
    ASSERT_TRUE(DeleteFileA(dir.File("r.txt").c_str()));
    cBoxRecorder boxes;
    EXPECT_EQ(AppendReportLog("x"), 0);
    EXPECT_EQ(ReportAndTrace("x"), 0);
    // A failed write also suppresses the message box, as the zero box count below confirms.
    EXPECT_EQ(ReportAndShow("x"), 0);
    EXPECT_EQ(LogSystemInfo(), 0);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_FALSE(FileExists(dir.File("r.txt")));
}

TEST(ReportLog, CreateFailsForAnImpossiblePath)
{
    cTempDir dir;
    // Creating the log does not create the directories above it.
    EXPECT_EQ(CreateReportLog(dir.File("missing\\sub\\r.txt").c_str()), 0);
}

TEST(ReportLog, ReportAndShowShowsTheLine)
{
    cTempDir dir;
    ASSERT_TRUE(CreateReportLog(dir.File("r.txt").c_str()));
    cBoxRecorder boxes;
    EXPECT_TRUE(ReportAndShow("bad %s", "file"));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Last().text, "bad file");
    EXPECT_EQ(boxes.Last().caption, "エラー");
    EXPECT_EQ(ReadFileBytes(dir.File("r.txt")), "bad file\r\n");
}

TEST(ErrorLog, OffCreatesNoFileOnTruncatesFirstThenAppends)
{
    cTempDir dir;
    std::string path = dir.File("EC_Game.txt");
    SetErrorLog(0, path.c_str());
    WriteErrorLog("quiet");
    EXPECT_EQ(WriteErrorLogF("%d", 1), 0);
    EXPECT_FALSE(FileExists(path));

    // Old content is planted so that its absence later proves the first write after switching on
    // empties the file, while the second appends.
    ASSERT_TRUE(WriteFileBytes(path, "previous run\r\n"));
    SetErrorLog(1, path.c_str());
    WriteErrorLog("first");
    WriteErrorLogF("second %d%%", 2);
    SetErrorLog(0, "EC_Test.txt");
    EXPECT_EQ(ReadFileBytes(path), "first\r\nsecond 2%\r\n");

    // A log that cannot be opened loses the line and says so.
    SetErrorLog(1, dir.File("missing\\EC_Game.txt").c_str());
    EXPECT_EQ(WriteErrorLogF("lost %d", 3), EOF);
    // Switching on again starts the file afresh: the earlier "first" and "second 2%" lines are
    // gone and only "kept 4" remains.
    SetErrorLog(1, path.c_str());
    EXPECT_EQ(WriteErrorLogF("kept %d", 4), 0);
    SetErrorLog(0, "EC_Test.txt");
    EXPECT_EQ(ReadFileBytes(path), "kept 4\r\n");
}

// For platforms 0 and 1 a recognised version reports major 1, whatever its real number: 4.10 gives
// "Windows 98" and 1. An unrecognised one keeps its own, so 4.3 gives 4.
TEST(SysInfo, WindowsNames)
{
    struct Row
    {
        DWORD platform, major, minor;
        const char* name;
        int outMajor;
    } rows[] = {
        {0, 3, 1, "Windows 3.1", 1},
        {1, 4, 10, "Windows 98", 1},
        {1, 4, 90, "Windows Me", 1},
        {1, 4, 3, "Windows ？ (4.3)", 4},
        {2, 5, 1, "Windows XP", 5},
        {2, 6, 1, "Windows 7", 6},
        {2, 6, 3, "Windows 8.1？", 6},
        {2, 6, 4, "Windows 8.X？ (6,4)", 6},
        {2, 10, 0, "Windows 10.0？", 10},
        {2, 11, 2, "Windows ？ (11.2)", 11},
        {7, 1, 2, "Windows ？ (1.2)", 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OSVERSIONINFOA info{};
        info.dwPlatformId = r.platform;
        info.dwMajorVersion = r.major;
        info.dwMinorVersion = r.minor;
        info.dwBuildNumber = 1234;
        lstrcpyA(info.szCSDVersion, "SP1");
        char name[256];
        // Starting at -1, a value none of the rows expects, shows that the call really stores the
        // major number.
        int major = -1, minor = -1;
        WindowsNameFromVersion(info, name, &major, &minor);
        char expected[256];
        snprintf(expected, sizeof(expected), "%s SP1 PID %d Build 1234", r.name, static_cast<int>(r.platform));
        EXPECT_STREQ(name, expected);
        EXPECT_EQ(major, r.outMajor);
    }
}

TEST(SysInfo, DiskBytesAreCapped)
{
    // 3 GiB is 3,221,225,472 bytes, beyond a signed 32-bit int, so it is held at 2,147,483,647
    // instead of wrapping to a negative size.
    EXPECT_EQ(CapDiskBytes(3ull << 30), 2147483647);
    EXPECT_EQ(CapDiskBytes(2147483647ull), 2147483647);
    EXPECT_EQ(CapDiskBytes(5000), 5000);
    char line[64];
    // The capped value is just under 2048 MB (2,147,483,647 / 1,048,576), and "%.f" rounds it up
    // to 2048.
    snprintf(line, sizeof(line), "%3.fMB", CapDiskBytes(3ull << 30) / 1048576.0);
    EXPECT_STREQ(line, "2048MB");
    EXPECT_GT(GetDiskFreeBytes(nullptr), 0);
}
