#include "common/Path.h"

#include <windows.h>

#include <cstring>

#include "common/StrUtil.h"

namespace {

// Copies at most nSize - 1 bytes and terminates; returns false when the text was cut.
bool CopyBounded(char* lpOut, std::size_t nSize, const char* lpText)
{
    std::size_t n = std::strlen(lpText);
    bool fits = n < nSize;
    if (!fits)
        n = nSize - 1;
    std::memmove(lpOut, lpText, n);
    lpOut[n] = '\0';
    return fits;
}

} // namespace

int ChangeExtension(char* lpOut, const char* lpPath, const char* lpExt)
{
    if (!lpOut)
        return 0;
    if (!lpPath) {
        lpOut[0] = '\0';
        return 0;
    }
    const char* dot = std::strrchr(lpPath, '.');
    if (!dot) {
        CopyBounded(lpOut, MAX_PATH, lpPath);
        return 0;
    }
    std::string result(lpPath, static_cast<std::size_t>(dot - lpPath));
    if (lpExt) {
        result += '.';
        result += lpExt;
    }
    if (result.size() >= MAX_PATH) {
        CopyBounded(lpOut, MAX_PATH, lpPath);
        return 0;
    }
    std::memcpy(lpOut, result.c_str(), result.size() + 1);
    return 1;
}

int RemoveExtension(char* lpPath)
{
    if (!lpPath)
        return 0;
    char* dot = std::strrchr(lpPath, '.');
    if (!dot)
        return 0;
    *dot = '\0';
    return 1;
}

int RemoveExtensionInPlace(std::string& path)
{
    std::size_t dot = std::strlen(path.c_str());
    dot = path.rfind('.', dot ? dot - 1 : 0);
    if (dot == std::string::npos)
        return 0;
    path.resize(dot);
    return 1;
}

int GetExtension(char* lpOut, const char* lpPath)
{
    if (!lpOut || !lpPath)
        return 0;
    const char* dot = std::strrchr(lpPath, '.');
    if (!dot)
        return 0;
    CopyBounded(lpOut, MAX_PATH, dot + 1);
    return 1;
}

int HasExtension(const char* lpPath, const char* lpExt)
{
    char ext[MAX_PATH];
    if (!GetExtension(ext, lpPath))
        return 0;
    return lstrcmpA(ext, lpExt ? lpExt : "") == 0 ? 1 : 0;
}
