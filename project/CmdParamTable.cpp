/*
 * Describes, per character command kind, the numeric values of a command that can be adjusted, and
 * reads or writes them by index. Static rows tie a label and bounds to a FieldRef, which tells
 * whether the value sits in the parameter vector, the movement record or the shot record.
 * InitCmdParamTable puts labels and bounds into g_CmdParamTable, while the functions in
 * g_CmdParamGetters and g_CmdParamSetters look the FieldRef up in the same rows. The position of a
 * row is therefore the shared key: entry i of a kind's list and nIndex i of its accessors mean the
 * same value.
 */
#include "project/CmdParamTable.h"

#include <climits>

#include "project/Cmd.h"
#include "project/Move.h"
#include "project/Shot.h"

// Indexed by character command kind, then by row position. It is filled by InitCmdParamTable,
// which has to run before the lists are read.
cVector<cCmdParamList> g_CmdParamTable;

namespace {

// Where one adjustable parameter lives: an element of the parameter vector, or a member of the
// command's movement or shot record, of one of the widths those records use.
struct FieldRef
{
    // Tells GetParam and SetParam which of the pointers below to follow. A new storage width needs
    // an enumerator, a constructor, a pointer and a case in both switches.
    enum Source : std::uint8_t
    {
        kParam,
        kMoveI16,
        kShotI8,
        kShotU8,
        kShotI16,
        kShotI32,
        kShotI16Elem
    };

    // Explicit, so that a bare number in a row does not pass for a parameter index; rows write
    // P(n). The member pointer constructors convert implicitly, and overload resolution picks the
    // source from the member's declared type, so a row never states the width itself.
    constexpr explicit FieldRef(int nParam) : source(kParam), nIndex(nParam) {}
    constexpr FieldRef(std::int16_t cEdMove::*lp) : source(kMoveI16), lpMoveI16(lp) {}
    constexpr FieldRef(std::int8_t cEdShot::*lp) : source(kShotI8), lpShotI8(lp) {}
    constexpr FieldRef(std::uint8_t cEdShot::*lp) : source(kShotU8), lpShotU8(lp) {}
    constexpr FieldRef(std::int16_t cEdShot::*lp) : source(kShotI16), lpShotI16(lp) {}
    constexpr FieldRef(std::int32_t cEdShot::*lp) : source(kShotI32), lpShotI32(lp) {}
    constexpr FieldRef(std::int16_t (cEdShot::*lp)[3], int nElem)
        : source(kShotI16Elem), nIndex(nElem), lpShotArray(lp)
    {
    }

    Source source;
    // The position in m_vParams for kParam, the array element (0 to 2) for kShotI16Elem, and
    // unused for the other sources.
    int nIndex = 0;
    // Only the pointer that matches source is set, and for kParam none is; following another one
    // would dereference a null member pointer.
    std::int16_t cEdMove::*lpMoveI16 = nullptr;
    std::int8_t cEdShot::*lpShotI8 = nullptr;
    std::uint8_t cEdShot::*lpShotU8 = nullptr;
    std::int16_t cEdShot::*lpShotI16 = nullptr;
    std::int32_t cEdShot::*lpShotI32 = nullptr;
    std::int16_t (cEdShot::*lpShotArray)[3] = nullptr;
};

// A plain aggregate, so the tables below can be written as brace lists and a member pointer in the
// last place turns into a FieldRef.
struct ParamRow
{
    const char* lpLabel;
    std::int32_t nMin;
    std::int32_t nMax;
    FieldRef field;
};

constexpr FieldRef P(int n)
{
    return FieldRef(n);
}
// n must be 0 to 2, the size of the array; neither this helper nor the accessors check it.
constexpr FieldRef Formation(int n)
{
    return FieldRef(&cEdShot::m_asFormationParam, n);
}
constexpr FieldRef Orbit(int n)
{
    return FieldRef(&cEdShot::m_asMoveParam, n);
}

// The bounds of the formation and movement-type parameters stand in for the real ones, which the
// game takes from the record's formation or movement type.
constexpr std::int32_t kAny = INT_MAX;

// Used by kinds 2 and 5 alike, so a change here affects both.
const ParamRow kStraightMove[] = {
    {"目標X(bl)", -640, 640, &cEdMove::m_sTargetX},
    {"目標X(dot)", -640, 640, &cEdMove::m_sTargetXDot},
    {"目標Y(bl)", -640, 640, &cEdMove::m_sTargetY},
    {"目標Y(dot)", -640, 640, &cEdMove::m_sTargetYDot},
    {"角度", -7200, 7200, &cEdMove::m_sAngle},
    {"分身値による増加角度", -7200, 7200, &cEdMove::m_sAnglePerClone},
};

const ParamRow kHomingMove[] = {
    {"誘導性能の悪さ", 0, 10, &cEdMove::m_sHoming},
    {"分身値による増加誘導性能の悪さ", 0, 10, &cEdMove::m_sHomingPerClone},
    {"目標X(bl)", -640, 640, &cEdMove::m_sTargetX},
    {"目標X(dot)", -640, 640, &cEdMove::m_sTargetXDot},
    {"目標Y(bl)", -640, 640, &cEdMove::m_sTargetY},
    {"目標Y(dot)", -640, 640, &cEdMove::m_sTargetYDot},
};

// The order of these rows is what callers index by: index 2 is formation element 0 and index 15 is
// movement-type element 0. Inserting a row in the middle shifts the indices of those after it.
const ParamRow kShot[] = {
    {"グラフィック", 1, 120, &cEdShot::m_sGraphic},
    {"Z座標", 0, 7, &cEdShot::m_byZ},
    {"フォーメーション固有1", 0, kAny, Formation(0)},
    {"フォーメーション固有2", 0, kAny, Formation(1)},
    {"フォーメーション固有3", 0, kAny, Formation(2)},
    {"発射数", 1, 127, &cEdShot::m_byCount},
    {"発射数に対する分身数", 0, 20, &cEdShot::m_byClones},
    {"角度のズレ", -7200, 7200, &cEdShot::m_sAngleOffset},
    {"分身値による角度のズレ", -7200, 7200, &cEdShot::m_sAngleOffsetPerClone},
    {"分散角度", 0, 180, &cEdShot::m_sSpread},
    {"発射位置のズレX(dot)", -640, 640, &cEdShot::m_sOffsetX},
    {"分身値による発射位置のズレX(dot)", -640, 640, &cEdShot::m_sOffsetXPerClone},
    {"発射位置のズレY(dot)", -640, 640, &cEdShot::m_sOffsetY},
    {"分身値による発射位置のズレY(dot)", -640, 640, &cEdShot::m_sOffsetYPerClone},
    {"勢力", 0, 7, &cEdShot::m_byFaction},
    {"移動タイプ固有1", 0, kAny, Orbit(0)},
    {"移動タイプ固有2", 0, kAny, Orbit(1)},
    {"移動タイプ固有3", 0, kAny, Orbit(2)},
    {"速度", -200, 200, &cEdShot::m_sSpeed},
    {"分身値による増加速度", -200, 200, &cEdShot::m_sSpeedPerClone},
    {"加速度", -200, 200, &cEdShot::m_sAccel},
    {"分身値による増加加速度", -200, 200, &cEdShot::m_sAccelPerClone},
    {"飛距離(hbl)", 0, 64, &cEdShot::m_sRange},
    {"分身値による増加飛距離", -40, 40, &cEdShot::m_sRangePerClone},
    {"存在時間(1/10s)", 1, 999, &cEdShot::m_sLifetime},
    {"分身値よる増加存在時間", -99, 99, &cEdShot::m_sLifetimePerClone},
    {"消滅値", 1, 9, &cEdShot::m_byVanishValue},
    {"威力", -999999, 999999, &cEdShot::m_nPower},
    {"衝撃", -20, 20, &cEdShot::m_byImpact},
};

// Takes its values from the shot record too, but under other indices than kShot: the faction is
// row 0 here and row 14 there.
const ParamRow kSword[] = {
    {"勢力", 0, 7, &cEdShot::m_byFaction},
    {"Z座標", 0, 7, &cEdShot::m_byZ},
    {"威力", -999999, 999999, &cEdShot::m_nPower},
    {"衝撃", -20, 20, &cEdShot::m_byImpact},
};

// The three summon lists also live in the shot record, reusing its count, offset and formation
// members under summon labels.
const ParamRow kBlockSummon[] = {
    {"フォーメーション固有1", 0, kAny, Formation(0)},
    {"フォーメーション固有2", 0, kAny, Formation(1)},
    {"フォーメーション固有3", 0, kAny, Formation(2)},
    {"数", 1, 127, &cEdShot::m_byCount},
    {"召喚位置のズレX(dot)", -640, 640, &cEdShot::m_sOffsetX},
    {"召喚位置のズレY(dot)", -640, 640, &cEdShot::m_sOffsetY},
};

// The lifetime of the summoned entry is held in m_sRange, which kShot shows as the flight
// distance; m_sLifetime plays no part here or in kItemSummon.
const ParamRow kCharaSummon[] = {
    {"存在時間(1/10s)", 1, 9999, &cEdShot::m_sRange},
    {"勢力", 0, 7, &cEdShot::m_byFaction},
    {"フォーメーション固有1", 0, kAny, Formation(0)},
    {"フォーメーション固有2", 0, kAny, Formation(1)},
    {"フォーメーション固有3", 0, kAny, Formation(2)},
    {"数", 1, 127, &cEdShot::m_byCount},
    {"召喚位置のズレX(dot)", -640, 640, &cEdShot::m_sOffsetX},
    {"召喚位置のズレY(dot)", -640, 640, &cEdShot::m_sOffsetY},
};

const ParamRow kItemSummon[] = {
    {"存在時間(1/10s)", 1, 9999, &cEdShot::m_sRange},
    {"フォーメーション固有1", 0, kAny, Formation(0)},
    {"フォーメーション固有2", 0, kAny, Formation(1)},
    {"フォーメーション固有3", 0, kAny, Formation(2)},
    {"数", 1, 127, &cEdShot::m_byCount},
    {"召喚位置のズレX(dot)", -640, 640, &cEdShot::m_sOffsetX},
    {"召喚位置のズレY(dot)", -640, 640, &cEdShot::m_sOffsetY},
};

// Row position and parameter index differ: the accessor index 1 of kind 17 reaches m_vParams[6],
// and index 3 reaches m_vParams[3].
const ParamRow kStageClear[] = {
    {"次のステージの番号", 1, 99, P(1)},
    {"次のステージの初期位置X(bl)", 0, 999, P(6)},
    {"次のステージの初期位置Y(bl)", 0, 999, P(7)},
    {"クリア後のワールドマップの位置X", 0, 999, P(3)},
    {"クリア後のワールドマップの位置Y", 0, 999, P(4)},
};

const ParamRow kMessage[] = {
    {"メッセージID", 0, 999, P(13)},
    {"座標X(bl)", 0, 20, P(1)},
    {"座標Y(bl)", 0, 15, P(2)},
    {"表示位置のズレX(dot)", -999, 999, P(3)},
    {"表示位置のズレY(dot)", -999, 999, P(4)},
};

// Uses the same target members as kStraightMove in another order: m_sTargetXDot is row 4 here and
// row 1 there.
const ParamRow kWarp[] = {
    {"距離(hbl)", 0, 64, &cEdMove::m_sDistance},
    {"分身値による増加距離(hbl)", -40, 40, &cEdMove::m_sDistancePerClone},
    {"目標X(bl)", -640, 640, &cEdMove::m_sTargetX},
    {"目標Y(bl)", -640, 640, &cEdMove::m_sTargetY},
    {"目標Xのズレ(dot)", -640, 640, &cEdMove::m_sTargetXDot},
    {"目標Yのズレ(dot)", -640, 640, &cEdMove::m_sTargetYDot},
};

const ParamRow kSetTarget[] = {
    {"対象勢力", 0, 7, P(2)},
    {"対象キャラID", 0, 99, P(10)},
    {"キャラ変数と比較する数値", -999999, 999999, P(13)},
};

// Each bound applies to its own row; nothing here relates the minimum to the maximum.
const ParamRow kStatusOp[] = {
    {"乱数の最小値", -999999, 999999, P(8)},
    {"乱数の最大値", -999999, 999999, P(9)},
};

const ParamRow kVanish[] = {
    {"対象勢力", 0, 7, P(1)},
};

const ParamRow kChangeGraphic[] = {
    {"グラフィック", 1, 119, P(1)},
    {"ズレ", -999, 999, P(2)},
};

const ParamRow kEffect[] = {
    {"座標X(bl)", 0, 511, P(2)},
    {"座標Y(bl)", 0, 511, P(3)},
    {"表示位置のズレX(dot)", -999, 999, P(4)},
    {"表示位置のズレY(dot)", -999, 999, P(5)},
    {"表示倍率(%)", 1, 1000, P(6)},
};

// The position parameters match those of kEffect, but the scale is parameter 7 here and parameter
// 6 there.
const ParamRow kPicture[] = {
    {"ピクチャーID", 0, 999, P(13)},
    {"座標X(bl)", 0, 511, P(2)},
    {"座標Y(bl)", 0, 511, P(3)},
    {"表示位置のズレX(dot)", -999, 999, P(4)},
    {"表示位置のズレY(dot)", -999, 999, P(5)},
    {"表示倍率(%)", 1, 1000, P(7)},
};

const ParamRow kScreenColour[] = {
    {"R", 0, 255, P(0)},
    {"G", 0, 255, P(1)},
    {"B", 0, 255, P(2)},
    {"%", 0, 100, P(3)},
};

const ParamRow kBackground[] = {
    {"背景番号", 1, 8, P(0)},
};

struct KindRows
{
    const ParamRow* lpRows;
    int nCount;
};

// Takes the row count from the array type, so adding a row to a table needs no count changed
// elsewhere.
template <std::size_t N>
constexpr KindRows Rows(const ParamRow (&rows)[N])
{
    return {rows, static_cast<int>(N)};
}
constexpr KindRows kNone = {nullptr, 0};

// By character command kind.
const KindRows kKindRows[] = {
    kNone,                 // 0
    kNone,                 // 1 ウエイト
    Rows(kStraightMove),   // 2 直線移動
    kNone,                 // 3
    kNone,                 // 4
    Rows(kStraightMove),   // 5 突撃移動
    Rows(kHomingMove),     // 6 誘導移動
    kNone, kNone, kNone, kNone,  // 7 to 10
    Rows(kShot),           // 11 ショット
    Rows(kSword),          // 12 ソード
    Rows(kBlockSummon),    // 13 ブロック召喚
    Rows(kCharaSummon),    // 14 キャラ召喚
    Rows(kItemSummon),     // 15 アイテム召喚
    kNone,                 // 16
    Rows(kStageClear),     // 17 ステージクリア
    kNone,                 // 18
    Rows(kMessage),        // 19 メッセージ
    Rows(kWarp),           // 20 ワープ
    Rows(kSetTarget),      // 21 ターゲットの設定
    Rows(kStatusOp),       // 22 ステータスの操作
    kNone,                 // 23
    Rows(kVanish),         // 24 消滅
    kNone,                 // 25
    Rows(kChangeGraphic),  // 26 グラフィックの変更
    kNone, kNone,          // 27, 28
    Rows(kEffect),         // 29 エフェクトの実行
    kNone, kNone,          // 30, 31
    Rows(kPicture),        // 32 ピクチャーの表示
    Rows(kScreenColour),   // 33 画面の色を変更
    Rows(kBackground),     // 34 背景の変更
    kNone, kNone, kNone, kNone, kNone,  // 35 to 39
};
// Catches a missing or surplus entry only. Two entries swapped would still compile, so the kind
// numbers in the comments have to be kept in step by hand.
static_assert(sizeof(kKindRows) / sizeof(kKindRows[0]) == kCmdParamKindCount,
              "one parameter list per character command kind");

// nKind is not checked, as it comes from the template argument of an accessor. nIndex is: kind 24
// has one row, so index 1 gives null, and kNone gives null for any index before its null row
// pointer is used.
const FieldRef* FindField(int nKind, int nIndex)
{
    const KindRows& rows = kKindRows[nKind];
    if (nIndex < 0 || nIndex >= rows.nCount)
        return nullptr;
    return &rows.lpRows[nIndex].field;
}

// The parameter vector element, or null when the vector is too short.
template <class Cmd>
auto ParamSlot(Cmd& cmd, int n) -> decltype(&cmd.m_vParams[0])
{
    if (n < 0 || n >= static_cast<int>(cmd.m_vParams.size()))
        return nullptr;
    return &cmd.m_vParams[n];
}

// The kind is a template argument because the table entries receive only the command and an index.
// K is trusted over the command's own kind, so the entry must be chosen by character kind: item
// kind 6 goes through entry 21. When the index, record or parameter is absent, *lpOut keeps its
// old value, so the caller should set it beforehand.
template <int K>
void GetParam(std::int32_t* lpOut, int nIndex, const cEdCmd& cmd)
{
    const FieldRef* lpField = FindField(K, nIndex);
    if (!lpField || !lpOut)
        return;
    const cEdMove* lpMove = cmd.GetMove();
    const cEdShot* lpShot = cmd.GetShot();
    switch (lpField->source) {
    case FieldRef::kParam:
        if (const std::int32_t* lpValue = ParamSlot(cmd, lpField->nIndex))
            *lpOut = *lpValue;
        break;
    case FieldRef::kMoveI16:
        if (lpMove)
            *lpOut = lpMove->*lpField->lpMoveI16;
        break;
    case FieldRef::kShotI8:
        if (lpShot)
            *lpOut = lpShot->*lpField->lpShotI8;
        break;
    case FieldRef::kShotU8:
        if (lpShot)
            *lpOut = lpShot->*lpField->lpShotU8;
        break;
    case FieldRef::kShotI16:
        if (lpShot)
            *lpOut = lpShot->*lpField->lpShotI16;
        break;
    case FieldRef::kShotI32:
        if (lpShot)
            *lpOut = lpShot->*lpField->lpShotI32;
        break;
    case FieldRef::kShotI16Elem:
        // The parentheses are needed because [] binds tighter than ->*; without them the subscript
        // would apply to the member pointer instead of the array.
        if (lpShot)
            *lpOut = (lpShot->*lpField->lpShotArray)[lpField->nIndex];
        break;
    }
}

// Mirrors GetParam case by case. It creates neither a missing record nor a missing parameter, but
// leaves the command unchanged. The rows' bounds are not applied here, and the casts narrow to the
// member's width, so the caller has to pass a value within range.
template <int K>
void SetParam(std::int32_t nValue, int nIndex, cEdCmd& cmd)
{
    const FieldRef* lpField = FindField(K, nIndex);
    if (!lpField)
        return;
    cEdMove* lpMove = cmd.GetMove();
    cEdShot* lpShot = cmd.GetShot();
    switch (lpField->source) {
    case FieldRef::kParam:
        if (std::int32_t* lpValue = ParamSlot(cmd, lpField->nIndex))
            *lpValue = nValue;
        break;
    case FieldRef::kMoveI16:
        if (lpMove)
            lpMove->*lpField->lpMoveI16 = static_cast<std::int16_t>(nValue);
        break;
    case FieldRef::kShotI8:
        if (lpShot)
            lpShot->*lpField->lpShotI8 = static_cast<std::int8_t>(nValue);
        break;
    case FieldRef::kShotU8:
        if (lpShot)
            lpShot->*lpField->lpShotU8 = static_cast<std::uint8_t>(nValue);
        break;
    case FieldRef::kShotI16:
        if (lpShot)
            lpShot->*lpField->lpShotI16 = static_cast<std::int16_t>(nValue);
        break;
    case FieldRef::kShotI32:
        if (lpShot)
            lpShot->*lpField->lpShotI32 = nValue;
        break;
    case FieldRef::kShotI16Elem:
        if (lpShot)
            (lpShot->*lpField->lpShotArray)[lpField->nIndex] = static_cast<std::int16_t>(nValue);
        break;
    }
}

} // namespace

// Kinds 3, 4 and 7 carry accessors over an empty list: they change nothing.
const CmdParamGetter g_CmdParamGetters[kCmdParamKindCount] = {
    nullptr,      nullptr,      GetParam<2>,  GetParam<3>,  GetParam<4>,  GetParam<5>,
    GetParam<6>,  GetParam<7>,  nullptr,      nullptr,      nullptr,      GetParam<11>,
    GetParam<12>, GetParam<13>, GetParam<14>, GetParam<15>, nullptr,      GetParam<17>,
    nullptr,      GetParam<19>, GetParam<20>, GetParam<21>, GetParam<22>, nullptr,
    GetParam<24>, nullptr,      GetParam<26>, nullptr,      nullptr,      GetParam<29>,
    nullptr,      nullptr,      GetParam<32>, GetParam<33>, GetParam<34>, nullptr,
    nullptr,      nullptr,      nullptr,      nullptr,
};

// Has null in the same positions as g_CmdParamGetters. Keep the two in step, and test an entry for
// null before calling it.
const CmdParamSetter g_CmdParamSetters[kCmdParamKindCount] = {
    nullptr,      nullptr,      SetParam<2>,  SetParam<3>,  SetParam<4>,  SetParam<5>,
    SetParam<6>,  SetParam<7>,  nullptr,      nullptr,      nullptr,      SetParam<11>,
    SetParam<12>, SetParam<13>, SetParam<14>, SetParam<15>, nullptr,      SetParam<17>,
    nullptr,      SetParam<19>, SetParam<20>, SetParam<21>, SetParam<22>, nullptr,
    SetParam<24>, nullptr,      SetParam<26>, nullptr,      nullptr,      SetParam<29>,
    nullptr,      nullptr,      SetParam<32>, SetParam<33>, SetParam<34>, nullptr,
    nullptr,      nullptr,      nullptr,      nullptr,
};

void InitCmdParamTable()
{
    // Starts all kinds from empty lists, so each position exists before At is used below.
    g_CmdParamTable.assign(kCmdParamKindCount, cCmdParamList());
    for (int kind = 0; kind < kCmdParamKindCount; ++kind) {
        const KindRows& rows = kKindRows[kind];
        cCmdParamList& list = g_CmdParamTable.At(kind);
        // Sized first, since the loop assigns to existing entries. A kind without rows gets an
        // empty list, and the loop then never touches its null lpRows.
        list.resize(rows.nCount);
        for (int i = 0; i < rows.nCount; ++i) {
            list.At(i).strLabel = rows.lpRows[i].lpLabel;
            list.At(i).nMin = rows.lpRows[i].nMin;
            list.At(i).nMax = rows.lpRows[i].nMax;
        }
    }
}
