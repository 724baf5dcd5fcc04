/*
 * Tests the helpers that turn raw window messages into decisions: whether a control's notification
 * changes a value, which control a WM_COMMAND came from, where a scroll bar moves, and which
 * scroll message a key stands for. They are called with plain numbers, structures and unbound
 * wrappers, so no window is created. The lookup by command depends on the same kind-and-code rule
 * that the first table pins down.
 */
#include "common/Dlg.h"

#include <gtest/gtest.h>

TEST(Dlg, CommandsThatChangeAValue)
{
    // The kind has to be part of the key because codes overlap: CBN_SELCHANGE and LBN_SELCHANGE
    // are both 1, yet the combo changes a value and the list does not.
    struct Row
    {
        int kind;
        WORD code;
        bool changes;
    } rows[] = {
        {kCtrlButton, BN_CLICKED, true},      {kCtrlButton, BN_SETFOCUS, false},
        {kCtrlEditNum, EN_UPDATE, true},      {kCtrlEditStr, EN_UPDATE, true},
        {kCtrlEditStr, EN_CHANGE, false},     {kCtrlEditStr, EN_KILLFOCUS, false},
        {kCtrlCheck, BN_CLICKED, true},       {kCtrlCheck, BN_SETFOCUS, true},
        {kCtrlSlider, 0, true},               {kCtrlCombo, CBN_SELCHANGE, true},
        {kCtrlCombo, CBN_DROPDOWN, false},    {kCtrlList, LBN_SELCHANGE, false},
        {kCtrlStatic, 0, false},              {kCtrlScroll, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " code " << r.code);
        EXPECT_EQ(CommandChangesValue(r.kind, r.code), r.changes);
    }
}

TEST(Dlg, CtrlFromCommandFindsTheFirstChangedControl)
{
    // Wrappers bound to no window still carry their ids.
    struct Probe : cCtrl
    {
        Probe(int kind, WORD id) : cCtrl(kind) { m_nId = id; }
    };
    // a and b share id 10 on purpose. With EN_UPDATE the list is passed over and the edit answers
    // 10; with LBN_SELCHANGE neither counts, giving 0, the result for no match.
    Probe a(kCtrlList, 10), b(kCtrlEditStr, 10), c(kCtrlCombo, 11), d(kCtrlButton, 12);
    std::vector<cCtrl*> ctrls = {&a, &b, &c, &d};
    EXPECT_EQ(CtrlFromCommandIn(ctrls, MAKEWPARAM(10, EN_UPDATE)), 10);
    EXPECT_EQ(CtrlFromCommandIn(ctrls, MAKEWPARAM(10, LBN_SELCHANGE)), 0);
    EXPECT_EQ(CtrlFromCommandIn(ctrls, MAKEWPARAM(11, CBN_SELCHANGE)), 11);
    EXPECT_EQ(CtrlFromCommandIn(ctrls, MAKEWPARAM(12, BN_CLICKED)), 12);
    EXPECT_EQ(CtrlFromCommandIn(ctrls, MAKEWPARAM(13, BN_CLICKED)), 0);
    EXPECT_EQ(CtrlFromCommandIn({}, MAKEWPARAM(12, BN_CLICKED)), 0);
    // An edit putting the program's text into itself: its notification changes no value.
    b.SetBusy(1);
    EXPECT_EQ(CtrlFromCommandIn(ctrls, MAKEWPARAM(10, EN_UPDATE)), 0);
}

TEST(Dlg, ScrollArithmetic)
{
    // From position 40, a line moves by 1 and a page by nPage, giving 30 or 50. The differing
    // nTrackPos shows which codes read it: SB_THUMBTRACK gives 73, SB_THUMBPOSITION stays at 40.
    SCROLLINFO si{};
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 40;
    si.nTrackPos = 73;
    struct Row
    {
        int code;
        int pos;
    } rows[] = {
        {SB_LINEUP, 39},   {SB_LINEDOWN, 41}, {SB_PAGEUP, 30},   {SB_PAGEDOWN, 50},    {SB_THUMBTRACK, 73},
        {SB_TOP, 0},       {SB_BOTTOM, 99},   {SB_ENDSCROLL, 40}, {SB_THUMBPOSITION, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(NextScrollPos(r.code, si), r.pos);
    }
}

TEST(Dlg, NavigationKeysBecomeScrollMessages)
{
    struct Row
    {
        WPARAM vk;
        UINT msg;
        int code;
    } rows[] = {
        {VK_PRIOR, WM_VSCROLL, SB_PAGEUP},   {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN},
        {VK_END, WM_HSCROLL, SB_PAGERIGHT},  {VK_HOME, WM_HSCROLL, SB_PAGELEFT},
        {VK_LEFT, WM_HSCROLL, SB_LINELEFT},  {VK_UP, WM_VSCROLL, SB_LINEUP},
        {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.vk);
        UINT msg = 0;
        // Starts at -1 because 0 is a real code, SB_LINEUP; an output left unwritten then fails
        // the comparison.
        int code = -1;
        ASSERT_TRUE(KeyToScroll(r.vk, &msg, &code));
        EXPECT_EQ(msg, r.msg);
        EXPECT_EQ(code, r.code);
    }
    UINT msg = 0;
    int code = -1;
    EXPECT_FALSE(KeyToScroll(VK_F5, &msg, &code));
    EXPECT_FALSE(KeyToScroll(VK_SPACE, &msg, &code));
}
