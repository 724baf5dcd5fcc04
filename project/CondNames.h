#pragma once
// Name tables of conditions and of the status and variable operations. The index into a table is
// the value stored in the records; every table except g_CondKindNames ends with an empty entry so
// that a list filler can stop there (CountNames, project/CmdTables.h).
#include <string>

// Condition kinds 1 to 7; entry 0 (no kind) is the empty text. No end entry.
constexpr int kCondKindCount = 8;
extern const std::string g_CondKindNames[kCondKindCount];

// Judgement of a condition list: 0 every condition, 1 at least one.
constexpr int kCondModeCount = 2;
extern const std::string g_CondModeNames[kCondModeCount + 1];

// The other character of a distance condition: the player, targets 1 to 4.
constexpr int kCondTargetCount = 5;
extern const std::string g_CondTargetNames[kCondTargetCount + 1];

// How the distance of a distance condition is measured.
constexpr int kCondDirCount = 7;
extern const std::string g_CondDirNames[kCondDirCount + 1];

// Within or outside the distance.
constexpr int kCondRangeCount = 2;
extern const std::string g_CondRangeNames[kCondRangeCount + 1];

// Display of the range of a distance condition.
constexpr int kCondShowCount = 3;
extern const std::string g_CondShowNames[kCondShowCount + 1];

// Character variables 1 to 8 (entry n - 1 names variable n).
constexpr int kCharaVarCount = 8;
extern const std::string g_CharaVarNames[kCharaVarCount + 1];

// Operators of the status and variable operations: assign, add, subtract, multiply, divide,
// remainder, percent.
constexpr int kOperatorCount = 7;
extern const std::string g_OperatorNames[kOperatorCount + 1];

// Comparison codes 0 to 7 of condition kinds 1 to 5.
constexpr int kCompareCount = 8;
extern const std::string g_CompareNames[kCompareCount + 1];

// "If" and "if not" of condition kind 6.
constexpr int kIfCount = 2;
extern const std::string g_IfNames[kIfCount + 1];
