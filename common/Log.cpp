/*
 * Writes two text logs, the report log and the error log, without keeping a file open between
 * calls. CreateReportLog has to succeed before report lines can be appended, while SetErrorLog
 * switches and names the error log. AppendLineV leaves the formatted text in its caller's buffer,
 * so that ReportAndTrace and ReportAndShow can pass the same line on; when the report cannot be
 * opened, they pass nothing on.
 */
#include "common/Log.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/SysInfo.h"

namespace {

char s_ReportPath[MAX_PATH] = "";

// Error log state: the switch, whether this run has written yet, and the file name.
volatile LONG s_ErrorLogOn = 0;
volatile LONG s_ErrorLogStarted = 0;
char s_ErrorLogName[MAX_PATH] = "";

FILE* OpenReportForAppend()
{
    if (!s_ReportPath[0])
        return nullptr;
    // This mode opens only an existing file, so a report deleted during the run is not created
    // again and the append fails. It also starts at the beginning, hence the seek.
    FILE* fp = std::fopen(s_ReportPath, "r+t");
    if (fp)
        std::fseek(fp, 0, SEEK_END);
    return fp;
}

FILE* OpenErrorLog()
{
    // The first write of the run truncates the previous run's log, whether or not it opens.
    bool first = InterlockedExchange(&s_ErrorLogStarted, 1) == 0;
    FILE* fp = std::fopen(s_ErrorLogName, first ? "wt" : "at");
    if (fp && !first)
        std::fseek(fp, 0, SEEK_END);
    return fp;
}

// On 0 lpOut has not been written, so callers must not use it then. The caller keeps ownership of
// args and ends it.
int AppendLineV(const char* lpFormat, va_list args, std::size_t nLimit, char* lpOut)
{
    FILE* fp = OpenReportForAppend();
    if (!fp)
        return 0;
    FormatBoundedV(lpOut, nLimit, lpFormat, args);
    std::fputs(lpOut, fp);
    std::fputs("\n", fp);
    std::fclose(fp);
    return 1;
}

} // namespace

int CreateReportLog(const char* lpPath)
{
    char full[MAX_PATH];
    // The terminator needs a place too: with MAX_PATH at 260, the longest path accepted has 259
    // characters.
    if (!lpPath || !lpPath[0] || std::strlen(lpPath) >= sizeof(full))
        return 0;
    std::strcpy(full, lpPath);
    if (!MakeAbsolutePath(full))
        return 0;
    FILE* fp = std::fopen(full, "wt");
    if (!fp)
        return 0;
    std::fclose(fp);
    // Stored only after the file was created, so a failed call leaves the former report path in
    // use.
    std::strcpy(s_ReportPath, full);
    return 1;
}

const char* GetReportLogPath()
{
    return s_ReportPath;
}

int AppendReportLog(const char* lpFormat, ...)
{
    char text[kFormatBufferSize];
    va_list args;
    va_start(args, lpFormat);
    int ok = AppendLineV(lpFormat, args, sizeof(text), text);
    va_end(args);
    return ok;
}

int ReportAndTrace(const char* lpFormat, ...)
{
    char text[kLineBufferSize];
    va_list args;
    va_start(args, lpFormat);
    int ok = AppendLineV(lpFormat, args, sizeof(text), text);
    va_end(args);
    if (ok)
        WriteErrorLog(text);
    return ok;
}

int ReportAndShow(const char* lpFormat, ...)
{
    char text[kLineBufferSize];
    va_list args;
    va_start(args, lpFormat);
    int ok = AppendLineV(lpFormat, args, sizeof(text), text);
    va_end(args);
    if (!ok)
        return 0;
    // Both logs are written and closed before the box appears, so the line does not depend on the
    // box being answered.
    WriteErrorLog(text);
    ShowErrorText(text);
    return 1;
}

// Names that differ only in case count as the same log. Switching the log off and on under one
// name therefore goes on appending, instead of truncating what this run wrote. A null name is
// taken as an empty one.
void SetErrorLog(int bEnable, const char* lpFileName)
{
    InterlockedExchange(&s_ErrorLogOn, bEnable ? 1 : 0);
    const char* name = lpFileName ? lpFileName : "";
    if (lstrcmpiA(name, s_ErrorLogName) != 0) {
        // Another log: its first write starts it afresh.
        FormatBounded(s_ErrorLogName, sizeof(s_ErrorLogName), "%s", name);
        InterlockedExchange(&s_ErrorLogStarted, 0);
    }
}

bool IsErrorLogOn()
{
    return s_ErrorLogOn != 0;
}

void WriteErrorLog(const char* lpText)
{
    if (!s_ErrorLogOn)
        return;
    FILE* fp = OpenErrorLog();
    if (!fp)
        return;
    std::fputs(lpText ? lpText : "", fp);
    std::fputs("\n", fp);
    std::fclose(fp);
}

// Returns 0 on success and also when the log is off, and EOF on failure, the reverse of
// AppendReportLog, where 1 means written.
int WriteErrorLogF(const char* lpFormat, ...)
{
    if (!s_ErrorLogOn)
        return 0;
    char text[kFormatBufferSize];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(text, sizeof(text), lpFormat, args);
    va_end(args);
    FILE* fp = OpenErrorLog();
    if (!fp)
        return EOF; // the line is lost: a failure, as a failed close would be
    // Written with fputs, not as a format, so a percent sign in the finished text stays as it is.
    std::fputs(text, fp);
    std::fputs("\n", fp);
    return std::fclose(fp);
}

int LogSystemInfo()
{
    FILE* fp = OpenReportForAppend();
    if (!fp)
        return 0;

    // Bytes per megabyte, 1024 * 1024: 536870912 bytes print as 512.000MB with "%.3f", and as
    // 512MB with "%3.f", which means a width of at least 3 and no decimals.
    const double kMB = 1048576.0;
    char line[kLineBufferSize];
    char osName[256];
    GetWindowsName(osName, nullptr, nullptr);
    FormatBounded(line, sizeof(line), "OS : %s\n", osName);
    std::fputs(line, fp);

    CpuInfo cpu;
    GetCpuName(&cpu);
    // Hertz become whole megahertz, with the fraction cut off: 2400500000 gives 2400.
    FormatBounded(line, sizeof(line), "CPU : %s %s %d\n", cpu.szVendor, cpu.szBrand,
                  static_cast<int>(cpu.dClockHz * 0.000001));
    std::fputs(line, fp);

    MEMORYSTATUS mem;
    FillMemoryStatus(&mem);
    FormatBounded(line, sizeof(line), "Mem Total : %.3fMB\n", static_cast<double>(mem.dwTotalPhys) / kMB);
    std::fputs(line, fp);
    FormatBounded(line, sizeof(line), "Mem Free : %3.fMB\n", static_cast<double>(mem.dwAvailPhys) / kMB);
    std::fputs(line, fp);
    FormatBounded(line, sizeof(line), "Vir Total : %.3fMB\n", static_cast<double>(mem.dwTotalVirtual) / kMB);
    std::fputs(line, fp);
    FormatBounded(line, sizeof(line), "Vir Free : %3.fMB\n", static_cast<double>(mem.dwAvailVirtual) / kMB);
    std::fputs(line, fp);
    FormatBounded(line, sizeof(line), "HD Free : %3.fMB\n", static_cast<double>(GetDiskFreeBytes(nullptr)) / kMB);
    std::fputs(line, fp);
    FormatBounded(line, sizeof(line), "Display : (%d,%d)\n", GetSystemMetrics(SM_CXSCREEN),
                  GetSystemMetrics(SM_CYSCREEN));
    std::fputs(line, fp);

    // Zeroed first, so that a failed query prints an empty name and zeros rather than stray
    // memory.
    LOGFONTA lf{};
    SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0);
    FormatBounded(line, sizeof(line), "System Font : %s (%d,%d) %u\n", lf.lfFaceName,
                  static_cast<int>(lf.lfWidth), static_cast<int>(lf.lfHeight),
                  static_cast<unsigned>(lf.lfPitchAndFamily));
    std::fputs(line, fp);

    std::fclose(fp);
    return 1;
}

// The file must be created first, because the two appends need its path. Their results are not
// checked: 1 says only that the log was created.
int StartReportLog(const char* lpPath, const char* lpVersion)
{
    if (!CreateReportLog(lpPath))
        return 0;
    AppendReportLog("App : ver %s", lpVersion);
    LogSystemInfo();
    return 1;
}

// Uses a box because the report that could not be created cannot carry the message.
void TellReportLogFailure(const char* lpPath)
{
    ShowError("%s を作成できません！\nフォルダに書き込めるか確かめて下さい。", lpPath);
}
