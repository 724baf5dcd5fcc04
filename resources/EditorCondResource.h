// Resource ids of the editor's condition chooser, condition kind and key condition dialogs (resources/EditorCond.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_COND_RESOURCE_H
#define KESTREL_EDITOR_COND_RESOURCE_H

// Dialogs. Their controls carry the plain numbers the dialogs' code names (editor/chara/CondDlg.h,
// editor/chara/KeyCondDlg.h).
#define IDD_COND_KIND 170
#define IDD_COND_COMMON_VAR 196
#define IDD_COND_STAGE_VAR 197
#define IDD_KEY_COND 204
#define IDD_COND_CHARA_VAR 218
#define IDD_COND_DISTANCE 219
#define IDD_COND_STATUS 269
#define IDD_COND_STATUS2 274
#define IDD_COND_STATUS3 275

#endif
