#pragma once
// The game program's process: the entry point's work (report log, single instance, window class and
// window, test-play notifications, start-up, the game thread, the window thread's message loop,
// shutdown), the game thread's body and the pause of the worker threads around the window thread's
// dialogs. The program's WinMain calls RunGame.
//
// Test-play notification (game to editor): WM_COPYDATA sent to the window of class "Kestrel_Editor"
// titled "ケストレル", dwData the code, cbData 4, lpData one 32-bit value:
//   code 1, value 1, wParam the game window: the game window exists (before the start-up);
//   code 0, value 1, wParam 0: the game window is being destroyed;
//   code 0, value 0, wParam the game window: the start-up failed and the game has shut down.
// Only a test play (started with SW_SHOW) sends them; without the editor's window nothing happens.
#include <windows.h>

#include "common/BgmPlayer.h"

// The private messages of the game window, sent with SendMessageA by the game, pause and ranking
// threads (WM_GAME_SOUND, WM_GAME_BGM and WM_GAME_RESETDEVICE: game/scenes/SceneManager.h).
constexpr UINT WM_GAME_NAMEENTRY = WM_USER + 1;
constexpr UINT WM_GAME_LOADSTAGE = WM_USER + 2;
constexpr UINT WM_GAME_LOADREPLAY = WM_USER + 3;
// wParam: which kept recording to write (0 the first, other values the second).
constexpr UINT WM_GAME_SAVEREPLAY = WM_USER + 4;
// The music switch of the options was left as it is now: the window thread releases or starts the
// music player to match (only the window thread touches the player).
constexpr UINT WM_GAME_MUSICSWITCH = WM_USER + 7;
// Another start of the game (its "二重起動" answered はい) asks the running game to end as its own
// quit does: sent with SendMessageTimeoutA; kEndAnswer says that the game took the request.
constexpr UINT WM_GAME_END = WM_USER + 50;
constexpr LRESULT kEndAnswer = 0x4B45;
// The other start's waits: the request taken within kEndAnswerMs, the game ended within kEndWaitMs
// after (longer than its own close may take: it gives its game thread 10 s to end); otherwise the
// game is ended by force. A game on a busy machine can take seconds to come to its messages, and
// one ended by force keeps nothing, so the first wait is long enough for a slow game, not only for
// a quick one.
constexpr DWORD kEndAnswerMs = 10000;
// The request is sent again after this pause while the game's window answers it otherwise.
constexpr DWORD kEndAskAgainMs = 50;
constexpr DWORD kEndWaitMs = 15000;

// The game window's styles as created (a full screen on the DirectDraw path replaces them).
constexpr DWORD kGameWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The window class and the editor's frame window that the notifications go to.
extern const char kGameClassName[];
extern const char kEditorClassName[];
extern const char kEditorTitle[];
// The single-instance mutex and the second-start texts.
extern const char kGameMutexName[];
extern const char kRestartText[];
extern const char kRestartCaption[];
extern const char kRestartFailedText[];

// 1 when the program was started with SW_SHOW: the editor's test play (defined with the global
// objects, game/app/GameGlobals.cpp).
extern int g_TestPlay;
// Set once the start-up succeeded, just before the game thread starts: the window paints and saves
// its placement only then.
extern unsigned char g_GameRunning;
// The last WM_ACTIVATEAPP wParam: frames run and the window thread stays awake only while non-zero.
extern volatile int g_GameActive;
// 1 when the display runs in a window (set by the start-up).
extern int g_Windowed;
// Set to 1 when the name entry request has ended.
extern volatile int g_NameEntryDone;
// Set to 1 when a file request (stage, replay load or save) has ended; its outcome: 1 confirmed,
// 0 cancelled.
extern volatile int g_DialogDone;
extern volatile int g_DialogResult;

// The five screen songs of the music layer (slots 0-4: title, world map, challenge, options, stage).
extern BgmEntry g_GameBgmOgg[5];
extern BgmEntry g_GameBgmMidi[5];

// The whole run of the game in the current folder: the exit code (WM_QUIT's wParam); a start that
// ends before the game runs gives 0 when the player declined it and 1 when it failed (told in a
// box: a folder the game cannot use, its report log not made, a project file that cannot be used),
// so that a script can tell a folder the game cannot use by the exit status.
int RunGame(HINSTANCE hInstance, const char* lpCmdLine, int nShowCmd);
// The rules of the game's process that RunGame sets first: the error log off, a fault closes the
// main window by a posted WM_CLOSE, the game's load-failure texts and stage-load behaviour. A tool
// that runs the game in its own process sets them the same way.
void SetGameProcessRules();

// The window procedure of the class "Kestrel": every message to g_GameWindow.
LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// The body of thGame: while the game is active, one scene-manager frame in each turn to draw it gets
// (none while the workers are paused); WM_QUIT ends it. A frame that reports failure closes the
// game window. Returns 1.
unsigned __stdcall GameLoop(void* lpArg);

// Stops the game thread: WM_QUIT, then at most 200 ms taking the messages it may be sending to this
// thread meanwhile, then cThread::Exit (which ends it by force when it has not ended).
void StopGameThread();

// The test-play notifications (see above); nothing without the editor's window.
void NotifyEditorStart();
void NotifyEditorEnd(int nValue);

// The turn to draw: exactly one thread draws into the display and presents at any time, on both
// drawing paths, the one that holds the turn. A thread that draws frames (the game thread, a pause
// or ranking thread: the message, picture and effect waits, the pause after a clear, the ranking
// screen) takes it for each frame and gives it back at the frame's end; in the middle of a frame it
// lends it while it waits for another thread (the game thread for the pause or ranking thread it
// started, any of them for the window thread's answer to a request or a box, the game thread for a
// stage file being read). The window thread takes it to show the last picture again, and holds the
// workers paused while it resets the device.
//
// The pause of the worker threads around a modal dialog or question of the window thread: Suspend
// raises a flag under which no thread but the window thread gets the turn, then waits (at most 2 s,
// taking the messages other threads send meanwhile) until no other thread holds it: the frame under
// way has ended, or its thread has lent the turn to wait (the sender of the request being answered
// has). Resume lowers the flag. Pairs nest.
// While they are paused on the window thread (a dialog, a box or the quit question of that thread),
// the game window shows their last picture again every kPauseRepaintMs (its timer
// kPauseRepaintTimer), in the window thread's turn: the system keeps nothing of a picture the device
// drew, so the place of a window that closed over the game window, or of a box moved about, would
// keep that window's remains or the window class's grey until the game draws again.
void SuspendWorkerThreads();
void ResumeWorkerThreads();
constexpr UINT_PTR kPauseRepaintTimer = 0x4B57;
constexpr UINT kPauseRepaintMs = 100;
// True while the workers are to pause.
bool WorkersPaused();

// The window thread's answer to WM_GAME_RESETDEVICE: the Direct3D device recovered
// (DDRestoreSurface) while the workers are paused, never inside another thread's frame. When a
// thread holds the turn to draw (a frame under way as the game becomes active again), the reset is
// put off and the workers stay paused: no frame starts before it. The holder, as it gives the turn
// back (at its frame's end, or lending it to wait), posts WM_GAME_RESETDEVICE again, and the reset
// runs then. So the window thread never waits for a frame, nor a frame for it.
void RestoreDeviceInTurn(WPARAM wParam);

// The turn to draw for the calling thread, taken at construction when it can be (see above: never
// while another thread holds it, and by a thread other than the window thread never while the
// workers are paused) and given back at destruction. A thread that holds the turn already gets it
// again (Taken) and keeps it at the end.
class cDrawTurn
{
public:
    cDrawTurn();
    cDrawTurn(cDrawTurn&& other) noexcept;
    ~cDrawTurn();
    cDrawTurn(const cDrawTurn&) = delete;
    cDrawTurn& operator=(const cDrawTurn&) = delete;
    cDrawTurn& operator=(cDrawTurn&&) = delete;

    // Whether the calling thread may draw now.
    bool Taken() const { return m_bTaken; }
    // Gives the turn back before the end (when it was taken here).
    void GiveBack();

private:
    bool m_bTaken = false;
    bool m_bOwned = false;
};

// For the life of the object, a thread that holds the turn lends it (nothing for one that holds
// none): it waits for another thread meanwhile. At the end it takes the turn back, waiting until it
// may: the frame it is in goes on only once the workers may draw again.
class cDrawTurnLent
{
public:
    cDrawTurnLent();
    ~cDrawTurnLent();
    cDrawTurnLent(const cDrawTurnLent&) = delete;
    cDrawTurnLent& operator=(const cDrawTurnLent&) = delete;

private:
    bool m_bLent = false;
};

// SendMessageA from a thread that may hold the turn (the game, pause and ranking threads' requests
// to the game window), the turn lent until the window thread has answered: a request may open a
// dialog, which pauses the workers and shows their last picture meanwhile.
LRESULT SendToWindowThread(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// The boxes of the game's other threads (game, pause, ranking, stage load) are shown by the window
// thread, over the game window, one at a time: RunGame installs RelayBoxToWindowThread as the
// message boxes' relay (common/MsgBox.h). The asking thread waits for the answer; WM_QUIT in its
// queue (the game closing) ends the wait with 0 and leaves the WM_QUIT there.
bool RelayBoxToWindowThread(const char* lpText, const char* lpCaption, UINT uType, int* lpResult);
// Runs on the window thread, outside every box and dialog: shows a relayed box that waits, then posts
// the close that came while a box was open or a request under way.
void ServeWindowThreadBoxes();
// Whether the window thread is inside one of its boxes (a relayed box or the quit question);
// Enter/Leave bracket such a box.
bool WindowBoxOpen();
void EnterWindowBox();
void LeaveWindowBox();
// Whether the window thread is inside another thread's request (WM_GAME_NAMEENTRY and the file
// requests: a dialog, and what the choice reads or writes), whose sender waits for its answer;
// Enter/Leave bracket such a request.
bool WindowRequestUnderWay();
void EnterWindowRequest();
void LeaveWindowRequest();
// Whether the window thread is inside a box or a request: the game cannot end there (its threads
// wait for this one), so a close or the session's end is not taken meanwhile.
bool WindowThreadBusy();
// A fault's close that came while a box was open or a request under way: posted again once neither
// is.
void CloseAfterWindowBox();

// The game's answer to WM_GAME_END (returns kEndAnswer): the end of the game window is asked, and
// every box and dialog of the window thread, open now or opening later, is declined (its Cancel,
// else いいえ, else its OK; a dialog without such a button ends as cancelled), every kDeclineMs on
// the timer kDeclineTimer (DeclineOpenDialogs). The window thread's loop, at its turns outside
// every box and dialog, closes the game window (CloseWhenDue): a close that asks no quit question
// and keeps what the game keeps at its end, its window place and the options its screen shows.
LRESULT AskEnd(HWND hWnd);
// Whether the end of the game window (g_hMainWnd) was asked.
bool EndAsked();
void DeclineOpenDialogs();
// An accepted close that waits for the pause thread it asked to end (RequestPauseExit): the stage
// would close again on its next frame, but it runs none while the game is inactive, so the window
// thread's loop closes the game window once that thread has ended (CloseWhenDue).
void PutCloseOffForPause(HWND hWnd);
// Runs in the window thread's loop, outside every box and dialog: sends the game window the close
// that is due, the one another start asked for (AskEnd) or one put off for the pause thread once
// that thread has ended.
void CloseWhenDue();
constexpr UINT_PTR kDeclineTimer = 0x4B58;
constexpr UINT kDeclineMs = 100;

// Asks the running game's window to end (WM_GAME_END) until it takes the request (kEndAnswer) or
// kEndAnswerMs have passed; false at once for a window that is gone. A window that has not looked at
// its messages for seconds is waited for all the same, not taken for hung: on a busy machine a game
// is often only slow. A window that answers otherwise is asked again every kEndAskAgainMs: the
// answer may not be the game's own (a full-screen game's display driver answers its window's
// messages itself for the moment the game leaves the screen, as the new start's question takes the
// activation).
bool AskRunningGameToEnd(HWND hRunning);
// Whether the program file carries string resource 1 "GAME" (looked up with the user's default
// language, then language-neutral), read from the file as a resource-only image: nothing of it runs.
bool ProgramCarriesGameString(const char* lpPath);
// The second start's answer Yes: ends the running game found by its window class, when its program
// carries string 1 "GAME", opened with terminate and synchronize rights only: asked to end as its
// quit does (WM_GAME_END, asked again while another answer comes), by force when it does not (see
// kEndAnswerMs and kEndWaitMs). False
// (after the box "プログラムの終了に失敗しました。") when it cannot be ended; true when ended or none
// was found.
bool EndRunningGame();
