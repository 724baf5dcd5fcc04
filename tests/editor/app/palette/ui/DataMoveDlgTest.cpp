/*
 * Drives the data move dialog through real keyboard input and checks the common block list it
 * leaves behind. RunDataMoveDlg returns only when the dialog ends, so each test first sets up a
 * cWatcher whose callback waits for the dialog, fills it in and presses a button. The list and the
 * modified flags are globals, which the fixture resets before a run.
 */
#include "editor/app/palette/DlgDataMove.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/palette/PaletteList.h"
#include "editor/app/stage/StageDoc.h"
#include "project/CommonPalette.h"
#include "project/Globals.h"
#include "resources/EditorResource.h"
#include "tests/editor/app/ui/ModalWatcher.h"
#include "tests/support/DialogWatchdog.h"

namespace {

// The common block list as "c0".."c9", told apart by name.
void FillCommonBlocks(int n)
{
    g_CommonPalette.m_vBlock.clear();
    for (int i = 0; i < n; ++i) {
        cEdBlock b;
        b.m_strName = "c" + std::to_string(i);
        g_CommonPalette.m_vBlock.push_back(b);
    }
}

std::string Order()
{
    // Drops the leading "c" of each name, so c0, c1, c2 read as "0, 1, 2".
    std::string s;
    for (const cEdBlock& b : g_CommonPalette.m_vBlock)
        s += (s.empty() ? "" : ", ") + b.m_strName.substr(1);
    return s;
}

std::string ItemText(HWND hDlg, int nId)
{
    char buf[64] = "";
    GetDlgItemTextA(hDlg, nId, buf, sizeof(buf));
    return buf;
}

// Focuses the edit, selects its text and types the digits with SendInput; true once the edit
// reads them.
bool TypeInto(HWND hDlg, int nId, const std::string& digits)
{
    HWND hEdit = GetDlgItem(hDlg, nId);
    SetForegroundWindow(hDlg);
    SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hEdit), TRUE);
    // With all the text selected, the typed digits replace the old value instead of joining it.
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    std::vector<INPUT> in;
    for (char c : digits) {
        INPUT k = {};
        k.type = INPUT_KEYBOARD;
        // The virtual key codes of 0 to 9 equal their character codes, so a digit needs no
        // translation.
        k.ki.wVk = static_cast<WORD>(c);
        in.push_back(k);
        k.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(k);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    // SendInput only queues the keys, so the text is polled for up to 300 * 10 ms, about 3
    // seconds.
    for (int i = 0; i < 300; ++i) {
        if (ItemText(hDlg, nId) == digits)
            return true;
        Sleep(10);
    }
    return false;
}

// Picks an operation as a person's selection reaches the dialog.
void PickOperation(HWND hDlg, int nOp)
{
    HWND hCombo = GetDlgItem(hDlg, IDC_DATAMOVE_OP);
    // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand.
    SendMessageA(hCombo, CB_SETCURSEL, nOp, 0);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_DATAMOVE_OP, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

class DataMoveDlg : public testing::Test
{
protected:
    void SetUp() override
    {
        FillCommonBlocks(10);
        g_StageDoc.g_CommonPaletteModified = 0;
        g_StageDoc.g_StageModified = 0;
    }
    void TearDown() override { EXPECT_EQ(m_Watchdog.Ended(), 0) << "a dialog was left open: " << m_Watchdog.EndedCaptions(); }
    cDialogWatchdog m_Watchdog{20000};
};

} // namespace

TEST_F(DataMoveDlg, TypedRangesMoveAndDelete)
{
    struct Case
    {
        const char* lpFirst;
        const char* lpLast;
        const char* lpDest; // null: delete
        const char* lpExpect;
    };
    // The destination counts in the old list and the range goes in front of it: 3 to 5 with
    // destination 8 lands between 7 and 8.
    const Case cases[] = {
        {"3", "5", "8", "0, 1, 2, 6, 7, 3, 4, 5, 8, 9"},
        {"6", "7", "2", "0, 1, 6, 7, 2, 3, 4, 5, 8, 9"},
        {"3", "5", nullptr, "0, 1, 2, 6, 7, 8, 9"},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, so each case refills the list that the previous one
        // changed.
        SetUp();
        // These start at values that fail the checks, should the dialog never appear.
        bool bTyped = false;
        BOOL bDestEnabled = TRUE;
        int r = -1;
        {
            cWatcher w([&] {
                HWND h = WaitForDialog("データの移動");
                if (!h)
                    return;
                bTyped = TypeInto(h, IDC_DATAMOVE_FIRST, c.lpFirst) && TypeInto(h, IDC_DATAMOVE_LAST, c.lpLast);
                if (c.lpDest) {
                    bTyped = bTyped && TypeInto(h, IDC_DATAMOVE_DEST, c.lpDest);
                } else {
                    PickOperation(h, 2);
                    // Read before OK is pressed, while the dialog still exists.
                    bDestEnabled = IsWindowEnabled(GetDlgItem(h, IDC_DATAMOVE_DEST));
                }
                ClickButton(h, IDC_OK);
            });
            r = RunDataMoveDlg(nullptr, nullptr, kPaletteCommon, kPaletteKindBlock, 40, 40);
        }
        EXPECT_TRUE(bTyped) << c.lpExpect;
        EXPECT_EQ(1, r);
        EXPECT_EQ(c.lpExpect, Order());
        EXPECT_EQ(1, g_StageDoc.g_CommonPaletteModified);
        if (!c.lpDest) {
            EXPECT_FALSE(bDestEnabled) << "delete leaves the destination enabled";
        }
    }
}

TEST_F(DataMoveDlg, CancelChangesNothing)
{
    int r = -1;
    {
        cWatcher w([&] {
            HWND h = WaitForDialog("データの移動");
            if (!h)
                return;
            TypeInto(h, IDC_DATAMOVE_FIRST, "3");
            // Cancel has a pending delete to drop: the range start and the operation are already
            // changed.
            PickOperation(h, 2);
            ClickButton(h, IDC_CANCEL);
        });
        r = RunDataMoveDlg(nullptr, nullptr, kPaletteCommon, kPaletteKindBlock, 40, 40);
    }
    EXPECT_EQ(0, r);
    EXPECT_EQ("0, 1, 2, 3, 4, 5, 6, 7, 8, 9", Order());
    EXPECT_EQ(0, g_StageDoc.g_CommonPaletteModified);
}
