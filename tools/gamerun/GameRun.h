#pragma once
// The game run inside a tool's process (the frame benchmark, the soak): the same start as the game
// program's, on the calling thread, which then runs the frames itself.
#include <windows.h>

#include <string>

// The stage scene's state while the stage is played (after its start display).
constexpr int kStagePlayState = 2;

// A millisecond source for SetMillisecondSource on which every reading is a frame (17 ms) later, so
// that the pacing never waits; FreshGameState starts it again at 0.
DWORD FrameStepClock();

// Registers the game's window class, creates the 640 x 480 game window and runs the game's
// start-up (GameInit) in the current folder, as the game program does without a command line; the
// game then counts as running (g_GameRunning). The window, or null when the start-up failed
// (GameTerm has then run).
HWND StartGameHere();
// Ends what StartGameHere started.
void EndGameHere(HWND hWnd);
// The state a fresh process starts the game with: the project records, the settings, the scene
// manager's choices, the start flags, the object lists, the input and the waiting messages (a quit
// message of the last window would end the next start at once). Called between two starts in one
// process.
void FreshGameState();
// Dispatches the calling thread's waiting messages.
void PumpMessages();

// Runs a command line in folder and waits at most nTimeoutMs. 0 when it ended (its exit code in
// *lpExitCode), 1 when it ran over the limit (it is then ended), 2 when it could not start.
int RunChild(const std::string& cmdLine, const std::string& folder, DWORD nTimeoutMs, DWORD* lpExitCode);
// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes the bytes as the whole file; false when they could not all be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// The path of this program.
std::string ThisProgram();
