#include "common/FileDialog.h"

#include <commdlg.h>
#include <shlobj.h>

#include <cstring>
#include <mutex>

#include "common/Path.h"
#include "common/UiSeam.h"

namespace {

std::mutex s_DisplayLock;
FileDialogDisplay s_Display{};

FileDialogDisplay CurrentDisplay()
{
    std::lock_guard<std::mutex> lock(s_DisplayLock);
    return s_Display;
}

UINT_PTR CALLBACK EmptyHook(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

HINSTANCE OwnerInstance(HWND hOwner)
{
    return hOwner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hOwner, GWLP_HINSTANCE)) : nullptr;
}

BOOL RunFileDialog(FileDialogKind kind, OPENFILENAMEA* lpOfn)
{
    FileDialogDisplay display = CurrentDisplay();
    if (display.lpNeedsOldStyle && display.lpNeedsOldStyle()) {
        lpOfn->Flags |= OFN_ENABLEHOOK;
        lpOfn->lpfnHook = &EmptyHook;
    }
    if (display.lpBeforeShow)
        display.lpBeforeShow();
    BOOL chosen = SystemFileDialog(kind, lpOfn);
    if (display.lpAfterShow)
        display.lpAfterShow();
    return chosen;
}

// The folder and names of a multiple selection: folder NUL name NUL ... NUL NUL.
void AppendSelection(const char* lpBuf, int nSize, std::vector<std::string>& files)
{
    std::size_t size = static_cast<std::size_t>(nSize);
    std::size_t first = strnlen(lpBuf, size);
    if (first + 1 >= size || lpBuf[first + 1] == '\0') {
        files.emplace_back(lpBuf, first);
        return;
    }
    std::string folder(lpBuf, first);
    // A drive root already ends in its separator.
    std::string prefix = (!folder.empty() && folder.back() == '\\') ? folder : folder + "\\";
    for (std::size_t pos = first + 1; pos < size && lpBuf[pos];) {
        std::size_t len = strnlen(lpBuf + pos, size - pos);
        files.push_back(prefix + std::string(lpBuf + pos, len));
        pos += len + 1;
    }
}

int CALLBACK BrowseCallback(HWND hWnd, UINT uMsg, LPARAM lParam, LPARAM lpData)
{
    if (uMsg == BFFM_INITIALIZED) {
        SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, lpData);
    } else if (uMsg == BFFM_SELCHANGED) {
        char path[MAX_PATH];
        if (SHGetPathFromIDListA(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
            SendMessageA(hWnd, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
}

} // namespace

std::string FileDialogFilter(const std::string& description, const std::string& pattern)
{
    std::string filter = description;
    filter.push_back('\0');
    filter += pattern;
    filter.push_back('\0');
    filter.push_back('\0');
    return filter;
}

int OpenFileDialog(HWND hOwner, char* lpBuf, int nSize, const char* lpInitialDir, const char* lpTitle,
                   const char* lpFilter, const char* lpDefExt, int bMulti, std::vector<std::string>* lpFiles)
{
    if (!lpBuf || nSize < 2)
        return 0;
    std::memset(lpBuf, 0, static_cast<std::size_t>(nSize));
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = hOwner;
    ofn.hInstance = OwnerInstance(hOwner);
    ofn.lpstrFilter = lpFilter;
    ofn.lpstrFile = lpBuf;
    ofn.nMaxFile = static_cast<DWORD>(nSize);
    ofn.lpstrInitialDir = lpInitialDir;
    ofn.lpstrTitle = lpTitle;
    ofn.lpstrDefExt = lpDefExt;
    ofn.Flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (bMulti)
        ofn.Flags |= OFN_ALLOWMULTISELECT;
    if (!RunFileDialog(FileDialogKind::Open, &ofn))
        return 0;
    lpBuf[nSize - 1] = '\0';
    if (lpFiles)
        AppendSelection(lpBuf, nSize, *lpFiles);
    return 1;
}

int SaveFileDialog(HWND hOwner, char* lpBuf, const char* lpInitialDir, const char* lpTitle, const char* lpFilter,
                   const char* lpDefExt, int bKeep)
{
    if (!lpBuf)
        return 0;
    if (!bKeep)
        std::memset(lpBuf, 0, MAX_PATH);
    lpBuf[MAX_PATH - 1] = '\0';
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = hOwner;
    ofn.hInstance = OwnerInstance(hOwner);
    ofn.lpstrFilter = lpFilter;
    ofn.lpstrFile = lpBuf;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = lpInitialDir;
    ofn.lpstrTitle = lpTitle;
    ofn.lpstrDefExt = lpDefExt;
    // A save names a file that may not exist yet: only its folder must.
    ofn.Flags = OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                OFN_OVERWRITEPROMPT;
    if (!RunFileDialog(FileDialogKind::Save, &ofn))
        return 0;
    lpBuf[MAX_PATH - 1] = '\0';
    return 1;
}

int BrowseFolder(HWND hOwner, char* lpBuf, const char* lpStartDir, const char* lpTitle)
{
    if (!lpBuf)
        return 0;
    std::memset(lpBuf, 0, MAX_PATH);
    char start[MAX_PATH] = "";
    if (lpStartDir && std::strlen(lpStartDir) < sizeof(start)) {
        std::strcpy(start, lpStartDir);
        MakeAbsolutePath(start);
    }
    char display[MAX_PATH] = "";
    BROWSEINFOA info{};
    info.hwndOwner = hOwner;
    info.pszDisplayName = display;
    info.lpszTitle = lpTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start);
    if (!SystemBrowseFolder(&info, lpBuf)) {
        lpBuf[0] = '\0';
        return 0;
    }
    lpBuf[MAX_PATH - 1] = '\0';
    return 1;
}

void SetFileDialogDisplay(const FileDialogDisplay* lpDisplay)
{
    std::lock_guard<std::mutex> lock(s_DisplayLock);
    s_Display = lpDisplay ? *lpDisplay : FileDialogDisplay{};
}
