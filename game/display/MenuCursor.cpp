/*
 * Turns pad bits into cursor movement by editing the top history record in place, then derives the
 * pixel position from the new indices. The grid cursor wraps at its edges, while the list cursor
 * stops at its ends and scrolls a window kept by the caller.
 */
#include "game/display/MenuCursor.h"

#include <algorithm>

#include "game/display/Sound.h"

void MoveGridCursor(cHistoryStack& cursor, WORD wPad, int x0, int y0, int nCellW, int nCellH, int nColumns, int nRows)
{
    cHistoryStack::Record* lpTop = cursor.Top();
    if (!lpTop || nColumns < 0 || nRows < 0)
        return;
    int& nColumn = lpTop->v[0];
    int& nRow = lpTop->v[1];
    if (wPad & kPadLeft)
        --nColumn;
    else if (wPad & kPadRight)
        ++nColumn;
    if (wPad & kPadUp)
        --nRow;
    else if (wPad & kPadDown)
        ++nRow;
    // Wrapping follows the move: with 3 rows, up from row 0 gives -1 and then row 2.
    if (nRow < 0)
        nRow = nRows - 1;
    else if (nRow >= nRows)
        nRow = 0;
    if (nColumn < 0)
        nColumn = nColumns - 1;
    else if (nColumn >= nColumns)
        nColumn = 0;
    lpTop->v[2] = x0 + nCellW * nColumn;
    lpTop->v[3] = y0 + nCellH * nRow;
}

void MoveListCursor(cHistoryStack& cursor, WORD wPad, int bVertical, int* lpTop, int nOrigin, int nStep, int nOther,
                    int nVisible, int nTotal, int bPaging)
{
    cHistoryStack::Record* lpRecord = cursor.Top();
    if (!lpRecord || !lpTop)
        return;
    int& nIndex = bVertical ? lpRecord->v[1] : lpRecord->v[0];
    int& nTop = *lpTop;
    if (wPad & kPadUp) {
        // The window scrolls only when the cursor already sits on its first visible entry.
        if (nIndex - nTop < 1)
            --nTop;
        --nIndex;
    } else if (wPad & kPadDown) {
        if (nIndex - nTop >= nVisible - 1)
            ++nTop;
        ++nIndex;
    }
    if (bPaging) {
        if (wPad & kPadRight) {
            if (nTop == nTotal - nVisible) {
                nIndex = nTotal - 1;
            } else {
                // A page is one less than the visible count, so one entry stays in view. With 5 of
                // 12 visible, top 0 and entry 2 become 4 and 6.
                nTop += nVisible - 1;
                nIndex += nVisible - 1;
            }
        } else if (wPad & kPadLeft) {
            if (nTop != 0) {
                nTop -= nVisible - 1;
                nIndex -= nVisible - 1;
            } else {
                nIndex = 0;
            }
        }
    }
    // The moves above may overshoot, so both values are clamped here. An empty list gives entry 0
    // and top 0.
    nIndex = std::max(0, std::min(nIndex, nTotal - 1));
    nTop = std::max(0, std::min(nTop, std::max(nTotal - nVisible, 0)));
    const int nAlong = nOrigin + nStep * (nIndex - nTop);
    lpRecord->v[2] = bVertical ? nOther : nAlong;
    lpRecord->v[3] = bVertical ? nAlong : nOther;
}
