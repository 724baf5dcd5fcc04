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

#endif
