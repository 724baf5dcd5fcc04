// Resource ids of the editor's character, block and item data windows and their condition dialogs (resources/EditorChara.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_CHARA_RESOURCE_H
#define KESTREL_EDITOR_CHARA_RESOURCE_H

// The block data page, the three first pages of the character data window and the character
// group window. Their control ids are the plain numbers the pages bind (editor/chara/*.h).
#define IDD_BLOCK_DATA 137
#define IDD_CHARA_DATA1 140
#define IDD_CHARA_DATA2 200
#define IDD_CHARA_DATA3 143
#define IDD_CHARA_GROUP 271

// Character page 4, the flows (also the modal "フローデータ" of the item command "フローの変更").
#define IDD_CHARA_DATA4 201

// The item data window's pages "1" and "2".
#define IDD_ITEM_DATA1 202
#define IDD_ITEM_DATA2 203

// The item command chooser (216, one push button per item command kind k: the same ids as the
// command selection dialog's) and the settings dialog of the item command "フローの変更" (217).
#define IDD_ITEM_CMD_SELECT 216
#define IDD_CMD_ITEM_FLOW 217
#define IDC_ITEM_FLOW_OP 1178
#define IDC_ITEM_FLOW_ID 1096
#define IDC_ITEM_FLOW_EDIT 1179

#endif
