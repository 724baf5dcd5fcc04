// Resource ids of the editor's world map window and its dialogs (resources/EditorWorld.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_WORLD_RESOURCE_H
#define KESTREL_EDITOR_WORLD_RESOURCE_H

// The world map window (dialog 152): window menu 155, popup menu 163 (its first submenu), toolbar
// 132, status bar 1; the view is IDC_PICTURE and the accelerators are the main window's.
#define IDD_WORLD_MAP 152
#define IDR_WORLD_MENU 155
#define IDR_WORLD_POPUP 163
#define IDC_WORLD_TOOLBAR 132
#define IDC_WORLD_STATUS 1
// Its commands: menu items, toolbar buttons, the accelerators it takes and the popup items.
#define IDM_WORLD_SAVE 40015
#define IDM_WORLD_SAVE_KEY 40005
#define IDM_WORLD_QUIT 40055
#define IDM_WORLD_UNDO 40052
#define IDM_WORLD_UNDO_KEY 40011
#define IDM_WORLD_REDO 40053
#define IDM_WORLD_REDO_KEY 40010
#define IDM_WORLD_CHIP_MODE 40073
#define IDM_WORLD_CHIP_BUTTON 40071
#define IDM_WORLD_EVENT_MODE 40050
#define IDM_WORLD_EVENT_BUTTON 40072
#define IDM_WORLD_CLEAR_CHIPS 40066
#define IDM_WORLD_CLEAR_EVENTS 40068
#define IDM_WORLD_SETTINGS 40056
#define IDM_WORLD_EVENT_EDIT 50059
#define IDM_WORLD_EVENT_CUT 40038
#define IDM_WORLD_EVENT_COPY 40039
#define IDM_WORLD_EVENT_PASTE 40040
#define IDM_WORLD_EVENT_NEW 40028
#define IDM_WORLD_EVENT_DELETE 40043

// The map chip palette (dialog 154), the event palette (dialog 158), the world event dialog
// (dialog 161) and the world map settings dialog (dialog 153).
#define IDD_MAP_CHIP_PALETTE 154
#define IDC_CHIP_PALETTE_STATUS 1
#define IDD_EVENT_PALETTE 158
#define IDC_EP_LIST 1241
#define IDC_EP_EDIT_BEFORE 1035
#define IDC_EP_AUTO_NUMBER 1036
#define IDC_EP_EDIT_PLACED 1037
#define IDC_EP_INSERT 1066
#define IDC_EP_EDIT 1226
#define IDC_EP_DELETE 1067
#define IDC_EP_COUNT 11071
#define IDD_WORLD_EVENT 161
#define IDC_WE_NAME 1002
#define IDC_WE_GRAPHIC 1032
#define IDC_WE_TYPE 1033
#define IDC_WE_PASSABLE 1036
#define IDC_WE_REPLAYABLE 1037
#define IDC_WE_VARIATION 1038
#define IDC_WE_INSERT 1066
#define IDC_WE_DELETE 1067
#define IDC_WE_PREVIEW 1070
#define IDC_WE_REQ_WORLD 1242
#define IDC_WE_REQ_WORLD_SPIN 1243
#define IDC_WE_GAME_CLEAR 1244
#define IDC_WE_WORLD_NO 1245
#define IDC_WE_WORLD_NO_SPIN 1246
#define IDC_WE_START_STAGE 1247
#define IDC_WE_BROWSE 1248
#define IDC_WE_COND_VAR 1249
#define IDC_WE_COND_RENAME 1250
#define IDC_WE_COND_VALUE 1251
#define IDC_WE_COND_VALUE_SPIN 1252
#define IDC_WE_COND_COMPARE 1253
#define IDC_WE_PAGES 1254
#define IDC_WE_WORLD_NAME 1255
#define IDC_WE_SCORE 1256
#define IDC_WE_SCORE_SPIN 1257
#define IDC_WE_VAR_VAR 1258
#define IDC_WE_VAR_RENAME 1259
#define IDC_WE_VAR_VALUE 1260
#define IDC_WE_VAR_VALUE_SPIN 1261
#define IDD_WORLD_SETTING 153
#define IDC_WS_WIDTH 11210
#define IDC_WS_WIDTH_SPIN 11212
#define IDC_WS_HEIGHT 11211
#define IDC_WS_HEIGHT_SPIN 11166
#define IDC_WS_START_X 1213
#define IDC_WS_START_X_SPIN 1214
#define IDC_WS_START_Y 1215
#define IDC_WS_START_Y_SPIN 1216
#define IDC_WS_COLOUR 1257
#define IDC_WS_COLOUR_SPIN 1258
#define IDC_WS_USE_IMAGE 1035
#define IDC_WS_IMAGE 1255
#define IDC_WS_BROWSE 1256
#define IDC_WS_PREVIEW 1259

#endif
