/*
 * Holds only constant text tables, with no functions. Because a text is picked by its position,
 * the order of the entries is part of the data format: inserting or swapping entries changes which
 * label an already stored value shows. Each array length counts the closing empty text and is
 * repeated in the header's extern declaration, so the two must change together.
 */
#include "project/PaletteNames.h"

const std::string g_GraphicKindNames[6] = {"ブロック", "キャラ", "アイテム", "ショット", "専用bmp", ""};
const std::string g_MarkDispNames[4] = {"表示しない", "表示する", "エディターでのみ表示", ""};
const std::string g_TransparentNames[3] = {"OFF", "ON", ""};

const std::string g_BlockTypeNames[4] = {"当たらない", "当たる", "主人公が当たると即死", ""};
const std::string g_IgnoreFactionNames[10] = {"なし", "0", "1", "2", "3", "4", "5", "6", "7", ""};
// Where a text mentions X, it tells the user what the action's parameter X means; the other
// actions show no X.
const std::string g_BlockActionNames[7] = {
    "なし", "ジャンプ X=高さ(hbl)", "ジャンプ禁止", "移動速度変更 X=％", "左移動 X=移動速度", "右移動 X=移動速度", "",
};
const std::string g_BlockItemSrcNames[4] = {"なし", "コモンパレット", "ステージパレット", ""};
const std::string g_BlockItemSrcCommonNames[3] = {"なし", "コモンパレット", ""};

const std::string g_CharaEffectExecNames[4] = {"通常実行", "反転実行", "往復実行", ""};
const std::string g_OperationNames[3] = {"プレイヤー", "コンピューター", ""};
// Index 0 is the single real choice here.
const std::string g_PlayerNoNames[2] = {"1", ""};
// g_FlightNames, g_InvincibleNames and g_GiantNames are the status texts of the command tables
// (project/CmdTables.cpp): one definition serves both.
const std::string g_GiantOnlyNames[10] = {"×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100", ""};
const std::string g_ViewShapeNames[6] = {
    "画面内全て", "キャラを中心とした円形", "キャラの前方に円形", "キャラを中心とした正方形", "キャラの前方に正方形", "",
};
const std::string g_BodyHitRangeNames[5] = {
    "キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲", "ショット対キャラの当たり判定範囲",
    "32×32", "",
};
const std::string g_ActRangeNames[5] = {"画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲", ""};
const std::string g_ActJudgeNames[4] = {
    "範囲かグループが真なら成立", "一度範囲かグループが真になると、以後無条件で成立", "範囲とグループが偽なら成立", "",
};

const std::string g_TakeTypeNames[4] = {"1回だけ取れる", "何回でも取れる", "取れない", ""};
