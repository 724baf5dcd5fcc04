#include "project/RefSizes.h"

namespace {
DbTableSizeQuery s_lpDbTableSize = nullptr;
SwordTimeQuery s_lpSwordTime = nullptr;
PaletteSizeQuery s_lpPaletteSize = nullptr;

int Known(int nAnswer)
{
    return nAnswer < 0 ? -1 : nAnswer;
}
}

DbTableSizeQuery SetDbTableSizeQuery(DbTableSizeQuery lpQuery)
{
    DbTableSizeQuery lpOld = s_lpDbTableSize;
    s_lpDbTableSize = lpQuery;
    return lpOld;
}

SwordTimeQuery SetSwordTimeQuery(SwordTimeQuery lpQuery)
{
    SwordTimeQuery lpOld = s_lpSwordTime;
    s_lpSwordTime = lpQuery;
    return lpOld;
}

PaletteSizeQuery SetPaletteSizeQuery(PaletteSizeQuery lpQuery)
{
    PaletteSizeQuery lpOld = s_lpPaletteSize;
    s_lpPaletteSize = lpQuery;
    return lpOld;
}

int GetDbTableSize(DbTable table)
{
    return s_lpDbTableSize ? Known(s_lpDbTableSize(table)) : -1;
}

int GetSwordTypeTime(int nSwordType)
{
    return s_lpSwordTime ? Known(s_lpSwordTime(nSwordType)) : -1;
}

int GetPaletteListSize(int nPalette, PaletteList list)
{
    if (!s_lpPaletteSize || (nPalette != kCommonPalette && nPalette != kStagePalette))
        return -1;
    return Known(s_lpPaletteSize(nPalette, list));
}

int SumEntryTimes(const std::vector<int32_t>& vTimes)
{
    // Wide enough that no stored time overflows it; a damaged negative time never makes the
    // result negative.
    int64_t nSum = 0;
    for (int32_t nTime : vTimes) {
        nSum += nTime;
        if (nSum > kMaxCmdTime)
            nSum = kMaxCmdTime;
    }
    return nSum < 0 ? 0 : static_cast<int>(nSum);
}
