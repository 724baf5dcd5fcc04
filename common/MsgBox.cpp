/*
 * Sends a message box to one of three places: an installed relay, the display's full-screen hook
 * or the system box. The error helpers format into a fixed buffer and end in MsgBox, while
 * ConfirmQuit goes to the system box directly. The hook, the relay and the chain of cBoxesInFront
 * scopes are file-wide state, read again at each call and kept without a lock.
 */
#include "common/MsgBox.h"

#include <cstdarg>

#include "common/Log.h"
#include "common/MainWnd.h"
#include "common/UiSeam.h"

namespace {
FullScreenBoxHook s_FullScreenBox = {nullptr, nullptr};
BoxRelay s_BoxRelay = nullptr;
const char kErrorCaption[] = "エラー";
const cBoxesInFront* s_lpBoxesInFront = nullptr;
} // namespace

cBoxesInFront::cBoxesInFront(HWND hOwner) : m_lpOuter(s_lpBoxesInFront), m_hOwner(hOwner)
{
    // The scopes form a stack linked through m_lpOuter, so they must end in the reverse order of
    // their making; otherwise the head would point at a dead scope.
    s_lpBoxesInFront = this;
}

cBoxesInFront::~cBoxesInFront()
{
    s_lpBoxesInFront = m_lpOuter;
}

bool cBoxesInFront::Active()
{
    return s_lpBoxesInFront != nullptr;
}

void SetFullScreenBoxHook(const FullScreenBoxHook& hook)
{
    s_FullScreenBox = hook;
}

BoxRelay SetBoxRelay(BoxRelay relay)
{
    const BoxRelay previous = s_BoxRelay;
    s_BoxRelay = relay;
    return previous;
}

int MsgBox(HWND hOwner, const char* lpText, const char* lpCaption, UINT uType)
{
    if (s_lpBoxesInFront) {
        // The modality bits are one field, so the old value is cleared before MB_SYSTEMMODAL goes
        // in.
        uType = (uType & ~MB_MODEMASK) | MB_SYSTEMMODAL | MB_SETFOREGROUND;
        if (!hOwner)
            hOwner = s_lpBoxesInFront->m_hOwner;
    }
    int nRelayed = 0;
    // The relay is asked before the hook and is not given the owner. The result stays 0 if a relay
    // takes the box without storing a button.
    if (s_BoxRelay && s_BoxRelay(lpText, lpCaption, uType, &nRelayed))
        return nRelayed;
    if (s_FullScreenBox.IsActive && s_FullScreenBox.Show && s_FullScreenBox.IsActive())
        return s_FullScreenBox.Show(lpText, lpCaption, uType);
    return SystemMessageBox(hOwner, lpText, lpCaption, uType);
}

int MsgBoxActive(const char* lpText, const char* lpCaption, UINT uType)
{
    return MsgBox(GetActiveWindow(), lpText, lpCaption, uType);
}

int ShowErrorText(const char* lpText)
{
    return MsgBoxActive(lpText, kErrorCaption, MB_OK);
}

int ShowError(const char* lpFormat, ...)
{
    char text[kLineBufferSize];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(text, sizeof(text), lpFormat, args);
    va_end(args);
    return ShowErrorText(text);
}

int ShowErrorFor(HWND hOwner, const char* lpFormat, ...)
{
    char text[kLineBufferSize];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(text, sizeof(text), lpFormat, args);
    va_end(args);
    return MsgBox(hOwner, text, kErrorCaption, MB_OK);
}

int ShowDebugBox(const char* lpFormat, ...)
{
    if (!IsErrorLogOn())
        return 0;
    char text[kLineBufferSize];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(text, sizeof(text), lpFormat, args);
    va_end(args);
    return ShowErrorText(text);
}

void ReportOutOfMemory()
{
    ShowErrorText("メモリが不足しています！");
    PostCloseMainWindow();
}

void ReportNoResources()
{
    ShowDebugBox("%s", "システムリソース不足です！");
    // Sounds even when the debug box was not shown.
    SystemMessageBeep(MB_OK);
    PostCloseMainWindow();
}

int ConfirmQuit(HWND hOwner, int bEnglish)
{
    // Bypasses MsgBox, so neither a relay nor a cBoxesInFront scope affects this question.
    int answer = bEnglish ? SystemMessageBox(hOwner, "Would you like to quit?\n", "End confirmation", MB_YESNO)
                          : SystemMessageBox(hOwner, "終了しますか？\n", "終了確認", MB_YESNO);
    return answer == IDYES ? 1 : 0;
}
