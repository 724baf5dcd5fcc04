/*
 * Plays one music slot at a time, through the Ogg player or one of two MIDI back ends. Init picks
 * the MIDI back end, and StopMidi and PlayMidi then use m_bGgsActive to reach either the library
 * or the own stream players. SetBgm files a path under a slot and records its kind; Play tries the
 * formats that kind allows and stops the other format once the new one has started. Init must
 * succeed first, because the flag m_bEnabled turns the other calls into no-ops.
 */
#include "common/BgmPlayer.h"

#include <cstring>

#include "common/Path.h"

namespace {

// Copies the path with its terminator and has no length check of its own: lpPath must be shorter
// than MAX_PATH, which SetBgm tests through bFits.
void SetEntry(BgmEntry& entry, const char* lpPath, int nVolume)
{
    std::memcpy(entry.szPath, lpPath, std::strlen(lpPath) + 1);
    entry.nVolume = nVolume;
}

} // namespace

cBgmPlayer::~cBgmPlayer()
{
    ReleaseAll();
}

int cBgmPlayer::Init(int nChannels, BgmEntry* lpOggEntries, BgmEntry* lpMidiEntries, int nSlots, int bDevice)
{
    if (m_bEnabled)
        ReleaseAll();
    if (m_Ggs.Open(bDevice)) {
        m_bGgsActive = 1;
    } else {
        m_bGgsActive = 0;
        m_Streams.clear();
    }
    if (!m_Ogg.Load()) {
        ReleaseAll();
        return 0;
    }
    // Set before SetChannels, which returns at once while the layer is disabled and would leave
    // the channel states and stream players unsized.
    m_bEnabled = 1;
    SetChannels(nChannels);
    m_lpOggEntries = lpOggEntries;
    m_lpMidiEntries = lpMidiEntries;
    m_SlotKinds.assign(nSlots > 0 ? std::size_t(nSlots) : 0, kSlotNone);
    m_nCurSlot = -1;
    return 1;
}

int cBgmPlayer::SetChannels(int n)
{
    if (!m_bEnabled)
        return 1;
    if (n < 0)
        n = 0;
    if (!m_bGgsActive)
        m_Streams.resize(std::size_t(n));
    m_Ogg.SetVoices(n);
    m_ChannelStates.assign(std::size_t(n), kSilent);
    return 1;
}

int cBgmPlayer::SetBgm(int nSlot, const char* lpPath, int nVolume)
{
    if (!m_bEnabled)
        return 1;
    int& kind = m_SlotKinds.At(nSlot);
    if (nSlot < 0 || nSlot >= m_SlotKinds.Size())
        return 0;
    BgmEntry& ogg = m_lpOggEntries[nSlot];
    BgmEntry& midi = m_lpMidiEntries[nSlot];
    char ext[MAX_PATH];
    // A path that does not fit an entry would name another file once cut: refused like no path.
    bool bFits = lpPath && std::strlen(lpPath) < MAX_PATH;
    if (!bFits || !GetExtension(ext, lpPath)) {
        SetEntry(ogg, "", 0);
        SetEntry(midi, "", 0);
        kind = kSlotNone;
        return 0;
    }
    if (!std::strcmp(ext, "mid") || !std::strcmp(ext, "MID")) {
        ChangeExtension(midi.szPath, lpPath, "mid");
        midi.nVolume = nVolume;
        kind = kSlotMidi;
        return 1;
    }
    if (!std::strcmp(ext, "ogg") || !std::strcmp(ext, "OGG")) {
        SetEntry(ogg, lpPath, nVolume);
        kind = kSlotOgg;
        return 1;
    }
    SetEntry(ogg, lpPath, nVolume);
    SetEntry(midi, lpPath, nVolume);
    kind = kSlotNone;
    return 0;
}

void cBgmPlayer::StopMidi(int nMode)
{
    if (m_bGgsActive)
        m_Ggs.Halt(nMode);
    else
        StreamStopAll(nMode);
}

// Ogg is stopped only after MIDI has started. On failure it is left alone here, and Play silences
// both formats.
int cBgmPlayer::PlayMidi(int nChannel, int nSlot, int bLoop)
{
    const BgmEntry& midi = m_lpMidiEntries[nSlot];
    int ok = m_bGgsActive ? m_Ggs.Play(nChannel, midi.szPath, bLoop, midi.nVolume) : StreamPlay(nChannel, midi, bLoop);
    if (!ok)
        return 0;
    m_ChannelStates.At(nChannel) = kMidiPlaying;
    m_Ogg.Stop();
    return 1;
}

int cBgmPlayer::Play(int nChannel, int nSlot, int bLoop, int bPauseMode, int bForce)
{
    if (!m_bEnabled)
        return 1;
    if (nSlot == m_nCurSlot && !bForce)
        return 1;
    m_nCurSlot = nSlot;
    int kind = m_SlotKinds.At(nSlot);
    bool bSlotOk = nSlot >= 0 && nSlot < m_SlotKinds.Size();
    if (bSlotOk) {
        const BgmEntry& ogg = m_lpOggEntries[nSlot];
        // A slot of no kind has its path in both entries, so it is tried as Ogg first and as MIDI
        // when that fails. A slot of a known kind gets only its own format.
        if (kind == kSlotOgg || kind == kSlotNone) {
            if (m_Ogg.Play(nChannel, ogg.szPath, bLoop, ogg.nVolume)) {
                m_ChannelStates.At(nChannel) = kOggPlaying;
                StopMidi(kind == kSlotOgg ? 0 : bPauseMode);
                return 1;
            }
        }
        if ((kind == kSlotMidi || kind == kSlotNone) && PlayMidi(nChannel, nSlot, bLoop))
            return 1;
    }
    m_ChannelStates.At(nChannel) = kSilent;
    // Forgetting the slot lets a later unforced Play of the same number try again instead of being
    // answered as already current.
    m_nCurSlot = -1;
    m_Ogg.Stop();
    StopMidi(0);
    return 0;
}

// Since m_nCurSlot is kept, playing the same slot again after this needs bForce.
void cBgmPlayer::Stop()
{
    if (!m_bEnabled)
        return;
    StopMidi(0);
    m_Ogg.Stop();
}

// Does not test m_bEnabled, because Init also calls it when Vox.dll fails to load, at a point
// where the MIDI library may be open but the layer is not yet enabled.
void cBgmPlayer::ReleaseAll()
{
    m_Ogg.Release();
    if (m_bGgsActive)
        ReleaseGuruGuruSMF();
    m_Streams.clear();
    m_bGgsActive = 0;
    m_bEnabled = 0;
    m_nCurSlot = -1;
}

void cBgmPlayer::Release()
{
    if (m_bEnabled)
        ReleaseAll();
}

void cBgmPlayer::StreamStopAll(int nMode)
{
    if (!m_bEnabled)
        return;
    for (std::unique_ptr<cMidiStream>& player : m_Streams) {
        if (player)
            player->Halt(nMode);
    }
}

int cBgmPlayer::StreamPlay(int nChannel, const BgmEntry& entry, int bLoop)
{
    if (!m_bEnabled)
        return 1;
    StreamStopAll(1);
    for (std::unique_ptr<cMidiStream>& player : m_Streams)
        player.reset();
    if (!HasExtension(entry.szPath, "mid"))
        return 0;
    std::unique_ptr<cMidiStream>& slot = m_Streams.At(nChannel);
    if (nChannel < 0 || nChannel >= m_Streams.Size())
        return 0;
    slot.reset(new cMidiStream(entry.szPath));
    if (!slot->HasImage())
        return 0;
    slot->Play(bLoop);
    return 1;
}

cMidiStream* cBgmPlayer::StreamPlayer(int nChannel) const
{
    return nChannel >= 0 && nChannel < m_Streams.Size() ? m_Streams[std::size_t(nChannel)].get() : nullptr;
}
