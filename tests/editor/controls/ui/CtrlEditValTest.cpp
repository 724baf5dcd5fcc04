/*
 * Types, pastes and clicks into numeric edit wrappers in a test dialog, checking what the text
 * shows and what reaches the bound variable. Bind ties an edit to a variable, a range, an optional
 * spin control and a step. UpdateCtrls then writes the variable into the text, and StoreCtrls
 * reads the text back. Two rules work at different times: a number above or below the range can be
 * corrected while it is typed, but an empty field is only completed when the focus leaves. Input
 * goes in at the end of a step and its effect is read in a later one, so the order of the steps
 * matters.
 */
#include "editor/controls/CtrlEditVal.h"

#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "common/controls/CtrlRegistry.h"
#include "tests/editor/controls/ui/EditorControlsTestIds.h"
#include "tests/editor/controls/ui/EditorWindowTest.h"

namespace {
using EditValWindow = cEditorStepTest<41>;

// Looks up a sibling control through the wrapper's dialog, so the wrapper must be attached first.
// It serves to reach the window of a spin control by its id.
HWND Item(cCtrl& c, int nId)
{
    return GetDlgItem(c.GetDlg()->GetHwnd(), nId);
}
} // namespace

// Follows four edits through unfinished input. Text that is not yet a number, such as "-" or an
// empty field, must survive while the user is still typing, while characters that can never belong
// to the number are dropped.
TEST_F(EditValWindow, HalfTypedInputStaysAndPastesAreFiltered)
{
    short small = 3, fromMin5 = 20, fromMinus10 = 7;
    int whole = 0;
    cCtrlVector<cCtrlEditVal<short>> shorts(3);
    cCtrlVector<cCtrlEditVal<int>> ints(1);
    // The 0 before the step means that the edit has no spin control.
    shorts.At(0).Bind(IDC_EC_EDIT1, &small, -10, 10, 0, 1);
    shorts.At(1).Bind(IDC_EC_EDIT3, &fromMin5, 5, 100, 0, 1);
    shorts.At(2).Bind(IDC_EC_EDIT4, &fromMinus10, -10, 10, 0, 1);
    ints.At(0).Bind(IDC_EC_EDIT2, &whole, 0, 100, 0, 1);
    cCtrlEditVal<short>& e1 = shorts.At(0);
    cCtrlEditVal<int>& e2 = ints.At(0);
    cCtrlEditVal<short>& e3 = shorts.At(1);
    cCtrlEditVal<short>& e4 = shorts.At(2);
    std::string minus, minusZero, refused, pasted, pastedPoint, typed52, cleared, left5, left0, stylesAfter;
    short readMinus = -1;
    Run(IDD_EDITOR_CONTROLS_TEST,
        {[&](cProbeDlg<41>& d) {
             d.AttachCtrls(shorts);
             d.AttachCtrls(ints);
             d.UpdateCtrls();
             // The resource's ES_NUMBER would refuse "-": the wrapper decides instead.
             stylesAfter = e1.HasStyle(ES_NUMBER) ? "number" : "free";
             FocusAll(e1.GetHwnd());
             TypeChars("-");
         },
         [&](cProbeDlg<41>&) {
             minus = CtrlText(e1.GetHwnd());
             // A lone minus sign reads as 0 and the text is left alone, so that digits can still
             // follow it.
             readMinus = e1.ReadText();
             TypeChars("0");
         },
         [&](cProbeDlg<41>&) {
             minusZero = CtrlText(e1.GetHwnd());
             // None of these fits an integer field after "-0": letters, a plus sign and a decimal
             // point are all refused.
             TypeChars("a+.");
         },
         [&](cProbeDlg<41>& d) {
             refused = CtrlText(e1.GetHwnd());
             FocusAll(e2.GetHwnd());
             // The paste loses only the character that does not fit, so "1x2" becomes "12".
             PasteText(d.GetHwnd(), "1x2");
         },
         [&](cProbeDlg<41>& d) {
             pasted = CtrlText(e2.GetHwnd());
             FocusAll(e2.GetHwnd());
             // A decimal point ends the number in an integer field: "1.5" becomes "1". Merely
             // dropping the point would give 15, a very different value.
             PasteText(d.GetHwnd(), "1.5");
         },
         [&](cProbeDlg<41>&) {
             pastedPoint = CtrlText(e2.GetHwnd());
             // Range 5 to 100: "1" shows 5 at once, so a following "2" gives 52.
             FocusAll(e3.GetHwnd());
             TypeChars("1");
         },
         [&](cProbeDlg<41>&) { TypeChars("2"); },
         [&](cProbeDlg<41>&) {
             typed52 = CtrlText(e3.GetHwnd());
             FocusAll(e3.GetHwnd());
             PressKey(VK_BACK);
         },
         [&](cProbeDlg<41>&) {
             // The empty field is not filled with the minimum 5 while it has the focus, otherwise
             // it could not be cleared to type a new number.
             cleared = CtrlText(e3.GetHwnd());
             // The focus leaves for the next field.
             PressKey(VK_TAB);
         },
         [&](cProbeDlg<41>&) {
             // Leaving the empty field puts in 5, the value nearest to 0 that the range 5 to 100
             // allows.
             left5 = CtrlText(e3.GetHwnd());
             FocusAll(e4.GetHwnd());
             PressKey(VK_BACK);
         },
         [&](cProbeDlg<41>&) { PressKey(VK_TAB); },
         [&](cProbeDlg<41>& d) {
             // Here the range -10 to 10 contains 0, so the empty field becomes 0 and not the
             // minimum -10.
             left0 = CtrlText(e4.GetHwnd());
             d.StoreCtrls();
         }});
    EXPECT_EQ(stylesAfter, "free");
    EXPECT_EQ(minus, "-");
    EXPECT_EQ(readMinus, 0);
    EXPECT_EQ(minusZero, "-0");
    EXPECT_EQ(refused, "-0");
    EXPECT_EQ(pasted, "12");
    EXPECT_EQ(pastedPoint, "1");
    EXPECT_EQ(typed52, "52");
    EXPECT_EQ(cleared, "");
    EXPECT_EQ(left5, "5");
    EXPECT_EQ(left0, "0");
    EXPECT_EQ(small, 0);
    EXPECT_EQ(whole, 1);
    EXPECT_EQ(fromMin5, 5);
    EXPECT_EQ(fromMinus10, 0);
}

// Checks numbers too large for the variable's type and the rounding of decimals. The type's limit
// has to come first: 300 cut down to 8 bits would be 44, which lies within -100 to 100 and would
// pass as a valid entry. Held at 127 first, it ends at 100.
TEST_F(EditValWindow, TypedValuesAreHeldAtTheTypesLimitsThenAtTheRange)
{
    signed char small8 = 0;
    int whole = 0;
    double fine = 0.0;
    cCtrlVector<cCtrlEditVal<signed char>> bytes(1);
    cCtrlVector<cCtrlEditVal<int>> ints(1);
    cCtrlVector<cCtrlEditVal<double>> doubles(1);
    bytes.At(0).Bind(IDC_EC_EDIT1, &small8, -100, 100, 0, 1);
    ints.At(0).Bind(IDC_EC_EDIT2, &whole, 0, 1000, 0, 1);
    // The step also sets the decimals shown: 0.5 gives one, so 10 appears as "10.0".
    doubles.At(0).Bind(IDC_EC_EDIT3, &fine, 0.0, 10.0, 0, 0.5);
    cCtrlEditVal<double>& e3 = doubles.At(0);
    std::string byteShown, intShown, typing, leftShown, clampedShown;
    signed char byteStored = 0;
    int intStored = 0;
    double storedWhileTyping = 0.0;
    Run(IDD_EDITOR_CONTROLS_TEST,
        {[&](cProbeDlg<41>& d) {
             d.AttachCtrls(bytes);
             d.AttachCtrls(ints);
             d.AttachCtrls(doubles);
             d.UpdateCtrls();
             FocusAll(bytes.At(0).GetHwnd());
             TypeChars("300");
         },
         [&](cProbeDlg<41>& d) {
             byteShown = CtrlText(bytes.At(0).GetHwnd());
             // Past 32 bits: the int reads its type's limit.
             FocusAll(ints.At(0).GetHwnd());
             PasteText(d.GetHwnd(), "99999999999");
         },
         [&](cProbeDlg<41>& d) {
             intShown = CtrlText(ints.At(0).GetHwnd());
             d.StoreCtrls();
             byteStored = small8;
             intStored = whole;
             FocusAll(e3.GetHwnd());
             TypeChars("3.27");
         },
         [&](cProbeDlg<41>& d) {
             typing = CtrlText(e3.GetHwnd());
             // Storing in the middle of typing rounds the value to one decimal, 3.27 to 3.3, but
             // leaves the text at "3.27". The text follows only when Tab moves the focus away.
             d.StoreCtrls();
             storedWhileTyping = fine;
             PressKey(VK_TAB);
         },
         [&](cProbeDlg<41>&) {
             leftShown = CtrlText(e3.GetHwnd());
             FocusAll(e3.GetHwnd());
             // Unlike rounding, the upper end is applied during typing: 12 turns into "10.0" while
             // the field still has the focus.
             TypeChars("12");
         },
         [&](cProbeDlg<41>& d) {
             clampedShown = CtrlText(e3.GetHwnd());
             d.StoreCtrls();
         }});
    EXPECT_EQ(byteShown, "100");
    EXPECT_EQ(byteStored, 100);
    EXPECT_EQ(intShown, "1000");
    EXPECT_EQ(intStored, 1000);
    EXPECT_EQ(typing, "3.27");
    EXPECT_DOUBLE_EQ(storedWhileTyping, 3.3);
    EXPECT_EQ(leftShown, "3.3");
    EXPECT_EQ(clampedShown, "10.0");
    EXPECT_DOUBLE_EQ(fine, 10.0);
}

// Each click goes up one step from the number in the text, and the sum is held at the top of the
// range: 7 + 5 gives 10 and 200 + 100 gives 255. Only the double, 1.0 + 0.25, stays below its
// maximum.
TEST_F(EditValWindow, SpinClicksStepTheValueReadFromTheText)
{
    short count = 7;
    // The range -128 to 127 given below relies on plain char being signed.
    char level = 120;
    double speed = 1.0;
    unsigned char alpha = 200;
    cCtrlVector<cCtrlEditVal<short>> shorts(1);
    cCtrlVector<cCtrlEditVal<char>> chars(1);
    cCtrlVector<cCtrlEditVal<double>> doubles(1);
    cCtrlVector<cCtrlEditVal<unsigned char>> bytes(1);
    shorts.At(0).Bind(IDC_EC_EDIT1, &count, 0, 10, IDC_EC_SPIN1, 5);
    chars.At(0).Bind(IDC_EC_EDIT2, &level, -128, 127, IDC_EC_SPIN2, 10);
    // The step 0.25 needs two decimals, so the value 1.0 is shown as "1.00".
    doubles.At(0).Bind(IDC_EC_EDIT3, &speed, -0.5, 2.5, IDC_EC_SPIN3, 0.25);
    bytes.At(0).Bind(IDC_EC_EDIT4, &alpha, 0, 255, IDC_EC_SPIN4, 100);
    std::string shortShown, charShown, doubleBefore, doubleShown, byteShown;
    int lo = -1, hi = -1;
    LONG_PTR spinStyle = 0;
    Run(IDD_EDITOR_CONTROLS_TEST,
        {[&](cProbeDlg<41>& d) {
             d.AttachCtrls(shorts);
             d.AttachCtrls(chars);
             d.AttachCtrls(doubles);
             d.AttachCtrls(bytes);
             d.UpdateCtrls();
             doubleBefore = CtrlText(doubles.At(0).GetHwnd());
             // The spin control's own range holds integers only, so -0.5 to 2.5 arrives there as 0
             // to 2, cut toward zero. The steps of the double must therefore come from the text
             // and not from the spin position.
             SendMessageA(doubles.At(0).GetSpin().GetHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo),
                          reinterpret_cast<LPARAM>(&hi));
             // With UDS_SETBUDDYINT the up-down control would write its integer position into the
             // edit itself, over the text that the wrapper formats.
             spinStyle = GetWindowLongPtrA(shorts.At(0).GetSpin().GetHwnd(), GWL_STYLE);
         },
         [&](cProbeDlg<41>&) { ClickSpin(shorts.At(0).GetSpin().GetHwnd(), true); },
         [&](cProbeDlg<41>&) {
             shortShown = CtrlText(shorts.At(0).GetHwnd());
             ClickSpin(chars.At(0).GetSpin().GetHwnd(), true);
         },
         [&](cProbeDlg<41>&) {
             charShown = CtrlText(chars.At(0).GetHwnd());
             ClickSpin(doubles.At(0).GetSpin().GetHwnd(), true);
         },
         [&](cProbeDlg<41>&) {
             doubleShown = CtrlText(doubles.At(0).GetHwnd());
             ClickSpin(bytes.At(0).GetSpin().GetHwnd(), true);
         },
         [&](cProbeDlg<41>& d) {
             byteShown = CtrlText(bytes.At(0).GetHwnd());
             d.StoreCtrls();
         }});
    EXPECT_EQ(doubleBefore, "1.00");
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(spinStyle & UDS_SETBUDDYINT, 0);
    EXPECT_EQ(shortShown, "10");
    EXPECT_EQ(count, 10);
    // 120 + 10 is held at 127 in its own 8 bits, not wrapped to -126.
    EXPECT_EQ(charShown, "127");
    EXPECT_EQ(level, 127);
    EXPECT_EQ(doubleShown, "1.25");
    EXPECT_DOUBLE_EQ(speed, 1.25);
    EXPECT_EQ(byteShown, "255");
    EXPECT_EQ(alpha, 255);
}

// Covers changes made to edits that are already attached: a new range, enabling by id and a
// repeated Attach on the same window.
TEST_F(EditValWindow, RangeEnableLookupAndASecondAttach)
{
    int value = 2;
    short wide = 250;
    cCtrlVector<cCtrlEditVal<int>> ints(1);
    cCtrlVector<cCtrlEditVal<short>> shorts(1);
    ints.At(0).Bind(IDC_EC_EDIT1, &value, -5, 5, IDC_EC_SPIN1, 1);
    shorts.At(0).Bind(IDC_EC_EDIT2, &wide, 0, 100, 0, 1);
    cCtrlEditVal<int>& e1 = ints.At(0);
    // These locals start at values other than the expected ones, so that a step that did not run
    // fails the checks.
    int lo = -1, hi = -1, negativeBefore = 0, negativeAfter = 1;
    BOOL spinEnabled = TRUE, spinEnabledAgain = FALSE;
    bool sameProc = false, propIsWrapper = false;
    std::string afterChars, pushed;
    short wideAfterUpdate = 0;
    cCtrlEditVal<int>* found = nullptr;
    Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<41>& d) {
            d.AttachCtrls(ints);
            d.AttachCtrls(shorts);
            // Pushing a value never stores, although the edit notifies its change.
            d.UpdateCtrls();
            pushed = CtrlText(shorts.At(0).GetHwnd());
            wideAfterUpdate = wide;
            negativeBefore = e1.GetSpin().IsNegative();
            // The new minimum is no longer below 0, so the spin's negative flag must drop from 1
            // to 0 along with the new limits.
            e1.SetRange(0, 3);
            SendMessageA(e1.GetSpin().GetHwnd(), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo),
                         reinterpret_cast<LPARAM>(&hi));
            negativeAfter = e1.GetSpin().IsNegative();
            found = FindCtrlById(ints, IDC_EC_EDIT1);
            // Only the edit's id is passed, yet its spin control has to be greyed and enabled
            // together with it.
            EnableCtrlById(ints, IDC_EC_EDIT1, 0);
            spinEnabled = IsWindowEnabled(Item(e1, IDC_EC_SPIN1));
            EnableCtrlById(ints, IDC_EC_EDIT1, 1);
            spinEnabledAgain = IsWindowEnabled(Item(e1, IDC_EC_SPIN1));
            // A second attach keeps the one subclassing: the characters still reach the edit.
            e1.Attach(&d, e1.GetBind());
            sameProc = GetWindowLongPtrA(e1.GetHwnd(), GWLP_WNDPROC) ==
                       reinterpret_cast<LONG_PTR>(&cCtrlEditVal<int>::EditValWndProc);
            // The window property must still lead to this wrapper, as the static window procedure
            // has no object of its own.
            propIsWrapper = GetPropA(e1.GetHwnd(), kEditValProp) == &e1;
            SetWindowTextA(e1.GetHwnd(), "");
            // Sent directly, the characters are handled before the next line, so one step is
            // enough. The letter is refused, while 3 is passed on and is still inside the new
            // range 0 to 3.
            SendMessageA(e1.GetHwnd(), WM_CHAR, 'a', 0);
            SendMessageA(e1.GetHwnd(), WM_CHAR, '3', 0);
            afterChars = CtrlText(e1.GetHwnd());
        }});
    EXPECT_EQ(pushed, "100");
    EXPECT_EQ(wideAfterUpdate, 250);
    EXPECT_EQ(negativeBefore, 1);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 3);
    EXPECT_EQ(negativeAfter, 0);
    EXPECT_EQ(found, &e1);
    EXPECT_FALSE(spinEnabled);
    EXPECT_TRUE(spinEnabledAgain);
    EXPECT_TRUE(sameProc);
    EXPECT_TRUE(propIsWrapper);
    EXPECT_EQ(afterChars, "3");
}

// The wrapper outlives the first dialog and is attached again to a second one. Nothing it
// remembers of the old window may keep it from subclassing the new edit.
TEST_F(EditValWindow, AWrapperAttachedAgainToANewWindowSubclassesThatOne)
{
    int value = 4;
    cCtrlVector<cCtrlEditVal<int>> ints(1);
    ints.At(0).Bind(IDC_EC_EDIT1, &value, 0, 9, 0, 1);
    bool subclassed[2] = {false, false};
    for (bool& s : subclassed) {
        Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<41>& d) {
                d.AttachCtrls(ints);
                s = GetWindowLongPtrA(ints.At(0).GetHwnd(), GWLP_WNDPROC) ==
                    reinterpret_cast<LONG_PTR>(&cCtrlEditVal<int>::EditValWndProc);
            }});
    }
    EXPECT_TRUE(subclassed[0]);
    EXPECT_TRUE(subclassed[1]);
}

// A value outside the range is shown as the nearer end. Stored untouched, a greyed edit keeps the
// value it was given (a setting not in effect, e.g. a scroll limit whose side is off); an enabled
// one, or a greyed one whose text changed, stores what it shows.
TEST_F(EditValWindow, AGreyedEditLeftAloneKeepsItsStoredValue)
{
    // The first three start below the minimum 19 and the last above the maximum 511, so both ends
    // of the range are covered.
    int greyed = 0, enabled = 0, retyped = 0, kept = 700;
    cCtrlVector<cCtrlEditVal<int>> ints(4);
    ints.At(0).Bind(IDC_EC_EDIT1, &greyed, 19, 511, 0, 1);
    ints.At(1).Bind(IDC_EC_EDIT2, &enabled, 19, 511, 0, 1);
    ints.At(2).Bind(IDC_EC_EDIT3, &retyped, 19, 511, 0, 1);
    ints.At(3).Bind(IDC_EC_EDIT4, &kept, 19, 511, 0, 1);
    std::string shown;
    Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<41>& d) {
            d.AttachCtrls(ints);
            d.UpdateCtrls();
            shown = CtrlText(ints.At(0).GetHwnd());
            // The edits are greyed after UpdateCtrls has filled them, so what they show is already
            // the corrected value, 19 for a stored 0.
            ints.At(0).Enable(0);
            ints.At(2).Enable(0);
            ints.At(3).Enable(0);
            // 30 differs from the 19 on display, which counts as a change even in a greyed edit,
            // so this one is stored.
            ints.At(2).SetValue(30);
            d.StoreCtrls();
        }});
    EXPECT_EQ(shown, "19");
    EXPECT_EQ(greyed, 0);
    EXPECT_EQ(enabled, 19);
    EXPECT_EQ(retyped, 30);
    EXPECT_EQ(kept, 700);
}
