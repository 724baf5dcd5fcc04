#pragma once
// The editor's sound previews through the media control interface (MCI): a fixed set of device
// slots, each an open device for one file; one slot at a time is the current, playing one. MCI
// errors never reach the user: they go to the error log. While disabled every operation does
// nothing and reports success.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

class cMciSound
{
public:
    cMciSound() = default;
    ~cMciSound();
    cMciSound(const cMciSound&) = delete;
    cMciSound& operator=(const cMciSound&) = delete;

    // Enabled, no current slot.
    void Init();
    // Closes every slot, then opens one slot of the device type (a literal that outlives the
    // slots) per name of the null-terminated list; a slot that does not open stays unusable.
    // False only when the slots cannot be allocated.
    bool Open(const char* lpType, const char* const* lpNames);
    // Stops the current slot and opens the slot again with another file; "sequencer" first closes
    // the devices of every slot (there is only one sequencer). False when the open fails, and for
    // a "waveaudio" file that IsPlayableWaveFile refuses.
    bool ChangeSound(int nSlot, const char* lpType, const char* lpElement);
    // Plays a slot from dwFrom (or from where it stands with bKeepPos); with bNotify the window
    // receives the system's end-of-play notification. The slot becomes the current one.
    void Play(HWND hWnd, int nSlot, int bNotify, int bKeepPos, DWORD dwFrom);
    // Stops and rewinds (0) or pauses (1) the current slot; no current slot afterwards.
    void Stop(int bPause);
    // Closes every open device and frees the slots.
    void CloseAll();
    // CloseAll, then disabled.
    void Shutdown();
    // The preview of a ".mid" (sequencer, with notification; the caller's path buffer gets the
    // extension "mid") or ".wav" file (waveaudio) on the slot from dwFrom: 1 when it started,
    // 0 for any other extension (the current slot goes on) or a file that does not open (a wave
    // file the game could not play among them).
    int PlayFile(HWND hWnd, int nSlot, char* lpPath, DWORD dwFrom);

    int IsEnabled() const { return m_bEnabled; }
    int CurrentSlot() const { return m_nCurSlot; }
    int SlotCount() const { return m_nSlots; }
    // The slot's device, 0 when it has none.
    MCIDEVICEID Device(int nSlot) const;

private:
    bool IsSlot(int nSlot) const { return nSlot >= 0 && nSlot < m_nSlots; }
    void CloseSlot(int nSlot);

    int m_bEnabled = 0;
    std::unique_ptr<MCI_OPEN_PARMSA[]> m_Slots;
    int m_nCurSlot = -1;
    int m_nSlots = 0;
};
