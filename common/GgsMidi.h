#pragma once
// The outside MIDI library "GuruGuruSMF4.dll". Its module and entry points are process-wide, looked
// up once from the program's own folder; a missing entry point is never called (the wrappers that
// return a code return 15 for it).

// Loads the library and looks up its entry points: 0 when it is (or already was) loaded, 1 when it
// cannot be loaded.
int LoadGuruGuruSMF();
// Closes the device and frees the library.
void ReleaseGuruGuruSMF();

class cGgsMidi
{
public:
    // The code a wrapper returns for an entry point the library lacks.
    static constexpr int kMissingEntry = 15;

    // Loads the library and opens its device (-1100 with the device flag, else -1): 1 when opened.
    int Open(int bDevice);
    // Pause 1 pauses, 0 stops.
    void Halt(int bPause);
    // Plays the ".mid" file as list n at volume 0..100 (master volume trunc(1.27 * volume) - 127):
    // 1 when started; another extension or a file the library refuses gives 0.
    int Play(int n, const char* lpPath, int bLoop, int nVolume);

    int ListNo() const { return m_nListNo; }
    int MasterVolume() const { return m_nVolume; }

private:
    int m_nListNo = 0;
    int m_nVolume = 0;
};
