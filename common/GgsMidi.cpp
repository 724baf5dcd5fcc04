/*
 * Plays MIDI files through a library loaded at run time. LoadGuruGuruSMF fills a process-wide
 * table of entry points, and the small wrappers call through it, so cGgsMidi never touches a raw
 * pointer. Open must succeed before Play can be heard, since it loads the library and opens the
 * device. ReleaseGuruGuruSMF undoes both for every cGgsMidi object at once.
 */
#include "common/GgsMidi.h"

#include <windows.h>

#include <cstring>

#include "common/OutsideLib.h"
#include "common/Path.h"

namespace {

// Entry points in the order they are looked up; the ones the program calls have a type below.
const char* const kEntryNames[] = {
    "GGS4OpenDevice", "GGS4CloseDevice", "GGS4AddDlsW", "GGS4AddDlsA", "GGS4Play", "GGS4Stop", "GGS4Pause",
    "GGS4Restart", "GGS4SetMasterTempo", "GGS4SetMasterVolume", "GGS4SetMasterPitch", "GGS4GetPlayerStatus",
    "GGS4AddListFromFileW", "GGS4AddListFromFileA", "GGS4AddListFromMemory", "GGS4DeleteListItem",
    "GGS4ClearList", "GGS4EnumList", "GGS4GetSmfInformation",
};
// Each value is an index into kEntryNames, so the two must change together; the assertion below
// checks the count, not the order.
enum Entry
{
    kOpenDevice = 0,
    kCloseDevice = 1,
    kPlay = 4,
    kStop = 5,
    kPause = 6,
    kSetMasterVolume = 9,
    kAddListFromFileA = 13,
    kEntryCount = 19,
};
static_assert(sizeof(kEntryNames) / sizeof(kEntryNames[0]) == kEntryCount, "one name per entry point");

typedef int(WINAPI* OpenDeviceProc)(int nDevice, HWND hWnd);
typedef void(WINAPI* CloseDeviceProc)();
typedef int(WINAPI* AddListFromFileAProc)(const char* lpPath, int nOption, int nListNo);
typedef int(WINAPI* PlayProc)(int nOption, int nListNo, int a, int b, int c);
typedef int(WINAPI* StopProc)(int nFadeOut);
typedef int(WINAPI* PauseProc)();
typedef int(WINAPI* SetMasterVolumeProc)(int nVolume);

HMODULE s_hGgs = nullptr;
FARPROC s_Entries[kEntryCount] = {};

template <class T>
T EntryAs(Entry e)
{
    // Nothing checks T against the real entry point, so each type above must match the library's
    // signature and calling convention.
    return reinterpret_cast<T>(reinterpret_cast<void*>(s_Entries[e]));
}

int GgsOpenDevice(int nDevice, HWND hWnd)
{
    OpenDeviceProc f = EntryAs<OpenDeviceProc>(kOpenDevice);
    return f ? f(nDevice, hWnd) : cGgsMidi::kMissingEntry;
}

void GgsCloseDevice()
{
    if (CloseDeviceProc f = EntryAs<CloseDeviceProc>(kCloseDevice))
        f();
}

int GgsAddListFromFileA(const char* lpPath, int nOption, int nListNo)
{
    AddListFromFileAProc f = EntryAs<AddListFromFileAProc>(kAddListFromFileA);
    return f ? f(lpPath, nOption, nListNo) : cGgsMidi::kMissingEntry;
}

int GgsPlay(int nOption, int nListNo)
{
    PlayProc f = EntryAs<PlayProc>(kPlay);
    return f ? f(nOption, nListNo, 0, 0, 0) : cGgsMidi::kMissingEntry;
}

int GgsStop(int nFadeOut)
{
    StopProc f = EntryAs<StopProc>(kStop);
    return f ? f(nFadeOut) : cGgsMidi::kMissingEntry;
}

int GgsPause()
{
    PauseProc f = EntryAs<PauseProc>(kPause);
    return f ? f() : cGgsMidi::kMissingEntry;
}

int GgsSetMasterVolume(int nVolume)
{
    SetMasterVolumeProc f = EntryAs<SetMasterVolumeProc>(kSetMasterVolume);
    return f ? f(nVolume) : cGgsMidi::kMissingEntry;
}

} // namespace

int LoadGuruGuruSMF()
{
    // A library already loaded counts as success, so Open may be called repeatedly.
    if (s_hGgs)
        return 0;
    s_hGgs = LoadOutsideLibrary(L"GuruGuruSMF4.dll");
    if (!s_hGgs)
        return 1;
    // A name the library lacks leaves a null in the table without failing the load; its wrapper
    // then returns kMissingEntry.
    for (int i = 0; i < kEntryCount; ++i)
        s_Entries[i] = GetProcAddress(s_hGgs, kEntryNames[i]);
    return 0;
}

void ReleaseGuruGuruSMF()
{
    if (!s_hGgs)
        return;
    // The device is closed while the library's code is still mapped. Clearing the table afterwards
    // keeps later wrapper calls from jumping into unloaded code.
    GgsCloseDevice();
    FreeLibrary(s_hGgs);
    s_hGgs = nullptr;
    std::memset(s_Entries, 0, sizeof(s_Entries));
}

int cGgsMidi::Open(int bDevice)
{
    if (LoadGuruGuruSMF() != 0)
        return 0;
    if (GgsOpenDevice(bDevice ? -1100 : -1, nullptr) != 0)
        return 0;
    m_nListNo = 0;
    m_nVolume = 0;
    return 1;
}

void cGgsMidi::Halt(int bPause)
{
    if (bPause)
        GgsPause();
    else
        GgsStop(0);
}

int cGgsMidi::Play(int n, const char* lpPath, int bLoop, int nVolume)
{
    // The pause comes before the path is checked, so a refused file still pauses what was playing.
    Halt(1);
    if (!lpPath || !HasExtension(lpPath, "mid"))
        return 0;
    if (GgsAddListFromFileA(lpPath, 0, n) != 0)
        return 0;
    // Maps the volume onto a scale ending at 0, dropping the fraction before the subtraction: 0
    // gives -127, 50 gives 63 - 127 = -64, and 100 gives 0.
    int nMaster = int(1.27 * nVolume) - 127;
    GgsSetMasterVolume(nMaster);
    GgsPlay(bLoop ? 1 : 0, n);
    // Reached only once the file was added, so a refused one leaves the previous number and volume
    // recorded.
    m_nListNo = n;
    m_nVolume = nMaster;
    return 1;
}
