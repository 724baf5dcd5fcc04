/*
 * Starts the game in a folder and routes the tests' waits through one loop, PumpWithin, which
 * dispatches the test thread's messages, tests a condition, then lets every started process answer
 * its boxes and log what changed. The other waits differ mainly in how they work out the time
 * limit they hand to that loop. Live processes and received notifications sit in two file-wide
 * lists without locks, so everything here belongs on one thread. A box must be announced with
 * Expect before a pump sees it, or it is closed as unexpected. The key helpers send system-wide
 * input, so the game's window must be in front first.
 */
#include "tests/game/program/GameProcess.h"

#include <algorithm>
#include <cstdio>

#include "tests/support/BoxText.h"
#include "tests/support/BuildTree.h"
#include "tests/support/GameFront.h"
#include "tests/support/KeyTaps.h"
#include "tests/support/ProcessWindows.h"
#include "tests/support/WaitScale.h"

namespace {

std::vector<CopyDataRecord> s_Received;
// Every started process: a wait for one answers the boxes of all.
std::vector<cGameProcess*> s_Live;

// Runs only while the test thread retrieves messages, so a test that does not pump keeps the
// sender waiting. The data pointer is valid only during the call, hence the value is copied out.
LRESULT CALLBACK StandInProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_COPYDATA) {
        const COPYDATASTRUCT* lpData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // nValue stays -1 unless the data is exactly 4 bytes long.
        CopyDataRecord record{lpData->dwData, lpData->cbData, -1, wParam};
        if (lpData->cbData == 4 && lpData->lpData)
            record.nValue = *static_cast<const int*>(lpData->lpData);
        s_Received.push_back(record);
        return TRUE;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

const char kStandInClass[] = "Kestrel_Editor";

} // namespace

cEditorStandIn::cEditorStandIn()
{
    s_Received.clear();
    WNDCLASSA wc{};
    wc.lpfnWndProc = &StandInProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kStandInClass;
    RegisterClassA(&wc);
    // Made without WS_VISIBLE, so it never shows; it only has to exist to receive messages.
    m_hWnd = CreateWindowExA(0, kStandInClass, "ケストレル", WS_POPUP, 9999, 9999, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
}

cEditorStandIn::~cEditorStandIn()
{
    if (m_hWnd)
        DestroyWindow(m_hWnd);
    // A class can be unregistered only once its windows are gone, so this follows DestroyWindow.
    UnregisterClassA(kStandInClass, GetModuleHandleA(nullptr));
}

const std::vector<CopyDataRecord>& cEditorStandIn::Received() const
{
    return s_Received;
}

cGameProject::cGameProject()
{
    m_bReady = CopyTree(BuildFolder("sample"), m_Dir.File("project"));
}

bool cGameProject::WriteSystemIni(const std::vector<std::string>& lines) const
{
    // For example, "Direct3D=1" and "WindowMode=1" become "Direct3D=1\nWindowMode=1\nExit\n"; an
    // empty list leaves just "Exit\n".
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    text += "Exit\n";
    return WriteFileBytes(Path() + "System.ini", text);
}

cGameProcess::cGameProcess(const std::string& folder, int nShowCmd, const std::string& argument)
{
    const std::string program = BuildFolder("game\\program\\Kestrel_Game.exe");
    // The quotes keep a program path with spaces in one piece.
    std::string command = "\"" + program + "\"";
    if (!argument.empty())
        command += " " + argument;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(nShowCmd);
    // Under Wine on a crowded machine a process start has failed once in a while: one more try.
    m_ReportPath = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + "Report_Game.txt";
    for (int nTry = 0; nTry < 2 && !m_bStarted; ++nTry) {
        if (nTry)
            Sleep(1000);
        // Taken again for each try, so the log's times and PumpUntilSinceStart count from the try
        // that succeeded.
        m_nStartTick = GetTickCount();
        m_bStarted = CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                                    folder.c_str(), &si, &m_Info) != 0;
        // A first failure stays stored even when the second try succeeds, so the error means
        // something only while Started() is false.
        if (!m_bStarted)
            m_nStartError = GetLastError();
    }
    // Registered even when the start failed: the destructor relies on finding the entry, and the
    // pump skips processes that did not start.
    s_Live.push_back(this);
}

cGameProcess::~cGameProcess()
{
    s_Live.erase(std::find(s_Live.begin(), s_Live.end(), this));
    if (!m_bStarted)
        return;
    if (WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_Info.hProcess, 99);
        // TerminateProcess can return before the process has gone; the wait gives it time to let
        // go of its files.
        WaitForSingleObject(m_Info.hProcess, 10000);
    }
    CloseHandle(m_Info.hThread);
    CloseHandle(m_Info.hProcess);
}

bool cGameProcess::Running() const
{
    return m_bStarted && WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT;
}

long cGameProcess::WaitExit(DWORD nMs)
{
    if (!PumpUntil([this] { return !Running(); }, nMs))
        return -1;
    DWORD code = 0;
    GetExitCodeProcess(m_Info.hProcess, &code);
    return static_cast<long>(code);
}

// Works through the process's visible dialogs and gives each window handle one record. File
// dialogs share the class "#32770" with message boxes, so they are recorded here too.
void cGameProcess::AnswerBoxes()
{
    for (HWND hBox : TopWindowsOf(Id())) {
        char cls[64] = "";
        GetClassNameA(hBox, cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(hBox))
            continue;
        // The posted answer takes effect later, so a box can still be there on the next look and
        // must not be answered twice.
        if (std::find(m_Answered.begin(), m_Answered.end(), hBox) != m_Answered.end())
            continue;
        char caption[256] = "";
        GetWindowTextA(hBox, caption, sizeof caption);
        const std::string text = BoxText(hBox);
        // Not marked as answered, so a box whose text cannot be read yet is looked at again in the
        // next pass.
        if (text.empty())
            continue;
        BoxRecord record{caption, text, 0, hBox};
        // The caption must be equal and the text must begin with textStart; an empty textStart
        // matches any text. The first match is used up, so two identical boxes need two Expect
        // calls.
        auto match = std::find_if(m_Expected.begin(), m_Expected.end(), [&](const ExpectedBox& e) {
            return e.caption == record.caption && text.compare(0, e.textStart.size(), e.textStart) == 0;
        });
        if (match != m_Expected.end()) {
            record.nAnswer = match->nAnswer;
            m_Expected.erase(match);
        } else {
            // An unexpected box is closed with its cancelling button.
            record.nAnswer = GetDlgItem(hBox, IDNO) ? IDNO : (GetDlgItem(hBox, IDCANCEL) ? IDCANCEL : IDOK);
            m_Unexpected.push_back(record);
        }
        Note("a box \"" + record.caption + "\": " + record.text.substr(0, 60));
        m_Boxes.push_back(record);
        m_Answered.push_back(hBox);
        // Posted, not sent, so the test never blocks on the game's thread.
        if (record.nAnswer)
            PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(record.nAnswer, BN_CLICKED), 0);
    }
}

bool cGameProcess::PumpUntil(const std::function<bool()>& done, DWORD nMs)
{
    return PumpWithin(done, ScaledWait(nMs));
}

bool cGameProcess::PumpUntilSinceStart(const std::function<bool()>& done, DWORD nMs)
{
    const DWORD nLimit = ScaledWait(nMs);
    // With a scaled limit of 60000 ms and 20000 ms already spent, 40000 ms remain. Past the limit
    // the wait is 0, which still tests the condition.
    const DWORD nSpent = GetTickCount() - m_nStartTick;
    return PumpWithin(
        [&] {
            if (done())
                return true;
            const HWND hGame = GameWindow();
            if (hGame && IsWindowVisible(hGame) && !IsIconic(hGame) && GetForegroundWindow() != hGame &&
                GetTickCount() - m_nLastRaise >= 1000) {
                m_nLastRaise = GetTickCount();
                Note("the window brought to the foreground again");
                SetForegroundWindow(hGame);
            }
            return false;
        },
        nSpent < nLimit ? nLimit - nSpent : 0);
}

void cGameProcess::Note(const std::string& what)
{
    char szTime[32];
    std::snprintf(szTime, sizeof szTime, "%.1f s: ", (GetTickCount() - m_nStartTick) / 1000.0);
    m_StartLog.push_back(szTime + what);
}

// Compares the present state with the m_bSeen fields and notes only the changes, so each event
// gets one line however often the pump comes by.
void cGameProcess::Observe()
{
    if (!m_bStarted || GetTickCount() - m_nLastLook < 100)
        return;
    m_nLastLook = GetTickCount();
    const HWND hGame = GameWindow();
    if (hGame && hGame != m_hSeenWindow) {
        m_hSeenWindow = hGame;
        Note("the window made");
    }
    const bool bShown = hGame && IsWindowVisible(hGame);
    if (bShown != m_bSeenShown) {
        m_bSeenShown = bShown;
        Note(bShown ? "the window shown" : "the window hidden or gone");
    }
    // The client area is captured only until the first frame has been seen, which spares later
    // looks that cost.
    if (bShown && !m_bSeenFrame) {
        // The game's first frame: the client area no longer one colour.
        int w = 0, h = 0;
        const std::vector<unsigned> shot = CaptureClient(hGame, &w, &h);
        if (std::any_of(shot.begin(), shot.end(), [&](unsigned p) { return p != shot.front(); })) {
            m_bSeenFrame = true;
            Note("the first frame drawn");
        }
    }
    const bool bForeground = hGame && GetForegroundWindow() == hGame;
    if (bForeground != m_bSeenForeground) {
        m_bSeenForeground = bForeground;
        Note(bForeground ? "the window in the foreground" : "the window out of the foreground");
    }
    // Whole lines only: the game appends a line and its end at once, but a read may fall between.
    const std::string report = ReadFileBytes(m_ReportPath);
    // The whole report is read again each time and lines already noted are skipped: with 3 noted
    // and 5 present, those with index 3 and 4 are added.
    std::size_t nLine = 0;
    for (std::size_t nStart = 0, nEnd; (nEnd = report.find("\r\n", nStart)) != std::string::npos;
         nStart = nEnd + 2, ++nLine) {
        if (nLine >= m_nReportLines)
            Note("the report: " + report.substr(nStart, nEnd - nStart));
    }
    // The count never falls, so a read that returns less than before does not make old lines
    // appear twice.
    m_nReportLines = std::max(m_nReportLines, nLine);
    if (!m_bSeenEnd && !Running()) {
        m_bSeenEnd = true;
        DWORD nCode = 0;
        GetExitCodeProcess(m_Info.hProcess, &nCode);
        Note("the process ended with " + std::to_string(nCode));
    }
}

std::string cGameProcess::StartLog() const
{
    std::string log = "\nthe start, in seconds since the process began:";
    for (const std::string& line : m_StartLog)
        log += "\n  " + line;
    char szNow[160] = "";
    FILETIME created, exited, kernel, user;
    if (m_bStarted && GetProcessTimes(m_Info.hProcess, &created, &exited, &kernel, &user)) {
        // FILETIME counts units of 100 ns, so 25000000 gives 2.5 s.
        const auto seconds = [](const FILETIME& t) {
            return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
        };
        std::snprintf(szNow, sizeof szNow, "\n  %.1f s: now; the game has had %.1f s of processor time (%.1f s in the system)",
                      (GetTickCount() - m_nStartTick) / 1000.0, seconds(user) + seconds(kernel), seconds(kernel));
    }
    return log + szNow + "\n";
}

// Messages are dispatched before done() so that it sees the notifications just received. It is
// called many times, and must allow for that. At the time limit it is asked once more, because
// answering the boxes may have changed the outcome; even nMs 0 makes one full pass.
bool cGameProcess::PumpWithin(const std::function<bool()>& done, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        for (cGameProcess* lpGame : s_Live) {
            if (lpGame->m_bStarted) {
                lpGame->AnswerBoxes();
                lpGame->Observe();
            }
        }
        if (GetTickCount() - nStart >= nMs)
            return done();
        // Sleeps for at most 20 ms, and less when a message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

HWND cGameProcess::GameWindow() const
{
    struct Search
    {
        DWORD pid;
        HWND found;
    } search{Id(), nullptr};
    // The callback captures nothing, so the search travels through the LPARAM; returning FALSE
    // stops at the first match.
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            Search* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(h, &pid);
            char cls[64] = "";
            GetClassNameA(h, cls, sizeof cls);
            if (pid == s->pid && lstrcmpA(cls, "Kestrel") == 0) {
                s->found = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace {
// The key held for at most nMs as it stands (a tap's length is not scaled).
bool HoldKeyWithin(cGameProcess& game, WORD wKey, const std::function<bool()>& done, DWORD nMs)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = wKey;
    SendInput(1, &in, sizeof(in));
    const bool bDone = game.PumpWithin(done, nMs);
    // The release is sent whether or not done() held; otherwise the key would stay down for
    // whatever comes next.
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof(in));
    return bDone;
}
} // namespace

bool HoldKeyUntil(cGameProcess& game, WORD wKey, const std::function<bool()>& done, DWORD nMs)
{
    return HoldKeyWithin(game, wKey, done, ScaledWait(nMs));
}

bool TapKeyUntil(cGameProcess& game, WORD wKey, const std::function<bool()>& done, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    const DWORD nLimit = ScaledWait(nMs);
    DWORD nTap = kFirstTapMs;
    while (GetTickCount() - nStart < nLimit) {
        // Each round holds the key for nTap and then leaves it up for as long, and done() may hold
        // in either half. The limit is checked only between rounds, so the last one can run past
        // it.
        if (HoldKeyWithin(game, wKey, done, nTap) || game.PumpWithin(done, nTap))
            return true;
        nTap = NextTapMs(wKey, nTap);
    }
    return done();
}

bool MoveCursorTo(cGameProcess& game, const std::function<int()>& row, int nRow, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    const DWORD nLimit = ScaledWait(nMs);
    while (GetTickCount() - nStart < nLimit) {
        const int nNow = row();
        // The row is read again after 300 ms, since a late release may still move the cursor.
        if (nNow == nRow) {
            game.Pump(300);
            if (row() == nRow)
                return true;
        } else if (nNow < 0) {
            game.Pump(100);
        } else {
            // One tap sequence ends at the first change of row, and the direction is then chosen
            // anew: from row 1 to 4 it taps Down, and an overshoot to 5 is answered with Up. A
            // reading of -1 does not count as a move.
            TapKeyUntil(game, nNow < nRow ? VK_DOWN : VK_UP,
                        [&] {
                            const int nMoved = row();
                            return nMoved >= 0 && nMoved != nNow;
                        },
                        5000);
        }
    }
    return row() == nRow;
}

bool BringInFront(cGameProcess& game, HWND hGame, DWORD nMs, bool bSinceStart)
{
    // One object serves the whole wait, so its Check() is repeated on the same state until it
    // holds.
    cGameFront front(hGame);
    const auto inFront = [&] { return front.Check(); };
    return bSinceStart ? game.PumpUntilSinceStart(inFront, nMs) : game.PumpUntil(inFront, nMs);
}

void HoldKey(cGameProcess& game, WORD wKey, DWORD nMs)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = wKey;
    SendInput(1, &in, sizeof(in));
    // Pump does not scale its time, so the key is held for about nMs on slow machines too.
    game.Pump(nMs);
    in.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof(in));
}
