/*
 * Runs combo wrappers in a test dialog to check how a selected item becomes the bound variable's
 * value and back. An item stands for its index plus an offset or, when a conversion table is
 * bound, for the table entry at that index. Variables are bound before Run, a step attaches the
 * wrappers, UpdateCtrls pushes the variables into the controls and StoreCtrls takes the selections
 * back. Steps copy what they see into locals captured by reference, which the expectations after
 * Run compare. The effect of keys pressed at the end of one step is read in a later step.
 */
#include "editor/controls/CtrlCombo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/controls/ComboLines.h"
#include "project/VarName.h"
#include "tests/editor/controls/ui/EditorControlsTestIds.h"
#include "tests/editor/controls/ui/EditorWindowTest.h"

namespace {
using ComboWindow = cEditorStepTest<42>;

// A combo filled from this table gets 4 items, not 5, because the last entry only ends the list.
const std::string kFour[] = {"一", "二", "三", "四", ""};
// The list already ends at the first entry, so a combo filled from this table has no items and the
// second entry must not show up.
const std::string kNone[] = {"", "hidden"};

std::string ItemText(HWND hCombo, int nPos)
{
    char buf[64] = "";
    // CB_GETLBTEXT is given no buffer size, so an item read here must fit in 63 bytes plus the
    // terminator. If the message fails, the buffer stays empty and so does the result.
    SendMessageA(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(buf));
    return buf;
}
} // namespace

// With offset 1, kind 3 selects index 3 - 1 = 2. Through its table, speed 9 selects index 2, where
// 9 stands. The value 4 is in no entry of intValues, so that combo selects nothing.
TEST_F(ComboWindow, OffsetAndConversionTableMapItemsToValues)
{
    signed char kind = 3;
    short speed = 9;
    int missing = 4;
    const std::vector<std::string> speeds = {"止", "遅", "速"};
    const std::vector<short> speedValues = {0, 5, 9};
    // Shorter than its list: the last item has no value.
    const std::vector<int> intValues = {0, 5};
    cCtrlVector<cCtrlCombo<signed char>> kinds(1);
    cCtrlVector<cCtrlCombo<short>> shorts(1);
    cCtrlVector<cCtrlCombo<int>> ints(1);
    kinds.At(0).GetBind().Init(IDC_EC_COMBO1, &kind, kFour, 1);
    shorts.At(0).GetBind().Init(IDC_EC_COMBO2, &speed, &speeds, 0);
    shorts.At(0).GetBind().lpConv = &speedValues;
    ints.At(0).GetBind().Init(IDC_EC_COMBO3, &missing, &speeds, 0);
    ints.At(0).GetBind().lpConv = &intValues;
    // -2 is neither an index nor the -1 of a missing selection, so a step that did not run cannot
    // look like either result.
    int firstAfterFill = -2, kindSel = -2, speedSel = -2, missingSel = -2, count = 0;
    int missingData = 0, missingAfterStore = 0, lastSel = -2;
    Run(IDD_EDITOR_CONTROLS_TEST,
        {[&](cProbeDlg<42>& d) {
             d.AttachCtrls(kinds);
             d.AttachCtrls(shorts);
             d.AttachCtrls(ints);
             // The fill at attach selects the first item of a list with no selection.
             firstAfterFill = kinds.At(0).GetCurSel();
             count = kinds.At(0).GetCount();
             d.UpdateCtrls();
             kindSel = kinds.At(0).GetCurSel();
             speedSel = shorts.At(0).GetCurSel();
             missingSel = ints.At(0).GetCurSel();
             missingData = ints.At(0).GetCurData();
             SetFocus(kinds.At(0).GetHwnd());
             // Home goes to the first item, which the later store turns into 0 + 1 = 1.
             PressKey(VK_HOME);
         },
         [&](cProbeDlg<42>&) {
             SetFocus(shorts.At(0).GetHwnd());
             PressKey(VK_HOME);
             // Home and then Down end on index 1, which the table turns into 5. A store that
             // ignored the table would give 1.
             PressKey(VK_DOWN);
         },
         [&](cProbeDlg<42>& d) {
             d.StoreCtrls();
             missingAfterStore = missing;
             // Index 2 exists in the three-item list but not in the two-entry table, so the next
             // store has a selection without a value.
             SendMessageA(ints.At(0).GetHwnd(), CB_SETCURSEL, 2, 0);
         },
         [&](cProbeDlg<42>& d) {
             lastSel = ints.At(0).GetCurSel();
             d.StoreCtrls();
         }});
    EXPECT_EQ(count, 4);
    EXPECT_EQ(firstAfterFill, 0);
    EXPECT_EQ(kindSel, 2);
    EXPECT_EQ(speedSel, 2);
    EXPECT_EQ(missingSel, -1);
    EXPECT_EQ(missingData, -1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(speed, 5);
    // Nothing selected, or an item past the conversion table: the value stays instead of
    // becoming -1.
    EXPECT_EQ(missingAfterStore, 4);
    EXPECT_EQ(lastSel, 2);
    EXPECT_EQ(missing, 4);
}

TEST_F(ComboWindow, RefillsKeepTheSelectedValueAndSetMinMovesTheFirstValue)
{
    short status = 2;
    short level = 1;
    unsigned char flag = 200;
    const std::vector<std::string> names4 = {"a", "b", "c", "d"};
    const std::vector<std::string> names3 = {"a", "b", "c"};
    const std::vector<std::string> names2 = {"a", "b"};
    const std::vector<short> table = {1, 2, 3};
    cCtrlVector<cCtrlCombo<short>> shorts(2);
    cCtrlVector<cCtrlCombo<unsigned char>> bytes(1);
    shorts.At(0).GetBind().Init(IDC_EC_COMBO1, &status, &names4, 0);
    shorts.At(1).GetBind().Init(IDC_EC_COMBO2, &level, kFour, 1);
    bytes.At(0).GetBind().Init(IDC_EC_COMBO3, &flag, &names3, 0);
    cCtrlCombo<short>& statusCombo = shorts.At(0);
    cCtrlCombo<short>& levelCombo = shorts.At(1);
    int keptSel = -2, fallbackSel = -2, emptyCount = -1, levelSel = -2, levelSelAfter = -2, flagSel = -2;
    short levelAfterSetMin = 0, levelWithTable = 0;
    int offsetWithTable = 0;
    std::string firstAfterSetMin;
    Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<42>& d) {
            d.AttachCtrls(shorts);
            d.AttachCtrls(bytes);
            d.UpdateCtrls();
            // The value 2 still has an item at index 2 among three names, so the selection
            // survives the refill.
            statusCombo.FillFromVector(&names3);
            keptSel = statusCombo.GetCurSel();
            // Two names offer only the values 0 and 1. The value 2 has lost its item, and the
            // selection falls back to the first one.
            statusCombo.FillFromVector(&names2);
            fallbackSel = statusCombo.GetCurSel();
            statusCombo.FillFromTable(kNone);
            emptyCount = statusCombo.GetCount();

            levelSel = levelCombo.GetCurSel();
            // SetMin writes the bound variable itself: level is read before StoreCtrls and is
            // already 3. The texts stay as they are, so the first item now stands for 3 instead of
            // 1.
            levelCombo.SetMin(3);
            levelAfterSetMin = level;
            levelSelAfter = levelCombo.GetCurSel();
            firstAfterSetMin = ItemText(levelCombo.GetHwnd(), 0);
            // A value the list cannot show selects nothing and is kept on store.
            flagSel = bytes.At(0).GetCurSel();
            d.StoreCtrls();
        }});
    EXPECT_EQ(keptSel, 2);
    EXPECT_EQ(fallbackSel, 0);
    EXPECT_EQ(emptyCount, 0);
    EXPECT_EQ(levelSel, 0);
    EXPECT_EQ(levelAfterSetMin, 3);
    EXPECT_EQ(levelSelAfter, 0);
    EXPECT_EQ(firstAfterSetMin, "一");
    EXPECT_EQ(level, 3);
    EXPECT_EQ(flagSel, -1);
    EXPECT_EQ(flag, 200);

    // With a conversion table SetMin changes nothing.
    cCtrlCombo<short> withTable;
    cBindCombo<short> bind = {};
    bind.Init(0, &level, kFour, 1);
    bind.lpConv = &table;
    // The SetMin in the dialog left level at 3. It must be back at 1, or the check for an
    // unchanged value would fail.
    level = 1;
    // No dialog is needed here, as only the variable and the offset are looked at.
    withTable.Attach(nullptr, bind);
    withTable.SetMin(3);
    levelWithTable = level;
    offsetWithTable = withTable.GetOffset();
    EXPECT_EQ(levelWithTable, 1);
    EXPECT_EQ(offsetWithTable, 1);
}

TEST_F(ComboWindow, NumberedVariableLinesFillTheComboWithTheId)
{
    int var = 2;
    cVector<cVarName> names;
    // Index 0 gets no line. Index 2 has no name but still takes the line "002 ", which keeps the
    // item index equal to the variable's number minus 1.
    names.resize(4);
    names.At(1).m_Name = "得点";
    names.At(3).m_Name = "残り";
    std::vector<std::string> lines;
    cCtrlVector<cCtrlCombo<int>> combos(2);
    combos.At(0).GetBind().Init(IDC_EC_COMBO1, nullptr, kFour, 0);
    combos.At(1).GetBind().Init(IDC_EC_COMBO2, &var, kFour, 1);
    std::vector<std::string> items;
    int sel = -2;
    Run(IDD_EDITOR_CONTROLS_TEST, {[&](cProbeDlg<42>& d) {
            d.AttachCtrls(combos);
            d.UpdateCtrls();
            // The combo is found by its id, so the lines must reach the second combo and not the
            // first, which has no variable.
            SetCtrlTextById(combos, IDC_EC_COMBO2, lines, names);
            HWND h = combos.At(1).GetHwnd();
            for (int i = 0; i < combos.At(1).GetCount(); ++i)
                items.push_back(ItemText(h, i));
            sel = combos.At(1).GetCurSel();
        }});
    EXPECT_EQ(items, (std::vector<std::string>{"001 得点", "002 ", "003 残り"}));
    EXPECT_EQ(lines, items);
    // The variable 2 stays selected across the refill.
    EXPECT_EQ(sel, 1);
}
