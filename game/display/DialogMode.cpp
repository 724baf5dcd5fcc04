/*
 * Lets Windows message boxes appear over the full-screen display and writes lines to the error
 * log. InstallFullScreenBox hands FullScreenBoxActive and DDMesBox to the common message boxes.
 * DDMesBox puts the system box between an on and an off call of D3DSetDialogBoxMode, which also
 * shows and hides the cursor.
 */
#include "game/display/DialogMode.h"

#include <cstdarg>

#include "common/Log.h"
#include "common/MsgBox.h"
#include "common/UiSeam.h"
#include "game/display/Display.h"
#include "game/display/Scene.h"

namespace
{
// ShowCursor counts; the cursor is hidden while the count is below 0. Bounded so that a count
// pushed far up while a box was open cannot keep the loop going for long.
void HideCursorFully()
{
    for (int i = 0; i < 1000 && ShowCursor(FALSE) >= 0; ++i) {
    }
}

bool FullScreenBoxActive()
{
    return g_DisplayReady && g_Display.nWindowMode == 0 && (lpDevice || lpDD);
}
}

int D3DSetDialogBoxMode(int bOn)
{
    if (g_Display.nWindowMode != 0)
        return 1;
    if (g_D3DContext && lpDevice) {
        if (bOn) {
            // Direct3D refuses to change the dialog mode between BeginScene and EndScene, so the
            // scene is ended first.
            D3DEndScene();
            if (lpDevice->SetDialogBoxMode(TRUE) != D3D_OK) {
                WriteErrorLog("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
                return 0;
            }
            ShowCursor(TRUE);
        } else {
            HideCursorFully();
            if (lpDevice->SetDialogBoxMode(FALSE) != D3D_OK)
                return 0;
        }
        return 1;
    }
    if (g_DDContext && lpDD) {
        if (bOn) {
            if (FAILED(lpDD->FlipToGDISurface()))
                return 0;
            ShowCursor(TRUE);
        } else {
            HideCursorFully();
        }
    }
    return 1;
}

int DDMesBox(const char* lpText, const char* lpCaption, UINT uType)
{
    // A refusal returns before a box is shown; the off call is skipped because dialog mode was not
    // switched on.
    if (!D3DSetDialogBoxMode(1)) {
        WriteErrorLogF("DDMesBox 失敗! %s, %s", lpText, lpCaption);
        return 0;
    }
    const int nResult = SystemMessageBox(g_Display.hWnd, lpText, lpCaption, uType);
    D3DSetDialogBoxMode(0);
    return nResult;
}

void InstallFullScreenBox()
{
    FullScreenBoxHook hook;
    hook.IsActive = FullScreenBoxActive;
    hook.Show = DDMesBox;
    SetFullScreenBoxHook(hook);
}

void WriteEcLogText(const char* lpText)
{
    WriteErrorLog(lpText);
}

void WriteEcLogAndClose(HWND hWnd, const char* lpFormat, ...)
{
    char szText[kFormatBufferSize];
    va_list args;
    va_start(args, lpFormat);
    FormatBoundedV(szText, sizeof(szText), lpFormat, args);
    va_end(args);
    WriteErrorLog(szText);
    // Posting only queues the message: the caller runs on, and the window handles it later in its
    // message loop.
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
}
