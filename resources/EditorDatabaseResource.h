// Resource ids of the editor's database window and System settings sheet (resources/EditorDatabase.rc).
// Included by EditorResource.h; plain #defines only (windres reads it too).
#ifndef KESTREL_EDITOR_DATABASE_RESOURCE_H
#define KESTREL_EDITOR_DATABASE_RESOURCE_H

// The database window's pages, in page order, and the anime pattern dialog.
#define IDD_DB_ANIME_SET 212     // "基本アニメセット"
#define IDD_DB_ANIME 226         // "アニメ"
#define IDD_DB_CHARA_BMP 141     // "キャラの専用bmp"
#define IDD_DB_SWORD_TYPE 222    // "ソードタイプ"
#define IDD_DB_EFFECT 211        // "エフェクト"
#define IDD_DB_CHARA_EFFECT 210  // "キャラエフェクト"
#define IDD_DB_SCR_EFFECT 235    // "画面エフェクト"
#define IDD_DB_PICTURE 237       // "ピクチャー"
#define IDD_DB_SOUND 199         // "効果音"
#define IDD_DB_BGM 220           // "BGM"
#define IDD_DB_WORLD_CHIP 283    // "ワールドチップ"
#define IDD_DB_ANIME_PATTERN 221 // "アニメパターン"

// Controls every page has.
#define IDC_DB_NAME 1002
#define IDC_DB_NEW 1066
#define IDC_DB_CLEAR 1056
#define IDC_DB_COUNT 11071

// The entry lists of the pages (1160 is also the anime list of the anime set page).
#define IDC_DB_SET_LIST 1159
#define IDC_DB_ANIME_LIST 1160
#define IDC_DB_CHARA_BMP_LIST 1054
#define IDC_DB_SWORD_LIST 1207
#define IDC_DB_EFFECT_LIST 1158
#define IDC_DB_CHARA_EFFECT_LIST 1157
#define IDC_DB_SCR_EFFECT_LIST 1224
#define IDC_DB_PICTURE_LIST 1232
#define IDC_DB_SOUND_LIST 1057
#define IDC_DB_BGM_LIST 1198
#define IDC_DB_WORLD_CHIP_LIST 1486

// The anime set and anime pages.
#define IDC_DB_INVINCIBLE_SHIFT 1199
#define IDC_DB_INVINCIBLE_SHIFT_SPIN 1200
#define IDC_DB_FLIGHT_SHIFT 1201
#define IDC_DB_FLIGHT_SHIFT_SPIN 1202
#define IDC_DB_BLOCK_SHIFT 1263
#define IDC_DB_BLOCK_SHIFT_SPIN 1264
#define IDC_DB_EDIT_PATTERN 1067
#define IDC_DB_ANIME_PATTERN 1226
#define IDC_DB_SAMPLE_KIND 1254
#define IDC_DB_SAMPLE_NO 1036
#define IDC_DB_SAMPLE_NO_SPIN 1037
#define IDC_DB_SAMPLE_START 1038
#define IDC_DB_SAMPLE_START_SPIN 1039
#define IDC_DB_SAMPLE_PICK 1446
#define IDC_DB_PREVIEW 1070

// The anime pattern dialog.
#define IDC_AP_FRAME_LIST 1206
#define IDC_AP_INSERT 1066
#define IDC_AP_DELETE 1067
#define IDC_AP_COMMAND 1201
#define IDC_AP_FRAME 1202
#define IDC_AP_FRAME_SPIN 1203
#define IDC_AP_TIME 1204
#define IDC_AP_TIME_SPIN 1205
#define IDC_AP_PREVIEW 1070

// Pages 2 to 10 of the database window, the sword position dialog (223) and the effect frame
// dialog (236).
#define IDD_DB_SWORD_POS 223      // "ソードの位置"
#define IDD_DB_EFFECT_PATTERN 236 // "アニメ"
#define IDC_DB_PATH 1003
#define IDC_DB_BROWSE 1055
#define IDC_DB_SAME_AS_FILE 14390
#define IDC_DB_GIANT 14391
#define IDC_DB_GIANT_SIZE 1266
#define IDC_DB_SWORD_LEFT 1208
#define IDC_DB_SWORD_LEFT_BROWSE 1209
#define IDC_DB_SWORD_RIGHT 1210
#define IDC_DB_SWORD_RIGHT_BROWSE 1211
#define IDC_DB_SWORD_POS_EDIT 1212
#define IDC_DB_SWORD_POS_DELETE 1213
#define IDC_DB_SWORD_POS_INSERT 1214
#define IDC_DB_SWORD_POS_LIST 1215
#define IDC_DBSP_DIRECTION 1128
#define IDC_DBSP_X 1040
#define IDC_DBSP_X_SPIN 1045
#define IDC_DBSP_FLIP_X 1053
#define IDC_DBSP_Y 1048
#define IDC_DBSP_Y_SPIN 1049
#define IDC_DBSP_FLIP_Y 1055
#define IDC_DBSP_WIDTH 11210
#define IDC_DBSP_WIDTH_SPIN 11212
#define IDC_DBSP_HEIGHT 11211
#define IDC_DBSP_HEIGHT_SPIN 11166
#define IDC_DBSP_SRC_X 1216
#define IDC_DBSP_SRC_X_SPIN 1217
#define IDC_DBSP_SRC_Y 1218
#define IDC_DBSP_SRC_Y_SPIN 1219
#define IDC_DBSP_TIME 1113
#define IDC_DBSP_TIME_SPIN 1114
#define IDC_DB_EFFECT_WIDTH 11210
#define IDC_DB_EFFECT_WIDTH_SPIN 11212
#define IDC_DB_EFFECT_HEIGHT 11211
#define IDC_DB_EFFECT_HEIGHT_SPIN 11166
#define IDC_DB_EFFECT_GIANT 1225
#define IDC_DB_EFFECT_FRAMES 1206
#define IDC_DB_EFFECT_FRAME_INSERT 1227
#define IDC_DB_EFFECT_FRAME_EDIT 1228
#define IDC_DB_EFFECT_FRAME_DELETE 1229
#define IDC_DBEP_FRAME 1202
#define IDC_DBEP_FRAME_SPIN 1203
#define IDC_DBEP_TIME 1204
#define IDC_DBEP_TIME_SPIN 1205
#define IDC_DB_FX_KIND 1040
#define IDC_DB_FX_NOTE 1455
#define IDC_DB_FX_LABEL1 1165
#define IDC_DB_FX_LABEL2 1166
#define IDC_DB_FX_LABEL3 1167
#define IDC_DB_FX_LABEL4 1168
#define IDC_DB_FX_LABEL5 1170
#define IDC_DB_FX_PARAM1 1160
#define IDC_DB_FX_PARAM1_SPIN 1163
#define IDC_DB_FX_PARAM2 1161
#define IDC_DB_FX_PARAM2_SPIN 1164
#define IDC_DB_FX_PARAM3 1162
#define IDC_DB_FX_PARAM3_SPIN 1057
#define IDC_DB_FX_PARAM4 1169
#define IDC_DB_FX_PARAM4_SPIN 1058
#define IDC_DB_FX_PARAM5 1171
#define IDC_DB_FX_PARAM5_SPIN 1059
#define IDC_DB_FX_COLOUR 1185
#define IDC_DB_PLAY 1309
#define IDC_DB_VOLUME_EDIT 1490
#define IDC_DB_VOLUME 1491
#define IDC_DB_CHIP_IMPASSABLE 1487
#define IDC_DB_CHIP_GRAPHIC 1488
#define IDC_DB_CHIP_GRAPHIC_SPIN 1489

// The project options window: page "全般" (dialog 193) and page "継承のデフォルト" (dialog 146). The
// 183 inheritance boxes of dialog 146 are numbered in the template only (their table lives in
// editor/database/PrjOptionRules.cpp).
#define IDD_PRJ_OPTION_GENERAL 193
#define IDD_PRJ_INHERIT_DEFAULT 146
#define IDC_PO_DEF_BLOCK 1430
#define IDC_PO_DEF_CHARA 1431
#define IDC_PO_DEF_ITEM 1432
#define IDC_PO_AUTO_GAME 1373
#define IDC_PO_GAME_PATH 1372
#define IDC_PO_BROWSE_GAME 1371
#define IDC_PO_OLD_STAGES 1436
#define IDC_PO_SRC_BLOCK_STAGE 1255
#define IDC_PO_SRC_BLOCK_COMMON_PLACED 1304
#define IDC_PO_SRC_BLOCK_STAGE_PLACED 1256
#define IDC_PO_SRC_CHARA_STAGE 1266
#define IDC_PO_SRC_CHARA_COMMON_PLACED 1305
#define IDC_PO_SRC_CHARA_STAGE_PLACED 1267
#define IDC_PO_SRC_ITEM_STAGE 1230
#define IDC_PO_SRC_ITEM_COMMON_PLACED 1306
#define IDC_PO_SRC_ITEM_STAGE_PLACED 1254

#endif
