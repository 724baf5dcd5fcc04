#include "game/scenes/UserFile.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/SerialObj.h"
#include "common/StrUtil.h"
#include "game/app/GameGlobals.h"
#include "project/LoadFailure.h"

const char kUserFileCut[] = "途中で切れているか、読めない値があります";
const char kUserFileNeverWritten[] = "ゲームが書かない値 ";

namespace {

// A kept file's name is tried with these numbers at most (the first try without one).
constexpr int kKeepTries = 99;

// What the game found at a player's file when it last read or wrote it in this run.
struct SeenFile
{
    enum class What
    {
        Nothing,
        Taken,
        Refused,
    };
    What what = What::Nothing;
    // The bytes that were there (Taken, Refused).
    std::string bytes;
    // Why they were refused.
    UserFileFault fault = UserFileFault::Cut;
    std::string value;
};

// What the game remembers of the run's report log (s_Log): the lines written and what it found at
// each player's file, by the key of its path (FileKey). Read and written by the game thread,
// the pause and ranking threads and the window thread, one at a time.
std::mutex s_Lock;
std::string s_Log;
std::set<std::string> s_Reported;
std::map<std::string, SeenFile> s_Seen;

// Starts the memory anew for a new report log (a new run). Called with s_Lock held.
void FollowReportLog()
{
    const std::string log = GetReportLogPath();
    if (log != s_Log) {
        s_Log = log;
        s_Reported.clear();
        s_Seen.clear();
    }
}

void ReportOnce(const std::string& line)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    if (s_Reported.insert(line).second)
        AppendReportLog("%s", line.c_str());
}

enum class FileState
{
    Missing,
    Read,
    Unreadable,
};

// The bytes of the file at the path. A folder counts as no file.
FileState ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const DWORD nAttrs = GetFileAttributesA(path.c_str());
    if (nAttrs == INVALID_FILE_ATTRIBUTES || (nAttrs & FILE_ATTRIBUTE_DIRECTORY))
        return FileState::Missing;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? FileState::Missing : FileState::Unreadable;
    LARGE_INTEGER nSize;
    bool bRead = GetFileSizeEx(h, &nSize) && nSize.QuadPart >= 0 && nSize.QuadPart < (1LL << 31);
    if (bRead) {
        bytes.resize(static_cast<size_t>(nSize.QuadPart));
        for (size_t nDone = 0; bRead && nDone < bytes.size();) {
            const DWORD nWant = static_cast<DWORD>(std::min<size_t>(bytes.size() - nDone, 1u << 20));
            DWORD nGot = 0;
            bRead = ReadFile(h, &bytes[nDone], nWant, &nGot, nullptr) && nGot == nWant;
            nDone += nGot;
        }
    }
    CloseHandle(h);
    if (!bRead)
        bytes.clear();
    return bRead ? FileState::Read : FileState::Unreadable;
}

// Remembers what was found at the path.
void NoteSeen(const std::string& path, SeenFile seen)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    s_Seen[FileKey(path)] = std::move(seen);
}

// What was last found at the path in this run; false when the game has not read it.
bool RecallSeen(const std::string& path, SeenFile* lpSeen)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    const auto it = s_Seen.find(FileKey(path));
    if (it == s_Seen.end())
        return false;
    *lpSeen = it->second;
    return true;
}

// Marks the file read last at the path as taken.
void NoteTaken(const std::string& path)
{
    std::lock_guard<std::mutex> lock(s_Lock);
    FollowReportLog();
    s_Seen[FileKey(path)].what = SeenFile::What::Taken;
}

bool IsRefused(const std::string& path)
{
    SeenFile seen;
    return RecallSeen(path, &seen) && seen.what == SeenFile::What::Refused;
}

// The path without its extension, and the extension a kept copy of it takes (KeptUserFilePath).
void SplitForKept(const std::string& path, std::string* lpStem, std::string* lpExtension)
{
    const size_t nName = path.find_last_of("\\/") + 1;
    size_t nDot = path.find_last_of('.');
    if (nDot == std::string::npos || nDot < nName)
        nDot = path.size();
    *lpStem = path.substr(0, nDot);
    *lpExtension = path.substr(nDot);
    lpExtension->erase(std::min(lpExtension->find('_'), lpExtension->size()));
}

const char* const kKeptKinds[] = {"damaged", "kept"};

// Whether a copy kept beside the file (under either kind of kept name) holds these bytes.
bool KeptCopyHolds(const std::string& path, const std::string& bytes)
{
    std::string stem;
    std::string extension;
    SplitForKept(path, &stem, &extension);
    std::string folder = path;
    StripFileNameInPlace(folder);
    for (const char* lpKind : kKeptKinds) {
        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA((stem + "." + lpKind + "-*" + extension).c_str(), &found);
        if (hFind == INVALID_HANDLE_VALUE)
            continue;
        bool bHeld = false;
        do {
            const std::string name = found.cFileName;
            const ULONGLONG nSize = (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || nSize != bytes.size())
                continue;
            std::string kept;
            bHeld = ReadWholeFile(folder + name, kept) == FileState::Read && kept == bytes;
        } while (!bHeld && FindNextFileA(hFind, &found));
        FindClose(hFind);
        if (bHeld)
            return true;
    }
    return false;
}

// Copies the file to its kept name; the kept path, or "" when no copy could be made.
std::string KeepCopy(const char* lpPath, bool bDamaged)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    for (int nTry = 1; nTry <= kKeepTries; ++nTry) {
        const std::string kept = KeptUserFilePath(lpPath, now, nTry, bDamaged);
        if (CopyFileA(lpPath, kept.c_str(), TRUE))
            return kept;
        const DWORD nError = GetLastError();
        if (nError != ERROR_FILE_EXISTS && nError != ERROR_ALREADY_EXISTS)
            break;
    }
    return std::string();
}

bool English()
{
    return g_SystemIni.m_nEnglish != 0;
}

// An error box in the language of the texts.
void ShowUserFileBox(const std::string& text, bool bEnglish)
{
    if (bEnglish)
        MsgBoxActive(text.c_str(), "Error", MB_OK);
    else
        ShowErrorText(text.c_str());
}

// What a file found before a write was, by what the game had found there (SeenFile::What): the
// file the game then takes, and the file it then refuses (followed by why, in brackets), in
// Japanese and in English.
struct KeptReasonTexts
{
    const char* lpTaken;
    const char* lpRefused;
    const char* lpTakenEnglish;
    const char* lpRefusedEnglish;
};
const KeptReasonTexts kKeptReasons[] = {
    // Nothing there when the game read it.
    {" はゲームが見たときにはなかったファイルでした", " はゲームが見たときにはなかった、使えないファイルでした",
     " appeared after the game had found no file there",
     " appeared after the game had found no file there, and cannot be used"},
    // Other bytes that the game took.
    {" はゲームが読んだ後で書き換えられていました", " はゲームが読んだ後で書き換えられ、使えないファイルになっていました",
     " was changed after the game read it", " was changed after the game read it, and cannot be used"},
    // Other bytes that the game refused.
    {" はゲームが使えなかったファイルでしたが、その後で直されていました",
     " はゲームが読んだ後で書き換えられましたが、まだ使えないファイルです",
     " could not be used when the game read it, and was put right since",
     " was changed after the game read it, and still cannot be used"},
};
static_assert(sizeof(kKeptReasons) / sizeof(kKeptReasons[0]) == static_cast<size_t>(SeenFile::What::Refused) + 1,
              "one row for each thing the game may have found");

// What a file found before a write was, as the start of a sentence that names it: the bytes the
// game refused as it read them (bSame), or others (KeptReasonTexts).
std::string KeptReason(const std::string& shown, const SeenFile& before, bool bSame, const SeenFile& now, bool bEnglish)
{
    const KeptReasonTexts& texts = kKeptReasons[static_cast<size_t>(before.what)];
    const bool bRefusedNow = bSame || now.what == SeenFile::What::Refused;
    std::string sentence = shown;
    if (bSame)
        sentence += bEnglish ? " could not be used" : " は使えないファイルでした";
    else if (bRefusedNow)
        sentence += bEnglish ? texts.lpRefusedEnglish : texts.lpRefused;
    else
        sentence += bEnglish ? texts.lpTakenEnglish : texts.lpTaken;
    if (bRefusedNow) {
        const SeenFile& refused = bSame ? before : now;
        const std::string why = UserFileFaultText(refused.fault, refused.value, bEnglish);
        sentence += bEnglish ? " (" + why + ")" : "（" + why + "）";
    }
    return sentence;
}

// Keeps the file at the path, when it is not what the game last found there, before the game
// writes over it (WriteUserFile). False when it had to be kept and could not be: lpNotKept then
// holds what to tell in the box.
bool KeepBeforeWrite(const char* lpPath, const UserFileReader& read, UserFileTell tell, std::string* lpNotKept)
{
    SeenFile before;
    if (!RecallSeen(lpPath, &before))
        return true;
    std::string bytes;
    if (ReadWholeFile(lpPath, bytes) != FileState::Read)
        return true;
    const bool bSame = before.what != SeenFile::What::Nothing && bytes == before.bytes;
    if (bSame && before.what == SeenFile::What::Taken)
        return true;
    SeenFile now = before;
    if (!bSame) {
        // Read as the game reads it, to tell whether it is a file the game would take.
        read(lpPath);
        if (!RecallSeen(lpPath, &now) || now.bytes != bytes)
            now.what = SeenFile::What::Taken;
    }
    if (KeptCopyHolds(lpPath, bytes))
        return true;
    const bool bDamaged = now.what == SeenFile::What::Refused;
    const std::string kept = KeepCopy(lpPath, bDamaged);
    const std::string shown = ShownPath(lpPath);
    const std::string reason = KeptReason(shown, before, bSame, now, false);
    if (kept.empty()) {
        // Remembered as read before, so that a later write tries once more.
        NoteSeen(lpPath, before);
        AppendReportLog("%sが、残せなかったので上書きしませんでした。", reason.c_str());
        if (lpNotKept)
            *lpNotKept = English() ? KeptReason(shown, before, bSame, now, true) +
                                         ", and could not be kept, so it was not written over."
                                   : reason + "が、残せなかったので上書きしませんでした。";
        return false;
    }
    const std::string shownKept = ShownPath(kept.c_str());
    AppendReportLog("%s。上書きする前に %s として残しました。", reason.c_str(), shownKept.c_str());
    if (tell == UserFileTell::Box) {
        if (English())
            ShowUserFileBox(KeptReason(shown, before, bSame, now, true) + ".\nIt was kept as " + shownKept +
                                " before being written over.",
                            true);
        else
            ShowUserFileBox(reason + "。\n上書きする前に " + shownKept + " として残しました。", false);
    }
    return true;
}

// Makes the folders between the project folder and a file inside it that are missing.
void MakeFoldersOf(const char* lpPath)
{
    const std::string shown = ShownPath(lpPath);
    if (!StaysInCurrentFolder(shown))
        return;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (IsDbcsPair(shown.c_str() + i))
            ++i;
        else if (shown[i] == '\\' || shown[i] == '/')
            CreateDirectoryA(shown.substr(0, i).c_str(), nullptr);
    }
}

} // namespace

std::string UserFileFaultText(UserFileFault fault, const std::string& value, bool bEnglish)
{
    switch (fault) {
    case UserFileFault::NeverWritten:
        return bEnglish ? "a value the game never writes: " + value : kUserFileNeverWritten + value;
    case UserFileFault::TooNew:
        return bEnglish ? "written by a newer version of the game" : "新しいバージョンのゲームで書かれています";
    case UserFileFault::Cut:
    default:
        return bEnglish ? "cut short, or holding a value that cannot be read" : kUserFileCut;
    }
}

int SaveUserFile(cSerialObj& record, const char* lpPath, const UserFileReader& read, UserFileTell tell)
{
    std::string notKept;
    if (WriteUserFile(lpPath, [&] { return record.SaveToPath(lpPath); }, read, tell, &notKept))
        return 1;
    if (tell == UserFileTell::Box)
        TellUserFileNotSaved(lpPath, notKept);
    else
        AppendReportLog("%s の保存に失敗しました！", ShownPath(lpPath).c_str());
    return 0;
}

void TellUserFileNotSaved(const char* lpPath, const std::string& notKept)
{
    // The box is shown whether or not the report log can take the line.
    const std::string shown = ShownPath(lpPath);
    AppendReportLog("%s の保存に失敗しました！", shown.c_str());
    std::string text = English() ? shown + " could not be saved!" : shown + " の保存に失敗しました！";
    if (!notKept.empty())
        text += "\n" + notKept;
    ShowUserFileBox(text, English());
}

int WriteUserFile(const char* lpPath, const std::function<int()>& write, const UserFileReader& read,
                  UserFileTell tell, std::string* lpNotKept)
{
    if (lpNotKept)
        lpNotKept->clear();
    MakeFoldersOf(lpPath);
    if (!KeepBeforeWrite(lpPath, read, tell, lpNotKept))
        return 0;
    if (!write())
        return 0;
    // What the game wrote is what it found there from now on.
    SeenFile written;
    written.what = ReadWholeFile(lpPath, written.bytes) == FileState::Read ? SeenFile::What::Taken : SeenFile::What::Nothing;
    NoteSeen(lpPath, written);
    return 1;
}

std::string KeptUserFilePath(const std::string& path, const SYSTEMTIME& time, int nTry, bool bDamaged)
{
    std::string stem;
    std::string extension;
    SplitForKept(path, &stem, &extension);
    std::string kept;
    StrFormat(kept, "%s.%s-%04d%02d%02d-%02d%02d%02d", stem.c_str(), kKeptKinds[bDamaged ? 0 : 1], time.wYear,
              time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond);
    if (nTry > 1)
        kept += "_" + std::to_string(nTry);
    return kept + extension;
}

void ReportUserFileRefused(const std::string& path, UserFileFault fault, const std::string& value)
{
    {
        std::lock_guard<std::mutex> lock(s_Lock);
        FollowReportLog();
        const std::string key = FileKey(path);
        const bool bKnown = s_Seen.count(key) != 0;
        SeenFile& seen = s_Seen[key];
        // A file refused by a reader of its own (not through ReadUserFile): its bytes as they are.
        if (!bKnown)
            ReadWholeFile(path, seen.bytes);
        seen.what = SeenFile::What::Refused;
        seen.fault = fault;
        seen.value = value;
    }
    ReportOnce(ShownPath(path.c_str()) + " は使えません（" + UserFileFaultText(fault, value) + "）");
}

void ReportUserFileNotOpened(const char* lpPath)
{
    const DWORD nAttrs = GetFileAttributesA(lpPath);
    if (nAttrs == INVALID_FILE_ATTRIBUTES || (nAttrs & FILE_ATTRIBUTE_DIRECTORY))
        return;
    ReportUserFileRefused(lpPath, g_TooNewFlag ? UserFileFault::TooNew : UserFileFault::Cut);
}

std::string UserFileFailureReason(const char* lpPath)
{
    SeenFile seen;
    if (RecallSeen(lpPath, &seen) && seen.what == SeenFile::What::Refused && seen.fault == UserFileFault::NeverWritten)
        return "\nファイルが壊れています（" + UserFileFaultText(seen.fault, seen.value) + "）。";
    return LoadFailureReason(lpPath);
}

int ReadUserFile(const char* lpPath, const std::function<int(cDataFile&)>& read)
{
    SeenFile seen;
    seen.what = ReadWholeFile(lpPath, seen.bytes) == FileState::Read ? SeenFile::What::Taken : SeenFile::What::Nothing;
    NoteSeen(lpPath, seen);
    cDataFile* lpFile = OpenDataFileRead(lpPath);
    if (!lpFile) {
        ReportUserFileNotOpened(lpPath);
        return 0;
    }
    const int nRead = read(*lpFile);
    CloseDataFile(lpFile);
    if (nRead) {
        NoteTaken(lpPath);
        return nRead;
    }
    if (!IsRefused(lpPath))
        ReportUserFileRefused(lpPath, UserFileFault::Cut);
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
