#pragma once
// Starting the game program from the editor: recognising the game program in the current folder
// (entry 1 of its string table reads "GAME"), the configured path, and the shell start. The start
// itself is cMainWnd::TestPlay; its reply arrives at the frame window (WM_COPYDATA code 0).
#include <windows.h>

#include <string>
#include <vector>

// The multimedia-timer time (NowMilliseconds) of the last start attempt.
extern DWORD g_TestPlayStart;
// After a start that is still running, a further request within this many milliseconds is ignored
// silently; later ones get the double-start box.
constexpr DWORD kTestPlayQuietMs = 3000;

// The shell start: the system's shell unless a test installs its own. The result follows ShellExecuteA
// (a value above 32 for success). lpProcess (may be null) receives the started program's process,
// for the caller to close; null when none is known (a test's hook, a start through a document).
typedef HINSTANCE (*ShellExecuteHook)(HWND hOwner, const char* lpVerb, const char* lpFile, const char* lpParams,
                                      const char* lpDir, int nShow);
// Installs a hook (null restores ShellExecuteA) and returns the previous one.
ShellExecuteHook SetShellExecuteHook(ShellExecuteHook hook);
HINSTANCE SystemShellExecute(HWND hOwner, const char* lpVerb, const char* lpFile, const char* lpParams,
                             const char* lpDir, int nShow, HANDLE* lpProcess = nullptr);

// The message posted to the frame window (wParam and lParam 0) when the process of the test play's
// game has ended: the frame then ends the test play where it still runs (TestPlayGameGone).
constexpr UINT kMsgTestPlayGameEnded = WM_APP + 1;

// True when the game program that the last test play started has ended while the editor still
// counts the test play as running: the game went without its end notice (it stopped at its own
// double-start question, failed before its window, was ended from outside, or told another editor,
// the first it found).
bool TestPlayGameGone();
// Follows the process of the game program that the last test play started: kMsgTestPlayGameEnded
// is posted to the frame window once it has ended. Nothing when no process is known.
void FollowTestPlayGame(HWND hFrame);
// Stops following the test play's game program and closes the editor's handle of it (its end was
// seen, or another test play starts).
void ForgetTestPlayGame();

// The file names (no folder) of every "*.exe" in the current folder, appended in the order of the
// file system. false when the folder cannot be searched or holds none.
bool ListExeFiles(std::vector<std::string>& names);
// Entry n of the module's string table in the user's default language, as a new UTF-16 string of
// length + 1 units ending in 0 (free it with DeleteWideString); null for a missing block, an empty
// entry or a block too short for its own lengths.
wchar_t* LoadStringResource(HMODULE hModule, int n);
// Frees a string of LoadStringResource and clears the pointer (a null pointer is allowed).
void DeleteWideString(wchar_t** lpString);
// The first program of ListExeFiles whose string 1 is "GAME". Each file is mapped by its full path
// as a resource-only image, so none of its code runs and no other file is found by its name.
// lpBuf (MAX_PATH bytes) receives the program's full path; false (buffer untouched) when none is.
bool FindGameExeByResource(char* lpBuf);
// The game program by the project options: found by its string table when the automatic flag is
// set, else the configured path when a file is there. false with an empty buffer when none is.
bool FindGameProgram(char* lpBuf);
