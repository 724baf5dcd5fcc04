/*
 * Defines the texts and ranges that number commands, triggers, options and statuses. An entry's
 * position is in general the number it stands for, so inserting or reordering entries changes what
 * stored values mean. The option lists end in an empty text and are copied into the switchable
 * statuses and scroll axes by the CmdParamEntry constructor, which measures them with CountNames.
 * Objects of one translation unit are constructed in the order of their definitions, so a list has
 * to stand above the entries built from it. The header must be included first, because its extern
 * declarations give the const tables external linkage.
 */
#include "project/CmdTables.h"

#include <iterator>

// m_Names holds its own copies, so lpList is needed only during the call, but it must already be
// constructed. The range is not checked against the list: the caller keeps nMax - nMin + 1 equal
// to the number of names, as "飛行" does with 0 to 3 and four texts. The text of value v is then
// m_Names[v - nMin].
CmdParamEntry::CmdParamEntry(const char* lpName, std::int32_t nMin, std::int32_t nMax,
                             std::int32_t nDefault, const std::string* lpList)
    : m_Name(lpName), m_nMin(nMin), m_nMax(nMax), m_Names(lpList, lpList + CountNames(lpList)),
      m_nDefault(nDefault)
{
}

int CountNames(const std::string* lpList)
{
    int n = 0;
    // The scan has no bound of its own; the empty text is what stops it. g_OffOnNames gives 2, and
    // a list that begins with the empty text gives 0.
    while (!lpList[n].empty())
        ++n;
    return n;
}

// Command kinds: name and count of integer parameters.
const cNameEntry g_CmdNames[] = {
    {"", 0},
    {"ウエイト", 0},
    {"直線移動", 0},
    {"地上折り返し移動", 0},
    {"円移動", 0},
    {"突撃移動", 0},
    {"誘導移動", 0},
    {"画面外回避移動", 0},
    {"移動の無効化", 0},
    {"向き変更", 1},
    {"ジャンプ", 5},
    {"ショット", 0},
    {"ソード", 0},
    {"ブロック召喚", 0},
    {"キャラ召喚", 0},
    {"アイテム召喚", 0},
    {"フローの操作", 4},
    {"ステージクリア", 9},
    {"ゲームウエイト", 1},
    {"メッセージ", 18},
    {"ワープ", 0},
    {"ターゲットの設定", 16},
    {"ステータスの操作", 20},
    {"ステータスの操作2", 5},
    {"消滅", 3},
    {"アイテムの取得", 2},
    {"グラフィックの変更", 3},
    {"基本アニメセットの変更", 1},
    {"アニメの実行", 2},
    {"エフェクトの実行", 8},
    {"キャラエフェクトの実行", 3},
    {"画面エフェクトの実行", 3},
    {"ピクチャーの表示", 15},
    {"画面の色を変更", 8},
    {"背景の変更", 2},
    {"効果音の再生", 1},
    {"BGMの再生", 2},
    {"コードの実行", 0},
    {"アレンジ", 5},
    {"ループ", 2},
};
// The header declares the table without a size, so kCmdKindCount is the bound for code that sees
// only the header. The check covers the number of rows, not their order.
static_assert(std::size(g_CmdNames) == kCmdKindCount, "one entry per command kind");

// Item kinds 2 to 24 repeat character kinds 17 to 39.
const cNameEntry g_ItemCmdNames[] = {
    {"", 0},
    {"フローの変更", 2},
    {"ステージクリア", 9},
    {"ゲームウエイト", 1},
    {"メッセージ", 18},
    {"ワープ", 0},
    {"ターゲットの設定", 16},
    {"ステータスの操作", 20},
    {"ステータスの操作2", 5},
    {"消滅", 3},
    {"アイテムの取得", 2},
    {"グラフィックの変更", 3},
    {"基本アニメセットの変更", 1},
    {"アニメの実行", 2},
    {"エフェクトの実行", 8},
    {"キャラエフェクトの実行", 3},
    {"画面エフェクトの実行", 3},
    {"ピクチャーの表示", 15},
    {"画面の色を変更", 8},
    {"背景の変更", 2},
    {"効果音の再生", 1},
    {"BGMの再生", 2},
    {"コードの実行", 0},
    {"アレンジ", 5},
    {"ループ", 2},
};
static_assert(std::size(g_ItemCmdNames) == kItemCmdKindCount, "one entry per item command kind");
// 24 + 15 = 39 ties the ends of both tables together: a command appended to just one of them, with
// its count raised, fails here instead of breaking the constant shift.
static_assert(kItemCmdKindCount - 1 + kItemCmdKindOffset == kCmdKindCount - 1,
              "the last item kind is the last character kind");

int ItemCmdToCmdKind(int nItemKind)
{
    // Kind 1 must be caught before the shift, since 1 + 15 = 16 is "フローの操作", a different command.
    // Kind 2 gives 17, "ステージクリア", kind 24 gives 39, "ループ", and 25 gives 0.
    if (nItemKind < 2 || nItemKind >= kItemCmdKindCount)
        return 0;
    return nItemKind + kItemCmdKindOffset;
}

// Unlike the option lists, this table has no empty terminator, so its length is kTriggerCount and
// CountNames must not be run on it. "ステージ開始前" has to stay at position 21 to match
// kTriggerStageStart.
const std::string g_FlowTriggerNames[] = {
    "常時",
    "ダメージを受けた時",
    "衝撃を受けた時",
    "死亡した時",
    "キャラに当たった時",
    "ブロックキャラに当たった時",
    "ブロックキャラに乗っている時",
    "ショットに当たった時",
    "アイテムに当たった時",
    "ブロックに当たった時",
    "自分の左右にブロックが当たった時",
    "自分の左にブロックが当たった時",
    "自分の右にブロックが当たった時",
    "自分の上下にブロックが当たった時",
    "自分の上にブロックが当たった時",
    "自分の下にブロックが当たった時",
    "主人公に乗られている時",
    "キャラに乗られている時",
    "アタックでダメージを与えた時",
    "アタックで衝撃を与えた時",
    "アタックを当てた時",
    "ステージ開始前",
    "なし（フローの操作コマンドで実行）",
};
static_assert(std::size(g_FlowTriggerNames) == kTriggerCount, "one entry per trigger kind");

// With an entry 0 in front and the empty text behind, the 26 letters fill 28 slots: A is 1, Z is
// 26 and the terminator sits at 27.
#define KESTREL_UPPER_LETTERS                                                                      \
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",  \
        "T", "U", "V", "W", "X", "Y", "Z"
#define KESTREL_LOWER_LETTERS                                                                      \
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",  \
        "t", "u", "v", "w", "x", "y", "z"

const std::string g_FlowIdNames[28] = {"-", KESTREL_UPPER_LETTERS, ""};
const std::string g_FlowIdAllNames[28] = {"全て", KESTREL_UPPER_LETTERS, ""};
const std::string g_FlowSubIdNames[28] = {"-", KESTREL_LOWER_LETTERS, ""};
const std::string g_FlowChangeIdNames[28] = {"全て削除", KESTREL_UPPER_LETTERS, ""};

#undef KESTREL_UPPER_LETTERS
#undef KESTREL_LOWER_LETTERS

// The explicit sizes count the terminator. One text too many does not compile, while a slot left
// without an initialiser becomes an empty string and still ends the list.
const std::string g_FlowChangeOpNames[4] = {"追加", "変更", "削除", ""};
const std::string g_TargetNames[6] = {"自分", "ターゲット1", "ターゲット2", "ターゲット3",
                                      "ターゲット4", ""};
const std::string g_FlowOpNames[7] = {"開始", "終了", "一時停止", "再開", "削除", "永久停止", ""};
const std::string g_FlowScopeNames[4] = {"このフロー", "このフロー以外全て", "指定IDのフロー", ""};
const std::string g_StatusTargetNames[6] = {"自分", "ターゲット1", "ターゲット2", "ターゲット3",
                                            "ターゲット4", ""};
// The first five texts match g_StatusTargetNames, so a stored target means the same in both lists.
// "システム" is 5, the subject value that cCond::Convert moves the system to for old files.
const std::string g_StatusTargetSysNames[7] = {"自分", "ターゲット1", "ターゲット2", "ターゲット3",
                                               "ターゲット4", "システム", ""};
const std::string g_HeroTargetNames[6] = {"主人公", "ターゲット1", "ターゲット2", "ターゲット3",
                                          "ターゲット4", ""};
const std::string g_HeroTargetSysNames[7] = {"主人公", "ターゲット1", "ターゲット2", "ターゲット3",
                                             "ターゲット4", "システム", ""};
// The same operand has different numbers in these two lists: "ステータス" is 0 here and 2 in
// g_OperandKindNames. cCond::Convert tests a left kind of 0 and a right kind of 2 accordingly.
const std::string g_OperandKind2Names[3] = {"ステータス", "変数", ""};
const std::string g_OperandKindNames[5] = {"定数", "乱数", "ステータス", "変数", ""};
const std::string g_VarScopeNames[3] = {"コモン変数", "ステージ変数", ""};
const std::string g_CalcModeNames[4] = {"通常の計算", "最大値に対する％で指定",
                                        "現在値に対する％で指定", ""};
const std::string g_CoordKindNames[4] = {"相対座標", "絶対座標", "画面座標", ""};
// "ON" is value 0 here but 1 in g_OffOnNames, so the lists cannot replace each other.
const std::string g_OnNames[2] = {"ON", ""};
const std::string g_CharaStateNames[6] = {"左向き", "右向き",
                                          "ブロックに乗っている(ブロックキャラも含む)",
                                          "画面内にいる", "存在している", ""};
const std::string g_KeyModeNames[4] = {"全てのキーが真なら成立", "1つ以上のキーが真なら成立",
                                       "1つだけキーが真なら成立", ""};
const std::string g_KeyPressNames[4] = {"--", "押", "離", ""};
const std::string g_StageClearModeNames[5] = {"次のステージへ", "番号で指定", "パスで指定",
                                              "ワールドクリア", ""};
const std::string g_ClearDirNames[4] = {"左向き", "右向き", "ステージクリア時の向きと同じ", ""};
const std::string g_MessagePosNames[10] = {
    "画面中央に表示",   "自分の上に表示",   "自分の下に表示",
    "自分の中心に表示", "主人公の上に表示", "主人公の下に表示",
    "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定",
    "",
};
const std::string g_MessageTimeNames[4] = {"進行キーが押されるまで表示", "ステージ終了まで表示",
                                           "時間で指定", ""};
const std::string g_TargetSearchNames[12] = {
    "主人公",
    "自分",
    "最も近いキャラ",
    "キャラ（キャラIDで指定）",
    "親キャラ（自分を召喚したキャラ）",
    "子キャラ（最後に召喚したキャラ）",
    "子キャラ（条件付き。後で召喚したキャラ優先)",
    "ターゲット1",
    "ターゲット2",
    "ターゲット3",
    "ターゲット4",
    "",
};
const std::string g_TargetRangeNames[4] = {"全範囲（画面内のキャラ優先）", "全範囲", "画面内", ""};
const std::string g_TargetNoneNames[3] = {"ターゲット無し", "ターゲットを変更しない", ""};
const std::string g_TargetKindNames[7] = {
    "キャラ",
    "ショット",
    "子以下のキャラ",
    "子のショット",
    "子以下のキャラと子以下のショット",
    "子以下のキャラと孫以下のショット",
    "",
};
// Numbered differently from g_TargetRangeNames: "画面内" is 0 here and 2 there.
const std::string g_RangeNames[3] = {"画面内", "全範囲", ""};
const std::string g_PaletteNames[3] = {"コモンパレット", "ステージパレット", ""};
// Keeps "コモンパレット" at 0 as in g_PaletteNames, so the stored value reads the same with either list.
const std::string g_PaletteCommonOnlyNames[2] = {"コモンパレット", ""};
// The positions do not follow g_MessagePosNames: "画面座標で指定" is 3 here and 7 there.
const std::string g_PicturePosNames[6] = {"画面中央に表示", "キャラの中心に表示",
                                          "主人公の中心に表示", "画面座標で指定",
                                          "ステージ座標で指定", ""};
const std::string g_PictureTimeNames[4] = {"進行キーが押されるまで表示", "ステージ終了まで表示",
                                           "時間で指定", ""};
const std::string g_AnimePlayNames[4] = {"通常実行", "反転実行", "往復実行", ""};
const std::string g_ShowModeNames[4] = {"表示", "非表示", "反転(表示⇔非表示)", ""};
const std::string g_VarKindNames[4] = {"コモン変数", "ステージ変数", "キャラ変数", ""};

const std::string g_OffOnNames[3] = {"OFF", "ON", ""};
const std::string g_FlightNames[5] = {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)",
                                      "ON (ブロックに当たると即死)", ""};
const std::string g_InvincibleNames[4] = {"OFF", "ON (ショットが当たる)",
                                          "ON (ショットがすり抜ける)", ""};
// Stored values start at 1, so the index is the value minus 1: value 4 is index 3, "×16", and
// value 10 is index 9, "×100".
const std::string g_GiantNames[11] = {"しない", "×4",  "×9",  "×16", "×25", "×36",
                                      "×49",   "×64", "×81", "×100", ""};
const std::string g_ScrollModeNames[3] = {"主人公の位置に合わせてスクロール", "オートスクロール", ""};

// Status tables.

const CmdOptionEntry g_CharaStatusNames[] = {
    {"キャラ変数", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"HP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"SP", 0, 999999, -999999, 999999, 0, 1, 1},
    {"最大HP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"最大SP", 0, 999999, -999999, 999999, 0, 0, 1},
    {"キャラID", 0, 99, -99, 99, 0, 0, 0},
    {"X座標", -16384, 16384, -16384, 16384, 0, 0, 0},
    {"Y座標", -16384, 16384, -16384, 16384, 0, 0, 0},
    {"Z座標", 0, 8, -8, 8, 0, 0, 0},
    {"マーク番号", 0, 119, -121, 119, 0, 0, 0},
    {"視界範囲(hbl)", 0, 40, -40, 40, 0, 0, 1},
    {"体当たりの威力", -999999, 999999, -999999, 999999, 0, 0, 1},
    {"体当たりの衝撃", -20, 20, -20, 20, 0, 0, 1},
    {"防御力", 0, 999999, -999999, 999999, 0, 0, 1},
    {"衝撃耐性", 0, 20, -20, 20, 0, 0, 1},
    {"止まりやすさ", 0, 200, -200, 200, 0, 0, 1},
    {"倒したら獲得するスコア", -999999, 999999, -999999, 999999, 0, 0, 1},
};
// Rows are stored by number in conditions, so a row inserted in the middle needs a conversion step
// for older files. cCond::Convert has such a step below version 883: a character status item 6
// becomes 8, the row of "Z座標" behind the X and Y rows.
static_assert(std::size(g_CharaStatusNames) == kCharaStatusCount, "one entry per status");

const CmdOptionEntry g_SystemValueNames[] = {
    {"時間", 0, 999, -999, 999, 0, 0, 1},
    {"横スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"縦スクロール速度", -480, 480, -480, 480, 0, 0, 1},
    {"スコア", 0, 999999, -999999, 999999, 0, 0, 1},
    {"残り人数", 0, 99, -99, 99, 0, 0, 1},
};
// These rows have a numbering of their own, apart from the character statuses. That is why
// RaiseStatusItem in cCond leaves an item alone when its subject is the system.
static_assert(std::size(g_SystemValueNames) == kSystemValueCount, "one entry per system value");

// Built from the lists above, which this unit constructs first.
const CmdParamEntry g_StatusFlagNames[] = {
    {"消滅", 0, 0, 0, g_OnNames},
    {"透明", 0, 1, 0, g_OffOnNames},
    {"向き固定", 0, 1, 0, g_OffOnNames},
    {"飛行", 0, 3, 0, g_FlightNames},
    {"無敵", 0, 2, 0, g_InvincibleNames},
    {"巨大化", 1, 10, 1, g_GiantNames},
    {"オートスクロールとシンクロ", 0, 1, 0, g_OffOnNames},
};
static_assert(std::size(g_StatusFlagNames) == kStatusFlagCount, "one entry per status flag");

// Not const like its neighbours, because InitScrollNames assigns to the entries.
CmdParamEntry g_ScrollNames[] = {
    {"横スクロール", 0, 1, 0, g_ScrollModeNames},
    {"縦スクロール", 0, 1, 0, g_ScrollModeNames},
};
static_assert(std::size(g_ScrollNames) == kScrollAxisCount, "one entry per scroll axis");

// Each entry is overwritten by a newly built one with the same contents as the definition above,
// so a change to one must be made in both. References into the old m_Names do not survive the
// call.
void InitScrollNames()
{
    g_ScrollNames[0] = CmdParamEntry("横スクロール", 0, 1, 0, g_ScrollModeNames);
    g_ScrollNames[1] = CmdParamEntry("縦スクロール", 0, 1, 0, g_ScrollModeNames);
}
