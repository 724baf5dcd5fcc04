#pragma once
// The Ogg voices of Vox.dll (interface in common/vox/VoxVoice.h), one per music channel.
#include <windows.h>

#include <vector>

#include "common/vox/VoxVoice.h"

class cVoxOgg
{
public:
    cVoxOgg() = default;
    ~cVoxOgg();
    cVoxOgg(const cVoxOgg&) = delete;
    cVoxOgg& operator=(const cVoxOgg&) = delete;

    // Loads Vox.dll from the program's folder and finds "CreateVox". Without them: the error box
    // "oggの初期化に失敗！" and 0.
    int Load();
    // Replaces the voices by n new ones (the old voices are deleted). A voice that cannot be made:
    // ReportOutOfMemory and 0, with no voices left.
    int SetVoices(int n);
    // Plays the file on voice v from its start: an empty path, a voice that does not exist or a
    // file that does not load gives 0 (nothing plays). A volume below 100 sets the voice's level to
    // volume / 100; 100 leaves the voice's own level. Loops for ever when bLoop is set.
    int Play(int v, const char* lpPath, int bLoop, int nVolume);
    // Stops the current voice, if any.
    void Stop();
    // Level of voice v, 0.0 .. 1.0.
    void SetVolume(int v, float fLevel);
    // Deletes every voice and frees the library: the result of FreeLibrary, 0 when nothing was
    // loaded.
    int Release();

    int IsLoaded() const { return m_hModule != nullptr; }
    int VoiceCount() const { return int(m_Voices.size()); }
    int CurrentVoice() const { return m_nCurVoice; }
    // The voice, or null when there is none at v.
    cVoxVoice* Voice(int v) const;

private:
    void DeleteVoices();

    std::vector<cVoxVoice*> m_Voices;
    int m_nCurVoice = -1;
    HMODULE m_hModule = nullptr;
    CreateVoxProc m_lpCreateVox = nullptr;
};
