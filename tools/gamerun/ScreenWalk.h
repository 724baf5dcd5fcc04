#pragma once
// A walk through the game's screens on the sample project, as a player would go, and the name of the
// screen a frame shows: shared by the scene frame table of the benchmark and the tests that look at
// every screen. The game runs with StartGameHere; the walk drives it with keys (GameDrive.h).
#include <windows.h>

#include <string>

// The screen of the frame that begins now, read from the game's state: "title menu", "world map:
// entry question", "stage: ranking screen"... bPauseThread: the frame is drawn by a pause or
// ranking thread (the game thread waits for it meanwhile). Null for a frame of no screen (a
// scene's set-up, before its first state).
const char* ScreenOfFrame(bool bPauseThread);

// The pause and ranking threads end on a new press of Z, which the walk cannot give while the game
// thread waits for them: called as each frame begins, this holds Z down and up every four frames
// once a pause or ranking thread has drawn nFrames frames, and forgets the count on the game thread.
void AnswerPauseScreens(bool bPauseThread, int nFrames);

// The walk, nFrames frames on each screen (and on each pause or ranking thread, answered by
// AnswerPauseScreens from a frame-mark hook): the title menu with its cursor moving; the options,
// browsed and with a value being edited; the continue slot list; the new game's slot list; the
// world map, the entry question at the first stage with and without its ranking; the map menu,
// its save slots and its question before the title; the challenge list with and without its
// ranking; then its first stage: the play standing, a message that stops the play until the key,
// the stage's menu, the walk to the right to the clear, the result and the ranking screen after
// the registration (the options' registration is set automatic with the fixed name, so no name
// dialog opens), until the next scene. True when every step got where it goes; otherwise
// false and the step that did not in *lpFailed.
bool WalkTheScreens(HWND hWnd, int nFrames, std::string* lpFailed);
