#include "game/scenes/UserFile.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/SerialObj.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "project/LoadFailure.h"

const char kUserFileCut[] = "途中で切れているか、読めない値があります";
const char kUserFileNeverWritten[] = "ゲームが書かない値 ";

namespace {

// A kept file's name is tried with these numbers at most (the first try without one).
constexpr int kKeepTries = 99;

// What the game remembers of the run's report log (s_Log): the lines written, the files it refused
// with the reason, and the files it kept with the kept path, by the key of their path
// (UserFileKey). Read and written by the game thread, the pause and ranking threads and the window
// thread, one at a time.
std::mutex s_Lock;
std::string s_Log;
std::set<std::string> s_Reported;
std::map<std::string, std::string> s_Refused;
std::map<std::string, std::string> s_Kept;

// Starts the memory anew for a new report log (a new run). Called with s_Lock held.
void FollowReportLog()
{
    const std::string log = GetReportLogPath();
    if (log != s_Log) {
        s_Log = log;
        s_Reported.clear();
        s_Refused.clear();
        s_Kept.clear();
    }
}

void ReportOnce(const std::string& line)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    if (s_Reported.insert(line).second)
        AppendReportLog("%s", line.c_str());
}

// One key for every spelling of a file's path: absolute, with ASCII letters in lower case (the
// second byte of a double-byte character kept as it is).
std::string UserFileKey(const std::string& path)
{
    char szFull[MAX_PATH * 2];
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof(szFull), szFull, nullptr);
    std::string key = n > 0 && n < sizeof(szFull) ? std::string(szFull, n) : path;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (IsDbcsLeadByte932(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            key[i] = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Takes the refusal of the file out of the memory: true, with its reason in lpWhy when given, when
// the file was refused.
bool TakeRefusal(const std::string& path, std::string* lpWhy = nullptr)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    const auto it = s_Refused.find(UserFileKey(path));
    if (it == s_Refused.end())
        return false;
    if (lpWhy)
        *lpWhy = it->second;
    s_Refused.erase(it);
    return true;
}

bool IsRefused(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    return s_Refused.count(UserFileKey(path)) != 0;
}

// The path the file at the path was last kept under in this run; "" when none.
std::string KeptInThisRun(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    const auto it = s_Kept.find(UserFileKey(path));
    return it == s_Kept.end() ? std::string() : it->second;
}

void NoteKept(const std::string& path, const std::string& kept)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    s_Kept[UserFileKey(path)] = kept;
}

// True when both files can be read and hold the same bytes.
bool SameBytes(const std::string& a, const std::string& b)
{
    const auto open = [](const std::string& path) {
        return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE hA = open(a);
    if (hA == INVALID_HANDLE_VALUE)
        return false;
    HANDLE hB = open(b);
    if (hB == INVALID_HANDLE_VALUE) {
        CloseHandle(hA);
        return false;
    }
    LARGE_INTEGER nSizeA;
    LARGE_INTEGER nSizeB;
    bool bSame = GetFileSizeEx(hA, &nSizeA) && GetFileSizeEx(hB, &nSizeB) && nSizeA.QuadPart == nSizeB.QuadPart;
    std::vector<char> bufA(1 << 16);
    std::vector<char> bufB(bufA.size());
    for (LONGLONG nLeft = nSizeA.QuadPart; bSame && nLeft > 0;) {
        const DWORD nWant = static_cast<DWORD>(std::min<LONGLONG>(nLeft, static_cast<LONGLONG>(bufA.size())));
        DWORD nGotA = 0;
        DWORD nGotB = 0;
        bSame = ReadFile(hA, bufA.data(), nWant, &nGotA, nullptr) && ReadFile(hB, bufB.data(), nWant, &nGotB, nullptr) &&
                nGotA == nWant && nGotB == nWant && std::memcmp(bufA.data(), bufB.data(), nWant) == 0;
        nLeft -= nWant;
    }
    CloseHandle(hA);
    CloseHandle(hB);
    return bSame;
}

// Copies the file to its kept name; the kept path, or "" when no copy could be made.
std::string KeepCopy(const char* lpPath)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    for (int nTry = 1; nTry <= kKeepTries; ++nTry) {
        const std::string kept = KeptUserFilePath(lpPath, now, nTry);
        if (CopyFileA(lpPath, kept.c_str(), TRUE))
            return kept;
        const DWORD nError = GetLastError();
        if (nError != ERROR_FILE_EXISTS && nError != ERROR_ALREADY_EXISTS)
            break;
    }
    return std::string();
}

// Keeps a refused file at the path before it is written over (WriteUserFile). False when it is
// there and could not be kept.
bool KeepRefused(const char* lpPath, UserFileTell tell)
{
    std::string why;
    if (!TakeRefusal(lpPath, &why))
        return true;
    const DWORD nAttrs = GetFileAttributesA(lpPath);
    if (nAttrs == INVALID_FILE_ATTRIBUTES || (nAttrs & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    // The same bytes refused again (a write over them failed, and a later read met them again):
    // their copy of this run stays the one, and the player was told.
    const std::string earlier = KeptInThisRun(lpPath);
    if (!earlier.empty() && SameBytes(lpPath, earlier))
        return true;
    const std::string kept = KeepCopy(lpPath);
    const std::string shown = ShownPath(lpPath);
    const std::string shownKept = ShownPath(kept.c_str());
    if (kept.empty()) {
        // Remembered again: a later write tries once more.
        ReportUserFileRefused(lpPath, why);
        AppendReportLog("%s は使えないファイルでしたが、残せなかったので上書きしませんでした", shown.c_str());
        return false;
    }
    NoteKept(lpPath, kept);
    AppendReportLog("%s は使えないファイルでした（%s）。上書きする前に %s として残しました。", shown.c_str(),
                    why.c_str(), shownKept.c_str());
    if (tell == UserFileTell::Box) {
        if (g_SystemIni.m_nEnglish)
            ShowError("%s could not be used (%s).\nIt was kept as %s before being written over.",
                      shown.c_str(), why.c_str(), shownKept.c_str());
        else
            ShowError("%s は使えないファイルでした（%s）。\n上書きする前に %s として残しました。",
                      shown.c_str(), why.c_str(), shownKept.c_str());
    }
    return true;
}

} // namespace

int SaveUserFile(cSerialObj& record, const char* lpPath, UserFileTell tell)
{
    if (WriteUserFile(lpPath, [&] { return record.SaveToPath(lpPath); }, tell))
        return 1;
    if (tell == UserFileTell::Box)
        TellUserFileNotSaved(lpPath);
    else
        AppendReportLog("%s の保存に失敗しました！", ShownPath(lpPath).c_str());
    return 0;
}

void TellUserFileNotSaved(const char* lpPath)
{
    // The box is shown whether or not the report log can take the line.
    const std::string shown = ShownPath(lpPath);
    AppendReportLog("%s の保存に失敗しました！", shown.c_str());
    ShowError("%s の保存に失敗しました！", shown.c_str());
}

int WriteUserFile(const char* lpPath, const std::function<int()>& write, UserFileTell tell)
{
    if (!KeepRefused(lpPath, tell))
        return 0;
    return write();
}

std::string KeptUserFilePath(const std::string& path, const SYSTEMTIME& time, int nTry)
{
    const size_t nName = path.find_last_of("\\/") + 1;
    size_t nDot = path.find_last_of('.');
    if (nDot == std::string::npos || nDot < nName)
        nDot = path.size();
    std::string extension = path.substr(nDot);
    extension.erase(std::min(extension.find('_'), extension.size()));
    std::string kept;
    StrFormat(kept, "%s.damaged-%04d%02d%02d-%02d%02d%02d", path.substr(0, nDot).c_str(), time.wYear, time.wMonth,
              time.wDay, time.wHour, time.wMinute, time.wSecond);
    if (nTry > 1)
        kept += "_" + std::to_string(nTry);
    return kept + extension;
}

void ReportUserFileRefused(const std::string& path, const std::string& why)
{
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        FollowReportLog();
        s_Refused[UserFileKey(path)] = why;
    }
    ReportOnce(ShownPath(path.c_str()) + " は使えません（" + why + "）");
}

void ReportUserFileNotOpened(const char* lpPath)
{
    const DWORD nAttrs = GetFileAttributesA(lpPath);
    if (nAttrs == INVALID_FILE_ATTRIBUTES || (nAttrs & FILE_ATTRIBUTE_DIRECTORY))
        return;
    ReportUserFileRefused(lpPath, g_TooNewFlag ? "新しいバージョンのゲームで書かれています" : kUserFileCut);
}

int ReadUserFile(const char* lpPath, const std::function<int(cDataFile&)>& read)
{
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile) {
        ReportUserFileNotOpened(lpPath);
        return 0;
    }
    const int nRead = read(*lpFile);
    CloseDataFile(lpFile);
    if (nRead) {
        TakeRefusal(lpPath);
        return nRead;
    }
    if (!IsRefused(lpPath))
        ReportUserFileRefused(lpPath, kUserFileCut);
    return 0;
}

int LoadUserFile(cSerialObj& record, const char* lpPath)
{
    return ReadUserFile(lpPath, [&](cDataFile& file) { return record.Load(file); });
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
