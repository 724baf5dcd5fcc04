/*
 * Works out the figures and texts of the stage settings from plain arguments, keeping no state.
 * EstimateUndoMemoryFor fills the estimate that UndoMemoryText prints in KB and whose step count
 * UndoStepText takes. HiddenWidthsFor likewise yields block counts for HiddenWidthText.
 */
#include "editor/app/settings/StageSettingRules.h"

#include <algorithm>

#include "project/Stage.h"

UndoMemoryEstimate EstimateUndoMemoryFor(std::uint64_t nSnapshotNew, std::uint64_t nSnapshotCurrent,
                                         std::uint64_t nAvail)
{
    UndoMemoryEstimate e{};
    e.nSnapshot = nSnapshotNew;
    e.nNeed = nSnapshotNew * 2;
    e.nLimit = nSnapshotCurrent + nAvail;
    e.nSteps = 0;
    // The limit must exceed the need before the unsigned subtraction, which would otherwise wrap
    // to a huge count. With a new snapshot of 100, a current one of 50 and 400 available, need is
    // 200, limit 450 and steps 250 / 100 = 2.
    if (nSnapshotNew > 0 && e.nLimit > e.nNeed)
        e.nSteps = static_cast<std::int64_t>((e.nLimit - e.nNeed) / nSnapshotNew);
    return e;
}

std::string UndoMemoryText(const UndoMemoryEstimate& e)
{
    std::string text;
    StrFormat(text, "%9llu KB\r\n%9llu KB\r\n", static_cast<unsigned long long>(e.nNeed / 1024),
              static_cast<unsigned long long>(e.nLimit / 1024));
    return text;
}

std::string UndoStepText(int nUndoCount, std::int64_t nSteps)
{
    if (nSteps >= nUndoCount)
        return std::string();
    std::string text;
    StrFormat(text, "※元に戻せる回数 %d → %lld", nUndoCount, static_cast<long long>(nSteps));
    return text;
}

HiddenWidths HiddenWidthsFor(int nWidth, int nHeight, const int lpLimits[4])
{
    // Limits are held from above only. At width 100 a left limit of 90 becomes 80, and a right
    // limit of 89 hides 100 - 89 - 1 = 10 blocks.
    const int nLeft = std::min(lpLimits[0], nWidth - kScreenBlocksX);
    const int nRight = std::min(lpLimits[1], nWidth - 1);
    const int nTop = std::min(lpLimits[2], nHeight - kScreenBlocksY);
    const int nBottom = std::min(lpLimits[3], nHeight - 1);
    return HiddenWidths{{nLeft, nWidth - nRight - 1, nTop, nHeight - nBottom - 1}};
}

std::string HiddenWidthText(int nBlocks)
{
    std::string text;
    StrFormat(text, "隠れる幅 %d(bl)", nBlocks);
    return text;
}

bool ResizeGrows(int nOldWidth, int nOldHeight, int nNewWidth, int nNewHeight)
{
    return nNewWidth > nOldWidth || nNewHeight > nOldHeight;
}

bool ResizeLacksMemory(std::uint64_t nSnapshotNew, std::uint64_t nAvail)
{
    // Exactly two snapshots of free memory is enough.
    return nAvail < nSnapshotNew * 2;
}

void BackLayerLineText(cString* lpLine, int /*nIndex*/, cStageBackLayer* lpLayer)
{
    if (!lpLine || !lpLayer)
        return;
    std::string line = lpLayer->m_bShowAtStart ? "○" : "‐";
    if (lpLayer->m_bColorFill) {
        std::string number;
        StrFormat(number, " 色番号%d", lpLayer->m_nColor);
        line += number;
    } else {
        line += " " + lpLayer->m_strPicture;
    }
    lpLine->assign(line);
}

std::string HitRangeDefaultText(int nWidth, int nHeight, int nPos)
{
    std::string text;
    if (nPos < 0)
        StrFormat(text, " (%d,%d)", nWidth, nHeight);
    else
        StrFormat(text, " (%d,%d,%s)", nWidth, nHeight, nPos == 1 ? "下" : "中");
    // A non-negative position other than 1 reads as "中".
    return text;
}

int PreviewColorIndex(int nNumber)
{
    return std::clamp(nNumber, 0, 255);
}
