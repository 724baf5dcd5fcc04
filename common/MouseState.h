#pragma once
// The mouse as a window samples it: position relative to the window's usable client area and the
// state of the two buttons with their edges.

// What cMouseState::Update computes.
enum MouseSampleFlags : int
{
    kMouseButtons = 1,  // whether each button is down now
    kMousePressed = 2,  // press edges (each press reported once, process-wide)
    kMouseReleased = 4, // release edges (per record)
    kMouseAll = 7,
};

class cMouseState
{
public:
    cMouseState() { Init(); }

    // Zero position, flags 7, every button 0.
    void Init();
    // Reads the buttons (GetAsyncKeyState) and computes the edges that the flags ask for. Always 1.
    int Update(int nFlags);
    // The same from given button states, for the rules alone.
    int UpdateFrom(int nFlags, bool bLeftDown, bool bRightDown);

    int x;
    int y;
    int nFlags;
    int bLeftDown;
    int bRightDown;
    int bLeftPressed;
    int bRightPressed;
    int bLeftReleased;
    int bRightReleased;
};

// Clears the process-wide press latches (a fresh start for tests and after focus changes).
void ResetMousePressLatches();
