#pragma once
// Number and time texts of the result and ranking screens, and the result panel.
#include <cstdint>
#include <string>

#include "common/Vector.h"

struct DDSURFACEDATA;

// Decimal digits of v, 1..10; the sign is not counted.
int CountDigits(std::int32_t v);
// The w lowest decimal digits of |v| (w = width when it is at least the digit count, else the digit
// count), leading zeros turned into blanks unless bZeroPad (the last digit always stays), "-" in
// front of a negative value and "+" in front of another one with bPlus.
void FormatNumber(std::string& out, std::int32_t v, int nWidth, int bZeroPad, int bPlus);
// Centiseconds as minutes:seconds.hundredths, minutes and seconds of at least two digits.
void FormatTime(std::string& out, std::int32_t t);
// The result panel at (x, y) in Font16: one row per category shown (the stage enables it and, but
// in a direct start or a replay, the play mode's ranking record does), label and value, and a place
// icon in the left margin for each category whose position is not -1. Nothing when no category is
// shown.
void DrawResultPanel(DDSURFACEDATA* lpSurface, int x, int y, const cVector<std::int32_t>& vPositions);
// Category i takes part in the result (see DrawResultPanel).
bool RankCategoryShown(int i);
