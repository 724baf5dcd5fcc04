#pragma once
// Small operations on project records that only the game needs: comparisons of conditions and
// status operations, the input-direction resolver, the ranking item count, the layout of the
// menus' text blocks, and the warning threshold of the gauges.
#include <cstdint>
#include <string>

#include "project/SystemData.h"

// 1 when a and b stand in the relation of the operator, else 0: 0 a = b, 1 a != b, 2 a >= b,
// 3 a <= b, 4 a > b, 5 a < b, 6 b = 0 or |a| a multiple of b, 7 b != 0 and |a| not a multiple of b;
// any other operator gives 0. Magnitude and remainder are taken in 64 bits.
int CompareByOperator(int32_t a, int32_t b, uint8_t byOperator);

// The direction codes (g_DirectionNames) of the held input directions 0 to 9 (0 and 9 stand for
// the front).
constexpr int kTargetGroupCount = 10;
extern const int kTargetGroupTable[kTargetGroupCount];

// A replay is being played back (the title command "リプレイ" of the scene manager).
bool IsReplayPlaying();

// The "入力方向" resolver: the direction code for the direction input nSetting held when a flow
// started (0 none, 1 to 8 the eight directions, 9 any direction). 0 gives the front (3 "右" when
// nSide, the facing, is non-zero, else 2 "左"); 1 to 8 the table value; 9 the front when nFlag is
// 0 (formations and summons), else 0, no direction (movement commands). During replay playback
// 9 follows the data version of the last data file opened: up to 777 it gives 0, 778 and 779
// the front, 780 and later as without a replay. A setting outside 0 to 9 gives 0.
int TargetSettingToGroup(int nSetting, int nFlag, int nSide);

// The number of ranking items switched on for a play mode (0 story .. 3), 0 when the mode's
// ranking is off or the mode is not one of the System data's.
int CountTextListEntries(const cSystemData& system, int nPlayMode);

// Width in characters of the longest of the System data's terms nFirst .. nFirst + nCount - 1
// (a double-byte character counts once); lines outside the terms count as empty.
int TextListWidth(int nFirst, int nCount);

// The x at which that block of terms, drawn with the 16-pixel font, is centred on x; bBlank leaves
// room for one more character (the menu cursor).
int MeasureTextList(int x, int nFirst, int nCount, int bBlank);

// The box and text that the menus draw for a block of terms: one term per line, each preceded by a
// blank when bBlank is set, in a box of (width + bBlank) x 16 by nCount x 16 pixels at (x, y).
struct TextListLayout
{
    int x;
    int y;
    int nWidth;  // pixels
    int nHeight; // pixels
    std::string text; // the lines joined by line feeds, drawn as they are (no formatting)
};
TextListLayout MakeTextListLayout(int x, int y, int nFirst, int nCount, int bBlank);
// Draws that box and text with Font16 on the back buffer (the texts as they are, a "%" included);
// nothing for a count of 0. The first argument is not used.
void DrawTextList(void* lpUnused, int x, int y, int nFirst, int nCount, int bBlank);

// 1 when the value is at or below the threshold of the System data's gauge setting nGauge (2 HP,
// 3 SP), else 0. With a threshold in percent, value x 100 / maximum is compared instead; a maximum
// of 0 gives 0 for values of 0 or more and 1 for negative ones. A gauge outside the settings gives 0.
int TestGaugeThreshold(int nGauge, int32_t nValue, int32_t nMaximum);

// The key help under the stage of a test play or of a stage started directly ("" otherwise): the
// System data's own text, "スペースキーで終了" (a stage started directly, a stage's test play) or
// "スペースキーでタイトルへ戻る" (the whole game's test play), where Space opens the stage menu
// ("スペースキーでポーズ"); otherwise Space does nothing there, and the help names the key that ends
// the play, "Escキーで終了".
const char* StageKeyHelp(const cSystemData& system, int bDirectStart, int bTestPlay);

// The caption of the game's windows (the game window and the launcher): the System data's
// "ゲームタイトル", or, where the project leaves it empty (as a new project does), the name of the
// project folder, the current folder, so that the windows never go without one.
std::string GameCaption(const cSystemData& system);
