#pragma once
// The one place where the program waits for a person. Every blocking box of both programs reaches
// the system through these functions, so that a test can answer in place of a person.
#include <windows.h>

// Receives what the system box would show; returns the button id (IDOK, IDYES, ...).
typedef int (*MessageBoxHook)(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);

// Installs a hook (null restores the system box) and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// MessageBoxA, or the installed hook.
int SystemMessageBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);

// Receives what TrackPopupMenu would show; returns what it would return (0: dismissed).
typedef BOOL (*PopupMenuHook)(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);

// Installs a hook (null restores the system menu) and returns the previous one.
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);

// TrackPopupMenu, or the installed hook.
BOOL SystemTrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);
