#pragma once
// The rules of the stage settings sheet that need no window: the texts derived from the basic
// page's edits (undo memory, undo steps, hidden widths), whether a resize grows and has the memory
// for it, the line of a background layer and the default sizes shown beside the hit-range rows.
#include <cstdint>
#include <string>

#include "common/StrUtil.h"

class cStageBackLayer;

// The screen shows 20 x 15 blocks; a stage is never applied smaller (the basic page's size edits
// hold it there).
constexpr int kScreenBlocksX = 20;
constexpr int kScreenBlocksY = 15;

// The memory estimate for the undo history of a stage of the entered size: one snapshot S of the
// new size, need = 2 x S, limit = a snapshot of the current size + the available memory, and the
// steps (limit - need) / S that fit, 0 when the limit does not reach the need. 64-bit throughout.
struct UndoMemoryEstimate
{
    std::uint64_t nSnapshot;
    std::uint64_t nNeed;
    std::uint64_t nLimit;
    std::int64_t nSteps;
};
UndoMemoryEstimate EstimateUndoMemoryFor(std::uint64_t nSnapshotNew, std::uint64_t nSnapshotCurrent,
                                         std::uint64_t nAvail);
// Text 1427: need and limit in KB, one per line.
std::string UndoMemoryText(const UndoMemoryEstimate& e);
// Text 1428: "※元に戻せる回数 %d → %d" with the stage's undo count and the steps that fit when
// fewer steps fit than the count, empty otherwise.
std::string UndoStepText(int nUndoCount, std::int64_t nSteps);

// The four hidden widths (blocks) at the scroll limits of a w x h stage: the left limit held to at
// most w - 20, w - R - 1 with the right limit held to at most w - 1, the top limit held to at most
// h - 15, h - B - 1 with the bottom limit held to at most h - 1. For display only.
struct HiddenWidths
{
    int n[4]; // left, right, top, bottom
};
HiddenWidths HiddenWidthsFor(int nWidth, int nHeight, const int lpLimits[4]);
// "隠れる幅 %d(bl)".
std::string HiddenWidthText(int nBlocks);

// True when the stage grows in either direction (the resize then needs the memory check).
bool ResizeGrows(int nOldWidth, int nOldHeight, int nNewWidth, int nNewHeight);
// True when the memory available for growing the stage is below two snapshots of the new size.
bool ResizeLacksMemory(std::uint64_t nSnapshotNew, std::uint64_t nAvail);

// The list line of a background layer: "○" shown from the start, "‐" otherwise; then " 色番号%d"
// for a colour layer or " %s" with its image file. The line function of list 1222.
void BackLayerLineText(cString* lpLine, int nIndex, cStageBackLayer* lpLayer);

// The defaults shown beside a hit-range row of the advanced page 2: " (%d,%d,%s)" with "下" or
// "中" for rows with a position (nPos 1 or 0), " (%d,%d)" for rows without (nPos -1).
std::string HitRangeDefaultText(int nWidth, int nHeight, int nPos);

// The palette entry the colour preview of a background layer reads: the number held within the
// palette's 256 entries.
int PreviewColorIndex(int nNumber);
