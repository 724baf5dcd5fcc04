#pragma once
// The editor's long-lived objects and flags, defined in editor/app/EditorGlobals.cpp and constructed
// before the entry point runs. The project records (project/Globals.h), the configuration records
// (EditConfig, g_SheetSize) and the frame window object (editor/app/FrameWnd.h) are defined with
// their classes.
#include <windows.h>

#include "common/BgmPlayer.h"
#include "common/DlgManager.h"
#include "common/MciSound.h"
#include "project/SystemIni.h"

class cMainWnd;

// The instance passed to the entry point (window class, icons, windows).
extern HINSTANCE g_hInstance;
// The wParam of the last WM_ACTIVATEAPP the frame window received: while 0 the main loop waits for
// messages and runs no idle step.
extern int g_AppActive;
// Set as the last step of a successful start-up; the exit saves the configuration only then.
extern int g_InitDone;
// The stage editor main window; null while none exists.
extern cMainWnd* g_MainWnd;
// The registry of the editor's modeless windows and property sheets.
extern cDlgManager g_DlgManager;
// The editor's copy of the game settings of System.ini (it uses only the MIDI device choice).
extern cSystemIni g_SystemIni;
// The music layer and its one-slot tables ("bgm\Free.ogg", "bgm\Free.mid").
extern cBgmPlayer g_BgmPlayer;
extern BgmEntry g_BgmOggList[1];
extern BgmEntry g_BgmMidiList[1];
// The sound previews through MCI (one "waveaudio" slot, "wave\free.wav").
extern cMciSound g_MciSound;

// Folders the start-up creates in the current folder, each list ending with a null entry: the
// editor's own, then the project's (parents before their subfolders).
extern const char* const g_EditorFolders[];
extern const char* const g_ProjectFolders[];
