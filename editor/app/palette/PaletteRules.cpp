/*
 * Works out the palette windows' grid geometry, titles, placement slots and menu states from plain
 * numbers, holding no state. The size and scroll functions share one cell size, so their results
 * fit together.
 */
#include "editor/app/palette/PaletteRules.h"

#include "project/EditConfig.h"
#include "resources/EditorResource.h"

int PaletteRows(int n)
{
    return n >= 1 ? (n - 1) / kPaletteColumns + 1 : 1;
}

int PaletteDefaultClientHeight(int n)
{
    const int h = n >= 1 ? (n - 1) / kPaletteColumns * kPaletteCell : 0;
    return h > kPaletteMinClientH ? h : kPaletteMinClientH;
}

int PaletteMaxClientHeight(int n, int nToolbarH, int nStatusH, int nWorkBottom)
{
    int h = PaletteRows(n) * kPaletteCell;
    if (h > kPaletteMaxClientH)
        h = kPaletteMaxClientH;
    if (h + nToolbarH + nStatusH > nWorkBottom)
        h = nWorkBottom - nToolbarH - nStatusH;
    return h > 0 ? h : 0;
}

// With 32-pixel cells, eight to a row, x = 70, y = 40 and nTop = 3 give 2 + (1 + 3) * 8 = 34. The
// list size is unknown here, so callers must check the result against it.
int PaletteHitCell(int x, int y, int nTop)
{
    if (x < 0 || y < 0 || x >= kPaletteClientW)
        return -1;
    return x / kPaletteCell + (y / kPaletteCell + nTop) * kPaletteColumns;
}

int PaletteTopAfterSize(int nTop, int h, int nMaxClientH)
{
    if (nTop * kPaletteCell + h < nMaxClientH)
        return nTop;
    // With a full height of 320 and h = 128, row 8 is too far down and becomes (320 - 128) / 32 =
    // 6.
    const int nNew = (nMaxClientH - h) / kPaletteCell;
    return nNew > 0 ? nNew : 0;
}

const char* PaletteTitle(int nPalette, int nKind)
{
    static const char* const kTitles[2][3] = {
        {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット"},
        {"[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"},
    };
    if (nPalette < 0 || nPalette > 1 || nKind < 0 || nKind > 2)
        return "";
    return kTitles[nPalette][nKind];
}

int PalettePlacement(int nPalette, int nKind)
{
    if (nPalette < 0 || nPalette > 1 || nKind < 0 || nKind > 2)
        return -1;
    // Relies on six consecutive slots, common before stage within each kind.
    return cEditConfig::kWndPalette1 + 2 * nKind + nPalette;
}

bool PalettePopupEnabled(UINT nId, int nEntry, bool bClipData, bool bCut)
{
    switch (nId) {
    case IDM_PLT_APPEND_COPY:
        return bClipData;
    case IDM_PLT_APPEND_NEW:
        return true;
    default:
        break;
    }
    // Entry 0 allows only the two append commands decided above.
    if (nEntry == 0)
        return false;
    switch (nId) {
    case IDM_PLT_PASTE:
        return bClipData && !bCut;
    case IDM_PLT_INSERT_COPY:
        return bClipData;
    default:
        return true;
    }
}

bool DataEntryEditable(int i, int nCount)
{
    return i >= 1 && i < nCount;
}
