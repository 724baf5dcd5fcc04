#pragma once
// The files the game keeps for the player under user_data\: story saves, the challenge records,
// rankings, options, the key configuration and the launcher's choice (replays are written through
// their own dialog). Each record's reader refuses only values the game never writes under any
// project; a value that depends on the project (music, challenge stages, the world map) is brought
// into the project as it is now. Both are written to the report log, naming the file and the
// value. Every write goes through SaveUserFile, so that a write that fails is told and the game
// goes on.
#include <cstdint>
#include <string>

class cSerialObj;

// Writes the record to the path (aside, then in place of the old file). A failure is told in the
// error box "<path> の保存に失敗しました！", shown over the game window by the window thread whichever
// thread writes (full screen included), and the caller goes on. 1 when written.
int SaveUserFile(cSerialObj& record, const char* lpPath);
// The same box for a file that could not even be opened for writing by its caller.
void TellUserFileNotSaved(const char* lpPath);

// The report log's lines about a player's file that was read. The game reads the same files again
// and again (the slot list, the rankings of each entrance, a replay at each restart), so each line
// is written once per report log; the file is named in its one shown spelling (ShownPath), however
// the path came.
// "<path> は使えません（<why>）": the file was refused; why names the value, e.g. "m_nLives = -1".
void ReportUserFileRefused(const std::string& path, const std::string& why);
// The reason of a file that does not read whole (or holds a text without its end).
extern const char kUserFileCut[];
// The start of the reason of a file that holds a value the game never writes ("ゲームが書かない値 ").
extern const char kUserFileNeverWritten[];
// A file that is there but was not opened: of a newer version, or damaged in its header.
void ReportUserFileNotOpened(const char* lpPath);

// Reads the record from the path with its own Load (which writes its refusals to the report log).
// 0 when the file is missing or cannot be used; a file that is there but cannot be opened is
// reported (ReportUserFileNotOpened).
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
