#include "common/MouseState.h"

#include <windows.h>

namespace {
// One press latch per button, shared by every window: a press is reported to the first window that
// samples it.
int s_bLeftLatch = 0;
int s_bRightLatch = 0;

void PressEdge(int bDown, int& latch, int& pressed)
{
    pressed = 0;
    if (bDown) {
        if (!latch) {
            pressed = 1;
            latch = 1;
        }
    } else {
        latch = 0;
    }
}
} // namespace

void cMouseState::Init()
{
    x = 0;
    y = 0;
    nFlags = kMouseAll;
    bLeftDown = 0;
    bRightDown = 0;
    bLeftPressed = 0;
    bRightPressed = 0;
    bLeftReleased = 0;
    bRightReleased = 0;
}

int cMouseState::Update(int nSampleFlags)
{
    // The buttons as the user sees them, whatever the left-handed setting.
    bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    bool left = (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) & 0x8000) != 0;
    bool right = (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) & 0x8000) != 0;
    return UpdateFrom(nSampleFlags, left, right);
}

int cMouseState::UpdateFrom(int nSampleFlags, bool bLeftNow, bool bRightNow)
{
    int wasLeft = bLeftDown;
    int wasRight = bRightDown;
    if (nSampleFlags & kMouseButtons) {
        bLeftDown = bLeftNow ? 1 : 0;
        bRightDown = bRightNow ? 1 : 0;
    }
    if (nSampleFlags & kMousePressed) {
        PressEdge(bLeftDown, s_bLeftLatch, bLeftPressed);
        PressEdge(bRightDown, s_bRightLatch, bRightPressed);
    }
    if (nSampleFlags & kMouseReleased) {
        bLeftReleased = wasLeft && !bLeftDown ? 1 : 0;
        bRightReleased = wasRight && !bRightDown ? 1 : 0;
    }
    return 1;
}

void ResetMousePressLatches()
{
    s_bLeftLatch = 0;
    s_bRightLatch = 0;
}
