/*
 * Plays sound files through MCI string-typed devices held in an array of slots. A slot whose
 * device number is 0 has no open device, and the open and close paths clear the whole structure to
 * keep that mark true. Playing a file by path runs through an extension check, a stop of the
 * current slot, the reopening of the target slot and the play command. The enabled switch must be
 * set by Init first, since the operations return early without it.
 */
#include "common/MciSound.h"

#include <cstring>
#include <new>

#include "common/Log.h"
#include "common/Path.h"
#include "common/WaveFormat.h"

namespace {

MCIERROR OpenDevice(MCI_OPEN_PARMSA& slot, const char* lpType, const char* lpElement)
{
    std::memset(&slot, 0, sizeof(slot));
    slot.lpstrDeviceType = lpType;
    slot.lpstrElementName = lpElement;
    MCIERROR mr = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&slot));
    // A failed open may leave fields filled in; clearing them keeps device number 0 as the sign of
    // an unusable slot.
    if (mr != 0)
        std::memset(&slot, 0, sizeof(slot));
    return mr;
}

} // namespace

cMciSound::~cMciSound()
{
    CloseAll();
}

void cMciSound::Init()
{
    m_bEnabled = 1;
    m_nCurSlot = -1;
}

bool cMciSound::Open(const char* lpType, const char* const* lpNames)
{
    if (!m_bEnabled)
        return true;
    CloseAll();
    int n = 0;
    // Counts the names up to the null entry; a null list counts as zero names.
    while (lpNames && lpNames[n])
        ++n;
    // At least one element is allocated, so a null pointer here means only that memory ran out.
    // CloseAll has already set the count to 0, so after a failure IsSlot refuses every index.
    m_Slots.reset(new (std::nothrow) MCI_OPEN_PARMSA[n > 0 ? n : 1]());
    if (!m_Slots)
        return false;
    m_nSlots = n;
    for (int i = 0; i < n; ++i)
        OpenDevice(m_Slots[i], lpType, lpNames[i]);
    m_nCurSlot = -1;
    return true;
}

MCIDEVICEID cMciSound::Device(int nSlot) const
{
    return IsSlot(nSlot) ? m_Slots[nSlot].wDeviceID : 0;
}

// The caller checks the index first. The slot is cleared even when the close fails, so the old
// device number is not used again.
void cMciSound::CloseSlot(int nSlot)
{
    MCI_OPEN_PARMSA& slot = m_Slots[nSlot];
    if (slot.wDeviceID) {
        MCIERROR mr = mciSendCommandA(slot.wDeviceID, MCI_CLOSE, 0, 0);
        if (mr != 0)
            WriteErrorLogF("MCI_CLOSE失敗！ %d", nSlot);
    }
    std::memset(&slot, 0, sizeof(slot));
}

bool cMciSound::ChangeSound(int nSlot, const char* lpType, const char* lpElement)
{
    if (!m_bEnabled)
        return true;
    if (!IsSlot(nSlot))
        return false;
    // This stops whichever slot is current, not just nSlot, and must come before the close because
    // Stop sends its commands to the open device.
    Stop(0);
    if (std::strcmp(lpType, "sequencer") != 0) {
        CloseSlot(nSlot);
    } else {
        // Only one sequencer can be open. The closed slots are cleared too, so that none keeps a
        // device number that the system may give to another device later.
        for (int i = 0; i < m_nSlots; ++i) {
            if (m_Slots[i].wDeviceID)
                mciSendCommandA(m_Slots[i].wDeviceID, MCI_CLOSE, 0, 0);
            std::memset(&m_Slots[i], 0, sizeof(m_Slots[i]));
        }
    }
    // A wave file the game could not play is not opened either (a damaged header never reaches
    // the wave device).
    const bool bRefused = std::strcmp(lpType, "waveaudio") == 0 && !IsPlayableWaveFile(lpElement);
    // The old device is already closed here, so after a refusal or a failed open the slot stays
    // empty rather than going back to its former file.
    if (bRefused || OpenDevice(m_Slots[nSlot], lpType, lpElement) != 0) {
        WriteErrorLogF("ChangeSound失敗！ %s", lpElement);
        return false;
    }
    return true;
}

void cMciSound::Play(HWND hWnd, int nSlot, int bNotify, int bKeepPos, DWORD dwFrom)
{
    if (!m_bEnabled || !IsSlot(nSlot))
        return;
    // Stop(0) also rewinds, even when nSlot itself is current. Resuming with bKeepPos therefore
    // works only after Stop(1), which pauses and leaves no current slot.
    if (m_nCurSlot >= 0)
        Stop(0);
    MCI_PLAY_PARMS play = {};
    DWORD dwFlags = 0;
    if (!bKeepPos) {
        play.dwFrom = dwFrom;
        dwFlags |= MCI_FROM;
    }
    if (bNotify) {
        play.dwCallback = reinterpret_cast<DWORD_PTR>(hWnd);
        dwFlags |= MCI_NOTIFY;
    }
    mciSendCommandA(m_Slots[nSlot].wDeviceID, MCI_PLAY, dwFlags, reinterpret_cast<DWORD_PTR>(&play));
    m_nCurSlot = nSlot;
}

void cMciSound::Stop(int bPause)
{
    if (!m_bEnabled || !IsSlot(m_nCurSlot)) {
        m_nCurSlot = -1;
        return;
    }
    MCIDEVICEID id = m_Slots[m_nCurSlot].wDeviceID;
    if (!bPause) {
        MCIERROR mr = mciSendCommandA(id, MCI_STOP, 0, 0);
        if (mr != 0)
            WriteErrorLogF("Stop失敗！ mr = %8x stop =%d", unsigned(mr), m_nCurSlot);
        else
            WriteErrorLogF("Stop成功！ mr = %8x stop =%d", unsigned(mr), m_nCurSlot);
        MCI_SEEK_PARMS seek = {};
        // The rewind makes a later Play with bKeepPos start from the beginning.
        mciSendCommandA(id, MCI_SEEK, MCI_SEEK_TO_START, reinterpret_cast<DWORD_PTR>(&seek));
    } else {
        MCI_GENERIC_PARMS pause = {};
        mciSendCommandA(id, MCI_PAUSE, 0, reinterpret_cast<DWORD_PTR>(&pause));
    }
    m_nCurSlot = -1;
}

void cMciSound::CloseAll()
{
    for (int i = 0; i < m_nSlots; ++i) {
        if (m_Slots[i].wDeviceID)
            mciSendCommandA(m_Slots[i].wDeviceID, MCI_CLOSE, 0, 0);
    }
    // The devices are closed first because their numbers are stored in this array. With the count
    // at 0 a second call, such as the destructor's after Shutdown, does nothing.
    m_Slots.reset();
    m_nSlots = 0;
    m_nCurSlot = -1;
}

void cMciSound::Shutdown()
{
    CloseAll();
    m_bEnabled = 0;
}

int cMciSound::PlayFile(HWND hWnd, int nSlot, char* lpPath, DWORD dwFrom)
{
    if (!m_bEnabled)
        return 1;
    char ext[MAX_PATH];
    if (!lpPath || !GetExtension(ext, lpPath))
        return 0;
    const char* lpType = nullptr;
    int bNotify = 0;
    // Only all-lower and all-upper spellings match: "song.MID" is played, "song.Mid" gives 0. The
    // check precedes ChangeSound, so an unknown extension does not disturb the current sound.
    if (!std::strcmp(ext, "mid") || !std::strcmp(ext, "MID")) {
        ChangeExtension(lpPath, lpPath, "mid");
        lpType = "sequencer";
        bNotify = 1;
    } else if (!std::strcmp(ext, "wav") || !std::strcmp(ext, "WAV")) {
        lpType = "waveaudio";
    } else {
        return 0;
    }
    if (!ChangeSound(nSlot, lpType, lpPath))
        return 0;
    Play(hWnd, nSlot, bNotify, 0, dwFrom);
    return 1;
}
