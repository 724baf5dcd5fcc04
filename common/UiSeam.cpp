#include "common/UiSeam.h"

#include <atomic>

namespace {
std::atomic<MessageBoxHook> s_MessageBoxHook{nullptr};
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    return s_MessageBoxHook.exchange(hook);
}

int SystemMessageBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType)
{
    MessageBoxHook hook = s_MessageBoxHook.load();
    if (hook)
        return hook(hOwner, lpText ? lpText : "", lpCaption ? lpCaption : "", uType);
    return MessageBoxA(hOwner, lpText, lpCaption, uType);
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
