#pragma once
// The built game program started as a process on a copy of the build's sample project, as the
// editor starts it, with a stand-in for the editor's frame window: a window of class "Kestrel_Editor"
// titled "ケストレル" in the test process that records the game's WM_COPYDATA notifications. While
// the test waits, it pumps its own messages (so the notifications arrive) and answers the game's
// message boxes from a list of expected ones; any other box is recorded as unexpected and closed.
// A game still running at the end is ended by its handle.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/ScreenCapture.h"
#include "tests/support/TempDir.h"

// One WM_COPYDATA as the editor's frame sees it.
struct CopyDataRecord
{
    ULONG_PTR nCode;
    DWORD nBytes;
    int nValue;
    WPARAM wParam;
};

// One box of the game: its caption and text, and the button the test pressed.
struct BoxRecord
{
    std::string caption;
    std::string text;
    int nAnswer; // 0: left open
    HWND hBox;
};

// A box the test expects: caption and the start of its text, and the button to press (0 leaves it
// open for the test to answer).
struct ExpectedBox
{
    std::string caption;
    std::string textStart;
    int nAnswer;
};

// The editor's frame window stand-in; one at a time.
class cEditorStandIn
{
public:
    cEditorStandIn();
    ~cEditorStandIn();
    cEditorStandIn(const cEditorStandIn&) = delete;
    cEditorStandIn& operator=(const cEditorStandIn&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    const std::vector<CopyDataRecord>& Received() const;

private:
    HWND m_hWnd = nullptr;
};

// A copy of <build>\sample\ in a fresh temporary folder (Path() ends in a backslash).
class cGameProject
{
public:
    cGameProject();
    bool Ready() const { return m_bReady; }
    std::string Path() const { return m_Dir.File("project\\"); }
    // Replaces System.ini by the given lines (each ended by a line feed) and "Exit".
    bool WriteSystemIni(const std::vector<std::string>& lines) const;

private:
    cTempDir m_Dir;
    bool m_bReady = false;
};

class cGameProcess
{
public:
    // Starts Kestrel_Game.exe in the folder with the show command and the argument (none when
    // empty).
    cGameProcess(const std::string& folder, int nShowCmd, const std::string& argument);
    ~cGameProcess();
    cGameProcess(const cGameProcess&) = delete;
    cGameProcess& operator=(const cGameProcess&) = delete;

    bool Started() const { return m_bStarted; }
    DWORD Id() const { return m_Info.dwProcessId; }
    bool Running() const;
    // The exit code once ended within the time (pumping meanwhile); -1 otherwise.
    long WaitExit(DWORD nMs);

    // The boxes this game may show; each is answered once when it appears.
    void Expect(const ExpectedBox& box) { m_Expected.push_back(box); }
    // Pumps messages and answers the boxes of every started game until the condition holds or the time has passed; the
    // condition's last value. The time is scaled for slow machines (tests/support/WaitScale.h).
    bool PumpUntil(const std::function<bool()>& done, DWORD nMs);
    // The same for exactly nMs, not scaled.
    bool PumpWithin(const std::function<bool()>& done, DWORD nMs);
    // As PumpUntil, with the scaled time counted from the process's start instead of from now: for
    // what ends the game's start (its title), which comes as long after the window shows as the rest
    // of the start takes. The game plays its frames only while its window is the active one: a game
    // window seen shown but not in the foreground meanwhile (a focus change of the X server that came
    // late on a crowded machine) is brought to it again, once a second.
    bool PumpUntilSinceStart(const std::function<bool()>& done, DWORD nMs);
    // The start as this test saw it, for the message of a wait that failed: the time since the start
    // at which the window was made and shown, each line of the game's report log (Report_Game.txt:
    // the system block once the window is made, the display's once it is open) appeared, the first
    // frame was drawn (the rest of the start, pictures, fonts, settings, music, sounds and the world
    // map, lies between), the window came to the foreground and left it and each box showed; then
    // the game's processor time so far (a starved start has had little of it, one that waits spends
    // none meanwhile).
    std::string StartLog() const;
    // Pumps for the time.
    void Pump(DWORD nMs) { PumpWithin([] { return false; }, nMs); }
    // Why the process could not be made (GetLastError), when it could not.
    DWORD StartError() const { return m_nStartError; }
    // Every box seen, in order, and those that were not expected.
    const std::vector<BoxRecord>& Boxes() const { return m_Boxes; }
    const std::vector<BoxRecord>& Unexpected() const { return m_Unexpected; }

    // The game window (class "Kestrel") of the process, or null.
    HWND GameWindow() const;

private:
    void AnswerBoxes();
    // Notes in the start's log what changed since the last look (at most every 100 ms).
    void Observe();
    void Note(const std::string& what);

    bool m_bStarted = false;
    DWORD m_nStartError = 0;
    DWORD m_nStartTick = 0;
    PROCESS_INFORMATION m_Info{};
    std::vector<ExpectedBox> m_Expected;
    std::vector<BoxRecord> m_Boxes;
    std::vector<BoxRecord> m_Unexpected;
    std::vector<HWND> m_Answered;
    std::string m_ReportPath;
    std::vector<std::string> m_StartLog;
    std::size_t m_nReportLines = 0;
    DWORD m_nLastLook = 0;
    DWORD m_nLastRaise = 0;
    HWND m_hSeenWindow = nullptr;
    bool m_bSeenShown = false;
    bool m_bSeenFrame = false;
    bool m_bSeenForeground = false;
    bool m_bSeenEnd = false;
};

// Brings the game's window in front and waits until the game takes keys and shows uncovered
// (tests/support/GameFront.h); true once it does within the time (scaled; counted from the
// process's start with bSinceStart, for a window that has only just shown: the game's thread takes
// the activation once its start is over).
bool BringInFront(cGameProcess& game, HWND hGame, DWORD nMs, bool bSinceStart = false);
// Holds a key down for the time (SendInput), pumping meanwhile through the process.
void HoldKey(cGameProcess& game, WORD wKey, DWORD nMs);
// Holds a key down until done() holds or nMs have passed, so that a slow frame cannot miss it;
// true when done() held.
bool HoldKeyUntil(cGameProcess& game, WORD wKey, const std::function<bool()>& done, DWORD nMs);
// Presses and releases a key again and again until done() holds or nMs have passed: a button acts on
// its press only, so a key still held when a menu opens, or a release that fell between two slow
// frames, would never reach the next menu. A button's taps grow longer as long as the game misses
// them (tests/support/KeyTaps.h): the game reads its keys once a frame, and a frame on a crowded
// machine can last longer than a short tap.
bool TapKeyUntil(cGameProcess& game, WORD wKey, const std::function<bool()>& done, DWORD nMs);
// Taps Down or Up, toward nRow, until the menu cursor that row() reads (-1 while none shows) rests on
// nRow: seen there twice, a moment apart. A release that fell between two slow frames can carry the
// cursor a row past the one it was sent to, and it is then brought back.
bool MoveCursorTo(cGameProcess& game, const std::function<int()>& row, int nRow, DWORD nMs);
