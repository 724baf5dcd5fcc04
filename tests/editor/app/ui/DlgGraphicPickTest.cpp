#include "editor/app/DlgGraphicPick.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/Hook.h"
#include "editor/app/ProjectLoad.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogWatchdog.h"

namespace {

const char kCaption[] = "グラフィック";

// The sheet colour of each kind.
COLORREF SheetColour(int nKind)
{
    return RGB(0, 40 * (nKind + 1), 128);
}

class GraphicPicker : public testing::Test
{
protected:
    void SetUp() override
    {
        // Windows of earlier tests may have left the editor's keyboard hook on; the check at the end
        // is about the picker's own.
        UnhookKeyboard();
        for (int k = 0; k < kPickKindCount; ++k) {
            cBitmap& sheet = g_EditorBitmaps[kEdBmpPicker + k];
            ASSERT_EQ(sheet.Create(kPickerWidth, kPickerHeight, 32, 0), 1);
            sheet.Fill(SheetColour(k));
        }
        GdiFlush();
    }
    void TearDown() override
    {
        for (int k = 0; k < kPickKindCount; ++k)
            g_EditorBitmaps[kEdBmpPicker + k].Release();
        EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions();
        EXPECT_EQ(cDlgGraphicPick::s_lpLive, nullptr);
        EXPECT_FALSE(IsKeyboardHooked());
        UnhookKeyboard();
    }
    cDialogWatchdog m_Watchdog{20000};
};

// The screen point of a client point of the dialog.
POINT ScreenPoint(HWND hDlg, int x, int y)
{
    POINT pt = {x, y};
    ClientToScreen(hDlg, &pt);
    return pt;
}

// Puts the cursor over the client point and lets the dialog handle a message there, so that its
// kept cursor and its drawing follow.
void HoverAt(HWND hDlg, int x, int y)
{
    const POINT pt = ScreenPoint(hDlg, x, y);
    SetCursorPos(pt.x, pt.y);
    SendMessageA(hDlg, WM_NULL, 0, 0);
}

// Hovers at (x, y) until the picker has taken the cell under the pointer: the pointer's move reaches
// the dialog asynchronously, after the display has seen it, and later on a crowded machine.
bool HoverOnCell(HWND hDlg, int x, int y, int nCell)
{
    const DWORD nStart = GetTickCount();
    do {
        HoverAt(hDlg, x, y);
        if (cDlgGraphicPick::s_lpLive->GetPicked() == nCell) {
            // The cell is taken before its frame is drawn: one more round trip lets the drawing end.
            SendMessageA(hDlg, WM_NULL, 0, 0);
            return true;
        }
        Sleep(20);
    } while (GetTickCount() - nStart < ScaledWait(10000));
    return false;
}

// The colour of a pixel of the picker's back buffer (the dialog's thread is idle in its loop).
COLORREF BackPixel(int x, int y)
{
    cBitmap& back = cDlgGraphicPick::s_lpLive->GetBmpCtrl().GetBitmap();
    const std::uint8_t* p = back.Bits() + y * back.Pitch() + 4 * x;
    return RGB(p[2], p[1], p[0]);
}

// True when the frame's 2-pixel line covers the point or its neighbour across the line.
bool FrameAt(int x, int y, bool bVertical)
{
    const COLORREF white = RGB(255, 255, 255);
    if (bVertical)
        return BackPixel(x, y) == white || (x > 0 && BackPixel(x - 1, y) == white) || BackPixel(x + 1, y) == white;
    return BackPixel(x, y) == white || (y > 0 && BackPixel(x, y - 1) == white) || BackPixel(x, y + 1) == white;
}

} // namespace

TEST_F(GraphicPicker, ClickInTheTopLeftCellReturnsCellZero)
{
    short nResult = 99;
    RECT rcClient = {};
    int nPicked = -1;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            GetClientRect(h, &rcClient);
            HoverOnCell(h, 5, 5, 0);
            nPicked = cDlgGraphicPick::s_lpLive->GetPicked();
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, in, sizeof(INPUT));
        });
        EXPECT_EQ(OpenGraphicPicker(&nResult, kPickItem, nullptr, nullptr), 1);
    }
    EXPECT_EQ(nPicked, 0);
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(rcClient.right, kPickerWidth);
    EXPECT_EQ(rcClient.bottom, kPickerHeight);
}

TEST_F(GraphicPicker, WhiteFrameFollowsTheCursorAndCloseLeavesTheVariable)
{
    short nResult = 99;
    bool bFirstCell = false, bSecondCell = false, bFirstGone = false;
    int nPicked = -1;
    COLORREF inside = 0;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            HoverOnCell(h, 10, 10, 0);
            bFirstCell = FrameAt(0, 16, true) && FrameAt(16, 0, false) && FrameAt(32, 16, true);
            // x = 40, y = 70 lies in column 1, row 2: cell 17, corner (32, 64).
            HoverOnCell(h, 40, 70, 17);
            nPicked = cDlgGraphicPick::s_lpLive->GetPicked();
            bSecondCell = FrameAt(32, 80, true) && FrameAt(48, 64, false) && FrameAt(48, 96, false);
            bFirstGone = !FrameAt(16, 0, false);
            inside = BackPixel(48, 80);
            PostMessageA(h, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(OpenGraphicPicker(&nResult, kPickShot, nullptr, nullptr), 0);
    }
    EXPECT_TRUE(bFirstCell);
    EXPECT_TRUE(bSecondCell);
    EXPECT_TRUE(bFirstGone);
    EXPECT_EQ(nPicked, 17);
    EXPECT_EQ(inside, SheetColour(kPickShot)) << "the sheet of the kind is shown";
    EXPECT_EQ(nResult, 99);
}

TEST_F(GraphicPicker, GraphicKindWithoutSheetOpensNothing)
{
    short nResult = 99;
    EXPECT_EQ(OpenGraphicPickerByKind(&nResult, 4, nullptr, nullptr), 0);
    EXPECT_EQ(OpenGraphicPickerByKind(&nResult, 7, nullptr, nullptr), 0);
    EXPECT_EQ(nResult, 99);
    EXPECT_EQ(FindWindowA("#32770", kCaption), nullptr);
}

// A quick hand: the pointer has gone on before the picker takes the click. The cell where the
// click happened is returned, not the one under the pointer by then.
TEST_F(GraphicPicker, AClickIsTakenWhereItHappened)
{
    short nResult = 99;
    {
        cWatcher watcher([&] {
            HWND h = WaitForDialog(kCaption);
            if (!h)
                return;
            // The pointer over the cell of the second column, the click in the top-left cell.
            HoverOnCell(h, kPickerCell + 5, 5, PickerCellIndex(kPickerCell + 5, 5));
            PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        });
        EXPECT_EQ(OpenGraphicPicker(&nResult, kPickItem, nullptr, nullptr), 1);
    }
    EXPECT_EQ(nResult, 0);
}
