#pragma once
// The files the game keeps for the player under user_data\: story saves, the challenge records,
// rankings, options, the key configuration, the launcher's choice, the window's place and replays.
// Each record's reader refuses only values the game never writes under any project; a value that
// depends on the project (music, challenge stages, the world map) is brought into the project as
// it is now. Both are written to the report log, naming the file and the value.
//
// Every read goes through ReadUserFile (LoadUserFile for one record), and every refusal through
// ReportUserFileRefused, which remembers the file for the run (as long as its report log). Every
// write goes through WriteUserFile (SaveUserFile for one record): a file that is not what the game
// last wrote there or read there to write back (one it refused, one that appeared, changed or was
// put right since, or one it only showed in a list) is kept beside it before the game writes over
// it, and the player is told once; a write that fails is told with why, and the game goes on.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"

// How a file kept before a write, and a failed write, are told: in a box over the game window
// besides the report log, or in the report log alone.
enum class UserFileTell
{
    Box,
    LogOnly,
};

// Why the game refused a player's file.
enum class UserFileFault
{
    // It does not read whole, or holds a text without its end.
    Cut,
    // It holds a value the game never writes (the value is named with the fault).
    NeverWritten,
    // It was written by a newer version of the game.
    TooNew,
};
// The reason as the report log gives it: "途中で切れているか、読めない値があります", "ゲームが書かない値
// m_nLives = -1", "新しいバージョンのゲームで書かれています"; in English for a box with System.ini's
// "English".
std::string UserFileFaultText(UserFileFault fault, const std::string& value, bool bEnglish = false);
extern const char kUserFileCut[];
extern const char kUserFileNeverWritten[];

// What a read of a player's file is for.
enum class UserFileRead
{
    // The record read is the one the game writes back to the file: the story continued from a slot,
    // the challenge records, the rankings a stage starts with, the options, the launcher's choice,
    // the window's place. What this read found there is, besides what the game itself wrote there,
    // all that the next write of the file may replace without keeping it.
    ToWriteBack,
    // The file is only shown or looked at: a slot list, a ranking shown on the map or beside the
    // challenge list, a replay played, the read that tells what a file kept before a write was. It
    // lets no write replace anything it would not have replaced before.
    ToShow,
};

// Reads the file at the path as the game reads it, into records of its own (nothing the game holds
// changes): 1 when the file is there and taken. Through ReadUserFile with UserFileRead::ToShow, so
// that the game remembers what it found.
using UserFileReader = std::function<int(const char* lpPath)>;

// The one way a player's file is written. The folders of a path inside the project folder are made
// first when they are missing (as the start-up makes them), so that a folder removed during the run
// fails no save. Then what is at the path is compared with what the game holds of it in this run:
// what it last wrote there, or what its last read there to write back found (ReadUserFile with
// UserFileRead::ToWriteBack; HoldUserFile; AgreeToReplaceUserFile): nothing, bytes it took, bytes it
// refused, or a file it could not read. Bytes it took are written over; anything else is read again
// with read (to tell why) and first copied beside the file under KeptUserFilePath's name, and the
// player is told, in the report log and (Box) in a box over the game window, what the file was and
// where it was kept, e.g. "<path> は使えないファイルでした（<why>）。\n上書きする前に <kept> として
// 残しました。", or for a file that appeared, changed or was put right since the game read it, one it
// could not read, or one it only showed, the same with that reason (in English with System.ini's
// "English"). A read that only showed the file (UserFileRead::ToShow) changes none of this: it
// tells only what the file was, where the game holds nothing of it. Bytes that a kept copy beside
// the file holds already (kept in this run or an earlier one) are neither kept nor told again. Then
// write runs; 1 when it wrote. A file that cannot be kept is not written over: 0 without running
// write, with what to tell in lpNotKept (the box's language; the report log has it already), which
// the caller adds to its failed save's box.
int WriteUserFile(const char* lpPath, const std::function<int()>& write, const UserFileReader& read,
                  UserFileTell tell = UserFileTell::Box, std::string* lpNotKept = nullptr);

// Writes the record to the path (aside, then in place of the old file) through WriteUserFile, read
// again with read. A failure is told in the report log and, with UserFileTell::Box, in the error box
// "<path> の保存に失敗しました！" ("<path> could not be saved!" in English) with why on a line of its
// own (UserFileNotSavedReason), shown over the game window by the window thread whichever thread
// writes (full screen included); the caller goes on.
// UserFileTell::LogOnly is for the window's place, written as the game closes: a box there would
// hold up the quit the player has just asked for, over a value that only places the next window.
// 1 when written.
int SaveUserFile(cSerialObj& record, const char* lpPath, const UserFileReader& read,
                 UserFileTell tell = UserFileTell::Box);
// The same box for a file that could not be written by its caller, with what WriteUserFile gave in
// lpNotKept on a line of its own.
void TellUserFileNotSaved(const char* lpPath, const std::string& notKept = std::string());
// Why a player's file was not saved, as the line a failed save's box ends with: what WriteUserFile
// gave in lpNotKept when it did not write, else why the file cannot be written, as the editor tells
// it (SaveFailureReason), e.g. "ファイルが読み取り専用です。" ("The file is read-only." in English).
std::string UserFileNotSavedReason(const char* lpPath, const std::string& notKept);

// The new story takes the slot whose file the game last read to show (its list, read again at the
// choice) and found empty: what that read found there (no file, or one the game refuses) counts as
// the story's own read of the file, so that a save that appears there since is kept before the
// story's first save.
void HoldUserFile(const char* lpPath);
// The player has agreed to replace the file at the path as it now is (the replay save dialog's
// "上書きしますか？" answered "はい"): the next write replaces it without keeping it, whatever the game
// knew of it.
void AgreeToReplaceUserFile(const char* lpPath);

// The name, beside the file, that a file is kept under before the game writes over it: its name
// without the extension, ".damaged-" for bytes the game refuses (".kept-" for bytes it would take,
// a file that appeared or changed since the game read it) and the time as YYYYMMDD-hhmmss (so that
// kept files sort by time), "_<nTry>" from the second try on (a name already taken is never written
// over), then the extension cut before its first '_': the data version that a replay's extension
// carries is dropped, so that no list of the game's files shows a kept file. Challenge.dat at
// 08:45:12 on 17 December 2026 gives Challenge.damaged-20261217-084512.dat.
std::string KeptUserFilePath(const std::string& path, const SYSTEMTIME& time, int nTry, bool bDamaged = true);

// The report log's lines about a player's file that was read. The game reads the same files again
// and again (the slot list, the rankings of each entrance, a replay at each restart), so each line
// is written once per report log; the file is named in its one shown spelling (ShownPath), however
// the path came.
// "<path> は使えません（<why>）": the file was refused (why: UserFileFaultText). The refusal is
// remembered (for WriteUserFile) until the file is read whole or written.
void ReportUserFileRefused(const std::string& path, UserFileFault fault, const std::string& value = std::string());
// A file that is there but was not opened: of a newer version, or damaged in its header.
void ReportUserFileNotOpened(const char* lpPath);
// Why a player's file that failed to load (ReadUserFile) cannot be used, as a line that starts with
// '\n' for a box: the value it was refused for ("\nファイルが壊れています（ゲームが書かない値 ...）。"),
// otherwise LoadFailureReason's line.
std::string UserFileFailureReason(const char* lpPath);

// Opens the file and runs read on it (which reads the whole file and writes its own refusals to the
// report log). 0 when the file is missing or cannot be used; a file that is there but cannot be
// opened (ReportUserFileNotOpened) or that read refuses is remembered as refused (as cut where read
// said nothing); a file read whole is remembered as taken, a missing one as none, one whose bytes
// could not be read as unread, each with what was there. Read to write back, that is what the next
// write may replace (WriteUserFile); read to show, it only tells what a kept file was.
int ReadUserFile(const char* lpPath, const std::function<int(cDataFile&)>& read, UserFileRead use);
// ReadUserFile with the record's own Load.
int LoadUserFile(cSerialObj& record, const char* lpPath, UserFileRead use);
// "<path> の値をいまのプロジェクトに合わせました: <what>", e.g. "m_nBgm 7 → 0".
void ReportUserFileBroughtIn(const std::string& path, const std::string& what);

// SaveUserFile for a record read with its own Load (LoadUserFile).
template <class T>
int SaveUserFile(T& record, const char* lpPath, UserFileTell tell = UserFileTell::Box)
{
    return SaveUserFile(
        record, lpPath,
        [](const char* lpRead) {
            T scratch;
            return LoadUserFile(scratch, lpRead, UserFileRead::ToShow);
        },
        tell);
}

// Checks the values of a record one by one and keeps the first that fails, as "<name> = <value>".
class cValueCheck
{
public:
    // nMin <= n <= nMax.
    bool Range(const char* lpName, std::int64_t n, std::int64_t nMin, std::int64_t nMax);
    bool Flag(const char* lpName, std::int32_t n) { return Range(lpName, n, 0, 1); }
    bool NotBelowZero(const char* lpName, std::int32_t n) { return Range(lpName, n, 0, INT32_MAX); }
    // A text that passed its own test or not; shown in quotes, control bytes as \xNN.
    bool Text(const char* lpName, bool bAllowed, const std::string& text);
    // Any other test, with the value as the caller shows it.
    bool That(const char* lpName, bool bAllowed, const std::string& shown);

    bool Passed() const { return m_Why.empty(); }
    // The first value that failed; empty when all passed.
    const std::string& Why() const { return m_Why; }

private:
    std::string m_Why;
};

// Reads a copy of a record (read(): 1 when the file read whole) and checks it by its
// ValuesAllowed(std::string* lpWhy). A file that does not read whole, or holds a value ValuesAllowed
// refuses, is marked failed and reported (ReportUserFileRefused); 0 then, else 1.
template <class T, class Read>
int ReadCheckedCopy(T& loaded, cDataFile& file, Read read)
{
    const std::uint32_t nLoose = file.LooseTexts();
    if (!read() || file.LooseTexts() != nLoose) {
        file.Fail();
        ReportUserFileRefused(file.Path(), UserFileFault::Cut);
        return 0;
    }
    std::string why;
    if (!loaded.ValuesAllowed(&why)) {
        file.Fail();
        ReportUserFileRefused(file.Path(), UserFileFault::NeverWritten, why);
        return 0;
    }
    return 1;
}

// The Load of a record whose stored members are all registered plain members and strings, checked
// by ReadCheckedCopy: all or nothing. A refused file leaves the record unchanged; 0 then, else 1.
template <class T>
int LoadCheckedRecord(T& record, cDataFile& file)
{
    T loaded(record);
    if (!ReadCheckedCopy(loaded, file, [&] { return loaded.cSerialObj::Load(file); }))
        return 0;
    record = loaded;
    return 1;
}
