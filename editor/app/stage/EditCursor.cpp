/*
 * Keeps the shared cursor cell on a record stack, which construction and Reset bring back to one
 * record.
 */
#include "editor/app/stage/EditCursor.h"

cEditCursor g_EditCursor;

cEditCursor::cEditCursor()
{
    Reset();
}

void cEditCursor::Reset()
{
    Clear();
    Push(0);
}

int cEditCursor::Column()
{
    const Record* lpTop = Top();
    return lpTop ? lpTop->v[kColumn] : 0;
}

int cEditCursor::Row()
{
    const Record* lpTop = Top();
    return lpTop ? lpTop->v[kRow] : 0;
}
