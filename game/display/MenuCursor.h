#pragma once
// Movement of the game's menu cursors. The cursor is the top record of the menu cursor stack (one
// record per open menu level): v[0] column, v[1] row, v[2] x and v[3] y in pixels. The direction
// word is the pad's: 1 left, 2 right, 4 up, 8 down. Nothing happens while the stack is empty.
#include <windows.h>

#include "common/HistoryStack.h"

// Moves over a grid of columns x rows, wrapping on every side (left wins over right, up over down),
// and places the cursor at (x0 + cell width x column, y0 + cell height x row). Nothing when columns
// or rows are negative.
void MoveGridCursor(cHistoryStack& cursor, WORD wPad, int x0, int y0, int nCellW, int nCellH, int nColumns, int nRows);
// Moves along a scrolling list of nTotal entries with nVisible shown from *lpTop: the row
// (bVertical) or column moves by one on up or down, scrolling the list at its ends; with paging,
// right moves a page on (or to the last entry on the last page) and left a page back (or to entry
// 0 on the first). The entry and *lpTop are clamped to the list; the coordinate along the list
// becomes nOrigin + nStep x (entry - top), the other one nOther.
void MoveListCursor(cHistoryStack& cursor, WORD wPad, int bVertical, int* lpTop, int nOrigin, int nStep, int nOther,
                    int nVisible, int nTotal, int bPaging);
