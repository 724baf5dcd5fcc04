#pragma once
// The game's start-up and shutdown, on the window thread.
#include <windows.h>

// Turns the created, still hidden game window into a running game: data folder, project, settings,
// drawing path and display mode, display, pictures, fonts, input and options, music, sounds, world
// map and common palette, the new-game reset and, when a stage is named (System.ini "FreeStage", or
// a test play's command line), its direct start. True when the game may run; every failure has been
// reported (boxes, or report- and error-log lines where no box is shown). Closes nothing itself.
// *lpDeclined, when given, is set to whether a false came from the player's own choice (いいえ to
// making data\, or the launcher closed without a start) rather than from a failure.
bool GameInit(const char* lpCmdLine, int nShowCmd, bool* lpDeclined = nullptr);
// Releases what the start-up and the running game acquired; safe after a failed GameInit.
void GameTerm();
// The start-up's palette step: the 256 colours of the palette picture (the first of the system
// pictures) become the game's palette and base palette, and the transparent colour is taken from the
// picture or the System data. False, with the picture's load-failure box, when the picture cannot be
// read.
bool SetPaletteAndTransparentColour();

// The display as System.ini asks for it (drawing path, depth, v-sync) in the game window; when
// Direct3D cannot start, what it made is released, System.ini's Direct3D is turned off and
// DirectDraw is opened at the same depth. False, reported, when no display could be opened.
bool OpenDisplay(HWND hWnd, int nShowCmd);
