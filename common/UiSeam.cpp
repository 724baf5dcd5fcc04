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
