#pragma once
// The rules of the game's start-up and window that depend on plain values only: the display mode
// chosen from System.ini and the System data, the DirectDraw presentation switch, the layout of the
// sound names, the stage of a test play's command line, the system menu's size entries, their
// placement and the quit rule. The start-up and the window procedure apply them; tests call them
// directly.
#include <windows.h>

#include <string>

#include "common/Vector.h"
#include "game/display/Sound.h"

class cDbSound;

// What the display mode is chosen from: the System.ini values, the desktop and the System data.
struct DisplayModeRequest
{
    int bUseD3D;        // the drawing path: 0 DirectDraw, 1 Direct3D
    int nWindowMode;    // System.ini "WindowMode": 0 full screen
    int nBpp;           // System.ini "Bpp": 0 automatic
    int nVSync;         // System.ini "VSync": 0 off, 1 on, 2 or more automatic
    int nDesktopBpp;    // the desktop's current depth
    int nDepthD3D;      // System data: full-screen depth choice of Direct3D (0 = 32, 1 = 16)
    int nDepthDD;       // System data: full-screen depth choice of DirectDraw (0 = 32, 1 = 16, 2 = 8)
    int bBitmaps24;     // System data: 24-bit bitmaps (no palette); 0 = 256-colour bitmaps
    int bVistaOrLater;  // Windows 6.0 or later
};

// The outcome: window or full screen, depth and v-sync as written back into the settings, and
// which refusal applies (0 none, else the text to show).
struct DisplayModeChoice
{
    int bWindowed;
    int nBpp;
    int nVSync;
    const char* lpError;
};

// "画面モードが不正です！" for a window whose depth differs from the desktop's, and for every other
// mode that cannot run.
extern const char kBadWindowModeText[];
extern const char kBadModeText[];

// Window mode, v-sync, depth and the validity check of the start-up. A depth is valid at 16 or 32,
// or 8 on DirectDraw in full screen with 256-colour bitmaps; a window also needs the desktop's depth.
DisplayModeChoice ChooseDisplayMode(const DisplayModeRequest& request);
// The DirectDraw presentation: 1 copies the back buffer (every window; full screen without v-sync
// or with a refresh rate below the frame rate), 0 flips on the vertical blank.
int ChooseNoFlip(int bWindowed, int nVSync, int nRefreshRate, int nFrameRate);

// Fills the sound names: records 0 to 16 the System data's 17 system sounds in order, record 16 + n
// database sound n for n = 1 up to the last entry (entry 0 of the table gets no record), each with
// one buffer, volume 0 and the third value 1. The table has 16 plus the number of database entries,
// and never fewer than the 17 system records.
void BuildSoundNames(cVector<SoundNameRecord>& names, const cVector<std::string>& vSystemSounds,
                     const cVector<cDbSound>& vDbSounds);

// The stage argument of the command line: blanks around it and one pair of enclosing double quotes
// removed.
std::string StageArgument(const char* lpCmdLine);
// Puts a test play's stage argument into "FreeStage" (a 260-byte field). Outside a test play nothing
// changes. An empty argument clears the field when the opening switch is on (a whole-game test play
// skips the opening stage). An argument of 260 bytes or more is not copied, cut, and the field is
// cleared: it names no file. Returns 0 in that one case, else 1.
int TakeTestPlayStage(char* szFreeStage, const std::string& argument, int bTestPlay, int bOpeningSwitch);
// Replaces a non-empty "FreeStage" by the newest numbered file of its name (extension replaced by
// the stage extension, or added when the name has none; suffixes _999 down to _000). 0 when there
// is none: the field is unchanged.
int ResolveFreeStage(char* szFreeStage);

// The system menu's size entries: entry n (1..5) makes the client area 640n x 480n.
constexpr int kSizeEntryCount = 5;
// "100% (640*480)" to "500% (3200*2400)", entry n at index n - 1.
extern const char* const kSizeEntryTexts[kSizeEntryCount];
// The entries that fit into the work area (right edge at least 640n, bottom edge at least 480n),
// in menu order from the top (smallest first), into lpFactors; their count.
int FittingSizeEntries(const RECT& rcWork, int* lpFactors);
// Where the window goes for entry n: from the window's top-left and its client width, the left edge
// keeps the client centre (halves toward zero), then both edges are pulled inside the work area.
POINT SizeEntryPosition(POINT ptWindow, int nClientWidth, int n, const RECT& rcWork);

// True when closing the window asks the quit question first: a normal start (neither a direct start
// nor a test play) in a window, outside the title scene.
bool AsksQuitQuestion(int bDirectStart, int bTestPlay, int bWindowed, int nCurScene);
