#pragma once
// The game started with StartGameHere driven as a player drives it: keys held through the key state
// source, frames run on the calling thread until a scene reaches the state a step waits for. Shared by
// the long memory run and the tests that walk the sample project.
#include <windows.h>

#include <functional>

// Frames any one step of a walk may take (fades, the map's steps, a stage's start display).
constexpr int kStepFrames = 1200;
// The title scene's state while its menu takes keys.
constexpr int kTitleMenuState = 1;

// A key source for SetKeyStateSource: the keys held with HoldKey read as down.
SHORT HeldKeys(int nKey);
// Holds the key down (or lets it go) until ReleaseKeys; codes outside 0..255 are passed over.
void HoldKey(int nKey, bool bDown = true);
// Lets every key go.
void ReleaseKeys();

// True when nScene is the current scene and in the state nState.
bool InScene(int nScene, int nState);
// True while a stage is played (after its start display).
bool StagePlaying();

// One frame as the game thread runs it: the waiting messages, then the scene manager's frame. False
// once the window is gone or the game has ended.
bool GameFrame(HWND hWnd);
// Frames until done() holds, at most nFrames; before frame i every key is let go and keys(i) holds
// that frame's keys. Every key is let go at the end. True when done() held.
bool FramesUntil(HWND hWnd, const std::function<bool()>& done, const std::function<void(int)>& keys = nullptr,
                 int nFrames = kStepFrames);
// The key held until done() holds.
bool HoldUntil(HWND hWnd, int nKey, const std::function<bool()>& done);
// The key pressed in one frame of every four until done() holds (a decision or a cursor step is taken
// on the frame a key goes down); the first frame has no key, so that a menu entered on the frame
// before sets its cursor first.
bool TapUntil(HWND hWnd, int nKey, const std::function<bool()>& done);

// The title's menu waited for, its cursor moved to nRow and the row decided; true once done() holds.
bool ChooseOnTitle(HWND hWnd, int nRow, const std::function<bool()>& done);
// From a stage's play back to the title through the stage's menu: Space opens the menu with the
// cursor on its second row; its first row leads to the title. True once the title is the current
// scene (its menu may still be fading in).
bool StageToTitle(HWND hWnd);
