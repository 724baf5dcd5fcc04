/*
 * Routes message boxes, file and folder dialogs, popup menus and the beep through replaceable
 * function pointers. Each Set function swaps one atomic pointer and hands back the old one, so
 * that a caller can put it back later. Each System function loads its pointer and calls either the
 * hook or the Windows function; the five pointers are independent of each other.
 */
#include "common/UiSeam.h"

#include <atomic>

namespace {
std::atomic<MessageBoxHook> s_MessageBoxHook{nullptr};
std::atomic<FileDialogHook> s_FileDialogHook{nullptr};
std::atomic<BrowseFolderHook> s_BrowseFolderHook{nullptr};
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return s_MessageBoxHook.exchange(hook);
}

int SystemMessageBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType)
{
    // Loaded once into a local: the pointer tested is the pointer called, even if another thread
    // swaps the hook in between.
    MessageBoxHook hook = s_MessageBoxHook.load();
    // A hook gets empty strings in place of null texts, while MessageBoxA below gets the nulls
    // unchanged.
    if (hook)
        return hook(hOwner, lpText ? lpText : "", lpCaption ? lpCaption : "", uType);
    return MessageBoxA(hOwner, lpText, lpCaption, uType);
}

FileDialogHook SetFileDialogHook(FileDialogHook hook)
{
    return s_FileDialogHook.exchange(hook);
}

BOOL SystemFileDialog(FileDialogKind kind, OPENFILENAMEA* lpOfn)
{
    FileDialogHook hook = s_FileDialogHook.load();
    if (hook)
        return hook(kind, lpOfn);
    return kind == FileDialogKind::Save ? GetSaveFileNameA(lpOfn) : GetOpenFileNameA(lpOfn);
}

BrowseFolderHook SetBrowseFolderHook(BrowseFolderHook hook)
{
    return s_BrowseFolderHook.exchange(hook);
}

int SystemBrowseFolder(BROWSEINFOA* lpInfo, char* lpPath)
{
    BrowseFolderHook hook = s_BrowseFolderHook.load();
    if (hook)
        return hook(lpInfo, lpPath);
    // The browser needs COM on the calling thread.
    HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderA(lpInfo);
    BOOL ok = FALSE;
    // Null means that no folder was chosen. An item without a file system path gives a list but no
    // path: ok is then FALSE and the answer 0 as well.
    if (pidl) {
        ok = SHGetPathFromIDListA(pidl, lpPath);
        CoTaskMemFree(pidl);
    }
    // Only a successful CoInitializeEx (S_FALSE on an already initialised thread included) is
    // paired with CoUninitialize. A failed one added no reference, so undoing it would take away
    // one that belongs to earlier code.
    if (SUCCEEDED(hr))
        CoUninitialize();
    return ok ? 1 : 0;
}

namespace {
std::atomic<PopupMenuHook> s_PopupMenuHook{nullptr};
}

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook)
{
    return s_PopupMenuHook.exchange(hook);
}

BOOL SystemTrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, HWND hOwner)
{
    PopupMenuHook hook = s_PopupMenuHook.load();
    if (hook)
        return hook(hMenu, uFlags, x, y, hOwner);
    return TrackPopupMenu(hMenu, uFlags, x, y, 0, hOwner, nullptr);
}

namespace {
std::atomic<MessageBeepHook> s_MessageBeepHook{nullptr};
}

MessageBeepHook SetMessageBeepHook(MessageBeepHook hook)
{
    return s_MessageBeepHook.exchange(hook);
}

BOOL SystemMessageBeep(UINT uType)
{
    MessageBeepHook hook = s_MessageBeepHook.load();
    if (hook)
        return hook(uType);
    return MessageBeep(uType);
}
