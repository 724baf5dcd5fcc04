// Resource ids of the editor's flow command dialogs (resources/EditorFlow.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_FLOW_RESOURCE_H
#define KESTREL_EDITOR_FLOW_RESOURCE_H

// The command selection dialog: one push button per command kind k, id 1266 + k for kinds 1 to 32
// and 1267 + k for kinds 33 to 45 (1299 is not used).
#define IDD_CMD_SELECT 205
#define IDC_CMD_KIND_BUTTON_FIRST 1267
#define IDC_CMD_KIND_BUTTON_LAST 1312

// Controls shared by the command dialogs.
#define IDC_CMD_PREVIEW 1075
#define IDC_CMD_LIST 1095
#define IDC_CMD_TIME 1113
#define IDC_CMD_TIME_SPIN 1114
#define IDC_CMD_TIME_CLONE 1115
#define IDC_CMD_TIME_CLONE_SPIN 1116
#define IDC_CMD_PARALLEL 1117
#define IDC_CMD_SOUND 1131
#define IDC_CMD_ANIME 1263
#define IDC_CMD_SOUND_ONSCREEN 1435

// "向き変更" (kind 9).
#define IDD_CMD_DIRECTION 263
#define IDC_CMD_TURN 1127

// "ジャンプ" (kind 10).
#define IDD_CMD_JUMP 243
#define IDC_CMD_JUMP_TYPE 1178
#define IDC_CMD_JUMP_MAX_HEIGHT 1305
#define IDC_CMD_JUMP_MAX_HEIGHT_SPIN 1306
#define IDC_CMD_JUMP_MIN_HEIGHT 1307
#define IDC_CMD_JUMP_MIN_HEIGHT_SPIN 1308
#define IDC_CMD_JUMP_MAX_SPEED 1309
#define IDC_CMD_JUMP_MAX_SPEED_SPIN 1310
#define IDC_CMD_JUMP_MIN_SPEED 1311
#define IDC_CMD_JUMP_MIN_SPEED_SPIN 1312

#endif
