/*
 * Defines the constant tables that describe character effects and screen effects, in two parallel
 * sets of names, notes and parameter descriptors. One type number ties a set together, but names
 * and notes start with type 1 at element 0 while descriptor rows start with type 1 at row 1. The
 * header must stay included here: its extern declarations give these const arrays external
 * linkage, without which other files could not link to them. The tables are filled by constructors
 * at program start, so initialisers of globals in other files must not read them.
 */
#include "project/EffectTables.h"

#include <iterator>

namespace {

// The running time heads every type's parameters.
cEffectParamDesc Time(std::int16_t nDefault)
{
    // The unit is a tenth of a second, so a default of 5 means 0.5 s and the limit of 9999 means
    // 999.9 s. The minimum of 1 rules out a zero running time.
    return cEffectParamDesc("実行時間(1/10s)", 1, 9999, nDefault);
}

} // namespace

// Type 7 is found at element 6. Type 0 has no entry, so a reader must handle it before subtracting
// 1.
const std::string g_CharaEffectNames[] = {
    "破裂", "分割（横）", "分割（縦）", "波（横）", "波（縦）", "点滅", "回転A", "回転B",
    "回転（奥）", "円", "拡大", "レンズ", "色変化", "半透明", "モザイク", "ぼかし", "",
};
static_assert(std::size(g_CharaEffectNames) == kCharaEffectTypeCount + 1, "one name per type");

// A type without a remark still carries both headings, because an empty text would end the list
// early.
const std::string g_CharaEffectNotes[] = {
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：やや遅い",
    "Direct3D有効時：\nDirect3D無効時：やや遅い",
    "Direct3D有効時：速い\nDirect3D無効時：速い",
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視",
    "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：やや遅い",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→やや遅い",
    "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→遅過ぎ",
    "Direct3D有効時：\nDirect3D無効時：画面が16bit色以上だと遅い",
    "Direct3D有効時：やや遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い",
    "",
};
// Also catches a comma lost between two notes: the compiler would join the literals and shift all
// later notes by one.
static_assert(std::size(g_CharaEffectNotes) == kCharaEffectTypeCount + 1, "one note per type");

// Row 0 is default-constructed so that a type number indexes directly. For example, [2][3] is the
// number of pieces of type 2 (2 to 16, default 4), and [2][4] is unused, so its IsUsed() is false.
const cEffectParamDesc g_CharaEffectParams[][kEffectParamCount] = {
    {},
    // 1 破裂
    {Time(5), {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {}, {}},
    // 2 分割（横）
    {Time(5), {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, {}},
    // 3 分割（縦）
    {Time(5), {"開始位置(dot)", 0, 999, 0}, {"終了位置(dot)", 0, 999, 32}, {"分割数", 2, 16, 4}, {}},
    // 4 波（横）
    {Time(5), {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2},
     {"波の粗さ(dot)", 1, 4, 2}},
    // 5 波（縦）
    {Time(5), {"開始幅(dot)", 0, 999, 0}, {"終了幅(dot)", 0, 999, 32}, {"波の数", 2, 16, 2},
     {"波の粗さ(dot)", 1, 4, 2}},
    // 6 点滅
    {Time(10), {"点滅間隔(1/60s)", 1, 9999, 2}, {}, {}, {}},
    // 7 回転A
    {Time(10), {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, {}, {}},
    // 8 回転B
    {Time(10), {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, {}, {}},
    // 9 回転（奥）
    {Time(10), {"開始位置(dot)", 0, 9999, 0}, {"終了位置(dot)", 0, 9999, 256}, {}, {}},
    // 10 円
    {Time(5), {"開始半径(dot)", 0, 32, 32}, {"終了半径(dot)", 0, 32, 0}, {"円の粗さ(dot)", 1, 4, 2},
     {}},
    // 11 拡大
    {Time(10), {"開始幅(dot)", 0, 320, 32}, {"終了幅(dot)", 0, 320, 64}, {}, {}},
    // 12 レンズ
    {Time(10), {"開始距離", 0, 100, 100}, {"終了距離", 0, 100, 5}, {"ズレX(dot)", -16, 16, 0},
     {"ズレY(dot)", -16, 16, 0}},
    // 13 色変化
    {Time(10), {"開始合成度", 1, 4, 1}, {"終了合成度", 1, 4, 1}, {"色", 16, 207, 16}, {}},
    // 14 半透明
    {Time(10), {"点滅間隔(1/60s)", 1, 9999, 9999}, {}, {}, {}},
    // 15 モザイク
    {Time(10), {"開始強度", 1, 16, 1}, {"終了強度", 1, 16, 8}, {}, {}},
    // 16 ぼかし
    {Time(10), {"開始強度", 1, 4, 1}, {"終了強度", 1, 4, 4}, {}, {}},
};
// The extra row here is row 0 at the front, not an end mark, so loops over types must stop at the
// count.
static_assert(std::size(g_CharaEffectParams) == kCharaEffectTypeCount + 1, "one row per type");

// The numbering is separate from that of the character effects: "点滅" is type 8 here but type 6
// there.
const std::string g_ScrEffectNames[] = {
    "移動", "振動（横）", "振動（縦）", "分割（横）", "分割（縦）", "波（横）", "波（縦）",
    "点滅", "回転", "円", "拡大", "レンズ", "モザイク", "",
};
static_assert(std::size(g_ScrEffectNames) == kScrEffectTypeCount + 1, "one name per type");

const std::string g_ScrEffectNotes[] = {
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：\nDirect3D無効時：",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：速い\nDirect3D無効時：速い",
    "Direct3D有効時：\nDirect3D無効時：遅い",
    "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
    "Direct3D有効時：\nDirect3D無効時：やや遅い",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅過ぎ",
    "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ",
    "",
};
// Only the number of entries is checked; two swapped notes would still compile.
static_assert(std::size(g_ScrEffectNotes) == kScrEffectTypeCount + 1, "one note per type");

// Type 1 uses all five parameters, and its defaults move from (0, 0) to (640, 0) in 1.0 s. Keep
// each default within its own minimum and maximum, as nothing here checks that.
const cEffectParamDesc g_ScrEffectParams[][kEffectParamCount] = {
    {},
    // 1 移動
    {Time(10), {"開始座標X(dot)", -640, 640, 0}, {"開始座標Y(dot)", -480, 480, 0},
     {"終了座標X(dot)", -640, 640, 640}, {"終了座標Y(dot)", -480, 480, 0}},
    // 2 振動（横）
    {Time(10), {"振動幅(dot)", 1, 640, 4}, {"振動回数", 1, 9999, 4}, {}, {}},
    // 3 振動（縦）
    {Time(10), {"振動幅(dot)", 1, 480, 4}, {"振動回数", 1, 9999, 4}, {}, {}},
    // 4 分割（横）
    {Time(10), {"開始位置(dot)", 0, 640, 0}, {"終了位置(dot)", 0, 640, 640}, {"分割数", 2, 240, 15},
     {}},
    // 5 分割（縦）
    {Time(10), {"開始位置(dot)", 0, 480, 0}, {"終了位置(dot)", 0, 480, 480}, {"分割数", 2, 320, 20},
     {}},
    // 6 波（横）
    {Time(10), {"開始幅(dot)", 0, 640, 0}, {"終了幅(dot)", 0, 640, 640}, {"波の数", 2, 240, 4},
     {"波の粗さ(dot)", 1, 48, 8}},
    // 7 波（縦）
    {Time(10), {"開始幅(dot)", 0, 480, 0}, {"終了幅(dot)", 0, 480, 480}, {"波の数", 2, 320, 4},
     {"波の粗さ(dot)", 1, 64, 10}},
    // 8 点滅
    {Time(10), {"点滅間隔(1/60s)", 1, 9999, 10}, {}, {}, {}},
    // 9 回転
    {Time(10), {"開始角度", 0, 9999, 0}, {"終了角度", 0, 9999, 1440}, {}, {}},
    // 10 円
    {Time(10), {"開始半径(dot)", 0, 640, 640}, {"終了半径(dot)", 0, 640, 0},
     {"円の粗さ(dot)", 1, 48, 8}, {}},
    // 11 拡大
    {Time(10), {"開始幅(dot)", 0, 6400, 640}, {"終了幅(dot)", 0, 6400, 1280}, {}, {}},
    // 12 レンズ
    {Time(10), {"開始距離", 0, 1500, 1500}, {"終了距離", 0, 1500, 5}, {"ズレX(dot)", -320, 320, 0},
     {"ズレY(dot)", -240, 240, 0}},
    // 13 モザイク
    {Time(10), {"開始強度", 1, 240, 1}, {"終了強度", 1, 240, 60}, {}, {}},
};
// A new screen effect type needs a name, a note, a row and a higher kScrEffectTypeCount together,
// or one of the three checks fails.
static_assert(std::size(g_ScrEffectParams) == kScrEffectTypeCount + 1, "one row per type");
