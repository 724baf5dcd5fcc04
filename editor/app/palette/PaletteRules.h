#pragma once
// The rules of the palette windows that need no window: the cell geometry of a list (eight
// 32-pixel cells to a row), heights and scrolling, the entry under the mouse, the titles, the
// EditConfig placement of each window and the states of the popup menu's items.
#include <windows.h>

// Cells of 32 x 32 pixels, eight to a row.
constexpr int kPaletteCell = 32;
constexpr int kPaletteColumns = 8;
// The client width and the largest client height (30 rows), pixels.
constexpr int kPaletteClientW = 256;
constexpr int kPaletteMaxClientH = 960;
constexpr int kPaletteMaxRows = 30;
// The smallest client height: one row of cells.
constexpr int kPaletteMinClientH = kPaletteCell;

// Rows of a list of n entries (entry 0 included): (n - 1) / 8 + 1; 1 for an empty list.
int PaletteRows(int n);
// The client height without a saved placement: one row less than all rows, and at least one row,
// pixels.
int PaletteDefaultClientHeight(int n);
// The largest client height for n entries: all rows, brought down so that it and the two bars'
// heights stay above the bottom of the work area (never below 0).
int PaletteMaxClientHeight(int n, int nToolbarH, int nStatusH, int nWorkBottom);
// The entry under (x, y) of the cell area with the top row nTop; -1 outside the columns or above
// the area. The caller still checks the result against the list size.
int PaletteHitCell(int x, int y, int nTop);
// The top row after the cell area became h pixels high: unchanged while top x 32 + h stays below
// the largest client height, else (max - h) / 32, and 0 when that is not positive.
int PaletteTopAfterSize(int nTop, int h, int nMaxClientH);
// Whether entry i of a palette list of nCount entries may be opened: entry 0 (the empty default)
// never is, nor an index outside the list.
bool DataEntryEditable(int i, int nCount);
// The caption of a palette window; an empty text outside the two palettes and three kinds.
const char* PaletteTitle(int nPalette, int nKind);
// The EditConfig placement of a palette window (cEditConfig::kWndPalette1 to kWndPalette6);
// -1 outside the ranges.
int PalettePlacement(int nPalette, int nKind);
// Whether a popup item is enabled on entry nEntry (the right-clicked one): every item but the two
// "at the end" ones is grayed on entry 0; paste needs copied data that was not cut, the inserts
// of copied data need data.
bool PalettePopupEnabled(UINT nId, int nEntry, bool bClipData, bool bCut);
