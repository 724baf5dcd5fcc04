/*
 * Checks a table of key presses against the yes-or-no answer of ControlTakesKey, which decides
 * whether a control keeps a key or leaves it to others. One set of traits is built per kind of
 * control, then each row pairs a set with a key, its Ctrl and Alt state and the expected answer.
 * Several sets are copies that differ in a single trait, so two rows with the same key show what
 * that trait decides.
 */
#include "common/ControlKeys.h"

#include <gtest/gtest.h>

// The traits as the controls answer them (WM_GETDLGCODE and their class), and the keys each takes.
TEST(ControlKeys, EachKindOfControlTakesItsOwnKeysAndLeavesTheRest)
{
    ControlKeyTraits button, check, edit, memo, list, multiList, combo, comboEdit, view;
    button.nDlgCode = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    check.nDlgCode = DLGC_BUTTON;
    edit.nDlgCode = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    edit.bEdit = true;
    // The copies here and below must come after their source is filled in. The memo differs from
    // edit just by DLGC_WANTALLKEYS, which turns Enter from left alone into taken.
    memo = edit;
    memo.nDlgCode |= DLGC_WANTALLKEYS;
    list.nDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    list.bList = true;
    // Both lists report DLGC_WANTCHARS, yet Space is taken with bMultiSel set and left without it,
    // while a letter such as K is taken even in the single-selection list.
    multiList = list;
    multiList.bMultiSel = true;
    combo.nDlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
    combo.bCombo = true;
    // Same dialog code as edit, so bCombo alone makes F4 a taken key here.
    comboEdit = edit;
    comboEdit.bCombo = true;
    view.nDlgCode = DLGC_STATIC;

    struct Row
    {
        const char* label;
        // Points at the locals above, so the rows see the traits as they stand when the loop runs.
        const ControlKeyTraits* lpTraits;
        WPARAM vk;
        bool bCtrl;
        bool bAlt;
        bool bTaken;
    };
    const Row rows[] = {
        {"Space on a button", &button, VK_SPACE, false, false, true},
        {"Space on a check box", &check, VK_SPACE, false, false, true},
        {"Enter on a button", &button, VK_RETURN, false, false, true},
        {"F5 on a button", &button, VK_F5, false, false, false},
        {"Ctrl+S on a check box", &check, 'S', true, false, false},
        {"an arrow on a button (the dialog's own move)", &button, VK_DOWN, false, false, false},
        {"Space in an edit box", &edit, VK_SPACE, false, false, true},
        {"a letter in an edit box", &edit, 'Q', false, false, true},
        {"a digit of the number pad in an edit box", &edit, VK_NUMPAD3, false, false, true},
        {"a punctuation key in an edit box", &edit, VK_OEM_MINUS, false, false, true},
        {"Delete in an edit box", &edit, VK_DELETE, false, false, true},
        {"Backspace in an edit box", &edit, VK_BACK, false, false, true},
        {"Home in an edit box", &edit, VK_HOME, false, false, true},
        {"Ctrl+Z in an edit box", &edit, 'Z', true, false, true},
        {"Ctrl+C in an edit box", &edit, 'C', true, false, true},
        {"Ctrl+V in an edit box", &edit, 'V', true, false, true},
        {"Ctrl+S in an edit box", &edit, 'S', true, false, false},
        {"Ctrl+Y in an edit box", &edit, 'Y', true, false, false},
        {"F5 in an edit box", &edit, VK_F5, false, false, false},
        {"Enter in an edit box of one line", &edit, VK_RETURN, false, false, false},
        {"Enter in an edit box of several lines", &memo, VK_RETURN, false, false, true},
        {"Alt and a letter in an edit box (the menu's)", &edit, 'F', false, true, false},
        {"an arrow in a list", &list, VK_UP, false, false, true},
        {"Page Down in a list", &list, VK_NEXT, false, false, true},
        {"a letter in a list", &list, 'K', false, false, true},
        {"Space in a list of one selection", &list, VK_SPACE, false, false, false},
        {"Space in a list of several selections", &multiList, VK_SPACE, false, false, true},
        {"Delete in a list", &list, VK_DELETE, false, false, false},
        {"Ctrl+C in a list", &list, 'C', true, false, false},
        {"Ctrl+Z in a list", &list, 'Z', true, false, false},
        {"F5 in a list", &list, VK_F5, false, false, false},
        {"an arrow in a combo box", &combo, VK_DOWN, false, false, true},
        {"F4 in a combo box", &combo, VK_F4, false, false, true},
        {"F4 in a combo box's edit box", &comboEdit, VK_F4, false, false, true},
        {"F4 in an edit box", &edit, VK_F4, false, false, false},
        {"Space on a drawing surface", &view, VK_SPACE, false, false, false},
        {"an arrow on a drawing surface", &view, VK_LEFT, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The fourth argument stays false for all rows, so the table says nothing about keys
        // pressed with it set.
        EXPECT_EQ(ControlTakesKey(*row.lpTraits, row.vk, row.bCtrl, false, row.bAlt), row.bTaken);
    }
}
