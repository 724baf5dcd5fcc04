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
