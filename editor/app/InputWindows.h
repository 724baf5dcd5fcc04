#pragma once
// The windows of the editor that hold the maker's input: dialogs, boxes, file dialogs, property
// sheets and data windows, whose typed or chosen values live in the window until it applies or
// drops them. Only the window itself can keep what it holds, so the editor does not end while one
// is open: a quit and the session's end are refused, and the window comes to the front.
#include <windows.h>

// The frontmost window of the editor's thread that holds input: a top-level window of the dialog
// class (dialogs, boxes, file dialogs and property sheets alike, shown or hidden) other than the
// stage editor's own windows, whose work the save questions cover (cDlg::HoldsInput false), and
// other than a registered property sheet already closed by its own buttons (it goes with the next
// message of the loop). Null when none is open.
HWND InputWindowOpen();
// Brings the window to the front when it is shown.
void BringInputWindowForward(HWND hWnd);
// A quit asked for (a close box, the taskbar entry's close) while a window holds input: a box tells
// the maker which window to finish first ("終了確認"), and the window comes to the front. True when
// the quit is refused so; false when no window holds input.
bool RefuseQuitForInput();
