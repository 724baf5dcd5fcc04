// Ids of the control wrapper test dialog (shared by ControlsTest.rc and the tests).
#ifndef KESTREL_CONTROLS_TEST_IDS_H
#define KESTREL_CONTROLS_TEST_IDS_H

#define IDD_CONTROLS_TEST 9501

#define IDC_CT_CHECK1 9601
#define IDC_CT_CHECK2 9602
#define IDC_CT_RADIO1 9603
#define IDC_CT_RADIO2 9604
#define IDC_CT_STATIC 9605
#define IDC_CT_EDIT 9606
#define IDC_CT_SPIN 9607
#define IDC_CT_BMP 9608
#define IDC_CT_BUTTON 9609

#endif
