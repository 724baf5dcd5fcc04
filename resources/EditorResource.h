// Resource ids of the editor's own script (Kestrel.rc) and its code. The two programs number their
// resources apart and may reuse an id: the game never includes this header.
// Included by windres as well as by the compiler: plain #defines only.
#ifndef KESTREL_EDITOR_RESOURCE_H
#define KESTREL_EDITOR_RESOURCE_H

// The program icon: the frame window's class and the main window's caption.
#define IDI_EDITOR 103

// The main window's menu and its accelerator table.
#define IDR_MAIN_MENU 128
#define IDR_MAIN_ACCEL 105

// Dialogs.
#define IDD_VALUE_INPUT 101   // "値の入力": one integer within a range
#define IDD_STRING_INPUT 102  // "文字列の入力": one short text
#define IDD_MAIN_WND 104      // the stage editor main window
#define IDD_MESSAGE_WND 132   // one-line progress text
#define IDD_EDIT_OPTION 194   // "エディットオプション"
#define IDD_STAGE_OPTION 195  // "ステージオプション"
#define IDD_NEW_STAGE 247     // "ステージの新規作成"
#define IDD_SHEET_RATE 285    // the reference page that measures the dialog-unit scale

// Controls (one id may serve several dialogs).
#define IDC_OK 1000
#define IDC_CANCEL 1001
#define IDC_INPUT_EDIT 1003
#define IDC_PICTURE 1006
#define IDC_INPUT_SPIN 1011
#define IDC_MESSAGE_TEXT 1017
#define IDC_UNDO_COUNT 1036
#define IDC_UNDO_COUNT_SPIN 1037
#define IDC_INPUT_PICTURE 1075
#define IDC_NEW_TEMPLATE 1247
#define IDC_NEW_TEMPLATE_BROWSE 1248
#define IDC_WHEEL_MODE 1288
#define IDC_NEW_PALETTE_CHOICE 1310
#define IDC_NEW_PALETTE_FILE 1311
#define IDC_NEW_PALETTE_BROWSE 1312

// Commands of the main window: menu items, toolbar buttons and accelerators.
#define IDM_STAGE_NEW 40079
#define IDM_STAGE_NEW_KEY 40003
#define IDM_STAGE_OPEN 40074
#define IDM_STAGE_OPEN_KEY 40004
#define IDM_STAGE_CLOSE 40130
#define IDM_SAVE_ALL 40077
#define IDM_SAVE_ALL_KEY 40005
#define IDM_SAVE_STAGE_AS 40076
#define IDM_SAVE_COMMON_PALETTE 40129
#define IDM_UNDO 40052
#define IDM_UNDO_KEY 40011
#define IDM_REDO 40053
#define IDM_REDO_KEY 40010
#define IDM_LAYER_BLOCK 40054
#define IDM_LAYER_CHARA 40055
#define IDM_LAYER_ITEM 40056
#define IDM_CLEAR_ALL 40161
#define IDM_CLEAR_BLOCKS 40057
#define IDM_CLEAR_CHARAS 40058
#define IDM_CLEAR_ITEMS 40059
#define IDM_TOGGLE_COMMON_PALETTE 40148
#define IDM_TOGGLE_STAGE_PALETTE 40149
#define IDM_TOGGLE_GROUP_INFO 40150
#define IDM_STAGE_SETTINGS 40013
#define IDM_LOAD_STAGE_PALETTE 40083
#define IDM_SAVE_STAGE_PALETTE 40084
#define IDM_STAGE_OPTIONS 40085
#define IDM_DATABASE 40063
#define IDM_WORLD_MAP 40064
#define IDM_SYSTEM 40122
#define IDM_PRJ_OPTION 40062
#define IDM_TEST_PLAY 40060
#define IDM_TEST_PLAY_KEY 40006
#define IDM_TEST_PLAY_F5 40165
#define IDM_TEST_PLAY_GAME 40131
#define IDM_TEST_PLAY_GAME_KEY 40133
#define IDM_BMP_CONVERT 40061
#define IDM_EDIT_OPTIONS 40086
// Toolbar buttons without a menu item of their own.
#define IDM_LAYER_BLOCK_BUTTON 40048
#define IDM_LAYER_CHARA_BUTTON 40049
#define IDM_LAYER_ITEM_BUTTON 40050
#define IDM_TEST_PLAY_BUTTON 40081
#define IDM_TEST_PLAY_GAME_BUTTON 40134
// The main window's toolbar and status bar.
#define IDC_MAIN_TOOLBAR 124
#define IDC_MAIN_STATUS 1
// Accelerators without an action in the main window.
#define IDM_KEY_COPY 40001
#define IDM_KEY_INSERT 40002
#define IDM_KEY_PASTE 40007
#define IDM_KEY_DELETE 40008
#define IDM_KEY_CUT 40009
#define IDM_KEY_DUPLICATE 40162
#define IDM_KEY_SPACE 40163

// The record lists' accelerator tables and popup menus, by command type (1 to 4) and mode
// (fixed-length tables: append and clear; growing tables: insert and delete).
#define IDR_LIST_ACCEL_1_FIXED 118
#define IDR_LIST_ACCEL_2_FIXED 106
#define IDR_LIST_ACCEL_3_FIXED 107
#define IDR_LIST_ACCEL_1_GROW 108
#define IDR_LIST_ACCEL_3_GROW 109
#define IDR_LIST_ACCEL_2_GROW 110
#define IDR_LIST_ACCEL_4_FIXED 111
#define IDR_LIST_ACCEL_4_GROW 112
#define IDR_LIST_MENU_1_FIXED 112
#define IDR_LIST_MENU_2_FIXED 113
#define IDR_LIST_MENU_3_FIXED 114
#define IDR_LIST_MENU_1_GROW 115
#define IDR_LIST_MENU_2_GROW 116
#define IDR_LIST_MENU_3_GROW 117
#define IDR_LIST_MENU_4_FIXED 176
#define IDR_LIST_MENU_4_GROW 177

// Record list commands: keys (cut, copy, paste, append or insert, clear or delete) and popup items.
#define IDM_LIST1_KEY_INSERT 40033
#define IDM_LIST1_KEY_DELETE 40032
#define IDM_LIST2_KEY_CUT 40019
#define IDM_LIST2_KEY_COPY 40012
#define IDM_LIST2_KEY_PASTE 40017
#define IDM_LIST2_KEY_APPEND 40013
#define IDM_LIST2_KEY_CLEAR 40018
#define IDM_LIST2_KEY_INSERT 40034
#define IDM_LIST2_KEY_DELETE 40035
#define IDM_LIST3_KEY_CUT 40029
#define IDM_LIST3_KEY_COPY 40022
#define IDM_LIST3_KEY_PASTE 40027
#define IDM_LIST3_KEY_APPEND 40023
#define IDM_LIST3_KEY_CLEAR 40028
#define IDM_LIST3_KEY_INSERT 40036
#define IDM_LIST3_KEY_DELETE 40037
#define IDM_LIST4_KEY_CUT 40098
#define IDM_LIST4_KEY_COPY 40091
#define IDM_LIST4_KEY_PASTE 40096
#define IDM_LIST4_KEY_APPEND 40092
#define IDM_LIST4_KEY_CLEAR 40097
#define IDM_LIST4_KEY_INSERT 40101
#define IDM_LIST4_KEY_DELETE 40102
#define IDM_LIST1_CUT 40038
#define IDM_LIST1_COPY 40039
#define IDM_LIST1_PASTE 40040
#define IDM_LIST1_CLEAR 40041
#define IDM_LIST1_INSERT 40042
#define IDM_LIST1_DELETE 40043
#define IDM_LIST2_CUT 40103
#define IDM_LIST2_COPY 40104
#define IDM_LIST2_PASTE 40105
#define IDM_LIST2_CLEAR 40113
#define IDM_LIST2_INSERT 40106
#define IDM_LIST2_DELETE 40107
#define IDM_LIST3_CUT 40108
#define IDM_LIST3_COPY 40109
#define IDM_LIST3_PASTE 40110
#define IDM_LIST3_CLEAR 40114
#define IDM_LIST3_INSERT 40111
#define IDM_LIST3_DELETE 40112
#define IDM_LIST4_CUT 40115
#define IDM_LIST4_COPY 40116
#define IDM_LIST4_PASTE 40117
#define IDM_LIST4_CLEAR 40118
#define IDM_LIST4_INSERT 40119
#define IDM_LIST4_DELETE 40120

// The bitmap conversion tool (dialog 188) and the graphic picker (dialog 276).
#define IDD_BMP_CONVERT 188   // "ビットマップ変換ツール"
#define IDD_GRAPHIC_PICK 276  // "グラフィック"
#define IDC_BMP_CONVERT_RUN 1007
#define IDC_BMP_ADD 1008
#define IDC_BMP_CLEAR 1009
#define IDC_BMP_FILE_LIST 1328
#define IDC_BMP_TRANS_COLOR 1329
#define IDC_BMP_TRANS_SPIN 1330
#define IDC_BMP_SAME_AS_INPUT 1331
#define IDC_BMP_OUTPUT_PATH 1332
#define IDC_BMP_BROWSE 1333
#define IDC_BMP_USE_TRANS 1334
#define IDC_BMP_REPLACE_LINE 1338
#define IDC_BMP_LINE_IN 1339
#define IDC_BMP_LINE_IN_SPIN 1340
#define IDC_BMP_LINE_OUT 1341
#define IDC_BMP_LINE_OUT_SPIN 1342

// The data move dialog (dialog 138) of the palette windows.
#define IDD_DATA_MOVE 138 // "データの移動"
#define IDC_DATAMOVE_LAST 1004
#define IDC_DATAMOVE_DEST 1005
#define IDC_DATAMOVE_LAST_SPIN 1012
#define IDC_DATAMOVE_DEST_SPIN 1013
#define IDC_DATAMOVE_FIRST 1038
#define IDC_DATAMOVE_FIRST_SPIN 1039
#define IDC_DATAMOVE_OP 1040

// The stage settings sheet: the basic page (dialog 144), the advanced pages (241, 242) and the
// background layer dialog (136). Ids are per dialog; a name with "+ i" in its comment is the first
// of a run of consecutive ids.
#define IDD_STAGE_BACK 136      // "背景"
#define IDD_STAGE_BASIC 144     // "基本設定"
#define IDD_STAGE_ADVANCED 241  // "高度な設定"
#define IDD_STAGE_ADVANCED2 242 // "高度な設定2"
// Dialog 144.
#define IDC_SB_NAME 1002
#define IDC_SB_WIDTH 11210
#define IDC_SB_WIDTH_SPIN 11212
#define IDC_SB_HEIGHT 11211
#define IDC_SB_HEIGHT_SPIN 11166
#define IDC_SB_RESIZE_X 1286
#define IDC_SB_RESIZE_Y 1287
#define IDC_SB_LIMIT_ON 1265     // + i: left, right, top, bottom
#define IDC_SB_LIMIT 11214       // + 2 i, its spin + 2 i + 1
#define IDC_SB_SCROLL_X 1263
#define IDC_SB_AUTO_X 1256
#define IDC_SB_AUTO_X_SPIN 1257
#define IDC_SB_SCROLL_Y 1264
#define IDC_SB_AUTO_Y 1259
#define IDC_SB_AUTO_Y_SPIN 1260
#define IDC_SB_TIME_ON 1269
#define IDC_SB_TIME 1258
#define IDC_SB_TIME_SPIN 1261
#define IDC_SB_WARN 1262
#define IDC_SB_WARN_SPIN 1270
#define IDC_SB_GRAVITY 11223
#define IDC_SB_GRAVITY_SPIN 11168
#define IDC_SB_HERO_DAMAGE 1273
#define IDC_SB_HERO_DAMAGE_SPIN 1274
#define IDC_SB_HERO_SAME 1275
#define IDC_SB_HERO_SAME_SPIN 1276
#define IDC_SB_ENEMY_DAMAGE 1277
#define IDC_SB_ENEMY_DAMAGE_SPIN 1278
#define IDC_SB_ENEMY_SAME 1279
#define IDC_SB_ENEMY_SAME_SPIN 1280
#define IDC_SB_FROM_STOCK 1271
#define IDC_SB_TO_STOCK 1272
#define IDC_SB_STATUS_WND 1284
#define IDC_SB_BGM 11222
#define IDC_SB_BGM_LOOP 1448
#define IDC_SB_KEEP_BGM 1449
#define IDC_SB_NO_WAIT 1285
#define IDC_SB_SHOW_STAGEX 1281
#define IDC_SB_SHOW_READY 1288
#define IDC_SB_SHOW_CLEAR 1282
#define IDC_SB_SHOW_GAMEOVER 1283
#define IDC_SB_RANK 1316         // + i: score, time left, clear time, HP left, SP left
#define IDC_SB_BACK_LIST 1222
#define IDC_SB_BACK_INSERT 1219
#define IDC_SB_BACK_EDIT 1220
#define IDC_SB_BACK_DELETE 1221
#define IDC_SB_PLAY 1217
#define IDC_SB_MEMORY 1427
#define IDC_SB_STEPS 1428
#define IDC_SB_HIDDEN 1429       // + i: left, right, top, bottom
// Dialog 136.
#define IDC_BK_SHOW 1182
#define IDC_BK_COLOR_ON 1250
#define IDC_BK_COLOR 1251
#define IDC_BK_COLOR_SPIN 1252
#define IDC_BK_PICTURE 1253
#define IDC_BK_BROWSE 1254
#define IDC_BK_PREVIEW 1255
#define IDC_BK_FRONT 1181
#define IDC_BK_RATE_X 1256
#define IDC_BK_RATE_X_SPIN 1257
#define IDC_BK_RATE_Y 1259
#define IDC_BK_RATE_Y_SPIN 1260
#define IDC_BK_AUTO_X_ON 1258
#define IDC_BK_AUTO_X 1262
#define IDC_BK_AUTO_X_SPIN 1263
#define IDC_BK_AUTO_Y_ON 1261
#define IDC_BK_AUTO_Y 1264
#define IDC_BK_AUTO_Y_SPIN 1265
// Dialog 241.
#define IDC_SA_FRAME_RATE 11222
#define IDC_SA_FRAME_RATE_SPIN 11167
#define IDC_SA_HIT_LEVEL 1271
#define IDC_SA_PRECISION 1279
#define IDC_SA_Z_ON 1272
#define IDC_SA_NO_DAMAGE_OFF 1273
#define IDC_SA_VANISH_ON 1434    // + 4 k + side (k: the five kinds, side: left, right, top, bottom)
#define IDC_SA_VANISH 11223      // + 4 k + side
#define IDC_SA_VANISH_SPIN 11168 // + 4 k + side
// Dialog 242: the display and colour combos of the player's ranges (blocks, charas, items, shots).
#define IDC_SA2_SHOW_BLOCK 1318
#define IDC_SA2_COLOR_BLOCK 1319
#define IDC_SA2_SHOW_CHARA 1268
#define IDC_SA2_COLOR_CHARA 1269
#define IDC_SA2_SHOW_ITEM 1274
#define IDC_SA2_COLOR_ITEM 1275
#define IDC_SA2_SHOW_SHOT 1278
#define IDC_SA2_COLOR_SHOT 1279

// Dialog 242: each hit-range row's label, width edit and spin, height edit and spin and position combo.
#define IDC_SA2_HERO_WALK_BLOCK_LABEL 12862
#define IDC_SA2_HERO_WALK_BLOCK_W 1312
#define IDC_SA2_HERO_WALK_BLOCK_W_SPIN 1313
#define IDC_SA2_HERO_WALK_BLOCK_H 11232
#define IDC_SA2_HERO_WALK_BLOCK_H_SPIN 11177
#define IDC_SA2_HERO_WALK_BLOCK_POS 1314
#define IDC_SA2_HERO_FLY_BLOCK_LABEL 12863
#define IDC_SA2_HERO_FLY_BLOCK_W 1315
#define IDC_SA2_HERO_FLY_BLOCK_W_SPIN 1316
#define IDC_SA2_HERO_FLY_BLOCK_H 11237
#define IDC_SA2_HERO_FLY_BLOCK_H_SPIN 11182
#define IDC_SA2_HERO_FLY_BLOCK_POS 1317
#define IDC_SA2_HERO_WALK_CHARA_LABEL 12860
#define IDC_SA2_HERO_WALK_CHARA_W 1270
#define IDC_SA2_HERO_WALK_CHARA_W_SPIN 1271
#define IDC_SA2_HERO_WALK_CHARA_H 11224
#define IDC_SA2_HERO_WALK_CHARA_H_SPIN 11169
#define IDC_SA2_HERO_WALK_CHARA_POS 1286
#define IDC_SA2_HERO_FLY_CHARA_LABEL 12861
#define IDC_SA2_HERO_FLY_CHARA_W 1304
#define IDC_SA2_HERO_FLY_CHARA_W_SPIN 1305
#define IDC_SA2_HERO_FLY_CHARA_H 11230
#define IDC_SA2_HERO_FLY_CHARA_H_SPIN 11175
#define IDC_SA2_HERO_FLY_CHARA_POS 1306
#define IDC_SA2_HERO_ITEM_LABEL 1287
#define IDC_SA2_HERO_ITEM_W 1272
#define IDC_SA2_HERO_ITEM_W_SPIN 1273
#define IDC_SA2_HERO_ITEM_H 11225
#define IDC_SA2_HERO_ITEM_H_SPIN 11170
#define IDC_SA2_HERO_SHOT_LABEL 1290
#define IDC_SA2_HERO_SHOT_W 1276
#define IDC_SA2_HERO_SHOT_W_SPIN 1277
#define IDC_SA2_HERO_SHOT_H 11226
#define IDC_SA2_HERO_SHOT_H_SPIN 11171
#define IDC_SA2_ENEMY_WALK_BLOCK_LABEL 1326
#define IDC_SA2_ENEMY_WALK_BLOCK_W 1320
#define IDC_SA2_ENEMY_WALK_BLOCK_W_SPIN 1321
#define IDC_SA2_ENEMY_WALK_BLOCK_H 11238
#define IDC_SA2_ENEMY_WALK_BLOCK_H_SPIN 11183
#define IDC_SA2_ENEMY_WALK_BLOCK_POS 1322
#define IDC_SA2_ENEMY_FLY_BLOCK_LABEL 1327
#define IDC_SA2_ENEMY_FLY_BLOCK_W 1323
#define IDC_SA2_ENEMY_FLY_BLOCK_W_SPIN 1324
#define IDC_SA2_ENEMY_FLY_BLOCK_H 11239
#define IDC_SA2_ENEMY_FLY_BLOCK_H_SPIN 11184
#define IDC_SA2_ENEMY_FLY_BLOCK_POS 1325
#define IDC_SA2_ENEMY_WALK_CHARA_LABEL 1291
#define IDC_SA2_ENEMY_WALK_CHARA_W 1280
#define IDC_SA2_ENEMY_WALK_CHARA_W_SPIN 1281
#define IDC_SA2_ENEMY_WALK_CHARA_H 11227
#define IDC_SA2_ENEMY_WALK_CHARA_H_SPIN 11172
#define IDC_SA2_ENEMY_WALK_CHARA_POS 1310
#define IDC_SA2_ENEMY_FLY_CHARA_LABEL 1308
#define IDC_SA2_ENEMY_FLY_CHARA_W 1307
#define IDC_SA2_ENEMY_FLY_CHARA_W_SPIN 1309
#define IDC_SA2_ENEMY_FLY_CHARA_H 11231
#define IDC_SA2_ENEMY_FLY_CHARA_H_SPIN 11176
#define IDC_SA2_ENEMY_FLY_CHARA_POS 1311
#define IDC_SA2_ENEMY_SHOT_LABEL 1292
#define IDC_SA2_ENEMY_SHOT_W 1288
#define IDC_SA2_ENEMY_SHOT_W_SPIN 1289
#define IDC_SA2_ENEMY_SHOT_H 11229
#define IDC_SA2_ENEMY_SHOT_H_SPIN 11174
#define IDC_SA2_ITEM_CHARA_LABEL 1293
#define IDC_SA2_ITEM_CHARA_W 1282
#define IDC_SA2_ITEM_CHARA_W_SPIN 1283
#define IDC_SA2_ITEM_CHARA_H 11228
#define IDC_SA2_ITEM_CHARA_H_SPIN 11173
#define IDC_SA2_HSHOT_CHARA_LABEL 1300
#define IDC_SA2_HSHOT_CHARA_W 1284
#define IDC_SA2_HSHOT_CHARA_W_SPIN 1285
#define IDC_SA2_HSHOT_CHARA_H 11233
#define IDC_SA2_HSHOT_CHARA_H_SPIN 11178
#define IDC_SA2_HSHOT_SHOT_LABEL 1301
#define IDC_SA2_HSHOT_SHOT_W 1294
#define IDC_SA2_HSHOT_SHOT_W_SPIN 1295
#define IDC_SA2_HSHOT_SHOT_H 11234
#define IDC_SA2_HSHOT_SHOT_H_SPIN 11179
#define IDC_SA2_ESHOT_CHARA_LABEL 1302
#define IDC_SA2_ESHOT_CHARA_W 1296
#define IDC_SA2_ESHOT_CHARA_W_SPIN 1297
#define IDC_SA2_ESHOT_CHARA_H 11235
#define IDC_SA2_ESHOT_CHARA_H_SPIN 11180
#define IDC_SA2_ESHOT_SHOT_LABEL 1303
#define IDC_SA2_ESHOT_SHOT_W 1298
#define IDC_SA2_ESHOT_SHOT_W_SPIN 1299
#define IDC_SA2_ESHOT_SHOT_H 11236
#define IDC_SA2_ESHOT_SHOT_H_SPIN 11181

// The palette windows (dialog 103): one per palette (common, stage) and kind (blocks, characters,
// items). Window menu 168, popup menu 179 (its first submenu), toolbar 122.
#define IDD_PALETTE 103
#define IDR_PALETTE_MENU 168
#define IDR_PALETTE_POPUP 179
#define IDC_PALETTE_TOOLBAR 122
#define IDC_PALETTE_STATUS 1
// The tools and the right-click modes (toolbar buttons).
#define IDM_TOOL_PEN 40044
#define IDM_TOOL_LINE 40045
#define IDM_TOOL_RECT 40046
#define IDM_TOOL_FILL 40047
#define IDM_TOOL_DATA 40087
#define IDM_RCLICK_EDIT 40139
#define IDM_RCLICK_MENU 40140
// The list commands of menu 168 and popup 179.
#define IDM_PLT_DATA_COUNT 40088
#define IDM_PLT_DATA_MOVE 40089
#define IDM_PLT_EDIT 40141
#define IDM_PLT_CUT 40142
#define IDM_PLT_COPY 40143
#define IDM_PLT_PASTE 40144
#define IDM_PLT_DELETE 40145
#define IDM_PLT_INSERT_NEW 40146
#define IDM_PLT_INSERT_COPY 40147
#define IDM_PLT_APPEND_COPY 40151
#define IDM_PLT_APPEND_NEW 40152

// Ids of the editor's areas, each beside its own script.
#include "resources/EditorCharaResource.h"
#include "resources/EditorFlowResource.h"
#include "resources/EditorDatabaseResource.h"
#include "resources/EditorWorldResource.h"
#include "resources/EditorCondResource.h"
#include "resources/EditorSystemResource.h"

#endif
