// Vox.dll's one entry: a new voice, or null when there is no memory for it.
#include <windows.h>

#include <new>

#include "common/vox/VoxStreamVoice.h"

namespace __gnu_cxx {
// The C++ runtime linked into this library: frees its reserve for exceptions thrown when memory
// runs out, which it takes from the C runtime's heap as the library is loaded.
void __freeres() noexcept;
} // namespace __gnu_cxx

extern "C" __declspec(dllexport) cVoxVoice* CreateVox()
{
    return new (std::nothrow) cVoxStreamVoice();
}

// The music layer loads this library at each start of the game and frees it at each end, and the
// heap it takes from is the program's: unloaded while the program goes on, the library gives that
// reserve back (at the program's end the whole heap goes anyway).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD nReason, LPVOID lpReserved)
{
    if (nReason == DLL_PROCESS_DETACH && !lpReserved)
        __gnu_cxx::__freeres();
    return TRUE;
}
