#include "common/OutsideLib.h"

#include <cstdlib>

namespace {
std::wstring s_Folder;
bool s_bFolderSet = false;
} // namespace

std::wstring OutsideLibraryFolder()
{
    if (s_bFolderSet)
        return s_Folder;
    wchar_t module[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    wchar_t drive[_MAX_DRIVE];
    wchar_t dir[_MAX_DIR];
    if (_wsplitpath_s(module, drive, _MAX_DRIVE, dir, _MAX_DIR, nullptr, 0, nullptr, 0) != 0)
        return std::wstring();
    return std::wstring(drive) + dir;
}

void SetOutsideLibraryFolder(const wchar_t* lpFolder)
{
    s_bFolderSet = lpFolder != nullptr;
    s_Folder = lpFolder ? lpFolder : L"";
}

HMODULE LoadOutsideLibrary(const wchar_t* lpName)
{
    std::wstring folder = OutsideLibraryFolder();
    // Without a folder there is no full path, and a bare name is never loaded.
    if (folder.empty())
        return nullptr;
    std::wstring path = folder + lpName;
    // The library's own dependencies are looked up beside it first, not in the current folder.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
