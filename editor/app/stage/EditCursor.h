#pragma once
// The edit cursor that the stage editor's main window and the world map window share: a record
// stack whose top record is the cell under the mouse {column, row, view x, view y} (view x and y
// in pixels from the view origin, column and row offsets times 32).
#include "common/HistoryStack.h"

class cEditCursor : public cHistoryStack
{
public:
    // Index of each value in a record.
    enum
    {
        kColumn = 0,
        kRow = 1,
        kViewX = 2,
        kViewY = 3,
    };

    cEditCursor();

    // One record of zeros, which is the top record.
    void Reset();
    // The top record's column and row (0, 0 when the stack is empty).
    int Column();
    int Row();
};

extern cEditCursor g_EditCursor;
