/*
 * Owns the voices made by Vox.dll and keeps at most one of them current. Load has to succeed
 * before SetVoices can make voices, and Play stops the current voice before it starts another. The
 * voices are deleted before the library is freed, because their code lies in it.
 */
#include "common/VoxOgg.h"

#include "common/MsgBox.h"
#include "common/OutsideLib.h"

cVoxOgg::~cVoxOgg()
{
    Release();
}

int cVoxOgg::Load()
{
    if (!m_hModule)
        m_hModule = LoadOutsideLibrary(L"Vox.dll");
    m_lpCreateVox = m_hModule ? reinterpret_cast<CreateVoxProc>(reinterpret_cast<void*>(GetProcAddress(m_hModule, "CreateVox"))) : nullptr;
    if (!m_lpCreateVox) {
        // A library without the entry point is let go at once, so a module is kept only together
        // with its CreateVox pointer.
        if (m_hModule) {
            FreeLibrary(m_hModule);
            m_hModule = nullptr;
        }
        ShowErrorText("oggの初期化に失敗！");
        return 0;
    }
    return 1;
}

void cVoxOgg::DeleteVoices()
{
    // Stop finds the current voice through m_Voices, so it has to run before the voices are
    // deleted; it also resets the current index, which would otherwise point into the new set.
    Stop();
    for (cVoxVoice* lpVoice : m_Voices) {
        if (lpVoice)
            lpVoice->Delete();
    }
    m_Voices.clear();
}

int cVoxOgg::SetVoices(int n)
{
    DeleteVoices();
    // Zero or fewer voices counts as done even without a library; asking for some without one
    // gives 0.
    if (!m_lpCreateVox || n <= 0)
        return n <= 0 ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        cVoxVoice* lpVoice = m_lpCreateVox();
        if (!lpVoice) {
            DeleteVoices();
            ReportOutOfMemory();
            return 0;
        }
        m_Voices.push_back(lpVoice);
    }
    return 1;
}

cVoxVoice* cVoxOgg::Voice(int v) const
{
    return v >= 0 && v < int(m_Voices.size()) ? m_Voices[v] : nullptr;
}

int cVoxOgg::Play(int v, const char* lpPath, int bLoop, int nVolume)
{
    if (!lpPath || !lpPath[0])
        return 0;
    // From here on the old music is silent, even when v does not exist or the file fails to load.
    // An empty path has returned earlier and leaves the current voice alone.
    Stop();
    cVoxVoice* lpVoice = Voice(v);
    if (!lpVoice)
        return 0;
    lpVoice->Release();
    if (!lpVoice->Load(lpPath)) {
        m_nCurVoice = -1;
        return 0;
    }
    if (nVolume < 100)
        lpVoice->SetVolume(float(nVolume) * 0.01f);
    lpVoice->SetLoop(bLoop ? kVoxLoopForever : 0);
    lpVoice->Play();
    m_nCurVoice = v;
    return 1;
}

void cVoxOgg::Stop()
{
    if (cVoxVoice* lpVoice = Voice(m_nCurVoice))
        lpVoice->Stop();
    m_nCurVoice = -1;
}

void cVoxOgg::SetVolume(int v, float fLevel)
{
    if (cVoxVoice* lpVoice = Voice(v))
        lpVoice->SetVolume(fLevel);
}

int cVoxOgg::Release()
{
    DeleteVoices();
    m_lpCreateVox = nullptr;
    if (!m_hModule)
        return 0;
    int nResult = FreeLibrary(m_hModule) ? 1 : 0;
    m_hModule = nullptr;
    return nResult;
}
