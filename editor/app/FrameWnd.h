#pragma once
// The editor's frame window: the top-level window of class "Kestrel_Editor" titled "ケストレル",
// created off-screen at start-up and never seen itself. It carries the editor's taskbar entry, ends
// the message loop when it is destroyed and receives the game's test-play notifications
// (WM_COPYDATA: the game finds it by its class and title). It owns the stage editor main window,
// hides and shows the editor's windows when the application is deactivated or restored, and has
// the main window start afresh after a stage switch. When no main window could be made, the frame
// owns the sheet that measures the dialog-unit scale.
#include <windows.h>

#include "common/Wnd.h"

class cMainWnd;
class cPropSheet;

// The frame window's class and title, the interface with the game program.
extern const char kFrameClassName[];
extern const char kFrameTitle[];

// Set when the frame is restored; the next idle step gives the focus to the window in front.
extern int g_FocusRequest;
// Set while a test play runs; the game's end notification (code 0) clears it.
extern int g_TestPlayRunning;

// The frame window base: every hook empty; OnMessage returns 0.
class cFrameWndBase : public cWnd
{
public:
    cFrameWndBase() = default;

    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The window base's default handling, then for WM_CREATE the creation hook. Non-zero when the
    // base handled the message.
    virtual INT_PTR FrameDefaultMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    virtual void OnCreate() {}

protected:
    int m_bFirstMessage = 0;
};

class cFrameWnd : public cFrameWndBase
{
public:
    // Which window is in front: the main window or the world map window.
    enum ChildKind : int
    {
        kChildMain = 0,
        kChildWorldMap = 1,
    };

    cFrameWnd() = default;
    // Deletes the main window and the sheet it still owns.
    ~cFrameWnd() override;

    // The window procedure of the class "Kestrel_Editor": every message goes to the one global
    // frame object's OnMessage.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Called once the window exists: resource 0, no parent, the modeless-window registry.
    void Attach();
    INT_PTR OnMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate() override;
    // The save questions before the editor ends, as its close box asks them (cMainWnd::ConfirmSave:
    // the world map while its window is open, the stage, the common palette); false when the user
    // cancelled or a save asked for did not happen. True without a main window.
    bool ConfirmEnd();
    // WM_QUERYENDSESSION (a log-off or shutdown, or Wine's wineboot -e): true when the editor may
    // end. Asked as the close box asks (ConfirmEnd); refused without a question while the editor is
    // not at rest (EditorAtRest: a command, dialog or box under way, this question included) or a
    // window holds input (InputWindowOpen, which then comes to the front).
    bool QueryEndSession();
    // WM_ENDSESSION with the session ending: the windows go (storing their places) and AppExit
    // writes the configuration and the common variable names, before the answer.
    void EndSession();
    // The test-play notification: code 0 (the game window was destroyed or its start-up failed)
    // ends the running test play (EndTestPlay) and lets the next one start; without a test play
    // running, and with every other code, it changes nothing. The value is not used.
    void OnCopyData(WPARAM wParam, const COPYDATASTRUCT* lpData);
    // The end of the test play: with a stage open the undo history is emptied and sized again; the
    // main window is activated where it exists when bActivate is set; the next test play may start.
    void EndTestPlay(int bActivate);
    // Brings the editor back from its minimised state.
    void Restore();
    // Deletes the current main window and opens a new one (dialog 104, owned by the frame,
    // registered and shown); the child stays empty when it cannot be made.
    void CreateMainWnd();
    // The WM_USER request after a stage switch (wParam 1): the main window and its tool windows
    // start afresh where they stand (cMainWnd::Renew; made anew when there is none); the stage
    // document starts afresh but keeps its path, its open flag and the flags of unsaved changes
    // (stage, common palette, world map), and the edit cursor is reset. Other values change
    // nothing.
    void RecreateMainWnd(WPARAM wParam);
    // How many stage-switch requests have been served.
    int Rebuilds() const { return m_nRebuilds; }
    // Deletes the main window, if any.
    void DeleteMainWnd();
    cMainWnd* GetMainWnd() const { return m_lpChild; }

    int IsCreated() const { return m_bCreated; }
    int GetChildKind() const { return m_nChildKind; }
    void SetChildKind(int nKind) { m_nChildKind = nKind; }
    WNDPROC GetWndProc() const { return m_lpWndProc; }
    // The owner's slot of the dialog-unit measuring sheet (cleared when the sheet goes).
    cPropSheet*& SheetRateSlot() { return m_lpSheetRate; }

private:
    int m_bCreated = 0;
    int m_nChildKind = kChildMain;
    int m_nRebuilds = 0;
    cMainWnd* m_lpChild = nullptr;
    cPropSheet* m_lpSheetRate = nullptr;
    WNDPROC m_lpWndProc = nullptr;
};

// The one frame object, constructed before the entry point (editor/app/EditorGlobals.cpp).
extern cFrameWnd g_FrameWnd;
