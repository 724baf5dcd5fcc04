#pragma once
// The program's main window and the orderly close that fault paths request.
#include <windows.h>

// The editor's frame window or the game window; set by each program's start-up.
extern HWND g_hMainWnd;

// How a fault closes the main window. The game and the common library post WM_CLOSE, so the window
// closes when its thread next reads its messages; the editor's own data and dialog code destroys it
// at once.
enum class FaultClose
{
    PostClose,
    Destroy,
};

// The per-program setting; PostClose unless the program sets another.
void SetFaultClose(FaultClose mode);
FaultClose GetFaultClose();

// Closes g_hMainWnd the way the setting says; nothing while there is no main window. A posted
// close is a fault's close (FaultCloseRequested).
void CloseMainWindowOnFault();
// Posts WM_CLOSE to g_hMainWnd whatever the setting (out-of-memory and resource reports, and every
// failure the game cannot play past), marking it as a fault's close.
void PostCloseMainWindow();
// True once a fault asked for the close: the program ends without asking whether to quit. Stays
// set for the rest of the run.
bool FaultCloseRequested();

// Writes a fault text to the error log and as a line to the report log, then closes the main
// window (CloseMainWindowOnFault).
void ReportFault(const char* lpText);
