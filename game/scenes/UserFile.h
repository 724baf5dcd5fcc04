#pragma once
// The files the game keeps for the player under user_data\: story saves, the challenge records,
// rankings, options, the key configuration, the launcher's choice, the window's place and replays.
// Each record's reader refuses only values the game never writes under any project; a value that
// depends on the project (music, challenge stages, the world map) is brought into the project as
// it is now. Both are written to the report log, naming the file and the value.
//
// Every read goes through ReadUserFile (LoadUserFile for one record), and every refusal through
// ReportUserFileRefused, which remembers the file for the run (as long as its report log). Every
// write goes through WriteUserFile (SaveUserFile for one record): a file the game refused is kept
// beside it before the game first writes over it, and the player is told once; a write that fails
// is told and the game goes on.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/DataFile.h"
#include "common/SerialObj.h"

// How a refused file kept before a write, and a failed write, are told: in a box over the game
// window besides the report log, or in the report log alone (the window's place, written as the
// game ends).
enum class UserFileTell
{
    Box,
    LogOnly,
};

// Writes the record to the path (aside, then in place of the old file) through WriteUserFile. A
// failure is told in the error box "<path> の保存に失敗しました！", shown over the game window by
// the window thread whichever thread writes (full screen included), and in the report log; the
// caller goes on. 1 when written.
int SaveUserFile(cSerialObj& record, const char* lpPath, UserFileTell tell = UserFileTell::Box);
// The same box for a file that could not even be opened for writing by its caller.
void TellUserFileNotSaved(const char* lpPath);

// The one way a player's file is written. When the game refused the file at the path in this run
// (ReportUserFileRefused) and it is still there, its bytes are first copied beside it under
// KeptUserFilePath's name (never over a file already there), and the player is told once, in the
// report log and (UserFileTell::Box) in an error box over the game window, with the file, why it
// was refused and where it was kept: "<path> は使えないファイルでした（<why>）。\n上書きする前に
// <kept> として残しました。" (English with System.ini's "English"). The same bytes refused again
// in the run (a write over them failed and a later read met them again) are neither kept nor told
// again while their kept copy still holds them. Then write runs, and its result is returned. A
// refused file that cannot be kept is not written over: 0 without running write (the report log
// says why; the caller tells the failed save as its own). A missing file needs nothing kept.
int WriteUserFile(const char* lpPath, const std::function<int()>& write, UserFileTell tell = UserFileTell::Box);
// The name, beside the file, that a refused file is kept under: its name without the extension,
// ".damaged-" and the time as YYYYMMDD-hhmmss (so that kept files sort by time), "_<nTry>" from
// the second try on (a name already taken is never written over), then the extension cut before
// its first '_': the data version that a replay's extension carries is dropped, so that no list of
// the game's files ("*.rplk_*") shows a kept file. Challenge.dat at 08:45:12 on 17 December 2026
// gives Challenge.damaged-20261217-084512.dat.
std::string KeptUserFilePath(const std::string& path, const SYSTEMTIME& time, int nTry);

// The report log's lines about a player's file that was read. The game reads the same files again
// and again (the slot list, the rankings of each entrance, a replay at each restart), so each line
// is written once per report log; the file is named in its one shown spelling (ShownPath), however
// the path came.
// "<path> は使えません（<why>）": the file was refused; why names the value, e.g. "m_nLives = -1".
// The refusal is remembered (for WriteUserFile) until the file is read whole or written.
void ReportUserFileRefused(const std::string& path, const std::string& why);
// The reason of a file that does not read whole (or holds a text without its end).
extern const char kUserFileCut[];
// The start of the reason of a file that holds a value the game never writes ("ゲームが書かない値 ").
extern const char kUserFileNeverWritten[];
// A file that is there but was not opened: of a newer version, or damaged in its header.
void ReportUserFileNotOpened(const char* lpPath);

// Opens the file and runs read on it (which reads the whole file and writes its own refusals to the
// report log). 0 when the file is missing or cannot be used; a file that is there but cannot be
// opened (ReportUserFileNotOpened) or that read refuses is remembered as refused (with kUserFileCut
// where read said nothing); a file read whole is no longer refused.
int ReadUserFile(const char* lpPath, const std::function<int(cDataFile&)>& read);
// ReadUserFile with the record's own Load.
int LoadUserFile(cSerialObj& record, const char* lpPath);
// "<path> の値をいまのプロジェクトに合わせました: <what>", e.g. "m_nBgm 7 → 0".
void ReportUserFileBroughtIn(const std::string& path, const std::string& what);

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
        ReportUserFileRefused(file.Path(), kUserFileCut);
        return 0;
    }
    std::string why;
    if (!loaded.ValuesAllowed(&why)) {
        file.Fail();
        ReportUserFileRefused(file.Path(), kUserFileNeverWritten + why);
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
