#pragma once
// The outside libraries of the music layer (Vox.dll, GuruGuruSMF4.dll) are loaded by full path from
// the program's own folder, never by bare name: a bare name would also search the current folder,
// which is the user's project, so a library planted there would run.
#include <windows.h>

#include <string>

// The folder the libraries are loaded from, with a trailing backslash: the program's own folder
// unless a test has set another.
std::wstring OutsideLibraryFolder();
// Sets the folder (with a trailing backslash) for tests; null restores the program's folder.
void SetOutsideLibraryFolder(const wchar_t* lpFolder);
// LoadLibrary of the named library in that folder; null when it is missing or does not load.
HMODULE LoadOutsideLibrary(const wchar_t* lpName);
