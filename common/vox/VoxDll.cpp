// Vox.dll's one entry: a new voice, or null when there is no memory for it.
#include <new>

#include "common/vox/VoxStreamVoice.h"

extern "C" __declspec(dllexport) cVoxVoice* CreateVox()
{
    return new (std::nothrow) cVoxStreamVoice();
}
