#include "game/app/GameProgram.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/DataFile.h"
#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameInit.h"
#include "game/display/Present.h"
#include "game/scenes/SceneManager.h"
#include "game/scenes/StageScene.h"
#include "project/LoadFailure.h"
#include "project/StageLoad.h"
#include "resources/GameResource.h"

const char kGameClassName[] = "Kestrel";
const char kEditorClassName[] = "Kestrel_Editor";
const char kEditorTitle[] = "ケストレル";
const char kGameMutexName[] = "ゲーム";
const char kRestartText[] =
    "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nWould you like to restart the game?";
const char kRestartCaption[] = "二重起動";
const char kRestartFailedText[] = "プログラムの終了に失敗しました。";
// Always on top (MB_SYSTEMMODAL: the topmost style, also where MB_TOPMOST alone is not honoured).
const UINT kRestartBoxStyle = MB_SETFOREGROUND | MB_SYSTEMMODAL;

unsigned char g_GameRunning = 0;
volatile int g_GameActive = 0;
int g_Windowed = 0;
volatile int g_NameEntryDone = 0;
volatile int g_DialogDone = 0;
volatile int g_DialogResult = 0;

BgmEntry g_GameBgmOgg[5] = {{"bgm\\Title.ogg", 100},
                            {"bgm\\WorldMap.ogg", 100},
                            {"bgm\\Challenge.ogg", 100},
                            {"bgm\\Option.ogg", 100},
                            {"bgm\\Stage.ogg", 100}};
BgmEntry g_GameBgmMidi[5] = {{"bgm\\Title.mid", 100},
                             {"bgm\\WorldMap.mid", 100},
                             {"bgm\\Challenge.mid", 100},
                             {"bgm\\Option.mid", 100},
                             {"bgm\\Stage.mid", 100}};

namespace {

// Pause requests of the window thread, and the thread that holds the turn to draw (0: none).
std::atomic<int> s_nPauseDepth{0};
std::atomic<DWORD> s_nDrawer{0};
// Signalled by the game thread once its message queue exists.
HANDLE s_hQueueReady = nullptr;

// The window thread, which shows every box of the program.
std::atomic<DWORD> s_nWindowThread{0};
// The box another thread waits for: the window thread takes it when no box of its own is open.
// Requests are numbered; the answer belongs to the request of its number. The lock is one that a
// forced end of an asking thread cannot leave held: the window thread takes it at every turn.
cExitSafeLock s_BoxLock;
HANDLE s_hBoxAnswered = nullptr;
struct BoxRequest
{
    std::string text;
    std::string caption;
    UINT uType = 0;
    bool bWaiting = false;
    unsigned nNumber = 0;
    unsigned nAnswered = 0;
    int nAnswer = 0;
} s_Box;
std::atomic<int> s_nWindowBoxes{0};
std::atomic<int> s_nWindowRequests{0};
std::atomic<bool> s_bCloseAfterBox{false};

// The longest wait for the game thread to finish its frame before a dialog opens, in ms.
constexpr DWORD kPauseWaitMs = 2000;
// The longest wait for the game thread's queue at its start, in ms.
constexpr DWORD kQueueWaitMs = 5000;
// The exit code of a start that stopped on a failure (a folder the game cannot use among them); a
// start the player declined (いいえ to the second start or to making data\, the launcher closed)
// ends with 0, as a played game does.
constexpr int kStartFailedCode = 1;

void SendCopyData(WPARAM wParam, ULONG_PTR nCode, int nValue)
{
    HWND hEditor = FindWindowA(kEditorClassName, kEditorTitle);
    if (!hEditor)
        return;
    std::int32_t value = nValue;
    COPYDATASTRUCT cds;
    cds.dwData = nCode;
    cds.cbData = sizeof(value);
    cds.lpData = &value;
    SendMessageA(hEditor, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&cds));
}

// Runs the messages other threads send to this one for at most nMs, until bDone gives true.
template <class Done>
void TakeSentMessagesUntil(Done bDone, DWORD nMs)
{
    const DWORD nStart = GetTickCount();
    while (!bDone() && GetTickCount() - nStart < nMs) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// String 1 of a module's string table in one language; false when the table has none.
bool ReadString1(HMODULE hModule, WORD wLanguage, std::string& text)
{
    HRSRC hRes = FindResourceExA(hModule, RT_STRING, MAKEINTRESOURCEA(1), wLanguage);
    if (!hRes)
        return false;
    HGLOBAL hData = LoadResource(hModule, hRes);
    const DWORD nSize = SizeofResource(hModule, hRes);
    const WCHAR* lpWords = hData ? static_cast<const WCHAR*>(LockResource(hData)) : nullptr;
    if (!lpWords || nSize < 4)
        return false;
    // Block 1 holds strings 0 to 15: each a length word and that many UTF-16 units.
    const DWORD nWords = nSize / 2;
    DWORD i = 0;
    for (int n = 0; n < 1 && i < nWords; ++n)
        i += 1 + lpWords[i];
    if (i >= nWords || i + 1 + lpWords[i] > nWords)
        return false;
    char buf[64] = "";
    const int nLength = WideCharToMultiByte(CP_ACP, 0, lpWords + i + 1, lpWords[i], buf, sizeof(buf) - 1, nullptr,
                                            nullptr);
    text.assign(buf, nLength > 0 ? static_cast<std::size_t>(nLength) : 0);
    return true;
}

void ReleaseMutexHandle(HANDLE hMutex)
{
    if (!hMutex)
        return;
    ReleaseMutex(hMutex);
    CloseHandle(hMutex);
}

ATOM RegisterGameClass(HINSTANCE hInstance)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &MainWndProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_GAME));
    wc.hIconSm = wc.hIcon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kGameClassName;
    return RegisterClassExA(&wc);
}

// The hidden 640 x 480 game window, centred on the primary monitor's work area (kept inside it on
// a screen too small for it); null when it cannot be made.
HWND CreateGameWindow(HINSTANCE hInstance)
{
    const LONG_PTR style = kGameWindowStyle;
    g_GameWindow.SetLayout(640, 480, 100, 100, 640, 480, style, 0, 0, 0, 0, 0);
    HWND hWnd = CreateWindowExA(0, kGameClassName, "", static_cast<DWORD>(style), 100, 100,
                                g_GameWindow.GetFrame().nWindowW, g_GameWindow.GetFrame().nWindowH, nullptr, nullptr,
                                hInstance, nullptr);
    if (!hWnd)
        return nullptr;
    RECT win;
    if (GetWindowRect(hWnd, &win)) {
        const POINT pt = CentreInWorkArea(win.right - win.left, win.bottom - win.top, PrimaryWorkArea());
        SetWindowPos(hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return hWnd;
}

} // namespace

void NotifyEditorStart()
{
    SendCopyData(reinterpret_cast<WPARAM>(g_GameWindow.GetHwnd()), 1, 1);
}

void NotifyEditorEnd(int nValue)
{
    SendCopyData(reinterpret_cast<WPARAM>(g_GameWindow.GetHwnd()), 0, nValue);
}

// How long the window thread waits, answering sent messages, for the game thread to end on its own.
constexpr DWORD kGameThreadEndMs = 10000;

void StopGameThread()
{
    if (thGame.IsRunning()) {
        PostThreadMessageA(thGame.Id(), WM_QUIT, 0, 0);
        // The game thread sends its sound and music requests to this thread: keep answering
        // them until it ends. A slow last frame (a loaded machine) must not leave it blocked in
        // a send when the forced end below comes, which could stop it inside the display
        // driver with the driver's lock held and hang the shutdown that follows.
        TakeSentMessagesUntil([] { return !thGame.IsRunning(); }, kGameThreadEndMs);
    }
    thGame.Exit();
}

namespace {
// Whether the calling thread owns the game window (only its owner sets the window's timers).
bool OnWindowThread()
{
    return g_hMainWnd && GetWindowThreadProcessId(g_hMainWnd, nullptr) == GetCurrentThreadId();
}

void RaisePause()
{
    ++s_nPauseDepth;
    if (OnWindowThread())
        SetTimer(g_hMainWnd, kPauseRepaintTimer, kPauseRepaintMs, nullptr);
}

// Whether a thread other than the calling one holds the turn. A thread ended by force gave its
// turn back as it ended (ReleaseTurnOf): the holder's id is always that of a live thread.
bool OtherThreadDraws()
{
    const DWORD nDrawer = s_nDrawer.load();
    return nDrawer != 0 && nDrawer != GetCurrentThreadId();
}

// The window thread may draw whenever the turn is free; the other threads only while the workers
// are not paused.
bool MayTakeTurn()
{
    return OnWindowThread() || !WorkersPaused();
}

enum class TurnTaken
{
    Refused,
    Taken,
    HeldAlready,
};

TurnTaken TryTakeTurn()
{
    const DWORD nSelf = GetCurrentThreadId();
    DWORD nDrawer = s_nDrawer.load();
    if (nDrawer == nSelf)
        return TurnTaken::HeldAlready;
    if (!MayTakeTurn() || nDrawer != 0)
        return TurnTaken::Refused;
    if (!s_nDrawer.compare_exchange_strong(nDrawer, nSelf))
        return TurnTaken::Refused;
    // A pause raised between the test and the take: its Suspend may have found the turn free.
    if (!MayTakeTurn()) {
        s_nDrawer = 0;
        return TurnTaken::Refused;
    }
    return TurnTaken::Taken;
}

// A reset of the device put off until the thread that held the turn gives it back
// (RestoreDeviceInTurn); one pause of the workers is held for it meanwhile.
std::atomic<bool> s_bResetDue{false};
// The wParam of the WM_GAME_RESETDEVICE that asks again for a reset put off.
constexpr WPARAM kResetPutOff = 1;

// Gives back the turn that the thread of this id holds; false when it held none. A reset put off
// for it is asked for again.
bool GiveTurnBackOf(DWORD nId)
{
    if (!s_nDrawer.compare_exchange_strong(nId, 0))
        return false;
    if (s_bResetDue.load() && g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_GAME_RESETDEVICE, kResetPutOff, 0);
    return true;
}

// Gives the calling thread's turn back; false when it held none.
bool GiveTurnBack()
{
    return GiveTurnBackOf(GetCurrentThreadId());
}

// The forced end of a thread (cThread::Exit) gives back the turn it held, before its id can be
// another thread's: a part of the turn's own rules, in force wherever the turn is.
void ReleaseTurnOf(DWORD nThreadId)
{
    GiveTurnBackOf(nThreadId);
}
const ForcedEndHook s_PreviousForcedEndHook = SetForcedEndHook(&ReleaseTurnOf);
} // namespace

void SuspendWorkerThreads()
{
    RaisePause();
    TakeSentMessagesUntil([] { return !OtherThreadDraws(); }, kPauseWaitMs);
}

void ResumeWorkerThreads()
{
    if (s_nPauseDepth.load() > 0)
        --s_nPauseDepth;
    if (s_nPauseDepth.load() == 0 && OnWindowThread())
        KillTimer(g_hMainWnd, kPauseRepaintTimer);
}

bool WorkersPaused()
{
    return s_nPauseDepth.load() > 0;
}

void RestoreDeviceInTurn(WPARAM wParam)
{
    // A reset put off holds its pause already; one asked for again after it was done asks nothing.
    const bool bPaused = s_bResetDue.exchange(false);
    if (wParam == kResetPutOff && !bPaused)
        return;
    if (!bPaused)
        RaisePause();
    // Due before the holder is looked at: a holder that gives the turn back after the look finds it
    // due and asks again.
    s_bResetDue = true;
    if (OtherThreadDraws())
        return;
    s_bResetDue = false;
    DDRestoreSurface();
    ResumeWorkerThreads();
}

cDrawTurn::cDrawTurn()
{
    const TurnTaken taken = TryTakeTurn();
    m_bTaken = taken != TurnTaken::Refused;
    m_bOwned = taken == TurnTaken::Taken;
}

cDrawTurn::cDrawTurn(cDrawTurn&& other) noexcept : m_bTaken(other.m_bTaken), m_bOwned(other.m_bOwned)
{
    other.m_bTaken = false;
    other.m_bOwned = false;
}

cDrawTurn::~cDrawTurn()
{
    GiveBack();
}

void cDrawTurn::GiveBack()
{
    if (m_bOwned)
        GiveTurnBack();
    m_bTaken = false;
    m_bOwned = false;
}

cDrawTurnLent::cDrawTurnLent() : m_bLent(GiveTurnBack()) {}

cDrawTurnLent::~cDrawTurnLent()
{
    if (!m_bLent)
        return;
    while (TryTakeTurn() == TurnTaken::Refused)
        Sleep(1);
}

LRESULT SendToWindowThread(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    const cDrawTurnLent lent;
    return SendMessageA(hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return g_GameWindow.WndProc(hWnd, uMsg, wParam, lParam);
}

unsigned __stdcall GameLoop(void*)
{
    MSG msg;
    PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    if (s_hQueueReady)
        SetEvent(s_hQueueReady);
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                WriteErrorLog("GameLoop WM_QUIT!");
                return 1;
            }
            continue;
        }
        if (!g_GameActive) {
            Sleep(1);
            continue;
        }
        const cDrawTurn turn;
        if (!turn.Taken()) {
            Sleep(1);
            continue;
        }
        if (!g_SceneManager.Frame()) {
            PostCloseMainWindow();
            return 1;
        }
    }
}

bool RelayBoxToWindowThread(const char* lpText, const char* lpCaption, UINT uType, int* lpResult)
{
    const DWORD nWindowThread = s_nWindowThread.load();
    if (!nWindowThread || GetCurrentThreadId() == nWindowThread || !g_hMainWnd || !s_hBoxAnswered)
        return false;
    s_BoxLock.lock();
    // One request at a time: a second asker waits for the first to be answered.
    while (s_Box.bWaiting) {
        s_BoxLock.unlock();
        Sleep(10);
        s_BoxLock.lock();
    }
    const unsigned nNumber = ++s_Box.nNumber;
    s_Box.text = lpText ? lpText : "";
    s_Box.caption = lpCaption ? lpCaption : "";
    s_Box.uType = uType;
    s_Box.bWaiting = true;
    ResetEvent(s_hBoxAnswered);
    s_BoxLock.unlock();
    // Wakes the window thread's loop (it may wait for messages while the game is inactive).
    PostMessageA(g_hMainWnd, WM_NULL, 0, 0);

    *lpResult = 0;
    const cDrawTurnLent lent;
    for (;;) {
        MsgWaitForMultipleObjects(1, &s_hBoxAnswered, FALSE, 50, QS_POSTMESSAGE);
        s_BoxLock.lock();
        if (s_Box.nAnswered == nNumber) {
            *lpResult = s_Box.nAnswer;
            s_BoxLock.unlock();
            return true;
        }
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
            // The game is closing: a box not yet shown is withdrawn; one on the screen ends with it.
            if (s_Box.bWaiting && s_Box.nNumber == nNumber)
                s_Box.bWaiting = false;
            s_BoxLock.unlock();
            return true;
        }
        s_BoxLock.unlock();
    }
}

bool WindowBoxOpen()
{
    return s_nWindowBoxes.load() > 0;
}

void EnterWindowBox()
{
    ++s_nWindowBoxes;
}

void LeaveWindowBox()
{
    --s_nWindowBoxes;
}

bool WindowRequestUnderWay()
{
    return s_nWindowRequests.load() > 0;
}

void EnterWindowRequest()
{
    ++s_nWindowRequests;
}

void LeaveWindowRequest()
{
    --s_nWindowRequests;
}

bool WindowThreadBusy()
{
    return WindowBoxOpen() || WindowRequestUnderWay();
}

void CloseAfterWindowBox()
{
    s_bCloseAfterBox = true;
}

void ServeWindowThreadBoxes()
{
    if (WindowBoxOpen())
        return;
    s_BoxLock.lock();
    BoxRequest request;
    if (s_Box.bWaiting) {
        request = s_Box;
        s_Box.bWaiting = false;
    }
    s_BoxLock.unlock();
    if (request.bWaiting) {
        EnterWindowBox();
        // The asker waits, its turn to draw lent; the other threads stop their frames for the box's
        // time.
        SuspendWorkerThreads();
        const int nAnswer = MsgBox(g_hMainWnd, request.text.c_str(), request.caption.c_str(), request.uType);
        ResumeWorkerThreads();
        LeaveWindowBox();
        s_BoxLock.lock();
        s_Box.nAnswer = nAnswer;
        s_Box.nAnswered = request.nNumber;
        s_BoxLock.unlock();
        SetEvent(s_hBoxAnswered);
    }
    if (!WindowThreadBusy() && s_bCloseAfterBox.exchange(false) && g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}

namespace {
// The game window another start asked to end (AskEnd), the one the window thread's loop has sent
// its close (CloseWhenDue), and the one whose accepted close waits for the pause thread.
std::atomic<HWND> s_hEndAsked{nullptr};
HWND s_hEndClosed = nullptr;
HWND s_hCloseForPause = nullptr;

// The button of a box or dialog that declines: Cancel, else No, else OK (a box with no other); 0
// when it shows none of them. A system box may hold the buttons of its other kinds hidden.
int DecliningButton(HWND hDlg)
{
    for (const int nId : {IDCANCEL, IDNO, IDOK}) {
        HWND hButton = GetDlgItem(hDlg, nId);
        if (hButton && IsWindowVisible(hButton) && IsWindowEnabled(hButton))
            return nId;
    }
    return 0;
}

// A dialog that is disabled is the owner of one open over it, which goes first.
BOOL CALLBACK DeclineDialog(HWND hWnd, LPARAM)
{
    char szClass[16] = "";
    if (!GetClassNameA(hWnd, szClass, sizeof(szClass)) || std::strcmp(szClass, "#32770") != 0 ||
        !IsWindowEnabled(hWnd))
        return TRUE;
    if (const int nId = DecliningButton(hWnd))
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hWnd, nId)));
    else
        EndDialog(hWnd, 0);
    return TRUE;
}
} // namespace

LRESULT AskEnd(HWND hWnd)
{
    if (s_hEndAsked.exchange(hWnd) != hWnd)
        SetTimer(hWnd, kDeclineTimer, kDeclineMs, nullptr);
    DeclineOpenDialogs();
    // Wakes the window thread's loop, which may wait for messages while the game is inactive.
    PostMessageA(hWnd, WM_NULL, 0, 0);
    return kEndAnswer;
}

bool EndAsked()
{
    const HWND hAsked = s_hEndAsked.load();
    return hAsked && hAsked == g_hMainWnd;
}

void DeclineOpenDialogs()
{
    EnumThreadWindows(GetCurrentThreadId(), &DeclineDialog, 0);
}

void PutCloseOffForPause(HWND hWnd)
{
    s_hCloseForPause = hWnd;
}

void CloseWhenDue()
{
    const HWND hWnd = g_hMainWnd;
    if (!hWnd)
        return;
    if (s_hCloseForPause == hWnd) {
        // Whatever asked for it (the close box, Escape, another start, the session's end), also
        // while the game is inactive (the other start's question, or another program, has taken the
        // activation): the close is made again once the pause thread has ended.
        if (thPause.IsRunning())
            return;
        s_hCloseForPause = nullptr;
        SendMessageA(hWnd, WM_CLOSE, 0, 0);
        return;
    }
    if (!EndAsked() || s_hEndClosed == hWnd)
        return;
    s_hEndClosed = hWnd;
    SendMessageA(hWnd, WM_CLOSE, 0, 0);
}

bool ProgramCarriesGameString(const char* lpPath)
{
    HMODULE hModule = LoadLibraryExA(lpPath, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!hModule)
        return false;
    std::string text;
    const bool bFound = ReadString1(hModule, GetUserDefaultLangID(), text) ||
                        ReadString1(hModule, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), text);
    FreeLibrary(hModule);
    return bFound && text == "GAME";
}

bool AskRunningGameToEnd(HWND hRunning)
{
    const DWORD nStart = GetTickCount();
    for (;;) {
        const DWORD nSpent = GetTickCount() - nStart;
        if (nSpent >= kEndAnswerMs || !IsWindow(hRunning))
            return false;
        DWORD_PTR nAnswer = 0;
        if (!SendMessageTimeoutA(hRunning, WM_GAME_END, 0, 0, SMTO_NORMAL, kEndAnswerMs - nSpent, &nAnswer))
            return false;
        if (nAnswer == static_cast<DWORD_PTR>(kEndAnswer))
            return true;
        Sleep(kEndAskAgainMs);
    }
}

bool EndRunningGame()
{
    HWND hRunning = FindWindowA(kGameClassName, nullptr);
    if (!hRunning)
        return true;
    DWORD nProcessId = 0;
    GetWindowThreadProcessId(hRunning, &nProcessId);
    // The program is identified first through a handle that can only query the image name.
    bool bGame = false;
    if (HANDLE hQuery = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, nProcessId)) {
        char szImage[MAX_PATH];
        DWORD nSize = MAX_PATH;
        if (QueryFullProcessImageNameA(hQuery, 0, szImage, &nSize))
            bGame = ProgramCarriesGameString(szImage);
        CloseHandle(hQuery);
    }
    HANDLE hProcess = bGame ? OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, nProcessId) : nullptr;
    if (!hProcess) {
        MsgBox(nullptr, kRestartFailedText, kRestartCaption, kRestartBoxStyle | MB_OK);
        return false;
    }
    // Asked to end as its own quit does, keeping what it keeps; ended by force when it does not
    // take the request (a game that hangs, or one of a version that does not know it) or has not
    // ended in the time its own close may take.
    if (!AskRunningGameToEnd(hRunning) || WaitForSingleObject(hProcess, kEndWaitMs) != WAIT_OBJECT_0) {
        TerminateProcess(hProcess, 0);
        WaitForSingleObject(hProcess, 500);
    }
    CloseHandle(hProcess);
    return true;
}

void SetGameProcessRules()
{
    SetErrorLog(0, "EC_Game.txt");
    SetFaultClose(FaultClose::PostClose);
    SetLoadFailureTexts(LoadFailureTexts::Game);
    SetStageLoadProgram(StageLoadProgram::Game);
}

int RunGame(HINSTANCE hInstance, const char* lpCmdLine, int nShowCmd)
{
    SetGameProcessRules();
    s_nWindowThread = GetCurrentThreadId();
    s_hBoxAnswered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    SetBoxRelay(&RelayBoxToWindowThread);

    char szLog[MAX_PATH] = "Report_Game.txt";
    MakeAbsolutePath(szLog);
    char szVersion[16];
    std::snprintf(szVersion, sizeof(szVersion), "%u", static_cast<unsigned>(kDataVersion));
    if (!StartReportLog(szLog, szVersion)) {
        TellReportLogFailure(szLog);
        return kStartFailedCode;
    }

    g_TestPlay = nShowCmd == SW_SHOW ? 1 : 0;

    HANDLE hMutex = CreateMutexA(nullptr, FALSE, kGameMutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // The question has no window of its own to stand on: it comes to the front and stays above
        // the running game's window, which may show only after it (two starts at once).
        if (MsgBox(nullptr, kRestartText, kRestartCaption, kRestartBoxStyle | MB_YESNO) != IDYES) {
            ReleaseMutexHandle(hMutex);
            return 0;
        }
        if (!EndRunningGame()) {
            ReleaseMutexHandle(hMutex);
            return kStartFailedCode;
        }
    }

    if (!RegisterGameClass(hInstance)) {
        ReleaseMutexHandle(hMutex);
        return kStartFailedCode;
    }
    HWND hWnd = CreateGameWindow(hInstance);
    if (!hWnd) {
        ShowErrorText("ウインドウが生成出来ません！");
        ReleaseMutexHandle(hMutex);
        return kStartFailedCode;
    }

    if (g_TestPlay)
        NotifyEditorStart();
    // The stage's blocking screens wait while the game is inactive and for the name entry.
    SetPauseWindowFlags(&g_GameActive, &g_NameEntryDone);

    bool bDeclined = false;
    if (!GameInit(lpCmdLine, nShowCmd, &bDeclined)) {
        GameTerm();
        if (g_TestPlay)
            NotifyEditorEnd(0);
        ReleaseMutexHandle(hMutex);
        return bDeclined ? 0 : kStartFailedCode;
    }

    g_GameRunning = 1;
    s_hQueueReady = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (thGame.Start(&GameLoop, nullptr)) {
        // The first message waits for the game thread's queue instead of retrying the post.
        if (s_hQueueReady)
            WaitForSingleObject(s_hQueueReady, kQueueWaitMs);
        PostThreadMessageA(thGame.Id(), WM_APP, 0, 0);
    }

    MSG msg{};
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (!g_GameActive) {
            WaitMessage();
        }
        ServeWindowThreadBoxes();
        CloseWhenDue();
        Sleep(1);
    }

    // A WM_QUIT that did not come from the window's destruction leaves the game thread running: it
    // must not draw while the display is released.
    StopGameThread();
    GameTerm();
    if (s_hQueueReady) {
        CloseHandle(s_hQueueReady);
        s_hQueueReady = nullptr;
    }
    ReleaseMutexHandle(hMutex);
    return static_cast<int>(msg.wParam);
}
