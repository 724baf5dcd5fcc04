#include "game/scenes/UserFile.h"

#include <windows.h>

#include <mutex>
#include <set>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/SerialObj.h"
#include "common/StrUtil.h"
#include "project/LoadFailure.h"

const char kUserFileCut[] = "途中で切れているか、読めない値があります";
const char kUserFileNeverWritten[] = "ゲームが書かない値 ";

namespace {

std::mutex s_ReportLock;
// The lines already written to the report log of s_ReportedLog.
std::string s_ReportedLog;
std::set<std::string> s_Reported;

void ReportOnce(const std::string& line)
{
    std::lock_guard<std::mutex> lock(s_ReportLock);
    const std::string log = GetReportLogPath();
    if (log != s_ReportedLog) {
        s_ReportedLog = log;
        s_Reported.clear();
    }
    if (s_Reported.insert(line).second)
        AppendReportLog("%s", line.c_str());
}

} // namespace

int SaveUserFile(cSerialObj& record, const char* lpPath)
{
    if (record.SaveToPath(lpPath))
        return 1;
    TellUserFileNotSaved(lpPath);
    return 0;
}

void TellUserFileNotSaved(const char* lpPath)
{
    // The box is shown whether or not the report log can take the line.
    const std::string shown = ShownPath(lpPath);
    AppendReportLog("%s の保存に失敗しました！", shown.c_str());
    ShowError("%s の保存に失敗しました！", shown.c_str());
}

void ReportUserFileRefused(const std::string& path, const std::string& why)
{
    ReportOnce(ShownPath(path.c_str()) + " は使えません（" + why + "）");
}

void ReportUserFileNotOpened(const char* lpPath)
{
    const DWORD nAttrs = GetFileAttributesA(lpPath);
    if (nAttrs == INVALID_FILE_ATTRIBUTES || (nAttrs & FILE_ATTRIBUTE_DIRECTORY))
        return;
    ReportUserFileRefused(lpPath, g_TooNewFlag ? "新しいバージョンのゲームで書かれています" : kUserFileCut);
}

int LoadUserFile(cSerialObj& record, const char* lpPath)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile) {
        ReportUserFileNotOpened(lpPath);
        return 0;
    }
    const int nLoaded = record.Load(*lpFile);
    CloseDataFile(lpFile);
    return nLoaded;
}

void ReportUserFileBroughtIn(const std::string& path, const std::string& what)
{
    ReportOnce(ShownPath(path.c_str()) + " の値をいまのプロジェクトに合わせました: " + what);
}

bool cValueCheck::Range(const char* lpName, std::int64_t n, std::int64_t nMin, std::int64_t nMax)
{
    return That(lpName, n >= nMin && n <= nMax, std::to_string(n));
}

bool cValueCheck::Text(const char* lpName, bool bAllowed, const std::string& text)
{
    if (bAllowed)
        return true;
    std::string shown = "\"";
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            std::string code;
            StrFormat(code, "\\x%02X", c);
            shown += code;
        } else {
            shown += static_cast<char>(c);
        }
    }
    shown += '"';
    return That(lpName, false, shown);
}

bool cValueCheck::That(const char* lpName, bool bAllowed, const std::string& shown)
{
    if (!bAllowed && m_Why.empty())
        m_Why = std::string(lpName) + " = " + shown;
    return bAllowed;
}
