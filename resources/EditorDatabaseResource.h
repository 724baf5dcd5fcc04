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

#endif
