#include "common/FileDialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "common/Hook.h"
#include "common/MsgBox.h"
#include "common/Path.h"
#include "common/UiSeam.h"

namespace {

const char kNameTooLongText[] =
    "ファイル名が長すぎます。\nフォルダの場所を含めて半角259文字まで（全角文字は2文字に数えます）の名前にしてください。";
const char kTooManyNamesText[] = "選んだファイルが多すぎます。\n一度に選ぶファイルを減らしてください。";
const char kSeveralNamesText[] = "選べるファイルは一つだけです。\nファイル名を一つにしてください。";

constexpr UINT_PTR kGuardSubclass = 0x4644;

// What the guard of one dialog checks against; it lives on the stack of RunFileDialog for the
// dialog's life.
struct NameRoom
{
    std::size_t nBufBytes;
    const char* lpDefExt;
    bool bMulti;
};

std::mutex s_DisplayLock;
FileDialogDisplay s_Display{};

FileDialogDisplay CurrentDisplay()
{
    std::lock_guard<std::mutex> lock(s_DisplayLock);
    return s_Display;
}

// The names of the field as the system's dialog reads them: each text between a pair of double
// quotes, or, with none, the whole text.
std::vector<std::string> NamesOfField(const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t pos = text.find('"'); pos != std::string::npos; pos = text.find('"', pos + 1)) {
        const std::size_t end = text.find('"', pos + 1);
        names.push_back(text.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1));
        if (end == std::string::npos)
            break;
        pos = end;
    }
    if (names.empty() && !text.empty())
        names.push_back(text);
    return names;
}

// The bytes of the whole path the dialog makes of the name, without its NUL.
std::size_t WholePathBytes(const std::string& folder, const std::string& name, const char* lpDefExt)
{
    // Such a name makes no path the system takes, however it is joined.
    if (name.size() >= MAX_PATH)
        return name.size();
    std::size_t n = 0;
    if (name.size() >= 2 && name[1] == ':')
        n = name.size();
    else if (!name.empty() && name[0] == '\\')
        n = 2 + name.size();
    else
        n = folder.size() + (folder.empty() || folder.back() == '\\' ? 0 : 1) + name.size();
    // The default extension is added to a name without one.
    char last[MAX_PATH] = "";
    std::memcpy(last, name.c_str(), name.size());
    StripToFileName(last);
    if (lpDefExt && *lpDefExt && !std::strchr(last, '.'))
        n += 1 + std::strlen(lpDefExt);
    return n;
}

// The name field of the dialog: the edit of its combo box (explorer dialog), or its edit.
HWND NameField(HWND hDlg)
{
    HWND hName = GetDlgItem(hDlg, cmb13);
    if (!hName)
        return GetDlgItem(hDlg, edt1);
    char cls[32] = "";
    GetClassNameA(hName, cls, sizeof cls);
    if (lstrcmpiA(cls, WC_COMBOBOXEXA) == 0) {
        HWND hEdit = reinterpret_cast<HWND>(SendMessageA(hName, CBEM_GETEDITCONTROL, 0, 0));
        if (hEdit)
            return hEdit;
    }
    HWND hEdit = FindWindowExA(hName, nullptr, "Edit", nullptr);
    return hEdit ? hEdit : hName;
}

std::string WindowString(HWND hWnd)
{
    const int nLength = hWnd ? GetWindowTextLengthA(hWnd) : 0;
    if (nLength <= 0)
        return std::string();
    std::vector<char> text(static_cast<std::size_t>(nLength) + 1);
    const int nRead = GetWindowTextA(hWnd, text.data(), nLength + 1);
    return std::string(text.data(), static_cast<std::size_t>(nRead > 0 ? nRead : 0));
}

// The dialog's current folder, as it joins names to it (the current folder when it shows none).
std::string DialogFolder(HWND hDlg)
{
    std::vector<char> folder(32768);
    const LRESULT nLength = SendMessageA(hDlg, CDM_GETFOLDERPATH, folder.size(), reinterpret_cast<LPARAM>(folder.data()));
    if (nLength <= 0 || folder[0] == '\0') {
        const DWORD nCurrent = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
        if (nCurrent == 0 || nCurrent >= folder.size())
            folder[0] = '\0';
    }
    folder.back() = '\0';
    return folder.data();
}

// The OK of a file dialog (its button, or Enter in its name field) reaches the system only with a
// name it can take; otherwise the message tells why, and the name field keeps the name, selected,
// for another try.
LRESULT CALLBACK GuardProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR dwRoom)
{
    if (uMsg == WM_COMMAND && LOWORD(wParam) == IDOK && dwRoom) {
        const NameRoom& room = *reinterpret_cast<const NameRoom*>(dwRoom);
        HWND hName = NameField(hDlg);
        const FileNameRefusal refusal =
            CheckFileNameField(DialogFolder(hDlg), WindowString(hName), room.lpDefExt, room.nBufBytes, room.bMulti);
        if (refusal != FileNameRefusal::None) {
            SystemMessageBox(hDlg, FileNameRefusalText(refusal), WindowString(hDlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
            if (hName) {
                SetFocus(hName);
                SendMessageA(hName, EM_SETSEL, 0, -1);
            }
            return 0;
        }
    }
    if (uMsg == WM_NCDESTROY)
        RemoveWindowSubclass(hDlg, &GuardProc, kGuardSubclass);
    return DefSubclassProc(hDlg, uMsg, wParam, lParam);
}

// The hook procedure of every file dialog: its dialog is the parent of the (empty) dialog of the
// hook, and gets the guard and the Esc that cancels it. Shown while boxes stand in front (before the
// program ends), it stands in front as they do.
UINT_PTR CALLBACK GuardHook(HWND hHookDlg, UINT uMsg, WPARAM, LPARAM lParam)
{
    HWND hDlg = GetParent(hHookDlg);
    if (uMsg == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE && cBoxesInFront::Active()) {
        SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetForegroundWindow(hDlg);
    }
    if (uMsg != WM_INITDIALOG)
        return 0;
    const OPENFILENAMEA* lpOfn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
    if (hDlg && lpOfn)
        SetWindowSubclass(hDlg, &GuardProc, kGuardSubclass, static_cast<DWORD_PTR>(lpOfn->lCustData));
    LetEscapeCancel(hDlg);
    return 0;
}

HINSTANCE OwnerInstance(HWND hOwner)
{
    return hOwner ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hOwner, GWLP_HINSTANCE)) : nullptr;
}

BOOL RunFileDialog(FileDialogKind kind, OPENFILENAMEA* lpOfn)
{
    const NameRoom room{lpOfn->nMaxFile, lpOfn->lpstrDefExt, (lpOfn->Flags & OFN_ALLOWMULTISELECT) != 0};
    lpOfn->Flags |= OFN_ENABLEHOOK;
    lpOfn->lpfnHook = &GuardHook;
    lpOfn->lCustData = reinterpret_cast<LPARAM>(&room);
    FileDialogDisplay display = CurrentDisplay();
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
        LetEscapeCancel(hWnd);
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

FileNameRefusal CheckFileNameField(const std::string& folder, const std::string& text, const char* lpDefExt,
                                   std::size_t nBufBytes, bool bMulti)
{
    const std::vector<std::string> names = NamesOfField(text);
    if (!bMulti && names.size() > 1)
        return FileNameRefusal::Several;
    // A multiple choice comes back as the folder, then each name, each ended by a NUL, and one NUL.
    std::size_t nList = folder.size() + 2;
    for (const std::string& name : names) {
        const std::size_t nWhole = WholePathBytes(folder, name, lpDefExt);
        if (nWhole >= MAX_PATH || (!bMulti && nWhole >= nBufBytes))
            return FileNameRefusal::TooLong;
        nList += name.size() + 1;
    }
    if (bMulti && names.size() > 1 && nList > nBufBytes)
        return FileNameRefusal::TooMany;
    return FileNameRefusal::None;
}

const char* FileNameRefusalText(FileNameRefusal refusal)
{
    switch (refusal) {
    case FileNameRefusal::TooLong:
        return kNameTooLongText;
    case FileNameRefusal::TooMany:
        return kTooManyNamesText;
    case FileNameRefusal::Several:
        return kSeveralNamesText;
    case FileNameRefusal::None:
        break;
    }
    return "";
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
