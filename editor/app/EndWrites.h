#pragma once
// The maker's changes that the editor holds in memory until it ends, written while it can still ask
// about a write that fails.
#include <windows.h>

// Before the editor ends (its quit, or the end of the Windows session, after the save questions):
// writes the files whose changes wait in memory for the end, each only when it differs from its
// file: the common variable names (data\GValInfo.dat; the dialogs that rename them without writing
// them at once, or whose write failed, leave them there) and the project options (data\PrjOption.dat:
// their default records are edited in data windows of their own). A write that fails is told with
// its file and reason in a question over hOwner whether to drop the change and end
// (AskToEndWithoutSaving, with uBoxFlags); false when the maker chose to stay, and the change stays
// in memory.
bool WriteChangesBeforeEnd(HWND hOwner, UINT uBoxFlags = 0);
