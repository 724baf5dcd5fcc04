#pragma once
// The editor program's process: the entry point's work (timer resolution, logs, single instance,
// window class), the one-time start-up AppInit, the message loop with its idle step and the
// shutdown AppExit. The program's WinMain calls RunEditor.
#include <windows.h>

// The text of the second-start question and its caption.
extern const char kDoubleStartText[];
extern const char kDoubleStartCaption[];

// The whole run of the editor in the current folder: the exit code of WM_QUIT; when the start-up
// stops early, 1 after a failure (told in a box: a folder that cannot be written to or that holds no
// project, a project that does not load) and 0 when the user declined (いいえ to the second start or
// to making data\).
int RunEditor(HINSTANCE hInstance);

// Registers the frame window class "Kestrel_Editor" of the instance; 0 on failure.
ATOM RegisterFrameClass(HINSTANCE hInstance);

// Loads the configuration and the project, reads System.ini, starts music and sound previews and
// opens the off-screen frame window, then checks or measures the dialog-unit scale. False ends the
// program; its failures have been reported. *lpDeclined, when given, tells a start the user declined
// (いいえ to making data\ from default\) from a failure. A failed project load saves the
// configuration with an empty last stage, so the next start does not try the same stage again.
bool AppInit(bool* lpDeclined = nullptr);
// The shutdown, once the loop has taken WM_QUIT: the configuration (after a complete start-up), the
// common variable names (always) and the sound layers.
void AppExit();
// The idle step, run while the application is active; it waits for the next message whenever no
// window needs frames, then ticks the registered windows, the current pages of the palette
// windows' open data windows and the database window's previews, and draws the palette windows.
// Always 1. On a desktop of exactly 640 x 480 the step only makes the application inactive, so
// nothing animates there until the next activation.
int OnIdle();
// The desktop's client size as the idle step sees it: the desktop window's client rectangle, or
// what a source put in front of it answers (a test's). Null restores the system's; returns the
// previous source.
typedef SIZE (*DesktopSizeSource)();
DesktopSizeSource SetDesktopSizeSource(DesktopSizeSource source);
// Runs messages until WM_QUIT, then AppExit (unless the session's end ran it); returns the quit
// code. The mutex is released at the end.
int MainLoop(HANDLE hMutex);
// The end of the Windows session, once every program agreed to it: AppExit at once (the system may
// end the process as soon as the frame window has answered), and not again at WM_QUIT.
void AppExitAtSessionEnd();

// True while the editor waits for work in its main loop: no message is being served and no idle
// step runs, so no command is under way and no dialog, box or file dialog is open in a message loop
// of its own (where messages sent by other programs, such as a session's end, arrive too).
bool EditorAtRest();
// Work under way for as long as it lives: the editor is not at rest meanwhile.
class cEditorWork
{
public:
    cEditorWork();
    ~cEditorWork();
    cEditorWork(const cEditorWork&) = delete;
    cEditorWork& operator=(const cEditorWork&) = delete;
};
