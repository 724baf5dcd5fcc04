/*
 * Decides what the movement dialogs show, enable and accept, without touching a window: callers
 * pass in the current values and get back a ratio, a verdict or a set of flags. The label text and
 * the check on OK both rest on DistancePerSpeed, so they work from the same number. The two view
 * functions start with all flags off and set bKnown only for modes they recognise.
 */
#include "editor/flow/MoveDlgRules.h"

#include "common/StrUtil.h"

namespace {

constexpr int kDotsPerHalfBlock = 16;
constexpr int kUnitDots = 1;
constexpr double kMinSpeedRatio = 0.1;
constexpr double kMaxTimeRatio = 600.0;
constexpr int kInputDirection = 12; // g_DirectionNames: "入力方向"
constexpr int kAbsoluteTarget = 2;  // g_MoveCoordNames: "絶対座標", then "画面座標"
constexpr int kScreenTarget = 3;

} // namespace

const char kSpeedRatioError[] = "「距離÷速度」を0.10以上、または-0.10以下にして下さい！";
const char kTimeRatioWarningCaption[] = "警告";
const char kTimeRatioWarning[] =
    "なるべく「距離÷時間」を-600～600にして下さい！\nそうしないと速度制限がかかって、移動距離も指定した「距離」より短くなります。\n"
    "それでもこの設定でよろしいですか？";

// Unit 1 takes the distance as dots; any other unit counts half blocks. A distance of 3 with
// divisor 4 gives 0.75 in dots, but 48 / 4 = 12.0 in half blocks.
double DistancePerSpeed(int nDistance, int nDivisor, int nUnit)
{
    if (nDivisor == 0)
        return 0.0;
    const int nDots = nUnit == kUnitDots ? nDistance : nDistance * kDotsPerHalfBlock;
    return static_cast<double>(nDots) / static_cast<double>(nDivisor);
}

// The gap around zero is what gets refused: 1 dot at speed 20 gives 0.05 and fails, 2 dots give
// 0.1 and pass. A distance of 0 fails at any speed.
bool IsSpeedRatioValid(int nDistance, int nSpeed, int nUnit)
{
    const double r = DistancePerSpeed(nDistance, nSpeed, nUnit);
    return r <= -kMinSpeedRatio || r >= kMinSpeedRatio;
}

// A time of 0 gives the ratio 0.0 and so passes. 40 half blocks are 640 dots: time 1 gives 640 and
// fails, time 2 gives 320 and passes.
bool IsTimeRatioValid(int nDistance, int nTime, int nUnit)
{
    const double r = DistancePerSpeed(nDistance, nTime, nUnit);
    return r >= -kMaxTimeRatio && r <= kMaxTimeRatio;
}

MoveTimingVerdict CheckMoveTiming(int nMode, int nDistance, int nTime, int nSpeed, int nUnit)
{
    if (nMode == kMoveSpeedAndDistance)
        return IsSpeedRatioValid(nDistance, nSpeed, nUnit) ? kMoveTimingAccept : kMoveTimingRefuse;
    if (nMode == kMoveTimeAndDistance)
        return IsTimeRatioValid(nDistance, nTime, nUnit) ? kMoveTimingAccept : kMoveTimingAsk;
    return kMoveTimingAccept;
}

cMoveTimingView MoveTimingView(int nMode, int nDistance, int nTime, int nSpeed, int nUnit)
{
    cMoveTimingView v;
    switch (nMode) {
    case kMoveTimeAndSpeed:
        v.bTime = v.bSpeed = true;
        break;
    case kMoveTimeAndDistance:
        v.bTime = v.bDistance = v.bLabels = true;
        StrFormat(v.ratio, "距離(dot)÷時間　＝　%0.1lf (※分身は無視)", DistancePerSpeed(nDistance, nTime, nUnit));
        v.rule = "※距離(dot)÷時間を-600～600にすること";
        break;
    case kMoveSpeedAndDistance:
        v.bSpeed = v.bDistance = v.bLabels = true;
        StrFormat(v.ratio, "距離(dot)÷速度　＝　%0.2lf (※分身は無視)", DistancePerSpeed(nDistance, nSpeed, nUnit));
        v.rule = "※距離(dot)÷速度を0.10以上(-0.10以下)にすること";
        break;
    default:
        return v;
    }
    v.bKnown = true;
    return v;
}

// Absolute and screen targets cannot be flipped. With type 2 and X in use, the X edit is enabled,
// its flip is disabled and bClearFlips is set; with type 0 the flip is enabled along with the
// edit.
cStraightMoveEnables StraightMoveEnables(int nPosMode, int nDirection, int nTargetType, bool bUseX, bool bUseY)
{
    cStraightMoveEnables e;
    if (nPosMode == 0) {
        e.bDirection = e.bReverseOnTurn = true;
        e.bMirrorAngle = nDirection != kInputDirection;
    } else if (nPosMode == 1) {
        e.bTargetType = e.bUseTargets = e.bUntilReached = true;
        const bool bFixedFrame = nTargetType == kAbsoluteTarget || nTargetType == kScreenTarget;
        e.bClearFlips = bFixedFrame;
        e.bTargetX = bUseX;
        e.bTargetY = bUseY;
        e.bFlipX = !bFixedFrame && bUseX;
        e.bFlipY = !bFixedFrame && bUseY;
        e.bMirrorAngle = true;
    } else {
        return e;
    }
    e.bKnown = true;
    return e;
}
