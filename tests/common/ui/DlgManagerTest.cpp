#include "common/DlgManager.h"

#include <gtest/gtest.h>

#include <string>

#include "common/PropSheet.h"
#include "tests/common/ui/TestDlgIds.h"
#include "tests/common/ui/WindowTest.h"

namespace {
using Tool = cProbeDlg<6>;
using PageA = cProbeDlg<7>;
using PageB = cProbeDlg<8>;
using Owner = cProbeDlg<9>;

class DlgManagerWindow : public WindowTest
{
protected:
    // The window shown and made active, once the manager's messages have run.
    bool Activate(const cWnd& wnd)
    {
        PumpFor(50, &m_Manager);
        SetForegroundWindow(wnd.GetHwnd());
        SetActiveWindow(wnd.GetHwnd());
        return GetActiveWindow() == wnd.GetHwnd();
    }

    // The owner with the test table and a tool window that passes its keys to it, both registered,
    // the tool window active.
    bool OpenToolOfOwner(Owner& owner, Tool& tool)
    {
        if (!owner.CreateModeless(0, 1) || !tool.CreateModeless(0, 1) || owner.LoadAccel(nullptr, IDA_TEST) != 1)
            return false;
        tool.SetKeyOwner(&owner);
        return Activate(tool);
    }

    cDlgManager m_Manager;
};

MSG MakeMsg(HWND hWnd, UINT uMsg, WPARAM wParam)
{
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = uMsg;
    msg.wParam = wParam;
    msg.time = GetMessageTime();
    return msg;
}
} // namespace

TEST_F(DlgManagerWindow, AcceleratorsOfTheActiveWindow)
{
    Tool tool(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(tool.CreateModeless(0, 1));
    EXPECT_EQ(tool.LoadAccel(nullptr, IDA_TEST), 1);
    ASSERT_TRUE(Activate(tool));

    MSG f9 = MakeMsg(tool.GetHwnd(), WM_KEYDOWN, VK_F9);
    EXPECT_EQ(m_Manager.PreTranslate(&f9), 1);
    EXPECT_EQ(tool.Count(WM_COMMAND, MAKEWPARAM(IDM_TEST_F9, 1)), 1);
    // A message for no registered window passes.
    MSG other = MakeMsg(nullptr, WM_APP + 7, 0);
    EXPECT_EQ(m_Manager.PreTranslate(&other), 0);

    tool.EndDlg(0);
    UnhookKeyboard();
}

TEST_F(DlgManagerWindow, AToolWindowsKeysActInItsOwner)
{
    Owner owner(IDD_TEST_PLAIN, &m_Manager);
    Tool tool(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(OpenToolOfOwner(owner, tool));

    // The owner's table, the command to the owner.
    MSG f9 = MakeMsg(tool.GetHwnd(), WM_KEYDOWN, VK_F9);
    EXPECT_EQ(m_Manager.PreTranslate(&f9), 1);
    EXPECT_EQ(owner.Count(WM_COMMAND, MAKEWPARAM(IDM_TEST_F9, 1)), 1);
    EXPECT_EQ(tool.Count(WM_COMMAND, MAKEWPARAM(IDM_TEST_F9, 1)), 0);
    // An owner that has left the registry takes nothing.
    ASSERT_EQ(m_Manager.Unregister(&owner), 1);
    m_Manager.PreTranslate(&f9);
    EXPECT_EQ(owner.Count(WM_COMMAND, MAKEWPARAM(IDM_TEST_F9, 1)), 1);

    tool.EndDlg(0);
    owner.EndDlg(0);
    PumpFor(50);
    UnhookKeyboard();
}

// The owner's keys pass a tool window's focused control by only where the control does not take the
// key itself, as Wine's own controls answer: Space stays on a button or check box, Space, Delete,
// an arrow and Ctrl+Z in an edit box, an arrow in a list or combo box; Ctrl+S and F9 pass
// everywhere, and so does what a list of one selection or a combo box leaves (Space, Delete, Ctrl+Z).
TEST_F(DlgManagerWindow, AToolWindowsFocusedControlKeepsTheKeysItTakes)
{
    Owner owner(IDD_TEST_PLAIN, &m_Manager);
    Tool tool(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(OpenToolOfOwner(owner, tool));

    struct Key
    {
        const char* label;
        WPARAM vk;
        bool bCtrl;
        WORD nCmd;
    };
    const Key space = {"Space", VK_SPACE, false, IDM_TEST_SPACE}, down = {"Down", VK_DOWN, false, IDM_TEST_DOWN},
              del = {"Delete", VK_DELETE, false, IDM_TEST_DELETE}, save = {"Ctrl+S", 'S', true, IDM_TEST_CTRL_S},
              undo = {"Ctrl+Z", 'Z', true, IDM_TEST_CTRL_Z}, f9 = {"F9", VK_F9, false, IDM_TEST_F9};
    struct Row
    {
        const char* label;
        WORD nCtrl;
        Key key;
        bool bOwner;
    };
    const Row rows[] = {
        {"edit box", IDC_TEST_EDIT, space, false},  {"edit box", IDC_TEST_EDIT, del, false},
        {"edit box", IDC_TEST_EDIT, down, false},   {"edit box", IDC_TEST_EDIT, undo, false},
        {"edit box", IDC_TEST_EDIT, save, true},    {"edit box", IDC_TEST_EDIT, f9, true},
        {"button", IDC_TEST_BUTTON, space, false},  {"button", IDC_TEST_BUTTON, undo, true},
        {"button", IDC_TEST_BUTTON, f9, true},      {"check box", IDC_TEST_CHECK, space, false},
        {"check box", IDC_TEST_CHECK, save, true},  {"list", IDC_TEST_LIST, down, false},
        {"list", IDC_TEST_LIST, space, true},       {"list", IDC_TEST_LIST, del, true},
        {"list", IDC_TEST_LIST, undo, true},        {"combo box", IDC_TEST_COMBO, down, false},
        {"combo box", IDC_TEST_COMBO, space, true}, {"combo box", IDC_TEST_COMBO, f9, true},
    };
    BYTE keys[256] = {};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label) + ", " + row.key.label);
        const HWND hCtrl = GetDlgItem(tool.GetHwnd(), row.nCtrl);
        SetFocus(hCtrl);
        ASSERT_EQ(GetFocus(), hCtrl);
        ASSERT_TRUE(GetKeyboardState(keys));
        keys[VK_CONTROL] = row.key.bCtrl ? 0x80 : 0;
        SetKeyboardState(keys);
        const int nBefore = owner.Count(WM_COMMAND, MAKEWPARAM(row.key.nCmd, 1));
        MSG press = MakeMsg(hCtrl, WM_KEYDOWN, row.key.vk);
        MSG release = MakeMsg(hCtrl, WM_KEYUP, row.key.vk);
        release.lParam = static_cast<LPARAM>(0xC0000001);
        m_Manager.PreTranslate(&press);
        m_Manager.PreTranslate(&release);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(owner.Count(WM_COMMAND, MAKEWPARAM(row.key.nCmd, 1)) - nBefore, row.bOwner ? 1 : 0);
    }

    tool.EndDlg(0);
    owner.EndDlg(0);
    PumpFor(50);
    UnhookKeyboard();
}

TEST_F(DlgManagerWindow, ClosedSheetGoesWithoutSwallowingTheMessage)
{
    Tool owner(IDD_TEST_PLAIN, &m_Manager);
    ASSERT_TRUE(owner.CreateModeless(0, 1));
    PageA a(IDD_TEST_PAGE_A, &m_Manager, kWndPage);
    PageB b(IDD_TEST_PAGE_B, &m_Manager, kWndPage);
    cPropSheet* sheet = new cPropSheet(1, &owner, &m_Manager);
    sheet->AddPage(&a);
    sheet->AddPage(&b);
    m_Manager.AddSheet(sheet, &sheet);
    ASSERT_TRUE(sheet->Create());
    HWND hSheet = sheet->GetHwnd();
    PumpFor(100, &m_Manager);
    EXPECT_EQ(a.GetSheetHwnd(), hSheet);
    EXPECT_EQ(sheet->CurPage(), 0);

    // Nothing closed yet: the sheet stays.
    MSG other = MakeMsg(nullptr, WM_APP + 7, 0);
    EXPECT_EQ(m_Manager.PreTranslate(&other), 0);
    ASSERT_NE(sheet, nullptr);

    PropSheet_PressButton(hSheet, PSBTN_OK);
    PumpFor(100);
    ASSERT_EQ(SendMessageA(hSheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
    EXPECT_EQ(m_Manager.PreTranslate(&other), 0);
    EXPECT_EQ(sheet, nullptr);
    EXPECT_FALSE(IsWindow(hSheet));
    EXPECT_TRUE(m_Manager.GetSheets().empty());

    owner.EndDlg(0);
    PumpFor(50);
    UnhookKeyboard();
}
