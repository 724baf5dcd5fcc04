#pragma once
// Message boxes and the two fatal reports of both programs. Every box goes through
// SystemMessageBox (common/UiSeam.h); while the game's display runs full screen, MsgBox routes the
// box through the display's own box instead, which the display library installs.
#include <windows.h>

#include "common/StrUtil.h"

// The game display's full-screen box: IsActive is asked at each call (device exists and runs full
// screen); Show takes the MessageBoxA arguments and returns the button chosen.
struct FullScreenBoxHook
{
    bool (*IsActive)();
    int (*Show)(const char* lpText, const char* lpCaption, UINT uType);
};
void SetFullScreenBoxHook(const FullScreenBoxHook& hook);

// A program whose boxes belong to one thread installs a relay: MsgBox asks it first, and a relay
// that takes the box (true) has shown it on that thread (or holds it to show later) and stored the
// button in *lpResult. Returns the relay installed before.
using BoxRelay = bool (*)(const char* lpText, const char* lpCaption, UINT uType, int* lpResult);
BoxRelay SetBoxRelay(BoxRelay relay);

// The system box over the owner, or the full-screen box while it is active. Returns the button.
int MsgBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);
// While one lives (on the thread of the boxes), every box MsgBox shows stands above every window
// that is not itself topmost and takes the foreground (MB_SYSTEMMODAL | MB_SETFOREGROUND), and a box
// without an owner is owned by hOwner: the questions before the program ends, and every box that
// comes with them (a failed save, a question before a file is written over), which a box the
// system opens at the session's end must not hide. Scopes nest; the innermost owner serves.
class cBoxesInFront
{
public:
    explicit cBoxesInFront(HWND hOwner);
    ~cBoxesInFront();
    cBoxesInFront(const cBoxesInFront&) = delete;
    cBoxesInFront& operator=(const cBoxesInFront&) = delete;

    // Whether one lives: the file dialogs shown meanwhile (the name of a first save) stand in front
    // in the same way.
    static bool Active();

private:
    const cBoxesInFront* m_lpOuter;
    HWND m_hOwner;
    friend int MsgBox(HWND, const char*, const char*, UINT);
};
// MsgBox over the active window.
int MsgBoxActive(const char* lpText, const char* lpCaption, UINT uType);
// An error box ("エラー", MB_OK) over the active window showing the text as it stands.
int ShowErrorText(const char* lpText);
// The same with a formatted text (cut to 1023 bytes).
int ShowError(const char* lpFormat, ...) KESTREL_PRINTF(1, 2);
// An error box over the given owner.
int ShowErrorFor(HWND hOwner, const char* lpFormat, ...) KESTREL_PRINTF(2, 3);
// Shown only while the error log is on; 0 when nothing was shown.
int ShowDebugBox(const char* lpFormat, ...) KESTREL_PRINTF(1, 2);

// "メモリが不足しています！", then WM_CLOSE to the main window. The caller returns its failure value.
void ReportOutOfMemory();
// A debug box "システムリソース不足です！", a beep, then WM_CLOSE to the main window.
void ReportNoResources();
// The Yes/No quit question, Japanese or English; 1 when Yes was chosen. Never the full-screen box.
int ConfirmQuit(HWND hOwner, int bEnglish);
