#include "game/scenes/UserFile.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/SerialObj.h"
#include "common/StrUtil.h"
#include "common/Thread.h"
#include "game/app/GameGlobals.h"
#include "project/LoadFailure.h"

const char kUserFileCut[] = "途中で切れているか、読めない値があります";
const char kUserFileNeverWritten[] = "ゲームが書かない値 ";

namespace {

// A kept file's name is tried with these numbers at most (the first try without one).
constexpr int kKeepTries = 99;

// What the game found at a player's file when it read or wrote it.
struct SeenFile
{
    enum class What
    {
        Nothing,
        Taken,
        Refused,
        // A file was there whose bytes could not be read (held open by another program, say).
        Unread,
    };
    What what = What::Nothing;
    // The bytes that were there (Taken, Refused).
    std::string bytes;
    // Why they were refused.
    UserFileFault fault = UserFileFault::Cut;
    std::string value;
};

// What the game knows of a player's file in this run.
struct FileMemory
{
    // What the game holds of the file: what it last wrote there, or what its last read there to
    // write back found (UserFileRead::ToWriteBack). The next write replaces without keeping only the
    // bytes of a Taken one.
    std::optional<SeenFile> held;
    // What the last read of any kind found there (a list's read among them): it tells what a kept
    // file was where the game holds nothing of it.
    std::optional<SeenFile> seen;
};

// What the game remembers of the run's report log (s_Log): the lines written and what it knows of
// each player's file, by the key of its path (FileKey). Read and written by the game thread,
// the pause and ranking threads and the window thread, one at a time. The lock is one that a
// forced end of a thread cannot leave held (the window thread's keep at the game's end takes it
// after the game thread has been stopped): nothing under it reads or writes a file.
cExitSafeLock s_Lock;
std::string s_Log;
std::set<std::string> s_Reported;
std::map<std::string, FileMemory> s_Files;

// Starts the memory anew for a new report log (a new run). Called with s_Lock held.
void FollowReportLog()
{
    const std::string log = GetReportLogPath();
    if (log != s_Log) {
        s_Log = log;
        s_Reported.clear();
        s_Files.clear();
    }
}

void ReportOnce(const std::string& line)
{
    bool bNew = false;
    {
        std::lock_guard<cExitSafeLock> lock(s_Lock);
        FollowReportLog();
        bNew = s_Reported.insert(line).second;
    }
    if (bNew)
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

// The memory of the file at the path; called with s_Lock held.
FileMemory& MemoryOf(const std::string& path)
{
    FollowReportLog();
    return s_Files[FileKey(path)];
}

// Remembers what was found at the path; read to write back, or written, it is also what the game
// holds of the file.
void NoteSeen(const std::string& path, const SeenFile& seen, UserFileRead use)
{
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    FileMemory& memory = MemoryOf(path);
    memory.seen = seen;
    if (use == UserFileRead::ToWriteBack)
        memory.held = seen;
}

// What the game knows of the file at the path.
FileMemory Recall(const std::string& path)
{
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    return MemoryOf(path);
}

void Restore(const std::string& path, const FileMemory& memory)
{
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    MemoryOf(path) = memory;
}

// What the bytes of the file at the path, as ReadWholeFile found them, make of it.
SeenFile::What WhatWasRead(FileState state)
{
    switch (state) {
    case FileState::Read:
        return SeenFile::What::Taken;
    case FileState::Unreadable:
        return SeenFile::What::Unread;
    case FileState::Missing:
    default:
        return SeenFile::What::Nothing;
    }
}

// The file as it is now.
SeenFile ReadSeen(const std::string& path)
{
    SeenFile seen;
    seen.what = WhatWasRead(ReadWholeFile(path, seen.bytes));
    return seen;
}

bool IsRefused(const std::string& path)
{
    const FileMemory memory = Recall(path);
    return memory.seen && memory.seen->what == SeenFile::What::Refused;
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

// The captions of the box that tells a kept file.
const char kKeptCaption[] = "ファイルの保管";
const char kKeptCaptionEnglish[] = "File kept";

// What a file found before a write was, by what the game knew of it: the file the game then takes,
// and the file it then refuses (followed by why, in brackets), in Japanese and in English.
struct KeptReasonTexts
{
    const char* lpTaken;
    const char* lpRefused;
    const char* lpTakenEnglish;
    const char* lpRefusedEnglish;
};
enum class KeptReasonRow
{
    // The game found nothing there.
    Appeared,
    // Other bytes that the game took.
    Changed,
    // Other bytes that the game refused.
    PutRight,
    // A file whose bytes the game could not read.
    Unread,
    // The bytes the game refused, or, where it holds nothing of the file, the bytes it only showed
    // (or never looked at).
    AsFound,
    Count,
};
const KeptReasonTexts kKeptReasons[] = {
    {" はゲームが見たときにはなかったファイルでした", " はゲームが見たときにはなかった、使えないファイルでした",
     " appeared after the game had found no file there",
     " appeared after the game had found no file there, and cannot be used"},
    {" はゲームが読んだ後で書き換えられていました", " はゲームが読んだ後で書き換えられ、使えないファイルになっていました",
     " was changed after the game read it", " was changed after the game read it, and cannot be used"},
    {" はゲームが使えなかったファイルでしたが、その後で直されていました",
     " はゲームが読んだ後で書き換えられましたが、まだ使えないファイルです",
     " could not be used when the game read it, and was put right since",
     " was changed after the game read it, and still cannot be used"},
    {" はゲームが見たときには読めなかったファイルでした", " はゲームが見たときには読めなかった、使えないファイルでした",
     " could not be read when the game looked at it",
     " could not be read when the game looked at it, and cannot be used"},
    {" はゲームが書いたものでも、読み込んで使っているものでもありませんでした", " は使えないファイルでした",
     " was neither written by the game nor loaded for its use", " could not be used"},
};
static_assert(sizeof(kKeptReasons) / sizeof(kKeptReasons[0]) == static_cast<size_t>(KeptReasonRow::Count),
              "one row for each thing the game may have known");

// Which row tells a file found before a write, by what the game knew of it (none: nothing) and
// whether the file holds the very bytes it knew.
KeptReasonRow KeptReasonRowOf(const SeenFile* lpBefore, bool bSame)
{
    if (!lpBefore || bSame)
        return KeptReasonRow::AsFound;
    switch (lpBefore->what) {
    case SeenFile::What::Nothing:
        return KeptReasonRow::Appeared;
    case SeenFile::What::Taken:
        return KeptReasonRow::Changed;
    case SeenFile::What::Refused:
        return KeptReasonRow::PutRight;
    case SeenFile::What::Unread:
    default:
        return KeptReasonRow::Unread;
    }
}

// What a file found before a write was, as the start of a sentence that names it: by the row, and
// by what the game makes of the file now (refused: followed by why, in brackets).
std::string KeptReason(const std::string& shown, KeptReasonRow row, const SeenFile& now, bool bEnglish)
{
    const KeptReasonTexts& texts = kKeptReasons[static_cast<size_t>(row)];
    const bool bRefusedNow = now.what == SeenFile::What::Refused;
    std::string sentence = shown;
    if (bRefusedNow)
        sentence += bEnglish ? texts.lpRefusedEnglish : texts.lpRefused;
    else
        sentence += bEnglish ? texts.lpTakenEnglish : texts.lpTaken;
    if (bRefusedNow) {
        const std::string why = UserFileFaultText(now.fault, now.value, bEnglish);
        sentence += bEnglish ? " (" + why + ")" : "（" + why + "）";
    }
    return sentence;
}

// Keeps the file at the path, when it is not what the game holds of it, before the game writes
// over it (WriteUserFile). False when it had to be kept and could not be: lpNotKept then holds what
// to tell in the box.
bool KeepBeforeWrite(const char* lpPath, const UserFileReader& read, UserFileTell tell, std::string* lpNotKept)
{
    const FileMemory memory = Recall(lpPath);
    std::string bytes;
    if (ReadWholeFile(lpPath, bytes) != FileState::Read)
        return true;
    if (memory.held && memory.held->what == SeenFile::What::Taken && bytes == memory.held->bytes)
        return true;
    // What the game knew of the file: what it holds of it, else what a read to show found there.
    const SeenFile* lpBefore = memory.held ? &*memory.held : memory.seen ? &*memory.seen : nullptr;
    const bool bSame = lpBefore &&
                       (lpBefore->what == SeenFile::What::Taken || lpBefore->what == SeenFile::What::Refused) &&
                       bytes == lpBefore->bytes;
    SeenFile now;
    now.what = SeenFile::What::Taken;
    if (bSame) {
        now = *lpBefore;
    } else {
        // Read as the game reads it, to tell whether it is a file the game would take.
        read(lpPath);
        const FileMemory after = Recall(lpPath);
        if (after.seen && after.seen->what == SeenFile::What::Refused && after.seen->bytes == bytes)
            now = *after.seen;
    }
    if (KeptCopyHolds(lpPath, bytes))
        return true;
    const bool bDamaged = now.what == SeenFile::What::Refused;
    const std::string kept = KeepCopy(lpPath, bDamaged);
    const std::string shown = ShownPath(lpPath);
    const KeptReasonRow row = KeptReasonRowOf(lpBefore, bSame);
    const std::string reason = KeptReason(shown, row, now, false);
    if (kept.empty()) {
        // Remembered as before the read that told why, so that a later write tries once more.
        Restore(lpPath, memory);
        AppendReportLog("%sが、残せなかったので上書きしませんでした。", reason.c_str());
        if (lpNotKept)
            *lpNotKept = English()
                             ? KeptReason(shown, row, now, true) + ", and could not be kept, so it was not written over."
                             : reason + "が、残せなかったので上書きしませんでした。";
        return false;
    }
    const std::string shownKept = ShownPath(kept.c_str());
    AppendReportLog("%s。上書きする前に %s として残しました。", reason.c_str(), shownKept.c_str());
    if (tell == UserFileTell::Box) {
        // A notice, not an error: nothing failed, and the file is written as asked.
        const std::string text =
            English() ? KeptReason(shown, row, now, true) + ".\nIt was kept as " + shownKept + " before being written over."
                      : reason + "。\n上書きする前に " + shownKept + " として残しました。";
        MsgBoxActive(text.c_str(), English() ? kKeptCaptionEnglish : kKeptCaption, MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

// "<path> の保存に失敗しました！" and why, in the report log; a file that could not be kept has said
// why already (KeepBeforeWrite).
void LogUserFileNotSaved(const char* lpPath, const std::string& notKept)
{
    AppendReportLog("%s の保存に失敗しました！%s", ShownPath(lpPath).c_str(),
                    notKept.empty() ? (SaveFailureReason(lpPath) + "。").c_str() : "");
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
        LogUserFileNotSaved(lpPath, notKept);
    return 0;
}

void TellUserFileNotSaved(const char* lpPath, const std::string& notKept)
{
    // The box is shown whether or not the report log can take the line.
    LogUserFileNotSaved(lpPath, notKept);
    const std::string shown = ShownPath(lpPath);
    const std::string reason = UserFileNotSavedReason(lpPath, notKept);
    if (English())
        MsgBoxActive((shown + " could not be saved!\n" + reason).c_str(), "Error", MB_OK);
    else
        ShowErrorText((shown + " の保存に失敗しました！\n" + reason).c_str());
}

std::string UserFileNotSavedReason(const char* lpPath, const std::string& notKept)
{
    if (!notKept.empty())
        return notKept;
    return SaveFailureReason(lpPath, English()) + (English() ? "." : "。");
}

void HoldUserFile(const char* lpPath)
{
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    FileMemory& memory = MemoryOf(lpPath);
    memory.held = memory.seen;
}

void AgreeToReplaceUserFile(const char* lpPath)
{
    SeenFile agreed = ReadSeen(lpPath);
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    MemoryOf(lpPath).held = std::move(agreed);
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
    // What the game wrote is what it holds of the file from now on (a file that cannot be read back
    // is one whose bytes it does not know).
    NoteSeen(lpPath, ReadSeen(lpPath), UserFileRead::ToWriteBack);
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
    // A file refused by a reader of its own (not through ReadUserFile): its bytes as they are, read
    // outside the lock.
    const std::optional<SeenFile> known = Recall(path).seen;
    const SeenFile current = known ? SeenFile{} : ReadSeen(path);
    {
        std::lock_guard<cExitSafeLock> lock(s_Lock);
        std::optional<SeenFile>& seen = MemoryOf(path).seen;
        if (!seen)
            seen = current;
        // A file whose bytes could not be read stays one: what was refused is not known.
        if (seen->what != SeenFile::What::Unread)
            seen->what = SeenFile::What::Refused;
        seen->fault = fault;
        seen->value = value;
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
    const FileMemory memory = Recall(lpPath);
    const std::optional<SeenFile>& seen = memory.seen;
    if (seen && seen->what == SeenFile::What::Refused && seen->fault == UserFileFault::NeverWritten)
        return "\nファイルが壊れています（" + UserFileFaultText(seen->fault, seen->value) + "）。";
    return LoadFailureReason(lpPath);
}

int ReadUserFile(const char* lpPath, const std::function<int(cDataFile&)>& read, UserFileRead use)
{
    NoteSeen(lpPath, ReadSeen(lpPath), UserFileRead::ToShow);
    int nRead = 0;
    if (cDataFile* lpFile = OpenDataFileRead(lpPath)) {
        nRead = read(*lpFile);
        CloseDataFile(lpFile);
        if (!nRead && !IsRefused(lpPath))
            ReportUserFileRefused(lpPath, UserFileFault::Cut);
    } else {
        ReportUserFileNotOpened(lpPath);
    }
    std::lock_guard<cExitSafeLock> lock(s_Lock);
    FileMemory& memory = MemoryOf(lpPath);
    // A file taken whose bytes were not there a moment before (one that appeared meanwhile) is one
    // whose bytes the game does not know.
    if (!memory.seen)
        memory.seen = SeenFile();
    if (nRead && memory.seen->what == SeenFile::What::Nothing)
        memory.seen->what = SeenFile::What::Unread;
    if (use == UserFileRead::ToWriteBack)
        memory.held = memory.seen;
    return nRead;
}

int LoadUserFile(cSerialObj& record, const char* lpPath, UserFileRead use)
{
    return ReadUserFile(lpPath, [&](cDataFile& file) { return record.Load(file); }, use);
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
