#pragma once
// The one place where the program waits for a person. Every blocking box of both programs reaches
// the system through these functions, so that a test can answer in place of a person.
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

// Receives what the system box would show; returns the button id (IDOK, IDYES, ...).
typedef int (*MessageBoxHook)(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);

// Installs a hook (null restores the system box) and returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// MessageBoxA, or the installed hook.
int SystemMessageBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType);

// The open and save dialogs. The hook receives the structure the program would pass to
// GetOpenFileNameA or GetSaveFileNameA and answers as the system would: it fills lpstrFile (for a
// multiple selection: the folder, then each name, NUL-separated, ending in two NULs) and returns
// non-zero, or returns 0 for Cancel.
enum class FileDialogKind
{
    Open,
    Save,
};
typedef BOOL (*FileDialogHook)(FileDialogKind kind, OPENFILENAMEA* lpOfn);

// Installs a hook (null restores the system dialogs) and returns the previous one.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// GetOpenFileNameA / GetSaveFileNameA, or the installed hook.
BOOL SystemFileDialog(FileDialogKind kind, OPENFILENAMEA* lpOfn);

// The folder browser. The hook receives the browse description and writes the chosen folder's path
// to lpPath (MAX_PATH bytes); it returns 1 for a chosen folder, 0 for Cancel.
typedef int (*BrowseFolderHook)(const BROWSEINFOA* lpInfo, char* lpPath);

// Installs a hook (null restores the system browser) and returns the previous one.
BrowseFolderHook SetBrowseFolderHook(BrowseFolderHook hook);

// SHBrowseForFolderA and SHGetPathFromIDListA (the item list is freed), or the installed hook.
int SystemBrowseFolder(BROWSEINFOA* lpInfo, char* lpPath);

// Receives what TrackPopupMenu would show; returns what it would return (0: dismissed).
typedef BOOL (*PopupMenuHook)(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);

// Installs a hook (null restores the system menu) and returns the previous one.
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);

// TrackPopupMenu, or the installed hook.
BOOL SystemTrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner);

// Receives what MessageBeep would sound; returns what it would return.
typedef BOOL (*MessageBeepHook)(UINT uType);

// Installs a hook (null restores the system beep) and returns the previous one.
MessageBeepHook SetMessageBeepHook(MessageBeepHook hook);

// MessageBeep, or the installed hook.
BOOL SystemMessageBeep(UINT uType);
