// Ids of the editor control test dialog (shared by EditorControlsTest.rc and the tests).
#ifndef KESTREL_EDITOR_CONTROLS_TEST_IDS_H
#define KESTREL_EDITOR_CONTROLS_TEST_IDS_H

#define IDD_EDITOR_CONTROLS_TEST 9701

#define IDC_EC_EDIT1 9711
#define IDC_EC_SPIN1 9712
#define IDC_EC_EDIT2 9713
#define IDC_EC_SPIN2 9714
#define IDC_EC_EDIT3 9715
#define IDC_EC_SPIN3 9716
#define IDC_EC_EDIT4 9717
#define IDC_EC_SPIN4 9718
#define IDC_EC_COMBO1 9721
#define IDC_EC_COMBO2 9722
#define IDC_EC_COMBO3 9723
#define IDC_EC_BUTTON 9731

// The record list, runner, condition list and slider tests.
#define IDD_LIST_TEST 9702
#define IDC_LT_LIST 1160
#define IDC_LT_SINGLE 1161
#define IDC_LT_EDIT 1162
#define IDD_COND_TEST 9703
#define IDC_CT_CONDS 1044
#define IDC_CT_EDIT 1045
// The condition kind chooser runs on the editor's own template 170.
#define IDD_COND_CHOOSER 170
#define IDD_EDIT_TEST 9704
#define IDD_SLIDER_TEST 9705
#define IDC_ST_BUDDY 1490
#define IDC_ST_SLIDER 1491
#define IDC_ST_BARE 1492

#endif
