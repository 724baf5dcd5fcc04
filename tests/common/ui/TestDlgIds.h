// Ids of the test dialogs (shared by DlgTest.rc and the window tests).
#ifndef KESTREL_TEST_DLG_IDS_H
#define KESTREL_TEST_DLG_IDS_H

#define IDD_TEST_PLAIN 9101
#define IDD_TEST_SCROLL 9102
#define IDD_TEST_PAGE_A 9103
#define IDD_TEST_PAGE_B 9104
#define IDD_TEST_WIDE 9105

#define IDC_TEST_EDIT 9201
#define IDC_TEST_BUTTON 9202
#define IDC_TEST_LIST 9203
#define IDC_TEST_COMBO 9204
#define IDC_TEST_CHECK 9205

#define IDA_TEST 9301
#define IDM_TEST_F9 9302
#define IDR_TEST_MENU 9303
#define IDM_TEST_ITEM 9304
#define IDC_TEST_MEMO 9206
#define IDC_TEST_TOOL1 9401
#define IDC_TEST_TOOL2 9402

#endif
