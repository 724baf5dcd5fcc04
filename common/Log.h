#pragma once
// The two text logs of each program.
// Report log ("Report_Editor.txt", "Report_Game.txt"): always written; created at start-up, then
// every line reopens the file, appends and closes it, so the log survives a crash.
// Error log ("EC_Editor.txt", "EC_Game.txt"): a trace written only while its switch is on; the first
// write of a run truncates the previous run's log. Both programs start with it off.
// Formatted texts are written as they stand: a '%' in an argument comes out unchanged.
#include "common/StrUtil.h"

// Creates or truncates the report log and remembers its absolute path; 0 when it cannot be created.
int CreateReportLog(const char* lpPath);
// The remembered absolute path ("" before CreateReportLog).
const char* GetReportLogPath();
// Appends the formatted text and a line end; 0 when the log cannot be opened (nothing written).
int AppendReportLog(const char* lpFormat, ...) KESTREL_PRINTF(1, 2);
// Appends a line (cut to 1023 bytes) to the report log and passes it to the error log; 0 when the
// report log cannot be opened.
int ReportAndTrace(const char* lpFormat, ...) KESTREL_PRINTF(1, 2);
// As ReportAndTrace, then shows the text in an error box ("エラー").
int ReportAndShow(const char* lpFormat, ...) KESTREL_PRINTF(1, 2);

// Sets the error log switch (0 = off) and its file name, relative to the current folder. The first
// write to a newly named log truncates it.
void SetErrorLog(int bEnable, const char* lpFileName);
bool IsErrorLogOn();
// While the switch is on: writes the text and a line end to the error log.
void WriteErrorLog(const char* lpText);
// The same with a formatted text; the result of closing the file (0 when written), EOF when the
// log cannot be opened, 0 while off.
int WriteErrorLogF(const char* lpFormat, ...) KESTREL_PRINTF(1, 2);

// Appends the system block (OS, CPU, memory, disk, display, system font); 0 when the report log
// cannot be opened.
int LogSystemInfo();

// What each program writes first: creates the report log, appends "App : ver <version>" and the
// system block. 0 when the log cannot be created (the program then ends at once, after
// TellReportLogFailure).
int StartReportLog(const char* lpPath, const char* lpVersion);
// The error box of a program whose report log could not be made at its start: the log's path (the
// folder the program was started in) and what to check. A folder the program cannot write to can
// keep nothing of the project.
void TellReportLogFailure(const char* lpPath);
