#pragma once
// The rules of the movement command dialogs as plain functions: the ratio of distance and speed
// (or time) that the timing group shows and checks on OK, the enables of the timing group by its
// mode and the enables of the direction group of "直線移動".
#include <string>

// Timing modes of the movement record (g_MoveTimingNames).
enum MoveTimingMode : int
{
    kMoveTimeAndSpeed = 0,
    kMoveTimeAndDistance = 1,
    kMoveSpeedAndDistance = 2,
};

// The distance in dots (unit 1: dots; unit 0: half blocks of 16 dots) divided by the divisor (a
// speed in dots per frame or a time in 1/10 s); 0.0 when the divisor is 0. The per-clone-value
// increases take no part.
double DistancePerSpeed(int nDistance, int nDivisor, int nUnit);
// "速度と距離を指定" is accepted when the ratio is at most -0.1 or at least 0.1 (a speed of 0 never
// is).
bool IsSpeedRatioValid(int nDistance, int nSpeed, int nUnit);
// "時間と距離を指定" is accepted without a question when the ratio lies within -600 to 600.
bool IsTimeRatioValid(int nDistance, int nTime, int nUnit);

// What OK does with the timing values before it stores them.
enum MoveTimingVerdict : int
{
    kMoveTimingAccept = 0,
    kMoveTimingRefuse = 1, // the error box; the dialog stays open
    kMoveTimingAsk = 2,    // the Yes/No warning; No keeps the dialog open
};
MoveTimingVerdict CheckMoveTiming(int nMode, int nDistance, int nTime, int nSpeed, int nUnit);

// The error and warning texts of the check on OK.
extern const char kSpeedRatioError[];
extern const char kTimeRatioWarningCaption[];
extern const char kTimeRatioWarning[];

// The timing group's state for a mode: which edits can be used and the two labels (shown only in
// the distance modes). bKnown is false for a mode outside the table: the controls stay as they are.
struct cMoveTimingView
{
    bool bKnown = false;
    bool bTime = false;     // 1113, 1115
    bool bSpeed = false;    // 1118, 1120
    bool bDistance = false; // 1122, 11240, 1131
    bool bLabels = false;   // 1440, 1441 shown
    std::string ratio;      // 1440
    std::string rule;       // 1441
};
cMoveTimingView MoveTimingView(int nMode, int nDistance, int nTime, int nSpeed, int nUnit);

// The direction group of "直線移動" by its current choices: direction mode (g_MoveSpecNames),
// direction (g_DirectionNames), target type (g_MoveCoordNames) and the two use-target checks.
// bKnown is false for a direction mode outside 0 and 1: nothing changes then.
struct cStraightMoveEnables
{
    bool bKnown = false;
    bool bDirection = false;     // 1128
    bool bReverseOnTurn = false; // 1398
    bool bTargetType = false;    // 1129
    bool bUseTargets = false;    // 1397, 1149
    bool bUntilReached = false;  // 1146, 1147
    bool bTargetX = false;       // 1135, 1137
    bool bTargetY = false;       // 1388, 1390
    bool bFlipX = false;         // 1144
    bool bFlipY = false;         // 1145
    bool bClearFlips = false;    // absolute and screen targets: both flip checks unchecked
    bool bMirrorAngle = false;   // 1150
};
cStraightMoveEnables StraightMoveEnables(int nPosMode, int nDirection, int nTargetType, bool bUseX, bool bUseY);
