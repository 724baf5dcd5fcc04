/*
 * Finds the last dot with strrchr and reads or replaces what follows it.
 */
#include "common/MusicPath.h"

#include <windows.h>

#include <cstring>

bool MusicExtension(const char* lpPath, std::string& ext)
{
    ext.clear();
    const char* dot = lpPath ? std::strrchr(lpPath, '.') : nullptr;
    if (!dot)
        return false;
    ext = dot + 1;
    return true;
}

bool MusicChangeExtension(char* lpOut, const char* lpPath, const char* lpExt)
{
    const char* dot = lpPath ? std::strrchr(lpPath, '.') : nullptr;
    if (!dot)
        return false;
    std::size_t nStem = std::size_t(dot - lpPath) + 1;
    std::size_t nExt = std::strlen(lpExt);
    if (nStem + nExt >= MAX_PATH)
        return false;
    // The stem keeps its dot: "a.wav" with "ogg" gives nStem 2 and nExt 3. memmove allows lpOut to
    // be lpPath itself.
    std::memmove(lpOut, lpPath, nStem);
    std::memcpy(lpOut + nStem, lpExt, nExt + 1);
    return true;
}
