#pragma once
// The music layer of both programs: background music from Ogg Vorbis files through Vox.dll, and from
// MIDI files through GuruGuruSMF4.dll or, when that library or its device is missing, through the
// program's own stream players (cMidiStream). One global instance per program; every call comes
// from one thread (the editor's user-interface thread, the game's window thread).
//
// A slot is one entry of the caller's two BGM tables (one Ogg, one MIDI entry per slot); a channel
// is one voice / one stream player. While the layer is disabled every operation does nothing and
// reports success.
#include <windows.h>

#include <memory>

#include "common/GgsMidi.h"
#include "common/MidiStream.h"
#include "common/Vector.h"
#include "common/VoxOgg.h"

// One element of a BGM table, owned by the caller.
struct BgmEntry
{
    char szPath[MAX_PATH];
    int nVolume; // 0..100
};

class cBgmPlayer
{
public:
    enum SlotKind
    {
        kSlotNone = 0,
        kSlotOgg = 1,
        kSlotMidi = 2,
    };
    enum ChannelState
    {
        kSilent = 0,
        kOggPlaying = 1,
        kMidiPlaying = 2,
    };

    cBgmPlayer() = default;
    ~cBgmPlayer();
    cBgmPlayer(const cBgmPlayer&) = delete;
    cBgmPlayer& operator=(const cBgmPlayer&) = delete;

    // Opens the MIDI library (falls back to the own players), loads Vox.dll and enables the layer
    // with nChannels channels and nSlots slots of the two tables (each nSlots elements, owned by the
    // caller and alive while the layer is). 0 when Vox.dll cannot be used: the layer stays
    // disabled and nothing stays open.
    int Init(int nChannels, BgmEntry* lpOggEntries, BgmEntry* lpMidiEntries, int nSlots, int bDevice);
    // Sizes the per-channel parts; every channel silent. 1.
    int SetChannels(int n);
    // Stores the path and volume in the slot's entries by the path's extension: "mid"/"MID" (the
    // MIDI entry, extension written as "mid") and "ogg"/"OGG" (the Ogg entry) give 1; any other
    // extension puts the path into both entries (kind not set) and no extension clears both;
    // those give 0.
    int SetBgm(int nSlot, const char* lpPath, int nVolume);
    // Starts the slot on the channel: 1 when it plays (or when the slot is already the current one
    // and bForce is 0), 0 when it cannot be played (the channel is then silent, no current slot).
    // Starting Ogg stops MIDI and starting MIDI stops Ogg. bPauseMode: how MIDI is halted when a
    // slot of no kind starts as Ogg (1 pauses, 0 stops).
    int Play(int nChannel, int nSlot, int bLoop, int bPauseMode, int bForce);
    // Silences MIDI and Ogg; the current slot stays.
    void Stop();
    // Frees both libraries and all players and disables the layer; Init may follow again.
    void Release();
    // Halts every own stream player (0 stops, 1 pauses).
    void StreamStopAll(int nMode);
    // Plays the MIDI entry on the channel's own stream player (the only one that exists
    // afterwards): 1 when the file has a song. The entry's volume is not applied.
    int StreamPlay(int nChannel, const BgmEntry& entry, int bLoop);

    int IsEnabled() const { return m_bEnabled; }
    int IsGgsActive() const { return m_bGgsActive; }
    int CurrentSlot() const { return m_nCurSlot; }
    int GetSlotKind(int nSlot) const { return m_SlotKinds.At(nSlot); }
    int GetChannelState(int nChannel) const { return m_ChannelStates.At(nChannel); }
    const cVoxOgg& Ogg() const { return m_Ogg; }
    const cGgsMidi& Ggs() const { return m_Ggs; }
    // The channel's own stream player, or null.
    cMidiStream* StreamPlayer(int nChannel) const;

private:
    void StopMidi(int nMode);
    int PlayMidi(int nChannel, int nSlot, int bLoop);
    void ReleaseAll();

    int m_bEnabled = 0;
    cVoxOgg m_Ogg;
    BgmEntry* m_lpOggEntries = nullptr;
    int m_bGgsActive = 0;
    cGgsMidi m_Ggs;
    cVector<std::unique_ptr<cMidiStream>> m_Streams;
    BgmEntry* m_lpMidiEntries = nullptr;
    int m_nCurSlot = -1;
    cVector<int> m_SlotKinds;
    cVector<int> m_ChannelStates;
};
