// Resource ids of the game's own script (Kestrel_Game.rc) and its code. The two programs number
// their resources apart and may reuse an id: the editor never includes this header.
// Included by windres as well as by the compiler: plain #defines only.
#ifndef KESTREL_GAME_RESOURCE_H
#define KESTREL_GAME_RESOURCE_H

// The program icon (the window class's large and small icon).
#define IDI_GAME 101
// String 1 "GAME": the editor recognises a game program by it.
#define IDS_GAME_MARK 1

// The launcher: the drawing path asked before the display opens.
#define IDD_LAUNCHER 103
#define IDC_LAUNCH_START 1000
#define IDC_LAUNCH_CANCEL 1001
#define IDC_LAUNCH_D3D 1002
#define IDC_LAUNCH_DDRAW 1003
#define IDC_LAUNCH_NOSHOW 1004
#define IDC_LAUNCH_NOTE 1005
#define IDC_LAUNCH_GROUP 1006
#define IDC_LAUNCH_PICTURE 1075

// The ranking name dialog.
#define IDD_NAMEENTRY 102
#define IDC_NAME_OK 1000
#define IDC_NAME_CANCEL 1001
#define IDC_NAME_EDIT 1003
#define IDC_NAME_LABEL 1007
#define IDC_NAME_PICTURE 1075

// The host of the file dialogs.
#define IDD_FILESELECT 104
#define IDC_FILESELECT_PICTURE 1075

#endif
